// Document set-up of the PostScript device: the device table, the metrics
// psInit puts into the DeviceInfo, the header, prolog and scaling code of
// single plots, EPS figures and pages, and the page end.
#include "ps_fixture.h"

#include "base/sysutil.h"

#include <algorithm>
#include <cstring>

using ardeno_test::read_file;

// The table is compared entry by entry as literal values, so a changed default name, font or size
// in the device table has to be changed here as well. The strings go through STREQ, which compares
// their text and not their addresses.
TEST_F(PsTest, DeviceTableEntries)
{
    EXPECT_EQ(hard_count, 2);
    const HardcopyDevice &hp = hard_devices[HARD_HPGL];
    EXPECT_STREQ(hp.name, "HPGL");
    EXPECT_STREQ(hp.spool_format, "lpr -P%s");
    EXPECT_STREQ(hp.default_file, "vellum.hpgl");
    EXPECT_STREQ(hp.default_printer, "paper");
    EXPECT_FLOAT_EQ(hp.max_size, 27.5f);
    EXPECT_STREQ(hp.title_font, "1");
    EXPECT_EQ(hp.title_size, 14.0f);
    EXPECT_EQ(hp.axis_size, 12.0f);

    const HardcopyDevice &ps = hard_devices[HARD_PS];
    EXPECT_STREQ(ps.name, "Postscript");
    EXPECT_EQ(ps.init, &psInit);
    EXPECT_STREQ(ps.spool_format, "lpr -P%s");
    EXPECT_STREQ(ps.default_file, "vellum.ps");
    EXPECT_GT(std::strlen(ps.default_printer), 0u);
    EXPECT_EQ(ps.max_size, 19.0f);
    EXPECT_STREQ(ps.title_font, "Times-Bold-iso");
    EXPECT_STREQ(ps.axis_font, "Times-Roman-iso");
    // Single-precision sizes, widened as they reach the device.
    EXPECT_EQ(double(ps.title_size), 17.100000381469727);
    EXPECT_EQ(double(ps.axis_size), 10.199999809265137);

    // Building the table again changes nothing.
    char *name = ps.name;
    STR_hard_devices();
    // A comparison of pointers, not of text: a second call that made a fresh copy of the same name
    // would fail here, although the string would read alike.
    EXPECT_EQ(hard_devices[HARD_PS].name, name);
}

// Lengths are in device units of 0.06 point, the factor ps_scale writes, which makes 1200 units to
// the inch. A width of 19 cm gives 19 / 2.54 * 1200 = 8976.4, rounded to 8976, and a height of 15
// cm gives 7086.6, rounded to 7087.
TEST_F(PsTest, MetricsOfA19By15Plot)
{
    render("metrics.ps");
    EXPECT_EQ(dev_.flags, 0);
    EXPECT_EQ(dev_.area_width, 8976);
    EXPECT_EQ(dev_.area_height, 7087);
    EXPECT_EQ(dev_.border_pad, 138);
    EXPECT_EQ(dev_.axis_pad, 120);
    EXPECT_EQ(dev_.tick_length, 96);
    EXPECT_EQ(dev_.legend_pad, 96);
    EXPECT_EQ(dev_.legend_width, 30);
    EXPECT_EQ(dev_.axis_char_width, 80);
    EXPECT_EQ(dev_.axis_char_height, 120);
    EXPECT_EQ(dev_.title_char_width, 165);
    EXPECT_EQ(dev_.title_char_height, 350);
    EXPECT_EQ(dev_.max_segments, 1000);
    EXPECT_EQ(dev_.image, &psImag);
    EXPECT_EQ(dev_.text, &psText);
    EXPECT_EQ(dev_.seg, &psSeg);
    EXPECT_EQ(dev_.dot, &psDot);
    EXPECT_EQ(dev_.end, &psEnd);
    // The device carries no user data of its own; the scales and widths checked next are held in
    // the global currentUserInfo, which the next render overwrites.
    EXPECT_EQ(dev_.user, nullptr);

    const PsUserInfo &u = currentUserInfo;
    // The horizontal text scales are the font sizes of the device table in device units: 17.1 /
    // 0.06 = 285 for titles and 10.2 / 0.06 = 170 for axes.
    EXPECT_EQ(u.title_xscale, 285);
    EXPECT_EQ(u.title_yscale, 280);
    EXPECT_EQ(u.axis_xscale, 170);
    EXPECT_EQ(u.axis_yscale, 200);
    EXPECT_EQ(u.marker_unit, 12);
    EXPECT_EQ(u.base_width, 2);
    EXPECT_EQ(u.device_height, 7087);
    EXPECT_FLOAT_EQ(u.width_points, 538.58267f);

    // Half the width halves what scales with it.
    render("small.ps", {}, 1, 95000, 75000);
    // The size arguments of render are in ten-thousandths of a centimetre, so 95000 is 9.5 cm: 9.5
    // / 2.54 * 1200 = 4488.2, rounded to 4488.
    EXPECT_EQ(dev_.area_width, 4488);
    EXPECT_EQ(dev_.tick_length, 48);
    EXPECT_EQ(currentUserInfo.marker_unit, 6);
    EXPECT_EQ(currentUserInfo.title_xscale, 143);   // 142.5 rounds away from zero
}

