// The curve digitizer's state and arithmetic (see digitizer.h).
#include "image/digitizer.h"

#include "base/numscan.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/stack_colors.h"
#include "image/gif_file.h"
#include "image/image_notes.h"
#include "image/tiff_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns points clicked on a picture into a curve in data units. Three clicks and four axis limits
// fix the frame; start checks them, capture collects picture pixels, and stop converts and sorts
// them and draws the curve in a plot stack. Afterwards smoothing, resampling and undo exchange the
// data arrays, while the saved arrays keep the curve as captured. Everything works on the shared
// digit and TRACK, whose arrays come from calloc and are released with free.
DigitizerState digit;
DigitizerTrack TRACK;

namespace {

// Degrees per radian as the digitizer has always shown them.
constexpr double kDegrees = 180.0 / 3.141592;

// Six significant digits are shown, so the text can differ slightly from the stored value.
std::string format_g(float v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// A field read with "%g": the default when the text holds no number.
float field_value(const std::string &text, float dflt)
{
    float v = dflt;
    scan_number(text.c_str(), v);
    return v;
}

// Clearing the caller's pointer makes a second release harmless and lets the null tests elsewhere
// work.
void free_array(float *&p)
{
    std::free(p);
    p = nullptr;
}

// Asks for at least one element, since calloc of 0 may return null, which callers read as out of
// memory. The values start at 0.
float *new_array(long n)
{
    return static_cast<float *>(std::calloc(static_cast<size_t>(std::max(n, 1L)), sizeof(float)));
}

// The offset from the origin turned back by the rotation, truncated to
// whole pixels first.
void unrotate(float &dx, float &dy)
{
    // With the origin at (100, 500) and the X axis end at (600, 510), the rotation is atan(0.02).
    // The end's offset (500, -10) then becomes about (500.1, 0), so it lies on the axis again.
    const int i = static_cast<int>(dx);
    const int j = static_cast<int>(dy);
    const double c = std::cos(digit.rotation), s = std::sin(digit.rotation);
    dx = static_cast<float>(i * c - j * s);
    dy = static_cast<float>(i * s + j * c);
}

// One axis: offset d to a data value over the axis length `length`.
float axis_value(float d, float start, float end, float length, int log)
{
    // Limits 0 and 10 over a length of 500 pixels turn an offset of 250 into 5.
    if (!log)
        return d * ((end - start) / length) + start;
    // A limit of 0 or less has no logarithm and counts as exponent 0, that is as 1. With limits 1
    // and 100 over 400 pixels, an offset of 200 gives exponent 1 and so the value 10.
    const double a = start > 0 ? std::log10(static_cast<double>(start)) : 0.0;
    const double b = end > 0 ? std::log10(static_cast<double>(end)) : 0.0;
    const float s = static_cast<float>((b - a) / static_cast<double>(length));
    const float e = static_cast<float>(d * s + a);
    return static_cast<float>(std::pow(10.0, static_cast<double>(e)));
}

// Expects offsets from the origin with y growing upwards, already turned back if the picture is
// rotated. The Y length is origin minus top because picture rows count downwards. Neither length
// may be 0.
void to_data(float dx, float dy, float *X, float *Y)
{
    *X = axis_value(dx, digit.xStart, digit.xEnd, digit.xEndX - digit.originX, digit.logX);
    *Y = axis_value(dy, digit.yStart, digit.yEnd, digit.originY - digit.yTopY, digit.logY);
}

// The message naming a click that would make an axis of length 0, or
// empty.
std::string degenerate_axes()
{
    std::string m;
    if (digit.xEndX == digit.originX)
        m += "The \"End of X axis\" click has the x of the origin: push \"End of X axis\" again\n";
    if (digit.originY == digit.yTopY)
        m += "The \"Top of Y axis\" click has the y of the origin: push \"Top of Y axis\" again\n";
    return m;
}

}  // namespace

// ---- Buffers and resets ---------------------------------------------------

void Ard_digit_alloc_buffers()
{
    // If even one array is missing, all four are made anew and any captured points are lost; start
    // sets the count to 0 afterwards.
    if (TRACK.workX && TRACK.workY && TRACK.pixelX && TRACK.pixelY)
        return;
    for (float **p : {&TRACK.workX, &TRACK.workY, &TRACK.pixelX, &TRACK.pixelY}) {
        free_array(*p);
        *p = new_array(ARD_DIGIT_MAX_POINTS);
    }
}

void Ard_digit_release()
{
    for (float **p : {&TRACK.workX, &TRACK.workY, &TRACK.pixelX, &TRACK.pixelY, &digit.dataX, &digit.dataY,
                      &digit.savedX, &digit.savedY})
        free_array(*p);
    // The counts go to 0 together with the arrays, so that no loop runs over freed memory.
    TRACK.active = 0;
    TRACK.count = 0;
    digit.dataCount = 0;
    digit.savedCount = 0;
}

void Ard_digit_reset_calibration()
{
    // -1 means "not clicked yet"; Ard_digit_start refuses a frame with a negative coordinate. The
    // curve slot of -1 likewise keeps Ard_digit_show_curve from drawing.
    digit.yTopX = digit.yTopY = -1;
    digit.originX = digit.originY = -1;
    digit.xEndX = digit.xEndY = -1;
    digit.viewX = digit.viewY = digit.viewWidth = digit.viewHeight = 0;
    digit.curveSlot = -1;
    digit.colorCount = 0;
}

// ---- Calibration ----------------------------------------------------------

void Ard_digit_set_click(int which, float x, float y, std::string &label)
{
    // 0 is the top of the Y axis, 1 the origin, 2 the end of the X axis, in the order of fx and fy
    // below. Another number changes nothing, not even the label.
    if (which < 0 || which > 2)
        return;
    TRACK.clickX[which] = x;
    TRACK.clickY[which] = y;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.2f,%.2f", static_cast<double>(x), static_cast<double>(y));
    label = buf;
    float *fx[3] = {&digit.yTopX, &digit.originX, &digit.xEndX};
    float *fy[3] = {&digit.yTopY, &digit.originY, &digit.xEndY};
    *fx[which] = x;
    *fy[which] = y;
}

// Compares the slope of the X axis with the lean of the Y axis from the vertical. The signs are
// chosen so that a frame turned as a whole gives equal angles: X end at (+500, +10) and Y top at
// (+10, -500) from the origin both give atan(0.02), hence a non-orthogonality of 0. Needs axes of
// non-zero length, as 0 / 0 would give NaN.
void Ard_digit_angles()
{
    const float ax = digit.originX - digit.xEndX, ay = digit.originY - digit.xEndY;
    digit.rotation = std::atan(static_cast<double>(ay) / static_cast<double>(ax));
    const float lx = digit.originX - digit.yTopX, ly = digit.yTopY - digit.originY;
    const double lean = std::atan(static_cast<double>(lx) / static_cast<double>(ly));
    digit.nonOrthogonality = std::fabs(digit.rotation * kDegrees - lean * kDegrees);
}

// Turns of up to 0.4 degrees are ignored. The live readout and the final curve both ask this, so
// they agree on whether points are turned back.
int Ard_digit_rotated() { return std::fabs(digit.rotation * kDegrees) > 0.4 ? 1 : 0; }

// Returns 1 when a capture begins. All missing clicks are reported in one message, and equal
// limits are replaced by 1 and 100, which alone does not stop the start: the message can be
// non-empty with a result of 1. During a running capture nothing is changed.
int Ard_digit_start(const std::string fields[4], std::string shown[4], int logX, int logY, std::string &message)
{
    message.clear();
    if (TRACK.active)
        return 0;
    float *values[4] = {&digit.xStart, &digit.xEnd, &digit.yStart, &digit.yEnd};
    // An empty field becomes -1, so two empty fields of one axis are equal and are caught by the
    // tests for equal limits below.
    for (int k = 0; k < 4; ++k)
        *values[k] = field_value(fields[k], -1.0f);
    digit.logX = logX;
    digit.logY = logY;
    bool click_error = false;
    if (digit.yTopX < 0 || digit.yTopY < 0) {
        message += "You have to push \"Top of Y axis\"\n";
        click_error = true;
    }
    if (digit.originX < 0 || digit.originY < 0) {
        message += "You have to push \"Graph origin\"\n";
        click_error = true;
    }
    if (digit.xEndX < 0 || digit.xEndY < 0) {
        message += "You have to push \"Enf of X axis\"\n";
        click_error = true;
    }
    if (digit.xStart == digit.xEnd) {
        digit.xStart = 1;
        digit.xEnd = 100;
        message += "You have to fill the Axes scales editors\n";
    }
    if (digit.yStart == digit.yEnd) {
        digit.yStart = 1;
        digit.yEnd = 100;
        message += "You have to fill the Axes scales editors\n";
    }
    // Done after the replacements, so that the editors show the limits really in use, even when a
    // click is missing.
    for (int k = 0; k < 4; ++k)
        shown[k] = format_g(*values[k]);
    if (click_error)
        return 0;
    // An axis of length 0 would turn every point into infinity or NaN.
    const std::string degenerate = degenerate_axes();
    if (!degenerate.empty()) {
        message += degenerate;
        return 0;
    }
    Ard_digit_angles();
    Ard_digit_alloc_buffers();
    if (!TRACK.pixelX)
        return 0;
    TRACK.active = 1;
    TRACK.count = 0;
    // The previous curve's arrays stay allocated, but count as empty until stop fills new ones.
    digit.dataCount = 0;
    return 1;
}

// Takes picture pixels, not canvas ones, and uses the current calibration. py is subtracted from
// the origin to make y grow upwards.
void computeXYvalues(double px, double py, float *X, float *Y)
{
    float dx = static_cast<float>(px - digit.originX);
    float dy = static_cast<float>(digit.originY - py);
    if (Ard_digit_rotated())
        unrotate(dx, dy);
    to_data(dx, dy, X, Y);
}

// ---- Capture --------------------------------------------------------------

int Ard_digit_capture(float x, float y, std::string &message)
{
    message.clear();
    const int n = TRACK.count;
    if (!TRACK.pixelX)
        return -2;
    // A point within one pixel of the last one in both directions is refused with -1, so a resting
    // pointer adds nothing. -2 means that no point can be stored: no buffers, or a full capture.
    if (n > 0 && std::fabs(x - TRACK.pixelX[n - 1]) <= 1 && std::fabs(y - TRACK.pixelY[n - 1]) <= 1)
        return -1;
    if (n >= ARD_DIGIT_MAX_POINTS) {
        message = "No more than 5000 points in one capture: push \"Stop\ndigitalization\"\n";
        return -2;
    }
    // The raw pixel is kept and the data value serves only the message. Stop converts again, so an
    // origin or axis end clicked anew during the capture also applies to points taken before.
    TRACK.pixelX[n] = x;
    TRACK.pixelY[n] = y;
    float X, Y;
    computeXYvalues(x, y, &X, &Y);
    char buf[256];
    if (Ard_digit_rotated())
        std::snprintf(buf, sizeof buf,
                      "Push the left hand button to stop.\n%4d: x= %g y= %g Non orthog. ang: %f Rotation ang: %f \n",
                      n, static_cast<double>(X), static_cast<double>(Y), digit.nonOrthogonality,
                      digit.rotation * kDegrees);
    else
        std::snprintf(buf, sizeof buf, "Push the left hand button to stop.\n%4d: %g %g Non orthog. ang: %f\n", n,
                      static_cast<double>(X), static_cast<double>(Y), digit.nonOrthogonality);
    message = buf;
    TRACK.count = n + 1;
    return n;
}

int Ard_digit_clear_box(int top, int bottom, int left, int right)
{
    // The box comes in canvas pixels and the points are in picture pixels, so the corners are
    // converted and cut to whole pixels. They may come in either order.
    int t = static_cast<int>(ScreenToImageY(top)), b = static_cast<int>(ScreenToImageY(bottom));
    int l = static_cast<int>(ScreenToImageX(left)), r = static_cast<int>(ScreenToImageX(right));
    if (t > b)
        std::swap(t, b);
    if (l > r)
        std::swap(l, r);
    int kept = 0;
    for (int i = 0; i < TRACK.count; ++i) {
        const float x = TRACK.pixelX[i], y = TRACK.pixelY[i];
        // Points on the border count as inside and are removed. The rest move down in place and
        // keep their order; kept never passes i, so no unread point is overwritten.
        if (x < l || x > r || y < t || y > b) {
            TRACK.pixelX[kept] = x;
            TRACK.pixelY[kept] = y;
            ++kept;
        }
    }
    const int removed = TRACK.count - kept;
    TRACK.count = kept;
    return removed;
}

// ---- Stop -----------------------------------------------------------------

int Ard_digit_stop(std::string &message)
{
    // Returns 1 only when a curve was made. A 0 with an empty message means that no capture was
    // running or that it had fewer than 3 points.
    message.clear();
    if (!TRACK.active)
        return 0;
    // A click redone during the capture may have made an axis of length 0:
    // the capture goes on so that it can be clicked again.
    const std::string degenerate = degenerate_axes();
    if (!degenerate.empty()) {
        message = degenerate;
        return 0;
    }
    // From here on the capture is over, even if no curve comes of it.
    TRACK.active = 0;
    const int n = TRACK.count;
    if (n <= 2) {
        TRACK.count = 0;
        return 0;
    }
    // The slot is looked for before any data array is touched, so the former curve survives when
    // the stack is full.
    const int slot = find_plot_stack();
    if (slot < 0) {
        message = "No more plot stack space";
        TRACK.count = 0;
        return 0;
    }
    float *wx = TRACK.workX, *wy = TRACK.workY;
    for (int i = 0; i < n; ++i) {
        // Works on copies as offsets from the origin, the form that unrotate and to_data expect.
        wx[i] = TRACK.pixelX[i] - digit.originX;
        wy[i] = digit.originY - TRACK.pixelY[i];
    }
    char buf[128];
    std::snprintf(buf, sizeof buf, "Non orthogonality angle: %9.3f deg.\n", digit.nonOrthogonality);
    message = buf;
    if (Ard_digit_rotated()) {
        std::snprintf(buf, sizeof buf, "A rotation of %8.2f deg. is applied\n", digit.rotation * kDegrees);
        message += buf;
        for (int i = 0; i < n; ++i)
            unrotate(wx[i], wy[i]);
    }
    // Exchange sort by x (at most 5000 points): the order of equal x
    // values follows from the exchanges, as curves made before had it.
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (wx[i] > wx[j]) {
                // x and y are exchanged together, or points would swap partners. The order is by
                // pixel offset: on an axis whose start value exceeds its end value, the data x
                // then run downwards, which Ard_digit_samples allows for.
                std::swap(wx[i], wx[j]);
                std::swap(wy[i], wy[j]);
            }
    message += "Use the last step modules to resample your curve";
    // The data arrays are the working curve that later steps replace; the saved ones remain as
    // captured for Ard_digit_undo.
    for (float **p : {&digit.dataX, &digit.dataY, &digit.savedX, &digit.savedY}) {
        free_array(*p);
        *p = new_array(n);
    }
    digit.dataCount = n;
    digit.savedCount = n;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    for (int i = 0; i < n; ++i) {
        float X, Y;
        to_data(wx[i], wy[i], &X, &Y);
        digit.dataX[i] = digit.savedX[i] = X;
        digit.dataY[i] = digit.savedY[i] = Y;
        // The first point sets all four limits, so the starting zeros never widen the range.
        if (i == 0 || X < xmin) xmin = X;
        if (i == 0 || X > xmax) xmax = X;
        if (i == 0 || Y < ymin) ymin = Y;
        if (i == 0 || Y > ymax) ymax = Y;
    }
    const int w = windownum;
    digit.curveSlot = slot;
    xplot_limit(w, xmin, xmax, ymin, ymax);
    // Each captured curve takes the next colour number, until the calibration is reset.
    xplot_color(w, slot, digit.colorCount);
    ++digit.colorCount;
    xplot_line(w, slot, 1, 0, 3);
    xplot_linestyle(w, slot, 2);
    xplot_marker(w, slot, 1, 1, 2);
    xplot_step(w, slot, 1);
    xplot_xlog(w, digit.logX);
    xplot_ylog(w, digit.logY);
    fill_data(w, digit.dataX, digit.dataY, n, slot, 0);
    // The redraw comes last, once limits, style, log axes and data are all in place.
    xplot_redrawindow(w);
    TRACK.count = 0;
    return 1;
}

// ---- After Stop -----------------------------------------------------------

float Ard_digit_smooth_window(const std::string &field, int n)
{
    // No number, NaN or a negative width gives 3, and the width is then held to half the points,
    // rounded down: with 5 points a request for 4 becomes 2. A width of 0 is kept.
    float w = -1;
    const ScanResult r = scan_number(field.c_str(), w);
    if (!r.found() || std::isnan(w) || w < 0)
        w = 3;
    if (w > n / 2)
        w = static_cast<float>(n / 2);
    return w;
}

// Enlarges the data arrays to m + 10 values, the current points first and zeros behind them; m +
// 10 must not be below dataCount, which stays unchanged. The returned y array belongs to digit, so
// the caller must not free it. When memory runs out the result is null and the curve is untouched.
float *Ard_digit_smoothing_buffer(int m)
{
    const int n = digit.dataCount;
    float *x = new_array(static_cast<long>(m) + 10), *y = new_array(static_cast<long>(m) + 10);
    if (!x || !y) {
        std::free(x);
        std::free(y);
        return nullptr;
    }
    std::copy(digit.dataX, digit.dataX + n, x);
    std::copy(digit.dataY, digit.dataY + n, y);
    free_array(digit.dataX);
    free_array(digit.dataY);
    digit.dataX = x;
    digit.dataY = y;
    return y;
}

// Interpolates linearly at k positions from x0 on. Positions outside the data are skipped, so
// fewer than k samples may come back. Between the points (0, 0) and (10, 20), position 5 gives 10.
void Ard_digit_samples(const float *x, const float *y, int n, float x0, float step, int k, std::vector<float> &sx,
                       std::vector<float> &sy)
{
    sx.clear();
    sy.clear();
    // Ascending x allows a binary search; descending, mixed or NaN values take the slower scan. No
    // points at all count as not ascending, which keeps x + 1 from being formed.
    bool ascending = n > 0;
    for (int i = 1; i < n && ascending; ++i)
        ascending = x[i - 1] <= x[i];
    // v grows by repeated addition, so rounding can push the last position just past the last x,
    // where it is dropped.
    float v = x0;
    for (int s = 0; s < k; ++s, v += step) {
        int found = -1;
        if (ascending) {
            // The first interval holding v is the one ending at the first
            // x not below v (from the second point on).
            const float *p = std::lower_bound(x + 1, x + n, v);
            // The second test fails only for a position before the first x.
            if (p != x + n && x[p - x - 1] <= v)
                found = static_cast<int>(p - x);
        } else {
            for (int i = 1; i < n; ++i)
                if ((x[i - 1] <= v && v <= x[i]) || (x[i] <= v && v <= x[i - 1])) {
                    found = i;
                    break;
                }
        }
        if (found < 0)
            continue;
        const int i = found;
        // Two points of equal x: the first one's y.
        const float Y = x[i] == x[i - 1] ? y[i - 1] : (v - x[i - 1]) * ((y[i] - y[i - 1]) / (x[i] - x[i - 1])) + y[i - 1];
        sx.push_back(v);
        sy.push_back(Y);
    }
}

// Works on the current curve, so repeated calls build on each other's result; only undo goes back
// to the captured points.
int Ard_digit_resample(const std::string fields[3], std::string shown[3], std::string &message)
{
    message.clear();
    // Negative steps are valid for a range that runs downwards, so a missing step needs the odd
    // default -8421 instead of -1.
    const float start = field_value(fields[0], -1), end = field_value(fields[1], -1),
                step = field_value(fields[2], -8421);
    if (start == end || step == -8421) {
        message = "You have to fill the resample editors";
        return 0;
    }
    shown[0] = format_g(start);
    shown[1] = format_g(end);
    shown[2] = format_g(step);
    // The number of samples with both ends: 0 to 10 by 2.5 gives 5. A step of the wrong sign gives
    // less than 1 and is refused with the other cases below 4. The tests for finite values and the
    // upper limit stand before the cast, because converting NaN or too large a float to int is
    // undefined.
    const float q = 1 + (end - start) / step;
    // A step of 0, a value that is no number or too many samples.
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(step) || step == 0 || !std::isfinite(q) ||
        q > static_cast<float>(ARD_DIGIT_MAX_SAMPLES) || static_cast<int>(q) <= 3) {
        message = "ERROR: You have to fill the resample editors";
        return 0;
    }
    const int k = static_cast<int>(q);
    std::vector<float> sx, sy;
    Ard_digit_samples(digit.dataX, digit.dataY, digit.dataX ? digit.dataCount : 0, start, step, k, sx, sy);
    // Counted again, since positions outside the curve gave no sample.
    if (sx.size() <= 3) {
        message = "ERROR: Error point nb < 4 !!";
        return 0;
    }
    const long m = static_cast<long>(sx.size());
    float *nx = new_array(m + 2), *ny = new_array(m + 2);
    if (!nx || !ny) {
        std::free(nx);
        std::free(ny);
        return 0;
    }
    // The new arrays are complete before the old ones go, so a failed allocation leaves the curve
    // as it was.
    std::copy(sx.begin(), sx.end(), nx);
    std::copy(sy.begin(), sy.end(), ny);
    free_array(digit.dataX);
    free_array(digit.dataY);
    digit.dataX = nx;
    digit.dataY = ny;
    digit.dataCount = static_cast<int>(m);
    Ard_digit_show_curve();
    return 1;
}

