// The digitizer without a display: calibration and conversion, the
// capture, Stop's curve, resampling and Undo, the canvas and zoom
// arithmetic, the picture-file rules and the screen box's rules.
#include "draw/window_fixture.h"
#include "image_fixture.h"

#include "image/digitizer.h"
#include "image/gif_file.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using ardeno_test::TempDir;
using ardeno_test::write_file;

namespace {

// Checks the digitizer's arithmetic and state with no picture on a screen. A test stores three
// calibration clicks, starts a capture with the four axis ends, feeds it picture pixels and stops
// it, which turns the pixels into a curve in GRAPH[windownum]; resampling and Undo then work on
// that curve. State runs through the globals digit, TRACK and GRAPH, so the order click, start,
// capture, stop matters, and the fixture clears digit and TRACK around its tests. The checks of
// sampling, smoothing windows, screen boxes and picture files pass their input as arguments and
// need no fixture.
constexpr double kPi = 3.14159265358979;

class DigitizerTest : public WindowTest {
protected:
    void SetUp() override
    {
        // The window fixture comes first because Stop stores its curve in a window; the
        // digitizer's own state is cleared after that.
        WindowTest::SetUp();
        fresh();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the digitizer is released while the window fixture still stands.
        Ard_digit_release();
        WindowTest::TearDown();
    }
    static void fresh()
    {
        // Release runs while digit and TRACK still hold the last run's state; overwriting them
        // first would leave it only defaults to work from. Table-driven tests also call fresh()
        // before each row, so that no row inherits clicks or a running capture.
        Ard_digit_release();
        digit = DigitizerState{};
        TRACK = DigitizerTrack{};
        Ard_digit_reset_calibration();
    }
    // The three clicks, as the calibration buttons store them.
    static void calibrate(float ox, float oy, float xx, float xy, float yx, float yy)
    {
        // The parameters come as origin, X end, Y top, but the slots are 0 for the top of Y, 1 for
        // the origin and 2 for the end of X. Mixing them up gives a valid-looking but wrong
        // calibration.
        std::string label;
        Ard_digit_set_click(0, yx, yy, label);
        Ard_digit_set_click(1, ox, oy, label);
        Ard_digit_set_click(2, xx, xy, label);
    }
    // The usual straight calibration: origin (100, 400), X end (500, 400),
    // Y top (100, 100).
    static void straight() { calibrate(100, 400, 500, 400, 100, 100); }
    // Fields go in as X start, X end, Y start, Y end. The message is static and outlives a test,
    // so it is emptied here and a caller sees this call's text alone. The field texts handed back
    // are kept in shownFields, where a test can see which ends Start replaced.
    static int start(const char *x0, const char *x1, const char *y0, const char *y1, int logX = 0, int logY = 0)
    {
        const std::string f[4] = {x0, x1, y0, y1};
        std::string shown[4];
        message.clear();
        const int r = Ard_digit_start(f, shown, logX, logY, message);
        for (int k = 0; k < 4; ++k)
            shownFields[k] = shown[k];
        return r;
    }
    // Returns the index of the stored point, -1 for a press ignored as too close, or -2 when the
    // buffers are full.
    static int capture(float x, float y) { return Ard_digit_capture(x, y, message); }
    static int stop() { return Ard_digit_stop(message); }
    // Returns a copy, so a test can keep the values from before a resampling or an Undo and
    // compare them afterwards.
    static std::vector<float> curve_x(int slot)
    {
        const CurveData &d = GRAPH[windownum].curves[slot];
        return std::vector<float>(d.X, d.X + d.held);
    }
    static std::vector<float> curve_y(int slot)
    {
        const CurveData &d = GRAPH[windownum].curves[slot];
        return std::vector<float>(d.Y, d.Y + d.held);
    }

    static void expect_near(const std::vector<float> &got, const std::vector<float> &want)
    {
        // A size mismatch leaves this helper before the loop could index past the shorter vector;
        // the calling test itself goes on.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-5) << "at " << i;
    }

