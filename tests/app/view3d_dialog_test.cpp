// The 3-D view dialog under Xvfb: opened from a plot window's menu only on
// a surface, its widgets and menus, the settings it shows and reads back,
// the preview, Apply into the window with the greying of the window's
// entries, the 3-D picture on the screen after Apply, and "Surface
// perpective clear".
#include "dialog_driving.h"
#include "plot_window_colours.h"

#include "../surface/surface_fixture.h"

#include "app/view3d_dialog.h"
#include "app/view3d_menu.h"
#include "draw/curves.h"
#include "draw/default_limits.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/surface_sets.h"
#include "model/view3d.h"
#include "model/view3d_projection.h"
#include "surface/surface_view.h"
#include "support/process.h"
#include "view3d/dialog3d.h"

#include <Xm/ScrollBar.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

using namespace ardeno_test;

namespace {

constexpr int kSurfaceItem = 9, kClearItem = 10;   // words of the plot window's two 3-D entries

Widget view3d_w(int i) { return UxArdeno_3D_viewContext->w[i]; }

void menu(int window, int word)
{
    auto *c = static_cast<ArdenoPlotWindowContext *>(UxGetContext(mainplotwindow[window].top));
    press(c->word[word]);
    settle();
}

int bar(int i)
{
    int value = -1;
    XtVaGetValues(view3d_w(i), XmNvalue, &value, nullptr);
    return value;
}

// The bar moved as a user moves it: its callbacks run.
void move_bar(int i, int value)
{
    XmScrollBarSetValues(view3d_w(i), value, 2, 1, 10, True);
    settle();
}

// A hill over the unit square, higher towards the right, with a flat
// border, as the current set, built as the program builds it for plot
// window 1 (its extent is the unit square).
void hill_set()
{
    ASSERT_TRUE(surface_test::grid_set(41, 41, [](double x, double y) {
        const double dx = x - 0.6, dy = y - 0.5;
        return 10.0 + 50.0 * std::exp(-8 * (dx * dx + dy * dy)) + 10.0 * x;
    }));
    Ard_set_built(setpointer, 1);
    NODISPLAY = 0;
}

bool entries_sensitive(int window, bool on)
{
    for (Widget item : mainplotwindow3D[window])
        if (!item || (XtIsSensitive(item) == True) != on)
            return false;
    return true;
}

class View3DDialogTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        DORUN = 0;
        SHOW3D = Show3D{0, -1, 0, 0};
        for (int n = 0; n < 12; ++n) {
            VIEW3D[n] = View3D{};
            clear_RealComputedSurface(n);
        }
        surface_test::reset_sets();
        NODISPLAY = 0;
        forget_colours();
    }

    // Plot window 1 with the hill mapped and drawn (its computed surface
    // holds values), and the dialog opened from its menu.
    int open_on_hill()
    {
        const int n = open_plot_window();
        EXPECT_EQ(n, 1);
        hill_set();
        Ard_set_current_window(n);
        menu(n, kSurfaceItem);
        EXPECT_TRUE(pump_until([] { return window_viewable(view3d_w(V3_PREVIEW)); }));
        // The window's resampled raster, as a drawing leaves it: 60 x 50
        // values of the hill, the 3-D range still to be found.
        ComputedSurface &cs = RealComputedSurface[n];
        clear_RealComputedSurface(n);
        cs.columns = 60;
        cs.rows = 50;
        cs.values = static_cast<float *>(std::malloc(sizeof(float) * 60 * 50));
        for (int r = 0; r < 50; ++r)
            for (int c = 0; c < 60; ++c) {
                const double dx = c / 59.0 - 0.6, dy = 0.5 - r / 49.0;
                cs.values[r * 60 + c] = static_cast<float>(10.0 + 50.0 * std::exp(-8 * (dx * dx + dy * dy)) + 10.0 * c / 59.0);
            }
        cs.mapped_low = 10;
        cs.mapped_high = 70;
        cs.x_low = cs.y_low = 0;
        cs.x_high = cs.y_high = 1;
        settle();
        return n;
    }
};

}  // namespace

