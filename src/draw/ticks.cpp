// Tick steps, the tick iterator and tick labels (see ticks.h).
#include "draw/ticks.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "draw/graph.h"
#include "draw/label_format.h"
#include "draw/markup.h"

namespace {

// Chooses tick steps for an axis, walks its ticks and label positions, and writes the label texts.
// set_incr picks the step and the label spacing; initGrid or initGridLbl then places the iterator
// at the first position, and repeated stepGrid calls move on from there. define_labelsize finds
// the power of ten and the decimals that WriteValue applies. The iterator lives in the grid
// globals, so one walk must end before another starts, and set_incr also overwrites gridStep.
// Positions on a logarithmic axis are base-10 logarithms; time and degree values convert between
// decimal and packed D.MMSS form.
constexpr int kLog = AXIS_LOG;
constexpr int kTime = AXIS_TIME;
constexpr int kDegree = AXIS_DEGREES;
constexpr double kFltEpsilon = 1.1920929e-7;
constexpr double kFltMax = 3.4028235e38;
constexpr double kFltMinNormal = 1.1754944e-38;

bool is_sexagesimal(int type) { return type == kTime || type == kDegree; }

// Scales by 10^-exponent through repeated division or multiplication.
float scale_down(float v, int exponent)
{
    for (int i = 0; i < exponent; ++i) v /= 10.0f;
    for (int i = 0; i < -exponent; ++i) v *= 10.0f;
    return v;
}

// Places gridBase on the lattice origin + k * gridStep: the smallest lattice
// value not below low - gridStep / 10000.
float place_on_lattice(double low, double origin)
{
    const float step = gridStep;
    // With low 3, origin 1 and step 5 the floor gives 1, which lies below low, so the base moves
    // to 6. The step back afterwards catches a lattice value that rounding put a hair under low.
    float base = test_flt(origin + step * std::floor((low - origin) / step));
    if (base < low) base += step;
    if (base - step >= low - step / 10000.0) base -= step;
    gridBase = base;
    return base;
}

// An origin of exactly -1 means that no origin is set and passes through unconverted. On time and
// degree axes another origin is read as packed D.MMSS, so 1.30 becomes 1.5.
double user_origin(int type, double origin)
{
    if (is_sexagesimal(type) && origin != -1) {
        float o = static_cast<float>(origin);
        plot_axis_dec(&o);
        return o;
    }
    return origin;
}

// Whole decades of a logarithmic axis: at least one.
float log_decades(double step)
{
    const double c = std::ceil(step);
    return c >= 1 ? static_cast<float>(c) : 1.0f;
}

void reset_iterator()
{
    // Offset 0 is the base position itself, so a walk with one entry visits plain multiples of the
    // step.
    gridCurJuke = 0;
    gridJuke[0] = 0;
    gridNJuke = 1;
}

// Small writers of the label texts; `end` bounds the buffer.
char *put_text(char *p, char *end, const char *s)
{
    while (*s && p < end) *p++ = *s++;
    return p;
}

// "%<width>d" with at least `min_digits` digits ("%.2d").
char *put_int(char *p, char *end, int v, int width, int min_digits)
{
    char digits[16];
    // Negating in a wider type keeps the lowest int value from overflowing. The sign counts
    // towards the width: -5 with width 4 and two digits gives one blank and then -05.
    auto r = std::to_chars(digits, digits + sizeof digits, v < 0 ? -static_cast<long long>(v) : v);
    const int nd = static_cast<int>(r.ptr - digits);
    const int zeros = std::max(0, min_digits - nd);
    const int len = (v < 0) + zeros + nd;
    for (int i = len; i < width && p < end; ++i) *p++ = ' ';
    if (v < 0 && p < end) *p++ = '-';
    for (int i = 0; i < zeros && p < end; ++i) *p++ = '0';
    for (int i = 0; i < nd && p < end; ++i) *p++ = digits[i];
    return p;
}

char *put_double(char *p, char *end, double v, std::chars_format fmt, int precision)
{
    auto r = std::to_chars(p, end, v, fmt, precision);
    // When the number does not fit, the old position is returned, so the label goes on as if
    // nothing had been written.
    return r.ec == std::errc() ? r.ptr : p;
}

}  // namespace

float gridBase = 0;
float gridStep = 0;
// Offsets from gridBase visited within one step, in rising order, with entry 0 fixed at 0. The
// largest set, tenths over a whole decade, needs 91 entries while it is being filled.
float gridJuke[101] = {};
int gridNJuke = 1;
int gridCurJuke = 0;

