// Graph-state setters and clears of the window records, the slot
// allocator, the surface-image and contour copies and the window move.
#include "draw/setters.h"

#include "base/dup_array.h"
#include "base/exit.h"
#include "base/hooks.h"
#include "base/message.h"
#include "base/shared_block.h"
#include "base/sysutil.h"
#include "draw/colour_scales.h"
#include "draw/contour_labels.h"
#include "draw/defaults.h"
#include "draw/graph_internal.h"
#include "draw/pixel_roles.h"
#include "draw/point_box.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/ticks.h"
#include "model/funct_domain.h"
#include "model/page_patch.h"
#include "model/scale_lists.h"
#include "model/view3d.h"

#include <initializer_list>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// |v| without the overflow of abs(INT_MIN).
int magnitude(int v) { return v >= 0 ? v : (v == INT_MIN ? INT_MAX : -v); }

// The record of window w with slot c, or null when either is out of range.
GraphWindow *slot_window(int w, int c)
{
    return Ard_valid_window(w) && Ard_valid_slot(c) ? &GRAPH[w] : nullptr;
}

GraphWindow *window_record(int w) { return Ard_valid_window(w) ? &GRAPH[w] : nullptr; }

template <typename T>
void free_null(T *&p)
{
    std::free(p);
    p = nullptr;
}

// A limit as xplot_limit stores it: packed D.MMSS on a time or degree axis.
float stored_limit(double v, int axis_type)
{
    float f = Ard_to_float(v);
    if (axis_type == AXIS_TIME || axis_type == AXIS_DEGREES) {
        int whole, minutes, seconds;
        plot_axis_deg(&f, &whole, &minutes, &seconds);
    }
    return f;
}

// Axis title: an empty text is stored as one blank.
void set_axis_title(char (&field)[ARD_TITLE_LEN], const char *text)
{
    Ard_strlcpy(field, text && text[0] ? text : " ");
}

// Empties a curve slot without freeing its arrays (they moved elsewhere or
// were freed by the caller). An entry that is empty already is not written
// again: clear_curve empties every free slot of every record at the start of
// a command file, and the records of windows the run never uses stay
// untouched zero pages.
void forget_curve(GraphWindow &g, int c)
{
    CurveData &d = g.curves[c];
    if (d.X || d.Y || d.held != 0 || d.drawn != 0)
        d = CurveData{};
    g.exist[c] = 0;
    g.shown[c] = 0;
    g.kept_shown[c] = 0;
    g.curve_type[c] = CURVE_NONE;
}

// Image shown, image geometry and surface attached 0, every array pointer
// null (the arrays were freed or moved by the caller).
void forget_mapping(SurfaceMapping &m)
{
    m.shown = 0;
    m.img_width = m.img_height = m.img_left = m.img_top = 0;
    m.attached = 0;
    m.x = m.y = m.z = nullptr;
    m.outline_x = m.outline_y = nullptr;
    m.triangles = m.neighbours = nullptr;
    m.valid = nullptr;
}

// Frees a colour-scale label list.
void free_scale_labels(ColourScaleLabels &l)
{
    if (l.texts) {
        for (int i = 0; i < ARD_SCALE_LABELS; ++i)
            std::free(l.texts[i]);
    }
    free_null(l.texts);
    free_null(l.format);
    free_null(l.values);
    free_null(l.values2);
    l.count = 0;
    l.shown = 0;
}

}  // namespace

void xplot_data_stale(int w)
{
    if (Ard_valid_window(w))
        mainplotwindow[w].pixmap_width = 1;
}

int xplot_data_is_stale(int w) { return Ard_valid_window(w) && mainplotwindow[w].pixmap_width == 1 ? 1 : 0; }

void xplot_clabel_format(int w, const char *format)
{
    GraphWindow *g = window_record(w);
    char *copy = g ? Ard_strdup(format) : nullptr;
    if (!copy)
        return;
    std::free(g->clabel_format);
    g->clabel_format = copy;
}

