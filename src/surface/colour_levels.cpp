// Grid resampling, colour levels and the automatic range (see
// colour_levels.h).
#include "surface/colour_levels.h"

#include "base/kernel_clones.h"
#include "base/sysutil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr float kMissing = -8421.0f;
constexpr int kBins = 32768;

// First k in from..to with (pos[k + 1] - v) (pos[k] - v) <= tol, -1 none.
int find_interval(const double *pos, int from, int to, double v, double tol)
{
    if (!pos)
        return -1;
    for (int k = from; k <= to; ++k)
        if ((pos[k + 1] - v) * (pos[k] - v) <= tol)
            return k;
    return -1;
}

// A position less than half the output step beyond the outer nodes
// pos[from] and pos[last] stands for an output cell that the grid still
// covers in part: it is moved onto the node at that end, so that the
// cell takes the value of the grid's edge.
double onto_grid(const double *pos, int from, int last, double v, double step)
{
    if (!pos || last < from)
        return v;
    const double lo = std::min(pos[from], pos[last]), hi = std::max(pos[from], pos[last]), half = step / 2;
    if (v < lo && lo - v < half)
        return lo;
    if (v > hi && v - hi < half)
        return hi;
    return v;
}

}  // namespace

float *xplot_interparraybi_view(const float *in, int stride, int in_columns, int in_rows, int out_columns,
                                int out_rows, double x_first, double y_first, double x_last, double y_last,
                                int row_from, int row_to, int column_from, int column_to, const double *column_pos,
                                const double *row_pos, int nearest, float *into)
{
    if (out_columns < 1 || out_rows < 1 || !in)
        return nullptr;
    const size_t n = static_cast<size_t>(out_columns) * static_cast<size_t>(out_rows);
    auto *out = into ? into : static_cast<float *>(std::calloc(n, sizeof(float)));
    if (!out)
        return nullptr;
    const float sx = out_columns > 1 ? static_cast<float>((x_last - x_first) / (out_columns - 1)) : 0.0f;
    const float sy = out_rows > 1 ? static_cast<float>((y_last - y_first) / (out_rows - 1)) : 0.0f;
    const double tx = std::fabs(sx) / 100.0, ty = std::fabs(sy) / 100.0;
    // One interval search per output column and per output row; the
    // position of a column within its cell (s, and 1 - s) is the same on
    // every row, so it is found once.
    std::vector<int> col(static_cast<size_t>(out_columns));
    std::vector<double> colx(static_cast<size_t>(out_columns)), col_s(static_cast<size_t>(out_columns)),
        col_rest(static_cast<size_t>(out_columns));
    for (int i = 0; i < out_columns; ++i) {
        colx[i] = onto_grid(column_pos, column_from, std::min(column_to + 1, in_columns - 1),
                            static_cast<float>(x_first + i * sx), std::fabs(sx));
        col[i] = find_interval(column_pos, column_from, column_to, colx[i], tx);
        const int c = col[i];
        if (!nearest && c >= 0 && c < in_columns - 1) {
            const double dc = column_pos[c + 1] - column_pos[c];
            col_s[i] = dc != 0 ? (colx[i] - column_pos[c]) / dc : 0.0;
            col_rest[i] = 1 - col_s[i];
        }
    }
    // The end of the run of output columns that share column i's cell.
    std::vector<int> run_end(static_cast<size_t>(out_columns));
    for (int i = out_columns - 1; i >= 0; --i)
        run_end[i] = i + 1 < out_columns && col[i + 1] == col[i] ? run_end[i + 1] : i + 1;
    auto at = [&](int r, int c) { return in[static_cast<size_t>(r) * stride + c]; };
    for (int j = 0; j < out_rows; ++j) {
        const double y = onto_grid(row_pos, row_from, std::min(row_to + 1, in_rows - 1),
                                   static_cast<float>(y_first + j * sy), std::fabs(sy));
        const int r = find_interval(row_pos, row_from, row_to, y, ty);
        float *line = out + static_cast<size_t>(j) * out_columns;
        if (nearest) {
            for (int i = 0; i < out_columns; ++i)
                line[i] = (r < 0 || col[i] < 0 || r >= in_rows || col[i] >= in_columns) ? kMissing : at(r, col[i]);
            continue;
        }
        if (r < 0 || r >= in_rows - 1) {
            std::fill(line, line + out_columns, kMissing);
            continue;
        }
        const double dr = row_pos[r + 1] - row_pos[r];
        const double t = dr != 0 ? (y - row_pos[r]) / dr : 0.0;
        const double t_rest = 1 - t;
        const float *upper = in + static_cast<size_t>(r) * stride, *lower = upper + stride;
        for (int i = 0; i < out_columns;) {
            // The output columns i .. end - 1 lie in the same input cell c:
            // its corners are read and checked once.
            const int c = col[i], end = run_end[static_cast<size_t>(i)];
            if (c < 0 || c >= in_columns - 1) {
                std::fill(line + i, line + end, kMissing);
                i = end;
                continue;
            }
            const float C = upper[c], D = upper[c + 1], E = lower[c], F = lower[c + 1];
            auto ok = [](float a, float b, float d) { return a != kMissing && b != kMissing && d != kMissing; };
            const bool def = ok(D, E, F), cde = ok(C, D, E), cef = ok(C, E, F), cdf = ok(C, D, F);
            const double dC = C, dD = D, dE = E, dF = F;
            for (; i < end; ++i) {
                const double s = col_s[i], s_rest = col_rest[i];
                float v = kMissing;
                if (s + t >= 1 && def)
                    v = static_cast<float>(t_rest * dD + s_rest * dE + (s + t - 1) * dF);
                else if (s + t <= 1 && cde)
                    v = static_cast<float>((s_rest - t) * dC + s * dD + t * dE);
                else if (t >= s && cef)
                    v = static_cast<float>(t_rest * dC + (t - s) * dE + s * dF);
                else if (s >= t && cdf)
                    v = static_cast<float>(s_rest * dC + (s - t) * dD + t * dF);
                line[i] = v;
            }
        }
    }
    return out;
}

