// The client's surfaces from scattered points. Request 66: X, Y and Z of
// the points are triangulated and Z is contoured. Request 120: the points
// become a curve of the window and are counted per box into a density
// surface. Both contour at the client's levels with its colour table and
// overlays; each frame is checked whole before anything of it is applied.
#include "server/requests.h"

#include "server/server.h"

#include "app/shell_calls.h"
#include "base/globals.h"
#include "base/message.h"
#include "draw/colour_scales.h"
#include "draw/contour_labels.h"
#include "draw/graph.h"
#include "draw/label_format.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/surface_sets.h"
#include "surface/contour_draw.h"
#include "surface/contour_panel.h"
#include "surface/contours.h"
#include "surface/grids.h"
#include "surface/lut.h"
#include "surface/point_grid.h"
#include "surface/surface_view.h"
#include "xdevice/screen_window.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One field of a frame: its type and at least `count` elements; floats
// finite.
bool field_holds(const NetFrame *f, int index, int type, int64_t count)
{
    if (index >= f->nfield || count < 0)
        return false;
    const NetField &d = f->field[index];
    if (d.type != type || d.count < count || (count > 0 && !d.data))
        return false;
    if (type == NET_FLOAT) {
        const auto *v = static_cast<const float *>(d.data);
        for (int32_t e = 0; e < count; ++e)
            if (!std::isfinite(v[e]))
                return false;
    }
    return true;
}

bool refuse(const char *what, int code = 120)
{
    const char *name = code == 120 ? "surface from points" : code == 66 ? "scattered surface" : "grid surface";
    std::printf("Ardeno_ob : request %d (%s) refused: %s\n", code, name, what);
    return true;   // reported here; the dispatcher adds nothing
}

// 1 while a surface request is being built. Socket input is held for that
// time, so no frame should arrive then; one that still does is refused.
int Plot_Contour_ValuesnetRUN = 0;

// The running flag of a surface request, set for the time of the build.
class SurfaceRun {
public:
    SurfaceRun() { Plot_Contour_ValuesnetRUN = 1; }
    ~SurfaceRun() { Plot_Contour_ValuesnetRUN = 0; }
    SurfaceRun(const SurfaceRun &) = delete;
    SurfaceRun &operator=(const SurfaceRun &) = delete;

private:
    SocketInputHold hold_;
};

// The levels, styles, colour table and overlays common to the surface
// requests, read from a checked frame.
struct SurfaceDressing {
    int m = 0;
    const float *levels = nullptr;
    const int32_t *colours = nullptr, *styles = nullptr, *marks = nullptr, *labels = nullptr;
    const int32_t *overlays = nullptr;
    const float *stretch = nullptr;
    int nlut = 0;
    const int16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    int near = 0;
    std::string format;
    bool has_format = false;
};

// Where the levels, styles, overlays, stretch, table, nearest-pixel flag
// and label format lie in a surface frame (the four style arrays follow
// the levels, the three tables the table number).
struct DressingFields {
    int levels, overlays, stretch, lut, near, format;
};

// The dressing of a checked frame, with m levels (at most 200: the user is
// told when more were sent).
SurfaceDressing read_dressing(const NetFrame *f, const DressingFields &at, int64_t m)
{
    SurfaceDressing d;
    d.m = static_cast<int>(std::min<int64_t>(m, ARD_MAXLEVELS));
    if (m > ARD_MAXLEVELS)
        Plot_message("Too many contour levels: the first 200 are drawn");
    d.levels = net_floats(f, at.levels);
    d.colours = net_ints(f, at.levels + 1);
    d.styles = net_ints(f, at.levels + 2);
    d.marks = net_ints(f, at.levels + 3);
    d.labels = net_ints(f, at.levels + 4);
    d.overlays = net_ints(f, at.overlays);
    d.stretch = net_floats(f, at.stretch);
    d.nlut = net_int(f, at.lut);
    if (d.nlut == 256) {
        d.red = static_cast<const int16_t *>(f->field[at.lut + 1].data);
        d.green = static_cast<const int16_t *>(f->field[at.lut + 2].data);
        d.blue = static_cast<const int16_t *>(f->field[at.lut + 3].data);
    }
    d.near = net_int(f, at.near);
    if (f->nfield > at.format && f->field[at.format].data) {
        const auto *text = static_cast<const char *>(f->field[at.format].data);
        d.format.assign(text, strnlen(text, static_cast<size_t>(f->field[at.format].count)));
        d.has_format = true;
    }
    return d;
}

