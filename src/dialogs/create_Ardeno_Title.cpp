// Widgets of the title dialog; its handlers are in app/title_dialog.cpp.
#include "app/title_dialog.h"
#include "dialogs/dialog_parts.h"

namespace {

using namespace dialog_parts;

// Builds the title dialog, with a field for the plot title, one for the text height factor, and
// the Apply and Close buttons. The new context goes into the global pointer first, because the
// build function works on that pointer.
template <void (*Handler)()>
constexpr XtCallbackProc forward = Ux_forward<ArdenoTitleContext, UxArdeno_TitleContext, Handler>;

Widget _Uxbuild_Ardeno_Title()
{
    ArdenoTitleContext *c = UxArdeno_TitleContext;
    c->Ardeno_Title = Ard_dialog_board("Ardeno_Title", 252, 15, 434, 122);
    Widget top = c->Ardeno_Title;
    c->label110 = label("label110", "Plot title", top, {8, 4, 418, 20}, "red");
    c->text75 = field("text75", top, {8, 26, 418, 28});
    c->pushButton77 = button("pushButton77", "Apply", top, {8, 90, 205, 26});
    c->pushButton78 = button("pushButton78", "Close", top, {221, 90, 205, 26});
    c->text80 = field("text80", top, {8, 58, 90, 27});
    c->label115 = label("label115", "Text height (factor)", top, {104, 62, 200, 20});
    // Walks the members as one run of widgets, so the context must declare them side by side, with
    // Ardeno_Title first and label115 last. A widget added outside that run would get no context.
    for (Widget *w = &c->Ardeno_Title; w <= &c->label115; ++w)
        UxPutContext(*w, c);
    Ard_dialog_destroy_callbacks(top, forward<Plot_plotsetdestroy1>, c);
    XtAddCallback(c->pushButton77, XmNactivateCallback, forward<Plot_title_apply>, c);
    XtAddCallback(c->pushButton78, XmNactivateCallback, forward<Plot_plotsetexitPM1>, c);
    return top;
}

Widget _Ux_create_Ardeno_Title()
{
    UxArdeno_TitleContext = Ard_new_context<ArdenoTitleContext>();
    return _Uxbuild_Ardeno_Title();
}

}  // namespace

Widget create_Ardeno_Title() { return _Ux_create_Ardeno_Title(); }
