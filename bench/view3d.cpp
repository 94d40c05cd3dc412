// Speed of the 3-D view.
//  1. The 3-D picture of a 1000 x 1000 surface on a 1200 x 900 plot area
//     with every extra (faces, grid, surface, both curve faces), against a
//     bare loop writing as many index pixels. Target: within 4 x.
//     "As many" is counted, not guessed: the picture code below is also
//     compiled a second time into this program with its store counter on,
//     and one drawing through that copy counts every store the picture
//     makes into its index image (the blank fill, both faces, each painted
//     surface pixel, the filled holes and the final rewrite of blank and
//     face pixels). The bare loop then writes that many pixels, in whole
//     passes over a W x H buffer taken from malloc for each drawing as the
//     picture takes its own, and hands it to the same release. The timed
//     picture is the program's own code, without the counter.
//  2. A window with a curve of 10^7 points printed to PostScript in 3-D
//     view with its curve projected on the bottom face (projection and
//     drawing of the face curve), against the same window printed flat.
//     Target: within 3 x. Both baselines run in the same process.
// Times are medians over the repeats.
//
//   bench_view3d [repeats] [picture|curve]   (default 3, both parts)
#include "bench_util.h"

#include "base/hooks.h"
#include "draw/draw_steps.h"
#include "draw/setters.h"
#include "model/view3d.h"
#include "model/view3d_projection.h"
#include "print/ps_device.h"
#include "view3d/image3d.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Everything the picture's source includes comes first, so that including
// it inside the namespace below adds only its own definitions.
#include "base/message.h"
#include "draw/curves.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/stack_colors.h"
#include "draw/ticks.h"
#include "draw/windows.h"
#include "model/bezier.h"
#include "surface/colour_levels.h"
#include "view3d/raster.h"

#include <climits>
#include <cstring>
#include <memory>
#include <new>

// The picture with its index-image stores counted (counted::index_stores,
// counted::counted_Ard_draw_image3d): its functions are renamed so that
// they stand beside the program's own.
namespace counted {
#define ARDENO_COUNT_INDEX_STORES
#define Ard_draw_image3d counted_Ard_draw_image3d
#define sample_surface3D counted_sample_surface3D
#define compute_image3D counted_compute_image3D
#define draw_line3D counted_draw_line3D
#define proj_smooth3D counted_proj_smooth3D
#define Ard_superpos_bank counted_Ard_superpos_bank
#define Ard_anal_ima_lut counted_Ard_anal_ima_lut
#define crop_image counted_crop_image
#define check_posit3D counted_check_posit3D
#define grid_line_position counted_grid_line_position
#define proj_line3D counted_proj_line3D
#define clear_grid3d counted_clear_grid3d
#define add_base_plot3D counted_add_base_plot3D
void clear_grid3d(int window);   // used before its definition
#include "view3d/image3d.cpp"
#undef Ard_draw_image3d
#undef sample_surface3D
#undef compute_image3D
#undef draw_line3D
#undef proj_smooth3D
#undef Ard_superpos_bank
#undef Ard_anal_ima_lut
#undef crop_image
#undef check_posit3D
#undef grid_line_position
#undef proj_line3D
#undef clear_grid3d
#undef add_base_plot3D
#undef ARDENO_COUNT_INDEX_STORES
}  // namespace counted

