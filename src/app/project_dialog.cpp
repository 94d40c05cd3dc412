// The save and restore dialog (see project_dialog.h): its opening, its
// lists and panels, and the handlers of its buttons, which call the
// project functions of project/ and then show what changed.
#include "app/project_dialog.h"

#include "app/dialog_runtime.h"
#include "app/plot_setting_dialog.h"
#include "app/plot_window.h"
#include "app/rgb_drawing.h"
#include "app/startup.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "draw/stack_colors.h"
#include "draw/windows.h"
#include "page/page_base.h"
#include "page/page_lists.h"
#include "project/plot_icons.h"
#include "project/plot_index.h"
#include "project/project_base.h"
#include "project/saved_plots.h"
#include "read/readers.h"
#include "setup/userdir.h"
#include "xdevice/image_convert.h"

#include <Xm/List.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Opens the save and restore dialog and turns its buttons and list selections into calls on the
// project base, then redraws lists, panels and icon from BASE. BASE.selected ties the handlers
// together: Plot_getsavelist sets it, draw, replace and delete use it, and Plot_Load_saveList2
// resets it to -1, so a refill has to follow the action. MYLASTPROJECT is 0 for ordinary use and
// nonzero when the dialog was opened to make a project, in which case a successful selection
// closes it. Widgets are reached through W, which gives null once the dialog is gone.
ArdenoSaveRestoreContext *UxArdeno_save_restoreContext;

namespace {

// Busy-indicator slots of the dialog's buttons.
constexpr int kBusySlot = 14;
constexpr int kDoItSlot = 25;

// Which question the confirmation panel is asking: 0 for the selected plot, 1 for all plots. It is
// set before open_confirmation and read by Ard_save_restoredoit and close_confirmation.
int DELETE_ALL;

Widget W(int pos)
{
    // Null covers both a dialog that is not built and a position outside the table, which lets
    // show and set_text be called without a check.
    if (!UxArdeno_save_restoreContext || pos < 0 || pos >= ARD_SAVE_WIDGETS)
        return nullptr;
    return UxArdeno_save_restoreContext->w[pos];
}

bool have_dialog() { return NODISPLAY == 0 && UxTopLevel != nullptr; }

void show(int pos, bool on)
{
    // Clearing mapped-when-managed hides the widget while it stays managed, so its parent's layout
    // keeps its place.
    if (Widget w = W(pos))
        XtSetMappedWhenManaged(w, on ? True : False);
}

void set_text(int pos, const char *text)
{
    if (Widget w = W(pos))
        XmTextSetString(w, const_cast<char *>(text));
}

std::string text_of(int pos) { return Ard_text_of(W(pos)); }

void clear_icon()
{
    Widget w = W(SR_ICON);
    // XtWindow gives no usable window before the widget is realized.
    if (w && XtIsRealized(w))
        XClearWindow(XtDisplay(w), XtWindow(w));
}

Widget open_dialog()
{
    // The context read by W is filled by the builder, so the dialog has to be opened before the
    // field is made read-only.
    Widget top = Ard_dialog_open(ARD_DLG_PROJECT, create_Ardeno_save_restore);
    if (Widget w = W(SR_SELECTED))
        XtVaSetValues(w, XmNeditable, False, nullptr);
    return top;
}

// Selects the named project and shows the outcome: the normalised name,
// the lists, and the dialog closed when it was opened to make a project.
void select_project(const std::string &name, bool from_list)
{
    // Kept in a local because it decides the steps after the selection: 0 refills the plot list, 1
    // or 2 closes the dialog.
    const int mode = MYLASTPROJECT;
    const int done = from_list ? Plot_select_listed_project(name.c_str()) : Plot_drawrefrselectSEL(name.c_str());
    // On failure the dialog stays open and MYLASTPROJECT keeps its value, so a later successful
    // try still closes it.
    if (!done) {
        char normal[64];
        if (Plot_normalise_project_name(from_list ? "" : name.c_str(), normal) != 0)
            set_text(SR_PROJECT_NAME, "");
        return;
    }
    set_text(SR_PROJECT_NAME, MainProjName);
    Orb_reset_liste4(0);
    if (mode == 0)
        Plot_Load_saveList2();
    if (mode != 0)
        Plot_saveexit();
}

// Undoes open_confirmation. The "Do it" button is turned back only for a delete-all, the one case
// in which it was set red.
void close_confirmation()
{
    show(SR_CONFIRM_PANEL, false);
    show(SR_SELECTED_PANEL, true);
    show(SR_SAVE, true);
    show(SR_CLOSE, true);
    show(SR_DELETE_ALL, true);
    if (DELETE_ALL)
        set_red_button(W(SR_DO_IT), kDoItSlot, 0);
}

void open_confirmation(const std::string &text)
{
    show(SR_SELECTED_PANEL, false);
    show(SR_SAVE, false);
    show(SR_CLOSE, false);
    show(SR_DELETE_ALL, false);
    show(SR_CONFIRM_PANEL, true);
    Set_label(W(SR_CONFIRM_TEXT), text.c_str());
}

}  // namespace

