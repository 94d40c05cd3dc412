// PostScript text with markup: the exact lines of the text operation and
// of the centimetre text writer, the string escaping, and a page of
// marked-up texts rendered by ghostscript against its reference picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/sysutil.h"
#include "draw/markup.h"
#include "print/ps_device.h"
#include "print/ps_text.h"
#include "support/ghostscript.h"
#include "support/process.h"
#include "text_capture.h"

namespace {

using ardeno_test::PsCapture;
using Lines = std::vector<std::string>;

// A text in control codes, as the drawing engine hands it to the device.
std::string coded(const std::string &markup)
{
    std::vector<char> out(filtlen_out_size(markup.size()));
    filtlen(markup.c_str(), out.data());
    return out.data();
}

// The lines written, without the colour lines.
Lines text_lines(PsCapture &ps)
{
    Lines out;
    for (const std::string &l : ps.lines()) {
        if (l.find("setrgbcolor") == std::string::npos && l.find("setgray") == std::string::npos) out.push_back(l);
    }
    return out;
}

// Writes one text through the device's text operation (19 x 15 cm plot:
// device height 7087; title scales 285 x 280, axis scales 170 x 200).
void text(const std::string &markup, int just = 0, int style = 0, double angle = 0, double factor = 1,
          int x = 100, int y = 200)
{
    psText(nullptr, x, y, coded(markup).c_str(), just, style, angle, factor, factor, 3);
}

TEST(PsText, FontLinesAreWrittenOnceForRepeatedStyles)
{
    PsCapture ps;
    text("Title", 3, 1);
    text("Other", 3, 1);
    EXPECT_EQ(text_lines(ps), (Lines{"/Times-Bold-iso ff [285 0 0 280 0 0] mf sf", "280 choose-font",
                                     "(Title) 100 6887 3 just-string", "(Other) 100 6887 3 just-string"}));
    text("1.00", 5, 0);
    text("0.00", 5, 0);
    text("2.00", 5, 0, 0, 3.0);  // the axis style at three times its size
    EXPECT_EQ(text_lines(ps), (Lines{"/Times-Roman-iso ff [170 0 0 200 0 0] mf sf", "200 choose-font",
                                     "(1.00) 100 6887 5 just-string", "(0.00) 100 6887 5 just-string",
                                     "/Times-Roman-iso ff [510 0 0 600 0 0] mf sf", "600 choose-font",
                                     "(2.00) 100 6887 5 just-string"}));
    text("Big", 3, 1, 0, 2.0);
    EXPECT_EQ(text_lines(ps), (Lines{"/Times-Bold-iso ff [570 0 0 560 0 0] mf sf", "560 choose-font",
                                     "(Big) 100 6887 3 just-string"}));
}

TEST(PsText, ColourLinesOnlyWhenTheColourChanges)
{
    PsCapture ps;
    psText(nullptr, 0, 0, "a", 0, 0, 0, 1, 1, 3);
    const Lines first = ps.lines();
    ASSERT_GE(first.size(), 2u);
    EXPECT_NE(first[0].find("setrgbcolor"), std::string::npos);
    psText(nullptr, 0, 0, "b", 0, 0, 0, 1, 1, 3);
    EXPECT_EQ(ps.lines(), (Lines{"(b) 0 7087 0 just-string"}));
    // Styles 2 and 3 write nothing but the colour.
    psText(nullptr, 0, 0, "c", 0, 2, 0, 1, 1, 5);
    psText(nullptr, 0, 0, "d", 0, 3, 0, 1, 1, 5);
    const Lines only = ps.lines();
    ASSERT_EQ(only.size(), 1u);
    EXPECT_NE(only[0].find("setrgbcolor"), std::string::npos);
}

TEST(PsText, StringsAreEscaped)
{
    struct Case {
        const char *markup, *line;
    };
    const Case cases[] = {
        {"f(x) 50%", "(f\\(x\\) 50\\%) 100 6887 0 just-string"},
        {"\\'e", "(\\351) 100 6887 0 just-string"},
        {"cr\\`eme br\\^ul\\'ee", "(cr\\350me br\\373l\\351e) 100 6887 0 just-string"},
        {"a\\\\b", "(a\\\\b) 100 6887 0 just-string"},
        {"ab\\", "(ab\\\\) 100 6887 0 just-string"},
        {"\\q", "(\\\\q) 100 6887 0 just-string"},
        {"$$ ^^ __", "($ ^ _) 100 6887 0 just-string"},
    };
    PsCapture ps;
    text("x");
    ps.mark();
    for (const Case &c : cases) {
        text(c.markup);
        EXPECT_EQ(text_lines(ps), Lines{c.line}) << c.markup;
    }
}

TEST(PsText, ChaineTranslatesIntoStringBodies)
{
    struct Case {
        std::string text, body;
        int coded;
    };
    const Case cases[] = {
        {"abc", "abc", 0},
        {"f(x) 50%", "f\\(x\\) 50\\%", 0},
        {"\\'e\\`y\\i\\AA", "\\351\\375\\220\\305", 0},
        {"a\\b", "a\\\\b", 0},
        {"a\\", "a\\\\", 0},
        // Every "(", ")" and "\" stands escaped, after a backslash too, so
        // the body never ends early; the writer's own accents stay octal.
        {"x\\)", "x\\\\\\)", 0},
        {"\\(\\\\)", "\\\\\\(\\\\\\\\\\)", 0},
        {"\\\\'e", "\\\\\\351", 0},
        {"a\x04" "b\x7f", "a\\004b\\177", 0},
        {"\\\x02" "2\x06", "\\\\\x02" "2\x06", 1},
        {"x\x02" "2\x06", "x\x02" "2\x06", 1},
        {"a\nb", "a\nb", 1},
        {"\x01" "a\x06", "\x01" "a\x06", 1},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        std::vector<char> out(chaine_PS_size(c.text.size()));
        EXPECT_EQ(chaine_PS(c.text.c_str(), out.data()), c.coded) << c.text;
        EXPECT_EQ(std::string(out.data()), c.body) << c.text;
    }

    // Comment lines take no line end.
    EXPECT_EQ(ps_comment_text("host\nshowpage\r%x"), "host showpage %x");

    char out[16];
    filt_cs("a\x02" "2\x06" "b\x01" "c", 7, out);
    EXPECT_STREQ(out, "a2bc");
    filt_cs("abcdef", 3, out);
    EXPECT_STREQ(out, "abc");
    int n = -1;
    nb_lin("a\nb\n\nc", &n);
    EXPECT_EQ(n, 3);
    nb_lin("abc", &n);
    EXPECT_EQ(n, 0);
}

TEST(PsText, Justifications)
{
    PsCapture ps;
    text("x");
    ps.mark();
    for (int just = 0; just <= 8; ++just) {
        text("J", just);
        EXPECT_EQ(text_lines(ps), Lines{"(J) 100 6887 " + std::to_string(just) + " just-string"});
    }
}

TEST(PsText, Rotation)
{
    PsCapture ps;
    text("x");
    ps.mark();
    text("turned", 1, 0, 90);
    EXPECT_EQ(text_lines(ps),
              (Lines{"   100  6887  m", "   90 ro", "(turned) 0 0 1 just-string-rmove", "   -90 ro"}));
    // Anchored at the bottom: one line step further along the turned text.
    text("low", 7, 0, 90);
    EXPECT_EQ(text_lines(ps),
              (Lines{"   -100  6887  m", "   90 ro", "(low) 0 0 7 just-string-rmove", "   -90 ro"}));
    text("half", 1, 0, 22.5);
    EXPECT_EQ(text_lines(ps),
              (Lines{"   100  6887  m", "   22.5 ro", "(half) 0 0 1 just-string-rmove", "   -22.5 ro"}));
}

TEST(PsText, MultiLineTexts)
{
    PsCapture ps;
    text("x");
    ps.mark();
    // Anchored at the bottom: the first line starts one line higher, the
    // last ends at the anchor.
    text("one\\ntwo", 7);
    EXPECT_EQ(text_lines(ps), (Lines{"(one) 100 7087 7 just-string-cent", "(one) show ",
                                     "(two) 100 6887 7 just-string-cent", "(two) show "}));
    text("one\\ntwo", 1);
    EXPECT_EQ(text_lines(ps), (Lines{"(one) 100 6987 1 just-string-cent", "(one) show ",
                                     "(two) 100 6787 1 just-string-cent", "(two) show "}));
    text("one\\ntwo", 3);
    EXPECT_EQ(text_lines(ps), (Lines{"(one) 100 6887 3 just-string-cent", "(one) show ",
                                     "(two) 100 6687 3 just-string-cent", "(two) show "}));
    text("a\\nb", 8, 0, 90);
    EXPECT_EQ(text_lines(ps), (Lines{"   -300  6887  m", "   90 ro", "(a) 0 0 8 just-string-rcent", "(a) show ",
                                     "   -90 ro", "   -100  6887  m", "   90 ro", "(b) 0 0 8 just-string-rcent",
                                     "(b) show ", "   -90 ro"}));
}

TEST(PsText, SymbolGroupsAndScripts)
{
    PsCapture ps;
    text("x");
    ps.mark();
    text("$a+b", 1);
    EXPECT_EQ(text_lines(ps),
              (Lines{"(a+b) 100 6887 1 just-string-cent", "/Symbol ff [170 0 0 188 0 0] mf sf", "(a) show ",
                     "/Times-Roman-iso ff [170 0 0 200 0 0] mf sf", "(+b) show "}));
    // The symbol group put the text style back: no font line for the next text.
    text("y", 1);
    EXPECT_EQ(text_lines(ps), Lines{"(y) 100 6887 1 just-string"});

    text("a^{2}_{i}", 1);
    EXPECT_EQ(text_lines(ps), (Lines{"(a2i) 100 6887 1 just-string-cent",
                                     "(a) show ",
                                     " 0 80 r ",
                                     "/Times-Roman-iso ff [102 0 0 130 0 0] mf sf",
                                     "(2) show ",
                                     "(2) right neg 0 r  ",
                                     "/Times-Roman-iso ff [170 0 0 199 0 0] mf sf",
                                     " 0 -79 r ",
                                     " 0 -49 r ",
                                     "/Times-Roman-iso ff [102 0 0 129 0 0] mf sf",
                                     "(i) show ",
                                     "/Times-Roman-iso ff [170 0 0 198 0 0] mf sf",
                                     " 0 49 r "}));
    // A script leaves the text style changed: the next text sets its font.
    text("z", 1);
    EXPECT_EQ(text_lines(ps), (Lines{"/Times-Roman-iso ff [170 0 0 200 0 0] mf sf", "200 choose-font",
                                     "(z) 100 6887 1 just-string"}));
    text("10^{-3}", 1);
    EXPECT_EQ(text_lines(ps), (Lines{"(10-3) 100 6887 1 just-string-cent", "(10) show ", " 0 80 r ",
                                     "/Times-Roman-iso ff [102 0 0 130 0 0] mf sf", "(-3) show ",
                                     "/Times-Roman-iso ff [170 0 0 199 0 0] mf sf", " 0 -79 r "}));
}

TEST(PsText, TooManyGroupsAreReportedAndWritten)
{
    PsCapture ps;
    std::string markup;
    for (int i = 0; i < 55; ++i) markup += "${";
    markup += "x";
    for (int i = 0; i < 55; ++i) markup += "}";
    testing::internal::CaptureStdout();
    text(markup, 1);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Too much braces"), std::string::npos);
    const std::string out = ps.text();
    EXPECT_NE(out.find("(x) show "), std::string::npos);
}

// Writes a document with one text through every text writer: a title, a
// rotated axis text, a small text and a boxed one (psText), and a page
// text (Draw_text, which converts its markup itself).
void every_writer(const std::string &path, const std::string &markup)
{
    std::FILE *f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    ardeno_test::start_ps_document(f, 190000, 150000);
    ps_scale();
    text(markup, 7, 1, 0, 1, 4488, 1000);
    text(markup, 7, 0, 30, 1, 4488, 3000);
    text(markup, 1, 4, 0, 1, 600, 4000);
    text(markup, 1, 5, 0, 1, 600, 5000);
    ps_grestore();
    ps_put(" initgraphics\n");
    Draw_text_reset_style();
    Draw_text(2, 2, 0, 0.5, markup.c_str(), 0, 0);
    const std::string saved_signature = SIGNATURE;
    SIGNATURE[0] = '\0';
    psEnd(nullptr, 0);
    Ard_strlcpy(SIGNATURE, saved_signature.c_str());
    std::fclose(f);
    ps_out_attach(nullptr);
}

// Texts that try to end their PostScript string and run the rest as code.
// Through every writer each is drawn as it reads, and nothing of it runs:
// ghostscript shows exactly the text, prints nothing else and ends cleanly.
TEST(PsText, HostileTextsAreDrawnAndNeverRun)
{
    std::string deep;   // deeper than the font can shrink
    for (int i = 0; i < 20; ++i) deep += "^{_{";
    deep += "deep";
    struct Case {
        std::string markup;   // as the user types it
        std::string shown;    // what each writer shows, its pieces joined
        bool legible = true;  // large enough to ink at 72 dpi
    } cases[] = {
        {"x\\) pop /INJECTED = flush /\\ 0 def \\(", "x\\) pop /INJECTED = flush /\\ 0 def \\("},
        {"a\\(b", "a\\(b"},
        {"\\\\) (INJECTED) print flush (", "\\) (INJECTED) print flush ("},
        {"end\\", "end\\"},
        {"50% (x)", "50% (x)"},
        {"^{\\)} (INJECTED) print flush $\\( \\'e", "\\) (INJECTED) print flush \\( \351"},
        {"one\\n\\) (INJECTED) print flush (", "one\\) (INJECTED) print flush ("},
        {"ctrl\x04" "d\r", "ctrl\x04" "d\r"},
        {deep, "deep", false},
    };
    ardeno_test::TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.markup);
        const std::string path = dir.file("hostile.ps");
        every_writer(path, c.markup);
        const ardeno_test::ShownText t = ardeno_test::gs_shown_text(path);
        EXPECT_TRUE(t.ran) << t.other;
        EXPECT_EQ(t.other, "");
        std::string joined;
        for (const std::string &piece : t.shown) joined += piece;
        std::string want;
        for (int writer = 0; writer < 5; ++writer) want += c.shown;
        EXPECT_EQ(joined, want);
        const auto img = ardeno_test::gs_render(path);
        ASSERT_TRUE(img.has_value());
        if (c.legible) {
            EXPECT_GT(ardeno_test::ink_pixels(*img), 100);
        }
        // No font is ever scaled to nothing.
        const std::string doc = ardeno_test::read_file(path);
        EXPECT_EQ(doc.find("[0 0 0"), std::string::npos);
        EXPECT_EQ(doc.find(" 0 0 0 0] mf"), std::string::npos);
    }

    // Hundreds of groups left open: those beyond the record are reported
    // and change nothing; the page still renders.
    std::string many;
    for (int i = 0; i < 300; ++i) many += i % 2 ? "_{" : "^{";
    testing::internal::CaptureStdout();
    every_writer(dir.file("many.ps"), many + "x");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Too much braces"), std::string::npos);
    std::string log;
    EXPECT_TRUE(ardeno_test::gs_valid(dir.file("many.ps"), &log)) << log;
}

