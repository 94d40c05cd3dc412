// The palette menu and the LUT base dialog under Xvfb: each palette item
// installs its table into COLORMAP, the window and the LUT cells of the
// colour maps (8-bit PseudoColor), writes no colour map on TrueColor, and
// "User LUT base" opens the dialog that lists USER_LUTS and applies the
// selected file.
#include "plot_window_colours.h"
#include "toolkit_session.h"
#include "menu_table.h"

#include "app/colour_setup.h"
#include "app/lut_base.h"
#include "app/plot_window.h"
#include "base/globals.h"
#include "draw/stack_colors.h"
#include "project/project_base.h"
#include "support/process.h"
#include "surface/lut.h"

#include <Xm/List.h>
#include <Xm/Text.h>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace ardeno_test;

namespace {

ArdenoPlotWindowContext *context_of(int n)
{
    return static_cast<ArdenoPlotWindowContext *>(UxGetContext(mainplotwindow[n].top));
}

// Palette item n (0 "User LUT base", 1 .. 14 the tables) of window w.
void palette(int w, int n) { XtCallCallbacks(context_of(w)->word[44 + n], XmNactivateCallback, nullptr); }

class PaletteTest : public ::testing::Test {
protected:
    void TearDown() override { forget_colours(); }
};

}  // namespace

TEST_F(PaletteTest, ItemsFillTheLutCellsOnPseudoColor)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(8);
    const int w = open_plot_window();
    ASSERT_EQ(w, 1);
    ASSERT_TRUE(IsDefaultPseudo());
    ASSERT_EQ(INITC.lut_allocated, 1);
    const int cells = COLORMAP.lut_count;
    ASSERT_GE(cells, 32);

    for (int n = 1; n <= 14; ++n) {
        palette(w, n);
        const int id = conv_lut_index[n];
        EXPECT_EQ(USER_LUT.id, id) << n;
        uint16_t r[256], g[256], b[256];
        ASSERT_TRUE(Ard_builtin_lut(id, r, g, b));
        for (int i = 0; i < 256; i += 15) {
            EXPECT_EQ(GRAPH[w].lut_red[i], r[i]) << n << " " << i;
            EXPECT_EQ(GRAPH[w].lut_blue[i], b[i]) << n << " " << i;
        }
        for (int c = 0; c < cells; ++c) {
            const int k = (c * 256 + 128) / cells;
            for (Colormap map : {SCREEN_DEF.own_colormap, SCREEN_DEF.default_colormap}) {
                XColor cell{};
                cell.pixel = static_cast<unsigned long>(COLORMAP.lut_pixel[c]);
                XQueryColor(display, map, &cell);
                // Stored as intensity x 256; the server's 8-bit channels
                // give back the high byte repeated.
                EXPECT_EQ(cell.red >> 8, r[k]) << n << " cell " << c;
                EXPECT_EQ(cell.green >> 8, g[k]) << n << " cell " << c;
                EXPECT_EQ(cell.blue >> 8, b[k]) << n << " cell " << c;
            }
        }
    }
}

TEST_F(PaletteTest, TrueColorWritesNoColourMap)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const int w = open_plot_window();
    ASSERT_EQ(w, 1);
    ASSERT_TRUE(IsDefaultTrueColor());
    EXPECT_EQ(COLORMAP.lut_count, 0);
    // A store into a TrueColor map would be refused by the server; any X
    // error fails the test.
    static int errors;
    errors = 0;
    XErrorHandler previous = XSetErrorHandler([](Display *, XErrorEvent *) {
        ++errors;
        return 0;
    });
    palette(w, 7);
    XSync(display, False);
    XSetErrorHandler(previous);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(USER_LUT.id, 4);
    EXPECT_EQ(GRAPH[w].lut_red[255], 0);
    EXPECT_EQ(GRAPH[w].lut_green[255], 85);
    EXPECT_EQ(GRAPH[w].lut_blue[255], 255);
}

TEST_F(PaletteTest, LutBaseDialogListsTheBaseAndAppliesTheSelectedFile)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    TempDir dir;
    std::snprintf(BASE.base_dir, sizeof BASE.base_dir, "%s/", dir.path().c_str());
    const int w = open_plot_window();
    ASSERT_EQ(w, 1);

    // Two files in the base, imported as the read dialog does.
    write_file(dir.file("blue"), "0 0 0 255\n255 0 0 255\n");
    write_file(dir.file("red"), "# red\n0 255 0 0\n");
    testing::internal::CaptureStdout();
    Ard_lutbase_import(BASE.base_dir, dir.file("blue").c_str(), "blue");
    Ard_lutbase_import(BASE.base_dir, dir.file("red").c_str(), "red");
    testing::internal::GetCapturedStdout();
    palette(w, 2);
    EXPECT_EQ(USER_LUT.id, 2);

    palette(w, 0);
    settle();
    ASSERT_EQ(W_plotstate[ARD_DLG_LUT_BASE].shown, 1);
    ArdenoLutBaseContext *c = UxArdeno_lut_baseContext;
    ASSERT_NE(c, nullptr);
    Dimension width = 0, height = 0;
    XtVaGetValues(c->Ardeno_lut_base, XmNwidth, &width, XmNheight, &height, nullptr);
    EXPECT_EQ(width, 438);
    EXPECT_EQ(height, 313);
    EXPECT_EQ(label_text(c->label1), "LUT base content");
    EXPECT_EQ(label_text(c->pushButton147), "Apply");
    for (Widget *p = &c->Ardeno_lut_base; p <= &c->label2; ++p)
        EXPECT_NE(*p, nullptr);

    int count = 0;
    XtVaGetValues(c->scrolledList6, XmNitemCount, &count, nullptr);
    ASSERT_GE(count, 2);
    ASSERT_GE(ldirlut.size(), 2u);
    EXPECT_EQ(ldirlut[0], "blue");
    EXPECT_EQ(ldirlut[1], "red");

    // Selecting shows the file and loads nothing; Apply installs it.
    XmListSelectPos(c->scrolledList6, 2, True);
    settle();
    // The base keeps the table as saved: 256 levels.
    char *shown = XmTextGetString(c->scrolledText20);
    const std::string text = shown ? shown : "";
    XtFree(shown);
    EXPECT_EQ(text.substr(0, 40), "   0  255    0    0\n   1    0    0    0\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 256);
    EXPECT_EQ(USER_LUT.id, -1);
    EXPECT_EQ(GRAPH[w].lut_red[0], 5);   // still Rainbow0
    XtCallCallbacks(c->pushButton147, XmNactivateCallback, nullptr);
    EXPECT_EQ(GRAPH[w].lut_red[0], 255);
    EXPECT_EQ(GRAPH[w].lut_green[0], 0);
    EXPECT_EQ(GRAPH[w].lut_red[1], 0);

    XtCallCallbacks(c->pushButton226, XmNactivateCallback, nullptr);
    EXPECT_EQ(W_plotstate[ARD_DLG_LUT_BASE].shown, 0);
}
