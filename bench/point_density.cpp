// Speed of ReadXYandBuildSurface beside ReadFile on the same file: a
// generated file of two columns (a cloud of X Y points) is read into a
// curve by the column-text reader, then read and counted per box into a
// 21 x 21 density surface with the automatic box.
//
//   bench_point_density [rows]      (default 10,000,000; the file goes to TMPDIR)
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "model/surface_sets.h"
#include "read/readers.h"
#include "surface/builders.h"
#include "bench_util.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    const long rows = argc > 1 ? std::atol(argv[1]) : 10000000L;
    const char *tmp = std::getenv("TMPDIR");
    const std::string path =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/ardeno_bench_density_" + std::to_string(getpid()) + ".txt";
    std::FILE *f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::perror(path.c_str());
        return 1;
    }
    char line[64];
    unsigned state = 12345;
    for (long i = 0; i < rows; ++i) {
        state = state * 1103515245u + 12345u;
        const double x = (state >> 8) % 100000 / 10000.0;
        state = state * 1103515245u + 12345u;
        const double y = (state >> 8) % 100000 / 10000.0;
        const int n = std::snprintf(line, sizeof line, "%.4f %.4f\n", x, y);
        std::fwrite(line, 1, static_cast<size_t>(n), f);
    }
    std::fclose(f);

    NODISPLAY = 1;
    Ard_set_current_window(0);
    for (int round = 1; round <= 2; ++round) {
        int nlines = static_cast<int>(rows), ncols = 2, step = 1;
        auto t0 = std::chrono::steady_clock::now();
        const int result = ReadGraFile(&nlines, &ncols, 0, 1, 2, &step, ARD_NO_UNDEF, 0, path.c_str(), nullptr);
        const double read = seconds_since(t0);
        clear_data(0);

        t0 = std::chrono::steady_clock::now();
        Ftrace_drawdatacompsurF2(path.c_str(), 2, static_cast<int>(rows), 0, 1, 2, ARD_NO_UNDEF, -8421, -8421, -8421, -8421, -8421,
                                 -8421, 1);
        const double build = seconds_since(t0);
        std::printf("round %d, rows %ld: ReadFile %.3f s (result %d), ReadXYandBuildSurface %.3f s "
                    "(%d x %d boxes), ratio %.2f\n",
                    round, rows, read, result, build, Tria[0].columns, Tria[0].lines, build / read);
        clear_all_all(0);
    }
    std::remove(path.c_str());
    return 0;
}
