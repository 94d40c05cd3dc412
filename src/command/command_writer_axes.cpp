// Writes a window's axes, circular diagram, annotations and legend as
// command lines, appended to the text of the command file being written.
//
// Every line is built whole before it is appended: a line holding a quoted
// text that the command language would not read back as it stands (a
// double quote where the reader stops at the next one, a line end) goes
// out commented, like a template, so that a replay never cuts the text or
// runs its rest as commands. Every physical line of a commented line is
// commented.
#include "command/command_writer_axes.h"

#include "command/writer_words.h"
#include "draw/annot_geometry.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/label_format.h"
#include "draw/markup.h"
#include "draw/setters.h"
#include "draw/windows.h"

#include <string>

namespace {

// One logical line (with its continuations) being built: it goes out
// commented when any of its quoted texts would not read back.
struct Line {
    std::string text;
    bool broken = false;

    // A text between the quotes that print_text_filtr_bis chooses (titles,
    // annotation texts).
    void label(const char *t)
    {
        if (!quoted_label_reads_back(t))
            broken = true;
        print_text_filtr_bis(text, t);
    }
    // A text that its reader takes up to the next double quote (formulas,
    // label formats, extra-axis titles, free labels), written as it stands.
    void plain(const char *t)
    {
        if (!plain_quote_reads_back(t))
            broken = true;
        text += '"';
        text += t ? t : "";
        text += '"';
    }
    // A commented line is commented on every physical line, so that a line
    // end inside a text cannot start a live command.
    void flush(std::string &out) const
    {
        if (!broken) {
            out += text;
            return;
        }
        if (text.empty() || text[0] != '#')
            out += '#';
        for (size_t i = 0; i < text.size(); ++i) {
            out += text[i];
            if (text[i] == '\n' && i + 1 < text.size() && text[i + 1] != '#')
                out += '#';
        }
    }
};

const char *colour_word(int code) { return writer_word(COLOR_TYPE, code); }

// The window is annotation-only: something to draw, but neither curves nor
// a mapped image.
bool annotation_only(int w) { return !nothing_to_draw(w) && get_emptywin(w) == 0; }

// The free labels of an axis: " %g \"%s\"" for a label with text, else its
// two numbers, the second in the axis's label format when that format is
// valid.
void free_labels(Line &line, const FreeLabels &f, const char *format)
{
    const bool valid = format && Format_valid(format);
    for (int i = 0; i < f.count; ++i) {
        const char *text = f.text ? f.text[i] : nullptr;
        const float pos = f.pos ? f.pos[i] : 0.0f;
        const float val = f.val ? f.val[i] : 0.0f;
        if (text && text[0]) {
            writer_printf(line.text, " %g ", pos);
            line.plain(text);
            continue;
        }
        if (valid) {
            char number[128];
            writer_printf(line.text, " %g ", pos);
            if (Ard_format_label(number, sizeof number, format, val))
                line.text += number;
        } else {
            writer_printf(line.text, " %g %.1f ", pos, val);
        }
    }
}

// The words of one axis of the window.
struct AxisWords {
    const char *title;       // "\nXTitle        Title="
    const char *show_no;     // "XAxis Show=No      Scale="
    const char *show_yes;
    const char *limits;      // "    Min=%g    Max=%g  Delta=%g  Color=%s  Thickness=%d  "
    const char *template_;   // the commented label line
    const char *label;       // the label line
};

constexpr AxisWords kAxisWords[3] = {
    {"\nXTitle        Title=", "XAxis Show=No      Scale=", "XAxis Show=Yes     Scale=",
     "    Min=%g    Max=%g  Delta=%g  Color=%s  Thickness=%d  ",
     "#XLabel        LabelStep=-1   Reference=-1   LabelHeight=1.   CFormat=\"\"  Angle=0.0",
     "XLabel        LabelStep=%d   Reference=%g   LabelHeight=%.2f   CFormat="},
    {"YTitle        Title=", "YAxis Show=No      Scale=", "YAxis Show=Yes     Scale=",
     "    Min=%g    Max=%g    Delta=%g  Color=%s  Thickness=%d  ",
     "#YLabel        LabelStep=-1   Reference=-1   LabelHeight=1.   CFormat=\"\"  Angle=0.0",
     "YLabel        LabelStep=%d    Reference=%g   LabelHeight=%.2f   CFormat="},
    {"ZTitle        Title=", "ZAxis Show=No      Scale=", "ZAxis Show=Yes     Scale=",
     "    Min=%g    Max=%g    Delta=%g  Color=%s  Thickness=%d  ",
     "#ZLabel        LabelStep=-1   Reference=-1   LabelHeight=1.   CFormat=\"\"  Angle=0.0",
     "ZLabel        LabelStep=%d    Reference=%g   LabelHeight=%.2f   CFormat="},
};

// Title, axis and label lines of one axis.
void write_axis(std::string &out, const GraphWindow &g, int axis)
{
    const AxisWords &words = kAxisWords[axis];
    const AxisSettings &a = g.axis[axis];
    const char *const titles[3] = {g.xunits, g.yunits, g.zunits};
    const float mins[3] = {g.xmin, g.ymin, g.zmin}, maxs[3] = {g.xmax, g.ymax, g.zmax};

    Line title;
    title.text = words.title;
    title.label(titles[axis]);
    writer_printf(title.text, " Height=%.2f\n", g.axis_title_size[axis]);
    if (title.broken && axis == AXIS_X) {
        // The comment sign goes after the blank line that opens the X title.
        out += '\n';
        title.text.erase(0, 1);
    }
    title.flush(out);

    Line line;
    line.text = a.hidden ? words.show_no : words.show_yes;
    switch (a.type) {
    case AXIS_LINEAR: line.text += "Linear"; break;
    case AXIS_LOG: line.text += "Logarithm"; break;
    case AXIS_FORMULA: {
        line.text += "Formula Formula=";
        line.plain(a.formula);
        // Only the X and Y formula axes keep their bounds.
        const float lo = axis == AXIS_X ? g.DOMAINX1 : g.DOMAINY1;
        const float hi = axis == AXIS_X ? g.DOMAINX2 : g.DOMAINY2;
        if (axis != AXIS_Z && lo != hi)
            writer_printf(line.text, " NewMin=%g NewMax=%g", lo, hi);
        break;
    }
    case AXIS_TIME: line.text += "Time"; break;
    case AXIS_DEGREES: line.text += "Degree"; break;
    default: break;
    }
    writer_printf(line.text, words.limits, mins[axis], maxs[axis], a.tick_step, colour_word(a.color),
        a.line_factor);
    if (a.no_label)
        line.text += "Label=No";
    line.text += '\n';
    line.flush(out);

    Line label;
    if (a.no_label) {
        label.text = words.template_;
    } else {
        writer_printf(label.text, words.label, a.label_step, a.tick_origin, g.label_size[axis]);
        label.plain(a.format);
        writer_printf(label.text, "  Angle=%.1f", a.label_angle);
    }
    if (a.free.count > 0) {
        label.text += "\\\n\t List=";
        free_labels(label, a.free, a.format);
    }
    label.text += '\n';
    label.flush(out);
}

// " %g" for every value of a polar list that is not the empty mark.
void polar_list(std::string &out, const char *name, const float *list)
{
    if (!list)
        return;
    out += name;
    for (int i = 0; i < 128; ++i)
        if (list[i] != ARD_MISSING)
            writer_printf(out, " %g", list[i]);
    out += '\n';
}

// The coordinates of an annotation: fractions of the frame as per cent, or
// data values as stored.
struct Coords {
    float scale;
    char unit;
};
Coords coords_of(int kind) { return kind < 10 ? Coords{100.0f, '%'} : Coords{1.0f, ' '}; }

void write_extra_axis(std::string &out, const GraphWindow &g, const Annotation &a, Coords c)
{
    if (a.size >= ARD_MAXPATCH || g.patch[a.size].side == ARD_FREE)
        return;
    const ExtraAxisPatch &p = g.patch[a.size];
    static const char *const kLocation[5] = {"RIGHT  ", "TOP    ", "FREE   ", "LEFT   ", "BOTTOM "};
    Line line;
    line.text = "PlotAxis  Location=";
    if (p.side < 5)
        line.text += kLocation[p.side];
    if (p.side == 2)
        writer_printf(line.text, " XStart=%.2f%c  YStart=%.2f%c  XEnd=%.2f%c YEnd=%.2f%c \\\n  \t",
            a.x1 * c.scale, c.unit, a.y1 * c.scale, c.unit, a.x2 * c.scale, c.unit,
            a.y2 * c.scale, c.unit);
    line.text += "Scale=";
    switch (p.type) {
    case AXIS_LINEAR: line.text += "Linear "; break;
    case AXIS_LOG: line.text += "Logarithm "; break;
    case AXIS_FORMULA:
        line.text += "Formula Formula=";
        line.plain(p.formula);
        line.text += ' ';
        break;
    case AXIS_TIME: line.text += "Time"; break;
    case AXIS_DEGREES: line.text += "Degree"; break;
    default: break;
    }
    writer_printf(line.text, " Min=%g  Max=%g  Delta=%g  \\\n\t", p.low, p.high, p.tick_step);
    writer_printf(line.text, "Color=%s  Thickness=%d Title=", colour_word(a.color), a.width);
    line.plain(a.text);
    writer_printf(line.text, "  TitleHeight=%.2f", p.title_size);
    if (p.no_label) {
        line.text += " Label=No\n";
        line.flush(out);
        return;
    }
    line.text += "\\\n\t";
    if (p.side == 2 && a.marker == 1)
        line.text += "Position=UpRight";
    writer_printf(line.text, "LabelStep=%d Reference=%g ", p.label_step, p.tick_origin);
    writer_printf(line.text, " LabelHeight=%.2f CFormat=", p.label_size);
    line.plain(p.format);
    writer_printf(line.text, " Angle=%.1f", p.label_angle);
    if (p.free.count > 0) {
        line.text += "\\\n\tList=";
        free_labels(line, p.free, p.format);
    }
    line.text += '\n';
    line.flush(out);
}

// One annotation slot; false when its kind writes nothing.
bool write_annotation(std::string &out, const GraphWindow &g, const Annotation &a)
{
    const int kind = a.kind;
    int shape = -1;
    if (kind <= 5 || (kind >= 20 && kind <= 25))
        shape = kind % 10;
    else if (kind == 50)
        shape = ANNOT_TEXT;
    if (shape < 0)
        return false;
    const Coords c = coords_of(kind);
    const float x1 = a.x1 * c.scale, y1 = a.y1 * c.scale;
    const float x2 = a.x2 * c.scale, y2 = a.y2 * c.scale;
    Line line;
    switch (shape) {
    case ANNOT_TEXT:
        // Angle and height are kept in the second point, not scaled.
        writer_printf(line.text,
            "PlotText     XStart=%.2f%c  YStart=%.2f%c   Color=%s Style=%s  Height=%.2f Angle=%.2f  "
            "Text=",
            x1, c.unit, y1, c.unit, colour_word(a.color), writer_word(CARA_TYPE, a.size), a.y2,
            a.x2);
        line.label(a.text);
        line.text += '\n';
        break;
    case ANNOT_SYMBOL:
        writer_printf(line.text, "PlotMark     XStart=%.2f%c  YStart=%.2f%c   Color=%s   Style=%s  Size=%d\n",
            x1, c.unit, y1, c.unit, colour_word(a.color), writer_word(SYMB_TYPE, a.marker), a.size);
        break;
    case ANNOT_BOX:
    case ANNOT_LINE:
    case ANNOT_ARROW:
        line.text = shape == ANNOT_BOX    ? "PlotBox      "
                    : shape == ANNOT_LINE ? "PlotLine     "
                                          : "PlotArrow    ";
        writer_printf(line.text,
            "XStart=%.2f%c  YStart=%.2f%c  XEnd=%.2f%c YEnd=%.2f%c   Color=%s   Style=%s  "
            "Thickness=%d\n",
            x1, c.unit, y1, c.unit, x2, c.unit, y2, c.unit, colour_word(a.color),
            writer_word(LINE_TYPE, a.style), a.width);
        break;
    case ANNOT_AXIS: {
        std::string axis;
        write_extra_axis(axis, g, a, c);
        if (axis.empty())
            return false;
        out += axis;
        return true;
    }
    default: return false;
    }
    line.flush(out);
    return true;
}

// Makes a window current for as long as it lives, for the services that
// read the current window.
class CurrentWindow {
public:
    explicit CurrentWindow(int w) : saved_(windownum)
    {
        if (w != windownum)
            Ard_set_current_window(w);
    }
    ~CurrentWindow()
    {
        if (windownum != saved_)
            Ard_set_current_window(saved_);
    }
    CurrentWindow(const CurrentWindow &) = delete;
    CurrentWindow &operator=(const CurrentWindow &) = delete;

private:
    int saved_;
};

}  // namespace

