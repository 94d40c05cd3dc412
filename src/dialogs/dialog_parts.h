// Small builders of the widgets the generated fit dialogs are made of, at
// design geometry scaled by the dialog zoom.
#pragma once

#include "app/dialog_runtime.h"
#include "base/globals.h"

#include <Xm/BulletinB.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstring>
#include <string>

namespace dialog_parts {

// Position and size in unscaled design units. The zoom is applied when place() or a builder uses
// them, so callers must not scale them first.
struct Geometry {
    int x, y, width, height;
};

// Sets a colour by name and leaves the conversion to pixels to Xt's string converter. The typed
// argument needs the size of the string with its closing zero, so "black" is passed with size 6.
inline void colour(Widget w, const char *resource, const char *name)
{
    XtVaSetValues(w, XtVaTypedArg, resource, XmRString, name, static_cast<int>(std::strlen(name) + 1), nullptr);
}

inline void border(Widget w, const char *name)
{
    XtVaSetValues(w, XmNborderWidth, 1, nullptr);
    colour(w, XmNborderColor, name);
}

// Applies the zoomed geometry after creation. The label-like builders switch XmNrecomputeSize off,
// so that the text does not override the size set here.
inline void place(Widget w, Geometry g)
{
    XtVaSetValues(w, XmNx, Ard_zoom_x(g.x), XmNy, Ard_zoom_y(g.y), XmNwidth, Ard_zoom_width(g.width), XmNheight,
                  Ard_zoom_height(g.height), nullptr);
}

inline Widget button(const char *name, const char *label, Widget parent, Geometry g)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(label));
    // The widget keeps its own copy of the compound string, which is why the string can be freed
    // right after creation.
    Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNrecomputeSize, False,
                                       XmNlabelString, s, nullptr);
    XmStringFree(s);
    place(w, g);
    colour(w, XmNforeground, "black");
    return w;
}

// Builds the string with XmStringCreateLtoR, which turns newline characters into line breaks.
// Captions of two lines, such as the list captions of the scale editors, depend on this.
inline Widget label(const char *name, const char *text, Widget parent, Geometry g, const char *fg = "black",
                    unsigned char alignment = XmALIGNMENT_BEGINNING)
{
    XmString s = XmStringCreateLtoR(const_cast<char *>(text), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
    Widget w = XtVaCreateManagedWidget(name, xmLabelWidgetClass, parent, XmNrecomputeSize, False, XmNalignment,
                                       alignment, XmNlabelString, s, nullptr);
    XmStringFree(s);
    place(w, g);
    colour(w, XmNforeground, fg);
    return w;
}

// A single-line input with a red frame. The value is set at creation, before any callback can be
// added by the caller.
inline Widget field(const char *name, Widget parent, Geometry g, const char *value = "")
{
    Widget w = XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, parent, XmNmarginHeight, WIDGET_MARGIN,
                                       XmNmarginWidth, WIDGET_MARGIN, XmNvalue, value, nullptr);
    place(w, g);
    border(w, "red");
    return w;
}

// A container for other widgets. Without a resize policy of none the board would grow or shrink
// around its children, and without zero margins it would push children placed at its edge inwards.
inline Widget panel(const char *name, Widget parent, Geometry g)
{
    Widget w = XtVaCreateManagedWidget(name, xmBulletinBoardWidgetClass, parent, XmNresizePolicy, XmRESIZE_NONE,
                                       XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
    place(w, g);
    border(w, "green");
    return w;
}

// The parameter frame colours only the border. The text stays black and the indicator turns red
// when selected, whatever frame is.
inline Widget toggle(const char *name, const char *label, Widget parent, Geometry g, const char *frame)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(label));
    Widget w = XtVaCreateManagedWidget(name, xmToggleButtonWidgetClass, parent, XmNrecomputeSize, False,
                                       XmNlabelString, s, nullptr);
    XmStringFree(s);
    place(w, g);
    border(w, frame);
    colour(w, XmNforeground, "black");
    colour(w, XmNselectColor, "red");
    return w;
}

