// Curve drawing of the current window: the run buffer of device segments,
// clipping to the plot area, marks (with the thinning map of dense
// curves), error-bar lines, histogram bars and vector arrow heads.
#include "draw/curves.h"

#include "draw/annot_geometry.h"
#include "draw/axis_formula.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/mark_thinning.h"
#include "draw/setters.h"
#include "draw/windows.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

// The style of the curve being drawn, as the device calls take it.
struct Pen {
    int width, line_style, color, join;
    int mark_on, mark_type, mark_size;
};

Pen pen_of(const GraphWindow &g, int c)
{
    return {g.line_width[c], g.line_style[c], g.color[c], g.smooth_line,
            g.marker_on[c], g.marker_type[c], g.marker_size[c]};
}

void send_segments(LocalWindow *T, int n, const int *segs, const Pen &p)
{
    T->dev.seg(T->dev.user, n, segs, p.width, SEG_DATA, p.line_style, p.color, p.join);
}

// A mark of the curve; mark type 1 is the plain solid dot.
void draw_mark(LocalWindow *T, int x, int y, const Pen &p)
{
    if (p.mark_type == 1)
        T->dev.dot(T->dev.user, x, y, DOT_SOLID, 0, p.color, p.mark_size);
    else
        T->dev.dot(T->dev.user, x, y, DOT_MARK, p.mark_type, p.color, p.mark_size);
}

bool undefined_point(const CurveData &d, int i)
{
    return d.X[i] == ARD_MISSING && d.Y[i] == ARD_MISSING;
}

// Data point -> plot space of both axes (only logarithmic and formula axes
// change the value).
void to_plot_space(GraphWindow &g, float x, float y, float *px, float *py)
{
    *px = x;
    *py = y;
    const int xtype = g.axis[AXIS_X].type, ytype = g.axis[AXIS_Y].type;
    if (xtype == AXIS_LOG || xtype == AXIS_FORMULA)
        xplot_convert_1(0, xtype, x, y, px, g.axis[AXIS_X].formula);
    if (ytype == AXIS_LOG || ytype == AXIS_FORMULA)
        xplot_convert_1(1, ytype, x, y, py, g.axis[AXIS_Y].formula);
}

bool inside_plot_space(const LocalWindow *T, float x, float y)
{
    return x >= T->ps_low_x && x <= T->ps_high_x && y >= T->ps_low_y && y <= T->ps_high_y;
}

int outcode(const LocalWindow *T, float x, float y)
{
    int code = x < T->ps_low_x ? 1 : (x > T->ps_high_x ? 2 : 0);
    code |= y < T->ps_low_y ? 4 : (y > T->ps_high_y ? 8 : 0);
    return code;
}

// Cohen-Sutherland: moves the outside ends of P-Q onto the plot-space
// rectangle; false when the segment lies wholly outside it.
bool clip_segment(const LocalWindow *T, float &px, float &py, float &qx, float &qy)
{
    int cp = outcode(T, px, py), cq = outcode(T, qx, qy);
    for (int round = 0; cp | cq; ++round) {
        if (cp & cq)
            return false;
        if (round == 16) {   // rounding kept a point a hair outside: put it on the border
            px = std::clamp(px, T->ps_low_x, T->ps_high_x);
            qx = std::clamp(qx, T->ps_low_x, T->ps_high_x);
            py = std::clamp(py, T->ps_low_y, T->ps_high_y);
            qy = std::clamp(qy, T->ps_low_y, T->ps_high_y);
            return true;
        }
        const bool first = cp != 0;
        const int code = first ? cp : cq;
        float &mx = first ? px : qx, &my = first ? py : qy;
        const float ox = first ? qx : px, oy = first ? qy : py;
        if (code & 1) {
            my = my + (oy - my) * (T->ps_low_x - mx) / (ox - mx);
            mx = T->ps_low_x;
        } else if (code & 2) {
            my = my + (oy - my) * (T->ps_high_x - mx) / (ox - mx);
            mx = T->ps_high_x;
        } else if (code & 4) {
            mx = mx + (ox - mx) * (T->ps_low_y - my) / (oy - my);
            my = T->ps_low_y;
        } else {
            mx = mx + (ox - mx) * (T->ps_high_y - my) / (oy - my);
            my = T->ps_high_y;
        }
        (first ? cp : cq) = outcode(T, mx, my);
    }
    return true;
}