// Levels, format, table, nearest-pixel, view and the level curves of the
// current set.
void dress_levels(const SurfaceDressing &d, int set, int w, float undefined = ARD_AUTO_BOX)
{
    ContourSet &c = Gfx[set];
    c.nlevels = d.m;
    for (int k = 0; k < d.m; ++k) {
        ContourLevel &l = c.levels[k];
        l.from = l.to = d.levels[k];
        l.step = 1.0f;
        l.color = d.colours[k];
        l.line = d.styles[k];
        l.mark = d.marks[k];
        l.label = d.labels[k];
    }
    c.def_color = c.def_line = c.def_mark = 98;
    c.def_label = 99;
    c.xzoom = c.yzoom = c.zzoom = 1.0f;
    c.undefined = undefined;
    c.window = w;
    if (d.has_format && Format_valid(d.format.c_str()))
        xplot_clabel_format(w, d.format.c_str());
    if (d.nlut == 256) {
        uint16_t r[256], g[256], b[256];
        for (int i = 0; i < 256; ++i) {
            r[i] = static_cast<uint16_t>(d.red[i] < 0 ? 0 : d.red[i]);
            g[i] = static_cast<uint16_t>(d.green[i] < 0 ? 0 : d.green[i]);
            b[i] = static_cast<uint16_t>(d.blue[i] < 0 ? 0 : d.blue[i]);
        }
        set_mapping_color(w, 2, r, g, b);
        load_lut_on_window_sht(w, r, g, b);
    } else {
        conv_drop_lut(d.nlut);
    }
    xplot_do_nearpix(w, d.near);
    NEAR_PIXEL[set] = d.near;
    surface_view_blind();
    for (int k = 0; k < d.m; ++k) {
        const ContourLevel &l = c.levels[k];
        computecontours(Tria[set], l.from, l.to, l.step);
        if (Tria[set].traced_count > 0)
            Contour_Draw_data(Tria[set], l.color, l.line, l.mark, l.label, &c.level_curves[k]);
    }
}

// The overlays the client chose (surface image, triangles, dots, region
// outline) and the contour labels when a level asks for them.
void dress_overlays(const SurfaceDressing &d, int w)
{
    if (d.overlays[0]) {
        xplot_do_mapping(w, 1);
        contour_adding[w].flags[1] = 1;
        SEND_DONE[w] = 1;
    }
    if (d.overlays[1])
        Plot_contoursendtriangles();
    if (d.overlays[2])
        Plot_contoursenddots();
    if (d.overlays[3])
        Plot_contoursendregion();
    for (int k = 0; k < d.m; ++k)
        if (d.labels[k]) {
            set_DRAWcontour_label(w, 1);
            break;
        }
}

