// Widgets of the save and restore dialog; its handlers are in
// app/project_dialog.cpp.
#include "app/dialog_runtime.h"
#include "app/project_dialog.h"
#include "app/read_dialog.h"
#include "app/startup.h"
#include "base/globals.h"

#include <Xm/BulletinB.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/DrawingA.h>

#include <X11/Shell.h>

#include <iterator>

namespace {

using Ctx = ArdenoSaveRestoreContext;

// The handler is a template argument, so every instantiation is a plain function with the
// signature XtAddCallback expects. The client data is ignored: the context comes from the global,
// and Ux_callback gets it together with the widget and the handler.
template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_save_restoreContext, w, Handler);
}
// List handlers need the callback's own data, so this variant passes all three Xt arguments on;
// for a list, call points to Motif's list callback structure. The lambda captures the parameters
// by reference, so it has to run before this function returns.
template <void (*Handler)(_WidgetRec *, void *, void *)>
void forward_list(Widget w, XtPointer client, XtPointer call)
{
    Ux_callback(UxArdeno_save_restoreContext, w, [&] { Handler(w, client, call); });
}
// Turns one menu entry into a call of Plot_drawsingle with a fixed number. Mode is a compile-time
// constant, so the lambda captures nothing and the number does not travel through the client data.
template <int Mode>
void read_mode(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_save_restoreContext, w, [] { Plot_drawsingle(Mode); });
}
// Kept apart from the button callbacks because it is handed to Ard_dialog_destroy_callbacks rather
// than to XtAddCallback.
void destroyCB_Ardeno_save_restore(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_save_restoreContext, w, Plot_Save_Destroy);
}

// Coordinates are design units, converted by the Ard_zoom_ functions at creation. Zero margins let
// children stand right up to the edges, and XmRESIZE_NONE keeps the panel at its given size
// whatever its children ask for.
Widget board(const char *name, Widget parent, int x, int y, int width, int height, bool bordered)
{
    return XtVaCreateManagedWidget(name, xmBulletinBoardWidgetClass, parent, XmNx, Ard_zoom_x(x), XmNy,
                                   Ard_zoom_y(y), XmNwidth, Ard_zoom_width(width), XmNheight,
                                   Ard_zoom_height(height), XmNresizePolicy, XmRESIZE_NONE, XmNmarginWidth, 0,
                                   XmNmarginHeight, 0, XmNborderWidth, bordered ? 1 : 0, nullptr);
}

// With XmNrecomputeSize off, the button keeps its given size even if its text changes later. The
// label must be a Motif compound string; the widget keeps its own copy, so the local one is freed
// once the widget exists.
Widget button(const char *name, const char *label, Widget parent, int x, int y, int width, int height)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(label));
    Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNx, Ard_zoom_x(x), XmNy,
                                       Ard_zoom_y(y), XmNwidth, Ard_zoom_width(width), XmNheight,
                                       Ard_zoom_height(height), XmNrecomputeSize, False, XmNlabelString, s, nullptr);
    XmStringFree(s);
    return w;
}

// Same string handling and fixed size as button(), but the text starts at the left edge, where
// Motif would centre it by default.
Widget label(const char *name, const char *text, Widget parent, int x, int y, int width, int height)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(text));
    Widget w = XtVaCreateManagedWidget(name, xmLabelWidgetClass, parent, XmNx, Ard_zoom_x(x), XmNy, Ard_zoom_y(y),
                                       XmNwidth, Ard_zoom_width(width), XmNheight, Ard_zoom_height(height),
                                       XmNrecomputeSize, False, XmNalignment, XmALIGNMENT_BEGINNING,
                                       XmNlabelString, s, nullptr);
    XmStringFree(s);
    return w;
}

