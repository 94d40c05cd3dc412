// Page annotations, signature line and logo of PostScript pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/globals.h"
#include "base/sysutil.h"
#include "model/page_patch.h"
#include "print/paper.h"
#include "print/ps_annot.h"
#include "print/ps_device.h"
#include "print/ps_internal.h"
#include "print/ps_text.h"
#include "support/capture.h"
#include "support/ghostscript.h"
#include "support/process.h"
#include "text_capture.h"

namespace {

using ardeno_test::PsCapture;
using Lines = std::vector<std::string>;

// True when `text` has the shape of `pattern`: "9" stands for a digit, "A"
// for a capital, "a" for a small letter, "?" for any character; the rest
// is literal.
bool shaped(const std::string &text, const std::string &pattern)
{
    if (text.size() != pattern.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char t = text[i], p = pattern[i];
        const bool ok = p == '9' ? (t >= '0' && t <= '9')
                        : p == 'A' ? (t >= 'A' && t <= 'Z')
                        : p == 'a' ? (t >= 'a' && t <= 'z')
                        : p == '?' ? true
                                   : t == p;
        if (!ok) return false;
    }
    return true;
}

// Leaves the page items free and the page settings as at start-up.
class PageMarks : public testing::Test {
  protected:
    void SetUp() override
    {
        clear_items();
        saved_signature_ = SIGNATURE;
        saved_logo_ = Main_Logo;
        Main_Logo_FILE[0] = '\0';
        Main_Logo = {0, 1.0f, 2.7f, 0.14f, 0.14f};
        PAPER = {PAPER_A4, 21.0f, 29.7f, 100.0f, 30.0f, -1.0f};
        TYPE_PS = 2;
        ROTATE = 0;
    }
    void TearDown() override
    {
        clear_items();
        Ard_strlcpy(SIGNATURE, saved_signature_.c_str());
        Main_Logo = saved_logo_;
        Main_Logo_FILE[0] = '\0';
        TYPE_PS = 2;
        ROTATE = 0;
        EPS = 0;
    }
    static void clear_items()
    {
        for (PagePatchItem &p : page_patch) {
            std::free(p.text);
            p = PagePatchItem{};
            p.kind = 255;
        }
    }
    static PagePatchItem &item(int i, int kind, float size, float x1, float y1, float x2, float y2)
    {
        PagePatchItem &p = page_patch[i];
        p.kind = static_cast<uint8_t>(kind);
        p.color = 3;
        p.size = size;
        p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
        return p;
    }
    // Writes the closing pass of a page print on A4 into path: the page
    // annotations, then the page end.
    static void closing_page(const std::string &path)
    {
        std::FILE *f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        EPS = 0;
        PLOT_SETTING = PLOT_SETTING_CLOSE = DRAW_PAGE_ANNOT = 1;
        PLOT_SETTING_OPEN = 1;
        DeviceInfo dev;
        char error[512];
        psInit(f, 210000, 297000, "Times-Bold-iso", 17.1, "Times-Roman-iso", 10.2, &dev, error, 1);
        psEnd(nullptr, 0);
        ps_out_attach(nullptr);
        std::fclose(f);
        PLOT_SETTING = PLOT_SETTING_CLOSE = DRAW_PAGE_ANNOT = 0;
    }
    // Lines without the colour lines.
    static Lines drawn(PsCapture &ps)
    {
        Lines out;
        for (const std::string &l : ps.lines())
            if (l.find("setrgbcolor") == std::string::npos && l.find("setgray") == std::string::npos) out.push_back(l);
        return out;
    }

