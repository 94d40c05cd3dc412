// Opening, closing and the handlers of the animation dialog.
#include "app/animation_dialog.h"

#include "app/dialog_runtime.h"
#include "app/plot_window.h"
#include "app/read_dialog.h"
#include "app/widget_utils.h"
#include "base/message.h"
#include "draw/animation.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "page/page_base.h"
#include "print/animation_frames.h"
#include "xdevice/screen_window.h"

#include <Xm/ScrollBar.h>
#include <Xm/TextF.h>

#include <string>

// Plays the shown curves and exports them as frames, with ANIMATION as the shared busy flag and
// ANIM_STOP as the request to end. Plot_start_anim stays inside AnimatePlot while the handlers of
// Stop, Close and destruction can set ANIMATION to 0, so its value after the return tells whether
// the dialog may still be touched. Export holds the same flag, so the dialog is not opened again
// and a second export is not begun while either one runs.
ArdenoAnimationContext *UxArdeno_animationContext;

namespace {

// Remembered-colour slot of the busy export button.
constexpr int kExportSlot = 12;

void map(Widget w, bool on)
{
    if (w)
        XtSetMappedWhenManaged(w, on ? True : False);
}

void show_speed(const ArdenoAnimationContext *c, bool on)
{
    map(c->label165, on);
    map(c->scrollBar1, on);
}

}  // namespace

void Plot_animation(_WidgetRec *drawing_area)
{
    // Tested before Ard_make_current, so a call during playback or export leaves the current
    // window as it is.
    if (ANIMATION == 1)
        return;
    Ard_make_current(drawing_area);
    if (get_emptywin(windownum) == 0 && currentPageA < 0)
        return;
    Ard_dialog_open(ARD_DLG_ANIMATION, create_Ardeno_animation);
    if (ArdenoAnimationContext *c = UxArdeno_animationContext)
        show_speed(c, false);
}

void Plot_start_anim()
{
    ArdenoAnimationContext *c = UxArdeno_animationContext;
    if (!c)
        return;
    map(c->bulletinBoard73, false);
    const int step = Ard_plotting_step(Ard_text_of(c->text100));
    ANIM_STOP = 0;
    ANIMATION = 1;
    show_speed(c, true);
    // Takes the scroll bar's present position, so playback starts at the shown speed even if the
    // bar was not moved; a value of 15 gives an ANIM_ELAPSE of 300.
    Plot_anim_drag();
    // Kept from before the call, so the redraw goes to the window on which playback began,
    // whichever is current afterwards.
    const int w = windownum;
    AnimatePlot(step);
    // Stop and Close leave ANIMATION at 0, and the destroy handler too:
    // then the dialog is no longer touched here.
    if (ANIMATION == 1) {
        Plot_stop_anim();
        if (get_plotwin_no(w) > 0 || get_emptywin(w) > 0)
            xplot_redrawindow(w);
    }
}

void Plot_stop_anim()
{
    ANIMATION = 0;
    ANIM_STOP = 1;
    if (ArdenoAnimationContext *c = UxArdeno_animationContext) {
        show_speed(c, false);
        map(c->bulletinBoard73, true);
    }
}

void Plot_animexit()
{
    ANIMATION = 0;
    ANIM_STOP = 1;
    Ard_dialog_close(ARD_DLG_ANIMATION);
}

void Ardeno_animdestroy()
{
    ANIMATION = 0;
    ANIM_STOP = 1;
    Ard_dialog_destroyed(ARD_DLG_ANIMATION);
}

void Plot_anim_drag()
{
    ArdenoAnimationContext *c = UxArdeno_animationContext;
    if (!c)
        return;
    int value = 0;
    XtVaGetValues(c->scrollBar1, XmNvalue, &value, nullptr);
    ANIM_ELAPSE = value * 20;
}

void Plot_animegif()
{
    ArdenoAnimationContext *c = UxArdeno_animationContext;
    if (!c || ANIMATION == 1)
        return;
    ANIMATION = 1;
    set_red_button(c->pushButton142, kExportSlot, 1);
    const std::string prefix = Ard_frame_prefix(Ard_text_of(c->text202));
    map(c->pushButton35, false);
    map(c->pushButton98, false);
    map(c->scrollBar1, false);
    const int w = windownum;
    const FrameExport done = Ard_write_frames(prefix);
    xplot_redrawindow(w);
    map(c->pushButton35, true);
    map(c->pushButton98, true);
    map(c->scrollBar1, true);
    ANIMATION = 0;
    Ard_read_list_refresh();
    Plot_message(done.message.c_str());
    set_red_button(c->pushButton142, kExportSlot, 0);
}