TEST_F(View3DDialogTest, OpensFromTheMenuOnASurfaceWithItsWidgetsAndFirstSettings)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const int n = open_plot_window();
    ASSERT_EQ(n, 1);
    // No surface and no set to map: the dialog stays closed.
    surface_test::reset_sets();
    NODISPLAY = 0;
    Ard_set_current_window(n);
    menu(n, kSurfaceItem);
    EXPECT_EQ(W_plotstate[ARD_DLG_VIEW3D].created, 0);

    // A current set is mapped into the window first.
    hill_set();
    ASSERT_FALSE(is_a_surface(n));
    menu(n, kSurfaceItem);
    EXPECT_TRUE(is_a_surface(n));
    EXPECT_EQ(xmiDef[n], Gfx[setpointer].xmin);
    ASSERT_EQ(W_plotstate[ARD_DLG_VIEW3D].shown, 1);
    ASSERT_TRUE(pump_until([] { return window_viewable(view3d_w(V3_PREVIEW)); }));
    EXPECT_STREQ(XtName(XtParent(view3d_w(V3_TOP))), "Ardeno_3D_view_shell");

    const char *F = "XmForm", *PB = "XmPushButton", *BB = "XmBulletinBoard", *TF = "XmTextField",
               *L = "XmLabel", *RC = "XmRowColumn", *SEP = "XmSeparator";
    const WidgetRow rows[59] = {
        {"Ardeno_3D_view", F, -1, nullptr},
        {"pushButton149", PB, 0, "Close"},
        {"pushButton148", PB, 0, "Apply to main window"},
        {"bulletinBoard74", BB, 0, nullptr},
        {"text209", TF, 3, nullptr},
        {"text210", TF, 3, nullptr},
        {"label326", L, 3, "Right/Left"},
        {"label328", L, 3, "Up/Down"},
        {"pushButton150", PB, 3, "Show 3D"},
        {"text211", TF, 3, nullptr},
        {"label327", L, 3, nullptr},
        {"label330", L, 3, nullptr},
        {"label329", L, 3, "Z min,max"},
        {"label331", L, 3, "Ground level"},
        {"menu1_p10", RC, 3, nullptr},
        {"menu1_p1_b25", PB, 14, "Add:"},
        {"menu1_p10_b6", PB, 14, "Surface"},
        {"menu1_p10_b10", PB, 14, "Top surface"},
        {"menu1_p10_b7", PB, 14, "Bottom surface"},
        {"menu1_p10_b4", PB, 14, "Grids"},
        {"menu1_p10_b16", PB, 14, "Top curves"},
        {"menu1_p10_b17", PB, 14, "Bottom curves"},
        {"menu1_p10_b5", SEP, 14, nullptr},
        {"menu1_p10_b8", PB, 14, "Clear all addings"},
        {"menu1_p10_b15", SEP, 14, nullptr},
        {"menu1_p10_b11", PB, 14, "Clear Surface"},
        {"menu1_p10_b12", PB, 14, "Clear top surface"},
        {"menu1_p10_b13", PB, 14, "Clear bottom surface"},
        {"menu1_p10_b14", PB, 14, "Clear grids"},
        {"menu1_p10_b18", PB, 14, "Clear top curves"},
        {"menu1_p10_b19", PB, 14, "Clear bottom curves"},
        {"menu54", RC, 3, nullptr},
        {"label333", L, 3, nullptr},
        {"bulletinBoard23", BB, 3, nullptr},
        {"text20", TF, 33, nullptr},
        {"text23", TF, 33, nullptr},
        {"menu6_p11", RC, 33, nullptr},
        {"menu6_p1_b104", PB, 36, "Red           "},
        {"menu6_p1_b105", PB, 36, "Blue"},
        {"menu6_p1_b106", PB, 36, "Magenta"},
        {"menu6_p1_b107", PB, 36, "White"},
        {"menu6_p1_b108", PB, 36, "Black"},
        {"menu6_p1_b114", PB, 36, "Green"},
        {"menu6_p1_b115", PB, 36, "Forest"},
        {"menu6_p1_b116", PB, 36, "Sienna"},
        {"menu6_p1_b117", PB, 36, "Yellow"},
        {"menu6_p1_b118", PB, 36, "Coral"},
        {"menu6_p1_b119", PB, 36, "Violet"},
        {"menu6_p1_b120", PB, 36, "Plum"},
        {"menu6_p1_b121", PB, 36, "Cyan"},
        {"menu6_p1_b122", PB, 36, "Turquoise"},
        {"menu20", RC, 33, nullptr},
        {"label332", L, 33, "Grid"},
        {"label334", L, 33, "Size"},
        {"label335", L, 33, "Thickness"},
        {"label336", L, 3, "Add:"},
        {"scrollBar2", "XmScrollBar", 0, nullptr},
        {"scrollBar3", "XmScrollBar", 0, nullptr},
        {"drawingArea1", "XmDrawingArea", 0, nullptr},
    };
    expect_widget_tree(rows, 59, view3d_w);
    EXPECT_EQ(menu_history(view3d_w(V3_ADD_MENU)), view3d_w(V3_ADD_FIRST));

    // The bars: 0..100 with a slider of 2, the highest value at the top,
    // the stretch bar left of the preview and the shift bar right of it.
    for (int b : {V3_STRETCH_BAR, V3_SHIFT_BAR}) {
        int minimum = -1, maximum = -1, slider = -1;
        unsigned char direction = 0, orientation = 0;
        XtVaGetValues(view3d_w(b), XmNminimum, &minimum, XmNmaximum, &maximum, XmNsliderSize, &slider,
                      XmNprocessingDirection, &direction, XmNorientation, &orientation, nullptr);
        EXPECT_EQ(minimum, 0);
        EXPECT_EQ(maximum, 102);
        EXPECT_EQ(slider, 2);
        EXPECT_EQ(direction, XmMAX_ON_TOP);
        EXPECT_EQ(orientation, XmVERTICAL);
    }
    Position sx = 0, px = 0, hx = 0;
    Dimension pw = 0, ph = 0;
    XtVaGetValues(view3d_w(V3_STRETCH_BAR), XmNx, &sx, nullptr);
    XtVaGetValues(view3d_w(V3_PREVIEW), XmNx, &px, XmNwidth, &pw, XmNheight, &ph, nullptr);
    XtVaGetValues(view3d_w(V3_SHIFT_BAR), XmNx, &hx, nullptr);
    EXPECT_LT(sx, px);
    EXPECT_GT(hx, px + pw - 1);
    EXPECT_GT(pw, 300);
    EXPECT_GT(ph, 250);

    // First opening on a window in 2-D.
    EXPECT_EQ(text_of(view3d_w(V3_UP_DOWN)), "30");
    EXPECT_EQ(text_of(view3d_w(V3_RIGHT_LEFT)), "30");
    EXPECT_EQ(text_of(view3d_w(V3_GRID_SIZE)), "20");
    EXPECT_EQ(text_of(view3d_w(V3_THICKNESS)), "2");
    EXPECT_EQ(menu_history(view3d_w(V3_COLOUR_MENU)), view3d_w(41));   // Black
    EXPECT_EQ(bar(V3_SHIFT_BAR), 50);
    EXPECT_EQ(bar(V3_STRETCH_BAR), 100);
    EXPECT_EQ(label_of(view3d_w(V3_ADDINGS)), "Su,");
    EXPECT_EQ(W_plotstate[ARD_DLG_VIEW3D].use_count, 1);

    // Close keeps it; the next opening pops it up again.
    press(view3d_w(V3_CLOSE));
    EXPECT_EQ(W_plotstate[ARD_DLG_VIEW3D].shown, 0);
    EXPECT_EQ(W_plotstate[ARD_DLG_VIEW3D].created, 1);
    menu(n, kSurfaceItem);
    EXPECT_EQ(W_plotstate[ARD_DLG_VIEW3D].shown, 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_VIEW3D].use_count, 2);
}

