// Contour levels and overlays as curves of the current window, the quick
// contour drawings and the contour entries of the command language (see
// contour_draw.h). Owns SMOOTH.
#include "surface/contour_draw.h"

#include "base/message.h"
#include "draw/contour_labels.h"
#include "draw/graph.h"
#include "draw/label_format.h"
#include "draw/masks.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "model/bezier.h"
#include "model/surface_sets.h"
#include "surface/contours.h"
#include "surface/level_lists.h"
#include "surface/surface_view.h"
#include "surface/triangulate.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Data takes one path into a window: a free slot is found, the unit coordinates of the set at
// setpointer are mapped into a new pair of malloc'd arrays, and adopt_data receives the pair for
// that slot. Level curves get their points from computecontours through the traced arrays of the
// set's SurfaceData, which are emptied once drawn; overlays read the outline, point and triangle
// arrays and leave them as they are. A geometry change runs in a fixed order: Ard_apply_geometry
// updates the set and reports what changed, the view is rebuilt if needed, then
// Ard_geometry_limits brings the window's limits into line.
int SMOOTH = 0;

namespace {

// A point whose x and y both equal this value ends one line and starts another within the same
// pair of arrays. It is compared exactly, which works because -8421 has an exact float
// representation.
constexpr float kPenUp = -8421.0f;

// setpointer is -1 when no set is in use, so this test comes before an index into Tria or Gfx.
bool have_set() { return setpointer >= 0 && setpointer < ARD_MAXSETS; }

// A free curve slot of the current window, or -1: a full table is
// reported once until a slot is found again.
int free_slot()
{
    static bool reported = false;
    const int slot = find_plot_stack();
    if (slot < 0) {
        if (!reported)
            Plot_message("No more plot stack space: contour curves are not drawn");
        reported = true;
        return -1;
    }
    reported = false;
    return slot;
}

// Linear map from unit coordinates to the set's displayed limits: with xmin 10 and xmax 30, u =
// 0.25 gives 10 + 0.25 * 20 = 15. Width and height are formed in double, so two close float limits
// lose nothing before the final rounding. The limits are copied on construction, so a later change
// of the set does not reach an existing Mapper.
struct Mapper {
    double x0, sx, y0, sy;
    explicit Mapper(const ContourSet &c)
        : x0(c.xmin), sx(static_cast<double>(c.xmax) - c.xmin), y0(c.ymin), sy(static_cast<double>(c.ymax) - c.ymin)
    {
    }
    float x(float u) const { return Ard_to_float(x0 + u * sx); }
    float y(float v) const { return Ard_to_float(y0 + v * sy); }
};

// Stores the points as a type-2 overlay curve in the given styles and
// records it as overlay k of the window.
void store_overlay(int slot, float *X, float *Y, int n, int k, int color, int line_on, int width, int marker_on,
                   int marker)
{
    const int w = windownum;
    xplot_color(w, slot, color);
    xplot_barflag(w, slot, 0);
    xplot_barhist(w, slot, 0);
    xplot_line(w, slot, line_on, 0, width);
    xplot_marker(w, slot, marker_on, marker, 1);
    xplot_linestyle(w, slot, 0);
    // X and Y are handed over here; neither this function nor its callers use or free them
    // afterwards.
    adopt_data(w, X, Y, n, slot, 2);
    // Index k is 0 for the outline, 2 for the points and 3 for the triangles; 1 is the surface
    // image, which has a flag but gets no curve here. The update call takes all four pairs at
    // once, so the unchanged ones are passed along too.
    ContourAddings &a = contour_adding[w];
    a.flags[k] = 1;
    a.curves[k] = slot;
    xplot_updatecontouraddings(w, a.flags[0], a.flags[1], a.flags[2], a.flags[3], a.curves[0], a.curves[1],
                               a.curves[2], a.curves[3]);
}

// Either both arrays exist or neither does: after a failure the one that was obtained is freed,
// and freeing null does nothing. A count of 0 still asks for one element, because malloc(0) may
// return null and would look like exhausted memory.
bool alloc_pair(float **X, float **Y, int64_t n)
{
    *X = static_cast<float *>(std::malloc(sizeof(float) * static_cast<size_t>(n > 0 ? n : 1)));
    *Y = static_cast<float *>(std::malloc(sizeof(float) * static_cast<size_t>(n > 0 ? n : 1)));
    if (*X && *Y)
        return true;
    std::free(*X);
    std::free(*Y);
    return false;
}

// Overlays drawn without the window redraw (AddObjects redraws once).
bool send_region()
{
    if (!have_set())
        return false;
    const SurfaceData &t = Tria[setpointer];
    if (!t.outline_x || !t.outline_y || t.outline_count <= 0)
        return false;
    const int slot = free_slot();
    float *X, *Y;
    if (slot < 0 || !alloc_pair(&X, &Y, t.outline_count))
        return false;
    const Mapper m(Gfx[setpointer]);
    for (int i = 0; i < t.outline_count; ++i) {
        // The marker is copied unmapped. Sent through the Mapper it would become an ordinary
        // position, and separate parts of the outline would be joined by a line.
        const bool pen = t.outline_x[i] == kPenUp && t.outline_y[i] == kPenUp;
        X[i] = pen ? kPenUp : m.x(t.outline_x[i]);
        Y[i] = pen ? kPenUp : m.y(t.outline_y[i]);
    }
    store_overlay(slot, X, Y, t.outline_count, 0, 2, 1, 4, 0, 0);
    return true;
}

bool send_dots()
{
    if (!have_set())
        return false;
    const SurfaceData &t = Tria[setpointer];
    if (!t.x || !t.y || t.point_count <= 0)
        return false;
    const int slot = free_slot();
    float *X, *Y;
    if (slot < 0 || !alloc_pair(&X, &Y, t.point_count))
        return false;
    const Mapper m(Gfx[setpointer]);
    for (int i = 0; i < t.point_count; ++i) {
        X[i] = m.x(t.x[i]);
        Y[i] = m.y(t.y[i]);
    }
    store_overlay(slot, X, Y, t.point_count, 2, 0, 0, 1, 1, 14);
    return true;
}

bool send_triangles()
{
    if (!have_set())
        return false;
    const SurfaceData &t = Tria[setpointer];
    const SetTriangles tri(t);
    if (tri.count() <= 0 || !t.x || !t.y)
        return false;
    const int slot = free_slot();
    float *X, *Y;
    // Each kept triangle takes five points: its three corners, the first corner again and a
    // pen-up. Two kept triangles thus give n = 10. The array is sized for the full triangle count,
    // so skipped triangles just leave its end unused, and 5LL makes the product 64-bit.
    if (slot < 0 || !alloc_pair(&X, &Y, 5LL * t.triangle_count))
        return false;
    const Mapper m(Gfx[setpointer]);
    int n = 0;
    for (int i = 0; i < tri.count(); ++i) {
        // A set bit in the excluded mask leaves the triangle out; without a mask no triangle is
        // left out this way.
        if (t.excluded && bitread(i, t.excluded))
            continue;
        int32_t c[3];
        tri.vertices(i, c);
        // The corner numbers index t.x and t.y below, so a triangle with one outside
        // 0..point_count - 1 is skipped whole.
        if (c[0] < 0 || c[1] < 0 || c[2] < 0 || c[0] >= t.point_count || c[1] >= t.point_count ||
            c[2] >= t.point_count)
            continue;
        for (int k : {0, 1, 2, 0}) {
            X[n] = m.x(t.x[c[k]]);
            Y[n] = m.y(t.y[c[k]]);
            ++n;
        }
        // Without this separator the next triangle would be joined to the closing corner of this
        // one.
        X[n] = Y[n] = kPenUp;
        ++n;
    }
    store_overlay(slot, X, Y, n, 3, 4, 1, 2, 0, 0);
    return true;
}

// Appends a single level to the current set: its index, or -1 when the
// set is full (reported once a run).
int append_level(double value, int color, int line, int mark, int label)
{
    static bool reported = false;
    ContourSet &c = Gfx[setpointer];
    if (c.nlevels < 0)
        c.nlevels = 0;
    if (c.nlevels >= ARD_MAXLEVELS) {
        if (!reported)
            std::printf("\nDrawContour: the contour set holds %d levels already: no more levels\n",
                        ARD_MAXLEVELS);
        reported = true;
        return -1;
    }
    // A single level is stored as a range with equal ends: 2.5 gives from 2.5, to 2.5 and step 1.
    // The curve entry starts at -1, meaning no curve, until Contour_Draw_data writes a slot into
    // it.
    const int i = c.nlevels++;
    const float v = Ard_to_float(value);
    c.levels[i] = {v, v, 1.0f, color, line, mark, label};
    c.level_curves[i] = -1;
    return i;
}

// computecontours leaves its lines in the traced arrays of the surface, and Contour_Draw_data
// takes them from there. The address of the level's own curve entry is passed, so the slot is
// recorded beside the level. A level that crosses nothing stays in the set with curve -1.
void trace_and_draw(int i)
{
    ContourSet &c = Gfx[setpointer];
    const ContourLevel &l = c.levels[i];
    computecontours(Tria[setpointer], l.from, l.to, l.step);
    if (Tria[setpointer].traced_count > 0)
        Contour_Draw_data(Tria[setpointer], l.color, l.line, l.mark, l.label, &c.level_curves[i]);
}

}  // namespace