const float ainc[9] = {0.01f, 0.05f, 0.1f, 0.2f, 0.5f, 1.0f, 2.0f, 5.0f, 10.0f};

// Narrows to float without reaching infinity, and lifts tiny non-zero values to the smallest
// normal float so that a non-zero step cannot turn into 0. Not a number passes through.
float test_flt(double v)
{
    if (v > kFltMax) return static_cast<float>(kFltMax);
    if (v < -kFltMax) return static_cast<float>(-kFltMax);
    if (v != 0 && std::fabs(v) < kFltMinNormal)
        return static_cast<float>(v > 0 ? kFltMinNormal : -kFltMinNormal);
    return static_cast<float>(v);
}

float RoundUp(double x)
{
    if (x == 0 || !std::isfinite(x)) return static_cast<float>(x);
    // The small addition keeps an exact power of ten from falling into the decade below through
    // rounding. For 0.03 the exponent is -2 and the mantissa 3, which rounds to 5 and gives 0.05.
    // Negative values are rounded by magnitude, so -3 gives -5.
    const int e = static_cast<int>(std::floor(std::log10(std::fabs(x)) + 1e-15));
    const float m = scale_down(static_cast<float>(std::fabs(x)), e);
    const float nice = m > 5 ? 10.0f : m > 2 ? 5.0f : m > 1 ? 2.0f : 1.0f;
    const float r = scale_down(nice, -e);
    return x < 0 ? -r : r;
}

// Below 1 the result is a whole number of minutes: 60, 45, 30, 20, 15, 10, 5 or 1. Values from 1
// to 10 are returned as they are, larger ones go up to 30, 60, 180, 270 or 360, and beyond that
// RoundUp decides, so 400 gives 500. Zero and negative input gives one minute.
float RoundUpTime(double x)
{
    if (x < 1) {
        if (x > 0.75) return 1.0f;
        if (x > 0.5) return 0.75f;
        if (x > 0.33333333) return 0.5f;
        if (x > 0.25) return 1.0f / 3.0f;
        if (x > 0.16666667) return 0.25f;
        if (x > 0.083333333) return 1.0f / 6.0f;
        if (x > 0.016666667) return 1.0f / 12.0f;
        return 1.0f / 60.0f;
    }
    if (x <= 10) return static_cast<float>(x);
    if (x <= 30) return 30.0f;
    if (x <= 60) return 60.0f;
    if (x <= 180) return 180.0f;
    if (x <= 270) return 270.0f;
    if (x <= 360) return 360.0f;
    return RoundUp(x);
}

