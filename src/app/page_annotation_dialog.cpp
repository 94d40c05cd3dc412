// The page-annotation dialog's side of the shell (see
// page_annotation_dialog.h): opening and closing through the shell hooks,
// the record read from and shown in the widgets, the menu setters.
#include "app/page_annotation_dialog.h"

#include "app/dialog_runtime.h"
#include "app/page_setting_dialog.h"
#include "app/page_view.h"
#include "app/widget_utils.h"
#include "page/page_annotations.h"
#include "page/page_dialogs.h"

#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <string>

// Moves the page-annotation record to and from the dialog's widgets, and opens, closes and forgets
// the dialog. A control's callback reads the editors into the record, runs its operation, then
// shows the record again, so the record holds the state and the widgets mirror it. The widget
// handles are reached through one shared context pointer, used while the dialog state says it is
// created; otherwise reading and showing do nothing.
ArdenoPageAnnotationContext *UxArdeno_page_annotationContext;

namespace {

// The dialog's widgets once it is built and until it is destroyed.
ArdenoPageAnnotationContext *dialog()
{
    return W_plotstate[ARD_DLG_PAGE_ANNOTATION].created ? UxArdeno_page_annotationContext : nullptr;
}

void history(Widget menu, Widget item)
{
    if (menu && item)
        XtVaSetValues(menu, XmNmenuHistory, item, nullptr);
}

// Sets an editor only when its text differs (so that its cursor stays).
void put(Widget w, const std::string &v)
{
    if (Ard_text_of(w) != v)
        Ard_set_text(w, v);
}

void label(Widget w, const std::string &text)
{
    // XmStringCreateLtoR turns newlines in the text into line separators, so a question of several
    // lines keeps its breaks. The label widget copies the string, which is why it is freed right
    // after.
    XmString s = XmStringCreateLtoR(const_cast<char *>(text.c_str()), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
    XtVaSetValues(w, XmNlabelString, s, nullptr);
    XmStringFree(s);
}

// First opening: the unit captions, the text editor's editing modes.
void first_opening(ArdenoPageAnnotationContext *c)
{
    Plot_set_label(c->label66, "Text height");
    Plot_set_label(c->label72, "Line thickness");
    Plot_set_label(c->label58, "X start");
    Plot_set_label(c->label69, "Y start");
    Plot_set_label(c->label70, "X end");
    Plot_set_label(c->label71, "Y end");
    XtVaSetValues(c->scrolledText5, XmNeditable, True, XmNeditMode, XmMULTI_LINE_EDIT, nullptr);
}

}  // namespace

// Copies the editors as typed, without parsing numbers. The menu choices are not read back from
// the widgets: the colour and line setters below store them when an item is chosen.
void Ard_page_annotation_read()
{
    ArdenoPageAnnotationContext *c = dialog();
    if (!c)
        return;
    PageAnnotationView &v = page_dialogs.annotation;
    v.text = Ard_text_of(c->scrolledText5);
    v.rotation = Ard_text_of(c->text35);
    v.text_height = Ard_text_of(c->text46);
    v.x_start = Ard_text_of(c->text47);
    v.y_start = Ard_text_of(c->text48);
    v.x_end = Ard_text_of(c->text49);
    v.y_end = Ard_text_of(c->text50);
    v.thickness = Ard_text_of(c->text51);
    v.bold = XmToggleButtonGetState(c->toggleButton24) ? 1 : 0;
}

void Ard_page_annotation_show()
{
    ArdenoPageAnnotationContext *c = dialog();
    if (!c)
        return;
    const PageAnnotationView &v = page_dialogs.annotation;
    put(c->scrolledText5, v.text);
    put(c->text35, v.rotation);
    put(c->text46, v.text_height);
    put(c->text47, v.x_start);
    put(c->text48, v.y_start);
    put(c->text49, v.x_end);
    put(c->text50, v.y_end);
    put(c->text51, v.thickness);
    // The last False keeps the toggle from running its value-changed callback, so showing the
    // record cannot start another read and show.
    XmToggleButtonSetState(c->toggleButton24, v.bold ? True : False, False);
    Ard_replace_label(&over_label55, v.counter.c_str());
    XtVaSetValues(c->label55, XmNlabelString, over_label55, nullptr);
    label(c->label222, v.confirm_label.empty() ? " " : v.confirm_label);
    Plot_widget_pageannoline(c->menu12, v.type_menu);
    Plot_widget_pageannocolor(c->menu15, v.colour_menu);
    Plot_widget_pageanno_typesolid(c->menu13, v.line_menu);
    // The groups are switched one by one because the X and Y start editors belong to neither: they
    // stay as they are whatever the annotation's type.
    for (Widget w : {c->text35, c->bulletinBoard33, c->text46})
        Ard_map_window(w, v.text_editors_shown);
    for (Widget w : {c->menu13, c->text51, c->text49, c->text50})
        Ard_map_window(w, v.line_editors_shown);
    // The ordinary controls and the confirmation group swap places: while a question is shown,
    // Add, Delete, Close and the arrows are hidden, leaving its own buttons to answer it.
    for (Widget w : {c->pushButton29, c->pushButton36, c->pushButton106, c->bulletinBoard49, c->bulletinBoard3,
                     c->arrowButton1, c->arrowButton2})
        Ard_map_window(w, !v.confirm_shown);
    Ard_map_window(c->bulletinBoard50, v.confirm_shown);
}

// Codes count from 1 and menu items from 0: code 13 stores colour_menu 12, the last entry of the
// colour array. The operation gets the code even when it is out of range, but the menu choice then
// stays unchanged.
void Ard_page_annotation_colour(int code)
{
    Plot_colorpage(code);
    if (code >= 1 && code <= 13)
        page_dialogs.annotation.colour_menu = code - 1;
}

// Same shift as for colours: code 8 stores line_menu 7, the highest index the line menu setter
// accepts.
void Ard_page_annotation_line(int code)
{
    Plot_typepage(code);
    if (code >= 1 && code <= 8)
        page_dialogs.annotation.line_menu = code - 1;
}

void Ard_page_annotation_destroyed()
{
    Ard_dialog_destroyed(ARD_DLG_PAGE_ANNOTATION);
    W_plotstate[ARD_DLG_PAGE_ANNOTATION].interface = nullptr;
    UxArdeno_page_annotationContext = nullptr;
    // Runs after the context pointer is cleared, so a read or show reached from here finds no
    // dialog and leaves the destroyed widgets alone.
    Plot_destroypageanno();
}

void Ard_page_annotation_window(int show)
{
    DialogState &d = W_plotstate[ARD_DLG_PAGE_ANNOTATION];
    if (!show) {
        if (d.shown)
            Ard_dialog_close(ARD_DLG_PAGE_ANNOTATION);
        return;
    }
    // Taken before the dialog is opened, since opening builds it and the flag would no longer tell
    // a first opening from a later one. A dialog built again after being destroyed needs its
    // captions set again.
    const bool first = d.created == 0;
    // The page view it draws on opens with it, or is shown already: it
    // stands beside it either way.
    if (!Ard_dialog_shown(ARD_DLG_PAGE_VIEW))
        Set_page_view();
    else
        Ard_join_action(GetTrueToplevel(W_plotstate[ARD_DLG_PAGE_VIEW].interface));
    Ard_dialog_open(ARD_DLG_PAGE_ANNOTATION, create_Ardeno_page_annotation);
    if (first)
        first_opening(UxArdeno_page_annotationContext);
}

void Plot_widget_pageanno_typesolid(Widget menu, int style)
{
    // The item comes from the current dialog's context while the menu is the caller's, so both
    // must belong to the same dialog. The range test guards the eight-entry array.
    if (ArdenoPageAnnotationContext *c = dialog(); c && style >= 0 && style <= 7)
        history(menu, c->line[style]);
}

void Plot_widget_pageannocolor(Widget menu, int colour)
{
    if (ArdenoPageAnnotationContext *c = dialog(); c && colour >= 0 && colour <= 12)
        history(menu, c->colour[colour]);
}

void Plot_widget_pageannoline(Widget menu, int type)
{
    if (ArdenoPageAnnotationContext *c = dialog(); c && type >= 0 && type <= 3)
        history(menu, c->type[type]);
}