Widget field(const char *name, Widget parent, int x, int y, int width, int height)
{
    return XtVaCreateManagedWidget(name, xmTextWidgetClass, parent, XmNx, Ard_zoom_x(x), XmNy, Ard_zoom_y(y),
                                   XmNwidth, Ard_zoom_width(width), XmNheight, Ard_zoom_height(height),
                                   XmNmarginHeight, WIDGET_MARGIN, XmNmarginWidth, WIDGET_MARGIN, nullptr);
}

// These are the settings Motif's own scrolled lists use: the child does the scrolling and supplies
// the scroll bars. No width or height is given, because the window takes its size from the list
// put in it.
Widget scrolled(const char *name, Widget parent, int x, int y)
{
    return XtVaCreateManagedWidget(name, xmScrolledWindowWidgetClass, parent, XmNx, Ard_zoom_x(x), XmNy,
                                   Ard_zoom_y(y), XmNscrollingPolicy, XmAPPLICATION_DEFINED, XmNvisualPolicy,
                                   XmVARIABLE, XmNscrollBarDisplayPolicy, XmSTATIC, XmNshadowThickness, 0, nullptr);
}

// The parent has to be a window from scrolled(), since a list makes scroll bars only inside a
// scrolled window. XmCONSTANT stops long entries from widening the list; they scroll sideways
// instead. XmBROWSE_SELECT keeps to one selected entry and reports through the browse callback, so
// a change of policy needs a change of callback too.
Widget list(const char *name, Widget parent, int width, int height)
{
    return XtVaCreateManagedWidget(name, xmListWidgetClass, parent, XmNwidth, Ard_zoom_width(width), XmNheight,
                                   Ard_zoom_height(height), XmNselectionPolicy, XmBROWSE_SELECT,
                                   XmNlistSizePolicy, XmCONSTANT, XmNscrollBarDisplayPolicy, XmSTATIC, nullptr);
}

// Takes no position or size because the menu pane lays out its entries itself. A gadget has no
// window of its own and depends on its parent for drawing and input.
Widget item(const char *name, const char *text, Widget menu)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(text));
    Widget w = XtVaCreateManagedWidget(name, xmPushButtonGadgetClass, menu, XmNlabelString, s, nullptr);
    XmStringFree(s);
    return w;
}

