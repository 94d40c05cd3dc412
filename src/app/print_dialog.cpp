// Opening, closing and the handlers of the print dialog.
#include "app/print_dialog.h"

#include "app/dialog_runtime.h"
#include "app/page_setting_dialog.h"
#include "app/plot_window.h"
#include "app/read_dialog.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "base/message.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/windows.h"
#include "page/page_base.h"
#include "print/paper.h"
#include "print/print_dialog_logic.h"
#include "print/print_mode.h"
#include "print/print_pipeline.h"

#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <string>

// Opens the print dialog, keeps its controls in step with the printing globals and starts the job.
// Plot_print builds or reuses the dialog and presets it; Plot_mode_print and Plot_printpagesetting
// then show the controls that suit the output mode and the page toggle. Small toggle handlers copy
// a button's state into its setting, and Plot_start_print_dialog gathers the fields into a
// PrintRequest. The paper module reaches the widgets through a callback table that depends on
// print_dialog.
ArdenoPrintContext *UxArdeno_printContext;

namespace {

// The dialog last created: the paper controls work on it.
ArdenoPrintContext *print_dialog;

// Only the mapping changes: a hidden control stays managed and keeps its place in the layout. A
// null widget is skipped.
void map(Widget w, bool on)
{
    if (w)
        XtSetMappedWhenManaged(w, on ? True : False);
}

bool toggle(Widget w) { return XmToggleButtonGetState(w) == True; }
// The last False suppresses the value-changed callbacks, so presetting a button does not run its
// handler; a caller that needs the effect must call the handler itself.
void set_toggle(Widget w, bool on) { XmToggleButtonSetState(w, on ? True : False, False); }

void show_single_plot(const ArdenoPrintContext *c, bool on)
{
    map(c->text13, on);
    map(c->label20, on);
    map(c->text14, on);
    map(c->label21, on);
    map(c->toggleButton19, on);
    map(c->toggleButton35, on);
}

void set_option(Widget menu, Widget item)
{
    // Changes the item the option menu displays without activating that item's callback.
    if (menu && item)
        XtVaSetValues(menu, XmNmenuHistory, item, nullptr);
}

// The paper controls the paper module reads and sets.
const PrintPaperControls kPaperControls = {
    [](bool shown) {
        // The table is constant while dialogs come and go, so each callback looks at print_dialog
        // when called; with none, setters do nothing and getters return an empty string.
        if (ArdenoPrintContext *c = print_dialog)
            for (Widget w : {c->label107, c->label108, c->label114, c->text70, c->text71})
                map(w, shown);
    },
    [](const std::string &width, const std::string &height) {
        if (ArdenoPrintContext *c = print_dialog) {
            Ard_set_text(c->text70, width);
            Ard_set_text(c->text71, height);
        }
    },
    [] { return print_dialog ? Ard_text_of(print_dialog->text70) : std::string(); },
    [] { return print_dialog ? Ard_text_of(print_dialog->text71) : std::string(); },
    [](const std::string &text) {
        if (print_dialog)
            Ard_set_text(print_dialog->text14, text);
    },
    [] { return print_dialog ? Ard_text_of(print_dialog->text14) : std::string(); },
    [](int type) {
        if (ArdenoPrintContext *c = print_dialog) {
            // The order follows the paper type number, not the widget names: type 3 selects
            // menu3_p1_b6. A type outside 0 to 5 leaves the menu as it is.
            Widget items[6] = {c->menu3_p1_b4, c->menu3_p2_b5, c->menu3_p1_b5,
                               c->menu3_p1_b6, c->menu3_p2_b4, c->menu3_p2_b6};
            if (type >= 0 && type < 6)
                set_option(c->menu11, items[type]);
        }
    },
};

}  // namespace

const PrintPaperControls *Ard_print_paper_controls()
{
    return print_dialog ? &kPaperControls : nullptr;
}

void Plot_print(_WidgetRec *drawing_area)
{
    Ard_make_current(drawing_area);
    // An empty window still gets the dialog when a page is current, since that page can be printed
    // instead.
    if (nothing_to_draw(windownum) && currentPageA < 0) {
        Plot_message("Nothing to print: this window has nothing drawn and no page is current");
        return;
    }
    // Both states are read before Ard_dialog_open, because opening creates the interface and would
    // hide whether this was the first time.
    const bool first = W_plotstate[ARD_DLG_PRINT].created == 0;
    const bool build = W_plotstate[ARD_DLG_PRINT].interface == nullptr;
    Ard_dialog_open(ARD_DLG_PRINT, create_Ardeno_print);
    ArdenoPrintContext *c = UxArdeno_printContext;
    if (!c)
        return;
    // Set before the paper calls below; while it is null, Ard_print_paper_controls offers no
    // controls.
    print_dialog = c;
    if (build) {
        Plot_set_label(c->label21, "Plot size");
        Set_Plot_size();
    }
    // Refreshed at every opening, replacing an edited name, whereas the settings below are preset
    // only the first time.
    Ard_set_text(c->text16, Ard_print_proposed_file(PLOT_MODE_PRINT));
    if (first) {
        Plot_change_widget_papersize(PAPER.type);
        const char *remembered[3] = {post_bwstr, post_grstr, post_costr};
        for (int type = 0; type < 3; ++type)
            if (post_sw[type]) {
                Plot_widget_print_type(c->menu3, type);
                Ard_set_text(c->text15, remembered[type]);
            }
        set_toggle(c->toggleButton21, GRWIN->smooth_line != 0);
        set_toggle(c->toggleButton22, ROTATE != 0);
        set_toggle(c->toggleButton35, SQUARE != 0);
        // Inverted: the button is on when the logo is off. Plot_QUICKLOGO applies the same
        // inversion when writing back.
        set_toggle(c->toggleButton19, Main_Logo.on == 0);
        PRINT_FROM_PAGESET = 0;
        map(c->toggleButton22, true);
        // Opened beside the page-setting dialog or the page view, it prints
        // the page.
        if (Ard_dialog_shown(ARD_DLG_PAGE_SETTING) || Ard_dialog_shown(ARD_DLG_PAGE_VIEW)) {
            set_toggle(c->toggleButton27, true);
            // Called by hand because set_toggle runs no callback.
            Plot_printpagesetting();
        }
    }
    // Comes after the presets because it reads toggleButton27 to decide which controls are shown.
    Plot_mode_print(PLOT_MODE_PRINT);
    Plot_widget_print_send(PLOT_MODE_PRINT);
}

