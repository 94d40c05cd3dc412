// The border cells of a coloured map keep their own colours: a map of a
// plane z = 20 + 150 x + 65 y over the unit square, drawn with the stretch
// 0..255 onto levels 0..255 (level = value) through a table whose entry k
// is (k, 255 - k, 128), so that no entry looks like a line, the white of a
// pixel without value or another level, shows on every pixel of its
// outermost visible rows and columns the level of the plane there: on the
// screen (the X image), in the GIF and TIFF exports of the window and in
// its PostScript (rendered by ghostscript). Within the plot's margins the
// map's edges are the pixels where the axes place the data's edges.
#include "dialog_driving.h"
#include "plot_window_colours.h"
#include "toolkit_session.h"
#include "window_grab.h"

#include "../surface/surface_fixture.h"

#include "app/shell_calls.h"
#include "app/shell_hooks.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "base/staged_file.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "image/gif_file.h"
#include "image/tiff_file.h"
#include "model/surface_sets.h"
#include "support/ghostscript.h"
#include "surface/lut.h"
#include "surface/surface_view.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace ardeno_test;

namespace {

double plane(double x, double y) { return 20 + 150 * x + 65 * y; }

class MapBorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = shell_hooks;
        Ard_install_shell_hooks();
    }
    void TearDown() override
    {
        shell_hooks = saved_;
        surface_test::reset_sets();
        NODISPLAY = 0;
        forget_colours();
    }
    ShellHooks saved_;
};

// Window 1 shows the plane as its map, without grid lines: over the whole
// plot area (no margin round the data), or within the plot's margins.
void show_plane_map(bool margins = false)
{
    ASSERT_TRUE(surface_test::grid_set(6, 5, plane));
    NODISPLAY = 0;
    Ard_set_current_window(1);
    Plot_contoursendimageback();
    xplot_do_mapping(1, 1);
    GraphWindow &g = GRAPH[1];
    g.axis[AXIS_X].grid = g.axis[AXIS_Y].grid = 12;
    g.fit_frame = margins ? 1 : 0;
    uint16_t red[256], green[256], blue[256];
    for (int k = 0; k < 256; ++k)
        red[k] = static_cast<uint16_t>(k), green[k] = static_cast<uint16_t>(255 - k), blue[k] = 128;
    load_lut_on_window_sht(1, red, green, blue);
    set_mapping_strech(1, 0, 255, 0, 255);
    xplot_force_mapping(1);
    xplot_redrawindow(1);
    settle();
}

bool dark(const uint8_t *p) { return p[0] + p[1] + p[2] < 150; }

// Whether the colour is that of a level of window 1's table within tol of
// the expected one.
bool shows_level(const uint8_t *p, double expected, int tol)
{
    const GraphWindow &g = GRAPH[1];
    const int e = static_cast<int>(expected + 0.5);
    for (int k = std::max(0, e - tol); k <= std::min(255, e + tol); ++k)
        if (std::abs(p[0] - (g.lut_red[k] & 255)) <= 4 && std::abs(p[1] - (g.lut_green[k] & 255)) <= 4 &&
            std::abs(p[2] - (g.lut_blue[k] & 255)) <= 4)
            return true;
    return false;
}

// The map's outermost visible rows and columns in a window picture: over
// the whole plot area, the pixels just inside the frame (which covers the
// plot area's first column and row); within margins, those where the axes
// place the data's edges (the unit square).
struct Ring {
    int left, top, right, bottom;
};
Ring map_ring(const LocalWindow &T, bool margins)
{
    if (!margins)
        return {T.left + 1, T.top + 1, T.right - 1, T.bottom - 1};
    return {plot_to_device_x(&T, 0), plot_to_device_y(&T, 1), plot_to_device_x(&T, 1), plot_to_device_y(&T, 0)};
}

// The pixels of a window picture on the ring: each shows the level of the
// plane at the place the axes give it, but where a tick crosses it.
// Failures name the first pixels that do not.
void expect_border_of_window_picture(const Image &img, const LocalWindow &T, const Ring &R)
{
    ASSERT_GE(img.width, T.right);
    ASSERT_GE(img.height, T.bottom);
    auto value_at = [&](int x, int y) { return plane(device_to_plot_x(&T, x), device_to_plot_y(&T, y)); };
    long checked = 0, ring = 0, wrong = 0;
    std::string first;
    // (dx, dy) points inwards: a tick runs inwards from the frame, so a
    // dark pixel whose pixel three further in is dark too is a tick's.
    auto check = [&](int x, int y, int dx, int dy) {
        ++ring;
        const uint8_t *p = img.at(x, y);
        if (dark(p) && dark(img.at(x + 3 * dx, y + 3 * dy)))
            return;
        ++checked;
        if (!shows_level(p, value_at(x, y), 2)) {
            if (++wrong <= 4)
                first += " (" + std::to_string(x) + "," + std::to_string(y) + ")=" + std::to_string(p[0]) + "," +
                         std::to_string(p[1]) + "," + std::to_string(p[2]);
        }
    };
    for (int x = R.left; x <= R.right; ++x) {
        check(x, R.top, 0, 1);
        check(x, R.bottom, 0, -1);
    }
    for (int y = R.top + 1; y < R.bottom; ++y) {
        check(R.left, y, 1, 0);
        check(R.right, y, -1, 0);
    }
    EXPECT_EQ(wrong, 0) << wrong << " of " << checked << " border pixels:" << first;
    EXPECT_GT(checked, ring * 9 / 10);
}

