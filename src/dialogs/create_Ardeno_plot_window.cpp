// Widgets of a plot window: a top-level shell holding a main window with
// the menu bar and the drawing area with its overlays. Menu entries
// forward to the plot-window handlers in src/app/.
//
// Every widget goes into its word of the instance's record (see
// PlotWindowWord). The menu bar is one table in creation order
// (dialogs/menu_rows.h).
#include "app/annot_dialog.h"
#include "app/animation_dialog.h"
#include "app/axis_dialog.h"
#include "app/dialog_runtime.h"
#include "app/analysis_dialogs.h"
#include "app/extract_dialog.h"
#include "app/formula_dialog.h"
#include "app/help.h"
#include "app/circular_dialog.h"
#include "app/contour_dialog.h"
#include "app/legend_dialog.h"
#include "app/lut_base.h"
#include "app/colour_scale_editors.h"
#include "app/compute_surface_dialog.h"
#include "app/colour_scale_menu.h"
#include "app/page_setting_dialog.h"
#include "app/view3d_menu.h"
#include "app/stretch_dialog.h"
#include "app/project_dialog.h"
#include "app/window_services.h"
#include "app/rgb_drawing.h"
#include "app/plot_setting_dialog.h"
#include "app/pointer_menu.h"
#include "app/read_dialog.h"
#include "app/recovery_dialog.h"
#include "app/plot_window.h"
#include "app/plot_widgets.h"
#include "app/print_dialog.h"
#include "app/quit.h"
#include "app/smooth_dialog.h"
#include "app/startup.h"
#include "app/dialog_usage.h"
#include "base/globals.h"
#include "draw/default_limits.h"
#include "dialogs/menu_rows.h"
#include "setup/preferences.h"
#include "setup/updater.h"

#include <Xm/DrawingA.h>
#include <Xm/DrawnB.h>
#include <Xm/Label.h>
#include <Xm/MainW.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <X11/Shell.h>

#include <cstring>
#include <string>

// Builds one plot window per call: a popup shell, a main window with its menu bar, and a drawing
// area with small overlays. The creation entry point puts a new record in this global, and the
// build step then fills the record's words in a fixed order, because later widgets look up their
// parents there. Menu entries and the two overlay buttons share templated callbacks that find the
// window's record when they fire, so the constant menu table holds no per-window pointer. The
// table's numbering is checked at compile time against the record's layout. Resize, expose and
// destroy events go to handlers outside the window code.
ArdenoPlotWindowContext *UxArdeno_plot_windowContext;
// Holds the shell of the window built last, since each build overwrites it. To get from a given
// window to its own shell, go through the widget tree instead of this variable.
Widget Ardeno_plot_window_shell;

