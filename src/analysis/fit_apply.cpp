// The dialogs' Apply actions over field texts.
#include "analysis/fit_apply.h"

#include "analysis/fit_frame.h"
#include "analysis/fits.h"
#include "analysis/formula_history.h"
#include "base/globals.h"
#include "base/numscan.h"
#include "base/read_stack.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "draw/setters.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// "%g" over a field: 1 a number, 0 no number, -1 empty.
int read_real(const char *text, double *out)
{
    const char *p = text ? text : "";
    while (*p == ' ' || *p == '\t' || *p == '\n')
        ++p;
    if (!*p)
        return -1;
    double v = 0;
    if (!scan_number(p, v).found() || !std::isfinite(v))
        return 0;
    *out = v;
    return 1;
}

// "%d" over a field into *out when it holds a number (kept otherwise).
void read_int(const char *text, int lo, int hi, int *out)
{
    double v = 0;
    if (read_real(text, &v) == 1)
        *out = static_cast<int>(std::fmax(lo, std::fmin(hi, std::trunc(v))));
}

std::string printed(const char *format, double v)
{
    char b[64];
    std::snprintf(b, sizeof b, format, v);
    return b;
}

// Output points and step of the polynomial, spline and equation panels.
void points_and_step(const char *npoints, const char *step, const char *start, const char *end)
{
    fit.npoints = -1;
    read_int(npoints, -1, 10000000, &fit.npoints);
    fit.xstep = 0;
    if (fit.npoints <= 2) {
        double s = 0;
        if (read_real(step, &s) == 1)
            fit.xstep = s;
    }
    Plot_get_start_end(start, end);
    Plot_get_outpoints();
}

int method_code(int type) { return 10 * MERGEALL + 100 * COMPXFY + type; }

// Per window, the command line of the last Apply whose fit curves are
// neither kept nor replaced yet: the next Apply or "Clear fits" takes the
// curves away, and with them their line.
std::string pending_fit[ARD_READ_STACKS];

bool stack_window(int w) { return w >= 0 && w < ARD_READ_STACKS; }

void drop_pending_fit()
{
    const int w = windownum;
    if (!stack_window(w) || pending_fit[w].empty())
        return;
    std::string &text = FILESTACK[w].curves;
    if (const size_t at = text.rfind(pending_fit[w]); at != std::string::npos)
        text.erase(at, pending_fit[w].size());
    pending_fit[w].clear();
}

// The fit clears the fit curves of the last Apply first: so does its line.
void clear_fits()
{
    drop_pending_fit();
    Plot_clearfits();
}

// The command that makes the Apply's fit again, over the interval of the
// fields (both numbers, else the window's range), for every shown curve,
// merged and X = f(Y) as the toggles say; kept with the window's read
// commands so that a command file written from the window fits again.
void record_fit(std::string line, const char *start, const char *end)
{
    const int w = windownum;
    if (!stack_window(w))
        return;
    double a = 0, b = 0;
    if (read_real(start, &a) + read_real(end, &b) != 2)
        a = b = 0;
    line.insert(line.find(' '), " Curve=-1 Min=" + printed("%.9g", a) + " Max=" + printed("%.9g", b));
    if (MERGEALL)
        line += " Merge";
    if (COMPXFY)
        line += " InvertXY";
    line += "\n";
    Ard_readstack_add(w, line.c_str());
    pending_fit[w] = line;
}

}  // namespace

void Ard_fit_apply_clear() { clear_fits(); }

void Ard_fit_apply_keep(bool replace)
{
    const int w = windownum;
    if (replace) {
        Plot_replacegraph();
        // The line replaces its curves too.
        if (stack_window(w) && !pending_fit[w].empty()) {
            std::string &text = FILESTACK[w].curves;
            if (const size_t at = text.rfind(pending_fit[w]); at != std::string::npos)
                text.insert(at + pending_fit[w].size() - 1, " Replace");
        }
    } else {
        Plot_addtograph();
    }
    if (stack_window(w))
        pending_fit[w].clear();
}

