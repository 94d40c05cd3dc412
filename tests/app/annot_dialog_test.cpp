// The plot annotation dialog under Xvfb: its widget tree and size, opening
// on a window without annotations, a text placed with the pointer reaching
// the counter, the screen and the PostScript, the panels of each type,
// position and scale, the XOR highlight and its end at an expose, the
// failures that keep the plot as it was, and very long texts.
#include "dialog_driving.h"
#include "toolkit_session.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>

#include "annotate/annot_edit.h"
#include "app/annot_dialog.h"
#include "app/colour_setup.h"
#include "app/message.h"
#include "app/plot_window.h"
#include "app/pointer_select.h"
#include "app/shell_hooks.h"
#include "app/widget_utils.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "base/sysutil.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "xdevice/xdefaults.h"
#include "xdevice/xfonts.h"
#include "support/ghostscript.h"
#include "support/process.h"

#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ardeno_test;

namespace {

// Number of widget members from the dialog's root to menu52, so the last valid position is 139.
// The rows table is declared with this size: one row too many does not compile, one too few leaves
// an empty row at the end.
constexpr int kAnnotWidgets = 140;

// Looked up anew on each call through the dialog's current interface widget, since a destroyed
// dialog is built again with other widgets. The dialog has to exist before this is called.
ArdenoPlotAnnotationContext *annot_ctx()
{
    return static_cast<ArdenoPlotAnnotationContext *>(UxGetContext(W_plotstate[ARD_DLG_ANNOT].interface));
}
// Reads the context's widget members as an array that starts at the root. This holds only while
// they stay consecutive and in the order of the rows table, so a new member needs its row at the
// same position.
Widget annot_w(int pos) { return (&annot_ctx()->Ardeno_plot_annotation)[pos]; }


// The menu history of a Motif row-column is the button chosen last, which an option menu shows as
// its current entry. Null comes back if the menu has none.
Widget current_item(Widget menu)
{
    Widget item = nullptr;
    XtVaGetValues(menu, XmNmenuHistory, &item, nullptr);
    return item;
}


// The pixels of window 1's drawing area.
std::vector<unsigned long> area_pixels()
{
    // The size comes from the X server rather than from the widget, so it is the one the window
    // really has. XGetImage fails on a window that is not viewable, hence the wait in open_window
    // before a capture.
    Window w = XtWindow(mainplotwindow[1].drawing_area);
    XWindowAttributes a{};
    XGetWindowAttributes(display, w, &a);
    std::vector<unsigned long> p;
    XImage *img = XGetImage(display, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                            AllPlanes, ZPixmap);
    // A capture that failed gives an empty vector, which differing() then sees as another size
    // than a good one.
    if (!img)
        return p;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            p.push_back(XGetPixel(img, x, y));
    XDestroyImage(img);
    return p;
}

// Counts the positions where two captures disagree. For captures of unlike size it returns the sum
// of both sizes, which is above 0, so a resized window or one failed capture cannot pass for an
// unchanged picture.
size_t differing(const std::vector<unsigned long> &a, const std::vector<unsigned long> &b)
{
    if (a.size() != b.size())
        return a.size() + b.size();
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// Puts the shared globals into a known state and replaces the pointer grabs by fixed places, so a
// test can press Add without a mouse. SetUp runs before the test opens its toolkit; work that
// needs the display is therefore in open_window, which a test calls after the toolkit macro.
class AnnotDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both hook tables are copied by value before they are changed, and TearDown puts them
        // back, so replacements made inside a test do not reach the next one.
        saved_ = shell_hooks;
        saved_placement_ = annot_placement;
        Ard_install_shell_hooks();
        plotshownext = -1;
        // The choices of the dialog's menus live in globals and outlast the dialog. Without the
        // reset a test would start with the type, colour or scale the previous one chose last.
        plot_typeanno = plot_typecolor = plot_typeline = plot_typesymb = plot_axispos = 0;
        plot_relative = dolog = FREETEXT = 0;
        axisAformula[0] = 0;
        // Stands in for the pointer: gives a fixed place at once and returns true for "placed". A
        // test that wants a refused grab puts in a function returning false.
        annot_placement.text = [](int, int, double, int, float *x, float *y) {
            *x = 0.3f;
            *y = 0.4f;
            return true;
        };
        annot_placement.box = [](int, float *x1, float *y1, float *x2, float *y2) {
            *x1 = 0.2f, *y1 = 0.2f, *x2 = 0.6f, *y2 = 0.5f;
            return true;
        };
    }
    void TearDown() override
    {
        // Runs also after a failed ASSERT, when the dialog may still be open or may never have
        // been made.
        if (W_plotstate[ARD_DLG_ANNOT].created)
            Plot_plotannoexit();
        clear_all_all(1);
        shell_hooks = saved_;
        annot_placement = saved_placement_;
        // The size test works at 1.5 and may stop halfway; later dialogs must be built at 1.0
        // again.
        WIDGET_ZOOM_X = WIDGET_ZOOM_Y = 1.0f;
    }
    // Window 1 away from the dialog, with a curve.
    void open_window()
    {
        echoGC = nullptr;
        zoomCursor = 0;
        Plot_load_fonts();
        init_stack_test_colors();
        init_cursors();
        ASSERT_EQ(main_plot_sub(1), 1);
        // The dialog stands at x = 169 and is 329 wide, so it ends at 498. With the plot window
        // starting at 600 the two do not overlap, and captures of the drawing area hold no part of
        // the dialog.
        XtVaSetValues(XtParent(mainplotwindow[1].top), XmNx, 600, XmNy, 300, XmNwidth, 500, XmNheight, 420, nullptr);
        // Mapping and resizing take effect on the server some time after the call, so the server
        // is asked until both are done. The bound is 480 and not 500 because the drawing area may
        // be narrower than the shell around it.
        ASSERT_TRUE(pump_until([] {
            XWindowAttributes a{};
            return XGetWindowAttributes(display, XtWindow(mainplotwindow[1].drawing_area), &a) &&
                   a.map_state == IsViewable && a.width >= 480;
        }));
        // Above the read dialog opened with it, whose pixels would be read.
        ASSERT_TRUE(raise_unobscured(mainplotwindow[1].drawing_area));
        Ard_set_current_window(1);
        const float x[] = {0, 1, 2}, y[] = {0, 1, 4};
        // Three points with X from 0 to 2 and Y from 0 to 4, and limits that match. The Y limits
        // matter later: the free-label list of a right axis is filled from them.
        fill_data(1, x, y, 3, 0, CURVE_DATA);
        xplot_limit(1, 0, 2, 0, 4);
        xplot_redrawindow(1);
        settle();
    }
    // Counts the occupied slots in the table itself, so the stored state can be checked apart from
    // what the dialog's counter says.
    static int used_slots()
    {
        int n = 0;
        for (const Annotation &a : GRAPH[1].annot)
            n += a.kind != ARD_FREE;
        return n;
    }
    ShellHooks saved_;
    AnnotPlacement saved_placement_;
};

