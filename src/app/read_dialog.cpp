// The read dialog: its opening, layout and handlers (see the header).
#include "app/read_dialog.h"

#include "app/analysis_dialogs.h"
#include "app/axis_dialog.h"
#include "app/colour_setup.h"
#include "app/column_filter_dialog.h"
#include "app/compute_surface_dialog.h"
#include "app/dialog_runtime.h"
#include "app/digitizer_window.h"
#include "app/plot_setting_dialog.h"
#include "app/lut_base.h"
#include "app/preview_dialog.h"
#include "app/project_dialog.h"
#include "app/read_warning_dialog.h"
#include "app/rgb_drawing.h"
#include "app/surface_geometry_dialog.h"
#include "app/surface_view_window.h"
#include "app/widget_utils.h"
#include "app/zequation_panel.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/sysutil.h"
#include "draw/expose.h"
#include "draw/setters.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "read/dirlist.h"
#include "read/read_panel.h"
#include "read/readers.h"
#include "read/surface_dialog_read.h"
#include "read/zequation.h"
#include "surface/contour_panel.h"

#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the read dialog: it picks a file from two alternating lists or typed text, lays out the
// panel for the chosen action, and hands the fields to the readers. A selection goes into EXTSEL
// and then through anal_file_type, which relays the panel through set_up_read_panel and
// Plot_Action. Apply runs Plot_ApplyAction2 once per selected file, and that dispatches on ACTION.
// SCROLLEDLISTNB tells which list is in use, 0 for the first and 1 for the second, and ldirItems
// must match what that list shows, since clicks are turned into names by position.
ZEquationWidgets zpanel;

Widget W(int pos) { return Ard_read_widget(pos); }

void show(Widget w, bool on) { Ard_read_show(w, on); }
void show(int pos, bool on) { show(W(pos), on); }
// The flag reads the other way round from show: true makes the widget insensitive.
void grey(int pos, bool off)
{
    if (Widget w = W(pos))
        XtSetSensitive(w, off ? False : True);
}

std::string text_of(Widget w) { return Ard_text_of(w); }
std::string text_of(int pos) { return text_of(W(pos)); }

void set_text(Widget w, const char *text) { Ard_read_set_text(w, text); }
void set_text(int pos, const char *text) { set_text(W(pos), text); }
void set_int(int pos, int v) { set_text(pos, std::to_string(v).c_str()); }

bool toggle_on(int pos)
{
    Widget w = W(pos);
    return w && XmToggleButtonGetState(w);
}

void set_history(Widget menu, Widget item) { Ard_read_set_history(menu, item); }

// The cut at the first line end: true when there was one.
bool cut_line(std::string &s)
{
    // Everything after the first line end is dropped: "data\nold" becomes "data". The text
    // handlers take the true result as the sign that Enter was pressed.
    size_t nl = s.find('\n');
    if (nl == std::string::npos)
        return false;
    s.erase(nl);
    return true;
}

const std::string kNoFileLabel = "File:" + std::string(45, ' ');

// Lets a double-click in either file list act like the Apply button.
void apply_callback(Widget, XtPointer, XtPointer) { Plot_ApplyAction(); }

// After a file list entered a directory: the other list is shown and filled.
void swap_lists(Widget from)
{
    // The refill goes to the other list, so the one whose callback is still running keeps its
    // items. Coming from the first list, SCROLLEDLISTNB becomes 1 and the second is shown.
    const bool first = from == W(RD_LIST1);
    SCROLLEDLISTNB = first ? 1 : 0;
    show(first ? RD_LIST1_WINDOW : RD_LIST2_WINDOW, false);
    show(first ? RD_LIST2_WINDOW : RD_LIST1_WINDOW, true);
    Plot_reset_liste(W(first ? RD_LIST2 : RD_LIST1));
}

void entered_directory(Widget from)
{
    // Expects dirName to hold the new directory already, since both the field and the refilled
    // list follow it.
    Plot_set_dirname(W(RD_DIRECTORY), dirName);
    set_text(RD_FILE, "");
    Set_label(W(RD_FILE_LABEL), kNoFileLabel.c_str());
    swap_lists(from);
}

// The listing entry at a list position (1 first); "" outside the listing.
std::string entry_at(int position)
{
    // A position of 0 or one past the end would index outside ldirItems, so it yields an empty
    // name instead.
    if (position < 1 || position > static_cast<int>(ldirItems.size()))
        return std::string();
    return ldirItems[static_cast<size_t>(position - 1)];
}

std::string one_decimal(float v)
{
    // 64 bytes are enough for any finite float: the largest has 39 digits before the point, which
    // with sign, point and one decimal makes 42 characters. The result does not depend on the
    // locale.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

// What a read that made curves updates: the window's file label, the
// reader's count in the panel, the axis dialog and the warning panel.
void after_read(int field, int value)
{
    if (windownum >= 0 && windownum < 12 && mainplotwindow[windownum].label)
        Set_label(mainplotwindow[windownum].label, text_of(RD_FILE).c_str());
    set_int(field, value);
    // The axis dialog is refreshed only for a fresh plot with free axes; replaced or added curves
    // and frozen axes leave it as it is.
    if (!REPLACE_PLOT && !ADD_NEWPLOT && !AXIS_FIXED)
        Plot_widget_axis_all();
    Plot_SetWarnPanel();
}

// After a read that reached the window: the plot-setting dialog (state
// 6), once made, goes to overlap mode; a read that made curves updates
// what after_read does.
void finish_read(ReadOutcome o, int field, int value)
{
    // The other outcomes return here, leaving the dialogs untouched.
    if (o != ReadOutcome::Read && o != ReadOutcome::Failed && o != ReadOutcome::Reported)
        return;
    if (W_plotstate[6].created)
        Plot_reset_over(0);
    if (o == ReadOutcome::Read)
        after_read(field, value);
}

}  // namespace

