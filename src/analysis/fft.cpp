// The FFT tool's engine: the transform, the resampling of the visible
// curves, the spectrum and rebuilt curves, the component correlations and
// table, and the edits of the spectra (Delete, Undo, Reduce, Clear).
//
// The spectra belong to the window that was current at the Apply that
// computed them, and to the fit curves that Apply made there. Every later
// operation first checks that the window is current and that its fit
// entries still name those curves; otherwise it does nothing, so it never
// writes into curves another tool or window owns.
#include "analysis/fft.h"

#include "analysis/fit_frame.h"
#include "analysis/fit_internal.h"
#include "analysis/tri_nuag.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "base/message.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

FftState fft{};
int FFT_RUN = 0;

const char *const kFftWaitText =
    "Computing the FFT transform...\n      Please wait...\nFor each component we display the correlation\n"
    "coefficient between the original function and\nthe inverse FFT rebuilt with all the other\ncomponents.\n"
    "In most cases: If the correlation coefficient\nis close to 1.0 the corresponding FFT\ncomponent is not "
    "significant.\n";

namespace {

const char *const kTableHead =
    "For each component we display the correlation\ncoefficient between the original function and\nthe inverse "
    "FFT rebuilt with all the other\ncomponents.\nIn most cases: If the correlation coefficient\nis close to 1.0 "
    "the corresponding FFT\ncomponent is not significant.\n";

std::string table;

// The curves of the last Apply: the window, the source slots in slot
// order, and the spectrum and rebuilt curve of each (fit entries k and N+k).
struct Made {
    int window = -1;
    std::vector<int> sources;
    std::vector<int> spectra;
    std::vector<int> rebuilt;   // empty until Plot_fftinvers made them
} made;

void pump()
{
    if (!NODISPLAY)
        shell_hooks.pump_events();
}

void redraw()
{
    if (!NODISPLAY)
        xplot_redrawindow(windownum);
}

bool slot_is(int w, int entry, int slot)
{
    return fit_curves[w][entry] == slot && this_curve_exist(w, slot);
}

// The spectra may be edited and drawn: their window is current and its fit
// entries still hold the curves the Apply made.
bool owned()
{
    const int w = windownum;
    if (made.window != w || made.spectra.empty())
        return false;
    const int N = static_cast<int>(made.spectra.size());
    for (int k = 0; k < N; ++k)
        if (!slot_is(w, k, made.spectra[k]))
            return false;
    for (int k = 0; k < static_cast<int>(made.rebuilt.size()); ++k)
        if (!slot_is(w, N + k, made.rebuilt[k]))
            return false;
    return true;
}

void forget_made()
{
    made.window = -1;
    made.sources.clear();
    made.spectra.clear();
    made.rebuilt.clear();
}

void free_entry(int s)
{
    std::free(fft.spectrum[s]);
    std::free(fft.corr[s]);
    std::free(fft.resampled[s]);
    fft.spectrum[s] = nullptr;
    fft.corr[s] = nullptr;
    fft.resampled[s] = nullptr;
    fft.n[s] = 0;
}

// Plotted value of the dependent coordinate of a point (x, y).
float dependent_value(float x, float y)
{
    return COMPXFY ? fitcore::plotted_value(AXIS_X, x, x, y) : fitcore::plotted_value(AXIS_Y, y, x, y);
}

// Every fit curve of the current window exists and is shown, as a plain curve.
void show_fit_curves()
{
    for (int k = 0; k < ARD_MAXCURVES; ++k) {
        const int f = fit_curves[windownum][k];
        if (f == -1 || !Ard_valid_slot(f))
            continue;
        GRWIN->exist[f] = GRWIN->shown[f] = GRWIN->kept_shown[f] = 1;
        GRWIN->curve_type[f] = CURVE_DATA;
    }
}

// Resamples slot c of the current window into a new spectrum entry; false
// when no point lies inside the limits (or memory ran out).
bool resample_slot(int c)
{
    const GraphWindow &g = *GRWIN;
    const CurveData &d = g.curves[c];
    const float lo = COMPXFY ? g.ymin : g.xmin;
    const float hi = COMPXFY ? g.ymax : g.xmax;
    std::vector<float> a, b;
    a.reserve(static_cast<size_t>(d.held));
    b.reserve(static_cast<size_t>(d.held));
    for (int i = 0; i < d.held; ++i) {
        const float x = d.X[i], y = d.Y[i];
        if (x == ARD_MISSING && y == ARD_MISSING)
            continue;
        const float ind = COMPXFY ? y : x;
        if (!(ind >= lo && ind <= hi))
            continue;
        a.push_back(ind);
        b.push_back(dependent_value(x, y));
    }
    std::vector<double> values;
    float x0 = 0, dx = 0;
    const int n = Ard_fft_resample(a.data(), b.data(), static_cast<int>(a.size()), &values, &x0, &dx);
    if (n == 0)
        return false;
    auto *spec = static_cast<double *>(std::malloc(sizeof(double) * 2 * static_cast<size_t>(n) + 64));
    auto *res = static_cast<float *>(std::malloc(sizeof(float) * static_cast<size_t>(n) + 16));
    if (!spec || !res) {
        std::free(spec);
        std::free(res);
        Plot_message("Not enought memory");
        return false;
    }
    for (int s = 0; s < n; ++s) {
        spec[2 * s] = values[s];
        spec[2 * s + 1] = 0;
        res[s] = static_cast<float>(values[s]);
    }
    fft.spectrum[c] = spec;
    fft.resampled[c] = res;
    fft.n[c] = n;
    fft.x0[c] = x0;
    fft.dx[c] = dx;
    return true;
}

// Sets the points of a curve slot of the current window (copied).
void put_points(int slot, const std::vector<float> &x, const std::vector<float> &y)
{
    fill_data(windownum, x.data(), y.data(), static_cast<int>(x.size()), slot, CURVE_DATA);
}

// Free slots and fit entries left for 2N new curves of the current window.
bool room_for(int N)
{
    int empty = 0;
    for (int c = 0; c < ARD_MAXCURVES; ++c)
        if (GRWIN->curves[c].held == 0 && !GRWIN->exist[c])
            ++empty;
    if (empty < 2 * N) {
        Plot_message("No more plot stack space");
        return false;
    }
    int freeEntries = 0;
    for (int k = 0; k < ARD_MAXCURVES; ++k)
        if (fit_curves[windownum][k] == -1)
            ++freeEntries;
    if (freeEntries < 2 * N) {
        Plot_message("No more fit stack space");
        return false;
    }
    return true;
}

// The entry of component k's partner in a real function's spectrum (n - k),
// which is k's own entry for components 0 and n/2.
int partner_entry(int entry, int n) { return (2 * n - entry) % (2 * n); }

void zero_pair(double *spec, int entry, int n)
{
    const int p = partner_entry(entry, n);
    spec[entry] = spec[entry + 1] = 0;
    spec[p] = spec[p + 1] = 0;
}

// Every slot with a spectrum and correlations.
template <class F>
void each_spectrum(F f)
{
    for (int s = 0; s < ARD_MAXCURVES; ++s)
        if (fft.spectrum[s] && fft.corr[s])
            f(s);
}

void rebuild_all()
{
    Plot_fftrebuildgraph();
    Plot_fftinvers();
    Plot_fftfilltex();
}

}  // namespace