// Clamps the ends p (low) and q (high) of an error bar that crosses a
// limit onto it: 2 when p moved, 1 when q moved, 3 when both did.
int clamp_bar(float &p, float &q, float lo, float hi)
{
    int code = 0;
    if (lo > p && q > lo) {
        p = lo;
        code = 2;
    }
    if (q > hi && hi > p) {
        q = hi;
        code += 1;
    }
    return code;
}

// Working state of one curve: the run being buffered and the histogram.
struct Run {
    int *buf = nullptr;
    int capacity = 0;       // segments a run holds before it is flushed
    int count = 0;          // buffered segments
    int last_index = 0;     // first point of the last buffered segment
    int marked = -1;        // buffer index of the last segment with its marks,
    int barred = -1;        // its error-bar line,
    int histo = -1;         // its histogram bar

    int *last() { return buf + 4 * (count - 1); }
    void reset()
    {
        count = 0;
        last_index = 0;
        marked = barred = histo = -1;
    }
};

struct Histogram {
    bool drawn = false;     // at least one bar of the curve drawn
    int left = 0;           // running left edge, device units
    int base = 0;           // base line, device units
    int top = 0;            // height of the last bar
    float last_q = 0;       // plot-space end of the last bar's segment
    float last_dx = 0;      // its spacing
};

// The segment store of the runs, shared by the curves of one drawing. It
// grows with the longest run met (up to the run capacity) instead of being
// sized for the largest curve up front, so a plain line of ten million
// points needs only a fixed window (see DrawData), and so do marks without
// a line; a marked line needs what its runs hold. One spare segment stays
// free past the room asked for, for the closing mark of a single point.
class SegmentStore {
public:
    int *data() { return buf_.get(); }
    int room() const { return room_; }
    // Room for at least `segments` segments (keeping what is stored);
    // false when memory ran out.
    bool reserve(int segments)
    {
        if (segments <= room_)
            return true;
        const size_t want = static_cast<size_t>(segments) + 1;
        std::unique_ptr<int[]> grown(new (std::nothrow) int[4 * want]);
        if (!grown)
            return false;
        if (room_ > 0)
            std::copy(buf_.get(), buf_.get() + 4 * static_cast<size_t>(room_), grown.get());
        buf_ = std::move(grown);
        room_ = segments;
        return true;
    }

private:
    std::unique_ptr<int[]> buf_;
    int room_ = 0;
};

// One bar of a histogram of style 1, 2 or 3 for the last buffered segment,
// whose clipped plot-space ends are (px, .) and (qx, .).
void histogram_bar(LocalWindow *T, Run &run, Histogram &h, int style, float px, float qx,
                   const Pen &pen)
{
    const float dx = qx - px;
    const float gap = 0.05f * dx;
    float left = px - dx / 2;
    float right = left + dx;
    const int ys = run.last()[1], ye = run.last()[3];
    if (run.count == 1) {
        h.base = T->bottom;
        if (left >= T->ps_low_x) {
            if (style == 3)
                left += gap;
            h.left = plot_to_device_x(T, left);
            const int edge[4] = {h.left, h.base, h.left, ys};
            send_segments(T, 1, edge, pen);
        } else {
            h.left = T->left;
        }
    }
    if (style == 3)
        right -= gap;
    const int R = plot_to_device_x(T, right);
    const int L = h.left;
    if (style == 1) {
        const int s[8] = {L, ys, R, ys, R, ys, R, ye};
        send_segments(T, 2, s, pen);
        h.left = R;
    } else if (style == 2) {
        const int s[12] = {L, ys, R, ys, R, ys, R, h.base, R, h.base, R, ye};
        send_segments(T, 3, s, pen);
        h.left = R;
    } else {
        right += 2 * gap;
        const int R2 = plot_to_device_x(T, right);
        const int s[12] = {L, ys, R, ys, R, ys, R, h.base, R2, h.base, R2, ye};
        send_segments(T, 3, s, pen);
        h.left = R2;
    }
    h.drawn = true;
    h.top = ye;
    h.last_q = qx;
    h.last_dx = dx;
}

