// The fit commands: each sets the fit settings from its options (or its
// positional form), chooses the curves and the interval, runs the fit
// engine, writes the fit-result annotation for polynomials and equations,
// and then keeps the fit curves as ordinary curves or splices them into
// their sources.
#include "command/dec_fit.h"

#include "analysis/fit_frame.h"
#include "analysis/fit_result.h"
#include "analysis/fits.h"
#include "base/globals.h"
#include "base/numscan.h"
#include "base/sysutil.h"
#include "command/command.h"
#include "command/options.h"
#include "command/tokens.h"
#include "draw/annot_prims.h"
#include "draw/graph.h"
#include "draw/setters.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <initializer_list>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Output points a command may ask for: far beyond any plot, and the
// sample arrays stay allocatable.
constexpr int kMaxFitPoints = 10000000;

std::string format_text;      // the FitResultFormat text, "" for none
bool format_reported = false; // its refusal was reported
int16_t mask_save[ARD_MAXCURVES];

bool blank(const char *text)
{
    for (; text && *text; ++text)
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return false;
    return true;
}

// The positional numbers of a fit line, by kind ('d' int, 'g' real), read
// while they read; the values of the ones missing stay as preset.
const char *positional(const char *text, const char *kinds, double *out)
{
    const char *p = text;
    for (int k = 0; kinds[k]; ++k) {
        ScanResult r{p, ScanStatus::NoNumber};
        if (kinds[k] == 'd') {
            int v = 0;
            r = scan_number(p, v);
            if (r.found())
                out[k] = v;
        } else {
            double v = 0;
            r = scan_number(p, v);
            if (r.found())
                out[k] = v;
        }
        if (!r.found())
            break;
        p = r.end;
    }
    return p;
}

// The options common to the fit methods, checked.
struct FitLine {
    int curve = -1;
    float min = 0, max = 0;
    int npoints = -1;
    double step = 0;
    int replace = 0;
};

bool read_common(FitLine &f)
{
    const double curve = Get_Word("curve="), npoints = Get_Word("Npoints=");
    const float min = Get_Word("min="), max = Get_Word("max="), step = Get_Word("step=");
    if (!Ftr_checked_int(curve, INT_MIN, INT_MAX, &f.curve) || !std::isfinite(min) ||
        !std::isfinite(max) || !Ftr_checked_int(npoints, INT_MIN, kMaxFitPoints, &f.npoints) ||
        !std::isfinite(step))
        return false;
    f.min = min;
    f.max = max;
    f.step = step;
    return true;
}

// The point rule of the polynomial, spline and equation commands.
void point_rule(FitLine &f)
{
    if (f.npoints > 2) {
        f.step = 0;
    } else if (f.step != 0) {
        const double n = std::trunc(1 + (static_cast<double>(f.max) - f.min) / f.step);
        f.npoints = n > 2 ? static_cast<int>(std::min(n, static_cast<double>(kMaxFitPoints))) : 100;
    } else {
        f.npoints = 100;
    }
    fit.npoints = f.npoints;
    fit.xstep = f.step;
}

// Merge, replace and X = f(Y) words, then the interval.
void modes_and_interval(const char *text, FitLine &f)
{
    MERGEALL = COMPXFY = 0;
    Ftr_decod_mode(text, &MERGEALL, &f.replace, &COMPXFY);
    if (f.min != f.max)
        Plot_get_start_endDOIT(2, f.min, f.max);
    else
        Plot_get_start_endDOIT(0, 0, 0);
}

// The end of a fit command: keep the fit curves or splice them in.
void finish(const FitLine &f)
{
    if (f.replace)
        Plot_replacegraph();
    else
        Plot_addtograph();
}

bool single_curve(const FitLine &f)
{
    Ftrdec_masksave();
    if (f.curve >= 1 && f.curve <= ARD_MAXCURVES)
        Ftrdec_maskall(f.curve);
    return true;
}

// Whether the fit line names its own place for the result.
bool own_place(const char *line)
{
    return line && (Ftr_find_unquoted(line, "XStart=", 7) || Ftr_find_unquoted(line, "YStart=", 7));
}

// FitResultFormat applied to FIT_RES as one annotation.
void print_fit_format(const char *line)
{
    FitFormat format;
    std::string error;
    if (!Ard_fit_format_split(format_text.c_str(), format, &error)) {
        if (!format_reported)
            std::printf("%s\n", error.c_str());
        format_reported = true;
        return;
    }
    const std::string text = Ard_fit_format_apply(format);
    if (text.empty())
        return;
    const int mode = (Get_Word2("XStart=") || Get_Word2("YStart=")) ? 0 : 1;
    if (VERBOSE)
        std::printf("%s\n", text.c_str());
    Ard_fit_result_annotation(Get_Word("XStart="), Get_Word("YStart="), Get_Word("angle="), Get_Word("height="),
                              Get_Flag("COLOR"), Get_Flag("BOLD"), text.c_str(), mode, own_place(line));
}

