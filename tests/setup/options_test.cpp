// Command-line options: the matcher, both passes, the zoom rules, the
// command-file test and the version line of the manual.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "base/globals.h"
#include "setup/manual.h"
#include "setup/options.h"
#include "support/process.h"

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// An argument vector that owns its strings.
struct Args {
    // Owns the characters that p points to. The strings must not be resized or replaced after
    // construction, and a copied Args would still point into the strings of its source, so the
    // loops below take their cases by reference.
    std::vector<std::string> s;
    std::vector<char *> p;
    Args(std::initializer_list<const char *> a) : s(a.begin(), a.end())
    {
        for (auto &x : s)
            p.push_back(x.data());
        // The vector ends with a null pointer, as the one given to main does. argc() counts s and
        // so leaves it out.
        p.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(s.size()); }
    char **argv() { return p.data(); }
};

// The options write to globals that last from one test to the next. The print commands are emptied
// too, because get_plot_param puts its defaults only into those that are still empty.
void reset_settings()
{
    SHOW = INCH = NODISPLAYFROMNET = NODISPLAYFROMNET2 = NOMEMORY = 0;
    WIDGET_ZOOM = 100;
    WIDGET_ZOOM_X = WIDGET_ZOOM_Y = 1.0f;
    WIDGET_MARGIN = 2;
    post_bwstr[0] = post_grstr[0] = post_costr[0] = 0;
}

}  // namespace

TEST(Options, MatcherWholePrefixAndMissingValue)
{
    // A name matches without regard to case and also as the beginning of a longer argument:
    // -showme counts as -show, while -sho is too short. For a value, the rest of the argument is
    // used if there is one (-blpr gives lpr), otherwise the next argument. The echo shows the
    // option's own spelling, but the missing-value message repeats the argument as typed. Numbers
    // are read up to the first character that does not fit: " 75%" gives 75, "abc" gives 0, and
    // too large a number stops at 2147483647.
    struct Case {
        Args args;
        const char *name;
        int kind;
        int found;
        const char *text;   // text value expected (kind 2)
        int value;          // integer value expected (kind 3)
        const char *echo;
    } cases[] = {
        {{"p", "-show"}, "-show", ARG_FLAG, 1, "", 0, " -show \n"},
        {{"p", "-SHOW"}, "-show", ARG_FLAG, 1, "", 0, " -show \n"},
        {{"p", "-showme"}, "-show", ARG_FLAG, 1, "", 0, " -show \n"},
        {{"p", "-sho"}, "-show", ARG_FLAG, 0, "", 0, ""},
        {{"p", "-B", "lp -d x"}, "-B", ARG_TEXT, 1, "lp -d x", 0, " -B lp -d x\n"},
        {{"p", "-blpr"}, "-B", ARG_TEXT, 1, "lpr", 0, " -B lpr\n"},
        {{"p", "-B"}, "-B", ARG_TEXT, 1, "old", 0, "Missing parameter -B\n"},
        {{"p", "-b"}, "-B", ARG_TEXT, 1, "old", 0, "Missing parameter -b\n"},
        {{"p", "-zoom", "80"}, "-zoom", ARG_INT, 1, "old", 80, " -zoom 80\n"},
        {{"p", "-ZOOM120"}, "-zoom", ARG_INT, 1, "old", 120, " -zoom 120\n"},
        {{"p", "-zoom", "abc"}, "-zoom", ARG_INT, 1, "old", 0, " -zoom 0\n"},
        {{"p", "-zoom", " 75%"}, "-zoom", ARG_INT, 1, "old", 75, " -zoom 75\n"},
        {{"p", "-zoom", "99999999999"}, "-zoom", ARG_INT, 1, "old", 2147483647, " -zoom 2147483647\n"},
        {{"p", "10001"}, "-zoom", ARG_INT, 0, "old", 0, ""},
    };
    for (auto &c : cases) {
        // Eight bytes hold "lp -d x" exactly, seven characters and the terminator. The initial
        // "old" shows that an option without its value leaves the destination alone.
        char text[8] = "old";
        // Starting found at -1 means that a 0 for "not found" has to be written by ParseArgs
        // itself.
        int found = -1, value = 0;
        testing::internal::CaptureStdout();
        ParseArgs(1, c.name, text, sizeof text, c.kind, &found, &value, c.args.argv(), c.args.argc());
        std::string out = testing::internal::GetCapturedStdout();
        SCOPED_TRACE(c.args.s[1]);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(out, c.echo);
        // The text is compared only for ARG_TEXT and the number only for ARG_INT; the entries of
        // the other columns in a row are fillers.
        if (c.kind == ARG_TEXT) {
            EXPECT_STREQ(text, c.text);
        }
        if (c.kind == ARG_INT) {
            EXPECT_EQ(value, c.value);
        }
    }
    // A text value is cut to its destination.
    Args a{"p", "-B", "a-very-long-print-command"};
    char text[8];
    int found, value;
    testing::internal::CaptureStdout();
    ParseArgs(1, "-B", text, sizeof text, ARG_TEXT, &found, &value, a.argv(), a.argc());
    testing::internal::GetCapturedStdout();
    // Seven characters and the terminator fill the eight bytes.
    EXPECT_STREQ(text, "a-very-");
}

