// The digitizer dialog: its smoothing round trip and file rules without a
// display, then under Xvfb opened from the read dialog on "scanned"
// pictures this test draws (straight and turned by 2 degrees, as GIF and
// as 24-bit TIFF), calibrated and digitised with xdotool clicks, its
// picture tools, reopening and closing, the screen grab and odd pictures.
#include "dialog_driving.h"
#include "pointer_drive.h"

#include "app/digitizer_window.h"
#include "app/help.h"
#include "app/message.h"
#include "app/read_dialog.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/sysutil.h"
#include "draw/setters.h"
#include "image/gif_file.h"
#include "read/dirlist.h"

#include <tiffio.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace ardeno_test;

namespace {

// ---- A scanned graph ----------------------------------------------------------
// 640 x 480 grey picture: light noise on white, black axes with ticks from
// the origin (80, 400), X 0 .. 7 over 480 pixels and Y 0 .. 2.5 over 320,
// and the curve y = 1 + sin x, all turned by `degrees` about the origin.
struct Scan {
    // A 7-unit X axis over 480 pixels gives PX of about 68.57 pixels per unit; PY is 128. Rows
    // grow downward, so Y = 0 lies on row 400 and Y = 2.5 on row 80. The tests derive their
    // tolerances from these values.
    static constexpr int W = 640, H = 480;
    static constexpr double OX = 80, OY = 400, PX = 480 / 7.0, PY = 320 / 2.5;
    // The angle in radians. It is exactly 0 for a straight scan, so a test may compare it with 0
    // to tell the two kinds apart.
    double a;
    std::vector<unsigned char> grey;

    explicit Scan(double degrees) : a(degrees * M_PI / 180), grey(W * H)
    {
        // A fixed seed gives the same noise, and so the same picture, on each run.
        std::mt19937 gen(7);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Back to the straight graph.
                const double dx = x - OX, dy = y - OY;
                // Works backwards: for each pixel of the turned picture it asks which point of the
                // straight graph lands there. Turning the straight pixels forward instead would
                // leave holes. This must stay the exact inverse of at().
                const double sx = OX + dx * std::cos(a) - dy * std::sin(a);
                const double sy = OY + dx * std::sin(a) + dy * std::cos(a);
                // Ink falls in 0 .. 29 and paper in 235 .. 255, so the noise never blurs the two
                // and the sum still fits a byte.
                grey[y * W + x] = dark(sx, sy) ? static_cast<unsigned char>(gen() % 30)
                                               : static_cast<unsigned char>(235 + gen() % 21);
            }
    }
    // Takes straight-graph coordinates, already turned back by the constructor, and tests the
    // axes, then the ticks, then the curve. A distance of up to 1 on either side makes lines about
    // three pixels thick.
    static bool dark(double sx, double sy)
    {
        if (std::fabs(sy - OY) <= 1 && sx >= OX - 1 && sx <= OX + 480)
            return true;
        if (std::fabs(sx - OX) <= 1 && sy >= OY - 320 && sy <= OY + 1)
            return true;
        // X ticks hang 8 pixels below the axis, one per unit.
        for (int k = 1; k <= 7; ++k)
            if (std::fabs(sx - (OX + k * PX)) <= 1 && sy >= OY && sy <= OY + 8)
                return true;
        // Y ticks stand every half unit, 64 pixels apart: k = 5 lands on row 400 - 320 = 80, the
        // top of the axis.
        for (int k = 1; k <= 5; ++k)
            if (std::fabs(sy - (OY - k * PY / 2)) <= 1 && sx >= OX - 8 && sx <= OX)
                return true;
        // The curve starts two pixels right of the Y axis and stops two before the end of the X
        // axis, so it does not merge with the axis line.
        if (sx < OX + 2 || sx > OX + 478)
            return false;
        // The column gives X, and the pixel is ink if its row is within 1.5 of the curve's. At X =
        // 0 the curve would lie on row 400 - 128 = 272.
        const double X = (sx - OX) / PX;
        return std::fabs(sy - (OY - (1 + std::sin(X)) * PY)) <= 1.5;
    }
    // Picture position of graph values (X, Y).
    void at(double X, double Y, double *px, double *py) const
    {
        // The counterpart of the turning in the constructor. With 2 degrees, at(7, 0) gives about
        // (559.7, 383.3) instead of (560, 400): a positive angle lifts the right end of the X
        // axis.
        const double dx = X * PX, dy = Y * PY;   // right and up
        // The straight offset (dx, -dy) turned forward by a.
        const double ux = dx, uy = -dy;
        *px = OX + ux * std::cos(a) + uy * std::sin(a);
        *py = OY - ux * std::sin(a) + uy * std::cos(a);
    }

