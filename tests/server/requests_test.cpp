// The request dispatcher in process, without a display: frames built in
// memory are handed to anal_network_stream as the frame loop would, and the
// window records are checked. Also the world-map layer reader.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/sysutil.h"
#include "command/dec_output.h"
#include "draw/animation.h"
#include "draw/default_limits.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "model/view3d.h"
#include "netframe/net_frame.h"
#include "server/requests.h"
#include "server/server.h"
#include "model/surface_sets.h"
#include "surface/point_grid.h"
#include "surface/scale_labels.h"
#include "surface/surface_view.h"
#include "support/process.h"

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// A frame as the codec hands it over: each field owns its elements, texts
// carry a NUL after their count.
class Frame {
public:
    // The command is set before init_trame runs. t and add both write at f_.field[f_.nfield], so
    // they rely on a field count of zero once this constructor is done.
    explicit Frame(int32_t command)
    {
        f_.command = command;
        init_trame(&f_);
    }
    // A single word travels as an array of one element, so i(5) and ints({5}) build the same
    // field.
    Frame &i(int32_t v) { return ints({v}); }
    Frame &f(float v) { return floats({v}); }
    // The last argument is the size in bytes of one element. It must match the type tag, because
    // add copies count * size bytes.
    Frame &ints(const std::vector<int32_t> &v) { return add(NET_INT, v.data(), v.size(), 4); }
    Frame &floats(const std::vector<float> &v) { return add(NET_FLOAT, v.data(), v.size(), 4); }
    Frame &shorts(const std::vector<int16_t> &v) { return add(NET_SHORT, v.data(), v.size(), 2); }
    // The count includes one NUL and the buffer holds a second one after it. "hello" becomes a
    // 7-byte buffer with a count of 6.
    Frame &t(const std::string &s)
    {
        store_.emplace_back(s.begin(), s.end());
        store_.back().resize(s.size() + 2, '\0');
        // The field points straight into the buffer just stored. Appending to a deque does not
        // move the elements already in it, so earlier fields stay valid as the frame grows.
        f_.field[f_.nfield++] = NetField{NET_TEXT, static_cast<int32_t>(s.size() + 1), store_.back().data()};
        return *this;
    }
    // A text field whose count stops before the terminator, as a peer may
    // send it.
    Frame &unterminated(const std::string &s)
    {
        // t has already stored the text and its two NULs, and only the count is lowered here. For
        // "%.3f" the field then says 4 where t said 5.
        t(s);
        f_.field[f_.nfield - 1].count = static_cast<int32_t>(s.size());
        return *this;
    }
    // The copied f_ still points into the buffers of o, which is often a local or a temporary
    // about to die. Each field is therefore aimed at this object's own copy. This relies on field
    // k living in store_[k], which t and add keep by appending one entry to each per call.
    Frame(const Frame &o) : f_(o.f_), store_(o.store_)
    {
        for (int k = 0; k < f_.nfield; ++k)
            f_.field[k].data = store_[static_cast<size_t>(k)].data();
    }
    // A memberwise assignment would leave the field pointers aimed at the buffers of the source
    // frame, so it is ruled out.
    Frame &operator=(const Frame &) = delete;
    // Hands the frame to the dispatcher as the frame loop does.
    void run()
    {
        // One frame is announced as waiting, and the dispatcher must bring the count back to zero.
        // Refused frames go through here too, so the check also holds for them.
        NB_WAITINGFRAME = 1;
        anal_network_stream(&f_);
        EXPECT_EQ(NB_WAITINGFRAME, 0);
    }

private:
    // The elements are copied, so callers may pass braced lists that end with the statement. count
    // is in elements and size in bytes. An empty vector gives a field with a count of 0, which one
    // of the malformed colour-scale cases uses.
    Frame &add(uint8_t type, const void *data, size_t count, size_t size)
    {
        store_.emplace_back(static_cast<const char *>(data), static_cast<const char *>(data) + count * size);
        f_.field[f_.nfield++] = NetField{type, static_cast<int32_t>(count), store_.back().data()};
        return *this;
    }
    NetFrame f_;
    // Owns the bytes behind f_.field, one entry per field in the same order. The copy constructor
    // depends on that pairing.
    std::deque<std::vector<char>> store_;
};

// Gives n consecutive values starting at from: ramp(5) is 0 to 4 and ramp(10, 5) is 5 to 14, so
// the two join without a gap.
std::vector<float> ramp(int n, float from = 0)
{
    std::vector<float> v(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        v[k] = from + static_cast<float>(k);
    return v;
}

// Request 12: window, slot, clear word, line word, style, X, Y, marker word.
void send_curve(int window, int slot, int clear, const std::vector<float> &x, const std::vector<float> &y,
                int line_word = 3, int style = 0, int marker_word = 0)
{
    // The point count is sent between the clear word and the line word, and it is taken from x
    // alone. Callers must pass a y of the same length.
    Frame(NET_DATA)
        .i(window).i(slot).i(clear).i(static_cast<int32_t>(x.size())).i(line_word).i(style)
        .floats(x).floats(y).i(marker_word).i(1)
        .run();
}

// An axis request (45, 46 or 94) with limits and twelve or fifteen fields.
Frame axis_request(int32_t code, int window, float lo, float hi)
{
    // These are the twelve fields of the short form. The callers chain three more on the returned
    // frame to get the long form of fifteen, or one more to get a malformed one of thirteen.
    Frame f(code);
    f.i(window).t("title").t("%.1f").t("").f(lo).f(hi).f(-1).f(-1).i(-1).i(0).i(10).f(1.5f);
    return f;
}

// The dispatcher writes into global window records, so each test has to start from emptied windows
// and leave none of its curves behind. Several tests also call SetUp inside their loops to give
// each case the same fresh start.
class Requests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both flags on is the state without a display in which most tests run. Tests that need
        // the other behaviour set NODISPLAYFROMNET2 back to 0 themselves, and TearDown resets
        // both.
        NODISPLAYFROMNET = 1;
        NODISPLAYFROMNET2 = 1;
        for (int w = 0; w < 12; ++w) {
            clear_all_all(w);
            // These two flags hold the X and Y limits of a window fixed. If one stayed set from an
            // earlier axis request, the limits checked in a later test would not follow its
            // curves.
            mimadone[w][0] = mimadone[w][1] = 0;
        }
        xplot_plot();
        Ard_set_current_window(0);
    }
    void TearDown() override
    {
        // Twelve windows are cleared, as in SetUp. A test that draws into a window numbered 12 or
        // higher would have to clear it itself.
        for (int w = 0; w < 12; ++w)
            clear_all_all(w);
        NODISPLAYFROMNET = NODISPLAYFROMNET2 = 0;
    }
};

TEST_F(Requests, DataCurveGoesToTheSelectedWindow)
{
    // Window -1 and slot -1 leave the choice to the server. From current window 0 the curve is
    // expected in window 1, and in an empty window it takes slot 0.
    send_curve(-1, -1, 0, {1, 2}, {3, 4});
    EXPECT_EQ(windownum, 1);
    EXPECT_EQ(this_curve_exist(1, 0), 1);

    // A named window is taken as it is.
    send_curve(5, -1, 0, {1, 2}, {3, 4});
    EXPECT_EQ(windownum, 5);
    EXPECT_EQ(this_curve_exist(5, 0), 1);

    // Started with -NODISPLAY, the current window is window 0.
    NODISPLAYFROMNET2 = 0;
    send_curve(-1, -1, 0, {1, 2}, {3, 4});
    EXPECT_EQ(windownum, 0);
    EXPECT_EQ(this_curve_exist(0, 0), 1);
}

TEST_F(Requests, ClearWordClearsAndKeepsLimits)
{
    struct Case {
        int clear;
        bool first_kept;
        float xmin, xmax;
    } cases[] = {
        {10, true, 0, 30},    // kept, limits widened by the new curve
        {21, false, 0, 10},   // cleared, limits as they were
        {1, false, 20, 30},   // cleared, limits of the new curve alone
    };
    // In these cases a units digit of 1 goes with emptying the window: 21 and 1 drop the first
    // curve, 10 keeps it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clear);
        // Without this reset, curves and limits of the previous case would enter the counts and
        // ranges checked below.
        SetUp();
        // The first curve spans 0 to 10 and the second 20 to 30. The ranges do not overlap, so the
        // three outcomes can be told apart: 0 to 30 is the union, 0 to 10 the old limits and 20 to
        // 30 the new ones.
        send_curve(1, -1, 0, {0, 10}, {0, 10});
        send_curve(1, -1, c.clear, {20, 30}, {20, 30});
        EXPECT_EQ(get_plotwin_no(1), c.first_kept ? 2 : 1);
        EXPECT_FLOAT_EQ(GRAPH[1].xmin, c.xmin);
        EXPECT_FLOAT_EQ(GRAPH[1].xmax, c.xmax);
    }
}