// Returns to the curve as captured, past all smoothing and resampling, not just one step back. It
// hands out copies, so the saved curve stays available for further undos.
void Ard_digit_undo()
{
    if (!digit.savedX || digit.savedCount <= 0)
        return;
    const int n = digit.savedCount;
    float *x = new_array(n), *y = new_array(n);
    if (!x || !y) {
        std::free(x);
        std::free(y);
        return;
    }
    std::copy(digit.savedX, digit.savedX + n, x);
    std::copy(digit.savedY, digit.savedY + n, y);
    free_array(digit.dataX);
    free_array(digit.dataY);
    digit.dataX = x;
    digit.dataY = y;
    digit.dataCount = n;
    Ard_digit_show_curve();
}

void Ard_digit_show_curve()
{
    // Nothing is drawn before the first stop, after a calibration reset or once the arrays are
    // released.
    if (digit.curveSlot < 0 || !digit.dataX)
        return;
    fill_data(windownum, digit.dataX, digit.dataY, digit.dataCount, digit.curveSlot, 0);
    xplot_redrawindow(windownum);
}

// ---- Canvas and view ------------------------------------------------------

float ScreenToImageX(double x) { return static_cast<float>(digit.scaleX * x + digit.viewX); }
float ScreenToImageY(double y) { return static_cast<float>(digit.scaleY * y + digit.viewY); }

