// The axis and polar-axis commands: they fill the axis records, limits,
// titles and the polar block of the current window; nothing is drawn here.
#include "command/dec_axes.h"

#include "base/numscan.h"
#include "command/command.h"
#include "command/options.h"
#include "command/tokens.h"
#include "draw/graph.h"
#include "draw/setters.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

constexpr int kPolarListSize = 128;
constexpr size_t kTitleMax = ARD_TITLE_LEN - 1;   // 511

struct AxisNames {
    char letter;               // 'X', 'Y', 'Z'
    const char *limits_trace;  // the limits line of the trace
    float formula_new_default; // NewMin= and NewMax= of the formula command
};
// Indexed by AXIS_X, AXIS_Y and AXIS_Z, so the entries have to keep that order. Each trace text is
// a printf format for three %g values (minimum, maximum, step) and two %d values (line factor,
// colour).
constexpr AxisNames kAxes[3] = {
    {'X', "\nXLimits: %g : %g (%g) linefactor %d Color %d\n", ARD_MISSING},
    {'Y', "\nYLimits: %g : %g (%g)  linefactor %d Color %d\n", -1.0f},
    {'Z', "\nZLimits: %g : %g (%g) linefactor %d Color %d\n", ARD_MISSING},
};

bool blank(const char *text)
{
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    return true;
}

// Copies text into a fixed field, cut to the field.
void set_field(char *field, size_t size, const std::string &text)
{
    // One place is kept for the closing zero that memcpy does not write: a text of 10 characters
    // in a field of 8 is stored as its first 7. size must be at least 1.
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

// Reads up to n blank-separated numbers from the start of text; stops at
// the first that is not a number. Returns how many were read.
int positional(const char *text, double *values, int n)
{
    const char *p = text ? text : "";
    const char *end = p + std::strlen(p);
    int k = 0;
    // Elements past the last number read are not written, so callers put their defaults in values
    // first. For "3 7 abc 9" the result is 2 and the 9 is not seen.
    for (; k < n; ++k) {
        double v = 0;
        const ScanResult r = scan_number(p, end, v);
        if (!r.found())
            break;
        values[k] = v;
        p = r.end;
    }
    return k;
}

// The first blank-delimited word of text into word; returns its end.
const char *first_word(const char *text, std::string &word)
{
    const char *p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    const char *e = p;
    while (*e && *e != ' ' && *e != '\t' && *e != '\n')
        ++e;
    word.assign(p, e);
    return e;
}

// Turns a value that Ftr_checked_real refuses into the fallback, so that the caller can store the
// result without a test of its own.
float finite_or(double v, float fallback)
{
    float out = fallback;
    if (!Ftr_checked_real(v, -3.4e38, 3.4e38, &out))
        return fallback;
    return out;
}

void set_min_max(int axis, float lo, float hi)
{
    GraphWindow &g = *GRWIN;
    float *mins[3] = {&g.xmin, &g.ymin, &g.zmin}, *maxs[3] = {&g.xmax, &g.ymax, &g.zmax};
    *mins[axis] = lo;
    *maxs[axis] = hi;
}

// Logarithmic, time and degree scales: the type, and automatic labels.
void scale_type(int axis, int type)
{
    AxisSettings &a = GRWIN->axis[axis];
    a.type = type;
    // An empty format and -1 in the three fields below undo what an earlier label or limits
    // command set. Because tick_step is among them, axis_command has to run limits_step after
    // this, or a Delta= on the same line would be lost.
    a.format[0] = 0;
    a.label_step = -1;
    a.tick_origin = -1.0f;
    a.tick_step = -1.0f;
    if (VERBOSE) {
        const char *name = type == AXIS_LOG ? "Logarithm" : type == AXIS_TIME ? "Time_Scale" : "Degree_Scale";
        std::printf("\n%c%s: TRUE\n", kAxes[axis].letter, name);
    }
}

// The text with every `longer` option word (NewMin=) blanked outside
// quotes, so that the shorter word it ends in (Min=) is read only where
// it stands alone.
std::string without_longer(const char *text, const char *longer)
{
    std::string s = text ? text : "";
    const size_t n = std::strlen(longer);
    bool quoted = false;
    for (size_t i = 0; i + n <= s.size(); ++i) {
        if (s[i] == '"')
            quoted = !quoted;
        if (quoted || strncasecmp(s.c_str() + i, longer, n) != 0)
            continue;
        // Blank the longer word; its value no longer follows an option word.
        for (size_t k = i; k < i + n; ++k)
            s[k] = ' ';
    }
    return s;
}

// Sets limits, tick step, line factor and colour of one axis. It serves both the plain limits
// commands and, as the last step, axis_command; in each case it parses the line again for itself.
void limits_step(int axis, const char *text)
{
    Set_Word("min=", -1);
    Set_Word("max=", -1);
    Set_Word("Delta=", -1);
    Set_Word("thickness=", 1);
    // Min= and Max= do not match inside NewMin= and NewMax=.
    std::string line = without_longer(text, "NewMin=");
    // Both words are removed before parsing, since a domain bound of the formula command would
    // otherwise set an axis limit as well.
    line = without_longer(line.c_str(), "NewMax=");
    if (!Ftr_anallineoptions(line.c_str())) {
        double v[2];
        const int n = positional(line.c_str(), v, 2);
        Set_Word("min=", n > 0 ? v[0] : -1);
        Set_Word("max=", n > 1 ? v[1] : -1);
    }
    float lo = Get_Word("min="), hi = Get_Word("max="), step = Get_Word("Delta=");
    int thickness = 1;
    // All values are checked before the first one is stored, so a refused line leaves the limits,
    // step, factor and colour of the axis as this function found them.
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(step) ||
        !Ftr_checked_int(Get_Word("thickness="), -kMaxStyleSize, kMaxStyleSize, &thickness)) {
        Ftr_command_error("\nERROR: %cLimits: a number is not finite\n", kAxes[axis].letter);
        return;
    }
    AxisSettings &a = GRWIN->axis[axis];
    set_min_max(axis, lo, hi);
    a.tick_step = step;
    a.line_factor = thickness;
    a.color = Get_Flag("COLOR");
    int *limits[3] = {&XLIMIT, &YLIMIT, &ZLIMIT};
    *limits[axis] = 1;
    if (VERBOSE)
        std::printf(kAxes[axis].limits_trace, lo, hi, step, a.line_factor, a.color);
}