void Plot_drawbase(Widget drawing_area)
{
    if (!drawing_area || !XtIsRealized(drawing_area))
        return;
    // Has to come first: the project shown below is looked up by windownum.
    set_windownum(XtWindow(drawing_area));
    open_dialog();
    show(SR_CONFIRM_PANEL, false);
    Plot_widget_add_menu14(codeplotmode);
    for (int pos : {SR_SAVE, SR_CLOSE, SR_PLOTS_LABEL, SR_SELECTED_PANEL, SR_DELETE_ALL, SR_ICON, SR_PLOTS_WINDOW})
        show(pos, true);
    const char *project = windownum >= 0 && windownum < 12 ? BASE.window_project[windownum] : "";
    set_text(SR_PROJECT_NAME, project);
    Ard_strlcpy(MainProjName, project);
    Orb_reset_liste4(0);
    if (!PlotGraReadTab(1))
        currentPageA = -1;
    Plot_Load_saveList2();
    // Hidden until a row is clicked, since the refill above left no plot selected.
    show(SR_SELECTED_PANEL, false);
    Ard_RGBDRAWexit();
}

void Plot_drawbase2(int flag)
{
    // Without a display, start-up still selects the first project, with MYLASTPROJECT at 1 just
    // for that call. Any other flag does nothing.
    if (!have_dialog()) {
        if (flag == 0) {
            MYLASTPROJECT = 1;
            Plot_drawrefrselectSEL("MyFirst.prj");
            MYLASTPROJECT = 0;
        }
        return;
    }
    open_dialog();
    for (int pos : {SR_SAVE, SR_SELECTED_PANEL, SR_DELETE_ALL, SR_CONFIRM_PANEL, SR_ICON})
        show(pos, false);
    if (flag == 0) {
        for (int pos : {SR_PLOTS_WINDOW, SR_PLOTS_LABEL, SR_CLOSE})
            show(pos, false);
        set_text(SR_PROJECT_NAME, "MyFirst.prj");
        Ard_strlcpy(MainProjName, "MyFirst.prj");
        Orb_reset_liste4(1);
        // Set before select_project, which reads it: success then goes through Plot_saveexit,
        // which hides the dialog and puts 0 back.
        MYLASTPROJECT = 1;
        select_project("MyFirst.prj", false);
        return;
    }
    const char *project = windownum >= 0 && windownum < 12 ? BASE.window_project[windownum] : "";
    set_text(SR_PROJECT_NAME, project);
    Ard_strlcpy(MainProjName, project);
    Plot_Load_saveList2();
    Orb_reset_liste4(1);
    MYLASTPROJECT = 2;
}

int create_ARDENO_directory()
{
    if (Ard_enter_user_directory())
        return 1;
    Plot_drawbase2(0);
    return 0;
}