// Inverse of ScreenToImageX: with scale 2 and a view starting at 100, picture x 200 is canvas x
// 50. A scale of 0 gives infinity or NaN; that and huge values return 0, as they cannot be cast to
// int.
int ImageXToScreen(double x)
{
    const double v = (x - digit.viewX) / digit.scaleX;
    return std::isfinite(v) && std::fabs(v) < 1e9 ? static_cast<int>(v) : 0;
}
int ImageYToScreen(double y)
{
    const double v = (y - digit.viewY) / digit.scaleY;
    return std::isfinite(v) && std::fabs(v) < 1e9 ? static_cast<int>(v) : 0;
}

int Ard_digit_fit_canvas(int widgetWidth, int widgetHeight)
{
    // The width is cut to a multiple of 4, so 803 becomes 800. Less than 4 leaves no canvas, and
    // the old size and scales stay.
    const int w = widgetWidth / 4 * 4;
    if (w <= 0 || widgetHeight <= 0)
        return 0;
    digit.canvasWidth = w;
    digit.canvasHeight = widgetHeight;
    digit.scaleX = static_cast<float>(static_cast<double>(digit.viewWidth) / w);
    digit.scaleY = static_cast<float>(static_cast<double>(digit.viewHeight) / widgetHeight);
    // Scales are picture pixels per canvas pixel. The larger one serves both directions, so the
    // whole view fits undistorted: a 1000 x 500 view on a 500 x 500 canvas has 2 and 1, and uses
    // 2. The view size must be set beforehand.
    digit.scaleX = digit.scaleY = std::max(digit.scaleX, digit.scaleY);
    return 1;
}