// Fields 8 to 23 of requests 49 and 66: the level word, the levels and
// their styles, overlays, undefined value, distance, stretch, table, near
// flag and format. Null when they hold, else what is wrong.
const char *level_fields_fault(const NetFrame *f)
{
    if (f->nfield != 23 && f->nfield != 24)
        return "23 or 24 fields expected";
    for (int i : {8, 18, 22})
        if (!field_holds(f, i, NET_INT, 1))
            return "an integer field is missing or mistyped";
    const int32_t word = net_int(f, 8);
    if (word < 0)
        return "a negative count";
    const int64_t m = word % 1000;
    if (!field_holds(f, 9, NET_FLOAT, m))
        return "the level array is shorter than its count";
    for (int i = 10; i <= 13; ++i)
        if (!field_holds(f, i, NET_INT, m))
            return "a level style array is shorter than its count";
    if (!field_holds(f, 14, NET_INT, 4) || !field_holds(f, 17, NET_FLOAT, 4))
        return "four overlay flags and four stretch values expected";
    if (!field_holds(f, 15, NET_FLOAT, 1) || !field_holds(f, 16, NET_FLOAT, 1))
        return "the undefined value or the distance is missing or not a number";
    if (net_int(f, 18) == 256)
        for (int i = 19; i <= 21; ++i)
            if (!field_holds(f, i, NET_SHORT, 256))
                return "a table of 256 entries expected";
    if (f->nfield == 24 && f->field[23].type != NET_TEXT)
        return "the label format is not a text";
    return nullptr;
}

// Puts a surface built by `fill` into a set of the frame's window and
// contours it at the client's levels (requests 49 and 66, whose fields 8 to
// 23 agree and are checked). `fill` builds the current set's surface data
// (extent and z range included) and says whether it gave triangles; when it
// fails the request is refused with `no_surface`.
template <class Fill>
bool apply_contour_values(const NetFrame *f, int code, const char *no_surface, Fill fill)
{
    if (Plot_Contour_ValuesnetRUN)
        return refuse("another surface is being built", code);
    const int32_t word = net_int(f, 8);
    const SurfaceDressing d = read_dressing(f, {9, 14, 17, 18, 22, 23}, word % 1000);
    const float undefined = net_float(f, 15), distance = net_float(f, 16);
    int keep = (word / 1000) % 10;
    const int add = word / 10000;

    const SurfaceRun run;
    int w = net_int(f, 0);
    anal_window_no(&w);

    // The set: the current one when the window shows a surface, else the next.
    int set = setpointer;
    const bool shows = set >= 0 && set < ARD_MAXSETS && Gfx[set].xmin != Gfx[set].xmax &&
                       Gfx[set].ymin != Gfx[set].ymax;
    if (!shows) {
        set = set < 0 || set + 1 >= ARD_MAXSETS ? 0 : set + 1;
        keep = 0;
    }
    setpointer = set;
    float kept[6] = {};
    if (keep) {
        const GraphWindow &g = GRAPH[w];
        kept[0] = g.xmin;
        kept[1] = g.xmax;
        kept[2] = g.ymin;
        kept[3] = g.ymax;
        kept[4] = Gfx[set].zmin;
        kept[5] = Gfx[set].zmax;
        if (!add) {
            clear_data(w);
            clear_contourlabel(w);
        }
        destroy_mapping(w);
    } else if (add) {
        clear_pmima(w);
        destroy_mapping(w);
        clear_rainbow(w);
    } else {
        clear_all_all(w);
    }
    // The levels and overlays go into free slots, whatever earlier curves
    // of them left.
    plain_free_slots(w);
    Tria[set].in_use = 1;
    clear_DataStructure(set);
    clear_GfxStructure(set);
    Plot_clearVIEWSURF(set);
    std::memset(DOPL, 0, sizeof DOPL);
    ContourSet &c = Gfx[set];
    for (int k = 0; k < ARD_MAXLEVELS; ++k)
        c.level_curves[k] = -1;
    GRAPH[w].clabel_scale = distance > 0.1f ? distance : 1.0f;
    for (int i = 0; i < 4; ++i) {
        contour_adding[w].flags[i] = 0;
        contour_adding[w].curves[i] = -1;
    }

    SurfaceData &t = Tria[set];
    if (!fill(set)) {
        clear_DataStructure(set);
        return refuse(no_surface, code);
    }
    t.in_use = 1;
    t.regdist = distance;
    c.xmin = keep ? kept[0] : t.xmin;
    c.xmax = keep ? kept[1] : t.xmax;
    c.ymin = keep ? kept[2] : t.ymin;
    c.ymax = keep ? kept[3] : t.ymax;
    c.zmin = keep ? kept[4] : t.zmin;
    c.zmax = keep ? kept[5] : t.zmax;
    if (!keep) {
        xplot_limit_map(w, t.xmin, t.xmax, t.ymin, t.ymax);
        xplot_limit(w, t.xmin, t.xmax, t.ymin, t.ymax);
    }
    const int width = net_int(f, 1), height = net_int(f, 2);
    if (WINDOW_WIDTH < 0 || WINDOW_HEIGHT < 0)
        xplot_set_proportion(w, width > 0 ? width : 1, height > 0 ? height : 1);
    dress_levels(d, set, w, undefined);

    Plot_contoursendimageback();
    set_mapping_strech(w, d.stretch[0], d.stretch[1], static_cast<int>(std::trunc(d.stretch[2] + 0.5)),
                       static_cast<int>(std::trunc(d.stretch[3] + 0.5)));
    if (keep) {
        xplot_limit_map(w, kept[0], kept[1], kept[2], kept[3]);
        xplot_limit(w, kept[0], kept[1], kept[2], kept[3]);
    }
    dress_overlays(d, w);
    surfacestretch_print();
    xplot_redrawindow(w);
    // The contour dialog would show the levels of a set it no longer holds.
    Plot_contourexit();
    return true;
}