void xplot_annot_text(Annotation &a, const char *text)
{
    std::free(a.text);
    a.text = text ? Ard_strdup(text) : nullptr;
}

// ---- Curve slots --------------------------------------------------------

int find_plot_stack()
{
    const GraphWindow &g = *GRWIN;
    int top = -1;
    for (int c = ARD_MAXCURVES - 1; c >= 0; --c) {
        if (g.curves[c].held != 0) {
            top = c;
            break;
        }
    }
    if (top < 0)
        return 0;
    if (top < ARD_MAXCURVES - 1)
        return top + 1;
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (g.curves[c].held == 0)
            return c;
    return -1;
}

int get_plot_stack()
{
    const int slot = find_plot_stack();
    if (slot >= 0)
        return slot;
    Plot_message("No more plot stack space");
    Plot_exitquit();
}

void fill_data(int window, const float *X, const float *Y, int n, int slot, int type)
{
    if (!slot_window(window, slot) || n < 0 || (n > 0 && (!X || !Y)))
        return;
    float *nx = nullptr, *ny = nullptr;
    if (n > 0) {
        nx = dup_array(X, n);
        ny = dup_array(Y, n);
        if (!nx || !ny) {
            std::free(nx);
            std::free(ny);
            char msg[96];
            std::snprintf(msg, sizeof msg, "Not enough memory for a curve of %d points", n);
            Plot_message(msg);
            return;
        }
    }
    adopt_data(window, nx, ny, n, slot, type);
}

void adopt_data(int window, float *X, float *Y, int n, int slot, int type)
{
    GraphWindow *gp = slot_window(window, slot);
    if (!gp || n < 0 || (n > 0 && (!X || !Y))) {
        std::free(X);
        std::free(Y);
        return;
    }
    GraphWindow &g = *gp;
    CurveData &d = g.curves[slot];
    std::free(d.X);
    std::free(d.Y);
    d.X = X;
    d.Y = Y;
    d.held = d.drawn = n;
    // The box is kept in locals while the points go by (the arrays could
    // alias the global, which would keep it in memory).
    float box[4] = {Bound_box[0], Bound_box[1], Bound_box[2], Bound_box[3]};
    // A vector curve: only its odd points.
    if (type != CURVE_VECTOR)
        widen_box_by_coordinates(X, Y, n, box);
    else if (n > 1)
        widen_box_by_coordinates(X + 1, Y + 1, n - 1, box, 2);
    for (int k = 0; k < 4; ++k)
        Bound_box[k] = box[k];
    g.exist[slot] = 1;
    g.shown[slot] = 1;
    g.curve_type[slot] = static_cast<int16_t>(type);
    xplot_data_stale(window);
}

void replace_points(int window, float *X, float *Y, int n, int slot)
{
    GraphWindow *gp = slot_window(window, slot);
    if (!gp || n < 0 || (n > 0 && (!X || !Y))) {
        std::free(X);
        std::free(Y);
        return;
    }
    CurveData &d = gp->curves[slot];
    std::free(d.X);
    std::free(d.Y);
    d.X = X;
    d.Y = Y;
    d.held = d.drawn = n;
    xplot_data_stale(window);
}

void clear_curve(int window, int slot)
{
    GraphWindow *gp = slot_window(window, slot);
    if (!gp)
        return;
    CurveData &d = gp->curves[slot];
    const bool held = d.X || d.Y || d.held > 0;
    std::free(d.X);
    std::free(d.Y);
    forget_curve(*gp, slot);
    if (held)
        xplot_data_stale(window);
}

int get_max_items(int window)
{
    const GraphWindow *g = window_record(window);
    int most = 100;
    if (g)
        for (int c = 0; c < ARD_MAXCURVES; ++c)
            if (g->exist[c] && g->curves[c].drawn > most)
                most = g->curves[c].drawn;
    return most;
}

int get_plotwin_no(int window)
{
    const GraphWindow *g = window_record(window);
    int n = 0;
    if (g)
        for (int c = 0; c < ARD_MAXCURVES; ++c)
            if (g->curves[c].held != 0 && g->exist[c])
                ++n;
    return n;
}