float **xplot_interparraybi(float **values, int in_columns, int in_rows, int out_columns, int out_rows,
                            double x_first, double y_first, double x_last, double y_last, int row_from,
                            int row_to, int column_from, int column_to, const double *column_pos,
                            const double *row_pos, int nearest)
{
    float *out = xplot_interparraybi_view(*values, in_columns, in_columns, in_rows, out_columns, out_rows, x_first,
                                          y_first, x_last, y_last, row_from, row_to, column_from, column_to,
                                          column_pos, row_pos, nearest);
    Ard_free_block(*values);
    *values = out;
    return values;
}

namespace {

// Minimum and maximum of the defined values (NaN and the undefined value
// are not), and whether every one is a whole number: four values a step
// on vectors, each lane with its own extremes, whose ties keep the value
// met first, as a scan one value at a time would.
struct ValueRange {
    float mn = std::numeric_limits<float>::infinity(), mx = -std::numeric_limits<float>::infinity();
    bool whole = true;
    bool any() const { return mn <= mx; }
};

ValueRange value_range(const float *values, int64_t count, float undefined)
{
    using f4 = float __attribute__((vector_size(16)));
    using i4 = int32_t __attribute__((vector_size(16)));
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float kWhole = 8388608.0f;   // 2^23: every float from here on is whole
    const f4 undef = {undefined, undefined, undefined, undefined};
    const f4 pinf = {inf, inf, inf, inf}, ninf = -pinf, big = {kWhole, kWhole, kWhole, kWhole}, zero = {};
    const i4 magnitude = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    f4 mn = pinf, mx = ninf;
    i4 broken = {};
    auto step = [&](f4 v) {
        const i4 defined = (v == v) & (v != undef);
        const f4 low = defined ? v : pinf, high = defined ? v : ninf;
        mn = low < mn ? low : mn;
        mx = high > mx ? high : mx;
        const f4 size = reinterpret_cast<f4>(reinterpret_cast<i4>(v) & magnitude);
        const i4 small = size < big;
        const f4 part = small ? v : zero;
        const i4 whole = ~small | (__builtin_convertvector(__builtin_convertvector(part, i4), f4) == part);
        broken |= defined & ~whole;
    };
    int64_t i = 0;
    for (; i + 4 <= count; i += 4) {
        f4 v;
        std::memcpy(&v, values + i, sizeof v);
        step(v);
    }
    if (i < count) {
        f4 v = {undefined, undefined, undefined, undefined};   // lanes past the end count as undefined
        std::memcpy(&v, values + i, sizeof(float) * static_cast<size_t>(count - i));
        step(v);
    }
    ValueRange r;
    for (int lane = 0; lane < 4; ++lane) {
        r.mn = mn[lane] < r.mn ? mn[lane] : r.mn;
        r.mx = mx[lane] > r.mx ? mx[lane] : r.mx;
        r.whole = r.whole & !broken[lane];
    }
    // Ties between lanes: a zero extreme takes the sign of the first zero
    // met.
    if (r.mn == 0.0f || r.mx == 0.0f)
        for (int64_t k = 0; k < count; ++k)
            if (values[k] == 0.0f && values[k] != undefined) {
                if (r.mn == 0.0f)
                    r.mn = values[k];
                if (r.mx == 0.0f)
                    r.mx = values[k];
                break;
            }
    return r;
}

// Bin numbers of n values (see count_bins), kBins for an undefined one.
ARD_KERNEL_CLONES void bin_numbers(int n, const float *v, float undefined, double low, double k, int32_t *bin)
{
    for (int i = 0; i < n; ++i) {
        const double x = (v[i] - low) * k;
        const double clamped = x >= 0 ? std::min(x, static_cast<double>(kBins - 1)) : 0.0;
        const bool defined = (v[i] == v[i]) & (v[i] != undefined);
        bin[i] = defined ? static_cast<int>(clamped) : kBins;
    }
}

// Levels of count values over lo .. hi (see xplot_conv_floatMAP_view).
ARD_KERNEL_CLONES void level_numbers(int64_t count, const float *in, float lo, float f, float first, float bottom,
                                     float top, float undefined, uint16_t *out)
{
    for (int64_t i = 0; i < count; ++i) {
        const float v = in[i];
        const float l = std::min(top, std::max(bottom, (v - lo) * f + first + 0.5f));
        const bool defined = (v == v) & (v != undefined);
        out[i] = static_cast<uint16_t>(defined ? static_cast<int>(l) : 257);
    }
}

// From this many values on, the histogram is counted in four interleaved
// tables, so that neighbouring values of the same bin do not wait on each
// other. That only pays where many neighbours share a bin (a flat area),
// by about a third of the counting; below, the saving is less than the
// fresh pages of the three more tables (bench/colour_levels.cpp compares
// both).
constexpr int64_t kLanesFrom = 1 << 20;
// Values counted between two additions of the tables into 64-bit counts
// when a bin might not hold its count in 32 bits.
constexpr int64_t kFlush = int64_t{1} << 30;

// The counting tables, kept from one automatic range to the next so that
// their pages are only touched fresh once.
std::vector<uint32_t> &count_tables()
{
    thread_local std::vector<uint32_t> tables;
    return tables;
}

// Counts each defined value v in bin trunc((v - mn) k), clamped into the
// bins (a value whose position is not a number in bin 0), an undefined
// one in bin kBins: into t (kBins + 1 counters) with one lane, else into
// four tables t, t + (kBins + 1), ... taking the values in turn. The bin
// numbers are found a block at a time on straight arithmetic.
void count_bins(const float *values, int64_t count, float undefined, double low, double k, int lanes, uint32_t *t)
{
    constexpr int kBlock = 1024;
    uint32_t *t1 = t + (kBins + 1), *t2 = t1 + (kBins + 1), *t3 = t2 + (kBins + 1);
    int32_t bin[kBlock];
    for (int64_t at = 0; at < count; at += kBlock) {
        const int n = static_cast<int>(std::min<int64_t>(kBlock, count - at));
        bin_numbers(n, values + at, undefined, low, k, bin);
        int i = 0;
        if (lanes == 4)
            for (; i + 4 <= n; i += 4) {
                ++t[bin[i]];
                ++t1[bin[i + 1]];
                ++t2[bin[i + 2]];
                ++t3[bin[i + 3]];
            }
        for (; i < n; ++i)
            ++t[bin[i]];
    }
}

// The cuts of the automatic range from the counts of its bins (see
// xplot_anal_histMAP): a bin of more than 4 % of the values is a spike.
template <typename Count>
void find_cuts(const Count *bins, int64_t count, float mn, float mx, double k, float &lo, float &hi)
{
    const double spike_above = 0.04 * static_cast<double>(count);
    auto spike = [&](int b) { return static_cast<double>(bins[b]) > spike_above; };
    int64_t remaining = count;
    for (int b = 0; b < kBins; ++b)
        if (spike(b))
            remaining -= static_cast<int64_t>(bins[b]);
    int bin_low = 0, bin_high = 0;
    if (remaining <= 0) {
        lo = mn;
        hi = mx;
        bin_low = bin_high = 16384;
    } else {
        double sum = 0;
        bool low_found = false, high_found = false;
        for (int b = 0; b < kBins; ++b) {
            if (spike(b))
                continue;
            sum += static_cast<double>(bins[b]) / static_cast<double>(remaining);
            if (!low_found && sum >= 0.015) {
                low_found = true;
                bin_low = b;
            }
            if (sum >= 0.985) {
                high_found = true;
                bin_high = b;
                break;
            }
        }
        lo = low_found ? static_cast<float>(bin_low / k + mn) : mn;
        if (high_found) {
            hi = static_cast<float>(bin_high / k + mn);
        } else {
            hi = mx;
            bin_high = kBins - 1;
        }
    }
    for (int b = 0; b <= bin_low; ++b)
        if (spike(b)) {
            lo = static_cast<float>(b / k + mn);
            break;
        }
    for (int b = kBins - 1; b >= bin_high; --b)
        if (spike(b)) {
            hi = static_cast<float>(b / k + mn);
            break;
        }
}

}  // namespace

