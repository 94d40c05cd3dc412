// The two colour-scale editors and the surface-geometry dialog under Xvfb:
// their widget trees, the editors' fields typed and applied (a dragged
// rectangle places the scale, the printed page shows its labels), "Redraw"
// on a placed scale, the refill after a restore, "Close", very long texts,
// and the geometry dialog's fields, Apply, overlay menu and Close.
#include "dialog_driving.h"
#include "pointer_drive.h"
#include "toolkit_session.h"

#include "../surface/surface_fixture.h"

#include "app/colour_scale_editors.h"
#include "app/plot_window.h"
#include "app/pointer_hover.h"
#include "app/pointer_select.h"
#include "app/surface_geometry_dialog.h"
#include "base/hooks.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "xdevice/xdefaults.h"
#include "model/surface_sets.h"
#include "model/view3d.h"
#include "support/ghostscript.h"
#include "support/process.h"
#include "surface/color_scale_editor.h"
#include "surface/geometry_panel.h"
#include "surface/lut.h"
#include "surface/scale_labels.h"
#include "surface/surface_view.h"

#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ardeno_test;

namespace {

// These three read the dialog's context pointer at each call, so the dialog must exist first. The
// position is the widget's index in the context's array, and it is also the row number in the
// widget tables below.
Widget E(int pos) { return UxArdeno_color_scale_editContext->w[pos]; }
Widget L(int pos) { return UxArdeno_color_scale_labelContext->w[pos]; }
Widget geometry_w(int pos) { return UxArdeno_surface_geometryContext->w[pos]; }

const char *BB = "XmBulletinBoard", *TF = "XmTextField", *LB = "XmLabel", *PB = "XmPushButton",
           *TB = "XmToggleButton", *GB = "XmPushButtonGadget", *RC = "XmRowColumn", *SW = "XmScrolledWindow",
           *TX = "XmText";

// The 14 colour items of an editor's pane at `pane`, named b<first>.. and
// the last one `last`.
void colour_rows(WidgetRow *rows, int first, const char *last, std::vector<std::string> &names)
{
    // Rows 11 to 24 are the colour items, children of the menu pane at row 10. With `first` 91 the
    // first thirteen are menu6_p1_b91 to menu6_p1_b103, and the fourteenth takes the name `last`.
    for (int i = 0; i < 14; ++i) {
        names.push_back(i < 13 ? "menu6_p1_b" + std::to_string(first + i) : last);
        rows[11 + i] = {nullptr, GB, 10, kScaleColourItems[i]};
    }
    // The pointers are taken only once all 14 names are in. A push_back that reallocates moves the
    // strings, and short ones keep their characters inside the object, so an earlier c_str() would
    // dangle. Counting back from the end picks this call's names when the vector already holds
    // another editor's.
    for (int i = 0; i < 14; ++i)
        rows[11 + i].name = names[names.size() - 14 + i].c_str();
}

// The fixture owns what the cases share: the shell hooks, the dialogs, window 1 and the global
// editor states. Each case opens the toolkit itself, as some need a private display. A case that
// drags must also set `name_` before it calls drag_while.
class ScaleGeometryDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the installation overwrites them, so that TearDown can put the earlier
        // hooks back.
        saved_ = shell_hooks;
        Ard_install_shell_hooks();
    }
    void TearDown() override
    {
        // A dialog that the case never opened has a null interface and is skipped.
        for (int i : {ARD_DLG_SCALE_EDIT, ARD_DLG_SCALE_LABEL, ARD_DLG_GEOMETRY})
            if (W_plotstate[i].interface)
                UxDestroyInterface(W_plotstate[i].interface);
        if (mainplotwindow[1].top)
            clear_all_all(1);
        // Cursor and graphics context ids belong to one X connection. The next case may run on
        // another display and must not inherit them.
        zoomCursor = 0;
        echoGC = nullptr;
        oldechorec = -1;
        clear_color_lab(1);
        clear_colorbox_lab(1);
        surface_test::reset_sets();
        // The panel states are globals that outlive the widgets. Without fresh values a `shown`
        // flag, or the `nearest` that the geometry case sets, would reach the next case.
        box_editor = ColourScaleEditor{};
        bar_editor = ColourScaleEditor{};
        geometry_panel = GeometryPanel{};
        // Restored last, so the dialogs and the window above are still torn down with the shell
        // hooks in place.
        shell_hooks = saved_;
    }
    // Window 1 of 500 x 420 with a rising curve over 0..100, drawn, with
    // the start colour table.
    void open_window()
    {
        // The pointer grab's cursor and echo context of this display.
        zoomCursor = 0;
        echoGC = nullptr;
        oldechorec = -1;
        // A fatal assertion in a helper only returns from that helper. The wrapper makes this
        // method stop too, and the cases wrap open_window for the same reason.
        ASSERT_NO_FATAL_FAILURE(open_window1());
        init_cursors();
        XtVaSetValues(XtParent(mainplotwindow[1].top), XmNwidth, 500, XmNheight, 420, nullptr);
        // Mapping and resizing finish in the server some time after the request, so the server is
        // asked for the real state. The thresholds lie below 500 x 420 because the size is set on
        // the shell and the drawing area may get less of it. The drag's pixel positions need a
        // window that has its final size.
        ASSERT_TRUE(pump_until([] {
            XWindowAttributes a{};
            return XGetWindowAttributes(display, XtWindow(mainplotwindow[1].drawing_area), &a) &&
                   a.map_state == IsViewable && a.width >= 480 && a.height >= 300;
        }));
        const float x[] = {0, 50, 100}, y[] = {0, 40, 100};
        fill_data(1, x, y, 3, 0, CURVE_DATA);
        xplot_limit(1, 0, 100, 0, 100);
        GraphWindow &g = GRAPH[1];
        ASSERT_TRUE(Ard_builtin_lut(2, g.lut_red, g.lut_green, g.lut_blue));
        g.stretch_min = 0;
        g.stretch_max = 100;
        // Redrawn only after the data, the limits, the colour table and the stretch are set, so
        // that the drawing uses them all.
        xplot_redrawindow(1);
        settle();
        // The editors' default list is built from this range: 0 to 100 gives six entries, 20
        // apart.
        RealComputedSurface[1].mapped_low = 0;
        RealComputedSurface[1].mapped_high = 100;
    }
    // Drags a rectangle over the plot area while `action` waits for it.
    void drag_while(const std::function<void()> &action)
    {
        const LocalWindow &t = *Ard_window_target(1);
        // A tall rectangle, 40 pixels wide and 140 high, inside the plot area. With the area's
        // left at 50 and top at 20 it runs from (70, 30) to (110, 170).
        const int x0 = t.left + 20, x1 = t.left + 60, y0 = t.top + 10, y1 = t.top + 150;
        auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
        // The button goes down near the lower right corner and comes up at the upper left one, so
        // the drag runs towards smaller coordinates. The button press in `action` must happen
        // here: it waits for the rectangle, and without the driver nobody would draw one.
        drive_pointer(display, name_, XtWindow(mainplotwindow[1].drawing_area),
                      {"move " + at(x1 - 1, y1), "down 1", "move " + at(x1, y1), "move " + at(x0, y0), "up 1"},
                      action);
        // Lets the events the drag caused be handled before the caller looks at the result.
        settle();
    }
    // The strings the printed window shows.
    std::vector<std::string> printed()
    {
        // Each call prints again to the same file in the case's temporary directory, so the
        // strings are those of the window as it is now. A failed run is reported but does not stop
        // the case.
        window1_postscript(dir_);
        const ShownText t = gs_shown_text(dir_.file("window1.ps"));
        EXPECT_TRUE(t.ran) << t.other;
        return t.shown;
    }
    static bool has(const std::vector<std::string> &v, const std::string &s)
    {
        // Only a whole shown string counts: "30.4" does not match "30.400000".
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    ShellHooks saved_;
    TempDir dir_;
    std::string name_;   // the test's display
};