void formula_step(int axis, const char *text)
{
    GraphWindow &g = *GRWIN;
    Set_Word("min=", -1);
    Set_Word("max=", -1);
    // The default differs by axis, -1 for Y and ARD_MISSING for X and Z, and holds for a keyword
    // line; the positional branch below starts from ARD_MISSING for each axis.
    Set_Word("NewMin=", kAxes[axis].formula_new_default);
    Set_Word("NewMax=", kAxes[axis].formula_new_default);
    Set_Word("Xsampling=", 1);
    Set_Word("Ysampling=", 1);
    std::string formula;
    const int options = Ftr_anallineoptions(text);
    if (options || Get_Flag("AXISTYPE")) {
        Ftr_formula_text(text, formula);
    } else {
        // "%s %g %g %g %g": the formula as one token, then the numbers.
        const char *e = first_word(text, formula);
        std::erase(formula, '"');
        // For the line "x*2 0 10 2" the formula is x*2, the domain 0 to 10 and the X sampling 2;
        // the Y sampling stays at 1. The formula has to be free of blanks, with quotes or without.
        double v[4] = {ARD_MISSING, ARD_MISSING, 1, 1};
        positional(e, v, 4);
        Set_Word("NewMin=", v[0]);
        Set_Word("NewMax=", v[1]);
        Set_Word("Xsampling=", v[2]);
        Set_Word("Ysampling=", v[3]);
    }
    AxisSettings &a = g.axis[axis];
    a.type = AXIS_FORMULA;
    set_field(a.formula, sizeof a.formula, formula);
    a.label_step = -1;
    a.tick_origin = -1.0f;
    a.tick_step = -1.0f;
    const float lo = finite_or(Get_Word("NewMin="), ARD_MISSING), hi = finite_or(Get_Word("NewMax="), ARD_MISSING);
    // There is no domain pair for Z: its new limits are read but not stored.
    if (axis == AXIS_X) {
        g.DOMAINX1 = lo;
        g.DOMAINX2 = hi;
    } else if (axis == AXIS_Y) {
        g.DOMAINY1 = lo;
        g.DOMAINY2 = hi;
    }
    // The two sampling factors belong to the whole window, so a formula on one axis resets both. A
    // factor is taken when it lies strictly between 0 and 10; with 0, 10 or a NaN it stays 1.
    g.DOMAINXS = 1.0f;
    g.DOMAINYS = 1.0f;
    const float xs = Get_Word("Xsampling="), ys = Get_Word("Ysampling=");
    if (xs > 0 && xs < 10)
        g.DOMAINXS = xs;
    if (ys > 0 && ys < 10)
        g.DOMAINYS = ys;
    if (VERBOSE) {
        const float d1 = axis == AXIS_Y ? g.DOMAINY1 : g.DOMAINX1, d2 = axis == AXIS_Y ? g.DOMAINY2 : g.DOMAINX2;
        std::printf(axis == AXIS_Y ? "\n%c_Formula: %s Domain: %g %g %g %g\n" : "\n%c_Formula: %s Domain %g %g %g %g\n",
                    kAxes[axis].letter, a.formula, d1, d2, g.DOMAINXS, g.DOMAINYS);
    }
}