// ---- Read panel --------------------------------------------------------------

void Plot_Externaccess(Widget drawing_area)
{
    // The window is made current first, because the modes and styles shown further down are read
    // from the current state.
    Ard_make_current(drawing_area);
    DialogState &d = W_plotstate[ARD_DLG_READ];
    d.use_count += 1;
    const bool first = d.created == 0;
    if (first)
        d.interface = create_Ardeno_read();
    // Popping down a dialog that is already shown makes the popup map it again, so it does not
    // stay hidden behind other windows.
    if (d.shown)
        UxPopdownInterface(d.interface);
    UxPopupInterface(d.interface, XtGrabNone);
    d.shown = 1;
    if (first) {
        show(SCROLLEDLISTNB ? RD_LIST1_WINDOW : RD_LIST2_WINDOW, false);
        // Registered only when the dialog is built. Adding it at every opening would stack
        // callbacks, and one double-click would then apply several times.
        XtAddCallback(W(RD_LIST1), XmNdefaultActionCallback, apply_callback, nullptr);
        XtAddCallback(W(RD_LIST2), XmNdefaultActionCallback, apply_callback, nullptr);
        d.created = 1;
        // Refreshed for each built dialog because the old handles died with the old widgets.
        // ZEQUATION_PANEL keeps the address, so the struct has to outlive this call.
        zpanel = ZEquationWidgets{W(RD_MODIFY_Z), W(RD_ZPANEL), W(RD_ZEQUATION), W(RD_FILE_LABEL),
                                  W(RD_FILE),     W(39),       W(RD_FILTER_TEXT)};
        ZEQUATION_PANEL = &zpanel;
        Plot_plotinitreadtext3();
        Plot_set_dirname(W(RD_DIRECTORY), dirName);
        ACTION = 0;
        FILEBINTYPE = 5;
        // A rebuilt dialog shows every panel: lay it out afresh.
        OLDACTION = -1;
        Plot_Action(0);
        EXCHANGECL = 0;
        show(RD_ZPANEL, false);
        load_ZCOMPUTED();
    }
    // Done at every opening, since mode and style may have changed while the dialog was hidden and
    // could not follow.
    Plot_widget_add_read(W(RD_MODE_MENU), codeplotmode);
    const int style = Ard_style_code();
    if (style >= 0)
        Plot_widget_add_read_type(W(RD_STYLE_MENU), style);
    show(RD_ECOLUMN, BARS_FLAGX || BARS_FLAGY);
    show(RD_ECOLUMN_LABEL, BARS_FLAGX || BARS_FLAGY);
    Plot_reset_liste2C(W(RD_LIST1), W(RD_LIST2));
    Ard_RGBDRAWexit();
    // The last argument suppresses the value-changed callback, so showing the state does not count
    // as the user changing it.
    if (W(RD_KEEP_CURVE))
        XmToggleButtonSetState(W(RD_KEEP_CURVE), SET_FIXED ? True : False, False);
    if (W(RD_KEEP_AXIS))
        XmToggleButtonSetState(W(RD_KEEP_AXIS), AXIS_FIXED ? True : False, False);
}

void Plot_plotinitreadtext3()
{
    set_text(RD_NLINES, "0");
    set_text(RD_NCOLUMNS, "0");
    set_text(RD_SKIP, "0");
    set_text(RD_XCOLUMN, "1");
    set_text(RD_YCOLUMN, "0");
    set_text(RD_STEP, "0");
    set_text(RD_UNDEF, "");
    set_text(RD_CUT_MAX, "");
    set_text(RD_CUT_MIN, "");
}