// A scrolled window at (x, y) holding a multi-line text of width x height.
inline Widget scrolled_text(const char *window_name, const char *text_name, Widget parent, int x, int y,
                            int width, int height, Widget *window)
{
    *window = XtVaCreateManagedWidget(window_name, xmScrolledWindowWidgetClass, parent, XmNx, Ard_zoom_x(x), XmNy,
                                      Ard_zoom_y(y), XmNshadowThickness, 0, XmNscrollBarDisplayPolicy, XmSTATIC,
                                      XmNvisualPolicy, XmVARIABLE, XmNscrollingPolicy, XmAPPLICATION_DEFINED,
                                      nullptr);
    // The width and height go to the text, not to the window around it. Since the window is
    // created with application-defined scrolling, the text widget supplies and drives the scroll
    // bars itself. The caller gets the text as the result and the window through the pointer,
    // which must not be null.
    return XtVaCreateManagedWidget(text_name, xmTextWidgetClass, *window, XmNwidth, Ard_zoom_width(width),
                                   XmNheight, Ard_zoom_height(height), XmNeditMode, XmMULTI_LINE_EDIT,
                                   XmNscrollHorizontal, True, XmNscrollVertical, True, nullptr);
}

}  // namespace dialog_parts

#include <Xm/ArrowB.h>
#include <Xm/MenuShell.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>

namespace dialog_parts {

// A pull-down pane of an option menu.
inline Widget pulldown(const char *name, Widget parent)
{
    // Motif creates the menu shell itself here, and the pane is returned unmanaged, to be opened
    // by the option menu that names it. Use shell_pulldown when the shell needs a known name.
    return XmCreatePulldownMenu(parent, const_cast<char *>(name), nullptr, 0);
}

// A pull-down pane in its own menu shell "<name>_shell" (1 x 1, resizing,
// override-redirect) whose parent is `parent`; the pane is not managed.
inline Widget shell_pulldown(const char *name, Widget parent)
{
    const std::string shell_name = std::string(name) + "_shell";
    Widget shell = XtVaCreatePopupShell(shell_name.c_str(), xmMenuShellWidgetClass, parent, XmNwidth,
                                        Ard_zoom_width(1), XmNheight, Ard_zoom_height(1), XmNallowShellResize, True,
                                        XmNoverrideRedirect, True, nullptr);
    // Created without being managed, because managing a menu pane would post it. The cascade or
    // option menu that refers to the pane does that when the user opens it.
    return XtVaCreateWidget(name, xmRowColumnWidgetClass, shell, XmNrowColumnType, XmMENU_PULLDOWN, nullptr);
}

// An item of a pull-down pane.
inline Widget menu_item(const char *name, const char *text, Widget pane)
{
    // Items appear in the pane in the order in which they are created.
    XmString s = XmStringCreateLocalized(const_cast<char *>(text));
    Widget w = XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, pane, XmNlabelString, s, nullptr);
    XmStringFree(s);
    return w;
}

// A managed option menu without caption at (x, y) showing pane.
inline Widget option_menu(const char *name, Widget parent, Widget pane, int x, int y)
{
    // The array has room for eight arguments and seven are set. XtSetArg is a macro that uses its
    // first parameter twice, so n is raised in a statement of its own; writing args[n++] would
    // advance it twice.
    Arg args[8];
    int n = 0;
    XtSetArg(args[n], XmNsubMenuId, pane);
    ++n;
    XtSetArg(args[n], XmNx, Ard_zoom_x(x));
    ++n;
    XtSetArg(args[n], XmNy, Ard_zoom_y(y));
    ++n;
    XtSetArg(args[n], XmNspacing, 0);
    ++n;
    XtSetArg(args[n], XmNmarginWidth, 0);
    ++n;
    XtSetArg(args[n], XmNmarginHeight, 0);
    ++n;
    XtSetArg(args[n], XmNresizeWidth, True);
    ++n;
    // The pane must exist by now, since its widget is passed as the sub-menu. XmCreateOptionMenu
    // returns the menu unmanaged, hence the separate call to manage it.
    Widget w = XmCreateOptionMenu(parent, const_cast<char *>(name), args, n);
    XtManageChild(w);
    return w;
}

// A push-button gadget item of a pull-down pane.
inline Widget menu_gadget(const char *name, const char *text, Widget pane)
{
    XmString s = XmStringCreateLocalized(const_cast<char *>(text));
    // A gadget has no X window of its own and is drawn by the pane, so it takes its colours from
    // there. This differs from menu_item, which creates a full widget.
    Widget w = XtVaCreateManagedWidget(name, xmPushButtonGadgetClass, pane, XmNlabelString, s, nullptr);
    XmStringFree(s);
    return w;
}

// A red arrow button pointing in direction.
inline Widget arrow_button(const char *name, Widget parent, Geometry g, unsigned char direction)
{
    // The direction is a Motif constant such as XmARROW_UP. The foreground set below colours the
    // arrow itself.
    Widget w = XtVaCreateManagedWidget(name, xmArrowButtonWidgetClass, parent, XmNarrowDirection, direction, nullptr);
    place(w, g);
    colour(w, XmNforeground, "red");
    return w;
}

}  // namespace dialog_parts