    // Returns the bare name and not the path, because open_on() sets the folder separately and
    // types only the name.
    std::string gif(const TempDir &dir, const std::string &name) const
    {
        // An identity palette: index i is grey level i, so the grey bytes can serve as colour
        // indices unchanged.
        uint16_t r[256], g[256], b[256];
        for (int i = 0; i < 256; ++i)
            r[i] = g[i] = b[i] = static_cast<uint16_t>(i);
        // gifwrite gets a malloc'd copy instead of the vector's own storage, which stays whole for
        // later calls.
        auto *copy = static_cast<unsigned char *>(std::malloc(grey.size()));
        std::copy(grey.begin(), grey.end(), copy);
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(gifwrite(dir.file(name).c_str(), r, g, b, W, H, copy, ""), 0);
        return name;
    }
    std::string tiff(const TempDir &dir, const std::string &name) const
    {
        TIFF *t = TIFFOpen(dir.file(name).c_str(), "w");
        EXPECT_NE(t, nullptr);
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, W);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, H);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // 480 rows in strips of 16 make 30 strips, so the reader has to cope with more than one.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16);
        std::vector<unsigned char> row(W * 3);
        for (int y = 0; y < H; ++y) {
            // Samples are interleaved, so a row is 640 * 3 = 1920 bytes with each grey level
            // written three times.
            for (int x = 0; x < W; ++x)
                for (int c = 0; c < 3; ++c)
                    row[x * 3 + c] = grey[y * W + x];
            TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0);
        }
        // Closing writes out the last strip and the directory; before that the file cannot be read
        // back.
        TIFFClose(t);
        return name;
    }
};

// Reads the global on each call instead of keeping a pointer, because SetUp clears it and opening
// the dialog fills it.
ArdenoDigitizerContext *digitizer_ctx() { return UxArdeno_digitizerContext; }

// The main loop's steps for the events pending now: dispatch, then the
// digitizer's hook.
void pump_with_hook()
{
    // Sends out buffered requests and waits for the server, so events they cause are already
    // queued when the loop looks.
    XSync(display, False);
    // Only X events count here. XtAppPending also reports timers and other input, and with those
    // alone XtAppNextEvent would block waiting for an X event.
    while (XtAppPending(UxAppContext) & XtIMXEvent) {
        XEvent ev;
        XtAppNextEvent(UxAppContext, &ev);
        XtDispatchEvent(&ev);
        Test_digitalization(&ev);
    }
    just_a_look();
}

// Canvas pixel of a picture position.
int canvas_x(double px) { return static_cast<int>(std::lround((px - digit.viewX) / digit.scaleX)); }
// The scale is picture pixels per canvas pixel, and the view offset is in picture pixels. With
// viewY 100 and scaleY 2, picture row 300 is canvas row 100. Both helpers read the current view,
// so a result is stale after a zoom.
int canvas_y(double py) { return static_cast<int>(std::lround((py - digit.viewY) / digit.scaleY)); }

