// Widgets of a plot window: a top-level shell holding a main window with
// the menu bar and the drawing area with its overlays. Menu entries
// forward to the plot-window handlers in src/app/.
//
// Every widget goes into its word of the instance's record (see
// PlotWindowWord). Menus are built in the menu bar's order, each pane
// before its entries and its cascade after them; entries that are not
// wired yet are simply not built, so their words stay null.
#include "app/dialog_runtime.h"
#include "app/globals.h"
#include "app/pending_services.h"
#include "app/plot_window.h"
#include "app/quit.h"
#include "app/startup.h"

#include <Xm/CascadeB.h>
#include <Xm/DrawingA.h>
#include <Xm/DrawnB.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/MenuShell.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <X11/Shell.h>

#include <cstring>
#include <string>

ArdenoPlotWindowContext *UxArdeno_plot_windowContext;
Widget Ardeno_plot_window_shell;

namespace {

using Ctx = ArdenoPlotWindowContext;

// Callback of an entry whose handler takes the window's drawing area.
template <void (*Handler)(Widget)>
void with_area(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_plot_windowContext, w,
                [] { Handler(UxArdeno_plot_windowContext->word[PW_DRAWING_AREA]); });
}

// Callback of an entry whose handler works on the current window.
template <void (*Handler)()>
void no_argument(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_plot_windowContext, w, Handler);
}

constexpr XtCallbackProc activateCB_menu25_p1_b1 = with_area<Plot_Externaccess>;
constexpr XtCallbackProc activateCB_menu25_p1_b5 = no_argument<Plot_UpdateArdeno>;
constexpr XtCallbackProc activateCB_menu25_p1_b12 = with_area<Plot_close>;
constexpr XtCallbackProc activateCB_menu25_p1_b6 = no_argument<Plot_exit>;
constexpr XtCallbackProc activateCB_menu25_p3_b4 = no_argument<Plot_newwindow>;
constexpr XtCallbackProc activateCB_menu25_p7_b1 = no_argument<Plot_valueSendtoOrbeta>;

void resizeCB_drawingArea2(Widget w, XtPointer client, XtPointer call)
{
    Ux_callback(UxArdeno_plot_windowContext, w, [&] { Plot_resizeplotwindow(w, client, call); });
}

void exposeCB_drawingArea2(Widget w, XtPointer client, XtPointer call)
{
    Ux_callback(UxArdeno_plot_windowContext, w, [&] { Plot_exposeplotwindow(w, client, call); });
}

void destroyCB_Ardeno_plot_window(Widget w, XtPointer client, XtPointer call)
{
    Ux_callback(UxArdeno_plot_windowContext, w, [&] { Plot_destroyplotwindow(w, client, call); });
}

void createCB_Ardeno_plot_window() { Plot_createplotwindow(); }

Widget record(Ctx *c, int w, Widget widget)
{
    c->word[w] = widget;
    UxPutContext(widget, c);
    return widget;
}

// A pulldown pane in its own menu shell "<name>_shell" under parent.
void pane(Ctx *c, int w, const char *name, Widget parent)
{
    const std::string shell_name = std::string(name) + "_shell";
    Widget shell = XtVaCreatePopupShell(shell_name.c_str(), xmMenuShellWidgetClass, parent, XmNwidth,
                                        Ard_zoom_width(1), XmNheight, Ard_zoom_height(1), XmNallowShellResize,
                                        True, XmNoverrideRedirect, True, nullptr);
    record(c, w, XtVaCreateWidget(name, xmRowColumnWidgetClass, shell, XmNrowColumnType, XmMENU_PULLDOWN, nullptr));
}

void entry(Ctx *c, int w, int pane_word, const char *name, const char *label, XtCallbackProc activate)
{
    Widget b = record(c, w,
                      XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, c->word[pane_word], XtVaTypedArg,
                                              XmNlabelString, XmRString, label,
                                              static_cast<int>(std::strlen(label) + 1), nullptr));
    XtAddCallback(b, XmNactivateCallback, activate, c);
}

void cascade(Ctx *c, int w, Widget parent, const char *name, const char *label, int pane_word)
{
    record(c, w,
           XtVaCreateManagedWidget(name, xmCascadeButtonWidgetClass, parent, XmNsubMenuId, c->word[pane_word],
                                   XtVaTypedArg, XmNlabelString, XmRString, label,
                                   static_cast<int>(std::strlen(label) + 1), nullptr));
}

// A label overlay of the drawing area, filled with full stops.
void dots_label(Ctx *c, int w, const char *name, int x, int y)
{
    const std::string dots(134, '.');
    record(c, w,
           XtVaCreateManagedWidget(
               name, xmLabelWidgetClass, c->word[PW_DRAWING_AREA], XmNx, Ard_zoom_x(x), XmNy, Ard_zoom_y(y),
               XmNwidth, Ard_zoom_width(113), XmNheight, Ard_zoom_height(13), XmNrecomputeSize, False,
               XmNalignment, XmALIGNMENT_BEGINNING, XmNborderWidth, 1, XtVaTypedArg, XmNlabelString, XmRString,
               dots.c_str(), static_cast<int>(dots.size() + 1), XtVaTypedArg, XmNforeground, XmRString, "red", 4,
               XtVaTypedArg, XmNborderColor, XmRString, "Red", 4, nullptr));
}

