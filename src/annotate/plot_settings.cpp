// The plot-setting logic: window-wide toggles, the title, and the curve
// styles in overlap and browse mode with their frozen copies.
#include "annotate/plot_settings.h"

#include "analysis/curve_formula.h"
#include "annotate/curve_settings.h"
#include "annotate/fields_internal.h"
#include "base/globals.h"
#include "base/numscan.h"
#include "base/sysutil.h"
#include "draw/annot_prims.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "draw/windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// Carries out the actions of the plot-setting dialog on the current window and answers which
// refresh it needs. In overlap mode an Apply styles the shown curves together; in browse mode one
// existing curve is displayed and edited. Entering browse mode saves the shown flags in kept_shown
// and the surface mapping in DOMAP, and Plot_reset_over puts the flags back; selected_curve is -1
// outside browse mode. Menu choices wait in color_def, line_def and mark_def until
// Plot_redrawoverDO applies them, copies them to CURVE_TYPE and saves that table.
int DOMAP[12];
int RUNNEXT = 0;

namespace {

constexpr int kGridNone = 12;
constexpr int kGridStandard = 10;
constexpr float kUnsetReal = -8421.0f;




Refresh set_no_label(int axis, bool on)
{
    uint8_t &flag = GRWIN->axis[axis].no_label;
    // Setting the toggle to the state it already has costs no refresh.
    if ((flag != 0) == on)
        return Refresh::Nothing;
    flag = on ? 1 : 0;
    return Refresh::Clear;
}

// Colour, line and mark of the pending menus on curve c (step 4.1 of an
// Apply); m is the mark size to use when the mark is set.
void apply_menus(int w, int c, int colour, int line, int width, int m)
{
    // A menu left at kStyleCurrent changes neither the curve nor its frozen style, so the three
    // properties can be applied independently.
    CurveStyle &s = CURVE_TYPE[c];
    if (colour != kStyleCurrent) {
        xplot_color(w, c, colour);
        s.colour = static_cast<int16_t>(colour);
    }
    if (line != kStyleCurrent) {
        s.line_style = static_cast<int16_t>(line);
        xplot_line(w, c, line != 1, line, width);
    }
    if (mark_def != kStyleCurrent) {
        // An empty size field arrives as -1 in overlap mode; the curve then keeps its own mark
        // size, which is also what gets frozen.
        const int size = m == -1 ? GRAPH[w].marker_size[c] : m;
        s.mark_size = static_cast<int16_t>(size);
        if (mark_def != 0) {
            xplot_marker(w, c, 1, mark_def, size);
            s.mark = static_cast<int16_t>(mark_def);
        } else {
            xplot_marker(w, c, 0, 0, size);
            // The menu's 0 for no mark is frozen as -1, since setup_userfixsetting turns marks off
            // for negative values.
            s.mark = -1;
        }
    }
}

void frozen_step(int c, int p)
{
    // Clamped to fit the unsigned 16-bit field: the -1 of an empty field gives 1, and 70000 gives
    // 65535 instead of wrapping to 4464.
    CURVE_TYPE[c].step = static_cast<uint16_t>(p < 1 ? 1 : p > 65534 ? 65535 : p);
}

// The arrow factors of a vector curve (point 0 of its arrays).
void arrow_factors(int w, int c, float head, float length)
{
    GraphWindow &g = GRAPH[w];
    if (g.curve_type[c] != CURVE_VECTOR || g.curves[c].held < 1)
        return;
    // The head factor lives in Y[0] and the length in X[0], hence the check above that the curve
    // holds a point. An empty field leaves its factor alone.
    if (head != kUnsetReal)
        g.curves[c].Y[0] = head;
    if (length != kUnsetReal)
        g.curves[c].X[0] = length;
}

}  // namespace

// ---- Window-wide toggles --------------------------------------------------

Refresh Plot_gridx(bool on)
{
    // The toggle works in reverse: switched on, it removes the grid.
    GRWIN->axis[AXIS_X].grid = on ? kGridNone : kGridStandard;
    return Refresh::Clear;
}