void set_incr(int type, double low, double high, double step, float *stepOut, int *labelStep)
{
    // A logarithmic axis takes the given step or 0.1 and leaves both labelStep and gridStep
    // untouched.
    if (type == kLog) {
        *stepOut = step > kFltEpsilon ? static_cast<float>(step) : 0.1f;
        return;
    }

    double lo = static_cast<float>(low);
    double hi = static_cast<float>(high);
    // The limits are compared as floats, so doubles that differ by less than float precision also
    // count as equal and are widened by 1 on each side. This keeps the range from being 0 where it
    // is a divisor below.
    if (lo == hi) {
        hi += 1;
        lo -= 1;
    }
    const double range = hi - lo;

    // Decade of a tenth of the range, and the range brought to 10..100.
    int e = 0;
    const double r = range / 10;
    if (r > 0) {
        const double L = std::log10(r);
        // The cast truncates towards zero, so negative logarithms need the extra -1 to reach the
        // lower decade. A range of 0.5 gives r = 0.05, L = -1.3 and e = -2, hence scale 100 and R
        // = 50.
        e = L >= 0 ? static_cast<int>(L) : static_cast<int>(L - 1);
    }
    const double scale = static_cast<float>(std::pow(10.0, -e));
    const double R = range * scale;

    // The table step giving the interval count nearest to 10.
    int best = 0;
    int n = 0;
    double best_d = 1e33;
    for (int i = 0; i < 9; ++i) {
        const double q = R / ainc[i];
        // For R = 50 the entry 5 gives exactly 10 intervals and wins. A tie keeps the smaller
        // step, because only a strictly better distance replaces the best.
        if (std::fabs(q - 10) < best_d) {
            best_d = std::fabs(q - 10);
            best = i;
            n = static_cast<int>(q);
        }
    }
    if (n < 1) n = 1;
    const double inc = ainc[best];
    const double s = inc / scale;
    const double span = s * n;

    const double a = std::trunc(lo);
    const double b = std::trunc(a * scale);
    const float c = static_cast<float>(std::trunc(b / inc));
    double start = std::trunc(static_cast<float>(inc * c)) / scale;
    // Truncation goes towards zero, which puts the start above a negative low limit. For low -12
    // and step 5 it yields -10, and one more step back gives -15.
    if (lo < 0 && std::fabs(start - lo) / span > 0.00001) start -= s;

    double end = start + span;
    if (hi > end) {
        // Adds whole intervals until the high limit is covered. Limits 12 and 62 with step 5 start
        // at 10 and reach 60 after 10 intervals, so an 11th takes the end to 65. The small
        // subtraction avoids an extra interval when the limit lies on a tick.
        n = n + static_cast<int>((hi - end) / s - 0.0001) + 1;
        end = start + n * s;
    }
    const double m = std::max(std::fabs(start), std::fabs(end));
    if (m > 0) {
        // An end that is tiny beside the other one is rounding residue of zero and is set to
        // exactly 0.
        if (std::fabs(start) / m < 0.00001) start = 0;
        if (std::fabs(end) / m < 0.00001) end = 0;
    }

    float out = static_cast<float>((end - start) / n);
    if (out == 0) out = 1.0f;
    if (is_sexagesimal(type)) {
        out = RoundUpTime(out);
        gridStep = out;
    } else {
        gridStep = RoundUp(out);
    }

    // A step given by the caller replaces the automatic one only if it makes fewer than 1000
    // intervals; step 1 over a range of 5000 is ignored. On time and degree axes it is given
    // packed, so 0.30 means half a unit.
    if (step > kFltEpsilon) {
        float st = static_cast<float>(step);
        if (is_sexagesimal(type)) plot_axis_dec(&st);
        if (range / st < 1000) {
            out = st;
            gridStep = st;
        }
    }
    *stepOut = out;

    // A negative labelStep asks for an automatic choice: 11 intervals give RoundUp(1.1) = 2, a
    // label at every second tick. A positive one is kept unless it would make more than 50 labels.
    // Zero is left as it is.
    if (*labelStep < 0) {
        const double q = range / out;
        *labelStep = q > 5 ? static_cast<int>(RoundUp(q / 10)) : 1;
    } else if (*labelStep > 0) {
        const double q = range / (static_cast<double>(*labelStep) * out);
        if (q > 50) *labelStep = static_cast<int>(RoundUp(q / 10));
    }
}

// Visits the remaining offsets of the current base first, then moves the base by one step and
// starts again at offset 0.
float stepGrid()
{
    ++gridCurJuke;
    if (gridCurJuke < gridNJuke) return gridBase + gridJuke[gridCurJuke];
    gridCurJuke = 0;
    gridBase = gridBase + gridStep;
    return gridBase;
}

float initGrid(double low, double step, int type, double origin)
{
    reset_iterator();

    if (type == kLog) {
        // 10^step must stay within single-precision range.
        const double max_step = std::log(kFltMax) / std::log(10.0);
        const double st = std::min(step, max_step);
        // R is the ratio between neighbouring ticks. Above 3 there is room for decades alone;
        // above 1.25 the multiples 2 to 9 are added, which includes the default step of 0.1 with
        // its ratio of about 1.26.
        const double R = std::pow(10.0, st);
        gridBase = static_cast<float>(std::floor(low));
        gridStep = log_decades(st);

        if (R > 3) {
            // decades only
        } else if (R > 1.25) {
            for (int v = 2; v <= 9; ++v) gridJuke[gridNJuke++] = static_cast<float>(std::log10(v));
        } else {
            // Tenths of each unit between decades, as far as they stay
            // apart; the unit after the ninth is the next decade itself.
            int v = 1;
            for (; v <= 9 && (v + 0.5) / (v + 0.4) >= R; ++v) {
                for (int k = 1; k <= 10; ++k)
                    gridJuke[gridNJuke++] = static_cast<float>(std::log10(v + k / 10.0));
            }
            // If all nine units were divided, the last offset is log10(10) = 1, the same position
            // as the next base. It is dropped so that this tick is not visited twice.
            if (v > 9) --gridNJuke;
        }
        if (gridNJuke > 1) {
            // Counting the offsets at or below low makes the current entry the last one passed, so
            // stepGrid returns the next. For low 0.5 the offsets of 2 and 3 are passed and the
            // first tick is log10(4), about 0.602.
            int count = 0;
            for (int i = 1; i < gridNJuke; ++i) {
                if (gridJuke[i] <= low - gridBase) ++count;
            }
            gridCurJuke = std::min(count, 100);
        }
        return std::fabs(gridBase - low) < 0.00001 ? gridBase : stepGrid();
    }

    origin = user_origin(type, origin);
    gridStep = test_flt(step);
    // The step is a divisor and must not be 0. Without an origin, low 12 and step 5 give base 10,
    // which is not at low, so the first tick returned is 15.
    gridBase = test_flt(gridStep * std::floor(low / gridStep));
    if (origin != -1) return place_on_lattice(low, origin);
    return std::fabs(gridBase - low) < 0.00001 ? gridBase : stepGrid();
}