  private:
    std::string saved_signature_;
    LogoSettings saved_logo_{};
};

TEST_F(PageMarks, FreeItemsWriteNothing)
{
    PsCapture ps;
    PageDrawAnnotations(0);
    EXPECT_EQ(ps.text(), "");
}

TEST_F(PageMarks, TextBoxLineAndArrows)
{
    item(0, 0, 0.5f, 2, 3, 0, 0).text = Ard_strdup("Note (1)");
    item(2, 1, 0.1f, 2, 3, 5, 5);
    item(3, 2, 0.1f, 2, 3, 5, 5);
    item(4, 3, 0.3f, 2, 3, 5, 5);
    item(5, 3, 0.31f, 2, 3, 5, 5);
    PsCapture ps;
    PageDrawAnnotations(0);
    const Lines all = ps.lines();
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[0], "% Page Annotations begins here");
    EXPECT_EQ(all[1], "%");
    EXPECT_EQ(all[2], " initgraphics");
    EXPECT_TRUE(shaped(all[3], " 9.999 9.999 9.999 setrgbcolor")) << all[3];
    const Lines rest(all.begin() + 4, all.end());
    EXPECT_EQ(rest, (Lines{" /Times-Roman-iso ff 0.5 cm sc sf",
                           " 2 cm 26.7 cm m",
                           "(Note \\(1\\)) ls ",
                           " 2 setlinecap",
                           " 0.1 cm setlinewidth",
                           " 0 setlinejoin",
                           " [] 0 setdash",
                           "   2  cm 26.7 cm m",
                           "   3  cm 0 cm rlineto",
                           "   0  cm -2 cm rlineto",
                           "   -3  cm 0 cm rlineto",
                           "   0  cm 2 cm rlineto",
                           " stroke",
                           " 0.1 cm setlinewidth",
                           " 0 setlinejoin",
                           " [] 0 setdash",
                           "   2  cm 26.7 cm m",
                           "   3  cm -2 cm rlineto",
                           " stroke",
                           " 2 cm 26.7 cm 5 cm 24.7 cm 0.3 cm 7 16 arrow",
                           " stroke",
                           " 2 cm 26.7 cm 5 cm 24.7 cm 0.31 cm 0.51 cm 16 arrow",
                           " stroke"}));
}

TEST_F(PageMarks, DashPatternsJoinsAndAngles)
{
    const char *dashes[] = {" [] 0 setdash",
                            "[1.3] 0 setdash",
                            "[1.3] 0 setdash",
                            "[2.925] 0 setdash",
                            "[5.2] 0 setdash",
                            "[8.45] 0 setdash",
                            "[7.8 1.95 1.95 1.95] 0 setdash",
                            "[18.2 2.275 2.275 2.275] 0 setdash",
                            nullptr};
    for (int style = 0; style <= 8; ++style) {
        clear_items();
        item(0, 2, 0.05f, 1, 1, 2, 1).line = style;
        PsCapture ps;
        PageDrawAnnotations(1);
        const Lines l = drawn(ps);
        ASSERT_GE(l.size(), 6u);
        EXPECT_EQ(l[4], " 1 setlinejoin");
        if (dashes[style]) EXPECT_EQ(l[5], dashes[style]) << style;
        else EXPECT_EQ(l[5], "   1  cm 28.7 cm m") << style;
    }

    clear_items();
    item(0, 2, 0.05f, 1, 1, 2, 1).angle = 45;
    PsCapture ps;
    PageDrawAnnotations(0);
    const Lines l = drawn(ps);
    EXPECT_EQ(Lines(l.end() - 5, l.end()),
              (Lines{"   1  cm 28.7 cm m", "   45 ro", "   1  cm 0 cm rlineto", "   -45 ro", " stroke"}));
}

TEST_F(PageMarks, TurnedPageGreyPrintAndEps)
{
    item(0, 0, 0.5f, 2, 3, 0, 0).text = Ard_strdup("T");
    item(1, 0, 0.5f, 4, 5, 0, 0).text = Ard_strdup("U");
    page_patch[1].bold = 1;
    TYPE_PS = 1;
    PsCapture ps(190000, 150000, true);
    ROTATE = 1;
    ps.mark();
    PageDrawAnnotations(0);
    const Lines l = ps.lines();
    ASSERT_EQ(l.size(), 14u);
    EXPECT_EQ(l[2], " gsave");
    EXPECT_TRUE(shaped(l[3], "9.99 setgray")) << l[3];
    EXPECT_EQ(Lines(l.begin() + 4, l.end()),
              (Lines{" /Times-Roman-iso ff 0.5 cm sc sf", " 3 cm 2 cm m", "   90 ro", "(T) ls ", "   -90 ro",
                     " /Times-Bold-iso ff 0.5 cm sc sf", " 5 cm 4 cm m", "   90 ro", "(U) ls ", "   -90 ro"}));
}