Refresh Plot_gridy(bool on)
{
    GRWIN->axis[AXIS_Y].grid = on ? kGridNone : kGridStandard;
    return Refresh::Clear;
}

Refresh Plot_noFRAME(bool on)
{
    xplot_box(windownum, on ? 0 : 1);
    return Refresh::Clear;
}

Refresh Plot_nolabxsetting(bool on) { return set_no_label(AXIS_X, on); }
Refresh Plot_nolabysetting(bool on) { return set_no_label(AXIS_Y, on); }

Refresh Plot_showlegend(bool on, LegendFields &legend, LegendView *opened)
{
    GRWIN->legend_shown = on ? 1 : 0;
    if (on && !std::any_of(std::begin(GRWIN->annot), std::end(GRWIN->annot), [](const Annotation &a) {
            return a.kind != ARD_FREE && a.kind > 100 && a.window == windownum;
        })) {
        // The editor creates the entries of a window whose flag is off,
        // and switches it on again.
        GRWIN->legend_shown = 0;
        // On a window without curves this returns before creating entries, so the legend flag
        // stays 0 and the view says the dialog is not opened.
        LegendView v = Plot_crealegend(legend, false);
        if (opened)
            *opened = v;
    }
    return Refresh::Clear;
}

Refresh Plot_redraw(const std::string &title, const std::string &height)
{
    std::vector<char> text(title.begin(), title.end());
    text.push_back(0);
    // The escaped text is cut to the title field.
    text.resize(std::max(text.size() * 2, static_cast<size_t>(ARD_TITLE_LEN)), 0);
    Plot_flitLF(text.data(), ARD_TITLE_LEN);
    xplot_title(windownum, text.data());
    float h = 0;
    // A height that is no finite number leaves the present title size in place.
    if (scan_number(height.c_str(), h).found() && std::isfinite(h))
        GRWIN->title_size = h;
    return Refresh::Clear;
}

Refresh Plot_cleartitle(std::string &title)
{
    title.clear();
    xplot_title(windownum, "");
    return Refresh::Clear;
}

void Plot_title_fields(CurveStyleFields &f)
{
    f.title = GRWIN->title;
    // Filling the fields also repairs the window: a size of zero or less becomes 1, so the dialog
    // and the window agree.
    if (GRWIN->title_size <= 0)
        GRWIN->title_size = 1.0f;
    f.title_height = field_text("%.2f", GRWIN->title_size);
}

// ---- Curve styles -----------------------------------------------------------

void Plot_colorcurve(int code) { color_def = code - 1; }
// Menu codes count from 1 and styles from 0, so code 2 gives line style 1, "No line".
void Plot_typecurve(int code) { line_def = code - 1; }
void Plot_symbcurve(int code) { mark_def = code - 1; }

Refresh Plot_reset_over(CurveStyleFields &f, int redraw)
{
    GraphWindow &g = *GRWIN;
    f.overlap = true;
    f.thickness.clear();
    f.step.clear();
    f.mark_size.clear();
    f.arrow_factor.clear();
    f.arrow_length.clear();
    // Without this, the style of the last browsed curve would still be pending and the next Apply
    // would give it to the shown curves.
    line_def = mark_def = color_def = kStyleCurrent;
    f.browse_controls = false;
    char line[48];
    std::snprintf(line, sizeof line, "Curve(s): %3d         ", get_plotwin_no(windownum));
    f.curve_line = line;
    // Outside browse mode kept_shown is out of date, and copying it back would undo later changes
    // to the shown flags. On leaving browse mode the copy also brings the masks set there into
    // effect.
    if (g.selected_curve != -1) {
        for (int c = 0; c < ARD_MAXCURVES; ++c)
            g.shown[c] = g.kept_shown[c];
        g.selected_curve = -1;
    }
    return redraw ? Refresh::Redraw : Refresh::Nothing;
}