void axis_command(int axis, const char *line)
{
    // Sets the flags that are read just below; formula_step and limits_step parse the line again,
    // so LABEL, SHOW and the scale have to be fetched before they run.
    Ftr_anallineoptions(line);
    AxisSettings &a = GRWIN->axis[axis];
    a.no_label = Get_Flag("LABEL") == 0 ? 1 : 0;
    a.hidden = Get_Flag("SHOW") == 0 ? 1 : 0;
    switch (Get_Flag("AXISTYPE")) {
    case 1: scale_type(axis, AXIS_LOG); break;
    case 2: formula_step(axis, line); break;
    case 3: scale_type(axis, AXIS_TIME); break;
    case 4: scale_type(axis, AXIS_DEGREES); break;
    default: break;
    }
    // Runs for each scale, also for a line without one, and last because the scale steps put
    // tick_step back to -1. A keyword line without Min= and Max= therefore sets both limits to -1.
    limits_step(axis, line);
}

void title_command(int axis, const char *text)
{
    const char letter = kAxes[axis].letter;
    // A title line that starts with # is refused as well. blank comes first because it deals with
    // null, which strspn cannot take.
    if (blank(text) || text[std::strspn(text, " \t")] == '#') {
        Ftr_command_error("\nERROR: %cTitle \n", letter);
        return;
    }
    std::string title;
    float height = 1.0f;
    Ftr_title_height(text, title, &height);
    if (!Ftr_checked_real(height, -kMaxSizeFactor, kMaxSizeFactor, &height)) {
        Ftr_command_error("\nERROR: %cTitle \n", letter);
        return;
    }
    if (title.size() > kTitleMax)
        title.resize(kTitleMax);
    GRWIN->axis_title_size[axis] = height;
    if (VERBOSE) {
        std::printf("\n%cTitle: ", letter);
        if (title.empty()) {
            std::printf(" NO %cTITLE\n", letter);
        } else {
            printf_text_filtr(title.c_str());
            std::printf(" Height: %.2f\n", height);
        }
    }
    void (*setter[3])(int, const char *) = {xplot_xunits, xplot_yunits, xplot_zunits};
    setter[axis](windownum, title.c_str());
}

void nolabel_command(int axis)
{
    AxisSettings &a = GRWIN->axis[axis];
    // A toggle: a second command brings the labels back.
    a.no_label = a.no_label ? 0 : 1;
    if (VERBOSE)
        std::printf("\nNo%cLabel: TRUE\n", kAxes[axis].letter);
}