void Contour_Draw_data(SurfaceData &t, int color, int line, int mark, int label, int *curve)
{
    if (!have_set() || t.traced_count < 2 || !t.traced_x || !t.traced_y)
        return;
    const int slot = free_slot();
    if (slot < 0)
        return;
    *curve = slot;
    const int w = windownum;
    contour_load_labels(t, slot, label);
    Update_curve_settings(color, line, mark, label, slot);
    float *X, *Y;
    int n = t.traced_count;
    if (!alloc_pair(&X, &Y, n))
        return;
    const ContourSet &c = Gfx[setpointer];
    const Mapper m(c);
    for (int i = 0; i < n; ++i) {
        const bool pen = t.traced_x[i] == kPenUp && t.traced_y[i] == kPenUp;
        X[i] = pen ? kPenUp : m.x(t.traced_x[i]);
        Y[i] = pen ? kPenUp : m.y(t.traced_y[i]);
    }
    // Smoothing works on the mapped points, not on unit coordinates. It gets the arrays and the
    // count by address, so the values it leaves there are the ones adopted below.
    if (SMOOTH == 1)
        Contour_smooth_curves(&X, &Y, &n);
    adopt_data(w, X, Y, n, slot, 1);
    // The traced points are used up by this call. With null pointers and a count of 0, a second
    // call returns at the first test instead of storing the same lines twice.
    std::free(t.traced_x);
    std::free(t.traced_y);
    t.traced_x = t.traced_y = nullptr;
    t.traced_count = 0;
    // The window takes the same limits the points were mapped with, so the curve and the axes
    // agree.
    xplot_limit(w, c.xmin, c.xmax, c.ymin, c.ymax);
}