TEST_F(View3DDialogTest, MenusBarsAndFieldsEditTheWorkingSettings)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const int n = open_on_hill();
    ASSERT_EQ(n, 1);

    // The Add menu: each entry's code, in menu order.
    struct {
        int entry;
        const char *shown;
    } const adds[] = {
        {23, ""},              // Clear all addings
        {19, "Gr,"},           // Grids
        {16, "Gr,Su,"},        // Surface
        {17, "Ts,Gr,Su,"},     // Top surface
        {18, "Ts,Bs,Gr,Su,"},  // Bottom surface
        {20, "Ts,Bs,Gr,Su,Tc "},
        {21, "Ts,Bs,Gr,Su,Tc Bc "},
        {15, "Ts,Bs,Gr,Su,Tc Bc "},   // "Add:" changes nothing
        {25, "Ts,Bs,Gr,Tc Bc "},      // Clear Surface
        {26, "Bs,Gr,Tc Bc "},
        {27, "Gr,Tc Bc "},
        {28, "Tc Bc "},
        {29, "Bc "},
        {30, ""},
    };
    for (const auto &a : adds) {
        press(view3d_w(a.entry));
        EXPECT_EQ(label_of(view3d_w(V3_ADDINGS)), a.shown) << a.entry;
    }
    // Neither Grid nor Surface: the next opening sets Surface again.
    menu(n, kSurfaceItem);
    EXPECT_EQ(label_of(view3d_w(V3_ADDINGS)), "Su,");

    // The colour menu stores the colour code less one: White is 16.
    const int stored[14] = {0, 1, 2, 16, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int i = 0; i < 14; ++i) {
        press(view3d_w(V3_COLOUR_FIRST + i));
        EXPECT_EQ(proj_cos.grid_color, stored[i]) << i;
    }

    move_bar(V3_SHIFT_BAR, 0);
    EXPECT_FLOAT_EQ(proj_cos.shift, -1.5f);
    move_bar(V3_SHIFT_BAR, 100);
    EXPECT_FLOAT_EQ(proj_cos.shift, 1.5f);
    move_bar(V3_STRETCH_BAR, 1);
    EXPECT_FLOAT_EQ(proj_cos.stretch, 0.02f);
    move_bar(V3_STRETCH_BAR, 0);
    EXPECT_FLOAT_EQ(proj_cos.stretch, 0.02f);
    move_bar(V3_STRETCH_BAR, 50);
    EXPECT_FLOAT_EQ(proj_cos.stretch, 1.0f);

    // Fields read back at the next preview: out-of-range sizes and empty
    // angles take their defaults, the bars show the settings again.
    struct {
        const char *size, *thickness, *up_down;
        int want_size, want_thickness;
        const char *want_up_down;
    } const fields[] = {
        {"0", "0", "", 20, 2, "30"},
        {"501", "-4", "abc", 20, 2, "30"},
        {"500", "7", "200", 500, 7, "-160"},
        {"1", "1", "-45", 1, 1, "-45"},
        {"x", "y", "45", 1, 1, "45"},   // unparsable sizes leave the last ones
    };
    for (const auto &f : fields) {
        type(view3d_w(V3_GRID_SIZE), f.size);
        type(view3d_w(V3_THICKNESS), f.thickness);
        type(view3d_w(V3_UP_DOWN), f.up_down);
        press(view3d_w(V3_SHOW));
        EXPECT_EQ(text_of(view3d_w(V3_GRID_SIZE)), std::to_string(f.want_size)) << f.size;
        EXPECT_EQ(text_of(view3d_w(V3_THICKNESS)), std::to_string(f.want_thickness)) << f.thickness;
        EXPECT_EQ(text_of(view3d_w(V3_UP_DOWN)), f.want_up_down) << f.up_down;
    }
    EXPECT_EQ(bar(V3_STRETCH_BAR), 50);
    EXPECT_EQ(bar(V3_SHIFT_BAR), 100);

    // The ground level is clamped into the value range, shown in the labels.
    const ComputedSurface &cs = RealComputedSurface[n];
    char low[32], high[32];
    std::snprintf(low, sizeof low, "%g", cs.value_low);
    std::snprintf(high, sizeof high, "%g", cs.value_high);
    EXPECT_EQ(label_of(view3d_w(V3_VALUE_LOW)), low);
    EXPECT_EQ(label_of(view3d_w(V3_VALUE_HIGH)), high);
    type(view3d_w(V3_GROUND), "-1e30");
    press(view3d_w(V3_SHOW));
    EXPECT_EQ(text_of(view3d_w(V3_GROUND)), low);
    type(view3d_w(V3_GROUND), "nan");
    press(view3d_w(V3_SHOW));
    EXPECT_FLOAT_EQ(proj_cos.ground, (cs.value_low + cs.value_high) / 2);
}