// Option words of a label line, longest first where one begins another.
constexpr const char *kLabelOptions[] = {
    "CFORMAT", "FORMAT", "SIZE", "NOTICK", "TICK", "POSITION", "MODE", "COLOR", "XSTART", "YSTART",
    "XEND", "YEND", "MIN", "MAX", "LABELSTEP", "REFERENCE", "LABELHEIGHT", "ANGLE", "LOCATION",
    "SCALE", "DELTA", "THICKNESS", "TITLEHEIGHT", "TITLE", "LABEL",
};

}  // namespace

// Copies the line while leaving out option names and their values, so that the free labels remain.
// For ANGLE=45 List="A" "B" each option turns into one blank and the result is three blanks
// followed by "A" "B", quotes included.
std::string Ftr_label_list(const char *text)
{
    std::string s = text ? text : "", out;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '"') {
            const size_t e = s.find('"', i + 1);
            const size_t stop = e == std::string::npos ? s.size() : e + 1;
            out.append(s, i, stop - i);
            i = stop;
            continue;
        }
        // An option name counts only where no letter or digit stands before it, so MIN inside
        // NewMin is not taken. The cast keeps characters above 127 from reaching isalnum as
        // negative numbers.
        const bool word_start = i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1]));
        size_t matched = 0;
        bool is_list = false;
        if (word_start) {
            if (strncasecmp(s.c_str() + i, "LIST", 4) == 0) {
                matched = 4;
                is_list = true;
                Ftr_note_read("List");
            } else {
                // The longest option name found at this place.
                for (const char *name : kLabelOptions) {
                    // The length test lets the longest match win: at LABELSTEP=2 both LABEL (5)
                    // and LABELSTEP (9) fit, and 9 is kept.
                    const size_t n = std::strlen(name);
                    if (n > matched && strncasecmp(s.c_str() + i, name, n) == 0)
                        matched = n;
                }
            }
        }
        if (!matched) {
            out += c;
            ++i;
            continue;
        }
        // j is where copying goes on. It moves past the value only if an equals sign follows, so a
        // bare option word such as NOTICK loses its name alone.
        size_t j = i + matched;
        size_t k = j;
        while (k < s.size() && (s[k] == ' ' || s[k] == '\t'))
            ++k;
        if (k < s.size() && s[k] == '=') {
            j = k + 1;
            while (j < s.size() && (s[j] == ' ' || s[j] == '\t'))
                ++j;
            // For List the value is the label list itself, so it is left in place for the loop to
            // copy.
            if (!is_list) {
                // The option's value: a quoted text or one word.
                if (j < s.size() && s[j] == '"') {
                    const size_t e = s.find('"', j + 1);
                    j = e == std::string::npos ? s.size() : e + 1;
                } else {
                    while (j < s.size() && s[j] != ' ' && s[j] != '\t')
                        ++j;
                }
            }
        }
        out += ' ';
        i = j;
    }
    return out;
}

