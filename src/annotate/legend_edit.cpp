// The legend editor: legend entries (annotation slots of kind 120 holding
// a curve number) of the current window, the current curve and its row,
// labels, masks and the legend's place.
//
// With no shown curve there is no current curve and the operations on it
// do nothing; "Move Legend" on a window without curves leaves the legend
// as it is.
#include "annotate/legend_edit.h"

#include "annotate/fields_internal.h"
#include "base/globals.h"
#include "base/numscan.h"
#include "base/sysutil.h"
#include "draw/annot_geometry.h"
#include "draw/annot_prims.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

int legendshowplotno = -1;
int legendlabelpos = 0;

namespace {

constexpr float kUnset = -8421.0f;

bool is_legend_entry(const Annotation &a) { return a.kind != ARD_FREE && a.kind > 100; }

int curve_of(const Annotation &a) { return Ard_device_coord(a.x1); }

// The plot area of the current window's target.
const LocalWindow *target()
{
    const LocalWindow *t = Ard_window_target(windownum);
    return t ? t : gra_win_info;
}

int frac_x(float f)
{
    const LocalWindow *t = target();
    return Ard_device_coord(t->left + static_cast<double>(f) * (t->right - t->left));
}

int frac_y(float f)
{
    const LocalWindow *t = target();
    return Ard_device_coord(t->top + static_cast<double>(f) * (t->bottom - t->top));
}

// The device y of the curve's legend row as the legend draws it; that of
// the stored row step at `row` (1-based) when the curve has no drawn row.
int row_y(int curve, int row)
{
    for (const DrawnLegendRow &r : Ard_legend_rows(*target()))
        if (r.curve == curve)
            return r.y;
    return frac_y(GRWIN->legend_y + static_cast<float>(row) * GRWIN->legend_spacing);
}

// Whether the first legend entry of the curve, in slot order and of any
// window, is masked.
bool first_entry_masked(int curve)
{
    for (const Annotation &a : GRWIN->annot)
        if (is_legend_entry(a) && curve_of(a) == curve)
            return a.style == 1;
    return false;
}



}  // namespace

int Ard_legend_entry(int curve)
{
    for (int i = 0; i < ARD_MAXANNOT; ++i) {
        const Annotation &a = GRWIN->annot[i];
        if (is_legend_entry(a) && a.window == windownum && curve_of(a) == curve)
            return i;
    }
    return -1;
}

void Plot_legendnew()
{
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (is_a_curve(c, windownum))
            gra_text_legend(windownum, c, 0, SETTING_PREF.legend_size, 0, 0, nullptr);
}

LegendView Plot_crealegend(LegendFields &f, bool built)
{
    LegendView v;
    if (get_plotwin_no(windownum) == 0)
        return v;
    if (built) {
        f.height = field_text("%.2f", SETTING_PREF.legend_size);
        f.rotation = "0.00";
    }
    v.colour = plot_legendcolor;
    if (GRWIN->legend_shown == 0)
        Plot_legendnew();
    GRWIN->legend_shown = 1;
    legendshowplotno = -1;
    LegendView b = Plot_legendshownext(f, 1);
    b.opened = true;
    if (b.colour < 0)
        b.colour = v.colour;
    b.refresh = Refresh::Clear;
    return b;
}

