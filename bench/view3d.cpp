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
//  3. The stand-alone program on a command file that reads a 200 x 200
//     grid (ReadSurface ... REGULAR) and prints it as a 3-D surface view
//     with its grid to a colour PostScript file, in CPU seconds (user +
//     sys of the process) beside its floor: a child process that reads
//     the same file's numbers with std::from_chars and writes as many
//     bytes of PostScript hex runs as the program wrote, through one
//     buffer. When gnuplot is on the PATH, its pm3d view of the same grid
//     to PostScript is timed alongside, the runs taking turns.
// Times are medians over the repeats.
//
//   bench_view3d [repeats] [picture|curve|surface]   (default 3, every part)
#include "bench_util.h"

#include "base/hooks.h"
#include "draw/draw_steps.h"
#include "draw/setters.h"
#include "model/view3d.h"
#include "model/view3d_projection.h"
#include "print/ps_device.h"
#include "view3d/image3d.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Everything the picture's sources include comes first, so that including
// them inside the namespace below adds only their own definitions (and
// those of their internal header, view3d/image3d_internal.h).
#include "base/kernel_clones.h"
#include "base/message.h"
#include "base/sysutil.h"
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
#include "view3d/image3d_colours.cpp"
#include "view3d/image3d_curves.cpp"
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
                unsigned long, void *, double, int)
{
    Ard_free_block(data);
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

// CPU seconds (user + sys) of a child running `run`; -1 when it fails.
template <typename Run> double child_cpu(Run run)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
        _exit(run());
    int status = 0;
    struct rusage ru{};
    if (wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status))
        return -1;
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
}

// A child running a program quietly in `dir`.
int run_in(const std::string &dir, const char *program, const char *argument, const char *extra = nullptr)
{
    if (chdir(dir.c_str()) != 0)
        return 127;
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
        return 127;
    unsetenv("DISPLAY");
    if (extra)
        execlp(program, program, extra, argument, static_cast<char *>(nullptr));
    else
        execlp(program, program, argument, static_cast<char *>(nullptr));
    return 127;
}

long file_size(const std::string &path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// The least the surface road could do: the grid's numbers read, and `bytes`
// bytes of PostScript hex runs made from them written through one buffer.
int surface_floor(const std::string &grid, const std::string &out, long bytes)
{
    std::ifstream in(grid, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    std::vector<float> values;
    for (const char *p = text.data(), *end = p + text.size(); p < end;) {
        while (p < end && (*p == ' ' || *p == '\n'))
            ++p;
        double v = 0;
        const auto r = std::from_chars(p, end, v);
        if (r.ec != std::errc())
            break;
        values.push_back(static_cast<float>(v));
        p = r.ptr;
    }
    if (values.empty())
        return 1;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const float scale = *hi > *lo ? 255 / (*hi - *lo) : 0;
    static const char hex[] = "0123456789abcdef";
    std::string ps;
    ps.reserve(static_cast<size_t>(bytes));
    for (size_t k = 0; static_cast<long>(ps.size()) < bytes; ++k) {
        const int level = static_cast<int>((values[k % values.size()] - *lo) * scale);
        ps += hex[level >> 4];
        ps += hex[level & 15];
        if (k % 36 == 35)
            ps += '\n';
    }
    ps.resize(static_cast<size_t>(bytes));
    std::FILE *f = std::fopen(out.c_str(), "w");
    if (!f)
        return 1;
    const bool ok = std::fwrite(ps.data(), 1, ps.size(), f) == ps.size();
    return std::fclose(f) == 0 && ok ? 0 : 1;
}

void surface_view(int repeats)
{
    char dir_template[] = "/tmp/bench_view3d_XXXXXX";
    const char *tmp = mkdtemp(dir_template);
    if (!tmp) {
        std::printf("3-D surface to PostScript: no temporary folder\n");
        return;
    }
    const std::string dir = tmp;
    {
        std::FILE *f = std::fopen((dir + "/grid.dat").c_str(), "w");
        const int n = 200;
        for (int r = 0; r < n && f; ++r)
            for (int c = 0; c < n; ++c) {
                const double x = (c - n / 2.0) / n, y = (r - n / 2.0) / n;
                std::fprintf(f, "%.4f%c", std::exp(-8 * (x * x + y * y)) * 10 + std::sin(c * 0.1) * std::cos(r * 0.07),
                             c + 1 < n ? ' ' : '\n');
            }
        if (f)
            std::fclose(f);
        std::ofstream(dir + "/view.com") << "ReadSurface \"grid.dat\" REGULAR\nContourAddings Surface\nSurfaceLUT 5\n"
                                            "Add3DView SURFACE GRID\n3DView Up/Down=30 Right/Left=30 GridSize=20 "
                                            "thickness=1 GroundLevel=0\nSendToFile File=\"view.ps\" Color\n";
        std::ofstream(dir + "/view.gp") << "set terminal postscript color\nset output \"gnuplot.ps\"\nset pm3d\n"
                                           "set view 60,30\nsplot \"grid.dat\" matrix with pm3d\n";
    }
    const bool gnuplot = std::system("command -v gnuplot > /dev/null 2>&1") == 0;
    std::vector<double> program_t, floor_t, gnuplot_t;
    long bytes = 0;
    for (int i = 0; i < repeats; ++i) {
        unlink((dir + "/view.ps").c_str());
        program_t.push_back(child_cpu([&] { return run_in(dir, ARDENO_PROGRAM, "view.com", "-NODISPLAY"); }));
        bytes = file_size(dir + "/view.ps");
        if (bytes <= 0) {
            std::printf("3-D surface to PostScript: the program wrote no file\n");
            break;
        }
        floor_t.push_back(child_cpu([&] { return surface_floor(dir + "/grid.dat", dir + "/floor.ps", bytes); }));
        if (gnuplot)
            gnuplot_t.push_back(child_cpu([&] { return run_in(dir, "gnuplot", "view.gp"); }));
    }
    if (!program_t.empty() && bytes > 0) {
        const double program = median(program_t), floor = median(floor_t);
        std::printf("3-D surface view of a 200x200 grid to PostScript (%ld bytes): %.3f CPU s; floor %.3f CPU s "
                    "(%.1fx)",
                    bytes, program, floor, program / floor);
        if (gnuplot)
            std::printf("; gnuplot pm3d %.3f CPU s (%.2fx the program's, target >= 2)", median(gnuplot_t),
                        median(gnuplot_t) / program);
        std::printf("\n");
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace

int main(int argc, char **argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string part = argc > 2 ? argv[2] : "";
    if (part == "surface") {
        surface_view(repeats);
        return 0;
    }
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
    std::fflush(stdout);
    clear_data(1);
    clear_RealComputedSurface(1);
    if (part.empty())
        surface_view(repeats);
    return 0;
}