TEST_F(AnnotDialog, WidgetTreeSizeAndDefaultsOnAWindowWithoutAnnotations)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    Plot_annot(0, nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_ANNOT].shown, 1);
    ASSERT_NE(annot_ctx(), nullptr);
    const char *BB = "XmBulletinBoard", *TF = "XmTextField", *LB = "XmLabel", *PB = "XmPushButton",
               *TB = "XmToggleButton", *RC = "XmRowColumn", *AB = "XmArrowButton";
    // Each row holds name, class, the parent's position in this same table (-1 for the root) and
    // the label, if one is given. For example "Solid" has parent 15, which is menu4_p2. A row
    // inserted in the middle shifts the later positions, so the parent numbers behind it have to
    // be raised too.
    const WidgetRow rows[kAnnotWidgets] = {
        {"Ardeno_plot_annotation", BB, -1, nullptr},
        {"pushButton33", PB, 0, "Add"},
        {"menu10_p1", RC, 0, nullptr},
        {"menu10_p1_b1", PB, 2, "Text    "},
        {"menu10_p1_b2", PB, 2, "Mark"},
        {"menu10_p1_b3", PB, 2, "Line"},
        {"menu10_p1_b4", PB, 2, "Box"},
        {"menu10_p1_b5", PB, 2, "Arrow"},
        {"menu10_p1_b9", PB, 2, "Extra axis"},
        {"menu10", RC, 0, nullptr},
        {"label52", LB, 0, nullptr},
        {"bulletinBoard19", BB, 0, nullptr},
        {"label49", LB, 11, "Mark type"},
        {"label50", LB, 11, "Color"},
        {"label51", LB, 11, "Line type"},
        {"menu4_p2", RC, 11, nullptr},
        {"menu4_p1_b10", PB, 15, "Solid          "},
        {"menu4_p1_b11", PB, 15, "No line"},
        {"menu4_p1_b12", PB, 15, "Micro dash"},
        {"menu4_p1_b13", PB, 15, "Small dash"},
        {"menu4_p1_b15", PB, 15, "Dash"},
        {"menu4_p1_b16", PB, 15, "Long dash"},
        {"menu4_p1_b14", PB, 15, "Dash dot"},
        {"menu4_p1_b17", PB, 15, "Line dot"},
        {"menu7", RC, 11, nullptr},
        {"menu5_p2", RC, 11, nullptr},
        {"menu5_p1_b10", PB, 25, "No mark        "},
        {"menu5_p1_b11", PB, 25, "Big dot"},
        {"menu5_p1_b12", PB, 25, "Small dot"},
        {"menu5_p1_b13", PB, 25, "Cross"},
        {"menu5_p1_b14", PB, 25, "X"},
        {"menu5_p1_b15", PB, 25, "Square"},
        {"menu5_p1_b16", PB, 25, "Diamond"},
        {"menu5_p1_b17", PB, 25, "Triangle up"},
        {"menu5_p1_b18", PB, 25, "Triangle down"},
        {"menu5_p2_b10", PB, 25, "Circle"},
        {"menu5_p2_b16", LB, 25, "Filled"},
        {"menu5_p2_b11", PB, 25, "Square"},
        {"menu5_p2_b12", PB, 25, "Diamond"},
        {"menu5_p2_b13", PB, 25, "Triangle up"},
        {"menu5_p2_b14", PB, 25, "Triangle down"},
        {"menu5_p2_b15", PB, 25, "Circle"},
        {"menu8", RC, 11, nullptr},
        {"text43", TF, 11, nullptr},
        {"label24", LB, 11, "Line thickness (factor)"},
        {"text45", TF, 11, nullptr},
        {"label65", LB, 11, "Mark size (factor)"},
        {"label112", LB, 11, "Text height (factor)"},
        {"menu6_p2", RC, 11, nullptr},
        {"menu6_p1_b6", PB, 48, "Red            "},
        {"menu6_p1_b7", PB, 48, "Blue"},
        {"menu6_p1_b8", PB, 48, "Magenta"},
        {"menu6_p1_b9", PB, 48, "Black"},
        {"menu6_p1_b10", PB, 48, "Green"},
        {"menu6_p2_b6", PB, 48, "Forest"},
        {"menu6_p2_b7", PB, 48, "Sienna"},
        {"menu6_p2_b8", PB, 48, "Yellow"},
        {"menu6_p2_b9", PB, 48, "Coral"},
        {"menu6_p2_b10", PB, 48, "Violet"},
        {"menu6_p2_b11", PB, 48, "Plum"},
        {"menu6_p2_b12", PB, 48, "Cyan"},
        {"menu6_p2_b13", PB, 48, "Turquoise"},
        {"menu9", RC, 11, nullptr},
        {"label141", LB, 11, "Rotation (degrees)"},
        {"text76", TF, 11, nullptr},
        {"text77", TF, 11, nullptr},
        {"toggleButton2", TB, 11, "Keep X"},
        {"toggleButton6", TB, 11, "Keep Y"},
        {"pushButton43", PB, 0, "Close"},
        {"pushButton79", PB, 0, "Replace"},
        {"pushButton80", PB, 0, "Delete"},
        {"bulletinBoard32", BB, 0, nullptr},
        {"scrolledWindow7", "XmScrolledWindow", 71, nullptr},
        {"scrolledText4", "XmText", 72, nullptr},
        {"pushButton83", PB, 71, "Clear"},
        {"label113", LB, 71, "Text style"},
        {"toggleButton38", TB, 71, "Bold"},
        {"pushButton101", PB, 0, "Redraw"},
        {"bulletinBoard40", BB, 0, nullptr},
        {"bulletinBoard41", BB, 78, nullptr},
        {"text102", TF, 79, nullptr},
        {"text103", TF, 79, nullptr},
        {"text104", TF, 79, nullptr},
        {"text105", TF, 79, nullptr},
        {"text106", TF, 79, nullptr},
        {"label166", LB, 79, "Title"},
        {"label167", LB, 79, "Mini"},
        {"label168", LB, 79, "Maxi"},
        {"label169", LB, 79, "Label C format"},
        {"label170", LB, 79, "Label step (ticks)"},
        {"label171", LB, 79, "Tick X step"},
        {"text107", TF, 79, nullptr},
        {"text108", TF, 79, nullptr},
        {"label172", LB, 79, "Ref. value"},
        {"text109", TF, 79, nullptr},
        {"label173", LB, 79, "Title height (factor)"},
        {"text110", TF, 79, nullptr},
        {"label174", LB, 79, "Label height (factor)"},
        {"text21", TF, 79, nullptr},
        {"label32", LB, 79, "Label rotation (degrees)"},
        {"toggleButton57", TB, 78, "No label"},
        {"label175", LB, 78, "Axis position"},
        {"menu10_p2", RC, 78, nullptr},
        {"menu10_p1_b6", PB, 102, "Right axis"},
        {"menu10_p1_b7", PB, 102, "Top axis"},
        {"menu10_p2_b6", PB, 102, "Left axis"},
        {"menu10_p2_b7", PB, 102, "Bottom axis"},
        {"menu10_p1_b8", PB, 102, "Mouse defined"},
        {"menu17", RC, 78, nullptr},
        {"menu6_p5", RC, 78, nullptr},
        {"menu6_p1_b23", PB, 109, "Red"},
        {"menu6_p1_b24", PB, 109, "Blue"},
        {"menu6_p1_b25", PB, 109, "Magenta"},
        {"menu6_p1_b26", PB, 109, "Black"},
        {"menu6_p1_b27", PB, 109, "Green"},
        {"menu19", RC, 78, nullptr},
        {"text111", TF, 78, nullptr},
        {"label177", LB, 78, "Thickness (factor)"},
        {"label178", LB, 78, "Label position"},
        {"toggleButton58", TB, 78, "Up/Right"},
        {"text116", TF, 78, nullptr},
        {"menu10_p8", RC, 78, nullptr},
        {"menu10_p1_b24", PB, 121, "Linear scale"},
        {"menu10_p1_b25", PB, 121, "Logarithmics"},
        {"menu10_p8_b4", PB, 121, "Time scale"},
        {"menu10_p8_b5", PB, 121, "Degrees scale"},
        {"menu10_p1_b26", PB, 121, "User formula"},
        {"menu24", RC, 78, nullptr},
        {"toggleButton29", TB, 78, "Free labels"},
        {"bulletinBoard14", BB, 78, nullptr},
        {"label31", LB, 129, "Annotation list\n(axe value, label value or \"string\")"},
        {"form2", "XmForm", 129, nullptr},
        {"scrolledWindow28", "XmScrolledWindow", 131, nullptr},
        {"scrolledText21", "XmText", 132, nullptr},
        {"arrowButton9", AB, 0, nullptr},
        {"arrowButton10", AB, 0, nullptr},
        {"menu10_p15", RC, 0, nullptr},
        {"menu10_p1_b39", PB, 136, "Position relative to drawing"},
        {"menu10_p1_b40", PB, 136, "Position relative to real coordinates"},
        {"menu52", RC, 0, nullptr},
    };
    expect_widget_tree(rows, kAnnotWidgets, annot_w);
    ArdenoPlotAnnotationContext *c = annot_ctx();
    Dimension width = 0, height = 0;
    XtVaGetValues(c->Ardeno_plot_annotation, XmNwidth, &width, XmNheight, &height, nullptr);
    EXPECT_EQ(width, 329);
    EXPECT_EQ(height, 672);
    Position x = -1, y = -1;
    // Position and title belong to the shell, the parent of the root bulletin board, so they are
    // read one level up from the size.
    XtVaGetValues(XtParent(c->Ardeno_plot_annotation), XmNx, &x, XmNy, &y, nullptr);
    EXPECT_EQ(x, 169);
    EXPECT_EQ(y, 10);
    char *title = nullptr;
    XtVaGetValues(XtParent(c->Ardeno_plot_annotation), XmNtitle, &title, nullptr);
    EXPECT_STREQ(title, "Ardeno_plot_annotation");

    // No annotation: the counter says so, the defaults are in, the text
    // panels show.
    EXPECT_EQ(label_of(c->label52), "No annotation");
    // Compared as text and not as numbers, so the format counts as well: "1" for the line
    // thickness and "1.00" for a height are different results.
    const std::pair<Widget, const char *> defaults[] = {
        {c->text43, "1"},     {c->text45, "2"},     {c->text76, "1.00"},  {c->text77, "0.00"},
        {c->text21, "0.00"},  {c->text104, "-1"},   {c->text105, "-1"},   {c->text108, "-1"},
        {c->text111, "1"},    {c->text109, "1.50"}, {c->text110, "1.00"}, {c->scrolledText21, ""},
    };
    for (const auto &[w, v] : defaults)
        EXPECT_EQ(text_of(w), v) << XtName(w);
    EXPECT_TRUE(mapped_when_managed(c->bulletinBoard32));
    EXPECT_TRUE(mapped_when_managed(c->bulletinBoard19));
    EXPECT_FALSE(mapped_when_managed(c->bulletinBoard40));
    EXPECT_EQ(current_item(c->menu10), c->type[0]);

    // Opening again pops it down and up; a destroyed one is built anew.
    const int uses = W_plotstate[ARD_DLG_ANNOT].use_count;
    Plot_annot(0, nullptr);
    // The use count goes up by one for an opening even though the dialog was already on the
    // screen.
    EXPECT_EQ(W_plotstate[ARD_DLG_ANNOT].use_count, uses + 1);
    EXPECT_EQ(W_plotstate[ARD_DLG_ANNOT].shown, 1);
    // Destroying the shell takes the whole tree with it. The created flag must then fall to 0, or
    // the next opening would work on dead widgets. From here on c is stale, which is why
    // annot_ctx() is called again below.
    XtDestroyWidget(XtParent(W_plotstate[ARD_DLG_ANNOT].interface));
    settle();
    EXPECT_EQ(W_plotstate[ARD_DLG_ANNOT].created, 0);
    Plot_annot(0, nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_ANNOT].shown, 1);
    EXPECT_EQ(label_of(annot_ctx()->label52), "No annotation");
    Plot_plotannoexit();
    XtDestroyWidget(XtParent(W_plotstate[ARD_DLG_ANNOT].interface));
    settle();

    // At 150 % the dialog is 493 by 1008.
    WIDGET_ZOOM_X = WIDGET_ZOOM_Y = 1.5f;
    Plot_annot(0, nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_ANNOT].shown, 1);
    XtVaGetValues(annot_ctx()->Ardeno_plot_annotation, XmNwidth, &width, XmNheight, &height, nullptr);
    // 329 by 672 times 1.5 is 493.5 by 1008; the half pixel is dropped.
    EXPECT_EQ(width, 493);
    EXPECT_EQ(height, 1008);
    Plot_plotannoexit();
    // The enlarged tree is destroyed and not just closed, so no later opening can show it at the
    // wrong size.
    XtDestroyWidget(XtParent(W_plotstate[ARD_DLG_ANNOT].interface));
    settle();
}

