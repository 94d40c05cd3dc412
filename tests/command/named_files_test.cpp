// Files named by the user that cannot be read: a command file on the
// command line and the file of every read command go through the one open
// check and say, in one line, which file and why; nothing else happens and
// nothing waits. And what a command that ends on its own failure reports.
#include "command_fixture.h"

#include "base/message.h"
#include "support/needs.h"

#include <algorithm>
#include <clocale>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The program without display in dir, with the arguments; killed after 60
// seconds (the watchdog of the run: a FIFO nobody writes to, or an endless
// device, would show there). As root, `as_nobody` runs it as user 65534 so
// that a file without read permission is one.
ardeno_test::RunResult run_program(const std::string &dir, const std::vector<std::string> &args,
                                   const std::string &input = "", bool as_nobody = false)
{
    ardeno_test::RunOptions opt;
    opt.env["DISPLAY"] = "";
    opt.env["TMPDIR"] = dir + "/tmp";
    opt.env["HOME"] = dir;
    opt.cwd = dir;
    opt.input = input;
    opt.timeout_seconds = 60;
    ardeno_test::run({"mkdir", "-p", "-m", "777", dir + "/tmp"});
    std::vector<std::string> argv;
    if (as_nobody && geteuid() == 0)
        argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    argv.push_back(ardeno_test::program_path());
    argv.insert(argv.end(), args.begin(), args.end());
    return ardeno_test::run(argv, opt);
}

// How often part occurs in text.
int count(const std::string &text, const std::string &part)
{
    int n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size()))
        ++n;
    return n;
}

// The text without every occurrence of part, and without blank lines.
std::string without(std::string text, const std::string &part)
{
    for (size_t p; (p = text.find(part)) != std::string::npos;)
        text.erase(p, part.size());
    std::string out, line;
    for (char c : text + "\n") {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.find_first_not_of(" \t") != std::string::npos)
            out += line + "\n";
        line.clear();
    }
    return out;
}

// A file that cannot be read, with the one line said of it.
struct Unreadable {
    const char *what;
    std::string path;
    std::string message;
    bool as_nobody = false;   // unreadable only to another user than root
    std::string input;        // standard input, for /dev/stdin (a pipe)
};

class NamedFilesTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // Reached, and written to, by user 65534 for the unreadable file.
        ASSERT_EQ(chmod(dir_.path().c_str(), 0777), 0);
        ASSERT_EQ(mkfifo(file("fifo").c_str(), 0644), 0);
        ASSERT_EQ(mkdir(file("folder").c_str(), 0755), 0);
        write("secret", "ReadFile \"good.txt\"\n1 2\n");
        ASSERT_EQ(chmod(file("secret").c_str(), 0), 0);
        write("good.txt", "1 2\n2 3\n3 5\n");
        if (geteuid() == 0 && access("/usr/bin/setpriv", X_OK) != 0 && access("/bin/setpriv", X_OK) != 0)
            ARDENO_MISSING("setpriv (to read as another user than root)");
    }

    std::vector<Unreadable> cases() const
    {
        const std::string not_regular = "ERROR: Not a regular file: ";
        return {
            {"missing", file("nothere"), "ERROR: Cannot open " + file("nothere") + ": No such file or directory\n", false, ""},
            {"directory", file("folder"), not_regular + file("folder") + "\n", false, ""},
            {"FIFO nobody writes to", file("fifo"), not_regular + file("fifo") + "\n", false, ""},
            {"endless device", "/dev/urandom", not_regular + "/dev/urandom\n", false, ""},
            {"kernel file", "/proc/self/environ", not_regular + "/proc/self/environ\n", false, ""},
            {"pipe", "/dev/stdin", not_regular + "/dev/stdin\n", false,
             "ReadFile \"good.txt\"\nSendToFile \"from_pipe\"\n"},
            {"no read permission", file("secret"),
             "ERROR: Cannot open " + file("secret") + ": Permission denied\n", true, ""},
        };
    }
};

}  // namespace