namespace {

void label_command(int axis, const char *text)
{
    GraphWindow &g = *GRWIN;
    AxisSettings &a = g.axis[axis];
    clearaxis(&a);
    Set_Word("labelstep=", -1);
    Set_Word("reference=", -1);
    Set_Word("LabelHeight=", -1);
    Set_Word("angle=", 0);
    std::string format;
    if (Ftr_anallineoptions(text)) {
        size_t index = 0;
        Ftrfind_str(text, format, &index);
        std::string list = Ftr_label_list(text);
        if (!blank(list.c_str()))
            fillaxis(&a, list.data());
    } else {
        // "%d%g%g%g%s": label step, tick step, reference, label height, format.
        double v[4] = {-1, -1, -1, -1};
        const char *p = text;
        const char *end = p + std::strlen(p);
        int k = 0;
        for (; k < 4; ++k) {
            const ScanResult r = scan_number(p, end, v[k]);
            if (!r.found())
                break;
            p = r.end;
        }
        // The format is looked for only after four numbers: "2 5 0 1 %g" has one, while "2 5 %g"
        // ends the scan at the third place and leaves it empty.
        if (k == 4)
            first_word(p, format);
        Set_Word("labelstep=", v[0]);
        Set_Word("Delta=", v[1]);
        Set_Word("reference=", v[2]);
        Set_Word("LabelHeight=", v[3]);
    }
    int step = -1;
    if (!Ftr_checked_int(Get_Word("labelstep="), -1000000, 1000000, &step)) {
        Ftr_command_error("\nERROR: %cLabel: a number is not finite\n", kAxes[axis].letter);
        return;
    }
    // A positive step is stored, -1 keeps what clearaxis left, and any other value, such as 0 or
    // -2, hides the labels.
    if (step > 0)
        a.label_step = step;
    else if (step != -1)
        a.no_label = 1;
    a.tick_step = finite_or(Get_Word("Delta="), -1.0f);
    a.tick_origin = finite_or(Get_Word("reference="), -1.0f);
    const float height = Get_Word("LabelHeight=");
    // A height that is zero, negative or not finite leaves the earlier label size in place; the
    // preset -1 uses this. Larger ones are cut to kMaxSizeFactor.
    if (height > 0 && std::isfinite(height))
        g.label_size[axis] = height > kMaxSizeFactor ? kMaxSizeFactor : height;
    a.label_angle = finite_or(Get_Word("angle="), 0.0f);
    std::erase(format, '"');
    set_field(a.format, sizeof a.format, format);
    if (VERBOSE) {
        const char letter = kAxes[axis].letter;
        if (axis == AXIS_X)
            std::printf("\nXLabel:%d Step: %d Inter: %g Ref: %g Height: %.2f Format: %s angle: %g\n", a.no_label,
                        a.label_step, a.tick_step, a.tick_origin, Get_Word("LabelHeight="), a.format,
                        a.label_angle);
        else
            std::printf(axis == AXIS_Y ? "\n%cLabel: %d Step: %d Inter: %g Ref: %g Height: %.2f Format: %s\n"
                                       : "\n%cLabel:%d Step: %d Inter: %g Ref: %g Height: %.2f Format: %s\n",
                        letter, a.no_label, a.label_step, a.tick_step, a.tick_origin, Get_Word("LabelHeight="),
                        a.format);
    }
}

// ---- Polar axes -----------------------------------------------------------

int checked_step(double v)
{
    // Starts at 0 because the result of the check is not looked at.
    int out = 0;
    Ftr_checked_int(v, -1000000, 1000000, &out);
    return out;
}

void polar_list(float *PolarSettings::*member, const char *text)
{
    PolarSettings &p = GRWIN->polar;
    // A reference to the pointer held in the window, so that the block allocated below is stored
    // there. It is allocated once and reused by later commands; if malloc fails the pointer stays
    // null and the command does nothing.
    float *&list = p.*member;
    if (!list) {
        list = static_cast<float *>(std::malloc(sizeof(float) * kPolarListSize));
        if (!list)
            return;
    }
    // The whole list is cleared first, so a shorter list leaves no values of an earlier one, and
    // an empty line yields a list of ARD_MISSING alone.
    for (int i = 0; i < kPolarListSize; ++i)
        list[i] = ARD_MISSING;
    const char *s = text ? text : "";
    for (int i = 0; i < kPolarListSize; ++i) {
        while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r')
            ++s;
        if (!*s)
            break;
        const char *e = s;
        while (*e && *e != ' ' && *e != '\t' && *e != '\n' && *e != '\r')
            ++e;
        float v = ARD_MISSING;
        // A word that is not a finite number still takes its place: "10 x 30" gives 10,
        // ARD_MISSING, 30. Words after the 128th are ignored.
        if (!scan_number(s, e, v).ok() || !std::isfinite(v))
            v = ARD_MISSING;
        list[i] = v;
        s = e;
    }
}

}  // namespace

