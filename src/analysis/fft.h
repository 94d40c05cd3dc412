// FFT analysis of the visible curves of the current window: each curve is
// resampled on an even grid of a power-of-two size, transformed, and shown
// as a spectrum curve (one bar per non-zero component) and as the curve
// rebuilt by the inverse transform. The spectra live in the program-wide
// record `fft` from an Apply until the next Apply, Clear or Close; Delete,
// Undo and Reduce edit them and rebuild both curves and the component table.
//
// Everything here runs without a display; the FFT dialog reads its fields
// and hands the numbers to these functions, then shows Ard_fft_text().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry per source curve slot. The record owns the three arrays of each
// entry (malloc'd, freed by Ard_fft_free_all); a null spectrum means the
// slot has no spectrum.
struct FftState {
    int32_t n[512];             // complex samples, a power of two; 0: none
    double *spectrum[512];      // 2n doubles, entry 2k real and 2k+1 imaginary part of component k
    float *corr[512];           // n correlations, 0 for k = 0 and k >= n/2; null before they exist
    float *resampled[512];      // the n resampled values of the dependent variable
    float x0[512];              // first abscissa
    float dx[512];              // sample spacing
    float global[512];          // correlation of the rebuilt function with the resampled one
    int32_t last_deleted[512];  // entry number of the last Delete, -1 when none
    double saved[4][512];       // entries c, c+1, p, p+1 before that Delete (p: the partner's entry)
};
extern FftState fft;
extern int FFT_RUN;  // 1 while an Apply runs

// Text buffer of the component table; a component line is left out once
// the text holds more than kFftTextFull characters.
inline constexpr int kFftTextSize = 60000;
inline constexpr int kFftTextFull = 59499;

// The text shown in the table while an Apply computes.
extern const char *const kFftWaitText;

// In-place radix-2 complex transform of nn complex doubles interleaved in
// data (2·nn doubles; nn a power of two). isign +1: X_k = Σ x_j e^(+2πijk/n);
// -1: the inverse with e^(-2πijk/n), not scaled.
void Ardeno_dfour1(double *data, unsigned long nn, int isign);

// Resampling of one curve's kept points (sorted here by abscissa): the
// number of samples (the smallest power of two above count, at least 2)
// or 0 when count is 0. values receives n samples, *x0 and *dx the grid.
// A sample that falls in no interval takes the nearest end value.
int Ard_fft_resample(const float *abscissa, const float *value, int count, std::vector<double> *values,
                     float *x0, float *dx);

// Pearson correlation of the first count resampled values of slot with
// values; 0 when either side is constant.
float Plot_fftcompcor(const float *values, int count, int slot);

// The dialog's actions without the dialog.
// Apply on the current window: false when nothing was made (no curve kept
// points, or no room for the curves, reported).
bool Ard_fft_apply();
void Plot_fftrebuildgraph();
void Plot_fftcorr();
void Plot_fftinvers();
void Plot_fftfilltex();  // rebuilds Ard_fft_text(); the dialog shows it (shell_hooks.show_fft_table)
// entry: the table's entry number (even), curve: -1 for every curve or 1..512.
void Ard_fft_delete(int curve, int entry);
void Ard_fft_undo(int curve, int entry);
void Ard_fft_reduce(double threshold);
// Frees every spectrum and removes the window's fit curves.
void Ard_fft_clear();
// Frees the arrays of all 512 entries.
void Ard_fft_free_all();

// The component table as the last Plot_fftfilltex wrote it.
const std::string &Ard_fft_text();
void Ard_fft_set_text(const char *text);
