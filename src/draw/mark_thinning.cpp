// The mark-thinning map (see mark_thinning.h): the central region of a
// dense curve's points, found from counts by device column and row, and
// the map of that region, which curve drawing fills and reads.
#include "draw/mark_thinning.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "base/sysutil.h"
#include "draw/axis_formula.h"
#include "draw/device.h"
#include "draw/graph.h"

AnalHisto ANALHISTO;

namespace {

constexpr int kBins = 512;

// The device range (lo..hi) of the bins holding the central 96 % of the
// count points; bin b starts at device position b / s + lowest.
void central_bins(const std::vector<long> &bins, long count, double s, int lowest, int *lo, int *hi)
{
    double sum = 0;
    int j = kBins - 1;
    for (int b = 0; b < kBins; ++b) {
        sum += static_cast<double>(bins[b]) / count;
        if (sum > 0.02) {
            j = b > 0 ? b - 1 : 0;
            break;
        }
    }
    sum = 0;
    int k = kBins;
    for (int b = 0; b < kBins; ++b) {
        sum += static_cast<double>(bins[b]) / count;
        if (sum > 0.98) {
            k = b;
            break;
        }
    }
    *lo = static_cast<int>(j / s + lowest);
    *hi = static_cast<int>((k + 1) / s + lowest);
}

}  // namespace

void AnalDataHisto(int curve, const LocalWindow *target)
{
    AnalHisto &h = ANALHISTO;
    Ard_free_block(h.map);
    h.map = nullptr;
    h.present = 0;
    h.marks_drawn = h.marks_skipped = h.beside_rows = 0;

    GraphWindow *g = GRWIN;
    if (!Ard_valid_slot(curve) || !target || !g->marker_on[curve]) return;
    const CurveData &cd = g->curves[curve];
    const int n = std::min(cd.drawn, cd.held);
    if (n < kThinningPoints || !cd.X || !cd.Y) return;
    const int step = std::max(g->point_step[curve], 2);

    AxisSettings &ax = g->axis[AXIS_X];
    AxisSettings &ay = g->axis[AXIS_Y];
    const float lx = std::min(target->low_x, target->high_x), hx = std::max(target->low_x, target->high_x);
    const float ly = std::min(target->low_y, target->high_y), hy = std::max(target->low_y, target->high_y);
    const float plx = std::min(target->ps_low_x, target->ps_high_x), phx = std::max(target->ps_low_x, target->ps_high_x);
    const float ply = std::min(target->ps_low_y, target->ps_high_y), phy = std::max(target->ps_low_y, target->ps_high_y);

    // Calls f(device x, device y) for every step-th point that takes part.
    const bool convert_x = ax.type == AXIS_LOG || ax.type == AXIS_FORMULA;
    const bool convert_y = ay.type == AXIS_LOG || ay.type == AXIS_FORMULA;
    const bool limit_x = ax.type == AXIS_FORMULA, limit_y = ay.type == AXIS_FORMULA;
    const int left = target->left, top = target->top;
    // f gives false to end the walk early. Linear axes (the common case)
    // have a loop of their own, without the tests for the others.
    auto walk_points = [&](auto linear, auto &&f) {
        for (int i = 0; i < n; i += step) {
            const float x = cd.X[i], y = cd.Y[i];
            if (x == ARD_MISSING || y == ARD_MISSING) continue;
            float px = x, py = y;
            if constexpr (!decltype(linear)::value) {
                if (limit_x && (x < lx || x > hx)) continue;
                if (limit_y && (y < ly || y > hy)) continue;
                if (convert_x)
                    xplot_convert_1(0, ax.type, x, y, &px, ax.formula);
                if (convert_y)
                    xplot_convert_1(1, ay.type, x, y, &py, ay.formula);
            }
            if (px < plx || px > phx || py < ply || py > phy) continue;
            if (!f(plot_to_device_x(target, px), plot_to_device_y(target, py)))
                return;
        }
    };
    const bool linear = !convert_x && !convert_y && !limit_x && !limit_y;
    auto each_point = [&](auto &&f) {
        if (linear)
            walk_points(std::true_type{}, f);
        else
            walk_points(std::false_type{}, f);
    };

    // The points are counted by device column and row of the plot area,
    // which also gives their extent, so that the bins below are filled from
    // those counts instead of a second pass over the points. When one falls
    // beside the area, the extent and the bins come from passes over the
    // points after all.
    const long cols = static_cast<long>(target->right) - target->left + 1;
    const long lines = static_cast<long>(target->bottom) - target->top + 1;
    bool by_pixel = cols > 0 && lines > 0 && cols <= (1L << 24) && lines <= (1L << 24);
    // A column or row counts at most the curve's points (an int).
    std::vector<int32_t> per_x(by_pixel ? cols : 0), per_y(by_pixel ? lines : 0);
    long count = 0;
    int min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    if (by_pixel) {
        int32_t *const px = per_x.data(), *const py = per_y.data();
        each_point([&](int dx, int dy) {
            const long cx = static_cast<long>(dx) - left, cy = static_cast<long>(dy) - top;
            if (cx < 0 || cx >= cols || cy < 0 || cy >= lines) {
                by_pixel = false;
                return false;
            }
            ++px[cx];
            ++py[cy];
            ++count;
            return true;
        });
        if (by_pixel && count > 0) {
            long first = 0, last = cols - 1;
            while (per_x[first] == 0) ++first;
            while (per_x[last] == 0) --last;
            min_x = static_cast<int>(left + first), max_x = static_cast<int>(left + last);
            first = 0, last = lines - 1;
            while (per_y[first] == 0) ++first;
            while (per_y[last] == 0) --last;
            min_y = static_cast<int>(top + first), max_y = static_cast<int>(top + last);
        }
    }
    if (!by_pixel) {
        count = 0;
        each_point([&](int dx, int dy) {
            if (count == 0) {
                min_x = max_x = dx;
                min_y = max_y = dy;
            } else {
                min_x = std::min(min_x, dx), max_x = std::max(max_x, dx);
                min_y = std::min(min_y, dy), max_y = std::max(max_y, dy);
            }
            ++count;
            return true;
        });
    }
    if (count < kThinningPoints) return;

    std::vector<long> bx(kBins), by(kBins);
    const double sx = kBins / (static_cast<double>(max_x) - min_x + 1);
    const double sy = kBins / (static_cast<double>(max_y) - min_y + 1);
    if (by_pixel) {
        for (int v = min_x; v <= max_x; ++v)
            bx[std::min(kBins - 1, static_cast<int>((v - min_x) * sx))] += per_x[v - target->left];
        for (int v = min_y; v <= max_y; ++v)
            by[std::min(kBins - 1, static_cast<int>((v - min_y) * sy))] += per_y[v - target->top];
    } else {
        each_point([&](int dx, int dy) {
            ++bx[std::min(kBins - 1, static_cast<int>((dx - min_x) * sx))];
            ++by[std::min(kBins - 1, static_cast<int>((dy - min_y) * sy))];
            return true;
        });
    }

    central_bins(bx, count, sx, min_x, &h.low_x, &h.high_x);
    central_bins(by, count, sy, min_y, &h.low_y, &h.high_y);

    const int row_bits = 8 * ((h.high_x - h.low_x + 1) / 8) + 16;
    const int rows = h.high_y - h.low_y + 2 > 7 ? h.high_y - h.low_y + 2 : 16;
    h.map = static_cast<uint8_t *>(Ard_alloc_block(thinning_map_bytes(row_bits, rows)));
    if (!h.map) return;
    h.row_bits = row_bits;
    h.rows = rows;
    h.present = 1;
}
