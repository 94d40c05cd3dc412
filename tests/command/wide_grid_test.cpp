// A text grid of 1000 x 1000 values written one row per line (lines of
// about 8,000 characters) read by ReadSurface REGULAR: the size is found
// from the file and every value lands at its place, with and without a Z
// equation.
#include "command_fixture.h"

#include "model/surface_sets.h"
#include "read/zequation.h"
#include "surface/surface_init.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class WideGridTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        for (int s = 0; s < ARD_MAXSETS; ++s)
            clear_DataStructure(s);
        init_Gfx();
        setpointer = -1;
    }
    void TearDown() override
    {
        ZCOMPUTED.on = 0;
        for (int s = 0; s < ARD_MAXSETS; ++s)
            clear_DataStructure(s);
        setpointer = -1;
        CommandTest::TearDown();
    }
};

}  // namespace

TEST_F(WideGridTest, AThousandByThousandGridReadsExactly)
{
    constexpr int kSide = 1000;
    std::string text;
    std::vector<float> want;
    text.reserve(static_cast<size_t>(kSide) * kSide * 8);
    char number[16];
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            // Seven characters each, all different along a line.
            const unsigned v = (static_cast<unsigned>(r) * 7919u + static_cast<unsigned>(c) * 104729u) % 1000000u;
            std::snprintf(number, sizeof number, "%s%u.%03u", c ? " " : "", v / 1000, v % 1000);
            text += number;
            want.push_back(static_cast<float>(std::strtod(number, nullptr)));
        }
        text += "\n";
    }
    write("grid.dat", text);

    for (const char *equation : {"", " ZEquation=\"z*2\""}) {
        SCOPED_TRACE(equation);
        const std::string out = run(std::string("ReadSurface \"") + file("grid.dat") + "\" REGULAR" + equation + "\n");
        ASSERT_EQ(setpointer, 0) << out;
        const SurfaceData &t = Tria[0];
        EXPECT_EQ(t.columns, kSide);
        EXPECT_EQ(t.lines, kSide);
        ASSERT_EQ(t.point_count, kSide * kSide) << out;
        const float scale = equation[0] ? 2.0f : 1.0f;
        int wrong = 0;
        for (int k = 0; k < kSide * kSide; ++k) {
            if (t.z[k] != want[static_cast<size_t>(k)] * scale && ++wrong <= 5)
                ADD_FAILURE() << "value " << k << " (row " << k / kSide << ", column " << k % kSide
                              << "): " << t.z[k] << " for " << want[static_cast<size_t>(k)] * scale;
        }
        EXPECT_EQ(wrong, 0);
    }
}
