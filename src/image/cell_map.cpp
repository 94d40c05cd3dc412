// Mapping a colour table onto colour cells (see cell_map.h).
//
// Clustering runs in passes. Each pass allows clusters of a larger size
// and collects the pairs of entries closer than a threshold that grows
// until at least 1000 pairs are in; pairs are then taken nearest first
// (the first collected among equals). Taking pair (j, k) closes every pair
// that holds k, and merges k's cluster into j's when the two are small
// enough for the pass or have the same colour. Passes go on until the
// clusters fit the cells.
#include "image/cell_map.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct Pair {
    uint32_t distance;
    uint8_t first, second;
};

// trunc(dr^2 + dg^2 + 0.75 db^2), at most 178,818: held in 32 bits.
uint32_t colour_distance(const uint16_t *red, const uint16_t *green, const uint16_t *blue, int j, int k)
{
    double dr = static_cast<double>(red[j]) - red[k];
    double dg = static_cast<double>(green[j]) - green[k];
    double db = static_cast<double>(blue[j]) - blue[k];
    return static_cast<uint32_t>(dr * dr + dg * dg + 0.75 * db * db);
}

}  // namespace

void ColorCheckUsersFreeze(int cells, const int *pixels, int *map, const uint16_t *red, const uint16_t *green,
                           const uint16_t *blue)
{
    if (cells >= 256) {
        std::copy(pixels, pixels + 256, map);
        return;
    }
    cells = std::max(cells, 1);

    // Distinct colours first, each with a cell of its own in order of first
    // appearance; identical entries share it.
    std::fill(map, map + 256, -1);
    int n = 0;
    for (int i = 0; i < 256; ++i) {
        if (map[i] != -1) continue;
        map[i] = pixels[n++];
        for (int j = i + 1; j < 256; ++j)
            if (map[j] == -1 && red[j] == red[i] && green[j] == green[i] && blue[j] == blue[i]) map[j] = map[i];
    }
    if (n < cells) return;

    // Every pair of entries, in increasing first and then second entry.
    std::vector<Pair> all;
    all.reserve(256 * 255 / 2);
    for (int j = 0; j < 256; ++j)
        for (int k = j + 1; k < 256; ++k)
            all.push_back({colour_distance(red, green, blue, j, k), static_cast<uint8_t>(j), static_cast<uint8_t>(k)});
    std::vector<uint32_t> sortedDistances(all.size());
    std::transform(all.begin(), all.end(), sortedDistances.begin(), [](const Pair &p) { return p.distance; });
    std::sort(sortedDistances.begin(), sortedDistances.end());
    auto pairs_below = [&](long threshold) {
        return std::lower_bound(sortedDistances.begin(), sortedDistances.end(), static_cast<uint64_t>(threshold)) -
               sortedDistances.begin();
    };

    std::vector<std::vector<int>> members(256);
    std::vector<Pair> open;
    long limit = 0, threshold = 1000;
    int clusters = 256;
    while (clusters > cells) {
        limit += 2;
        do threshold += 1000;
        while (pairs_below(threshold) < 1000);
        open.clear();
        for (const Pair &p : all)
            if (p.distance < threshold) open.push_back(p);
        std::stable_sort(open.begin(), open.end(),
                         [](const Pair &a, const Pair &b) { return a.distance < b.distance; });

        for (auto &m : members) m.clear();
        bool closed[256] = {};
        clusters = 256;
        for (const Pair &p : open) {
            if (closed[p.first] || closed[p.second]) continue;
            closed[p.second] = true;
            std::vector<int> &mj = members[p.first], &mk = members[p.second];
            if (limit > static_cast<long>(mj.size() + mk.size()) || p.distance == 0) {
                mj.push_back(p.second);
                mj.insert(mj.end(), mk.begin(), mk.end());
                mk.clear();
                if (--clusters <= cells) break;
            }
        }
    }

    // One cell per cluster and per entry left alone, in entry order; the
    // last cell takes whatever would lie beyond the cell count.
    std::fill(map, map + 256, -1);
    n = 0;
    auto advance = [&] { n = std::min(n + 1, cells - 1); };
    for (int h = 0; h < 256; ++h) {
        if (!members[h].empty()) {
            map[h] = pixels[n];
            for (int m : members[h]) map[m] = pixels[n];
            advance();
        }
        if (map[h] == -1) {
            map[h] = pixels[n];
            advance();
        }
    }
}