void Plot_contoursendregion()
{
    if (send_region())
        xplot_redrawindow(windownum);
}

void Plot_contoursenddots()
{
    if (send_dots())
        xplot_redrawindow(windownum);
}

void Plot_contoursendtriangles()
{
    if (send_triangles())
        xplot_redrawindow(windownum);
}

void contour_draw_addings()
{
    if (!have_set() || !Tria[setpointer].in_use)
        return;
    const int w = windownum;
    ContourAddings &a = contour_adding[w];
    if (a.flags[0])
        send_region();
    if (a.flags[1])
        xplot_do_mapping(w, 1);
    if (a.flags[2])
        send_dots();
    if (a.flags[3])
        send_triangles();
    // This is needed when only the image flag is set: no overlay has then been stored, so
    // store_overlay has not passed the choice on.
    xplot_updatecontouraddings(w, a.flags[0], a.flags[1], a.flags[2], a.flags[3], a.curves[0], a.curves[1],
                               a.curves[2], a.curves[3]);
    xplot_redrawindow(w);
}

void Ard_clear_window_overlays(int w)
{
    if (!Ard_valid_window(w) || w >= 12)
        return;
    // Only the record is reset. No curve is cleared here, so a caller that wants the old overlay
    // curves gone must remove them itself.
    contour_adding[w] = ContourAddings{{0, 0, 0, 0}, {-1, -1, -1, -1}};
    xplot_updatecontouraddings(w, 0, 0, 0, 0, -1, -1, -1, -1);
}

