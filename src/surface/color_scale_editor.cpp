// The colour-scale editors' logic on their fields held as text.
#include "surface/color_scale_editor.h"

#include "base/hooks.h"
#include "base/numscan.h"
#include "draw/colour_scales.h"
#include "draw/graph.h"
#include "draw/label_format.h"
#include "draw/redraw.h"
#include "draw/ticks.h"
#include "model/limits.h"
#include "model/surface_sets.h"
#include "model/view3d.h"
#include "surface/scale_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Moves a colour scale's labels between the current window and a text record that a dialog can
// edit. A Target ties one record to the label list and placement it edits, so that the same
// functions serve both scales. init_entries fills a list with defaults, show turns the list into
// text, and redraw parses the text back, then calls show again so that the record matches what was
// stored.
ColourScaleEditor box_editor;
ColourScaleEditor bar_editor;

namespace {

// The two editors differ by the list and placement they edit, by one more
// fallback in their default range, by the list line of a numeric entry and
// by the clamping of values at "Redraw".
struct Target {
    ColourScaleEditor &fields;
    // Members, not addresses: the window is chosen when a function applies them to
    // GRAPH[windownum], so a Target is tied to no window.
    ColourScaleLabels GraphWindow::*labels;
    ColourScalePlacement GraphWindow::*place;
    bool box;
};

Target box_target() { return {box_editor, &GraphWindow::box_labels, &GraphWindow::box, true}; }
Target bar_target() { return {bar_editor, &GraphWindow::bar_labels, &GraphWindow::bar, false}; }

// The longest finite float under "%f" takes 47 characters (sign, 39 digits, point, 6 decimals),
// which fits the buffer; snprintf cuts anything longer.
std::string printed(const char *format, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// The range the default entries spread over.
void default_range(const Target &t, float *low, float *high)
{
    const GraphWindow &g = GRAPH[windownum];
    const ComputedSurface &cs = RealComputedSurface[windownum];
    // Equal bounds mean that a source has no range, and the next one is tried. A NaN bound never
    // compares equal, so it passes through to the isfinite test in init_entries.
    float lo = cs.mapped_low, hi = cs.mapped_high;
    if (lo == hi) {
        lo = g.stretch_min;
        hi = g.stretch_max;
    }
    if (lo == hi && !t.box) {
        lo = g.mapping.zmin;
        hi = g.mapping.zmax;
    }
    if (lo == hi && setpointer >= 0 && setpointer < ARD_MAXSETS) {
        lo = Gfx[setpointer].zmin;
        hi = Gfx[setpointer].zmax;
    }
    if (lo == hi) {
        lo = 0.0f;
        hi = 256.0f;
    }
    *low = lo;
    *high = hi;
}

// The three arrays of a list that has none (and no entries).
bool ensure_arrays(ColourScaleLabels &l)
{
    if (l.values)
        return true;
    // The parser takes a writable buffer, so an empty array is passed instead of a literal.
    char empty[1] = "";
    Plot_annalzlvalues(&l, empty);
    return l.values != nullptr;
}

int init_entries(const Target &t)
{
    if (!Ard_valid_window(windownum))
        return 0;
    ColourScaleLabels &l = GRAPH[windownum].*t.labels;
    const ComputedSurface &cs = RealComputedSurface[windownum];
    // range_min and range_max are written by redraw, not here, so defaults filled in below do not
    // by themselves count as applied.
    if (l.values && l.range_min == cs.mapped_low && l.range_max == cs.mapped_high)
        return l.count;
    if (!ensure_arrays(l))
        return 0;
    float low = 0, high = 0;
    default_range(t, &low, &high);
    int n = 0;
    // Taken in double, since the difference of two large floats of opposite sign could overflow. A
    // span that is still not finite leaves the list with no entries.
    const double span = static_cast<double>(high) - low;
    if (std::isfinite(span)) {
        const float step = RoundUp(span) / 5.0f;
        // With low 3, high 11 and a RoundUp result of 10, step is 2 and start is trunc(1.5) * 2 =
        // 2. The candidates are 2, 4, 6, 8, 10 and 12, of which 4 to 10 are kept.
        const float start = std::trunc(low / step) * step;
        for (int j = 0; j <= 5; ++j) {
            const float v = static_cast<float>(j) * step + start;
            if (low <= v && v <= high) {
                l.values[n] = v;
                l.values2[n] = v;
                ++n;
            }
        }
    }
    l.count = n;
    return n;
}

void show(const Target &t)
{
    if (!Ard_valid_window(windownum))
        return;
    const GraphWindow &g = GRAPH[windownum];
    const ColourScaleLabels &l = g.*t.labels;
    ColourScaleEditor &f = t.fields;
    f.height = printed("%f", l.size_label);
    char format[64];
    Ard_scale_label_format(l, format);
    // The boxed scale's editor shows the format in use, the bar's the
    // stored text as it is.
    f.format = t.box ? std::string(format) : std::string(l.format ? l.format : "");
    f.list.clear();
    // The test of l.values lets a window without a list show an empty text.
    for (int i = 0; l.values && i < l.count; ++i) {
        const char *text = l.texts ? l.texts[i] : nullptr;
        if (text && *text) {
            f.list += printed("%f", l.values[i]) + " \t \"" + text + "\"\n";
        } else if (t.box) {
            char value[64];
            // A label that the list's format cannot produce is printed with "%.1f" instead.
            if (!Ard_format_label(value, sizeof value, format, l.values2[i]))
                Ard_format_label(value, sizeof value, "%.1f", l.values2[i]);
            f.list += printed("%f", l.values[i]) + " \t " + value + "\n";
        } else {
            f.list += printed("%f", l.values[i]) + " \t " + printed("%f", l.values2[i]) + "\n";
        }
    }
    f.up_left = l.position != 0;
    f.no_ticks = (g.*t.place).NoTick != 0;
    // Comes last, as the dialog is filled from the fields set above.
    shell_hooks.scale_editor_show(t.box ? 1 : 0);
}

void redraw(const Target &t)
{
    const int w = windownum;
    if (!Ard_valid_window(w))
        return;
    GraphWindow &g = GRAPH[w];
    ColourScaleLabels &l = g.*t.labels;
    ColourScalePlacement &p = g.*t.place;
    const ColourScaleEditor &f = t.fields;
    Ard_scale_keep_format(&l, f.format.c_str());
    std::string list = f.list;   // parsed in place
    // 8421 lies outside 0 to 20, so a height left unset by the scan becomes 1.0. An entry of 25
    // also becomes 1.0, not 20.
    double height = 8421;
    scan_number(f.height.c_str(), height);
    if (!std::isfinite(height) || height < 0 || height > 20)
        height = 1.0;
    l.size_label = static_cast<float>(height);
    Plot_annalzlvalues(&l, list.data());
    const ComputedSurface &cs = RealComputedSurface[w];
    float lo = cs.mapped_low, hi = cs.mapped_high;
    if (lo == hi) {
        lo = g.stretch_min;
        hi = g.stretch_max;
    }
    if (lo == hi) {
        lo = g.mapping.zmin;
        hi = g.mapping.zmax;
    }
    if (lo == hi) {
        lo = 0.0f;
        hi = 256.0f;
    }
    // Remembered so that init_entries can tell whether the list still belongs to the surface's
    // mapped range.
    l.range_min = lo;
    l.range_max = hi;
    l.position = f.up_left ? 1 : 0;
    p.NoTick = f.no_ticks ? 1 : 0;
    if (t.box && l.values) {
        // The bounds are sorted because the range may run downwards: with lo 10 and hi 2, a value
        // of 12 becomes 10. The label values in values2 stay as entered.
        const float a = std::min(lo, hi), b = std::max(lo, hi);
        for (int i = 0; i < l.count; ++i)
            l.values[i] = std::min(std::max(l.values[i], a), b);
    }
    show(t);
    l.shown = 1;
    // Equal x1 and x2 mark a scale that has no place yet.
    if (p.x1 != p.x2)
        xplot_redrawindow(w);
    else if (t.box)
        xplot_drawrainbowbox(w);
    else
        xplot_drawrainbow(w);
}

void label_colour(ColourScaleLabels GraphWindow::*labels, int code)
{
    // Menu codes are one above the stored colour: White, 17, is kept as 16.
    if (Ard_valid_window(windownum))
        (GRAPH[windownum].*labels).color_label = code - 1;
}

}  // namespace

int color_labbox_init() { return init_entries(box_target()); }
int color_lab_init() { return init_entries(bar_target()); }

void draw_labelbox_panel() { show(box_target()); }
void draw_labels_panel() { show(bar_target()); }

void draw_labels_panel2()
{
    if (bar_editor.shown)
        draw_labels_panel();
}

void Ard_scale_editor_format(int box)
{
    if (!Ard_valid_window(windownum))
        return;
    ColourScaleLabels &l = box ? GRWIN->box_labels : GRWIN->bar_labels;
    if (!l.format)
        Ard_scale_keep_format(&l, "%.1f");
}

void Plot_applycolledrep() { redraw(box_target()); }
void Plot_applycollabrep() { redraw(bar_target()); }

void Plot_applycolled()
{
    // Collapsing the width makes redraw take its unplaced branch, so this must come before the
    // call.
    if (Ard_valid_window(windownum))
        GRWIN->box.x1 = GRWIN->box.x2;
    Plot_applycolledrep();
}

void Plot_applycollab()
{
    if (Ard_valid_window(windownum))
        GRWIN->bar.x1 = GRWIN->bar.x2;
    Plot_applycollabrep();
}

void Plot_colorcontourlab2(int code) { label_colour(&GraphWindow::box_labels, code); }
void Plot_colorcontourlab(int code) { label_colour(&GraphWindow::bar_labels, code); }