void Plot_saveexit()
{
    Ard_dialog_close(ARD_DLG_PROJECT);
    MYLASTPROJECT = 0;
}

void Plot_Save_Destroy()
{
    Ard_dialog_destroyed(ARD_DLG_PROJECT);
    // From here W returns null, so handlers that still run do not touch destroyed widgets.
    UxArdeno_save_restoreContext = nullptr;
    MYLASTPROJECT = 0;
}

void Plot_drawrefrselect() { select_project(text_of(SR_PROJECT_NAME), false); }

void Plot_getsavelistprj(Widget, void *, void *call) { select_project(Ard_list_item_text(call), true); }

void Plot_getsavelist(Widget, void *, void *call)
{
    auto *cb = static_cast<XmListCallbackStruct *>(call);
    show(SR_SELECTED_PANEL, true);
    // List positions start at 1 and the first row is not a plot. Position 2 gives entry 0,
    // position 5 gives entry 3, and the first row gives -1, for which no icon is drawn.
    BASE.selected = cb ? cb->item_position - 2 : -1;
    load_drawingarea6(BASE.selected);
    set_text(SR_SELECTED, Ard_list_item_text(call).c_str());
}

// Scales the icon to the widget's present size, converts it for the window's depth and visual, and
// puts it there once. Nothing is kept, so the picture is not redrawn from here after an expose.
void drop_icon_on_widget(Widget area, uint8_t *pixels, int w, int h)
{
    if (!area || !XtIsRealized(area)) {
        std::free(pixels);
        return;
    }
    Dimension width = 0, height = 0;
    XtVaGetValues(area, XmNwidth, &width, XmNheight, &height, nullptr);
    int W4 = 0;
    std::vector<uint16_t> scaled = Plot_scale_icon(pixels, w, h, width, height, &W4);
    // The scaled copy lives in its own vector, so the source can go before the early returns that
    // follow.
    std::free(pixels);
    if (scaled.empty())
        return;
    Display *dpy = XtDisplay(area);
    const Window win = XtWindow(area);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy, win, &a))
        return;
    XImage *image = nullptr;
    LoadDirectImage(scaled.data(), nullptr, nullptr, W4, height, COLORMAP.red, COLORMAP.green, COLORMAP.blue, 0,
                    COLORMAP.index_pixel, &image, a.depth, a.visual, 2, 0);
    if (!image)
        return;
    GC gc = XCreateGC(dpy, win, 0, nullptr);
    XPutImage(dpy, win, gc, image, 0, 0, 0, 0, static_cast<unsigned>(W4), height);
    XFreeGC(dpy, gc);
    XDestroyImage(image);
}

void load_drawingarea6(int entry)
{
    clear_icon();
    if (entry < 0 || entry > BASE.display_lines || entry >= 100 || !BASE.index.title[entry])
        return;
    char name[sizeof MainProjName + 32];
    // Number 7 gives the project name followed by "PlotFile007"; the 32 extra bytes of the buffer
    // hold this suffix.
    std::snprintf(name, sizeof name, "%sPlotFile%3.3d", MainProjName, BASE.index.number[entry]);
    uint8_t *pixels = nullptr;
    int w = 0, h = 0;
    if (PlotGraReadIcon(name, &pixels, &w, &h))
        drop_icon_on_widget(W(SR_ICON), pixels, w, h);
}

void Plot_drawsaveselect()
{
    set_red_button(W(SR_DRAW), kBusySlot, 1);
    // Taken before the load, so that the refresh below is given the window that was current at the
    // click.
    const int window = windownum;
    if (Plot_drawsaveselectDO(BASE.selected)) {
        set_text(SR_SELECTED, "");
        clear_icon();
    }
    // A saved plot that would not load leaves the window cleared.
    Ard_show_window_changes(window);
    set_toggles_plotset();
    set_red_button(W(SR_DRAW), kBusySlot, 0);
    show(SR_SELECTED_PANEL, false);
}

