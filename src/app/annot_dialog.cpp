// The widget side of the plot annotation dialog: its editors and toggles go
// to the annotation editor as AnnotFields, and what it answers is shown:
// the fields, the counter line (kept in over_label52), the menus from the
// editor's program-wide indices (set without their callbacks), the panels
// of the current type, and the XOR highlight of the shown annotation.
#include "app/annot_dialog.h"

#include "annotate/annot_edit.h"
#include "app/dialog_runtime.h"
#include "app/plot_window.h"
#include "app/pointer_hover.h"
#include "app/pointer_select.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/windows.h"

#include <Xm/Label.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <string>

// Carries the annotation dialog's texts and toggles to the editing functions and puts their answer
// back on screen. The editing handlers share one path: get the dialog only if it is shown, remove
// the highlight, read the widgets into an AnnotFields, let the editor change it, and pass it to
// show(), which writes it back and refreshes the window. Menu choices are kept in program-wide
// indices such as plot_typeanno, from which the menus are set again after browsing. The highlight
// is drawn by XOR, so each drawing has to be undone by exactly one more on the same window.
ArdenoPlotAnnotationContext *UxArdeno_plot_annotationContext;

namespace {

constexpr int kPlotSettingDialog = 6;   // popped down when an annotation is clicked
constexpr int kTypeAxis = 5;            // plot_typeanno of an extra axis
constexpr int kMouseDefined = 2;        // plot_axispos of an axis placed with the pointer
constexpr int kUserFormula = 2;         // dolog of a user formula

// The one annotation dialog, from its creation to its destruction.
ArdenoPlotAnnotationContext *dialog;

// The window the highlight is drawn on, and its rectangle (-1: none).
int lit_window = -1;
// A copy of annoEcho from the moment of drawing: the erasing pass must repeat the very same
// rectangle, even if annoEcho has changed since.
AnnoHighlight lit;

// Testing `dialog` alone would not do, because Plot_plotannoexit closes the dialog without
// clearing the pointer.
ArdenoPlotAnnotationContext *shown() { return Ard_dialog_shown(ARD_DLG_ANNOT) ? dialog : nullptr; }

bool state(Widget w) { return XmToggleButtonGetState(w) == True; }
// The last False keeps the toggle's value-changed callbacks from running, so filling in the fields
// does not set off the handlers.
void set_state(Widget w, bool on) { XmToggleButtonSetState(w, on ? True : False, False); }
// An unmapped widget stays managed and keeps its place in the layout; it is only invisible.
void map(Widget w, bool on) { XtSetMappedWhenManaged(w, on ? True : False); }

void history(Widget menu, Widget item)
{
    if (menu && item)
        XtVaSetValues(menu, XmNmenuHistory, item, nullptr);
}

AnnotFields read(const ArdenoPlotAnnotationContext *c)
{
    AnnotFields f;
    f.text = Ard_text_of(c->scrolledText4);
    f.rotation = Ard_text_of(c->text77);
    f.height = Ard_text_of(c->text76);
    f.bold = state(c->toggleButton38);
    f.mark_size = Ard_text_of(c->text45);
    f.thickness = Ard_text_of(c->text43);
    f.keep_x = state(c->toggleButton2);
    f.keep_y = state(c->toggleButton6);
    f.mini = Ard_text_of(c->text102);
    f.maxi = Ard_text_of(c->text103);
    f.reference = Ard_text_of(c->text108);
    f.tick_step = Ard_text_of(c->text105);
    f.label_step = Ard_text_of(c->text104);
    f.no_label = state(c->toggleButton57);
    f.format = Ard_text_of(c->text106);
    f.formula = Ard_text_of(c->text116);
    f.label_rotation = Ard_text_of(c->text21);
    f.label_height = Ard_text_of(c->text110);
    f.title_height = Ard_text_of(c->text109);
    f.free_list = Ard_text_of(c->scrolledText21);
    f.title = Ard_text_of(c->text107);
    f.axis_thickness = Ard_text_of(c->text111);
    f.up_right = state(c->toggleButton58);
    f.free_labels = state(c->toggleButton29);
    return f;
}

void set_text(Widget w, const std::string &v)
{
    if (Ard_text_of(w) != v)
        Ard_set_text(w, v);
}

// keep_x and keep_y are read but not written back, so those two toggles stay as the user set them
// whatever the editor answers.
void write(ArdenoPlotAnnotationContext *c, const AnnotFields &f)
{
    set_text(c->scrolledText4, f.text);
    set_text(c->text77, f.rotation);
    set_text(c->text76, f.height);
    set_state(c->toggleButton38, f.bold);
    set_text(c->text45, f.mark_size);
    set_text(c->text43, f.thickness);
    set_text(c->text102, f.mini);
    set_text(c->text103, f.maxi);
    set_text(c->text108, f.reference);
    set_text(c->text105, f.tick_step);
    set_text(c->text104, f.label_step);
    set_state(c->toggleButton57, f.no_label);
    set_text(c->text106, f.format);
    set_text(c->text116, f.formula);
    set_text(c->text21, f.label_rotation);
    set_text(c->text110, f.label_height);
    set_text(c->text109, f.title_height);
    set_text(c->scrolledText21, f.free_list);
    set_text(c->text107, f.title);
    set_text(c->text111, f.axis_thickness);
    set_state(c->toggleButton58, f.up_right);
    set_state(c->toggleButton29, f.free_labels);
}

void set_counter(ArdenoPlotAnnotationContext *c, const std::string &text)
{
    // An answer without a counter leaves the line shown before in place.
    if (text.empty())
        return;
    Ard_replace_label(&over_label52, text.c_str());
    XtVaSetValues(c->label52, XmNlabelString, over_label52, nullptr);
}

// The controls that follow the axis position and the "Free labels" state.
void show_axis_controls(ArdenoPlotAnnotationContext *c)
{
    const bool mouse = plot_axispos == kMouseDefined;
    map(c->label178, mouse);
    map(c->toggleButton58, mouse);
    // Read from the widget and not from an AnnotFields, so write() has to run first; show() and
    // Plot_annot_free_labels keep that order.
    const bool free = state(c->toggleButton29);
    map(c->bulletinBoard14, free);
    map(c->bulletinBoard41, !free);
}

// The panels of type index `type` (0 text .. 5 extra axis).
void show_panels(ArdenoPlotAnnotationContext *c, int type)
{
    const bool axis = type == kTypeAxis;
    map(c->bulletinBoard40, axis);
    map(c->bulletinBoard19, !axis);
    map(c->bulletinBoard32, type == 0);
    map(c->text77, type == 0);
    map(c->text76, type == 0);
    map(c->menu8, type == 1);
    map(c->text45, type == 1);
    const bool lines = type >= 2 && type <= 4;
    map(c->menu7, lines);
    map(c->text43, lines);
    // For an axis this menu appears only with the mouse-defined position: type 5 with plot_axispos
    // 0 hides it, while type 0 shows it at any position.
    map(c->menu52, !axis || plot_axispos == kMouseDefined);
    show_axis_controls(c);
}

// The menus from the editor's indices.
void show_menus(ArdenoPlotAnnotationContext *c)
{
    Plot_widget_anno_type(c->menu10, plot_typeanno);
    Plot_widget_anno_color(c->menu9, plot_typecolor);
    // Both colour menus follow one index but differ in length: an index of 7 moves menu9 and
    // leaves menu19 unchanged, since that one accepts 0 to 4.
    Plot_widget_anno_color2(c->menu19, plot_typecolor);
    Plot_widget_anno_typesolid(c->menu7, plot_typeline);
    Plot_widget_anno_mark(c->menu8, plot_typesymb);
    Plot_widget_relative(plot_relative);
    Plot_widget_plot_axispos(c->menu17, plot_axispos);
    Plot_widget_axis(c->menu24, dolog);
}

void light()
{
    if (!Plot_annolight() || !echoGC || !Ard_valid_window(windownum) || !xplot_windows[windownum])
        return;
    lit_window = windownum;
    lit = annoEcho;
    xfillrectangles(lit_window, echoGC, lit.left, lit.top, lit.right, lit.bottom, lit.angle);
    annoexist = 1;
}

// Shows an answer of the editor. After browsing (`browsed`) the panels,
// menus and highlight follow the slot shown; a cleared window is drawn
// again at its next expose, so the highlight is lit only on a window that
// is not.
void show(ArdenoPlotAnnotationContext *c, const AnnotFields &f, const AnnotView &v, bool browsed)
{
    write(c, f);
    set_counter(c, v.counter);
    // Has to come before the refresh: once the window is drawn afresh the old rectangle is gone,
    // and another XOR would paint it instead of removing it. When the handler has already erased
    // it, lit_window is -1 and nothing is drawn.
    Plot_announlight();
    Ard_refresh_window(v.refresh);
    if (!browsed)
        return;
    show_menus(c);
    show_panels(c, plot_typeanno);
    if (plot_typeanno == kTypeAxis)
        map(c->text116, dolog == kUserFormula);
    if (v.refresh == Refresh::Nothing || v.refresh == Refresh::Redraw)
        light();
}

}  // namespace