// Named on the command line before a good command file: the bad one says
// why and runs nothing; the good one runs. Alone on the command line: the
// same line, and no batch run at all.
TEST_F(NamedFilesTest, CommandFilesGoThroughTheOpenCheck)
{
    write("good.com", "ReadFile \"good.txt\"\nSendToFile \"out\"\n");
    for (const Unreadable &c : cases()) {
        SCOPED_TRACE(c.what);
        std::remove(file("out.ps").c_str());
        auto r = run_program(dir_.path(), {c.path, file("good.com")}, c.input, c.as_nobody);
        ASSERT_FALSE(r.timed_out) << r.out;
        EXPECT_EQ(r.status, 255) << r.err;
        EXPECT_EQ(count(r.out, c.message), 1) << r.out;
        // Nothing else: no run of the refused file (its passes would say
        // "MISSING", /proc/self/environ unknown commands).
        EXPECT_EQ(without(r.out, c.message), "") << r.out;
        EXPECT_EQ(access(file("from_pipe.ps").c_str(), F_OK), -1);
        EXPECT_NE(ardeno_test::read_file(file("out.ps")).find("showpage"), std::string::npos);

        auto alone = run_program(dir_.path(), {c.path}, c.input, c.as_nobody);
        ASSERT_FALSE(alone.timed_out) << alone.out;
        EXPECT_EQ(count(alone.out, c.message), 1) << alone.out;
        EXPECT_EQ(alone.out.find("MISSING"), std::string::npos) << alone.out;

        // Without display asked for: the same line, last, and nothing of
        // the display.
        auto headless = run_program(dir_.path(), {"-NODISPLAY", c.path}, c.input, c.as_nobody);
        ASSERT_FALSE(headless.timed_out) << headless.out;
        EXPECT_EQ(headless.status, 255) << headless.err;
        EXPECT_EQ(without(headless.out, " -NODISPLAY \n"), c.message) << headless.out;
        EXPECT_EQ(headless.err, "");
    }
}

// Options and their values are not command files: nothing is said of them.
TEST_F(NamedFilesTest, OptionsAreNotNamedAsCommandFiles)
{
    write("good.com", "ReadFile \"good.txt\"\nSendToFile \"out\"\n");
    auto r = run_program(dir_.path(), {"-zoom", "120", "-B", "lpr -Pnone", "-inch", file("good.com")});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.out.find("ERROR"), std::string::npos) << r.out;
    EXPECT_NE(ardeno_test::read_file(file("out.ps")).find("showpage"), std::string::npos);
}

// Every read command on each file that cannot be read says so in one line
// and reads nothing; the good read after them makes the only curve.
TEST_F(NamedFilesTest, EveryReadCommandNamesTheFileItCannotRead)
{
    const char *const kReads[] = {
        "ReadFile \"%s\" NColumns=2 XColumn=1 YColumn=2",
        "ReadFile \"%s\" ExchangeLinesColumns",
        "ReadBinFile \"%s\" Float 2 1 2",
        "ReadArrows \"%s\" NColumns=4 XColumn=1 YColumn=2 RhoColumn=3 ThetaColumn=4",
        "ReadSurface \"%s\" Mode=REGULAR",
        "ReadSurface \"%s\" Mode=IRREGULAR",
        "ReadBinSurface \"%s\" Float Ncolumns=4 Nlines=4",
        "ReadXYandBuildSurface \"%s\" NColumns=2 XColumn=1 YColumn=2",
        "Statistics \"%s\" Ncolumns=2 xcolumn=1 ycolumn=2",
        "Histogram \"%s\" Ncolumns=2 ycolumn=2",
    };
    const int n = static_cast<int>(std::size(kReads));
    for (const Unreadable &c : cases()) {
        SCOPED_TRACE(c.what);
        std::string text = "SetAlias\n";
        for (const char *form : kReads) {
            char line[512];
            std::snprintf(line, sizeof line, form, c.path.c_str());
            text += std::string(line) + "\n";
        }
        write("reads.com", text + "ReadFile \"good.txt\"\nSendToFile \"out\"\n");
        std::remove(file("out.ps").c_str());
        auto r = run_program(dir_.path(), {file("reads.com")}, c.input, c.as_nobody);
        ASSERT_FALSE(r.timed_out) << r.out;
        EXPECT_EQ(r.status, 255) << r.err;
        EXPECT_EQ(count(r.out, c.message), n) << r.out;
        EXPECT_EQ(without(r.out, c.message), "") << r.out;
        EXPECT_NE(ardeno_test::read_file(file("out.ps")).find("showpage"), std::string::npos);
    }
}