// A test calls start() first, then open_on() for a picture, then calibrate() and click_points(),
// which both need the dialog on the screen. The helpers share the global digit and TRACK with the
// program, which is why SetUp resets them.
class DigitizerWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Released before the reset: assigning a fresh DigitizerState first would overwrite the
        // pixmap and image handles it may still hold.
        Ard_digit_release();
        digit = DigitizerState{};
        TRACK = DigitizerTrack{};
        COLORMODE = 0;
        domanual = 0;
        UxArdeno_digitizerContext = nullptr;
    }
    void TearDown() override
    {
        // A failed ASSERT ends a test before its own closing calls, so the dialog may still be up
        // here.
        if (W_plotstate[ARD_DLG_DIGITIZER].shown)
            Plot_digiexit();
        Ard_digit_release();
        digit_server_grab = saved_grab_;
        dirHome[0] = 0;
    }

    // A toolkit on a display of this test, the shell's hooks, a home of its
    // own and plot window 1: what every test here starts from.
    void start()
    {
        // The skip and ASSERT macros return from start() only. Each test must therefore check
        // IsSkipped() and HasFatalFailure() afterwards, or it would go on without a toolkit.
        ARDENO_NEED_PRIVATE_DISPLAY(display_name, 24);
        name = display_name;
        ASSERT_TRUE(open_toolkit(name));
        if (!have_xdotool())
            ARDENO_MISSING("xdotool");
        // An optional, so that the hooks are installed only once the toolkit is open and are still
        // removed with the fixture.
        hooks_.emplace();
        Ard_strlcpy(dirHome, home.path().c_str());
        open_window1();
    }

    // The read dialog's file, action 5 and Apply.
    void open_on(const TempDir &data, const std::string &name)
    {
        Ard_strlcpy(dirUser, (data.path() + "/").c_str());
        Ard_strlcpy(dirName, dirUser);
        // The read dialog is opened only if it is not already up, so a test can call open_on()
        // repeatedly.
        if (!UxArdeno_readContext || !W_plotstate[ARD_DLG_READ].shown)
            Plot_Externaccess(mainplotwindow[1].drawing_area);
        ASSERT_NE(UxArdeno_readContext, nullptr);
        Widget *r = UxArdeno_readContext->w;
        type(r[RD_FILE], name);
        Plot_Action(5);
        press(r[RD_APPLY]);
        ASSERT_EQ(W_plotstate[ARD_DLG_DIGITIZER].shown, 1);
        // Mapping is asynchronous. Both conditions are needed before going on: a viewable canvas
        // to click and a pixmap to read.
        ASSERT_TRUE(pump_until([] { return window_viewable(digitizer_ctx()->drawingArea3) && digit.pixmap; }));
        // The help window would cover the canvas.
        help_shown = W_plotstate[ARD_DLG_HELP].shown;
        if (help_shown)
            Ard_dialog_close(ARD_DLG_HELP);
        // Pointer clicks and screen reads hit whatever window is on top, so the dialog is raised
        // first; the canvas is then redrawn explicitly.
        XRaiseWindow(display, XtWindow(XtParent(digitizer_ctx()->Ardeno_digitizer)));
        settle();
        Plot_exposedigiwindow();
        settle();
    }
    // Whether the latest open_on() brought up the help, noted before it was closed; the shown flag
    // itself no longer tells afterwards.
    int help_shown = 0;

    // One calibration click at a picture position through its button.
    void calibrate(const std::string &name, int which, double px, double py)
    {
        // Index 0 is the upper end of the Y axis, 1 the origin and 2 the right end of the X axis.
        Widget buttons[3] = {digitizer_ctx()->pushButton110, digitizer_ctx()->pushButton113,
                             digitizer_ctx()->pushButton114};
        // The pointer script is built before the press, from the view as it is at that time. The
        // press itself is passed as a callback, so drive_pointer brings the button and the click
        // together.
        const RunResult r = drive_pointer(display, name, XtWindow(digitizer_ctx()->drawingArea3),
                                          {"move " + std::to_string(canvas_x(px)) + " " + std::to_string(canvas_y(py)),
                                           "click 1"},
                                          [&] { press(buttons[which]); });
        ASSERT_EQ(r.status, 0) << r.err;
    }

    // Clicks at the picture positions on the canvas one by one, each taken
    // by the main loop's steps before the pointer moves on.
    void click_points(const std::string &name, const std::vector<std::pair<double, double>> &pts)
    {
        // xdotool moves in screen coordinates while canvas_x() and canvas_y() count from the
        // canvas corner. The offset is taken once, so the dialog must not move during the clicks.
        int ox = 0, oy = 0;
        Window child;
        XTranslateCoordinates(display, XtWindow(digitizer_ctx()->drawingArea3), DefaultRootWindow(display), 0, 0,
                              &ox, &oy, &child);
        for (const auto &p : pts) {
            const int before = TRACK.count;
            const RunResult r = xdotool_on(name, {"mousemove", std::to_string(ox + canvas_x(p.first)),
                                                  std::to_string(oy + canvas_y(p.second)), "click", "1"});
            ASSERT_EQ(r.status, 0) << r.err;
            // Each wait for the server's next word is bounded, for a click
            // that never comes.
            pump_with_hook();
            // The click may reach the program later than xdotool returns. The loop ends when the
            // point is counted or when no more input comes, and then the check below fails with
            // the dialog's own text.
            while (TRACK.count == before && wait_for_x_input())
                pump_with_hook();
            ASSERT_EQ(TRACK.count, before + 1) << text_of(digitizer_ctx()->scrolledText12);
        }
    }

    // Set when the fixture is built, before a test can put another function in its place.
    void (*saved_grab_)(Display *, int) = digit_server_grab;
    std::optional<ShellHooksInstalled> hooks_;
    TempDir home, data;
    std::string name;   // the test's display
};

