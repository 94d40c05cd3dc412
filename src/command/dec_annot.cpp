// The plot-annotation commands: each reads its line (keyword form with
// option words, or the older positional form) and adds one annotation to
// the current window through the annotation primitives. Positions written
// with a percent sign are fractions of the plot area (coordinate mode 0),
// others data units (mode 1).
#include "command/dec_annot.h"

#include "base/numscan.h"
#include "command/command.h"
#include "command/dec_axes.h"
#include "command/options.h"
#include "command/tokens.h"
#include "draw/annot_prims.h"
#include "draw/graph.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// The largest byte field of a slot (thickness, mark size).
constexpr int kByteMax = 255;

// Null counts as blank, because the loop ends at once on a null pointer and the function returns
// true.
bool blank(const char *text)
{
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    return true;
}

// Refuses an empty line with the command's error line.
bool empty_line(const char *text, const char *name)
{
    // The callers stop when this returns true, so past this test the add_ functions hold a line
    // that is not null and has at least one non-blank character.
    if (!blank(text))
        return false;
    Ftr_command_error("\nERROR: %s \n", name);
    return true;
}

void not_finite(const char *name) { Ftr_command_error("\nERROR: %s: a number is not finite\n", name); }

// Positions of a plot-area annotation: any finite value (far values are
// clamped to the float range).
bool position(double v, float *out) { return Ftr_checked_real(v, -3.4e38, 3.4e38, out); }

// The first n positional numbers of the line (-1 when missing); true when a
// percent sign follows any of them.
bool positional_xy(const char *text, int n, float *v)
{
    bool percent = false;
    // Ftr_find_pos is handed the same four variables for each k, so n may be at most 4, the length
    // of all below.
    float a = -1, b = -1, c = -1, d = -1;
    // One percent sign is enough to make the result true: for "10% 20" and n = 2 both numbers come
    // back with true, and the callers then treat the whole annotation as relative.
    for (int k = 1; k <= n; ++k)
        if (Ftr_find_pos(text, k, &a, &b, &c, &d))
            percent = true;
    const float all[4] = {a, b, c, d};
    for (int k = 0; k < n; ++k)
        v[k] = all[k];
    return percent;
}

// The last blank-delimited word of the line as an integer, at least 1.
int last_word_size(const char *text)
{
    int number = -1;
    Ftr_analoptions(text, &number, nullptr);
    Ftr_file_type(text);   // the style flags as the reading of the line set them
    return number < 1 ? 1 : number;
}

// Marks both starting coordinates relative (positional form).
void set_relative(bool relative)
{
    // Marks are set here but not cleared, so callers have to unset them before this runs, or a
    // mark from an earlier command would count for this one.
    if (relative) {
        Set_Word2("XStart=");
        Set_Word2("YStart=");
    }
}

// ---- PlotText ---------------------------------------------------------------

void add_text(const char *text)
{
    // Defaults go into the option words before the line is parsed, so that an option the line
    // leaves out has a known value at the Get_Word reads further down.
    Set_Word("XStart=", 0);
    Set_Word("YStart=", 0);
    Set_Word("height=", 1);
    Set_Word("angle=", 0);
    Unset_Word2("XStart=");
    Unset_Word2("YStart=");
    // A false result means the line holds no option words and is read as plain numbers. That
    // branch stores what it finds in the same option words, so both forms meet in the one set of
    // checks below.
    if (!Ftr_anallineoptions(text)) {
        float xy[2];
        set_relative(positional_xy(text, 2, xy));
        Set_Word("XStart=", xy[0]);
        Set_Word("YStart=", xy[1]);
        // Height and angle follow the last style word, else start the line.
        size_t rest = 0;
        Ftr_analoptions(text, nullptr, &rest);
        Ftr_file_type(text);
        const char *p = text + (rest <= std::strlen(text) ? rest : 0);
        const char *end = p + std::strlen(p);
        // These replace the presets 1 and 0 in the positional form. The scan stops at the first
        // thing that is not a number, so with "12 abc 30" the height is 12 and 30 is not taken as
        // the angle.
        double v[2] = {-1, -1};
        for (double &value : v) {
            const ScanResult r = scan_number(p, end, value);
            if (!r.found())
                break;
            p = r.end;
        }
        Set_Word("height=", v[0]);
        Set_Word("angle=", v[1]);
    }
    std::string label;
    Ftrfind_label_bis(text, label);
    // A mark on either coordinate puts both in fractions of the plot area; lines, arrows, boxes
    // and marks look at XStart alone.
    const int mode = Get_Word2("XStart=") || Get_Word2("YStart=") ? 0 : 1;
    float x = 0, y = 0, height = 1, angle = 0;
    // All four values have to pass before anything is drawn, so a refused number leaves the window
    // without a half-built text.
    if (!position(Get_Word("XStart="), &x) || !position(Get_Word("YStart="), &y) ||
        !Ftr_checked_real(Get_Word("height="), -kMaxSizeFactor, kMaxSizeFactor, &height) ||
        !Ftr_checked_real(Get_Word("angle="), -36000.0, 36000.0, &angle)) {
        not_finite("PlotText");
        return;
    }
    const int colour = Get_Flag("COLOR"), bold = Get_Flag("BOLD");
    gra_draw_text(windownum, x, y, angle, height, colour, bold, label.c_str(), mode);
    if (VERBOSE) {
        std::printf("\nPlotText  X: %g Y: %g Color: %d Bold: %d Height: %.2f Angle: %.2f : ", x, y,
                    colour, bold, height, angle);
        printf_text_filtr(label.c_str());
        std::printf("\n");
    }
}

