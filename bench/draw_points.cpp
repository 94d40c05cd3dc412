// Drawing speed of the curve drawing: one curve of n points printed to
// PostScript through the hardcopy pipeline, once as a line and once as
// marks, for n = 10^5, 10^6 and 10^7 (or the largest n given). The time
// per point should stay flat as n grows, and marks should cost little more
// than the line. The floor writes as many mark lines as the marks' file
// holds ("x y size m5", one a point, from the same curve scaled to the
// page) with the standard library alone. Last, a line of noise alone
// whose y limits keep half of its points: the curve leaves and re-enters
// the plot area every few points, and its short stretches inside should
// cost no more a point than the whole line.
//
//   bench_draw_points [points]      (default 10,000,000; files go to TMPDIR)
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "print/hardcopy.h"
#include "print/ps_device.h"
#include "bench_util.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <charconv>
#include <string>
#include <vector>

namespace {

// A noisy sine over x = 0..n-1 in window 1, slot 0.
void make_curve(long n)
{
    std::vector<float> x(n), y(n);
    unsigned state = 12345;
    for (long i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        const float noise = static_cast<float>((state >> 16) & 0x7fff) / 32768.0f - 0.5f;
        x[i] = static_cast<float>(i);
        y[i] = std::sin(static_cast<float>(i) * 6.2831853f / static_cast<float>(n) * 5.0f) + 0.3f * noise;
    }
    clear_data(1);
    fill_data(1, x.data(), y.data(), static_cast<int>(n), 0, CURVE_DATA);
    xplot_limit(1, 0, static_cast<double>(n), -1.5, 1.5);
}

// Noise alone, uniform in -0.5..0.5, shown between -0.25 and 0.25.
void make_noise(long n)
{
    std::vector<float> x(n), y(n);
    unsigned state = 12345;
    for (long i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        x[i] = static_cast<float>(i);
        y[i] = static_cast<float>((state >> 16) & 0x7fff) / 32768.0f - 0.5f;
    }
    clear_data(1);
    fill_data(1, x.data(), y.data(), static_cast<int>(n), 0, CURVE_DATA);
    xplot_limit(1, 0, static_cast<double>(n), -0.25, 0.25);
}

// The floor of the marks: the device coordinates of the first `lines`
// points of the same curve, written as mark lines with std::to_chars and
// fwrite; returns the seconds.
double marks_floor(const std::string &path, long n, long lines)
{
    unlink(path.c_str());
    const auto t0 = std::chrono::steady_clock::now();
    std::FILE *f = std::fopen(path.c_str(), "w");
    if (!f)
        return -1;
    std::vector<char> buf(1 << 16);
    size_t used = 0;
    unsigned state = 12345;
    for (long i = 0; i < lines; ++i) {
        state = state * 1103515245u + 12345u;
        const float noise = static_cast<float>((state >> 16) & 0x7fff) / 32768.0f - 0.5f;
        const float y = std::sin(static_cast<float>(i) * 6.2831853f / static_cast<float>(n) * 5.0f) + 0.3f * noise;
        const int X = 1500 + static_cast<int>(7000.0 * static_cast<double>(i) / static_cast<double>(n));
        const int Y = 4800 + static_cast<int>(2000.0f * y);
        if (buf.size() - used < 64) {
            std::fwrite(buf.data(), 1, used, f);
            used = 0;
        }
        char *p = buf.data() + used;
        p = std::to_chars(p, p + 12, X).ptr;
        *p++ = ' ';
        p = std::to_chars(p, p + 12, Y).ptr;
        std::memcpy(p, " 36 m5\n", 7);
        used = static_cast<size_t>(p + 7 - buf.data());
    }
    std::fwrite(buf.data(), 1, used, f);
    std::fclose(f);
    const double s = seconds_since(t0);
    unlink(path.c_str());
    return s;
}

}  // namespace

int main(int argc, char **argv)
{
    const long most = argc > 1 ? std::atol(argv[1]) : 10000000L;
    const char *tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_draw_points.ps";

    STR_hard_devices();
    xplot_plot();
    Ard_set_current_window(1);
    std::printf("%12s %8s %10s %12s %10s %8s\n", "points", "style", "seconds", "ns/point", "PS bytes", "vs line");
    for (long n = 100000; n <= most; n *= 10) {
        make_curve(n);
        double line_s = 0;
        long mark_lines = 0;
        for (int marks = 0; marks <= 1; ++marks) {
            xplot_line(1, 0, !marks, 0, 1);
            xplot_marker(1, 0, marks, 5, 3);
            long bytes = 0;
            const double s = bench_print_window1(path, &bytes);
            // marks against the line; the line is 1
            std::printf("%12ld %8s %10.3f %12.1f %10ld %8.2f\n", n, marks ? "marks" : "line", s,
                        s * 1e9 / static_cast<double>(n), bytes, marks ? s / line_s : 1.0);
            if (!marks)
                line_s = s;
            else
                mark_lines = bytes / 16;   // about 16 bytes a mark line
        }
        const double f = marks_floor(path, n, mark_lines);
        std::printf("%12ld %8s %10.3f %12.1f %10s %8.2f\n", n, "floor", f, f * 1e9 / static_cast<double>(n), "",
                    f / line_s);
        make_noise(n);
        xplot_line(1, 0, 1, 0, 1);
        xplot_marker(1, 0, 0, 5, 3);
        long clipped_bytes = 0;
        const double c = bench_print_window1(path, &clipped_bytes);
        std::printf("%12ld %8s %10.3f %12.1f %10ld %8.2f\n", n, "clipped", c, c * 1e9 / static_cast<double>(n),
                    clipped_bytes, c / line_s);
        if (n < most && n * 10 > most)
            n = most / 10;   // end on the largest n asked for
    }
    clear_data(1);
    return 0;
}