// The fit result annotation of a polynomial or equation fit; report is the
// part of the engine's text an annotation shows, line the fit's line.
void result_annotation(const char *report, const char *line)
{
    const int annotate = Get_Flag("FIT_RESULT_AS_ANNOTATION");
    // The annotation's place and style belong to the line whether or not
    // it is drawn (the program's own command files write them with the
    // annotation off): they are read, not passed over.
    for (const char *word : {"XStart=", "YStart=", "height=", "angle="})
        Ftr_note_read(word);
    Get_Flag("COLOR");
    Get_Flag("BOLD");
    if (annotate && !format_text.empty()) {
        print_fit_format(line);
        if (VERBOSE && FIT_RES[0].names) {
            char **names = FIT_RES[0].names;
            for (int i = 0; i < kFitResults && FIT_RES[i].count > 0; ++i) {
                const FitResult &r = FIT_RES[i];
                std::printf("nbco %d\n", r.count);
                std::printf("std %f\n", static_cast<double>(r.std_dev));
                std::printf("cor %f\n", static_cast<double>(r.correlation));
                for (int k = 0; k < r.count && r.values && k < FIT_RES[0].count; ++k)
                    std::printf("    %s : %g\n", names[k + 2], static_cast<double>(r.values[k]));
            }
        }
    } else if (annotate) {
        if (!report)
            return;
        const float x = Get_Word("XStart="), y = Get_Word("YStart=");
        const float height = Get_Word("height="), angle = Get_Word("angle=");
        const int colour = Get_Flag("COLOR"), bold = Get_Flag("BOLD");
        if (VERBOSE) {
            std::printf("\nPlotText  X: %g Y: %g Color: %d Bold: %d Height: %.2f Angle: %.2f : ",
                        static_cast<double>(x), static_cast<double>(y), colour, bold,
                        static_cast<double>(height), static_cast<double>(angle));
            printf_text_filtr(report);
            std::printf("\n");
        }
        const int mode = (Get_Word2("XStart=") || Get_Word2("YStart=")) ? 0 : 1;
        Ard_fit_result_annotation(x, y, angle, height, colour, bold, report, mode, own_place(line));
    } else if (VERBOSE) {
        std::printf("%s\n", fit_text);
    }
}

bool no_curve() { return get_plotwin_no(windownum) == 0; }

// One option word of a fit line: its default, its kind in the positional
// form ('d' int, 'g' real) and the value a missing positional number gives.
struct LineWord {
    const char *word;
    double value;
    char kind;
    double missing;
};

// Start of every fit decoder: nothing without a curve, the error for an
// empty line, the defaults, then the positional form when the line holds
// no option word. Returns -1 to stop, 0 after the positional form (*rest
// past its numbers), 1 when option words were found.
int start_line(const char *text, const char *error, std::initializer_list<LineWord> words,
               const char **rest = nullptr)
{
    if (no_curve()) {
        Ftr_command_failed();
        return -1;
    }
    if (blank(text)) {
        Ftr_command_error("%s", error);
        return -1;
    }
    for (const LineWord &w : words)
        Set_Word(w.word, w.value);
    if (Ftr_anallineoptions(text))
        return 1;
    double v[8];
    char kinds[9] = {};
    size_t n = 0;
    for (const LineWord &w : words) {
        v[n] = w.missing;
        kinds[n++] = w.kind;
    }
    const char *end = positional(text, kinds, v);
    n = 0;
    for (const LineWord &w : words)
        Set_Word(w.word, v[n++]);
    if (rest)
        *rest = end;
    return 0;
}

constexpr LineWord kCurve{"curve=", -1, 'd', -1}, kMin{"min=", 0, 'g', -1}, kMax{"max=", 0, 'g', -1};

}  // namespace

void Ftr_clearfits()
{
    for (int16_t &f : fit_curves[windownum]) {
        if (f != -1) {
            gra_drop_legend_rows(windownum, f);
            clear_this_curve(f);
        }
        f = -1;
    }
}

void Ftrdec_masksave()
{
    std::copy(std::begin(GRWIN->shown), std::end(GRWIN->shown), mask_save);
}

void Ftrdec_maskall(int n)
{
    if (n < 1 || n > ARD_MAXCURVES)
        return;
    std::fill(std::begin(GRWIN->shown), std::end(GRWIN->shown), 0);
    GRWIN->shown[n - 1] = 1;
}