TEST_F(ScaleGeometryDialogs, WidgetTreesAndPlaces)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window1());
    std::vector<std::string> names;
    // The rows keep pointers into these strings. Two editors add 14 names each, 28 in all, so with
    // room for 64 the second call cannot move the first one's names.
    names.reserve(64);

    Plot_creaColorScaleBox(mainplotwindow[1].drawing_area);
    ASSERT_EQ(W_plotstate[ARD_DLG_SCALE_EDIT].shown, 1);
    // A row's index is the widget's position and its third value the position of its parent, -1
    // for the dialog itself. So scrolledText19 at row 5 lies in the scrolled window at row 4. Rows
    // 11 to 30 are filled in below.
    WidgetRow box[31] = {
        {"Ardeno_color_scale_edit", BB, -1, nullptr},
        {"pushButton143", PB, 0, "Apply"},
        {"pushButton144", PB, 0, "Close"},
        {"label317", LB, 0, "Box list\n(Z value, label value or \"string\")"},
        {"scrolledWindow26", SW, 0, nullptr},
        {"scrolledText19", TX, 4, nullptr},
        {"text204", TF, 0, nullptr},
        {"text205", TF, 0, nullptr},
        {"label315", LB, 0, "Label height (factor)"},
        {"label316", LB, 0, "Label C format"},
        {"menu6_p10", RC, 0, nullptr},
    };
    colour_rows(box, 91, "menu6_p6_b2", names);
    // The 14 colour items end at row 24, so the option menu itself follows at 25.
    box[25] = {"menu51", RC, 0, nullptr};
    box[26] = {"label318", LB, 0, "Label color"};
    box[27] = {"toggleButton50", TB, 0, "Up/Left side"};
    box[28] = {"label319", LB, 0, "Label position"};
    box[29] = {"pushButton145", PB, 0, "Redraw"};
    box[30] = {"toggleButton54", TB, 0, "No ticks drawing"};
    expect_widget_tree(box, 31, E);
    expect_shell(E(0), "Ardeno_color_scale_edit", 258, 502, 227, 193);

    color_scale_labelR(mainplotwindow[1].drawing_area);
    ASSERT_EQ(W_plotstate[ARD_DLG_SCALE_LABEL].shown, 1);
    WidgetRow bar[31] = {
        {"Ardeno_color_scale_label", BB, -1, nullptr},
        {"pushButton140", PB, 0, "Apply"},
        {"pushButton141", PB, 0, "Close"},
        {"text206", TF, 0, nullptr},
        {"text207", TF, 0, nullptr},
        {"label313", LB, 0, "Label height (factor)"},
        {"label314", LB, 0, "Label C format"},
        {"label306", LB, 0, "Label list\n(Z value, label value or \"string\")"},
        {"scrolledWindow25", SW, 0, nullptr},
        {"scrolledText18", TX, 8, nullptr},
        {"menu6_p9", RC, 0, nullptr},
    };
    // The bar editor's items are numbered b78 to b90, just below the b91 to b103 of the box
    // editor.
    colour_rows(bar, 78, "menu6_p6_b1", names);
    bar[25] = {"menu48", RC, 0, nullptr};
    bar[26] = {"label310", LB, 0, "Label color"};
    bar[27] = {"toggleButton46", TB, 0, "Up/Left side"};
    bar[28] = {"label311", LB, 0, "Label position"};
    bar[29] = {"pushButton146", PB, 0, "Redraw"};
    bar[30] = {"toggleButton51", TB, 0, "No ticks drawing"};
    expect_widget_tree(bar, 31, L);
    expect_shell(L(0), "Ardeno_color_scale_label", 264, 496, 556, 222);

    Ard_dialog_open(ARD_DLG_GEOMETRY, create_Ardeno_surface_geometry);
    // Rows 28 to 37 are the object menu's entries, all children of the pane at row 27. The order
    // matters beyond this table, as another case presses "Clear surface" by its position, 34.
    // Trailing blanks in a label are part of the expected text.
    const WidgetRow geo[40] = {
        {"Ardeno_surface_geometry", BB, -1, nullptr},
        {"label247", LB, 0, "Surface interpolation"},
        {"text153", TF, 0, nullptr},
        {"text154", TF, 0, nullptr},
        {"label236", LB, 0, "Lines"},
        {"label237", LB, 0, "Columns"},
        {"text135", TF, 0, nullptr},
        {"label245", LB, 0, "X/Y Ratio"},
        {"text136", TF, 0, nullptr},
        {"label246", LB, 0, "Region distance factor"},
        {"pushButton123", PB, 0, "Apply"},
        {"text126", TF, 0, nullptr},
        {"text127", TF, 0, nullptr},
        {"label193", LB, 0, "X Min   "},
        {"label194", LB, 0, "X Max   "},
        {"text128", TF, 0, nullptr},
        {"text129", TF, 0, nullptr},
        {"label195", LB, 0, "Y Min   "},
        {"label196", LB, 0, "Y Max   "},
        {"text147", TF, 0, nullptr},
        {"text148", TF, 0, nullptr},
        {"label223", LB, 0, "Z Min   "},
        {"label224", LB, 0, "Z Max   "},
        {"label192", LB, 0, "Optional X/Y/Z limits"},
        {"pushButton129", PB, 0, "Close"},
        {"pushButton130", PB, 0, "Show contour panel"},
        {"toggleButton31", TB, 0, "Nearest pixel interpolation"},
        {"menu4_p5", RC, 0, nullptr},
        {"menu4_p5_b9", LB, 27, "Add  object (Surface, Region, Dots, Triangles)"},
        {"menu4_p1_b36", GB, 27, "Add surface"},
        {"menu4_p1_b35", GB, 27, "Add region         "},
        {"menu4_p1_b37", GB, 27, "Add dots"},
        {"menu4_p5_b10", GB, 27, "Add triangles"},
        {"menu4_p5_b7", "XmSeparator", 27, nullptr},
        {"menu4_p5_b8", GB, 27, "Clear surface"},
        {"menu4_p5_b12", GB, 27, "Clear region"},
        {"menu4_p5_b13", GB, 27, "Clear dots"},
        {"menu4_p5_b14", GB, 27, "Clear triangles"},
        {"menu42", RC, 0, nullptr},
        {"pushButton32", PB, 0, "Show perspective panel"},
    };
    expect_widget_tree(geo, 40, geometry_w);
    Dimension w = 0, h = 0;
    XtVaGetValues(geometry_w(0), XmNwidth, &w, XmNheight, &h, nullptr);
    EXPECT_EQ(w, 506);   // wide enough for the object menu beside the limits
    EXPECT_EQ(h, 285);
    Position x = 0, y = 0;
    // The fields' outer corners (a border of 1 around each).
    XtVaGetValues(geometry_w(SG_LINES), XmNx, &x, XmNy, &y, nullptr);
    EXPECT_NEAR(x, 9, 1);
    EXPECT_NEAR(y, 27, 1);
    XtVaGetValues(geometry_w(SG_COLUMNS), XmNx, &x, XmNy, &y, nullptr);
    EXPECT_NEAR(x, 137, 1);
    EXPECT_NEAR(y, 27, 1);
}