// Creates the widgets parent first, storing them in the context's array under their SR_ index,
// then ties them to the context and finally adds the callbacks. A new widget needs its own SR_
// slot and must be created before the context loop.
Widget _Uxbuild_Ardeno_save_restore()
{
    Ctx *c = UxArdeno_save_restoreContext;
    Widget *w = c->w;
    w[SR_TOP] = Ard_dialog_board("Ardeno_save_restore", 668, 110, 436, 559);
    // Children stand at their design places, inside the default margins too.
    XtVaSetValues(w[SR_TOP], XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
    // Bottom row of the dialog: the button ends at 531 + 25 = 556, within the height of 559. The
    // save button created further down ends at 506 + 25 = 531, exactly where this one starts, so
    // neither can grow without moving the other.
    w[SR_CLOSE] = button("pushButton14", "Close", w[SR_TOP], 10, 531, 415, 25);
    w[SR_PROJECT_PANEL] = board("bulletinBoard13", w[SR_TOP], 10, 10, 415, 290, true);
    w[SR_PROJECT_LABEL] = label("label28", "Main project name", w[SR_PROJECT_PANEL], 10, 4, 168, 14);
    w[SR_PROJECT_NAME] = field("text19", w[SR_PROJECT_PANEL], 14, 31, 195, 25);
    w[SR_CREATE] = button("pushButton8", "Create new project", w[SR_PROJECT_PANEL], 15, 69, 197, 30);
    w[SR_PLOTS_LABEL] = label("label25", "Main project plot files", w[SR_PROJECT_PANEL], 9, 122, 195, 14);
    w[SR_PLOTS_WINDOW] = scrolled("scrolledWindow2", w[SR_PROJECT_PANEL], 10, 139);
    w[SR_PLOTS] = list("scrolledList2", w[SR_PLOTS_WINDOW], 381, 122);
    // Sits to the right of the name field and the create button. Those end at 14 + 195 = 209 and
    // 15 + 197 = 212, so the window at 216 leaves them a small gap.
    w[SR_PROJECTS_WINDOW] = scrolled("scrolledWindow16", w[SR_PROJECT_PANEL], 216, 6);
    w[SR_PROJECTS] = list("scrolledList4", w[SR_PROJECTS_WINDOW], 171, 96);
    w[SR_SELECTED_PANEL] = board("bulletinBoard12", w[SR_TOP], 10, 335, 252, 147, true);
    w[SR_SELECTED_LABEL] = label("label26", "Selected plot", w[SR_SELECTED_PANEL], 9, 9, 179, 14);
    w[SR_SELECTED] = field("text18", w[SR_SELECTED_PANEL], 11, 30, 231, 25);
    w[SR_DRAW] = button("pushButton27", "Draw", w[SR_SELECTED_PANEL], 3, 58, 100, 25);
    w[SR_DELETE] = button("pushButton28", "Delete", w[SR_SELECTED_PANEL], 141, 58, 100, 25);
    // The pane is created unmanaged and has to stay so; the option menu below pops it up when it
    // is used. It must exist before its entries and before the option menu that refers to it.
    w[SR_MODE_PULLDOWN] = XmCreatePulldownMenu(w[SR_SELECTED_PANEL], const_cast<char *>("menu1_p3"), nullptr, 0);
    w[SR_MODE_NEW] = item("menu1_p1_b7", "New set", w[SR_MODE_PULLDOWN]);
    w[SR_MODE_ADD] = item("menu1_p1_b8", "Add Mode", w[SR_MODE_PULLDOWN]);
    w[SR_MODE_REPLACE] = item("menu1_p3_b3", "Replace Mode", w[SR_MODE_PULLDOWN]);
    w[SR_MODE_MERGE] = item("menu1_p3_b4", "Merge Mode", w[SR_MODE_PULLDOWN]);
    {
        // XmCreateOptionMenu takes an Arg array instead of a variable argument list, hence the
        // casts of the resource names and of the pane's widget pointer. The pane is passed as
        // XmNsubMenuId, which joins the two. At y 116 the menu clears the replace button, which
        // ends at 88 + 25 = 113.
        Arg args[] = {
            {const_cast<char *>(XmNsubMenuId), reinterpret_cast<XtArgVal>(w[SR_MODE_PULLDOWN])},
            {const_cast<char *>(XmNx), Ard_zoom_x(10)},
            {const_cast<char *>(XmNy), Ard_zoom_y(116)},
            {const_cast<char *>(XmNspacing), 0},
            {const_cast<char *>(XmNmarginWidth), 0},
            {const_cast<char *>(XmNmarginHeight), 0},
        };
        w[SR_MODE_MENU] = XmCreateOptionMenu(w[SR_SELECTED_PANEL], const_cast<char *>("menu14"), args,
                                             static_cast<Cardinal>(std::size(args)));
        // Motif's XmCreate functions return unmanaged widgets, unlike the XtVaCreateManagedWidget
        // calls around this one. Without this call the menu would not appear.
        XtManageChild(w[SR_MODE_MENU]);
    }
    w[SR_REPLACE] = button("pushButton131", "Replace selected file with cur. plt.", w[SR_SELECTED_PANEL], 7, 88,
                           234, 25);
    w[SR_DELETE_ALL] = button("pushButton68", "Delete all saved plots", w[SR_TOP], 8, 308, 249, 25);
    // This panel spans x 1 to 415 and y 305 to 500, so it shares its area with the selected-plot
    // panel, the delete-all button and the icon area. It is created managed like them; showing one
    // or the other is left to the handlers.
    w[SR_CONFIRM_PANEL] = board("bulletinBoard22", w[SR_TOP], 1, 305, 414, 195, true);
    w[SR_DO_IT] = button("pushButton102", "Do it!", w[SR_CONFIRM_PANEL], 39, 40, 143, 112);
    w[SR_CANCEL] = button("pushButton103", "Cancel", w[SR_CONFIRM_PANEL], 238, 39, 143, 112);
    // The blank text is a placeholder for the question to confirm. Because label() turns off size
    // recomputation, a later text is shown within the same 397 by 26 design units.
    w[SR_CONFIRM_TEXT] = label("label156", "                                        ", w[SR_CONFIRM_PANEL], 10, 5,
                               397, 26);
    w[SR_ICON] = XtVaCreateManagedWidget("drawingArea6", xmDrawingAreaWidgetClass, w[SR_TOP], XmNx, Ard_zoom_x(269),
                                         XmNy, Ard_zoom_y(310), XmNwidth, Ard_zoom_width(151), XmNheight,
                                         Ard_zoom_height(142), XmNborderWidth, 1, XmNresizePolicy, XmRESIZE_NONE,
                                         nullptr);
    w[SR_SAVE] = button("pushButton2", "Save current plot in base", w[SR_TOP], 10, 506, 416, 25);

    // Runs after the last widget is stored, since it reads the array as it stands at this moment.
    // A widget created below it would be left without its context.
    for (Widget x : c->w)
        UxPutContext(x, c);
    Ard_dialog_destroy_callbacks(w[SR_TOP], destroyCB_Ardeno_save_restore, c);
    XtAddCallback(w[SR_CLOSE], XmNactivateCallback, forward<Plot_saveexit>, c);
    XtAddCallback(w[SR_CREATE], XmNactivateCallback, forward<Plot_drawrefrselect>, c);
    // The two lists go through forward_list because their handlers take the widget and the call
    // data; the buttons use the variant without arguments.
    XtAddCallback(w[SR_PLOTS], XmNbrowseSelectionCallback, forward_list<Plot_getsavelist>, c);
    XtAddCallback(w[SR_PROJECTS], XmNbrowseSelectionCallback, forward_list<Plot_getsavelistprj>, c);
    XtAddCallback(w[SR_DRAW], XmNactivateCallback, forward<Plot_drawsaveselect>, c);
    XtAddCallback(w[SR_DELETE], XmNactivateCallback, forward<Plot_readdelete>, c);
    // The numbers 1 to 4 follow the order of the menu entries and are what Plot_drawsingle
    // receives. If entries are reordered, each must keep its own number.
    XtAddCallback(w[SR_MODE_NEW], XmNactivateCallback, read_mode<1>, c);
    XtAddCallback(w[SR_MODE_ADD], XmNactivateCallback, read_mode<2>, c);
    XtAddCallback(w[SR_MODE_REPLACE], XmNactivateCallback, read_mode<3>, c);
    XtAddCallback(w[SR_MODE_MERGE], XmNactivateCallback, read_mode<4>, c);
    XtAddCallback(w[SR_REPLACE], XmNactivateCallback, forward<Plot_replacedraw>, c);
    XtAddCallback(w[SR_DELETE_ALL], XmNactivateCallback, forward<Plot_readdeleteall>, c);
    XtAddCallback(w[SR_DO_IT], XmNactivateCallback, forward<Ard_save_restoredoit>, c);
    XtAddCallback(w[SR_CANCEL], XmNactivateCallback, forward<Ard_save_restorecancel>, c);
    XtAddCallback(w[SR_SAVE], XmNactivateCallback, forward<Plot_savedraw>, c);
    return w[SR_TOP];
}

}  // namespace

Widget create_Ardeno_save_restore()
{
    // The global has to be set first, because the build function and the callbacks both take the
    // context from it.
    UxArdeno_save_restoreContext = Ard_new_context<Ctx>();
    return _Uxbuild_Ardeno_save_restore();
}
