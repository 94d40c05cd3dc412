// Scale kinds, immediate axis switches and free labels of the axis dialog.
#include "axes/axis_scale.h"

#include "base/message.h"
#include "base/numscan.h"
#include "base/globals.h"
#include "draw/axis_formula.h"
#include "draw/default_limits.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/ticks.h"
#include "model/view3d.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

// Applies the axis dialog's choices of scale, grid, colour, visibility, padding, free labels and
// default values to the current window's record, reached through GRWIN. The functions that change
// a scale also read the dialog's texts and refill them for the caller to show. The returned
// AxisWindowAction says whether the window was redrawn, cleared or left as it was. Limits are
// packed on a time or degree axis and decimal on the others, so a change of type has to convert
// them exactly once.
char axisXformula[128] = "";
char axisYformula[128] = "";
// 1 while free labels are switched on. Reading the dialog passes its list to Add_FreeLabel only
// then.
int FREEXTEXT = 0;

namespace {

bool scale_axis(int axis) { return axis == AXIS_X || axis == AXIS_Y; }

// Returns a reference into the record, so callers both read and store the limit through it.
// Whatever is neither X nor Y selects Z.
float &axis_min(int axis)
{
    GraphWindow &g = *GRWIN;
    return axis == AXIS_X ? g.xmin : axis == AXIS_Y ? g.ymin : g.zmin;
}
float &axis_max(int axis)
{
    GraphWindow &g = *GRWIN;
    return axis == AXIS_X ? g.xmax : axis == AXIS_Y ? g.ymax : g.zmax;
}

// The leading number of an editor's text, as "%g" reads it; false (value
// untouched) when there is none or it is not finite.
bool read_field(const std::string &text, float *value)
{
    float v = 0;
    if (!scan_number(text.c_str(), v).found() || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

std::string format_g4(float v)
{
    char buf[32];
    // Four significant digits can be coarser than the record: 12.3456 is shown as 12.35, and
    // reading the editor back stores 12.35.
    std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(v));
    return buf;
}

bool is_sexagesimal(int type) { return type == AXIS_TIME || type == AXIS_DEGREES; }

// Reads Mini and Maxi into the limits; packed limits of a time or degree
// axis become decimal and are shown so.
void read_limits_to_decimal(int axis, int old_type, AxisScaleTexts &t)
{
    // The editors still hold values in the form of the old type, so they are read before the
    // conversion. An editor without a number leaves the record's limit, which is then converted
    // instead.
    read_field(t.mini, &axis_min(axis));
    read_field(t.maxi, &axis_max(axis));
    if (is_sexagesimal(old_type)) {
        plot_axis_dec(&axis_min(axis));
        plot_axis_dec(&axis_max(axis));
        t.mini = format_g4(axis_min(axis));
        t.maxi = format_g4(axis_max(axis));
    }
}

AxisWindowAction redraw()
{
    xplot_redrawindow(windownum);
    return AxisWindowAction::Redraw;
}

AxisWindowAction clear()
{
    xplot_clear(windownum);
    return AxisWindowAction::Clear;
}

AxisWindowAction sexagesimal(int axis, AxisScaleTexts &t, int type, int other)
{
    if (!scale_axis(axis))
        return AxisWindowAction::Left;
    t.formula_panel = false;
    t.label_caption = kLabelStepCaption;
    AxisSettings &a = GRWIN->axis[axis];
    // Choosing the type already set stops here, so limits that are already packed are not packed
    // again.
    if (a.type == type)
        return AxisWindowAction::Left;
    const int old = a.type;
    a.type = type;
    read_field(t.mini, &axis_min(axis));
    read_field(t.maxi, &axis_max(axis));
    // Time and degree axes share the packed form, so a change between them keeps the limits as
    // read. Coming from another type they are decimal, and plot_axis_deg packs them in place; its
    // three other results are not used.
    if (old != other) {
        int whole = 0, minutes = 0, seconds = 0;
        plot_axis_deg(&axis_min(axis), &whole, &minutes, &seconds);
        plot_axis_deg(&axis_max(axis), &whole, &minutes, &seconds);
        t.mini = format_g4(axis_min(axis));
        t.maxi = format_g4(axis_max(axis));
    }
    return redraw();
}

std::string without_blanks(const std::string &s)
{
    std::string out;
    for (char c : s)
        if (c != ' ')
            out += c;
    return out;
}

std::string format_g(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

AxisWindowAction Plot_linearX(int axis, AxisScaleTexts &t)
{
    if (!scale_axis(axis))
        return AxisWindowAction::Left;
    t.formula_panel = false;
    t.label_caption = kLabelStepCaption;
    AxisSettings &a = GRWIN->axis[axis];
    // The old type tells whether the limits need unpacking, so this must run before the type is
    // overwritten.
    read_limits_to_decimal(axis, a.type, t);
    a.type = AXIS_LINEAR;
    return redraw();
}

AxisWindowAction Plot_logarX(int axis, AxisScaleTexts &t)
{
    if (!scale_axis(axis))
        return AxisWindowAction::Left;
    t.formula_panel = false;
    AxisSettings &a = GRWIN->axis[axis];
    read_limits_to_decimal(axis, a.type, t);
    float &lo = axis_min(axis), &hi = axis_max(axis);
    // A logarithmic scale needs limits above zero. The lower one is settled first because the
    // upper one may be built from it: -5 and 0 become 0.1 and 0.2.
    if (lo <= 0)
        lo = 0.1f;
    if (hi <= 0)
        hi = lo + 0.1f;
    if (a.type != AXIS_LOG) {
        a.type = AXIS_LOG;
        t.label_caption = kMinorTickCaption;
    }
    return redraw();
}

AxisWindowAction Plot_TIMEX(int axis, AxisScaleTexts &t) { return sexagesimal(axis, t, AXIS_TIME, AXIS_DEGREES); }

AxisWindowAction Plot_DEGX(int axis, AxisScaleTexts &t) { return sexagesimal(axis, t, AXIS_DEGREES, AXIS_TIME); }

AxisWindowAction Plot_USERX(int axis, AxisScaleTexts &t)
{
    if (!scale_axis(axis))
        return AxisWindowAction::Left;
    t.show_formula_history = true;
    t.formula_panel = true;
    char *remembered = axis == AXIS_X ? axisXformula : axisYformula;
    std::string text = without_blanks(t.formula);
    // X and Y each remember their own formula. It replaces an editor text that is empty or begins
    // with log(x) once the blanks are gone.
    if (text.empty() || text.compare(0, 6, "log(x)") == 0)
        text = remembered;
    // At most 127 characters are kept, so that the copy below, terminating null included, fits the
    // 128 bytes of the remembered formula.
    if (text.size() >= sizeof axisXformula)
        text.resize(sizeof axisXformula - 1);
    t.formula = text;
    std::memcpy(remembered, text.c_str(), text.size() + 1);
    GraphWindow &g = *GRWIN;
    g.axis[axis].type = AXIS_FORMULA;
    t.label_caption = kLabelStepCaption;
    const float lo = axis == AXIS_X ? g.DOMAINX1 : g.DOMAINY1, hi = axis == AXIS_X ? g.DOMAINX2 : g.DOMAINY2;
    // A bound equal to ARD_MISSING is unset, and its text stays as the caller passed it.
    if (lo != ARD_MISSING)
        t.domain_min = format_g(lo);
    if (hi != ARD_MISSING)
        t.domain_max = format_g(hi);
    // Only the type has changed in the record. The formula itself is checked and stored when the
    // dialog's fields are read, so nothing is redrawn yet.
    return AxisWindowAction::Left;
}

AxisWindowAction Plot_gridstyX(int axis, int item)
{
    if (axis < 0 || axis > 2 || item < 0 || item > 2)
        return AxisWindowAction::Left;
    // Items 0 to 2 are stored as 10 to 12. Set_tickflag turns them back, so item 1, stored as 11,
    // shows as item 1 again.
    GRWIN->axis[axis].grid = item + 10;
    return clear();
}

AxisWindowAction Plot_coloraxis(int axis, int code)
{
    // Codes count from 1 and the record from 0, so code 4 is stored as 3. The window is not
    // redrawn here.
    if (axis >= 0 && axis <= 2)
        GRWIN->axis[axis].color = code - 1;
    return AxisWindowAction::Left;
}

AxisWindowAction Plot_noaxisx(int axis, int on)
{
    if (axis < 0 || axis > 2)
        return AxisWindowAction::Left;
    GRWIN->axis[axis].hidden = on ? 1 : 0;
    return clear();
}

AxisWindowAction Plot_unpad(int on)
{
    GraphWindow &g = *GRWIN;
    // The record's flag runs opposite to the switch: on stores 0. An unchanged setting costs no
    // redraw.
    const int pad = on ? 0 : 1;
    if (g.fit_frame == pad)
        return AxisWindowAction::Left;
    g.fit_frame = pad;
    return redraw();
}

// ---- Free labels ------------------------------------------------------

std::string AX_get_labels_text(int axis, const AxisTickTexts &f)
{
    // The limits are read into locals, so generating labels leaves those in the record alone. Both
    // are required, while a step or reference that cannot be read is passed on as -1.
    float lo = 0, hi = 0;
    if (!read_field(f.mini, &lo) || !read_field(f.maxi, &hi)) {
        Plot_message("Fill min and max  editors");
        return "";
    }
    int label_step = -1;
    if (!scan_number(f.label_step.c_str(), label_step).ok())
        label_step = -1;
    float tick_step = -1, reference = -1;
    read_field(f.tick_step, &tick_step);
    read_field(f.reference, &reference);
    const int side = axis == AXIS_X ? 4 : axis == AXIS_Y ? 3 : 5;
    const int type = axis >= 0 && axis <= 2 ? GRWIN->axis[axis].type : AXIS_LINEAR;
    // LabelsAxis gets a terminated copy of the formula, apart from the dialog's own text.
    std::vector<char> formula(f.formula.begin(), f.formula.end());
    formula.push_back(0);
    // The buffer starts zeroed and has the size LabelsAxis is told, so if nothing is written the
    // result is an empty string.
    std::vector<char> out(kFreeLabelTextMax, 0);
    LabelsAxis(side, lo, hi, type, formula.data(), label_step, tick_step, reference, f.format.c_str(),
               out.data(), kFreeLabelTextMax);
    return out.data();
}

bool Free_Xlabels_text(int axis, int on, std::string &list, const AxisTickTexts &fields)
{
    FREEXTEXT = on ? 1 : 0;
    if (!on)
        return false;
    // Labels are generated only for an empty list, so a list edited by hand survives switching the
    // option off and on.
    if (list.empty()) {
        std::string generated = AX_get_labels_text(axis, fields);
        if (!generated.empty())
            list = generated;
    }
    return true;
}

void Add_FreeLabel(int axis, const std::string &list)
{
    if (axis < 0 || axis > 2)
        return;
    AxisSettings &a = GRWIN->axis[axis];
    // The old labels go first, so a list of two characters or fewer simply removes the free
    // labels.
    clearaxis(&a);
    if (list.size() <= 2)
        return;
    std::vector<char> text(list.begin(), list.end());
    text.push_back(0);
    fillaxis(&a, text.data());
}

// ---- Default button ---------------------------------------------------

AxisWindowAction Plot_axedefX2(int axis, AxisDefaultTexts &t)
{
    if (axis < 0 || axis > 2)
        return AxisWindowAction::Left;
    const int w = windownum;
    GraphWindow &g = *GRWIN;
    const AxisSettings &a = g.axis[axis];
    float lo = 0, hi = 0;
    if (axis == AXIS_Z) {
        lo = RealComputedSurface[w].mapped_low;
        hi = RealComputedSurface[w].mapped_high;
    } else {
        const float dlo = axis == AXIS_X ? xmiDef[w] : ymiDef[w], dhi = axis == AXIS_X ? xmaDef[w] : ymaDef[w];
        // Equal default limits count as no range. The bounding box then supplies it, X from
        // elements 0 and 2, Y from 1 and 3.
        if (dlo != dhi) {
            lo = dlo;
            hi = dhi;
        } else {
            lo = Bound_box[axis == AXIS_X ? 0 : 1];
            hi = Bound_box[axis == AXIS_X ? 2 : 3];
        }
    }
    // The limits found above are decimal, so a time or degree axis needs them packed before they
    // are stored and shown.
    if (is_sexagesimal(a.type)) {
        int whole = 0, minutes = 0, seconds = 0;
        plot_axis_deg(&lo, &whole, &minutes, &seconds);
        plot_axis_deg(&hi, &whole, &minutes, &seconds);
    }
    // Only the limits enter the record here. The other defaults go into the texts and take effect
    // when the dialog's fields are next read.
    axis_min(axis) = lo;
    axis_max(axis) = hi;
    t.mini = format_g4(lo);
    t.maxi = format_g4(hi);
    char buf[64];
    if (axis == AXIS_Z) {
        t.label_step = t.tick_step = t.reference = "-1";
        t.thickness = "1";
        t.rotation = "0.00";
        t.title_height = t.label_height = "1.00";
        return redraw();
    }
    const PreferenceSnapshot &s = SETTING_PREF;
    const bool x = axis == AXIS_X;
    t.label_step = std::to_string(x ? s.x_user_ticks : s.y_user_ticks);
    t.tick_step = format_g(x ? s.x_tick_step : s.y_tick_step);
    std::snprintf(buf, sizeof buf, "%.3g", static_cast<double>(x ? s.x_tick_origin : s.y_tick_origin));
    t.reference = buf;
    // With "%.d" a value of 0 prints as an empty text. Reading the fields then finds no number and
    // takes a thickness of 1.
    std::snprintf(buf, sizeof buf, "%.d", x ? s.x_format_flag : s.y_format_flag);
    t.thickness = buf;
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(x ? s.x_label_angle : s.y_label_angle));
    t.rotation = buf;
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(x ? s.x_title_size : s.y_title_size));
    t.title_height = buf;
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(x ? s.x_label_size : s.y_label_size));
    t.label_height = buf;
    t.format = x ? s.x_format : s.y_format;
    t.title = x ? s.x_title : s.y_title;
    // The formula texts are refilled only where the dialog uses them, on a formula axis outside
    // the 3-D view. The two sampling values belong to the window, so either axis refills both.
    if (a.type == AXIS_FORMULA && !VIEW3D[w].on) {
        t.formula = x ? s.x_formula : s.y_formula;
        const float d1 = x ? s.domain_x1 : s.domain_y1, d2 = x ? s.domain_x2 : s.domain_y2;
        // An unset bound becomes an empty editor, which reads back as ARD_MISSING.
        t.domain_min = d1 == ARD_MISSING ? "" : format_g(d1);
        t.domain_max = d2 == ARD_MISSING ? "" : format_g(d2);
        t.x_sampling = format_g(s.domain_xs);
        t.y_sampling = format_g(s.domain_ys);
    }
    return redraw();
}