void Ardeno_dfour1(double *data, unsigned long nn, int isign)
{
    double *d = data - 1;  // the butterflies index from 1
    const unsigned long n = nn << 1;
    unsigned long j = 1;
    for (unsigned long i = 1; i < n; i += 2) {
        if (j > i) {
            std::swap(d[j], d[i]);
            std::swap(d[j + 1], d[i + 1]);
        }
        unsigned long m = nn;
        while (m >= 2 && j > m) {
            j -= m;
            m >>= 1;
        }
        j += m;
    }
    unsigned long mmax = 2;
    while (n > mmax) {
        const unsigned long istep = mmax << 1;
        const double theta = 6.28318530717959 / (isign * static_cast<double>(mmax));
        double wtemp = std::sin(0.5 * theta);
        const double wpr = -2.0 * wtemp * wtemp;
        const double wpi = std::sin(theta);
        double wr = 1.0, wi = 0.0;
        for (unsigned long m = 1; m < mmax; m += 2) {
            for (unsigned long i = m; i <= n; i += istep) {
                const unsigned long k = i + mmax;
                const double tempr = wr * d[k] - wi * d[k + 1];
                const double tempi = wr * d[k + 1] + wi * d[k];
                d[k] = d[i] - tempr;
                d[k + 1] = d[i + 1] - tempi;
                d[i] += tempr;
                d[i + 1] += tempi;
            }
            wtemp = wr;
            wr = wtemp * wpr - wi * wpi + wr;
            wi = wi * wpr + wtemp * wpi + wi;
        }
        mmax = istep;
    }
}

