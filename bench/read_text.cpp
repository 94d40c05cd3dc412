// Reading speed of the column-text reader: a generated file of two columns
// is read into one curve, and the same file is parsed by a bare loop that
// only converts its numbers with std::from_chars.
//
//   bench_read_text [rows]      (default 10,000,000; the file goes to TMPDIR)
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "read/readers.h"
#include "bench_util.h"

#include <chrono>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The bare loop: the file read in blocks, every number converted.
double bare_parse(const std::string &path, long *count, double *sum)
{
    auto t0 = std::chrono::steady_clock::now();
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::vector<char> buf(1 << 20);
    std::string carry;
    *count = 0;
    *sum = 0;
    size_t got;
    while ((got = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
        std::string chunk = carry;
        chunk.append(buf.data(), got);
        size_t cut = chunk.find_last_of(" \n");
        carry = cut == std::string::npos ? chunk : chunk.substr(cut + 1);
        const char *p = chunk.data();
        const char *end = chunk.data() + (cut == std::string::npos ? 0 : cut + 1);
        while (p < end) {
            while (p < end && (*p == ' ' || *p == '\n')) ++p;
            if (p >= end) break;
            float v;
            auto r = std::from_chars(p, end, v);
            if (r.ec != std::errc()) break;
            *sum += v;
            ++*count;
            p = r.ptr;
        }
    }
    std::fclose(f);
    return seconds_since(t0);
}

}  // namespace

int main(int argc, char **argv)
{
    long rows = argc > 1 ? std::atol(argv[1]) : 10000000L;
    const char *tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/ardeno_bench_" + std::to_string(getpid()) + ".txt";

    std::FILE *f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::perror(path.c_str());
        return 1;
    }
    char line[64];
    for (long i = 0; i < rows; ++i) {
        int n = std::snprintf(line, sizeof line, "%.6f %.6f\n", i * 0.001, (i % 1000) * 0.5 - 250.0);
        std::fwrite(line, 1, static_cast<size_t>(n), f);
    }
    std::fclose(f);

    NODISPLAY = 1;
    Ard_set_current_window(0);
    // Two rounds: the first also pays for the process's first use of its
    // memory, the second shows the steady state of a running program.
    for (int round = 1; round <= 2; ++round) {
        long count = 0;
        double sum = 0;
        double bare = bare_parse(path, &count, &sum);

        int nlines = static_cast<int>(rows), ncols = 2, step = 1;
        auto t0 = std::chrono::steady_clock::now();
        int result = ReadGraFile(&nlines, &ncols, 0, 1, 2, &step, ARD_NO_UNDEF, 0, path.c_str(), nullptr);
        double read = seconds_since(t0);
        std::printf("round %d, rows %ld: reader %.3f s (result %d, %d points), bare from_chars loop %.3f s "
                    "(%ld numbers), ratio %.2f\n",
                    round, rows, read, result, GRAPH[0].curves[0].held, bare, count, read / bare);
        clear_data(0);
    }
    std::remove(path.c_str());
    return 0;
}