TEST_F(Requests, StyleWordsAndScatterStep)
{
    // The line word packs thickness and colour: 205 is expected to give thickness 2 and colour 5.
    // Marker word 7 gives marker type 7 at size 1 and turns the markers on.
    send_curve(1, 0, 0, {1, 2}, {1, 2}, 205, 0, 7);
    // A line word without hundreds, sent with style 3 and no marker. The expected thickness here
    // is 3, not 0.
    send_curve(1, 1, 0, {1, 2}, {1, 2}, 5, 3, 0);
    // A reference, so the checks in the loop below see the record as the later curves change it.
    const GraphWindow &g = GRAPH[1];
    EXPECT_EQ(g.line_width[0], 2);
    EXPECT_EQ(g.color[0], 5);
    EXPECT_EQ(g.marker_type[0], 7);
    EXPECT_EQ(g.marker_size[0], 1);
    EXPECT_EQ(g.marker_on[0], 1);
    EXPECT_EQ(g.line_width[1], 3);
    EXPECT_EQ(g.color[1], 5);
    EXPECT_EQ(g.line_style[1], 3);
    EXPECT_EQ(g.marker_on[1], 0);

    // Huge scatter plots draw about 3000 points.
    for (auto [n, step] : {std::pair{600000, 200}, std::pair{500000, 1}}) {
        SCOPED_TRACE(n);
        auto v = ramp(n);
        send_curve(1, 2, 0, v, v, 3, 1, 2);
        EXPECT_EQ(g.point_step[2], step);
        EXPECT_EQ(g.line_off[2], 1);
        EXPECT_EQ(g.marker_on[2], 1);
        // The step thins the drawing, not the data: all n points stay stored.
        EXPECT_EQ(g.curves[2].held, n);
    }
}

TEST_F(Requests, SinglePointSpreadsLimits)
{
    // One point has no extent, so each limit moves away from it by 5 percent of its value: 2 gives
    // 1.9 to 2.1 and 4 gives 3.8 to 4.2.
    send_curve(1, -1, 0, {2}, {4});
    EXPECT_FLOAT_EQ(GRAPH[1].xmin, 1.9f);
    EXPECT_FLOAT_EQ(GRAPH[1].xmax, 2.1f);
    EXPECT_FLOAT_EQ(GRAPH[1].ymin, 3.8f);
    EXPECT_FLOAT_EQ(GRAPH[1].ymax, 4.2f);
    // Negative values spread the right way round; 0 stays as it is.
    send_curve(1, -1, 1, {-2}, {0});
    // Simply scaling -2 by 0.95 and 1.05 would give -1.9 as the minimum and -2.1 as the maximum.
    // The expected order is the sorted one.
    EXPECT_FLOAT_EQ(GRAPH[1].xmin, -2.1f);
    EXPECT_FLOAT_EQ(GRAPH[1].xmax, -1.9f);
    // Five percent of 0 is 0, so both Y limits stay at 0 and the range is empty.
    EXPECT_EQ(GRAPH[1].ymin, 0.0f);
    EXPECT_EQ(GRAPH[1].ymax, 0.0f);
}

TEST_F(Requests, LimitsCountEveryPointButBreaks)
{
    // A break (both coordinates -8421) counts for nothing; a point with one
    // coordinate -8421 counts with both. Lengths around whole fours, the
    // extremes at either end.
    for (int n : {5, 8, 13}) {
        // 5 and 13 leave one point over after groups of four, and 8 leaves none. With special
        // points at both ends, grouped and left-over points are both exercised.
        SCOPED_TRACE(n);
        SetUp();
        // For n = 5 the finished arrays are X = -8421, 1, 2, 3, -8421 and Y = -8421, 1, 2, 0, 1.
        std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            x[static_cast<size_t>(i)] = static_cast<float>(i);
            y[static_cast<size_t>(i)] = static_cast<float>(i % 3);
        }
        x.front() = y.front() = -8421;  // a break, below everything else
        x.back() = -8421;               // only X missing: it counts
        send_curve(1, -1, 0, x, y);
        // This minimum can come from the last point alone, because the first one is a break. The Y
        // minimum of 0 below proves that the break was skipped, since its Y is -8421 as well.
        EXPECT_FLOAT_EQ(GRAPH[1].xmin, -8421);
        // The last point lost its X, so the largest X left is that of the point before it, n - 2.
        EXPECT_FLOAT_EQ(GRAPH[1].xmax, static_cast<float>(n - 2));
        EXPECT_FLOAT_EQ(GRAPH[1].ymin, 0);
        EXPECT_FLOAT_EQ(GRAPH[1].ymax, 2);
    }
}

TEST_F(Requests, AppendAddsPointsAndFreesLimits)
{
    send_curve(1, 3, 0, ramp(5), ramp(5));
    // Both axes are marked as fixed beforehand, so that the zeros checked below can be credited to
    // the append.
    mimadone[1][0] = mimadone[1][1] = 1;
    // The fields are window 1, slot 3, clear word 0, 10 points, line word 4 and style 0. The line
    // word also recolours the existing curve, which the last check looks at.
    Frame(NET_APPEND).i(1).i(3).i(0).i(10).i(4).i(0).floats(ramp(10, 5)).floats(ramp(10, 5)).i(0).run();
    const CurveData &d = GRAPH[1].curves[3];
    ASSERT_EQ(d.held, 15);
    // Five old points 0 to 4 and ten new ones 5 to 14 must read as one run, so any overwritten,
    // lost or reordered point shows up.
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(d.X[k], static_cast<float>(k));
    EXPECT_EQ(mimadone[1][0], 0);
    EXPECT_EQ(mimadone[1][1], 0);
    EXPECT_EQ(GRAPH[1].color[3], 4);
}

TEST_F(Requests, ErrorBarsAreSeparatePairs)
{
    for (int axis : {1, 0}) {
        SCOPED_TRACE(axis);
        SetUp();
        // One point at (1, 2) with an error of 0.5. The last field picks the direction: 1 gives a
        // vertical bar from Y 1.5 to 2.5, 0 a horizontal one from X 0.5 to 1.5.
        Frame(NET_ERRORBARS)
            .i(1).i(-1).i(0).i(1).i(3).i(3).i(0).i(0)
            .floats({1}).floats({2}).floats({0.5f}).i(0).i(0).i(1).i(axis)
            .run();
        // The bars take the first slot and the points themselves the next one. Each bar is two
        // stored points, so one data point gives 2 here and 1 in slot 1.
        const CurveData &bar = GRAPH[1].curves[0];
        ASSERT_EQ(bar.held, 2);
        if (axis) {
            EXPECT_EQ(bar.X[0], 1.0f);
            EXPECT_EQ(bar.Y[0], 1.5f);
            EXPECT_EQ(bar.X[1], 1.0f);
            EXPECT_EQ(bar.Y[1], 2.5f);
        } else {
            EXPECT_EQ(bar.X[0], 0.5f);
            EXPECT_EQ(bar.X[1], 1.5f);
            EXPECT_EQ(bar.Y[0], 2.0f);
        }
        EXPECT_EQ(GRAPH[1].error_bars[0], 1);
        EXPECT_EQ(GRAPH[1].curves[1].held, 1);
    }
}

TEST_F(Requests, ArrowAnglesInDegreesWhenOneIsLarge)
{
    // Two arrows of length 2 start at (1, 1) and (2, 2), with angles 90 and 0. The 90 makes the
    // whole list count as degrees. The two floats after the lists are the factors stored as point
    // 0.
    Frame(NET_ARROWS)
        .i(1).i(-1).i(0).i(2).i(3).i(0)
        .floats({1, 2}).floats({1, 2}).floats({2, 2}).floats({90, 0})
        .f(1.5f).f(0.5f).i(0).i(1)
        .run();
    const GraphWindow &g = GRAPH[1];
    const CurveData &d = g.curves[0];
    ASSERT_EQ(d.held, 5);   // the factors, then anchor and vector of each arrow
    EXPECT_EQ(g.curve_type[0], CURVE_VECTOR);
    EXPECT_EQ(d.X[0], 1.5f);
    EXPECT_EQ(d.Y[0], 0.5f);
    EXPECT_NEAR(d.X[2], 0.0f, 1e-6);   // 90 degrees, length 2
    EXPECT_NEAR(d.Y[2], 2.0f, 1e-6);
    // Index 4 is the vector of the second arrow: length 2 at angle 0 gives 2 along X.
    EXPECT_NEAR(d.X[4], 2.0f, 1e-6);
    // Limits from the anchors only.
    EXPECT_FLOAT_EQ(g.xmin, 1);
    // The second arrow starts at X = 2 and points 2 further along X. A larger maximum would mean
    // that its tip had been counted.
    EXPECT_FLOAT_EQ(g.xmax, 2);

    // Fewer than two arrows empty the slot.
    Frame(NET_ARROWS)
        .i(1).i(0).i(0).i(1).i(3).i(0)
        .floats({1}).floats({1}).floats({2}).floats({0})
        .f(1).f(1).i(0).i(1)
        .run();
    EXPECT_EQ(g.curves[0].held, 0);
    // An emptied slot has no coordinate array at all, so its held count must be checked before X
    // is read. The reference d still names this slot.
    EXPECT_EQ(g.curves[0].X, nullptr);
}

