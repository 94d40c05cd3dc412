// Mapping colour tables onto fewer colour cells.
#include "image_fixture.h"

#include "image/cell_map.h"

#include <set>

using namespace image_test;

namespace {

// One run's tables: `pixels` is the pixel value handed in for each cell, `map` the pixel value
// given back for each of the 256 colour entries.
struct Mapped {
    int pixels[256];
    int map[256];
};

Mapped map_table(int cells, const Table &t)
{
    Mapped m;
    // Pixel values start at 1000 so that a result names its cell: 1003 is cell 3, and a bare cell
    // index can't pass for a pixel.
    for (int i = 0; i < 256; ++i) m.pixels[i] = 1000 + i;
    // No cell has the pixel -7, so an entry the mapping leaves unwritten shows up in the checks.
    std::fill(m.map, m.map + 256, -7);
    ColorCheckUsersFreeze(cells, m.pixels, m.map, t.r, t.g, t.b);
    return m;
}

bool same_colour(const Table &t, int i, int j) { return t.r[i] == t.r[j] && t.g[i] == t.g[j] && t.b[i] == t.b[j]; }

// Compares each pair of entries once. The ASSERT leaves only this helper at the first mismatch;
// the calling test goes on.
void expect_shared_cells_for_equal_colours(const Table &t, const Mapped &m)
{
    for (int i = 0; i < 256; ++i)
        for (int j = i + 1; j < 256; ++j)
            if (same_colour(t, i, j)) {
                ASSERT_EQ(m.map[i], m.map[j]) << i << " " << j;
            }
}

}  // namespace

TEST(CellMap, AllCellsCopyThePixelTable)
{
    Table t;
    Mapped m = map_table(256, t);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(m.map[i], m.pixels[i]);
}

TEST(CellMap, FewDistinctColoursGetCellsOfTheirOwn)
{
    // 40 colours repeated, in a shuffled first-appearance order.
    Table t;
    std::vector<unsigned char> order = noise(256, 3, 40);
    for (int i = 0; i < 256; ++i) {
        t.r[i] = static_cast<uint16_t>(order[i] * 6);
        // Green alone differs for each value of `order`, so two entries have the same colour
        // exactly when their `order` values are equal.
        t.g[i] = static_cast<uint16_t>(255 - order[i]);
        t.b[i] = 17;
    }
    Mapped m = map_table(96, t);
    std::vector<int> firstSeen;
    for (int i = 0; i < 256; ++i) {
        auto it = std::find(firstSeen.begin(), firstSeen.end(), order[i]);
        // A colour's expected cell is its rank of first appearance; for a new one that is the
        // list's length before it is added. Values 9, 4, 9 would give ranks 0, 1, 0 and pixels
        // 1000, 1001, 1000.
        int k = static_cast<int>(it - firstSeen.begin());
        if (it == firstSeen.end()) firstSeen.push_back(order[i]);
        ASSERT_EQ(m.map[i], 1000 + k) << i;
    }
    EXPECT_EQ(firstSeen.size(), 40u);
}

TEST(CellMap, ClusteringKeepsWithinTheCells)
{
    struct Case {
        const char *name;
        int cells;
        Table table;
    };
    Table greys, exact, random;
    for (int i = 0; i < 256; ++i) greys.r[i] = greys.g[i] = greys.b[i] = static_cast<uint16_t>(i);
    // As many distinct colours as cells.
    for (int i = 0; i < 256; ++i) {
        exact.r[i] = static_cast<uint16_t>((i % 96) * 2);
        // Green runs from 255 down to 160, which keeps the 96 colours distinct; entry 96 repeats
        // entry 0.
        exact.g[i] = static_cast<uint16_t>(255 - (i % 96));
        exact.b[i] = static_cast<uint16_t>((i % 96) & 7);
    }
    std::vector<unsigned char> v = noise(3 * 256, 5, 64);
    for (int i = 0; i < 256; ++i) {
        random.r[i] = static_cast<uint16_t>(v[3 * i] * 4);
        random.g[i] = static_cast<uint16_t>(v[3 * i + 1] * 4);
        random.b[i] = static_cast<uint16_t>(v[3 * i + 2] & 3);
    }
    const Case cases[] = {{"greys", 96, greys}, {"exactly the cells", 96, exact}, {"random", 20, random},
                          {"one cell", 1, random}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Mapped m = map_table(c.cells, c.table);
        std::set<int> used(m.map, m.map + 256);
        // Not every cell has to be used, but no pixel may come from beyond the first `cells`
        // entries.
        for (int p : used) {
            EXPECT_GE(p, 1000);
            EXPECT_LT(p, 1000 + c.cells);
        }
        expect_shared_cells_for_equal_colours(c.table, m);
    }

    // Neighbouring grey levels merge: the cells follow the levels.
    Mapped m = map_table(96, greys);
    // Equality is allowed because 256 levels share 96 cells.
    for (int i = 1; i < 256; ++i) EXPECT_LE(m.map[i - 1], m.map[i]);
    EXPECT_EQ(m.map[0], 1000);
    // The last of the 96 cells: 1000 + 95.
    EXPECT_EQ(m.map[255], 1095);
    // As many colours as cells: still a cell for each colour.
    Mapped e = map_table(96, exact);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(e.map[i], 1000 + i % 96);
}

TEST(CellMap, LargeDistancesDoNotWrap)
{
    // A dark grey, black in 254 entries and white, two cells: the grey is
    // far nearer black (2,475) than white (139,218, which 16 bits would
    // hold as 8,146 and so merge first).
    Table t;
    t.fill(0);
    t.r[0] = t.g[0] = t.b[0] = 30;
    t.r[255] = t.g[255] = t.b[255] = 255;
    Mapped m = map_table(2, t);
    // Three colours in two cells force a merge. Entry 1 stands for black; the second check rules
    // out one cell for all three.
    EXPECT_EQ(m.map[0], m.map[1]);
    EXPECT_NE(m.map[255], m.map[1]);
}
