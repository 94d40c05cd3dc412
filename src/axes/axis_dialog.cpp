// Fill, Apply and panel rules of the axis dialog, on the current window.
//
// Every text that reaches a fixed field of the record is bounded by it:
// the title after its line ends are escaped, the label format (a longer
// one is not valid and is emptied) and the axis formula (a longer one is
// refused like a formula that does not compile).
#include "axes/axis_dialog.h"

#include "base/globals.h"
#include "base/numscan.h"
#include "base/sysutil.h"
#include "draw/axis_formula.h"
#include "draw/graph.h"
#include "draw/label_format.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/view3d.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

int AXIS_TYPE = 0;

namespace {

constexpr float kUnsetInt = 8421;

bool scale_axis(int axis) { return axis == AXIS_X || axis == AXIS_Y; }
bool in_3d() { return VIEW3D[windownum].on != 0; }

float &axis_min(GraphWindow &g, int axis) { return axis == AXIS_X ? g.xmin : axis == AXIS_Y ? g.ymin : g.zmin; }
float &axis_max(GraphWindow &g, int axis) { return axis == AXIS_X ? g.xmax : axis == AXIS_Y ? g.ymax : g.zmax; }
char *axis_title(GraphWindow &g, int axis) { return axis == AXIS_X ? g.xunits : axis == AXIS_Y ? g.yunits : g.zunits; }
float &domain_min(GraphWindow &g, int axis) { return axis == AXIS_X ? g.DOMAINX1 : g.DOMAINY1; }
float &domain_max(GraphWindow &g, int axis) { return axis == AXIS_X ? g.DOMAINX2 : g.DOMAINY2; }

std::string printed(const char *format, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::string printed_int(const char *format, int v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// The leading number of an editor, as "%g" reads it; false (value left)
// when there is none or it is not finite.
bool read_real(const std::string &text, float *v)
{
    float r = 0;
    if (!scan_number(text.c_str(), r).found() || !std::isfinite(r))
        return false;
    *v = r;
    return true;
}

bool read_int(const std::string &text, int *v)
{
    int r = 0;
    if (!scan_number(text.c_str(), r).found())
        return false;
    *v = r;
    return true;
}

// The formula uses X and Y on a window that shows a surface.
bool sampled(const char *formula)
{
    std::vector<char> f(formula, formula + std::strlen(formula) + 1);
    return plot_axis_chexkxy(f.data()) && is_a_surface(windownum);
}

void domain_texts(GraphWindow &g, int axis, std::string &lo, std::string &hi)
{
    const float a = domain_min(g, axis), b = domain_max(g, axis);
    lo = a == ARD_MISSING ? std::string() : printed("%g", a);
    hi = b == ARD_MISSING ? std::string() : printed("%g", b);
}

}  // namespace

const char *Ard_axis_dialog_title(int axis)
{
    return axis == AXIS_Y ? "Ardeno_Y_axis" : axis == AXIS_Z ? "Ardeno_Z_axis" : "Ardeno_X_axis";
}

int Set_tickflag(int grid)
{
    switch (grid) {
    case 1:
    case 11:
        return 1;
    case 2:
    case 12:
        return 2;
    default:
        return 0;
    }
}

void Plot_axesettingmap(AxisDialogFields &f)
{
    GraphWindow &g = *GRWIN;
    const bool v3 = in_3d();
    f.grid_sensitive = !v3;
    f.z_item_sensitive = v3;
    if (v3) {
        f.scale_menu = f.scale_to_frame_shown = f.formula_panel = f.sampling_panel = false;
        return;
    }
    f.scale_to_frame_shown = true;
    if (!scale_axis(AXIS_TYPE))
        return;
    f.scale_menu = true;
    const AxisSettings &a = g.axis[AXIS_TYPE];
    f.formula_panel = a.type == AXIS_FORMULA;
    f.sampling_panel = f.formula_panel && sampled(a.formula);
}

bool Ard_axis_dialog_leaves_z() { return !in_3d() && AXIS_TYPE == AXIS_Z; }

void Plot_axesettinginit(AxisDialogFields &f)
{
    const int axis = AXIS_TYPE >= 0 && AXIS_TYPE <= 2 ? AXIS_TYPE : AXIS_X;
    GraphWindow &g = *GRWIN;
    AxisSettings &a = g.axis[axis];
    f.tick_step = printed("%g", a.tick_step);
    f.label_step = printed_int("%d", a.label_step);
    f.reference = printed("%.3g", a.tick_origin);
    f.thickness = printed_int("%d", a.line_factor);
    f.mini = printed("%.4g", axis_min(g, axis));
    f.maxi = printed("%.4g", axis_max(g, axis));
    if (g.axis_title_size[axis] <= 0)
        g.axis_title_size[axis] = 1;
    if (g.label_size[axis] <= 0)
        g.label_size[axis] = 1;
    f.title_height = printed("%.2f", g.axis_title_size[axis]);
    f.label_height = printed("%.2f", g.label_size[axis]);
    f.title = axis_title(g, axis);
    f.format = a.format;
    f.scale_type = a.type;
    f.colour_item = a.color >= 0 && a.color <= 4 ? a.color : -1;
    f.formula_panel = f.sampling_panel = false;
    // A refused formula leaves the axis without one, and the drawing engine
    // then draws it, and marks it, linear; the formula panel still shown
    // keeps it a formula axis for the retry.
    if (scale_axis(axis) && !in_3d() && (a.type == AXIS_FORMULA || f.formula_panel)) {
        f.formula_panel = true;
        f.formula = a.formula;
        domain_texts(g, axis, f.domain_min, f.domain_max);
        if (sampled(a.formula)) {
            f.sampling_panel = true;
            f.x_sampling = printed("%g", g.DOMAINXS);
            f.y_sampling = printed("%g", g.DOMAINYS);
        }
    }
    f.label_caption = a.type == AXIS_LOG ? kMinorTickCaption : kLabelStepCaption;
    f.scale_to_frame = g.fit_frame == 0;
    f.no_label = a.no_label != 0;
    f.no_axis = a.hidden != 0;
    f.grid_item = Set_tickflag(a.grid);
    f.rotation = printed("%.2f", a.label_angle);
    f.free_list = a.free.count > 0 ? Ard_free_label_list(a.free, a.format, kFreeLabelTextMax) : std::string();
}

AxisRead Plot_axesapplyread(AxisDialogFields &f, std::string *accepted_formula)
{
    if (get_emptywin(windownum) == 0)
        return AxisRead::Empty;
    const int axis = AXIS_TYPE >= 0 && AXIS_TYPE <= 2 ? AXIS_TYPE : AXIS_X;
    GraphWindow &g = *GRWIN;
    AxisSettings &a = g.axis[axis];

    // A refused formula leaves the axis without one, and the drawing engine
    // then draws it, and marks it, linear; the formula panel still shown
    // keeps it a formula axis for the retry.
    if (scale_axis(axis) && !in_3d() && (a.type == AXIS_FORMULA || f.formula_panel)) {
        std::vector<char> formula(f.formula.begin(), f.formula.end());
        formula.push_back(0);
        domain_min(g, axis) = ARD_MISSING;
        read_real(f.domain_min, &domain_min(g, axis));
        domain_max(g, axis) = ARD_MISSING;
        read_real(f.domain_max, &domain_max(g, axis));
        f.sampling_panel = sampled(formula.data());
        if (f.sampling_panel) {
            g.DOMAINXS = 1.0f;
            read_real(f.x_sampling, &g.DOMAINXS);
            g.DOMAINYS = 1.0f;
            read_real(f.y_sampling, &g.DOMAINYS);
        }
        // The marker is " Error": its blank goes with it, so that a formula
        // refused again is not marked with one more blank each time.
        if (Plot_clearerror(formula.data())) {
            const size_t n = std::strlen(formula.data());
            if (n > 0 && formula[n - 1] == ' ')
                formula[n - 1] = 0;
            f.formula = formula.data();
        }
        float x = 1.0f, y = 1.0f, r = 0;
        // A formula longer than the record's field is refused, not cut into
        // another formula.
        const bool fits = std::strlen(formula.data()) < sizeof a.formula;
        if (!fits || !plot_axis_calc(formula.data(), &x, &y, &r)) {
            f.formula = std::string(formula.data()) + " Error";
            a.formula[0] = 0;
            return AxisRead::FormulaError;
        }
        Ard_strlcpy(a.formula, formula.data(), sizeof a.formula);
        a.type = AXIS_FORMULA;
        if (accepted_formula)
            *accepted_formula = a.formula;
    }

    read_real(f.tick_step, &a.tick_step);
    read_int(f.label_step, &a.label_step);
    read_real(f.mini, &axis_min(g, axis));
    read_real(f.maxi, &axis_max(g, axis));
    read_real(f.reference, &a.tick_origin);
    int thickness = static_cast<int>(kUnsetInt);
    read_int(f.thickness, &thickness);
    a.line_factor = thickness < 1 || thickness > 30 ? 1 : thickness;
    float rotation = 0;
    read_real(f.rotation, &rotation);
    a.label_angle = rotation < -360 || rotation > 360 ? 0 : rotation;
    if (g.axis_title_size[axis] <= 0)
        g.axis_title_size[axis] = 1;
    read_real(f.title_height, &g.axis_title_size[axis]);
    if (g.label_size[axis] <= 0)
        g.label_size[axis] = 1;
    read_real(f.label_height, &g.label_size[axis]);

    char *title = axis_title(g, axis);
    Ard_strlcpy(title, f.title.c_str(), ARD_TITLE_LEN);
    Plot_flitLF(title, ARD_TITLE_LEN);
    if (!*title)
        Ard_strlcpy(title, " ", ARD_TITLE_LEN);

    if (Format_valid(f.format.c_str()))
        Ard_strlcpy(a.format, f.format.c_str(), sizeof a.format);
    else
        a.format[0] = 0;
    f.format = a.format;

    if (FREEXTEXT)
        Add_FreeLabel(axis, f.free_list);
    return AxisRead::Read;
}

AxisWindowAction Plot_axesapplyX(AxisDialogFields &f, AxisRead *read, std::string *accepted_formula)
{
    const AxisRead r = Plot_axesapplyread(f, accepted_formula);
    if (read)
        *read = r;
    if (r == AxisRead::Empty)
        return AxisWindowAction::Left;
    if (in_3d()) {
        xplot_clear(windownum);
        return AxisWindowAction::Clear;
    }
    xplot_redrawindow(windownum);
    return AxisWindowAction::Redraw;
}

void Ard_axis_limit_fields(std::string &mini, std::string &maxi)
{
    const int axis = AXIS_TYPE >= 0 && AXIS_TYPE <= 2 ? AXIS_TYPE : AXIS_X;
    mini = printed("%.4g", axis_min(*GRWIN, axis));
    maxi = printed("%.4g", axis_max(*GRWIN, axis));
}

bool Ard_axis_domain_fields(std::string &lo, std::string &hi)
{
    if (!scale_axis(AXIS_TYPE))
        return false;
    domain_texts(*GRWIN, AXIS_TYPE, lo, hi);
    return true;
}