// The picture of a GIF or TIFF file, in RGB.
Image picture_of(const unsigned char *picture, int width, int height, const uint16_t *red, const uint16_t *green,
                 const uint16_t *blue)
{
    Image img;
    img.width = width;
    img.height = height;
    for (int i = 0; i < width * height; ++i)
        for (const uint16_t *t : {red, green, blue})
            img.rgb.push_back(static_cast<uint8_t>(t[picture[i]] & 255));
    return img;
}

}  // namespace

TEST_F(MapBorderTest, BorderCellsShowTheirColourOnScreenInExportsAndOnPaper)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_EQ(open_plot_window(), 1);
    TempDir dir;
    for (const bool margins : {true, false}) {
        SCOPED_TRACE(margins ? "within margins" : "over the plot area");
        show_plane_map(margins);
        const LocalWindow T = *Ard_window_target(1);
        if (margins) {
            ASSERT_LT(T.low_x, 0.0f);
            ASSERT_GT(T.high_x, 1.0f);
        } else {
            ASSERT_EQ(T.low_x, 0.0f);
            ASSERT_EQ(T.high_x, 1.0f);
        }
        const Ring ring = map_ring(T, margins);
        {
            SCOPED_TRACE("screen");
            expect_border_of_window_picture(grab_window(mainplotwindow[1].drawing_area), T, ring);
        }
        for (int format : {0, 1}) {
            SCOPED_TRACE(format ? "TIFF" : "GIF");
            std::optional<StagedFile> file;
            char made[ARD_NAME_LEN];
            ASSERT_EQ(Ard_image_file_name(dir.file("map").c_str(), format, made, sizeof made, file), 1);
            const std::string path = file->name();
            std::string failure;
            ASSERT_EQ(Ard_export_window_image(*file, format, &failure), 1) << failure;
            file.reset();
            uint16_t red[256] = {}, green[256] = {}, blue[256] = {};
            unsigned char *picture = nullptr;
            int width = 0, height = 0;
            if (format) {
                std::string message;
                ASSERT_EQ(read_tiff_file(path.c_str(), &picture, &width, &height, red, green, blue, message, 1), 1)
                    << message;
            } else {
                ASSERT_EQ(gifread(1, red, green, blue, &width, &height, &picture, path.c_str()), 1);
            }
            const Image img = picture_of(picture, width, height, red, green, blue);
            std::free(picture);
            expect_border_of_window_picture(img, T, ring);
        }
    }
    {
        SCOPED_TRACE("paper");
        window1_postscript(dir);
        const std::optional<Image> page = gs_render(dir.file("window1.ps"), 144);
        ASSERT_TRUE(page);
        // The map's frame: the outermost rows and columns with a dark run
        // nearly as long as the longest.
        auto run = [&](int at, bool across) {
            int best = 0, n = 0;
            for (int i = 0; i < (across ? page->width : page->height); ++i) {
                n = dark(across ? page->at(i, at) : page->at(at, i)) ? n + 1 : 0;
                best = std::max(best, n);
            }
            return best;
        };
        int longest_row = 0, longest_col = 0;
        for (int y = 0; y < page->height; ++y)
            longest_row = std::max(longest_row, run(y, true));
        for (int x = 0; x < page->width; ++x)
            longest_col = std::max(longest_col, run(x, false));
        int top = -1, bottom = -1, left = -1, right = -1;
        for (int y = 0; y < page->height; ++y)
            if (run(y, true) >= longest_row * 9 / 10)
                (top < 0 ? top : bottom) = y, bottom = y;
        for (int x = 0; x < page->width; ++x)
            if (run(x, false) >= longest_col * 9 / 10)
                (left < 0 ? left : right) = x, right = x;
        ASSERT_GT(right - left, 100);
        ASSERT_GT(bottom - top, 100);
        // From each side of the frame inwards, the first pixel past the
        // line is the map's, in the level of the plane at that place (a
        // paper cell is a few pixels: a few levels either way).
        long wrong = 0, checked = 0;
        std::string first;
        auto inward = [&](int x, int y, int dx, int dy) {
            while (dark(page->at(x, y)) && x > left - 1 && x < right + 1 && y > top - 1 && y < bottom + 1)
                x += dx, y += dy;
            const double u = double(x - left) / (right - left), v = double(bottom - y) / (bottom - top);
            ++checked;
            const uint8_t *p = page->at(x, y);
            if (!shows_level(p, plane(u, v), 8) && ++wrong <= 4)
                first += " (" + std::to_string(x) + "," + std::to_string(y) + ")=" + std::to_string(p[0]) + "," +
                         std::to_string(p[1]) + "," + std::to_string(p[2]);
        };
        for (int x = left + 4; x < right - 4; x += 3) {
            inward(x, top, 0, 1);
            inward(x, bottom, 0, -1);
        }
        for (int y = top + 4; y < bottom - 4; y += 3) {
            inward(left, y, 1, 0);
            inward(right, y, -1, 0);
        }
        EXPECT_EQ(wrong, 0) << wrong << " of " << checked << " border pixels:" << first;
    }
}