// Drawing the remembered rectangle a second time with the XOR context restores the pixels. If the
// window no longer exists, the highlight is just forgotten, and a repeated call draws nothing.
void Plot_announlight()
{
    if (lit_window >= 0 && annoexist && echoGC && Ard_valid_window(lit_window) && xplot_windows[lit_window])
        xfillrectangles(lit_window, echoGC, lit.left, lit.top, lit.right, lit.bottom, lit.angle);
    lit_window = -1;
    annoexist = 0;
}

void Plot_annot(int flag, _WidgetRec *drawing_area)
{
    if (drawing_area)
        Ard_make_current(drawing_area);
    if (flag == 1 && Ard_dialog_shown(kPlotSettingDialog))
        Ard_dialog_close(kPlotSettingDialog);
    Plot_announlight();
    Ard_dialog_open(ARD_DLG_ANNOT, create_Ardeno_plot_annotation);
    // Set before show(), because the Plot_widget functions do nothing while `dialog` is null and
    // the menus would not follow the slot.
    dialog = UxArdeno_plot_annotationContext;
    AnnotFields f = read(dialog);
    const AnnotView v = Plot_annot_open(f, flag);
    show(dialog, f, v, true);
}

void Plot_plotannoexit()
{
    Plot_announlight();
    Ard_dialog_close(ARD_DLG_ANNOT);
}