// The top and right edge closing the last bar of a histogram.
void histogram_close(LocalWindow *T, const Histogram &h, const Pen &pen)
{
    if (!h.drawn)
        return;
    const float edge = h.last_q + h.last_dx / 2;
    if (edge <= T->ps_high_x) {
        const int R = plot_to_device_x(T, edge);
        const int s[8] = {h.left, h.top, R, h.top, R, h.top, R, h.base};
        send_segments(T, 2, s, pen);
    } else {
        const int s[4] = {h.left, h.top, T->right, h.top};
        send_segments(T, 1, s, pen);
    }
}

}  // namespace

int is3dtype(int type) { return type == CURVE_DATA3D || type == CURVE_VECTOR3D ? 1 : 0; }

float bar_test_value(double value, double exponent)
{
    if (value > 0 || value != value)
        return static_cast<float>(value);
    return Ard_to_float(std::pow(10.0, exponent));
}

namespace {

// True when bit j - 1 or bit j + 1 of the map is set: the cells just above
// and below cell j of its column.
inline bool above_or_below(const uint8_t *map, long j)
{
    const long b = (j - 1) >> 3;
    const unsigned v = map[b] | static_cast<unsigned>(map[b + 1]) << 8;
    return ((v >> ((j - 1) & 7)) & 5u) != 0;
}

// AnalTestMem, inline for the curve walk: every mark of a dense curve
// comes through it.
inline int thin_test(AnalHisto &h, int x, int y, int mark)
{
    uint8_t *const map = h.map;
    const int W = h.row_bits, H = h.rows;
    if (!map || x < 0 || x >= W)
        return 1;
    if (y < 0 || y >= H) {
        ++h.beside_rows;
        return 1;
    }
    const long k = thinning_bit(x, y, H), column = thinning_column_bits(H);
    bool taken = ((map[k >> 3] >> (k & 7)) & 1) != 0;
    // The three cells of the rows above and below, in this column and the
    // two beside it; the map's border stands for the cells beyond its edges.
    if (mark != 2 && !taken)
        taken = above_or_below(map, k) || above_or_below(map, k - column) || above_or_below(map, k + column);
    if (taken) {
        ++h.marks_skipped;
        return 0;
    }
    map[k >> 3] = static_cast<uint8_t>(map[k >> 3] | (1u << (k & 7)));
    ++h.marks_drawn;
    return 1;
}

}  // namespace

int AnalTestMem(int x, int y, int mark) { return thin_test(ANALHISTO, x, y, mark); }

void handle_last_mark(LocalWindow *T, int curve, int count, int *segs, int index, int type,
                      double head)
{
    if (count <= 0 && index != 0)
        return;
    GraphWindow &g = *GRWIN;
    const CurveData &d = g.curves[curve];
    const Pen pen = pen_of(g, curve);
    const int points = std::min(d.drawn, d.held);
    if (pen.mark_on && index >= 0 && index < points && d.X && d.Y) {
        float px, py;
        to_plot_space(g, d.X[index], d.Y[index], &px, &py);
        int n = count;
        if (n <= 0) {
            // Nothing buffered: the point itself (a curve of one point).
            const int x = plot_to_device_x(T, px), y = plot_to_device_y(T, py);
            int *s = segs;
            s[0] = s[2] = x;
            s[1] = s[3] = y;
            n = 1;
        }
        if (inside_plot_space(T, px, py))
            draw_mark(T, segs[4 * (n - 1) + 2], segs[4 * (n - 1) + 3], pen);
    }
    if (count <= 0 || g.hist_style[curve] != 0 || g.line_off[curve])
        return;
    const int most = T->dev.max_segments > 0 ? T->dev.max_segments : 1000;
    int done = 0;
    while (count - done > most) {
        send_segments(T, most, segs + 4 * done, pen);
        done += most;
    }
    send_segments(T, count - done, segs + 4 * done, pen);

    if (type == CURVE_VECTOR) {
        const int size = std::max(Ard_device_coord(T->dev.border_pad * head), 5);
        const int tx = segs[2], ty = segs[3];
        int ax = tx, ay = ty, bx = tx, by = ty;
        xplot_draw_arrow(size, size, segs[0], segs[1], tx, ty, &ax, &ay, &bx, &by);
        const int a[4] = {ax, ay, tx, ty};
        const int b[4] = {bx, by, tx, ty};
        send_segments(T, 1, a, pen);
        send_segments(T, 1, b, pen);
    }
}

