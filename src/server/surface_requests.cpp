// Request 120: the client's points become a curve of the window and are
// counted per box into a density surface, contoured at the client's levels
// with its colour table and overlays. The frame is checked whole before
// anything of it is applied.
#include "server/requests.h"

#include "base/message.h"
#include "draw/contour_labels.h"
#include "draw/fonts.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "model/surface_sets.h"
#include "surface/contour_draw.h"
#include "surface/contours.h"
#include "surface/lut.h"
#include "surface/point_grid.h"
#include "surface/surface_view.h"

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

bool refuse(const char *what)
{
    std::printf("Ardeno_ob : request 120 (surface from points) refused: %s\n", what);
    return true;   // reported here; the dispatcher adds nothing
}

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

// Levels, format, table, nearest-pixel, view and the level curves of the
// current set.
void dress_levels(const SurfaceDressing &d, int set, int w)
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
    c.undefined = ARD_AUTO_BOX;
    c.window = w;
    if (d.has_format && Format_valid(d.format.c_str())) {
        char *copy = strdup(d.format.c_str());
        if (copy) {
            std::free(GRAPH[w].clabel_format);
            GRAPH[w].clabel_format = copy;
        }
    }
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

    SurfaceDressing d;
    d.m = static_cast<int>(m);
    if (d.m > ARD_MAXLEVELS) {
        Plot_message("Too many contour levels: the first 200 are drawn");
        d.m = ARD_MAXLEVELS;
    }
    d.levels = net_floats(f, 8);
    d.colours = net_ints(f, 9);
    d.styles = net_ints(f, 10);
    d.marks = net_ints(f, 11);
    d.labels = net_ints(f, 12);
    d.overlays = net_ints(f, 13);
    d.stretch = net_floats(f, 15);
    d.nlut = nlut;
    if (nlut == 256) {
        d.red = static_cast<const int16_t *>(f->field[17].data);
        d.green = static_cast<const int16_t *>(f->field[18].data);
        d.blue = static_cast<const int16_t *>(f->field[19].data);
    }
    d.near = net_int(f, 20);
    if (f->nfield == 29) {
        const auto *text = static_cast<const char *>(f->field[28].data);
        if (text) {
            d.format.assign(text, strnlen(text, static_cast<size_t>(f->field[28].count)));
            d.has_format = true;
        }
    }
    const float distance = net_float(f, 14);
    float box[6];
    for (int i = 0; i < 6; ++i)
        box[i] = net_float(f, 21 + i);
    RESULTYPE = net_int(f, 27) ? 1 : 0;

    // The points as a curve of the cleared window.
    int w = net_int(f, 0);
    anal_window_no(&w);
    clear_all_all(w);
    const int slot = get_plot_stack();
    fill_data(w, net_floats(f, 4), net_floats(f, 5), static_cast<int>(n), slot, 0);
    compute_plot_limits(w, slot);

    // The density surface.
    if (get_plotwin_no(w) <= 0)
        return true;
    const int set = Ard_point_surface_set();
    if (set < 0)
        return true;
    std::memset(DOPL, 0, sizeof DOPL);
    for (int k = 0; k < ARD_MAXLEVELS; ++k)
        Gfx[set].level_curves[k] = -1;
    const std::vector<PointRun> runs = Ard_window_point_runs(-1);
    const AxisSettings *axis = GRAPH[w].axis;
    PointBox b{box[0], box[1], box[2], box[3], box[4], box[5]};
    int total = 0;
    if (Ard_grid_points_to_set(runs, &b, axis[AXIS_X].drawn_low, axis[AXIS_X].drawn_high, axis[AXIS_Y].drawn_low,
                               axis[AXIS_Y].drawn_high, true, RESULTYPE, &total) != PointGridStatus::Built)
        return true;
    Tria[set].regdist = distance;
    GRAPH[w].shown[slot] = 0;
    dress_levels(d, set, w);

    if (d.overlays[0]) {
        Plot_contoursendimageback();
        if (d.stretch[0] != d.stretch[1] && d.stretch[2] != d.stretch[3])
            set_mapping_strech(w, d.stretch[0], d.stretch[1], static_cast<int>(std::trunc(d.stretch[2] + 0.5)),
                               static_cast<int>(std::trunc(d.stretch[3] + 0.5)));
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
    xplot_redrawindow(w);
    return true;
}