// ---- PlotLine, PlotArrow, PlotBox --------------------------------------------

using ShapeAdder = void (*)(int, int, int, int, int, int, double, double, double, double, int);

// Common body of the line, arrow and box commands. The adder decides which shape is made; the
// parsing, the ranges and the order of arguments are the same for the three, so a change here
// affects them all.
void add_shape(const char *text, const char *name, const char *trace, ShapeAdder adder)
{
    static const char *const kCoords[4] = {"XStart=", "YStart=", "XEnd=", "YEnd="};
    for (const char *c : kCoords)
        Set_Word(c, 0);
    Set_Word("thickness=", 1);
    Unset_Word2("XStart=");
    if (!Ftr_anallineoptions(text)) {
        float v[4];
        // A percent sign on any of the four numbers makes all four relative: "10% 20 50 60" ends
        // in mode 0.
        if (positional_xy(text, 4, v))
            Set_Word2("XStart=");
        for (int k = 0; k < 4; ++k)
            Set_Word(kCoords[k], v[k]);
        // The thickness is at least 1 in this form; a keyword line can also give zero or a
        // negative number down to -kByteMax, which passes the check below.
        Set_Word("thickness=", last_word_size(text));
    }
    const int mode = Get_Word2("XStart=") ? 0 : 1;
    float p[4];
    int thickness = 1;
    for (int k = 0; k < 4; ++k)
        if (!position(Get_Word(kCoords[k]), &p[k])) {
            not_finite(name);
            return;
        }
    if (!Ftr_checked_int(Get_Word("thickness="), -kByteMax, kByteMax, &thickness)) {
        not_finite(name);
        return;
    }
    const int colour = Get_Flag("COLOR"), line = Get_Flag("LINE");
    adder(windownum, colour, thickness, line, 0, 0, p[0], p[1], p[2], p[3], mode);
    if (VERBOSE)
        std::printf(trace, p[0], p[1], p[2], p[3], colour, line, thickness);
}

// One command of the family: its name, trace and primitive.
struct ShapeCommand {
    const char *name;
    // Used by add_shape as a printf format, so it has to take four %g values (start and end)
    // followed by three %d values (colour, line style, thickness), in that order.
    const char *trace;
    ShapeAdder adder;
};
constexpr ShapeCommand kLine{"PlotLine",
                             "\nPlotLine  from: %g %g to: %g %g Color: %d LineStyle: %d Thickness: %d\n",
                             gra_draw_line};
constexpr ShapeCommand kArrow{"PlotArrow",
                              "\nPlotArrow from: %g %g to: %g %g Color: %d LineStyle: %d Thickness: %d\n",
                              gra_draw_arr};
constexpr ShapeCommand kBox{"PlotBox",
                            "\nPlotBox   from: %g %g to: %g %g Color: %d LineStyle: %d Thickness: %d\n",
                            gra_draw_box};

void shape_command(char *text, const ShapeCommand &c)
{
    if (!empty_line(text, c.name))
        add_shape(text, c.name, c.trace, c.adder);
}

