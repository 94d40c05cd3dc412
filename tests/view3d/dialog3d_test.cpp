// The 3-D view dialog's logic: openings, the extras list, the colour menu,
// the bars, the fields read back and the busy guard.
#include "view3d/dialog3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Clears the whole struct, the adding switches included, so a test states just the fields it
// depends on.
View3D blank()
{
    View3D v;
    std::memset(&v, 0, sizeof v);
    return v;
}

TEST(Dialog3D, FirstOpeningIn2DTakesTheDefaults)
{
    View3D work = blank();
    // The thickness of 7 and the switch at index 4 are leftovers the first opening has to replace:
    // 2 and a list of "Su," alone must come out.
    work.grid_thickness = 7;
    work.adding[4] = 1;
    dialog3d_first_open(work, nullptr);
    dialog3d_every_open(work);
    EXPECT_EQ(work.up_down, 30.0f);
    EXPECT_EQ(work.right_left, 30.0f);
    EXPECT_EQ(work.shift, 0.0f);
    EXPECT_EQ(work.stretch, 2.0f);
    EXPECT_EQ(work.grid_size, 20);
    EXPECT_EQ(work.grid_thickness, 2);
    EXPECT_EQ(work.grid_color, 3);   // Black
    EXPECT_EQ(dialog3d_colour_entry(work.grid_color), 4);
    EXPECT_EQ(dialog3d_adding_text(work.adding), "Su,");
    EXPECT_EQ(dialog3d_bar_of_stretch(work.stretch), 100);
    EXPECT_EQ(dialog3d_bar_of_shift(work.shift), 50);
}

TEST(Dialog3D, FirstOpeningIn3DTakesTheWindowsViewButNotItsThickness)
{
    View3D window = blank();
    window.on = 1;
    window.up_down = -45.0f;
    window.right_left = 120.0f;
    window.grid_color = 16;
    window.grid_size = 35;
    window.grid_thickness = 5;
    window.shift = 0.5f;
    window.stretch = 1.0f;
    window.adding[2] = 1;   // Grid alone: Surface stays off
    View3D work = blank();
    dialog3d_first_open(work, &window);
    dialog3d_every_open(work);
    EXPECT_EQ(work.up_down, -45.0f);
    EXPECT_EQ(work.right_left, 120.0f);
    EXPECT_EQ(work.grid_color, 16);
    EXPECT_EQ(work.grid_size, 35);
    EXPECT_EQ(work.grid_thickness, 2);
    EXPECT_EQ(dialog3d_adding_text(work.adding), "Gr,");

    window.on = 0;   // a window in 2-D gives the defaults
    // work still holds the angles and grid of the 3-D window here, so the defaults have to
    // overwrite them.
    dialog3d_first_open(work, &window);
    EXPECT_EQ(work.right_left, 30.0f);
    EXPECT_EQ(work.grid_size, 20);
}

TEST(Dialog3D, AddMenuCodes)
{
    View3D work = blank();
    dialog3d_addings(work, 2);
    dialog3d_addings(work, 3);
    EXPECT_EQ(dialog3d_adding_text(work.adding), "Gr,Su,");
    // These switches go on after Grid and Surface, yet "Ts,Bs," comes first below: the text
    // follows the order of the switches, not of the calls.
    for (int code : {0, 1, 4, 5})
        dialog3d_addings(work, code);
    EXPECT_EQ(dialog3d_adding_text(work.adding), "Ts,Bs,Gr,Su,Tc Bc ");
    // The off codes run in another order than the on codes: Grid is 2 on and 23 off, Surface 3 on
    // and 20 off.
    dialog3d_addings(work, 20);   // Surface off
    dialog3d_addings(work, 23);   // Grid off
    EXPECT_EQ(dialog3d_adding_text(work.adding), "Ts,Bs,Tc Bc ");
    // Codes without a menu action must leave the switches as they are; 87 and 89 flank 88, which
    // clears the whole list.
    for (int code : {-1, 8, 19, 26, 87, 89, 1000})
        dialog3d_addings(work, code);
    EXPECT_EQ(dialog3d_adding_text(work.adding), "Ts,Bs,Tc Bc ");
    dialog3d_addings(work, 88);
    EXPECT_EQ(dialog3d_adding_text(work.adding), "");
}

TEST(Dialog3D, ColourMenu)
{
    EXPECT_EQ(dialog3d_grid_colour(17), 16);   // "White"
    EXPECT_EQ(dialog3d_grid_colour(1), 0);     // "Red"
    // The lookup does not simply invert the menu: entry 17 stores colour 16, but colour 16 is
    // found at entry 3.
    EXPECT_EQ(dialog3d_colour_entry(16), 3);
    EXPECT_EQ(dialog3d_colour_entry(12), 13);
    for (int colour : {-1, 13, 14, 15, 17, 1000})
        EXPECT_EQ(dialog3d_colour_entry(colour), -1) << colour;
}