void Ftrdec_maskrestore()
{
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (GRWIN->shown[c] == 0)
            GRWIN->shown[c] = mask_save[c];
}

void Ftrdec_fit(char *text)
{
    Ftr_str_function(text);
    switch (Get_Flag("FUNC")) {
    case 1: Ftrdec_regress(text); break;
    case 2: Ftrdec_spline(text); break;
    case 3: Ftrdec_bezier(text); break;
    case 4: Ftrdec_mam(text); break;
    default: Ftrdec_smooth(text); break;
    }
}

void Ftrdec_smooth(char *text)
{
    if (start_line(text, "\nERROR: SMOOTH \n", {kCurve, kMin, kMax, {"WindowSize=", 0, 'g', -1}}) < 0)
        return;
    FitLine f;
    float window = 0;
    if (!read_common(f) || !Ftr_checked_real(Get_Word("WindowSize="), -1e6, 1e6, &window)) {
        Ftr_command_error("\nERROR: SMOOTH \n");
        return;
    }
    if (window <= 0)
        window = 2;
    fit.method = 2;
    fit.window = window;
    modes_and_interval(text, f);
    Ftr_clearfits();
    if (MERGEALL)
        smoo_histo_all(&fit.window);
    else
        smoo_histo(&fit.window);
    finish(f);
}

void Ftrdec_bezier(char *text)
{
    if (start_line(text, "\nERROR: SMOOTH \n", {kCurve, kMin, kMax}) < 0)
        return;
    FitLine f;
    if (!read_common(f)) {
        Ftr_command_error("\nERROR: SMOOTH \n");
        return;
    }
    fit.method = 5;
    modes_and_interval(text, f);
    Ftr_clearfits();
    if (MERGEALL)
        smoo_histo_allbez();
    else
        smoo_histobez();
    finish(f);
}

void Ftrdec_regress(char *text)
{
    if (start_line(text, "\nERROR: POLYNOMIAL \n",
                   {kCurve, kMin, kMax, {"Npoints=", -1, 'd', -1}, {"step=", 0, 'g', 0}, {"order=", -1, 'd', -1}}) < 0)
        return;
    FitLine f;
    int order = 0;
    if (!read_common(f) || !Ftr_checked_int(Get_Word("order="), 0, 11, &order)) {
        Ftr_command_error("\nERROR: POLYNOMIAL \n");
        return;
    }
    point_rule(f);
    fit.method = 1;
    fit.order = order;
    modes_and_interval(text, f);
    if (VERBOSE)
        std::printf("\nPolynomial: curve:%3d Bounds: %g %g Points: %d Step: %g Order: %d Merge: %d "
                    "Replace: %d InvertXY: %d \n",
                    f.curve, static_cast<double>(f.min), static_cast<double>(f.max), f.npoints, f.step,
                    order, MERGEALL, f.replace, COMPXFY);
    Ftr_clearfits();
    single_curve(f);
    if (MERGEALL)
        regres_nuag_all(order, f.npoints);
    else
        regres_nuag(order, f.npoints);
    Ftrdec_maskrestore();
    if (FIT_RES[0].count > 0)
        result_annotation(fit_text, text);
    finish(f);
}

void Ftrdec_spline(char *text)
{
    if (start_line(text, "\nERROR: SPLINE \n", {kCurve, kMin, kMax, {"Npoints=", 0, 'd', -1}, {"step=", 0, 'g', 0}}) < 0)
        return;
    FitLine f;
    if (!read_common(f)) {
        Ftr_command_error("\nERROR: SPLINE \n");
        return;
    }
    point_rule(f);
    fit.method = 3;
    modes_and_interval(text, f);
    if (VERBOSE)
        std::printf("\nSpline: curve:%3d Bounds: %g %g Points: %d Step: %g Merge: %d Replace: %d "
                    "InvertXY: %d \n",
                    f.curve, static_cast<double>(f.min), static_cast<double>(f.max), f.npoints, f.step,
                    MERGEALL, f.replace, COMPXFY);
    Ftr_clearfits();
    single_curve(f);
    if (MERGEALL)
        spline_all(f.npoints);
    else
        spline(f.npoints);
    Ftrdec_maskrestore();
    finish(f);
}