void xplot_anal_histMAP(int64_t count, const float *values, float *cut_low, float *cut_high, float *minimum,
                        float *maximum, int *integer, double undefined)
{
    xplot_anal_histMAP_lanes(count >= kLanesFrom ? 4 : 1, 0, count, values, cut_low, cut_high, minimum, maximum,
                             integer, undefined);
}

void xplot_anal_histMAP_lanes(int lanes, int64_t flush, int64_t count, const float *values, float *cut_low,
                              float *cut_high, float *minimum, float *maximum, int *integer, double undefined)
{
    const ValueRange range = values && count > 0 ? value_range(values, count, static_cast<float>(undefined))
                                                 : ValueRange{};
    float mn = range.mn, mx = range.mx;
    const bool any = range.any(), whole = range.whole;
    float lo, hi;
    if (!any) {
        *minimum = *maximum = -3.4028235e38f;
        *cut_low = *cut_high = 0;
        return;
    }
    if (mn == mx) {
        lo = mn;
        hi = mx;
    } else {
        if (whole && integer)
            *integer = 2;
        if (whole && mn >= 0 && mx < 256) {
            *cut_low = mn;
            *cut_high = mx;
            *minimum = mn;
            *maximum = mx;
            return;
        }
        const double k = 32767.0 / (static_cast<double>(mx) - mn);
        lanes = lanes == 4 ? 4 : 1;
        if (flush <= 0 && count > static_cast<int64_t>(UINT32_MAX))
            flush = kFlush;
        flush = std::min(flush, kFlush);
        const size_t size = static_cast<size_t>(lanes) * (kBins + 1);
        std::vector<uint32_t> &tables = count_tables();
        if (tables.size() < size)
            tables.assign(size, 0);
        else
            std::fill_n(tables.data(), size, 0u);
        uint32_t *t = tables.data();
        const float undef = static_cast<float>(undefined);
        if (flush <= 0) {
            // No bin can pass 2^32 - 1: the first table takes the others'
            // counts and is the histogram.
            count_bins(values, count, undef, mn, k, lanes, t);
            for (int lane = 1; lane < lanes; ++lane)
                for (int b = 0; b < kBins; ++b)
                    t[b] += t[lane * (kBins + 1) + b];
            find_cuts(t, count, mn, mx, k, lo, hi);
        } else {
            std::vector<int64_t> bins(kBins, 0);
            for (int64_t at = 0; at < count; at += flush) {
                count_bins(values + at, std::min(flush, count - at), undef, mn, k, lanes, t);
                for (int lane = 0; lane < lanes; ++lane)
                    for (int b = 0; b < kBins; ++b)
                        bins[b] += t[lane * (kBins + 1) + b];
                std::fill_n(t, size, 0u);
            }
            find_cuts(bins.data(), count, mn, mx, k, lo, hi);
        }
    }
    if (hi == lo)
        hi = static_cast<float>(static_cast<double>(lo) + hi / 100.0);
    if (mx == mn)
        mx = static_cast<float>(static_cast<double>(mn) + mx / 100.0);
    *cut_low = lo;
    *cut_high = hi;
    *minimum = mn;
    *maximum = mx;
}

