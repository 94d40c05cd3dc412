// The X toolbox's layout engine, which needs no display: group sizes and
// the positions it records in the frames.
#include <gtest/gtest.h>

#include "xdevice/xtoolbox.h"

#include <vector>

namespace {

// Lays out two fixed-size leaves side by side with padding 2 and spacing 4. The width is 2 + 10 +
// 4 + 30 + 2 = 48 and the height is the taller leaf plus both paddings, 20 + 4 = 24.
TEST(ToolboxLayout, HorizontalGroupOfTwo)
{
    // The starting position 9, 9 differs from both expected results, so a layout that failed to
    // write x and y would show up here.
    ToolboxFrame a{0, 9, 9, 10, 20}, b{0, 9, 9, 30, 10};
    ToolboxNode *root = xtb_hort(XTB_CENTER, 2, 4, xtb_w(&a), xtb_w(&b), nullptr);
    int width = 0, height = 0;
    EXPECT_EQ(xtb_fmt_do(root, &width, &height), root);
    EXPECT_EQ(width, 48);
    EXPECT_EQ(height, 24);
    EXPECT_EQ(a.x, 2);
    EXPECT_EQ(a.y, 2);
    EXPECT_EQ(b.x, 16);
    // Centring puts b half of the spare height below the padding: 2 + (20 - 10) / 2 = 7.
    EXPECT_EQ(b.y, 7);
    xtb_fmt_free(root);
}

TEST(ToolboxLayout, JustificationAndNesting)
{
    struct Case {
        bool vertical;
        int justify;
        int ax, ay, bx, by;
    };
    // The justification acts across the group's direction. In a row, XTB_BOTTOM puts b at y = 2 +
    // 20 - 10 = 12, while XTB_LEFT names no vertical edge and gives the centred 7. In a column,
    // XTB_RIGHT puts a at x = 2 + 30 - 10 = 22.
    const Case cases[] = {
        {false, XTB_TOP, 2, 2, 16, 2},  {false, XTB_BOTTOM, 2, 2, 16, 12}, {false, XTB_LEFT, 2, 2, 16, 7},
        {true, XTB_LEFT, 2, 2, 2, 26},  {true, XTB_RIGHT, 22, 2, 2, 26},  {true, XTB_CENTER, 12, 2, 2, 26},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "vertical " << c.vertical << " justify " << c.justify);
        ToolboxFrame a{0, 0, 0, 10, 20}, b{0, 0, 0, 30, 10};
        ToolboxNode *root = c.vertical ? xtb_vert(c.justify, 2, 4, xtb_w(&a), xtb_w(&b), nullptr)
                                       : xtb_hort(c.justify, 2, 4, xtb_w(&a), xtb_w(&b), nullptr);
        int width = 0, height = 0;
        xtb_fmt_do(root, &width, &height);
        EXPECT_EQ(width, c.vertical ? 34 : 48);
        EXPECT_EQ(height, c.vertical ? 38 : 24);
        EXPECT_EQ(a.x, c.ax);
        EXPECT_EQ(a.y, c.ay);
        EXPECT_EQ(b.x, c.bx);
        EXPECT_EQ(b.y, c.by);
        xtb_fmt_free(root);
    }

    // A group's shift reaches every frame below it; a second layout starts
    // from 0 again.
    ToolboxFrame a{0, 0, 0, 10, 20}, b{0, 0, 0, 30, 10}, c{0, 0, 0, 5, 5};
    // The inner row measures 48 by 24 and lands at (3, 3 + 5 + 1) = (3, 9), so a ends at (3 + 2, 9
    // + 2) = (5, 11). The outer size is 48 + 6 = 54 by 3 + 5 + 1 + 24 + 3 = 36.
    ToolboxNode *root =
        xtb_vert(XTB_LEFT, 3, 1, xtb_w(&c), xtb_hort(XTB_TOP, 2, 4, xtb_w(&a), xtb_w(&b), nullptr), nullptr);
    int width = 0, height = 0;
    for (int pass = 0; pass < 2; ++pass) {
        xtb_fmt_do(root, &width, &height);
        EXPECT_EQ(width, 54);
        EXPECT_EQ(height, 36);
        EXPECT_EQ(c.x, 3);
        EXPECT_EQ(c.y, 3);
        EXPECT_EQ(a.x, 5);
        EXPECT_EQ(a.y, 11);
        EXPECT_EQ(b.x, 19);
        EXPECT_EQ(b.y, 11);
    }
    xtb_fmt_free(root);
}

TEST(ToolboxLayout, EmptyGroupsAndTooManyChildren)
{
    int width = 0, height = 0;
    ToolboxNode *h = xtb_hort(XTB_CENTER, 5, 2, nullptr);
    xtb_fmt_do(h, &width, &height);
    EXPECT_EQ(width, 8);   // 2p - s
    EXPECT_EQ(height, 10);
    xtb_fmt_free(h);
    ToolboxNode *v = xtb_vert(XTB_CENTER, 5, 2, nullptr);
    xtb_fmt_do(v, &width, &height);
    // Across the column no spacing is taken off, so an empty one keeps both paddings, 2 * 5 = 10.
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 8);
    xtb_fmt_free(v);

    // Children beyond the fiftieth are left out, with a message.
    std::vector<ToolboxFrame> frames(52, ToolboxFrame{0, 0, 0, 1, 1});
    std::vector<ToolboxNode *> leaves;
    // The leaves point into frames, which has its full size already; growing it after this loop
    // could move the frames and leave those pointers dangling.
    for (ToolboxFrame &f : frames)
        leaves.push_back(xtb_w(&f));
    testing::internal::CaptureStderr();
    ToolboxNode *big = xtb_hort(
        XTB_CENTER, 0, 0, leaves[0], leaves[1], leaves[2], leaves[3], leaves[4], leaves[5], leaves[6], leaves[7],
        leaves[8], leaves[9], leaves[10], leaves[11], leaves[12], leaves[13], leaves[14], leaves[15], leaves[16],
        leaves[17], leaves[18], leaves[19], leaves[20], leaves[21], leaves[22], leaves[23], leaves[24], leaves[25],
        leaves[26], leaves[27], leaves[28], leaves[29], leaves[30], leaves[31], leaves[32], leaves[33], leaves[34],
        leaves[35], leaves[36], leaves[37], leaves[38], leaves[39], leaves[40], leaves[41], leaves[42], leaves[43],
        leaves[44], leaves[45], leaves[46], leaves[47], leaves[48], leaves[49], leaves[50], leaves[51], nullptr);
    // Two children are over the limit, yet the message is expected once, and while the group is
    // built rather than during layout.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "too many branches\n");
    xtb_fmt_do(big, &width, &height);
    EXPECT_EQ(width, 50);
    // With no padding or spacing, fifty frames of width 1 give 50. The last frame keeps its
    // initial x of 0, since a placed one would have been shifted right.
    EXPECT_EQ(frames[51].x, 0);
    xtb_fmt_free(big);
}

}  // namespace