void Plot_mode_print(int mode)
{
    PLOT_MODE_PRINT = mode;
    ArdenoPrintContext *c = UxArdeno_printContext;
    if (!c)
        return;
    PRINT_FROM_PAGESET = toggle(c->toggleButton27) ? 1 : 0;
    PrintVisibility v;
    // When no visibility is given for the mode, the controls stay as they were, though
    // PLOT_MODE_PRINT already holds the new mode.
    if (!Ard_print_visibility(mode, PRINT_FROM_PAGESET != 0, &v))
        return;
    map(c->label23, v.file);
    map(c->text16, v.file);
    map(c->label22, v.spooler);
    map(c->text15, v.spooler);
    map(c->menu11, v.paper);
    show_single_plot(c, v.single_plot);
}

void Plot_printpagesetting()
{
    ArdenoPrintContext *c = UxArdeno_printContext;
    if (!c)
        return;
    // The answer is a set of changes; a control group whose touched flag is false keeps its
    // present state.
    const PageToggle t = Ard_print_page_toggle(toggle(c->toggleButton27), currentPageA >= 0, PLOT_MODE_PRINT);
    if (!t.changed)
        return;
    if (t.toggle_off)
        set_toggle(c->toggleButton27, false);
    if (t.landscape_touched) {
        map(c->toggleButton22, t.landscape_shown);
        // Reloaded from ROTATE when the button is shown, so it displays the setting in force.
        if (t.landscape_shown)
            set_toggle(c->toggleButton22, ROTATE != 0);
    }
    if (t.single_touched)
        show_single_plot(c, t.single_shown);
}

void Plot_printstyle(int position)
{
    const char *command = Ard_print_type_select(position);
    // Without a command for the position, the text in the spooler field is kept.
    if (ArdenoPrintContext *c = UxArdeno_printContext; c && command)
        Ard_set_text(c->text15, command);
}

void Plot_widget_print_type(_WidgetRec *option_menu, int type)
{
    ArdenoPrintContext *c = UxArdeno_printContext;
    if (!c || type < 0 || type > 2)
        return;
    // Indexed by the same type number as the remembered commands in Plot_print.
    Widget items[3] = {c->menu3_p1_b1, c->menu3_p1_b2, c->menu3_p1_b3};
    set_option(option_menu, items[type]);
}

void Plot_widget_print_send(int mode)
{
    ArdenoPrintContext *c = UxArdeno_printContext;
    if (!c || mode < 0 || mode > 3)
        return;
    Widget items[4] = {c->menu3_p1_b7, c->menu3_p2_b1, c->menu3_p1_b8, c->menu3_p1_b9};
    set_option(c->menu18, items[mode]);
}

void Plot_SQUARE()
{
    if (ArdenoPrintContext *c = UxArdeno_printContext)
        SQUARE = toggle(c->toggleButton35) ? 1 : 0;
}

void Plot_rotate()
{
    if (ArdenoPrintContext *c = UxArdeno_printContext)
        ROTATE = toggle(c->toggleButton22) ? 1 : 0;
}

void Plot_miterjoin()
{
    // Written to the window record current at the click, unlike SQUARE and ROTATE, which are not
    // kept per window.
    if (ArdenoPrintContext *c = UxArdeno_printContext)
        GRWIN->smooth_line = toggle(c->toggleButton21) ? 1 : 0;
}

void Plot_QUICKLOGO()
{
    if (ArdenoPrintContext *c = UxArdeno_printContext)
        Main_Logo.on = toggle(c->toggleButton19) ? 0 : 1;
}

void Plot_printexit() { Ard_dialog_close(ARD_DLG_PRINT); }

void Plot_Print_destroy()
{
    // Cleared so that the paper callbacks no longer reach widgets of the destroyed dialog.
    print_dialog = nullptr;
    Ard_dialog_destroyed(ARD_DLG_PRINT);
}

void Plot_start_print_dialog()
{
    ArdenoPrintContext *c = UxArdeno_printContext;
    if (!c)
        return;
    PrintRequest request;
    request.copies = Ard_text_of(c->text13);
    request.size = Ard_text_of(c->text14);
    request.file = Ard_text_of(c->text16);
    request.spooler = Ard_text_of(c->text15);
    request.square = toggle(c->toggleButton35);
    request.apply = c->pushButton25;
    // Copied before the job starts: the test at the end concerns the mode the job was started
    // with, while Plot_mode_print there takes PLOT_MODE_PRINT as it stands afterwards.
    const int mode = PLOT_MODE_PRINT;
    const PrintOutcome out = Plot_start_print(request);
    // An empty result leaves the typed file name in the field.
    if (!out.file.empty())
        Ard_set_text(c->text16, out.file);
    Ard_read_list_refresh();
    if (mode == 3) {
        Plot_mode_print(PLOT_MODE_PRINT);
        Plot_widget_print_send(0);
    }
}