TEST_F(ScaleGeometryDialogs, BoxedScaleEditorPlacesLabelsAndRedraws)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    // drag_while hands this name to the pointer driver, so it must be set before the first drag.
    name_ = ardeno_display_name_;
    ASSERT_NO_FATAL_FAILURE(open_window());
    Plot_creaColorScaleBox(mainplotwindow[1].drawing_area);
    ASSERT_EQ(W_plotstate[ARD_DLG_SCALE_EDIT].shown, 1);
    // The defaults over the window's mapped range 0..100.
    EXPECT_EQ(text_of(E(CSE_LIST)), "0.000000 \t 0.0\n20.000000 \t 20.0\n40.000000 \t 40.0\n60.000000 \t 60.0\n"
                                    "80.000000 \t 80.0\n100.000000 \t 100.0\n");
    EXPECT_EQ(text_of(E(CSE_FORMAT)), "%.1f");
    EXPECT_EQ(text_of(E(CSE_HEIGHT)), "1.000000");

    // The third value lies above the range 0..100 on purpose. The box editor moves it to the end
    // of the range, so "hot" comes back at 100.
    type(E(CSE_LIST), "0 \"cold\"\n50 \"mild\"\n500 \"hot\"");
    type(E(CSE_HEIGHT), "25");
    press(E(CSE_FIRST_COLOUR + 3));   // "White"
    drag_while([] { press(E(CSE_APPLY)); });
    // A reference, so the later checks see the window as it changes and need no second lookup.
    const GraphWindow &g = GRAPH[1];
    // Equal x values mean that no rectangle was placed. The rest of the case needs a placed scale,
    // so this one is fatal.
    ASSERT_NE(g.box.x1, g.box.x2) << "Apply lets the user drag the scale's rectangle";
    EXPECT_EQ(g.box_labels.shown, 1);
    EXPECT_EQ(g.box_labels.count, 3);
    // The stored value is a colour number, not the place in the menu: "White" is the item at index
    // 3 and gives 16.
    EXPECT_EQ(g.box_labels.color_label, 16);
    // The typed 25 does not stand; after "Apply" the field reads 1 again.
    EXPECT_EQ(text_of(E(CSE_HEIGHT)), "1.000000");
    EXPECT_EQ(text_of(E(CSE_LIST)),
              "0.000000 \t \"cold\"\n50.000000 \t \"mild\"\n100.000000 \t \"hot\"\n");
    const std::vector<std::string> shown = printed();
    for (const char *label : {"cold", "mild", "hot"})
        EXPECT_TRUE(has(shown, label)) << label;

    // "Redraw" on the placed scale only redraws: no drag is waited for.
    const ColourScalePlacement before = g.box;
    type(E(CSE_LIST), "25 \"quarter\"");
    toggle(E(CSE_SIDE), true);
    // Pressed outside drag_while, so if "Redraw" asked for a rectangle here, nothing would supply
    // it.
    press(E(CSE_REDRAW));
    EXPECT_EQ(g.box.x1, before.x1);
    EXPECT_EQ(g.box.y2, before.y2);
    EXPECT_EQ(g.box_labels.position, 1);
    EXPECT_TRUE(has(printed(), "quarter"));

    // A text of 100 KB in every field is taken without fault.
    const std::string big(100 * 1024, '7');
    type(E(CSE_LIST), big);
    type(E(CSE_FORMAT), big);
    type(E(CSE_HEIGHT), big);
    press(E(CSE_REDRAW));
    // Either no entry or a single one is accepted; what matters is that the long word adds none.
    EXPECT_LE(g.box_labels.count, 1) << "a word that long is no entry";
    EXPECT_EQ(text_of(E(CSE_FORMAT)), "%.1f");

    press(E(CSE_CLOSE));
    EXPECT_EQ(W_plotstate[ARD_DLG_SCALE_EDIT].shown, 0);
    EXPECT_FALSE(box_editor.shown);
    // The flags change at once, but the server unmaps the window later, so this is polled.
    EXPECT_TRUE(pump_until([] { return !window_viewable(E(0)); }));
}

