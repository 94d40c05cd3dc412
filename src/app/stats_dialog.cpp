// The statistics window, the read dialog's "Statistics of selected file",
// the preview's statistics and the histogram dialog: each reads its fields
// and the read dialog's, runs the readers and shows what they made.
#include "app/analysis_dialogs.h"

#include "analysis/histogram.h"
#include "analysis/statistics.h"
#include "app/dialog_runtime.h"
#include "app/read_fields.h"
#include "app/read_warning_dialog.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/sysutil.h"
#include "draw/setters.h"
#include "read/read_panel.h"
#include "read/stats_files.h"

#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <cfloat>
#include <string>

// Runs the statistics readers and the histogram computation with parameters taken from the read
// dialog's fields, and shows the results in two windows. The statistics handlers open their window
// before the reader starts, and Ard_stats_show_window puts a text into it. Histogram runs go
// through Plot_readandcomputehisto, which keeps the last read parameters and file in hist_read,
// hist_path and hist_given, so Apply can run again after the read dialog is hidden. The destroy
// handlers clear the window pointers, which are tested before a widget is reached through them.
ArdenoStatsContext *UxArdeno_statsContext;
ArdenoComputeHistogramContext *UxArdeno_compute_histogramContext;

namespace {

// The windows of the last opening; null once destroyed.
ArdenoStatsContext *stats_shown;
ArdenoComputeHistogramContext *hist_shown;

// Read parameters of the last histogram, kept between computations.
HistogramFields hist_read;
// A single blank stands here until Ard_comp_file has delivered a path; quitting or destroying the
// histogram dialog puts the blank back.
char hist_path[ARD_NAME_LEN] = " ";
char hist_given[ARD_NAME_LEN] = " ";

std::string text_of(Widget w) { return Ard_text_of(w); }

void set_text(Widget w, const std::string &text)
{
    // A field of a dialog that does not exist comes in as null and is skipped.
    if (w)
        XmTextSetString(w, const_cast<char *>(text.c_str()));
}

Widget read_field(int pos) { return UxArdeno_readContext ? UxArdeno_readContext->w[pos] : nullptr; }
Widget hist_field(int pos) { return hist_shown ? hist_shown->w[pos] : nullptr; }

bool toggle_on(Widget w) { return w && XmToggleButtonGetState(w); }

// Opens the window just when it is down or its context is unknown, so repeated reports replace the
// text without opening it again.
void open_stats_window()
{
    if (!Ard_dialog_shown(ARD_DLG_STATS) || !stats_shown) {
        Ard_dialog_open(ARD_DLG_STATS, create_Ardeno_stats);
        stats_shown = UxArdeno_statsContext;
    }
}

}  // namespace

void Ard_stats_show_window(const char *text)
{
    open_stats_window();
    if (stats_shown)
        set_text(stats_shown->w[ST_TEXT], text ? text : "");
}

// Acts for the current plot window and does nothing unless get_plotwin_no gives it a positive
// number.
void Plot_statistical2()
{
    if (get_plotwin_no(windownum) > 0)
        Plot_statistical_base(0);
}

void Plot_statistical() { Plot_statistical_base(1); }

// Flag 1 takes the file selected in the read dialog; other values take the Plot_drawcompselectstat
// path.
void Plot_statistical_base(int flag)
{
    Ard_dialog_open(ARD_DLG_STATS, create_Ardeno_stats);
    stats_shown = UxArdeno_statsContext;
    if (flag == 1)
        Plot_drawreadselectstat();
    else
        Plot_drawcompselectstat();
}

void Plot_drawreadselectstat()
{
    char path[ARD_NAME_LEN], given[ARD_NAME_LEN];
    // Leaving here is harmless to the Apply button, which is painted busy further down.
    if (!Ard_comp_file(path, sizeof path, given, sizeof given))
        return;
    Widget apply = read_field(RD_APPLY);
    set_red_button(apply, 11, 1);
    // Rows and columns go to the reader by address; the column count it leaves is written back to
    // the read dialog after a successful run.
    int rows = Ard_field_int(text_of(read_field(RD_NLINES)).c_str(), 0);
    int columns = Ard_field_int(text_of(read_field(RD_NCOLUMNS)).c_str(), 0);
    const int skip = Ard_field_int(text_of(read_field(RD_SKIP)).c_str(), 0);
    const int xcol = Ard_field_int(text_of(read_field(RD_XCOLUMN)).c_str(), 1);
    const int ycol = Ard_field_int(text_of(read_field(RD_YCOLUMN)).c_str(), 0);
    const double undef = Ard_field_real(text_of(read_field(RD_UNDEF)).c_str(), FLT_MAX);
    // X column 0 is exempt from the clash test: 0 and 0 go on to the reader, while 2 and 2 are
    // refused.
    if (xcol != 0 && xcol == ycol) {
        Plot_message("Error: X column = Y column");
    } else if (read_and_plotstats(path, &rows, &columns, skip, xcol, ycol, undef)) {
        set_text(read_field(RD_NCOLUMNS), std::to_string(columns));
        Plot_SetWarnPanel();
    }
    // Reached after the column error and a failed read too, so the button does not stay busy.
    set_red_button(apply, 11, 0);
}