LegendView Plot_legendshownext(LegendFields &f, int direction)
{
    LegendView v;
    const int w = windownum;
    int cur = legendshowplotno;
    int found = -1;
    // One pass over the 512 curve numbers at most.
    if (direction == 1) {
        for (int k = 1; k <= ARD_MAXCURVES && found < 0; ++k) {
            const int c = ((cur < 0 ? -1 : cur) + k) % ARD_MAXCURVES;
            if (is_a_curve(c, w))
                found = c;
        }
    } else {
        if (cur < 0)
            cur = ARD_MAXCURVES;
        for (int k = 1; k <= ARD_MAXCURVES && found < 0; ++k) {
            const int c = ((cur - k) % ARD_MAXCURVES + ARD_MAXCURVES) % ARD_MAXCURVES;
            if (is_a_curve(c, w))
                found = c;
        }
    }
    legendshowplotno = found;
    f.masked = false;
    if (found < 0)
        return v;
    const int entry = Ard_legend_entry(found);
    const bool masked = entry >= 0 && GRWIN->annot[entry].style == 1;
    int ordinal = 0, hidden = 0;
    for (int c = 0; c <= found; ++c)
        if (is_a_curve(c, w)) {
            ++ordinal;
            hidden += first_entry_masked(c);
        }
    legendlabelpos = ordinal - hidden;
    char line[32];
    std::snprintf(line, sizeof line, "Curve no: %2d", ordinal);
    v.curve_line = line;

    const GraphWindow &g = *GRWIN;
    v.row.left = frac_x(g.legend_x);
    v.row.right = frac_x(g.legend_x + g.legend_len);
    v.row.top = row_y(found, legendlabelpos);
    v.row.bottom = v.row.top + 10;
    v.highlight = !masked;

    if (entry < 0) {
        f.label.clear();
        return v;
    }
    const Annotation &a = g.annot[entry];
    f.label = a.text ? a.text : "";
    f.masked = masked;
    plot_legendcolor = a.color;
    v.colour = a.color;
    f.rotation = field_text("%g", a.x2);
    f.height = field_text("%.2f", a.y2);
    f.bold = a.size != 0;
    return v;
}

LegendView Plot_legendadd(LegendFields &f)
{
    LegendView v;
    const int curve = legendshowplotno;
    if (!Ard_valid_slot(curve))
        return v;
    const float rotation = field_real(f.rotation, 0.0f);
    float height = field_real(f.height, kUnset);
    if (height == kUnset)
        height = SETTING_PREF.legend_size;
    else
        SETTING_PREF.legend_size = height;
    const int bold = f.bold ? 1 : 0;
    const int entry = Ard_legend_entry(curve);
    if (entry >= 0) {
        Annotation &a = GRWIN->annot[entry];
        a.color = static_cast<uint8_t>(plot_legendcolor);
        a.x2 = rotation;
        a.y2 = height;
        a.size = static_cast<uint8_t>(bold);
        xplot_annot_text(a, f.label.empty() ? nullptr : f.label.c_str());
    } else {
        gra_text_legend(windownum, curve, rotation, height, plot_legendcolor, bold,
                        f.label.c_str());
        const GraphWindow &g = *GRWIN;
        const int x = frac_x(g.legend_x + g.legend_len) + 3;
        const int y = row_y(curve, legendlabelpos);
        if (LocalWindow *t = Ard_window_target(windownum))
            drawlegendannotation(t, curve, x, y);
    }
    v.refresh = Refresh::Clear;
    return v;
}

LegendView Plot_legendmask(const LegendFields &f)
{
    LegendView v;
    const int curve = legendshowplotno;
    if (!Ard_valid_slot(curve))
        return v;
    // A curve without an entry gets one to carry its mask; the slots are
    // shared with the plot annotations, so no more than that.
    if (Ard_legend_entry(curve) < 0)
        gra_text_legend(windownum, curve, 0, 0, plot_legendcolor, 0, nullptr);
    for (Annotation &a : GRWIN->annot)
        if (is_legend_entry(a) && a.window == windownum && curve_of(a) == curve)
            a.style = f.masked ? 1 : 0;
    v.refresh = Refresh::Clear;
    return v;
}

LegendView Plot_legendreplace()
{
    LegendView v;
    const int curves = get_plotwin_no(windownum);
    if (curves == 0)
        return v;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!annot_placement.box(0, &x1, &y1, &x2, &y2))
        return v;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    GraphWindow &g = *GRWIN;
    g.legend_x = x1;
    g.legend_y = y1;
    g.legend_len = x2 - x1;
    g.legend_spacing = (y2 - y1) / static_cast<float>(curves);
    v.refresh = Refresh::Clear;
    return v;
}

void Plot_colorlegend(int code) { plot_legendcolor = code - 1; }

void Plot_legendexit() { legendshowplotno = -1; }
