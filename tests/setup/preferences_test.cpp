// The preferences file: one line at a time through the key table, whole
// files (including malformed ones) on a temporary home directory, and
// "Save defaults" read back.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/sysutil.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "print/paper.h"
#include "print/print_mode.h"
#include "setup/preferences.h"
#include "support/needs.h"
#include "support/process.h"

#include <charconv>
#include <functional>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace ardeno_test;

namespace {

// Formats a float with six significant digits, the precision the saved file shows: 0.123456789f is
// written there as 0.123457. A value and its reread copy can differ as floats and still give the
// same text here. std::to_chars ignores the locale and writes no terminator, so the string is
// built up to r.ptr.
std::string g6(float v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

// Returns the entry names without "." and "..". A folder that cannot be opened gives an empty
// list, and the order is whatever readdir yields, so comparing against a fixed list is reliable
// only for a single entry.
std::vector<std::string> list_dir(const std::string &path)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(path.c_str())) {
        while (dirent *e = readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// The settings under test are process-wide globals, so each test starts by resetting those that
// could leak from the one before and by pointing the preferences at its own temporary home.
class Preferences : public ::testing::Test {
protected:
    TempDir home;
    // Built from home, so it must stay declared after it: members are initialised in declaration
    // order.
    std::string prefs = home.file(".Ardeno/ArdenoDefaults");

    void SetUp() override
    {
        xplot_plot();
        Ard_set_current_window(1);
        // The loader and the saver find .Ardeno/ArdenoDefaults under dirHome, so this keeps the
        // tests away from the real user's file.
        std::snprintf(dirHome, sizeof dirHome, "%s", home.path().c_str());
        mkdir(home.file(".Ardeno").c_str(), 0755);
        // A print command that is already set wins over the one in the file, so text left from an
        // earlier test would stop POST_BWSTR from being applied.
        post_bwstr[0] = post_grstr[0] = post_costr[0] = 0;
        Main_Logo_FILE[0] = 0;
        // Cleared so that a flag of 1 after a NORMAL_FONT or BOLD_FONT line can only come from
        // that line.
        for (int &f : font_exist)
            f = 0;
        my_normal_font[0] = 0;
        NODISPLAY = 1;
    }
    void TearDown() override { dirHome[0] = 0; }

    // Standard output of one line applied.
    std::string scan(const std::string &line)
    {
        // The capture must be ended by GetCapturedStdout before another one starts. The line's
        // effect is read from the globals; the returned text is empty when the line was accepted
        // without a message.
        testing::internal::CaptureStdout();
        Plot_get_scan_line(line.c_str());
        return testing::internal::GetCapturedStdout();
    }
};

}  // namespace

// The result is 1 when the line holds something to read, and the position is then the index of the
// first character that is not a space: 3 for "   MINX". A '#' ends the matter only in the first
// column here; "  # note" still gives 1 and 2, and the test of comment lines below shows such a
// line being ignored when it is applied.
TEST(PreferenceLineUtilities, NoBlank)
{
    struct Case {
        const char *text;
        int result;
        int pos;
    } cases[] = {
        {"", 0, -1}, {"#MINX 1", 0, -1}, {"    ", 0, -1}, {"MINX 1", 1, 0}, {"   MINX", 1, 3},
        {"\tMINX", 1, 0},   // tabs are not skipped
        {"  # note", 1, 2},
    };
    EXPECT_EQ(Plot_no_blk(nullptr, nullptr), 0);
    for (const Case &c : cases) {
        // A result of 0 must leave the position alone, which a preset of -1 makes visible.
        int pos = -1;
        EXPECT_EQ(Plot_no_blk(&pos, c.text), c.result) << c.text;
        EXPECT_EQ(pos, c.pos) << c.text;
    }
}

TEST(PreferenceLineUtilities, NumbersReadInTheCLocale)
{
    struct Case {
        const char *text;
        int ok;
        float value;
    } floats[] = {
        {" 2.5", 1, 2.5f}, {"-1e3", 1, -1000.f}, {"+.5x", 1, 0.5f}, {"\t7", 1, 7.f},  {"2,5", 1, 2.f},
        {"abc", 0, 0.f},   {"", 0, 0.f},         {"1e400", 0, 0.f}, {"nan", 0, 0.f}, {"+-1", 0, 0.f},
    };
    for (const Case &c : floats) {
        // The preset 99 shows that a failed conversion stores 0 instead of leaving the old value.
        // Reading stops at the first character that cannot belong to the number, so "2,5" gives 2
        // and "+.5x" gives 0.5, while "1e400" overflows and fails.
        float v = 99;
        EXPECT_EQ(Plot_dec_2_data(c.text, &v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    struct ICase {
        const char *text;
        int ok;
        int value;
    } ints[] = {
        {"12", 1, 12}, {" -4 5", 1, -4}, {"+7", 1, 7}, {"3.9", 1, 3}, {"x1", 0, 0}, {"+-1", 0, 0},
        {"99999999999", 0, 0},   // does not fit an int
    };
    for (const ICase &c : ints) {
        // Same preset as for the floats. "3.9" succeeds with 3 because reading stops at the point;
        // a single plus sign is accepted, but "+-1" is not a number.
        int v = 99;
        EXPECT_EQ(Plot_dec_1_data(c.text, &v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(PreferenceLineUtilities, TextsStayInTheirFields)
{
    // Six bytes hold five characters and the terminator, so once the leading blanks are dropped
    // "abcdefgh" ends after the e.
    char small[6];
    Plot_dec_string("   abcdefgh", small);
    EXPECT_STREQ(small, "abcde");
    Plot_dec_string("    ", small);
    EXPECT_STREQ(small, "");

    // Only the double quotes are removed, inner ones included; the backslashes in front of them
    // stay. The save and reload test further down depends on this.
    char q[32] = "\"a \\\"b\\\"\"";
    Plot_flitG(q);
    EXPECT_STREQ(q, "a \\b\\");

    // Each line feed becomes two characters, backslash and n, so the text grows in place: five
    // characters become seven, which fit in 16 bytes.
    char lf[16] = "a\nb\nc";
    Plot_flitLF(lf, sizeof lf);
    EXPECT_STREQ(lf, "a\\nb\\nc");
    // The full result would need six characters and a terminator, one byte more than there is, so
    // the final d is lost.
    char tight[6] = "ab\ncd";
    Plot_flitLF(tight, sizeof tight);
    EXPECT_STREQ(tight, "ab\\nc");
    // After "ab" only one character fits before the terminator, and an escape needs two, so it is
    // dropped whole.
    char cut[4] = "ab\n";
    Plot_flitLF(cut, sizeof cut);
    EXPECT_STREQ(cut, "ab");   // never half an escape
}

// Rows run in order on shared state, and some need it: "MAXX lots" must bring xmax back to 0 after
// an earlier row made it 7. Keys match in any letter case and may be followed by a tab. Titles
// lose their quotes while X_FORMAT keeps them, trailing blanks survive, and MARK_DEF 0 is raised
// to 1.
TEST_F(Preferences, LinesSetTheirSettings)
{
    struct Case {
        const char *line;
        std::function<bool()> check;
    } cases[] = {
        {"MINX 2.5", [] { return GRWIN->xmin == 2.5f; }},
        {"minx 3.5", [] { return GRWIN->xmin == 3.5f; }},
        {"MaxX\t7", [] { return GRWIN->xmax == 7.f; }},
        {"   MINY -3", [] { return GRWIN->ymin == -3.f; }},
        {"MAXY", [] { return GRWIN->ymax == 0.f; }},          // no value: 0
        {"MAXX lots", [] { return GRWIN->xmax == 0.f; }},     // no number: 0
        {"XTITLE \"Time (s)\"", [] { return std::strcmp(GRWIN->xunits, "Time (s)") == 0; }},
        {"YTITLE   Volts  ", [] { return std::strcmp(GRWIN->yunits, "Volts  ") == 0; }},
        {"PLOT_TITLE My \"big\" plot", [] { return std::strcmp(GRWIN->title, "My big plot") == 0; }},
        {"X_FORMAT \"%.2f\"", [] { return std::strcmp(GRWIN->axis[AXIS_X].format, "\"%.2f\"") == 0; }},
        {"MARK_DEF 0", [] { return SETTING_PREF.default_marker == 1; }},
        {"MARK_DEF 5", [] { return SETTING_PREF.default_marker == 5; }},
        {"PREFERWIDTH 3", [] { return SETTING_PREF.line_width == 3; }},
        {"LEGEND_SZ 1.5", [] { return SETTING_PREF.legend_size == 1.5f; }},
        {"EXT_XLF 3", [] { return GRWIN->axis[AXIS_X].line_factor == 3; }},
        {"NOLABY 1", [] { return GRWIN->axis[AXIS_Y].no_label == 1; }},
        {"LOGYFLAG 1", [] { return GRWIN->axis[AXIS_Y].type == 1; }},
        {"GRIDFLAGY 12", [] { return GRWIN->axis[AXIS_Y].grid == 12; }},
        {"USERXTICKS +4", [] { return GRWIN->axis[AXIS_X].label_step == 4; }},
        {"DOMAINYS 0.25", [] { return GRWIN->DOMAINYS == 0.25f; }},
        {"POST_SW2 1", [] { return post_sw[2] == 1; }},
        {"SETSIGNATURE \"Lab 4\"", [] { return std::strcmp(SIGNATURE, "Lab 4") == 0; }},
        {"SIGNATURE Lab 5", [] { return std::strcmp(SIGNATURE, "Lab 5") == 0; }},
        {"PLOT_POSTFILE   ./out", [] { return std::strcmp(Plot_postfile, "./out") == 0; }},
        {"NORMAL_FONT fixed", [] { return std::strcmp(my_normal_font, "fixed") == 0 && font_exist[0] == 1; }},
        {"SMOOTHLINE 1", [] { return GRWIN->smooth_line == 1; }},
        {"LANDSCAPE 1", [] { return ROTATE == 1; }},
    };
    for (const Case &c : cases) {
        // An unknown key would print a message, so empty output shows that the key was found in
        // the table.
        EXPECT_EQ(scan(c.line), "") << c.line;
        EXPECT_TRUE(c.check()) << c.line;
    }
}

TEST_F(Preferences, CommentsBlankLinesAndUnknownKeys)
{
    // A marker value: if a commented line were applied, xmin would turn into 1.
    GRWIN->xmin = 9;
    for (const char *line : {"# MINX 1", "    # MINX 1", "      ", ""}) {
        EXPECT_EQ(scan(line), "") << line;
        EXPECT_EQ(GRWIN->xmin, 9.f) << line;
    }
    EXPECT_EQ(scan("FOO 12"), "!! UNKNOWN OPTION FOO\n");
    // The whole key has to match; beginning with a known one such as MINX is not enough.
    EXPECT_EQ(scan("MINXX 1"), "!! UNKNOWN OPTION MINXX\n");
    // A key never reaches beyond 39 characters on a long line.
    std::string key(60, 'K');
    EXPECT_EQ(scan(key + " 1"), "!! UNKNOWN OPTION " + std::string(39, 'K') + "\n");
    EXPECT_EQ(GRWIN->xmin, 9.f);
}

TEST_F(Preferences, PrintCommandsFromTheCommandLineWin)
{
    // The black and white command is preset and must survive its line, while the colour one,
    // emptied by SetUp, takes the value from its line.
    Ard_strlcpy(post_bwstr, "lpr -Pbw");
    scan("POST_BWSTR lp -d mono");
    scan("POST_COSTR lp -d colour");
    EXPECT_STREQ(post_bwstr, "lpr -Pbw");
    EXPECT_STREQ(post_costr, "lp -d colour");
}

TEST_F(Preferences, LogoFileMustExist)
{
    // The content is no image, so accepting this name rests on the file being there and not on
    // what it holds.
    write_file(home.file("logo.tif"), "x");
    scan("LOGO_FILE \"" + home.file("logo.tif") + "\"");
    EXPECT_EQ(std::string(Main_Logo_FILE), home.file("logo.tif"));

    // This runs after a successful LOGO_FILE line on purpose: a missing file must also clear the
    // name set before, not just be reported.
    std::string missing = home.file("none.tif");
    EXPECT_EQ(scan("LOGO_FILE " + missing),
              "Error check the logo file  name(" + missing + ") of .Ardeno/ArdenoDefaults\n");
    EXPECT_STREQ(Main_Logo_FILE, "");
}

TEST_F(Preferences, LongValuesAreCutToTheirFields)
{
    // Lines are applied directly here, without the length limit of file reading, so the field's
    // own size is what cuts the text, leaving one byte for the terminator.
    scan("XTITLE " + std::string(100000, 'a'));
    EXPECT_EQ(std::strlen(GRWIN->xunits), sizeof GRWIN->xunits - 1);
    scan("X_FORMAT " + std::string(1000, 'f'));
    EXPECT_EQ(std::strlen(GRWIN->axis[AXIS_X].format), sizeof GRWIN->axis[AXIS_X].format - 1);
    scan("PLOT_VALUE " + std::string(1000, 'v'));
    EXPECT_EQ(std::strlen(Plot_values), sizeof Plot_values - 1);
}

TEST_F(Preferences, MissingFileChangesNothing)
{
    // The snapshot and the live setting are given different values, 42 and 5. A refresh would copy
    // the 5 over, so a remaining 42 shows that a missing file returns before that step.
    SETTING_PREF.x_tick_step = 42;
    GRWIN->axis[AXIS_X].tick_step = 5;
    EXPECT_EQ(Plot_Get_Options(), 0);
    EXPECT_EQ(SETTING_PREF.x_tick_step, 42.f);
}

TEST_F(Preferences, ReadingAFileRefreshesTheSnapshot)
{
    // Mixes line endings: the first line ends in CR LF, the others in LF, and the last in nothing.
    write_file(prefs, "EXT_XSTEP 0.5\r\nXTITLE \"Depth\"\nAXIS_Y_FORMULA \"log(x)\"\nDOMAINX1 -2\nMINY 4");
    EXPECT_EQ(Plot_Get_Options(), 1);
    EXPECT_EQ(SETTING_PREF.x_tick_step, 0.5f);
    EXPECT_STREQ(SETTING_PREF.x_title, "Depth");
    EXPECT_STREQ(SETTING_PREF.y_formula, "log(x)");
    EXPECT_EQ(SETTING_PREF.domain_x1, -2.f);
    EXPECT_EQ(GRWIN->ymin, 4.f);   // the last line needs no line feed
}

TEST_F(Preferences, MalformedFilesNeverCrash)
{
    std::string noise;
    // A fixed seed gives the same noise on every run, so a failure can be repeated. Unsigned
    // arithmetic wraps by definition, and the byte is taken from bit 16 up because the lowest bits
    // of such a generator repeat after short periods.
    unsigned x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1103515245u + 12345u;
        noise += static_cast<char>(x >> 16);
    }
    // The last entry is built with an explicit length of 15 so that the NUL after "MINX 6" stays
    // inside the file; without the length the string would end there.
    std::string files[] = {
        noise,
        "XTITLE " + std::string(100000, 'x') + "\nMINX 3\n",
        std::string(100000, ' ') + "MINX 4\nMINX 5\n",
        "MINX\nMAXX\nXTITLE\nMARK_DEF\nLOGO_POSX \n\n\n",
        std::string("MINX 6\0 MAXX 7\n", 15) + "YTITLE \"\"\"\"\n",
    };
    for (const std::string &f : files) {
        write_file(prefs, f);
        // The noise may produce messages about unknown keys; they are captured and dropped, since
        // only the state of the text fields matters here.
        testing::internal::CaptureStdout();
        Plot_Get_Options();
        testing::internal::GetCapturedStdout();
        for (const char *t : {GRWIN->xunits, GRWIN->yunits, GRWIN->title, SIGNATURE, Main_Logo_FILE, post_bwstr})
            EXPECT_LT(std::strlen(t), 512u);
    }
    // The 100 KB title line keeps its first 511 characters, and the next line
    // is read normally.
    write_file(prefs, files[1]);
    Plot_Get_Options();
    // The limit of 511 counts the whole line, and "XTITLE " takes 7 of it, which leaves 504
    // characters of title.
    EXPECT_EQ(std::strlen(GRWIN->xunits), 511u - 7u);
    // The loop ended with files that give MINX other values, so the 3 has to come from this read,
    // from the line after the cut one.
    EXPECT_EQ(GRWIN->xmin, 3.f);
}

TEST_F(Preferences, SaveDefaultsReadsBack)
{
    // These references are used again after the reset further down, so the test relies on
    // xplot_plot and Ard_set_current_window(1) leaving window 1 at the same address.
    GraphWindow &g = *GRWIN;
    AxisSettings &x = g.axis[AXIS_X], &y = g.axis[AXIS_Y];
    // Has more digits than the file keeps, which is why the numbers are compared through g6 later.
    x.tick_step = 0.123456789f;
    y.tick_step = -1;
    x.label_step = 3;
    y.label_step = -1;
    x.tick_origin = 1e-7f;
    y.tick_origin = 123456.7f;
    x.line_factor = 2;
    y.line_factor = 4;
    x.label_angle = 45;
    y.label_angle = -8421;
    g.xmin = -3.25f;
    g.xmax = 1e20f;
    g.ymin = 0.001f;
    g.ymax = 2.0f / 3.0f;
    g.axis_title_size[AXIS_X] = 1.5f;
    g.label_size[AXIS_Y] = 0.75f;
    g.title_size = 2;
    x.type = 1;
    y.type = 3;
    g.fit_frame = 0;
    x.no_label = 1;
    x.grid = 12;
    y.grid = 3;
    g.smooth_line = 1;
    g.DOMAINX1 = -8421;
    g.DOMAINY2 = 9.5f;
    g.DOMAINXS = 0.1f;
    SETTING_PREF.legend_size = 1.25f;
    SETTING_PREF.line_width = 2;
    SETTING_PREF.default_marker = 7;
    SETTING_PREF.marker_size = 5;
    PAPER.type = 3;
    PAPER.plot_size = 15.5f;
    PAPER.custom_width = 20;
    PAPER.custom_height = 30;
    Main_Logo.on = 0;
    Main_Logo.x = 1.0f;
    Main_Logo.scale_y = 0.14f;
    LINES_SCATT = 1;
    HIST_FLAG = 1;
    post_sw[0] = 0;
    post_sw[2] = 1;
    ROTATE = 1;
    frenchmanual = 1;
    PLOT_MODE_PRINT = 2;
    // Holds inner quotes and a line feed, the two things that would break a quoted value on a
    // single line unless they are escaped.
    Ard_strlcpy(g.xunits, "Time \"t\"\nin s");
    Ard_strlcpy(g.yunits, "\"quoted\"");
    Ard_strlcpy(g.title, "Run 4");
    Ard_strlcpy(x.format, "%.3f");
    Ard_strlcpy(x.formula, "x*2");
    Ard_strlcpy(y.formula, "");
    Ard_strlcpy(algeb_formula, "y2=y1*2");
    Ard_strlcpy(fit_formula, "y=a*x+b");
    Ard_strlcpy(fit_initia, "a=1 b=0");
    Ard_strlcpy(SIGNATURE, "(Lab)");
    Ard_strlcpy(post_bwstr, "lpr -h");
    Ard_strlcpy(Plot_postfile, "./myprint");
    Ard_strlcpy(my_bold_font, "-*-times-bold-r-*-*-12-*");
    // The flag decides how a font is saved: with 1 the bold font gets an active line, with 0 the
    // normal font below is written as a comment starting with '#'.
    font_exist[1] = 1;
    Ard_strlcpy(my_normal_font, "fixed");
    font_exist[0] = 0;

    testing::internal::CaptureStdout();
    Plot_Get_file_write();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(SETTING_PREF.x_tick_step, x.tick_step);   // snapshot refreshed

    std::string text = read_file(prefs);
    for (const char *line : {"MINX             -3.25\n", "EXT_XSTEP        0.123457\n", "NO_LOGO          \n",
                             "#NORMAL_FONT     fixed\n", "BOLD_FONT        -*-times-bold-r-*-*-12-*\n",
                             "XTITLE           \"Time \\\"t\\\"\\nin s\"\n", "YTITLE           \"\\\"quoted\\\"\"\n",
                             "FIT_FORMULA    \"y=a*x+b\"\n", "SetSignature    \"(Lab)\"\n", "LEGEND_SZ        1.25\n",
                             "AXIS_Y_FORMULA   \"\"\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.find("LOGO_FILE"), std::string::npos);
    // The preferences file must be the only entry, so a save leaves no temporary or backup file
    // behind.
    EXPECT_EQ(list_dir(home.file(".Ardeno")), std::vector<std::string>{"ArdenoDefaults"});

    // Everything read back into a fresh state.
    xplot_plot();
    Ard_set_current_window(1);
    SETTING_PREF = {};
    PAPER = {};
    Main_Logo = {};
    // The opposite of the saved 0, so the NO_LOGO line has to take effect.
    Main_Logo.on = 1;
    // Must be empty again, because a command that is already set is not replaced by the one in the
    // file.
    post_bwstr[0] = 0;
    my_normal_font[0] = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Plot_Get_Options(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // The saved values are repeated as literals, since the variables they were stored in now hold
    // what was read back.
    struct Num {
        const char *name;
        float saved, read;
    } nums[] = {
        {"x tick step", 0.123456789f, x.tick_step},  {"y tick step", -1, y.tick_step},
        {"x origin", 1e-7f, x.tick_origin},          {"y origin", 123456.7f, y.tick_origin},
        {"x angle", 45, x.label_angle},              {"y angle", -8421, y.label_angle},
        {"xmin", -3.25f, g.xmin},                    {"xmax", 1e20f, g.xmax},
        {"ymin", 0.001f, g.ymin},                    {"ymax", 2.0f / 3.0f, g.ymax},
        {"x title size", 1.5f, g.axis_title_size[AXIS_X]}, {"y label size", 0.75f, g.label_size[AXIS_Y]},
        {"title size", 2, g.title_size},             {"domain x1", -8421, g.DOMAINX1},
        {"domain y2", 9.5f, g.DOMAINY2},             {"domain xs", 0.1f, g.DOMAINXS},
        {"legend", 1.25f, SETTING_PREF.legend_size}, {"plot size", 15.5f, PAPER.plot_size},
        {"paper width", 20, PAPER.custom_width},     {"paper height", 30, PAPER.custom_height},
        {"logo x", 1.0f, Main_Logo.x},               {"logo scale y", 0.14f, Main_Logo.scale_y},
    };
    // Compared at six digits: 2.0f / 3.0f is reread as 0.666667, a different float with the same
    // text.
    for (const Num &n : nums)
        EXPECT_EQ(g6(n.read), g6(n.saved)) << n.name;

    struct Int {
        const char *name;
        int saved, read;
    } ints[] = {
        {"x label step", 3, x.label_step}, {"y label step", -1, y.label_step}, {"x line factor", 2, x.line_factor},
        {"y line factor", 4, y.line_factor}, {"x type", 1, x.type}, {"y type", 3, y.type},
        {"fit frame", 0, g.fit_frame}, {"no label x", 1, x.no_label}, {"grid x", 12, x.grid},
        {"grid y", 3, y.grid}, {"smooth", 1, g.smooth_line}, {"width", 2, SETTING_PREF.line_width},
        {"marker", 7, SETTING_PREF.default_marker}, {"marker size", 5, SETTING_PREF.marker_size},
        {"paper", 3, PAPER.type}, {"logo on", 0, Main_Logo.on}, {"scatter", 1, LINES_SCATT},
        {"hist", 1, HIST_FLAG}, {"sw0", 0, post_sw[0]}, {"sw2", 1, post_sw[2]}, {"rotate", 1, ROTATE},
        {"french", 1, frenchmanual}, {"print mode", 2, PLOT_MODE_PRINT},
    };
    for (const Int &n : ints)
        EXPECT_EQ(n.read, n.saved) << n.name;

    // Quoted texts come back without their quotes, keeping the backslashes
    // before inner quotes and the new line as backslash-n.
    EXPECT_STREQ(g.xunits, "Time \\t\\\\nin s");
    // The title "quoted", quotes included, is saved with each quote escaped and an outer pair
    // added. Reading removes all the quotes and leaves the two backslashes.
    EXPECT_STREQ(g.yunits, "\\quoted\\");
    EXPECT_STREQ(g.title, "Run 4");
    EXPECT_STREQ(x.format, "%.3f");
    EXPECT_STREQ(x.formula, "x*2");
    EXPECT_STREQ(algeb_formula, "y2=y1*2");
    EXPECT_STREQ(fit_formula, "y=a*x+b");
    EXPECT_STREQ(fit_initia, "a=1 b=0");
    EXPECT_STREQ(SIGNATURE, "(Lab)");
    EXPECT_STREQ(post_bwstr, "lpr -h");
    EXPECT_STREQ(Plot_postfile, "./myprint");
    EXPECT_STREQ(my_bold_font, "-*-times-bold-r-*-*-12-*");
    EXPECT_EQ(font_exist[1], 1);
    EXPECT_STREQ(my_normal_font, "");   // written as a comment
    // The snapshot is taken after the lines are applied, so it holds the title as read, not as
    // first saved.
    EXPECT_STREQ(SETTING_PREF.x_title, g.xunits);
}

TEST_F(Preferences, SaveKeepsTheFileModeAndReportsFailure)
{
    write_file(prefs, "MINX 1\n");
    // An explicit mode, so that a save which created the file afresh with default permissions
    // would show up below.
    chmod(prefs.c_str(), 0640);
    GRWIN->xmin = 8;
    Plot_Get_file_write();
    struct stat st;
    ASSERT_EQ(stat(prefs.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Shows that the save did write, so the kept mode is not just that of an untouched file.
    EXPECT_NE(read_file(prefs).find("MINX             8\n"), std::string::npos);

    // No per-user directory: reported, and the snapshot is refreshed anyway.
    std::string other = home.file("elsewhere");
    // Only the home folder is made, without .Ardeno in it, so the save has no place to write.
    mkdir(other.c_str(), 0755);
    Ard_strlcpy(dirHome, other.c_str());
    GRWIN->axis[AXIS_Y].tick_step = 0.5f;
    testing::internal::CaptureStdout();
    Plot_Get_file_write();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Unable to save the defaults in " + other + "/.Ardeno/ArdenoDefaults"), std::string::npos)
        << out;
    EXPECT_EQ(SETTING_PREF.y_tick_step, 0.5f);
    // This variant returns its outcome: 0 for a failed save, and 1 for a good one as the device
    // test below expects.
    EXPECT_EQ(Plot_Get_file_write2(), 0);
}

// The report of a failed save names the folder as every message names a
// file from outside: a name that holds a terminal control or turns the
// line around shows them as escapes.
TEST_F(Preferences, SaveFailureShowsTheNameEscaped)
{
    // The name holds an escape character and the UTF-8 bytes of U+202E, which reverses the text
    // direction. The literal is split before "b" because a hex escape takes every hex digit that
    // follows and would swallow the b.
    const std::string other = home.file("a\x1b[2J\xe2\x80\xae" "b");
    ASSERT_EQ(mkdir(other.c_str(), 0755), 0);
    Ard_strlcpy(dirHome, other.c_str());
    testing::internal::CaptureStdout();
    Plot_Get_file_write();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Unable to save the defaults in " + home.file("a\\033[2J\\u202eb") +
                       "/.Ardeno/ArdenoDefaults: " + std::strerror(ENOENT)),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
}

// "Save defaults" with the preferences file pointed at a device (as at
// /dev/null, to keep none): the device takes them and stays a device. At a
// FIFO that nobody reads: refused at once, with the reason, and the FIFO
// stays.
TEST_F(Preferences, SaveThroughALinkToADeviceOrAFifo)
{
    const std::string node = home.file("node");
    // Creating a device node normally takes root rights, so a refusal is passed to ARDENO_MISSING
    // with the system's reason.
    if (!make_null_device(node))
        ARDENO_MISSING("the right to make device nodes (mknod: " << std::strerror(errno) << ")");
    ASSERT_EQ(symlink(node.c_str(), prefs.c_str()), 0);
    EXPECT_EQ(Plot_Get_file_write2(), 1);
    struct stat st {};
    // lstat looks at the entry itself without following links. A save that renamed a new file over
    // the link or its target would leave a regular file in that place.
    ASSERT_EQ(lstat(node.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ASSERT_EQ(lstat(prefs.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    // The FIFO takes over the same name, so the link needs no change and now leads to it.
    ASSERT_EQ(unlink(node.c_str()), 0);
    ASSERT_EQ(mkfifo(node.c_str(), 0600), 0);
    testing::internal::CaptureStdout();
    Plot_Get_file_write();
    const std::string out = testing::internal::GetCapturedStdout();
    // ENXIO is what a non-blocking open for writing reports on a FIFO without a reader. A blocking
    // open would wait for one and hang the test.
    EXPECT_NE(out.find("Unable to save the defaults in " + prefs + ": " + std::strerror(ENXIO)), std::string::npos)
        << out;
    ASSERT_EQ(lstat(node.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(lstat(prefs.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// Runs the real program, whose settings live in another process, so only its output can be
// checked.
TEST(PreferencesProgram, StartUpReadsThePreferences)
{
    TempDir home;
    mkdir(home.file(".Ardeno").c_str(), 0755);
    // The unknown FOO proves that the file was read, and the lower-case key with a tab must pass
    // without a message.
    write_file(home.file(".Ardeno/ArdenoDefaults"), "# settings\nFOO 1\nminx\t3\n");
    RunOptions opt;
    // The child gets its home folder from the environment; setting dirHome here would not reach
    // it.
    opt.env["HOME"] = home.path();
    opt.timeout_seconds = 60;
    RunResult r = run({server_path(), "-NODISPLAY2", "1", "127.0.0.1"}, opt);
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.out.find("!! UNKNOWN OPTION FOO\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("UNKNOWN OPTION minx"), std::string::npos) << r.out;
}
