// Median-cut colour quantisation (see quantise.h). The picture's colours
// are counted in a hash table; while there are more than
// 32767 distinct colours the components are coarsened (maximum value 255,
// 127, 63, ...). The colour space is split into boxes, largest pixel sum
// first, each box's pixel-weighted mean becomes a table entry, and every
// pixel takes the nearest entry (the lower index on a tie).
#include "image/quantise.h"

#include "image/image_notes.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

int ppmquant_error = 0;

namespace {

constexpr int kHashSize = 6553;
// Keeps the lookup table below half of its 65536 slots. find and add probe until they meet an
// empty slot, so a full table would make them loop without end.
constexpr int kColourLimit = 32767;

struct Colour {
    unsigned char r, g, b;
    bool operator==(const Colour &o) const { return r == o.r && g == o.g && b == o.b; }
};

struct HistEntry {
    Colour c;
    int count;
};

struct Box {
    int first;
    int colours;
    long long sum;
};

// The sum is at most 255 * 90047 = 22961985 and fits an int. The bucket decides only the order of
// histogram(); the place of a colour in slots_ comes from start().
int bucket_of(Colour c) { return ((c.r * 33023 + c.g * 30013 + c.b * 27011) & 0x7FFFFFFF) % kHashSize; }

// A table from colours to an int (a pixel count while counting, a table
// index while mapping). It is looked up by open addressing; its histogram
// comes out in the order of a chained table of 6553 buckets whose new
// entries go to the head of their bucket: buckets in order, each from the
// colour added last.
class ColourHash {
public:
    ColourHash() : slots_(kSlots, -1) {}
    // The value slot of the colour, or null when it is not there.
    int *find(Colour c)
    {
        // Linear probing from the hashed slot, wrapping at the end of the table. The first empty
        // slot proves the colour absent, which holds because entries are never removed.
        for (uint32_t i = start(c);; i = (i + 1) & (kSlots - 1)) {
            int e = slots_[i];
            if (e < 0) return nullptr;
            if (entries_[e].c == c) return &entries_[e].value;
        }
    }
    // Adds a colour that is not there; at most kCapacity colours.
    int *add(Colour c, int value)
    {
        uint32_t i = start(c);
        while (slots_[i] >= 0) i = (i + 1) & (kSlots - 1);
        // slots_ holds positions in entries_, so it stays valid when entries_ grows. The value
        // pointers that find and add gave out earlier do not survive such growth.
        entries_.push_back({c, value});
        slots_[i] = static_cast<int>(entries_.size()) - 1;
        return &entries_.back().value;
    }
    size_t size() const { return entries_.size(); }
    std::vector<HistEntry> histogram() const
    {
        std::vector<int> order(entries_.size());
        for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            int ba = bucket_of(entries_[a].c), bb = bucket_of(entries_[b].c);
            // Within a bucket the newest entry comes first. median_cut sorts from this order, so
            // it can decide on which side of a cut colours with equal components fall.
            return ba != bb ? ba < bb : a > b;
        });
        std::vector<HistEntry> h;
        h.reserve(entries_.size());
        for (int k : order) h.push_back({entries_[k].c, entries_[k].value});
        return h;
    }
private:
    static constexpr uint32_t kSlots = 1u << 16;  // at most half full
    static uint32_t start(Colour c)
    {
        uint32_t key = static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
        // The product wraps modulo 2^32 and its top 16 bits are the slot, 0 to 65535. The shift
        // and kSlots belong together: change one and the other must follow.
        return (key * 2654435761u) >> 16;
    }
    struct Entry {
        Colour c;
        int value;
    };
    std::vector<int> slots_;
    std::vector<Entry> entries_;
};

// Carries the failure text, a string literal, out of the helpers to ppmquant, which catches it,
// says it through PRINTF and returns -1.
struct Failure {
    const char *text;
};

