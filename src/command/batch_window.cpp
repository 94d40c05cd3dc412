// The resets that command files and command blocks start from: the
// command-language reset, the command-file window defaults and the data
// clear.
#include "command/batch_window.h"

#include "base/globals.h"
#include "base/read_stack.h"
#include "base/sysutil.h"
#include "command/alias.h"
#include "command/command.h"
#include "command/tokens.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/screen.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/page_patch.h"
#include "print/print_mode.h"
#include "read/colfilter.h"
#include "read/readers.h"

#include <cfloat>
#include <cstdlib>

namespace {

// Frees the label strings but keeps the pointer array itself for later labels. Each entry is
// nulled after its free, so a second reset frees nothing twice.
void free_scale_label_texts(ColourScaleLabels &l)
{
    if (l.texts)
        for (int i = 0; i < ARD_SCALE_LABELS; ++i) {
            std::free(l.texts[i]);
            l.texts[i] = nullptr;
        }
    // Outside the test on purpose of the rule that count 0 means no labels: it holds even when no
    // array was ever made.
    l.count = 0;
}

}  // namespace

void Ftrace_NoDisplay0()
{
    Ard_strlcpy(GHOSTVIEW, "gs ");
    GHOSTBACK = 0;
    display = nullptr;

    GraphWindow &g = *GRWIN;
    g.xmin = g.xmax = g.ymin = g.ymax = 0.0f;
    for (AxisSettings &a : g.axis) {
        a.tick_origin = -1.0f;
        a.tick_step = -1.0f;
        a.label_angle = 0.0f;
    }
    g.smooth_line = 0;
    g.fit_frame = 1;

    color_def = mark_def = line_def = 0;
    plot_typeanno = plot_typeline = plot_typesymb = plot_typecolor = 0;

    PLOT_SETTING = ROTATE = PLOT_SETTING_CLOSE = DRAW_PAGE_ANNOT = 0;
    ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
    LINES_SCATT = FORCE_BW = SET_FIXED = AXIS_FIXED = 0;
    PAGE_LANDSCAPE = 0;
    // Releases the data blocks along with the aliases, so a block's file path taken earlier must
    // not be used after this call.
    Ftr_clear_alias();
    PRINT_FROM_PAGESET = 0;
}

void Ftr_xplotsets2()
{
    // A negative number means that no window is current yet. Window 0 is then selected, which has
    // to happen before GRWIN is used below.
    if (windownum < 0)
        Ard_set_current_window(0);
    GraphWindow &g = *GRWIN;

    Ard_strlcpy(SIGNATURE, "Q.E.V. Computer Team");
    Main_Logo_FILE[0] = '\0';

    Ard_reset_bound_box();
    UserWidth = UserHeight = UserLocX = UserLocY = -1;
    // An empty range: the minimum starts at the top and the maximum at the bottom, so the first
    // ordinary value compared with them replaces both.
    g.xmin = g.ymin = FLT_MAX;
    g.xmax = g.ymax = -FLT_MAX;
    g.legend_shown = 0;

    Ard_strlcpy(g.title, "Ardeno");
    Ard_strlcpy(g.xunits, "X");
    Ard_strlcpy(g.yunits, "Y");
    g.title_size = 0.0f;
    for (int i = 0; i < 3; ++i) {
        g.axis_title_size[i] = 0.0f;
        g.label_size[i] = 0.0f;
    }

    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        g.line_off[c] = 0;
        g.marker_on[c] = 1;
        // Colours, markers and line styles repeat every 16 slots: slot 18 gets number 2 for all
        // three, since 18 % 16 = 2.
        g.color[c] = c % 16;
        g.marker_type[c] = c % 16;
        g.line_style[c] = c % 16;
        g.line_width[c] = 1;
        g.point_step[c] = 1;
        g.error_bars[c] = 0;
        g.hist_style[c] = 0;
    }

    for (Annotation &a : g.annot) {
        xplot_annot_text(a, nullptr);
        a.kind = ARD_FREE;
        a.style = 0;
    }
    for (ExtraAxisPatch &p : g.patch) {
        clear_one_axis_patch(&p);
        p.side = ARD_FREE;
    }
    for (PagePatchItem &item : page_patch) {
        // The page items are global, not part of a window, so this reset drops their texts
        // whichever window is current. The null pointer keeps the next reset from freeing the same
        // text again.
        std::free(item.text);
        item.text = nullptr;
        item.kind = ARD_FREE;
    }

    // The curve slots of the current record are emptied (their arrays
    // released); in the other records only the slots that hold no points, so
    // that the plots of other windows keep their data.
    for (int w = 0; w < ARD_MAXWIN; ++w) {
        for (int c = 0; c < ARD_MAXCURVES; ++c) {
            const CurveData &d = GRAPH[w].curves[c];
            // With window 0 current, a slot of window 3 holding 50 points is kept, while one
            // without arrays and with held 0 is cleared. In window 0 every slot is cleared.
            if (w != windownum && (d.X || d.Y || d.held > 0))
                continue;
            clear_curve(w, c);
        }
    }

    for (AxisSettings &a : g.axis) {
        a.type = AXIS_LINEAR;
        a.tick_step = -1.0f;
        a.label_step = -1;
        a.no_label = 0;
        a.grid = 10;
        a.color = 3;
        a.line_factor = 1;
        a.hidden = 0;
        a.label_angle = 0.0f;
        clearaxis(&a);
    }
    g.frame = 1;

    clear_cirdia(windownum);

    for (ColourScaleLabels *l : {&g.bar_labels, &g.box_labels}) {
        l->shown = 0;
        free_scale_label_texts(*l);
        l->color_label = 3;
        l->size_label = 1.0f;
    }
    for (ColourScalePlacement *p : {&g.bar, &g.box}) {
        p->first_color = 0;
        p->last_color = 255;
        p->NoTick = 0;
    }
}

void Ftr_cleardata()
{
    // The order matters: the window is emptied, then given its interactive defaults, and the
    // assignments further down override some of those defaults.
    clear_all_all(windownum);
    xplot_init_winmcurve(windownum);
    // The lines that made the old plot make none of the next one.
    Ard_readstack_clear_all(windownum);
    ADD_NEWPLOT = 0;
    UserWidth = UserHeight = UserLocX = UserLocY = -1;
    SET_COLUMN_FILTER = 0;
    LINES_SCATT = 0;
    GraphWindow &g = *GRWIN;
    g.smooth_line = 0;
    g.clabels_chosen = 0;   // the next plot's labels are on until said otherwise
    g.fit_frame = 1;
    for (int i : {AXIS_X, AXIS_Y}) {
        g.axis[i].no_label = 0;
        g.axis[i].tick_origin = -1.0f;
        g.axis[i].grid = 10;
    }
}

// nothing_to_draw gives 0 when there is something to draw, hence the comparison with 0. The
// conditional applies to the whole "or", so PLOT_SETTING alone also gives 1.
int Ftr_graph_sett() { return nothing_to_draw(windownum) == 0 || PLOT_SETTING ? 1 : 0; }