// ---- PlotMark -------------------------------------------------------------------

void add_symbol(const char *text)
{
    Set_Word("XStart=", 0);
    Set_Word("YStart=", 0);
    // Zero is the size when a keyword line names none, while the positional form gives at least 1
    // through last_word_size.
    Set_Word("size=", 0);
    Unset_Word2("XStart=");
    Unset_Word2("YStart=");
    if (!Ftr_anallineoptions(text)) {
        float xy[2];
        set_relative(positional_xy(text, 2, xy));
        Set_Word("XStart=", xy[0]);
        Set_Word("YStart=", xy[1]);
        Set_Word("size=", last_word_size(text));
    }
    const int mode = Get_Word2("XStart=") ? 0 : 1;
    float x = 0, y = 0;
    int size = 0;
    if (!position(Get_Word("XStart="), &x) || !position(Get_Word("YStart="), &y) ||
        !Ftr_checked_int(Get_Word("size="), -kByteMax, kByteMax, &size)) {
        not_finite("PlotMark");
        return;
    }
    const int colour = Get_Flag("COLOR"), mark = Get_Flag("SYMB");
    gra_draw_symb(windownum, x, y, colour, mark, size, mode);
    if (VERBOSE)
        std::printf("\nPlotMark  X: %g Y: %g Color: %d MarkStyle: %d Size: %d\n", x, y, colour, mark,
                    size);
}

// ---- PlotAxis -------------------------------------------------------------------

// Blank-separated tokens of the positional tail, read in order.
struct Tokens {
    const char *p;
    bool word(std::string &out)
    {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
            ++p;
        // At the end of the text out is left as it was, which lets callers keep a default when a
        // word is missing.
        if (!*p)
            return false;
        const char *e = p;
        while (*e && *e != ' ' && *e != '\t' && *e != '\n' && *e != '\r')
            ++e;
        out.assign(p, e);
        p = e;
        return true;
    }
    // The next token as a number; false (nothing consumed) when it is none.
    template <typename T> bool number(T &out)
    {
        const char *keep = p;
        std::string w;
        if (!word(w) || !scan_number(w.c_str(), out).found()) {
            p = keep;
            return false;
        }
        return true;
    }
};

// The option FORMULA= with its quoted value blanked, so that the free-label
// list does not take the formula for a label.
std::string without_formula(const char *text)
{
    std::string s = text;
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted || strncasecmp(s.c_str() + i, "FORMULA", 7) != 0)
            continue;
        size_t j = i + 7;
        while (j < s.size() && (s[j] == ' ' || s[j] == '='))
            ++j;
        // The match is not tied to the start of a word, so in SCALE=USERFORMULA FORMULA="x" it
        // first hits the tail of USERFORMULA. What follows there is F, not a quote, so the search
        // goes on to the real option.
        if (j >= s.size() || s[j] != '"')
            continue;
        const size_t e = s.find('"', j + 1);
        const size_t stop = e == std::string::npos ? s.size() : e + 1;
        for (size_t k = i; k < stop; ++k)
            s[k] = ' ';
        // The loop's ++i then lands just after the closing quote. Both quotes are skipped
        // together, so quoted rightly stays false.
        i = stop - 1;
    }
    return s;
}