TEST_F(Requests, AxisRequestFixesItsLimits)
{
    // An X axis request with limits 0 to 10 must fix X and leave Y free, hence the different flags
    // for the two axes.
    axis_request(NET_XAXIS, 1, 0, 10).run();
    EXPECT_EQ(mimadone[1][0], 1);
    EXPECT_EQ(mimadone[1][1], 0);
    EXPECT_STREQ(GRAPH[1].xunits, "title");
    EXPECT_STREQ(GRAPH[1].axis[AXIS_X].format, "%.1f");
    EXPECT_FLOAT_EQ(GRAPH[1].label_size[AXIS_X], 1.5f);
    EXPECT_EQ(GRAPH[1].axis[AXIS_X].color, 3);   // twelve fields: the defaults
    // The curve lies wholly outside the fixed X range. X must stay at 0 to 10 while the free Y
    // axis follows the data and starts at 20.
    send_curve(1, -1, 0, {20, 30}, {20, 30});
    EXPECT_EQ(GRAPH[1].xmin, 0.0f);
    EXPECT_EQ(GRAPH[1].xmax, 10.0f);
    EXPECT_EQ(GRAPH[1].ymin, 20.0f);

    // Fifteen fields carry colour, thickness and label rotation.
    axis_request(NET_YAXIS, 1, 0, 5).i(6).i(2).f(45).run();
    EXPECT_EQ(GRAPH[1].axis[AXIS_Y].color, 6);
    EXPECT_EQ(GRAPH[1].axis[AXIS_Y].line_factor, 2);
    EXPECT_EQ(GRAPH[1].axis[AXIS_Y].label_angle, 45.0f);

    // The Z axis fixes neither X nor Y.
    mimadone[2][0] = mimadone[2][1] = 0;
    // Both flags were cleared just before, so a value of 1 afterwards could be put down to this
    // request.
    axis_request(NET_ZAXIS, 2, 0, 7).run();
    EXPECT_EQ(GRAPH[2].zmax, 7.0f);
    EXPECT_EQ(mimadone[2][0], 0);
    EXPECT_EQ(mimadone[2][1], 0);
}

TEST_F(Requests, WindowSizeOutOfRangeBecomes400)
{
    // 2000 is too large and 50 too small, so one request covers both ends of the range. Each value
    // is replaced by 400; it is not moved to the nearest limit.
    Frame(NET_RESIZE).i(1).i(2000).i(50).run();
    EXPECT_EQ(WINDOW_WIDTH, 400);
    EXPECT_EQ(WINDOW_HEIGHT, 400);
    // 369 is 31 less than the 400 that replaced the refused size, so this record must be computed
    // after the replacement.
    EXPECT_EQ(WINDOW_RESIZE[1][1], 369);
    Frame(NET_RESIZE).i(1).i(500).i(300).run();
    EXPECT_EQ(WINDOW_WIDTH, 500);
    EXPECT_EQ(WINDOW_HEIGHT, 300);
}

// Request 48 stores the pause and the plotting step for the main loop: a
// step below 1 is 1, a pause is never negative nor beyond what an int holds.
TEST_F(Requests, AnimateStoresPauseAndStep)
{
    struct Case {
        int32_t elapse, step;
        int want_elapse, want_step;
    };
    // The pause is multiplied by 20: 10 becomes 200. 2000000000 times 20 would overflow, so it is
    // capped at the largest multiple of 20 an int holds, 2147483640. Negative pauses become 0, and
    // steps 0 and -3 become 1.
    const Case cases[] = {{10, 4, 200, 4}, {0, 0, 0, 1}, {-5, -3, 0, 1}, {2000000000, 1, INT_MAX / 20 * 20, 1}};
    for (const Case &c : cases) {
        Frame(NET_ANIMATE).i(1).i(c.elapse).i(c.step).run();
        EXPECT_EQ(ANIM_ELAPSE, c.want_elapse) << c.elapse;
        EXPECT_EQ(STEPANIM, c.want_step) << c.step;
        EXPECT_EQ(SEND_ANIMATE[windownum], 1);
        // The flag is lowered by hand so that the next case has to raise it again.
        SEND_ANIMATE[windownum] = 0;
    }
}

TEST_F(Requests, TextModeWord)
{
    auto text = [](int mode) { Frame(NET_TEXT_ANN).i(1).i(mode).i(2).f(0.5f).f(0.5f).t("hello").run(); };
    // Counts the annotation slots of window 1 that are in use. Each comparison adds 0 or 1.
    auto count = [] {
        int n = 0;
        for (const Annotation &a : GRAPH[1].annot)
            n += a.kind != ARD_FREE;
        return n;
    };
    text(100);
    text(100);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(GRAPH[1].annot[0].kind, ANNOT_TEXT + 20);   // data coordinates
    EXPECT_STREQ(GRAPH[1].annot[0].text, "hello");
    // 101 differs from 100 in its units digit, which asks for clearing first: the two earlier
    // texts go and the new one remains.
    text(101);
    EXPECT_EQ(count(), 1);
}

TEST_F(Requests, ExtraAxisFieldsByMeaning)
{
    Frame(NET_EXTRAAXIS)
        .i(1).i(6).i(2).i(0)                       // colour, width, unused
        .f(0.1f).f(0.2f).f(0.9f).f(0.2f)           // the axis line
        .t("%.2f").i(1)                            // label format, side
        .f(1.5f).f(2.5f).i(0).i(AXIS_LINEAR).i(0)  // label and title sizes, no-label flag, type, label side
        .f(-5).f(5).f(0).f(2.5f).i(2)              // low, high, origin, step, label step
        .t("Extra")
        .run();
    // One request fills two records. The scale, format and label settings go to patch[0], while
    // the line, its colour and width and the title go to annot[0].
    const GraphWindow &g = GRAPH[1];
    const ExtraAxisPatch &p = g.patch[0];
    EXPECT_EQ(p.side, 1);
    EXPECT_EQ(p.low, -5.0f);
    EXPECT_EQ(p.high, 5.0f);
    EXPECT_EQ(p.tick_step, 2.5f);
    EXPECT_EQ(p.label_step, 2);
    EXPECT_EQ(p.label_size, 1.5f);
    EXPECT_EQ(p.title_size, 2.5f);
    EXPECT_STREQ(p.format, "%.2f");
    // The request carries no label angle, so the record must show 0 and not something left from
    // before.
    EXPECT_EQ(p.label_angle, 0.0f);
    const Annotation &a = g.annot[0];
    EXPECT_EQ(a.kind, ANNOT_AXIS);
    EXPECT_EQ(a.color, 6);
    EXPECT_EQ(a.width, 2);
    EXPECT_EQ(a.x1, 0.1f);
    EXPECT_EQ(a.x2, 0.9f);
    EXPECT_STREQ(a.text, "Extra");
}

