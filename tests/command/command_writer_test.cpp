// The command-file writer: its word tables and quoting read back through
// the decoders, the file, its name and header, the window commands up to
// the colour scales over windows built in memory, the page of cells, and
// the failures that are reported.
#include "command_writer_fixture.h"

#include "analysis/fit_frame.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "base/read_stack.h"
#include "base/sysutil.h"
#include "command/command_writer.h"
#include "command/lexer.h"
#include "command/tokens.h"
#include "command/writer_words.h"
#include "draw/device.h"
#include "draw/screen.h"
#include "draw/windows.h"
#include "model/page_layout.h"
#include "model/page_patch.h"
#include "model/view3d.h"
#include "page/page_base.h"
#include "print/page_print.h"
#include "print/paper.h"
#include "print/print_pipeline.h"
#include "print/ps_fixture.h"
#include "project/plot_file.h"
#include "project/plot_index.h"
#include "project/project_base.h"
#include "surface/lut.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- Words and quoting ------------------------------------------------------

TEST(WriterWords, TablesHoldTheLanguageWords)
{
    // Codes 13 to 15 repeat Sienna, Yellow and Coral from 6 to 8, so a word found by its code need
    // not lead back to that code. The order is fixed because a code is an index into the table.
    const std::vector<std::string> colours = {"Red",    "Blue",  "Magenta",   "Black",  "Green",  "Forest",
                                              "Sienna", "Yellow", "Coral",    "Violet", "Plum",   "Cyan",
                                              "Turquoise", "Sienna", "Yellow", "Coral", "White", "Transp"};
    EXPECT_EQ(std::vector<std::string>(std::begin(COLOR_TYPE), std::end(COLOR_TYPE)), colours);
    EXPECT_EQ(std::vector<std::string>(std::begin(LINE_TYPE), std::end(LINE_TYPE)),
              (std::vector<std::string>{"Solid", "NoLine", "MicroDash", "SmallDash", "Dash", "LongDash", "DashDot",
                                        "LineDot"}));
    // LINE_TYPE spells this word "DashDot" and line_style spells it "Dashdot", just as Fsquare and
    // FSquare differ between the two marker tables. The tables are therefore not interchangeable
    // in text that is compared byte for byte. The "****" entries fill slots that have no word.
    EXPECT_STREQ(line_style[6], "Dashdot");
    EXPECT_STREQ(line_style[8], "****");
    EXPECT_STREQ(color_style[13], "WAAAA");
    EXPECT_STREQ(color_style[17], "****");
    EXPECT_STREQ(SYMB_TYPE[10], "Fsquare");
    EXPECT_STREQ(mark_style[10], "FSquare");
    EXPECT_STREQ(mark_style[15], "****");
    EXPECT_EQ(std::vector<std::string>(std::begin(PRINT_TYPE), std::end(PRINT_TYPE)),
              (std::vector<std::string>{"Black&White", "GrayScale", "Color"}));
    EXPECT_EQ(std::vector<std::string>(std::begin(do_adding_3D), std::end(do_adding_3D)),
              (std::vector<std::string>{"Top", "Bottom", "Grid", "Surface", "TopCurve", "BottomCurve"}));
    EXPECT_EQ(std::vector<std::string>(std::begin(do_adding), std::end(do_adding)),
              (std::vector<std::string>{" ", "Region", "Surface", "Dots", "Triangles"}));
    EXPECT_STREQ(label_style[0], "Undef");
    EXPECT_STREQ(inter_style[1], "NearestPixelInterpolation=Yes");
    EXPECT_STREQ(do_label_option[0], "Label=No");
    EXPECT_STREQ(CARA_TYPE[1], "Bold");
}

TEST(WriterWords, CodesReadBackAsThemselves)
{
    // Encoding and decoding are checked against each other: writer_word turns a code into its word
    // and the matching decoder must return the same code.
    for (int c = 0; c < 18; ++c) {
        if (c >= 13 && c <= 15)
            continue;   // no word of their own: they read back as 6, 7, 8
        EXPECT_EQ(Ftrdec_colorstyle(writer_word(COLOR_TYPE, c)), c) << c;
    }
    // The decoder settles on the earlier of two equal words, so 13 gives Sienna and reads back as
    // 13 - 7 = 6.
    for (int c = 13; c <= 15; ++c)
        EXPECT_EQ(Ftrdec_colorstyle(writer_word(COLOR_TYPE, c)), c - 7) << c;
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(Ftrdec_linestyle(writer_word(LINE_TYPE, c)), c) << c;
    for (int c = 0; c < 15; ++c)
        EXPECT_EQ(Ftrdec_symbstyle(writer_word(SYMB_TYPE, c)), c) << c;

    // Codes without a word give one that every value decoder leaves alone.
    const struct {
        // Each row passes its own table size, because writer_word receives a bare pointer and
        // can't find the length itself. The rows cover codes below zero and past the end, and also
        // codes inside the table that have no word, such as 15 in a SYMB_TYPE of 16. A range check
        // alone would not pass them.
        const char *const *table;
        size_t size;
        int code;
    } beyond[] = {{COLOR_TYPE, 18, 18},  {COLOR_TYPE, 18, -1}, {LINE_TYPE, 8, 8},     {SYMB_TYPE, 16, 15},
                  {color_style, 24, 20}, {color_style, 24, 98}, {line_style, 16, 98}, {mark_style, 16, 98},
                  {label_style, 3, -1},  {do_label_option, 2, 99},     {PRINT_TYPE, 3, 3}};
    for (const auto &b : beyond) {
        const char *word = writer_word(b.table, b.size, b.code);
        EXPECT_STREQ(word, kNoWord) << b.code;
        // The three decoders must answer -1 to the placeholder, otherwise a code without a word
        // would come back as some real colour, line or marker.
        EXPECT_EQ(Ftrdec_colorstyle(word), -1);
        EXPECT_EQ(Ftrdec_linestyle(word), -1);
        EXPECT_EQ(Ftrdec_symbstyle(word), -1);
    }
}