TEST(PsText, BoxedTexts)
{
    PsCapture ps;
    text("12", 0, 5);
    const Lines boxed = ps.lines();
    ASSERT_EQ(boxed.size(), 7u);
    EXPECT_EQ(boxed[1], "/Times-Roman-iso ff [128 0 0 150 0 0] mf sf");
    EXPECT_EQ(boxed[2], "150 choose-font");
    EXPECT_EQ(boxed[3], "/strundef /str (12) def ");
    EXPECT_EQ(boxed[4], "   100  6887  m   FillShow");
    EXPECT_NE(boxed[5].find("setrgbcolor"), std::string::npos);  // the text is not drawn in the box's white
    EXPECT_EQ(boxed[6], "(12) 100 6887 0 just-string");

    text("12", 0, 5);  // the same text: str is already defined
    EXPECT_EQ(text_lines(ps), (Lines{"   100  6887  m   FillShow", "(12) 100 6887 0 just-string"}));

    text("a(b)\\c", 0, 4);  // small text: str defined, escaped, no box
    EXPECT_EQ(text_lines(ps), (Lines{"/Times-Roman-iso ff [128 0 0 150 0 0] mf sf", "150 choose-font",
                                     "/strundef /str (a\\(b\\)\\\\c) def ", "(a\\(b\\)\\\\c) 100 6887 0 just-string"}));

    text("x^2", 0, 5);  // markup: no white box
    const std::string out = ps.text();
    EXPECT_EQ(out.find("FillShow"), std::string::npos);
    EXPECT_NE(out.find("/strundef /str (x"), std::string::npos);

    const std::string long_text(300, 'w');
    text(long_text, 0, 5);
    text(long_text, 0, 5);
    const std::string twice = ps.text();
    const std::string def = "/strundef /str (" + long_text + ") def ";
    const size_t first = twice.find(def);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(twice.find(def, first + 1), std::string::npos);

    text("rot", 0, 5, 30);
    EXPECT_EQ(text_lines(ps), (Lines{"/strundef /str (rot) def ", "   100  6887  m     30 ro", " FillShow",
                                     "   -30 ro", "   100  6887  m", "   30 ro", "(rot) 0 0 0 just-string-rmove",
                                     "   -30 ro"}));
}