TEST_F(AnnotDialog, SharedLabelsAndGraphG2AreMadeAtStartUp)
{
    ARDENO_OPEN_TOOLKIT(24);
    // Cleared first so that the next call has to make the GC; the second call must then leave the
    // existing one alone, which the comparison with the saved pointer shows.
    graphG2 = nullptr;
    Plot_init_labels();
    const GC made = graphG2;
    ASSERT_NE(made, nullptr);
    Plot_init_labels();
    EXPECT_EQ(graphG2, made) << "graphG2 is made once";
    // XGetGCValues fills just the fields named in its mask, here the function alone.
    XGCValues v{};
    ASSERT_TRUE(XGetGCValues(display, graphG2, GCFunction, &v));
    EXPECT_EQ(v.function, GXcopy);
    // XmStringUnparse returns memory that the caller owns, so the text is copied into a
    // std::string before XtFree. A null result becomes an empty string.
    const auto text = [](XmString s) {
        char *t = static_cast<char *>(XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0,
                                                      XmOUTPUT_ALL));
        std::string r = t ? t : "";
        XtFree(t);
        return r;
    };
    EXPECT_EQ(text(over_label52), "Cell  no: 000");
    EXPECT_EQ(text(over_log), "curve no: 000");
    EXPECT_EQ(text(over_man), "curve no: 000");
}