TEST_F(View3DDialogTest, ShowPaintsThePreviewOnceAtATime)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const int n = open_on_hill();
    ASSERT_EQ(n, 1);
    press(view3d_w(23));   // Clear all addings
    press(view3d_w(19));   // Grids
    press(view3d_w(16));   // Surface
    press(view3d_w(18));   // Bottom surface
    press(view3d_w(V3_COLOUR_FIRST + 1));   // Blue grid

    // While a preview or an Apply runs, Show does nothing.
    DORUN = 1;
    press(view3d_w(V3_SHOW));
    EXPECT_EQ(SHOW3D.pixmap, 0u);
    DORUN = 0;
    press(view3d_w(V3_SHOW));
    EXPECT_EQ(DORUN, 0);
    ASSERT_NE(SHOW3D.pixmap, 0u);
    EXPECT_EQ(SHOW3D.window, n);
    settle();
    const Image preview = grab_window(view3d_w(V3_PREVIEW));
    EXPECT_EQ(preview.width, SHOW3D.width);
    EXPECT_EQ(preview.height, SHOW3D.height);
    EXPECT_EQ(check_golden(preview, "view3d_dialog_preview"), "");
    // The grid, in blue, lies on the surface.
    long blue = 0;
    for (int y = 0; y < preview.height; ++y)
        for (int x = 0; x < preview.width; ++x) {
            const uint8_t *p = preview.at(x, y);
            blue += p[0] == 0 && p[1] == 0 && p[2] == 255;
        }
    EXPECT_GT(blue, 200);

    // An exposure copies the picture again.
    XClearArea(display, XtWindow(view3d_w(V3_PREVIEW)), 0, 0, 0, 0, True);
    settle();
    EXPECT_EQ(compare_images(grab_window(view3d_w(V3_PREVIEW)), preview, 0).differing, 0);

    // The window is left as it was.
    EXPECT_EQ(VIEW3D[n].on, 0);
}

