// The palette menu and the LUT base dialog under Xvfb: each palette item
// installs its table into COLORMAP, the window and the LUT cells of the
// colour maps (8-bit PseudoColor), writes no colour map on TrueColor,
// recolours the surface raster the window shows, and "User LUT base" opens
// the dialog that lists USER_LUTS and applies the selected file.
#include "plot_window_colours.h"
#include "toolkit_session.h"
#include "menu_table.h"

#include "../surface/surface_fixture.h"

#include "app/colour_setup.h"
#include "app/lut_base.h"
#include "app/plot_window.h"
#include "base/globals.h"
#include "draw/layout.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "xdevice/screen_colors.h"
#include "draw/windows.h"
#include "model/surface_sets.h"
#include "model/view3d.h"
#include "project/project_base.h"
#include "support/process.h"
#include "surface/lut.h"
#include "surface/surface_view.h"

#include <Xm/List.h>
#include <Xm/Text.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace ardeno_test;

namespace {


// Palette item n (0 "User LUT base", 1 .. 14 the tables) of window w.
void palette(int w, int n) { XtCallCallbacks(plot_window_context(w)->word[44 + n], XmNactivateCallback, nullptr); }

class PaletteTest : public ::testing::Test {
protected:
    void TearDown() override { forget_colours(); }
};

// The colour a window pixel shows, as 8-bit components.
struct Rgb {
    int r, g, b;
};
Rgb shown_colour(int w, int x, int y)
{
    const Window win = XtWindow(mainplotwindow[w].drawing_area);
    XImage *image = XGetImage(display, win, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return {-1, -1, -1};
    XColor c{};
    c.pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    XWindowAttributes a{};
    XGetWindowAttributes(display, win, &a);
    XQueryColor(display, a.colormap, &c);
    return {c.red >> 8, c.green >> 8, c.blue >> 8};
}

class PaletteScreen : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override
    {
        destroy_mapping(1);
        clear_RealComputedSurface(1);
        surface_test::reset_sets();
        NODISPLAY = 0;
        forget_colours();
    }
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

// Window 1 shows the ramp z = 255 x over x 0..1 as its surface, stretched
// 0..255 onto levels 0..255: each column of the raster shows the level of
// its data x. Choosing a palette item redraws the raster in the new
// table's colours; on PseudoColor a LUT cell serves several levels, hence
// the wider margin.
TEST_P(PaletteScreen, ItemRecoloursTheRasterOnTheScreen)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(GetParam());
    const int w = open_plot_window();
    ASSERT_EQ(w, 1);
    ASSERT_TRUE(surface_test::grid_set(256, 3, [](double x, double) { return 255 * x; }));
    // The fixture works without display; this test draws on the screen,
    // where the LUT cells are written.
    NODISPLAY = 0;
    Ard_set_current_window(w);
    Plot_contoursendimageback();
    GRAPH[w].mapping.shown = 1;
    set_mapping_strech(w, 0, 255, 0, 255);
    xplot_limit(w, 0, 1, 0, 1);
    // Ticks without grid lines, which would cross the spots.
    GRAPH[w].axis[AXIS_X].grid = GRAPH[w].axis[AXIS_Y].grid = 12;
    xplot_redrawindow(w);
    settle();
    // Where the screen's raster went, and the data limits of its columns:
    // the axes widen the plot area beyond the data's 0..1.
    const SurfaceMapping &m = GRAPH[w].mapping;
    const ComputedSurface &cs = RealComputedSurface[w];
    ASSERT_GT(m.img_width, 100);
    ASSERT_GT(m.img_height, 100);
    ASSERT_EQ(cs.columns, m.img_width);
    ASSERT_LT(cs.x_low, 0.0f);
    ASSERT_GT(cs.x_high, 1.0f);
    const int margin = 2 + (COLORMAP.lut_count > 0 ? 256 / COLORMAP.lut_count : 0);

    struct Spot {
        int x, y, level;
    };
    std::vector<Spot> spots;
    for (int i = 1; i < 10; ++i) {
        const double x = i / 10.0;
        const int c = static_cast<int>(std::lround((x - cs.x_low) / (cs.x_high - cs.x_low) * (m.img_width - 1)));
        const double at = cs.x_low + c * (cs.x_high - cs.x_low) / (m.img_width - 1);
        for (int j : {1, 2, 3})
            spots.push_back({m.img_left + c, m.img_top + m.img_height * j / 4, static_cast<int>(255 * at)});
    }
    // The first spot that does not show a colour of table id within the
    // margin of its level, described; "" when there is none.
    auto mismatch = [&](int id) -> std::string {
        uint16_t r[256], g[256], b[256];
        if (!Ard_builtin_lut(id, r, g, b))
            return "no table " + std::to_string(id);
        for (const Spot &s : spots) {
            const Rgb p = shown_colour(w, s.x, s.y);
            bool found = false;
            for (int k = std::max(0, s.level - margin); k <= std::min(255, s.level + margin) && !found; ++k)
                found = p.r == r[k] && p.g == g[k] && p.b == b[k];
            if (!found) {
                char text[160];
                std::snprintf(text, sizeof text, "(%d, %d) shows %d %d %d, level %d is %d %d %d", s.x, s.y, p.r, p.g,
                              p.b, s.level, r[s.level], g[s.level], b[s.level]);
                return text;
            }
        }
        return "";
    };
    auto shows = [&](int id) { return mismatch(id).empty(); };
    // Rainbow0 first, whatever table an earlier test of this process left.
    palette(w, 2);
    EXPECT_TRUE(pump_until([&] { return shows(2); }, 10000)) << "Rainbow0: " << mismatch(2);
    int previous = 2;
    // "Rainbow1", "Grey scale", "Geodesic", "Rainbow4".
    for (int item : {3, 1, 7, 6}) {
        const int id = conv_lut_index[item];
        ASSERT_FALSE(shows(id)) << "table " << id << " would not show a change";
        palette(w, item);
        EXPECT_TRUE(pump_until([&] { return shows(id); }, 10000)) << "item " << item << " table " << id << ": "
                                                                   << mismatch(id);
        EXPECT_FALSE(shows(previous)) << "item " << item;
        previous = id;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, PaletteScreen, ::testing::Values(24, 8));