TEST_F(ScaleGeometryDialogs, BarLabelEditorDragsFirstThenRedrawsAndRefillsAfterARestore)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    if (!have_xdotool())
        ARDENO_MISSING("xdotool");
    name_ = ardeno_display_name_;
    ASSERT_NO_FATAL_FAILURE(open_window());
    color_scale_labelR(mainplotwindow[1].drawing_area);
    ASSERT_EQ(W_plotstate[ARD_DLG_SCALE_LABEL].shown, 1);
    // Three entries on one line, where the other editor's case puts each on its own: blanks
    // separate them as well.
    type(L(CSL_LIST), "10 \"ten\" 90 \"ninety\" 500 \"far\"");
    type(L(CSL_FORMAT), "abc");
    // The bar is not placed: "Redraw" starts the drag.
    drag_while([] { press(L(CSL_REDRAW)); });
    const GraphWindow &g = GRAPH[1];
    ASSERT_NE(g.bar.x1, g.bar.x2);
    // The bar editor keeps a value outside the range as it is, where the box editor moves it to
    // the range's end. It is left out only when the labels are drawn.
    EXPECT_EQ(g.bar_labels.count, 3) << "500 stays listed";
    EXPECT_EQ(text_of(L(CSL_FORMAT)), "abc");
    const std::vector<std::string> shown = printed();
    EXPECT_TRUE(has(shown, "ten"));
    EXPECT_TRUE(has(shown, "ninety"));
    EXPECT_FALSE(has(shown, "far")) << "beyond the bar's range: not drawn";

    // Numbers as labels use "%.1f" while the format is not valid.
    type(L(CSL_LIST), "30 30.4");
    press(L(CSL_REDRAW));
    EXPECT_EQ(text_of(L(CSL_LIST)), "30.000000 \t 30.400000\n");
    EXPECT_TRUE(has(printed(), "30.4"));

    // A restored window's list shows at once.
    std::string list = "5 \"restored\"";
    Plot_annalzlvalues(&GRAPH[1].bar_labels, list.data());
    draw_labels_panel2();
    EXPECT_EQ(text_of(L(CSL_LIST)), "5.000000 \t \"restored\"\n");

    // "Apply" forgets the placement and lets the user drag again.
    drag_while([] { press(L(CSL_APPLY)); });
    EXPECT_NE(g.bar.x1, g.bar.x2);
    press(L(CSL_CLOSE));
    EXPECT_EQ(W_plotstate[ARD_DLG_SCALE_LABEL].shown, 0);
}