TEST_F(Requests, MalformedRequestsChangeNothing)
{
    const std::vector<float> two{1, 2};
    // A long curve with one value that is not finite: first, last of a
    // block of values, first of the next, last of the curve.
    const int32_t n = 2051;
    // A valid curve of 2051 points, two blocks of 1024 and three more. Index 1023 ends the first
    // block, 1024 opens the second and 2050 is the last point.
    const std::vector<float> many(n, 1.0f);
    // Works on a copy, so each long case differs from the valid curve in exactly one value.
    auto bad_at = [&](int32_t at, float value) {
        std::vector<float> v = many;
        v[static_cast<size_t>(at)] = value;
        return v;
    };
    // The chain ends in a Frame reference to a temporary. The deduced return type is a plain
    // Frame, so the caller gets a copy with buffers of its own; returning the reference would
    // leave it dangling.
    auto long_curve = [&](const std::vector<float> &x, const std::vector<float> &y) {
        return Frame(NET_DATA).i(1).i(0).i(0).i(n).i(3).i(0).floats(x).floats(y).i(0);
    };
    struct Case {
        const char *name;
        Frame frame;
    } cases[] = {
        {"missing field", Frame(NET_DATA).i(1).i(0).i(0).i(2).i(3).i(0).floats(two).floats(two)},
        {"mistyped field", Frame(NET_DATA).i(1).i(0).i(0).i(2).i(3).i(0).floats(two).ints({1, 2}).i(0)},
        {"count beyond the arrays", Frame(NET_DATA).i(1).i(0).i(0).i(3).i(3).i(0).floats(two).floats(two).i(0)},
        {"negative count", Frame(NET_DATA).i(1).i(0).i(0).i(-1).i(3).i(0).floats(two).floats(two).i(0)},
        {"slot above 511", Frame(NET_DATA).i(1).i(512).i(0).i(2).i(3).i(0).floats(two).floats(two).i(0)},
        {"not finite", Frame(NET_DATA).i(1).i(0).i(0).i(2).i(3).i(0).floats({1, INFINITY}).floats(two).i(0)},
        {"long curve, first X infinite", long_curve(bad_at(0, INFINITY), many)},
        {"long curve, Y NaN ending a block", long_curve(many, bad_at(1023, NAN))},
        {"long curve, X -infinity opening a block", long_curve(bad_at(1024, -INFINITY), many)},
        {"long curve, last Y NaN", long_curve(many, bad_at(n - 1, -NAN))},
        {"axis of 13 fields", axis_request(NET_XAXIS, 1, 0, 10).i(3)},
        {"text without its text", Frame(NET_TEXT_ANN).i(1).i(0).i(2).f(0.5f).f(0.5f)},
        {"page text without text", Frame(NET_PAGEITEM).i(0).i(1).i(0).i(0).f(1).f(1).f(0).f(0).f(1).f(0)},
        {"map arrays too short", Frame(NET_WORLDMAP).i(1).ints({1}).ints({1}).ints({1}).ints({1}).ints({1})
                                     .ints({1}).f(0).f(0).f(0).f(0).i(0).t(".")},
        {"title as int", Frame(NET_TITLE).i(1).i(5)},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs empty windows, or a curve let through by one case would fail the checks
        // of those after it.
        SetUp();
        // The refusal is visible only on standard output. Capture is ended before the checks, so
        // that their own messages are not swallowed.
        testing::internal::CaptureStdout();
        c.frame.run();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("ignored"), std::string::npos) << out;
        EXPECT_EQ(get_plotwin_no(1), 0);
        // An axis request of thirteen fields fits neither form. It must not fix the X axis either,
        // although its first twelve fields are good.
        EXPECT_EQ(mimadone[1][0], 0);
        for (const Annotation &a : GRAPH[1].annot)
            EXPECT_EQ(a.kind, ARD_FREE);
    }
}

TEST_F(Requests, TextsAreCutAtTheirBuffer)
{
    const std::string long_text(5000, 'a');
    Frame(NET_TITLE).i(1).t(long_text).run();
    // sizeof works here because title is an array in the record. A length of one less than the
    // array means the text was cut as late as possible and still has its NUL.
    EXPECT_EQ(std::strlen(GRAPH[1].title), sizeof GRAPH[1].title - 1);
    // All three texts are too long, so title, format and formula are each cut in the same request.
    // The two checked below are the format and the formula.
    Frame(NET_XAXIS).i(1).t(long_text).t(long_text).t(long_text).f(0).f(0).f(-1).f(-1).i(-1).i(0).i(10).f(1).run();
    EXPECT_EQ(std::strlen(GRAPH[1].axis[AXIS_X].format), sizeof GRAPH[1].axis[AXIS_X].format - 1);
    EXPECT_EQ(std::strlen(GRAPH[1].axis[AXIS_X].formula), sizeof GRAPH[1].axis[AXIS_X].formula - 1);

    // A logo name that does not fit is refused, and leaves the logo as it was.
    Ard_strlcpy(Main_Logo_FILE, "logo.eps");
    testing::internal::CaptureStdout();
    // A file name is refused where a title would be cut, because a shortened name would point at a
    // different file. The 600 in the message counts the characters without the NUL.
    Frame(NET_LOGO).f(1).f(2).f(0).f(-1).t(std::string(600, 'b')).run();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("File name too long (600 characters)\n"), std::string::npos) << out;
    EXPECT_STREQ(Main_Logo_FILE, "logo.eps");
    // A file that cannot be read is named with the reason.
    testing::internal::CaptureStdout();
    // The test relies on no other.eps in the working directory. Unlike the name that was too long,
    // this one is stored even though the open fails, and the position is taken too.
    Frame(NET_LOGO).f(1).f(2).f(0).f(-1).t("other.eps").run();
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR: Cannot open other.eps: No such file or directory\n"), std::string::npos) << out;
    EXPECT_STREQ(Main_Logo_FILE, "other.eps");
    EXPECT_EQ(Main_Logo.x, 1.0f);

    // A signature: a bare text and a quoted one give the same.
    for (const char *s : {"My team", "\"My team\""}) {
        // The first word, 4, selects the signature among the page items. Surrounding quotes are
        // dropped, so both spellings must store the same text.
        Frame(NET_PAGEITEM).i(4).i(0).i(0).i(0).f(0).f(0).f(0).f(0).f(0).f(0).t(s).run();
        EXPECT_STREQ(SIGNATURE, "My team");
    }
    Frame(NET_PAGEITEM).i(4).i(0).i(0).i(0).f(0).f(0).f(0).f(0).f(0).f(0).t(long_text).run();
    EXPECT_EQ(std::strlen(SIGNATURE), sizeof SIGNATURE - 1);
}

// ---- World maps ----------------------------------------------------------------

// A layer file: header, divisors and rows of (longitude, latitude, extra)
// in the given byte order.
std::string map_file(bool little, const std::vector<std::pair<int32_t, int32_t>> &rows, int32_t divisor = 100,
                     int32_t claimed_rows = -1)
{
    // The header takes 26 bytes: four of magic, a NUL, the byte-order flag (1 for little endian)
    // and five 32-bit integers. Each row then adds 12 bytes.
    std::string s = "ARD0";
    s += '\0';
    s += static_cast<char>(little ? 1 : 0);
    auto put = [&](int32_t v) {
        // Shifting the unsigned form keeps the bytes of negative coordinates well defined. 1000 is
        // written as E8 03 00 00 in little endian and as 00 00 03 E8 in big endian.
        const uint32_t u = static_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k)
            s += static_cast<char>(little ? (u >> (8 * k)) & 0xff : (u >> (8 * (3 - k))) & 0xff);
    };
    put(3);
    // claimed_rows lets a test write a header that disagrees with the data. The default of -1
    // writes the true number of rows.
    put(claimed_rows >= 0 ? claimed_rows : static_cast<int32_t>(rows.size()));
    // Both coordinates get the same divisor. With the default of 100, a stored 1000 stands for 10
    // degrees.
    put(divisor);
    put(divisor);
    put(1);
    for (auto [x, y] : rows) {
        put(x);
        put(y);
        put(7);
    }
    return s;
}

struct Points {
    std::vector<float> x, y;
};

// Draws the layer into window 1 and returns a copy of the points it stored, or empty vectors if no
// curve was added. added receives the raw return value, so a test can tell a refusal from an empty
// layer.
Points drop(const std::string &dir, double x0, double x1, double y0, double y1, int *added = nullptr)
{
    Ard_set_current_window(1);
    const int before = get_plotwin_no(1);
    const int r = Orb_drop_world_map_accur(dir.c_str(), "ARWORLD_MAP", 2, 0, 0, 1, 1, x0, x1, y0, y1);
    if (added)
        *added = r;
    Points p;
    if (r && get_plotwin_no(1) > before) {
        // The curve count taken before the call is the slot of the new curve. This holds as long
        // as the slots of the window are filled from 0 without gaps.
        const CurveData &d = GRAPH[1].curves[before];
        p.x.assign(d.X, d.X + d.held);
        p.y.assign(d.Y, d.Y + d.held);
    }
    return p;
}

