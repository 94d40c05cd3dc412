// Curve formulas: preparing the target curve, reading every operand curve
// at the target's abscissae, evaluating the points, and the dialog's Apply
// and "Delete last curve" over field texts.
//
// Reading a curve at a wanted abscissa takes the first segment that holds
// it. On a curve whose abscissae are monotonic (and free of breaks and NaN)
// that segment is found from the one found for the previous point, or by
// bisection, so a formula over n points costs O(n log n) at worst; nearest
// reading (targets whose abscissae go back and forth) bisects a sorted copy.
#include "analysis/curve_formula.h"

#include "analysis/formula_history.h"
#include "base/globals.h"
#include "base/read_stack.h"
#include "draw/annot_prims.h"
#include "draw/graph.h"
#include "draw/setters.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

FormulaDomain formula_x{0, 0, 0, nullptr};
int LASTFOR = -1;
int LASTCOL = -1;

namespace {

constexpr float kBreak = ARD_MISSING;

struct FreeDeleter {
    void operator()(float *p) const { std::free(p); }
};
using FloatArray = std::unique_ptr<float[], FreeDeleter>;

FloatArray new_array(long n) { return FloatArray(static_cast<float *>(std::malloc(sizeof(float) * (n > 0 ? n : 1)))); }

// 1 when the values are not monotonic (direction from the first value that
// differs from v[0]).
int not_monotonic(const float *v, long n)
{
    long k = 1;
    while (k < n && v[k] == v[0])
        ++k;
    const bool up = k < n && v[0] < v[k];
    for (long i = 1; i < n; ++i)
        if (up ? v[i] < v[i - 1] : v[i] > v[i - 1])
            return 1;
    return 0;
}

// One curve as an operand: values V read at abscissae A.
class OperandCurve {
public:
    void set(const float *V, const float *A, long n)
    {
        V_ = V;
        A_ = A;
        n_ = n;
        hint_ = 0;
        sorted_.clear();
        dir_ = 0;
        if (n < 2)
            return;
        int up = 1, down = 1;
        for (long i = 0; i < n; ++i) {
            if (A[i] == kBreak || std::isnan(A[i])) {
                up = down = 0;
                break;
            }
            if (i > 0) {
                if (A[i] < A[i - 1])
                    up = 0;
                if (A[i] > A[i - 1])
                    down = 0;
            }
        }
        dir_ = up ? 1 : down ? -1 : 0;
    }

