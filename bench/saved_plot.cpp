// Saving and restoring one curve: PlotGraWrite and PlotGraRead of a window
// holding one curve, against writing and reading its two arrays as one
// block each in the same directory.
//
//   bench_saved_plot [points]   (default 10,000,000; files go to TMPDIR)
#include "base/globals.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "project/plot_file.h"
#include "project/project_base.h"
#include "bench_util.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Returns the seconds taken, or -1 when the file cannot be opened.
double write_blocks(const std::string &path, const std::vector<float> &x, const std::vector<float> &y)
{
    const auto t0 = std::chrono::steady_clock::now();
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return -1;
    std::fwrite(x.data(), sizeof(float), x.size(), f);
    std::fwrite(y.data(), sizeof(float), y.size(), f);
    // Closing flushes what stdio still buffers, so it belongs inside the timed span.
    std::fclose(f);
    return seconds_since(t0);
}

// Reads both arrays into newly allocated memory, as a restore must.
double read_blocks(const std::string &path, size_t n)
{
    const auto t0 = std::chrono::steady_clock::now();
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return -1;
    // Allocated inside the clock, so the first touch of the new pages counts here too.
    float *x = static_cast<float *>(std::malloc(n * sizeof(float)));
    float *y = static_cast<float *>(std::malloc(n * sizeof(float)));
    // A failed allocation counts as zero items read, so it ends in the same -1 as a short file.
    size_t a = x ? std::fread(x, sizeof(float), n, f) : 0;
    size_t b = y ? std::fread(y, sizeof(float), n, f) : 0;
    std::fclose(f);
    const double s = seconds_since(t0);
    std::free(x);
    std::free(y);
    return a == n && b == n ? s : -1;
}

}  // namespace

int main(int argc, char **argv)
{
    const long n = argc > 1 ? std::atol(argv[1]) : 10000000L;
    const char *tmp = std::getenv("TMPDIR");
    // The trailing slash matters: the project and block file names are appended directly.
    std::string dir = std::string(tmp ? tmp : "/tmp") + "/ardeno_bench_saved_" + std::to_string(getpid()) + "/";
    // The outer directory comes first because mkdir does not create missing parents.
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "B.prj").c_str(), 0755);
    NODISPLAY = 1;
    xplot_plot();
    Ard_set_current_window(0);
    Ard_strlcpy(BASE.base_dir, dir.c_str());
    Ard_strlcpy(MainProjName, "B.prj/");

    std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        // A float holds whole numbers exactly up to 16,777,216, so at the default size all
        // abscissae are distinct.
        x[static_cast<size_t>(i)] = static_cast<float>(i);
        y[static_cast<size_t>(i)] = static_cast<float>(i % 1000) * 0.5f;
    }
    fill_data(0, x.data(), y.data(), static_cast<int>(n), 0, CURVE_DATA);

    const std::string blocks = dir + "blocks";
    // Each file is read soon after it is written, here and for the plot file, so both reads
    // normally come from the system's file cache.
    const double wb = write_blocks(blocks, x, y);
    const double rb = read_blocks(blocks, x.size());

    auto t0 = std::chrono::steady_clock::now();
    const int bytes = PlotGraWrite(0);
    const double ws = seconds_since(t0);
    // The window is emptied between the two timed calls, so the curve has to come back from the
    // file.
    clear_all_all(0);
    xplot_init_winmcurve(0);
    t0 = std::chrono::steady_clock::now();
    const int ok = PlotGraRead("B.prj/PlotFile000");
    const double rs = seconds_since(t0);

    std::printf("points %ld, plot file %d bytes, restore %s\n", n, bytes, ok ? "ok" : "FAILED");
    std::printf("write: two blocks %.3f s, PlotGraWrite %.3f s (%.2fx)\n", wb, ws, ws / wb);
    // A block time of -1 makes its ratio negative, which marks a block file that could not be
    // opened or read in full.
    std::printf("read:  two blocks %.3f s, PlotGraRead  %.3f s (%.2fx)\n", rb, rs, rs / rb);
    clear_all_all(0);
    // The quotes keep a path with spaces as one argument.
    std::string cmd = "rm -rf '" + dir + "'";
    // The removal stands first in the test, so it runs even when the restore failed; the exit
    // status is 0 only if both succeeded.
    return std::system(cmd.c_str()) == 0 && ok ? 0 : 1;
}
