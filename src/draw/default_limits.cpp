// Default limits of a window computed from its data.
//
// The data readers and the plot window's Rescale apply them; the axis
// dialog's fields are refreshed through shell_hooks.
#include "draw/default_limits.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "draw/graph.h"
#include "draw/point_box.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/funct_domain.h"

#include <cfloat>
#include <cmath>

float xmiDef[12], xmaDef[12], ymiDef[12], ymaDef[12];

namespace {

struct Limits {
    float xmi, xma, ymi, yma;
};

Limits compute_defaults(int w)
{
    GraphWindow &g = GRAPH[w];
    Limits l{FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX};
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        if (!is_a_curve(c, w)) continue;
        const CurveData &d = g.curves[c];
        if (!d.X || !d.Y) continue;
        const bool vector = g.curve_type[c] == CURVE_VECTOR;
        if (vector && d.held <= 1) continue;
        // An infinite or undefined coordinate (a bar reaching past the float
        // range) gives no limit: halving it would never end. A vector curve
        // counts by its odd points.
        float box[4] = {l.xmi, l.ymi, l.xma, l.yma};
        if (vector)
            widen_box_by_finite_points(d.X + 1, d.Y + 1, d.held - 1, box, 2);
        else
            widen_box_by_finite_points(d.X, d.Y, d.held, box);
        l = Limits{box[0], box[2], box[1], box[3]};
    }
    if (is_a_domap(w) && std::isfinite(g.contour.xmin) && std::isfinite(g.contour.xmax) &&
        std::isfinite(g.contour.ymin) && std::isfinite(g.contour.ymax)) {
        const ContourSet &s = g.contour;
        if (s.xmin < l.xmi) l.xmi = s.xmin;
        if (s.xmax > l.xma) l.xma = s.xmax;
        if (s.ymin < l.ymi) l.ymi = s.ymin;
        if (s.ymax > l.yma) l.yma = s.ymax;
    }
    const double big = 3.4028234663852886e38;
    for (;;) {
        bool changed = false;
        double dx = static_cast<double>(l.xma) - l.xmi;
        if (dx > big || dx < -big) {
            l.xmi /= 2;
            l.xma /= 2;
            changed = true;
        }
        double dy = static_cast<double>(l.yma) - l.ymi;
        if (dy > big || dy < -big) {
            l.ymi /= 2;
            l.yma /= 2;
            changed = true;
        }
        if (!changed) break;
    }
    if (l.xmi == l.xma) {
        double v = l.xmi;
        l.xmi = static_cast<float>(v - 0.05 * std::fabs(v));
        l.xma = static_cast<float>(v + 0.05 * std::fabs(v));
    }
    if (l.ymi == l.yma) {
        double v = l.ymi;
        l.ymi = static_cast<float>(v - 0.05 * std::fabs(v));
        l.yma = static_cast<float>(v + 0.05 * std::fabs(v));
    }
    xmiDef[w] = l.xmi;
    xmaDef[w] = l.xma;
    ymiDef[w] = l.ymi;
    ymaDef[w] = l.yma;
    return l;
}

// Restores a saved formula-axis domain and redraws; `changed` refreshes
// the axis dialog's limit fields.
void finish(int w, bool changed)
{
    FunctDomainSave &f = funct_domain_save[w];
    if (f.flag) {
        f.flag = 0;
        GRAPH[w].DOMAINX1 = f.x1;
        GRAPH[w].DOMAINX2 = f.x2;
        GRAPH[w].DOMAINY1 = f.y1;
        GRAPH[w].DOMAINY2 = f.y2;
        shell_hooks.refresh_axis_domain();
    }
    if (NODISPLAY) return;
    xplot_redrawindow(w);
    if (changed) shell_hooks.refresh_axis_limits();
}

// The window whose drawing area the widget is becomes current; null (or a
// widget of no plot window) keeps the current window.
int window_of(void *widget)
{
    if (widget) {
        for (int w = 1; w < ARD_MAXWIN; ++w) {
            if (mainplotwindow[w].drawing_area == widget && xplot_windows[w]) {
                set_windownum(xplot_windows[w]);
                break;
            }
        }
    }
    return windownum;
}

}  // namespace

void Plot_defaults(void *widget)
{
    const int w = window_of(widget);
    Limits l = compute_defaults(w);
    xplot_limit(w, l.xmi, l.xma, l.ymi, l.yma);
    finish(w, true);
}

void Plot_defaults_with_test(void *widget)
{
    const int w = window_of(widget);
    GraphWindow &g = GRAPH[w];
    const float cxmi = g.xmin, cxma = g.xmax, cymi = g.ymin, cyma = g.ymax;
    Limits l = compute_defaults(w);
    const bool outside = cxmi > l.xmi || cxma < l.xma || cymi > l.ymi || cyma < l.yma;
    if (outside) xplot_limit(w, l.xmi, l.xma, l.ymi, l.yma);
    finish(w, outside);
}