TEST_F(Requests, WorldMapLayer)
{
    ardeno_test::TempDir dir;
    // -8421 marks a break as a raw value, before the division. Divided by 100 it would be the
    // valid longitude -84.21, so the order of the two steps matters.
    const std::vector<std::pair<int32_t, int32_t>> rows{
        {1000, 2000}, {-8421, 0}, {-8421, 0}, {20000, 4000}, {3000, 500}, {3100, 600}, {-30000, 0}, {4000, 100},
    };
    ardeno_test::write_file(dir.file("ARWORLD_MAP"), map_file(true, rows));
    const Points little = drop(dir.path(), 0, 0, 0, 0);
    ardeno_test::write_file(dir.file("ARWORLD_MAP"), map_file(false, rows));
    // The same file is rewritten in the other byte order, and the second layer goes into a slot of
    // its own. Both readings must give equal points.
    const Points big = drop(dir.path(), 0, 0, 0, 0);
    EXPECT_EQ(little.x, big.x);
    EXPECT_EQ(little.y, big.y);

    // A box of zeros is the whole world (200 and -300 lie outside it);
    // breaks collapse, and the first point of each run inside the box is
    // kept.
    const float B = -8421;
    // Divided by 100, the rows are 10, break, break, 200, 30, 31, -300 and 40. The two breaks and
    // the 200 outside the box merge into one break, and -300 becomes another. The curve also opens
    // with a break.
    EXPECT_EQ(little.x, (std::vector<float>{B, 10, B, 30, 31, B, 40}));

    // A box that cuts the path: the point outside breaks the run.
    const Points boxed = drop(dir.path(), 0, 35, 0, 25);
    // X = 40 now lies outside the box, so the last run disappears, and no break is left at the end
    // of the curve.
    EXPECT_EQ(boxed.x, (std::vector<float>{B, 10, B, 30, 31}));
    EXPECT_EQ(boxed.y, (std::vector<float>{B, 20, B, 5, 6}));
}

// A map layer drawn into a slot that an error-bar curve held (its points
// cleared, its bar flag, histogram bars and point step left) is a plain
// line.
TEST_F(Requests, WorldMapLayerInAFormerBarSlotIsPlain)
{
    ardeno_test::TempDir dir;
    ardeno_test::write_file(dir.file("ARWORLD_MAP"), map_file(true, {{1000, 2000}, {3000, 500}, {4000, 100}}));
    GraphWindow &g = GRAPH[1];
    // Slot 0 gets leftover settings but no points, so it still counts as free and the layer is
    // expected to land in it.
    xplot_barflag(1, 0, 1);
    xplot_barhist(1, 0, 2);
    xplot_step(1, 0, 7);
    int added = 0;
    const Points p = drop(dir.path(), 0, 0, 0, 0, &added);
    ASSERT_EQ(added, 1);
    ASSERT_FALSE(p.x.empty());
    EXPECT_EQ(g.error_bars[0], 0);
    EXPECT_EQ(g.hist_style[0], 0);
    // The neutral step is 1, not 0: each point is drawn.
    EXPECT_EQ(g.point_step[0], 1);
}

TEST_F(Requests, WorldMapBrokenFiles)
{
    ardeno_test::TempDir dir;
    const std::vector<std::pair<int32_t, int32_t>> rows{{1000, 2000}, {3000, 500}};
    std::string truncated = map_file(true, rows);
    // Three bytes less leaves the last 32-bit value with a single byte, so the file breaks off
    // inside a number and not between rows.
    truncated.resize(truncated.size() - 3);
    std::string version = map_file(true, rows);
    // The fourth character of the magic is the version digit. Changing it keeps the rest of the
    // file well formed.
    version[3] = '1';
    std::string magic = map_file(true, rows);
    magic[0] = 'X';
    struct Case {
        const char *name;
        std::string bytes;
        // Separates the two ways to refuse a file. One with the right magic and impossible
        // contents is reported; one that is not recognised as this format is passed over in
        // silence.
        bool corrupted;
    } cases[] = {
        {"truncated values", truncated, true},
        {"rows beyond the file", map_file(true, rows, 100, 1 << 30), true},
        {"zero divisor", map_file(true, rows, 0), true},
        {"other version", version, false},
        {"wrong magic", magic, false},
        {"short header", "ARD0", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ardeno_test::write_file(dir.file("ARWORLD_MAP"), c.bytes);
        testing::internal::CaptureStdout();
        // Starts at a value that is neither of the results checked in these tests, so the 0 below
        // must have come from the call.
        int added = -1;
        drop(dir.path(), 0, 0, 0, 0, &added);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(added, 0);
        // The whole output is compared, so an unrecognised file must print nothing at all.
        EXPECT_EQ(out, c.corrupted ? "ARWORLD_MAP: Corrupted file!!!!\n" : "");
        EXPECT_EQ(get_plotwin_no(1), 0);
    }
}

TEST_F(Requests, WorldMapNamesThatAreNotRegularFilesAreRefused)
{
    // A client names the layer's folder: a FIFO there must not hang the
    // server at the open, nor a directory be read.
    ardeno_test::TempDir dir;
    // Opening a FIFO for reading normally blocks until a writer appears, and no writer ever comes
    // here. The kind of file has to be found out without such an open.
    ASSERT_EQ(mkfifo(dir.file("ARWORLD_MAP").c_str(), 0600), 0);
    testing::internal::CaptureStdout();
    int added = -1;
    drop(dir.path(), 0, 0, 0, 0, &added);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(added, 0);
    EXPECT_EQ(out, "ERROR: Not a regular file: " + dir.file("ARWORLD_MAP") + "\n");
    EXPECT_EQ(get_plotwin_no(1), 0);

    // The name is already taken by the FIFO in the first folder, so the directory case needs
    // another one.
    ardeno_test::TempDir outer;
    ASSERT_EQ(mkdir(outer.file("ARWORLD_MAP").c_str(), 0700), 0);
    testing::internal::CaptureStdout();
    drop(outer.path(), 0, 0, 0, 0, &added);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(added, 0);
    EXPECT_EQ(out, "ERROR: Not a regular file: " + outer.file("ARWORLD_MAP") + "\n");
}

TEST_F(Requests, WorldMapRequestDrawsFlaggedLayers)
{
    ardeno_test::TempDir dir;
    ardeno_test::write_file(dir.file("ARWORLD_MAP"), map_file(true, {{1000, 2000}, {3000, 500}}));
    ardeno_test::write_file(dir.file("ARBOUNDARIES_MAP"), map_file(true, {{1000, 2000}, {3000, 500}}));
    // Each list has one entry for each of twelve layers. The styles and marks are filled in for
    // all of them, so the flags alone decide what is drawn.
    std::vector<int32_t> flags(12, 0), styles(12, 1), marks(12, 2), zeros(12, 0);
    flags[0] = 1;
    Frame(NET_WORLDMAP)
        .i(1).ints(flags).ints(zeros).ints(styles).ints(marks).ints(zeros).ints(zeros)
        .f(0).f(0).f(0).f(0).i(0).t(dir.path())
        .run();
    // Both layer files exist and are readable, but just the first is flagged. A count of 2 would
    // mean that the flags were ignored.
    ASSERT_EQ(get_plotwin_no(1), 1);
    // A mark other than 0 replaces the line by markers, so the line is off although a line style
    // was sent.
    EXPECT_EQ(GRAPH[1].line_off[0], 1);
    EXPECT_EQ(GRAPH[1].marker_on[0], 1);
    EXPECT_EQ(GRAPH[1].marker_type[0], 2);
    EXPECT_EQ(GRAPH[1].line_width[0], 1);
}

}  // namespace

