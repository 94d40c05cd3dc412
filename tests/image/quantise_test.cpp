// Median-cut quantisation: exact tables for few colours, the coarsening of
// pictures with too many colours, ties and the table size.
#include "image_fixture.h"

#include "image/quantise.h"

#include <set>
#include <tuple>

using namespace image_test;

namespace {

using Rgb = std::tuple<int, int, int>;

struct Quantised {
    int status = 0;
    std::vector<unsigned char> indices;
    std::vector<uint16_t> r, g, b;
    Rgb entry(int i) const { return {r[i], g[i], b[i]}; }
};

Quantised quantise(const std::vector<Rgb> &pixels, int columns, int wanted = 256)
{
    std::vector<unsigned char> pr, pg, pb;
    for (auto [r, g, b] : pixels) {
        pr.push_back(static_cast<unsigned char>(r));
        pg.push_back(static_cast<unsigned char>(g));
        pb.push_back(static_cast<unsigned char>(b));
    }
    Quantised q;
    q.indices.assign(pixels.size(), 0xEE);
    q.r.assign(wanted, 999);
    q.g.assign(wanted, 999);
    q.b.assign(wanted, 999);
    int rows = static_cast<int>(pixels.size()) / columns;
    q.status = ppmquant(columns, rows, wanted, q.indices.data(), q.r.data(), q.g.data(), q.b.data(), pr.data(),
                        pg.data(), pb.data());
    return q;
}

// Distinct colours: (i mod 256, i / 256, 37 i mod 256).
std::vector<Rgb> distinct(int n)
{
    std::vector<Rgb> v;
    for (int i = 0; i < n; ++i) v.emplace_back(i & 0xff, (i >> 8) & 0xff, (i * 37) & 0xff);
    return v;
}

bool all_on_scale(const Quantised &q, int maxval)
{
    std::set<int> scale;
    for (int k = 0; k <= maxval; ++k) scale.insert(k * 255 / maxval);
    for (size_t i = 0; i < q.r.size(); ++i)
        if (!scale.count(q.r[i]) || !scale.count(q.g[i]) || !scale.count(q.b[i])) return false;
    return true;
}

}  // namespace

TEST(Quantise, FewColoursAreReproducedExactly)
{
    std::vector<Rgb> colours = distinct(200), pixels;
    for (int i = 0; i < 20 * 30; ++i) pixels.push_back(colours[(i * 7) % 200]);
    Quantised q = quantise(pixels, 20);
    ASSERT_EQ(q.status, 0);
    for (size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(q.entry(q.indices[i]), pixels[i]) << i;
    std::set<Rgb> used;
    for (int i = 0; i < 200; ++i) used.insert(q.entry(i));
    EXPECT_EQ(used.size(), 200u);
    for (int i = 200; i < 256; ++i) EXPECT_EQ(q.entry(i), Rgb(0, 0, 0));

    // One colour: index 0 everywhere, entry 0 the colour, the rest black.
    Quantised one = quantise(std::vector<Rgb>(12, Rgb{9, 99, 199}), 4);
    EXPECT_EQ(one.indices, std::vector<unsigned char>(12, 0));
    EXPECT_EQ(one.entry(0), Rgb(9, 99, 199));
    for (int i = 1; i < 256; ++i) ASSERT_EQ(one.entry(i), Rgb(0, 0, 0));
}

TEST(Quantise, TooManyColoursCoarsenTheComponents)
{
    // 32767 distinct colours are counted at full precision; one more halves
    // the maximum to 127, and the table is scaled back by 255 / 127.
    std::vector<Rgb> exact = distinct(32767);
    exact.push_back(exact[0]);
    Quantised full = quantise(exact, 256);
    ASSERT_EQ(full.status, 0);
    EXPECT_FALSE(all_on_scale(full, 127));

    Quantised halved = quantise(distinct(32768), 256);
    ASSERT_EQ(halved.status, 0);
    EXPECT_TRUE(all_on_scale(halved, 127));

    std::vector<Rgb> many = distinct(40000);
    many.resize(200 * 200, Rgb{1, 2, 3});
    Quantised q = quantise(many, 200);
    ASSERT_EQ(q.status, 0);
    EXPECT_TRUE(all_on_scale(q, 127));
    std::set<Rgb> used;
    for (int i = 0; i < 256; ++i) used.insert(q.entry(i));
    EXPECT_EQ(used.size(), 256u);
}

TEST(Quantise, TiesGoToTheLowerIndexAndTheTableHasTheWantedSize)
{
    // Two boxes: {10, 30} (the larger sum, entry 0, mean 20) and {0}
    // (entry 1). 10 lies as far from 20 as from 0.
    std::vector<Rgb> pixels = {{0, 0, 0}, {10, 0, 0}, {30, 0, 0}};
    Quantised q = quantise(pixels, 3, 2);
    ASSERT_EQ(q.status, 0);
    EXPECT_EQ(q.entry(0), Rgb(20, 0, 0));
    EXPECT_EQ(q.entry(1), Rgb(0, 0, 0));
    EXPECT_EQ(q.indices, (std::vector<unsigned char>{1, 0, 0}));

    EXPECT_EQ(quantise(pixels, 3, 257).status, -1);
    EXPECT_EQ(ppmquant_error, -1);
    EXPECT_EQ(quantise(pixels, 3, 4).status, 0);
    EXPECT_EQ(ppmquant_error, 0);
}