TEST_F(AnnotDialog, PlacedTextIsCountedDrawnAndPrinted)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    TempDir dir;
    Plot_annot(0, nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_ANNOT].shown, 1);
    ArdenoPlotAnnotationContext *c = annot_ctx();
    settle();
    // Taken with the dialog already open and settled, so a later difference comes from the placed
    // text and not from the opening.
    const std::vector<unsigned long> before = area_pixels();
    type(c->scrolledText4, "Peak pressure");
    press(c->pushButton33);
    settle();
    EXPECT_EQ(label_of(c->label52), "No : 1  Total: 1");
    const Annotation &a = GRAPH[1].annot[0];
    ASSERT_EQ(a.kind, ANNOT_TEXT);
    EXPECT_STREQ(a.text, "Peak pressure");
    // These are the numbers the fixture's placement function gave, stored unchanged: the place is
    // relative to the drawing unless the coordinate menu says otherwise.
    EXPECT_FLOAT_EQ(a.x1, 0.3f);
    EXPECT_FLOAT_EQ(a.y1, 0.4f);
    // A low bound on purpose of the comparison: the exact number of changed pixels depends on the
    // font.
    EXPECT_GT(differing(before, area_pixels()), 20u) << "the text is drawn at once";
    // PostScript writes a string literal in parentheses, so this finds the text only if it was
    // printed in one piece.
    EXPECT_NE(window1_postscript(dir).find("(Peak pressure)"), std::string::npos);

    // A box in real coordinates, then browsing shows each with its type.
    press(c->type[3]);
    press(c->relative[1]);
    press(c->pushButton33);
    EXPECT_EQ(label_of(c->label52), "No : 2  Total: 2");
    // An annotation in real coordinates is stored as its plain kind plus 20, so code that wants
    // the bare type has to take the kind modulo 10.
    EXPECT_EQ(GRAPH[1].annot[1].kind, ANNOT_BOX + 20);
    // arrowButton10 steps back and arrowButton9 forward. The type and coordinate menus must follow
    // the annotation shown, not keep what was chosen for the last Add.
    press(c->arrowButton10);
    EXPECT_EQ(label_of(c->label52), "No : 1  Total: 2");
    EXPECT_EQ(current_item(c->menu10), c->type[0]);
    EXPECT_EQ(current_item(c->menu52), c->relative[0]);
    EXPECT_TRUE(mapped_when_managed(c->bulletinBoard32));
    press(c->arrowButton9);
    EXPECT_EQ(label_of(c->label52), "No : 2  Total: 2");
    EXPECT_EQ(current_item(c->menu10), c->type[3]);
    EXPECT_EQ(current_item(c->menu52), c->relative[1]);
    EXPECT_FALSE(mapped_when_managed(c->bulletinBoard32));

    // Delete the box: the text is shown; delete it too: "No annotation".
    press(c->pushButton80);
    EXPECT_EQ(label_of(c->label52), "No : 1  Total: 1");
    press(c->pushButton80);
    EXPECT_EQ(label_of(c->label52), "No annotation");
    EXPECT_EQ(used_slots(), 0);
}