int get_emptywin(int window)
{
    const GraphWindow *g = window_record(window);
    if (!g)
        return 0;
    return get_plotwin_no(window) + (g->mapping.shown ? 1 : 0);
}

int this_curve_exist(int window, int slot)
{
    const GraphWindow *g = slot_window(window, slot);
    return g && g->curves[slot].held != 0 && g->exist[slot] ? 1 : 0;
}

int is_3d(int window) { return Ard_valid_window(window) ? VIEW3D[window].on : 0; }

// ---- Curve styles -------------------------------------------------------

void xplot_color(int w, int c, int color)
{
    if (GraphWindow *g = slot_window(w, c)) {
        color = magnitude(color);
        g->color[c] = color == 16 ? 16 : color % 16;
    }
}

void xplot_linestyle(int w, int c, int style)
{
    if (GraphWindow *g = slot_window(w, c))
        g->line_style[c] = magnitude(style) % 8;
}

void xplot_line(int w, int c, int on, int style, int width)
{
    if (GraphWindow *g = slot_window(w, c)) {
        g->line_off[c] = !on;
        if (on) {
            g->line_style[c] = magnitude(style) % 8;
            g->line_width[c] = magnitude(width);
        }
    }
}

void xplot_linewidth(int w, int c, int width)
{
    if (GraphWindow *g = slot_window(w, c))
        g->line_width[c] = magnitude(width);
}

void xplot_marker(int w, int c, int on, int type, int size)
{
    if (GraphWindow *g = slot_window(w, c)) {
        g->marker_on[c] = on;
        if (on) {
            g->marker_type[c] = magnitude(type) % 15;
            g->marker_size[c] = size;
        }
    }
}

void xplot_markerwidth(int w, int c, int size)
{
    if (GraphWindow *g = slot_window(w, c))
        g->marker_size[c] = size;
}

void xplot_step(int w, int c, int n)
{
    if (GraphWindow *g = slot_window(w, c))
        g->point_step[c] = n < 1 ? 1 : n;
}

void xplot_barflag(int w, int c, int flag)
{
    if (GraphWindow *g = slot_window(w, c)) {
        g->error_bars[c] = flag;
        if (flag)
            g->line_style[c] = 1;
    }
}

void xplot_barhist(int w, int c, int style)
{
    if (GraphWindow *g = slot_window(w, c))
        g->hist_style[c] = style;
}

void xplot_arrowstyle(int w, int c, double length, double head)
{
    GraphWindow *g = slot_window(w, c);
    if (!g || g->curve_type[c] != CURVE_VECTOR || g->curves[c].held < 1)
        return;
    g->curves[c].X[0] = Ard_to_float(length);
    g->curves[c].Y[0] = Ard_to_float(head);
}

// ---- Window settings ----------------------------------------------------

void xplot_title(int w, const char *text)
{
    if (GraphWindow *g = window_record(w))
        Ard_strlcpy(g->title, text);
}

void xplot_xunits(int w, const char *text)
{
    if (GraphWindow *g = window_record(w))
        set_axis_title(g->xunits, text);
}

void xplot_yunits(int w, const char *text)
{
    if (GraphWindow *g = window_record(w))
        set_axis_title(g->yunits, text);
}

void xplot_zunits(int w, const char *text)
{
    if (GraphWindow *g = window_record(w))
        set_axis_title(g->zunits, text);
}

void xplot_box(int w, int flag)
{
    if (GraphWindow *g = window_record(w))
        g->frame = flag;
}

void xplot_xlog(int w, int type)
{
    if (GraphWindow *g = window_record(w))
        g->axis[AXIS_X].type = type;
}

void xplot_ylog(int w, int type)
{
    if (GraphWindow *g = window_record(w))
        g->axis[AXIS_Y].type = type;
}

