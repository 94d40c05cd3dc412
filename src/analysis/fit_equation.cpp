// The least-squares fit of a user equation with free parameters: the
// equation is compiled once (analysis of names: x, y, pi, every other name
// a parameter), solved by MINPACK's Levenberg-Marquardt lmdif1 behind a
// small adapter, and sampled into a fit curve with a report and a FIT_RES
// entry per fitted curve.
#include "analysis/fit_frame.h"
#include "analysis/fit_internal.h"
#include "analysis/fit_result.h"
#include "analysis/fits.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "draw/graph.h"
#include "draw/windows.h"
#include "model/formula.h"

#include <cminpack.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

const char *const kInfoText[8] = {
    "\nImproper input parameters.\n",
    "\nAlgorithm estimates that the relative error\n between data points and fitted curve is lower\n than the relative error you specified.\n",
    "\nAlgorithm estimates that the relative error\n on parameters is lower than the relative error\n you specified.\n",
    "\nAlgorithm estimates that both :\n  the relative error on parameters and the relative error between\n data points and fitted curve are lower than\n the relative error you specified.\n",
    "\nSolution is orthogonal to the columns of the\n jacobian to machine precision.\n",
    "\nNumber of calls to the function has reached or\n exceeded 200*(n+1).\n",
    "\nThe input relative error is too small.\n no further reduction in\n the sum of squares is possible.\n",
    "\nThe input relative error is too small.\n no further improvement in the approximate solution x\n is possible.\n",
};
const char *const kInfoTextMerged[8] = {
    "\nImproper input parameters\n",
    "\nAlgorithm estimates that the relative error\n in the sum of squares is at most\n the input relative error\n",
    "\nAlgorithm estimates that the relative error\n between x and the solution is at most\n the input relative error\n",
    "\nAlgorithm estimates that the relative error,\n between x and the solution and  in the sum of squares\n are at most the input relative error\n",
    "\nSolution is orthogonal to the columns of the\n jacobian to machine precision\n",
    "\nNumber of calls to the function has reached or\n exceeded 200*(n+1)\n",
    "\nThe input relative error is too small.\n no further reduction in\n the sum of squares is possible\n",
    "\nThe input relative error is too small.\n no further improvement in the approximate solution x\n is possible\n",
};

// One fit's data: the compiled equation and the used points, the
// independent coordinate in u and the fitted one in t.
struct Problem {
    FitProgram *program;
    const std::vector<float> *u, *t;
};

// Loads the variable slots for point (u, t) and parameters x.
double evaluate(FitProgram &p, double u, double t, const double *x)
{
    for (int v = 1; v <= p.variables && v < 30; ++v) {
        const int name = p.ims_If[v];
        if (name == 0)
            break;
        p.cons[v] = name == 2 ? u : name == 3 ? t : x[name - 4];
    }
    return Ard_fit_run(p);
}

// The residual function in cminpack's form: a negative result stops the
// solver, which then returns it as its info.
int residuals(void *data, int m, int, const double *x, double *fvec, int)
{
    if (!NODISPLAY)
        shell_hooks.pump_events();
    if (STOPITER)
        return -1;
    Problem &pb = *static_cast<Problem *>(data);
    for (int i = 0; i < m; ++i)
        fvec[i] = evaluate(*pb.program, (*pb.u)[i], (*pb.t)[i], x) - (*pb.t)[i];
    return 0;
}

// lmdif1 with the work arrays it needs. Returns info.
int solve(Problem &pb, int m, int n, double *x, std::vector<double> &fvec)
{
    const int lwa = (m + 5) * n + m + 10;
    std::vector<double> wa(static_cast<size_t>(lwa));
    std::vector<int> iwa(static_cast<size_t>(n > 0 ? n : 1));
    return lmdif1(residuals, &pb, m, n, x, fvec.data(), static_cast<double>(fit.tolerance), iwa.data(),
                  wa.data(), lwa);
}

// Step B: blanks out, "y=" in front when the second character is not "=",
// lower case, and a lone e (not after a digit or a point, not before a
// lower-case letter) as the name E.
void prepare(char *text)
{
    int len = 0;
    for (int i = 0; text[i]; ++i)
        if (text[i] != ' ')
            text[len++] = text[i];
    text[len] = 0;
    if (len < 2 || text[1] != '=') {
        std::memmove(text + 2, text, static_cast<size_t>(len) + 1);
        text[0] = 'y';
        text[1] = '=';
        len += 2;
    }
    for (int i = 0; i < len; ++i)
        if (text[i] >= 'A' && text[i] <= 'Z')
            text[i] = static_cast<char>(text[i] - 'A' + 'a');
    for (int i = 0; i < len; ++i) {
        if (text[i] != 'e')
            continue;
        const char before = i > 0 ? text[i - 1] : 0;
        const char after = text[i + 1];
        if ((before >= '0' && before <= '9') || before == '.' || (after >= 'a' && after <= 'z'))
            continue;
        text[i] = 'E';
    }
}

