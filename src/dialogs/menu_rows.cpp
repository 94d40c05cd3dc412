// Building the rows of a menu-bar table (see menu_rows.h).
#include "dialogs/menu_rows.h"

#include "app/dialog_runtime.h"

#include <Xm/CascadeB.h>
#include <Xm/Label.h>
#include <Xm/MenuShell.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>

#include <string>

namespace menu_rows {

namespace {

// A menu label as a compound string, freed when it goes.
struct MenuLabel {
    // Ties the string to a scope: each case of build_menu_row holds one until its widget has been
    // created and has taken its own copy.
    explicit MenuLabel(const char *text) : s(XmStringCreateLocalized(const_cast<char *>(text))) {}
    ~MenuLabel() { XmStringFree(s); }
    // A copy would free the same compound string a second time, so copying is ruled out.
    MenuLabel(const MenuLabel &) = delete;
    MenuLabel &operator=(const MenuLabel &) = delete;
    XmString s;
};

// Stores the widget under its word and attaches the context, so that later rows can find it as a
// parent or sub-menu. It returns the widget to let the caller add callbacks.
Widget record(Widget *words, void *context, int word, Widget widget)
{
    words[word] = widget;
    UxPutContext(widget, context);
    return widget;
}

}  // namespace

void build_menu_row(Widget *words, void *context, const MenuRow &r)
{
    // Reads the parent from the record, so the parent's row must have been built earlier, or the
    // menu bar stored there beforehand.
    Widget parent = words[r.parent];
    switch (r.kind) {
    case Kind::Pane: {
        const std::string shell_name = std::string(r.name) + "_shell";
        Widget shell = XtVaCreatePopupShell(shell_name.c_str(), xmMenuShellWidgetClass, parent, XmNwidth,
                                            Ard_zoom_width(1), XmNheight, Ard_zoom_height(1),
                                            XmNallowShellResize, True, XmNoverrideRedirect, True, nullptr);
        // Only the pane goes into the record, because entries are created inside the pane and
        // cascades point at it. It stays unmanaged until a cascade opens it.
        record(words, context, r.word,
               XtVaCreateWidget(r.name, xmRowColumnWidgetClass, shell, XmNrowColumnType, XmMENU_PULLDOWN, nullptr));
        break;
    }
    case Kind::Push: {
        const MenuLabel text(r.label);
        Widget b = record(words, context, r.word,
                          XtVaCreateManagedWidget(r.name, xmPushButtonWidgetClass, parent, XmNlabelString, text.s,
                                                  nullptr));
        // The callback receives the same context that was attached to the button.
        XtAddCallback(b, XmNactivateCallback, r.activate, context);
        break;
    }
    case Kind::Cascade: {
        const MenuLabel text(r.label);
        // The sub-menu is looked up once, at creation, so its pane must already be in the record.
        record(words, context, r.word,
               XtVaCreateManagedWidget(r.name, xmCascadeButtonWidgetClass, parent, XmNsubMenuId, words[r.submenu],
                                       XmNlabelString, text.s, nullptr));
        break;
    }
    case Kind::Separator:
        record(words, context, r.word, XtVaCreateManagedWidget(r.name, xmSeparatorWidgetClass, parent, nullptr));
        break;
    case Kind::Label: {
        const MenuLabel text(r.label);
        record(words, context, r.word,
               XtVaCreateManagedWidget(r.name, xmLabelWidgetClass, parent, XmNlabelString, text.s, nullptr));
        break;
    }
    }
}

}  // namespace menu_rows