namespace {

void free_image(void *, int, int, int, int, int, int, uint16_t *data, uint16_t *, uint16_t *, uint16_t *,
                unsigned long, _XGC *, double, int)
{
    std::free(data);
}

void surface(int n)
{
    clear_RealComputedSurface(1);
    ComputedSurface &cs = RealComputedSurface[1];
    cs.columns = cs.rows = n;
    cs.x_low = cs.y_low = 0;
    cs.x_high = cs.y_high = 1;
    cs.values = static_cast<float *>(std::malloc(sizeof(float) * n * n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const double x = (c - n / 2.0) / n, y = (r - n / 2.0) / n;
            cs.values[static_cast<size_t>(r) * n + c] = static_cast<float>(std::exp(-8 * (x * x + y * y)));
        }
    cs.value_low = 0;
    cs.value_high = 1;
}

void view(std::initializer_list<int> adding)
{
    View3D &v = VIEW3D[1];
    v = View3D{};
    v.on = 1;
    v.stretch = 2;
    v.grid_size = 20;
    v.grid_thickness = 1;
    v.ground = -8421;
    for (int a : adding)
        v.adding[a] = 1;
    set_method3D(1, 30, 30, -8421, &v);
}

double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    const size_t m = t.size() / 2;
    return t.size() % 2 ? t[m] : (t[m - 1] + t[m]) / 2;
}

LocalWindow plot_area()
{
    LocalWindow L;
    L.left = L.top = 0;
    L.right = 1200, L.bottom = 900;
    L.high_x = L.high_y = L.ps_high_x = L.ps_high_y = 1;
    L.x_units = 1.0f / 1200, L.y_units = 1.0f / 900;
    L.dev.image = free_image;
    return L;
}

double picture(int repeats)
{
    LocalWindow L = plot_area();
    std::vector<double> t;
    for (int i = 0; i < repeats; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        Ard_draw_image3d(&L, 1);
        t.push_back(seconds_since(t0));
    }
    return median(t);
}

// Index-image stores of one drawing of the picture.
long long picture_stores()
{
    LocalWindow L = plot_area();
    counted::index_stores = 0;
    counted::counted_Ard_draw_image3d(&L, 1);
    return counted::index_stores;
}

double bare_loop(int repeats, long long stores)
{
    const size_t n = 1200 * 900;
    std::vector<double> t;
    for (int i = 0; i < repeats; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        auto *image = static_cast<uint16_t *>(std::malloc(n * sizeof(uint16_t)));
        for (long long left = stores, pass = 0; left > 0; left -= static_cast<long long>(n), ++pass) {
            const size_t m = std::min(n, static_cast<size_t>(left));
            for (size_t k = 0; k < m; ++k)
                image[k] = static_cast<uint16_t>((k * 7 + i + pass) & 255);
            // Each pass's stores stay: none is dropped as overwritten.
            asm volatile("" : : "r"(image) : "memory");
        }
        free_image(nullptr, 0, 0, 0, 0, 0, 0, image, nullptr, nullptr, nullptr, 0, nullptr, 0, 0);
        t.push_back(seconds_since(t0));
    }
    return median(t);
}

}  // namespace

int main(int argc, char **argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string part = argc > 2 ? argv[2] : "";
    shell_hooks.draw_image3d = Ard_draw_image3d;
    STR_hard_devices();
    xplot_plot();
    Ard_set_current_window(1);
    GraphWindow &g = GRAPH[1];
    g.xmin = g.ymin = 0;
    g.xmax = g.ymax = 1;
    g.fit_frame = 0;

    // A small curve for the curve faces of the picture.
    std::vector<float> x(1000), y(1000);
    for (int i = 0; i < 1000; ++i) {
        x[i] = i / 1000.0f;
        y[i] = 0.5f + 0.4f * std::sin(i / 50.0f);
    }
    fill_data(1, x.data(), y.data(), 1000, 0, CURVE_DATA);
    if (part != "curve") {
        surface(1000);
        view({0, 1, 2, 3, 4, 5});
        const long long stores = picture_stores();
        const double bare = bare_loop(repeats, stores);
        const double pic = picture(repeats);
        std::printf("3-D picture 1000x1000 on 1200x900, every extra: %.4f s; bare loop of its %lld index-pixel "
                    "stores (%.2f per pixel): %.4f s; ratio %.2f (target <= 4)\n",
                    pic, stores, static_cast<double>(stores) / (1200 * 900), bare, pic / bare);
        std::fflush(stdout);
    }
    if (part == "picture") {
        clear_data(1);
        clear_RealComputedSurface(1);
        return 0;
    }

    // 10^7 points: flat, then on the bottom face of a 3-D view.
    clear_curve(1, 0);
    const int n = 10000000;
    x.resize(n);
    y.resize(n);
    for (int i = 0; i < n; ++i) {
        x[i] = static_cast<float>(i) / n;
        y[i] = 0.5f + 0.4f * std::sin(i / 3000.0f);
    }
    fill_data(1, x.data(), y.data(), n, 0, CURVE_DATA);
    // The two prints alternate, so that a load on the machine falls on both.
    std::vector<double> flat_t, faced_t;
    for (int i = 0; i < repeats; ++i) {
        VIEW3D[1].on = 0;
        clear_RealComputedSurface(1);
        flat_t.push_back(bench_print_window1("/tmp/bench_view3d_flat.ps"));
        surface(50);
        view({5});
        faced_t.push_back(bench_print_window1("/tmp/bench_view3d_face.ps"));
    }
    const double flat = median(flat_t), faced = median(faced_t);
    std::printf("10^7-point curve to PostScript: flat %.3f s; projected on the bottom face in 3-D %.3f s; ratio "
                "%.2f (target <= 3)\n",
                flat, faced, faced / flat);
    clear_data(1);
    clear_RealComputedSurface(1);
    return 0;
}