void contour_draw_addings_params(int draw_mode, double distance, int background, double xmin, double xmax,
                                 double ymin, double ymax, double xsampling, double ysampling, int nearest)
{
    if (!have_set())
        return;
    const int w = windownum;
    GraphWindow &g = GRAPH[w];
    g.clabels_drawn = draw_mode;
    g.clabels_chosen = 1;
    g.clabel_scale = Ard_to_float(distance);
    g.clabel_background = background;
    SurfaceData &t = Tria[setpointer];
    ContourSet &c = Gfx[setpointer];
    // The limits go into both the surface and the set, whereas Ard_apply_geometry changes only the
    // set. The zoom factors computed there later are therefore relative to the limits given here.
    t.xmin = c.xmin = Ard_to_float(xmin);
    t.xmax = c.xmax = Ard_to_float(xmax);
    t.ymin = c.ymin = Ard_to_float(ymin);
    t.ymax = c.ymax = Ard_to_float(ymax);
    g.contour_xsampling = Ard_to_float(xsampling);
    g.contour_ysampling = Ard_to_float(ysampling);
    xplot_limit_map(w, c.xmin, c.xmax, c.ymin, c.ymax);
    xplot_limit(w, c.xmin, c.xmax, c.ymin, c.ymax);
    Plot_resizesurfaceview(0);
    xplot_do_nearpix(w, nearest);
    xplot_redrawindow(w);
}

void contour_draw_addings_defin(int draw_mode, int smooth, double distance, int background, double size,
                                const char *format)
{
    const int w = windownum;
    if (!Ard_valid_window(w))
        return;
    GraphWindow &g = GRAPH[w];
    g.clabels_drawn = draw_mode;
    g.clabels_chosen = 1;
    g.clabel_scale = Ard_to_float(distance);
    g.clabel_background = background;
    xplot_clabel_format(w, format && Format_valid(format) ? format : "%.3g");
    g.clabel_height = Ard_to_float(size);
    // This acts on level curves stored from now on; existing curves keep their points.
    SMOOTH = smooth;
}

GeometryChange Ard_apply_geometry(double distance, double ratio, double xmin, double xmax, double ymin, double ymax,
                                  int nearest)
{
    // Zero-initialised, so without a current set the caller reads that neither view nor limits
    // changed.
    GeometryChange out{};
    if (!have_set())
        return out;
    const int s = setpointer, w = windownum;
    SurfaceData &t = Tria[s];
    ContourSet &c = Gfx[s];
    if (nearest != NEAR_PIXEL[s]) {
        NEAR_PIXEL[s] = nearest;
        xplot_do_nearpix(w, nearest);
        xplot_force_mapping(w);
        out.view = true;
    }
    // Saved before the limits are touched, because the test further down compares the old zoom
    // ratio with the new one.
    const float old_xzoom = c.xzoom, old_yzoom = c.yzoom;
    out.px0 = c.xmin;
    out.px1 = c.xmax;
    out.py0 = c.ymin;
    out.py1 = c.ymax;
    const double x0 = xmin == -8421 ? c.xmin : xmin, x1 = xmax == -8421 ? c.xmax : xmax;
    if (x1 > x0) {
        // The stored limits are floats, so the new values are rounded before comparing. Entering
        // 0.1 again would otherwise count as a change, since 0.1 as a double differs from 0.1 as a
        // float.
        if (Ard_to_float(x0) != c.xmin || Ard_to_float(x1) != c.xmax)
            out.limits = true;
        c.xmin = Ard_to_float(x0);
        c.xmax = Ard_to_float(x1);
        // Zoom is the displayed width over the surface's full width: 25..75 shown of 0..100 gives
        // 0.5. A surface of zero width keeps its old factor, which avoids a division by zero.
        const double range = static_cast<double>(t.xmax) - t.xmin;
        if (range != 0)
            c.xzoom = Ard_to_float((x1 - x0) / range);
    }
    const double y0 = ymin == -8421 ? c.ymin : ymin, y1 = ymax == -8421 ? c.ymax : ymax;
    if (y1 > y0) {
        if (Ard_to_float(y0) != c.ymin || Ard_to_float(y1) != c.ymax)
            out.limits = true;
        c.ymin = Ard_to_float(y0);
        c.ymax = Ard_to_float(y1);
        const double range = static_cast<double>(t.ymax) - t.ymin;
        if (range != 0)
            c.yzoom = Ard_to_float((y1 - y0) / range);
    }
    if (distance < 0)
        distance = t.regdist;
    if (ratio < 0)
        ratio = t.aspect;
    // Only a change in proportion asks for a new view. Going from 1 and 1 to 0.5 and 0.5 leaves
    // the ratio at 1, while 0.5 and 1 changes it.
    if (old_yzoom != 0 && c.yzoom != 0 && old_xzoom / old_yzoom != c.xzoom / c.yzoom)
        out.view = true;
    if (Ard_to_float(ratio) != t.aspect) {
        t.aspect = Ard_to_float(ratio);
        out.view = true;
    }
    if (Ard_to_float(distance) != t.regdist) {
        t.regdist = Ard_to_float(distance);
        // The outline depends on the distance factor in these modes; a count of 0 marks it as
        // absent, and send_region then draws nothing. In mode 0 the factor is merely stored.
        if (c.mode != 0) {
            out.view = true;
            t.outline_count = 0;
            xplot_update_regdist(w, distance);
        }
    }
    return out;
}

