// The basic colours of a hardcopy 3-D picture (see image3d.h): the
// pixels of each colour counted, a table entry chosen for each basic
// colour the picture uses (an exact match, a free entry, or two close
// entries merged), and the picture's pixels rewritten to the chosen
// entries.
#include "view3d/image3d.h"

#include "draw/stack_colors.h"
#include "view3d/image3d_internal.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Pixels of each value below kCounted in an index image (the colour
// entries 0..255 and the basic colours 256..271); larger values are
// counted together in the last bin. Four interleaved tables, so that
// neighbouring pixels of one value do not wait on each other.
constexpr int kCounted = 256 + 16;

void count_pixels(long count, const uint16_t *image, long used[kCounted + 1])
{
    std::vector<uint32_t> tables(4 * static_cast<size_t>(kCounted + 1), 0);
    uint32_t *t[4] = {tables.data(), tables.data() + (kCounted + 1), tables.data() + 2 * (kCounted + 1),
                      tables.data() + 3 * (kCounted + 1)};
    std::fill(used, used + kCounted + 1, 0L);
    auto bin = [](uint16_t p) { return p < kCounted ? p : kCounted; };
    // A table counts at most a quarter of a block, far below 2^32.
    constexpr long kBlock = long{1} << 30;
    for (long at = 0; at < count; at += kBlock) {
        const long end = std::min(count, at + kBlock);
        long k = at;
        for (; k + 4 <= end; k += 4) {
            ++t[0][bin(image[k])];
            ++t[1][bin(image[k + 1])];
            ++t[2][bin(image[k + 2])];
            ++t[3][bin(image[k + 3])];
        }
        for (; k < end; ++k)
            ++t[0][bin(image[k])];
        for (int lane = 0; lane < 4; ++lane)
            for (int v = 0; v <= kCounted; ++v) {
                used[v] += t[lane][v];
                t[lane][v] = 0;
            }
    }
}

// The choice of Ard_anal_ima_lut from the pixel counts of the image: the
// slots filled, and partner[e] the entry whose pixels entry e's pixels
// become (-1: they stay).
void choose_slots(const long used[kCounted + 1], const uint16_t *red, const uint16_t *green, const uint16_t *blue,
                  int slots[16], int wanted, int partner[256])
{
    bool candidate[256];
    for (int e = 0; e < 256; ++e) {
        partner[e] = -1;
        candidate[e] = true;
    }
    int left = wanted;
    for (int b = 0; b < 16 && left > 0; ++b) {
        if (slots[b] != kPix3DEmpty)
            continue;
        for (int e = 0; e < 256; ++e)
            if (red[e] == RGB[b].red && green[e] == RGB[b].green && blue[e] == RGB[b].blue) {
                slots[b] = e;
                candidate[e] = false;
                --left;
                break;
            }
    }
    int free_entry = 0;
    for (int b = 0; b < 16 && left > 0; ++b) {
        if (slots[b] != kPix3DEmpty)
            continue;
        while (free_entry < 256 && (used[free_entry] || !candidate[free_entry]))
            ++free_entry;
        if (free_entry == 256)
            break;
        slots[b] = free_entry;
        candidate[free_entry++] = false;
        --left;
    }
    for (int b = 0; b < 16 && left > 0; ++b) {
        if (slots[b] != kPix3DEmpty)
            continue;
        // The first closest pair (d, e) in the order of d, then e: its d is
        // the lower entry (the same pair met the other way round comes
        // later), so only the pairs with e above d are measured.
        double best = 1e30;
        int bd = -1, be = -1;
        for (int d = 0; d < 256; ++d) {
            if (!candidate[d])
                continue;
            for (int e = d + 1; e < 256; ++e) {
                if (!candidate[e])
                    continue;
                const double dr = double(red[d]) - red[e], dg = double(green[d]) - green[e],
                             db = double(blue[d]) - blue[e];
                const double dist = dr * dr + dg * dg + db * db;
                if (dist < best) {
                    best = dist;
                    bd = d;
                    be = e;
                }
            }
        }
        if (bd < 0)
            break;
        partner[bd] = be;
        candidate[bd] = candidate[be] = false;
        slots[b] = bd;
        --left;
    }
}

// Rewrites each pixel below kCounted through map; larger values stay.
void remap_pixels(long count, uint16_t *image, const uint16_t map[kCounted])
{
    for (long k = 0; k < count; ++k) {
        const uint16_t p = image[k];
        const uint16_t q = p < kCounted ? map[p] : p;
        image[k] = q;
        COUNT_INDEX_STORES(q != p);
    }
}

}  // namespace

void Ard_anal_ima_lut(long count, const uint16_t *red, const uint16_t *green, const uint16_t *blue,
                      uint16_t *image, int slots[16], int wanted)
{
    long used[kCounted + 1];
    count_pixels(count, image, used);
    int partner[256];
    choose_slots(used, red, green, blue, slots, wanted, partner);
    uint16_t map[kCounted];
    for (int p = 0; p < kCounted; ++p)
        map[p] = static_cast<uint16_t>(p < 256 && partner[p] >= 0 ? partner[p] : p);
    remap_pixels(count, image, map);
}

void Ard_superpos_bank(long count, uint16_t *image, uint16_t *red, uint16_t *green, uint16_t *blue)
{
    // One count of the pixels serves both the basic colours in use and the
    // entries free for them; the merged entries and the basic colours are
    // then rewritten in one pass, as one table (a merged entry's partner is
    // an entry, never a basic colour, so the two rewrites do not meet).
    long used[kCounted + 1];
    count_pixels(count, image, used);
    int slots[16];
    bool marked[16] = {};
    int wanted = 0;
    for (int b = 0; b < 16; ++b)
        if (b != 5 && used[256 + b]) {
            marked[b] = true;
            ++wanted;
        }
    if (wanted == 0)
        return;
    for (int b = 0; b < 16; ++b)
        slots[b] = marked[b] ? kPix3DEmpty : -1;
    int partner[256];
    choose_slots(used, red, green, blue, slots, wanted, partner);
    uint16_t map[kCounted];
    for (int e = 0; e < 256; ++e)
        map[e] = static_cast<uint16_t>(partner[e] >= 0 ? partner[e] : e);
    for (int b = 0; b < 16; ++b) {
        map[256 + b] = static_cast<uint16_t>(256 + b);
        if (marked[b] && slots[b] >= 0 && slots[b] < 256) {
            map[256 + b] = static_cast<uint16_t>(slots[b]);
            red[slots[b]] = static_cast<uint16_t>(RGB[b].red);
            green[slots[b]] = static_cast<uint16_t>(RGB[b].green);
            blue[slots[b]] = static_cast<uint16_t>(RGB[b].blue);
        }
    }
    map[256 + 5] = 65535;
    remap_pixels(count, image, map);
}