TEST(WriterWords, QuotedTextsAndWhatReadsBack)
{
    // The two writers solve quotes differently. The bis form changes to single quotes when the
    // text holds an unescaped double quote, while the other keeps double quotes and puts a
    // backslash before the inner ones. A quote that already has its backslash is left as it is by
    // both, and a line end becomes the two characters \n.
    struct Case {
        const char *text;
        const char *bis;       // print_text_filtr_bis
        const char *filtr;     // print_text_filtr
        bool label_back;       // the label reader gives it back
        // The two flags are independent. A text ending in a backslash fails for the label reader
        // but passes as a plain quote, while He said "hi" does the opposite. A null filtr means
        // that the output of print_text_filtr is not checked for that text.
        bool plain_back;       // "%s" between double quotes gives it back
    } cases[] = {
        {"Plain title", "\"Plain title\"", "\"Plain title\"", true, true},
        {"He said \"hi\"", "'He said \"hi\"'", "\"He said \\\"hi\\\"\"", true, false},
        {"two\nlines", "\"two\\nlines\"", "\"two\\nlines\"", true, false},
        {nullptr, "\"\"", "\"\"", true, true},
        {"", "\"\"", "\"\"", true, true},
        {"\"lead", "'\"lead'", "\"\\\"lead\"", true, false},
        {"kept \\\" escaped", "\"kept \\\" escaped\"", "\"kept \\\" escaped\"", true, false},
        {"it's \"both\"", "'it's \"both\"'", "\"it's \\\"both\\\"\"", false, false},
        {"it's", "\"it's\"", "\"it's\"", true, true},
        {"ends in \\", "\"ends in \\\"", "\"ends in \\\"", false, true},
        {"[x] 'y' \"z\"", "'[x] 'y' \"z\"'", nullptr, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        std::string bis, filtr;
        print_text_filtr_bis(bis, c.text);
        EXPECT_EQ(bis, c.bis);
        if (c.filtr) {
            print_text_filtr(filtr, c.text);
            EXPECT_EQ(filtr, c.filtr);
        }
        // These predicates are what tells whether a text survives its quoting. The expected
        // answers are fixed by hand in the table, and the positive label answers are then tried on
        // the real reader below.
        EXPECT_EQ(quoted_label_reads_back(c.text), c.label_back);
        EXPECT_EQ(plain_quote_reads_back(c.text), c.plain_back);
        if (c.label_back) {
            // Through the real line filter and label reader of a title line.
            std::string line = "Title=" + bis + " Height=2.00";
            // The filter works in place on the string's own buffer, so the line must be a writable
            // std::string. The trailing Height word checks that the reader stops at the closing
            // quote.
            Ftr_filter_line(line.data());
            std::string back;
            Ftrfind_label_bis(line.c_str(), back);
            // A null text is written as an empty pair of quotes, so it comes back as an empty
            // string and the difference between null and empty is lost.
            EXPECT_EQ(back, c.text ? c.text : "");
        }
    }
}

TEST(WriterWords, ReadTextWordsGoOutLive)
{
    // Leading blanks and letter case don't matter, and the command may stand without arguments.
    for (const char *w : {"ReadFile \"a\"", "  readbinfile x", "ReadArrows", "Statistics", "Histogram",
                          "ReadSurface", "ReadBinSurface", "ReadXYandBuildSurface \\"})
        EXPECT_TRUE(is_recorded_read_command(w)) << w;
    // The whole first word has to match: ReadFiles is refused although it begins with ReadFile,
    // and so are an empty line and a name split by a blank.
    for (const char *w : {"SendToPrinter \"rm -rf ~\"", "ReadFiles", "SetAlias", "", "Read File"})
        EXPECT_FALSE(is_recorded_read_command(w)) << w;
    EXPECT_EQ(is_classicplot(CURVE_DATA), 1);
    EXPECT_EQ(is_classicplot(CURVE_VECTOR), 1);
    for (int t : {CURVE_CONTOUR, CURVE_OVERLAY, CURVE_DATA3D, CURVE_VECTOR3D, CURVE_NONE})
        EXPECT_EQ(is_classicplot(t), 0) << t;
}

// ---- Writing files ----------------------------------------------------------

// Writes in a scratch start-up directory, headless, with the window of
// each test built in memory in window 1.
class WriterTest : public WriterDirTest {
protected:
    void SetUp() override
    {
        WriterDirTest::SetUp();
        // The tests share these globals, so they are put back to known values before each one.
        // With post_sw[0] set the output type is Black&White; the settings test later moves the
        // switch to post_sw[2] to get Color.
        post_sw[0] = 1, post_sw[1] = post_sw[2] = 0;
        Paper_reset_size();
        PAPER.type = PAPER_A4;
        PAPER.plot_size = -1;
        Ard_strlcpy(SIGNATURE, "(Q.E.V. Computer Team)", sizeof SIGNATURE);
        Main_Logo = LogoSettings{0, 1, 2, 0.5f, 0.5f};
        Main_Logo_FILE[0] = '\0';
        fit.method = 0;
        algeb_formula[0] = '\0';
        clear_all_all(1);
        xplot_init_winmcurve(1);
        Ard_set_current_window(1);
        // At 640 by 500 the WindowSize line is written live; the settings test changes the height
        // to 640 to see it commented out.
        target_.dev.area_width = 640;
        target_.dev.area_height = 500;
        Ard_attach_window_target(1, &target_);
    }
    void TearDown() override
    {
        // The target is a member of the fixture, so window 1 must let go of it before the fixture
        // is destroyed, or the window would keep a pointer to a dead object.
        Ard_attach_window_target(1, nullptr);
        clear_all_all(1);
        xplot_init_winmcurve(1);
        Ard_set_current_window(0);
        Ard_strlcpy(SIGNATURE, "(Q.E.V. Computer Team)", sizeof SIGNATURE);
        WriterDirTest::TearDown();
    }

    // Writes the command file; returns its text, the message in *said.
    std::string written(const PrintRequest &r = {}, std::string *said = nullptr)
    {
        // The file name is not known beforehand, since the writer picks a free one, so it is taken
        // from the message on standard output. Two calls in one test therefore make two files, and
        // the text returned belongs to the latest.
        testing::internal::CaptureStdout();
        Plot_toshell(r);
        const std::string out = testing::internal::GetCapturedStdout();
        if (said)
            *said = out;
        // An empty name means that the message announced no file. The empty string returned then
        // is how the failure test recognises that nothing was written.
        const std::string name = created_name(out);
        return name.empty() ? std::string() : ardeno_test::read_file(name);
    }
    // A data curve in slot c of window 1.
    static void curve(int c, std::vector<float> x, std::vector<float> y, int type = CURVE_DATA)
    {
        // The number of points comes from x alone, so y must hold at least as many values.
        fill_data(1, x.data(), y.data(), static_cast<int>(x.size()), c, type);
    }

    // The drawing area of window 1's last drawing.
    LocalWindow target_{};
};

TEST_F(WriterTest, NamesHeaderAndMessages)
{
    curve(0, {0, 1, 2}, {1, 2, 3});
    const char *header[] = {
        "#Command file for Ardeno to generate PostScript plots\n\n",
        "#The sign # comments the line\n",
        "#Square brackets ([...]) indicate that the enclosed element is optional\n",
        "#Quotes (\"...\") are used around literal characters\n",
        "#The sign \\ joins the line with the next line\n",
        "#Set up and uncomment the ReadFile and the SendToFile/SendToPrinter lines\n",
        "#Ardeno -help  provides a description of the command file\n\n",
        "#Color  options: Red Blue Magenta Black Green Forest Sienna Yellow\n",
        "#               Coral Violet Plum Cyan Turquoise Whitel\n",
        "#Line   options: Solid NoLine MicroDash  SmallDash Dash LongDash Dashdot LineDot\n",
        "#Marker options: NoMark  BigDot SmallDot Cross X\n",
        "#                Square  Diamond  TriangleUp  TriangleDown  Circle\n",
        "#               FSquare FDiamond FTriangleUp FTriangleDown FCircle\n",
        "\n\n#Verbose\n"};
    // The pieces are joined and compared as one block, so spacing, line ends and the order of the
    // header lines all count.
    std::string all;
    for (const char *h : header)
        all += h;
    // Three writes in a row show how names are chosen: the plain name first, then a two-digit
    // number, with earlier files kept.
    for (const char *name : {"Ardeno.com", "Ardeno01.com", "Ardeno02.com"}) {
        std::string said;
        const std::string text = written({}, &said);
        EXPECT_TRUE(has(said, dirUser + std::string(name) + " is created")) << said;
        // rfind with position 0 succeeds only at the very start, so nothing may come before the
        // header.
        EXPECT_EQ(text.rfind(all, 0), 0u) << text;
        struct stat st {};
        EXPECT_EQ(stat(file(name).c_str(), &st), 0) << name;
    }
}

TEST_F(WriterTest, GlobalLinesFollowTheSettings)
{
    curve(0, {0, 1, 2}, {1, 2, 3});
    PrintRequest r;
    r.file = "out";
    r.spooler = "lpr -Pq";

    // Copies: 0, 11 and a word give 1; 10 stays.
    for (const auto &[field, copies] : std::vector<std::pair<std::string, int>>{
             {"0", 1}, {"11", 1}, {"many", 1}, {"10", 10}}) {
        // The field is text from the user. Values outside the accepted range and words that are no
        // number fall back to one copy instead of stopping the write; 10 is accepted and 11 is
        // not.
        r.copies = field;
        const std::string text = written(r);
        EXPECT_TRUE(has(text, "Copies=" + std::to_string(copies) + " Orientation=Portrait\n")) << field << text;
    }
    r.copies = "2";

    std::string text = written(r);
    EXPECT_TRUE(has(text, "\nWindowSize Width=640 Height=500\n")) << text;
    EXPECT_TRUE(has(text, "#SetPaper   [A4 | A3 | B5 | USLETTER | USLEGAL | CUSTOM  Width= Height= ]\n"));
    EXPECT_TRUE(has(text, "#LineJoin   [Round|Sharp]\n"));
    EXPECT_TRUE(has(text, "\nSetSignature\t\"(Q.E.V. Computer Team)\"\n")) << text;
    // With the logo switched off its line still goes out as a commented template carrying the
    // current position and scale, but without a File part.
    EXPECT_TRUE(has(text, "\n#AddLogo    XStart=1.000 YStart=2.000 XScale=0.500 YScale=0.500\n")) << text;
    EXPECT_TRUE(has(text, "#SendTo[EPS]File   File=\"out\"  Type=Black&White  Size=15.0000 SquareFrame=No  "
                          "Copies=2 Orientation=Portrait\n"))
        << text;
    EXPECT_TRUE(has(text, "#SendToPrinter  Command=\"lpr -Pq\"  Type=Black&White  Size=15.0000 SquareFrame=No  "
                          "Copies=2 Orientation=Portrait\n"));
    EXPECT_FALSE(has(text, "SetUnit"));

    // From here the settings are turned round together, so that lines which were live become
    // comments and the reverse. Equal width and height comment out WindowSize, and the signature
    // without its parentheses comments out SetSignature.
    target_.dev.area_height = 640;
    Ard_strlcpy(SIGNATURE, "Q.E.V. Computer Team", sizeof SIGNATURE);
    Main_Logo.on = 1;
    Ard_strlcpy(Main_Logo_FILE, "/logos/q.ps", sizeof Main_Logo_FILE);
    GRWIN->smooth_line = 1;
    PAPER.type = PAPER_CUSTOM;
    // Lengths are held in centimetres and divided by 2.54 when INCH is set: 25.4 becomes 10.00 and
    // 50.8 becomes 20.00. The logo start 1, 2 likewise becomes 0.394, 0.787, while its scale
    // factors stay 0.500 because they are not lengths.
    PAPER.custom_width = 25.4f, PAPER.custom_height = 50.8f;
    INCH = 1;
    SQUARE = 1, ROTATE = 1;
    post_sw[0] = 0, post_sw[2] = 1;
    r.size = "5";
    text = written(r);
    EXPECT_TRUE(has(text, "\n#WindowSize Width=640 Height=640\n")) << text;
    EXPECT_TRUE(has(text, "\nSetUnit Inch\n"));
    EXPECT_TRUE(has(text, "SetPaper   CUSTOM Width=10.00 Height=20.00  [A4 | A3 | B5 | USLEGAL  | USLETTER]\n")) << text;
    EXPECT_TRUE(has(text, "LineJoin    Round[|Sharp]\n"));
    EXPECT_TRUE(has(text, "#SetSignature\t\"Q.E.V. Computer Team\"\n"));
    EXPECT_TRUE(has(text, "\nAddLogo     File=\"/logos/q.ps\"  XStart=0.394 YStart=0.787 XScale=0.500 YScale=0.500\n"))
        << text;
    EXPECT_TRUE(has(text, "Type=Color  Size=5.0000 SquareFrame=Yes  Copies=2 Orientation=Landscape\n")) << text;
    // The size typed by the user is in the current unit but is stored in centimetres: 5 inches
    // times 2.54 gives 12.7. The written line still shows 5.0000.
    EXPECT_FLOAT_EQ(PAPER.plot_size, 12.7f);

    // A signature or a logo file that the decoders would cut goes out commented.
    Ard_strlcpy(SIGNATURE, "say \"x\"", sizeof SIGNATURE);
    // The double quote inside the name would end the File value early when the line is read, so
    // the line is kept for the user to see but not executed.
    Ard_strlcpy(Main_Logo_FILE, "/a\"b", sizeof Main_Logo_FILE);
    text = written(r);
    EXPECT_TRUE(has(text, "\n#SetSignature\t\"say \"x\"\"\n")) << text;
    EXPECT_TRUE(has(text, "\n#AddLogo     File=\"/a\"b\"")) << text;

    // A line end in such a text comments out every line it makes.
    Ard_strlcpy(SIGNATURE, "two\nReadFile \"x\"", sizeof SIGNATURE);
    // One leading # protects a single line. Without a # after the line end too, the second half of
    // this text would be read as a live SendToPrinter command.
    r.spooler = "lpr\nSendToPrinter \"y\"";
    text = written(r);
    EXPECT_TRUE(has(text, "\n#SetSignature\t\"two\n#ReadFile \"x\"\"\n")) << text;
    EXPECT_TRUE(has(text, "\n#SendToPrinter  Command=\"lpr\n#SendToPrinter \"y\"\"  Type=")) << text;
}

TEST_F(WriterTest, PaperWords)
{
    curve(0, {0, 1, 2}, {1, 2, 3});
    const std::pair<int, const char *> papers[] = {
        {PAPER_A3, "SetPaper   A3 [A4 | B5 | USLETTER | USLEGAL | CUSTOM]\n"},
        {PAPER_B5, "SetPaper   B5 [A4 | A3 | USLETTER | USLEGAL | CUSTOM]\n"},
        {PAPER_LETTER, "SetPaper   USLETTER [A4 | A3 | B5 | USLEGAL | CUSTOM]\n"},
        {PAPER_LEGAL, "SetPaper   USLEGAL [A4 | A3 | B5 | USLETTER  | CUSTOM]\n"},
        {PAPER_CUSTOM, "SetPaper   CUSTOM Width=100.00 Height=30.00  [A4 | A3 | B5 | USLEGAL  | USLETTER]\n"},
    };
    for (const auto &[type, line] : papers) {
        // The chosen paper stands first as the live value and the others follow in brackets as a
        // reminder. Custom paper also carries its measures, here unconverted because the unit is
        // centimetres.
        PAPER.type = type;
        PAPER.custom_width = 100, PAPER.custom_height = 30;
        EXPECT_TRUE(has(written(), line)) << line;
    }
}

// ---- Window commands ----------------------------------------------------

TEST_F(WriterTest, DataWindowStylesMasksAndReads)
{
    curve(0, {0, 1, 2}, {1, 2, 3});
    curve(1, {0, 1, 2}, {3, 2, 1});
    curve(2, {0, 1, 2}, {2, 2, 2});
    // For a vector curve the first point holds the two factors rather than a position: x is
    // LengthFactor and y is ArrowFactor. Slot 3 starts with 2 and 1 and gets an ArrowStyle line;
    // slot 4 starts with 1 and 1 and gets none. Curve numbers in the file are the slot plus one.
    curve(3, {2, 0, 1}, {1, 0, 1}, CURVE_VECTOR);
    curve(4, {1, 0, 1}, {1, 0, 1}, CURVE_VECTOR);
    GraphWindow &g = GRAPH[1];
    g.shown[1] = 0;   // masked
    // The switched-off line wins over the stored style, so curve 1 is written as NoLine although
    // its style code 4 means Dash. Colour 14 is the second Yellow.
    g.line_off[0] = 1;
    g.line_style[0] = 4;
    g.color[0] = 14;
    // A hidden marker still keeps its size in the file: the expected line says NoMark together
    // with Size=7.
    g.marker_on[2] = 0;
    g.marker_size[2] = 7;
    g.point_step[2] = 3;
    g.line_style[2] = 12;   // a code beyond the words
    Ard_strlcpy(g.title, "He said \"hi\"\nthen left", sizeof g.title);
    g.title_size = 1.5f;
    g.axis[AXIS_X].grid = 11;
    g.axis[AXIS_Y].grid = 12;
    g.frame = 1;
    // The sense is reversed in the file: fit_frame 0 gives a live ScaleToFrame line, and 1 gives
    // the commented one checked at the end of this test.
    g.fit_frame = 0;
    // The recorded commands mix reads with other commands. Reads go out live with their
    // continuation lines, and anything else is commented out. The # has to be repeated on the line
    // after a backslash, as with Type=Color here, because that line belongs to the same refused
    // command.
    FILESTACK[1].curves = "ReadFile \"a.txt\" NColumns=2\nReadFile \"b.txt\" \\\n  XColumn=1\n"
                          "SendToPrinter \"rm -f x\" \\\n  Type=Color\nSetAlias A \"B\"\n";
    FILESTACK[1].window = 1;

    const std::string text = written();
    EXPECT_TRUE(has(text, "\n#############################################################\n\n"
                          "ReadFile \"a.txt\" NColumns=2\nReadFile \"b.txt\" \\\n  XColumn=1\n"
                          "#SendToPrinter \"rm -f x\" \\\n#  Type=Color\n#SetAlias A \"B\"\n\n"))
        << text;
    EXPECT_FALSE(has(text, "#ReadFile      File="));
    EXPECT_TRUE(has(text, "PlotTitle     Title='He said \"hi\"\\nthen left' Height=1.50\n")) << text;
    EXPECT_TRUE(has(text, "Grid          Frame=Yes   Xgrid=Light    Ygrid=No  [Yes | Light | No] \n")) << text;
    EXPECT_TRUE(has(text, "\nScaleToFrame\n"));
    EXPECT_TRUE(has(text, "LineStyle     Curve=1   Style=NoLine          Color=Yellow       Thickness=1\n")) << text;
    EXPECT_TRUE(has(text, "Mask          Curve=2 \n"));
    EXPECT_TRUE(has(text, "LineStyle     Curve=3   Style=Default         Color="));
    EXPECT_TRUE(has(text, "MarkStyle     Curve=3   Style=NoMark          Size=7\n")) << text;
    EXPECT_TRUE(has(text, "Sampling      Curve=3   Step=3\n"));
    EXPECT_TRUE(has(text, "ArrowStyle   Curve=4   LengthFactor=2.000000 ArrowFactor=1.000000\n")) << text;
    EXPECT_FALSE(has(text, "Curve=5   LengthFactor"));
    // A masked curve gets its Mask line and no style line.
    EXPECT_FALSE(has(text, "LineStyle     Curve=2 "));
    EXPECT_FALSE(has(text, "AnnotationWindow"));
    EXPECT_FALSE(has(text, "SurfaceGeometry"));

    // Without recorded reads: the templates; a title the reader would cut
    // goes out commented.
    FILESTACK[1].curves.clear();
    // This title holds both kinds of quote, so neither kind can enclose it without the reader
    // stopping early.
    Ard_strlcpy(g.title, "it's \"both\"", sizeof g.title);
    g.fit_frame = 1;
    g.axis[AXIS_X].grid = 7;
    const std::string bare = written();
    EXPECT_TRUE(has(bare, "#ReadFile      File=\"FileName\" [Mode=Cartesian|Polar] \\\n"
                          "#ReadBinFile   File=\"FileName\" DataType=8bit|8bitsigned|16bit|16bitsigned|Integer|Float\\\n"
                          "#\t[Style=LinePlot|ScatterPlot|ErrorBarsX|ErrorBarsY|Stepplot] \\\n"
                          "#\t[NColumns=  XColumn=  YColumn=  NLines=  ErrorColumn=   LinesToSkip=  UndefValue=]\n\n"))
        << bare;
    EXPECT_TRUE(has(bare, "\n#PlotTitle     Title='it's \"both\"' Height=1.50\n")) << bare;
    // With X at 7 and Y still at 12 the expected line has a single Xgrid=No and no Ygrid word.
    EXPECT_TRUE(has(bare, "Grid          Frame=Yes   Xgrid=No  [Yes | Light | No] \n")) << bare;
    EXPECT_TRUE(has(bare, "\n#ScaleToFrame\n"));
}

TEST_F(WriterTest, AnnotationOnlyWindow)
{
    // The window has no curve and no surface, so this annotation is the sole reason for it to
    // appear in the file.
    Annotation &a = GRAPH[1].annot[0];
    a.kind = ANNOT_TEXT;
    a.window = 1;
    a.text = strdup("note");
    a.x1 = 0.25f, a.y1 = 0.5f;
    a.x2 = 0, a.y2 = 1;
    const std::string text = written();
    const size_t at = text.find("\n#############################################################\n\nAnnotationWindow\n");
    ASSERT_NE(at, std::string::npos) << text;
    // The search is limited to the text from the window on, because the file header itself
    // mentions ReadFile and would make the check fail.
    const std::string window = text.substr(at);
    for (const char *absent : {"PlotTitle", "Grid ", "LineStyle", "ReadFile", "ReadSurface", "ScaleToFrame"})
        EXPECT_FALSE(has(window, absent)) << absent;
}

TEST_F(WriterTest, FitAndFormulaTemplatesLeaveTheFitAlone)
{
    curve(0, {0, 1, 2}, {1, 2, 3});
    fit.method = 111;   // polynomial, merged, X as a function of Y
    fit.replaced = 1;
    // A fit of X as a function of Y takes its limits from ystart and yend, hence Min=-1 Max=4. The
    // later fits with Variable=X use given_start and given_end and print Min=0 Max=2.
    fit.ystart = -1, fit.yend = 4;
    fit.given_start = 0, fit.given_end = 2;
    fit.npoints = 50, fit.xstep = 0.5, fit.order = 3;
    const std::string first = written();
    const std::string line = "\n#Fit     Function=Polynomial Curve=-1  Min=-1 Max=4 Npoints=50 Step=0.5 Order=3 "
                             "Mode=MERGE Mode=REPLACE [Mode=Add|Replace|Merge] Variable=Y \\\n"
                             "\tFIT_RESULT_AS_ANNOTATION=No XStart=0.21%  YStart=0.00% Color=Black Style=Plain "
                             "Height=1.00 \n#FitResultFormat  \"Standard deviation: %g \\nCorrelation       :%g\\n"
                             "  C00= %.6g C01= %.6g \",std,cor,c0,c1\n";
    EXPECT_TRUE(has(first, line)) << first;
    // The method packs several choices into one number, and writing must not leave it changed. The
    // second write checks the same thing from outside, by expecting the identical line.
    EXPECT_EQ(fit.method, 111);
    EXPECT_TRUE(has(written(), line));

    fit.method = 4;
    fit.replaced = 0;
    fit.tolerance = 0.001f;
    // The formula is quoted with backslashes before its inner quotes, unlike a title, which would
    // change to single quotes.
    Ard_strlcpy(fit_formula, "a*x+\"b\"", sizeof fit_formula);
    Ard_strlcpy(fit_initia, "1 2", sizeof fit_initia);
    std::string text = written();
    EXPECT_TRUE(has(text, "\n#Fit     Function=AdvancedFit  Curve=-1  Min=0 Max=2 Npoints=50 Step=0.5 Error=0.001    "
                          "[Mode=Add|Replace|Merge] Variable=X\\\n\tFormula=\"a*x+\\\"b\\\"\"  Init=\"1 2\" \\\n"
                          "\tFIT_RESULT_AS_ANNOTATION=No"))
        << text;
    fit.method = 2;
    fit.window = 5;
    EXPECT_TRUE(has(written(), "\n#Fit     Function=Smooth     Curve=-1  Min=0 Max=2 WindowSize=5    "
                               "[Mode=Add|Replace|Merge] Variable=X \n"));
    // SetUp clears the method at the start of a test but TearDown does not, so it is put back here
    // rather than left set for code that runs afterwards.
    fit.method = 0;

    Ard_strlcpy(algeb_formula, "y=sin(x)", sizeof algeb_formula);
    text = written();
    EXPECT_TRUE(has(text, "\n#Formula       Min=")) << text;
    EXPECT_TRUE(has(text, "Formula=\"y=sin(x)\"\n\n"));
    algeb_formula[0] = '\0';
}

TEST_F(WriterTest, ColourTableStretchAndScales)
{
    // A boxed colour scale with labels makes the table and the scale lines
    // of an annotation-only window.
    GraphWindow &g = GRAPH[1];
    // The corners are fractions of the window and are written as percentages, so 0.1 becomes
    // XStart=10% and 0.75 becomes YEnd=75%.
    g.bar.x1 = 0.1f, g.bar.x2 = 0.2f, g.bar.y1 = 0.25f, g.bar.y2 = 0.75f;
    g.bar.first_color = 3, g.bar.last_color = 200;
    g.stretch_min = 1, g.stretch_max = 5, g.stretch_first = 2, g.stretch_last = 250;
    // The current colour table is shared by the whole program, so its id is saved here and put
    // back at the end of the test.
    const int saved = USER_LUT.id;
    USER_LUT.id = 3;   // table 3 is palette number 12
    const std::string text = written();
    EXPECT_TRUE(has(text, "AnnotationWindow\nSurfaceLUT          LutNumber=12\n"
                          "SurfaceStretch\t        Zmin=1 Zmax=5 FirstLevel=2 LastLevel=250\n"
                          "ColorScale\tMode=Linear [|Boxes]\tXStart=10% YStart=25% XEnd=20% YEnd=75% Min=3 Max=200  \n"))
        << text;
    // With the image palette in use the SurfaceLUT line is left out altogether, not written as a
    // comment.
    USER_LUT.id = ARD_LUT_IMAGE_PALETTE;
    EXPECT_FALSE(has(written(), "SurfaceLUT"));
    USER_LUT.id = saved;
}

TEST_F(WriterTest, SurfaceSettingsOfAMappedWindow)
{
    // A window that maps a surface and has nothing else: the surface read
    // templates, the geometry and label lines, the surface overlay listed.
    GraphWindow &g = GRAPH[1];
    g.mapping.shown = 1;
    g.mapping.regdist = 2;
    g.mapping.aspect = 1.5f;
    g.mapping.nearpix = 1;
    g.contour.xmin = 0, g.contour.xmax = 10, g.contour.ymin = -1, g.contour.ymax = 1;
    g.clabel_background = 1;   // no foreground chosen, white background
    g.clabel_scale = 3;
    g.clabel_height = 1.5f;
    // The window owns its format as a malloc block, so the old one is freed before the new copy
    // takes its place; overwriting the pointer would leak it.
    std::free(g.clabel_format);
    g.clabel_format = strdup("%.1f");
    std::string text = written();
    EXPECT_TRUE(has(text, "\n#ReadSurface    File=\"FileName\" Mode=Regular|Irregular  \\\n")) << text;
    EXPECT_FALSE(has(text, "#ReadFile      File="));
    EXPECT_TRUE(has(text, "#BE CAREFUL!! Xmin, Xmax, Ymin and Ymax allows a surface rescale \n"
                          "#REMOVE Square brackets if you use optional limits \n"
                          "SurfaceGeometry [Xmin=0 Xmax=10 Ymin=-1 Ymax=1]    DistanceFactor=2 XYRatio=1.5 "
                          "NearestPixelInterpolation=Yes\n"))
        << text;
    EXPECT_TRUE(has(text, " BackGround=White [Transp] ForeGround=Default [Undef|White|Black]\\\n"
                          "\tIdealDistance=3 Size=1.5 CFormat=\"%.1f\" \n"))
        << text;
    EXPECT_TRUE(has(text, "AddObject        Surface      [Region Surface Dots Triangles]\n")) << text;
    // The test never sets this flag itself, yet it is expected to be on after the write that
    // listed Surface. The word is do_adding[2] while the flag is number 1, since that table starts
    // with a blank entry.
    EXPECT_EQ(g.addings.flags[1], 1);

    // The same window in 3-D: the view lines and no AddObject line.
    g.clabel_background = 30;
    View3D &v = VIEW3D[1];
    // The 3-D view of the window is saved whole and put back right after the write, before the
    // checks, so that a failed check can't leave the view switched on.
    const View3D saved = v;
    v.on = 1;
    v.up_down = 30, v.right_left = 45, v.ground = -8421, v.stretch = 3, v.shift = 0.5f;
    v.grid_size = 20, v.grid_color = 3, v.grid_thickness = 2;
    // The flags are cleared first so that just the two chosen ones can appear. They index
    // do_adding_3D directly: 1 is Bottom and 4 is TopCurve.
    std::fill(std::begin(v.adding), std::end(v.adding), uint8_t(0));
    v.adding[1] = v.adding[4] = 1;
    text = written();
    v = saved;
    EXPECT_TRUE(has(text, " BackGround=Transp [White] ForeGround=Black [Undef|White|Black]")) << text;
    EXPECT_TRUE(has(text, "3DView  Up/Down=30  Right/Left=45  GroundLevel=-8421 Stretch=1.5 Shift=0.5  "
                          "GridSize=20 Color=Black Thickness=2\n Add3DView      Bottom TopCurve  "
                          "[Top Bottom Grid Surface TopCurve BottomCurve]\n"))
        << text;
    // In 3-D the overlays are listed by Add3DView, which takes the place of the flat AddObject
    // line.
    EXPECT_FALSE(has(text, "AddObject"));
}

// ---- Page of cells --------------------------------------------------------

class PageWriterTest : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        init_data_base();
        // The plot base is pointed at the scratch directory, with the slash added because a base
        // name is used as a prefix. The project directory has to exist before the plot is saved
        // into it.
        Ard_strlcpy(BASE.base_dir, (dir_.path() + "/").c_str());
        mkdir(file("P.prj").c_str(), 0755);
        Ard_strlcpy(MainProjName, "P.prj/");
        // A saved plot made from window 0.
        Ard_set_current_window(0);
        const float x[3] = {0, 1, 2}, y[3] = {4, 5, 6};
        fill_data(0, x, y, 3, 0, CURVE_DATA);
        FILESTACK[0].curves = "ReadFile \"cell.txt\"\nSendToPrinter \"lpr\"\n";
        // The page below links to the file made here as PlotFile001. ASSERT stops the set-up if
        // saving fails, since the tests would then complain about a missing cell rather than the
        // real cause.
        ASSERT_GT(PlotGraWrite(1), 0);
        // Window 0 and its recorded reads are emptied after the save, so whatever the command file
        // shows for the cell must have come from the saved plot.
        clear_all_all(0);
        xplot_init_winmcurve(0);
        FILESTACK[0].curves.clear();
        Ard_set_current_window(1);
        // The user's own plot, with its own reads.
        curve(0, {0, 1}, {7, 8});
        FILESTACK[1].curves = "ReadFile \"mine.txt\"\n";
        Ard_reset_pages();
        PageLayout &p = pagebase[0];
        p.id = 1;
        currentPageA = 0;
        // Flags 3 are expected as Landscape with ScaleToFrame; flags 0, set later in the first
        // test, as Portrait with Margin.
        put_cell(p.cell[0], 2, 3, 8, 6, "P.prj/PlotFile001", 3);
        put_cell(p.cell[1], 11, 3, 8, 6, "P.prj/PlotFile077", 0);   // no such plot
        PagePatchItem &t = p.item[0];
        // Kind 0 is written as PageText and kind 3, set on the next item, as PageArrow.
        t.kind = 0;
        t.color = 1;
        t.size = 0.5f;
        t.x1 = 2, t.y1 = 1.5f;
        t.text = strdup("Page title");
        PagePatchItem &b = p.item[1];
        b.kind = 3;
        b.color = 3;
        b.line = 4;
        b.size = 0.1f;
        b.x1 = 1, b.y1 = 1, b.x2 = 5, b.y2 = 6;
        p.logo_shown = 1;
        p.logo_x = 3, p.logo_y = 4, p.logo_xfactor = p.logo_yfactor = 1;
        // This switch makes the writer follow the page and its cells instead of the current
        // window.
        PRINT_FROM_PAGESET = 1;
    }
    void TearDown() override
    {
        // The texts are heap blocks. Each pointer is set to null after the free so that later
        // clean-up can't free it again, and the slot is marked as unused.
        for (PagePatchItem &p : page_patch) {
            std::free(p.text);
            p.text = nullptr;
            p.kind = ARD_FREE;
        }
        Ard_reset_pages();
        currentPageA = -1;
        init_data_base();
        WriterTest::TearDown();
    }
    static void put_cell(PageCell &c, float x, float y, float w, float h, const char *link, int flags)
    {
        // The link is copied to the heap and the old pointer is overwritten without a free, so the
        // cell must be empty when this is called.
        c.x = x, c.y = y, c.width = w, c.height = h;
        c.flags = static_cast<int16_t>(flags);
        c.plot = strdup(link);
    }
};

