// The twelve window records, the current-window globals, the data
// bounding box and the two record resets (start-up and new data).
#include "draw/graph.h"

#include "base/hooks.h"
#include "draw/defaults.h"
#include "draw/device.h"
#include "draw/graph_internal.h"
#include "draw/layout.h"
#include "draw/setters.h"
#include "model/page_patch.h"

#include <cfloat>
#include <cstdlib>

GraphWindow GRAPH[ARD_MAXWIN];
GraphWindow *GRWIN = &GRAPH[1];
int windownum = 1;
float Bound_box[4] = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};

void Ard_set_current_window(int w)
{
    if (!Ard_valid_window(w))
        return;
    windownum = w;
    GRWIN = &GRAPH[w];
}

void Ard_reset_bound_box()
{
    Bound_box[0] = FLT_MAX;
    Bound_box[1] = FLT_MAX;
    Bound_box[2] = -FLT_MAX;
    Bound_box[3] = -FLT_MAX;
}

// Legend block and frame as both resets leave them.
static void reset_legend(GraphWindow &g)
{
    g.legend_shown = 0;
    g.legend_x = 0.0f;
    g.legend_y = -0.06f;
    g.legend_len = 60.0f / X_pos[0];
    g.legend_spacing = 8.0f / X_pos[0];
}

static void empty_limits(GraphWindow &g)
{
    g.xmin = g.ymin = FLT_MAX;
    g.xmax = g.ymax = -FLT_MAX;
}

// Per-curve styles of slot c.
static void reset_curve_style(GraphWindow &g, int c)
{
    g.marker_on[c] = 0;
    g.color[c] = c % 16;
    g.marker_type[c] = (c - 2) % 13 + 2;   // remainder toward zero: slots 0, 1 keep 0, 1
    g.marker_size[c] = 3;
    g.line_style[c] = c % 16;
    g.line_width[c] = 1;
    g.line_off[c] = 0;
    g.point_step[c] = 1;
    g.error_bars[c] = 0;
    g.hist_style[c] = 0;
}

// Axis fields both resets restore (the tick origin only at start-up).
static void reset_axis(AxisSettings &a)
{
    a.tick_step = -1.0f;
    a.label_step = -1;
    a.color = 3;
    a.line_factor = 1;
    a.hidden = 0;
    a.label_angle = 0.0f;
}

// The start-up state of one record's sizes, grid words, legend, axes,
// per-curve styles and free annotation slots and patches.
static void start_record(GraphWindow &g)
{
    g.title_size = 0.0f;
    for (int i = 0; i < 3; ++i) {
        g.axis_title_size[i] = 0.0f;
        g.label_size[i] = 0.0f;
        g.axis[i].grid = 10;
    }
    reset_legend(g);
    g.fit_frame = 1;
    g.smooth_line = 0;
    g.frame = 1;
    for (AxisSettings &a : g.axis) {
        a.type = AXIS_LINEAR;
        a.formula[0] = 0;
        a.tick_origin = -1.0f;
        a.no_label = 0;
        reset_axis(a);
        // Nothing is allocated at start-up: the pointers are only nulled.
        a.free = FreeLabels{};
    }
    g.axis[AXIS_X].format[0] = 0;
    g.axis[AXIS_Y].format[0] = 0;
    empty_limits(g);
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        reset_curve_style(g, c);
    for (Annotation &a : g.annot) {
        a.kind = ARD_FREE;
        a.style = 0;
        a.text = nullptr;
    }
    for (ExtraAxisPatch &p : g.patch) {
        p.side = ARD_FREE;
        p.free = FreeLabels{};
    }
}

void Ard_start_window_record(int w)
{
    if (!Ard_valid_window(w))
        return;
    Ard_reset_window_drawing(w);
    start_record(GRAPH[w]);
}

void xplot_plot()
{
    Ard_reset_bound_box();
    for (GraphWindow &g : GRAPH)
        start_record(g);
    for (PagePatchItem &item : page_patch) {
        item.kind = ARD_FREE;
        item.text = nullptr;
    }
    shell_hooks.reset_print_mode();
}

void Ard_free_annotation(GraphWindow &g, Annotation &a)
{
    if (Ard_is_axis_kind(a.kind) && a.size < ARD_MAXPATCH) {
        ExtraAxisPatch &p = g.patch[a.size];
        p.side = ARD_FREE;
        clear_one_axis_patch(&p);
    }
    xplot_annot_text(a, nullptr);
    a.kind = ARD_FREE;
}

void xplot_init_winmcurve(int window)
{
    if (!Ard_valid_window(window))
        return;
    GraphWindow &g = GRAPH[window];
    Ard_reset_bound_box();
    reset_legend(g);
    g.frame = 1;
    for (AxisSettings &a : g.axis) {
        a.type = AXIS_LINEAR;
        a.formula[0] = 0;
        reset_axis(a);
        clearaxis(&a);
    }
    g.axis[AXIS_X].format[0] = 0;
    g.axis[AXIS_Y].format[0] = 0;
    empty_limits(g);
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        reset_curve_style(g, c);
    for (Annotation &a : g.annot)
        if (a.window == window && a.kind != ARD_FREE)
            Ard_free_annotation(g, a);
}