TEST_F(ScaleGeometryDialogs, GeometryDialogAppliesItsFieldsAndItsObjectMenu)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window1());
    // With z = 10x the highest z is 10, which is the text expected in the Z Max field. The X Max
    // field also reads 10, but from the xmax set below.
    ASSERT_TRUE(surface_test::grid_set(11, 6, [](double x, double) { return 10 * x; }));
    Gfx[setpointer].xmin = 0;
    Gfx[setpointer].xmax = 10;
    Gfx[setpointer].ymin = 0;
    Gfx[setpointer].ymax = 1;
    // Both the set's flag and the panel's are on before the refresh, and the toggle is then
    // expected to show it.
    NEAR_PIXEL[setpointer] = 1;
    geometry_panel.nearest = true;
    Ard_geometry_dialog_refresh(1);
    ASSERT_EQ(W_plotstate[ARD_DLG_GEOMETRY].shown, 1);
    Plot_loadtext126();
    EXPECT_EQ(text_of(geometry_w(SG_XMAX)), "10");
    EXPECT_EQ(text_of(geometry_w(SG_ZMAX)), "10");
    Boolean editable = True;
    XtVaGetValues(geometry_w(SG_ZMIN), XmNeditable, &editable, nullptr);
    EXPECT_FALSE(editable) << "the z range is read-only";
    EXPECT_EQ(menu_history(geometry_w(SG_OBJECT_MENU)), geometry_w(SG_OBJECT_TITLE));
    EXPECT_TRUE(XmToggleButtonGetState(geometry_w(SG_NEAREST)));

    type(geometry_w(SG_COLUMNS), "100000");
    type(geometry_w(SG_LINES), "100000");
    type(geometry_w(SG_RATIO), "2");
    press(geometry_w(SG_APPLY));
    // 100000 is cut to 6324, and the fields are rewritten with the value in use, so the user sees
    // what was applied.
    EXPECT_EQ(VIEWDATA[setpointer].width, 6324);
    EXPECT_EQ(text_of(geometry_w(SG_COLUMNS)), "6324");
    EXPECT_EQ(text_of(geometry_w(SG_LINES)), "6324");
    EXPECT_EQ(Tria[setpointer].aspect, 2.0f);
    // So many digits overflow every integer type. The exact outcome is left open, and only a
    // usable grid of at least two lines is required.
    type(geometry_w(SG_LINES), std::string(100 * 1024, '9'));
    press(geometry_w(SG_APPLY));
    EXPECT_GE(VIEWDATA[setpointer].height, 2);

    // After each object item the menu shows its title again.
    press(geometry_w(34));   // "Clear surface"
    EXPECT_EQ(contour_adding[1].flags[1], 0);
    EXPECT_EQ(menu_history(geometry_w(SG_OBJECT_MENU)), geometry_w(SG_OBJECT_TITLE));

    press(geometry_w(SG_CLOSE));
    EXPECT_EQ(W_plotstate[ARD_DLG_GEOMETRY].shown, 0);
    EXPECT_FALSE(geometry_panel.shown);
}