// Reads the positional form into the option words and flags. False when
// the location is not 1 to 5.
bool axis_positional(const char *text, std::string &title, std::string &format,
                     std::string &formula)
{
    Tokens t{text};
    int location = 0;
    if (!t.number(location) || location < 1 || location > 5)
        return false;
    Set_Flag("POSIT", location);
    // Location 3, the left axis, starts with side 1 and the others with 0; a side number later on
    // the line replaces it.
    Set_Flag("SIDE", location == 3 ? 1 : 0);
    if (location == 5) {
        float v[4];
        // The segment follows the location word.
        const char *segment = t.p;
        // The segment is read from a pointer past the location, otherwise the 5 itself would be
        // taken as the first coordinate. t.p is not moved over it.
        if (positional_xy(segment, 4, v))
            Set_Word2("XStart=");
        static const char *const kCoords[4] = {"XStart=", "YStart=", "XEnd=", "YEnd="};
        for (int k = 0; k < 4; ++k)
            Set_Word(kCoords[k], v[k]);
    }
    // A colour word and the thickness; without one, the default colour and
    // thickness, and the title is looked for after the location.
    int colour = -1, number = -1;
    size_t rest = 0;
    Ftr_anal_col(t.p, &colour, &number, &rest);
    if (colour >= 0) {
        Set_Flag("COLOR", colour);
        Set_Word("thickness=", number < 1 ? 1 : number);
        t.p += rest;
    }
    size_t past = 0;
    Ftrfind_str(t.p, title, &past);
    // Everything after the title is optional and needs a quoted title before it. Without a quote
    // the line is still valid, and the presets of add_axis stand for the rest.
    if (!std::strchr(t.p, '"'))
        return true;
    t.p += past;
    // Title height, the LABEL word, minimum, maximum, label step, tick
    // step, reference, side, label height, format, scale word, formula:
    // read in that order up to the first that is missing.
    float height = 1;
    std::string label, scale;
    if (!t.number(height))
        return true;
    Set_Word("titleheight=", height);
    if (!t.word(label))
        return true;
    Set_Flag("LABEL", strcasecmp(label.c_str(), "LABEL") == 0 ? 1 : 0);
    // The order is the order of the numbers on the line. SIDE is a flag among option words, which
    // is why the loop treats it apart.
    static const char *const kValues[] = {"min=", "max=", "labelstep=", "Delta=",
                                          "reference=", "SIDE", "labelheight="};
    for (const char *name : kValues) {
        float v = 0;
        if (!t.number(v))
            return true;
        int side = 0;
        if (std::strcmp(name, "SIDE") == 0)
            Set_Flag("SIDE", Ftr_checked_int(v, 0, 1, &side) ? side : 0);
        else
            Set_Word(name, v);
    }
    // The format is stored as soon as it is read, so it counts even when the scale word after it
    // is missing; the axis type flag is then left alone.
    if (!t.word(format) || !t.word(scale))
        return true;
    Set_Flag("AXISTYPE", strcasecmp(scale.c_str(), "LOGARITHM") == 0     ? 1
                         : strcasecmp(scale.c_str(), "USERFORMULA") == 0 ? 2
                                                                         : 0);
    t.word(formula);
    return true;
}