void xplot_limit(int w, double xmin, double xmax, double ymin, double ymax)
{
    GraphWindow *g = window_record(w);
    if (!g)
        return;
    const int xt = g->axis[AXIS_X].type, yt = g->axis[AXIS_Y].type;
    g->xmin = stored_limit(xmin, xt);
    g->xmax = stored_limit(xmax, xt);
    g->ymin = stored_limit(ymin, yt);
    g->ymax = stored_limit(ymax, yt);
}

int xplot_limit_equal(int w, double xmin, double xmax, double ymin, double ymax)
{
    const GraphWindow *g = window_record(w);
    if (!g)
        return 0;
    const int xt = g->axis[AXIS_X].type, yt = g->axis[AXIS_Y].type;
    return stored_limit(xmin, xt) == g->xmin && stored_limit(xmax, xt) == g->xmax &&
           stored_limit(ymin, yt) == g->ymin && stored_limit(ymax, yt) == g->ymax;
}

// Black and white change places in the pixel roles of every window; the
// text context (when made) draws in the old background over the zero
// pixel. Twice restores the roles. Every window's data layer is drawn
// again in the new colours.
void xplot_reverse()
{
    reverse_video = !reverse_video;
    if (shell_hooks.engine_display())
        shell_hooks.screen_text_pixels(bgPixel, 1, zeroPixel);
    for (unsigned long *pixel : {&bgPixel, &bdrPixel, &zeroPixel, &normPixel})
        ReversePixel(pixel);
    for (int w = 0; w < ARD_MAXWIN; ++w)
        xplot_data_stale(w);
}

int get_draw_type(int shape, int mode)
{
    if (mode == 1)
        return shape + 20;
    if (mode == 2)
        return shape + 10;
    return shape;
}

// ---- Free labels --------------------------------------------------------

void clear_free_labels(FreeLabels *labels)
{
    if (!labels)
        return;
    if (labels->text)
        for (int i = 0; i < labels->count; ++i)
            std::free(labels->text[i]);
    free_null(labels->text);
    free_null(labels->pos);
    free_null(labels->val);
    labels->count = 0;
}

void clearaxis(AxisSettings *axis)
{
    if (axis)
        clear_free_labels(&axis->free);
}

void clear_one_axis_patch(ExtraAxisPatch *patch)
{
    if (patch)
        clear_free_labels(&patch->free);
}

void fillaxis(AxisSettings *axis, char *text)
{
    if (!axis)
        return;
    clearaxis(axis);
    if (!text)
        return;
    int n = 0;
    frst_anal_list_values(text, &n);
    if (n <= 0)
        return;
    FreeLabels &f = axis->free;
    f.pos = static_cast<float *>(std::calloc(n, sizeof(float)));
    f.val = static_cast<float *>(std::calloc(n, sizeof(float)));
    f.text = static_cast<char **>(std::calloc(n, sizeof(char *)));
    f.count = n;   // so a failed parse frees every text it made
    int parsed = 0;
    if (f.pos && f.val && f.text)
        anal_list_values(text, f.pos, f.val, f.text, &parsed, n);
    if (parsed <= 0) {
        clearaxis(axis);
        return;
    }
    f.count = parsed;
}

// ---- Surface image and contour copies -----------------------------------

void destroy_mapping(int w)
{
    GraphWindow *g = window_record(w);
    if (!g)
        return;
    SurfaceMapping &m = g->mapping;
    for (void *p : {static_cast<void *>(m.x), static_cast<void *>(m.y), static_cast<void *>(m.z),
                    static_cast<void *>(m.outline_x), static_cast<void *>(m.outline_y),
                    static_cast<void *>(m.triangles), static_cast<void *>(m.neighbours),
                    static_cast<void *>(m.valid)})
        ard_release(p);
    forget_mapping(m);
}

void copy_mapping_triangulation(SurfaceMapping &m, const SurfaceData &s)
{
    m.x = dup_array(s.x, s.point_count);
    m.y = dup_array(s.y, s.point_count);
    m.triangles = dup_array(s.triangles, 3LL * s.triangle_count);
    m.neighbours = dup_array(s.neighbours, 3LL * s.triangle_count);
    m.valid = dup_array(s.excluded, (s.triangle_count + 8LL) / 8);
}