TEST(DigitizerSmooth, SmoothThenResampleThenUndoGivesStopsCurve)
{
    Ard_digit_release();
    digit = DigitizerState{};
    TRACK = DigitizerTrack{};
    Ard_digit_reset_calibration();
    clear_all_all(1);
    Ard_set_current_window(1);
    std::string label, message;
    // The clicks give the Y end, the origin and the X end. With the ranges 0 .. 10 and 0 .. 3
    // below, 400 pixels make 40 per X unit and 300 make 100 per Y unit.
    Ard_digit_set_click(0, 100, 100, label);
    Ard_digit_set_click(1, 100, 400, label);
    Ard_digit_set_click(2, 500, 400, label);
    const std::string f[4] = {"0", "10", "0", "3"};
    std::string shown[4];
    ASSERT_EQ(Ard_digit_start(f, shown, 0, 0, message), 1);
    // X runs 0, 0.5 .. 10 in 21 points. (i * 37) % 11 gives 0, 4, 8, 1, 5 and so on, a zigzag of
    // up to 40 pixels, so Y stays between 1.1 and 1.5.
    for (int i = 0; i <= 20; ++i)
        Ard_digit_capture(100.0f + 20 * i, 250.0f + ((i * 37) % 11) * 4.0f, message);
    ASSERT_EQ(Ard_digit_stop(message), 1);
    const int slot = digit.curveSlot;
    // Copies of the captured points, taken before smoothing, to compare with the curve after the
    // undo.
    const std::vector<float> x(digit.savedX, digit.savedX + 21), y(digit.savedY, digit.savedY + 21);

    Ard_digit_smooth("3");
    const CurveData &d = GRAPH[1].curves[slot];
    ASSERT_EQ(d.held, 21);
    // Smoothing may change Y only; the X values must be bit for bit the same.
    EXPECT_EQ(std::vector<float>(d.X, d.X + 21), x);
    EXPECT_NE(std::vector<float>(d.Y, d.Y + 21), y);
    // Smoothing evens the zigzag out.
    double before = 0, after = 0;
    for (int i = 1; i < 21; ++i) {
        before += std::fabs(y[i] - y[i - 1]);
        after += std::fabs(d.Y[i] - d.Y[i - 1]);
    }
    EXPECT_LT(after, before);
    // From 0 to 10 in steps of 1 makes 11 points, both ends included.
    const std::string r[3] = {"0", "10", "1"};
    std::string rs[3];
    ASSERT_EQ(Ard_digit_resample(r, rs, message), 1) << message;
    EXPECT_EQ(GRAPH[1].curves[slot].held, 11);
    // A single undo goes back past the resampling and the smoothing together, to the 21 captured
    // points and not to the smoothed ones.
    Ard_digit_undo();
    EXPECT_EQ(std::vector<float>(GRAPH[1].curves[slot].X, GRAPH[1].curves[slot].X + 21), x);
    EXPECT_EQ(std::vector<float>(GRAPH[1].curves[slot].Y, GRAPH[1].curves[slot].Y + 21), y);
    Ard_digit_release();
    clear_all_all(1);
}