TEST_F(AnnotDialog, PanelsFollowTypePositionAndScale)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    Plot_annot(0, nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_ANNOT].shown, 1);
    ArdenoPlotAnnotationContext *c = annot_ctx();
    // One row per annotation type with the widgets that must be visible for it. The rotation flag
    // stands for both text76 and text77, and coordinate for menu52, which is hidden for an extra
    // axis until its position is set by mouse.
    struct Case {
        int item;   // type menu item 0..5
        bool text_panel, style, axis, rotation, line_menu, thickness, mark_menu, mark_size, coordinate;
    };
    const Case cases[] = {
        {0, true, true, false, true, false, false, false, false, true},
        {1, false, true, false, false, false, false, true, true, true},
        {2, false, true, false, false, true, true, false, false, true},
        {3, false, true, false, false, true, true, false, false, true},
        {4, false, true, false, false, true, true, false, false, true},
        {5, false, false, true, false, false, false, false, false, false},
    };
    // The types are pressed one after the other without a reset, so each row also checks that the
    // widgets of the type before are hidden again.
    for (const Case &k : cases) {
        press(c->type[k.item]);
        EXPECT_EQ(plot_typeanno, k.item);
        EXPECT_EQ(mapped_when_managed(c->bulletinBoard32), k.text_panel) << k.item;
        EXPECT_EQ(mapped_when_managed(c->bulletinBoard19), k.style) << k.item;
        EXPECT_EQ(mapped_when_managed(c->bulletinBoard40), k.axis) << k.item;
        EXPECT_EQ(mapped_when_managed(c->text77), k.rotation) << k.item;
        EXPECT_EQ(mapped_when_managed(c->text76), k.rotation) << k.item;
        EXPECT_EQ(mapped_when_managed(c->menu7), k.line_menu) << k.item;
        EXPECT_EQ(mapped_when_managed(c->text43), k.thickness) << k.item;
        EXPECT_EQ(mapped_when_managed(c->menu8), k.mark_menu) << k.item;
        EXPECT_EQ(mapped_when_managed(c->text45), k.mark_size) << k.item;
        EXPECT_EQ(mapped_when_managed(c->menu52), k.coordinate) << k.item;
        EXPECT_TRUE(mapped_when_managed(c->label49) && mapped_when_managed(c->label50) &&
                    mapped_when_managed(c->label51))
            << "labels stay";
    }
    // Extra axis: the formula field waits for a scale kind.
    EXPECT_FALSE(mapped_when_managed(c->text116));
    // Positions: "Mouse defined" is listed last and passes 3.
    const struct {
        int item, axispos;
        bool mouse;
    } positions[] = {{0, 0, false}, {1, 1, false}, {2, 3, false}, {3, 4, false}, {4, 2, true}};
    // The stored position is not the menu index. "Left axis" is item 2 but stored as 3, "Bottom
    // axis" is item 3 stored as 4, and "Mouse defined" is item 4 stored as 2. Only the mouse
    // position brings up the label position and the coordinate menu.
    for (const auto &k : positions) {
        press(c->position[k.item]);
        EXPECT_EQ(plot_axispos, k.axispos) << k.item;
        EXPECT_EQ(mapped_when_managed(c->label178), k.mouse) << k.item;
        EXPECT_EQ(mapped_when_managed(c->toggleButton58), k.mouse) << k.item;
        EXPECT_EQ(mapped_when_managed(c->menu52), k.mouse) << k.item;
    }
    // Scales: the formula field only with "User formula".
    const struct {
        int item, kind;
    } scales[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 2}};
    // Here too index and value differ: "Time scale" is item 2 with kind 3, "Degrees scale" item 3
    // with kind 4, and "User formula" item 4 with kind 2, the one that shows the formula field.
    for (const auto &k : scales) {
        press(c->scale[k.item]);
        EXPECT_EQ(dolog, k.kind) << k.item;
        EXPECT_EQ(mapped_when_managed(c->text116), k.kind == 2) << k.item;
    }
    // Marks: the filled circle passes 15; the "Filled" line is a label.
    press(c->filled[4]);
    // Counted from 0 at "No mark", the open marks run to 9 for the open circle. The "Filled"
    // heading takes no number, so the filled marks are 10 to 14 and the filled circle is the last.
    EXPECT_EQ(plot_typesymb, 14);
    EXPECT_FALSE(XtIsSubclass(c->menu5_p2_b16, xmPushButtonWidgetClass));
    // 12 and the 7 below are the last entries of their menus, which have 13 colours and 8 line
    // types.
    press(c->colour[12]);
    EXPECT_EQ(plot_typecolor, 12);
    press(c->line[7]);
    EXPECT_EQ(plot_typeline, 7);

    // Free labels on a right axis with empty limits: the list is filled
    // from the window's Y limits and takes the scale panel's place.
    press(c->scale[0]);
    // The loops above ended on the formula scale and the mouse position, so linear scale and right
    // axis have to be chosen again before free labels are tried.
    press(c->position[0]);
    type(c->text102, "");
    type(c->text103, "");
    // Switched on first, so that there is something for "Free labels" to switch off.
    toggle(c->toggleButton57, true);
    toggle(c->toggleButton29, true);
    EXPECT_EQ(FREETEXT, 1);
    EXPECT_FALSE(XmToggleButtonGetState(c->toggleButton57)) << "free labels turn No label off";
    EXPECT_FALSE(text_of(c->scrolledText21).empty());
    EXPECT_TRUE(mapped_when_managed(c->bulletinBoard14));
    EXPECT_FALSE(mapped_when_managed(c->bulletinBoard41));
    // Added, the axis is kind 25; browsing it back keeps the free-label panel.
    press(c->pushButton33);
    const Annotation &axis = GRAPH[1].annot[0];
    EXPECT_EQ(axis.kind, ANNOT_AXIS + 20);
    // The free-label panel is left and the type set to text before browsing, so the checks below
    // pass only if the stored axis restores them.
    toggle(c->toggleButton29, false);
    EXPECT_TRUE(mapped_when_managed(c->bulletinBoard41));
    press(c->type[0]);
    // With a single annotation stored, stepping back lands on that same one and loads it into the
    // dialog.
    press(c->arrowButton10);
    EXPECT_EQ(current_item(c->menu10), c->type[5]);
    EXPECT_TRUE(XmToggleButtonGetState(c->toggleButton29));
    EXPECT_TRUE(mapped_when_managed(c->bulletinBoard40));
    EXPECT_TRUE(mapped_when_managed(c->bulletinBoard14));
    EXPECT_FALSE(mapped_when_managed(c->bulletinBoard41));
    EXPECT_EQ(current_item(c->menu52), c->relative[1]);
}