// Counts the colours; false when there are more than the limit.
bool count_colours(const std::vector<Colour> &pixels, std::vector<HistEntry> &hist)
{
    ColourHash hash;
    Colour last{};
    int *lastCount = nullptr;
    for (const Colour &c : pixels) {
        // Runs of one colour skip the lookup. lastCount points into the hash's entries, which add
        // may move; it is replaced after each add before it is used again.
        if (lastCount && c == last) {
            ++*lastCount;
            continue;
        }
        int *count = hash.find(c);
        if (count) {
            ++*count;
        } else {
            // Refuses the 32768th distinct colour before it is added. ppmquant then coarsens the
            // pixels and counts again with a fresh hash.
            if (static_cast<int>(hash.size()) + 1 > kColourLimit) return false;
            try {
                count = hash.add(c, 1);
            } catch (const std::bad_alloc &) {
                throw Failure{"ran out of memory computing hash table"};
            }
        }
        last = c;
        lastCount = count;
    }
    try {
        hist = hash.histogram();
    } catch (const std::bad_alloc &) {
        throw Failure{"ran out of memory generating histogram"};
    }
    return true;
}

std::vector<Colour> median_cut(std::vector<HistEntry> &hist, long long pixels, int maxval, int wanted)
{
    std::vector<Box> boxes;
    std::vector<Colour> map;
    try {
        boxes.reserve(wanted);
        map.assign(wanted, Colour{0, 0, 0});
    } catch (const std::bad_alloc &) {
        throw Failure{"unable to malloc in mediancut()"};
    }
    boxes.push_back({0, static_cast<int>(hist.size()), pixels});
    while (static_cast<int>(boxes.size()) < wanted) {
        // The boxes stand in falling order of their sums, so the first with two or more colours is
        // the heaviest that can be cut. When none is left, each colour has its own box and the
        // table ends in black entries.
        auto bi = std::find_if(boxes.begin(), boxes.end(), [](const Box &b) { return b.colours >= 2; });
        if (bi == boxes.end()) break;
        Box &box = *bi;
        HistEntry *first = hist.data() + box.first;
        HistEntry *last = first + box.colours;
        int minr = 255, ming = 255, minb = 255, maxr = 0, maxg = 0, maxb = 0;
        for (HistEntry *e = first; e != last; ++e) {
            minr = std::min<int>(minr, e->c.r);
            maxr = std::max<int>(maxr, e->c.r);
            ming = std::min<int>(ming, e->c.g);
            maxg = std::max<int>(maxg, e->c.g);
            minb = std::min<int>(minb, e->c.b);
            maxb = std::max<int>(maxb, e->c.b);
        }
        // Chooses the component to cut along by its weighted range; the weights add up to 256. A
        // green range of 10 (1500) beats a red range of 19 (1463). On a tie red goes before green,
        // and green before blue.
        long wr = 77L * (maxr - minr), wg = 150L * (maxg - ming), wb = 29L * (maxb - minb);
        if (wr >= wg && wr >= wb)
            std::sort(first, last, [](const HistEntry &a, const HistEntry &b) { return a.c.r < b.c.r; });
        else if (wg >= wb)
            std::sort(first, last, [](const HistEntry &a, const HistEntry &b) { return a.c.g < b.c.g; });
        else
            std::sort(first, last, [](const HistEntry &a, const HistEntry &b) { return a.c.b < b.c.b; });

        // The lower part takes colours until it has half the box's pixels; the bound colours - 1
        // leaves at least one for the rest. Counts 2, 3, 5 have sum 10 and half 5: 2 + 3 = 5 stops
        // at i = 2, and both parts hold 5 pixels.
        long long lower = first[0].count, half = box.sum / 2;
        int i = 1;
        while (i < box.colours - 1 && lower < half) lower += first[i++].count;
        // Built before the box is shortened, because it needs the old number of colours and the
        // old sum.
        Box rest{box.first + i, box.colours - i, box.sum - lower};
        box.colours = i;
        box.sum = lower;
        boxes.push_back(rest);
        std::stable_sort(boxes.begin(), boxes.end(), [](const Box &a, const Box &b) { return a.sum > b.sum; });
    }
    for (size_t j = 0; j < boxes.size(); ++j) {
        long long r = 0, g = 0, b = 0, n = 0;
        for (int k = 0; k < boxes[j].colours; ++k) {
            const HistEntry &e = hist[boxes[j].first + k];
            r += static_cast<long long>(e.count) * e.c.r;
            g += static_cast<long long>(e.count) * e.c.g;
            b += static_cast<long long>(e.count) * e.c.b;
            n += e.count;
        }
        // Happens only for a picture without pixels, whose single box is empty. Its entry stays
        // black and the division by zero is avoided.
        if (n == 0) continue;
        map[j] = {static_cast<unsigned char>(std::min<long long>(r / n, maxval)),
                  static_cast<unsigned char>(std::min<long long>(g / n, maxval)),
                  static_cast<unsigned char>(std::min<long long>(b / n, maxval))};
    }
    return map;
}