// Request 120's build on the client's points, now the window's curve in
// slot: the set chosen as the curve builders do, the points counted per
// box, then levels, table and overlays as request 66.
void grid_client_points(const SurfaceDressing &d, int w, int slot, float distance, PointBox *b, int *total)
{
    if (get_plotwin_no(w) <= 0)
        return;
    const int set = Ard_point_surface_set();
    if (set < 0)
        return;
    std::memset(DOPL, 0, sizeof DOPL);
    for (int k = 0; k < ARD_MAXLEVELS; ++k)
        Gfx[set].level_curves[k] = -1;
    const std::vector<PointRun> runs = Ard_window_point_runs(-1);
    const AxisSettings *axis = GRAPH[w].axis;
    if (Ard_grid_points_to_set(runs, b, axis[AXIS_X].drawn_low, axis[AXIS_X].drawn_high, axis[AXIS_Y].drawn_low,
                               axis[AXIS_Y].drawn_high, true, RESULTYPE, total) != PointGridStatus::Built)
        return;
    Tria[set].regdist = distance;
    GRAPH[w].shown[slot] = 0;
    dress_levels(d, set, w);

    if (d.overlays[0]) {
        Plot_contoursendimageback();
        if (d.stretch[0] != d.stretch[1] && d.stretch[2] != d.stretch[3])
            set_mapping_strech(w, d.stretch[0], d.stretch[1], static_cast<int>(std::trunc(d.stretch[2] + 0.5)),
                               static_cast<int>(std::trunc(d.stretch[3] + 0.5)));
    }
    dress_overlays(d, w);
    fill_text11();
    xplot_redrawindow(w);
}

}  // namespace

