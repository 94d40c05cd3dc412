// Saved plot icons: reading them back from a plot file, matching their
// colours to the colour table, and scaling them into an area.
#include "project_fixture.h"

#include "draw/stack_colors.h"
#include "project/plot_icons.h"

#include <algorithm>
#include <cstring>

using namespace project_test;

namespace {

void word(std::vector<uint8_t> &b, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// A plot file's start: header, icon block (palette when given), pixels.
std::vector<uint8_t> icon_file(int32_t flags, const uint8_t (*pal)[256], int w, int h,
                               const std::vector<uint8_t> &pixels)
{
    std::vector<uint8_t> b;
    word(b, flags);
    if (pal) {
        word(b, 0);
        word(b, 0);
        for (int k = 0; k < 3; ++k)
            b.insert(b.end(), pal[k], pal[k] + 256);
    }
    word(b, w);
    word(b, h);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

}  // namespace

class PlotIcons : public ProjectTest {
protected:
    ColorMapTable saved{};
    void SetUp() override
    {
        ProjectTest::SetUp();
        saved = COLORMAP;
        for (int j = 0; j < 256; ++j)   // a grey ramp
            COLORMAP.red[j] = COLORMAP.green[j] = COLORMAP.blue[j] = static_cast<uint16_t>(j);
        COLORMAP.red[30] = COLORMAP.green[30] = COLORMAP.blue[30] = 20;   // equal to entry 20
    }
    void TearDown() override
    {
        COLORMAP = saved;
        ProjectTest::TearDown();
    }
};

TEST_F(PlotIcons, ColoursMatchTheNearestTableEntry)
{
    uint8_t pal[3][256] = {};
    auto set = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
        pal[0][i] = r;
        pal[1][i] = g;
        pal[2][i] = b;
    };
    set(3, 255, 255, 255);   // a basic colour index keeps its index
    set(16, 100, 100, 100);
    set(17, 200, 0, 0);
    set(18, 20, 20, 20);     // entries 20 and 30 are equally near: the first
    set(19, 0, 0, 0);        // black: the nearest entry among 16-255
    const std::vector<uint8_t> px = {3, 16, 17, 18, 19, 0};
    uint8_t *out = nullptr;
    int w = 0, h = 0;
    const std::vector<uint8_t> file = icon_file(PLOT_ICON_OLD | PLOT_ICON_PALETTE, pal, 3, 2, px);
    ASSERT_EQ(Plot_decode_icon(file.data(), file.size(), &out, &w, &h), 1);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{3, 100, 67, 20, 16, 0}));
    std::free(out);

    // The older block: 0-15 kept, everything else to the entry nearest black.
    const std::vector<uint8_t> old = icon_file(PLOT_ICON_OLD, nullptr, 2, 2, {1, 15, 16, 200});
    ASSERT_EQ(Plot_decode_icon(old.data(), old.size(), &out, &w, &h), 1);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{1, 15, 16, 16}));
    std::free(out);
}

TEST_F(PlotIcons, NoIconCases)
{
    uint8_t pal[3][256] = {};
    const std::vector<uint8_t> px(12, 1);
    const std::vector<uint8_t> whole = icon_file(PLOT_ICON_PALETTE, pal, 3, 4, px);
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"no icon bits", icon_file(PLOT_CURVE_TYPE, pal, 3, 4, px)},
        {"zero width", icon_file(PLOT_ICON_PALETTE, pal, 0, 4, px)},
        {"negative height", icon_file(PLOT_ICON_PALETTE, pal, 3, -4, px)},
        {"pixels past the end", icon_file(PLOT_ICON_PALETTE, pal, 3, 5, px)},
        {"huge size", icon_file(PLOT_ICON_PALETTE, pal, 0x7fffffff, 0x7fffffff, px)},
        {"cut in the palette", std::vector<uint8_t>(whole.begin(), whole.begin() + 300)},
        {"empty", {}},
    };
    for (const Case &c : cases) {
        uint8_t *out = reinterpret_cast<uint8_t *>(1);
        int w = 9, h = 9;
        EXPECT_EQ(Plot_decode_icon(c.bytes.data(), c.bytes.size(), &out, &w, &h), 0) << c.what;
        EXPECT_EQ(out, nullptr) << c.what;
        EXPECT_EQ(w, 0) << c.what;
        // The same bytes as a saved plot on disk.
        std::ofstream(project_file("PlotFile001"), std::ios::binary)
            .write(reinterpret_cast<const char *>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        testing::internal::CaptureStdout();
        EXPECT_EQ(PlotGraReadIcon("MyFirst.prj/PlotFile001", &out, &w, &h), 0) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.what;
        EXPECT_EQ(out, nullptr) << c.what;
    }
    uint8_t *out = nullptr;
    int w = 0, h = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(PlotGraReadIcon("MyFirst.prj/PlotFile404", &out, &w, &h), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(PlotIcons, SavedPlotGivesItsIcon)
{
    put_curve(0, {1, 2}, {3, 4});
    ASSERT_GT(PlotGraWrite(2), 0);
    uint8_t *out = nullptr;
    int w = 0, h = 0;
    ASSERT_EQ(PlotGraReadIcon("MyFirst.prj/PlotFile002", &out, &w, &h), 1);
    EXPECT_EQ(w, 150);
    EXPECT_EQ(h, 150);
    EXPECT_EQ(std::count(out, out + 150 * 150, 1), 150 * 150);
    std::free(out);
}

TEST_F(PlotIcons, ScalingIntoTheArea)
{
    std::vector<uint8_t> icon(150 * 150, 3);
    icon[0] = 40;
    int W4 = 0;
    // The dialog's 151 x 142 area: 148 x 142 pixels, every one reached.
    std::vector<uint16_t> a = Plot_scale_icon(icon.data(), 150, 150, 151, 142, &W4);
    EXPECT_EQ(W4, 148);
    ASSERT_EQ(a.size(), 148u * 142u);
    EXPECT_EQ(std::count(a.begin(), a.end(), 257), 0);
    EXPECT_EQ(a[1], 259);   // basic colour 3
    EXPECT_EQ(a[0], 259);   // later icon pixels overwrite the first
    // A larger area: the enlarged pixels leave gaps in basic colour 1.
    std::vector<uint16_t> b = Plot_scale_icon(icon.data(), 150, 150, 301, 300, &W4);
    EXPECT_EQ(W4, 300);
    EXPECT_EQ(b[0], 40);
    EXPECT_EQ(b[1], 257);
    EXPECT_EQ(b[2], 259);
    EXPECT_EQ(std::count(b.begin(), b.end(), 257), 300 * 300 - 150 * 150);
    // No area, no icon: nothing drawn.
    EXPECT_TRUE(Plot_scale_icon(icon.data(), 150, 150, 3, 10, &W4).empty());
    const std::vector<uint16_t> none = Plot_scale_icon(nullptr, 0, 0, 8, 2, &W4);
    EXPECT_EQ(none, std::vector<uint16_t>(16, 257));
}