int Ard_fft_resample(const float *abscissa, const float *value, int count, std::vector<double> *values,
                     float *x0, float *dx)
{
    values->clear();
    if (count <= 0)
        return 0;
    std::vector<int> order(static_cast<size_t>(count));
    tri_nuag(abscissa, order.data(), count);
    std::vector<float> a(static_cast<size_t>(count)), b(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        a[i] = abscissa[order[i]];
        b[i] = value[order[i]];
    }
    int n = 2;
    while (n <= count)
        n <<= 1;
    *x0 = a[0];
    *dx = static_cast<float>((a[count - 1] - a[0]) / static_cast<float>(n - 1));
    values->resize(static_cast<size_t>(n));
    // Samples rise with s, so the first interval holding each one never
    // lies before the previous sample's: one walk over the sorted points.
    int i = 0;
    for (int s = 0; s < n; ++s) {
        const float xs = static_cast<float>(s) * *dx + *x0;
        while (i < count - 1 && !(a[i] <= xs && xs <= a[i + 1]))
            ++i;
        double v;
        if (i < count - 1) {
            const float a0 = a[i], a1 = a[i + 1];
            if (a1 == a0)
                v = b[i];
            else
                v = static_cast<double>(static_cast<float>((xs - a0) * ((b[i + 1] - b[i]) / (a1 - a0)))) + b[i];
        } else {
            // In no interval (rounding put the sample past the last point,
            // or a single point was kept): the nearest end value.
            v = xs < a[0] ? b[0] : b[count - 1];
        }
        (*values)[s] = v;
    }
    return n;
}

float Plot_fftcompcor(const float *values, int count, int slot)
{
    const float *a = fft.resampled[slot];
    if (!a || count <= 0)
        return 0;
    double ma = 0, mb = 0;
    for (int i = 0; i < count; ++i) {
        ma += a[i];
        mb += values[i];
    }
    ma /= count;
    mb /= count;
    double sab = 0, saa = 0, sbb = 0;
    for (int i = 0; i < count; ++i) {
        const double da = a[i] - ma, db = values[i] - mb;
        sab += da * db;
        saa += da * da;
        sbb += db * db;
    }
    if (saa <= 0 || sbb <= 0)
        return 0;
    return static_cast<float>(sab / std::sqrt(saa) / std::sqrt(sbb));
}

void Ard_fft_free_all()
{
    for (int s = 0; s < ARD_MAXCURVES; ++s)
        free_entry(s);
}

bool Ard_fft_apply()
{
    Plot_clearfits();
    forget_made();
    table = kFftWaitText;
    shell_hooks.show_fft_table();
    for (int s = 0; s < ARD_MAXCURVES; ++s) {
        pump();
        free_entry(s);
        fft.last_deleted[s] = -1;
        fft.global[s] = 1.0f;
        if (is_a_curve(s, windownum) && GRWIN->curves[s].held > 2)
            resample_slot(s);
    }
    std::vector<int> sources;
    for (int s = 0; s < ARD_MAXCURVES; ++s)
        if (fft.spectrum[s])
            sources.push_back(s);
    const int N = static_cast<int>(sources.size());
    if (N == 0)
        return false;
    if (!room_for(N)) {
        Ard_fft_free_all();
        return false;
    }
    const int w = windownum;
    made.window = w;
    for (int k = 0; k < N; ++k) {
        const int s = sources[k];
        Ardeno_dfour1(fft.spectrum[s], static_cast<unsigned long>(fft.n[s]), 1);
        const int slot = find_plot_stack();
        const int entry = get_fit_stack();
        // room_for has counted both; a failure here would be a fault above.
        if (slot < 0 || entry < 0)
            break;
        const float zero = 0;
        fill_data(w, &zero, &zero, 1, slot, CURVE_DATA);
        xplot_line(w, slot, 1, 0, 3);
        xplot_step(w, slot, 1);
        xplot_barflag(w, slot, 1);
        xplot_color(w, slot, GRWIN->color[s]);
        fit_curves[w][entry] = static_cast<int16_t>(slot);
        rep_curves[w][entry] = static_cast<int16_t>(s);
        made.sources.push_back(s);
        made.spectra.push_back(slot);
    }
    Plot_fftrebuildgraph();
    show_fit_curves();
    Plot_fftcorr();
    Plot_fftinvers();
    Plot_fftfilltex();
    return true;
}