bool Ard_net_build_surface(const NetFrame *f)
{
    // The frame first: 28 fields, or 29 with the label format.
    if (f->nfield != 28 && f->nfield != 29)
        return refuse("28 or 29 fields expected");
    for (int i : {0, 1, 2, 3, 6, 7, 16, 20, 27})
        if (!field_holds(f, i, NET_INT, 1))
            return refuse("an integer field is missing or mistyped");
    const int64_t n = net_int(f, 3), m = net_int(f, 7);
    if (n < 0 || m < 0)
        return refuse("a negative count");
    if (!field_holds(f, 4, NET_FLOAT, n) || !field_holds(f, 5, NET_FLOAT, n))
        return refuse("the point arrays are shorter than their count");
    if (!field_holds(f, 8, NET_FLOAT, m))
        return refuse("the level array is shorter than its count");
    for (int i = 9; i <= 12; ++i)
        if (!field_holds(f, i, NET_INT, m))
            return refuse("a level style array is shorter than its count");
    if (!field_holds(f, 13, NET_INT, 4) || !field_holds(f, 15, NET_FLOAT, 4))
        return refuse("four overlay flags and four stretch values expected");
    if (!field_holds(f, 14, NET_FLOAT, 1))
        return refuse("the distance factor is missing or not a number");
    for (int i = 21; i <= 26; ++i)
        if (!field_holds(f, i, NET_FLOAT, 1))
            return refuse("a grid box value is missing or not a number");
    const int nlut = net_int(f, 16);
    if (nlut == 256)
        for (int i = 17; i <= 19; ++i)
            if (!field_holds(f, i, NET_SHORT, 256))
                return refuse("a table of 256 entries expected");
    if (f->nfield == 29 && f->field[28].type != NET_TEXT)
        return refuse("the label format is not a text");

    const SurfaceDressing d = read_dressing(f, {8, 13, 15, 16, 20, 28}, m);
    const float distance = net_float(f, 14);
    float box[6];
    for (int i = 0; i < 6; ++i)
        box[i] = net_float(f, 21 + i);
    if (Plot_Contour_ValuesnetRUN)
        return refuse("another surface is being built");
    const SurfaceRun run;
    RESULTYPE = net_int(f, 27) ? 1 : 0;

    // The points as a curve of the cleared window.
    int w = net_int(f, 0);
    anal_window_no(&w);
    clear_all_all(w);
    plain_free_slots(w);
    const int slot = get_plot_stack();
    fill_data(w, net_floats(f, 4), net_floats(f, 5), static_cast<int>(n), slot, 0);
    compute_plot_limits(w, slot);

    // The density surface; the compute-surface dialog, when shown, then
    // shows the box used (as sent when it was never resolved) and the points
    // counted.
    PointBox b{box[0], box[1], box[2], box[3], box[4], box[5]};
    int total = 0;
    grid_client_points(d, w, slot, distance, &b, &total);
    const float used[6] = {b.xmin, b.ymin, b.xmax, b.ymax, b.xstep, b.ystep};
    Ard_compute_surface_refresh(used, total);
    return true;
}

bool Ard_net_grid_surface(const NetFrame *f)
{
    constexpr int kCode = 49;
    if (const char *fault = level_fields_fault(f))
        return refuse(fault, kCode);
    for (int i : {0, 1, 2})
        if (!field_holds(f, i, NET_INT, 1))
            return refuse("an integer field is missing or mistyped", kCode);
    for (int i = 3; i <= 6; ++i)
        if (!field_holds(f, i, NET_FLOAT, 1))
            return refuse("a grid limit is missing or not a number", kCode);
    const int64_t width = net_int(f, 1), height = net_int(f, 2);
    if (width < 2 || height < 2)
        return refuse("the grid is smaller than 2 x 2", kCode);
    const int64_t cells = width * height;   // both below 2^31: no overflow in 64 bits
    if (f->field[7].type != NET_FLOAT || f->field[7].count < cells)
        return refuse("the grid is shorter than width x height", kCode);
    if (!field_holds(f, 7, NET_FLOAT, cells))
        return refuse("a grid value is not a number", kCode);

    float x0 = net_float(f, 3), x1 = net_float(f, 4), y0 = net_float(f, 5), y1 = net_float(f, 6);
    if (x0 == x1) {
        x0 = 0;
        x1 = 1;
    }
    if (y0 == y1) {
        y0 = 0;
        y1 = 1;
    }
    const float undefined = net_float(f, 15);
    const auto *values = net_floats(f, 7);
    return apply_contour_values(f, kCode, "the grid gives no surface", [&](int) {
        // The set's reader owns the copy.
        auto *grid = static_cast<float *>(std::malloc(static_cast<size_t>(cells) * sizeof(float)));
        if (!grid)
            return false;
        std::memcpy(grid, values, static_cast<size_t>(cells) * sizeof(float));
        return read_cont_from_net(grid, static_cast<int>(width), static_cast<int>(height), undefined, x0, x1, y0,
                                  y1) == 1;
    });
}