TEST(Options, FirstPass)
{
    // Both spellings of -NODISPLAY2 set the two flags, whereas -NODISPLAY sets only the first. The
    // last row holds no option of this pass, so all four settings stay 0.
    struct Case {
        Args args;
        int show, inch, nodisplay, nodisplay2;
    } cases[] = {
        {{"Ardeno_ob", "-NODISPLAY2", "10001", "host"}, 0, 0, 1, 1},
        {{"Ardeno_ob", "-nodisplay2", "10001", "host"}, 0, 0, 1, 1},
        {{"Ardeno_ob", "-NODISPLAY", "10001", "host"}, 0, 0, 1, 0},
        {{"Ardeno", "-show", "-Inch", "file"}, 1, 1, 0, 0},
        {{"Ardeno_ob", "10001", "host", "-zoom", "80"}, 0, 0, 0, 0},
    };
    for (auto &c : cases) {
        // Without this, a flag set by one row would still be set in the next.
        reset_settings();
        testing::internal::CaptureStdout();
        get_plot_param_help(c.args.argc(), c.args.argv());
        std::string out = testing::internal::GetCapturedStdout();
        SCOPED_TRACE(c.args.s[1]);
        EXPECT_EQ(SHOW, c.show);
        EXPECT_EQ(INCH, c.inch);
        EXPECT_EQ(NODISPLAYFROMNET, c.nodisplay);
        EXPECT_EQ(NODISPLAYFROMNET2, c.nodisplay2);
        // -NODISPLAY2 is echoed once, not also as -NODISPLAY.
        if (c.nodisplay2) {
            EXPECT_EQ(out, " -NODISPLAY2 \n");
        }
    }
    reset_settings();
}

TEST(Options, SecondPass)
{
    reset_settings();
    // "-Glp -d grey" is one argument, so the whole remainder, spaces included, becomes the grey
    // print command. There is no -B, so the black-and-white command gets its default.
    Args a{"Ardeno_ob", "-NODISPLAY2", "10001", "host", "-zoom", "80", "-Glp -d grey", "-nomem", "-c", "colour"};
    testing::internal::CaptureStdout();
    get_plot_param(a.argc(), a.argv());
    std::string out = testing::internal::GetCapturedStdout();
    // The comparison is exact: this pass prints nothing for -NODISPLAY2, the number or the host
    // name.
    EXPECT_EQ(out, " -zoom 80\n -G lp -d grey\n -Nomem \n -C colour\n");
    EXPECT_STREQ(post_bwstr, ARD_PRINT_BW_DEFAULT);
    EXPECT_STREQ(post_grstr, "lp -d grey");
    EXPECT_STREQ(post_costr, "colour");
    EXPECT_EQ(NOMEMORY, 1);
    EXPECT_EQ(WIDGET_ZOOM, 80);
    // The factors are the percentage divided by 100, and a zoom of 80 also takes the margin from 2
    // down to 0.
    EXPECT_FLOAT_EQ(WIDGET_ZOOM_X, 0.8f);
    EXPECT_FLOAT_EQ(WIDGET_ZOOM_Y, 0.8f);
    EXPECT_EQ(WIDGET_MARGIN, 0);

    // A print command set before (by the preferences) stays; -zoom 120
    // keeps the margin; -B last leaves the command as it was.
    reset_settings();
    std::strcpy(post_bwstr, "mine");
    Args b{"Ardeno", "-zoom120", "-B"};
    testing::internal::CaptureStdout();
    get_plot_param(b.argc(), b.argv());
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, " -zoom 120\nMissing parameter -B\n");
    EXPECT_STREQ(post_bwstr, "mine");
    // The grey command falls back to the same default as the black-and-white one; colour has its
    // own.
    EXPECT_STREQ(post_grstr, ARD_PRINT_BW_DEFAULT);
    EXPECT_STREQ(post_costr, ARD_PRINT_COLOUR_DEFAULT);
    EXPECT_EQ(WIDGET_ZOOM, 120);
    EXPECT_EQ(WIDGET_MARGIN, 2);
    reset_settings();
}

TEST(Options, AnyArgumentFile)
{
    ardeno_test::TempDir dir;
    ardeno_test::write_file(dir.file("plot.com"), "PlotTitle \"x\"\n");
    mkdir(dir.file("sub").c_str(), 0755);
    std::string file = dir.file("plot.com"), sub = dir.file("sub"), none = dir.file("none");
    // The option in front of the file must not stop the search.
    Args with{"Ardeno", "-show", file.c_str()};
    // A FIFO that nobody writes to, a device and a file of /proc are not
    // command files (opening the FIFO plainly would wait for ever).
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A single accepted argument would turn the result into 1, so the 0 expected below covers each
    // of these: an option, its value, a missing name, a directory and the special files.
    Args without{"Ardeno", "-zoom", "80", none.c_str(), sub.c_str(), fifo.c_str(), "/dev/urandom",
                  "/proc/self/environ"};
    Args name_only{file.c_str()};
    EXPECT_EQ(AnyArgumentFile(with.argc(), with.argv()), 1);
    EXPECT_EQ(AnyArgumentFile(without.argc(), without.argv()), 0);
    EXPECT_EQ(AnyArgumentFile(name_only.argc(), name_only.argv()), 0);  // the program itself does not count
}

TEST(Manual, VersionLineIsWrittenIntoBothLanguages)
{
    Include_version_manual();
    // The first argument picks the language, 1 for French and 0 for English. The texts are copied
    // into strings, so the last check compares with the state before the second call.
    std::string fr = Ard_manual_text(1, 0), en = Ard_manual_text(0, 0);
    // rfind with position 0 can match only at the very start, so 0 means that the text begins with
    // this heading.
    EXPECT_EQ(fr.rfind("NOM", 0), 0u);
    EXPECT_EQ(en.rfind("NAME", 0), 0u);
    // The leading newline requires the version to start a line of its own. Day and month change
    // places between the two languages.
    EXPECT_NE(fr.find("\nVersion  07.20  01/07/2025"), std::string::npos) << fr;
    EXPECT_NE(en.find("\nVersion  07.20  07/01/2025"), std::string::npos) << en;
    // Writing it again changes nothing.
    Include_version_manual();
    EXPECT_EQ(Ard_manual_text(1, 0), fr);
}