// The name of program p that stands at s (the fit's matching rule), 0 for none.
int name_at(const FitProgram &p, const char *s)
{
    for (int e = 1; e < p.name_count; ++e) {
        const char *name = p.names[e];
        int n = 0;
        while (name[n] && name[n] != ' ' && s[n] == name[n])
            ++n;
        if (name[n] != ' ')
            continue;
        const char after = s[n];
        if ((after >= '0' && after <= '9') || (after >= 'a' && after <= 'z'))
            continue;
        return e;
    }
    return 0;
}

// Step D: start values (1 for every parameter) from the initial-values
// text, reported into fit_text.
void initial_values(char *init, const FitProgram &p, std::vector<double> &start)
{
    start.assign(static_cast<size_t>(p.name_count), 1.0);
    int len = 0;
    for (int i = 0; init[i]; ++i)
        if (init[i] != ' ')
            init[len++] = static_cast<char>(init[i] >= 'A' && init[i] <= 'Z' ? init[i] - 'A' + 'a' : init[i]);
    init[len] = 0;
    if (len == 0) {
        Ard_fit_append("No initial condition values\n");
        return;
    }
    int read = 0;
    for (int i = 0; i < len;) {
        const int e = name_at(p, init + i);
        if (!e) {
            ++i;
            continue;
        }
        i += static_cast<int>(std::strchr(p.names[e], ' ') - p.names[e]);
        if (i < len)
            ++i;   // the "=" or whatever stands there
        int j = i;
        while (j < len && std::strchr("0123456789.e+-", init[j]))
            ++j;
        const char *s = init + i;
        if (s < init + j && *s == '+')
            ++s;
        double v = 0;
        const auto r = std::from_chars(s, init + j, v, std::chars_format::general);
        i = j;
        // A name without a readable number keeps its start value.
        if (r.ptr == s || !std::isfinite(v))
            continue;
        start[static_cast<size_t>(e)] = static_cast<float>(v);
        if (read == 0)
            Ard_fit_append("Initial condition values\n");
        ++read;
        fitcore::say(read % 3 == 0 ? "%s = %g\n" : "%s = %g  ", p.names[e], static_cast<double>(static_cast<float>(v)));
    }
}

struct Run {
    FitProgram *program;
    int n;
    int N;
    const std::vector<double> *start;
    fitcore::Report report;
    int last_info = -100;
};