float initGridLbl(double low, double step, int type, double origin, int labelStep)
{
    reset_iterator();

    if (type == kLog) {
        static const int kMantissas[8][8] = {
            {5},
            {3, 5},
            {2, 3, 5},
            {2, 3, 5, 7},
            {2, 3, 4, 5, 7},
            {2, 3, 4, 5, 6, 7},
            {2, 3, 4, 5, 6, 7, 8},
            {2, 3, 4, 5, 6, 7, 8, 9},
        };
        gridBase = static_cast<float>(std::floor(low));
        gridStep = log_decades(step);
        if (labelStep >= 1 && labelStep <= 8) {
            for (int m : kMantissas[labelStep - 1]) {
                // Short rows are padded with zeros, whose logarithm is not finite, so those
                // entries are skipped. A labelStep outside 1..8 leaves labels at the decades
                // alone.
                if (m) gridJuke[gridNJuke++] = static_cast<float>(std::log10(m));
            }
            for (int i = 1; i < gridNJuke; ++i) {
                if (gridJuke[i] <= low - gridBase) gridCurJuke = i;
            }
        }
    } else {
        origin = user_origin(type, origin);
        // Labels lie labelStep ticks apart, so step 5 with labelStep 2 puts them 10 apart. Both
        // factors must be non-zero because the product is a divisor on the next line.
        gridStep = test_flt(static_cast<float>(labelStep) * static_cast<float>(step));
        gridBase = test_flt(gridStep * std::floor(low / gridStep));
        if (origin != -1) return place_on_lattice(low, origin);
    }

    // Corrects a floor that rounding left one step too low. The stepGrid call then moves on, so
    // without an origin a linear axis with low 10 and label distance 5 starts at 15, not at low
    // itself.
    if (gridBase + gridStep <= low + gridStep / 10000.0) gridBase += gridStep;
    return stepGrid();
}

// Picks a power of ten in multiples of 3 and the fewest decimals, from 2 up to 5, that keep
// neighbouring labels apart. On logarithmic, time and degree axes digits keeps the value the
// caller gave it.
void define_labelsize(double step, double low, double high, int *exponent, int type, int *digits)
{
    *exponent = 0;
    // Logarithmic, time and degree labels are never scaled by a power of
    // ten (WriteValue writes them whole), so their axes take no caption.
    if (type == kLog || is_sexagesimal(type)) return;

    int k = step > 0 ? static_cast<int>(std::floor((std::log10(step) + 1e-15) / 3)) : 0;
    // Moves negative groups one up, so that moderately small steps stay unscaled: step 0.005 gives
    // -1, then 0, while 0.0005 gives -2, then -1 and exponent -3. A step of 2000 gives exponent 3.
    if (k < 0) k += 1;
    *exponent = 3 * k;

    // WriteValue shows at most five decimals, so the search stops there;
    // each walk stops when a value no longer advances.
    constexpr int kMaxDigits = 5;
    constexpr int kMaxLabels = 100000;
    const float fstep = static_cast<float>(step);
    int d = 2;
    if (high > low) {
        for (; d < kMaxDigits; ++d) {
            bool distinct = true;
            bool have = false;
            double prev = 0;
            float g = static_cast<float>(low);
            for (int i = 0; g < high && i < kMaxLabels; ++i) {
                const float scaled = scale_down(g, *exponent);
                // Cuts each value to d decimals as a label would show it. For steps of 0.005 from
                // 0, two decimals make the first two values both 0, so a third is tried.
                const double mval = std::trunc(static_cast<double>(scaled * std::pow(10.0f, d)));
                if (have && mval == prev) {
                    distinct = false;
                    break;
                }
                prev = mval;
                have = true;
                const float next = g + fstep;
                // A step too small to change the float would otherwise repeat the same value up to
                // the label limit.
                if (next == g) break;
                g = next;
            }
            if (distinct) break;
        }
    }
    *digits = d;
}