void Ftrdec_lognx(char *line) { axis_command(AXIS_X, line); }
void Ftrdec_logny(char *line) { axis_command(AXIS_Y, line); }
void Ftrdec_lognz(char *line) { axis_command(AXIS_Z, line); }
// These commands ignore the rest of their line and change the scale without touching the limits,
// unlike the three above.
void Ftrdec_logx(char *) { scale_type(AXIS_X, AXIS_LOG); }
void Ftrdec_logy(char *) { scale_type(AXIS_Y, AXIS_LOG); }
void Ftrdec_logz(char *) { scale_type(AXIS_Z, AXIS_LOG); }
void Ftrdec_logtx(char *) { scale_type(AXIS_X, AXIS_TIME); }
void Ftrdec_logty(char *) { scale_type(AXIS_Y, AXIS_TIME); }
void Ftrdec_logtz(char *) { scale_type(AXIS_Z, AXIS_TIME); }
void Ftrdec_logdx(char *) { scale_type(AXIS_X, AXIS_DEGREES); }
void Ftrdec_logdy(char *) { scale_type(AXIS_Y, AXIS_DEGREES); }
void Ftrdec_logdz(char *) { scale_type(AXIS_Z, AXIS_DEGREES); }
void Ftrdec_logux(char *text) { formula_step(AXIS_X, text); }
void Ftrdec_loguy(char *text) { formula_step(AXIS_Y, text); }
void Ftrdec_loguz(char *text) { formula_step(AXIS_Z, text); }
void Ftrdec_titlex(char *text) { title_command(AXIS_X, text); }
void Ftrdec_titley(char *text) { title_command(AXIS_Y, text); }
void Ftrdec_titlez(char *text) { title_command(AXIS_Z, text); }
void Ftrdec_nolabx(char *) { nolabel_command(AXIS_X); }
void Ftrdec_nolaby(char *) { nolabel_command(AXIS_Y); }
void Ftrdec_nolabz(char *) { nolabel_command(AXIS_Z); }
void Ftrdec_boundx(char *text) { limits_step(AXIS_X, text); }
void Ftrdec_boundy(char *text) { limits_step(AXIS_Y, text); }
void Ftrdec_boundz(char *text) { limits_step(AXIS_Z, text); }
void Ftrdec_labelx(char *text) { label_command(AXIS_X, text); }
void Ftrdec_labely(char *text) { label_command(AXIS_Y, text); }
void Ftrdec_labelz(char *text) { label_command(AXIS_Z, text); }

void Ftrdec_circular(char *text)
{
    Set_Word("XCenter=", 0);
    Set_Word("YCenter=", 0);
    Set_Word("RadiusMax=", 0);
    if (!Ftr_anallineoptions(text)) {
        double v[5] = {0, 0, 0, 0, 0};
        positional(text, v, 5);
        Set_Word("XCenter=", v[0]);
        Set_Word("YCenter=", v[1]);
        Set_Word("RadiusMax=", v[2]);
        Set_Flag("GRID", checked_step(v[3]));
        Set_Flag("DEPEND", checked_step(v[4]));
    }
    // The writer's form Grid=Light names the light grid too.
    std::string grid;
    if (get_str(text, "Grid=", grid) && strncasecmp(grid.c_str(), "LIGHT", 5) == 0)
        Set_Flag("GRID", 1);
    const float cx = Get_Word("XCenter="), cy = Get_Word("YCenter="), r = Get_Word("RadiusMax=");
    // Tested ahead of the first store, so a bad number leaves the polar block unchanged.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) {
        Ftr_command_error("\nERROR: PolarAxis: a number is not finite\n");
        return;
    }
    PolarSettings &p = GRWIN->polar;
    // This command sets drawn; the radial and azimuth commands fill in their fields but leave it
    // as it is.
    p.drawn = 1;
    p.center_x = cx;
    p.center_y = cy;
    p.radius = r;
    p.grid = Get_Flag("GRID");
    p.follow_axes = Get_Flag("DEPEND");
    if (VERBOSE)
        std::printf("\nPolar Axis: %g %g : %g grid:%d formula dependency:%d \n", cx, cy, r, p.grid,
                    p.follow_axes);
}