TEST_F(View3DDialogTest, ApplyTurnsTheWindow3DAndClearUndoesIt)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const int n = open_on_hill();
    ASSERT_EQ(n, 1);
    EXPECT_TRUE(entries_sensitive(n, true));

    // A Z range outside the values is reset to them.
    GRAPH[n].zmin = 1000;
    GRAPH[n].zmax = 2000;
    type(view3d_w(V3_UP_DOWN), "40");
    type(view3d_w(V3_RIGHT_LEFT), "-60");
    press(view3d_w(19));   // Grids
    press(view3d_w(V3_APPLY));
    settle();
    const View3D &v = VIEW3D[n];
    EXPECT_EQ(v.on, 1);
    EXPECT_FLOAT_EQ(v.up_down, 40);
    EXPECT_FLOAT_EQ(v.right_left, -60);
    EXPECT_EQ(v.adding[2], 1);
    EXPECT_EQ(v.adding[3], 1);
    const ComputedSurface &cs = RealComputedSurface[n];
    EXPECT_FLOAT_EQ(GRAPH[n].zmin, cs.value_low);
    EXPECT_FLOAT_EQ(GRAPH[n].zmax, cs.value_high);
    EXPECT_LT(cs.value_low, cs.value_high);
    EXPECT_TRUE(entries_sensitive(n, false));
    // The grid is a curve of the window now.
    bool grid = false;
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        grid = grid || (GRAPH[n].exist[c] && GRAPH[n].curve_type[c] == CURVE_DATA3D);
    EXPECT_TRUE(grid);

    // In the next print.
    TempDir dir;
    const std::string ps = window1_postscript(dir);
    const std::string path = dir.file("view3d.ps");
    {
        std::ofstream out(path);
        out << ps;
    }
    EXPECT_TRUE(gs_valid(path));
    const auto page = gs_render(path);
    ASSERT_TRUE(page);
    EXPECT_GT(ink_pixels(*page), 5000);

    // A Z range inside the values is kept.
    GRAPH[n].zmin = cs.value_low + 1;
    GRAPH[n].zmax = cs.value_high - 1;
    press(view3d_w(V3_APPLY));
    EXPECT_FLOAT_EQ(GRAPH[n].zmin, cs.value_low + 1);

    // Reopened on the 3-D window after the dialog was destroyed: the
    // window's view, but thickness 2.
    VIEW3D[n].grid_thickness = 6;
    XtDestroyWidget(XtParent(view3d_w(V3_TOP)));
    settle();
    EXPECT_EQ(W_plotstate[ARD_DLG_VIEW3D].created, 0);
    menu(n, kSurfaceItem);
    ASSERT_EQ(W_plotstate[ARD_DLG_VIEW3D].shown, 1);
    EXPECT_EQ(text_of(view3d_w(V3_UP_DOWN)), "40");
    EXPECT_EQ(text_of(view3d_w(V3_RIGHT_LEFT)), "-60");
    EXPECT_EQ(text_of(view3d_w(V3_THICKNESS)), "2");
    EXPECT_EQ(label_of(view3d_w(V3_ADDINGS)), "Gr,Su,");

    // "Surface perpective clear": 2-D again, the entries sensitive.
    menu(n, kClearItem);
    EXPECT_EQ(VIEW3D[n].on, 0);
    EXPECT_TRUE(entries_sensitive(n, true));
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        EXPECT_FALSE(GRAPH[n].exist[c] && is3dtype(GRAPH[n].curve_type[c])) << c;
}