TEST_F(DigitizerWindowTest, DigitisesTheCurveOfStraightAndTurnedGifAndTiffPictures)
{
    start();
    if (IsSkipped() || HasFatalFailure())
        return;
    clear_all_all(1);

    const Scan straight(0), turned(2);
    struct Case {
        // A reference, so the scans must outlive the table; both are declared before it.
        const Scan &scan;
        std::string file;
    };
    const Case cases[] = {{straight, straight.gif(data, "straight.gif")},
                          {turned, turned.gif(data, "turned.gif")},
                          {straight, straight.tiff(data, "straight.tif")},
                          {turned, turned.tiff(data, "turned.tif")}};
    bool first = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        open_on(data, c.file);
        ASSERT_EQ(digit.imageWidth, Scan::W);
        ASSERT_EQ(digit.imageHeight, Scan::H);
        // These checks fit the first opening only. The dialog stays up between the cases, and
        // opening it while shown does not bring up the help again.
        if (first) {
            // The dialog's 55 widgets in their order, and the help shows.
            static const char *const names[55] = {
                "Ardeno_digitizer", "pushButton107", "separator5", "bulletinBoard44", "label202", "text133",
                "label203", "pushButton108", "pushButton119", "bulletinBoard47", "label211", "text138", "text139",
                "label212", "label213", "text134", "label204", "pushButton109", "pushButton120", "pushButton111",
                "label206", "pushButton112", "bulletinBoard45", "label205", "pushButton110", "pushButton113",
                "pushButton114", "label241", "label242", "label243", "bulletinBoard46", "text140", "text141",
                "label208", "label209", "text142", "label210", "text143", "label214", "label207", "label215",
                "label216", "bulletinBoard48", "pushButton115", "pushButton116", "pushButton117", "pushButton118",
                "pushButton74", "scrolledWindow15", "scrolledText12", "drawingArea3", "toggleButton10",
                "toggleButton11", "pushButton44", "pushButton73"};
            // Walks the context as an array, which relies on its 55 widgets lying one after
            // another in this order from Ardeno_digitizer on. Adding or moving a widget there
            // means changing the names too.
            Widget *w = &digitizer_ctx()->Ardeno_digitizer;
            for (int k = 0; k < 55; ++k) {
                ASSERT_NE(w[k], nullptr) << k;
                EXPECT_STREQ(XtName(w[k]), names[k]) << k;
            }
            EXPECT_EQ(label_of(digitizer_ctx()->pushButton73), "Stopdigitalization");
            EXPECT_EQ(label_of(digitizer_ctx()->toggleButton10), "X log");
            EXPECT_EQ(text_of(digitizer_ctx()->text133), "5.0");
            EXPECT_EQ(label_of(digitizer_ctx()->label241), "         ");
            ASSERT_EQ(help_shown, 1);
            EXPECT_EQ(text_of(UxArdeno_helpContext->scrolledText2), helpdigAN);
            first = false;
        }
        double px, py;
        c.scan.at(0, 2.5, &px, &py);
        calibrate(name, 0, px, py);
        c.scan.at(0, 0, &px, &py);
        calibrate(name, 1, px, py);
        c.scan.at(7, 0, &px, &py);
        calibrate(name, 2, px, py);
        // A coordinate of -1 marks a calibration point as not set, so 0 or more means that the
        // last click was taken.
        ASSERT_GE(digit.xEndX, 0);
        char want[64];
        std::snprintf(want, sizeof want, "%.2f,%.2f", static_cast<double>(digit.originX),
                      static_cast<double>(digit.originY));
        EXPECT_EQ(label_of(digitizer_ctx()->label242), want);
        // The fields are X from, X to, Y from and Y to: the graph values at the three calibrated
        // points.
        type(digitizer_ctx()->text140, "0");
        type(digitizer_ctx()->text141, "7");
        type(digitizer_ctx()->text142, "0");
        type(digitizer_ctx()->text143, "2.5");
        press(digitizer_ctx()->pushButton112);
        ASSERT_EQ(TRACK.active, 1) << text_of(digitizer_ctx()->scrolledText12);

        // 20 points of the curve, right to left.
        std::vector<std::pair<double, double>> pts;
        // X runs from 0.3 + 19 * 0.33 = 6.57 down to 0.3, inside the drawn curve. Clicking from
        // right to left makes the ascending order checked below prove that the points were sorted.
        for (int k = 19; k >= 0; --k) {
            const double X = 0.3 + k * 0.33;
            c.scan.at(X, 1 + std::sin(X), &px, &py);
            pts.emplace_back(px, py);
        }
        click_points(name, pts);
        ASSERT_EQ(TRACK.count, 20);
        press(digitizer_ctx()->pushButton73);
        ASSERT_EQ(TRACK.active, 0);
        const std::string said = text_of(digitizer_ctx()->scrolledText12);
        // The message must appear for the turned pictures and be absent for the straight ones.
        EXPECT_EQ(said.find("A rotation of") != std::string::npos, c.scan.a != 0) << said;
        const int slot = digit.curveSlot;
        ASSERT_GE(slot, 0);
        const CurveData &d = GRAPH[1].curves[slot];
        ASSERT_EQ(d.held, 20);
        // Two picture pixels, in data units, along both axes.
        const double tx = 2 / Scan::PX, ty = 2 / Scan::PY;
        for (int i = 0; i < 20; ++i) {
            if (i > 0) {
                EXPECT_LE(d.X[i - 1], d.X[i]);
            }
            const double want_y = 1 + std::sin(d.X[i]);
            // Compared with the curve at the measured X, not the clicked one, so an error in X
            // counts through the slope. At X = 0.3 the allowance is 0.0156 + 0.0292 * 0.955 +
            // 0.005, about 0.049.
            EXPECT_NEAR(d.Y[i], want_y, ty + tx * std::fabs(std::cos(d.X[i])) + 0.005) << "point " << i;
        }
        EXPECT_TRUE(window_viewable(digitizer_ctx()->bulletinBoard44));
    }
    Plot_digiexit();
    Plot_readexit();
    clear_all_all(1);
}