TEST_F(AnnotDialog, ShownAnnotationIsLitWithXorUntilAnExpose)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    // Written straight into the slot and not through the dialog, so nothing is highlighted yet
    // when the plain picture is taken.
    Annotation &a = GRAPH[1].annot[0];
    a.kind = ANNOT_BOX;
    a.window = 1;
    a.color = 3;
    a.width = 1;
    a.x1 = 0.2f, a.y1 = 0.2f, a.x2 = 0.6f, a.y2 = 0.5f;
    xplot_redrawindow(1);
    settle();
    // The window as its expose handler paints it.
    Window area = XtWindow(mainplotwindow[1].drawing_area);
    // Zero width and height mean the whole window, and True makes the server send an Expose. The
    // reference is thus painted by the same path as the repaint further down, which lets that
    // comparison ask for no differing pixel at all.
    XClearArea(display, area, 0, 0, 0, 0, True);
    settle();
    settle();
    const std::vector<unsigned long> plain = area_pixels();
    // Slot 0 is named as the one to show, so the dialog opens on "No : 1".
    plotshownext = 0;
    Plot_annot(1, nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_ANNOT].shown, 1);
    settle();
    EXPECT_EQ(label_of(annot_ctx()->label52), "No : 1  Total: 1");
    EXPECT_EQ(annoexist, 1);
    const std::vector<unsigned long> lit = area_pixels();
    const int box = (annoEcho.right - annoEcho.left) * (annoEcho.bottom - annoEcho.top);
    // Guards the next check: for an empty rectangle the required number of changed pixels would be
    // 0 and anything would pass.
    EXPECT_GT(box, 100);
    // Nine tenths of the rectangle must change, for example 18000 pixels of a 200 by 100 box. The
    // multiplication has to come first, as 9 / 10 in integers is 0.
    EXPECT_GE(differing(plain, lit), static_cast<size_t>(box) * 9 / 10) << "the box's rectangle is inverted";

    // An expose repaints the window without the highlight.
    XClearArea(display, area, 0, 0, 0, 0, True);
    ASSERT_TRUE(pump_until([&] { return differing(plain, area_pixels()) == 0; }, 10000))
        << differing(plain, area_pixels()) << " pixels still differ";
    // XOR drawn twice gives the old pixels back. The repaint has already removed the highlight, so
    // the flag must fall with it; otherwise putting it out later would draw it anew.
    EXPECT_EQ(annoexist, 0);
    // Browsing lights it again; Close puts it out.
    press(annot_ctx()->arrowButton10);
    settle();
    EXPECT_GT(differing(plain, area_pixels()), 0u);
    press(annot_ctx()->pushButton43);
    settle();
    // Closing draws the XOR a second time, which must restore the picture exactly.
    EXPECT_EQ(differing(plain, area_pixels()), 0u);
    EXPECT_EQ(W_plotstate[ARD_DLG_ANNOT].shown, 0);
}