void fill_mapping_fields(SurfaceMapping &m, const SurfaceData &s)
{
    m.attached = 1;
    m.columns = s.columns;
    m.rows = s.lines;
    m.outline_count = s.outline_count;
    m.traced_count = s.traced_count;
    m.triangle_count = s.triangle_count;
    m.point_count = s.point_count;
    m.label_count = s.label_count;
    m.regdist = s.regdist;
    m.aspect = s.aspect;
    m.edge_scale = s.threshold;
    m.xmin = s.xmin;
    m.xmax = s.xmax;
    m.ymin = s.ymin;
    m.ymax = s.ymax;
    m.zmin = s.zmin;
    m.zmax = s.zmax;
}

void xplot_update_mapping(int w, const SurfaceData &s, const ContourSet &set)
{
    GraphWindow *g = window_record(w);
    if (!g)
        return;
    destroy_mapping(w);
    xplot_force_mapping(w);
    g->contour = set;
    SurfaceMapping &m = g->mapping;
    fill_mapping_fields(m, s);
    // The window holds the set's own arrays, not copies: they are replaced,
    // never written, so what the window shows cannot change under it, and
    // they stay until both the set and the window let go.
    const bool points = s.point_count > 0, triangles = s.triangle_count > 0;
    m.z = points ? ard_share(s.z) : nullptr;
    m.outline_x = nullptr;
    m.outline_y = nullptr;
    // A complete regular grid is drawn, saved and extracted from its values
    // alone: its positions follow from the columns and rows, and its
    // triangles from the grid.
    if (set.mode == 0)
        return;
    m.x = points ? ard_share(s.x) : nullptr;
    m.y = points ? ard_share(s.y) : nullptr;
    m.triangles = triangles ? ard_share(s.triangles) : nullptr;
    m.neighbours = triangles ? ard_share(s.neighbours) : nullptr;
    m.valid = s.triangle_count >= 0 ? ard_share(s.excluded) : nullptr;
}

void xplot_do_mapping(int w, int shown)
{
    GraphWindow *g = window_record(w);
    if (!g || shown == g->mapping.shown)
        return;
    SurfaceMapping &m = g->mapping;
    m.shown = m.attached ? shown : 0;
    if (!(g->xmin != g->xmax && g->ymin != g->ymax)) {
        g->xmin = m.xmin;
        g->xmax = m.xmax;
        g->ymin = m.ymin;
        g->ymax = m.ymax;
    }
    xplot_force_mapping(w);
    xplot_redrawindow(w);
}

void xplot_redraw_mapping(int w)
{
    GraphWindow *g = window_record(w);
    if (!g || !g->mapping.shown)
        return;
    xplot_force_mapping(w);
    xplot_redrawindow(w);
}

void xplot_update_regdist(int w, double distance)
{
    GraphWindow *g = window_record(w);
    if (!g || !g->mapping.attached)
        return;
    g->mapping.regdist = Ard_to_float(distance);
    g->mapping.outline_count = 0;
    xplot_force_mapping(w);
    xplot_redrawindow(w);
}

void xplot_do_nearpix(int w, int option)
{
    if (GraphWindow *g = window_record(w))
        g->mapping.nearpix = option;
}

void xplot_limit_map(int w, double xmin, double xmax, double ymin, double ymax)
{
    GraphWindow *g = window_record(w);
    if (!g)
        return;
    g->mapping.xmin = g->contour.xmin = Ard_to_float(xmin);
    g->mapping.xmax = g->contour.xmax = Ard_to_float(xmax);
    g->mapping.ymin = g->contour.ymin = Ard_to_float(ymin);
    g->mapping.ymax = g->contour.ymax = Ard_to_float(ymax);
}