// Makes the canvas box the new view. Both edges count: columns 10 to 109 at scale 2 give a width
// of 200. The scales still belong to the old view until Ard_digit_fit_canvas runs.
int Ard_digit_zoom(int top, int bottom, int left, int right)
{
    const double w = std::trunc((right - left + 1) * static_cast<double>(digit.scaleX));
    const double h = std::trunc((bottom - top + 1) * static_cast<double>(digit.scaleY));
    // Written as a negation so that NaN is refused too, along with boxes given in reverse order.
    if (!(w >= 1 && h >= 1) || w > 1e9 || h > 1e9)
        return 0;
    // Both corners are read through the old view before it is overwritten.
    const int x = static_cast<int>(ScreenToImageX(left)), y = static_cast<int>(ScreenToImageY(top));
    digit.viewX = x;
    digit.viewY = y;
    digit.viewWidth = static_cast<int>(w);
    digit.viewHeight = static_cast<int>(h);
    return 1;
}

void Ard_digit_unzoom()
{
    digit.viewX = digit.viewY = 0;
    digit.viewWidth = digit.imageWidth;
    digit.viewHeight = digit.imageHeight;
}

// ---- Picture files --------------------------------------------------------

void Ard_digit_gif_levels(unsigned char *pixels, long count, uint16_t *red, uint16_t *green, uint16_t *blue,
                          int colorMode)
{
    // The highest pixel value in use decides the treatment; 1 means a picture of two values.
    int m = 0;
    for (long i = 0; i < count; ++i)
        m = std::max(m, static_cast<int>(pixels[i]));
    auto identity = [&] {
        for (int i = 0; i < 256; ++i)
            red[i] = green[i] = blue[i] = static_cast<uint16_t>(i);
    };
    if (m == 1) {
        long ones = 0;
        for (long i = 0; i < count; ++i)
            ones += pixels[i];
        // The more frequent value is taken as the background and becomes white. With 3 ones among
        // 10 pixels, zeros turn into 255 and ones into 0; at a tie the zeros become white.
        const bool one_white = ones > count / 2;
        for (long i = 0; i < count; ++i)
            pixels[i] = (pixels[i] == 1) == one_white ? 255 : 0;
        // The pixels are now grey levels themselves, so the old colour table must give way to the
        // grey ramp.
        identity();
    } else if (colorMode == 0) {
        int top = 0;
        bool any = false;
        for (int i = 0; i < m; ++i) {
            top = std::max({top, static_cast<int>(red[i]), static_cast<int>(green[i]), static_cast<int>(blue[i])});
            any = true;
        }
        // An entry turns white only if all three components exceed 80 percent of the brightest one
        // found: with a top of 250 the bound is 200, and (210, 220, 190) becomes black. A picture
        // of zeros only skips the loop, and the negative bound makes it all white.
        const double t = any ? 0.8 * top : -0.8;
        unsigned char level[256];
        for (int i = 0; i < 256; ++i)
            level[i] = red[i] > t && green[i] > t && blue[i] > t ? 255 : 0;
        for (long i = 0; i < count; ++i)
            pixels[i] = level[pixels[i]];
        identity();
    }
}