bool Ard_net_scattered_surface(const NetFrame *f)
{
    constexpr int kCode = 66;
    if (const char *fault = level_fields_fault(f))
        return refuse(fault, kCode);
    for (int i : {0, 1, 2, 3, 7})
        if (!field_holds(f, i, NET_INT, 1))
            return refuse("an integer field is missing or mistyped", kCode);
    const int64_t n = net_int(f, 3);
    if (n < 0)
        return refuse("a negative count", kCode);
    for (int i = 4; i <= 6; ++i)
        if (!field_holds(f, i, NET_FLOAT, n))
            return refuse("the point arrays are shorter than their count", kCode);

    // Points that give no surface.
    const float *px = net_floats(f, 4), *py = net_floats(f, 5), *pz = net_floats(f, 6);
    if (n < 3)
        return refuse("fewer than three points", kCode);
    float x0 = FLT_MAX, x1 = -FLT_MAX, y0 = FLT_MAX, y1 = -FLT_MAX, z0 = FLT_MAX, z1 = -FLT_MAX;
    for (int64_t k = 0; k < n; ++k) {
        x0 = std::min(x0, px[k]);
        x1 = std::max(x1, px[k]);
        y0 = std::min(y0, py[k]);
        y1 = std::max(y1, py[k]);
        z0 = std::min(z0, pz[k]);
        z1 = std::max(z1, pz[k]);
    }
    if (!(x1 > x0) || !(y1 > y0) || !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0))
        return refuse("all X or all Y equal", kCode);
    {
        // All on one line: no triangle (checked before anything changes).
        int64_t b = 1;
        while (b < n && px[b] == px[0] && py[b] == py[0]) ++b;
        bool line = true;
        for (int64_t k = b + 1; k < n && line; ++k) {
            const double cross = (static_cast<double>(px[b]) - px[0]) * (static_cast<double>(py[k]) - py[0]) -
                                 (static_cast<double>(py[b]) - py[0]) * (static_cast<double>(px[k]) - px[0]);
            line = cross == 0;
        }
        if (line)
            return refuse("the points lie on one line", kCode);
    }

    const int width = net_int(f, 1), height = net_int(f, 2);
    return apply_contour_values(f, kCode, "the points give no triangle (all on one line?)", [&](int set) {
        // The points, normalised to the unit square, triangulated.
        SurfaceData &t = Tria[set];
        const size_t count = static_cast<size_t>(n);
        t.x = static_cast<float *>(std::malloc(count * sizeof(float)));
        t.y = static_cast<float *>(std::malloc(count * sizeof(float)));
        t.z = static_cast<float *>(std::malloc(count * sizeof(float)));
        if (!t.x || !t.y || !t.z)
            return false;
        const double sx = 1.0 / (static_cast<double>(x1) - x0), sy = 1.0 / (static_cast<double>(y1) - y0);
        for (size_t k = 0; k < count; ++k) {
            t.x[k] = static_cast<float>((px[k] - x0) * sx);
            t.y[k] = static_cast<float>((py[k] - y0) * sy);
            t.z[k] = pz[k];
        }
        t.point_count = static_cast<int32_t>(n);
        const int side = static_cast<int>(std::sqrt(static_cast<double>(n)));
        t.columns = width == height ? side : width;
        t.lines = width == height ? side : height;
        t.xmin = x0;
        t.xmax = x1;
        t.ymin = y0;
        t.ymax = y1;
        t.zmin = z0;
        t.zmax = z1;
        Gfx[set].mode = 1;
        if (!Ard_triangulate_set(set) || t.triangle_count <= 0)
            return false;
        const int least = std::min(t.columns, t.lines);
        // With one column or line no triangle is excluded.
        t.threshold = least > 1 ? static_cast<float>(std::pow(1.9 / (least - 1), 2.0)) : FLT_MAX;
        return true;
    });
}