TEST(Dialog3D, Bars)
{
    EXPECT_DOUBLE_EQ(dialog3d_shift_of_bar(0), -1.5);
    EXPECT_DOUBLE_EQ(dialog3d_shift_of_bar(50), 0.0);
    EXPECT_DOUBLE_EQ(dialog3d_shift_of_bar(100), 1.5);
    EXPECT_DOUBLE_EQ(dialog3d_stretch_of_bar(0), 0.02);
    // Bar 0 shares the 0.02 of bar 1, so the lowest position does not squash the surface to zero
    // height.
    EXPECT_DOUBLE_EQ(dialog3d_stretch_of_bar(1), 0.02);
    EXPECT_DOUBLE_EQ(dialog3d_stretch_of_bar(100), 2.0);
    // Each position must survive the round trip, otherwise a bar set from its stored shift would
    // creep.
    for (int bar = 0; bar <= 100; ++bar)
        EXPECT_EQ(dialog3d_bar_of_shift(dialog3d_shift_of_bar(bar)), bar);
    // Converting an out-of-range double or a NaN to int is undefined in C++, so the limits have to
    // be applied before the conversion.
    EXPECT_EQ(dialog3d_bar_of_stretch(1e30), 100);
    EXPECT_EQ(dialog3d_bar_of_shift(-1e30), 0);
    EXPECT_EQ(dialog3d_bar_of_stretch(std::nan("")), 0);
}

TEST(Dialog3D, FieldsReadBack)
{
    // The texts run up_down, right_left, grid_size, thickness, ground, whereas the expected
    // numbers put ground before the two sizes.
    struct Case {
        Fields3D fields;
        bool flat;
        double up_down, right_left, ground;
        int grid_size, thickness;
    };
    // Unreadable angles become 30 and an empty ground -8421. A readable size out of range takes
    // its default (501 gives 20, -4 gives 2), while an unreadable one keeps what work held. The
    // flat flag overrides the ground text "7".
    const Case cases[] = {
        {{"45", "-60", "10", "3", "1.5"}, false, 45, -60, 1.5, 10, 3},
        {{"", "abc", "0", "0", ""}, false, 30, 30, -8421, 20, 2},
        {{"10", "20", "501", "-4", "7"}, false, 10, 20, 7, 20, 2},
        {{"10", "20", "500", "1", "7"}, true, 10, 20, -8421, 500, 1},
        {{"10", "20", "x", "y", "7"}, false, 10, 20, 7, 12, 4},
    };
    for (const Case &c : cases) {
        View3D work = blank();
        // 12 and 4 differ from the defaults 20 and 2, which lets the last case tell a kept size
        // from a defaulted one.
        work.grid_size = 12;
        work.grid_thickness = 4;
        const Read3D read = dialog3d_read_fields(work, c.fields, c.flat);
        EXPECT_EQ(read.up_down, c.up_down) << c.fields.up_down;
        EXPECT_EQ(read.right_left, c.right_left) << c.fields.right_left;
        EXPECT_EQ(read.ground, c.ground) << c.fields.ground;
        EXPECT_EQ(read.clear_ground, c.flat);
        EXPECT_EQ(work.grid_size, c.grid_size) << c.fields.grid_size;
        EXPECT_EQ(work.grid_thickness, c.thickness) << c.fields.thickness;
    }
}

TEST(Dialog3D, LoadingAnotherWindowKeepsChosenExtras)
{
    View3D window = blank();
    window.on = 1;
    window.shift = 1.0f;
    window.grid_thickness = 6;
    window.grid_color = 9;
    window.adding[0] = 1;
    View3D work = blank();
    work.grid_color = 3;
    dialog3d_load_window(work, window);
    EXPECT_EQ(work.shift, 1.0f);
    EXPECT_EQ(work.grid_thickness, 6);
    EXPECT_EQ(work.grid_color, 3);
    EXPECT_EQ(dialog3d_adding_text(work.adding), "Ts,");
    // work already has an extra, so the second load must not bring in the window's switch 5.
    window.adding[0] = 0;
    window.adding[5] = 1;
    dialog3d_load_window(work, window);
    EXPECT_EQ(dialog3d_adding_text(work.adding), "Ts,");
}

TEST(Dialog3D, SecondPressWhileBusyDoesNothing)
{
    int busy = 0;
    int runs = 0;
    // Starts true so that the false seen later can come only from the refused inner call.
    bool inner = true;
    EXPECT_TRUE(dialog3d_guarded(busy, [&] {
        ++runs;
        EXPECT_EQ(busy, 1);
        inner = dialog3d_guarded(busy, [&] { ++runs; });
    }));
    EXPECT_FALSE(inner);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(busy, 0);
}

}  // namespace
