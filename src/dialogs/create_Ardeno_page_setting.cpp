// Widgets of the page-setting dialog; its handlers are in
// app/page_setting_dialog.cpp and the operations they run in page/.
#include "app/dialog_runtime.h"
#include "app/page_setting_dialog.h"
#include "app/startup.h"
#include "dialogs/dialog_parts.h"
#include "page/page_annotations.h"
#include "page/page_cells.h"

#include <Xm/DrawingA.h>
#include <Xm/List.h>

namespace {

using namespace dialog_parts;
using Ctx = ArdenoPageSettingContext;

// Builds the page-setting dialog, with its widgets in one array indexed by the PS_ constants
// instead of in named fields. The build function creates a framed box per topic, registers the
// context for the whole array, and then connects slots to handlers through two tables. Small
// templates make the Xt callbacks: most operations pass through Ard_page_setting_run, while
// closing, choosing a new main project, the lists and the paper menu reach their handlers without
// it. The record in UxArdeno_page_settingContext is shared by them and must be set before the
// build.
template <void (*Operation)()>
void run(Widget w, XtPointer, XtPointer)
{
    // The lambda captures nothing, because Operation is a template argument and thus known at
    // compile time.
    Ux_callback(UxArdeno_page_settingContext, w, [] { Ard_page_setting_run(Operation); });
}
// For operations that take a number. The inner lambda hides the argument, so Ard_page_setting_run
// still gets something it can call without one.
template <void (*Operation)(int), int Code>
void run_code(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_page_settingContext, w, [] { Ard_page_setting_run([] { Operation(Code); }); });
}
// For handlers that must not go through Ard_page_setting_run; the tables below use it for Close
// and for the choice of a new main project.
template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_page_settingContext, w, Handler);
}
// List handlers need the call data, which describes the selected item. The lambda refers to this
// function's parameters, so it has to finish before the callback returns.
template <void (*Handler)(Widget, void *, void *)>
void forward_list(Widget w, XtPointer client, XtPointer call)
{
    Ux_callback(UxArdeno_page_settingContext, w, [&] { Handler(w, client, call); });
}
// The destroy handler leaves no context current: the record is freed.
void destroyCB_Ardeno_page_setting(Widget, XtPointer, XtPointer) { Plot_destroypageset(); }
// Code is the entry's position in the paper menu counted from 1, so "A4" is 1 and "Custom" is 6.
template <int Code>
void paper(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_page_settingContext, w, [] { Ard_page_paper(Code); });
}

// A bulletin board framed in `frame`, `thickness` pixels wide.
Widget box(const char *name, Widget parent, Geometry g, const char *frame, int thickness = 1)
{
    Widget w = panel(name, parent, g);
    // The thickness is given in plain pixels and does not go through the zoom functions, unlike
    // the coordinates of the lists below.
    XtVaSetValues(w, XmNborderWidth, thickness, nullptr);
    colour(w, XmNborderColor, frame);
    return w;
}

// A one-line text with a red frame.
Widget editor(const char *name, Widget parent, Geometry g, const char *value = "")
{
    // No edit mode is set, so Motif's default of a single line applies. Position and size follow
    // in place().
    Widget w = XtVaCreateManagedWidget(name, xmTextWidgetClass, parent, XmNmarginHeight, WIDGET_MARGIN,
                                       XmNmarginWidth, WIDGET_MARGIN, XmNvalue, value, nullptr);
    place(w, g);
    border(w, "red");
    return w;
}

// A single-choice list in an application-defined scrolled window at
// (x, y), with static scroll bars.
Widget list(const char *window_name, const char *name, Widget parent, Geometry g, Widget *window)
{
    *window = XtVaCreateManagedWidget(window_name, xmScrolledWindowWidgetClass, parent, XmNx, Ard_zoom_x(g.x), XmNy,
                                      Ard_zoom_y(g.y), XmNscrollingPolicy, XmAPPLICATION_DEFINED, XmNvisualPolicy,
                                      XmVARIABLE, XmNscrollBarDisplayPolicy, XmSTATIC, XmNshadowThickness, 0,
                                      nullptr);
    // The geometry is split between two widgets: x and y place the window, width and height size
    // the list inside it. The caller gets the list as the result and the window through the
    // pointer. Browse selection is the mode that the XmNbrowseSelectionCallback added below
    // depends on.
    return XtVaCreateManagedWidget(name, xmListWidgetClass, *window, XmNwidth, Ard_zoom_width(g.width), XmNheight,
                                   Ard_zoom_height(g.height), XmNselectionPolicy, XmBROWSE_SELECT,
                                   XmNlistSizePolicy, XmCONSTANT, XmNscrollBarDisplayPolicy, XmSTATIC, nullptr);
}