void write_axis_commands(std::string &out, int w)
{
    if (!Ard_valid_window(w) || annotation_only(w))
        return;
    const GraphWindow &g = GRAPH[w];
    write_axis(out, g, AXIS_X);
    write_axis(out, g, AXIS_Y);
    if (is_3d(w))
        write_axis(out, g, AXIS_Z);
    out += '\n';
}

void write_polar_commands(std::string &out, int w)
{
    if (!Ard_valid_window(w))
        return;
    const PolarSettings &p = GRAPH[w].polar;
    if (!p.drawn)
        return;
    writer_printf(out, "PolarAxis     XCenter=%g YCenter=%g RadiusMax=%g ", p.center_x, p.center_y, p.radius);
    out += p.grid == 1 ? " Grid=Light" : " [Grid=Light]";
    out += p.follow_axes ? " Depend=AxisFormula " : " [Depend=AxisFormula] ";
    out += '\n';

    writer_printf(out, "RadialAxis    DeltaTheta=%g DeltaRadius=%g  Color=%s ", p.delta_theta, p.delta_radius,
        colour_word(p.color_r));
    out += p.no_label_r ? " Label=No [" : " Label=Yes ";
    writer_printf(out, " LabelStep=%d LabelHeight=%g ", p.step_r, p.height_r);
    writer_printf(out, " LabelPosition=%g ", p.label_pos);
    if (p.upper_view)
        out += " UpperView=Yes ";
    if (p.no_label_r)
        out += " ] ";
    out += " \n";
    polar_list(out, "ThetaList", p.theta);
    polar_list(out, "RadiusList", p.radius_list);

    writer_printf(out, "AzimuthAxis DeltaPhi=%g ", p.delta_phi);
    writer_printf(out, " Color=%s", colour_word(p.color_az));
    out += p.no_label_az ? " Label=No " : " Label=Yes ";
    writer_printf(out, " LabelStep=%d LabelHeight=%g ", p.step_az, p.height_az);
    out += p.orientation % 10 == 1 ? " Clockwise=Yes " : " [Clockwise=No] ";
    if (p.orientation / 10 % 10 == 1)
        out += " Origin=LeftSideRight ";
    out += " \n";
    polar_list(out, "PhiList", p.phi);
}