TEST(DrawText, PlainTexts)
{
    PsCapture ps;
    Draw_text_reset_style();
    Draw_text(2, 3, 0, 0.5, "Hello", 0, 0);
    EXPECT_EQ(ps.lines(), (Lines{" /Times-Roman-iso ff 0.5 cm sc sf", " 2 cm 3 cm m", "(Hello) ls "}));
    Draw_text(2, 3, 0, 0.5, "f(x)", 0, 1);
    EXPECT_EQ(ps.lines(), (Lines{" 2 cm 3 cm m", "(f\\(x\\)) cs "}));
    Draw_text(2, 3, 0, 0.5, "right", 30, 2);
    EXPECT_EQ(ps.lines(), (Lines{" 2 cm 3 cm m", "   30 ro", "(right) rs ", "   -30 ro"}));
    Draw_text(1, 1, 1, 0, "b\\'e", 0, 0);
    EXPECT_EQ(ps.lines(), (Lines{" /Times-Bold-iso ff 0.1 cm sc sf", " 1 cm 1 cm m", "(b\\351) ls "}));
    Draw_text(1, 1, 2, 0.2, "sig", 0, 2);
    EXPECT_EQ(ps.lines(), (Lines{" /Bookman-Light-iso ff 0.2 cm sc sf", " 1 cm 1 cm m", "(sig) rs "}));
}