// Lays out the panel in two steps: a common layout that undoes whatever the previous action hid,
// then the differences of the new action. A widget hidden in one case therefore has to be restored
// in the common part, or it stays hidden afterwards.
void Plot_Action(int action)
{
    ACTION = action;
    // The layout depends on action and file type together, so the shortcut needs both unchanged.
    // ACTION has been stored by then, even when nothing is redrawn.
    if (action == OLDACTION && FILE_TYPE == OLDFILE_TYPE)
        return;
    OLDACTION = action;
    OLDFILE_TYPE = FILE_TYPE;
    for (int p : {RD_CONTOUR_PANEL, RD_LUT_PANEL, RD_CUT_BOX, RD_ARROW_PANEL, RD_BIN_MENU, RD_SIGNED})
        show(p, false);
    for (int p : {RD_COLUMN_PANEL, RD_STYLE_MENU, RD_MODE_MENU, RD_FILTER_TOGGLE, RD_XCOLUMN, RD_XCOLUMN_LABEL,
                  RD_STEP, RD_STEP_LABEL})
        show(p, true);
    for (int p : {RD_MODE_REPLACE, RD_MODE_MERGE, RD_STYLE_ERRX, RD_STYLE_ERRY, RD_STYLE_STEP})
        grey(p, false);
    // Exchanged rows and columns apply to action 0 only; the others get the normal labels, while
    // EXCHANGECL keeps its value for the return to 0.
    if (ACTION == 0) {
        show(RD_EXCHANGE, true);
        draw_labels(EXCHANGECL);
    } else {
        show(RD_EXCHANGE, false);
        draw_labels(0);
    }
    // Cleared for every new layout; case 8 below is what sets it again.
    ROTETA = 0;
    unset_ZCOMPUTED();
    switch (ACTION) {
    case 0:
        if (FILE_TYPE == 4 || FILE_TYPE == 5)
            for (int p : {RD_MODE_MERGE, RD_STYLE_ERRX, RD_STYLE_ERRY, RD_STYLE_STEP})
                grey(p, true);
        if (FILE_TYPE == 4)
            show(RD_COLUMN_PANEL, false);
        if (FILE_TYPE == 5) {
            show(RD_BIN_MENU, true);
            // The menu has just been shown, so it is moved to the item of FILEBINTYPE, and the
            // signed toggle follows.
            set_upmenu49(1);
        }
        break;
    case 1:
        for (int p : {RD_STYLE_MENU, RD_MODE_MENU, RD_STEP, RD_STEP_LABEL})
            show(p, false);
        break;
    case 3:
        for (int p : {RD_STYLE_MENU, RD_XCOLUMN, RD_XCOLUMN_LABEL, RD_STEP, RD_STEP_LABEL})
            show(p, false);
        break;
    case 4:
        show(RD_COLUMN_PANEL, false);
        show(RD_STYLE_MENU, false);
        show(RD_MODE_MENU, true);
        grey(RD_MODE_REPLACE, true);
        grey(RD_MODE_MERGE, true);
        show(RD_CONTOUR_PANEL, true);
        show(RD_FILTER_TOGGLE, false);
        show(RD_MODIFY_Z, false);
        Ard_CDRFexit();
        set_read_menu(1);
        // For these two file types the kind is forced to 6. It comes after set_read_menu(1), so
        // the fields of kind 6 are the ones that remain.
        if (FILE_TYPE == 0 || FILE_TYPE == 1) {
            set_history(W(RD_SURFACE_MENU), W(RD_TIFF_GIF));
            Plot_contourtype(6);
        }
        break;
    case 5:
    case 6:
        for (int p : {RD_COLUMN_PANEL, RD_CONTOUR_PANEL, RD_STYLE_MENU, RD_MODE_MENU, RD_FILTER_TOGGLE})
            show(p, false);
        Ard_CDRFexit();
        break;
    case 7:
        for (int p : {RD_COLUMN_PANEL, RD_CONTOUR_PANEL, RD_STYLE_MENU, RD_MODE_MENU, RD_FILTER_TOGGLE})
            show(p, false);
        show(RD_LUT_PANEL, true);
        Ard_CDRFexit();
        break;
    case 8:
        // These labels replace the ones draw_labels(0) set above, so they have to come after it.
        Set_label(W(RD_XCOLUMN_LABEL), "Rho column  ");
        Set_label(W(RD_YCOLUMN_LABEL), "Phi column ");
        ROTETA = 1;
        // Rho and phi columns are read by the code of action 0 with ROTETA set, so ACTION goes
        // back to 0 while OLDACTION stays 8.
        ACTION = 0;
        break;
    case 9:
        show(RD_STEP, false);
        show(RD_STEP_LABEL, false);
        break;
    case 10:
        show(RD_COLUMN_PANEL, false);
        show(RD_CONTOUR_PANEL, false);
        show(RD_ARROW_PANEL, true);
        break;
    default: break;
    }
}

void set_up_read_panel()
{
    // Turns the stored form of action 8 back into 8. With plain 0, Plot_Action would see a change
    // from OLDACTION 8, clear ROTETA and bring back the X and Y labels.
    if (ACTION == 0 && ROTETA == 1)
        ACTION = 8;
    Plot_Action(ACTION);
}

void Plot_ApplyAction()
{
    EXTSELBUSY = 1;
    const int window = windownum;
    // Saved because the loop below raises ADD_NEWPLOT; the user's own choice is put back at the
    // end.
    const int saved = ADD_NEWPLOT;
    set_red_button(W(RD_APPLY), 0, 1);
    if (EXTSELNB <= 0) {
        Plot_ApplyAction2();
    } else {
        // The loop runs on a copy because the text and list handlers clear and refill EXTSEL, and
        // a change during a read would invalidate the iteration.
        const std::vector<std::string> names = EXTSEL;
        for (const std::string &name : names) {
            if (!UxArdeno_readContext)
                break;   // the dialog went away meanwhile
            set_text(RD_FILE, name.c_str());
            Plot_ApplyAction2();
            // The first file is read in the user's mode and the later ones are added to it. With
            // three files the first uses the saved value and the second and third use 1.
            ADD_NEWPLOT = 1;
        }
    }
    ADD_NEWPLOT = saved;
    EXTSELBUSY = 0;
    // A read that failed after clearing the window, a surface read or a
    // surface built from points: the window no longer shows its record.
    Ard_show_window_changes(window);
    set_red_button(W(RD_APPLY), 0, 0);
}