void write_annotation_commands(std::string &out, int w)
{
    if (!Ard_valid_window(w))
        return;
    const GraphWindow &g = GRAPH[w];
    bool any = false;
    for (const Annotation &a : g.annot) {
        if (a.window != w || a.kind > 99)
            continue;
        std::string line;
        if (!write_annotation(line, g, a))
            continue;
        if (!any)
            out += "\n#   ********  Annotations ********  \n";
        any = true;
        out += line;
    }
    if (any)
        out += "#   ********  Annotations: End ********  \n\n";
}

void write_legend_commands(std::string &out, int w)
{
    if (!Ard_valid_window(w) || annotation_only(w) || !GRAPH[w].legend_shown)
        return;
    const CurrentWindow current(w);
    const GraphWindow &g = GRAPH[w];
    const LocalWindow *target = gra_win_info;
    const int plot_height = target ? target->bottom - target->top : 0;

    out += "\n#   ********  Legend drawing ********  \n";
    int row = 0;
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        if (!is_a_curve(c, w) || is3dtype(g.curve_type[c]))
            continue;
        // A masked curve takes no row, however many entries it has.
        if (!NotMaskLegend(c))
            continue;
        ++row;
        const float x0 = 100.0f * g.legend_x;
        const float y0 = 100.0f * (g.legend_y + static_cast<float>(row) * g.legend_spacing);
        const float x1 = x0 + 100.0f * g.legend_len;
        const float xm = (x0 + x1) / 2;
        const char *colour = colour_word(g.color[c]);
        for (const Annotation &a : g.annot) {
            if (a.kind != ANNOT_LEGEND || a.window != w || Ard_device_coord(a.x1) != c)
                continue;
            if (!g.line_off[c])
                writer_printf(out,
                    "PlotLine     XStart=%.2f%% YStart=%.2f%%  XEnd=%.2f%% YEnd=%.2f%%  Color=%s  "
                    "Style=%s  Thickness=%d\n",
                    x0, y0, x1, y0, colour, writer_word(LINE_TYPE, g.line_style[c]),
                    g.line_width[c]);
            if (g.marker_on[c])
                for (float x : {x0, xm, x1})
                    writer_printf(out,
                        "PlotMark     XStart=%.2f%% YStart=%.2f%%   Color=%s   Style=%s  Size=%d\n",
                        x, y0, colour, writer_word(SYMB_TYPE, g.marker_type[c]),
                        g.marker_size[c]);
            const float height = a.y2 > 0 ? a.y2 : 1.0f;
            int text_width = 0, text_height = 0;
            my_XTextExtents(a.size == 1 ? 1 : 0, a.text, &text_width, &text_height, height);
            const float lowered =
                plot_height > 0 ? 50.0f * static_cast<float>(text_height) / static_cast<float>(plot_height) : 0.0f;
            Line text;
            writer_printf(text.text,
                "PlotText     XStart=%.2f%% YStart=%.2f%%   Color=%s Style=%s  Height=%.2f "
                "Angle=%.2f  Text=",
                x1 + 1.5f, y0 - lowered, colour_word(a.color), writer_word(CARA_TYPE, a.size),
                height, a.x2);
            text.label(a.text);
            text.text += '\n';
            text.flush(out);
        }
    }
    out += "#   ********  Legend drawing end ********  \n\n";
}
