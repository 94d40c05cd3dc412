// Widgets of the animation dialog; its handlers are in
// app/animation_dialog.cpp.
#include "app/animation_dialog.h"
#include "dialogs/dialog_parts.h"

#include <Xm/ScrollBar.h>

namespace {

using namespace dialog_parts;

// Builds the animation dialog: Start and Stop, the plotting step, a slow-down bar, and a panel for
// writing the frames as gif files. The new context is stored in the global pointer before the
// build function fills it. The forwarder reads that same pointer whenever a callback fires and
// leaves the client data unused.
template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_animationContext, w, Handler);
}

Widget _Uxbuild_Ardeno_animation()
{
    ArdenoAnimationContext *c = UxArdeno_animationContext;
    c->Ardeno_animation = Ard_dialog_board("Ardeno_animation", 330, 200, 288, 216);
    Widget top = c->Ardeno_animation;

    c->pushButton26 = button("pushButton26", "Close", top, {10, 183, 266, 25});
    c->pushButton35 = button("pushButton35", "Start", top, {10, 82, 128, 25});
    // The step field starts with the text 4, and the frames name below with Frame.
    c->text100 = field("text100", top, {10, 8, 80, 25}, "4");
    c->label163 = label("label163", "Plotting step", top, {100, 12, 170, 18});
    c->pushButton98 = button("pushButton98", "Stop", top, {148, 82, 128, 25});
    // No range is given, so the Motif defaults hold; place then sets position and size.
    c->scrollBar1 = XtVaCreateManagedWidget("scrollBar1", xmScrollBarWidgetClass, top, XmNorientation,
                                            XmHORIZONTAL, nullptr);
    place(c->scrollBar1, {10, 58, 266, 16});
    c->label165 = label("label165", "Slow down", top, {10, 38, 266, 18}, "black", XmALIGNMENT_CENTER);
    c->bulletinBoard73 = panel("bulletinBoard73", top, {10, 115, 266, 62});
    Widget p = c->bulletinBoard73;
    c->pushButton142 = button("pushButton142", "Create frames as gif files", p, {6, 4, 252, 25});
    c->text202 = field("text202", p, {6, 33, 120, 25}, "Frame");
    c->label308 = label("label308", "Frames name", p, {134, 37, 120, 18});

    // The context's widgets must form one run, from Ardeno_animation to label308, for this loop to
    // reach them.
    for (Widget *w = &c->Ardeno_animation; w <= &c->label308; ++w)
        UxPutContext(*w, c);
    Ard_dialog_destroy_callbacks(top, forward<Ardeno_animdestroy>, c);
    XtAddCallback(c->pushButton26, XmNactivateCallback, forward<Plot_animexit>, c);
    XtAddCallback(c->pushButton35, XmNactivateCallback, forward<Plot_start_anim>, c);
    XtAddCallback(c->pushButton98, XmNactivateCallback, forward<Plot_stop_anim>, c);
    // Both callbacks lead to one handler, so it runs during a drag as well as after a release or a
    // click on the arrows.
    XtAddCallback(c->scrollBar1, XmNvalueChangedCallback, forward<Plot_anim_drag>, c);
    XtAddCallback(c->scrollBar1, XmNdragCallback, forward<Plot_anim_drag>, c);
    XtAddCallback(c->pushButton142, XmNactivateCallback, forward<Plot_animegif>, c);
    return top;
}

Widget _Ux_create_Ardeno_animation()
{
    UxArdeno_animationContext = Ard_new_context<ArdenoAnimationContext>();
    return _Uxbuild_Ardeno_animation();
}

}  // namespace

Widget create_Ardeno_animation() { return _Ux_create_Ardeno_animation(); }