Refresh Plot_overlap(CurveStyleFields &f)
{
    const int w = windownum;
    GraphWindow &g = *GRWIN;
    if (get_plotwin_no(w) == 0) {
        f.overlap = true;
        return Refresh::Nothing;
    }
    if (f.overlap) {
        // Browsing switched the mapping of a surface off; it comes back if it was on at entry.
        if (is_a_surface(w) && DOMAP[w])
            xplot_do_mapping(w, 1);
        return Plot_reset_over(f, 1);
    }
    // A second entry would save the one-curve display over kept_shown and lose the real flags.
    if (g.selected_curve != -1)
        return Refresh::Nothing;
    f.browse_controls = true;
    int first = -1;
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        g.kept_shown[c] = g.shown[c];
        g.shown[c] = 0;
        // The search goes by existence, not by the shown flag, so a masked curve can be browsed
        // and unmasked.
        if (first < 0 && g.exist[c])
            first = c;
    }
    if (first < 0) {
        // Nothing exists to browse after all: back to overlap mode.
        for (int c = 0; c < ARD_MAXCURVES; ++c)
            g.shown[c] = g.kept_shown[c];
        f.overlap = true;
        return Refresh::Nothing;
    }
    g.selected_curve = static_cast<int16_t>(first);
    g.shown[first] = 1;
    // Must be read before the mapping is switched off below, or the state to restore would be
    // lost.
    DOMAP[w] = is_a_domap(w);
    if (is_a_surface(w))
        xplot_do_mapping(w, 0);
    Plot_drawnextcurve(f);
    return Refresh::Redraw;
}

void Plot_drawnextcurve(CurveStyleFields &f)
{
    const GraphWindow &g = *GRWIN;
    const int c = g.selected_curve;
    if (!Ard_valid_slot(c))
        return;
    // The mask comes from kept_shown because shown is 1 for the browsed curve whether it is masked
    // or not.
    f.mask = g.kept_shown[c] == 0;
    char line[48];
    std::snprintf(line, sizeof line, "Curve nb:%3d Total %3d", get_noal(c),
                  get_plotwin_no(windownum));
    f.curve_line = line;
    f.thickness = std::to_string(g.line_width[c]);
    f.step = std::to_string(g.point_step[c]);
    f.mark_size = std::to_string(g.marker_size[c]);
    if (g.curve_type[c] == CURVE_VECTOR && g.curves[c].held > 0) {
        f.arrow_factor = field_text("%f", g.curves[c].Y[0]);
        f.arrow_length = field_text("%f", g.curves[c].X[0]);
    } else {
        f.arrow_factor.clear();
        f.arrow_length.clear();
    }
    // Loads the curve's own style as the pending choice, in the coding apply_menus expects: 1 for
    // no line, 0 for no mark. An Apply with untouched menus thus freezes the style the curve
    // already has.
    line_def = g.line_off[c] ? 1 : g.line_style[c];
    mark_def = g.marker_on[c] ? g.marker_type[c] : 0;
    color_def = g.color[c];
}

Refresh Plot_nextcurve(CurveStyleFields &f, int direction)
{
    // Guards against a nested call while a step is under way. There is no return between setting
    // and clearing the flag, so it cannot stay set.
    if (RUNNEXT)
        return Refresh::Nothing;
    GraphWindow &g = *GRWIN;
    const int sel = g.selected_curve;
    if (!Ard_valid_slot(sel))
        return Refresh::Nothing;
    RUNNEXT = 1;
    g.shown[sel] = 0;
    int found = -1;
    if (direction == 1) {
        for (int c = sel + 1; c < ARD_MAXCURVES && found < 0; ++c)
            if (g.exist[c])
                found = c;
        // Wraps to the start and can come back to sel itself, so a lone curve stays selected.
        for (int c = 0; c < ARD_MAXCURVES && found < 0; ++c)
            if (g.exist[c])
                found = c;
    } else {
        // Starts just below sel: from curve 5 at 4, and from curve 0 at the last slot.
        for (int c = (sel <= 0 ? ARD_MAXCURVES : sel) - 1; c >= 0 && found < 0; --c)
            if (g.exist[c])
                found = c;
        for (int c = ARD_MAXCURVES - 1; c >= 0 && found < 0; --c)
            if (g.exist[c])
                found = c;
    }
    if (found >= 0)
        g.selected_curve = static_cast<int16_t>(found);
    // When no curve exists, selected_curve is unchanged and its flag is simply set again.
    g.shown[g.selected_curve] = 1;
    Plot_drawnextcurve(f);
    RUNNEXT = 0;
    return Refresh::Redraw;
}

