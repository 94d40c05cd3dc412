// The floor of the colour-map road: a text grid read and written as a
// PostScript file of a given size, the least work that road can do. The
// numbers are read with std::from_chars into one float array (as the
// grid reader stores them); the file gets a hexadecimal image of one
// level per grid cell block (the image the program writes at a tenth of
// the device resolution) and then short path segments written with
// std::to_chars, up to the size of the program's own file.
//
//   bench_colour_map_floor <grid file> <image columns> <image rows> <bytes> <EPS file>
#include "whole_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <grid file> <image columns> <image rows> <bytes> <EPS file>\n", argv[0]);
        return 2;
    }
    const int W = std::atoi(argv[2]), H = std::atoi(argv[3]);
    const long target = std::atol(argv[4]);
    const std::string in = read_whole_file(argv[1]);
    if (in.empty() || W < 1 || H < 1) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // The values, and the grid's columns from its first line.
    std::vector<float> z;
    z.reserve(in.size() / 2 + 1);
    const char *p = in.data(), *end = in.data() + in.size();
    long columns = 0;
    bool first_line = true;
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) {
            if (*p == '\n')
                first_line = false;
            ++p;
        }
        if (p >= end)
            break;
        double v = 0;
        const auto r = std::from_chars(p, end, v);
        if (r.ec != std::errc())
            break;
        z.push_back(static_cast<float>(v));
        columns += first_line;
        p = r.ptr;
    }
    if (columns < 2 || z.size() < 4) {
        std::fprintf(stderr, "no grid in %s\n", argv[1]);
        return 1;
    }
    const long rows = static_cast<long>(z.size()) / columns;
    const auto [lo, hi] = std::minmax_element(z.begin(), z.end());
    const float zmin = *lo, scale = *hi > *lo ? 255.0f / (*hi - *lo) : 0.0f;

    std::FILE *f = std::fopen(argv[5], "wb");
    if (!f)
        return 1;
    std::string out;
    out.reserve(static_cast<size_t>(target) + 256);
    out += "%!PS-Adobe-2.0 EPSF-2.0\n";
    char num[32];
    auto put = [&](long v) {
        const auto r = std::to_chars(num, num + sizeof num, v);
        out.append(num, r.ptr);
    };
    put(W), out += ' ', put(H), out += " 8 [] { currentfile picstr readhexstring pop } image\n";
    static const char hex[] = "0123456789abcdef";
    for (int r = 0; r < H; ++r) {
        const long gr = r * rows / H;
        for (int c = 0; c < W; ++c) {
            const long gc = c * columns / W;
            const int level = static_cast<int>((z[static_cast<size_t>(gr * columns + gc)] - zmin) * scale);
            out += hex[level >> 4];
            out += hex[level & 15];
        }
        out += '\n';
    }
    // Path segments up to the program's size.
    long k = 0;
    while (static_cast<long>(out.size()) < target) {
        put(1000 + k % 8000), out += ' ', put(1000 + (k * 7) % 6000), out += " l\n";
        ++k;
    }
    out += "showpage\n";
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok ? 0 : 1;
}