void WriteValue(char *out, double value, int exponent, int type, int digits, const char *format)
{
    char buf[64];
    char *p = buf;
    // The last byte is kept back for the terminator, which is written after all branches.
    char *const end = buf + sizeof buf - 1;
    const bool user = format && *format && Format_valid(format);

    if (is_sexagesimal(type)) {
        float v = static_cast<float>(value);
        int whole, minutes, seconds;
        // Replaces v by its packed form, and that packed value is what a user format prints.
        // Without a format, 1.5 on a time axis becomes a blank and 1:30; seconds appear only when
        // they are above zero.
        plot_axis_deg(&v, &whole, &minutes, &seconds);
        if (user) {
            Ard_format_label(buf, sizeof buf, format, v);
            p = buf + std::strlen(buf);
        } else {
            // The whole part of a value between -1 and 0 is 0, which carries
            // no sign of its own; the packed value does.
            if (whole == 0 && v < 0) p = put_text(p, end, "-0");
            else p = put_int(p, end, whole, 2, 1);
            p = put_text(p, end, type == kTime ? ":" : "^o");
            p = put_int(p, end, minutes, 0, 2);
            if (type == kDegree) p = put_text(p, end, "'");
            if (seconds > 0) {
                if (type == kTime) p = put_text(p, end, ":");
                p = put_int(p, end, seconds, 0, 2);
            }
        }
    } else if (type == kLog) {
        if (user) {
            // A user format receives the real value, not its logarithm.
            Ard_format_label(buf, sizeof buf, format, std::pow(10.0, value));
            p = buf + std::strlen(buf);
        } else if (value == std::floor(value)) {
            p = put_text(p, end, "10^{");
            p = put_int(p, end, static_cast<int>(value), 0, 1);
            p = put_text(p, end, "}");
        } else {
            // Between decades only the mantissa is shown, to two significant digits: a position of
            // 2.301 gives 2.
            p = put_double(p, end, std::pow(10.0, value - std::floor(value)), std::chars_format::general, 2);
        }
    } else {
        if (user) {
            // A user format prints the value unscaled; exponent and digits affect only the default
            // text below.
            Ard_format_label(buf, sizeof buf, format, value);
            p = buf + std::strlen(buf);
        } else {
            const float scaled = scale_down(static_cast<float>(value), exponent);
            p = put_double(p, end, scaled, std::chars_format::fixed, digits < 5 ? std::max(digits, 0) : 5);
        }
    }
    *p = '\0';
    filtlen(buf, out);
}

namespace {

// Above this a float has no fraction (nor minutes), and its whole part may
// not fit an int; not a number is not below it either.
constexpr float kWholeOnly = 2147483648.0f;

}  // namespace

void plot_axis_deg(float *v, int *whole, int *minutes, int *seconds)
{
    const float a = std::fabs(*v) + 0.00001f;
    // Written as a negated comparison so that not a number is caught as well. In this case v
    // itself stays unchanged, and the whole part is 0 or the int limit with the sign of v.
    if (!(a < kWholeOnly)) {
        *whole = std::isnan(a) ? 0 : *v < 0 ? -INT_MAX : INT_MAX;
        *minutes = *seconds = 0;
        return;
    }
    const int w = static_cast<int>(a);
    const int t = static_cast<int>((a - static_cast<float>(w)) * 3600.0f);
    const int mi = t / 60;
    const int se = t - 60 * mi;
    float packed = static_cast<float>(w) + static_cast<float>(mi) * 0.01f + static_cast<float>(se) * 0.0001f;
    if (*v < 0) packed = -packed;
    *v = packed;
    *whole = packed < 0 ? -w : w;
    *minutes = mi;
    *seconds = se;
}

// The reverse of plot_axis_deg: 2.4530 is read as 2, 45 minutes and 30 seconds and becomes about
// 2.7583. Values too large for an int, and not a number, are left as they are. Converting twice
// would read the decimals as minutes again, so it must be applied once per value.
void plot_axis_dec(float *v)
{
    const float a = std::fabs(*v) + 0.00001f;
    if (!(a < kWholeOnly))
        return;
    const int w = static_cast<int>(a);
    const float f = a - static_cast<float>(w);
    const int minutes = static_cast<int>(f * 100.0f);
    // Removing the minutes leaves the third and fourth decimals, which hold the seconds; the
    // earlier small addition keeps them from being cut one too low.
    const int seconds = static_cast<int>((f - static_cast<float>(minutes) / 100.0f) * 10000.0f);
    float dec = static_cast<float>(w) + static_cast<float>(minutes) / 60.0f + static_cast<float>(seconds) / 3600.0f;
    if (*v < 0) dec = -dec;
    *v = dec;
}
