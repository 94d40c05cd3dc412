// The colour-scale editors' dialogs (see colour_scale_editors.h).
#include "app/colour_scale_editors.h"

#include "app/dialog_runtime.h"
#include "app/plot_window.h"
#include "app/widget_utils.h"
#include "draw/graph.h"
#include "draw/screen.h"
#include "surface/color_scale_editor.h"

#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

// Both dialogs run through one set of functions, and an Editor record supplies what differs
// between them. Opening makes the window current, builds or shows the dialog, marks the field
// record shown and runs the logic's init and show entries. Data then moves in two directions:
// write_fields copies the record into the widgets when Ard_scale_editor_show is called, and
// read_fields copies the widgets back before an Apply or Redraw entry runs.
ArdenoColorScaleEditContext *UxArdeno_color_scale_editContext;
ArdenoColorScaleLabelContext *UxArdeno_color_scale_labelContext;

namespace {

// What differs between the two dialogs: state index, widget positions,
// field record and the logic's entries.
struct Editor {
    int index;
    // A function rather than a stored pointer, because the context is null until the dialog has
    // been built; callers ask again on each use and test the result.
    Widget *(*widgets)();
    int list, height, format, side, no_ticks, menu;
    ColourScaleEditor &fields;
    int (*init)();
    void (*show)();
    // A pointer to member, so the settings come from whichever window is current when it is
    // applied to GRWIN.
    ColourScaleLabels GraphWindow::*labels;
    Widget (*create)();
};

Widget *box_widgets()
{
    return UxArdeno_color_scale_editContext ? UxArdeno_color_scale_editContext->w : nullptr;
}
Widget *bar_widgets()
{
    return UxArdeno_color_scale_labelContext ? UxArdeno_color_scale_labelContext->w : nullptr;
}

const Editor &box()
{
    // The values are positional and must follow the member order of Editor. The six widget
    // positions are all plain ints, so a swapped pair would still compile and address the wrong
    // widgets.
    static const Editor e{ARD_DLG_SCALE_EDIT, box_widgets,       CSE_LIST,
                          CSE_HEIGHT,         CSE_FORMAT,        CSE_SIDE,
                          CSE_NO_TICKS,       CSE_COLOUR_MENU,   box_editor,
                          color_labbox_init,  draw_labelbox_panel, &GraphWindow::box_labels,
                          create_Ardeno_color_scale_edit};
    return e;
}
const Editor &bar()
{
    static const Editor e{ARD_DLG_SCALE_LABEL, bar_widgets,       CSL_LIST,
                          CSL_HEIGHT,          CSL_FORMAT,        CSL_SIDE,
                          CSL_NO_TICKS,        CSL_COLOUR_MENU,   bar_editor,
                          color_lab_init,      draw_labels_panel, &GraphWindow::bar_labels,
                          create_Ardeno_color_scale_label};
    return e;
}

bool on_screen(const Editor &e) { return display && Ard_dialog_shown(e.index) && e.widgets(); }

// Without widgets or a display the record keeps its values, and the logic then works on those.
void read_fields(const Editor &e)
{
    Widget *w = e.widgets();
    if (!w || !display)
        return;
    ColourScaleEditor &f = e.fields;
    f.list = Ard_text_of(w[e.list]);
    f.height = Ard_text_of(w[e.height]);
    f.format = Ard_text_of(w[e.format]);
    f.up_left = XmToggleButtonGetState(w[e.side]);
    f.no_ticks = XmToggleButtonGetState(w[e.no_ticks]);
}

void write_fields(const Editor &e)
{
    if (!on_screen(e))
        return;
    Widget *w = e.widgets();
    const ColourScaleEditor &f = e.fields;
    Ard_set_text(w[e.list], f.list);
    Ard_set_text(w[e.height], f.height);
    Ard_set_text(w[e.format], f.format);
    // The final False suppresses the value-changed callbacks, so filling the dialog does not look
    // like a user's click.
    XmToggleButtonSetState(w[e.side], f.up_left ? True : False, False);
    XmToggleButtonSetState(w[e.no_ticks], f.no_ticks ? True : False, False);
}

// The item of the colour menu that stores `colour` (code - 1), or -1.
int colour_item(int colour)
{
    // Stored 16 matches code 17 at item 3 (White), and stored 3 matches code 4 at item 4 (Black).
    // Stored 13 to 15 match no code and give -1.
    for (int i = 0; i < 14; ++i)
        if (kScaleColourCodes[i] - 1 == colour)
            return i;
    return -1;
}

void set_colour_menu(const Editor &e, int colour)
{
    Widget *w = e.widgets();
    const int i = colour_item(colour);
    if (!w || !display || i < 0)
        return;
    // The CSE_ constant serves both dialogs because the colour items start at position 11 in each;
    // moving them in one dialog would break this.
    XtVaSetValues(w[e.menu], XmNmenuHistory, w[CSE_FIRST_COLOUR + i], nullptr);
}

void open(const Editor &e)
{
    if (!Ard_valid_window(windownum))
        return;
    // Taken before Ard_dialog_open so that it describes the state before this opening; the
    // one-time widget set-up below depends on it.
    const bool first = !W_plotstate[e.index].created;
    if (display) {
        Ard_dialog_open(e.index, e.create);
        if (first) {
            Widget *w = e.widgets();
            XtVaSetValues(w[e.list], XmNeditable, True, XmNeditMode, XmMULTI_LINE_EDIT, XmNscrollVertical, True,
                          XmNscrollHorizontal, False, XmNwordWrap, True, XmNautoShowCursorPosition, True, nullptr);
            set_colour_menu(e, (GRWIN->*e.labels).color_label);
        }
    }
    // Done with or without a display, so the logic entries below also run when no widgets exist.
    e.fields.shown = true;
    Ard_scale_editor_format(e.index == ARD_DLG_SCALE_EDIT);
    e.init();
    e.show();
}

// Only the shown mark is dropped here; the texts and toggles stay in the field record.
void close(const Editor &e)
{
    Ard_dialog_close(e.index);
    e.fields.shown = false;
}

void destroyed(const Editor &e)
{
    Ard_dialog_destroyed(e.index);
    e.fields.shown = false;
}

}  // namespace

void Plot_creaColorScaleBox(Widget drawing_area)
{
    Ard_make_current(drawing_area);
    open(box());
}

void color_scale_labelR(Widget drawing_area)
{
    // Must come first, since color_scale_label takes no window and opens on the current one.
    Ard_make_current(drawing_area);
    color_scale_label();
}

void color_scale_label() { open(bar()); }

void Set_colorflagmenu51(int colour) { set_colour_menu(box(), colour); }
void Set_colorflagmenu48(int colour) { set_colour_menu(bar(), colour); }

void Ard_colled_apply()
{
    read_fields(box());
    Plot_applycolled();
}
void Ard_colled_redraw()
{
    read_fields(box());
    Plot_applycolledrep();
}
void Plot_quitcolled() { close(box()); }
void Plot_compcolleddestroy() { destroyed(box()); }

void Ard_collab_apply()
{
    read_fields(bar());
    Plot_applycollab();
}
void Ard_collab_redraw()
{
    read_fields(bar());
    Plot_applycollabrep();
}
void Plot_quitcollab() { close(bar()); }
void Plot_compcollabdestroy() { destroyed(bar()); }

void Ard_scale_editor_show(int box_editor_shown) { write_fields(box_editor_shown ? box() : bar()); }