void Plot_replacedraw()
{
    set_red_button(W(SR_REPLACE), kBusySlot, 1);
    // Runs before the list refill, which would set BASE.selected to -1.
    Plot_replacedrawDO(BASE.selected);
    Plot_Load_saveList2();
    set_toggles_plotset();
    set_red_button(W(SR_REPLACE), kBusySlot, 0);
    show(SR_SELECTED_PANEL, false);
}

void Plot_savedraw()
{
    set_red_button(W(SR_SAVE), kBusySlot, 1);
    Plot_savedraw2(nullptr, 0);
    Plot_Load_saveList2();
    set_red_button(W(SR_SAVE), kBusySlot, 0);
}

void Plot_readdelete()
{
    DELETE_ALL = 0;
    open_confirmation("Delete file: " + text_of(SR_SELECTED));
}

void Plot_readdeleteall()
{
    DELETE_ALL = 1;
    open_confirmation("WARNING DELETE ALL FILES!!");
    Plot_message("WARNING DELETE ALL FILES!!");
    set_red_button(W(SR_DO_IT), kDoItSlot, 1);
}

void Ard_save_restorecancel() { close_confirmation(); }

void Ard_save_restoredoit()
{
    if (DELETE_ALL) {
        Plot_readdeletealldoit();
        close_confirmation();
    } else {
        // The confirmation is closed first because closing it shows the selected-plot panel again,
        // which is then hidden. The refill comes last, as the deletion still needs BASE.selected.
        close_confirmation();
        Plot_deletesaved(BASE.selected);
        show(SR_SELECTED_PANEL, false);
    }
    Plot_Load_saveList2();
}

void Ard_fill_project_list(Widget list)
{
    if (!list)
        return;
    XmListSetPos(list, 1);
    XmListDeleteAllItems(list);
    // The table ends at its first null entry or after 512 names.
    for (int i = 0; i < 512 && BASE.projects[i]; ++i) {
        XmString s = XmStringCreateLocalized(BASE.projects[i]);
        XmListAddItem(list, s, i + 1);
        XmStringFree(s);
    }
}

void Orb_reset_liste4(int flag)
{
    if (flag)
        Load_base_set();
    Ard_fill_project_list(W(SR_PROJECTS));
}

void Plot_Load_saveList2()
{
    if (!Ard_dialog_shown(ARD_DLG_PROJECT))
        return;
    Widget list = W(SR_PLOTS);
    if (!list)
        return;
    XmListSetPos(list, 1);
    XmListDeleteAllItems(list);
    // Rows may have moved since the last fill, so an old index could point at another plot.
    BASE.selected = -1;
    set_text(SR_SELECTED, "");
    clear_icon();
    auto add = [&](const char *text, int pos) {
        XmString s = XmStringCreateLocalized(const_cast<char *>(text));
        XmListAddItem(list, s, pos);
        XmStringFree(s);
    };
    if (BASE.display_lines > 0) {
        add(kPageNoPlotItem, 1);
        for (int i = 0; i < BASE.display_lines && i < 100; ++i)
            add(BASE.lines[i], i + 2);
        // Position 0 means the last item to Motif, so a longer list opens at its end.
        if (BASE.display_lines >= 7)
            XmListSetBottomPos(list, 0);
    } else {
        add(kPageEmptyBase, 1);
    }
}

void Plot_widget_add_save(Widget menu, int mode)
{
    static constexpr int items[4] = {SR_MODE_NEW, SR_MODE_ADD, SR_MODE_REPLACE, SR_MODE_MERGE};
    if (!menu || mode < 0 || mode > 3)
        return;
    if (Widget item = W(items[mode]))
        XtVaSetValues(menu, XmNmenuHistory, item, nullptr);
}

void Plot_widget_add_menu14(int mode) { Plot_widget_add_save(W(SR_MODE_MENU), mode); }