namespace {

// How one curve is walked, fixed before its points are read.
struct CurvePlan {
    int type = 0;
    long step = 1;          // points from the start of a segment to its end
    long limit = 0;         // steps start before this point
    long start = 0;         // first point (a vector curve's point 0 holds its scale)
    float factor = 0;       // vector length factor
    double head = 0;        // vector arrow-head size
    bool bars = false;      // error bars: points go in pairs
    bool vector = false;
    bool ends = false;      // vectors held as pairs of end points
    int hist = 0;           // histogram style, 0 for none
    // A plain line: no marks, bars, histogram or arrows.
    bool plain = false;
    // Marks without a line: the run's segments are never sent, only its
    // last one counts (its end gets the closing mark).
    bool marks_only = false;
    // The end of one segment is the start of the next: its plot-space and
    // device coordinates are kept for it (not on formula axes, whose
    // clamping takes both ends into account).
    bool reuse = false;
    // Points inside the plot area may skip clipping and conversion.
    bool straight = false;
    // The marks go through the thinning map of a dense flat curve; a 3-D
    // curve's marks are all drawn (the map, when there is one, is another
    // curve's).
    bool thinned = false;
};

CurvePlan plan_curve(const GraphWindow &g, int c, int n, bool three_d, const Pen &pen)
{
    CurvePlan p;
    const CurveData &d = g.curves[c];
    p.type = g.curve_type[c];
    p.bars = !three_d && g.error_bars[c] != 0;
    p.step = std::max(g.point_step[c], 1);
    if (p.bars)
        p.step *= 2;
    p.limit = p.bars ? (n / 2) * 2 - 1 : n - p.step;
    p.vector = p.type == CURVE_VECTOR || p.type == CURVE_VECTOR3D;
    p.ends = p.type == CURVE_VECTOR3D;
    if (p.vector) {
        p.factor = d.X[0];
        p.head = d.Y[0];
        p.step *= 2;
        p.start = 1;
    }
    const int xtype = g.axis[AXIS_X].type, ytype = g.axis[AXIS_Y].type;
    p.hist = three_d ? 0 : g.hist_style[c];
    const bool lone_marks = pen.mark_on && !p.bars && p.hist == 0 && !p.vector;
    p.plain = !pen.mark_on && !p.bars && p.hist == 0 && !p.vector && !g.line_off[c];
    p.marks_only = lone_marks && g.line_off[c];
    p.reuse = !p.bars && !p.vector && xtype != AXIS_FORMULA && ytype != AXIS_FORMULA;
    p.straight = (p.plain || lone_marks) && p.reuse && xtype != AXIS_LOG && ytype != AXIS_LOG;
    p.thinned = !three_d;
    return p;
}

// The end of the last step, kept for the start of the next.
struct KeptEnd {
    long index = -1;        // point it belongs to
    float px = 0, py = 0;   // plot space
    bool device = false;    // x, y hold its device coordinates
    int x = 0, y = 0;
};

// One curve on its way to the device: the run of segments being buffered,
// its histogram and the end kept from the step before.
class CurveWalk {
public:
    CurveWalk(LocalWindow *T, GraphWindow &g, int c, const CurvePlan &plan, SegmentStore &storage, int capacity,
              int batch, int window)
        : T_(T), g_(g), d_(g.curves[c]), c_(c), plan_(plan), pen_(pen_of(g, c)), storage_(storage),
          batch_(batch), window_(window)
    {
        run_.buf = storage.data();
        run_.capacity = capacity;
    }

    void walk();

private:
    void flush();
    void make_room();
    void push_segment(int x1, int y1, int x2, int y2, long i);
    void mark_last(int xc, int yc);
    long follow_straight(long i);
    long first_gap(long i) const;
    bool into_axis_range(float &Px, float &Py, float &Qx, float &Qy) const;
    void draw_step(long i, float Px, float Py, float Qx, float Qy);