void Plot_ApplyAction2()
{
    // Plot_Action can leave 8 here when it returns early for an unchanged layout. The switch below
    // has no case 8, so it is read as 0, with ROTETA telling the difference.
    if (ACTION == 8)
        ACTION = 0;
    // The surface view and geometry dialogs stay open only for a surface read (4) or a colour
    // table read (7).
    if (ACTION != 4 && ACTION != 7) {
        if (W_plotstate[27].shown)
            Plot_closesurfaceview();
        if (W_plotstate[32].shown)
            Plot_surfgeomclose();
    }
    if (ACTION != 9 && W_plotstate[ARD_DLG_COMPUTE_SURFACE].shown)
        Plot_quitcompsurf();
    // The equation typed in the panel is stored before the read starts, so that the read can use
    // the current text.
    if (ACTION == 4 && ZCOMPUTED.on) {
        Ard_zcomputed_store(text_of(RD_ZEQUATION).c_str());
        save_ZCOMPUTED();
    }
    // This file type is accepted by action 0 alone; for the others Apply does nothing more.
    if (FILE_TYPE == 4 && ACTION != 0)
        return;
    switch (ACTION) {
    case 0: Plot_drawreadselect(); break;
    case 1: Plot_statistical(); break;
    case 2:
    case 6: Plot_preview(); break;
    case 3: Plot_compute_hist(); break;
    case 4: Plot_Contour_Init_Values(); break;
    case 5: Plot_digicurvemain(); break;
    case 7: Plot_readlutbase(); break;
    case 9: Plot_computeSurface(); break;
    case 10: Plot_readArrows(); break;
    default: break;
    }
}

void Plot_binreadtype(int type)
{
    FILEBINTYPE = type;
    set_upmenu49(0);
}

void set_upmenu49(int flag)
{
    // A nonzero flag also moves the menu, for callers other than the menu itself. Any type besides
    // 2, 3 and 4 selects the float item, and the signed toggle belongs to types 2 and 3 only: the
    // initial 5 gives float and no toggle.
    if (flag) {
        int item = FILEBINTYPE == 2 ? RD_BIN_8 : FILEBINTYPE == 3 ? RD_BIN_16 : FILEBINTYPE == 4 ? RD_BIN_32 : RD_BIN_FLOAT;
        set_history(W(RD_BIN_MENU), W(item));
    }
    show(RD_SIGNED, FILEBINTYPE == 2 || FILEBINTYPE == 3);
}

void Plot_widget_add_read(Widget menu, int mode)
{
    // Relies on the four mode items having consecutive positions in mode order: mode 2 is the item
    // at RD_MODE_NEW + 2.
    if (mode >= 0 && mode <= 3)
        set_history(menu, W(RD_MODE_NEW + mode));
}

void Plot_widget_add_read_type(Widget menu, int style)
{
    // Indexed by style code, in which step (3) lies between the two error-bar styles (2 and 4), so
    // the order here is not free.
    static const int items[5] = {RD_STYLE_LINE, RD_STYLE_SCATTER, RD_STYLE_ERRX, RD_STYLE_STEP, RD_STYLE_ERRY};
    // Walks every position from RD_STEP to RD_UNDEF_LABEL, so these widgets have to stay adjacent.
    // Styles 0 and 1 show the whole range, 2 and 4 only the undefined-value field, and 3 none of
    // it.
    for (int p = RD_STEP; p <= RD_UNDEF_LABEL; ++p)
        show(p, false);
    if (style == 0 || style == 1)
        for (int p = RD_STEP; p <= RD_UNDEF_LABEL; ++p)
            show(p, true);
    if (style == 2 || style == 4) {
        show(RD_UNDEF, true);
        show(RD_UNDEF_LABEL, true);
    }
    if (style >= 0 && style <= 4)
        set_history(menu, W(items[style]));
}

void freeze_curve_setting() { SET_FIXED = toggle_on(RD_KEEP_CURVE) ? 1 : 0; }

void freeze_axis_setting()
{
    AXIS_FIXED = toggle_on(RD_KEEP_AXIS) ? 1 : 0;
    // An empty or reversed x range cannot be frozen, so the request is taken back and the toggle
    // is reset without running its callback.
    if (AXIS_FIXED && GRWIN->xmax <= GRWIN->xmin) {
        AXIS_FIXED = 0;
        XmToggleButtonSetState(W(RD_KEEP_AXIS), False, False);
    }
}

void Plot_readexit() { Ard_dialog_close(ARD_DLG_READ); }

void Plot_destroyreadwindow()
{
    Ard_dialog_destroyed(ARD_DLG_READ);
    UxArdeno_readContext = nullptr;
    // zpanel still holds the destroyed widgets, so the pointer is cleared to keep them out of
    // reach until the dialog is rebuilt.
    ZEQUATION_PANEL = nullptr;
}

// ---- Modes, styles and the two reads ---------------------------------------

void Plot_drawsingle(int mode) { Plot_drawtyperefresh(Ard_choose_mode(mode)); }

