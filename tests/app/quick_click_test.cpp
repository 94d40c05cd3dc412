// A click whose press and release reach the program together (a remote
// display, a busy machine, a touchpad tap) is a click for the pointer
// loops that wait for a press: the text annotation's outline is dropped
// where it is, a point or line picked for a client program ends there, and
// the mouse track starts there.
//
// The events come from the XTest extension on the program's own
// connection, sent by the loop's wait hook at the moment the loop is
// about to block: the server has made both events before the loop reads
// the pointer, which then shows no button held. Should the loop miss the
// click, the hook's next turn presses elsewhere (held, then released), so
// that the loop ends there and the test fails on the position instead of
// hanging.
#include "plot_window_colours.h"
#include "toolkit_session.h"

#include "app/mouse_track.h"
#include "app/pointer_select.h"
#include "base/hooks.h"
#include "draw/graph.h"
#include "xdevice/pointer_tools.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "xdevice/xdefaults.h"

#include <X11/Intrinsic.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace ardeno_test;

namespace {

// The click's position and the fallback press's, in the drawing area.
constexpr int kClickX = 150, kClickY = 120, kElsewhereX = 260, kElsewhereY = 200;


// The steps the wait hook takes, one each time a pointer loop would block.
struct Script {
    int ox = 0, oy = 0;   // root position of the drawing area's origin
    int step = 0;
    unsigned button = 1;  // the quick click's
    bool held = false;    // the fallback press is down
};
Script script;

void move_to(int x, int y) { XTestFakeMotionEvent(display, DefaultScreen(display), script.ox + x, script.oy + y, 0); }

int next_step()
{
    // Every event made so far is in the queue once the server answered.
    XSync(display, False);
    if (QLength(display) > 0)
        return -1;
    switch (script.step++) {
    case 0:   // to the click's place: the tool sees the pointer there, no button held
        move_to(kClickX, kClickY);
        break;
    case 1:   // the quick click: press and release at once
        XTestFakeButtonEvent(display, script.button, True, 0);
        XTestFakeButtonEvent(display, script.button, False, 0);
        break;
    case 2:   // the click went unseen: a press held elsewhere
        move_to(kElsewhereX, kElsewhereY);
        XTestFakeButtonEvent(display, 1, True, 0);
        script.held = true;
        break;
    case 3:
        XTestFakeButtonEvent(display, 1, False, 0);
        script.held = false;
        break;
    default:
        break;
    }
    XFlush(display);
    return -1;
}

class QuickClick : public ::testing::Test {
protected:
    void SetUp() override { saved_ = shell_hooks; }
    void TearDown() override
    {
        shell_hooks = saved_;
        if (display && script.held)
            XTestFakeButtonEvent(display, 1, False, 0);
        script = Script{};
        for (int n = 1; n < ARD_MAXWIN; ++n)
            if (mainplotwindow[n].top)
                clear_all_all(n);
        zoomCursor = 0;
        echoGC = nullptr;
    }

    // Plot window n drawn, the pointer away from the click's place, and the
    // script ready to run from the tool's first wait.
    int open_window()
    {
        int major = 0, minor = 0, event = 0, error = 0;
        if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
            ADD_FAILURE() << "the display has no XTest extension";
            return 0;
        }
        zoomCursor = 0;
        echoGC = nullptr;
        init_cursors();
        const int n = open_plot_window();
        if (n < 1)
            return n;
        const float x[] = {1, 2, 3}, y[] = {1, 2, 3};
        fill_data(n, x, y, 3, 0, CURVE_DATA);
        xplot_limit(n, 0, 4, 0, 4);
        xplot_redrawindow(n);
        settle();
        Window child;
        XTranslateCoordinates(display, area_window(n), DefaultRootWindow(display), 0, 0, &script.ox, &script.oy,
                              &child);
        move_to(kClickX + 40, kClickY + 30);
        settle();
        shell_hooks.signal_fd = next_step;
        return n;
    }

    ShellHooks saved_;
};

// The expected answer of a placement at pixel (x, y) in mode 0.
std::pair<float, float> placed_at(int n, int x, int y)
{
    float X = -1, Y = -1;
    Ard_place_point(n, gra_win_info, 0, x, y, &X, &Y);
    return {X, Y};
}

}  // namespace

TEST_F(QuickClick, DropsTheTextOutline)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const int n = open_window();
    ASSERT_GE(n, 1);
    Ard_set_current_window(n);
    gra_win_info = Ard_window_target(n);
    ASSERT_NE(gra_win_info, nullptr);
    float X = -1, Y = -1;
    ASSERT_EQ(xplot_set_text(n, 40, 12, &X, &Y, 0.0, 0), 1);
    const auto [ex, ey] = placed_at(n, kClickX, kClickY);
    EXPECT_FLOAT_EQ(X, ex);
    EXPECT_FLOAT_EQ(Y, ey);
}

TEST_F(QuickClick, EndsAClientsPick)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const int n = open_window();
    ASSERT_GE(n, 1);
    // A point (a line whose ends are one) and a box.
    const std::function<int(int *, int *, int *, int *)> picks[] = {
        [&](int *a, int *b, int *c, int *d) { return ob_get_line(area_window(n), a, b, c, d, nullptr); },
        [&](int *a, int *b, int *c, int *d) { return ob_get_box(area_window(n), a, b, c, d, nullptr); },
    };
    for (const auto &pick : picks) {
        script.step = 0;
        move_to(kClickX + 40, kClickY + 30);
        settle();
        int y0 = -1, y1 = -1, x0 = -1, x1 = -1;
        ASSERT_EQ(pick(&y0, &y1, &x0, &x1), 1);
        EXPECT_EQ(x0, kClickX);
        EXPECT_EQ(y0, kClickY);
        EXPECT_EQ(x1, kClickX);
        EXPECT_EQ(y1, kClickY);
        if (script.held) {
            XTestFakeButtonEvent(display, 1, False, 0);
            script.held = false;
        }
        settle();
    }
}

// In line mode the track's first press starts it and its release adds the
// segment from the start to the pointer: a quick button-3 click writes
// the one entry under the pointer; the fallback press of button 1 ends it.
TEST_F(QuickClick, StartsTheMouseTrack)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    const int n = open_window();
    ASSERT_GE(n, 1);
    script.button = 3;
    std::vector<float> table(256, -1.0f);
    xplot_gettrack(n, table.data(), static_cast<int>(table.size()), nullptr, 1);
    double x = 0, y = 0;
    Ard_track_values(n, kClickX, kClickY, &x, &y);
    ASSERT_GE(x, 0);
    const size_t at = static_cast<size_t>(x);
    ASSERT_LT(at, table.size());
    EXPECT_NEAR(table[at], y, 1e-4) << "the quick click started the track";
    EXPECT_EQ(std::count(table.begin(), table.end(), -1.0f), static_cast<long>(table.size()) - 1);
}