TEST_F(PageWriterTest, CellsAnnotationsAndTheCurrentWindow)
{
    std::string said;
    const std::string text = written({}, &said);
    // Of the two cells one has no file behind it. It is reported once and skipped, and the page
    // goes on with the other.
    EXPECT_EQ(count_of(said, "UNLOADABLE SAVED PLOT"), 1) << said;
    EXPECT_EQ(count_of(text, "DrawCell "), 1) << text;
    EXPECT_TRUE(has(text, "\n#WindowSize Width=640 Height=500\n"));
    // The position 3, 4 comes from the page's own logo settings; the main logo, which is off and
    // stands at 1, 2, plays no part here.
    EXPECT_TRUE(has(text, "\nAddLogo     XStart=3.000 YStart=4.000 XScale=1.000 YScale=1.000\n")) << text;
    EXPECT_TRUE(has(text, "ReadFile \"cell.txt\"\n#SendToPrinter \"lpr\"\n")) << text;
    // The reads in the file must be those saved with the cell's plot, not those of the window the
    // user has open.
    EXPECT_FALSE(has(text, "mine.txt"));
    EXPECT_TRUE(has(text, "DrawCell     XStart=2.0000   YStart=3.0000   Width=8.0000   Height=6.0000\\\n"
                          "\tType=Black&White   Orientation=Landscape  Mode=ScaleToFrame[|Margin] \n"))
        << text;
    // Annotations come after the cells in the file, and their opening line is looked for first so
    // that the comparison has a valid position.
    const size_t cell = text.find("DrawCell ");
    const size_t notes = text.find("\n#   ********  Page annotations ********  \n");
    ASSERT_NE(notes, std::string::npos);
    EXPECT_LT(cell, notes);
    EXPECT_TRUE(has(text, "PageText    XStart=2.0000  YStart=1.5000   Color=Blue  Style=Plain  Height=0.5000  "
                          "Angle=0.00 Text=\"Page title\" \n"));
    EXPECT_TRUE(has(text, "PageArrow   XStart=1.0000  YStart=1.0000  XEnd=5.0000 YEnd=6.0000   Color=Black   "
                          "Style=Dash  Thickness=0.1000 \n"))
        << text;
    EXPECT_TRUE(has(text, "#   ********  Page annotations: End ********  \n"));
    EXPECT_TRUE(has(text, "#SendTo[EPS]File   File=\"./print\"  Type=Black&White    [Copies=1]   Orientation=Portrait\n"))
        << text;

    // The user's window kept its number, its plot and its reads.
    EXPECT_EQ(windownum, 1);
    // Writing a cell means loading its saved plot, so the user's window could easily be lost on
    // the way. Y[1] is 8 in the user's curve and 5 in the saved one, which shows whose data is
    // there now.
    EXPECT_EQ(get_plotwin_no(1), 1);
    EXPECT_EQ(GRAPH[1].curves[0].Y[1], 8.0f);
    EXPECT_EQ(FILESTACK[1].curves, "ReadFile \"mine.txt\"\n");

    // Inch units: the cell and the annotation lengths in inches.
    INCH = 1;
    // The cell is stored as 2, 3, 8, 6 centimetres and divided by 2.54 on the way out, giving
    // 0.7874, 1.1811, 3.1496 and 2.3622. The text height 0.5 becomes 0.1969 in the same way.
    pagebase[0].cell[0].flags = 0;
    const std::string inch = written();
    EXPECT_TRUE(has(inch, "DrawCell     XStart=0.7874   YStart=1.1811   Width=3.1496   Height=2.3622\\\n"
                          "\tType=Black&White   Orientation=Portrait  Mode=Margin[|ScaleToFrame] \n"))
        << inch;
    EXPECT_TRUE(has(inch, "Height=0.1969"));
}

