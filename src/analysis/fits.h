// The fit and smoothing methods of the current window's visible curves:
// least-squares polynomials, FFT low-pass smoothing, natural cubic splines,
// Bezier smoothing and the least-squares fit of a user equation. Each
// driver works inside the fit frame (analysis/fit_frame.h): it reads the
// interval and the output points from `fit`, adds its results as fit
// curves of the current window, shows them when the run ends, and writes
// its report into fit_text. None touches a widget.
#pragma once

// ---- Polynomial regression ---------------------------------------------
// One polynomial of order m (0..11) per visible curve of more than 2
// points, or one for all visible curves together; N output points.
void regres_nuag(int m, int N);
void regres_nuag_all(int m, int N);
// The least-squares polynomial of a point set, kept in the centred and
// scaled variable t = (u - centre) / half in which it was solved:
// p(u) = a[0] + a[1] t + ... + a[order] t^order.
struct PolyFit {
    int order = 0;
    int rank = 0;   // coefficients the points determine (the others are 0)
    double centre = 0, half = 1;
    double a[14] = {};
    // p(u).
    double at(double u) const;
    // The coefficients c[0..order] of the raw powers of u.
    void raw(long double *c) const;
};
// The least-squares polynomial of order m (clamped to 0..11) of n points
// (u, v): Householder QR in double of the design matrix in t, its rows
// taken a block at a time (memory does not grow with n). With fewer
// distinct abscissae than m + 1 the coefficients from the first dependent
// power on are 0. False when n is 0, or for order 1 and above when all
// abscissae are equal.
bool Ard_poly_least_squares(const float *u, const float *v, int n, int m, PolyFit &out);
// Fits n points (u, v) with a polynomial of order m; writes m + 1
// coefficients of the raw powers and N samples over lo..hi (the data's
// range when lo == hi) with the given step (derived when 0), each sample
// the polynomial at its stored abscissa; the polynomial itself into *kept
// when given. Returns N, or 0 when there is no polynomial (all abscissae
// equal).
int nuag_regres(const float *u, const float *v, int n, int m, float *out_u, float *out_v, int N,
                float *coef, double lo, double hi, double step, PolyFit *kept = nullptr);
// Gaussian elimination with partial pivoting of a size x size system
// (a: row-major, 14 x 14 at most); *status 1 for an exact zero pivot.
void nuag_solpiv(const double *a, const double *b, int size, double *x, int *status);

// ---- FFT smoothing -------------------------------------------------------
// One smoothing per visible curve of more than 2 points, or one for all
// together, with a window of *window points (lowered to half a short
// curve's count, written back).
void smoo_histo(float *window);
void smoo_histo_all(float *window);
// Smooths the *n equally spaced samples y in place (y holds *m + 2 values,
// *m a power of two not below *n); u is not used.
void histo_smoo(const float *u, float *y, const int *n, const float *w, const int *m);
// The padded length of a smoothing: the smallest power of two (at least
// 2) not below 2 |w| + count.
int Ard_fft_padded_length(float w, long count);
// The damping of frequencies 1 .. m/2 - 1 (divided by m/2) into f[1..],
// f[0] unused, and of frequency m/2 into f[m/2].
void histo_damping(float w, int m, float *f);
// Real transform of 2 * half values in place (sign 1 forward, -1 inverse).
void histo_realft(float *data, int half, int sign);
// Complex transform of count (a power of two) complex values in place.
void histo_four1(float *data, int count, int sign);

// ---- Spline --------------------------------------------------------------
void spline(int N);
void spline_all(int N);
// Second derivatives of the natural cubic spline through n knots.
void spline_run(const float *u, const float *v, int n, double *d2, double *scratch);
// The spline at t.
void spline_eval(double t, float *out, const float *u, const float *v, int n, const double *d2);

// ---- Bezier smoothing ----------------------------------------------------
void smoo_histobez();
void smoo_histo_allbez();

// ---- User-equation fit ---------------------------------------------------
// Compiles the equation (in place: blanks removed, "y=" put in front when
// missing, lower case; the buffer needs two more bytes than its text),
// reads the initial values (in place), fits per curve or merged with
// `points` output points. Returns 1 when the equation compiled and has a
// parameter, else 0; message (64 bytes) receives the status text.
int Plot_fit_solving(char *formula, char *initial, char *message, int merge, int points);
// The longest equation text the fit takes.
inline constexpr int kFitEquationMax = 336;