// Three dialogs have a menu for the same mode. Only the shown ones are updated; the read and
// project dialogs pick up the mode when they are opened.
void Plot_drawtyperefresh(int code)
{
    if (Ard_dialog_shown(ARD_DLG_READ))
        Plot_widget_add_read(W(RD_MODE_MENU), code);
    if (Ard_dialog_shown(ARD_DLG_PROJECT))
        Plot_widget_add_menu14(code);
    if (Ard_dialog_shown(ARD_DLG_PREVIEW))
        Plot_widget_add_prev(code);
}

void Plot_drawlines(int style)
{
    // The style argument is numbered differently from the code returned here. The error-column
    // test uses the argument, while the menus get the code.
    const int code = Ard_choose_style(style);
    if (Ard_dialog_shown(ARD_DLG_READ)) {
        const bool bars = style == 3 || style == 5;
        show(RD_ECOLUMN, bars);
        show(RD_ECOLUMN_LABEL, bars);
        if (bars) {
            show(RD_UNDEF, true);
            show(RD_UNDEF_LABEL, true);
        }
    }
    Plot_drawlinerefresh(code);
}

void Plot_drawlinerefresh(int code)
{
    if (Ard_dialog_shown(ARD_DLG_READ))
        Plot_widget_add_read_type(W(RD_STYLE_MENU), code);
    if (Ard_dialog_shown(ARD_DLG_PREVIEW))
        Plot_widget_add_prev_type(code);
}

void exchangeColumnsLines()
{
    // The choice is kept in EXCHANGECL, so Plot_Action can restore the labels when action 0 is
    // laid out again.
    EXCHANGECL = toggle_on(RD_EXCHANGE) ? 1 : 0;
    draw_labels(EXCHANGECL);
}

void draw_labels(int exchanged)
{
    // Shown first in both cases, so that going back from exchanged labels restores the column
    // count.
    show(RD_NCOLUMNS_LABEL, true);
    show(RD_NCOLUMNS, true);
    if (exchanged) {
        // With rows and columns exchanged, the column count remains only for file type 5.
        if (FILE_TYPE != 5) {
            show(RD_NCOLUMNS_LABEL, false);
            show(RD_NCOLUMNS, false);
        }
        show(RD_FILTER_TOGGLE, false);
        Set_label(W(RD_XCOLUMN_LABEL), "X line           ");
        Set_label(W(RD_YCOLUMN_LABEL), "Y line            ");
        Set_label(W(RD_ECOLUMN_LABEL), "Error line  ");
        Set_label(W(RD_NLINES_LABEL), "Columns to draw nb:");
        Set_label(W(RD_SKIP_LABEL), "Columns to skip  ");
    } else {
        show(RD_FILTER_TOGGLE, true);
        Set_label(W(RD_XCOLUMN_LABEL), "X column         ");
        Set_label(W(RD_YCOLUMN_LABEL), "Y column          ");
        Set_label(W(RD_ECOLUMN_LABEL), "Error column");
        Set_label(W(RD_NLINES_LABEL), "Number of lines    ");
        Set_label(W(RD_SKIP_LABEL), "Lines to skip    ");
    }
}

void Plot_clearcolumns()
{
    // Blanks the count left from the previous file so it is not applied to the next one. File type
    // 5 keeps what was entered.
    if (FILE_TYPE != 5)
        set_text(RD_NCOLUMNS, " ");
}

void Plot_drawreadselect()
{
    char path[ARD_NAME_LEN], given[ARD_NAME_LEN];
    // Without a usable file name nothing is read and the panel stays as it was.
    if (!Ard_comp_file(path, sizeof path, given, sizeof given))
        return;
    ColumnFields f;
    f.lines = Ard_field_int(text_of(RD_NLINES).c_str(), 0);
    f.columns = Ard_field_int(text_of(RD_NCOLUMNS).c_str(), 0);
    f.skip = Ard_field_int(text_of(RD_SKIP).c_str(), 0);
    f.xcolumn = Ard_field_int(text_of(RD_XCOLUMN).c_str(), 1);
    f.ycolumn = Ard_field_int(text_of(RD_YCOLUMN).c_str(), 0);
    f.step = Ard_field_int(text_of(RD_STEP).c_str(), -1);
    f.undef = Ard_field_real(text_of(RD_UNDEF).c_str(), FLT_MAX);
    if (FILE_TYPE == 5)
        FILEBINSIGNE = toggle_on(RD_SIGNED) ? 1 : 0;
    // The error column is taken only while error bars are on; otherwise f keeps its initial value,
    // whatever the hidden field contains.
    if (BARS_FLAGX || BARS_FLAGY)
        f.ecolumn = Ard_field_int(text_of(RD_ECOLUMN).c_str(), 0);
    const ReadOutcome o = Ard_draw_columns(path, given, f);
    // The step goes back into its field only when curves were made.
    finish_read(o, RD_STEP, f.step);
}