// Dark pixels of the canvas pixmap in its rows y0 .. y1 - 1.
int dark_in_rows(int y0, int y1)
{
    // Reads the pixmap and not the window, so other windows in front do not matter. The rows asked
    // for must lie within the canvas height, as nothing clips them.
    XImage *img = XGetImage(display, digit.pixmap, 0, 0, static_cast<unsigned>(digit.canvasWidth),
                            static_cast<unsigned>(digit.canvasHeight), AllPlanes, ZPixmap);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < digit.canvasWidth; ++x)
            if (XGetPixel(img, x, y) == graphic_colors[0].pixel)
                ++n;
    XDestroyImage(img);
    return n;
}

// Reads the window itself, as needed for what is seen on the screen. The window must be viewable,
// and the pixel must not be covered, for the result to mean anything.
unsigned long window_pixel(Window w, int x, int y)
{
    XImage *img = XGetImage(display, w, x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long p = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    return p;
}

TEST_F(DigitizerWindowTest, ToolsRebuildTheCanvasAndReopeningFollowsTheHelpAndResetRules)
{
    start();
    if (IsSkipped() || HasFatalFailure())
        return;
    clear_all_all(1);
    const Scan scan(0);
    scan.gif(data, "scan.gif");
    open_on(data, "scan.gif");
    ASSERT_EQ(help_shown, 1);
    EXPECT_EQ(digit.canvasWidth % 4, 0);

    // The axis is in the lower half of the picture's rows: US Down brings
    // it up, LS Right keeps it.
    const int rows = static_cast<int>(Scan::H / digit.scaleY), half = rows / 2;
    const int lower = dark_in_rows(half, rows);
    const int upper = dark_in_rows(0, half);
    // A clear gap between the halves is needed, or the flips below could pass without moving
    // anything.
    ASSERT_GT(lower, upper + 200);
    double px, py;
    scan.at(0, 0, &px, &py);
    calibrate(name, 1, px, py);
    // Where the cross is drawn.
    const int cx = ImageXToScreen(digit.originX) - 1, cy = ImageYToScreen(digit.originY) - 1;
    settle();
    const Window canvas = XtWindow(digitizer_ctx()->drawingArea3);
    EXPECT_EQ(window_pixel(canvas, cx + 2, cy + 2), graphic_colors[2].pixel);
    press(digitizer_ctx()->pushButton117);
    settle();
    // Up to a tenth plus 50 pixels of difference is allowed, because a flipped picture need not be
    // scaled onto the same rows.
    EXPECT_NEAR(dark_in_rows(0, rows - half), lower, lower / 10 + 50);
    EXPECT_NEAR(dark_in_rows(rows - half, rows), upper, upper / 10 + 50);
    // The cross stays where it was on the canvas.
    EXPECT_EQ(window_pixel(canvas, cx + 2, cy + 2), graphic_colors[2].pixel);
    // A second press takes the first flip back, so the left-right flip starts from the original
    // picture and must leave the dark rows in the lower half.
    press(digitizer_ctx()->pushButton117);
    press(digitizer_ctx()->pushButton118);
    settle();
    EXPECT_NEAR(dark_in_rows(half, rows), lower, lower / 10 + 50);
    press(digitizer_ctx()->pushButton118);

    // Zoom on a box, then UnZoom.
    const float scale = digit.scaleX;
    const RunResult z = drive_pointer(display, name, canvas, {"move 40 30", "down 1", "move 240 180", "up 1"},
                                      [&] { press(digitizer_ctx()->pushButton115); });
    ASSERT_EQ(z.status, 0) << z.err;
    // The box starts at canvas column 40, which is scale * 40 in the picture. Its width counts
    // both edges: 240 - 40 + 1 = 201 columns, so a scale of 1.5 would give 301.
    EXPECT_EQ(digit.viewX, static_cast<int>(scale * 40));
    EXPECT_EQ(digit.viewWidth, static_cast<int>((240 - 40 + 1) * scale));
    // Fewer picture pixels per canvas pixel means magnified.
    EXPECT_LT(digit.scaleX, scale);
    press(digitizer_ctx()->pushButton116);
    EXPECT_EQ(digit.viewWidth, Scan::W);
    EXPECT_FLOAT_EQ(digit.scaleX, scale);

    // Colour switch reloads the file in colour mode, and back.
    press(digitizer_ctx()->pushButton111);
    EXPECT_EQ(COLORMODE, 1);
    EXPECT_NE(digit.pixmap, 0u);
    press(digitizer_ctx()->pushButton111);
    EXPECT_EQ(COLORMODE, 0);

    // Reopening while shown: no help again.
    open_on(data, "scan.gif");
    EXPECT_EQ(help_shown, 0);
    // Loading again into a shown dialog keeps the calibration; only closing drops it, as checked
    // further down.
    EXPECT_GE(digit.originX, 0);
    // Close and reopen: no calibration, colour 0 and the help again.
    digit.colorCount = 3;
    press(digitizer_ctx()->pushButton107);
    EXPECT_EQ(W_plotstate[ARD_DLG_DIGITIZER].shown, 0);
    EXPECT_EQ(digit.pixmap, 0u);
    // Switched on only around this opening, as the flag is global and would change the help in
    // later tests.
    frenchmanual = 1;
    open_on(data, "scan.gif");
    frenchmanual = 0;
    EXPECT_EQ(help_shown, 1);
    EXPECT_EQ(text_of(UxArdeno_helpContext->scrolledText2), helpdigFR);
    EXPECT_EQ(digit.originX, -1);
    EXPECT_EQ(digit.colorCount, 0);

    // Odd pictures: 1 x 1 and 32767 x 1, a file that is no picture and a
    // damaged one (the previous picture stays), a canvas a few pixels wide.
    const std::vector<unsigned char> one(1, 0), wide(32767, 0);
    uint16_t grey[256];
    for (int i = 0; i < 256; ++i)
        grey[i] = static_cast<uint16_t>(i);
    auto *p1 = static_cast<unsigned char *>(std::malloc(1));
    p1[0] = 0;
    ASSERT_EQ(gifwrite(data.file("one.gif").c_str(), grey, grey, grey, 1, 1, p1, ""), 0);
    auto *p2 = static_cast<unsigned char *>(std::calloc(32767, 1));
    ASSERT_EQ(gifwrite(data.file("wide.gif").c_str(), grey, grey, grey, 32767, 1, p2, ""), 0);
    open_on(data, "one.gif");
    EXPECT_EQ(digit.imageWidth, 1);
    open_on(data, "wide.gif");
    EXPECT_EQ(digit.imageWidth, 32767);
    write_file(data.file("text.txt"), "1 2\n3 4\n");
    // A GIF cut short after its colour table.
    const std::string whole = read_file(data.file("scan.gif"));
    // Keeps the 13 bytes of header and screen description, the 768 bytes of 256 colours and 4
    // bytes more, so the file passes for a GIF but has no picture data.
    write_file(data.file("bad.gif"), whole.substr(0, 13 + 768 + 4));
    type(UxArdeno_readContext->w[RD_FILE], "text.txt");
    // Called directly instead of through Apply, because the test needs the return value: 0 for a
    // file that was not taken.
    EXPECT_EQ(Try_to_read_file(), 0);
    ASSERT_NE(UxArdeno_messContext, nullptr);
    EXPECT_EQ(label_of(UxArdeno_messContext->label63), "Unable to read the gif/tiff file!!");
    // A damaged picture is said, in one line naming the file.
    Plot_message("-");
    type(UxArdeno_readContext->w[RD_FILE], "bad.gif");
    EXPECT_EQ(Try_to_read_file(), 0);
    EXPECT_EQ(label_of(UxArdeno_messContext->label63), data.file("bad.gif") + ": the GIF picture is empty or cut short");
    // Still the width of wide.gif: neither failed load has replaced the picture.
    EXPECT_EQ(digit.imageWidth, 32767);
    // Narrower than 4, the step in which canvas widths are kept. Rounding 3 down would give 0, so
    // the width has to be held above that.
    XtVaSetValues(digitizer_ctx()->drawingArea3, XmNwidth, 3, nullptr);
    settle();
    Plot_resizedigiwindow();
    EXPECT_EQ(digit.canvasWidth % 4, 0);
    EXPECT_GT(digit.canvasWidth, 0);
    Plot_digiexit();
    Plot_readexit();
    clear_all_all(1);
}

// No server grab under the test: the driver must move the pointer.
void no_server_grab(Display *, int) {}

TEST_F(DigitizerWindowTest, GrabImageFromDisplayTakesTheScreenPixelsOfTheBox)
{
    start();
    if (IsSkipped() || HasFatalFailure())
        return;
    const Scan scan(0);
    scan.gif(data, "scan.gif");
    open_on(data, "scan.gif");
    digit_server_grab = no_server_grab;
    // A box of 103 x 60 over the canvas's top-left part.
    const Window canvas = XtWindow(digitizer_ctx()->drawingArea3);
    int ox = 0, oy = 0;
    Window child;
    XTranslateCoordinates(display, canvas, DefaultRootWindow(display), 0, 0, &ox, &oy, &child);
    // Taken before the grab, as the reference. It must cover the same screen area: the box's
    // corner, 100 columns and 61 rows.
    XImage *before = XGetImage(display, DefaultRootWindow(display), ox + 10, oy + 10, 100, 61, AllPlanes, ZPixmap);
    ASSERT_NE(before, nullptr);
    // The box is dragged on the root window in screen coordinates. Columns 10 .. 112 are 103 wide
    // and become 100, the multiple of 4 below; rows 10 .. 70 are 61 and stay so.
    const RunResult r = drive_pointer(display, name, DefaultRootWindow(display),
                                      {"move " + std::to_string(ox + 10) + " " + std::to_string(oy + 10), "down 1",
                                       "move " + std::to_string(ox + 112) + " " + std::to_string(oy + 70), "up 1"},
                                      [&] { press(digitizer_ctx()->pushButton44); });
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(digit.imageWidth, 100);
    ASSERT_EQ(digit.imageHeight, 61);
    ASSERT_NE(digit.image, nullptr);
    int differ = 0;
    // Raw pixel values are compared, so the grab must keep the screen's own colours exactly.
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 100; ++x)
            differ += XGetPixel(before, x, y) != XGetPixel(digit.image, x, y);
    EXPECT_EQ(differ, 0);
    XDestroyImage(before);
    // The view starts out covering the whole grabbed picture, with no zoom left from the one
    // before.
    EXPECT_EQ(digit.viewWidth, 100);
    Plot_digiexit();
    Plot_readexit();
}

}  // namespace