void Plot_setmask(const CurveStyleFields &f)
{
    GraphWindow &g = *GRWIN;
    if (f.overlap || !Ard_valid_slot(g.selected_curve))
        return;
    // Recorded in kept_shown, so the browsed curve stays visible and the mask takes effect on
    // return to overlap mode.
    g.kept_shown[g.selected_curve] = f.mask ? 0 : 1;
}

Refresh Plot_destroy(CurveStyleFields &f)
{
    if (f.overlap)
        return Refresh::Nothing;
    GraphWindow &g = *GRWIN;
    const int w = windownum, c = g.selected_curve;
    Refresh r = Refresh::Nothing;
    if (Ard_valid_slot(c) && g.exist[c]) {
        clear_this_curve(c);
        // Otherwise the return to overlap mode would mark the emptied slot as shown.
        g.kept_shown[c] = 0;
        // Drops references to the destroyed curve, as its number may later belong to another one.
        for (int16_t &fit : fit_curves[w])
            if (fit == c)
                fit = -1;
        r = Plot_nextcurve(f, 1);
    }
    if (get_plotwin_no(w) == 0) {
        f.overlap = true;
        return Plot_reset_over(f, 1);
    }
    return r;
}

Refresh Plot_redrawoverDO(CurveStyleFields &f)
{
    const int w = windownum;
    GraphWindow &g = *GRWIN;
    const int c = color_def, l = line_def, s = g.selected_curve;
    // An empty or unreadable field gives -1, which the steps below take as no change to the curve.
    const int width = field_int(f.thickness, -1), p = field_int(f.step, -1);
    int m = field_int(f.mark_size, -1);
    SETTING_PREF.line_width = width;
    SETTING_PREF.marker_size = m;
    if (mark_def != kStyleCurrent)
        SETTING_PREF.default_marker = mark_def;
    const float head = field_real(f.arrow_factor, kUnsetReal);
    const float length = field_real(f.arrow_length, kUnsetReal);
    if (f.overlap) {
        for (int i = 0; i < ARD_MAXCURVES; ++i) {
            if (is_a_curve(i, w)) {
                apply_menus(w, i, c, l, width, m);
                if (m != -1) {
                    CURVE_TYPE[i].mark_size = static_cast<int16_t>(m);
                    // Needed besides apply_menus, which sets a size just when a mark is pending;
                    // likewise the width below for the line.
                    xplot_markerwidth(w, i, m);
                }
                if (width != -1) {
                    CURVE_TYPE[i].line_width = static_cast<int16_t>(width);
                    xplot_linewidth(w, i, width);
                }
                if (p != -1)
                    xplot_step(w, i, p);
                frozen_step(i, p);
            }
            // Outside the test for shown curves, so hidden vector curves of the window get the
            // factors too; arrow_factors itself skips other slots.
            arrow_factors(w, i, head, length);
        }
    } else if (Ard_valid_slot(s)) {
        // Takes the curve's present size, so the frozen record receives a real size and not -1.
        if (m == -1)
            m = g.marker_size[s];
        apply_menus(w, s, c, l, width, m);
        if (m != -1)
            CURVE_TYPE[s].mark_size = static_cast<int16_t>(m);
        if (width != -1)
            CURVE_TYPE[s].line_width = static_cast<int16_t>(width);
        if (p != -1)
            xplot_step(w, s, p);
        frozen_step(s, p);
        arrow_factors(w, s, head, length);
    }
    // Its answer is dropped because the Redraw returned below covers it.
    Plot_redraw(f.title, f.title_height);
    // Runs after the loop so that one write saves all the changes; a failure is reported there and
    // the window is still redrawn.
    write_curve_type_base();
    return Refresh::Redraw;
}
