// The plot window's menu bar in the socket-server program: the same widget
// tree, with "Update Ardeno" always greyed out and the sibling program's
// entries active only when it supplied the colours.
#include "app/menu_table.h"
#include "app/toolkit_session.h"

#include "base/globals.h"
#include "base/variant.h"

using namespace ardeno_test;

TEST(ServerMenuBar, WidgetTreeMatchesTheDesignWithTheServersGreyedEntries)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_EQ(Ard_is_server_build(), 1);
    struct Case {
        int sibling_colours;
        std::set<int> greyed;
    };
    const Case cases[] = {{0, {24, 124, 125}}, {1, {24}}};
    for (const Case &k : cases) {
        XTSETSENSITIVE = k.sibling_colours;
        const int n = main_plot_sub(-1);
        ASSERT_GT(n, 0);
        settle();
        const auto *c = static_cast<const ArdenoPlotWindowContext *>(UxGetContext(mainplotwindow[n].top));
        EXPECT_EQ(dump_plot_window(c), expected_dump(k.greyed)) << "sibling colours " << k.sibling_colours;
        expect_children_in_table_order(c);
    }
    XTSETSENSITIVE = 0;
}