namespace {

// The positional form of AdvancedFit after its numbers: the mode words and
// the equation and initial values that follow the last of them.
void positional_words(const char *rest, const char *line, FitLine &f, std::string &eq, std::string &init)
{
    std::vector<std::string> words;
    auto split = [](const char *s, std::vector<std::string> &out) {
        out.clear();
        while (*s) {
            while (*s && std::isspace(static_cast<unsigned char>(*s)))
                ++s;
            const char *b = s;
            while (*s && !std::isspace(static_cast<unsigned char>(*s)))
                ++s;
            if (s > b)
                out.emplace_back(b, s);
        }
    };
    split(rest, words);
    MERGEALL = COMPXFY = 0;
    size_t after = std::string::npos;
    for (size_t i = 0; i < words.size(); ++i) {
        const char *w = words[i].c_str();
        if (strcasecmp(w, "MERGE") == 0)
            MERGEALL = 1;
        else if (strcasecmp(w, "REPLACE") == 0)
            f.replace = 1;
        else if (strcasecmp(w, "ADD") == 0)
            f.replace = 0;
        else if (strcasecmp(w, "INVERTXY") == 0)
            COMPXFY = 1;
        else
            continue;
        after = i + 1;
    }
    if (after == std::string::npos) {
        split(line, words);
        after = 0;
    }
    eq = after < words.size() ? words[after] : "";
    init = after + 1 < words.size() ? words[after + 1] : "";
}

}  // namespace

void Ftrdec_mam(char *text)
{
    const char *rest = text;
    const int form = start_line(text, "\nERROR: AdvancedFit \n",
                                {kCurve, kMin, kMax, {"Npoints=", 0, 'd', -1}, {"step=", 0, 'g', 0},
                                 {"error=", 0, 'g', 0}},
                                &rest);
    if (form < 0)
        return;
    const bool options = form == 1;
    std::string eq, init;
    FitLine f;
    if (!options) {
        positional_words(rest, text, f, eq, init);
    } else {
        Ftr_string(text, "formula", eq);
        Ftr_string(text, "init", init);
        const int keep_func = Get_Flag("FUNC");
        Ftr_str_function(text);
        Set_Flag("FUNC", keep_func);
    }
    float tolerance = 0;
    if (!read_common(f) || !Ftr_checked_real(Get_Word("error="), -1e30, 1e30, &tolerance)) {
        Ftr_command_error("\nERROR: AdvancedFit \n");
        return;
    }
    std::erase(eq, '"');
    std::erase(init, '"');
    point_rule(f);
    fit.method = 4;
    fit.tolerance = tolerance;
    if (options) {
        MERGEALL = COMPXFY = 0;
        Ftr_decod_mode(text, &MERGEALL, &f.replace, &COMPXFY);
    }
    if (f.min != f.max)
        Plot_get_start_endDOIT(2, f.min, f.max);
    else
        Plot_get_start_endDOIT(0, 0, 0);
    Ard_strlcpy(fit_formula, eq.c_str());
    Ard_strlcpy(fit_initia, init.c_str());
    if (VERBOSE)
        std::printf("\nAdvanceFit: curve:%3d Bounds: %g %g Points: %d Step: %g RelativeError: %g "
                    "Merge: %d Replace: %d InvertXY: %d  Formula:%s Init:%s\n",
                    f.curve, static_cast<double>(f.min), static_cast<double>(f.max), f.npoints, f.step,
                    static_cast<double>(tolerance), MERGEALL, f.replace, COMPXFY, fit_formula, fit_initia);
    Ftr_clearfits();
    single_curve(f);
    STOPITER = 0;
    // The engine rewrites the equation in place and may put "y=" in front.
    std::vector<char> equation(eq.begin(), eq.end());
    equation.resize(equation.size() + 3, 0);
    std::vector<char> initial(init.begin(), init.end());
    initial.push_back(0);
    char message[64];
    const int ok = Plot_fit_solving(equation.data(), initial.data(), message, MERGEALL, f.npoints);
    Ftrdec_maskrestore();
    if (!ok) {
        // Nothing was fitted: said whatever the trace (an equation that is
        // not after Formula= leaves the fit without one).
        Ftr_command_error("\nERROR: AdvancedFit: %s: nothing fitted\n",
                          eq.empty() ? "no equation given with Formula=" : message);
    } else if (FIT_RES[0].count > 0 || !Get_Flag("FIT_RESULT_AS_ANNOTATION")) {
        const char *from = std::strstr(fit_text, " Curve number");
        result_annotation(from, text);
    }
    finish(f);
}

void Ftrdec_res_for(char *text)
{
    format_text = text ? text : "";
    format_reported = false;
}

void Ftrdec_res_for_main(char *text)
{
    Ftrdec_res_for(text);
    if (VERBOSE)
        std::printf("FITRESULTFORMAT %s\n", format_text.c_str());
}

const std::string &Ard_fit_result_format() { return format_text; }