    LocalWindow *T_;
    GraphWindow &g_;
    const CurveData &d_;
    const int c_;
    const CurvePlan &plan_;
    const Pen pen_;
    SegmentStore &storage_;
    const int batch_, window_;
    Run run_;
    Histogram histo_;
    KeptEnd kept_;
};

void CurveWalk::flush()
{
    if (run_.count > 0)
        handle_last_mark(T_, c_, run_.count, run_.buf, run_.last_index, plan_.type, plan_.head);
    run_.reset();
}

// Makes room for one more segment of the run: sends the complete batches
// of a plain line, grows the store, or ends the run when it is full (or no
// memory is left for it).
void CurveWalk::make_room()
{
    if (plan_.plain && run_.count >= window_) {
        for (int done = 0; done < run_.count; done += batch_)
            send_segments(T_, batch_, run_.buf + 4 * done, pen_);
        run_.count = 0;
        return;
    }
    if (plan_.marks_only && run_.count >= window_) {
        // Only the last segment is kept, with its marked state.
        std::copy(run_.buf + 4 * (run_.count - 1), run_.buf + 4 * run_.count, run_.buf);
        run_.marked = run_.marked == run_.count - 1 ? 0 : -1;
        run_.count = 1;
        return;
    }
    if (run_.count < storage_.room())
        return;
    if (run_.count == run_.capacity ||
        !storage_.reserve(std::min(run_.capacity, std::max(2 * storage_.room(), 4096)))) {
        flush();
        return;
    }
    run_.buf = storage_.data();
}

// Buffers the device segment (x1, y1)-(x2, y2) that starts at point i.
void CurveWalk::push_segment(int x1, int y1, int x2, int y2, long i)
{
    make_room();
    int *seg = run_.buf + 4 * run_.count;
    seg[0] = x1, seg[1] = y1, seg[2] = x2, seg[3] = y2;
    ++run_.count;
    run_.last_index = static_cast<int>(i);
}

// The marks of the last buffered segment, unless it has them: its start
// (and its end for error bars), except an end cut by the plot area (xc, yc
// as clamp_bar gives them), and unless the thinning map of a dense curve
// has a mark near it.
void CurveWalk::mark_last(int xc, int yc)
{
    run_.marked = run_.count - 1;
    const int *seg = run_.last();
    AnalHisto &h = ANALHISTO;
    const bool thinned = plan_.thinned && h.present &&
                         thin_test(h, seg[0] - h.low_x + 1, seg[1] - h.low_y + 1, pen_.mark_type) == 0;
    if (thinned)
        return;
    const bool cut_first = xc >= 2 || yc >= 2;
    const bool cut_second = (xc & 1) || (yc & 1);
    if (pen_.mark_type == 1 || !cut_first)
        draw_mark(T_, seg[0], seg[1], pen_);
    if (plan_.bars && (pen_.mark_type == 1 || !cut_second))
        draw_mark(T_, seg[2], seg[3], pen_);
}

// A plain line or a marked curve on linear axes whose last point (i) fell
// inside the plot area: the following points that stay inside need neither
// clipping nor conversion to plot space, and each start is the end of the
// segment before. Their marks are made as draw_step makes them. Gives the
// point where the stretch ends (i when it has none).
long CurveWalk::follow_straight(long i)
{
    const long s = plan_.step;
    long j = i;
    int kx = kept_.x, ky = kept_.y;
    // The device positions of the coming points are worked out a block at a
    // time, ahead of the segments and marks they make: in a loop of their
    // own their divisions overlap, where between marks each would wait for
    // the one before. A block ends early where the stretch does (an
    // undefined point, or one outside the plot area); blocks start small
    // and double while the stretch goes on, so that a curve that keeps
    // leaving the plot area works out no position it does not use.
    constexpr long kBlock = 64;
    int block_x[kBlock], block_y[kBlock];
    for (long block = 2; j < plan_.limit; block = std::min(kBlock, 2 * block)) {
        const long count = std::min(block, (plan_.limit - j + s - 1) / s);
        long ready = 0;
        for (long from = j; ready < count; ++ready, from += s) {
            const long q = from + s;
            bool gap = false;
            for (long k = from + 1; k <= q && !gap; ++k)
                gap = undefined_point(d_, k);
            const float Qx = d_.X[q], Qy = d_.Y[q];
            if (gap || !(Qx >= T_->ps_low_x && Qx <= T_->ps_high_x && Qy >= T_->ps_low_y && Qy <= T_->ps_high_y))
                break;
            block_x[ready] = plot_to_device_x(T_, Qx);
            block_y[ready] = plot_to_device_y(T_, Qy);
        }
        for (long t = 0; t < ready; ++t) {
            const int x2 = block_x[t], y2 = block_y[t];
            if (x2 != kx || y2 != ky) {
                push_segment(kx, ky, x2, y2, j);
                if (pen_.mark_on)
                    mark_last(0, 0);
            }
            kx = x2, ky = y2;
            j += s;
        }
        if (ready < count)
            break;
    }
    if (j != i) {
        kept_.index = j;
        kept_.px = d_.X[j];
        kept_.py = d_.Y[j];
        kept_.x = kx;
        kept_.y = ky;
    }
    return j;
}

// The first undefined point after i up to the end of its step; -1 when
// there is none.
long CurveWalk::first_gap(long i) const
{
    for (long k = i + 1; k <= i + plan_.step; ++k)
        if (undefined_point(d_, k))
            return k;
    return -1;
}

// Non-positive values on logarithmic axes go to the low limit; formula
// axes clamp one end into the limits, or drop both (false: the step draws
// nothing).
bool CurveWalk::into_axis_range(float &Px, float &Py, float &Qx, float &Qy) const
{
    const int xtype = g_.axis[AXIS_X].type, ytype = g_.axis[AXIS_Y].type;
    if (xtype == AXIS_LOG) {
        Px = bar_test_value(Px, T_->ps_low_x);
        Qx = bar_test_value(Qx, T_->ps_low_x);
    }
    if (ytype == AXIS_LOG) {
        Py = bar_test_value(Py, T_->ps_low_y);
        Qy = bar_test_value(Qy, T_->ps_low_y);
    }
    auto formula_clamp = [](float &a, float &b, float lo, float hi) {
        const bool out_a = a < lo || a > hi, out_b = b < lo || b > hi;
        if (out_a && out_b)
            return false;
        if (out_a)
            a = a < lo ? lo : hi;
        if (out_b)
            b = b < lo ? lo : hi;
        return true;
    };
    if (xtype == AXIS_FORMULA && !formula_clamp(Px, Qx, T_->low_x, T_->high_x))
        return false;
    if (ytype == AXIS_FORMULA && !formula_clamp(Py, Qy, T_->low_y, T_->high_y))
        return false;
    return true;
}

// The step from point i, (Px, Py) to (Qx, Qy) in data space: its clipped
// segment goes into the run, with its marks, error-bar line and histogram
// bar.
void CurveWalk::draw_step(long i, float Px, float Py, float Qx, float Qy)
{
    const bool bars = plan_.bars, reuse = plan_.reuse;
    float px, py, qx, qy;
    const bool have_p = reuse && kept_.index == i;
    if (have_p) {
        px = kept_.px;
        py = kept_.py;
    } else {
        to_plot_space(g_, Px, Py, &px, &py);
    }
    to_plot_space(g_, Qx, Qy, &qx, &qy);
    const bool p_device = have_p && kept_.device;
    const int kept_x = kept_.x, kept_y = kept_.y;
    if (reuse) {
        kept_.index = i + plan_.step;
        kept_.px = qx;
        kept_.py = qy;
        kept_.device = false;
    }

    // Error bars cut by the plot area lose the cap at the cut end.
    int xc = 0, yc = 0;
    if (bars) {
        xc = clamp_bar(px, qx, T_->ps_low_x, T_->ps_high_x);
        yc = clamp_bar(py, qy, T_->ps_low_y, T_->ps_high_y);
    }

    if (!inside_plot_space(T_, px, py) && !inside_plot_space(T_, qx, qy))
        return;
    bool added = false;   // a segment was buffered by this step
    const int p_code = outcode(T_, px, py);
    const int q_code = outcode(T_, qx, qy);
    if (clip_segment(T_, px, py, qx, qy)) {
        // An end inside the plot space is not moved by the clipping.
        const bool p_kept = p_device && p_code == 0;
        const int x1 = p_kept ? kept_x : plot_to_device_x(T_, px);
        const int y1 = p_kept ? kept_y : plot_to_device_y(T_, py);
        const int x2 = plot_to_device_x(T_, qx), y2 = plot_to_device_y(T_, qy);
        if (reuse && q_code == 0) {
            kept_.device = true;
            kept_.x = x2;
            kept_.y = y2;
        }
        if (x1 != x2 || y1 != y2) {
            push_segment(x1, y1, x2, y2, i);
            added = true;
        }
    }

    const int last = run_.count - 1;
    // A step that stays on one device point adds no mark: the last
    // segment may have come in from outside, and its start is then
    // a point on the edge, not a point of the curve.
    if (pen_.mark_on && p_code == 0 && run_.count > 0 && run_.marked != last && (added || bars))
        mark_last(xc, yc);
    if (bars && run_.count > 0 && run_.barred != last) {
        run_.barred = last;
        const int *seg = run_.last();
        const int bar[4] = {seg[0], seg[1], seg[0], seg[3]};
        send_segments(T_, 1, bar, pen_);
    }
    if (plan_.hist >= 1 && plan_.hist <= 3 && run_.count > 0 && run_.histo != last) {
        run_.histo = last;
        histogram_bar(T_, run_, histo_, plan_.hist, px, qx, pen_);
    }
}

// Walks the curve's points step by step, then closes its histogram and
// sends what its run still holds.
void CurveWalk::walk()
{
    const CurveData &d = d_;
    const long s = plan_.step, limit = plan_.limit;
    long i = plan_.start;
    while (i < limit) {
        float Px, Py, Qx, Qy;
        if (plan_.bars) {
            Px = d.X[i], Py = d.Y[i], Qx = d.X[i + 1], Qy = d.Y[i + 1];
        } else if (plan_.vector) {
            flush();
            if (undefined_point(d, i)) {
                ++i;
                continue;
            }
            Px = d.X[i], Py = d.Y[i];
            Qx = plan_.ends ? d.X[i + 1] : Px + plan_.factor * d.X[i + 1];
            Qy = plan_.ends ? d.Y[i + 1] : Py + plan_.factor * d.Y[i + 1];
        } else {
            if (plan_.straight && kept_.index == i && kept_.device) {
                const long j = follow_straight(i);
                if (j != i) {
                    i = j;
                    continue;
                }
            }
            if (undefined_point(d, i)) {
                if (++i >= limit)
                    break;
                flush();
                continue;
            }
            const long gap = first_gap(i);
            if (gap >= 0) {
                flush();
                i = gap;
                continue;
            }
            Px = d.X[i], Py = d.Y[i], Qx = d.X[i + s], Qy = d.Y[i + s];
        }
        if (into_axis_range(Px, Py, Qx, Qy))
            draw_step(i, Px, Py, Qx, Qy);
        i += s;
    }
    histogram_close(T_, histo_, pen_);
    handle_last_mark(T_, c_, run_.count, run_.buf, static_cast<int>(limit), plan_.type, plan_.head);
}

// The 2-D curves, or (three_d) the grid and face curves of a 3-D view:
// those are already projected, carry no error bars, histograms or arrow
// heads, and a type-5 curve holds its vectors as pairs of end points.
void draw_curves(LocalWindow *T, bool three_d)
{
    if (!T)
        return;
    const int w = windownum;
    GraphWindow &g = *GRWIN;
    const int capacity = std::max(100, get_max_items(w));
    // A plain line (no marks, bars, histogram or arrows) draws nothing while
    // its run is buffered, so whole batches of a long run go to the device
    // as soon as they are complete: the calls are the ones the end of the
    // run would make, since the window is a whole number of batches.
    const int batch = T->dev.max_segments > 0 ? T->dev.max_segments : 1000;
    const int window = std::max(1, (1 << 12) / batch) * batch;
    SegmentStore storage;
    if (!storage.reserve(std::min(capacity, 4096)))
        return;   // no memory for the run buffer: the curves are not drawn

    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        if (is3dtype(g.curve_type[c]) != (three_d ? 1 : 0))
            continue;
        const CurveData &d = g.curves[c];
        const int n = std::min(d.drawn, d.held);
        if (!is_a_curve(c, w) || !d.X || !d.Y || n <= 0)
            continue;
        const CurvePlan plan = plan_curve(g, c, n, three_d, pen_of(g, c));
        if (!three_d)
            AnalDataHisto(c, T);
        CurveWalk(T, g, c, plan, storage, capacity, batch, window).walk();
    }
}

}  // namespace

void DrawData(LocalWindow *T) { draw_curves(T, false); }

void DrawData3D(LocalWindow *T) { draw_curves(T, true); }
