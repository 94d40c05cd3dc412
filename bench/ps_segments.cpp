// Writes a curve of 10^7 segments through the PostScript device's segment
// operation (in calls of at most the device's maximum, as the drawing
// engine makes them) into a file, and reports the time and the rate.
//   bench_ps_segments [output file] [segments]
#include "print/ps_device.h"

#include "draw/device.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

int main(int argc, char **argv)
{
    std::string path = argc > 1 ? argv[1] : "/tmp/ardeno_bench_segments.ps";
    long total = argc > 2 ? std::atol(argv[2]) : 10000000L;
    STR_hard_devices();
    std::remove(path.c_str());
    std::FILE *f = std::fopen(path.c_str(), "a+");
    if (!f) {
        std::perror(path.c_str());
        return 1;
    }
    const HardcopyDevice &d = hard_devices[HARD_PS];
    DeviceInfo dev;
    char error[512] = "";

    auto start = std::chrono::steady_clock::now();
    d.init(f, 190000, 150000, d.title_font, d.title_size, d.axis_font, d.axis_size, &dev, error, 0);
    ps_scale();
    // A noisy sine across the plot area, one segment per step.
    const int n = dev.max_segments;
    std::vector<int> segs(size_t(4 * n));
    int W = dev.area_width - 400, H = dev.area_height - 400;
    auto point = [&](long i, int &x, int &y) {
        double t = double(i) / double(total);
        x = 200 + int(t * W);
        y = 200 + int((0.5 + 0.45 * std::sin(t * 6283.0) * std::cos(double(i % 97))) * H);
    };
    int px, py;
    point(0, px, py);
    for (long done = 0; done < total;) {
        int k = int(std::min<long>(n, total - done));
        for (int j = 0; j < k; ++j) {
            int x, y;
            point(done + j + 1, x, y);
            int *s = &segs[size_t(4 * j)];
            s[0] = px, s[1] = py, s[2] = x, s[3] = y;
            px = x, py = y;
        }
        dev.seg(dev.user, k, segs.data(), 1, 2, 0, 1, 0);
        done += k;
    }
    ps_grestore();
    dev.end(dev.user, 1);
    std::fclose(f);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    struct stat st{};
    stat(path.c_str(), &st);
    double mb = double(st.st_size) / 1e6;
    std::printf("%ld segments -> %s: %.1f MB in %.3f s (%.1f MB/s, %.2f M segments/s)\n", total, path.c_str(), mb,
                seconds, mb / seconds, double(total) / seconds / 1e6);
    return 0;
}