void Plot_readArrows()
{
    char path[ARD_NAME_LEN], given[ARD_NAME_LEN];
    if (!Ard_comp_file(path, sizeof path, given, sizeof given))
        return;
    ArrowFields f;
    f.lines = Ard_field_int(text_of(RD_A_NLINES).c_str(), 0);
    f.columns = Ard_field_int(text_of(RD_A_NCOLUMNS).c_str(), 0);
    f.skip = Ard_field_int(text_of(RD_A_SKIP).c_str(), 0);
    f.xcolumn = Ard_field_int(text_of(RD_A_XCOLUMN).c_str(), 1);
    f.ycolumn = Ard_field_int(text_of(RD_A_YCOLUMN).c_str(), 2);
    f.rho = Ard_field_int(text_of(RD_A_RHO).c_str(), 3);
    f.theta = Ard_field_int(text_of(RD_A_THETA).c_str(), 4);
    f.length = Ard_field_real(text_of(RD_A_LENGTH).c_str(), 1.0f);
    f.arrow = Ard_field_real(text_of(RD_A_ARROW).c_str(), 1.0f);
    f.step = Ard_field_int(text_of(RD_A_STEP).c_str(), 1);
    // The values taken are written back before the read, so the panel shows what is used even if
    // the read fails.
    set_int(RD_A_NLINES, f.lines);
    set_int(RD_A_NCOLUMNS, f.columns);
    set_int(RD_A_SKIP, f.skip);
    set_int(RD_A_XCOLUMN, f.xcolumn);
    set_int(RD_A_YCOLUMN, f.ycolumn);
    set_int(RD_A_RHO, f.rho);
    set_int(RD_A_THETA, f.theta);
    // Only the text is rounded: a length of 1.26 shows as 1.3, while this read still gets 1.26.
    set_text(RD_A_LENGTH, one_decimal(f.length).c_str());
    set_text(RD_A_ARROW, one_decimal(f.arrow).c_str());
    set_int(RD_A_STEP, f.step);
    const ReadOutcome o = Ard_draw_arrows(path, given, f);
    finish_read(o, RD_A_NCOLUMNS, f.columns);
}

// ---- Surface files -------------------------------------------------------------------

void Plot_Contour_Init_Values()
{
    char path[ARD_NAME_LEN], given[ARD_NAME_LEN];
    if (!Ard_comp_file(path, sizeof path, given, sizeof given))
        return;
    SurfaceReadFields f;
    // The fields are passed on as text, and the read corrects them in f; the code below copies the
    // corrected ones back to the panel.
    f.columns = text_of(RD_S_NCOLUMNS);
    f.lines = text_of(RD_S_NLINES);
    f.skip = text_of(RD_S_SKIP);
    f.undefined = text_of(RD_S_UNDEF);
    f.xcolumn = text_of(RD_S_XCOLUMN);
    f.ycolumn = text_of(RD_S_YCOLUMN);
    f.zcolumn = text_of(RD_S_ZCOLUMN);
    f.cut_min = text_of(RD_CUT_MIN);
    f.cut_max = text_of(RD_CUT_MAX);
    f.new_min = text_of(RD_NEW_MIN);
    f.new_max = text_of(RD_NEW_MAX);
    f.is_signed = toggle_on(RD_S_SIGNED);
    const SurfaceReadOutcome o = Ard_surface_dialog_read(f, path, given);
    // With these two outcomes the fields are left exactly as the user typed them.
    if (o == SurfaceReadOutcome::Busy || o == SurfaceReadOutcome::NoSet)
        return;
    // The corrected fields are shown whatever came of the read.
    if (FILETYPE == 1) {
        set_text(RD_S_XCOLUMN, f.xcolumn.c_str());
        set_text(RD_S_YCOLUMN, f.ycolumn.c_str());
        set_text(RD_S_ZCOLUMN, f.zcolumn.c_str());
    }
    // Kind 6 does not write sizes back, and after NoSize there is no size to show.
    if (FILETYPE != 6 && o != SurfaceReadOutcome::NoSize) {
        set_text(RD_S_NCOLUMNS, f.columns.c_str());
        set_text(RD_S_NLINES, f.lines.c_str());
    }
    if (o != SurfaceReadOutcome::Read)
        return;
    // Reached only after a successful read, so the contour dialogs never open on a failed one.
    Plot_SetWarnPanel();
    Ard_open_contour_dialogs();
}

void Plot_contourtype(int kind)
{
    FILETYPE = kind;
    // Called with 0 so that the menu is left alone: either the user has just chosen the item, or
    // Plot_Action has already set it.
    set_read_menu(0);
}

void set_read_menu(int sync)
{
    if (sync) {
        // The kind is used as an offset into the menu items, which have consecutive positions, so
        // a value outside 0..6 falls back to 0 before it is used.
        if (FILETYPE < 0 || FILETYPE > 6)
            FILETYPE = 0;
        set_history(W(RD_SURFACE_MENU), W(RD_S_KIND_ITEMS + FILETYPE));
    }
    show(RD_S_SIGNED, false);
    show(RD_ZPANEL, false);
    show(RD_STRETCH_BOX, true);
    show(RD_MODIFY_Z, true);
    // The kind alone decides which groups of fields are visible; the settings above are a starting
    // state that this result then overrides.
    const SurfaceKindFields k = Ard_surface_kind_fields(FILETYPE);
    for (int p : {RD_S_NCOLUMNS, RD_S_NCOLUMNS_LABEL, RD_S_NLINES, RD_S_NLINES_LABEL})
        show(p, k.sizes);
    for (int p : {RD_S_XCOLUMN, RD_S_XCOLUMN_LABEL, RD_S_YCOLUMN, RD_S_YCOLUMN_LABEL, RD_S_ZCOLUMN,
                  RD_S_ZCOLUMN_LABEL})
        show(p, k.columns);
    show(RD_S_SKIP, k.skip);
    show(RD_S_SKIP_LABEL, k.skip);
    show(RD_S_SIGNED, k.is_signed);
    show(RD_CUT_BOX, k.cut);
    show(RD_STRETCH_BOX, k.stretch);
    set_ZCOMPUTED();
}