Widget _Uxbuild_Ardeno_page_setting()
{
    Ctx *c = UxArdeno_page_settingContext;
    // Alias for the array in the record, so an assignment to w[...] stores the widget there
    // directly.
    Widget *w = c->w;
    w[PS_TOP] = Ard_dialog_board("Ardeno_page_setting", 181, 42, 610, 595);
    Widget top = w[PS_TOP];
    // A Motif bulletin board otherwise keeps its children at least the width of its margins away
    // from the edges.
    XtVaSetValues(top, XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);

    // The projects: the main one, the base's, and the plots of the chosen one.
    Widget p = w[PS_PROJECT_AREA] = box("bulletinBoard24", top, {10, 10, 300, 330}, "red");
    // Fills two slots in one call: the list as the result and its scrolled window through the
    // pointer. The projects list below does the same.
    w[PS_PLOTS] = list("scrolledWindow5", "scrolledList3", p, {5, 182, 270, 72}, &w[PS_PLOTS_WINDOW]);
    w[PS_CHOSEN_PLOT] = editor("text34", p, {5, 298, 190, 25});
    w[PS_CHOSEN_LABEL] = label("label62", "Selected plot", p, {5, 280, 150, 16});
    w[PS_PROJECTS] = list("scrolledWindow17", "scrolledList5", p, {5, 92, 270, 46}, &w[PS_PROJECTS_WINDOW]);
    w[PS_PLOTS_TITLE] = label("label227", "Selected project plot files", p, {5, 164, 290, 16});
    w[PS_PROJECTS_TITLE] = label("label228", "Other selectable project files", p, {5, 74, 290, 16});
    // Margins of 0 and a fixed resize policy keep the area at the size that place() gives it. It
    // ends at x 200 + 92 = 292 and y 280 + 44 = 324, inside the box of 300 by 330.
    w[PS_PREVIEW] = XtVaCreateManagedWidget("drawingArea7", xmDrawingAreaWidgetClass, p, XmNresizePolicy,
                                            XmRESIZE_NONE, XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
    place(w[PS_PREVIEW], {200, 280, 92, 44});
    border(w[PS_PREVIEW], "red");
    w[PS_RECORDING] = label("label79", "RECORDING Project", p, {5, 4, 290, 16}, "black", XmALIGNMENT_CENTER);
    w[PS_MAIN_PROJECT] = label("label229", "..............................", p, {5, 22, 290, 18}, "red");
    w[PS_NEW_MAIN] = button("pushButton59", "Select a new main project", p, {5, 44, 290, 25});

    // The cells of the page.
    Widget cells = w[PS_CELL_BOX] = box("bulletinBoard26", top, {320, 84, 280, 68}, "green");
    // Sits between the two arrows: it runs from x 40 to 240, the left arrow ends at 35 and the
    // right one starts at 245. The page box further down repeats this arrangement.
    w[PS_CELL_LABEL] = label("label90", "Number of cells ........", cells, {40, 5, 200, 22}, "red");
    w[PS_DELETE_CELL] = button("pushButton65", "Delete cell", cells, {5, 36, 132, 25});
    w[PS_CLEAR_CELLS] = button("pushButton63", "Clear all cells", cells, {143, 36, 132, 25});
    w[PS_CELL_LEFT] = arrow_button("arrowButton7", cells, {5, 3, 30, 28}, XmARROW_LEFT);
    w[PS_CELL_RIGHT] = arrow_button("arrowButton8", cells, {245, 3, 30, 28}, XmARROW_RIGHT);

    // The selected cell's rectangle.
    Widget d = w[PS_DESCRIPTION_BOX] = box("bulletinBoard25", top, {320, 158, 280, 188}, "green");
    // The four editors give position and size in centimetres, as their labels say. No callback is
    // attached to them here, so typing alone starts nothing; the buttons below them run the
    // operations.
    w[PS_X_START] = editor("text55", d, {5, 42, 132, 25});
    w[PS_Y_START] = editor("text56", d, {143, 42, 132, 25});
    w[PS_DESCRIPTION] = label("label81", "Cell description", d, {5, 3, 270, 16}, "red", XmALIGNMENT_CENTER);
    w[PS_X_START_LABEL] = label("label82", "X start (cm)", d, {5, 24, 132, 16});
    w[PS_Y_START_LABEL] = label("label83", "Y start (cm)", d, {143, 24, 132, 16});
    w[PS_WIDTH] = editor("text57", d, {5, 92, 132, 25});
    w[PS_WIDTH_LABEL] = label("label84", "Width (cm)", d, {5, 74, 132, 16});
    w[PS_HEIGHT] = editor("text58", d, {143, 92, 132, 25});
    w[PS_HEIGHT_LABEL] = label("label85", "Height (cm)", d, {143, 74, 132, 16});
    w[PS_REPLACE_CELL] = button("pushButton61", "Replace current cell", d, {5, 126, 132, 25});
    w[PS_CREATE_CELL] = button("pushButton37", "Create new cell", d, {143, 126, 132, 25});
    w[PS_CREATE_MOUSE] = button("pushButton121", "Create with mouse", d, {5, 157, 270, 25});

    // The bottom row.
    w[PS_ANNOTATION] = toggle("toggleButton20", "Page annotation", top, {10, 505, 150, 30}, "red");
    w[PS_CLOSE] = button("pushButton42", "Close", top, {10, 550, 590, 32});
    // A child of the board itself and not of a box, so it gets its frame in the next statement.
    w[PS_LINK_LABEL] = label("label54", "Cell filled with ...", top, {165, 505, 435, 30}, "black",
                             XmALIGNMENT_CENTER);
    XtVaSetValues(w[PS_LINK_LABEL], XmNborderWidth, 1, nullptr);

    // The pages.
    Widget pages = w[PS_PAGE_BOX] = box("bulletinBoard17", top, {320, 10, 280, 68}, "red", 2);
    w[PS_PAGE_LABEL] = label("label53", "Number of page settings ....", pages, {40, 5, 200, 22}, "red");
    w[PS_DELETE_PAGE] = button("pushButton39", "Delete page", pages, {5, 36, 100, 25});
    w[PS_DUPLICATE_PAGE] = button("pushButton60", "Duplicate page setting", pages, {110, 36, 165, 25});
    w[PS_PAGE_LEFT] = arrow_button("arrowButton5", pages, {5, 3, 30, 28}, XmARROW_LEFT);
    w[PS_PAGE_RIGHT] = arrow_button("arrowButton6", pages, {245, 3, 30, 28}, XmARROW_RIGHT);

    // What the selected cell shows.
    Widget content = w[PS_CONTENT_BOX] = box("bulletinBoard38", top, {320, 352, 280, 145}, "green");
    w[PS_CONTENT] = label("label157", "Cell content", content, {5, 3, 270, 16}, "red", XmALIGNMENT_CENTER);
    w[PS_CELL_LANDSCAPE] = toggle("toggleButton13", "Landscape", content, {5, 26, 132, 28}, "green");
    w[PS_CELL_FIT] = toggle("toggleButton53", "Fit frame", content, {143, 26, 132, 28}, "green");
    // The two fill buttons differ in their source: this one takes the plot of the main window, the
    // next one the plot selected in the project area.
    w[PS_FILL_MAIN] = button("pushButton66", "Fill cell(Main window plot)", content, {5, 70, 270, 30});
    w[PS_FILL_SELECTED] = button("pushButton62", "Fill cell(Selected plot)", content, {5, 106, 270, 30});

    // The paper.
    w[PS_PAPER_PANE] = shell_pulldown("menu3_p4", top);
    // Row i becomes slot PS_PAPER_A4 + i and must match the callback paper<i + 1>. "US Letter" is
    // row 3, so it lands in PS_PAPER_A4 + 3 and sends code 4. Reordering the rows without the
    // activate table would make an entry select another paper.
    static constexpr const char *kPaper[6][2] = {
        {"menu3_p1_b10", "A4"},        {"menu3_p2_b2", "A3"},       {"menu3_p1_b11", "B5"},
        {"menu3_p1_b12", "US Letter"}, {"menu3_p2_b3", "US Legal"}, {"menu3_p4_b6", "Custom"},
    };
    // Needs six consecutive PS_ constants starting at PS_PAPER_A4; the last of them has to be
    // PS_PAPER_CUSTOM, which the activate table uses by name.
    for (int i = 0; i < 6; ++i)
        w[PS_PAPER_A4 + i] = menu_item(kPaper[i][0], kPaper[i][1], w[PS_PAPER_PANE]);
    // Created after the pane and its entries, because the option menu takes the finished pane as
    // an argument.
    w[PS_PAPER_MENU] = option_menu("menu40", top, w[PS_PAPER_PANE], 192, 347);

    // The logo.
    Widget logo = w[PS_LOGO_BOX] = box("bulletinBoard39", top, {10, 347, 175, 150}, "blue", 2);
    // Starting values for the logo: the position is in centimetres, while the size fields below
    // are factors, here 1.4 for both width and height.
    w[PS_LOGO_X] = editor("text96", logo, {5, 58, 80, 25}, "1.0");
    w[PS_LOGO_Y] = editor("text97", logo, {90, 58, 80, 25}, "2.2");
    w[PS_LOGO_X_LABEL] = label("label159", "X  (cm)", logo, {5, 40, 80, 16});
    w[PS_LOGO_Y_LABEL] = label("label160", "Y (cm)", logo, {90, 40, 80, 16});
    w[PS_LOGO_W] = editor("text98", logo, {5, 112, 80, 25}, "1.4");
    w[PS_LOGO_H] = editor("text99", logo, {90, 112, 80, 25}, "1.4");
    w[PS_LOGO_W_LABEL] = label("label161", "W. (factor)", logo, {5, 94, 80, 16});
    w[PS_LOGO_H_LABEL] = label("label162", "H. (factor)", logo, {90, 94, 80, 16});
    w[PS_DRAW_LOGO] = button("pushButton213", "Draw logo", logo, {5, 5, 80, 28});
    w[PS_CLEAR_LOGO] = button("pushButton214", "Clear logo", logo, {90, 5, 80, 28});
    w[PS_PAGE_LANDSCAPE] = toggle("toggleButton26", "Landscape page", top, {192, 422, 120, 28}, "green");

    // The confirmation of a deletion, over the lower part.
    Widget confirm = w[PS_CONFIRM_BOX] = box("bulletinBoard37", top, {10, 437, 591, 151}, "green");
    // The surrounding box spans y 437 to 588 and so overlaps the controls there, among them Close
    // at 550 to 582. These two buttons are its answers and run Ardeno_pageDeleteDoit and
    // Ardeno_pageDeleteCancel.
    w[PS_DO_IT] = button("pushButton54", "Do it!", confirm, {30, 40, 240, 100});
    w[PS_CANCEL] = button("pushButton64", "Cancel", confirm, {320, 40, 240, 100});
    w[PS_CONFIRM_LABEL] = label("label221", "                              ", confirm, {10, 8, 570, 25}, "red");

    // The two paper size labels start as blanks. They fit between the paper menu at y 347 and the
    // landscape toggle at 422: the second ends at 400 + 18 = 418.
    w[PS_PAPER_WIDTH] = label("label117", "                    ", top, {192, 382, 125, 18});
    w[PS_PAPER_HEIGHT] = label("label119", "                    ", top, {192, 400, 125, 18});

    // Covers the whole array, so each PS_ slot must hold a created widget by this point. A new
    // constant without a widget built above would hand UxPutContext whatever the fresh record
    // contains there.
    for (Widget x : c->w)
        UxPutContext(x, c);
    Ard_dialog_destroy_callbacks(top, destroyCB_Ardeno_page_setting, c);
    // Both lists report through the browse callback, and forward_list passes the call data on to
    // their handlers.
    XtAddCallback(w[PS_PLOTS], XmNbrowseSelectionCallback, forward_list<Ard_page_plot_chosen>, c);
    XtAddCallback(w[PS_PROJECTS], XmNbrowseSelectionCallback, forward_list<Ard_page_project_chosen>, c);
    // Pairs a slot with the callback for its XmNactivateCallback. Slots are stored instead of
    // widgets, so a row stays valid when the layout above changes. For the arrows, 0 belongs to
    // the left one and 1 to the right one. A new button needs a row here, or pressing it does
    // nothing.
    const struct {
        int pos;
        XtCallbackProc handler;
    } activate[] = {
        {PS_NEW_MAIN, forward<Plot_drawnewproj>},
        {PS_DELETE_CELL, run<Plot_pagesetclearcell>},
        {PS_CLEAR_CELLS, run<Plot_clearallpageset>},
        {PS_CELL_LEFT, run_code<Plot_pagesetnextcell, 0>},
        {PS_CELL_RIGHT, run_code<Plot_pagesetnextcell, 1>},
        {PS_REPLACE_CELL, run<Plot_settpageapply>},
        {PS_CREATE_CELL, run<Plot_settapply>},
        {PS_CREATE_MOUSE, run<Plot_settfillwithm>},
        {PS_CLOSE, forward<Plot_pagesetexit>},
        {PS_DELETE_PAGE, run<Plot_pagesetclearps>},
        {PS_DUPLICATE_PAGE, run<Plot_createnewps>},
        {PS_PAGE_LEFT, run_code<Plot_pagesetnextps, 0>},
        {PS_PAGE_RIGHT, run_code<Plot_pagesetnextps, 1>},
        {PS_FILL_MAIN, run<Plot_settfillcellcurren>},
        {PS_FILL_SELECTED, run<Plot_settfillselec>},
        {PS_PAPER_A4, paper<1>},
        {PS_PAPER_A4 + 1, paper<2>},
        {PS_PAPER_A4 + 2, paper<3>},
        {PS_PAPER_A4 + 3, paper<4>},
        {PS_PAPER_A4 + 4, paper<5>},
        {PS_PAPER_CUSTOM, paper<6>},
        {PS_DRAW_LOGO, run<Plot_addQEV>},
        {PS_CLEAR_LOGO, run<plot_clearQEV>},
        {PS_DO_IT, run<Ardeno_pageDeleteDoit>},
        {PS_CANCEL, run<Ardeno_pageDeleteCancel>},
    };
    // Xt copies the procedure and the client data into the widget's callback list, so the table
    // may vanish when the function returns.
    for (const auto &a : activate)
        XtAddCallback(w[a.pos], XmNactivateCallback, a.handler, c);
    // Toggles are kept apart because they report through XmNvalueChangedCallback. It fires on
    // setting and on clearing, and run drops the call data, so the operation is not told the new
    // state.
    const struct {
        int pos;
        XtCallbackProc handler;
    } value_changed[] = {
        {PS_ANNOTATION, run<Plot_pageannot>},
        {PS_CELL_LANDSCAPE, run<Plot_cellrotate2>},
        {PS_CELL_FIT, run<Plot_cellfit>},
        {PS_PAGE_LANDSCAPE, run<Plot_rotate2>},
    };
    for (const auto &v : value_changed)
        XtAddCallback(w[v.pos], XmNvalueChangedCallback, v.handler, c);
    return top;
}

Widget _Ux_create_Ardeno_page_setting()
{
    // The build function and the callback templates read the record from this global, hence the
    // assignment before the build.
    UxArdeno_page_settingContext = Ard_new_context<Ctx>();
    return _Uxbuild_Ardeno_page_setting();
}

}  // namespace

// Returns the board stored in PS_TOP; the remaining widgets are reachable through the record.
Widget create_Ardeno_page_setting() { return _Ux_create_Ardeno_page_setting(); }