// A command that ends on its own failure (nothing to draw, no curve to fit,
// a file it cannot read) reports none of its words as ignored; on a full
// run a word the decoder passes over is still reported.
TEST_F(NamedFilesTest, OnlyAFullRunReportsIgnoredOptions)
{
    const struct {
        const char *text;
        const char *report;   // "" for none
    } kCases[] = {
        {"SendToFile File=\"x\"\n", ""},
        {"SendToFile File=\"x\" Landscape=Yes Copies=2\n", ""},
        {"SendToEPSFile File=\"x\"\n", ""},
        {"SendToPrinter Shell=\"true\"\n", ""},
        {"DrawCell X=1 Y=1 Width=5 Height=5\nSendToFile File=\"x\"\n", ""},
        {"Fit Curve=1 Order=2\nSendToFile File=\"x\"\n", ""},
        {"ReadFile File=\"nothere\" NColumns=2 XColums=1\nSendToFile File=\"x\"\n", ""},
        // The fit annotation's place and style, written with it turned off
        // as the program's own command files write them.
        {"ReadFile File=\"good.txt\"\nFit Function=Polynomial Curve=1 Order=1 FIT_RESULT_AS_ANNOTATION=No "
         "XStart=0.21% YStart=0.00% Color=Black Style=Plain Height=1.00\nSendToFile File=\"x\"\n",
         ""},
        {"ReadFile File=\"good.txt\"\nSendToFile File=\"x\" Frobnicate=1\n",
         "\n!! OPTION Frobnicate= IGNORED BY SENDTOFILE\n"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.text);
        write("empty.com", c.text);
        auto r = run_program(dir_.path(), {file("empty.com")});
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(count(r.out, "IGNORED"), *c.report ? 1 : 0) << r.out;
        if (*c.report) {
            EXPECT_TRUE(has(r.out, c.report)) << r.out;
        }
    }
}

// AdvancedFit whose equation is not after Formula= fits nothing and says so
// without Verbose, in one line.
TEST_F(NamedFilesTest, AnAdvancedFitThatFitsNothingSaysSo)
{
    write("fit.com", "ReadFile \"good.txt\"\nAdvancedFit Curve=1 \"y=a*exp(-b*x)\"\nSendToFile \"out\"\n");
    auto r = run_program(dir_.path(), {file("fit.com")});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(count(r.out, "ERROR: AdvancedFit: "), 1) << r.out;
    EXPECT_EQ(count(r.out, ": nothing fitted\n"), 1) << r.out;
}