// The text after the last "showpage" of a page's end.
std::string page_end(PsCapture &ps)
{
    ps.mark();
    psEnd(nullptr, 0);
    return ps.text();
}

TEST_F(PageMarks, SignatureLine)
{
    Ard_strlcpy(SIGNATURE, "(Q.E.V. Computer Team)");
    Draw_text_reset_style();
    PsCapture ps;
    const std::string end = page_end(ps);
    const std::string head = " initgraphics\n/cm { 28.35 mul } def\n/Bookman-Light findfont 0.2 cm sc setfont\n"
                             " /Bookman-Light-iso ff 0.2 cm sc sf\n 20.16 cm 0.5 cm m\n";
    const std::string tail = " \\(Q.E.V. Computer Team\\)) rs \nshowpage\n";
    ASSERT_EQ(end.size(), head.size() + 25 + tail.size()) << end;
    EXPECT_EQ(end.substr(0, head.size()), head);
    // "(" and the date as asctime writes it, cut to 24 characters.
    EXPECT_TRUE(shaped(end.substr(head.size(), 25), "(Aaa Aaa ?9 99:99:99 9999")) << end;
    EXPECT_EQ(end.substr(head.size() + 25), tail);

    // A new document sets its font again: a viewer starts each file afresh.
    PsCapture again;
    const std::string second = page_end(again);
    EXPECT_NE(second.find(" /Bookman-Light-iso ff 0.2 cm sc sf\n"), std::string::npos) << second;
    EXPECT_NE(second.find(" rs \n"), std::string::npos);

    PsCapture turned;
    ROTATE = 1;
    const std::string t = page_end(turned);
    EXPECT_NE(t.find(" 20.37 cm 28.512 cm m\n   90 ro\n"), std::string::npos) << t;

    // A signature of one character writes no line.
    Ard_strlcpy(SIGNATURE, "x");
    PsCapture none;
    EXPECT_EQ(page_end(none), "showpage\n");
}

TEST_F(PageMarks, LogoAndCopies)
{
    SIGNATURE[0] = '\0';
    Main_Logo.on = 1;
    {
        PsCapture ps;
        ps.mark();
        psEnd(nullptr, 2);
        const std::string end = ps.text();
        EXPECT_EQ(end.rfind(" initgraphics\n/cm { 28.35 mul } def\n/Bookman-Light ff 0.2 cm sc sf\n"
                            "1 cm 27 cm translate\n0.14  0.14  scale\n%!PS-Adobe-2.0 EPSF-2.0\n%%Title: QEV LOGO\n"
                            "%%BoundingBox: 0 0 361 422\n",
                            0),
                  0u)
            << end;
        const std::string tail = "/#copies 2 def\nshowpage\n";
        ASSERT_GE(end.size(), tail.size());
        EXPECT_EQ(end.substr(end.size() - tail.size()), tail);
        EXPECT_NE(end.find("NewCenturySchlbk-Bold"), std::string::npos);
    }
    {
        PsCapture ps;
        ROTATE = 1;
        const std::string end = page_end(ps);
        EXPECT_NE(end.find("2.7 cm 1 cm translate\n0.14  0.14  scale\n 90 ro\n%!PS"), std::string::npos) << end;
        EXPECT_NE(end.find("-90 ro\nshowpage\n"), std::string::npos);
        ROTATE = 0;
    }
    {
        Main_Logo.scale_x = 0;  // the set-up lines, no figure
        PsCapture ps;
        EXPECT_EQ(page_end(ps), " initgraphics\n/cm { 28.35 mul } def\n/Bookman-Light ff 0.2 cm sc sf\nshowpage\n");
        Main_Logo.scale_x = 0.14f;
    }
    {
        ardeno_test::TempDir dir;
        // A logo file gone since it was set: the page without it, and why.
        Ard_strlcpy(Main_Logo_FILE, dir.file("missing.ps").c_str());
        PsCapture ps;
        std::string end;
        const std::string said = ardeno_test::captured([&] { end = page_end(ps); });
        EXPECT_EQ(end, " initgraphics\n/cm { 28.35 mul } def\n/Bookman-Light ff 0.2 cm sc sf\n"
                       "1 cm 27 cm translate\n0.14  0.14  scale\nshowpage\n");
        EXPECT_EQ(said, "ERROR: Cannot open " + dir.file("missing.ps") + ": No such file or directory\n");
        const std::string own = "newpath 0 0 moveto 50 50 lineto stroke\n";
        ardeno_test::write_file(dir.file("logo.ps"), own);
        Ard_strlcpy(Main_Logo_FILE, dir.file("logo.ps").c_str());
        PsCapture ps2;
        end = page_end(ps2);
        EXPECT_NE(end.find("0.14  0.14  scale\n%%BeginDocument: logo\n"), std::string::npos) << end;
        EXPECT_NE(end.find("currentfile " + std::to_string(own.size()) + " () /SubFileDecode filter"),
                  std::string::npos) << end;
        EXPECT_NE(end.find("} bind exec\n" + own + "\n%%EndDocument\nshowpage\n"), std::string::npos) << end;
    }
}