TEST_F(View3DDialogTest, WorksOnAnEightBitScreen)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(8);
    const int n = open_on_hill();
    ASSERT_EQ(n, 1);
    press(view3d_w(V3_SHOW));
    ASSERT_NE(SHOW3D.pixmap, 0u);
    settle();
    // The preview shows the surface: more than one colour.
    XImage *img = XGetImage(display, XtWindow(view3d_w(V3_PREVIEW)), 0, 0, static_cast<unsigned>(SHOW3D.width),
                            static_cast<unsigned>(SHOW3D.height), AllPlanes, ZPixmap);
    ASSERT_NE(img, nullptr);
    std::set<unsigned long> pixels;
    for (int y = 0; y < SHOW3D.height; y += 3)
        for (int x = 0; x < SHOW3D.width; x += 3)
            pixels.insert(XGetPixel(img, x, y));
    XDestroyImage(img);
    EXPECT_GT(pixels.size(), 10u);
    press(view3d_w(V3_APPLY));
    EXPECT_EQ(VIEW3D[n].on, 1);
    EXPECT_TRUE(entries_sensitive(n, false));
    Plot_surface3Dclear(mainplotwindow[n].drawing_area);
    EXPECT_TRUE(entries_sensitive(n, true));
}

namespace {

// The part of window n's drawing area that its surface picture covers, as
// the screen shows it.
Image picture_on_screen(int n)
{
    const Image all = grab_window(mainplotwindow[n].drawing_area);
    const SurfaceMapping &m = GRAPH[n].mapping;
    Image out;
    if (m.img_left < 0 || m.img_top < 0 || m.img_left + m.img_width > all.width ||
        m.img_top + m.img_height > all.height || m.img_width <= 0 || m.img_height <= 0)
        return out;
    out.width = m.img_width;
    out.height = m.img_height;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const uint8_t *p = all.at(m.img_left + x, m.img_top + y);
            out.rgb.insert(out.rgb.end(), p, p + 3);
        }
    return out;
}

bool white(const uint8_t *p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

}  // namespace