void Ard_digit_basic_colours(const uint16_t *red, const uint16_t *green, const uint16_t *blue,
                             unsigned char colour[256])
{
    for (int e = 0; e < 256; ++e) {
        long best = -1;
        int pick = 0;
        for (int k = 0; k < 16; ++k) {
            const long dr = red[e] - RGB[k].red, dg = green[e] - RGB[k].green, db = blue[e] - RGB[k].blue;
            const long d = dr * dr + dg * dg + db * db;
            // An exact match ends the search, and the strict comparison below keeps the first
            // among equals. Magenta therefore gives 4 rather than 7, and black 0 rather than 5.
            if (d == 0) {
                pick = k;
                break;
            }
            if (best < 0 || d < best) {
                best = d;
                pick = k;
            }
        }
        colour[e] = static_cast<unsigned char>(pick);
    }
}

// Reads a TIFF (kind 0) or GIF (kind 1) and reduces it to basic colour numbers. On failure the
// picture keeps its former pixels and size; only the remarks have changed.
int Ard_digit_read_picture(const char *path, int kind, int colorMode, DigitPicture &picture)
{
    uint16_t red[256], green[256], blue[256];
    for (int i = 0; i < 256; ++i)
        red[i] = green[i] = blue[i] = static_cast<uint16_t>(i);
    unsigned char *pixels = nullptr;
    int width = 0, height = 0;
    picture.remarks.clear();
    Ard_image_notes_start();
    if (kind == 0) {
        if (!read_tiff_file(path, &pixels, &width, &height, red, green, blue, picture.remarks, colorMode)) {
            Ard_image_say_refusal(path, "TIFF");
            return 0;
        }
    } else if (kind == 1) {
        const int read = gifread(1, red, green, blue, &width, &height, &pixels, path);
        if (!read || width <= 0) {
            std::free(pixels);
            Ard_image_say_refusal(path, "GIF", read ? kEmptyGif : nullptr);
            return 0;
        }
    } else {
        return 0;
    }
    if (!pixels || width <= 0 || height <= 0) {
        std::free(pixels);
        return 0;
    }
    // Widened before multiplying, so the product is formed in long.
    const long count = static_cast<long>(width) * height;
    // Only a GIF is levelled here; the TIFF reader is given colorMode itself.
    if (kind == 1)
        Ard_digit_gif_levels(pixels, count, red, green, blue, colorMode);
    // Matching the 256 table entries once leaves a plain lookup for each pixel.
    unsigned char colour[256];
    Ard_digit_basic_colours(red, green, blue, colour);
    picture.pixels.resize(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i)
        picture.pixels[static_cast<size_t>(i)] = colour[pixels[i]];
    std::free(pixels);
    picture.width = width;
    picture.height = height;
    return 1;
}

// ---- Screen box -----------------------------------------------------------

int Ard_digit_screen_box(int x0, int y0, int x1, int y1, int *left, int *top, int *right, int *bottom)
{
    // A drag of 5 pixels or less in either direction counts as no box, and the outputs stay unset:
    // x from 10 to 15 is refused, 10 to 16 is wide enough.
    if (std::abs(x1 - x0) <= 5 || std::abs(y1 - y0) <= 5)
        return 0;
    *left = std::min(x0, x1);
    *right = std::max(x0, x1);
    *top = std::min(y0, y1);
    *bottom = std::max(y0, y1);
    return 1;
}

// Counts both edges and rounds down to a multiple of 4: 10 to 20 is 11 columns, giving 8.
int Ard_digit_grab_width(int left, int right) { return (right - left + 1) / 4 * 4; }