// Names and words from a command file and from the command line that hold
// terminal controls (clear the screen, colours, a window title, a clipboard
// write, C1 controls, a carriage return, a line end that would forge an
// ERROR line) reach standard output and error only as visible escapes:
// every line printed is as Ard_visible shows it, and each name that cannot
// be read is one ERROR line.
TEST_F(NamedFilesTest, ControlBytesInNamesAndWordsAreShownEscaped)
{
    const std::string esc = "\x1b";
    write(esc + "[2Jgood.dat", "1 2\n2 3\n3 5\n");
    const std::string unreadable[] = {
        "x" + esc + "[2J" + esc + "[31mRED" + esc + "]0;owned-title\a.dat",
        esc + "]52;c;SGVsbG8=\a.dat",
        "c1\xc2\x9b" "2J\x9b" "2J\x7f.dat",
        "a\rERROR: forged.dat",
    };
    std::string text = "Verbose\n";
    for (const std::string &name : unreadable)
        text += "ReadFile \"" + name + "\"\n";
    text += "Frob" + esc + "cX 1 2\n";
    text += "ReadFile \"" + esc + "[2Jgood.dat\"\nSendToFile File=\"out" + esc + "[2J\"\n";
    write("names.com", text);
    const std::string forged = "n\nERROR: forged " + esc + "[2J";
    auto r = run_program(dir_.path(), {file("names.com"), forged});
    ASSERT_FALSE(r.timed_out) << Ard_visible(r.out);
    const std::string all = r.out + r.err;
    const std::string shown = Ard_visible(all);   // failures print no control

    EXPECT_TRUE(has(all, "ERROR: Cannot open x\\033[2J\\033[31mRED\\033]0;owned-title")) << shown;
    EXPECT_TRUE(has(all, "ERROR: Cannot open \\033]52;c;SGVsbG8=")) << shown;
    EXPECT_TRUE(has(all, "ERROR: Cannot open c1\\u009b2J\\x9b2J\\177.dat: No such file or directory\n")) << shown;
    EXPECT_TRUE(has(all, "ERROR: Cannot open a\\rERROR: forged.dat: No such file or directory\n")) << shown;
    EXPECT_TRUE(has(all, "ERROR: Cannot open n\\nERROR: forged \\033[2J: No such file or directory\n")) << shown;
    EXPECT_TRUE(has(all, "!! UNKNOWN OPTION Frob\\033cX\n")) << shown;
    EXPECT_TRUE(has(all, "\\033[2Jgood.dat")) << shown;
    EXPECT_NE(ardeno_test::read_file(file(esc + "[2Jgood.dat")), "");
    EXPECT_NE(ardeno_test::read_file(file("out" + esc + "[2J.ps")).find("showpage"), std::string::npos);

    int error_lines = 0;
    size_t start = 0;
    for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = all.substr(start, end - start);
        error_lines += line.rfind("ERROR", 0) == 0;
        for (unsigned char b : line)
            EXPECT_TRUE(b == '\t' || (b >= 0x20 && b != 0x7f)) << Ard_visible(line);
        EXPECT_EQ(line.find("\xc2\x9b"), std::string::npos) << Ard_visible(line);
    }
    EXPECT_EQ(error_lines, static_cast<int>(std::size(unreadable)) + 1) << shown;
}

// The bytes a name's ERROR line writes under a UTF-8 and a Latin-1 locale:
// a mark that turns the rest of the line around, an invisible character
// and a backslash are escaped in both; the UTF-8 of U+00DB and U+00DD is a
// letter in the one and A-tilde before CSI or OSC in the other, whose C1
// byte is escaped there.
TEST_F(NamedFilesTest, NamesAreShownForTheLocaleOfTheTerminal)
{
    const struct {
        const char *locale;
        const char *name;
        const char *shown;
    } cases[] = {
        {"C.UTF-8", "evil\xe2\x80\xaetxt.dat", "evil\\u202etxt.dat"},
        {"C.UTF-8", "a\xe2\x80\x8b\\033b.dat", "a\\u200b\\\\033b.dat"},
        {"C.UTF-8", "a\xc3\x9b" "2J\xc3\x9d" "0.dat", "a\xc3\x9b" "2J\xc3\x9d" "0.dat"},
        {"fr_FR.ISO-8859-1", "a\xc3\x9b" "2J\xc3\x9d" "0.dat", "a\xc3\\x9b2J\xc3\\x9d0.dat"},
        {"fr_FR.ISO-8859-1", "evil\xe2\x80\xaetxt\\x.dat", "evil\xe2\\x80\xaetxt\\\\x.dat"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        if (!std::setlocale(LC_CTYPE, c.locale))
            ARDENO_MISSING("the locale " << c.locale);
        std::setlocale(LC_CTYPE, "C");
        write("names.com", std::string("ReadFile \"") + c.name + "\"\n");
        ardeno_test::RunOptions opt;
        opt.env["DISPLAY"] = "";
        opt.env["HOME"] = dir_.path();
        opt.env["LANG"] = c.locale;
        opt.env["LC_ALL"] = c.locale;
        opt.cwd = dir_.path();
        opt.timeout_seconds = 60;
        const auto r = ardeno_test::run({ardeno_test::program_path(), file("names.com")}, opt);
        ASSERT_FALSE(r.timed_out);
        const std::string line = std::string("ERROR: Cannot open ") + c.shown + ": ";
        EXPECT_TRUE(has(r.out + r.err, line)) << Ard_visible(r.out + r.err);
    }
}