// A logo file is PostScript text copied into the page: a file that is not
// (binary bytes, a DOS EPS with its binary header) or is larger than a
// logo can be (a sparse file that claims gigabytes) is left out with a
// message naming it, and the page is still whole.
TEST_F(PageMarks, LogoFileIsCheckedAndBounded)
{
    SIGNATURE[0] = '\0';
    Main_Logo.on = 1;
    const std::string setup = " initgraphics\n/cm { 28.35 mul } def\n/Bookman-Light ff 0.2 cm sc sf\n"
                              "1 cm 27 cm translate\n0.14  0.14  scale\n";
    struct Case {
        const char *name;
        std::string content;
        off_t sparse_size;     // > 0: the file is extended to this size
        const char *message;   // in the report; null: the logo is copied
    } const cases[] = {
        {"EPS logo", "%!PS-Adobe-2.0 EPSF-2.0\n%%BoundingBox: 0 0 10 10\n0 0 moveto 9 9 lineto stroke\n", 0, nullptr},
        {"fragment with Latin-1 text", "(caf\xe9) show\r\n\f\t0 0 moveto\n", 0, nullptr},
        {"NUL bytes", std::string(4096, '\0'), 0, "is not PostScript text"},
        {"binary junk after a header", "%!PS\n\x01\x02\x03 stroke\n", 0, "is not PostScript text"},
        {"DOS EPS binary header", std::string("\xc5\xd0\xd3\xc6\x1e\0\0\0", 8) + "%!PS-Adobe-3.0 EPSF-3.0\n", 0,
         "is not PostScript text"},
        {"sparse file far past the bound", "%!PS\n", off_t{100} << 30, "is larger than"},
        {"just past the bound", "%!PS\n", (off_t{8} << 20) + 1, "is larger than"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ardeno_test::TempDir dir;
        const std::string path = dir.file("logo.ps");
        ardeno_test::write_file(path, c.content);
        if (c.sparse_size > 0) {
            ASSERT_EQ(truncate(path.c_str(), c.sparse_size), 0);
        }
        Ard_strlcpy(Main_Logo_FILE, path.c_str());
        PsCapture ps;
        std::string end;
        const std::string said = ardeno_test::captured([&] { end = page_end(ps); });
        if (!c.message) {
            EXPECT_EQ(end.rfind(setup + "%%BeginDocument: logo\n", 0), 0u) << end;
            EXPECT_NE(end.find("} bind exec\n" + c.content + "\n%%EndDocument\nshowpage\n"), std::string::npos);
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(end, setup + "showpage\n");
            EXPECT_NE(said.find(path), std::string::npos) << said;
            EXPECT_NE(said.find(c.message), std::string::npos) << said;
        }
    }
}

// Each operator an included text must not use leaves the logo out,
// written as an executable, a literal or an immediate name, wherever the
// text has it; a binary token, which could name any, as well. The
// operators the guard gives a harmless meaning leave it in, written any
// of those ways (what they do under the guard: NoLogoBreaksThePage).
TEST_F(PageMarks, LogoUsingARefusedOperatorIsLeftOut)
{
    SIGNATURE[0] = '\0';
    Main_Logo.on = 1;
    struct Word {
        const char *name;
        bool refused;
    };
    const Word words[] = {{"quit", false},        {"exitserver", false},  {"startjob", false},
                          {"setpagedevice", false}, {"initgraphics", false}, {"initmatrix", false},
                          {"initclip", false},    {"erasepage", false},   {"grestoreall", false},
                          {"copypage", false},    {"setglobal", false},   {"setshared", false},
                          {"banddevice", true},   {"framedevice", true},  {"renderbands", true},
                          {"setscreen", true},    {"settransfer", true}};
    const std::string forms[] = {"%s\n", "0 0 moveto\n/%s load pop", "{ //%s }", "[(a)%s]", "%%x\n<<>>%s%%y"};
    ardeno_test::TempDir dir;
    const std::string path = dir.file("logo.ps");
    Ard_strlcpy(Main_Logo_FILE, path.c_str());
    for (const Word &word : words)
        for (const std::string &form : forms) {
            char text[256];
            std::snprintf(text, sizeof text, form.c_str(), word.name);
            SCOPED_TRACE(text);
            ardeno_test::write_file(path, text);
            PsCapture ps;
            std::string end;
            const std::string said = ardeno_test::captured([&] { end = page_end(ps); });
            if (word.refused) {
                EXPECT_EQ(end.find("BeginDocument"), std::string::npos) << end;
                EXPECT_NE(said.find(std::string("uses ") + word.name + ": the logo is left out"), std::string::npos)
                    << said;
            } else {
                EXPECT_NE(end.find("} bind exec\n" + std::string(text) + "\n%%EndDocument\n"), std::string::npos)
                    << end;
                EXPECT_EQ(said, "");
            }
        }
    ardeno_test::write_file(path, "0 0 moveto \x91" "c exec\n");   // 145: a name by its number
    PsCapture ps;
    std::string end;
    const std::string said = ardeno_test::captured([&] { end = page_end(ps); });
    EXPECT_EQ(end.find("BeginDocument"), std::string::npos) << end;
    EXPECT_NE(said.find("uses a binary token"), std::string::npos) << said;
}

TEST_F(PageMarks, EpsHasNeitherSignatureNorLogo)
{
    Ard_strlcpy(SIGNATURE, "(Q.E.V. Computer Team)");
    Main_Logo.on = 1;
    PsCapture ps(190000, 150000, true);
    EXPECT_EQ(page_end(ps), "end cleartomark restore\n");
}

// A logo file cannot break the page it is drawn on: whatever its PostScript
// does to the stacks, the save levels or the page, and wherever it stops,
// ghostscript ends well with one page, on which the rest of the page (a
// frame round the paper) and the logo's square, drawn before the fault,
// are both seen. A logo that ends the job, sets the page device, erases
// or copies the page or resets the graphics state does so to itself
// alone, and is drawn. One that uses an operator the guard does not take
// over (of the device, the halftone or the transfer), or names the
// interpreter's own showpage, is left out with a message that names it,
// and the page is whole without it. What the guard keeps is out
// of the logo's reach: neither names it overwrites nor a restore of the
// save it knew of break the page.
TEST_F(PageMarks, NoLogoBreaksThePage)
{
    SIGNATURE[0] = '\0';
    Main_Logo = {1, 2.0f, 10.0f, 1.0f, 1.0f};   // 2 cm from the left, 10 cm from the top
    item(0, 1, 0.1f, 0.5f, 0.5f, 20.5f, 29.2f);  // the frame
    const std::string square = "0 0 moveto 100 0 rlineto 0 100 rlineto -100 0 rlineto closepath fill\n";
    struct Case {
        const char *name;
        std::string logo;
        const char *refused = nullptr;   // the word the message names; null: the logo is drawn
    } const cases[] = {
        {"a plain logo", square},
        {"quits", square + "quit\n"},
        {"quits by a literal name", square + "/quit load exec\n"},
        {"sets the page device", square + "<< /PageSize [100 100] >> setpagedevice\n"},
        {"immediate name", square + "//setpagedevice\n"},
        {"erases the page", square + "erasepage\n"},
        {"grestoreall in a procedure", square + "{grestoreall} exec\n"},
        {"the interpreter's showpage", square + "systemdict /showpage get exec\n", "showpage"},
        {"the interpreter's showpage by begin", square + "systemdict begin showpage end\n", "showpage"},
        {"overwrites what the guard kept", square + "userdict /Ard_logo_save 0 put userdict /Ard_logo_operands 1 put\n"
                                                    "userdict /Ard_logo_dicts 2 put userdict /Ard_logo_file 3 put\n"},
        {"restores the guard's save", square + "userdict /Ard_logo_save get restore\n"},
        {"the words in strings, comments and names", square + "(quit\\) setpagedevice) pop % quit\n"
                                                                "<71756974> pop <~ quit ~> pop /quitter 1 def\n"
                                                                "/initgraphicsX 2 def [/a/b] pop\n"},
        {"restores without saves", square + "restore restore restore\n"},
        {"ends without begins", square + "end end end end\n"},
        {"its own page eject", square + "showpage\n"},
        {"its own page copy", square + "copypage\n"},
        {"sets the transfer", square + "{ 1 exch sub } settransfer\n", "settransfer"},
        {"a byte-order mark", "\xEF\xBB\xBF%!PS-Adobe-3.0 EPSF-3.0\n" + square},
        {"cut mid-word", square + "0 0 mov"},
        {"a string left open", square + "(never closed\n"},
        {"a procedure left open", square + "/p { 0 0 moveto\n"},
        {"stacks left full", square + "1 2 3 userdict begin 10 dict begin save gsave 5 5 scale\n"},
        {"stacks emptied", square + "clear 1 1 1 {pop end} for grestore grestore\n"},
        {"names of the page redefined", square + "/showpage {} def /restore {pop} def /end {} def /count {0} def\n"},
        // The refused operators built without their names, or reached
        // through the dictionaries that hold them: each ends the logo
        // alone, or does nothing, and the page is whole.
        {"quits by an executable string", square + "(quit) cvx exec\n"},
        {"quits by a name made of a string", square + "(quit) cvn cvx exec\n"},
        {"quits by a name made of hexadecimal", square + "<71756974> cvn cvx exec\n"},
        {"quits by an immediate name in a string", square + "(//quit) cvx exec\n"},
        {"the interpreter's showpage by a built name", square + "(showpage) cvn systemdict exch get exec\n"},
        {"sets the page device by a string", square + "<< /PageSize [200 200] >> (setpagedevice) cvx exec\n"},
        {"erases the page by a string", square + "(erasepage) cvx exec\n"},
        {"initgraphics by a string, then draws", "(initgraphics) cvx exec (initclip) cvx exec\n" + square},
        {"global showpage by setglobal", square + "true (setglobal) cvx exec globaldict /showpage {} put\n"},
        {"global showpage by the interpreter's setglobal", square + "true (.setglobal) cvx exec globaldict /showpage {} put\n"},
        {"global showpage without setglobal", square + "globaldict /showpage 0 put\n"},
        {"global showpage through shareddict", square + "shareddict /showpage 0 put\n"},
        {"quits from systemdict's dictionary", square + "systemdict begin (quit) cvx exec\n"},
        {"quits through where", square + "/languagelevel where pop (quit) cvn get exec\n"},
        {"quits through dictstack", square + "countdictstack array (dictstack) cvx exec 0 get (quit) cvn get exec\n"},
        {"quits after ending every dictionary", square + "(end end end end end end) cvx exec (quit) cvx exec\n"},
        {"quits after clearing the dictionaries", square + "(cleardictstack) cvx exec (quit) cvx exec\n"},
        {"takes end out of the guard's procedure", square + "(/end load 0 get exec) cvx exec (quit) cvx exec\n"},
        // What a logo does as it draws keeps working under the guard.
        {"reads the printer's name from statusdict", "statusdict /product get length pop\n" + square},
        {"reads statusdict as a dictionary",
         "statusdict begin product pop revision pop version pop end statusdict /product known pop\n" + square},
        {"probes a printer feature",
         "[{ << /PageSize [595 842] >> setpagedevice } stopped cleartomark\n" + square},
        {"probes a printer feature by its page device",
         "[{ << /Duplex true >> setpagedevice } stopped cleartomark\n"
         "[{ statusdict /setduplexmode get exec } stopped cleartomark\n" + square},
        {"an encapsulated logo's usual work",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n"
         "/languagelevel where { pop languagelevel } { 1 } ifelse 2 lt { stop } if\n"
         "systemdict /colorimage known not { stop } if /colorimage where { pop } { stop } ifelse\n"
         "countdictstack /dc exch def\n"
         "userdict begin /Logo_x 20 dict def Logo_x begin /sq { " + square.substr(0, square.size() - 6) + " } def end end\n"
         "10 dict begin gsave 0 0 moveto /Helvetica findfont 20 scalefont setfont (AB) show grestore\n"
         "gsave 1 0 0 setrgbcolor 8 8 8 [8 0 0 8 0 0] { <ff0000> } false 3 colorimage grestore\n"
         "save /s exch def 2 2 scale s restore\n"
         "/pic 2 string def 2 2 8 [2 0 0 2 0 0] { currentfile pic readhexstring pop } image\n00ff00ff\n"
         "countdictstack dc sub { end } repeat Logo_x begin sq 0 setgray fill end\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ardeno_test::TempDir dir;
        ardeno_test::write_file(dir.file("logo.ps"), c.logo);
        Ard_strlcpy(Main_Logo_FILE, dir.file("logo.ps").c_str());
        const std::string path = dir.file("page.ps");
        const std::string said = ardeno_test::captured([&] { closing_page(path); });
        if (c.refused) {
            EXPECT_NE(said.find(dir.file("logo.ps")), std::string::npos) << said;
            EXPECT_NE(said.find(std::string("uses ") + c.refused), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, "");
        }
        std::string log;
        EXPECT_EQ(ardeno_test::gs_pages(path, &log), 1) << log;
        const auto img = ardeno_test::gs_render(path, 36);
        if (!img) {
            ADD_FAILURE() << "no page rendered";
            continue;
        }
        // At 36 dots an inch a centimetre is 14 dots: the frame's left side
        // at 0.5 cm, the square from (2 cm, 10 cm) 100 points right and up.
        // Pixels in [x0, x1) x [y0, y1) of which some channel (the frame's
        // colour) or every channel (the logo's black) is below `under`.
        const auto count = [&](int x0, int y0, int x1, int y1, bool every, int under) {
            long n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint8_t *p = img->at(x, y);
                    const int low = std::min({p[0], p[1], p[2]}), high = std::max({p[0], p[1], p[2]});
                    n += (every ? high : low) < under;
                }
            return n;
        };
        EXPECT_GT(count(4, 200, 11, 400, false, 200), 150) << "the frame";
        EXPECT_EQ(count(35, 95, 60, 130, true, 64), c.refused ? 0 : 25 * 35) << "the logo";
    }
}

// A whole page: cells' closing pass with its annotations, the signature
// and the logo, accepted by ghostscript.
TEST_F(PageMarks, PageIsValidPostScript)
{
    item(0, 0, 0.6f, 2, 3, 0, 0).text = Ard_strdup("Page title: x^{2} \\'et\\'e");
    item(1, 1, 0.05f, 1, 1, 20, 28.7f);
    item(2, 2, 0.05f, 2, 5, 19, 5).line = 6;
    item(3, 3, 0.4f, 3, 10, 10, 12);
    item(4, 3, 0.2f, 3, 14, 10, 14);
    Main_Logo.on = 1;
    ardeno_test::TempDir dir;
    const std::string path = dir.file("page.ps");
    closing_page(path);
    const std::string out = ardeno_test::read_file(path);
    EXPECT_NE(out.find("% Page Annotations begins here"), std::string::npos);
    EXPECT_NE(out.find(" 1 setlinejoin"), std::string::npos);
    std::string log;
    EXPECT_TRUE(ardeno_test::gs_valid(path, &log)) << log;
    const auto img = ardeno_test::gs_render(path, 36);
    ASSERT_TRUE(img.has_value());
    EXPECT_GT(ardeno_test::ink_pixels(*img), 500);
}

}  // namespace