namespace {

// The label size travels in an int field as the bit pattern of a float. memcpy moves the bits
// without a conversion: 1.5 becomes 0x3FC00000, not 1.
int32_t float_bits(float v)
{
    int32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Request 67: window, mode, corners, colour indexes, label size bits,
// position, label colour, no-tick flag, coordinate flag, format, list.
Frame colour_scale(int mode, int coord, int32_t size_bits, const std::string &format, const std::string &list)
{
    Frame f(NET_COLORSCALE);
    // Position 1, label colour 4 and the no-tick flag are the same in each scale built here, and
    // the tests look for these values in the record.
    f.i(1).i(mode).f(0.1f).f(0.2f).f(0.15f).f(0.8f).i(0).i(255).i(size_bits).i(1).i(4).i(1).i(coord);
    f.t(format).t(list);
    return f;
}

class ScaleRequests : public Requests {
protected:
    // The label lists of window 1 are emptied first. The base version must be called by name,
    // since this override replaces it.
    void TearDown() override
    {
        clear_color_lab(1);
        clear_colorbox_lab(1);
        Requests::TearDown();
    }
};

}  // namespace

TEST_F(ScaleRequests, ColourScaleFillsTheLinearOrTheBoxedRecord)
{
    // Mode 0 fills the linear bar. In the list a number is followed by a quoted text or by a
    // second number, so this one holds two entries: 0 with "low", and 10 with 20.
    colour_scale(0, 0, float_bits(1.5f), "%.2f", "0 \"low\" 10 20").run();
    const GraphWindow &g = GRAPH[1];
    EXPECT_EQ(g.bar_labels.shown, 1);
    ASSERT_EQ(g.bar_labels.count, 2);
    EXPECT_STREQ(g.bar_labels.texts[0], "low");
    EXPECT_EQ(g.bar_labels.values2[1], 20.0f);
    EXPECT_STREQ(g.bar_labels.format, "%.2f");
    EXPECT_EQ(g.bar_labels.size_label, 1.5f);
    EXPECT_EQ(g.bar_labels.position, 1);
    EXPECT_EQ(g.bar_labels.color_label, 4);
    EXPECT_EQ(g.bar.NoTick, 1);
    EXPECT_EQ(g.bar.coord_mode, 10) << "coordinate flag 0: fractions of the plot area";
    EXPECT_FLOAT_EQ(g.bar.y2, 0.8f);
    // Equal corners mean the boxed record was not touched by a request for the linear one.
    EXPECT_EQ(g.box.x1, g.box.x2);

    // Mode 1 goes to the boxed record. The list "5 6" is one entry with two values, hence a count
    // of 1.
    colour_scale(1, 1, float_bits(1.0f), "", "5 6").run();
    EXPECT_EQ(g.box_labels.count, 1);
    EXPECT_EQ(g.box.coord_mode, 1);
    EXPECT_EQ(g.box.last_color, 255);

    // This shorter request sets the same linear bar with a window and four corners. It carries no
    // colours, so the full range 0 to 255 is expected.
    Frame(NET_COLORBAR).i(1).f(0.1f).f(0.1f).f(0.2f).f(0.9f).run();
    EXPECT_EQ(g.bar.coord_mode, 10);
    EXPECT_FLOAT_EQ(g.bar.x2, 0.2f);
    EXPECT_EQ(g.bar.first_color, 0);
    EXPECT_EQ(g.bar.last_color, 255);
}

TEST_F(ScaleRequests, UnterminatedTextsAreCopiedWithATerminator)
{
    Frame f(NET_COLORSCALE);
    // Written out by hand because colour_scale adds its texts with the terminator counted.
    f.i(1).i(0).f(0.1f).f(0.2f).f(0.15f).f(0.8f).i(0).i(255).i(float_bits(1)).i(0).i(3).i(0).i(0);
    // The list also ends inside an open quote. The last text must still come out as "b", ended by
    // the count of the field and not by a closing quote.
    f.unterminated("%.3f").unterminated("1 \"a\" 2 \"b");
    f.run();
    const GraphWindow &g = GRAPH[1];
    EXPECT_STREQ(g.bar_labels.format, "%.3f");
    ASSERT_EQ(g.bar_labels.count, 2);
    EXPECT_STREQ(g.bar_labels.texts[1], "b");
}

TEST_F(ScaleRequests, MalformedColourScaleFramesAreRefusedAndTheServerGoesOn)
{
    struct Case {
        const char *name;
        Frame frame;
    } cases[] = {
        {"no list", Frame(NET_COLORSCALE).i(1).i(0).f(0.1f).f(0.2f).f(0.15f).f(0.8f).i(0).i(255).i(0).i(1)
                        .i(4).i(1).i(0).t("%.1f")},
        {"list as int", Frame(NET_COLORSCALE).i(1).i(0).f(0.1f).f(0.2f).f(0.15f).f(0.8f).i(0).i(255).i(0).i(1)
                            .i(4).i(1).i(0).t("%.1f").i(5)},
        {"label size not a number", colour_scale(0, 0, float_bits(NAN), "%.1f", "1 2")},
        {"corner not finite", Frame(NET_COLORBAR).i(1).f(INFINITY).f(0.1f).f(0.2f).f(0.9f)},
        {"bar without height", Frame(NET_COLORBAR).i(1).f(0.1f).f(0.1f).f(0.2f)},
        {"empty int field", Frame(NET_COLORSCALE).i(1).ints({}).f(0.1f).f(0.2f).f(0.15f).f(0.8f).i(0).i(255)
                                .i(0).i(1).i(4).i(1).i(0).t("").t("")},
    };
    // The record is not reset between cases, so it has to stay empty through all of them. The
    // accepted frame at the end then starts from an untouched record.
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        c.frame.run();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("ignored"), std::string::npos) << out;
        EXPECT_EQ(GRAPH[1].bar_labels.count, 0);
        EXPECT_EQ(GRAPH[1].bar.x1, GRAPH[1].bar.x2);
    }
    colour_scale(0, 0, float_bits(1.0f), "%.1f", "1 2").run();
    EXPECT_EQ(GRAPH[1].bar_labels.count, 1) << "a good frame after the refused ones is served";
}

// ---- 86: 3-D view -------------------------------------------------------------

Frame view3d_request(float ground, float stretch, std::vector<int32_t> adding)
{
    Frame f(NET_VIEW3D);
    f.i(1).f(30).f(120).f(ground).f(stretch).f(0.25f).ints(adding).i(20).i(3).i(2);
    return f;
}

TEST_F(Requests, View3DWithoutDisplayTakesTheSettingsAsSent)
{
    // Several values are changed on arrival: ground 8421 is stored as -8421, stretch 0.5 as 1.0
    // and the switch 257 as 1. The other switches are expected as sent.
    view3d_request(8421, 0.5f, {1, 0, 257, 1, 0, 0, 0, 0}).run();
    const View3D &v = VIEW3D[1];
    EXPECT_EQ(v.on, 1);
    EXPECT_EQ(v.ground, -8421.0f);
    EXPECT_EQ(v.stretch, 1.0f);
    EXPECT_EQ(v.shift, 0.25f);
    EXPECT_EQ(v.right_left, 120.0f);
    const uint8_t want[8] = {1, 0, 1, 1, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(v.adding[k], want[k]) << k;
    EXPECT_EQ(v.grid_size, 20);
    EXPECT_EQ(v.grid_color, 3);
    EXPECT_EQ(v.grid_thickness, 2);
    view3d_request(5, 0.005f, {0, 0, 0, 1, 0, 0, 0, 0}).run();
    EXPECT_EQ(VIEW3D[1].stretch, 0.02f);
    // An ordinary ground level keeps its sign, so the change of sign above belongs to the special
    // value 8421.
    EXPECT_EQ(VIEW3D[1].ground, 5.0f);
}

TEST_F(Requests, View3DIsRefusedOrLeftAlone)
{
    // Too few adding switches, or a number that is none: refused.
    for (Frame f : {view3d_request(8421, 0.5f, {1, 0, 0}), view3d_request(NAN, 0.5f, {0, 0, 0, 1, 0, 0, 0, 0})}) {
        testing::internal::CaptureStdout();
        f.run();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("ignored"), std::string::npos) << out;
        EXPECT_EQ(VIEW3D[1].on, 0);
    }
    // With a display, a window without a computed surface is left alone.
    NODISPLAYFROMNET2 = 0;
    // This frame is well formed, so no refusal message is looked for. The view must simply stay
    // off, as window 1 has no surface in this test.
    view3d_request(8421, 0.5f, {0, 0, 0, 1, 0, 0, 0, 0}).run();
    EXPECT_EQ(VIEW3D[1].on, 0);
}

namespace {

// Request 120 with n scattered points in 0..10 x 0..10, m levels from 1 by
// 1, the given overlays, the automatic box and the result type; fields
// (count) shorter than their counts when short_by is set.
Frame build_surface(int n, int m, std::vector<int32_t> overlays, int result, int nlut = 0, int short_by = 0)
{
    std::vector<float> x, y, levels;
    for (int k = 0; k < n; ++k) {
        // The multipliers scatter the points in a repeatable way. As 101 and 103 are primes, a
        // pair (x, y) first repeats after 10403 points, so the sets of up to 1000 used here have
        // no duplicates.
        x.push_back(static_cast<float>((k * 37) % 101) / 10.0f);
        y.push_back(static_cast<float>((k * 59) % 103) / 10.0f);
    }
    // Only x is shortened, while the count field and y keep the full length. The minimum stops the
    // size from wrapping below zero when short_by exceeds n.
    x.resize(x.size() - static_cast<size_t>(std::min(short_by, n)));
    for (int k = 0; k < m; ++k) levels.push_back(1.0f + static_cast<float>(k));
    // A negative m gives empty lists while the frame still carries m itself, which is how the
    // negative-count case is built.
    const size_t nm = static_cast<size_t>(std::max(m, 0));
    const std::vector<int32_t> styles(nm, 1);
    Frame f(NET_BUILDSURF);
    f.i(1).i(0).i(0).i(n).floats(x).floats(y).i(0).i(m).floats(levels).ints(styles).ints(styles).ints(styles)
        .ints(std::vector<int32_t>(nm, 0)).ints(overlays).f(1.0f).floats({0, 1, 0, 255})
        .i(nlut);
    std::vector<int16_t> table(256);
    // The table runs backwards from 255 to 0, so that a first entry of 255 shows the client's own
    // table was taken.
    for (int k = 0; k < 256; ++k) table[static_cast<size_t>(k)] = static_cast<int16_t>(255 - k);
    if (nlut == 256 && short_by) table.resize(10);
    f.shorts(table).shorts(table).shorts(table).i(0);
    for (int k = 0; k < 6; ++k) f.f(ARD_AUTO_BOX);
    f.i(result);
    return f;
}

// Adds the surface sets to the state the base fixture resets. They are global as well, and
// setpointer at -1 stands for no current set, which the tests of refused frames check for.
class BuildSurfaceRequest : public Requests {
protected:
    void SetUp() override
    {
        Requests::SetUp();
        for (int s = 0; s < ARD_MAXSETS; ++s) {
            Tria[s].in_use = 1;
            clear_DataStructure(s);
        }
        setpointer = -1;
        ADD_NEWPLOT = 0;
    }
    void TearDown() override
    {
        for (int s = 0; s < ARD_MAXSETS; ++s) {
            Tria[s].in_use = 1;
            clear_DataStructure(s);
        }
        setpointer = -1;
        Requests::TearDown();
    }
    // Takes the frame by value, because Frame::run is not const, and returns what the server
    // printed meanwhile.
    static std::string run(Frame f)
    {
        testing::internal::CaptureStdout();
        f.run();
        return testing::internal::GetCapturedStdout();
    }
    // Adds up the z values of the current set. setpointer must be a valid index, so the tests
    // check it before the first call.
    static double z_sum()
    {
        double sum = 0;
        for (int i = 0; i < Tria[setpointer].point_count; ++i) sum += Tria[setpointer].z[i];
        return sum;
    }
};

}  // namespace

