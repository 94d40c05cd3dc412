// The curve animation through the recording device: which curves are shown
// while the event pump runs, the plotting step each gets, what is restored
// afterwards, and the stop when the window is cleared or closed meanwhile.
#include "engine_fixture.h"

#include "base/hooks.h"
#include "draw/animation.h"

#include <string>
#include <vector>

namespace {

// What each pass of the event pump saw: the shown slots with their step.
struct Pass {
    std::vector<int> shown;
    std::vector<int> steps;
};
std::vector<Pass> passes;
// The pump's action at pass n (0 first); returns nothing.
void (*on_pass)(int n) = nullptr;

class AnimationTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        passes.clear();
        on_pass = nullptr;
        ANIM_STOP = 0;
        ANIM_ELAPSE = 0;
        shell_hooks.pump_events = [] {
            Pass p;
            for (int c = 0; c < ARD_MAXCURVES; ++c)
                if (GRAPH[1].exist[c] && GRAPH[1].shown[c]) {
                    p.shown.push_back(c);
                    p.steps.push_back(GRAPH[1].point_step[c]);
                }
            passes.push_back(p);
            if (on_pass)
                on_pass(static_cast<int>(passes.size()) - 1);
        };
        limits();
    }
    void TearDown() override
    {
        shell_hooks.pump_events = ShellHooks{}.pump_events;
        ANIM_STOP = 0;
        EngineTest::TearDown();
    }
    static void limits()
    {
        GraphWindow &g = GRAPH[1];
        g.xmin = g.ymin = 0;
        g.xmax = 200;
        g.ymax = 400;
    }
    static std::string animate(int step)
    {
        Target t(640, 640, 1);
        AnimateDrawWindowX(&t.L, 0, step);
        return t.dev.log();
    }
};

TEST_F(AnimationTest, OneDrawableCurveGivesOnlyTitleAndFrame)
{
    put_curve(1, 3, 50);
    GRAPH[1].shown[3] = 0;
    const std::string frame_only = animate(4);
    GRAPH[1].shown[3] = 1;
    EXPECT_EQ(animate(4), frame_only);
    EXPECT_TRUE(passes.empty());
    EXPECT_EQ(GRAPH[1].shown[3], 1);
}

TEST_F(AnimationTest, EachCurveAloneWithItsStepThenAllRestored)
{
    put_curve(1, 0, 100);
    put_curve(1, 2, 105);
    put_curve(1, 7, 100);
    xplot_step(1, 0, 2);
    xplot_step(1, 2, 3);
    GRAPH[1].shown[7] = 0;   // masked: not animated
    put_curve(1, 9, 100);
    on_pass = [](int) { ANIM_STOP = 1; };   // tested after the whole cycle
    animate(5);
    ASSERT_EQ(passes.size(), 4u);   // one per curve, one after the cycle
    EXPECT_EQ(passes[0].shown, std::vector<int>{0});
    EXPECT_EQ(passes[0].steps, std::vector<int>{1});   // 100 / 5 = 20: every point
    EXPECT_EQ(passes[1].shown, std::vector<int>{2});
    EXPECT_EQ(passes[1].steps, std::vector<int>{5});   // 105 / 5 = 21: every 5th
    EXPECT_EQ(passes[2].shown, std::vector<int>{9});
    EXPECT_TRUE(passes[3].shown.empty());
    const GraphWindow &g = GRAPH[1];
    EXPECT_EQ(g.shown[0] + g.shown[2] + g.shown[9], 3);
    EXPECT_EQ(g.shown[7], 0);
    EXPECT_EQ(g.point_step[0], 2);
    EXPECT_EQ(g.point_step[2], 3);
    EXPECT_EQ(g.point_step[9], 1);
}

TEST_F(AnimationTest, PauseIsElapsePlusOnePassesAndStepBelowOneIsOne)
{
    put_curve(1, 0, 200);
    put_curve(1, 1, 200);
    ANIM_ELAPSE = 3;
    on_pass = [](int n) {
        if (n == 8)
            ANIM_STOP = 1;
    };
    animate(0);
    ASSERT_EQ(passes.size(), 9u);   // 2 x (3 + 1) + 1
    EXPECT_EQ(passes[0].steps, std::vector<int>{1});
    EXPECT_EQ(GRAPH[1].point_step[0], 1);

    // A stop cuts the pauses short: one pass for each curve left, one
    // after the cycle.
    passes.clear();
    ANIM_STOP = 0;
    ANIM_ELAPSE = 1000000;
    on_pass = [](int) { ANIM_STOP = 1; };
    animate(1);
    EXPECT_EQ(passes.size(), 3u);
}

TEST_F(AnimationTest, StopsWhenTheWindowIsClearedOrClosedMeanwhile)
{
    struct Case {
        const char *what;
        void (*change)(int pass);
        int kept_slot;   // a slot still holding its curve afterwards, -1 none
    };
    const Case cases[] = {
        {"cleared", [](int n) { if (n == 1) clear_all_all(1); }, -1},
        {"one curve cleared", [](int n) { if (n == 1) clear_curve(1, 1); }, 0},
        {"closed", [](int n) { if (n == 1) xplot_windows[1] = 77; }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset_windows();
        limits();
        passes.clear();
        put_curve(1, 0, 50);
        put_curve(1, 1, 50);
        xplot_step(1, 0, 4);
        // The pump never sets ANIM_STOP: only the change ends the loop.
        static void (*change)(int);
        static const ardeno_test::RecordingDevice *device;
        static size_t calls_at_change;
        change = c.change;
        on_pass = [](int n) {
            change(n);
            calls_at_change = device->calls().size();
        };
        Target t(640, 640, 1);
        device = &t.dev;
        AnimateDrawWindowX(&t.L, 0, 1);
        EXPECT_EQ(passes.size(), 2u);
        // Nothing is drawn after the change (the curve is not painted over).
        EXPECT_EQ(t.dev.calls().size(), calls_at_change);
        if (c.kept_slot >= 0) {
            EXPECT_EQ(GRAPH[1].shown[c.kept_slot], 1);
            EXPECT_EQ(GRAPH[1].point_step[c.kept_slot], 4);
        }
        xplot_windows[1] = 0;
    }
}

}  // namespace
