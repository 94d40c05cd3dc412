// The floor of the main road: a two-column text file to an EPS line plot
// done the fastest honest way, to compare the program with. The numbers are
// read with std::from_chars (as doubles rounded to float, as the program's
// reader stores them) into two float arrays; the path is written with
// std::to_chars through one large buffer, with the same device coordinates,
// operators and line breaks as the program's PostScript writer. The rest of
// the file (prolog, axes, trailer) is copied from what the probe
// (bench/eps_floor_probe.cpp) took out of the program's own file, so the
// output is byte for byte the program's; nothing else is drawn.
//
//   bench_eps_floor <data file> <probe prefix> <EPS file>
//
// The curve is assumed to lie within the plot limits (the limits were set
// from it), on linear axes, with a point step of 1 and no undefined values.
#include "whole_file.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Mapping {
    int left = 0, right = 0, top = 0, bottom = 0, device_height = 0, batch = 1000;
    float ps_low_x = 0, ps_high_x = 0, ps_low_y = 0, ps_high_y = 0, x_units = 1, y_units = 1;
};

bool read_mapping(const std::string &path, Mapping &m)
{
    std::FILE *f = std::fopen(path.c_str(), "r");
    if (!f)
        return false;
    char name[32], value[64];
    int fields = 0;
    while (std::fscanf(f, "%31s %63s", name, value) == 2) {
        double v = 0;
        std::from_chars(value, value + std::strlen(value), v);
        const std::string n = name;
        ++fields;
        if (n == "left") m.left = int(v);
        else if (n == "right") m.right = int(v);
        else if (n == "top") m.top = int(v);
        else if (n == "bottom") m.bottom = int(v);
        else if (n == "device_height") m.device_height = int(v);
        else if (n == "batch") m.batch = int(v);
        else if (n == "ps_low_x") m.ps_low_x = float(v);
        else if (n == "ps_high_x") m.ps_high_x = float(v);
        else if (n == "ps_low_y") m.ps_low_y = float(v);
        else if (n == "ps_high_y") m.ps_high_y = float(v);
        else if (n == "x_units") m.x_units = float(v);
        else if (n == "y_units") m.y_units = float(v);
        else --fields;
    }
    std::fclose(f);
    return fields == 12;
}

// The program's rounding of a plot-space distance to device units.
inline int offset(float distance, float units) { return int(double(distance / units) + 0.5); }

// An array of n floats on huge pages where the system has them: filling
// it then costs a few page faults instead of one per 4 kB.
float *huge_floats(size_t n)
{
    constexpr size_t kHuge = size_t(2) << 20;
    const size_t bytes = (n * sizeof(float) + kHuge - 1) / kHuge * kHuge;
    void *p = std::aligned_alloc(kHuge, bytes);
#if defined(MADV_HUGEPAGE)
    if (p)
        madvise(p, bytes, MADV_HUGEPAGE);
#endif
    return static_cast<float *>(p);
}