uint16_t *xplot_conv_floatMAP_view(const float *in, int64_t count, double range_low, double range_high,
                                   double undefined, int *histogram, float *used_low, float *used_high,
                                   double stretch_low, double stretch_high, int lowest, int highest,
                                   uint16_t *into)
{
    float lo = static_cast<float>(range_low), hi = static_cast<float>(range_high);
    if (lo == hi) {
        float mn, mx;
        int integer = 0;
        xplot_anal_histMAP(count, in, &lo, &hi, &mn, &mx, &integer, undefined);
    }
    if (histogram)
        std::memset(histogram, 0, sizeof(int) * 256);
    if (static_cast<float>(stretch_low) != static_cast<float>(stretch_high)) {
        lo = static_cast<float>(stretch_low);
        hi = static_cast<float>(stretch_high);
    }
    if (used_low)
        *used_low = lo;
    if (used_high)
        *used_high = hi;
    lowest = std::clamp(lowest, 0, 255);
    highest = std::clamp(highest, 0, 255);
    auto *out = into ? into
                     : static_cast<uint16_t *>(std::malloc(sizeof(uint16_t) * static_cast<size_t>(count > 0 ? count : 1)));
    if (!out)
        return nullptr;
    if (lo == hi || !std::isfinite(lo) || !std::isfinite(hi)) {
        for (int64_t i = 0; i < count; ++i)
            out[i] = 257;
    } else {
        const float f = static_cast<float>(highest - lowest) / (hi - lo);
        const float top = static_cast<float>(std::max(lowest, highest));
        const float bottom = static_cast<float>(std::min(lowest, highest));
        const float first = static_cast<float>(lowest), undef = static_cast<float>(undefined);
        level_numbers(count, in, lo, f, first, bottom, top, undef, out);
        if (histogram)
            for (int64_t i = 0; i < count; ++i)
                if (out[i] != 257)
                    ++histogram[out[i]];
    }
    return out;
}

void *xplot_conv_floatMAP(float **values, int64_t count, double range_low, double range_high, double undefined,
                          int *histogram, float *used_low, float *used_high, double stretch_low,
                          double stretch_high, int lowest, int highest)
{
    uint16_t *out = xplot_conv_floatMAP_view(*values, count, range_low, range_high, undefined, histogram, used_low,
                                             used_high, stretch_low, stretch_high, lowest, highest);
    Ard_free_block(*values);
    *values = reinterpret_cast<float *>(out);
    return out;
}