void Plot_fftrebuildgraph()
{
    if (!owned())
        return;
    const GraphWindow &g = *GRWIN;
    const float bottom = COMPXFY ? g.xmin : g.ymin;
    const float height = COMPXFY ? g.xmax - g.xmin : g.ymax - g.ymin;
    for (size_t k = 0; k < made.sources.size(); ++k) {
        const int s = made.sources[k];
        const double *spec = fft.spectrum[s];
        if (!spec)
            continue;
        const int n = fft.n[s];
        double hmax = 2.2250738585072014e-308, hmin = 1.7976931348623157e308;
        int nonzero = 0;
        for (int c = 0; c < n; ++c) {
            const double re = spec[2 * c], im = spec[2 * c + 1];
            if (re == 0 && im == 0)
                continue;
            const double h = std::log(1 + std::sqrt(re * re + im * im));
            hmax = std::max(hmax, h);
            hmin = std::min(hmin, h);
            ++nonzero;
        }
        std::vector<float> ind, dep;
        if (nonzero) {
            // Equal bar heights all draw at height 0.
            const double scale = hmax > hmin ? height / (hmax - hmin) : 0.0;
            ind.reserve(2 * static_cast<size_t>(nonzero));
            dep.reserve(2 * static_cast<size_t>(nonzero));
            for (int c = 0; c < n; ++c) {
                const double re = spec[2 * c], im = spec[2 * c + 1];
                if (re == 0 && im == 0)
                    continue;
                const double h = std::log(1 + std::sqrt(re * re + im * im));
                const float at = fft.x0[s] + static_cast<float>(c) * fft.dx[s];
                ind.push_back(at);
                dep.push_back(bottom);
                ind.push_back(at);
                dep.push_back(static_cast<float>(bottom + (h - hmin) * scale * 0.5));
            }
        } else {
            ind = {fft.x0[s], fft.x0[s]};
            dep = {bottom, bottom};
        }
        if (COMPXFY)
            put_points(made.spectra[k], dep, ind);
        else
            put_points(made.spectra[k], ind, dep);
    }
}

void Plot_fftcorr()
{
    for (int s = 0; s < ARD_MAXCURVES; ++s) {
        if (!fft.spectrum[s])
            continue;
        const int n = fft.n[s];
        std::free(fft.corr[s]);
        fft.corr[s] = static_cast<float *>(std::calloc(static_cast<size_t>(n) + 4, sizeof(float)));
        if (!fft.corr[s])
            continue;
        // Removing components k and n - k from a real function takes away
        // one cosine orthogonal to the rest, so the correlation of the
        // rebuilt function with the original one is sqrt(1 - |removed|² / |a - ā|²)
        // with |removed|² = 2 |X_k|² / n.
        const float *a = fft.resampled[s];
        double mean = 0;
        for (int i = 0; i < n; ++i)
            mean += a[i];
        mean /= n;
        double ss = 0;
        for (int i = 0; i < n; ++i)
            ss += (a[i] - mean) * (a[i] - mean);
        const double *spec = fft.spectrum[s];
        for (int k = 1; 2 * k < n; ++k) {
            if (ss <= 0)
                break;   // a constant function: every correlation 0
            const double re = spec[2 * k], im = spec[2 * k + 1];
            const double rest = 1.0 - 2.0 * (re * re + im * im) / (n * ss);
            fft.corr[s][k] = static_cast<float>(std::sqrt(std::max(0.0, rest)));
        }
        fft.corr[s][0] = 0;
        pump();
    }
    Plot_fftfilltex();
}

void Plot_fftinvers()
{
    if (!owned())
        return;
    const int w = windownum;
    const int N = static_cast<int>(made.sources.size());
    const bool fresh = made.rebuilt.empty();
    std::vector<double> work;
    for (int k = 0; k < N; ++k) {
        const int s = made.sources[k];
        if (!fft.spectrum[s])
            continue;
        const int n = fft.n[s];
        work.assign(fft.spectrum[s], fft.spectrum[s] + 2 * static_cast<size_t>(n));
        Ardeno_dfour1(work.data(), static_cast<unsigned long>(n), -1);
        std::vector<float> dep(static_cast<size_t>(n)), ind(static_cast<size_t>(n));
        for (int m = 0; m < n; ++m) {
            dep[m] = static_cast<float>(work[2 * m] / n);
            ind[m] = fft.dx[s] * static_cast<float>(m) + fft.x0[s];
        }
        fft.global[s] = Plot_fftcompcor(dep.data(), n, s);
        int slot;
        if (fresh) {
            slot = find_plot_stack();
            const int entry = get_fit_stack();
            if (slot < 0 || entry < 0)
                break;
            fit_curves[w][entry] = static_cast<int16_t>(slot);
            rep_curves[w][entry] = static_cast<int16_t>(s);
            made.rebuilt.push_back(slot);
        } else {
            slot = made.rebuilt[k];
        }
        if (COMPXFY)
            put_points(slot, dep, ind);
        else
            put_points(slot, ind, dep);
        GraphWindow &g = *GRWIN;
        g.line_off[slot] = 0;
        g.marker_on[slot] = 0;
        g.marker_type[slot] = 0;
        g.line_style[slot] = 0;
        g.line_width[slot] = 4;
        xplot_color(w, slot, 3);
    }
    if (fresh)
        show_fit_curves();
    redraw();
}