// The output: one large buffer drained to the file when nearly full.
struct Out {
    std::FILE *f;
    std::unique_ptr<char[]> buf{new char[1 << 20]};
    char *p = buf.get();
    char *limit = buf.get() + (1 << 20) - 64;
    void drain()
    {
        std::fwrite(buf.get(), 1, size_t(p - buf.get()), f);
        p = buf.get();
    }
    void text(const char *s, size_t n)
    {
        if (p + n > limit)
            drain();
        if (n > size_t(limit - p)) {
            std::fwrite(s, 1, n, f);
            return;
        }
        std::memcpy(p, s, n);
        p += n;
    }
    // "x y" and an operator of one letter with its blanks.
    void point(int x, int y, char op)
    {
        if (p > limit)
            drain();
        p = std::to_chars(p, p + 12, x).ptr;
        *p++ = ' ';
        p = std::to_chars(p, p + 12, y).ptr;
        *p++ = ' ';
        *p++ = op;
        *p++ = ' ';
    }
};

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <data file> <probe prefix> <EPS file>\n", argv[0]);
        return 2;
    }
    Mapping m;
    const std::string prefix = argv[2];
    if (!read_mapping(prefix + ".map", m)) {
        std::fprintf(stderr, "%s.map: not a probe mapping\n", prefix.c_str());
        return 1;
    }

    // Read: blocks of the file, every number converted, two per row.
    std::FILE *in = std::fopen(argv[1], "rb");
    if (!in) {
        std::perror(argv[1]);
        return 1;
    }
    struct stat st{};
    fstat(fileno(in), &st);
    // Room for the most rows the file can hold ("0 0\n" is four bytes);
    // pages never written cost nothing.
    const size_t most = size_t(st.st_size) / 4 + 1;
    std::unique_ptr<float, decltype(&std::free)> xs(huge_floats(most), std::free), ys(huge_floats(most), std::free);
    if (!xs || !ys) {
        std::fprintf(stderr, "no memory for %zu rows\n", most);
        return 1;
    }
    float *X = xs.get(), *Y = ys.get();
    size_t rows = 0;
    int column = 0;
    constexpr size_t kBlock = size_t(1) << 20;
    std::unique_ptr<char[]> block(new char[kBlock + 64]);
    size_t carried = 0;
    for (;;) {
        const size_t got = std::fread(block.get() + carried, 1, kBlock - carried, in);
        const bool last = got == 0;
        const char *p = block.get();
        const char *end = block.get() + carried + got;
        // Numbers cut by the block's end wait for the next block.
        const char *stop = end;
        if (!last)
            while (stop > p && stop[-1] != '\n' && stop[-1] != ' ')
                --stop;
        while (p < stop) {
            while (p < stop && (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r'))
                ++p;
            if (p >= stop)
                break;
            double v;
            const auto r = std::from_chars(p, stop, v);
            if (r.ec != std::errc()) {
                std::fprintf(stderr, "%s: not a number at row %zu\n", argv[1], rows + 1);
                return 1;
            }
            p = r.ptr;
            if (column == 0) {
                X[rows] = float(v);
                column = 1;
            } else {
                Y[rows++] = float(v);
                column = 0;
            }
        }
        if (last)
            break;
        carried = size_t(end - stop);
        std::memmove(block.get(), stop, carried);
    }
    std::fclose(in);

    std::FILE *outFile = std::fopen(argv[3], "wb");
    if (!outFile) {
        std::perror(argv[3]);
        return 1;
    }
    Out out{outFile};
    const std::string head = read_whole_file(prefix + ".head"), tail = read_whole_file(prefix + ".tail");
    out.text(head.data(), head.size());

    // Device coordinates (Y as the page has it) of each point; a segment
    // whose ends coincide is not drawn; the segments go in batches, each a
    // path of its own, five operators a line.
    auto dx = [&](float x) {
        return x < m.ps_low_x ? m.left : x > m.ps_high_x ? m.right : m.left + offset(x - m.ps_low_x, m.x_units);
    };
    auto dy = [&](float y) {
        const int d = y < m.ps_low_y    ? m.bottom
                      : y > m.ps_high_y ? m.top
                                        : m.bottom - offset(y - m.ps_low_y, m.y_units);
        return m.device_height - d;
    };
    int in_batch = 0, items = 0;
    int px = rows > 0 ? dx(X[0]) : 0, py = rows > 0 ? dy(Y[0]) : 0;
    int ex = 0, ey = 0;   // end of the last segment written
    for (size_t i = 1; i < rows; ++i) {
        const int qx = dx(X[i]), qy = dy(Y[i]);
        if (qx != px || qy != py) {
            if (in_batch == 0) {
                out.text("n  ", 3);
                out.point(px, py, 'm');
                out.text(" ", 1);
                out.point(qx, qy, 'l');
                items = 2;
            } else {
                if (px != ex || py != ey) {
                    out.point(px, py, 'm');
                    if (++items > 4) {
                        out.text("\n", 1);
                        items = 0;
                    }
                }
                out.point(qx, qy, 'l');
                if (++items > 4) {
                    out.text("\n", 1);
                    items = 0;
                }
            }
            ex = qx, ey = qy;
            if (++in_batch == m.batch) {
                out.text("s\n", 2);
                in_batch = 0;
            }
        }
        px = qx, py = qy;
    }
    if (in_batch > 0)
        out.text("s\n", 2);
    out.text(tail.data(), tail.size());
    out.drain();
    if (std::fclose(outFile) != 0) {
        std::perror(argv[3]);
        return 1;
    }
    return 0;
}
