// Opening, closing and the button handlers of the FFT dialog: each reads
// its fields ("%d" or "%g" over a default) and runs the engine's action.
#include "app/analysis_dialogs.h"

#include "analysis/fft.h"
#include "analysis/fit_frame.h"
#include "app/dialog_runtime.h"
#include "app/plot_window.h"
#include "app/smooth_dialog.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "draw/setters.h"
#include "read/read_panel.h"

#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <string>

// Connects the FFT dialog's widgets to the engine: handlers read text fields through shown_dialog,
// call an Ard_fft action and colour the button while it works. FFT_RUN is the shared lock, set by
// Apply and tested by the other button handlers. COMPXFY is shared with the smoothing dialog, and
// each dialog is told when the other changes it.
ArdenoFftContext *UxArdeno_fftContext;

namespace {

// Busy colours: Apply (and Clear, Reduce) and the Close button during an Apply.
constexpr int kBusySlot = 19;
constexpr int kCloseSlot = 54;

// The dialog of the last opening; null once destroyed.
ArdenoFftContext *shown_dialog;

// Gives null once the dialog is destroyed, which lets set_text_at do nothing then.
Widget at(int pos) { return shown_dialog ? shown_dialog->w[pos] : nullptr; }

std::string text_at(int pos) { return Ard_text_of(at(pos)); }

void set_text_at(int pos, const char *text)
{
    if (Widget w = at(pos))
        XmTextSetString(w, const_cast<char *>(text));
}

}  // namespace

void Plot_fft(_WidgetRec *drawing_area)
{
    Ard_make_current(drawing_area);
    if (get_plotwin_no(windownum) == 0)
        return;
    // Read before the open, so that the defaults and the engine reset below run only for a newly
    // built dialog.
    const bool first = W_plotstate[ARD_DLG_FFT].created == 0;
    Ard_dialog_open(ARD_DLG_FFT, create_Ardeno_fft);
    shown_dialog = UxArdeno_fftContext;
    if (!shown_dialog)
        return;
    if (first) {
        XtVaSetValues(at(FFT_TABLE), XmNeditable, False, XmNeditMode, XmMULTI_LINE_EDIT, XmNwordWrap, True,
                      XmNautoShowCursorPosition, True, nullptr);
        set_text_at(FFT_THRESHOLD, ".99999");
        set_text_at(FFT_CURVE, "-1");
        set_text_at(FFT_COMPONENT, "-1");
        FFT_RUN = 0;
        Ard_fft_free_all();
        for (int &d : fft.last_deleted)
            d = -1;
    }
    // Done at every opening, as COMPXFY may have changed meanwhile. The last False keeps Motif
    // from calling the toggle's callback.
    XmToggleButtonSetState(at(FFT_XFY), COMPXFY ? True : False, False);
}

void Plot_fftapply()
{
    if (FFT_RUN)
        return;
    // Set before the work starts, so a click handled during the transform finds the lock and
    // returns.
    FFT_RUN = 1;
    set_red_button(at(FFT_APPLY), kBusySlot, 1);
    set_red_button(at(FFT_CLOSE), kCloseSlot, 1);
    Ard_fft_apply();
    set_red_button(at(FFT_CLOSE), kCloseSlot, 0);
    FFT_RUN = 0;
    set_red_button(at(FFT_APPLY), kBusySlot, 0);
}

void Plot_fftdo()
{
    if (FFT_RUN)
        return;
    // Text that gives no number counts as -1, the same value the fields start with.
    Ard_fft_delete(Ard_field_int(text_at(FFT_CURVE).c_str(), -1), Ard_field_int(text_at(FFT_COMPONENT).c_str(), -1));
}

void Plot_fftundo()
{
    if (FFT_RUN)
        return;
    Ard_fft_undo(Ard_field_int(text_at(FFT_CURVE).c_str(), -1), Ard_field_int(text_at(FFT_COMPONENT).c_str(), -1));
}

void Plot_fftreduce()
{
    if (FFT_RUN)
        return;
    set_red_button(at(FFT_REDUCE), kBusySlot, 1);
    // The fallback equals the threshold first put in the field.
    Ard_fft_reduce(Ard_field_real(text_at(FFT_THRESHOLD).c_str(), 0.99999f));
    set_red_button(at(FFT_REDUCE), kBusySlot, 0);
}

void Plot_fftclearplots()
{
    if (FFT_RUN)
        return;
    set_red_button(at(FFT_CLEAR), kBusySlot, 1);
    Ard_fft_clear();
    set_red_button(at(FFT_CLEAR), kBusySlot, 0);
}

void Plot_fftXFY()
{
    if (FFT_RUN) {
        // The toggle has already flipped itself by the time this runs, so it is put back to the
        // value in use.
        XmToggleButtonSetState(at(FFT_XFY), COMPXFY ? True : False, False);
        return;
    }
    COMPXFY = XmToggleButtonGetState(at(FFT_XFY)) ? 1 : 0;
    Ard_smooth_follow_xfy();
}

void Ard_fft_follow_xfy()
{
    // Set without notification; otherwise the update would come back through Plot_fftXFY.
    if (Ard_dialog_shown(ARD_DLG_FFT) && at(FFT_XFY))
        XmToggleButtonSetState(at(FFT_XFY), COMPXFY ? True : False, False);
}

void Plot_fftexit()
{
    if (FFT_RUN)
        return;
    Ard_dialog_close(ARD_DLG_FFT);
    Ard_fft_clear();
}

void Plot_fft_Destroy()
{
    // Cleared first, so a table update during the cleanup finds no widget to write to.
    shown_dialog = nullptr;
    Ard_dialog_destroyed(ARD_DLG_FFT);
    Ard_fft_clear();
    FFT_RUN = 0;
}

void Ard_fft_show_table() { set_text_at(FFT_TABLE, Ard_fft_text().c_str()); }
