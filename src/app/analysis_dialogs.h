// The FFT dialog (dialog state 16), the statistics window (dialog state 20)
// and the histogram dialog (dialog state 23): opening, closing and the
// handlers of their buttons. The work runs without widgets
// (analysis/fft.h, analysis/statistics.h, read/stats_files.h); these
// handlers read the fields, hand the numbers over and show the results.
#pragma once

struct _WidgetRec;

inline constexpr int ARD_DLG_FFT = 16;
inline constexpr int ARD_DLG_HISTOGRAM = 23;

// ---- FFT dialog -------------------------------------------------------------
// 21 widget handles in creation order.
struct ArdenoFftContext {
    _WidgetRec *w[21];
};
extern ArdenoFftContext *UxArdeno_fftContext;
enum FftWidget {
    FFT_TOP = 0, FFT_TABLE = 3, FFT_CLOSE = 4, FFT_CLEAR = 5, FFT_APPLY = 6, FFT_XFY = 7, FFT_THRESHOLD = 9,
    FFT_REDUCE = 10, FFT_CURVE = 14, FFT_DO = 15, FFT_UNDO = 16, FFT_COMPONENT = 18,
};
_WidgetRec *create_Ardeno_fft();

// "FFT..." of a plot window: makes that window current and, when it holds
// curves, opens the dialog.
void Plot_fft(_WidgetRec *drawing_area);
void Plot_fftapply();
void Plot_fftdo();
void Plot_fftundo();
void Plot_fftreduce();
void Plot_fftclearplots();
void Plot_fftXFY();
void Plot_fftexit();
void Plot_fft_Destroy();
// The table text into the dialog, when it is built.
void Ard_fft_show_table();
// The FFT dialog's X = f(Y) toggle follows COMPXFY (without notification)
// when the dialog is shown.
void Ard_fft_follow_xfy();

// ---- Statistics window ------------------------------------------------------
struct ArdenoStatsContext {
    _WidgetRec *w[5];
};
extern ArdenoStatsContext *UxArdeno_statsContext;
enum StatsWidget { ST_TOP = 0, ST_CLOSE = 2, ST_TEXT = 4 };
_WidgetRec *create_Ardeno_stats();

// "Statistics" of the "Math" menu: the visible curves of the current window.
void Plot_statistical2();
// The read dialog's "Statistics of selected file".
void Plot_statistical();
// Opens the window, then flag 1: the read dialog's file; 0: the curves.
void Plot_statistical_base(int flag);
void Plot_drawreadselectstat();
void Plot_statsexit();
void Plot_statsdestroy();
// Opens the window when it is not shown and shows the text in it.
void Ard_stats_show_window(const char *text);
// The preview's "Statistics" of a text.
void Ard_preview_statistics(const char *text, int xcolumn, int ycolumn, double undef);

// ---- Histogram dialog -------------------------------------------------------
struct ArdenoComputeHistogramContext {
    _WidgetRec *w[17];
};
extern ArdenoComputeHistogramContext *UxArdeno_compute_histogramContext;
enum HistogramWidget {
    HI_TOP = 0, HI_APPLY = 1, HI_FREEZE = 2, HI_CLASS = 3, HI_MIN = 5, HI_MAX = 6, HI_CUMULATIVE = 9,
    HI_PERCENT = 10, HI_CLOSE = 11, HI_MENU_PANE = 12, HI_STEPS = 13, HI_BARS = 14, HI_GAP = 15, HI_MENU = 16,
};
_WidgetRec *create_Ardeno_compute_histogram();

// The read dialog's "Compute histogram of selected file".
void Plot_compute_hist();
void Plot_applycomphist();
void Plot_histotype(int item);
void Plot_quitcomphist();
void Plot_comphistdestroy();
void Plot_readandcomputehisto();