void Plot_destroyplotanno()
{
    Plot_announlight();
    // Both pointers are cleared, so shown() and the menu setters find null instead of a destroyed
    // dialog.
    dialog = nullptr;
    UxArdeno_plot_annotationContext = nullptr;
    Ard_dialog_destroyed(ARD_DLG_ANNOT);
}

void Plot_annot_add()
{
    if (ArdenoPlotAnnotationContext *c = shown()) {
        Plot_announlight();
        AnnotFields f = read(c);
        // show() takes f by reference and the editor call finishes before its body starts, so the
        // fields written back are those the editor left in f.
        show(c, f, Plot_annotapply(f), false);
    }
}

void Plot_annot_replace()
{
    if (ArdenoPlotAnnotationContext *c = shown()) {
        Plot_announlight();
        AnnotFields f = read(c);
        show(c, f, Plot_annotreplace(f), false);
    }
}

void Plot_annot_delete()
{
    if (ArdenoPlotAnnotationContext *c = shown()) {
        Plot_announlight();
        AnnotFields f = read(c);
        const AnnotView v = Plot_annotclear(f);
        // A counter text in the answer is treated like browsing, so the menus, panels and
        // highlight follow the slot now shown; without one only the fields and the window are
        // updated.
        show(c, f, v, !v.counter.empty());
    }
}

void Plot_annot_restyle()
{
    if (ArdenoPlotAnnotationContext *c = shown()) {
        Plot_announlight();
        AnnotFields f = read(c);
        show(c, f, Plot_annotredraw(f), false);
    }
}

void Plot_annot_browse(int direction)
{
    if (ArdenoPlotAnnotationContext *c = shown()) {
        Plot_announlight();
        AnnotFields f = read(c);
        show(c, f, Plot_annotshownext(f, direction), true);
    }
}

void Plot_annoType(int code)
{
    ArdenoPlotAnnotationContext *c = shown();
    if (!c || code < 1 || code > 6)
        return;
    // Menu codes count from 1 and type indices from 0, so code 6 becomes 5, the extra axis.
    plot_typeanno = code - 1;
    show_panels(c, plot_typeanno);
    // The formula field waits for a scale kind.
    if (plot_typeanno == kTypeAxis)
        map(c->text116, false);
}