TEST(DrawText, MarkedUpTexts)
{
    PsCapture ps;
    Draw_text_reset_style();
    Draw_text(2, 3, 0, 0.5, "x^2y", 0, 2);
    EXPECT_EQ(ps.lines(), (Lines{" /Times-Roman-iso ff 0.5 cm sc sf", " 2 cm 3 cm m", "(x) rs ", " 0 cm 0.2 cm r ",
                                 " /Times-Roman-iso ff 0.325 cm sc sf", "(2) ls ", " 0 cm -0.2 cm r",
                                 " /Times-Roman-iso ff 0.5 cm sc sf", "(y) ls "}));
    Draw_text_reset_style();
    Draw_text(2, 3, 0, 0.5, "$a", 0, 0);
    EXPECT_EQ(ps.lines(), (Lines{" /Times-Roman-iso ff 0.5 cm sc sf", " 2 cm 3 cm m", " /Symbol ff 0.5 cm sc sf",
                                 "(a) ls ", " /Times-Roman-iso ff 0.5 cm sc sf"}));
    Draw_text(2, 3, 0, 0.5, "a\\nb", 0, 1);
    EXPECT_EQ(ps.lines(), (Lines{" 2 cm 3 cm m", "(a) cs ", " 2 cm 2.5 cm m", "(b) cs "}));
    Draw_text(2, 3, 0, 0.5, "a\\nb", 90, 0);
    EXPECT_EQ(ps.lines(), (Lines{" 2 cm 3 cm m", "   90 ro", "(a) ls ", "   -90 ro", " 2.5 cm 3 cm m", "   90 ro",
                                 "(b) ls ", "   -90 ro"}));
    Draw_text(2, 3, 0, 0.5, "a_{i}^{2}", 0, 0);
    EXPECT_EQ(ps.lines(), (Lines{" 2 cm 3 cm m", "(a) ls ", " 0 cm -0.125 cm r ", " /Times-Roman-iso ff 0.325 cm sc sf",
                                 "(i) ls ", "(i) right neg 0 r  ", " 0 cm 0.125 cm r",
                                 " /Times-Roman-iso ff 0.5 cm sc sf", " 0 cm 0.2 cm r ",
                                 " /Times-Roman-iso ff 0.325 cm sc sf", "(2) ls ", " 0 cm -0.2 cm r",
                                 " /Times-Roman-iso ff 0.5 cm sc sf"}));
}