void Plot_statsexit() { Ard_dialog_close(ARD_DLG_STATS); }

// The context pointer must go with the widgets; otherwise Ard_stats_show_window could write into a
// destroyed text field.
void Plot_statsdestroy()
{
    stats_shown = nullptr;
    Ard_dialog_destroyed(ARD_DLG_STATS);
}

// Takes its data from the text in memory instead of a path; the row and column counts are local
// and dropped afterwards.
void Ard_preview_statistics(const char *text, int xcolumn, int ycolumn, double undef)
{
    Ard_dialog_open(ARD_DLG_STATS, create_Ardeno_stats);
    stats_shown = UxArdeno_statsContext;
    int rows = 0, columns = 0;
    if (ReadGraFilestats(&rows, &columns, 0, xcolumn, ycolumn, undef, nullptr, text))
        Plot_SetWarnPanel();
    else
        Plot_message("Wrong selection ReadGraFilestats");
}

void Plot_compute_hist()
{
    // Must be read before the dialog is opened, since afterwards a first opening can no longer be
    // told from a later one. Reopening an existing dialog thus keeps the chosen HISTOTYPE.
    const bool first = W_plotstate[ARD_DLG_HISTOGRAM].created == 0;
    Ard_dialog_open(ARD_DLG_HISTOGRAM, create_Ardeno_compute_histogram);
    hist_shown = UxArdeno_compute_histogramContext;
    if (first)
        HISTOTYPE = 1;
    Plot_readandcomputehisto();
}

void Plot_applycomphist() { Plot_readandcomputehisto(); }

// Menu items count from 0 and HISTOTYPE from 1, so item 0 stores 1. Nothing is recomputed until
// the next Apply.
void Plot_histotype(int item) { HISTOTYPE = item + 1; }

void Plot_quitcomphist()
{
    Ard_dialog_close(ARD_DLG_HISTOGRAM);
    Ard_strlcpy(hist_path, " ");
}

void Plot_comphistdestroy()
{
    hist_shown = nullptr;
    Ard_dialog_destroyed(ARD_DLG_HISTOGRAM);
    Ard_strlcpy(hist_path, " ");
}

void Plot_readandcomputehisto()
{
    Widget apply = read_field(RD_APPLY);
    set_red_button(apply, 4, 1);
    // With the read dialog hidden, the parameters and path of the previous run are used again.
    if (Ard_dialog_shown(ARD_DLG_READ)) {
        hist_read.lines = Ard_field_int(text_of(read_field(RD_NLINES)).c_str(), 0);
        hist_read.columns = Ard_field_int(text_of(read_field(RD_NCOLUMNS)).c_str(), 0);
        hist_read.skip = Ard_field_int(text_of(read_field(RD_SKIP)).c_str(), 0);
        hist_read.ycolumn = Ard_field_int(text_of(read_field(RD_YCOLUMN)).c_str(), 0);
        hist_read.undef = Ard_field_real(text_of(read_field(RD_UNDEF)).c_str(), FLT_MAX);
        char path[ARD_NAME_LEN], given[ARD_NAME_LEN];
        // If no file can be resolved, the earlier path stays, although the numbers above are
        // already the new ones.
        if (Ard_comp_file(path, sizeof path, given, sizeof given)) {
            Ard_strlcpy(hist_path, path);
            Ard_strlcpy(hist_given, given);
        }
    }
    // Works on a copy, so the limits and switches of this run do not enter the remembered read
    // parameters.
    HistogramFields f = hist_read;
    f.automatic = 1;
    f.cumulative = f.percent = 0;
    if (Ard_dialog_shown(ARD_DLG_HISTOGRAM) && hist_shown) {
        f.minimum = Ard_field_real(text_of(hist_field(HI_MIN)).c_str(), 0);
        f.maximum = Ard_field_real(text_of(hist_field(HI_MAX)).c_str(), 0);
        f.classsize = Ard_field_real(text_of(hist_field(HI_CLASS)).c_str(), 0);
        // The freeze toggle is the inverse of automatic: when it is on, automatic becomes 0.
        f.automatic = toggle_on(hist_field(HI_FREEZE)) ? 0 : 1;
        f.cumulative = toggle_on(hist_field(HI_CUMULATIVE)) ? 1 : 0;
        f.percent = toggle_on(hist_field(HI_PERCENT)) ? 1 : 0;
    }
    // The class size and limits are written back just after a histogram was made; on another
    // outcome the user's entries stay as typed.
    if (Plot_compute_fillhisto(hist_path, hist_given, f) == HistogramOutcome::Made &&
        Ard_dialog_shown(ARD_DLG_HISTOGRAM)) {
        set_text(hist_field(HI_CLASS), Ard_fmt_g(f.classsize));
        set_text(hist_field(HI_MIN), Ard_fmt_g(f.minimum));
        set_text(hist_field(HI_MAX), Ard_fmt_g(f.maximum));
    }
    set_red_button(apply, 4, 0);
    if (Ard_warning_wanted(false))
        Plot_SetWarnPanel();
}
