// The plot geometry of the socket-server program: its own X_pos table and
// a screen text magnification of 1 whatever the window's width.
#include <gtest/gtest.h>

#include "draw/device.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/windows.h"

TEST(ServerLayout, PlotAreaOfTheServerTable)
{
    Ard_reset_X_pos();
    EXPECT_EQ(X_pos[0], 512.0f);
    EXPECT_EQ(X_pos[2], 15.0f);   // until the first drawing
    Ard_set_current_window(0);
    struct Case {
        int width;
        int left, top, right, bottom;
    } cases[] = {{512, 70, 60, 502, 442}, {1024, 140, 120, 1004, 884}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        LocalWindow L;
        L.dev.area_width = L.dev.area_height = c.width;
        L.ps_high_x = L.ps_high_y = 1.0f;
        ASSERT_EQ(TransformCompute(&L, 0), 1);
        EXPECT_EQ(L.left, c.left);
        EXPECT_EQ(L.top, c.top);
        EXPECT_EQ(L.right, c.right);
        EXPECT_EQ(L.bottom, c.bottom);
        EXPECT_EQ(X_pos[2], 10.0f);
        EXPECT_EQ(my_magnify_x, 1.0f);
        EXPECT_EQ(my_magnify_y, 1.0f);
    }
    Ard_reset_X_pos();
}
