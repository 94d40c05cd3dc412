// Device interface: plot-space <-> device conversions, device defaults,
// the recording device, and the extra-axis margins of the layout table.
#include "window_fixture.h"

#include "draw/device.h"
#include "print/print_mode.h"
#include "support/recording_device.h"

#include <cstdlib>

using ardeno_test::RecordingDevice;

namespace {

// Plot area (100, 50) - (500, 450), plot space 0..400 on X and 0..40 on Y.
LocalWindow target()
{
    LocalWindow L;
    L.left = 100;
    L.top = 50;
    L.right = 500;
    L.bottom = 450;
    L.ps_low_x = 0;
    L.ps_high_x = 400;
    L.ps_low_y = 0;
    L.ps_high_y = 40;
    // Units are plot-space values per pixel, and must agree with the borders: 400 / (500 - 100) =
    // 1 on X and 40 / (450 - 50) = 0.1 on Y.
    L.x_units = 1.0f;
    L.y_units = 0.1f;
    return L;
}

}  // namespace

// Results round to the nearest pixel and stop at the plot area's border. On X, 10.4 gives 110.4,
// so 110, and 10.5 gives 110.5, so 111. Y runs downwards from the bottom: 0.04 is 0.4 pixel,
// 449.6, so 450, while 0.06 gives 449.4, so 449. The values of 1e30 would not fit an int, so the
// limit has to apply before the conversion to int.
TEST(DeviceConversion, ClampsExactlyAtTheBorder)
{
    const LocalWindow L = target();
    struct Case {
        float v;
        int x;
    } xs[] = {{0, 100}, {400, 500}, {-0.001f, 100}, {400.001f, 500}, {-1e30f, 100},
              {1e30f, 500}, {10.4f, 110}, {10.5f, 111}, {399.6f, 500}};
    for (const Case &c : xs)
        EXPECT_EQ(plot_to_device_x(&L, c.v), c.x) << c.v;
    struct CaseY {
        float v;
        int y;
    } ys[] = {{0, 450}, {40, 50}, {-5, 450}, {45, 50}, {20, 250}, {0.04f, 450}, {0.06f, 449}};
    for (const CaseY &c : ys)
        EXPECT_EQ(plot_to_device_y(&L, c.v), c.y) << c.v;
}

// The inverse mapping multiplies the pixel distance by the units: (350 - 100) * 1 = 250 on X. Y
// counts up from the bottom border, so the top pixel 50 gives (450 - 50) * 0.1 = 40.
TEST(DeviceConversion, DeviceToPlotSpace)
{
    const LocalWindow L = target();
    EXPECT_FLOAT_EQ(device_to_plot_x(&L, 100), 0.0f);
    EXPECT_FLOAT_EQ(device_to_plot_x(&L, 350), 250.0f);
    EXPECT_FLOAT_EQ(device_to_plot_y(&L, 50), 40.0f);
    EXPECT_FLOAT_EQ(device_to_plot_y(&L, 450), 0.0f);
}

// With units of zero the division yields NaN for 0 and infinity for 5, and converting either to
// int is undefined in C++. The conversion must still return a pixel that does not pass the left or
// the bottom border.
TEST(DeviceConversion, NoScaleYetStaysInRange)
{
    LocalWindow L = target();
    L.x_units = 0;
    L.y_units = 0;
    EXPECT_EQ(plot_to_device_x(&L, 0), 100);   // 0 / 0
    int x = plot_to_device_x(&L, 5);
    EXPECT_GE(x, 100);
    int y = plot_to_device_y(&L, 5);
    EXPECT_LE(y, 450);
}

// A record given only its area size must have callable seg, text, dot and image members, so
// drawing code need not test them for null. The end member is the exception: it stays null, and a
// caller has to check it.
TEST(DeviceInfoRecord, DefaultsDrawNothingAndHaveNoEnd)
{
    DeviceInfo dev{.area_width = 10, .area_height = 20};
    EXPECT_EQ(dev.end, nullptr);
    EXPECT_EQ(dev.max_segments, 1000);
    int seg[4] = {0, 0, 1, 1};
    dev.seg(dev.user, 1, seg, 1, SEG_FRAME, 0, 3, 0);
    dev.text(dev.user, 0, 0, "x", JUST_CENTER, TEXT_AXIS, 0, 1, 1, 3);
    dev.dot(dev.user, 0, 0, DOT_MARK, 5, 3, 3);
    // The raster must come from malloc because the image call takes it over; the test does not
    // free it itself.
    auto *data = static_cast<uint16_t *>(std::malloc(4 * sizeof(uint16_t)));
    dev.image(dev.user, 0, 0, 2, 2, 2, 2, data, nullptr, nullptr, nullptr, 0, nullptr,
              ARD_MISSING, 2);   // the raster is released
    EXPECT_EQ(pixcolor[0], pixcolordef[0]);
    EXPECT_EQ(pixcolor[17], 5);
    EXPECT_EQ(TYPE_PS, 2);
    EXPECT_EQ(PLOT_SETTING_OPEN, 1);
}

