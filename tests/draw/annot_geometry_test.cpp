// Arrow barbs, rotated text outlines and default extra-axis lines.
#include "window_fixture.h"

#include "draw/annot_geometry.h"
#include "draw/device.h"
#include "draw/layout.h"

namespace {

TEST(AnnotGeometry, ArrowBarbs)
{
    struct Case {
        int w, l, x1, y1, x2, y2, ax, ay, bx, by;
    };
    const Case cases[] = {
        {10, 10, 0, 0, 100, 0, 90, -4, 90, 5},      // truncated toward zero after + 0.5
        {10, 10, 0, 100, 0, 0, -4, 10, 5, 10},      // pointing up the screen
        {10, 10, 100, 0, 0, 0, 10, 5, 10, -4},      // pointing left
        {20, 10, 0, 0, 100, 100, 100, 86, 86, 100},   // diagonal
    };
    for (const Case &c : cases) {
        int ax = 0, ay = 0, bx = 0, by = 0;
        xplot_draw_arrow(c.w, c.l, c.x1, c.y1, c.x2, c.y2, &ax, &ay, &bx, &by);
        EXPECT_EQ(ax, c.ax) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        EXPECT_EQ(ay, c.ay);
        EXPECT_EQ(bx, c.bx);
        EXPECT_EQ(by, c.by);
    }
    int ax = 7, ay = 7, bx = 7, by = 7;
    xplot_draw_arrow(10, 10, 5, 5, 5, 5, &ax, &ay, &bx, &by);   // zero length: untouched
    EXPECT_EQ(ax + ay + bx + by, 28);
}

TEST(AnnotGeometry, TextOutline)
{
    OutlineSegment s[4];
    computeSegment(100, 100, 40, 10, 0, s, nullptr, 0);
    // Along the text, across it (down from its top-left corner), the
    // opposite sides.
    const OutlineSegment want[4] = {
        {100, 100, 140, 100}, {100, 100, 100, 110}, {140, 100, 140, 110}, {100, 110, 140, 110}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s[i].x1, want[i].x1) << i;
        EXPECT_EQ(s[i].y1, want[i].y1) << i;
        EXPECT_EQ(s[i].x2, want[i].x2) << i;
        EXPECT_EQ(s[i].y2, want[i].y2) << i;
    }

    // At 90 degrees the width side is vertical.
    computeSegment(100, 100, 40, 10, 90, s, nullptr, 0);
    EXPECT_EQ(s[0].x2, 100);
    EXPECT_EQ(s[0].y2, 60);
    EXPECT_EQ(s[1].x2, 110);
    EXPECT_EQ(s[1].y2, 100);

    // A shift moves the corner by the justification: centred (3) by a
    // quarter width, right-anchored (5) by half the width, 0 up by half the height.
    int shift = 0;
    computeSegment(100, 100, 40, 10, 0, s, &shift, 3);
    EXPECT_EQ(s[0].x1, 90);
    computeSegment(100, 100, 40, 10, 0, s, &shift, 5);
    EXPECT_EQ(s[0].x1, 80);
    computeSegment(100, 100, 40, 10, 0, s, &shift, 0);
    EXPECT_EQ(s[0].x1, 100);
    EXPECT_EQ(s[0].y1, 95);
    computeSegment(100, 100, 40, 10, 0, s, &shift, 2);   // no move
    EXPECT_EQ(s[0].x1, 100);
    EXPECT_EQ(s[0].y1, 100);
}

class ExtraAxisLine : public WindowTest {};

TEST_F(ExtraAxisLine, DefaultLinesBySide)
{
    LocalWindow T;
    T.left = 70, T.top = 60, T.right = 490, T.bottom = 440;
    T.dev.area_width = 512, T.dev.area_height = 512;
    gra_win_info = &T;
    X_pos[0] = 512;
    X_pos[2] = 10;
    X_pos[3] = 60;
    struct Case {
        int side, x1, y1, x2, y2;
    };
    const Case cases[] = {
        {0, 462, 60, 462, 440},
        {1, 70, 90, 490, 90},
        {3, 70, 60, 70, 440},
        {4, 70, 440, 490, 440},
        {2, -1, -1, -1, -1},   // mouse defined: nothing written
    };
    for (const Case &c : cases) {
        int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
        xplot_set_ax(c.side, &x1, &y1, &x2, &y2);
        EXPECT_EQ(x1, c.x1) << "side " << c.side;
        EXPECT_EQ(y1, c.y1);
        EXPECT_EQ(x2, c.x2);
        EXPECT_EQ(y2, c.y2);
    }
    EXPECT_EQ(X_pos[2], 50.0f);   // a right axis widens the right margin
    EXPECT_EQ(X_pos[3], 90.0f);   // a top axis the top margin
    gra_win_info = &local_win;
}

}  // namespace