TEST_F(PageWriterTest, PageWithoutUsableCellsHasAnEmptyBody)
{
    std::free(pagebase[0].cell[0].plot);
    // Both cells now link to plots that were never saved, so the page has no cell left to draw.
    // The annotations set up by the fixture are then expected to be left out as well.
    pagebase[0].cell[0].plot = strdup("P.prj/PlotFile050");
    const std::string text = written();
    EXPECT_FALSE(has(text, "DrawCell"));
    EXPECT_FALSE(has(text, "Page annotations"));
    // The row of # signs opens a window's commands and does not occur in the file header, so its
    // absence shows that no window was written.
    EXPECT_FALSE(has(text, "#####"));
    EXPECT_TRUE(has(text, "#SendToPrinter  Command=\"\"  Type=Black&White   [Copies=1]   Orientation=Portrait\n"));
}

// ---- Failures -------------------------------------------------------------

TEST_F(WriterTest, FailedWriteIsReportedNamingTheFile)
{
    curve(0, {0, 1, 2}, {1, 2, 3});
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    // The size limit and the redirected output belong to a whole process, so the write runs in a
    // child and the test process keeps its own. The pipe carries the child's messages back.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(out[0]);
        dup2(out[1], 1);
        // Going over the file size limit raises this signal, which would end the child. Once it is
        // ignored the write fails with an error instead, which is the path under test.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        // The header alone is longer than 512 bytes, so the write can't complete. The limit
        // applies to regular files and does not touch messages sent through the pipe.
        small.rlim_cur = 512;
        setrlimit(RLIMIT_FSIZE, &small);
        Plot_toshell({});
        // _exit does not flush stdio buffers, so without this the message could be lost. A normal
        // exit would also run the test program's own exit handlers in the child.
        std::fflush(stdout);
        _exit(0);
    }
    // The parent has to close its copy of the write end, or the read loop below would never see
    // the end of the data and would hang.
    close(out[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        said.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_TRUE(has(said, "Unable to write: " + std::string(dirUser) + "Ardeno.com")) << said;
    EXPECT_FALSE(has(said, "is created")) << said;
    struct stat st {};
    // The partly written file must be gone, so that a later run can't mistake it for a complete
    // one.
    EXPECT_NE(stat(file("Ardeno.com").c_str(), &st), 0);

    // No free name among the hundred: reported, nothing written.
    write("Ardeno.com", "mine\n");
    // Together with the plain name, the numbers 01 to 99 use up the hundred possible names.
    for (int i = 1; i <= 99; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Ardeno%02d.com", i);
        write(name, "mine\n");
    }
    std::string said2;
    EXPECT_EQ(written({}, &said2), "");
    EXPECT_TRUE(has(said2, "Unable to open: " + std::string(dirUser) + "Ardeno.com")) << said2;
    // When no name is free, an existing file must keep its content rather than be overwritten.
    EXPECT_EQ(ardeno_test::read_file(file("Ardeno.com")), "mine\n");
}

TEST_F(WriterTest, PrintDialogModeWritesTheFile)
{
    curve(0, {0, 1, 2}, {1, 2, 3});
    // The dialog reaches the writer through this hook, so the test puts the real writer there and
    // restores the previous one before checking.
    const auto installed = shell_hooks.print_command_file;
    shell_hooks.print_command_file = Plot_toshell;
    PLOT_MODE_PRINT = 3;
    const int before = COMPTA.comfiles;
    // The helper written() calls the writer directly and would bypass the dialog, so the output is
    // captured by hand here.
    testing::internal::CaptureStdout();
    Plot_start_printDO({});
    const std::string said = testing::internal::GetCapturedStdout();
    shell_hooks.print_command_file = installed;
    EXPECT_TRUE(has(said, "Ardeno.com is created")) << said;
    // The mode is used up by the print: it goes in as 3 and must be back at 0, with the count of
    // command files raised by one.
    EXPECT_EQ(PLOT_MODE_PRINT, 0);
    EXPECT_EQ(COMPTA.comfiles, before + 1);
}

}  // namespace