// A device that is not the screen's has no drawable cell: its user state is
// the device's own and the cell calls leave it alone.
TEST(DeviceInfoRecord, OnlyAScreenDeviceHasADrawableCell)
{
    // An int on the stack shows a wrong access quickly: writing an unsigned long through it would
    // change the value, and deleting it would be invalid.
    int own = 7;
    DeviceInfo dev{.user = &own};
    EXPECT_FALSE(dev.screen);
    set_X_drawable(&dev, 0x99);
    EXPECT_EQ(own, 7);
    release_X(&dev);   // not freed: not a cell
    EXPECT_EQ(dev.user, nullptr);
    EXPECT_EQ(X_drawable(&dev), 0u);

    // The cell is allocated with new because release_X frees it when the screen flag is set.
    DeviceInfo screen{.user = new unsigned long(0x1234), .screen = true};
    EXPECT_EQ(X_drawable(&screen), 0x1234u);
    set_X_drawable(&screen, 0x99);
    EXPECT_EQ(X_drawable(&screen), 0x99u);
    release_X(&screen);   // the cell is freed (the leak check sees it otherwise)
    EXPECT_EQ(screen.user, nullptr);
}

// Each segment is four ints, x1 y1 x2 y2, so eight values make two segments in one line. Control
// bytes and quotes in a text are logged as three-digit octal escapes, which leaves the closing
// quote unambiguous. The image line carries the sum of the raster, here 1 + 2 + 3 + 4 = 10,
// instead of its values.
TEST(RecordingDeviceLog, OneLinePerCall)
{
    RecordingDevice rec(800, 600);
    DeviceInfo &d = rec.info;
    EXPECT_EQ(d.area_width, 800);
    EXPECT_EQ(d.user, &rec);
    int segs[] = {10, 20, 30, 40, 30, 40, 50, 60};
    d.seg(d.user, 2, segs, 1, SEG_DATA, 0, 3, 0);
    d.text(d.user, 10, 20, "a\001b\"", JUST_CENTER_TOP, TEXT_AXIS, 90.0, 1.5, 1.0, 4);
    d.dot(d.user, 5, 6, DOT_MARK, 9, 1, 3);
    auto *data = static_cast<uint16_t *>(std::malloc(4 * sizeof(uint16_t)));
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<uint16_t>(i + 1);
    d.image(d.user, 1, 2, 2, 2, 20, 20, data, nullptr, nullptr, nullptr, 0, nullptr,
            ARD_MISSING, 2);
    // ASSERT, because the next line calls through this pointer.
    ASSERT_NE(d.end, nullptr);
    d.end(d.user, 1);
    EXPECT_EQ(rec.log(),
              "seg n=2 width=1 style=2 line=0 color=3 join=0 (10,20)-(30,40) (30,40)-(50,60)\n"
              "text (10,20) just=3 style=0 angle=90 wf=1.5 hf=1 color=4 \"a\\001b\\042\"\n"
              "dot (5,6) style=2 mark=9 color=1 size=3\n"
              "image x=1 y=2 w=2 h=2 dw=20 dh=20 kind=2 sum=10\n"
              "end copies=1\n");
    rec.clear();
    EXPECT_TRUE(rec.calls().empty());

    RecordingDevice screen(100, 100, false);
    EXPECT_EQ(screen.info.end, nullptr);
}

using ExtraAxes = WindowTest;

TEST_F(ExtraAxes, InitialLayoutOfThisProgram)
{
    EXPECT_EQ(X_pos[0], 580.0f);   // the stand-alone program's table
    EXPECT_EQ(X_pos[1], 80.0f);
    EXPECT_EQ(X_pos[2], 10.0f);
    EXPECT_EQ(X_pos[3], 60.0f);
    EXPECT_EQ(X_pos[4], 60.0f);
}

TEST_F(ExtraAxes, SideFlagsSetTheMargins)
{
    // switch_axis takes no window argument, so the current window decides which annotations count.
    Ard_set_current_window(2);
    GraphWindow &g = GRAPH[2];
    // For an axis annotation the size field, the seventh value, holds the index of its patch: 5
    // here, then 6 and 7 for the next two. The side is read from that patch.
    g.annot[7] = Annotation{ANNOT_AXIS, 2, 3, 0, 1, 0, 5, nullptr, 0, 0, 1, 1};
    g.patch[5].side = 0;   // right
    g.annot[8] = Annotation{25, 2, 3, 0, 1, 0, 6, nullptr, 0, 0, 1, 1};
    g.patch[6].side = 1;   // top
    g.annot[9] = Annotation{15, 4, 3, 0, 1, 0, 7, nullptr, 0, 0, 1, 1};
    g.patch[7].side = 3;   // left, but made for window 4
    switch_axis();
    EXPECT_EQ(ax_r, 1);
    EXPECT_EQ(ax_t, 1);
    EXPECT_EQ(ax_l, 0);
    EXPECT_EQ(ax_b, 0);
    // With axes on the right and the top, entry 2 grows from 10 to 50 and entry 3 from 60 to 90,
    // while the reference size in entry 0 stays.
    EXPECT_EQ(X_pos[2], 50.0f);
    EXPECT_EQ(X_pos[3], 90.0f);
    EXPECT_EQ(X_pos[0], 580.0f);

    // Only the annotations are freed and the patches keep their sides, so a patch without its
    // annotation must not reserve a margin. The margins return to their initial values rather than
    // adding up over calls.
    g.annot[7].kind = ARD_FREE;
    g.annot[8].kind = ARD_FREE;
    switch_axis();
    EXPECT_EQ(ax_r, 0);
    EXPECT_EQ(X_pos[2], 10.0f);
    EXPECT_EQ(X_pos[3], 60.0f);
}