TEST_F(BuildSurfaceRequest, PointsAreCountedInTwentyOneBoxesAndHidden)
{
    std::string out = run(build_surface(1000, 2, {1, 0, 0, 0}, 1, 256));
    EXPECT_EQ(out.find("No surface"), std::string::npos) << out;
    ASSERT_GE(setpointer, 0);
    const int set = setpointer;
    EXPECT_EQ(Tria[set].in_use, 1);
    EXPECT_EQ(Tria[set].columns, 21);
    EXPECT_EQ(Tria[set].lines, 21);
    // With result type 1 the boxes hold percentages, so they add up to 100. With type 0, further
    // down, they hold counts and add up to the 1000 points.
    EXPECT_NEAR(z_sum(), 100.0, 1e-3);
    EXPECT_EQ(RESULTYPE, 1);
    EXPECT_EQ(Gfx[set].nlevels, 2);
    EXPECT_EQ(contour_adding[1].flags[1], 1);
    EXPECT_EQ(GRAPH[1].lut_red[0], 255);   // the client's table
    // The slot of the point curve is not fixed by the request, so it is found by its length of
    // 1000.
    int pointCurve = -1;
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (GRAPH[1].exist[c] && GRAPH[1].curves[c].held == 1000) pointCurve = c;
    ASSERT_GE(pointCurve, 0);
    // The points are kept as a curve but not shown, as the surface stands in for them.
    EXPECT_EQ(GRAPH[1].shown[pointCurve], 0);

    // Counts with result type 0.
    out = run(build_surface(1000, 1, {0, 1, 0, 0}, 0));
    EXPECT_NEAR(z_sum(), 1000.0, 1e-3);
    EXPECT_EQ(RESULTYPE, 0);

    // Fewer than ten boxes: the message, and the points stay shown.
    out = run(build_surface(5, 1, {1, 0, 0, 0}, 1));
    EXPECT_NE(out.find("No surface to draw (or < 10 pts)!!"), std::string::npos) << out;
    // Looks for a curve that exists, is shown and has exactly the 5 points sent, so the larger
    // curves drawn above cannot satisfy it.
    bool shown = false;
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        shown = shown || (GRAPH[1].exist[c] && GRAPH[1].shown[c] && GRAPH[1].curves[c].held == 5);
    EXPECT_TRUE(shown);

    // More than 200 levels keep the first 200.
    out = run(build_surface(1000, 250, {0, 0, 0, 0}, 0));
    EXPECT_NE(out.find("first 200"), std::string::npos) << out;
    EXPECT_EQ(Gfx[setpointer].nlevels, 200);
}

TEST_F(BuildSurfaceRequest, MalformedFramesAreRefusedWholeAndTheServerGoesOn)
{
    Frame noResult(NET_BUILDSURF);
    noResult.i(1);
    struct Case {
        const char *name;
        Frame frame;
    } cases[] = {
        {"one field", noResult},
        {"points shorter than their count", build_surface(1000, 2, {1, 0, 0, 0}, 1, 0, 3)},
        {"three overlay flags", build_surface(1000, 2, {1, 0, 0}, 1)},
        {"a short table of 256", build_surface(1000, 2, {1, 0, 0, 0}, 1, 256, 1)},
        {"a negative level count", build_surface(1000, -1, {1, 0, 0, 0}, 1)},
    };
    // There is no reset between cases: a frame that was partly carried out would leave a curve or
    // a set behind and fail the checks.
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = run(c.frame);
        EXPECT_NE(out.find("request 120 (surface from points) refused"), std::string::npos) << out;
        EXPECT_EQ(get_plotwin_no(1), 0);
        EXPECT_EQ(setpointer, -1);
    }
    run(build_surface(1000, 1, {1, 0, 0, 0}, 1));
    EXPECT_GE(setpointer, 0) << "a good frame after the refused ones is served";
}

namespace {

// Request 66 with n points (z = x + y, or on one line), m levels from 5 by
// 5 in a level word with keep and add, width x height and the overlays.
Frame scattered_surface(int n, int word, std::vector<int32_t> overlays, bool collinear = false, int width = 10,
                        int height = 10)
{
    std::vector<float> x, y, z, levels;
    for (int k = 0; k < n; ++k) {
        x.push_back(static_cast<float>((k * 37) % 101) / 10.0f);
        // With collinear set, y repeats x, so the points lie on one line and no triangle can be
        // formed.
        y.push_back(collinear ? x.back() : static_cast<float>((k * 59) % 103) / 10.0f);
        z.push_back(x.back() + y.back());
    }
    // The lower three digits of the level word are the number of levels: 10003 gives 3. The lists
    // must have that length, not that of the whole word.
    const size_t m = static_cast<size_t>(std::max(word, 0) % 1000);
    for (size_t k = 0; k < m; ++k) levels.push_back(5.0f * static_cast<float>(k + 1));
    const std::vector<int32_t> styles(m, 1);
    Frame f(NET_IRREGSURF);
    f.i(1).i(width).i(height).i(n).floats(x).floats(y).floats(z).i(0).i(word).floats(levels).ints(styles)
        .ints(styles).ints(styles).ints(std::vector<int32_t>(m, 0)).ints(overlays).f(-8421).f(1.0f)
        .floats({0, 20, 0, 255}).i(0).shorts({0}).shorts({0}).shorts({0}).i(0);
    return f;
}

}  // namespace

TEST_F(BuildSurfaceRequest, ScatteredPointsAreTriangulatedAndContoured)
{
    std::string out = run(scattered_surface(200, 3, {1, 0, 0, 0}));
    EXPECT_EQ(out.find("refused"), std::string::npos) << out;
    ASSERT_GE(setpointer, 0);
    const int set = setpointer;
    EXPECT_EQ(Tria[set].in_use, 1);
    EXPECT_GT(Tria[set].triangle_count, 100);
    EXPECT_EQ(Gfx[set].nlevels, 3);
    for (int k = 0; k < 3; ++k) EXPECT_GE(Gfx[set].level_curves[k], 0) << k;
    EXPECT_EQ(contour_adding[1].flags[1], 1);
    // The first 101 points already run through every x from 0 to 10.0 once, so 200 points surely
    // reach the limit.
    EXPECT_FLOAT_EQ(Gfx[set].xmax, 10.0f);

    // 10003: three levels added to the window's curves; the set is reused.
    const int curves = get_plotwin_no(1);
    out = run(scattered_surface(200, 10003, {0, 1, 0, 0}));
    EXPECT_EQ(setpointer, set);
    // Compared with the count taken just before the request. Curves that had been replaced by the
    // same number of new ones would not pass.
    EXPECT_GT(get_plotwin_no(1), curves);
    EXPECT_NE(contour_adding[1].curves[3], -1);   // the mesh

    // Equal width and height: trunc(sqrt(n)) for both; 3 points: one line of
    // one column, so no triangle is excluded.
    out = run(scattered_surface(3, 1, {1, 0, 0, 0}, false, 1, 1));
    EXPECT_EQ(out.find("refused"), std::string::npos) << out;
    // The box count is trunc(sqrt(3)) = 1. With one column there is no spacing to derive a
    // triangle limit from, hence the huge threshold checked next.
    EXPECT_EQ(Tria[setpointer].columns, 1);
    EXPECT_GT(Tria[setpointer].threshold, 1e30f);
}