// A page of marked-up texts: symbols, exponents and indices, accents,
// rotations, several lines, a boxed text and centimetre texts, with the
// logo and without the signature (its date would change the picture).
TEST(PsTextGolden, MarkedUpTextsPage)
{
    ardeno_test::TempDir dir;
    const std::string path = dir.file("markup.ps");
    {
        std::FILE *f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        const std::string saved_signature = SIGNATURE;
        const LogoSettings saved_logo = Main_Logo;
        SIGNATURE[0] = '\0';
        Main_Logo = {1, 15.0f, 26.0f, 0.14f, 0.14f};
        ardeno_test::start_ps_document(f, 190000, 150000);
        ps_scale();
        const int seg[] = {600, 5600, 8400, 5600};
        psSeg(nullptr, 1, seg, 1, 0, 0, 3, 0);
        text("Ardeno: \\'et\\'e, na\\\"ive, \\AAngstr\\\"om, \\pounds 5 \\pm 1", 3, 1, 0, 1, 4488, 300);
        text("E = mc^2   x_{i}^{2}   10^{-3}   e^{-x^{2}}", 1, 0, 0, 1.5, 600, 1400);
        text("${abgdp} = $$ 3   $S_{k=1}^{n}  H_2O", 1, 0, 0, 1.5, 600, 2200);
        text("first line\\nsecond line\\nthird", 7, 0, 0, 1, 6500, 3800);
        text("rotated 90", 1, 0, 90, 1, 600, 5000);
        text("tilted 30^o", 8, 0, 30, 1, 2000, 4800);
        text("boxed", 0, 5, 0, 2.0, 4488, 5600);
        text("Fa\\cconnade \\ss \\o \\AE \\copyright", 2, 1, 0, 0.8, 600, 6200);
        ps_grestore();
        ps_put(" initgraphics\n");
        Draw_text_reset_style();
        Draw_text(2, 2, 1, 0.6, "cm text: x^{2}_{0} \\`a la", 0, 0);
        Draw_text(19, 2, 0, 0.4, "right, ${p}", 20, 2);
        psEnd(nullptr, 0);
        std::fclose(f);
        ps_out_attach(nullptr);
        Ard_strlcpy(SIGNATURE, saved_signature.c_str());
        Main_Logo = saved_logo;
    }
    std::string log;
    ASSERT_TRUE(ardeno_test::gs_valid(path, &log)) << log;
    const auto img = ardeno_test::gs_render(path, 100);
    ASSERT_TRUE(img.has_value());
    EXPECT_GT(ardeno_test::ink_pixels(*img), 2000);
    const std::string failure = ardeno_test::check_golden(*img, "ps_text_markup");
    EXPECT_EQ(failure, "");
}

}  // namespace
