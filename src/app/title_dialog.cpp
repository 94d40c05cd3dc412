// Opening, Apply, Close and destruction of the title dialog.
#include "app/title_dialog.h"

#include "annotate/annot_edit.h"
#include "annotate/plot_settings.h"
#include "app/dialog_runtime.h"
#include "app/plot_window.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/windows.h"

#include <Xm/Text.h>

#include <string>

// Fills the title dialog from the current plot window and hands its two texts to the plot settings
// on Apply. The local dialog pointer is taken from the builder's context at each opening and
// cleared on destruction, so Apply does nothing without a shown dialog.
ArdenoTitleContext *UxArdeno_TitleContext;

namespace {

// The one title dialog, from its creation to its destruction.
ArdenoTitleContext *dialog;


}  // namespace

void Plot_showtitle(_WidgetRec *drawing_area)
{
    if (drawing_area)
        Ard_make_current(drawing_area);
    // The clicked window is made current first, so this test and the fields filled below concern
    // that window.
    if (nothing_to_draw(windownum))
        return;
    Ard_dialog_open(ARD_DLG_TITLE, create_Ardeno_Title);
    dialog = UxArdeno_TitleContext;
    CurveStyleFields f;
    Plot_title_fields(f);
    Ard_set_text(dialog->text75, f.title);
    Ard_set_text(dialog->text80, f.title_height);
}

void Plot_title_apply()
{
    if (dialog && Ard_dialog_shown(ARD_DLG_TITLE))
        Ard_refresh_window(Plot_redraw(Ard_text_of(dialog->text75), Ard_text_of(dialog->text80)));
}

void Plot_plotsetexitPM1() { Ard_dialog_close(ARD_DLG_TITLE); }

void Plot_plotsetdestroy1()
{
    dialog = nullptr;
    UxArdeno_TitleContext = nullptr;
    Ard_dialog_destroyed(ARD_DLG_TITLE);
}
