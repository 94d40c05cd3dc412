// The icon of a saved plot on a real plot window: the stamp made from the
// window's picture shows its curves in their colours, where the window
// shows them.
#include "toolkit_session.h"

#include "app/colour_setup.h"
#include "app/plot_window.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/setters.h"
#include "draw/stack_colors.h"
#include "draw/windows.h"
#include "xdevice/xfonts.h"
#include "project/plot_file.h"
#include "xdevice/screen_redraw.h"

#include <X11/Xutil.h>
#include <Xm/Xm.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

using namespace ardeno_test;

namespace {

constexpr int kSide = 150;

struct Icon {
    int width = 0, height = 0;
    std::array<uint8_t, 768> palette{};
    std::vector<uint8_t> pixels;
};

int32_t le32(const std::vector<uint8_t> &b, size_t at)
{
    return static_cast<int32_t>(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                uint32_t(b[at + 3]) << 24);
}

// The icon block of an encoded plot file: after the header word, two
// words, the red, green and blue tables, width, height and the indices.
Icon icon_of(const std::vector<uint8_t> &file)
{
    Icon icon;
    size_t at = 4 + 8;
    if (file.size() < at + 768 + 8)
        return icon;
    std::copy(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + 768), icon.palette.begin());
    at += 768;
    icon.width = le32(file, at);
    icon.height = le32(file, at + 4);
    at += 8;
    const size_t n = static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height);
    if (icon.width > 0 && icon.height > 0 && file.size() >= at + n)
        icon.pixels.assign(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + n));
    return icon;
}

// Opens plot window 1 with a red curve across the upper part of the plot
// and a blue one across the lower part, drawn once.
void open_window_with_two_curves()
{
    Plot_load_fonts();
    init_stack_test_colors();
    ASSERT_EQ(main_plot_sub(1), 1);
    const Window area = XtWindow(mainplotwindow[1].drawing_area);
    XtVaSetValues(XtParent(mainplotwindow[1].top), XmNwidth, static_cast<Dimension>(500), XmNheight,
                  static_cast<Dimension>(420), nullptr);
    ASSERT_TRUE(pump_until([&] {
        XWindowAttributes a{};
        return XGetWindowAttributes(display, area, &a) && a.map_state == IsViewable && a.width >= 480;
    }));
    settle();
    const float x[] = {0, 5, 10}, high[] = {15, 15, 15}, low[] = {5, 5, 5};
    fill_data(1, x, high, 3, 0, CURVE_DATA);
    fill_data(1, x, low, 3, 1, CURVE_DATA);
    xplot_color(1, 0, 0);
    xplot_color(1, 1, 1);
    xplot_limit(1, 0, 10, 0, 20);
    xplot_redrawindow(1);
    settle();
    ASSERT_NE(mainplotwindow[1].back_pixmap, 0u);
}

// The basic colour (0..15) each pixel of a drawable shows, -1 for other
// colours.
std::vector<int> basic_colours(Drawable d, int width, int height)
{
    std::vector<int> out;
    XImage *image = XGetImage(display, d, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image)
        return out;
    std::map<unsigned long, int> known;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long v = XGetPixel(image, x, y);
            auto it = known.find(v);
            if (it == known.end()) {
                XColor c{};
                c.pixel = v;
                XQueryColor(display, DefaultColormap(display, screen), &c);
                int basic = -1;
                for (int k = 0; k < 16 && basic < 0; ++k)
                    if (RGB[k].red == c.red >> 8 && RGB[k].green == c.green >> 8 && RGB[k].blue == c.blue >> 8)
                        basic = k;
                it = known.emplace(v, basic).first;
            }
            out.push_back(it->second);
        }
    XDestroyImage(image);
    return out;
}

class StampScreen : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (int n = 1; n < ARD_MAXWIN; ++n)
            if (mainplotwindow[n].top)
                clear_all_all(n);
        Ard_release_redraw_state();
    }
};

}  // namespace

TEST_F(StampScreen, SavedPlotIconShowsTheCurvesWhereTheWindowDoes)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window_with_two_curves());
    const Icon icon = icon_of(Plot_encode_window());
    ASSERT_EQ(icon.width, kSide);
    ASSERT_EQ(icon.height, kSide);
    ASSERT_EQ(icon.pixels.size(), size_t(kSide) * kSide);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(icon.palette[size_t(k)], RGB[k].red) << k;
        EXPECT_EQ(icon.palette[size_t(256 + k)], RGB[k].green) << k;
        EXPECT_EQ(icon.palette[size_t(512 + k)], RGB[k].blue) << k;
    }

    const int red = pixcolor[GRAPH[1].color[0]], blue = pixcolor[GRAPH[1].color[1]];
    ASSERT_NE(red, blue);
    const PlotWindowWidgets &p = mainplotwindow[1];
    const int width = p.pixmap_width, height = p.pixmap_height;
    const std::vector<int> shown = basic_colours(p.back_pixmap, width, height);
    ASSERT_EQ(shown.size(), size_t(width) * height);
    const float sx = float(double(width) / kSide), sy = float(double(height) / kSide);
    // Does the window show `colour` in the part that lands on icon pixel
    // (column, row)?
    auto window_shows = [&](int colour, int column, int row) {
        for (int y = 0; y < height; ++y)
            if (int(float(y) / sy) == row)
                for (int x = 0; x < width; ++x)
                    if (int(float(x) / sx) == column && shown[size_t(y) * width + x] == colour)
                        return true;
        return false;
    };
    int red_pixels = 0, blue_pixels = 0, other = 0, lowest_red = -1, highest_blue = kSide;
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column) {
            const int v = icon.pixels[size_t(row) * kSide + column];
            if (v == 1)
                continue;
            ASSERT_LT(v, 16) << column << ", " << row;
            // Texts may differ (the screen scales them with the window);
            // curves do not.
            if (v == red || v == blue) {
                EXPECT_TRUE(window_shows(v, column, row)) << "colour " << v << " at " << column << ", " << row;
            }
            if (v == red) {
                ++red_pixels;
                lowest_red = std::max(lowest_red, row);
            } else if (v == blue) {
                ++blue_pixels;
                highest_blue = std::min(highest_blue, row);
            } else {
                ++other;
            }
        }
    // Each curve crosses the plot: most of the icon's width.
    EXPECT_GT(red_pixels, kSide / 2);
    EXPECT_GT(blue_pixels, kSide / 2);
    EXPECT_LT(lowest_red, highest_blue);
    EXPECT_GT(other, 0);   // the frame and the ticks
}