// Fits one set of used points; false when the run must stop.
bool fit_points(Run &run, std::vector<float> &u, std::vector<float> &t, bool merged, int source)
{
    const int m = static_cast<int>(u.size());
    const int n = run.n;
    FitProgram &prog = *run.program;
    const int window = windownum;
    std::vector<double> x(run.start->begin() + 4, run.start->begin() + 4 + n);
    std::vector<double> fvec(static_cast<size_t>(m), 0.0);
    Problem pb{&prog, &u, &t};
    const int info = solve(pb, m, n, x.data(), fvec);
    // Events dispatched by the solver may have made another window current.
    Ard_set_current_window(window);
    if (info == 0) {
        // The solver evaluated nothing: the statistics describe the start
        // values.
        for (int i = 0; i < m; ++i)
            fvec[i] = evaluate(prog, u[i], t[i], x.data()) - t[i];
    }
    if (info >= 0 && info <= 7 && (merged || info != run.last_info))
        Ard_fit_append(merged ? kInfoTextMerged[info] : kInfoText[info]);
    run.last_info = info;

    // Statistics.
    double ss = 0, ts = 0, fs = 0;
    std::vector<float> F(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) {
        F[i] = static_cast<float>(t[i] + fvec[i]);
        const double d = static_cast<double>(t[i]) - F[i];
        ss += d * d;
        ts += t[i];
        fs += F[i];
    }
    const double tm = ts / m, fm = fs / m;
    double stf = 0, stt = 0, sff = 0;
    for (int i = 0; i < m; ++i) {
        const double a = t[i] - tm, b = F[i] - fm;
        stf += a * b;
        stt += a * a;
        sff += b * b;
    }
    // As many points as parameters leave no degree of freedom: 0.
    const float std_dev = m > n ? static_cast<float>(std::sqrt(ss / (m - n))) : 0.0f;
    const float cor = static_cast<float>(stf / std::sqrt(stt) / std::sqrt(sff));

    // The fitted curve.
    double lo = COMPXFY ? fit.ystart : fit.xstart, hi = COMPXFY ? fit.yend : fit.xend;
    if (lo == hi) {
        const auto [mn, mx] = std::minmax_element(u.begin(), u.end());
        lo = *mn;
        hi = *mx;
    }
    const int N = run.N;
    const double step = fit.xstep != 0 ? fit.xstep : (hi - lo) / (N - 1);
    std::vector<float> a(static_cast<size_t>(N)), v(static_cast<size_t>(N));
    for (int k = 0; k < N; ++k) {
        a[k] = merged ? static_cast<float>(static_cast<float>(lo) + static_cast<float>(k) * static_cast<float>(step))
                      : static_cast<float>(lo + k * step);
        // y on the right-hand side reads 0 while the curve is sampled.
        v[k] = cut_float(evaluate(prog, a[k], 0.0, x.data()));
    }
    if (!is_just_a_curve(source, window))
        return true;   // the source went while the solver ran
    const fitcore::StoreResult s = COMPXFY ? fitcore::store(v, a, source) : fitcore::store(a, v, source);
    if (s == fitcore::kNoRoom)
        return false;
    if (s != fitcore::kStored)
        return true;

    fitcore::Report &r = run.report;
    ++r.fitted;
    if (!r.open())
        return true;
    fitcore::say("\n        Curve number: %2.2d\n", r.fitted);
    fitcore::say("Standard deviation: %g\n", static_cast<double>(std_dev));
    fitcore::say("Correlation       : %g\n\n", static_cast<double>(cor));
    std::vector<float> values(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        values[k] = static_cast<float>(x[k]);
        fitcore::say((k + 1) % 3 == 0 ? "%s = %.6g\n" : "%s = %.6g  ", prog.names[4 + k],
                     static_cast<double>(values[k]));
    }
    if (n % 3 != 0)
        fitcore::say("\n");
    if (r.fitted == 1) {
        std::vector<const char *> names(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k)
            names[k] = prog.names[4 + k];
        set_FIT_RES(n, names.data());
    }
    Ard_fit_result_store(r.fitted - 1, n, values.data(), std_dev, cor);
    return true;
}

void solve_per_curve(Run &run)
{
    const fitcore::Convert how = fitcore::Convert::kYFirst;
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        if (!is_a_curve(c, windownum) || fitcore::count_of(c) <= 2)
            continue;
        fitcore::Points pts;
        fitcore::collect(c, pts, how);
        if (pts.x.empty())
            continue;
        std::vector<float> &u = COMPXFY ? pts.y : pts.x;
        std::vector<float> &t = COMPXFY ? pts.x : pts.y;
        if (!fit_points(run, u, t, false, c))
            break;
    }
}

void solve_merged(Run &run)
{
    long total = 0;
    const int source = fitcore::visible_sources(&total);
    if (total < 2)
        return;
    fitcore::Points pts;
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (is_a_curve(c, windownum) && fitcore::count_of(c) > 2)
            fitcore::collect(c, pts, fitcore::Convert::kXFirst);
    if (pts.x.size() < 2)
        return;
    std::vector<float> &u = COMPXFY ? pts.y : pts.x;
    std::vector<float> &t = COMPXFY ? pts.x : pts.y;
    fit_points(run, u, t, true, source);
}

}  // namespace

int Plot_fit_solving(char *formula, char *initial, char *message, int merge, int points)
{
    std::snprintf(message, 64, "ok");
    fitcore::Report report;
    report.start();
    if (std::strlen(formula) > static_cast<size_t>(kFitEquationMax)) {
        std::snprintf(message, 64, "Equation longer than %d characters", kFitEquationMax);
        return 0;
    }
    prepare(formula);
    static FitProgram program;
    char msg[kFormulaMessageLen];
    if (!Ard_fit_compile(formula, program, msg)) {
        std::snprintf(message, 64, "%.63s", msg);
        return 0;
    }
    std::snprintf(message, 64, "%.63s", msg);
    std::vector<double> start;
    initial_values(initial, program, start);
    const int n = program.name_count - 4;
    if (n < 1) {
        std::snprintf(message, 64, "Nothing to fit");
        return 0;
    }
    Run run{&program, n, points > 1 ? points : 2, &start, report};
    try {
        if (merge)
            solve_merged(run);
        else
            solve_per_curve(run);
    } catch (const std::bad_alloc &) {
        fitcore::out_of_memory();
    }
    fitcore::show_all();
    return 1;
}