void anal_file_type(Widget label, const char *dir, const char *name)
{
    char path[ARD_NAME_LEN];
    // A path that is too long is turned down before the file is examined: the label goes back to
    // blank and the panel keeps its layout.
    if (!Ard_join_dirname(name, path, sizeof path) || std::strlen(path) >= ARD_PATH_LEN) {
        if (label)
            Set_label(label, kNoFileLabel.c_str());
        return;
    }
    char text[128];
    anal_file_type_label(dir, name, text, sizeof text);
    if (label)
        Set_label(label, text);
    // Follows the analysis because the layout depends on FILE_TYPE; when type and action are
    // unchanged, Plot_Action returns without redrawing.
    set_up_read_panel();
}

// ---- Directory navigation -------------------------------------------------------

void Plot_set_dirname(Widget field, const char *dir)
{
    if (!field)
        return;
    set_text(field, dir);
    const size_t n = std::strlen(dir ? dir : "");
    // A longer path gets the cursor at its end, which scrolls the field so that the last
    // directories are visible instead of the first.
    if (n > 15)
        XmTextSetInsertionPosition(field, static_cast<XmTextPosition>(n));
}

namespace {

// Puts ldirItems into the list, replacing what it showed.
void fill_list(Widget list)
{
    XmListDeleteAllItems(list);
    std::vector<XmString> items;
    items.reserve(ldirItems.size());
    for (const std::string &s : ldirItems)
        items.push_back(XmStringCreate(const_cast<char *>(s.c_str()), const_cast<char *>(XmFONTLIST_DEFAULT_TAG)));
    // Position 0 appends. The list takes its own copies of the strings, which is why they are
    // freed right after.
    XmListAddItems(list, items.data(), static_cast<int>(items.size()), 0);
    for (XmString s : items)
        XmStringFree(s);
}

}  // namespace

void Plot_reset_liste(Widget list)
{
    // The directory is listed even when there is no widget, so ldirItems is up to date either way.
    const int position = Ard_list_dirname();
    if (!list)
        return;
    fill_list(list);
    if (position > 0 && position <= static_cast<int>(ldirItems.size())) {
        // Leaves four rows of context above the selected one: position 9 puts row 5 at the top.
        // Positions up to 4 need no scrolling.
        if (position > 4)
            XmListSetPos(list, position - 4);
        XmListSelectPos(list, position, False);
    }
}

// Refreshes the list in use after the directory's contents changed. Nothing is touched when the
// dialog is hidden or Ard_relist_dirname returns false.
void Ard_read_list_refresh()
{
    if (!Ard_dialog_shown(ARD_DLG_READ) || !UxArdeno_readContext)
        return;
    Widget list = W(SCROLLEDLISTNB ? RD_LIST2 : RD_LIST1);
    if (!list || !Ard_relist_dirname())
        return;
    // The list keeps where it stood and what was selected in it.
    int top = 1;
    // Has to be read before fill_list, which empties the list.
    XtVaGetValues(list, XmNtopItemPosition, &top, nullptr);
    fill_list(list);
    const int count = static_cast<int>(ldirItems.size());
    // The listing may have become shorter: a former top row of 40 with 12 entries left becomes 12.
    if (count > 0)
        XmListSetPos(list, std::clamp(top, 1, count));
    // The selection is restored by name because positions shift when files come or go. False keeps
    // the selection callback from running as if the user had clicked.
    for (int i = 0; i < count; ++i)
        if (std::find(EXTSEL.begin(), EXTSEL.end(), ldirItems[static_cast<size_t>(i)]) != EXTSEL.end())
            XmListSelectPos(list, i + 1, False);
}

void Plot_reset_liste2C(Widget list1, Widget list2) { Plot_reset_liste(SCROLLEDLISTNB ? list2 : list1); }

void Plot_readselect(Widget list, Widget dirfield)
{
    std::string dir = text_of(dirfield);
    cut_line(dir);
    // If the directory cannot be selected, the field and the list both stay as they are.
    if (!Ard_dir_select(dir.c_str()))
        return;
    Plot_set_dirname(dirfield, dirName);
    Plot_reset_liste(list);
}

void Plot_readselect2C(Widget list1, Widget list2, Widget dirfield)
{
    Plot_readselect(SCROLLEDLISTNB ? list2 : list1, dirfield);
}

void Plot_readback2C(Widget list1, Widget list2, Widget dirfield)
{
    // Goes up from the directory in the text field, which may have been edited since dirName was
    // set.
    std::string dir = text_of(dirfield);
    cut_line(dir);
    if (!Ard_dir_back(dir.c_str()))
        return;
    Plot_set_dirname(dirfield, dirName);
    Plot_reset_liste2C(list1, list2);
}

void Plot_readgethome2C(Widget list1, Widget list2, Widget dirfield)
{
    if (!Ard_dir_set(dirHome))
        return;
    Plot_set_dirname(dirfield, dirName);
    Plot_reset_liste2C(list1, list2);
}