TEST_F(ScaleGeometryDialogs, ScreenshotsMatchTheReferences)
{
    // A display of its own: nothing else may cover the dialogs.
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window1());
    // No window of this client holds the keyboard focus, so no field or
    // toggle shows its focus frame (it would follow the pointer).
    XSetInputFocus(display, DefaultRootWindow(display), RevertToPointerRoot, CurrentTime);
    // Set before the editor opens, because its default list comes from this range and is part of
    // the picture.
    RealComputedSurface[1].mapped_low = 0;
    RealComputedSurface[1].mapped_high = 37;
    Plot_creaColorScaleBox(mainplotwindow[1].drawing_area);
    Image shot = grab_dialog(E(0));
    // An empty grab stops the case here, before it is compared with a reference.
    ASSERT_GT(shot.width, 0);
    // check_golden returns a text that is empty on a match, so comparing with "" prints the reason
    // when it fails.
    EXPECT_EQ(check_golden(shot, "colour_scale_edit_dialog"), "");
    // Closed before the next dialog opens, so that it cannot cover it in the next grab. The label
    // editor is closed below for the same reason.
    Plot_quitcolled();

    color_scale_labelR(mainplotwindow[1].drawing_area);
    shot = grab_dialog(L(0));
    ASSERT_GT(shot.width, 0);
    EXPECT_EQ(check_golden(shot, "colour_scale_label_dialog"), "");
    Plot_quitcollab();

    // The surface set has to exist before the refresh, so that the geometry dialog has a set to
    // show.
    ASSERT_TRUE(surface_test::grid_set(11, 6, [](double x, double) { return 10 * x; }));
    Ard_geometry_dialog_refresh(1);
    Plot_loadtext126();
    shot = grab_dialog(geometry_w(0));
    ASSERT_GT(shot.width, 0);
    EXPECT_EQ(check_golden(shot, "surface_geometry_dialog"), "");
}

}  // namespace