    // Static because the static helpers write to it. Capture and Stop replace the text rather than
    // add to it, which is why tests can compare it whole after several presses.
    static inline std::string message;
    static inline std::string shownFields[4];
};

// ---- Calibration and conversion -------------------------------------------

TEST_F(DigitizerTest, ConversionFollowsTheAxesTheirLogTogglesAndAZeroLogEnd)
{
    struct Case {
        const char *name;
        const char *x0, *x1, *y0, *y1;
        int logX, logY;
        float X, Y;
    };
    // The pixel converted below, (300, 250), lies 200 of 400 pixels along X and 150 of 300 up Y,
    // so each row expects the halfway value of its axes. Linear: 0.5 * 10 = 5 and 0.5 * 3 = 1.5.
    // Log from 1 to 1000: 10^(0.5 * 3) = 31.6228.
    const Case cases[] = {
        {"linear", "0", "10", "0", "3", 0, 0, 5.0f, 1.5f},
        {"Y log 1 to 1000", "0", "10", "1", "1000", 0, 1, 5.0f, 31.6228f},
        // A log end of 0 or below counts as 1: 10^(0.5 * 2) and 10^(0.5 * 3).
        {"log ends 0 and negative", "0", "100", "-5", "1000", 1, 1, 10.0f, 31.6228f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        straight();
        ASSERT_EQ(start(c.x0, c.x1, c.y0, c.y1, c.logX, c.logY), 1) << message;
        EXPECT_EQ(message, "");
        float X = 0, Y = 0;
        computeXYvalues(300, 250, &X, &Y);
        // The tolerance is relative, one part in a thousand, so that it suits both 1.5 and
        // 31.6228.
        EXPECT_NEAR(X, c.X, 1e-3 * std::fabs(c.X));
        EXPECT_NEAR(Y, c.Y, 1e-3 * std::fabs(c.Y));
    }
    // Straight axes: no angle, and the short line of a capture.
    fresh();
    straight();
    ASSERT_EQ(start("0", "10", "0", "3"), 1);
    // Exact zeros are expected here: the X end shares the origin's y and the Y top shares its x,
    // so there is no offset to take an angle from.
    EXPECT_EQ(digit.rotation, 0.0);
    EXPECT_EQ(digit.nonOrthogonality, 0.0);
    EXPECT_EQ(capture(300, 250), 0);
    EXPECT_EQ(message, "Push the left hand button to stop.\n   0: 5 1.5 Non orthog. ang: 0.000000\n");
}

// The graph of the straight case turned by `degrees` about its origin
// (counter-clockwise on the screen, y downward).
struct Turned {
    // Offsets passed to at() are in graph pixels, dx to the right and dy upward, and come back as
    // picture pixels. With 2 degrees, (400, 0) lands near (499.76, 386.04): moved up, hence a
    // smaller y.
    double a;
    float ox = 100, oy = 400;
    explicit Turned(double degrees) : a(degrees * kPi / 180) {}
    void at(double dx, double dy, float *x, float *y) const
    {
        *x = static_cast<float>(ox + dx * std::cos(a) - dy * std::sin(a));
        *y = static_cast<float>(oy - dx * std::sin(a) - dy * std::cos(a));
    }
};

TEST_F(DigitizerTest, ATurnedPictureIsTurnedBackAfterTruncatingToWholePixels)
{
    // Two degrees is well past the 0.4 degree limit below which no turning back takes place.
    const Turned t(2.0);
    float xx, xy, yx, yy;
    t.at(400, 0, &xx, &xy);
    t.at(0, 300, &yx, &yy);
    calibrate(t.ox, t.oy, xx, xy, yx, yy);
    ASSERT_EQ(start("0", "10", "0", "3"), 1);
    // The stored angle has the opposite sign of the picture's turn, since it is the angle that
    // undoes it. Both axes are turned alike, so they stay at right angles.
    EXPECT_NEAR(digit.rotation * 180 / kPi, -2.0, 0.01);
    EXPECT_NEAR(digit.nonOrthogonality, 0.0, 0.01);

    // The point (200, 150) of the graph: its offset is truncated to whole
    // pixels before it is turned back.
    float px, py;
    // The pixel is about (294.64, 243.11), so the offsets from the origin are 194.64 and 156.89
    // and truncate to 194 and 156. Turned back they give about 199.33 and 149.14, which read as X
    // 4.986 and Y 1.492.
    t.at(200, 150, &px, &py);
    float X, Y;
    computeXYvalues(px, py, &X, &Y);
    // The y offset is origin minus point, because picture rows grow downward while graph values
    // grow upward.
    const int i = static_cast<int>(px - t.ox), j = static_cast<int>(t.oy - py);
    const double r = digit.rotation;
    const float dx = static_cast<float>(i * std::cos(r) - j * std::sin(r));
    const float dy = static_cast<float>(i * std::sin(r) + j * std::cos(r));
    // The scale divides by the horizontal distance to the X end, about 399.76, not by the true
    // axis length of 400. The exact comparison pins this down, while the 0.05 checks below allow
    // for the lost fractions: one pixel is worth about 0.025 in X and 0.01 in Y.
    EXPECT_FLOAT_EQ(X, dx * (10.0f / (xx - t.ox)));
    EXPECT_FLOAT_EQ(Y, dy * (3.0f / (t.oy - yy)));
    EXPECT_NEAR(X, 5.0, 0.05);
    EXPECT_NEAR(Y, 1.5, 0.05);
    ASSERT_EQ(capture(px, py), 0);
    EXPECT_NE(message.find("x= "), std::string::npos) << message;
    EXPECT_NE(message.find("Rotation ang: -2.0"), std::string::npos) << message;

    // These two are pressed after the middle point but lie to its left and right. Stop sorts by X,
    // so the indices 0 and 2 checked below belong to (100, 50) and (300, 250).
    t.at(100, 50, &px, &py);
    capture(px, py);
    t.at(300, 250, &px, &py);
    capture(px, py);
    ASSERT_EQ(stop(), 1);
    EXPECT_NE(message.find("A rotation of    -2.00 deg. is applied\n"), std::string::npos) << message;
    const std::vector<float> x = curve_x(digit.curveSlot), y = curve_y(digit.curveSlot);
    ASSERT_EQ(x.size(), 3u);
    EXPECT_NEAR(x[0], 2.5, 0.05);
    EXPECT_NEAR(y[0], 0.5, 0.05);
    EXPECT_NEAR(x[2], 7.5, 0.05);
    EXPECT_NEAR(y[2], 2.5, 0.05);
}

TEST_F(DigitizerTest, AnAxisTurnedByAtMostFourTenthsOfADegreeIsNotTurnedBack)
{
    // Both signs are tried because the limit applies to the size of the angle. Over 400 pixels,
    // 0.399 degrees raises the X end by about 2.79 pixels.
    for (double deg : {0.399, 0.3, -0.399}) {
        SCOPED_TRACE(deg);
        fresh();
        // The same short value of pi is used to build the angle and to read it back, so its
        // rounding does not push a case over the limit.
        const double a = deg * 3.141592 / 180;
        calibrate(100, 400, 500, static_cast<float>(400 - 400 * std::tan(a)), 100, 100);
        ASSERT_EQ(start("0", "10", "0", "3"), 1);
        EXPECT_LE(std::fabs(digit.rotation * 180 / 3.141592), 0.4 + 1e-6);
        EXPECT_EQ(Ard_digit_rotated(), 0);
        float X, Y;
        // The offset of 200.5 pixels reads as 5.0125; truncated to 200 it would read as 5, so the
        // test can tell the two paths apart.
        computeXYvalues(300.5, 250.5, &X, &Y);
        // No truncation: the half pixel stays.
        EXPECT_FLOAT_EQ(X, 200.5f * (10.0f / 400));
        EXPECT_EQ(capture(300, 250), 0);
        EXPECT_EQ(message.find("Rotation"), std::string::npos);
    }
    // Half a degree, about 3.49 pixels over the same length, is past the limit and switches the
    // turning on.
    fresh();
    calibrate(100, 400, 500, static_cast<float>(400 - 400 * std::tan(0.5 * 3.141592 / 180)), 100, 100);
    ASSERT_EQ(start("0", "10", "0", "3"), 1);
    EXPECT_EQ(Ard_digit_rotated(), 1);
}

// ---- Start ------------------------------------------------------------------

TEST_F(DigitizerTest, StartWithoutClicksNamesThemInOrderAndDoesNotCapture)
{
    // The missing clicks are listed in slot order 0, 1, 2, one line each, and the return value 0
    // goes with an inactive capture.
    EXPECT_EQ(start("0", "10", "0", "3"), 0);
    EXPECT_EQ(message,
              "You have to push \"Top of Y axis\"\n"
              "You have to push \"Graph origin\"\n"
              "You have to push \"Enf of X axis\"\n");
    EXPECT_EQ(TRACK.active, 0);
    // One click missing: only its line.
    std::string label;
    Ard_digit_set_click(1, 100, 400, label);
    EXPECT_EQ(label, "100.00,400.00");
    // Setting slots 1 and 2 leaves slot 0 as the one click to be named.
    Ard_digit_set_click(2, 500, 400, label);
    EXPECT_EQ(start("0", "10", "0", "3"), 0);
    EXPECT_EQ(message, "You have to push \"Top of Y axis\"\n");
}

TEST_F(DigitizerTest, EqualScaleEndsBecomeOneAndAHundredAndTheCaptureStarts)
{
    // A message does not mean refusal here: equal ends are replaced by 1 and 100, the text tells
    // the user, and Start still returns 1. Each axis is judged by itself, so Y keeps 0 and 3.
    straight();
    EXPECT_EQ(start("4", "4", "0", "3"), 1);
    EXPECT_EQ(message, "You have to fill the Axes scales editors\n");
    EXPECT_EQ(shownFields[0], "1");
    EXPECT_EQ(shownFields[1], "100");
    EXPECT_EQ(shownFields[2], "0");
    EXPECT_EQ(shownFields[3], "3");
    EXPECT_EQ(TRACK.active, 1);

    fresh();
    straight();
    // Empty and unreadable fields read -1 and so are equal too.
    EXPECT_EQ(start("", "abc", "", ""), 1);
    EXPECT_EQ(message, "You have to fill the Axes scales editors\nYou have to fill the Axes scales editors\n");
    EXPECT_EQ(shownFields[2], "1");
    EXPECT_EQ(shownFields[3], "100");
    float X, Y;
    // Pixel (500, 100) is the far end of both axes, so it must read as the replaced end value 100
    // on each.
    computeXYvalues(500, 100, &X, &Y);
    EXPECT_FLOAT_EQ(X, 100);
    EXPECT_FLOAT_EQ(Y, 100);
    // A running capture: Start does nothing.
    EXPECT_EQ(start("0", "10", "0", "3"), 0);
    // The scale ends of the running capture stay, so points already pressed are not converted with
    // different ends from later ones.
    EXPECT_EQ(digit.xEnd, 100);
}

TEST_F(DigitizerTest, AnAxisOfLengthZeroIsRefusedAtStartAndAtStopTheCaptureGoesOn)
{
    // The X end is 100 pixels from the origin, but all of them vertical. The scale divides by the
    // horizontal distance, which is 0 here, so Start has to refuse it.
    calibrate(100, 400, 100, 300, 100, 100);   // End of X axis at the origin's x
    EXPECT_EQ(start("0", "10", "0", "3"), 0);
    EXPECT_NE(message.find("\"End of X axis\""), std::string::npos) << message;
    EXPECT_EQ(TRACK.active, 0);
    // The counterpart for Y: the top is 200 pixels to the side and 0 above the origin, leaving no
    // vertical distance to divide by.
    calibrate(100, 400, 500, 400, 300, 400);   // Top of Y axis at the origin's y
    EXPECT_EQ(start("0", "10", "0", "3"), 0);
    EXPECT_NE(message.find("\"Top of Y axis\""), std::string::npos) << message;

    straight();
    ASSERT_EQ(start("0", "10", "0", "3"), 1);
    for (int i = 0; i < 4; ++i)
        capture(150.0f + 50 * i, 300);
    std::string label;
    // Clicks can be stored while a capture runs, and Stop uses them as they are then. It must
    // therefore check the axis lengths again instead of relying on Start.
    Ard_digit_set_click(2, 100, 380, label);   // redone badly during the capture
    EXPECT_EQ(stop(), 0);
    EXPECT_NE(message.find("\"End of X axis\""), std::string::npos);
    // A refused Stop costs the user nothing: the points stay in TRACK and the capture stays
    // active, so a corrected click and a second Stop yield all four points.
    EXPECT_EQ(TRACK.active, 1);
    EXPECT_EQ(TRACK.count, 4);
    Ard_digit_set_click(2, 500, 400, label);
    EXPECT_EQ(stop(), 1);
    EXPECT_EQ(GRAPH[windownum].curves[digit.curveSlot].held, 4);
}

// ---- Capture ------------------------------------------------------------------

TEST_F(DigitizerTest, PressesWithinAPixelAreIgnoredAndLinesCountFromZero)
{
    straight();
    ASSERT_EQ(start("0", "10", "0", "3"), 1);
    EXPECT_EQ(capture(300, 250), 0);
    // One pixel off in both directions still counts as the same press and returns -1 without
    // adding a point; two pixels in one direction are enough for a new one.
    EXPECT_EQ(capture(301, 249), -1);
    EXPECT_EQ(capture(300, 250), -1);
    EXPECT_EQ(TRACK.count, 1);
    EXPECT_EQ(capture(302, 250), 1);
    // The point 302 is 202 pixels from the origin, and 202 / 400 * 10 = 5.05. The line number 1
    // shows that the two ignored presses used up no index.
    EXPECT_EQ(message, "Push the left hand button to stop.\n   1: 5.05 1.5 Non orthog. ang: 0.000000\n");
    EXPECT_EQ(capture(302, 252), 2);
    EXPECT_EQ(TRACK.count, 3);
}

TEST_F(DigitizerTest, APressBeyondTheBuffersIsRefusedAndTheCaptureGoesOn)
{
    straight();
    ASSERT_EQ(start("0", "10", "0", "3"), 1);
    // The presses form a grid with a spacing of 3 pixels, so no point is within a pixel of another
    // and ignored. Point 1999 is at (5997, 0) and point 2000 starts the next row at (0, 3).
    for (int i = 0; i < ARD_DIGIT_MAX_POINTS; ++i)
        ASSERT_EQ(capture(static_cast<float>(i % 2000) * 3, static_cast<float>(i / 2000) * 3), i);
    // This position is far from the whole grid, so the refusal must come from the full buffers
    // (-2) and not from closeness (-1).
    EXPECT_EQ(capture(7000, 7000), -2);
    EXPECT_NE(message.find("5000"), std::string::npos);
    EXPECT_EQ(TRACK.count, ARD_DIGIT_MAX_POINTS);
    EXPECT_EQ(TRACK.active, 1);
    // The full count has to survive Stop, which shows that the refused press neither ended the
    // capture nor dropped a point.
    EXPECT_EQ(stop(), 1);
    EXPECT_EQ(GRAPH[windownum].curves[digit.curveSlot].held, ARD_DIGIT_MAX_POINTS);
}

TEST_F(DigitizerTest, ClearingRemovesThePointsInsideTheBoxAndOnItsEdge)
{
    straight();
    // A canvas position maps to the picture as position * scale + view offset; both parts are set
    // to something other than the defaults so that leaving one out would show.
    digit.scaleX = digit.scaleY = 2;
    digit.viewX = 10;
    digit.viewY = 20;
    ASSERT_EQ(start("0", "10", "0", "3"), 1);
    const float pts[][2] = {{100, 100}, {110, 120}, {150, 150}, {200, 130}, {300, 300}, {109, 150}};
    for (const auto &p : pts)
        capture(p[0], p[1]);
    // Canvas box (50..100, 50..70) is picture x 110..210, y 120..160.
    EXPECT_EQ(Ard_digit_clear_box(70, 50, 100, 50), 3);
    // The box takes its two rows first and then its two columns, each pair in either order. Gone
    // are (110, 120) on the corner, (150, 150) and (200, 130). The point (109, 150) is one pixel
    // left of the edge and stays; the remaining points close up in their old order.
    ASSERT_EQ(TRACK.count, 3);
    EXPECT_EQ(TRACK.pixelX[0], 100);
    EXPECT_EQ(TRACK.pixelX[1], 300);
    EXPECT_EQ(TRACK.pixelX[2], 109);
}

// ---- Stop ---------------------------------------------------------------------

TEST_F(DigitizerTest, StopMakesASortedCurveWithTheDigitizerStyle)
{
    straight();
    ASSERT_EQ(start("0", "10", "0", "3", 0, 0), 1);
    // Pressed from right to left and then in between, so the sorted result cannot come from the
    // order of the presses. The point (200, 300), for example, reads as X 2.5 and Y 1 and moves
    // from last to second.
    capture(500, 100);
    capture(300, 250);
    capture(100, 400);
    capture(200, 300);
    ASSERT_EQ(stop(), 1);
    EXPECT_EQ(message,
              "Non orthogonality angle:     0.000 deg.\n"
              "Use the last step modules to resample your curve");
    const int s = digit.curveSlot;
    ASSERT_GE(s, 0);
    const GraphWindow &g = GRAPH[windownum];
    expect_near(curve_x(s), {0, 2.5f, 5, 10});
    expect_near(curve_y(s), {0, 1, 1.5f, 3});
    EXPECT_EQ(g.exist[s], 1);
    EXPECT_EQ(g.curve_type[s], CURVE_DATA);
    EXPECT_EQ(g.color[s], 0);
    EXPECT_EQ(g.line_off[s], 0);
    EXPECT_EQ(g.line_width[s], 3);
    EXPECT_EQ(g.line_style[s], 2);
    EXPECT_EQ(g.marker_on[s], 1);
    EXPECT_EQ(g.marker_type[s], 1);
    EXPECT_EQ(g.marker_size[s], 2);
    EXPECT_EQ(g.point_step[s], 1);
    EXPECT_EQ(g.axis[AXIS_X].type, AXIS_LINEAR);
    EXPECT_EQ(g.axis[AXIS_Y].type, AXIS_LINEAR);
    EXPECT_FLOAT_EQ(g.xmin, 0);
    EXPECT_FLOAT_EQ(g.xmax, 10);
    EXPECT_FLOAT_EQ(g.ymin, 0);
    EXPECT_FLOAT_EQ(g.ymax, 3);
    // Once the curve is stored the points are dropped and the capture ends, so the next Start
    // begins with an empty track.
    EXPECT_EQ(TRACK.count, 0);
    EXPECT_EQ(TRACK.active, 0);

    // The next curves: colours 1 and 2, log axes from the toggles.
    for (int colour : {1, 2}) {
        // No new calibration is needed between curves: Stop keeps the three clicks. The reference
        // g still shows the current window, while digit.curveSlot has moved to the new curve.
        ASSERT_EQ(start("1", "10", "1", "1000", 1, 1), 1);
        capture(100, 400);
        capture(300, 250);
        capture(500, 100);
        ASSERT_EQ(stop(), 1);
        EXPECT_EQ(g.color[digit.curveSlot], colour);
        EXPECT_EQ(g.axis[AXIS_X].type, AXIS_LOG);
        EXPECT_EQ(g.axis[AXIS_Y].type, AXIS_LOG);
        EXPECT_FLOAT_EQ(g.xmin, 1);
        EXPECT_NEAR(g.ymax, 1000, 0.01);
    }
    // After a reset (Close and a new opening) colours start at 0 again.
    Ard_digit_release();
    // Resetting the calibration also drops the clicks, so they are stored again before the next
    // Start.
    Ard_digit_reset_calibration();
    straight();
    ASSERT_EQ(start("0", "10", "0", "3"), 1);
    for (float x : {120, 220, 320})
        capture(x, 300);
    ASSERT_EQ(stop(), 1);
    EXPECT_EQ(g.color[digit.curveSlot], 0);
}

TEST_F(DigitizerTest, StopAfterTwoPointsMakesNoCurveAndSaysNothing)
{
    straight();
    ASSERT_EQ(start("0", "10", "0", "3"), 1);
    capture(200, 300);
    capture(300, 300);
    // Three points are the least that make a curve. With two, Stop ends the capture and discards
    // them, returning 0 with an empty message, so a caller has to look at the return value.
    EXPECT_EQ(stop(), 0);
    EXPECT_EQ(message, "");
    EXPECT_EQ(TRACK.count, 0);
    EXPECT_EQ(TRACK.active, 0);
    EXPECT_EQ(digit.curveSlot, -1);
    EXPECT_EQ(GRAPH[windownum].exist[0], 0);
}

TEST_F(DigitizerTest, StopWithoutAFreeCurveSlotSaysSoAndMakesNoCurve)
{
    const float one[1] = {1};
    // A one-point curve in each slot is enough to leave Stop without a free one.
    for (int s = 0; s < ARD_MAXCURVES; ++s)
        fill_data(windownum, one, one, 1, s, 0);
    straight();
    ASSERT_EQ(start("0", "10", "0", "3"), 1);
    for (float x : {120, 220, 320})
        capture(x, 300);
    EXPECT_EQ(stop(), 0);
    EXPECT_EQ(message, "No more plot stack space");
    EXPECT_EQ(digit.curveSlot, -1);
    // A colour is counted only for a curve that was made, so this failure does not shift the
    // colours of later curves. Unlike the refusal for a zero-length axis, it does end the capture.
    EXPECT_EQ(digit.colorCount, 0);
    EXPECT_EQ(TRACK.active, 0);
}

// ---- Resampling and Undo ---------------------------------------------------------

class DigitizerCurve : public DigitizerTest {
protected:
    // Stop's curve over X 0 .. 10: y = x * 0.3 with a kink at 5.
    void SetUp() override
    {
        // The base SetUp resets everything first, so each test begins with its own fresh curve.
        // The seven presses read as X 0, 2, 4, 5, 6, 8, 10; at X 5 the y is 200 pixels up, giving
        // 2 where the straight line would give 1.5.
        DigitizerTest::SetUp();
        straight();
        ASSERT_EQ(start("0", "10", "0", "3"), 1);
        for (float x : {100, 180, 260, 300, 340, 420, 500})
            capture(x, x == 300 ? 200 : 400 - (x - 100) * 0.75f);
        ASSERT_EQ(stop(), 1);
    }
    // The three fields are the first X, the last X and the step. The texts handed back are thrown
    // away, since these tests look at the curve and the message.
    static int resample(const char *a, const char *b, const char *c)
    {
        const std::string f[3] = {a, b, c};
        std::string shown[3];
        return Ard_digit_resample(f, shown, message);
    }
};

TEST_F(DigitizerCurve, ResamplingTakesTheSamplesOnTheCurve)
{
    // Both ends count: (10 - 0) / 2 steps make six samples. The kink at X 5 falls between two of
    // them and is lost, which is what makes Undo worth having.
    ASSERT_EQ(resample("0", "10", "2"), 1) << message;
    EXPECT_EQ(curve_x(digit.curveSlot), (std::vector<float>{0, 2, 4, 6, 8, 10}));
    EXPECT_EQ(digit.dataCount, 6);
    // Samples outside the curve's X range are skipped.
    Ard_digit_undo();
    // From -4 to 12 there are nine samples. The ones at -4, -2 and 12 have no curve under them and
    // are left out instead of being extended from the nearest segment.
    ASSERT_EQ(resample("-4", "12", "2"), 1);
    EXPECT_EQ(curve_x(digit.curveSlot), (std::vector<float>{0, 2, 4, 6, 8, 10}));
}

TEST_F(DigitizerCurve, UnfitResamplingFieldsAreRefusedAndTheCurveStays)
{
    const std::vector<float> before = curve_x(digit.curveSlot);
    struct Case {
        const char *a, *b, *c, *message;
    };
    // Three stages refuse. Empty fields or equal ends get the plain message. A step or range that
    // gives no usable number of samples gets the ERROR form: 0 to 2 by 1 is three samples, and 0
    // to 10 by 1e-9 would be ten thousand million. Last comes the count on the curve: 9 to 12 by 1
    // asks for four samples, but just 9 and 10 lie within it.
    const Case cases[] = {
        {"", "", "", "You have to fill the resample editors"},
        {"0", "10", "", "You have to fill the resample editors"},
        {"3", "3", "1", "You have to fill the resample editors"},
        {"0", "2", "1", "ERROR: You have to fill the resample editors"},
        {"0", "10", "0", "ERROR: You have to fill the resample editors"},
        {"0", "10", "nan", "ERROR: You have to fill the resample editors"},
        {"0", "inf", "1", "ERROR: You have to fill the resample editors"},
        {"0", "10", "1e-9", "ERROR: You have to fill the resample editors"},
        {"0", "10", "-1", "ERROR: You have to fill the resample editors"},
        {"20", "30", "1", "ERROR: Error point nb < 4 !!"},
        {"9", "12", "1", "ERROR: Error point nb < 4 !!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b + " " + c.c);
        EXPECT_EQ(resample(c.a, c.b, c.c), 0);
        EXPECT_EQ(message, c.message);
        // The curve is compared after each row, so a refusal that had already changed some points
        // would show at the row that caused it.
        EXPECT_EQ(curve_x(digit.curveSlot), before);
    }
}

TEST_F(DigitizerCurve, ResamplingThenUndoGivesStopsCurve)
{
    const std::vector<float> x = curve_x(digit.curveSlot), y = curve_y(digit.curveSlot);
    // Two resamplings in a row, first to 21 points and then to 6. One Undo must return the 7
    // points that Stop made and not the 21, so the second resampling may not overwrite the saved
    // curve.
    ASSERT_EQ(resample("0", "10", "0.5"), 1);
    ASSERT_EQ(resample("0", "10", "2"), 1);
    Ard_digit_undo();
    EXPECT_EQ(curve_x(digit.curveSlot), x);
    EXPECT_EQ(curve_y(digit.curveSlot), y);
    EXPECT_EQ(digit.dataCount, 7);
}

TEST(DigitizerSamples, EqualNeighboursGiveTheFirstPointsYAndDescendingCurvesAreSampled)
{
    // The curve jumps at X 1 from 5 to 7. The sample at 1 takes the first of the two, 5, while 1.5
    // is interpolated from the second: halfway between 7 and 9 is 8.
    const float x[] = {0, 1, 1, 2, 3};
    const float y[] = {0, 5, 7, 9, 11};
    std::vector<float> sx, sy;
    // The last numbers are the point count, the first X, the step and the number of samples.
    Ard_digit_samples(x, y, 5, 0, 0.5f, 7, sx, sy);
    EXPECT_EQ(sx, (std::vector<float>{0, 0.5f, 1, 1.5f, 2, 2.5f, 3}));
    EXPECT_EQ(sy, (std::vector<float>{0, 2.5f, 5, 8, 9, 10, 11}));
    // Two equal X where the sample falls on them.
    const float x2[] = {2, 2, 4};
    const float y2[] = {3, 8, 9};
    // Here the first segment has no width, so interpolating in it would divide by zero; the first
    // point's Y is taken. The single result also shows that the output vectors are refilled and
    // not added to.
    Ard_digit_samples(x2, y2, 3, 2, 1, 1, sx, sy);
    ASSERT_EQ(sy.size(), 1u);
    EXPECT_EQ(sy[0], 3);
    // A curve in decreasing X is sampled too.
    const float x3[] = {3, 2, 1, 0};
    const float y3[] = {3, 2, 1, 0};
    // The samples still run upward from 0, so the Y values come out in the reverse of the curve's
    // stored order.
    Ard_digit_samples(x3, y3, 4, 0, 1, 4, sx, sy);
    EXPECT_EQ(sy, (std::vector<float>{0, 1, 2, 3}));
}

TEST(DigitizerSmoothing, WindowSizeRules)
{
    struct Case {
        const char *field;
        int n;
        float w;
    };
    // A field that is unreadable, empty, nan or not positive gives 3. Larger windows are limited
    // to half the point count, rounded down: 20 on 10 points gives 5, and inf on 9 points gives 4.
    const Case cases[] = {{"5.0", 100, 5}, {"-2", 100, 3}, {"abc", 100, 3}, {"", 100, 3},
                          {"nan", 100, 3}, {"20", 10, 5},  {"7", 15, 7},    {"inf", 9, 4}};
    for (const Case &c : cases)
        EXPECT_EQ(Ard_digit_smooth_window(c.field, c.n), c.w) << c.field << " on " << c.n;
}

// ---- Canvas and view ----------------------------------------------------------------

TEST_F(DigitizerTest, CanvasWidthIsAMultipleOfFourAndThePictureFitsItsLongerSide)
{
    digit.viewWidth = 1000;
    digit.viewHeight = 500;
    // A width of 803 is cut to 800, the next multiple of four below it.
    ASSERT_EQ(Ard_digit_fit_canvas(803, 600), 1);
    EXPECT_EQ(digit.canvasWidth, 800);
    ASSERT_EQ(Ard_digit_fit_canvas(600, 600), 1);
    // The view is 1000 by 500 and the canvas square, so the longer side decides: 1000 / 600
    // picture pixels per canvas pixel. The same factor on both axes keeps the picture's
    // proportions.
    EXPECT_FLOAT_EQ(digit.scaleX, 1000.0f / 600);
    EXPECT_FLOAT_EQ(digit.scaleY, 1000.0f / 600);
    // The picture's 500 rows fill the upper 300 canvas rows.
    EXPECT_LT(static_cast<int>(ScreenToImageY(299)), 500);
    // Row 299 maps to about 498.3 and row 301 to about 501.7, so the picture's last row lies
    // between them and the canvas below row 300 stays free.
    EXPECT_GE(static_cast<int>(ScreenToImageY(301)), 500);
    EXPECT_EQ(static_cast<int>(ScreenToImageX(599)), 998);
    // A canvas whose width rounds down to nothing is refused.
    EXPECT_EQ(Ard_digit_fit_canvas(3, 600), 0);
    EXPECT_EQ(Ard_digit_fit_canvas(600, 0), 0);
    // Refused sizes leave the last good canvas and scale in place, so later mapping still works.
    EXPECT_EQ(digit.canvasWidth, 600);
    EXPECT_FLOAT_EQ(digit.scaleX, 1000.0f / 600);
}

TEST_F(DigitizerTest, ZoomBoxesComposeAndUnZoomShowsTheWhole)
{
    digit.imageWidth = 1200;
    digit.imageHeight = 1000;
    digit.scaleX = digit.scaleY = 2;
    digit.viewX = 6;
    digit.viewY = 8;
    digit.viewWidth = 1200;
    digit.viewHeight = 1000;
    // The arguments are first row, last row, first column, last column, with both ends included.
    // The new view starts at 6 + 10 * 2 = 26 and 8 + 20 * 2 = 48 and measures 100 * 2 = 200 by 50
    // * 2 = 100.
    ASSERT_EQ(Ard_digit_zoom(20, 69, 10, 109), 1);
    EXPECT_EQ(digit.viewX, 26);
    EXPECT_EQ(digit.viewY, 48);
    EXPECT_EQ(digit.viewWidth, 200);
    EXPECT_EQ(digit.viewHeight, 100);
    // The mapping back and forth.
    EXPECT_EQ(ImageXToScreen(ScreenToImageX(33)), 33);
    // Still with scale 2, as the zoom changes the view but not the scale: (50 - 48) / 2 = 1. A new
    // canvas fit has to follow to fill the canvas.
    EXPECT_EQ(ImageYToScreen(50), 1);
    // Under one picture pixel: refused, the view stays.
    digit.scaleX = digit.scaleY = 0.25f;
    // Three rows at 0.25 are 0.75 of a picture pixel, which is too little, although the 31 columns
    // would do.
    EXPECT_EQ(Ard_digit_zoom(20, 22, 10, 40), 0);
    EXPECT_EQ(digit.viewWidth, 200);
    EXPECT_EQ(digit.viewX, 26);
    Ard_digit_unzoom();
    EXPECT_EQ(digit.viewX, 0);
    EXPECT_EQ(digit.viewY, 0);
    EXPECT_EQ(digit.viewWidth, 1200);
    EXPECT_EQ(digit.viewHeight, 1000);
}

TEST(DigitizerScreenBox, CornersAreOrderedSmallBoxesRefusedAndWidthsCutToFour)
{
    int l = -1, t = -1, r = -1, b = -1;
    // The corners are given lower right first; the results come back as left, top, right, bottom.
    EXPECT_EQ(Ard_digit_screen_box(300, 200, 100, 50, &l, &t, &r, &b), 1);
    EXPECT_EQ(l, 100);
    EXPECT_EQ(t, 50);
    EXPECT_EQ(r, 300);
    EXPECT_EQ(b, 200);
    l = -1;
    EXPECT_EQ(Ard_digit_screen_box(10, 10, 15, 100, &l, &t, &r, &b), 0);
    EXPECT_EQ(Ard_digit_screen_box(10, 10, 100, 5, &l, &t, &r, &b), 0);
    // A side of 5 pixels is refused in either direction, as the two calls above show, and 6 is the
    // smallest accepted.
    EXPECT_EQ(Ard_digit_screen_box(10, 10, 16, 16, &l, &t, &r, &b), 1);
    EXPECT_EQ(Ard_digit_grab_width(10, 112), 100);
    // Both end columns count: 10 to 109 is 100 columns, already a multiple of four. One column
    // less makes 99, which is cut to 96.
    EXPECT_EQ(Ard_digit_grab_width(10, 109), 100);
    EXPECT_EQ(Ard_digit_grab_width(10, 108), 96);
}

// ---- Picture files -------------------------------------------------------------------

// Writes a GIF of the picture with its palette (the rest of it black).
std::string write_gif(const TempDir &dir, const char *name, const std::vector<unsigned char> &pixels, int w, int h,
                      const std::vector<std::array<int, 3>> &palette)
{
    uint16_t r[256] = {}, g[256] = {}, b[256] = {};
    for (size_t i = 0; i < palette.size(); ++i) {
        r[i] = static_cast<uint16_t>(palette[i][0]);
        g[i] = static_cast<uint16_t>(palette[i][1]);
        b[i] = static_cast<uint16_t>(palette[i][2]);
    }
    const std::string path = dir.file(name);
    // The writer takes over the pixel buffer, so it gets an owned copy and the caller's vector
    // stays usable. A non-fatal check is used because ASSERT cannot stand in a function that
    // returns a value.
    EXPECT_EQ(gifwrite(path.c_str(), r, g, b, w, h, image_test::owned_copy(pixels), ""), 0);
    return path;
}

TEST(DigitizerPicture, ATwoValuedGifShowsItsMajorityValueWhiteInBothModes)
{
    TempDir dir;
    // Mostly 1 (7 of 9): the 1-pixels white; mostly 0: the 0-pixels white.
    const std::vector<unsigned char> ones = {1, 1, 1, 0, 1, 1, 0, 1, 1};
    const std::vector<unsigned char> zeros = {0, 0, 1, 0, 0, 0, 1, 0, 0};
    // Both files share the blue and red palette and differ in which value is more frequent. White
    // therefore follows the count and not the colour, even in colour mode.
    const std::string a = write_gif(dir, "a.gif", ones, 3, 3, {{0, 0, 255}, {255, 0, 0}});
    const std::string b = write_gif(dir, "b.gif", zeros, 3, 3, {{0, 0, 255}, {255, 0, 0}});
    for (int mode : {0, 1}) {
        DigitPicture p;
        // The second argument is 1 for a GIF and 0 for a TIFF; the third is 0 for black and white
        // and 1 for colours. The same DigitPicture is read into twice, so the second read must
        // replace the first.
        ASSERT_EQ(Ard_digit_read_picture(a.c_str(), 1, mode, p), 1);
        EXPECT_EQ(p.width, 3);
        EXPECT_EQ(p.pixels, (std::vector<unsigned char>{1, 1, 1, 0, 1, 1, 0, 1, 1}));
        ASSERT_EQ(Ard_digit_read_picture(b.c_str(), 1, mode, p), 1);
        EXPECT_EQ(p.pixels, (std::vector<unsigned char>{1, 1, 0, 1, 1, 1, 0, 1, 1}));
    }
}

TEST(DigitizerPicture, BlackAndWhiteModeKeepsLightColoursWhiteAndColourModeTakesTheNearestBasicColour)
{
    TempDir dir;
    // White paper, dark-blue lines, a red mark and a light grey.
    const std::vector<unsigned char> pix = {0, 0, 1, 2, 3, 0, 1, 0};
    const std::string path =
        write_gif(dir, "c.gif", pix, 4, 2, {{255, 255, 255}, {0, 0, 120}, {200, 30, 30}, {230, 230, 230}});
    DigitPicture bw, colour;
    ASSERT_EQ(Ard_digit_read_picture(path.c_str(), 1, 0, bw), 1);
    // Values 0 and 3, white and light grey, come out as 1; dark blue and red come out as 0.
    EXPECT_EQ(bw.pixels, (std::vector<unsigned char>{1, 1, 0, 0, 1, 1, 0, 1}));
    ASSERT_EQ(Ard_digit_read_picture(path.c_str(), 1, 1, colour), 1);
    // white 1, dark blue nearest Blue (6)... or Black; (200, 30, 30) Red (2).
    EXPECT_EQ(colour.pixels[0], 1);
    EXPECT_EQ(colour.pixels[3], 2);
    EXPECT_EQ(colour.pixels[4], 1);
    unsigned char map[256];
    uint16_t r[256], g[256], b[256];
    for (int i = 0; i < 256; ++i)
        r[i] = g[i] = b[i] = 0;
    r[1] = 200, g[1] = 30, b[1] = 30;
    r[2] = 243, g[2] = 62, b[2] = 150;    // exactly Plum
    r[3] = 255, g[3] = 0, b[3] = 255;     // Magenta: the lower number of two equal ones
    // Maps each table entry to the number of its nearest basic colour. The unset entries are
    // black, so the map has a defined result over its full length.
    Ard_digit_basic_colours(r, g, b, map);
    EXPECT_EQ(map[0], 0);
    EXPECT_EQ(map[1], 2);
    EXPECT_EQ(map[2], 13);
    EXPECT_EQ(map[3], 4);
}

TEST(DigitizerPicture, ADamagedOrMissingFileReadsNothing)
{
    TempDir dir;
    write_file(dir.file("bad.gif"), "GIF89a\x10\x00\x10\x00 broken");
    // The length is given because the fourth byte is a zero, which would otherwise end the string
    // early.
    write_file(dir.file("bad.tif"), std::string("II*\0", 4) + std::string(300, '\x7f'));
    DigitPicture p;
    // A marker value: after three failed reads it must still be 77, so a caller's picture survives
    // a failed opening.
    p.width = 77;
    EXPECT_EQ(Ard_digit_read_picture(dir.file("bad.gif").c_str(), 1, 0, p), 0);
    EXPECT_EQ(Ard_digit_read_picture(dir.file("bad.tif").c_str(), 0, 0, p), 0);
    EXPECT_EQ(Ard_digit_read_picture(dir.file("none.gif").c_str(), 1, 0, p), 0);
    EXPECT_EQ(p.width, 77);
}

}  // namespace