// Searches the unused black entries too, but they win no pixel: they exist only when each colour
// has its own box, and then the colour's exact entry lies at distance 0 under a lower index.
int nearest(const std::vector<Colour> &map, Colour c)
{
    long best = 2000000000L;
    int index = 0;
    for (size_t i = 0; i < map.size(); ++i) {
        long dr = c.r - map[i].r, dg = c.g - map[i].g, db = c.b - map[i].b;
        long d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            index = static_cast<int>(i);
        }
    }
    return index;
}

}  // namespace

int ppmquant(int columns, int rows, int wanted, unsigned char *indices, uint16_t *red, uint16_t *green,
             uint16_t *blue, const unsigned char *redPlane, const unsigned char *greenPlane,
             const unsigned char *bluePlane)
{
    ppmquant_error = 0;
    try {
        // An index is stored in one byte, hence the upper limit of 256 entries.
        if (columns < 0 || rows < 0 || wanted < 1 || wanted > 256) throw Failure{"couldn't allocate 'pixels' array"};
        size_t n = static_cast<size_t>(columns) * static_cast<size_t>(rows);
        std::vector<Colour> pixels;
        try {
            pixels.resize(n);
        } catch (const std::bad_alloc &) {
            throw Failure{"couldn't allocate 'pixels' array"};
        }
        for (size_t i = 0; i < n; ++i) pixels[i] = {redPlane[i], greenPlane[i], bluePlane[i]};

        int maxval = 255;
        std::vector<HistEntry> hist;
        while (!count_colours(pixels, hist)) {
            // Components go from 0..maxval to 0..next, rounded down: in the first round 200
            // becomes 200 * 127 / 255 = 99. The loop ends at maxval 15 at the latest, where only
            // 16^3 = 4096 colours exist; at 31 there can be 32^3 = 32768, one over the limit.
            int next = maxval / 2;
            for (Colour &c : pixels) {
                c.r = static_cast<unsigned char>(c.r * next / maxval);
                c.g = static_cast<unsigned char>(c.g * next / maxval);
                c.b = static_cast<unsigned char>(c.b * next / maxval);
            }
            maxval = next;
        }
        std::vector<Colour> map = median_cut(hist, static_cast<long long>(n), maxval, wanted);
        std::vector<HistEntry>().swap(hist);

        // Remembers the entry found for a colour, so nearest runs once per distinct colour. The
        // pixels are the ones just counted, so at most 32767 colours are added.
        ColourHash lookup;
        Colour last{};
        int lastIndex = -1;
        for (size_t i = 0; i < n; ++i) {
            Colour c = pixels[i];
            if (lastIndex < 0 || !(c == last)) {
                int *known = lookup.find(c);
                if (known) {
                    lastIndex = *known;
                } else {
                    lastIndex = nearest(map, c);
                    try {
                        lookup.add(c, lastIndex);
                    } catch (const std::bad_alloc &) {
                        throw Failure{"ran out of memory adding to hash table"};
                    }
                }
                last = c;
            }
            indices[i] = static_cast<unsigned char>(lastIndex);
        }
        for (int i = 0; i < wanted; ++i) {
            // Scales the coarsened values back to 0..255: with maxval 127, 99 becomes 99 * 255 /
            // 127 = 198. With maxval 255 nothing changes.
            red[i] = static_cast<uint16_t>(map[i].r * 255 / maxval);
            green[i] = static_cast<uint16_t>(map[i].g * 255 / maxval);
            blue[i] = static_cast<uint16_t>(map[i].b * 255 / maxval);
        }
    } catch (const Failure &f) {
        ppmquant_error = -1;
        PRINTF("%s", f.text);
    } catch (const std::bad_alloc &) {
        ppmquant_error = -1;
        PRINTF("%s", "ran out of memory allocating hash table");
    }
    return ppmquant_error;
}