void drawn_button(Ctx *c, int w, const char *name, int x, int y, const char *colour)
{
    record(c, w,
           XtVaCreateManagedWidget(name, xmDrawnButtonWidgetClass, c->word[PW_DRAWING_AREA], XmNx, Ard_zoom_x(x),
                                   XmNy, Ard_zoom_y(y), XmNwidth, Ard_zoom_width(18), XmNheight,
                                   Ard_zoom_height(18), XmNrecomputeSize, False, XtVaTypedArg, XmNlabelString,
                                   XmRString, "", 1, XtVaTypedArg, XmNbackground, XmRString, colour,
                                   static_cast<int>(std::strlen(colour) + 1), nullptr));
}

Widget _Uxbuild_Ardeno_plot_window()
{
    Ctx *c = UxArdeno_plot_windowContext;
    Ardeno_plot_window_shell = XtVaCreatePopupShell(
        "Ardeno_plot_window_shell", topLevelShellWidgetClass, UxTopLevel, XmNx, Ard_zoom_x(554), XmNy,
        Ard_zoom_y(67), XmNwidth, Ard_zoom_width(580), XmNheight, Ard_zoom_height(580), XmNtitle,
        "Ardeno_plot_window", XmNiconName, "Ardeno_plot_window", nullptr);
    Widget main = record(c, PW_MAIN,
                         XtVaCreateManagedWidget("Ardeno_plot_window", xmMainWindowWidgetClass,
                                                 Ardeno_plot_window_shell, XmNwidth, Ard_zoom_width(580),
                                                 XmNheight, Ard_zoom_height(580), XmNunitType, XmPIXELS, nullptr));
    createCB_Ardeno_plot_window();

    Widget bar = record(c, PW_MENUBAR,
                        XtVaCreateManagedWidget("menu25", xmRowColumnWidgetClass, main, XmNrowColumnType,
                                                XmMENU_BAR, XmNmenuAccelerator, "<KeyUp>F10", nullptr));

    // "Files"
    pane(c, PW_FILES_PANE, "menu25_p1", bar);
    entry(c, PW_READ_FILES, PW_FILES_PANE, "menu25_p1_b1", "Read files...", activateCB_menu25_p1_b1);
    entry(c, PW_UPDATE, PW_FILES_PANE, "menu25_p1_b5", "Update Ardeno", activateCB_menu25_p1_b5);
    entry(c, PW_CLOSE, PW_FILES_PANE, "menu25_p1_b12", "Close", activateCB_menu25_p1_b12);
    entry(c, PW_QUIT, PW_FILES_PANE, "menu25_p1_b6", "Quit", activateCB_menu25_p1_b6);
    // "Misc"
    pane(c, PW_MISC_PANE, "menu25_p3", bar);
    entry(c, PW_NEW_WINDOW, PW_MISC_PANE, "menu25_p3_b4", "New window", activateCB_menu25_p3_b4);
    // "Morbeta"
    pane(c, PW_MORBETA_PANE, "menu25_p7", bar);
    entry(c, PW_SEND_IMAGE, PW_MORBETA_PANE, "menu25_p7_b1", "Send Plot image", activateCB_menu25_p7_b1);
    // Cascades of the menu bar, left to right.
    cascade(c, PW_FILES, bar, "menu25_top_b1", "Files", PW_FILES_PANE);
    cascade(c, PW_MISC, bar, "menu25_top_b3", "Misc", PW_MISC_PANE);
    cascade(c, PW_MORBETA, bar, "menu25_top_b7", "Morbeta", PW_MORBETA_PANE);

    Widget area = record(c, PW_DRAWING_AREA,
                         XtVaCreateManagedWidget("drawingArea2", xmDrawingAreaWidgetClass, main, XmNwidth,
                                                 Ard_zoom_width(737), XmNborderWidth, 0, XmNmarginWidth, 0,
                                                 XmNmarginHeight, 0, XtVaTypedArg,
                                                 XmNborderColor, XmRString, "red", 4, nullptr));
    dots_label(c, PW_LABEL122, "label122", 36, 10);
    record(c, PW_TEXT6,
           XtVaCreateManagedWidget("text6", xmTextWidgetClass, area, XmNx, Ard_zoom_x(33), XmNy, Ard_zoom_y(27),
                                   XmNwidth, Ard_zoom_width(196), XmNheight, Ard_zoom_height(30),
                                   XmNmarginHeight, WIDGET_MARGIN, XmNmarginWidth, WIDGET_MARGIN, XmNborderWidth,
                                   1, XtVaTypedArg, XmNborderColor, XmRString, "red", 4, nullptr));
    drawn_button(c, PW_DRAWN_BUTTON1, "drawnButton1", 0, 0, "red");
    drawn_button(c, PW_DRAWN_BUTTON2, "drawnButton2", 9, 29, "Green");
    dots_label(c, PW_LABEL264, "label264", 157, 9);
    dots_label(c, PW_LABEL267, "label267", 279, 7);
    dots_label(c, PW_LABEL268, "label268", 403, 8);

    Ard_dialog_destroy_callbacks(main, destroyCB_Ardeno_plot_window, c);
    XtAddCallback(area, XmNresizeCallback, resizeCB_drawingArea2, c);
    XtAddCallback(area, XmNexposeCallback, exposeCB_drawingArea2, c);

    XmMainWindowSetAreas(main, bar, nullptr, nullptr, nullptr, area);
    return main;
}

Widget _Ux_create_Ardeno_plot_window()
{
    UxArdeno_plot_windowContext = Ard_new_context<Ctx>();
    return _Uxbuild_Ardeno_plot_window();
}

}  // namespace

Widget create_Ardeno_plot_window() { return _Ux_create_Ardeno_plot_window(); }