TEST(PsRounding, HalfAwayFromZero)
{
    EXPECT_EQ(rd(2.5), 3);
    EXPECT_EQ(rd(-2.5), -3);
    EXPECT_EQ(rd(2.4999), 2);
    EXPECT_EQ(rd(2.0833333333333335), 2);
    EXPECT_EQ(rd(0.0), 0);
}

// Grey levels run from 0 for black to 1 for white, so a level given out of 255 is divided down: 87
// / 255 is about 0.341.
TEST_F(PsTest, GreyTableFromTheBasicColours)
{
    render("grey.ps");
    EXPECT_FLOAT_EQ(ArdGrayScale[0], 0.0f);
    EXPECT_FLOAT_EQ(ArdGrayScale[1], 1.0f);
    EXPECT_FLOAT_EQ(ArdGrayScale[2], 87.0f / 255.0f);   // red
}

TEST_F(PsTest, PlainSinglePlot)
{
    std::string doc = read_file(render("plain.ps", {}, 2));
    auto lines = lines_of(doc);
    // Stops the test here if the file is too short, since the fixed indices below would otherwise
    // read past the end of the vector.
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "%!PS-Adobe-2.0");
    // rfind with a start position of 0 can match nowhere but at the beginning, so this is a prefix
    // test; the rest of the line may vary.
    EXPECT_EQ(lines[1].rfind("%%Title:   Ardeno Version ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "%%Creator: Q.E.V. Computer Team");
    EXPECT_EQ(lines[3].rfind("%%CreationDate:: ", 0), 0u);
    EXPECT_EQ(lines[3].size(), std::strlen("%%CreationDate:: ") + 24);   // asctime without its line end
    // The login name may be null, and adding a null pointer to a std::string is undefined, so the
    // line is checked just when there is a name.
    if (GETLOGIN()) {
        EXPECT_EQ(lines[4].rfind(std::string("%%For: ") + GETLOGIN() + "  Host: ", 0), 0u) << lines[4];
    }
    EXPECT_EQ(count_of(doc, "% Postscript Ardeno output\n"), 1);
    EXPECT_EQ(count_of(doc, "%%BoundingBox"), 0);
    EXPECT_EQ(count_of(doc, "save mark"), 0);

    // Scaling: centring, with a rotation when the plot is wider than the
    // page, and the plot scaled down to a page that does not hold it.
    EXPECT_NE(doc.find(" initgraphics\n% Scaling information\n%\n"
                       "/plot-up page-width 538.583 div page-height 425.197 div 2 copy gt { exch } if pop def\n"
                       "/plot-turned page-height 538.583 div page-width 425.197 div 2 copy gt { exch } if pop def\n"
                       "% Determine whether rotation is required\n/plot-turn 538.583 page-width gt def\n"
                       "plot-turn { plot-turned } { plot-up } ifelse 1 lt { /plot-turn plot-turned plot-up gt def } if\n"
                       "/plot-fit plot-turn { plot-turned } { plot-up } ifelse dup 1 gt { pop 1 } if def\n"
                       "plot-turn\n{ % Rotation required\n   90 ro\n   0 page-width neg translate\n"
                       "   % Handle centering\n   Y-CENTER-PLOT 1 eq { % Center in y\n"
                       "      page-height 538.583 plot-fit mul sub 2 div\n   } { % Don't center in y\n      0\n"
                       "   } ifelse\n   X-CENTER-PLOT 1 eq { % Center in x\n"
                       "      page-width 425.197 plot-fit mul sub 2 div\n"
                       "   } { % Don't center in x\n      0\n   } ifelse\n   translate\n"
                       "} { % No rotation - just handle centering\n   X-CENTER-PLOT 1 eq { % Center in x\n"
                       "      page-width 538.583 plot-fit mul sub 2 div\n"),
              std::string::npos);
    // plot-up and plot-turned are each the smaller of the two page-to-plot ratios, and plot-fit is
    // the chosen one capped at 1. On a page of 400 x 600 points they are 0.743 and 0.941, so the
    // plot is turned and scaled by 0.941. The translate has to come before the scale, because the
    // centring offsets already include plot-fit and are in page points.
    EXPECT_NE(doc.find("   translate\n} ifelse\nplot-fit dup scale\n%\n% Main body begins here\n%\n"),
              std::string::npos);
    // The page end.
    EXPECT_NE(doc.find("/#copies 2 def\nshowpage\n"), std::string::npos);
    EXPECT_EQ(count_of(doc, "end cleartomark restore"), 0);
    // A value of 1 means that no page is left open, so the next render begins a new document with
    // its own header and prolog.
    EXPECT_EQ(PLOT_SETTING_OPEN, 1);
}

TEST_F(PsTest, ScaleAndGroupCalls)
{
    std::string doc = read_file(render("scale.ps", [](DeviceInfo &) { ps_scale(); ps_gsave(); }));
    // With this factor the 8976 units of the default width come to 538.56 points, the plot's width
    // on paper.
    EXPECT_NE(body_of(doc).find("% Set the scale\n0.06 0.06 scale\n"), std::string::npos);
    EXPECT_EQ(count_of(doc, "\n gsave\n"), 0);      // plain PostScript: no groups
    EXPECT_EQ(count_of(doc, "\n grestore\n"), 0);

    EPS = 1;
    psLimit_init(0, 0, 640, 480);
    std::string eps = read_file(render("scale.eps", [](DeviceInfo &) { ps_scale(); ps_gsave(); ps_grestore(); }));
    auto lines = lines_of(eps);
    // One pair comes from the calls in the drawing and the other from the document, which wraps
    // the whole figure in a group. Whole lines are compared, so the words inside longer lines are
    // not counted.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), " gsave"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), " grestore"), 2);
}

TEST_F(PsTest, CopiesZeroWritesNoCopiesLine)
{
    std::string doc = read_file(render("zero.ps", {}, 0));
    EXPECT_EQ(count_of(doc, "#copies"), 0);
    // The last nine characters are the eight of showpage and its line end, which shows that
    // nothing follows the page end.
    EXPECT_EQ(doc.substr(doc.size() - 9), "showpage\n");
}

// The rotating branch is the same code as for an unturned plot; what differs is that plot-turn is
// defined as true outright instead of from a comparison with the page width. Scaling down to the
// page still applies.
TEST_F(PsTest, TurnedPlainPlotRotatesUnconditionally)
{
    ROTATE = 1;
    std::string doc = read_file(render("turned.ps"));
    EXPECT_EQ(count_of(doc, "page-width gt"), 0);
    EXPECT_EQ(count_of(doc, "Determine whether rotation"), 0);
    EXPECT_NE(doc.find("/plot-turn true def\n"), std::string::npos);
    EXPECT_NE(doc.find("plot-turn\n{ % Rotation required\n   90 ro\n"), std::string::npos);
    EXPECT_NE(doc.find("plot-fit dup scale\n%\n% Main body begins here\n"), std::string::npos);
}

TEST_F(PsTest, EpsSinglePlot)
{
    EPS = 1;
    psLimit_init(0, 0, 640, 480);
    // Three copies are asked for on purpose: an EPS figure is placed in another document, so
    // neither the copy count nor showpage may reach the file.
    std::string doc = read_file(render("fig.eps", {}, 3));
    auto lines = lines_of(doc);
    EXPECT_EQ(lines[0], "%!PS-Adobe-2.0 EPSF-2.0");
    size_t bb = doc.find("%%BoundingBox: ");
    ASSERT_NE(bb, std::string::npos);
    EXPECT_NE(doc.find("%%EndComments\n% Postscript Ardeno output\n"), std::string::npos);
    EXPECT_NE(doc.find("%\n%\nsave mark\n200 dict begin\n/languagelevel where {pop\nlanguagelevel 2 ge {\n"
                       "false setoverprint false setstrokeadjust\n} if } if newpath \n"),
              std::string::npos);
    // The scaling section is empty here: no centring, rotation or fit to a page is written for a
    // figure.
    EXPECT_NE(doc.find(" gsave\n% Scaling information\n%\n%\n% Main body begins here\n%\n"), std::string::npos);
    // The closing order mirrors the opening one. grestore ends the group, end takes the 200-entry
    // dictionary off the dictionary stack, and cleartomark drops whatever lies above the mark,
    // which uncovers the save object that restore needs.
    EXPECT_EQ(doc.substr(doc.size() - 34), " grestore\nend cleartomark restore\n");
    EXPECT_EQ(count_of(doc, "showpage"), 0);
    EXPECT_EQ(count_of(doc, "#copies"), 0);
    EXPECT_EQ(PLOT_SETTING_OPEN, 1);
}

TEST_F(PsTest, TwoDocumentsInARowBothStartWithTheirHeader)
{
    std::string first = read_file(render("a.ps"));
    std::string second = read_file(render("b.ps"));
    EXPECT_EQ(first.rfind("%!PS-Adobe-2.0\n", 0), 0u);
    EXPECT_EQ(second.rfind("%!PS-Adobe-2.0\n", 0), 0u);
    // Each document sets the fonts of its own texts.
    EXPECT_EQ(count_of(first, " cm sc sf\n"), count_of(second, " cm sc sf\n"));
    // Two documents appended to one file: two headers, two prologs.
    render("both.ps");
    render("both.ps");
    std::string both = read_file(path("both.ps"));
    // The marker procedure m14 is defined once in a prolog, so counting its definition counts the
    // prologs in the file.
    EXPECT_EQ(count_of(both, "%!PS-Adobe-2.0\n"), 2);
    EXPECT_EQ(count_of(both, "/m14 {"), 2);
}

TEST_F(PsTest, PrologProcedures)
{
    std::string doc = read_file(render("prolog.ps"));
    for (int k = 0; k <= 14; ++k) {
        std::string def = "/m" + std::to_string(k) + " {";
        // No m2 procedure is expected in the prolog, hence the zero. The space and brace in the
        // pattern keep m1 from matching m10 to m14.
        EXPECT_EQ(count_of(doc, def), k == 2 ? 0 : 1) << def;
    }
    // These texts must each occur exactly once, so a doubled definition fails as well as a lost
    // one. In the page size code the order matters: pathbbox leaves the upper y on top of the
    // stack, then the upper x, and the two pops discard the lower left corner.
    for (const char *exact :
         {" /cm { 28.346457 mul } def\n", "/ro {rotate} def\n", "/ls {show} def\n",
          "/rs {dup stringwidth pop neg 0 r show } def\n", "/cs {dup stringwidth pop 2 div neg 0 r show } def\n",
          "/sf {setfont} def\n", "/sc {scalefont} def\n", "/ff {findfont} def\n", "/mf {makefont} def\n",
          "/right { dup stringwidth pop } def\n", "/headlength exch def /halfheadthickness exch 2 div def\n",
          "/halfthickness exch 2 div def\n", "/tipy exch def /tipx exch def /taily exch def /tailx exch def\n",
          "% Page size computation\nclippath pathbbox\n/page-height exch def\n/page-width exch def\npop pop\n",
          "% Font Handling Functions\n%\n", "/Times-Bold /Times-Bold-iso isovec ReEncode\n",
          "/Bookman-Light /Bookman-Light-iso isovec ReEncode\n",
          "/Times-Roman /Times-Roman-iso isovec ReEncode\n", "8#255 /endash", "8#220 /dotlessi",
          "/my_font { findfont exch scalefont setfont } def\n",
          "/just-string {\n   dup 0 eq { pop center-x-just center-y-just } if\n",
          "   dup 8 eq { pop left-x-just lower-y-just } if\n   moveto show } def\n",
          "   rmoveto show } def\n", "   moveto pop } def\n", "   rmoveto pop } def\n", "% Marker definitions\n",
          "systemdict /colorimage known not { \n", "/colorimage { pop pop {colortograyscale} \n",
          "    mergeprocs image } bind def } if \n", "/X-CENTER-PLOT 1 def\n", "/Y-CENTER-PLOT 1 def\n"})
        EXPECT_EQ(count_of(doc, exact), 1) << exact;
    // The nine codes in each of the four justification procedures.
    for (const char *code : {"   dup 6 eq { pop right-x-just lower-y-just } if\n",
                             "   dup 2 eq { pop left-x-just upper-y-just } if\n",
                             "   dup 4 eq { pop right-x-just upper-y-just } if\n"})
        EXPECT_EQ(count_of(doc, code), 4) << code;
}

TEST_F(PsTest, CentringDefinedOnlyForAPlainSinglePlot)
{
    EPS = 1;
    psLimit_init(0, 0, 640, 480);
    std::string eps = read_file(render("c.eps"));
    EXPECT_EQ(count_of(eps, "CENTER-PLOT"), 0);

    // Clears the EPS setting of the first half, so that what follows tests a plain page of cells.
    reset_print_flags();
    PLOT_SETTING = 1;
    Paper_pos[0] = 2, Paper_pos[1] = 3, Paper_pos[2] = 10, Paper_pos[3] = 8;
    render("page.ps");
    // The page is finished by a further render to the same path with the close flag set; the file
    // is read after that pass, once the page is complete.
    PLOT_SETTING_CLOSE = 1;
    std::string page = read_file(render("page.ps"));
    EXPECT_EQ(count_of(page, "CENTER-PLOT"), 0);
}

TEST_F(PsTest, PageOfCells)
{
    // Places one cell with its left, bottom, width and height in centimetres. render wants
    // ten-thousandths of a centimetre as integers, so the product is rounded by adding 0.5: 8 cm
    // becomes 80000.
    auto cell = [&](float x, float y, float w, float h, int rotate) {
        Paper_pos[0] = x, Paper_pos[1] = y, Paper_pos[2] = w, Paper_pos[3] = h;
        ROTATE = rotate;
        int segs[] = {0, 0, 500, 500};
        render("page.ps", [&](DeviceInfo &) { ps_scale(); psSeg(nullptr, 1, segs, 1, 2, 0, 2, 0); }, 1,
               int(w * 10000 + 0.5), int(h * 10000 + 0.5));
    };
    PLOT_SETTING = 1;
    cell(2, 3, 8, 6, 0);
    // Zero while the page is open: the later cells then add their scaling and body without another
    // header or prolog.
    EXPECT_EQ(PLOT_SETTING_OPEN, 0);
    cell(11, 3, 8, 6, 1);
    cell(2, 12, 8, 6, 2);
    PLOT_SETTING_CLOSE = 1;
    DRAW_PAGE_ANNOT = 1;
    // The closing pass draws nothing. With zero copies it writes no copies line, just the page
    // end.
    render("page.ps", {}, 0);
    EXPECT_EQ(PLOT_SETTING_OPEN, 1);

    std::string doc = read_file(path("page.ps"));
    EXPECT_EQ(count_of(doc, "%!PS-Adobe-2.0\n"), 1);   // one header and prolog for the page
    EXPECT_EQ(count_of(doc, "/m14 {"), 1);
    EXPECT_EQ(count_of(doc, " initgraphics\n% Scaling information\n"), 3);
    EXPECT_NE(doc.find("% Scaling information\n 2 cm 3 cm translate\n%\n%\n% Main body begins here\n"),
              std::string::npos);
    // A quarter turn swings the cell to the left of its origin by its height, so the origin moves
    // right by that much: 11 + 6 = 17 cm, and the 6 cm then cover 11 to 17.
    EXPECT_NE(doc.find("% Scaling information\n 17 cm 3 cm translate\n   90 ro\n%\n"), std::string::npos);
    EXPECT_NE(doc.find("% Scaling information\n 2 cm 12 cm translate\n  180 ro\n%\n"), std::string::npos);
    EXPECT_EQ(count_of(doc, "page-width gt"), 0);
    EXPECT_EQ(count_of(doc, "% Main body begins here"), 3);   // none in the closing pass
    EXPECT_EQ(count_of(doc, "showpage"), 1);
    EXPECT_EQ(doc.substr(doc.size() - 9), "showpage\n");
}

TEST_F(PsTest, EpsPageOfCells)
{
    EPS = 1;
    PLOT_SETTING = 1;
    // The page box has to be emptied first, since psLimit_pageset widens whatever is already
    // there.
    ps_init_limit();
    psLimit_pageset(2, 3, 10, 8, 0, 0, 0);
    Paper_pos[0] = 2, Paper_pos[1] = 3, Paper_pos[2] = 10, Paper_pos[3] = 8;
    int segs[] = {50, 50, 4674, 3730, 50, 3730, 4674, 50};   // the cell's diagonals
    // The cell of 10 x 8 cm measures 4724 x 3780 units, so the diagonals stop 50 units, or 3
    // points, short of its edges. That keeps the ink, line width included, inside the box checked
    // at the end.
    render("page.eps", [&](DeviceInfo &) { ps_scale(); psSeg(nullptr, 2, segs, 1, 2, 0, 2, 0); }, 1, 100000,
           80000);
    PLOT_SETTING_CLOSE = 1;
    std::string doc = read_file(render("page.eps"));
    // No cell was measured (the drawing did not go through a hardcopy): the
    // box of the cells stays, on the line of fixed width a measured page's
    // box is written over.
    EXPECT_EQ(count_of(doc, "%%BoundingBox: 56 85 401 384 "), 1) << doc.substr(0, 400);
    EXPECT_NE(doc.find(" gsave\n% Scaling information\n 2 cm 3 cm translate\n%\n"), std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 24), "end cleartomark restore\n");
    auto box = ardeno_test::gs_bbox(path("page.eps"));
    // Without a measured box the test must stop, because the checks below dereference the result.
    ASSERT_TRUE(box);
    // The box found by ghostscript has to lie within the one in the header: lower limits may be
    // larger and upper limits smaller, but not the reverse.
    EXPECT_GE(box->llx, 56);
    EXPECT_GE(box->lly, 85);
    EXPECT_LE(box->urx, 401);
    EXPECT_LE(box->ury, 384);
}