// Reads Gfx[setpointer] without a test, so the caller must have checked that there is a current
// set.
bool Ard_geometry_limits(const GeometryChange &change)
{
    const ContourSet &c = Gfx[setpointer];
    const int w = windownum;
    bool limits = change.limits;
    if (limits && c.nlevels > 0)
        xplot_expand_plots(w, change.px0, change.px1, change.py0, change.py1, c.xmin, c.xmax, c.ymin, c.ymax, 1);
    // The window can differ from the set even if the set's limits did not move, for instance after
    // a zoom of the window alone; that counts as a change too.
    if (!xplot_limit_equal(w, c.xmin, c.xmax, c.ymin, c.ymax))
        limits = true;
    if (limits && c.nlevels == 0) {
        xplot_limit_map(w, c.xmin, c.xmax, c.ymin, c.ymax);
        xplot_limit(w, c.xmin, c.xmax, c.ymin, c.ymax);
    }
    return limits;
}

void contour_draw_addings_geometry(double distance, double ratio, double xmin, double xmax, double ymin,
                                   double ymax, int nearest)
{
    if (!have_set())
        return;
    const GeometryChange change = Ard_apply_geometry(distance, ratio, xmin, xmax, ymin, ymax, nearest);
    if (change.view)
        Plot_resizesurfaceview(0);
    Ard_geometry_limits(change);
    xplot_redrawindow(windownum);
}

void draw_isocontours()
{
    if (!have_set())
        return;
    ContourSet &c = Gfx[setpointer];
    // Nine steps give ten levels with both ends included: a range of 0..18 has step 2 and levels
    // 0, 2, ... 18.
    const float step = (c.zmax - c.zmin) / 9.0f;
    for (int i = 0; i < 10; ++i) {
        const float v = c.zmin + static_cast<float>(i) * step;
        const int k = append_level(v, i, 0, 0, 0);
        // Once the set is full, further levels would be refused as well, so the loop ends; those
        // already drawn stay.
        if (k < 0)
            break;
        trace_and_draw(k);
    }
    xplot_updatecontourGfx(windownum, c);
    xplot_redrawindow(windownum);
}

void draw_isocont(double value, int color, int line, int mark, int label)
{
    if (!have_set())
        return;
    const int k = append_level(value, color, line, mark, label);
    if (k >= 0)
        trace_and_draw(k);
    Plot_resizesurfaceview(0);
    xplot_updatecontourGfx(windownum, Gfx[setpointer]);
    xplot_redrawindow(windownum);
}