TEST_F(AnnotDialog, FailuresThroughTheDialogKeepThePlot)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    Plot_annot(0, nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_ANNOT].shown, 1);
    ArdenoPlotAnnotationContext *c = annot_ctx();
    type(c->scrolledText4, "Old");
    press(c->pushButton33);
    ASSERT_STREQ(GRAPH[1].annot[0].text, "Old");

    // Replace with an empty text keeps the old annotation.
    press(c->pushButton83);
    EXPECT_EQ(text_of(c->scrolledText4), "");
    press(c->pushButton79);
    EXPECT_STREQ(GRAPH[1].annot[0].text, "Old");
    EXPECT_EQ(message_shown(), "The text editor is empty!");
    // A refused grab stores nothing and keeps the shown one.
    annot_placement.text = [](int, int, double, int, float *, float *) { return false; };
    type(c->scrolledText4, "New");
    // Replace and Add are both tried with the refusing grab. Replace in particular may not give up
    // the old annotation before the new place is known.
    press(c->pushButton79);
    press(c->pushButton33);
    EXPECT_STREQ(GRAPH[1].annot[0].text, "Old");
    EXPECT_EQ(used_slots(), 1);
    EXPECT_EQ(label_of(c->label52), "No : 1  Total: 1");

    // A full table says so and stores nothing.
    for (int s = 1; s < ARD_MAXANNOT; ++s) {
        // Slot 0 holds "Old", so filling slots 1 to ARD_MAXANNOT - 1 leaves none free. The kind
        // itself does not matter here as long as it is not ARD_FREE.
        Annotation &a = GRAPH[1].annot[s];
        a.kind = ANNOT_SYMBOL;
        a.window = 1;
    }
    // Placing succeeds again, which leaves the full table as the reason for Add to fail.
    annot_placement.text = [](int, int, double, int, float *x, float *y) {
        *x = *y = 0.5f;
        return true;
    };
    press(c->pushButton33);
    EXPECT_EQ(message_shown(), "No free annotation slot");
    EXPECT_STREQ(GRAPH[1].annot[0].text, "Old");
    EXPECT_EQ(used_slots(), ARD_MAXANNOT);
}

TEST_F(AnnotDialog, VeryLongTextsInEveryEditor)
{
    ARDENO_OPEN_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    annot_placement.symb = [](int, float *x, float *y) {
        *x = *y = 0.5f;
        return true;
    };
    // The loop below adds each type, and the fixture replaces only the text and box grabs. Line
    // and arrow take the box's function, since all three give two points.
    annot_placement.line = annot_placement.arr = annot_placement.box;
    Plot_annot(0, nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_ANNOT].shown, 1);
    ArdenoPlotAnnotationContext *c = annot_ctx();
    // 102400 digits, so the fields that expect a number receive one, though far too long.
    const std::string big(100 * 1024, '7');
    // The free-label list wants a value and a quoted string on each line. One line is 107
    // characters, so 957 lines make 102399 and the loop adds one more, ending at 102506.
    const std::string lines = [] {
        std::string s;
        while (s.size() < 100 * 1024)
            s += "0.5 \"" + std::string(100, 'w') + "\"\n";
        return s;
    }();
    // Walks the context's widget members from the root to menu52, as annot_w does, and types into
    // each text widget. Only the free-label list gets the text in its own line format.
    for (Widget *w = &c->Ardeno_plot_annotation; w <= &c->menu52; ++w)
        if (XmIsText(*w) || XmIsTextField(*w))
            type(*w, *w == c->scrolledText21 ? lines : big);
    // Nothing is compared in this loop: it passes if adding and redrawing all six types with the
    // long texts does not bring the program down.
    for (int t = 0; t < 6; ++t) {
        press(c->type[t]);
        press(c->pushButton33);
        press(c->pushButton101);
    }
    // The axis with a formula beyond its field is refused, then one that
    // fits is taken; format and title are bounded by their fields.
    press(c->scale[4]);
    press(c->pushButton33);
    // A refused formula stays in its field with " Error" behind it, so the whole field is compared
    // and not just its end.
    EXPECT_EQ(text_of(c->text116), big + " Error");
    type(c->text116, "x*2");
    // With free labels on, the axis also takes over the long list, which the count check below
    // relies on.
    toggle(c->toggleButton29, true);
    press(c->pushButton33);
    const GraphWindow &g = GRAPH[1];
    bool axis_found = false;
    for (const Annotation &a : g.annot) {
        // Modulo 10 finds the axis with either kind of coordinates. For an axis the size member is
        // the index of its patch, so it is checked against ARD_MAXPATCH before it is used.
        if (a.kind % 10 != ANNOT_AXIS || a.kind == ARD_FREE || a.size >= ARD_MAXPATCH)
            continue;
        const ExtraAxisPatch &p = g.patch[a.size];
        // A length below the array's size shows that the end mark lies inside the field, so the
        // long text was cut and closed properly.
        EXPECT_LT(std::strlen(p.format), sizeof p.format);
        EXPECT_LT(std::strlen(p.formula), sizeof p.formula);
        if (p.type == AXIS_FORMULA) {
            axis_found = true;
            EXPECT_STREQ(p.formula, "x*2");
            EXPECT_GT(p.free.count, 0);
        }
    }
    // Without this the test would also pass if the loop had skipped each slot.
    EXPECT_TRUE(axis_found);
    press(c->arrowButton9);
    press(c->arrowButton10);
    press(c->pushButton80);
    xplot_redrawindow(1);
    settle();
}