void xplot_updatecontouraddings(int w, int a0, int a1, int a2, int a3, int a4, int a5, int a6,
                                int a7)
{
    if (GraphWindow *g = window_record(w))
        g->addings = ContourAddings{{a0, a1, a2, a3}, {a4, a5, a6, a7}};
}

void xplot_updatecontourGfx(int w, const ContourSet &set)
{
    if (GraphWindow *g = window_record(w))
        g->contour = set;
}

void clear_pmima(int w)
{
    if (GraphWindow *g = window_record(w)) {
        g->stretch_min = g->stretch_max = 0.0f;
        g->stretch_first = g->stretch_last = 0;
    }
}

void xplot_expand_plots(int w, double ox0, double ox1, double oy0, double oy1, double nx0,
                        double nx1, double ny0, double ny1, int type)
{
    GraphWindow *g = window_record(w);
    if (!g)
        return;
    // An empty old range has no scale to carry over: the points stay.
    if (ox1 != ox0 && oy1 != oy0) {
        const double sx = (nx1 - nx0) / (ox1 - ox0), sy = (ny1 - ny0) / (oy1 - oy0);
        for (int c = 0; c < ARD_MAXCURVES; ++c) {
            if (!g->shown[c] || g->curve_type[c] != type)
                continue;
            CurveData &d = g->curves[c];
            for (int i = 0; i < d.held; ++i) {
                if (d.X[i] == ARD_MISSING || d.Y[i] == ARD_MISSING)
                    continue;
                d.X[i] = Ard_to_float(sx * (d.X[i] - ox0) + nx0);
                d.Y[i] = Ard_to_float(sy * (d.Y[i] - oy0) + ny0);
            }
        }
    }
    g->contour.xmin = Ard_to_float(nx0);
    g->contour.xmax = Ard_to_float(nx1);
    g->contour.ymin = Ard_to_float(ny0);
    g->contour.ymax = Ard_to_float(ny1);
    xplot_limit(w, nx0, nx1, ny0, ny1);
    xplot_redrawindow(w);
}

// ---- Clears -------------------------------------------------------------

void clear_data(int w)
{
    GraphWindow *g = window_record(w);
    if (!g)
        return;
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        if (g->curves[c].held == 0 || !g->exist[c])
            continue;
        clear_curve(w, c);
    }
}

void clear_append(int w)
{
    GraphWindow *g = window_record(w);
    if (!g)
        return;
    for (Annotation &a : g->annot) {
        if (Ard_is_axis_kind(a.kind) && a.window == w)
            Ard_free_annotation(*g, a);
        free_null(a.text);
        a.kind = ARD_FREE;
    }
}

void clear_cirdia(int w)
{
    GraphWindow *g = window_record(w);
    if (!g)
        return;
    PolarSettings &p = g->polar;
    p.drawn = 0;
    p.center_x = p.center_y = p.radius = ARD_MISSING;
    p.delta_theta = p.delta_radius = p.delta_phi = ARD_MISSING;
    free_null(p.theta);
    free_null(p.radius_list);
    free_null(p.phi);
}

namespace {

// Window w holds surface set s when the set was read into it or the window
// shows the set's values as its surface image.
bool holds_set(int w, int s)
{
    const SurfaceData &t = Tria[s];
    const SurfaceMapping &m = GRAPH[w].mapping;
    return Gfx[s].window == w || (m.attached && t.z && m.z == t.z);
}

// A window cleared for its next plot gives back the sets only it held, or
// plot after plot would take a new set until none is free. The current set
// stays (the commands and dialogs that follow may still draw it), and so
// does a set that another window holds.
void release_window_sets(int w)
{
    for (int s = 0; s < ARD_MAXSETS; ++s) {
        if (!Tria[s].in_use || s == setpointer || !holds_set(w, s))
            continue;
        bool elsewhere = false;
        for (int v = 0; v < ARD_MAXWIN && !elsewhere; ++v)
            elsewhere = v != w && holds_set(v, s);
        if (!elsewhere)
            Ard_release_set(s);
    }
}

}  // namespace