// After Apply the window on the screen shows the surface in 3-D: the flat
// raster that filled the plot area gives way to the projected hill, with
// White around it, and the hill's top shows where the projection puts it.
// Clearing the 3-D view brings the flat raster back.
TEST_F(View3DDialogTest, ApplyShowsThePictureOnTheScreen)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const int n = open_on_hill();
    ASSERT_EQ(n, 1);
    press(view3d_w(23));   // Clear all addings
    press(view3d_w(16));   // Surface alone: no grid over it
    // Nothing of the dialog covers the window.
    press(view3d_w(V3_CLOSE));
    xplot_redrawindow(n);
    settle();
    const Image flat = picture_on_screen(n);
    ASSERT_GT(flat.width, 100);

    Ardeno_apply_3D();
    settle();
    ASSERT_EQ(VIEW3D[n].on, 1);
    const Image shown = picture_on_screen(n);
    ASSERT_GT(shown.width, 100);
    EXPECT_EQ(shown.width, flat.width);
    EXPECT_EQ(shown.height, flat.height);

    // The flat raster filled the area; the top rows of the 3-D picture lie
    // above the projected box and stay White.
    const auto white_share = [](const Image &img, int rows) {
        long count = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < img.width; ++x)
                count += white(img.at(x, y));
        return static_cast<double>(count) / (static_cast<double>(rows) * img.width);
    };
    const auto band = [](const Image &img) {
        Image out;
        out.width = img.width;
        out.height = img.height / 8;
        const size_t from = static_cast<size_t>(img.height / 10) * img.width * 3;
        out.rgb.assign(img.rgb.begin() + static_cast<long>(from),
                       img.rgb.begin() + static_cast<long>(from + static_cast<size_t>(out.height) * out.width * 3));
        return out;
    };
    EXPECT_LT(white_share(flat, flat.height), 0.25);
    EXPECT_LT(white_share(band(flat), flat.height / 8), 0.15);
    EXPECT_GT(white_share(band(shown), shown.height / 8), 0.95);

    // The top of the hill (x 0.6, y 0.5 of the unit square: the normalised
    // point (0.2, 0) at height 1) shows where the projection puts it, in
    // the colour the flat raster gives the top, with nothing above it.
    // (grid lines cross the flat raster: the first colour of a small square
    // at the top that is not Black)
    const uint8_t *top = nullptr;
    for (int d = 0; d < 8 && !top; ++d) {
        const uint8_t *q = flat.at(flat.width * 6 / 10 + d, flat.height / 2 + d);
        if (q[0] || q[1] || q[2])
            top = q;
    }
    ASSERT_NE(top, nullptr);
    int column = -1, row = -1;
    ASSERT_TRUE(proj_trd(0.2, 0.0, 1.0, &column, &row, &VIEW3D[n]));
    ASSERT_LT(row, shown.height - 4);
    ASSERT_GE(row, 8);
    const auto near = [](const uint8_t *a, const uint8_t *b) {
        return std::abs(a[0] - b[0]) <= 40 && std::abs(a[1] - b[1]) <= 40 && std::abs(a[2] - b[2]) <= 40;
    };
    bool found = false;
    for (int dy = 0; dy <= 3 && !found; ++dy)
        found = near(shown.at(column, row + dy), top);
    const uint8_t *p = shown.at(column, row);
    EXPECT_TRUE(found) << column << "," << row << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2])
                       << " top " << int(top[0]) << " " << int(top[1]) << " " << int(top[2]);
    for (int y = 0; y < row - 6; ++y)
        EXPECT_TRUE(white(shown.at(column, y))) << "row " << y;

    // "Surface perpective clear" gives the window its flat picture back at
    // once: the picture kept from the 3-D view is not shown again.
    menu(n, kClearItem);
    EXPECT_EQ(VIEW3D[n].on, 0);
    const Image cleared = picture_on_screen(n);
    ASSERT_EQ(cleared.width, flat.width);
    ASSERT_EQ(cleared.height, flat.height);
    long differ = 0;
    for (int y = 0; y < flat.height; ++y)
        for (int x = 0; x < flat.width; ++x)
            differ += !std::equal(flat.at(x, y), flat.at(x, y) + 3, cleared.at(x, y));
    EXPECT_EQ(differ, 0) << "of " << flat.width * flat.height << " pixels";
}

// A window that shows only the contours of a surface (attached by the
// contour Apply, its image not mapped) shows no surface: the current set
// is mapped into it first, and without a set to map the dialog stays
// closed instead of opening on no values.
TEST_F(View3DDialogTest, AWindowShowingOnlyContoursShowsNoSurface)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const int n = open_plot_window();
    ASSERT_EQ(n, 1);
    hill_set();
    Ard_set_current_window(n);
    Plot_contoursendimageback();
    xplot_redrawindow(n);
    settle();
    ASSERT_TRUE(is_a_surface(n));
    ASSERT_FALSE(is_a_domap(n));

    Tria[setpointer].in_use = 0;   // nothing to map
    menu(n, kSurfaceItem);
    EXPECT_EQ(W_plotstate[ARD_DLG_VIEW3D].created, 0);
    EXPECT_FALSE(is_a_domap(n));

    Tria[setpointer].in_use = 1;
    menu(n, kSurfaceItem);
    EXPECT_TRUE(is_a_domap(n));
    ASSERT_EQ(W_plotstate[ARD_DLG_VIEW3D].shown, 1);
    const double low = std::strtod(label_of(view3d_w(V3_VALUE_LOW)).c_str(), nullptr);
    const double high = std::strtod(label_of(view3d_w(V3_VALUE_HIGH)).c_str(), nullptr);
    EXPECT_GT(low, 5);
    EXPECT_LT(high, 100);
    EXPECT_LT(low, high);
}