void Ftrdec_zenithal(char *text)
{
    Set_Word("DeltaTheta=", 0);
    Set_Word("DeltaRadius=", 0);
    Set_Word("labelstep=", 0);
    Set_Word("LabelHeight=", 0);
    Set_Word("LabelPosition=", 0);
    if (!Ftr_anallineoptions(text)) {
        double v[6] = {0, 0, 0, 0, 0, 0};
        positional(text, v, 6);
        Set_Word("DeltaTheta=", v[0]);
        Set_Word("DeltaRadius=", v[1]);
        // The third number works the other way round from the LABEL flag: nonzero switches the
        // labels off, zero leaves the flag as parsed.
        if (v[2] != 0)
            Set_Flag("LABEL", 0);
        Set_Word("labelstep=", v[3]);
        Set_Word("LabelHeight=", v[4]);
        Set_Flag("SIDE", checked_step(v[5]));
    }
    PolarSettings &p = GRWIN->polar;
    // Unlike the centre and radius above, a value that is not finite does not stop the command
    // here; it becomes 0.
    p.delta_theta = finite_or(Get_Word("DeltaTheta="), 0.0f);
    p.delta_radius = finite_or(Get_Word("DeltaRadius="), 0.0f);
    p.no_label_r = Get_Flag("LABEL") == 0 ? 1 : 0;
    p.step_r = checked_step(Get_Word("labelstep="));
    p.height_r = finite_or(Get_Word("LabelHeight="), 0.0f);
    if (p.height_r > kMaxSizeFactor)
        p.height_r = kMaxSizeFactor;
    p.upper_view = Get_Flag("SIDE");
    p.label_pos = finite_or(Get_Word("LabelPosition="), 0.0f);
    p.color_r = Get_Flag("COLOR");
    if (VERBOSE)
        std::printf("\nRadial: theta=%g radius=%g lab:%d step:%d height:%g upper:%d posit:%g Color:%d\n",
                    p.delta_theta, p.delta_radius, Get_Flag("LABEL"), p.step_r, p.height_r, p.upper_view,
                    p.label_pos, p.color_r);
}

void Ftrdec_azimuthal(char *text)
{
    Set_Word("DeltaPhi=", 0);
    Set_Word("labelstep=", 0);
    Set_Word("LabelHeight=", 0);
    Set_Word("LabelPosition=", 0);
    PolarSettings &p = GRWIN->polar;
    if (!Ftr_anallineoptions(text)) {
        double v[7] = {0, 0, 0, 0, 0, 0, 0};
        positional(text, v, 7);
        Set_Word("DeltaPhi=", v[0]);
        if (v[1] != 0)
            Set_Flag("LABEL", 0);
        Set_Word("labelstep=", v[2]);
        Set_Word("LabelHeight=", v[3]);
        Set_Flag("CLOCKWISE", checked_step(v[4]));
        Set_Flag("SIDE", checked_step(v[5]));
        Set_Word("LabelPosition=", v[6]);
        // label_pos is shared with the radial command. It is written in this branch alone, so a
        // keyword line keeps the value that was there.
        p.label_pos = finite_or(Get_Word("LabelPosition="), 0.0f);
    }
    p.no_label_az = Get_Flag("LABEL") == 0 ? 1 : 0;
    p.step_az = checked_step(Get_Word("labelstep="));
    // Two yes-or-no values in one number: the units digit is clockwise, the tens digit the side.
    // Clockwise with side set gives 11, side alone 10. Each is reduced to 0 or 1 first so the
    // digits cannot mix.
    p.orientation = (Get_Flag("CLOCKWISE") ? 1 : 0) + 10 * (Get_Flag("SIDE") ? 1 : 0);
    p.delta_phi = finite_or(Get_Word("DeltaPhi="), 0.0f);
    p.height_az = finite_or(Get_Word("LabelHeight="), 0.0f);
    if (p.height_az > kMaxSizeFactor)
        p.height_az = kMaxSizeFactor;
    p.color_az = Get_Flag("COLOR");
    if (VERBOSE)
        std::printf("\nAzimuth: phi=%g lab:%d step:%d height:%g  clockwise %d LeftSRight %d Color:%d \n",
                    p.delta_phi, Get_Flag("LABEL"), p.step_az, p.height_az, Get_Flag("CLOCKWISE"),
                    Get_Flag("SIDE"), p.color_az);
}

void Ftrdec_theta(char *text) { polar_list(&PolarSettings::theta, text); }
void Ftrdec_radius(char *text) { polar_list(&PolarSettings::radius_list, text); }
void Ftrdec_phi(char *text) { polar_list(&PolarSettings::phi, text); }