void clear_all_all(int w)
{
    GraphWindow *g = window_record(w);
    if (!g)
        return;
    release_window_sets(w);
    g->selected_curve = -1;
    clear_data(w);
    clear_append(w);
    clear_contourlabel(w);
    clear_pmima(w);
    destroy_mapping(w);
    clear_rainbow(w);
    clear_cirdia(w);
    clear_RealComputedSurface(w);
    gra_clear3D(w);
    xplot_data_stale(w);
}

void clear_all_all2(int w)
{
    if (!Ard_valid_window(w))
        return;
    clear_data(w);
    clear_append(w);
    clear_contourlabel(w);
}

// ---- Copies -------------------------------------------------------------

void Copy_GRAPH(int F, int T)
{
    if (!Ard_valid_window(F) || !Ard_valid_window(T) || F == T)
        return;
    clear_all_all(T);
    // What clear_all_all leaves in T is freed too, so the move loses nothing
    // T owned: curves held but not shown as existing, free labels, colour-
    // scale lists, patches without annotation, the contour-label format.
    GraphWindow &t = GRAPH[T];
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        clear_curve(T, c);
    for (AxisSettings &a : t.axis)
        clearaxis(&a);
    for (ExtraAxisPatch &p : t.patch)
        clear_one_axis_patch(&p);
    free_scale_labels(t.bar_labels);
    free_scale_labels(t.box_labels);
    std::free(t.clabel_format);

    GraphWindow &f = GRAPH[F];
    t = f;

    ComputedSurface &cf = RealComputedSurface[F];
    RealComputedSurface[T] = cf;
    cf.values = nullptr;
    cf.columns = cf.rows = 0;
    funct_domain_save[T] = funct_domain_save[F];
    funct_domain_save[F] = FunctDomainSave{0, ARD_MISSING, ARD_MISSING, ARD_MISSING, ARD_MISSING};
    VIEW3D[T] = VIEW3D[F];
    VIEW3D[F].on = 0;
    VIEW3D[F].order = 0;
    std::memset(VIEW3D[F].adding, 0, sizeof VIEW3D[F].adding);

    for (Annotation &a : t.annot)
        if (a.window == F)
            a.window = static_cast<uint8_t>(T);

    // F now owns nothing: every pointer it held belongs to T.
    f.selected_curve = -1;
    xplot_data_stale(F);
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        forget_curve(f, c);
    for (Annotation &a : f.annot) {
        a.kind = ARD_FREE;
        a.text = nullptr;
    }
    for (ExtraAxisPatch &p : f.patch) {
        p.side = ARD_FREE;
        p.free = FreeLabels{};
    }
    for (AxisSettings &a : f.axis)
        a.free = FreeLabels{};
    f.clabels = nullptr;
    f.clabel_capacity = 0;
    f.clabel_count = 0;
    f.stretch_min = f.stretch_max = 0.0f;
    f.stretch_first = f.stretch_last = 0;
    forget_mapping(f.mapping);
    for (ColourScaleLabels *l : {&f.bar_labels, &f.box_labels}) {
        l->shown = 0;
        l->count = 0;
        l->format = nullptr;
        l->texts = nullptr;
        l->values = nullptr;
        l->values2 = nullptr;
    }
    for (ColourScalePlacement *p : {&f.bar, &f.box}) {
        p->x1 = p->y1 = p->x2 = p->y2 = 0.0f;
        p->coord_mode = 0;
    }
    f.polar.theta = f.polar.radius_list = f.polar.phi = nullptr;
    // The contour-label format went to T; F gets a fresh default one.
    f.clabel_format = Ard_strdup("%.3g");
}

void cop_patch(const PagePatchItem *items)
{
    if (!items)
        return;
    for (int i = 0; i < ARD_PAGE_PATCHES; ++i) {
        char *copy = items[i].text ? Ard_strdup(items[i].text) : nullptr;
        std::free(page_patch[i].text);
        page_patch[i] = items[i];
        page_patch[i].text = copy;
    }
}
