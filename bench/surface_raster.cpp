// Speed of the surface raster: a 2000 x 2000 grid and a 100 x 100 grid,
// each drawn onto the same 1000 x 800 plot area (the screen's one value
// per pixel) through a device that only frees the raster. The target is
// the big grid within 1.5 x the small one: the work follows the pixels,
// not the grid.
//
//   bench_surface_raster [repeats]      (default 20)
#include "bench_util.h"

#include "base/sysutil.h"
#include "draw/draw_steps.h"
#include "draw/setters.h"
#include "model/surface_sets.h"
#include "model/view3d.h"
#include "view3d/raster.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void free_image(void *, int, int, int, int, int, int, uint16_t *data, uint16_t *, uint16_t *, uint16_t *,
                unsigned long, void *, double, int)
{
    Ard_free_block(data);
}

void attach(int n)
{
    SurfaceData s{};
    s.columns = s.lines = n;
    s.point_count = n * n;
    s.xmin = s.ymin = 0;
    s.xmax = s.ymax = 1;
    std::vector<float> z(static_cast<size_t>(n) * n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            z[static_cast<size_t>(r) * n + c] = static_cast<float>(r * 3 + c) / n;
    s.z = z.data();
    ContourSet set{};
    set.xmin = set.ymin = 0;
    set.xmax = set.ymax = 1;
    destroy_mapping(1);
    xplot_update_mapping(1, s, set);
    GRAPH[1].mapping.shown = 1;
}

double draw(int n, int repeats)
{
    attach(n);
    LocalWindow L;
    L.left = L.top = 0;
    L.right = 1000, L.bottom = 800;
    L.high_x = L.high_y = L.ps_high_x = L.ps_high_y = 1;
    L.x_units = 1.0f / 1000, L.y_units = 1.0f / 800;
    L.dev.image = free_image;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        Ard_draw_raster(&L, 1);
    return seconds_since(t0) / repeats;
}

}  // namespace

int main(int argc, char **argv)
{
    const int repeats = argc > 1 ? std::atoi(argv[1]) : 20;
    const double small = draw(100, repeats);
    const double big = draw(2000, repeats);
    std::printf("raster of 1000 x 800 pixels: 100^2 grid %.2f ms, 2000^2 grid %.2f ms; ratio %.2f (target 1.5)\n",
                small * 1e3, big * 1e3, big / small);
    destroy_mapping(1);
    clear_RealComputedSurface(1);
    return 0;
}