namespace {

using Ctx = ArdenoPlotWindowContext;

// Callback of an entry whose handler takes the window's drawing area.
template <void (*Handler)(Widget)>
void with_area(Widget w, XtPointer, XtPointer)
{
    // The drawing area is read from the record when the lambda runs, not when the callback is
    // registered. The menu table is constant and shared by each window, so a callback has only the
    // widget that fired to tell one window from another, and that widget is passed along with the
    // global context. The client data is ignored.
    Ux_callback(UxArdeno_plot_windowContext, w,
                [] { Handler(UxArdeno_plot_windowContext->word[PW_DRAWING_AREA]); });
}

// Callback of an entry whose handler works on the current window.
template <void (*Handler)()>
void no_argument(Widget w, XtPointer, XtPointer)
{
    // Handler takes no argument, so it is passed straight on without a lambda. Choose this
    // template for a handler that finds its window through global state, and with_area for one
    // that takes a Widget; the handler's signature has to match or the menu row does not compile.
    Ux_callback(UxArdeno_plot_windowContext, w, Handler);
}

// "Rescale" and the green button: the default limits of this window.
void rescale(Widget drawing_area)
{
    // Must come before the defaults are applied: the window whose area was passed is made current
    // first, so that work relying on the current window does not land on another one.
    Ard_make_current(drawing_area);
    Plot_defaults(drawing_area);
}

// "Plot annotation...": a new annotation.
void new_annotation(Widget drawing_area) { Plot_annot(0, drawing_area); }

// Colour table n of "Color_palette".
template <int N>
void colour_table(Widget drawing_area)
{
    // N is fixed at compile time, so each table number becomes a separate function that fits the
    // plain callback signature. The "Grey scale" row, for instance, uses colour_table<1> and ends
    // up here with N equal to 1. The numbers run from 0 to 14 in the order of the palette entries.
    Set_newlut(drawing_area, N);
}

using namespace menu_rows;

// Short name for the parent of the top-level panes and cascades in the table, which keeps those
// rows readable beside the ones whose parent is a plain word number.
constexpr int BAR = PW_MENUBAR;

// The whole menu bar, in creation order.
constexpr MenuRow kMenu[] = {
    // "Files"
    pane(2, "menu25_p1", BAR),
    push(3, 2, "menu25_p1_b1", "Read files...", with_area<Plot_Externaccess>),
    push(4, 2, "menu25_p1_b2", "Save & restore...", with_area<Plot_drawbase>),
    push(5, 2, "menu25_p1_b3", "Print plot...", with_area<Plot_print>),
    pane(6, "menu25_p17", 2),
    push(7, 6, "menu25_p17_b1", "Contours...", no_argument<Iso_Contour_create>),
    push(8, 6, "menu25_p17_b7", "Surface set stretch...", with_area<Plot_surfacestretch>),
    push(9, 6, "menu25_p17_b3", "Surface perspective...", with_area<Plot_surface3D>),
    push(10, 6, "menu25_p17_b4", "    Surface perpective clear", with_area<Plot_surface3Dclear>),
    cascade(11, 2, "menu25_p1_b9", "Surface & Contour", 6),
    pane(12, "menu25_p8", 2),
    push(13, 12, "menu25_p8_b1", "Create a (.com) file...", with_area<Plot_showextract2>),
    push(14, 12, "menu25_p8_b5", "Create a (.eps) file...", with_area<Plot_showextracteps>),
    push(15, 12, "menu25_p8_b2", "Data to file...", with_area<Plot_showextract>),
    push(16, 12, "menu25_p8_b3", "Plot to tiff...", with_area<Plot_showextract3>),
    push(17, 12, "menu25_p8_b4", "Plot to gif...", with_area<Plot_showextract4>),
    cascade(18, 2, "menu25_p1_b11", "Export data", 12),
    push(19, 2, "menu25_p1_b7", "Save defaults", no_argument<Plot_Get_file_write>),
    pane(20, "menu25_p15", 2),
    push(21, 20, "menu25_p15_b1", "Project data base recovery", no_argument<Plot_databaserecovery>),
    push(22, 20, "menu25_p15_b2", "User's stats", no_argument<Plot_userstats>),
    cascade(23, 2, "menu25_p1_b10", "Misc", 20),
    push(24, 2, "menu25_p1_b5", "Update Ardeno", no_argument<Plot_UpdateArdeno>),
    push(25, 2, "menu25_p1_b12", "Close", with_area<Plot_close>),
    push(26, 2, "menu25_p1_b6", "Quit", no_argument<Plot_exit>),
    cascade(27, BAR, "menu25_top_b1", "Files", 2),
    // "Settings"
    pane(28, "menu25_p4", BAR),
    push(29, 28, "menu25_p4_b2", "Plot setting...", with_area<Plot_plotsetting>),
    push(30, 28, "menu25_p4_b1", "Plot annotation...", with_area<new_annotation>),
    push(31, 28, "menu25_p4_b7", "Edit legend...", with_area<Plot_crealegend>),
    pane(32, "menu25_p16", 28),
    push(33, 32, "menu25_p16_b1", "Draw a linear colorscale...", with_area<Plot_creaColorScalelin>),
    push(34, 32, "menu25_p16_b3", "    Add labels to the linear colorscale...", with_area<color_scale_labelR>),
    push(35, 32, "menu25_p16_b5", "    Clear the linear colorscale", with_area<color_scale_labelClear1>),
    push(36, 32, "menu25_p16_b2", "Build a colorscale with boxes...", with_area<Plot_creaColorScaleBox>),
    push(37, 32, "menu25_p16_b6", "    Clear the colorscale with boxes", with_area<Plot_creaColorScaleBoxclear>),
    push(38, 32, "menu25_p16_b4", "Clear all colorscales", with_area<Plot_colorunsetscale>),
    cascade(39, 28, "menu25_p4_b9", "Edit color scale", 32),
    push(40, 28, "menu25_p4_b5", "Axis setting...", with_area<Plot_axesettingX>),
    push(41, 28, "menu25_p4_b3", "Page setting...", with_area<Plot_pageset>),
    push(42, 28, "menu25_p4_b6", "Add   Polar  Axis...", no_argument<Plot_circular_dia>),
    pane(43, "menu25_p19", 28),
    push(44, 43, "menu25_p19_b1", "User LUT base", with_area<colour_table<0>>),
    push(45, 43, "menu25_p19_b2", "Grey scale", with_area<colour_table<1>>),
    push(46, 43, "menu25_p19_b3", "Rainbow0", with_area<colour_table<2>>),
    push(47, 43, "menu25_p19_b4", "Rainbow1", with_area<colour_table<3>>),
    push(48, 43, "menu25_p19_b5", "Rainbow2", with_area<colour_table<4>>),
    push(49, 43, "menu25_p19_b6", "Rainbow3", with_area<colour_table<5>>),
    push(50, 43, "menu25_p19_b7", "Rainbow4", with_area<colour_table<6>>),
    push(51, 43, "menu25_p19_b8", "Geodesic", with_area<colour_table<7>>),
    push(52, 43, "menu25_p19_b9", "Seismic", with_area<colour_table<8>>),
    push(53, 43, "menu25_p19_b10", "Topographic", with_area<colour_table<9>>),
    push(54, 43, "menu25_p19_b11", "Additive", with_area<colour_table<10>>),
    push(55, 43, "menu25_p19_b12", "CEE", with_area<colour_table<11>>),
    push(56, 43, "menu25_p19_b13", "X11 (64 colors)", with_area<colour_table<12>>),
    push(57, 43, "menu25_p19_b14", "Gray scale (16 levels)", with_area<colour_table<13>>),
    push(58, 43, "menu25_p19_b15", "Rainbow0 (16 colors)", with_area<colour_table<14>>),
    cascade(59, 28, "menu25_p4_b8", "Color_palette", 43),
    cascade(60, BAR, "menu25_top_b4", "Settings", 28),
    // "Math"
    pane(61, "menu25_p2", BAR),
    push(62, 61, "menu25_p2_b1", "Smooth & fit...", with_area<Plot_fits>),
    push(63, 61, "menu25_p2_b2", "Formula...", with_area<Plot_formula>),
    push(64, 61, "menu25_p2_b3", "FFT...", with_area<Plot_fft>),
    push(65, 61, "menu25_p2_b4", "Statistics", no_argument<Plot_statistical2>),
    push(66, 61, "menu25_p2_b5", "Build a surface from X Y data...", no_argument<Plot_computesurfacefdots>),
    cascade(67, BAR, "menu25_top_b2", "Math", 61),
    // "Misc"
    pane(68, "menu25_p3", BAR),
    push(69, 68, "menu25_p3_b1", "Clear window", with_area<Plot_clearwindow>),
    push(70, 68, "menu25_p3_b4", "New window", no_argument<Plot_newwindow>),
    push(71, 68, "menu25_p3_b3", "Animation...", with_area<Plot_animation>),
    cascade(72, BAR, "menu25_top_b3", "Misc", 68),
    // "Drawing_area"
    pane(73, "menu25_p5", BAR),
    push(74, 73, "menu25_p5_b1", "Zoom", with_area<Plot_zoom>),
    push(75, 73, "menu25_p5_b2", "Show values", with_area<Plot_value>),
    push(76, 73, "menu25_p5_b3", "Rescale", with_area<rescale>),
    push(77, 73, "menu25_p5_b4", "Clear area", with_area<Plot_clearzone>),
    push(78, 73, "menu25_p5_b5", "Extract values...", with_area<Plot_valuextract1>),
    cascade(79, BAR, "menu25_top_b5", "Drawing_area", 73),
    // "Help"
    pane(80, "menu25_p6", BAR),
    push(81, 80, "menu25_p6_b2", "All", with_area<Plot_helpAll>),
    separator(82, 80, "menu25_p6_b5"),
    pane(83, "menu25_p9", 80),
    label(84, 83, "menu25_p9_b7", "Surface & contour"),
    push(85, 83, "menu25_p9_b1", "Read file...", with_area<Plot_helpread>),
    push(86, 83, "menu25_p9_b2", "Save & restore...", with_area<Plot_helpsave>),
    push(87, 83, "menu25_p9_b3", "Print plot...", with_area<Plot_helprint>),
    push(88, 83, "menu25_p9_b4", "  Contour...", with_area<Plot_helpcont>),
    push(89, 83, "menu25_p9_b8", "  Surface set stretch...", with_area<Plot_helpdrawingstrec>),
    push(90, 83, "menu25_p9_b9", "  Surface perspective...", with_area<Plot_helpsurpersp>),
    push(91, 83, "menu25_p9_b5", "Export data...", with_area<Plot_helpexport>),
    push(92, 83, "menu25_p9_b6", "Save defaults", with_area<Plot_helpsavedef>),
    cascade(93, 80, "menu25_p6_b17", "Files->", 83),
    pane(94, "menu25_p10", 80),
    push(95, 94, "menu25_p10_b1", "Plot setting...", with_area<Plot_helpplotsettings>),
    push(96, 94, "menu25_p10_b2", "Plot annotation...", with_area<Plot_helpplotannot>),
    push(97, 94, "menu25_p10_b3", "Edit legend...", with_area<Plot_helplegensettings>),
    push(98, 94, "menu25_p10_b6", "Edit color scale...", with_area<Plot_helpcolorscale>),
    push(99, 94, "menu25_p10_b4", "Axis setting...", with_area<Plot_helpaxissettings>),
    push(100, 94, "menu25_p10_b5", "Page setting...", with_area<Plot_helppagesettings>),
    push(101, 94, "menu25_p10_b7", "Add polar axis...", with_area<Plot_helppolaraxis>),
    cascade(102, 80, "menu25_p6_b18", "Settings->", 94),
    pane(103, "menu25_p12", 80),
    push(104, 103, "menu25_p12_b1", "Smooth & fit...", with_area<Plot_helpmathsmooth>),
    push(105, 103, "menu25_p12_b2", "Formula...", with_area<Plot_helpmathsformula>),
    push(106, 103, "menu25_p12_b3", "FFT...", with_area<Plot_helpmathsfft>),
    push(107, 103, "menu25_p12_b4", "Statistics...", with_area<Plot_helpmathstat>),
    cascade(108, 80, "menu25_p6_b19", "Math->", 103),
    pane(109, "menu25_p13", 80),
    push(110, 109, "menu25_p13_b1", "Animation...", with_area<Plot_helpmisc>),
    cascade(111, 80, "menu25_p6_b20", "Misc->", 109),
    pane(112, "menu25_p14", 80),
    push(113, 112, "menu25_p14_b1", "Extract values...", with_area<Plot_helpdrawingextract>),
    cascade(114, 80, "menu25_p6_b21", "Drawing_area->", 112),
    push(115, 80, "menu25_p6_b15", "Command file", with_area<Plot_helpCOM>),
    push(116, 80, "menu25_p6_b12", "FORTRAN, C Interface", with_area<Plot_helpFORTR>),
    push(117, 80, "menu25_p6_b13", "WWW (CGI)", with_area<Plot_helpWWW>),
    push(118, 80, "menu25_p6_b14", "FAQ", with_area<Plot_helpFAQ>),
    push(119, 80, "menu25_p6_b16", "Authors", with_area<Plot_helpauthors>),
    separator(120, 80, "menu25_p6_b4"),
    push(121, 80, "menu25_p6_b1", "French/English manual", with_area<Plot_helpFrench>),
    cascade(122, BAR, "menu25_top_b6", "Help", 80),
    // "Morbeta"
    pane(123, "menu25_p7", BAR),
    push(124, 123, "menu25_p7_b1", "Send Plot image", no_argument<Plot_valueSendtoOrbeta>),
    cascade(125, BAR, "menu25_top_b7", "Morbeta", 123),
};

// Every word from the menu bar's first pane to the last cascade, once, in
// order.
constexpr bool rows_in_word_order()
{
    // The expected word starts at the first pane and rises by one for each row. With rows numbered
    // 2 to 125, the first comparison needs PW_FILES_PANE to be 2, and after the last row the
    // counter stands at 126.
    int next = PW_FILES_PANE;
    // One row out of step ends the check. If row 82 were removed without renumbering, the counter
    // would be 82 when the loop meets word 83, and the result would be false. A duplicated number
    // fails in the same way.
    for (const MenuRow &r : kMenu)
        if (r.word != next++)
            return false;
    // Guards the end of the range: the drawing area's word has to follow the last cascade
    // directly. This catches a row added to or dropped from the end of the table, which the loop
    // alone would accept.
    return next == PW_DRAWING_AREA;
}
// Adding, removing or moving a menu row therefore means renumbering the rows after it, the parent
// and submenu numbers that refer to them, and the PlotWindowWord values. Only the words' sequence
// and its two ends are checked here; a wrong parent or submenu number still compiles.
static_assert(rows_in_word_order());

// Unlike the menu callbacks, this one passes the original client and call data through. The lambda
// captures the parameters by reference, so it has to run before Ux_callback returns and must not
// be stored for later.
void resizeCB_drawingArea2(Widget w, XtPointer client, XtPointer call)
{
    Ux_callback(UxArdeno_plot_windowContext, w, [&] { Plot_resizeplotwindow(w, client, call); });
}

// Follows the same pattern as the resize callback; the call data matters here because Motif passes
// the expose event in it.
void exposeCB_drawingArea2(Widget w, XtPointer client, XtPointer call)
{
    Ux_callback(UxArdeno_plot_windowContext, w, [&] { Plot_exposeplotwindow(w, client, call); });
}

// Hooked to the main window widget, not to the shell or the drawing area, so w is the widget that
// the create function returned.
void destroyCB_Ardeno_plot_window(Widget w, XtPointer client, XtPointer call)
{
    Ux_callback(UxArdeno_plot_windowContext, w, [&] { Plot_destroyplotwindow(w, client, call); });
}

// Called directly by the build step and not by the toolkit, so it has no widget or client data to
// pass. The handler can rely only on what is set globally at that point.
void createCB_Ardeno_plot_window() { Plot_createplotwindow(); }

// Stores the widget in its word and ties it to the instance with UxPutContext, then hands it back
// so that a creation call can be wrapped in place. A widget created without this step, or without
// build_menu_row for menu entries, would leave its word unset for code that reads the record.
Widget record(Ctx *c, int w, Widget widget)
{
    c->word[w] = widget;
    UxPutContext(widget, c);
    return widget;
}

// A label overlay of the drawing area, filled with full stops.
void dots_label(Ctx *c, int w, const char *name, int x, int y)
{
    // Kept in a named variable because both its characters and its length are needed in the call
    // below, and the pointer from c_str() has to stay valid until the widget has been created.
    const std::string dots = Ard_empty_overlay_text();
    // The parent comes from the record, so the drawing area must be recorded before this is
    // called. XmNrecomputeSize is off so that a later change of text does not resize the overlay.
    // For typed arguments the last number is the string's size in bytes with its terminating null,
    // which is why "red" is given as 4 and the text as its length plus one.
    record(c, w,
           XtVaCreateManagedWidget(
               name, xmLabelWidgetClass, c->word[PW_DRAWING_AREA], XmNx, Ard_zoom_x(x), XmNy, Ard_zoom_y(y),
               XmNwidth, Ard_zoom_width(113), XmNheight, Ard_zoom_height(13), XmNrecomputeSize, False,
               XmNalignment, XmALIGNMENT_BEGINNING, XmNborderWidth, 1, XtVaTypedArg, XmNlabelString, XmRString,
               dots.c_str(), static_cast<int>(dots.size() + 1), XtVaTypedArg, XmNforeground, XmRString, "red", 4,
               XtVaTypedArg, XmNborderColor, XmRString, "Red", 4, nullptr));
}

// Like dots_label, this needs the drawing area's word to be filled already. The colour name is
// converted by the toolkit from a string, so its size is worked out with the terminating null:
// "red" gives 4 and "Green" gives 6. The button gets no callback here; the build step adds it
// afterwards.
void drawn_button(Ctx *c, int w, const char *name, int x, int y, const char *colour)
{
    record(c, w,
           XtVaCreateManagedWidget(name, xmDrawnButtonWidgetClass, c->word[PW_DRAWING_AREA], XmNx, Ard_zoom_x(x),
                                   XmNy, Ard_zoom_y(y), XmNwidth, Ard_zoom_width(18), XmNheight,
                                   Ard_zoom_height(18), XmNrecomputeSize, False, XtVaTypedArg, XmNlabelString,
                                   XmRString, "", 1, XtVaTypedArg, XmNbackground, XmRString, colour,
                                   static_cast<int>(std::strlen(colour) + 1), nullptr));
}

// Expects the global context to point to a new record. The order is parents first: shell, main
// window, menu bar, menu rows, drawing area, overlays. Callbacks follow once the words they use
// are filled.
Widget _Uxbuild_Ardeno_plot_window()
{
    Ctx *c = UxArdeno_plot_windowContext;
    // Creating a popup shell does not put it on the screen; popping it up is a separate step.
    // Positions and sizes go through the Ard_zoom functions, so the literal numbers are unscaled
    // ones.
    Ardeno_plot_window_shell = XtVaCreatePopupShell(
        "Ardeno_plot_window_shell", topLevelShellWidgetClass, UxTopLevel, XmNx, Ard_zoom_x(554), XmNy,
        Ard_zoom_y(67), XmNwidth, Ard_zoom_width(580), XmNheight, Ard_zoom_height(580), XmNtitle,
        "Ardeno_plot_window", XmNiconName, "Ardeno_plot_window", nullptr);
    // Recorded before the creation handler below is called, so that PW_MAIN is already set when it
    // runs.
    Widget main = record(c, PW_MAIN,
                         XtVaCreateManagedWidget("Ardeno_plot_window", xmMainWindowWidgetClass,
                                                 Ardeno_plot_window_shell, XmNwidth, Ard_zoom_width(580),
                                                 XmNheight, Ard_zoom_height(580), XmNunitType, XmPIXELS, nullptr));
    // At this point the shell and main window exist, but the menu bar, drawing area and overlays
    // do not. Work that needs those words cannot be done in this handler.
    createCB_Ardeno_plot_window();

    // The bar has to be recorded before the table is built, because the rows with parent BAR look
    // up its widget through the record. Its accelerator reacts to the release of F10, not the
    // press.
    Widget bar = record(c, PW_MENUBAR,
                        XtVaCreateManagedWidget("menu25", xmRowColumnWidgetClass, main, XmNrowColumnType,
                                                XmMENU_BAR, XmNmenuAccelerator, "<KeyUp>F10", nullptr));

    // Table order is also creation order. Row 11, for example, is a cascade in pane 2 that opens
    // pane 6, so rows 2 and 6 must already have stored their widgets. A pane therefore comes
    // before its entries and before the cascade that opens it.
    for (const MenuRow &r : kMenu)
        build_menu_row(c->word, c, r);

    // Zero margins let an overlay sit at the very edge, as drawnButton1 does at 0,0. No height is
    // given, and the width is only a starting request, since the main window sets the size of its
    // work area during layout.
    Widget area = record(c, PW_DRAWING_AREA,
                         XtVaCreateManagedWidget("drawingArea2", xmDrawingAreaWidgetClass, main, XmNwidth,
                                                 Ard_zoom_width(737), XmNborderWidth, 0, XmNmarginWidth, 0,
                                                 XmNmarginHeight, 0, XtVaTypedArg,
                                                 XmNborderColor, XmRString, "red", 4, nullptr));
    // The overlays start only now because this helper takes its parent from PW_DRAWING_AREA, which
    // the statement above has just filled.
    dots_label(c, PW_LABEL122, "label122", 36, 10);
    record(c, PW_TEXT6,
           XtVaCreateManagedWidget("text6", xmTextWidgetClass, area, XmNx, Ard_zoom_x(33), XmNy, Ard_zoom_y(27),
                                   XmNwidth, Ard_zoom_width(196), XmNheight, Ard_zoom_height(30),
                                   XmNmarginHeight, WIDGET_MARGIN, XmNmarginWidth, WIDGET_MARGIN, XmNborderWidth,
                                   1, XtVaTypedArg, XmNborderColor, XmRString, "red", 4, nullptr));
    // The red button sits in the top left corner, and its callback further down is the one used by
    // the "Zoom" menu entry.
    drawn_button(c, PW_DRAWN_BUTTON1, "drawnButton1", 0, 0, "red");
    drawn_button(c, PW_DRAWN_BUTTON2, "drawnButton2", 9, 29, "Green");
    dots_label(c, PW_LABEL264, "label264", 157, 9);
    dots_label(c, PW_LABEL267, "label267", 279, 7);
    dots_label(c, PW_LABEL268, "label268", 403, 8);

    // From here on, callbacks are attached. The resize and expose ones receive the record as
    // client data and pass it on to their handlers.
    Ard_dialog_destroy_callbacks(main, destroyCB_Ardeno_plot_window, c);
    XtAddCallback(area, XmNresizeCallback, resizeCB_drawingArea2, c);
    XtAddCallback(area, XmNexposeCallback, exposeCB_drawingArea2, c);
    // The main loop's pointer hook (app/pointer_hover.h) follows the pointer
    // over the area, so the area selects its motion and button events.
    XtAddEventHandler(area, PointerMotionMask | ButtonPressMask | ButtonReleaseMask, False,
                      [](Widget, XtPointer, XEvent *, Boolean *) {}, nullptr);
    // Both buttons reuse the very functions behind the "Zoom" and "Rescale" entries, so button and
    // menu cannot drift apart. The record passed as client data is not used by with_area, which
    // looks it up again.
    XtAddCallback(c->word[PW_DRAWN_BUTTON1], XmNactivateCallback, with_area<Plot_zoom>, c);
    XtAddCallback(c->word[PW_DRAWN_BUTTON2], XmNactivateCallback, with_area<rescale>, c);

    // Tells the main window which child plays which part. The three null arguments stand for the
    // command area and the two scroll bars, so the drawing area is left with the space under the
    // menu bar.
    XmMainWindowSetAreas(main, bar, nullptr, nullptr, nullptr, area);
    return main;
}

// The record has to be in place before the build step, which reads it from the global. Each call
// replaces the pointer, so the global alone does not identify an older window; its callbacks
// supply their widget as well.
Widget _Ux_create_Ardeno_plot_window()
{
    UxArdeno_plot_windowContext = Ard_new_context<Ctx>();
    return _Uxbuild_Ardeno_plot_window();
}

}  // namespace

// The only function here visible to other source files. It returns the main window widget, which
// is a child of the shell and not the shell itself.
Widget create_Ardeno_plot_window() { return _Ux_create_Ardeno_plot_window(); }