TEST_F(BuildSurfaceRequest, ScatteredFramesWithoutASurfaceAreRefused)
{
    struct Case {
        const char *name;
        Frame frame;
    } cases[] = {
        {"two points", scattered_surface(2, 1, {1, 0, 0, 0})},
        {"collinear points", scattered_surface(50, 1, {1, 0, 0, 0}, true)},
        {"all X equal", scattered_surface(1, 1, {1, 0, 0, 0})},
        {"three overlay flags", scattered_surface(50, 1, {1, 0, 0})},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = run(c.frame);
        EXPECT_NE(out.find("request 66 (scattered surface) refused"), std::string::npos) << out;
    }
    run(scattered_surface(100, 1, {1, 0, 0, 0}));
    EXPECT_GE(setpointer, 0) << "a good frame after the refused ones is served";
    EXPECT_EQ(Tria[setpointer].in_use, 1);
}

namespace {

// Request 49: a width x height grid (z = column + line) on the given x and
// y limits, with m levels from 2 by 2 (colours 3, 4, …; labels on the
// first), a level word of m + extra, the overlays, stretch and table.
struct GridFrame {
    int width = 10, height = 10;
    float x0 = 0, x1 = 10, y0 = 0, y1 = 5;
    // The level word is m + extra, while the lists follow m alone. An extra of 10000 sets the add
    // flag without a change in the lists.
    int m = 3, extra = 0;
    std::vector<int32_t> overlays{1, 0, 0, 0};
    std::vector<float> stretch{0, 20, 0, 255};
    int nlut = 0;
    // Has an effect only when nlut is 256; otherwise each table has a single entry.
    int table_size = 256;
    int64_t grid_count = -1;   // the grid's length (width x height when -1)
    float poison = 0;          // added to the first grid value
    Frame frame() const
    {
        std::vector<float> grid;
        // One factor is widened before the multiplication, so large sizes do not overflow an int
        // here.
        const int64_t cells = grid_count >= 0 ? grid_count : static_cast<int64_t>(width) * height;
        for (int64_t k = 0; k < cells; ++k)
            grid.push_back(static_cast<float>(k % width + k / width));
        // Adding NAN makes the first cell NaN whatever it held, and adding the default 0 changes
        // nothing. An empty grid has no first cell.
        if (!grid.empty()) grid[0] += poison;
        std::vector<float> levels;
        std::vector<int32_t> colours, styles, labels;
        for (int k = 0; k < std::max(m, 0); ++k) {
            // For three levels this gives 2, 4 and 6 with colours 3, 4 and 5 and line styles 0, 1
            // and 2, so a mix-up between the lists would show.
            levels.push_back(2.0f * static_cast<float>(k + 1));
            colours.push_back(3 + k);
            styles.push_back(k % 3);
            labels.push_back(k == 0 ? 1 : 0);
        }
        std::vector<int16_t> table(static_cast<size_t>(nlut == 256 ? table_size : 1));
        // A full table is reversed, 255 down to 0; the single entry otherwise repeats nlut.
        for (size_t k = 0; k < table.size(); ++k) table[k] = static_cast<int16_t>(nlut == 256 ? 255 - k : nlut);
        Frame f(NET_DATASURF);
        f.i(1).i(width).i(height).f(x0).f(x1).f(y0).f(y1).floats(grid).i(m + extra).floats(levels).ints(colours)
            .ints(styles).ints(styles).ints(labels).ints(overlays).f(-8421).f(1.0f).floats(stretch).i(nlut)
            .shorts(table).shorts(table).shorts(table).i(0);
        return f;
    }
};

}  // namespace

TEST_F(BuildSurfaceRequest, GridIsContouredAtTheClientsLevels)
{
    GridFrame g;
    std::string out = run(g.frame());
    EXPECT_EQ(out.find("refused"), std::string::npos) << out;
    ASSERT_EQ(setpointer, 0) << "the first request into an empty window takes the next set";
    const ContourSet &c = Gfx[0];
    ASSERT_EQ(c.nlevels, 3);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(c.levels[k].from, 2.0f * static_cast<float>(k + 1));
        EXPECT_EQ(c.levels[k].color, 3 + k);
        EXPECT_EQ(c.levels[k].line, k % 3);
        EXPECT_EQ(c.levels[k].label, k == 0 ? 1 : 0);
        EXPECT_GE(c.level_curves[k], 0);
    }
    EXPECT_EQ(Tria[0].columns, 10);
    EXPECT_FLOAT_EQ(Tria[0].xmax, 10.0f);
    EXPECT_FLOAT_EQ(Tria[0].ymax, 5.0f);
    EXPECT_EQ(contour_adding[1].flags[1], 1);

    // A repeat reuses the set; x min = x max places the surface on 0..1.
    g.x1 = g.x0;
    // X was given as 0 to 0, which has no extent, so the unit range replaces it. Y keeps its own
    // limits, as the last check shows.
    out = run(g.frame());
    EXPECT_EQ(setpointer, 0);
    EXPECT_FLOAT_EQ(Tria[0].xmin, 0.0f);
    EXPECT_FLOAT_EQ(Tria[0].xmax, 1.0f);
    EXPECT_FLOAT_EQ(Tria[0].ymax, 5.0f);

    // The add flag keeps the window's curves.
    const int curves = get_plotwin_no(1);
    // Makes the level word 10003: the three levels as before, plus the add flag.
    g.extra = 10000;
    run(g.frame());
    EXPECT_GT(get_plotwin_no(1), curves);

    // No level: the image and the overlays only; the stretch levels are
    // rounded; a table of 256 colours the raster.
    GridFrame image;
    image.m = 0;
    image.overlays = {1, 1, 0, 0};
    // The values are picked to tell rounding from truncation: 0.4 gives 0 either way, but 254.6
    // must become 255 and not 254.
    image.stretch = {0, 20, 0.4f, 254.6f};
    image.nlut = 256;
    out = run(image.frame());
    EXPECT_EQ(out.find("refused"), std::string::npos) << out;
    EXPECT_EQ(Gfx[setpointer].nlevels, 0);
    EXPECT_EQ(contour_adding[1].flags[1], 1);
    EXPECT_NE(contour_adding[1].curves[3], -1);   // the mesh
    EXPECT_EQ(GRAPH[1].stretch_first, 0);
    EXPECT_EQ(GRAPH[1].stretch_last, 255);
    // First and last entry together show that the reversed table arrived in full and in order.
    EXPECT_EQ(GRAPH[1].lut_red[0], 255);
    EXPECT_EQ(GRAPH[1].lut_red[255], 0);
}

TEST_F(BuildSurfaceRequest, MalformedGridFramesAreRefusedWhole)
{
    // Applies one change to a fresh default GridFrame and returns the finished frame, so no case
    // inherits a change from another.
    auto with = [](auto change) {
        GridFrame g;
        change(g);
        return g.frame();
    };
    Frame shortFrame(NET_DATASURF);
    shortFrame.i(1).i(2).i(2);
    // 65536 x 65537 is 4295032832, which wraps to 65536 in 32 bits, so the size has to be compared
    // in a wider type. The grid of 99 values is one short of 10 x 10, and the negative level count
    // is a level word of -1.
    struct Case {
        const char *name;
        Frame frame;
    } cases[] = {
        {"three fields", shortFrame},
        {"one column", with([](GridFrame &g) { g.width = 1; })},
        {"one line", with([](GridFrame &g) { g.height = 1; g.width = 40; })},
        {"product beyond 32 bits", with([](GridFrame &g) { g.width = 65536; g.height = 65537; g.grid_count = 100; })},
        {"grid shorter than width x height", with([](GridFrame &g) { g.grid_count = 99; })},
        {"grid value not a number", with([](GridFrame &g) { g.poison = NAN; })},
        {"negative level count", with([](GridFrame &g) { g.m = 0; g.extra = -1; })},
        {"three overlay flags", with([](GridFrame &g) { g.overlays = {1, 0, 0}; })},
        {"three stretch values", with([](GridFrame &g) { g.stretch = {0, 1, 0}; })},
        {"short table of 256", with([](GridFrame &g) { g.nlut = 256; g.table_size = 200; })},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = run(c.frame);
        EXPECT_NE(out.find("request 49 (grid surface) refused"), std::string::npos) << out;
        EXPECT_EQ(get_plotwin_no(1), 0);
        // A refused frame must not claim a set. The accepted frame after the loop therefore still
        // gets set 0.
        EXPECT_EQ(setpointer, -1);
    }
    run(GridFrame{}.frame());
    EXPECT_EQ(setpointer, 0) << "a good frame after the refused ones is served";
}