FitSettings *Plot_get_start_end(const char *start, const char *end)
{
    double a = 0, b = 0;
    const int n = read_real(start, &a) + read_real(end, &b);
    return Plot_get_start_endDOIT(n, static_cast<float>(a), static_cast<float>(b));
}

void Ard_fit_apply_poly(const char *order, const char *npoints, const char *step, const char *start,
                        const char *end, FitApplyResult &r)
{
    if (get_plotwin_no(windownum) == 0)
        return;
    r.ran = true;
    fit.method = method_code(1);
    fit.order = 2;
    read_int(order, -1000, 1000, &fit.order);
    points_and_step(npoints, step, start, end);
    r.step = printed("%g", fit.xstep);
    fit.order = fit.order > 11 ? 11 : fit.order < 0 ? 0 : fit.order;
    clear_fits();
    if (MERGEALL)
        regres_nuag_all(fit.order, fit.npoints);
    else
        regres_nuag(fit.order, fit.npoints);
    r.report = fit_text;
    record_fit("Polynomial Npoints=" + std::to_string(fit.npoints) + " Order=" + std::to_string(fit.order), start, end);
}

void Ard_fit_apply_smooth(const char *window, const char *start, const char *end, FitApplyResult &r)
{
    if (get_plotwin_no(windownum) == 0)
        return;
    r.ran = true;
    if (SMOOTHTYPE == 1) {
        fit.method = method_code(5);
        Plot_get_start_end(start, end);
        clear_fits();
        if (MERGEALL)
            smoo_histo_allbez();
        else
            smoo_histobez();
        record_fit("Fit Function=Bezier", start, end);
        return;
    }
    clear_fits();
    fit.method = method_code(2);
    fit.window = 10;
    double w = 0;
    if (read_real(window, &w) == 1)
        fit.window = static_cast<float>(std::fmax(-1e6, std::fmin(1e6, w)));
    Plot_get_start_end(start, end);
    if (MERGEALL)
        smoo_histo_all(&fit.window);
    else
        smoo_histo(&fit.window);
    r.window = printed("%f", fit.window);
    record_fit("Smooth WindowSize=" + printed("%.9g", fit.window), start, end);
}

void Ard_fit_apply_spline(const char *npoints, const char *step, const char *start, const char *end,
                          FitApplyResult &r)
{
    if (get_plotwin_no(windownum) == 0)
        return;
    r.ran = true;
    fit.method = method_code(3);
    points_and_step(npoints, step, start, end);
    r.step = printed("%g", fit.xstep);
    clear_fits();
    if (MERGEALL)
        spline_all(fit.npoints);
    else
        spline(fit.npoints);
    record_fit("Spline Npoints=" + std::to_string(fit.npoints), start, end);
}

void Ard_fit_apply_equation(const EquationFields &f, EquationResult &r)
{
    fit.method = method_code(4);
    Ard_strlcpy(fit_formula, f.equation ? f.equation : "");
    // A working copy: control characters (line breaks) become blanks.
    std::vector<char> work(340, 0);
    const char *eq = f.equation ? f.equation : "";
    const size_t len = std::strlen(eq);
    if (len > static_cast<size_t>(kFitEquationMax)) {
        r.message = "Equation longer than 336 characters";
        return;
    }
    for (size_t i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(eq[i]);
        work[i] = (c < 32 || c > 127) ? ' ' : static_cast<char>(c);
    }
    Ard_strlcpy(fit_initia, f.initial ? f.initial : "");
    fit.tolerance = 0;
    double t = 0;
    if (read_real(f.tolerance, &t) == 1)
        fit.tolerance = static_cast<float>(t);
    points_and_step(f.npoints, f.step, f.start, f.end);
    r.step = printed("%g", fit.xstep);
    clear_fits();
    STOPITER = 0;
    char initial[ARD_NAME_LEN];
    Ard_strlcpy(initial, fit_initia);
    char message[64];
    r.ok = Plot_fit_solving(work.data(), initial, message, MERGEALL, fit.npoints);
    if (r.ok)
        Plot_write_Formlis_list(work.data());
    r.message = message;
    if (r.ok)
        r.report = fit_text;
}