// These setters only store the choice, turning a code such as 3 into index 2; Plot_relative stores
// its mode unchanged.
void Plot_typeanno(int code) { plot_typeline = code - 1; }
void Plot_symbanno(int code) { plot_typesymb = code - 1; }
void Plot_coloranno(int code) { plot_typecolor = code - 1; }
void Plot_relative(int mode) { plot_relative = mode; }

void Plot_annot_scale(int kind)
{
    ArdenoPlotAnnotationContext *c = shown();
    if (!c)
        return;
    AnnotFields f = read(c);
    const bool formula = Plot_annotlinear(f, kind);
    // Only the formula goes back to the dialog; the other fields keep what the user typed.
    set_text(c->text116, f.formula);
    map(c->text116, formula);
}

void Plot_annot_position(int code)
{
    ArdenoPlotAnnotationContext *c = shown();
    if (!c || code < 1 || code > 5)
        return;
    Plot_axis_position(code);
    // The same condition as in show_panels; the two must agree, or the menu would change when the
    // panels are next shown.
    map(c->menu52, plot_typeanno != kTypeAxis || plot_axispos == kMouseDefined);
    show_axis_controls(c);
}

void Plot_annotcleartext()
{
    if (ArdenoPlotAnnotationContext *c = shown())
        Ard_set_text(c->scrolledText4, "");
}

// Nothing to do on a change: read() picks up the bold toggle when the next action runs.
void Plot_plotannobold() {}

void Plot_annot_free_labels()
{
    ArdenoPlotAnnotationContext *c = shown();
    if (!c)
        return;
    AnnotFields f = read(c);
    // The toggle has already changed when this runs, so f.free_labels is its new state.
    Free_labels_text(f, f.free_labels);
    write(c, f);
    show_axis_controls(c);
}

void Plot_widget_anno_type(_WidgetRec *menu, int index)
{
    if (dialog && index >= 0 && index <= 5)
        history(menu, dialog->type[index]);
}

void Plot_widget_anno_color(_WidgetRec *menu, int index)
{
    if (dialog && index >= 0 && index <= 12)
        history(menu, dialog->colour[index]);
}

void Plot_widget_anno_color2(_WidgetRec *menu, int index)
{
    if (dialog && index >= 0 && index <= 4)
        history(menu, dialog->axis_colour[index]);
}

void Plot_widget_anno_typesolid(_WidgetRec *menu, int index)
{
    if (dialog && index >= 0 && index <= 7)
        history(menu, dialog->line[index]);
}

void Plot_widget_anno_mark(_WidgetRec *menu, int index)
{
    if (!dialog || index < 0 || index > 14)
        return;
    // Two arrays serve one index range: 0 to 9 come from `mark`, 10 to 14 from `filled`, so index
    // 12 selects filled[2].
    history(menu, index < 10 ? dialog->mark[index] : dialog->filled[index - 10]);
}

void Plot_widget_plot_axispos(_WidgetRec *menu, int code)
{
    // plot_axispos -> item: right, top, mouse defined, left, bottom.
    constexpr int kItem[5] = {0, 1, 4, 2, 3};
    // The range test guards the kItem lookup as well; code 2, mouse defined, selects position[4].
    if (dialog && code >= 0 && code <= 4)
        history(menu, dialog->position[kItem[code]]);
}

void Plot_widget_axis(_WidgetRec *menu, int kind)
{
    // dolog -> item: linear, logarithmics, user formula, time, degrees.
    constexpr int kItem[5] = {0, 1, 4, 2, 3};
    // The items are ordered differently from dolog: kind 2, the user formula, selects scale[4],
    // and kind 3, time, selects scale[2].
    if (dialog && kind >= 0 && kind <= 4)
        history(menu, dialog->scale[kItem[kind]]);
}

void Plot_widget_relative(int mode)
{
    // Any mode other than 1 selects item 0, so no range test is needed.
    if (dialog)
        history(dialog->menu52, dialog->relative[mode == 1 ? 1 : 0]);
}