TEST_F(AnnotDialog, EveryKindAddedThroughTheDialogPrintsAsItsReference)
{
    ARDENO_OPEN_PRIVATE_TOOLKIT(24);
    ASSERT_NO_FATAL_FAILURE(open_window());
    TempDir dir;
    // Mark, line and arrow get places of their own, away from the box at 0.2 to 0.6 by 0.2 to 0.5,
    // so they can be told apart in the reference picture. The text at 0.3, 0.4 lies inside the
    // box.
    annot_placement.symb = [](int, float *x, float *y) {
        *x = 0.75f, *y = 0.25f;
        return true;
    };
    annot_placement.line = [](int, float *x1, float *y1, float *x2, float *y2) {
        *x1 = 0.1f, *y1 = 0.85f, *x2 = 0.5f, *y2 = 0.95f;
        return true;
    };
    annot_placement.arr = [](int, float *x1, float *y1, float *x2, float *y2) {
        *x1 = 0.6f, *y1 = 0.6f, *x2 = 0.9f, *y2 = 0.8f;
        return true;
    };
    Plot_annot(0, nullptr);
    ASSERT_EQ(W_plotstate[ARD_DLG_ANNOT].shown, 1);
    ArdenoPlotAnnotationContext *c = annot_ctx();
    settle();

    // The dialog as a person sees it on a window without annotations.
    {
        Window w = XtWindow(c->Ardeno_plot_annotation);
        XWindowAttributes a{};
        ASSERT_TRUE(XGetWindowAttributes(display, w, &a));
        XImage *x = XGetImage(display, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
        ASSERT_NE(x, nullptr);
        Image shot;
        shot.width = a.width;
        shot.height = a.height;
        for (int y = 0; y < a.height; ++y)
            for (int xx = 0; xx < a.width; ++xx) {
                const unsigned long p = XGetPixel(x, xx, y);
                // The shifts fit a pixel with red in bits 16 to 23, green in 8 to 15 and blue in 0
                // to 7, as on the 24-bit display opened above: 0xFF8000 gives 255, 128, 0. Another
                // layout would need shifts taken from the masks.
                shot.rgb.push_back(static_cast<uint8_t>((p & x->red_mask) >> 16));
                shot.rgb.push_back(static_cast<uint8_t>((p & x->green_mask) >> 8));
                shot.rgb.push_back(static_cast<uint8_t>(p & x->blue_mask));
            }
        XDestroyImage(x);
        EXPECT_EQ(check_golden(shot, "annot_dialog_screen"), "");
    }

    add_every_annotation_kind(c, "Annotated", "Extra");
    EXPECT_EQ(label_of(c->label52), "No : 6  Total: 6");

    const std::string saved_signature = SIGNATURE;
    // Emptied for the print so that the page compared with the reference cannot depend on it. It
    // is put back right after printing, before the first check that could end the test.
    SIGNATURE[0] = '\0';
    const std::string ps = window1_postscript(dir);
    Ard_strlcpy(SIGNATURE, saved_signature.c_str());
    EXPECT_NE(ps.find("(Annotated)"), std::string::npos);
    EXPECT_NE(ps.find("(Extra)"), std::string::npos);
    const std::string path = dir.file("window1.ps");
    std::string log;
    // Checked before rendering, so a broken page is reported with Ghostscript's log and not as a
    // differing picture.
    ASSERT_TRUE(gs_valid(path, &log)) << log;
    // At 72 dots per inch one pixel is one PostScript point. The reference picture has to be made
    // at the same resolution.
    const auto img = gs_render(path, 72);
    ASSERT_TRUE(img.has_value());
    // An almost blank page fails here by itself, which tells it apart from a page that merely
    // differs from the reference.
    EXPECT_GT(ink_pixels(*img), 1000);
    EXPECT_EQ(check_golden(*img, "annot_dialog_kinds"), "");
}

}  // namespace