void Plot_fftfilltex()
{
    std::string t = kTableHead;
    char line[256];
    for (int s = 0; s < ARD_MAXCURVES; ++s) {
        const double *spec = fft.spectrum[s];
        if (!spec)
            continue;
        std::snprintf(line, sizeof line, "\nCurve no. %d  Global correlation: %.7f\n", s + 1,
                      static_cast<double>(fft.global[s]));
        const char *heading = "Comp.  Corr.     Module       Phase      Real      Imaginary\n";
        if (t.size() + std::strlen(line) + std::strlen(heading) >= static_cast<size_t>(kFftTextSize))
            break;
        t += line;
        t += heading;
        const int n = fft.n[s];
        for (int c = 0; c < 2 * n; c += 2) {
            const double re = spec[c], im = spec[c + 1];
            if (re == 0 && im == 0)
                continue;
            if (t.size() > static_cast<size_t>(kFftTextFull))
                break;
            const double module = std::sqrt(re * re + im * im);
            double phase = std::atan(im / re);
            if (re < 0)
                phase += 3.1415927;
            if (phase > 3.1415927)
                phase -= 6.2831854;
            const float corr = fft.corr[s] ? fft.corr[s][c / 2] : 0.0f;
            if (corr != 0)
                std::snprintf(line, sizeof line, "%4d: %8.5f %12.3f %8.4f %12.4e %12.4e\n", c,
                              static_cast<double>(corr), module, phase, re, im);
            else
                std::snprintf(line, sizeof line, "%4d:          %12.3f %8.4f %12.4e %12.4e\n", c, module, phase,
                              re, im);
            t += line;
        }
    }
    table = std::move(t);
    shell_hooks.show_fft_table();
}

void Ard_fft_delete(int curve, int entry)
{
    if (entry < 0 || entry % 2 != 0 || !(curve == -1 || (curve >= 1 && curve <= ARD_MAXCURVES)))
        return;
    if (!owned())
        return;
    each_spectrum([&](int s) {
        if (curve != -1 && s != curve - 1)
            return;
        const int n = fft.n[s];
        if (entry >= 2 * n)
            return;
        double *spec = fft.spectrum[s];
        const int p = partner_entry(entry, n);
        fft.last_deleted[s] = entry;
        fft.saved[0][s] = spec[entry];
        fft.saved[1][s] = spec[entry + 1];
        fft.saved[2][s] = spec[p];
        fft.saved[3][s] = spec[p + 1];
        zero_pair(spec, entry, n);
    });
    rebuild_all();
}

void Ard_fft_undo(int curve, int entry)
{
    if (entry < 0 || !(curve == -1 || (curve >= 1 && curve <= ARD_MAXCURVES)))
        return;
    if (!owned())
        return;
    auto restore = [](int s) {
        const int c = fft.last_deleted[s];
        fft.last_deleted[s] = -1;
        if (c < 0 || !fft.spectrum[s] || !fft.corr[s])
            return;
        double *spec = fft.spectrum[s];
        const int p = partner_entry(c, fft.n[s]);
        // A lone component (0, n/2) saved its entries twice: the first pair
        // is the one to restore.
        spec[p] = fft.saved[2][s];
        spec[p + 1] = fft.saved[3][s];
        spec[c] = fft.saved[0][s];
        spec[c + 1] = fft.saved[1][s];
    };
    if (curve == -1)
        each_spectrum(restore);
    else
        restore(curve - 1);
    rebuild_all();
}

void Ard_fft_reduce(double threshold)
{
    if (!owned())
        return;
    each_spectrum([&](int s) {
        const int n = fft.n[s];
        for (int k = 1; 2 * k < n; ++k)
            if (fft.corr[s][k] > threshold)
                zero_pair(fft.spectrum[s], 2 * k, n);
    });
    rebuild_all();
}

void Ard_fft_clear()
{
    Ard_fft_free_all();
    Plot_clearfits();
    forget_made();
    redraw();
}

const std::string &Ard_fft_text() { return table; }

void Ard_fft_set_text(const char *text)
{
    table = text;
    shell_hooks.show_fft_table();
}