void Plot_readgetcurrent2C(Widget list1, Widget list2, Widget dirfield)
{
    if (!Ard_dir_set(dirUser))
        return;
    Plot_set_dirname(dirfield, dirName);
    Plot_reset_liste2C(list1, list2);
}

void Plot_analtext_dir2C(Widget list1, Widget list2, Widget dirfield)
{
    if (Ard_read_setting_text())
        return;
    std::string dir = text_of(dirfield);
    // Ordinary typing ends here; the directory is changed only once the text contains a line end.
    if (!cut_line(dir))
        return;
    set_text(dirfield, dir.c_str());
    if (dir.empty())
        return;
    Plot_readselect(SCROLLEDLISTNB ? list2 : list1, dirfield);
}

// Runs on edits of the file name and works in stages: an empty name drops the selection, an edit
// that no longer fits the selection drops it too, and only a line end makes the name count. It is
// then either entered as a directory or taken as the single selected file.
void Plot_analtext_file2C(Widget filefield, void (*hook)(), Widget list1, Widget list2, Widget dirfield,
                          Widget filelabel)
{
    if (Ard_read_setting_text())
        return;
    Widget list = SCROLLEDLISTNB ? list2 : list1;
    std::string name = text_of(filefield);
    if (name.empty()) {
        clearEXTSEL();
        if (list)
            XmListDeselectAllItems(list);
        return;
    }
    // Without this, Apply would go on reading the files selected earlier instead of the name now
    // being typed.
    if (!EXTSEL.empty() && !Ard_selection_keeps(name.c_str())) {
        clearEXTSEL();
        if (list)
            XmListDeselectAllItems(list);
    }
    if (!cut_line(name))
        return;
    set_text(filefield, name.c_str());
    if (list)
        XmListDeselectAllItems(list);
    clearEXTSEL();
    if (name.empty())
        return;
    if (IsDirectory(dirName, name.c_str())) {
        if (!Ard_dir_enter(name.c_str()))
            return;
        Plot_set_dirname(dirfield, dirName);
        set_text(filefield, "");
        // Refills the same list instead of swapping, unlike entered_directory: here the change
        // comes from the text field, and no list callback is running.
        Plot_readselect(list, dirfield);
        Set_label(filelabel, kNoFileLabel.c_str());
        return;
    }
    // EXTSEL and EXTSELNB change together, because Plot_ApplyAction tests the count and then loops
    // over the names.
    EXTSEL.push_back(name);
    EXTSELNB = 1;
    Plot_clearcolumns();
    if (hook)
        hook();
    anal_file_type(filelabel, dirName, name.c_str());
}

void Plot_analtext_filestring2C(Widget filterfield, Widget list1, Widget list2)
{
    if (Ard_read_setting_text())
        return;
    std::string filter = text_of(filterfield);
    if (filter.empty())
        return;
    // The filter is stored at every edit, but the directory is listed again only after a line end.
    // It is then stored a second time without the line end. An empty field leaves the former
    // filter in force.
    Ard_strlcpy(fileFilter, filter.c_str());
    if (!cut_line(filter))
        return;
    set_text(filterfield, filter.c_str());
    Ard_strlcpy(fileFilter, filter.c_str());
    Plot_reset_liste2C(list1, list2);
}

void Plot_getfilelistEXT2C(Widget list, void *call)
{
    const auto *cbs = static_cast<const XmListCallbackStruct *>(call);
    if (!cbs)
        return;
    std::vector<std::string> names;
    // Positions are turned into names before Ard_select_items runs, since entering a directory
    // replaces ldirItems and the same positions would then mean other entries.
    for (int i = 0; i < cbs->selected_item_count; ++i)
        names.push_back(entry_at(cbs->selected_item_positions[i]));
    const ListSelection r = Ard_select_items(names);
    switch (r.kind) {
    case ListSelection::EnteredDirectory: entered_directory(list); break;
    case ListSelection::Refused:
        // r.refused is an index into the callback's positions, not a list position, so it is
        // looked up there to deselect just that row.
        XmListDeselectPos(list, cbs->selected_item_positions[r.refused]);
        set_text(RD_FILE, r.field.c_str());
        break;
    case ListSelection::Files:
        if (!r.field.empty())
            set_text(RD_FILE, r.field.c_str());
        Plot_clearcolumns();
        // With several files selected, the first one decides the file type and with it the panel
        // layout.
        anal_file_type(W(RD_FILE_LABEL), dirName, EXTSEL.front().c_str());
        break;
    case ListSelection::Nothing: break;
    }
}

void Plot_getfilelist2C(Widget list, void *call)
{
    const auto *cbs = static_cast<const XmListCallbackStruct *>(call);
    if (!cbs)
        return;
    previous_cbs_position = cbs->item_position;
    const std::string name = entry_at(cbs->item_position);
    set_text(RD_FILE, name.c_str());
    if (IsDirectory(dirName, name.c_str())) {
        // A directory that cannot be entered leaves its name in the file field and the list
        // unchanged; either way it is not examined as a file.
        if (Ard_dir_enter(name.c_str()))
            entered_directory(list);
        return;
    }
    Plot_clearcolumns();
    anal_file_type(W(RD_FILE_LABEL), dirName, name.c_str());
}