    // The value at the wanted abscissa W[i]; sets outside or brk.
    float read(const float *W, long i, bool nearest, bool &outside, bool &brk)
    {
        const float w = W[i];
        if (i < n_) {
            if (A_[i] == kBreak || w == kBreak) {
                brk = true;
                return 0;
            }
            if (A_[i] == w)
                return V_[i];
        }
        if (nearest)
            return V_[nearest_index(w)];
        const long j = segment(w);
        if (j < 0) {
            outside = true;
            return V_[0];
        }
        const float a0 = A_[j - 1], a1 = A_[j], v0 = V_[j - 1], v1 = V_[j];
        if (a1 == a0)
            return v0;
        return v0 + (w - a0) * ((v1 - v0) / (a1 - a0));
    }

private:
    // First j >= 1 whose segment j-1, j holds w; -1 when none.
    long segment(float w)
    {
        if (dir_ == 0) {
            for (long j = 1; j < n_; ++j) {
                const float a0 = A_[j - 1], a1 = A_[j];
                if (a0 == kBreak || a1 == kBreak)
                    continue;
                if ((a0 <= w && w <= a1) || (a1 <= w && w <= a0))
                    return j;
            }
            return -1;
        }
        if (std::isnan(w))
            return -1;
        // J: the first index whose abscissa is not before w in the curve's
        // direction.
        auto before = [this, w](long k) { return dir_ > 0 ? A_[k] < w : A_[k] > w; };
        long J = hint_;
        const bool at = (J == n_ || !before(J)) && (J == 0 || before(J - 1));
        if (!at) {
            if (J < n_ && before(J) && (J + 1 == n_ || !before(J + 1))) {
                ++J;
            } else {
                long lo = 0, hi = n_;
                while (lo < hi) {
                    const long mid = lo + (hi - lo) / 2;
                    if (before(mid))
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                J = lo;
            }
        }
        hint_ = J;
        if (J == n_)
            return -1;
        if (J == 0)
            return A_[0] == w ? 1 : -1;
        return J;
    }

    // The index of the abscissa nearest w, the first of equal distances.
    long nearest_index(float w)
    {
        if (sorted_.empty()) {
            sorted_.reserve(static_cast<size_t>(n_));
            for (long j = 0; j < n_; ++j)
                if (!std::isnan(A_[j]))
                    sorted_.push_back(j);
            std::stable_sort(sorted_.begin(), sorted_.end(), [this](long a, long b) { return A_[a] < A_[b]; });
            if (sorted_.empty())
                sorted_.push_back(0);
        }
        if (std::isnan(w) || std::isnan(A_[sorted_[0]]))
            return 0;
        auto at = std::lower_bound(sorted_.begin(), sorted_.end(), w,
                                   [this](long j, float v) { return A_[j] < v; });
        long best = -1;
        double best_d = 0;
        auto consider = [&](std::vector<long>::iterator it) {
            // The first index of the run of equal abscissae at it.
            const float a = A_[*it];
            auto first = std::lower_bound(sorted_.begin(), it + 1, a, [this](long j, float v) { return A_[j] < v; });
            const double d = std::fabs(static_cast<double>(w) - a);
            if (best < 0 || d < best_d || (d == best_d && *first < best)) {
                best = *first;
                best_d = d;
            }
        };
        if (at != sorted_.end())
            consider(at);
        if (at != sorted_.begin())
            consider(at - 1);
        return best < 0 ? 0 : best;
    }

    const float *V_ = nullptr, *A_ = nullptr;
    long n_ = 0;
    long hint_ = 0;
    int dir_ = 0;
    std::vector<long> sorted_;
};

// One reference of a formula: where its values come from.
struct Reference {
    int slot;           // value slot (the operand number)
    int kind;
    int curve;          // curve slot, -1 for the domain
    OperandCurve data;
    bool by_y;          // read at the target's Y (an "x" with a curve)
};

void set_message(char *message, const char *text) { std::snprintf(message, kFormulaMessageLen, "%s", text); }

void append_message(char *message, const char *format, int value)
{
    const size_t used = std::strlen(message);
    if (used < static_cast<size_t>(kFormulaMessageLen))
        std::snprintf(message + used, kFormulaMessageLen - used, format, value);
}

int formula_curve_slot(int n) { return get_alno(n); }

bool in_filter(float x)
{
    return formula_x.xstart == formula_x.xend || (x >= formula_x.xstart && x <= formula_x.xend);
}

constexpr const char *kNoDomain = "Error: with the x operator fill the x domain editors";
constexpr const char *kOutOfRange = "Error:  x domain out of range";
constexpr const char *kNoMemory = "Not enough memory for the formula";

// The references of the program: every operand after the target. False
// (message set) for a domain reference without a domain or a curve that
// does not exist; *source becomes the longest curve referenced.
bool collect_references(const FormulaProgram &prog, const GraphWindow &g, bool domain, std::vector<Reference> &refs,
                        int *source, char *message, FormulaReport &report)
{
    for (int r = 2; r <= prog.operands; ++r) {
        Reference ref{r, prog.ims_If[r], prog.opcurve[r], {}, false};
        if (ref.curve < 0) {
            if (!domain) {
                set_message(message, kNoDomain);
                report.need = FormulaNeed::Domain;
                return false;
            }
        } else if (g.curves[ref.curve].held == 0) {
            std::snprintf(message, kFormulaMessageLen, "Error: curve nb %d does not exist", ref.curve + 1);
            return false;
        } else if (*source < 0 || g.curves[ref.curve].held > g.curves[*source].held) {
            *source = ref.curve;
        }
        refs.push_back(ref);
    }
    return true;
}

// The target's points before evaluation, *n of them: the source curve's
// (no domain), the domain's (no source), or the source curve read at the
// domain's abscissae, where those outside the curve are left out and a
// break stays a break. False (message set) when memory runs out or no
// domain abscissa falls on the curve.
bool target_points(const CurveData *src, bool domain, long ndom, FloatArray &tx, FloatArray &ty, long *n,
                   char *message)
{
    *n = domain ? ndom : src->held;
    tx = new_array(*n);
    ty = new_array(*n);
    if (!tx || !ty) {
        set_message(message, kNoMemory);
        return false;
    }
    if (!domain) {
        std::memcpy(tx.get(), src->X, sizeof(float) * *n);
        std::memcpy(ty.get(), src->Y, sizeof(float) * *n);
        return true;
    }
    if (!src) {
        std::memcpy(tx.get(), formula_x.values, sizeof(float) * *n);
        std::memcpy(ty.get(), formula_x.values, sizeof(float) * *n);
        return true;
    }
    OperandCurve s;
    s.set(src->Y, src->X, src->held);
    long kept = 0;
    for (long k = 0; k < ndom; ++k) {
        bool outside = false, brk = false;
        const float y = s.read(formula_x.values, k, false, outside, brk);
        if (brk) {
            tx[kept] = ty[kept] = kBreak;
            ++kept;
        } else if (!outside) {
            tx[kept] = formula_x.values[k];
            ty[kept] = y;
            ++kept;
        }
    }
    *n = kept;
    if (*n == 0) {
        set_message(message, kOutOfRange);
        return false;
    }
    return true;
}

// Where each reference reads: the domain, or its curve (the target's
// prepared points, n of them, when it names the target), by abscissa or,
// for an "x" with a curve, by ordinate.
void bind_references(std::vector<Reference> &refs, const GraphWindow &g, int t, const float *tx, const float *ty,
                     long n, long ndom)
{
    for (Reference &ref : refs) {
        if (ref.curve < 0) {
            ref.data.set(formula_x.values, formula_x.values, ndom);
            continue;
        }
        const CurveData &d = g.curves[ref.curve];
        const float *X = ref.curve == t ? tx : d.X;
        const float *Y = ref.curve == t ? ty : d.Y;
        const long count = ref.curve == t ? n : d.held;
        ref.by_y = ref.kind == FORMULA_X;
        if (ref.by_y)
            ref.data.set(X, Y, count);
        else
            ref.data.set(Y, X, count);
    }
}

// The program run at each of the n target points (tx, ty): the result goes
// into the target's coordinate and the other coordinate is copied. A point
// where a reference falls outside its curve, or whose abscissa the domain
// filter refuses, is left out; a break stays a break. The count of points
// kept into ox, oy.
long evaluate_points(FormulaProgram &prog, std::vector<Reference> &refs, const float *tx, const float *ty, long n,
                     bool xflag, bool yflag, float *ox, float *oy, char *message)
{
    const bool target_x = prog.ims_If[1] == FORMULA_X;
    float *result = target_x ? ox : oy;
    float *partner = target_x ? oy : ox;
    const float *partner_in = target_x ? ty : tx;
    long kept = 0;
    for (long i = 0; i < n; ++i) {
        bool outside = false, brk = false;
        for (Reference &ref : refs) {
            const float *W = ref.by_y ? ty : tx;
            const bool nearest = ref.by_y ? yflag : xflag;
            prog.cons[ref.slot] = ref.data.read(W, i, nearest, outside, brk);
            if (outside)
                break;
        }
        if (outside)
            continue;
        if (brk) {
            ox[kept] = oy[kept] = kBreak;
        } else {
            result[kept] = Ard_formula_run(prog, message);
            partner[kept] = partner_in[i];
            if (!in_filter(ox[kept]))
                continue;
        }
        if (brk && !in_filter(kBreak))
            continue;
        ++kept;
    }
    return kept;
}

// A new curve made by a formula: a thin solid line in the next colour (the
// source's line style), or plain dots when its abscissae are not monotonic.
void style_new_curve(GraphWindow &g, int t, int source, bool xflag)
{
    LASTFOR = t;
    g.line_off[t] = 0;
    g.marker_on[t] = 0;
    g.marker_type[t] = 0;
    if (source >= 0)
        g.line_style[t] = g.line_style[source];
    g.line_width[t] = 2;
    ++LASTCOL;
    g.color[t] = LASTCOL % 5;
    if (xflag) {
        g.line_off[t] = 1;
        g.marker_on[t] = 1;
        g.marker_type[t] = 1;
    }
    g.exist[t] = g.shown[t] = g.kept_shown[t] = 1;
    g.curve_type[t] = CURVE_DATA;
}

}  // namespace

int Plot_formula_solving(char *text, char *message)
{
    FormulaReport report;
    return Ard_formula_solve(text, message, report);
}

int Ard_formula_solve(char *text, char *message, FormulaReport &report)
{
    message[0] = 0;
    report = FormulaReport{};
    FormulaProgram prog;
    static const FormulaOperands operands{opdd, formula_curve_slot};
    if (!Ard_formula_compile(text, operands, prog, message))
        return 0;
    // A compiled formula's message is the evaluator's, from folding.
    set_message(report.domain_error, message);

    GraphWindow &g = *GRWIN;
    const bool domain = formula_x.values && formula_x.npoints > 0;
    const long ndom = domain ? formula_x.npoints : 0;

    std::vector<Reference> refs;
    int source = -1;
    if (!collect_references(prog, g, domain, refs, &source, message, report))
        return 0;

    // The target: created, or replaced (its own source).
    int t = prog.opcurve[1];
    const bool create = t < 0 || g.curves[t].held == 0;
    if (create) {
        if (source < 0 && !domain) {
            set_message(message, kNoDomain);
            report.need = FormulaNeed::DomainOrCurve;
            return 0;
        }
        if (t < 0) {
            t = find_plot_stack();
            if (t < 0) {
                set_message(message, "No more plot stack space");
                return 0;
            }
        }
    } else {
        source = t;
    }

    FloatArray tx, ty;
    long n = 0;
    if (!target_points(source >= 0 ? &g.curves[source] : nullptr, domain, ndom, tx, ty, &n, message))
        return 0;
    const bool xflag = not_monotonic(tx.get(), n), yflag = not_monotonic(ty.get(), n);
    bind_references(refs, g, t, tx.get(), ty.get(), n, ndom);

    FloatArray ox = new_array(n), oy = new_array(n);
    if (!ox || !oy) {
        set_message(message, kNoMemory);
        return 0;
    }
    long kept = 0;
    if (Ard_formula_constant(prog)) {
        const bool target_x = prog.ims_If[1] == FORMULA_X;
        float *result = target_x ? ox.get() : oy.get();
        float *partner = target_x ? oy.get() : ox.get();
        const float *partner_in = target_x ? ty.get() : tx.get();
        const float v = Ard_formula_run(prog, report.domain_error);
        char result_text[48];
        std::snprintf(result_text, sizeof result_text, "Result= %g ", v);
        // The evaluator's message, when there is one, before the result.
        set_message(message, report.domain_error[0] ? (std::string(report.domain_error) + " " + result_text).c_str()
                                                    : result_text);
        for (long i = 0; i < n; ++i) {
            result[i] = v;
            partner[i] = partner_in[i];
        }
        kept = n;
        append_message(message, "New plot: %d (Constant)", t + 1);
    } else {
        kept = evaluate_points(prog, refs, tx.get(), ty.get(), n, xflag, yflag, ox.get(), oy.get(),
                               report.domain_error);
        if (kept == 0) {
            set_message(message, kOutOfRange);
            return 0;
        }
        // The evaluator's message, when there is one, directly before the number.
        set_message(message, report.domain_error);
        append_message(message, "New plot  %d ", t + 1);
    }

    // Success: the curve takes its new points through the setter, as read
    // data do, so that they widen the box of stored curves (a window whose
    // range is empty, as that of a flat curve, is drawn over that box). A
    // replaced curve keeps its type and visibility.
    const int type = create ? static_cast<int>(CURVE_DATA) : g.curve_type[t];
    const int16_t shown = g.shown[t];
    adopt_data(windownum, ox.release(), oy.release(), static_cast<int>(kept), t, type);
    if (create)
        style_new_curve(g, t, source, xflag);
    else
        g.shown[t] = shown;
    return 1;
}

long Ard_curve_extent(int w, int slot, float lim[4])
{
    const GraphWindow &g = GRAPH[w];
    float xmi = FLT_MAX, xma = -FLT_MAX, ymi = FLT_MAX, yma = -FLT_MAX;
    long count = 0;
    for (int c = 0; c < ARD_MAXCURVES; ++c) {
        if (slot >= 0 ? c != slot : !(g.exist[c] && g.shown[c]))
            continue;
        const CurveData &d = g.curves[c];
        if (!d.X || !d.Y)
            continue;
        for (long i = 0; i < d.held; ++i) {
            const float x = d.X[i], y = d.Y[i];
            if (x == kBreak && y == kBreak)
                continue;
            xmi = std::min(xmi, x);
            xma = std::max(xma, x);
            ymi = std::min(ymi, y);
            yma = std::max(yma, y);
            ++count;
        }
    }
    auto widen = [](float &lo, float &hi) {
        if (lo == hi) {
            const double v = lo;
            lo = static_cast<float>(v - 0.05 * std::fabs(v));
            hi = static_cast<float>(v + 0.05 * std::fabs(v));
        }
    };
    widen(xmi, xma);
    widen(ymi, yma);
    lim[0] = xmi;
    lim[1] = xma;
    lim[2] = ymi;
    lim[3] = yma;
    return count;
}

namespace {

// The start of a number in a field text: blanks and a plus sign skipped.
const char *number_start(const char *s)
{
    while (*s == ' ' || *s == '\t' || *s == '\n')
        ++s;
    return *s == '+' ? s + 1 : s;
}

// "%g" and "%d" over a field text; false leaves the value.
bool field_double(const char *s, double *out)
{
    if (!s)
        return false;
    s = number_start(s);
    const char *end = s + std::strlen(s);
    double v;
    auto [ptr, ec] = std::from_chars(s, end, v, std::chars_format::general);
    if (ptr == s || ec != std::errc())
        return false;
    *out = v;
    return true;
}

bool field_int(const char *s, long *out)
{
    if (!s)
        return false;
    s = number_start(s);
    long v;
    auto [ptr, ec] = std::from_chars(s, s + std::strlen(s), v);
    if (ptr == s)
        return false;
    if (ec == std::errc::result_out_of_range)
        v = *s == '-' ? -1 : 200000;   // beyond any count: capped below
    *out = v;
    return true;
}

constexpr long kMaxDomain = 100000;

// The X values a formula is computed at, from the dialog's fields: start,
// end, and a count of points or else a step. A formula of neither x nor y
// (a constant) gets the window's X range when start equals end, and 100
// points when no count is given.
struct XDomain {
    float start, end;
    long count;
    float step;  // 0: the count sets the spacing
};

// The last X of a domain of np points from xs, `step` apart (or spread
// evenly to xe when step is 0): the Max= of the command that makes it.
double spacing_end(float xs, float step, float xe, long np)
{
    if (step == 0)
        return xe;
    return static_cast<double>(xs) + static_cast<double>(np - 1) * step;
}

// The Formula command that applies the line again over the same domain,
// kept with the window's read commands so that a command file written
// from the window makes the curve again.
void record_formula(const std::string &line, double xs, double xe, long np)
{
    if (line.find('"') != std::string::npos)
        return;
    char head[128];
    std::snprintf(head, sizeof head, "Formula Min=%.9g Max=%.9g Npoints=%ld Formula=\"", xs, xe, np);
    Ard_readstack_add(windownum, (head + line + "\"\n").c_str());
}

XDomain domain_of_fields(const FormulaFields &f, const std::string &text)
{
    double xs = -1, xe = -1;
    long np = -1;
    field_double(f.x_start, &xs);
    field_double(f.x_end, &xe);
    field_int(f.npoints, &np);
    if (np > kMaxDomain)
        np = 100;
    float fxs = cut_float(xs), fxe = cut_float(xe);

    std::string probe = text;
    if (analconst_solving(probe.data())) {
        if (fxs == fxe && GRWIN->xmin != GRWIN->xmax) {
            fxs = GRWIN->xmin;
            fxe = GRWIN->xmax;
        }
        if (np < 1)
            np = 100;
    }
    float step = 0;
    if (np < 3) {
        double s = 0;
        if (field_double(f.x_step, &s))
            step = cut_float(s);
        if (step != 0) {
            // Capped like a typed count; no conversion of a value out of range.
            const float count = 1.0f + (fxe - fxs) / step;
            if (std::isnan(count) || count < 0)
                np = -1;
            else if (count >= static_cast<float>(kMaxDomain) + 1)
                np = 100;
            else
                np = static_cast<long>(count);
        }
    }
    return {fxs, fxe, np, step};
}

// The limits of the current window fitted to its first curve that holds
// points, kept in res.
void fit_limits_to_only_curve(FormulaApplyResult &res)
{
    int only = -1;
    for (int c = 0; c < ARD_MAXCURVES && only < 0; ++c)
        if (GRWIN->exist[c] && GRWIN->curves[c].held)
            only = c;
    if (only >= 0 && Ard_curve_extent(windownum, only, res.limits) > 0) {
        res.limits_set = 1;
        xplot_limit(windownum, res.limits[0], res.limits[1], res.limits[2], res.limits[3]);
    }
}

}  // namespace

int Ard_formula_apply(const FormulaFields &f, FormulaApplyResult &res)
{
    res.message[0] = res.x_step[0] = 0;
    res.limits_set = 0;
    const std::string text = f.formula ? f.formula : "";
    if (text.size() > static_cast<size_t>(kFormulaTextMax)) {
        std::snprintf(res.message, sizeof res.message, "Error: formula text longer than %d characters",
                      kFormulaTextMax);
        return 0;
    }

    const XDomain d = domain_of_fields(f, text);
    const float fxs = d.start, fxe = d.end, step = d.step;
    const long np = d.count;
    LASTFOR = -1;

    formula_x.xstart = fxs;
    formula_x.xend = fxe;
    formula_x.npoints = static_cast<int>(np);
    formula_x.values = nullptr;
    if (fxs != fxe && np > 1) {
        const float spacing = step != 0 ? step : (fxe - fxs) / static_cast<float>(np - 1);
        formula_x.values = static_cast<float *>(std::malloc(sizeof(float) * np));
        if (formula_x.values)
            for (long k = 0; k < np; ++k)
                formula_x.values[k] = cut_float(static_cast<double>(k) * spacing + fxs);
        std::snprintf(res.x_step, sizeof res.x_step, "%g", spacing);
    }

    int applied = 0;
    size_t start = 0;
    int line_no = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++line_no;
        if (line.size() > static_cast<size_t>(kFormulaLineMax)) {
            std::snprintf(res.message, sizeof res.message, "Error: formula line %d longer than %d characters",
                          line_no, kFormulaLineMax);
            break;
        }
        std::snprintf(algeb_formula, sizeof algeb_formula, "%s", line.c_str());
        for (char *c = algeb_formula; *c; ++c)
            if (static_cast<unsigned char>(*c) < 32)
                *c = ' ';
        const std::string as_typed = algeb_formula;
        char message[kFormulaMessageLen];
        if (!Plot_formula_solving(algeb_formula, message)) {
            if (message[0])
                std::snprintf(res.message, sizeof res.message, "%s", message);
            else
                std::snprintf(res.message, sizeof res.message, "Formula error: line %d is too short", line_no);
            break;
        }
        ++applied;
        record_formula(as_typed, formula_x.values ? fxs : 0.0f, formula_x.values ? spacing_end(fxs, step, fxe, np) : 0.0f,
                       formula_x.values ? np : 0);
        Plot_write_Formlis_list(algeb_formula);
        std::snprintf(res.message, sizeof res.message, "%s", message);
        if (get_plotwin_no(windownum) == 1)
            fit_limits_to_only_curve(res);
    }
    std::free(formula_x.values);
    formula_x.values = nullptr;
    return applied;
}

int Ard_formula_delete_last()
{
    if (LASTFOR < 0)
        return 0;
    clear_this_curve(LASTFOR);
    LASTFOR = -1;
    return 1;
}

int get_alno(int n)
{
    if (n <= 0)
        return -1;
    const GraphWindow &g = *GRWIN;
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (g.exist[c] && --n == 0)
            return c;
    return -1;
}

int get_noal(int slot)
{
    if (slot < 0 || slot >= ARD_MAXCURVES || !GRWIN->exist[slot])
        return -1;
    int n = 0;
    for (int c = 0; c <= slot; ++c)
        if (GRWIN->exist[c])
            ++n;
    return n;
}