void add_axis(const char *text)
{
    // Both forms start from these values. axis_positional returns early on a short line and relies
    // on them for each item it did not reach.
    Set_Word("thickness=", 1);
    Set_Word("titleheight=", 1);
    Set_Word("min=", -1);
    Set_Word("max=", -1);
    Set_Word("labelheight=", 1);
    Set_Word("labelstep=", -1);
    Set_Word("Delta=", -1);
    Set_Word("reference=", -1);
    Set_Word("XStart=", -1);
    Set_Word("XEnd=", -1);
    Set_Word("YStart=", -1);
    Set_Word("YEnd=", -1);
    Set_Word("angle=", 0);
    Unset_Word2("XStart=");
    Unset_Word2("YStart=");
    std::string title, format, formula, list;
    if (Ftr_anallineoptions(text)) {
        // The list is cut from a copy without the formula, while the quoted values below are taken
        // by name from the untouched line.
        list = Ftr_label_list(without_formula(text).c_str());
        Ftr_quoted_after(text, "formula", formula);
        Ftr_quoted_after(text, "format", format);
        Ftr_quoted_after(text, "title", title);
    } else {
        Ftr_file_type(text);
        if (!axis_positional(text, title, format, formula)) {
            Ftr_command_error("\nERROR: PlotAxis \n");
            return;
        }
    }
    // Quotes go before the cuts below, so the limits count stored characters. Each limit is the
    // field length less one, leaving room for the closing zero.
    std::erase(title, '"');
    std::erase(format, '"');
    std::erase(formula, '"');
    if (format.size() > ARD_FORMAT_LEN - 1)
        format.resize(ARD_FORMAT_LEN - 1);
    if (formula.size() > ARD_FORMULA_LEN - 1)
        formula.resize(ARD_FORMULA_LEN - 1);
    if (title.size() > ARD_TITLE_LEN - 1)
        title.resize(ARD_TITLE_LEN - 1);
    const int mode = Get_Word2("XStart=") ? 0 : 1;
    // Maps the POSIT flag to the code gra_draw_axis takes: 2 (top) gives 1, 3 (left) 3, 4 (bottom)
    // 4, 5 (free segment) 2, and 0 or 1 (right) give 0, as does a flag out of range.
    static const int kPosition[6] = {0, 0, 1, 3, 4, 2};
    const int posit = Get_Flag("POSIT");
    const int position_code = posit >= 0 && posit <= 5 ? kPosition[posit] : 0;

    // Later code uses r by number: 0 to 3 are the segment, 4 the angle, 5 and 6 the limits, 7 the
    // reference, 8 the tick step, 9 and 10 the label and title heights. A name added or moved here
    // shifts those arguments.
    static const char *const kReals[] = {"XStart=", "YStart=", "XEnd=",        "YEnd=",
                                         "angle=",  "min=",    "max=",         "reference=",
                                         "Delta=",  "labelheight=", "titleheight="};
    float r[std::size(kReals)];
    for (size_t k = 0; k < std::size(kReals); ++k)
        if (!position(Get_Word(kReals[k]), &r[k])) {
            not_finite("PlotAxis");
            return;
        }
    int thickness = 1, label_step = -1;
    if (!Ftr_checked_int(Get_Word("thickness="), -kByteMax, kByteMax, &thickness) ||
        !Ftr_checked_int(Get_Word("labelstep="), -1000000, 1000000, &label_step)) {
        not_finite("PlotAxis");
        return;
    }
    Ftr_checked_real(r[9], -kMaxSizeFactor, kMaxSizeFactor, &r[9]);
    Ftr_checked_real(r[10], -kMaxSizeFactor, kMaxSizeFactor, &r[10]);
    const int colour = Get_Flag("COLOR"), type = Get_Flag("AXISTYPE"), side = Get_Flag("SIDE");
    const int no_label = Get_Flag("LABEL") == 0 ? 1 : 0;
    // Ftr_label_list leaves blanks where it took option words out, so a list of blanks alone
    // counts as none.
    const bool has_list = !blank(list.c_str());
    gra_draw_axis(windownum, colour, thickness, 0, r[0], r[1], r[2], r[3], r[4], title.c_str(),
                  position_code, r[9], r[10], no_label, type, side, r[5], r[6], r[7], r[8],
                  label_step, format.c_str(), formula.c_str(), mode, has_list ? 1 : 0,
                  list.c_str());
    if (!VERBOSE)
        return;
    std::printf("\n");
    switch (posit) {
    case 2: std::printf("TOP  AXIS "); break;
    case 3: std::printf("LEFT AXIS "); break;
    case 4: std::printf("BOTTOM AXIS "); break;
    case 5: std::printf("AXIS from %g %g to %g %g ", r[0], r[1], r[2], r[3]); break;
    default: std::printf("RIGHT  AXIS "); break;
    }
    switch (type) {
    case 1: std::printf("\tLogarithm: TRUE  "); break;
    case 2: std::printf("\tFormula: %s  ", formula.c_str()); break;
    case 3: std::printf("\tTime scale: "); break;
    case 4: std::printf("\tDegree scale: "); break;
    default: break;
    }
    std::printf("  Color: %d Thickness: %d\n", colour, thickness);
    std::printf("\tLimits: %g -> %g (step: %g)\n", r[5], r[6], r[8]);
    std::printf(no_label ? "\tNO Label     " : "\tLabel: TRUE  ");
    if (side)
        std::printf("\tUpper or Right");
    std::printf("\n\tTitle: ");
    printf_text_filtr(title.c_str());
    std::printf(" TitleHeight: %g Step: %d Ref: %g LabelHeight: %.2f Format: %s\n", r[10],
                label_step, r[7], r[9], format.c_str());
}

}  // namespace

void Ftrdec_addtext(char *text)
{
    if (!empty_line(text, "PlotText"))
        add_text(text);
}

void Ftrdec_addline(char *text) { shape_command(text, kLine); }
void Ftrdec_addarr(char *text) { shape_command(text, kArrow); }
void Ftrdec_addbox(char *text) { shape_command(text, kBox); }

void Ftrdec_addsymb(char *text)
{
    if (!empty_line(text, "PlotMark"))
        add_symbol(text);
}

void Ftrdec_addaxs(char *text)
{
    if (!empty_line(text, "PlotAxis"))
        add_axis(text);
}
