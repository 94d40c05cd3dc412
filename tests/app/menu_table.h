// The plot window's widget tree as its users see it: every recorded widget
// with its name, class, label, parent and sensitivity, in creation order,
// as a table written from the window's design, and a dump of a built
// window in the same form. Shared by the stand-alone and server tests.
#pragma once

#include <gtest/gtest.h>

#include "app/dialog_runtime.h"
#include "app/plot_window.h"

#include <X11/IntrinsicP.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/MenuShell.h>
#include <Xm/RowColumn.h>
#include <Xm/Xm.h>

#include <set>
#include <string>
#include <vector>

namespace ardeno_test {

// One row of the design table. A null label and an empty one both come out as "" in expected_dump,
// so the dump cannot tell a widget without a label from one with a blank label. A parent of -1
// agrees with what dump_plot_window finds when the parent is not among the recorded words, as is
// the case for the shell around word 0.
struct ExpectedWidget {
    int word;
    const char *name;
    const char *widget_class;
    const char *label;   // null: the widget has no label
    int parent;          // word of the parent (for a pane: of its menu shell's parent); -1: the shell
};

// These must spell the class names exactly as the toolkit reports them, since the dump compares
// them as text. RC also steers the code: rows of this class are the holders whose children are
// checked, and from PW_FILES_PANE on they count as panes.
constexpr const char *RC = "XmRowColumn";
constexpr const char *PB = "XmPushButton";
constexpr const char *CB = "XmCascadeButton";

// The full stops of the read-out labels.
inline const char *dots_label()
{
    // Static because the table keeps the bare pointer: the string has to outlive every use of the
    // rows that point into it.
    static const std::string dots(134, '.');
    return dots.c_str();
}

// Builds the table on the first call and hands out the same one afterwards. The rows must stay in
// ascending word order without gaps, because expected_dump writes them in row order while
// dump_plot_window walks the words from 0 upwards, and the two texts are compared whole. The row
// order also gives the expected order of the children in each holder.
inline const std::vector<ExpectedWidget> &expected_plot_window()
{
    // A pane is recorded under the widget its menu shell hangs from, not under the shell, and its
    // row and those of its entries come before the cascade button that posts it: pane 12 and
    // entries 13 to 17 stand before button 18. Leading and doubled blanks in the labels are part
    // of the comparison.
    static const std::vector<ExpectedWidget> table = {
        {0, "Ardeno_plot_window", "XmMainWindow", nullptr, -1},
        {1, "menu25", RC, nullptr, 0},
        {2, "menu25_p1", RC, nullptr, 1},
        {3, "menu25_p1_b1", PB, "Read files...", 2},
        {4, "menu25_p1_b2", PB, "Save & restore...", 2},
        {5, "menu25_p1_b3", PB, "Print plot...", 2},
        {6, "menu25_p17", RC, nullptr, 2},
        {7, "menu25_p17_b1", PB, "Contours...", 6},
        {8, "menu25_p17_b7", PB, "Surface set stretch...", 6},
        {9, "menu25_p17_b3", PB, "Surface perspective...", 6},
        {10, "menu25_p17_b4", PB, "    Surface perpective clear", 6},
        {11, "menu25_p1_b9", CB, "Surface & Contour", 2},
        {12, "menu25_p8", RC, nullptr, 2},
        {13, "menu25_p8_b1", PB, "Create a (.com) file...", 12},
        {14, "menu25_p8_b5", PB, "Create a (.eps) file...", 12},
        {15, "menu25_p8_b2", PB, "Data to file...", 12},
        {16, "menu25_p8_b3", PB, "Plot to tiff...", 12},
        {17, "menu25_p8_b4", PB, "Plot to gif...", 12},
        {18, "menu25_p1_b11", CB, "Export data", 2},
        {19, "menu25_p1_b7", PB, "Save defaults", 2},
        {20, "menu25_p15", RC, nullptr, 2},
        {21, "menu25_p15_b1", PB, "Project data base recovery", 20},
        {22, "menu25_p15_b2", PB, "User's stats", 20},
        {23, "menu25_p1_b10", CB, "Misc", 2},
        {24, "menu25_p1_b5", PB, "Update Ardeno", 2},
        {25, "menu25_p1_b12", PB, "Close", 2},
        {26, "menu25_p1_b6", PB, "Quit", 2},
        {27, "menu25_top_b1", CB, "Files", 1},
        {28, "menu25_p4", RC, nullptr, 1},
        {29, "menu25_p4_b2", PB, "Plot setting...", 28},
        {30, "menu25_p4_b1", PB, "Plot annotation...", 28},
        {31, "menu25_p4_b7", PB, "Edit legend...", 28},
        {32, "menu25_p16", RC, nullptr, 28},
        {33, "menu25_p16_b1", PB, "Draw a linear colorscale...", 32},
        {34, "menu25_p16_b3", PB, "    Add labels to the linear colorscale...", 32},
        {35, "menu25_p16_b5", PB, "    Clear the linear colorscale", 32},
        {36, "menu25_p16_b2", PB, "Build a colorscale with boxes...", 32},
        {37, "menu25_p16_b6", PB, "    Clear the colorscale with boxes", 32},
        {38, "menu25_p16_b4", PB, "Clear all colorscales", 32},
        {39, "menu25_p4_b9", CB, "Edit color scale", 28},
        {40, "menu25_p4_b5", PB, "Axis setting...", 28},
        {41, "menu25_p4_b3", PB, "Page setting...", 28},
        {42, "menu25_p4_b6", PB, "Add   Polar  Axis...", 28},
        {43, "menu25_p19", RC, nullptr, 28},
        {44, "menu25_p19_b1", PB, "User LUT base", 43},
        {45, "menu25_p19_b2", PB, "Grey scale", 43},
        {46, "menu25_p19_b3", PB, "Rainbow0", 43},
        {47, "menu25_p19_b4", PB, "Rainbow1", 43},
        {48, "menu25_p19_b5", PB, "Rainbow2", 43},
        {49, "menu25_p19_b6", PB, "Rainbow3", 43},
        {50, "menu25_p19_b7", PB, "Rainbow4", 43},
        {51, "menu25_p19_b8", PB, "Geodesic", 43},
        {52, "menu25_p19_b9", PB, "Seismic", 43},
        {53, "menu25_p19_b10", PB, "Topographic", 43},
        {54, "menu25_p19_b11", PB, "Additive", 43},
        {55, "menu25_p19_b12", PB, "CEE", 43},
        {56, "menu25_p19_b13", PB, "X11 (64 colors)", 43},
        {57, "menu25_p19_b14", PB, "Gray scale (16 levels)", 43},
        {58, "menu25_p19_b15", PB, "Rainbow0 (16 colors)", 43},
        {59, "menu25_p4_b8", CB, "Color_palette", 28},
        {60, "menu25_top_b4", CB, "Settings", 1},
        {61, "menu25_p2", RC, nullptr, 1},
        {62, "menu25_p2_b1", PB, "Smooth & fit...", 61},
        {63, "menu25_p2_b2", PB, "Formula...", 61},
        {64, "menu25_p2_b3", PB, "FFT...", 61},
        {65, "menu25_p2_b4", PB, "Statistics", 61},
        {66, "menu25_p2_b5", PB, "Build a surface from X Y data...", 61},
        {67, "menu25_top_b2", CB, "Math", 1},
        {68, "menu25_p3", RC, nullptr, 1},
        {69, "menu25_p3_b1", PB, "Clear window", 68},
        {70, "menu25_p3_b4", PB, "New window", 68},
        {71, "menu25_p3_b3", PB, "Animation...", 68},
        {72, "menu25_top_b3", CB, "Misc", 1},
        {73, "menu25_p5", RC, nullptr, 1},
        {74, "menu25_p5_b1", PB, "Zoom", 73},
        {75, "menu25_p5_b2", PB, "Show values", 73},
        {76, "menu25_p5_b3", PB, "Rescale", 73},
        {77, "menu25_p5_b4", PB, "Clear area", 73},
        {78, "menu25_p5_b5", PB, "Extract values...", 73},
        {79, "menu25_top_b5", CB, "Drawing_area", 1},
        {80, "menu25_p6", RC, nullptr, 1},
        {81, "menu25_p6_b2", PB, "All", 80},
        {82, "menu25_p6_b5", "XmSeparator", nullptr, 80},
        {83, "menu25_p9", RC, nullptr, 80},
        {84, "menu25_p9_b7", "XmLabel", "Surface & contour", 83},
        {85, "menu25_p9_b1", PB, "Read file...", 83},
        {86, "menu25_p9_b2", PB, "Save & restore...", 83},
        {87, "menu25_p9_b3", PB, "Print plot...", 83},
        {88, "menu25_p9_b4", PB, "  Contour...", 83},
        {89, "menu25_p9_b8", PB, "  Surface set stretch...", 83},
        {90, "menu25_p9_b9", PB, "  Surface perspective...", 83},
        {91, "menu25_p9_b5", PB, "Export data...", 83},
        {92, "menu25_p9_b6", PB, "Save defaults", 83},
        {93, "menu25_p6_b17", CB, "Files->", 80},
        {94, "menu25_p10", RC, nullptr, 80},
        {95, "menu25_p10_b1", PB, "Plot setting...", 94},
        {96, "menu25_p10_b2", PB, "Plot annotation...", 94},
        {97, "menu25_p10_b3", PB, "Edit legend...", 94},
        {98, "menu25_p10_b6", PB, "Edit color scale...", 94},
        {99, "menu25_p10_b4", PB, "Axis setting...", 94},
        {100, "menu25_p10_b5", PB, "Page setting...", 94},
        {101, "menu25_p10_b7", PB, "Add polar axis...", 94},
        {102, "menu25_p6_b18", CB, "Settings->", 80},
        {103, "menu25_p12", RC, nullptr, 80},
        {104, "menu25_p12_b1", PB, "Smooth & fit...", 103},
        {105, "menu25_p12_b2", PB, "Formula...", 103},
        {106, "menu25_p12_b3", PB, "FFT...", 103},
        {107, "menu25_p12_b4", PB, "Statistics...", 103},
        {108, "menu25_p6_b19", CB, "Math->", 80},
        {109, "menu25_p13", RC, nullptr, 80},
        {110, "menu25_p13_b1", PB, "Animation...", 109},
        {111, "menu25_p6_b20", CB, "Misc->", 80},
        {112, "menu25_p14", RC, nullptr, 80},
        {113, "menu25_p14_b1", PB, "Extract values...", 112},
        {114, "menu25_p6_b21", CB, "Drawing_area->", 80},
        {115, "menu25_p6_b15", PB, "Command file", 80},
        {116, "menu25_p6_b12", PB, "FORTRAN, C Interface", 80},
        {117, "menu25_p6_b13", PB, "WWW (CGI)", 80},
        {118, "menu25_p6_b14", PB, "FAQ", 80},
        {119, "menu25_p6_b16", PB, "Authors", 80},
        {120, "menu25_p6_b4", "XmSeparator", nullptr, 80},
        {121, "menu25_p6_b1", PB, "French/English manual", 80},
        {122, "menu25_top_b6", CB, "Help", 1},
        {123, "menu25_p7", RC, nullptr, 1},
        {124, "menu25_p7_b1", PB, "Send Plot image", 123},
        {125, "menu25_top_b7", CB, "Morbeta", 1},
        {126, "drawingArea2", "XmDrawingArea", nullptr, 0},
        {127, "label122", "XmLabel", dots_label(), 126},
        {128, "text6", "XmText", nullptr, 126},
        {129, "drawnButton1", "XmDrawnButton", "", 126},
        {130, "drawnButton2", "XmDrawnButton", "", 126},
        {131, "label264", "XmLabel", dots_label(), 126},
        {132, "label267", "XmLabel", dots_label(), 126},
        {133, "label268", "XmLabel", dots_label(), 126},
    };
    return table;
}

// The text of a label, button or menu item, "" when it has none.
inline std::string label_text(Widget w)
{
    // Only labels and their subclasses, which include the push, cascade and drawn buttons, carry a
    // label string. Row columns, separators, the text field and the main window leave here with
    // "", which matches the null label in their rows. Gadgets have a class tree of their own,
    // hence the second test.
    if (!XmIsLabel(w) && !XmIsLabelGadget(w))
        return "";
    // Starts as null so that the test after the query has a defined value to look at.
    XmString s = nullptr;
    XtVaGetValues(w, XmNlabelString, &s, nullptr);
    if (!s)
        return "";
    // Both the unparsed text and the label string are copies that belong to the caller. The text
    // is therefore moved into a std::string before each is released with its own function, XtFree
    // for the characters and XmStringFree for the compound string.
    char *t = static_cast<char *>(XmStringUnparse(s, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    std::string text = t ? t : "";
    XtFree(t);
    XmStringFree(s);
    return text;
}

// One line of the dump: word, name, class, label, parent word, "sensitive"
// or "greyed", and "activates" for a widget with activate callbacks.
inline std::string dump_line(int word, const std::string &name, const std::string &cls, const std::string &label,
                             int parent, bool sensitive, bool activates)
{
    // Both dumps are written through this one format, so a difference between them always comes
    // from the widgets or the table and not from the layout. Row 3 gives: 3 menu25_p1_b1
    // XmPushButton "Read files..." parent 2 sensitive activates.
    return std::to_string(word) + " " + name + " " + cls + " \"" + label + "\" parent " + std::to_string(parent) +
           (sensitive ? " sensitive" : " greyed") + (activates ? " activates" : "") + "\n";
}

// The dump of a built plot window. A pane's parent is its menu shell's
// parent; a menu shell not named after its pane shows as parent -2.
inline std::string dump_plot_window(const ArdenoPlotWindowContext *c)
{
    // Turns a widget back into its word by searching the context. A widget that is not recorded
    // there, such as the window's shell, gives -1, the value the table holds for the parent of
    // word 0.
    auto word_of = [&](Widget w) {
        for (int i = 0; i < PW_WORDS; ++i)
            if (c->word[i] == w)
                return i;
        return -1;
    };
    std::string out;
    for (int i = 0; i < PW_WORDS; ++i) {
        Widget w = c->word[i];
        // A word that was not created gets a line no table row can produce, so the comparison
        // fails and shows its number. The calls below need a real widget and must not be reached
        // with null.
        if (!w) {
            out += std::to_string(i) + " missing\n";
            continue;
        }
        Widget parent = XtParent(w);
        int parent_word = word_of(parent);
        // The menu bar is a row column too, but sits directly in the main window. The index test
        // leaves it with its direct parent, while the row columns from the Files pane on are
        // looked up through their menu shell.
        if (XmIsRowColumn(w) && i >= PW_FILES_PANE) {
            // A pane passes if its parent is a menu shell named after it. Word 6, menu25_p17, must
            // sit in menu25_p17_shell, and that shell's parent must be word 2 to agree with the
            // table. The value -2 occurs in no row, so a wrong shell shows up as a mismatch
            // instead of passing for an unrecorded parent.
            const bool shell_ok = std::string(XtName(parent)) == std::string(XtName(w)) + "_shell" &&
                                  XmIsMenuShell(parent);
            parent_word = shell_ok ? word_of(XtParent(parent)) : -2;
        }
        // XtHasCallbacks has separate answers for a widget without such a callback list and for an
        // empty list. Comparing with XtCallbackHasSome counts both as not activating.
        const bool activates = XtHasCallbacks(w, XmNactivateCallback) == XtCallbackHasSome;
        // The class name is read from the class record, which needs the private header
        // IntrinsicP.h. XtIsSensitive also takes the ancestors into account, so greying out a pane
        // would show all its entries as greyed.
        out += dump_line(i, XtName(w), XtClass(w)->core_class.class_name, label_text(w), parent_word,
                         XtIsSensitive(w), activates);
    }
    return out;
}

// The dump the table expects, with the given words greyed out.
inline std::string expected_dump(const std::set<int> &greyed)
{
    std::string out;
    // The greyed set is only consulted for words in the table; a number that has no row changes
    // nothing in the result.
    for (const ExpectedWidget &e : expected_plot_window()) {
        const std::string cls = e.widget_class;
        // The expectation follows from the class alone: every push button and drawn button must
        // have an activate callback, and every other widget, cascade buttons included, must have
        // none. A new entry built without its callback thus fails the comparison. cls is a
        // std::string, so this compares text and not pointers.
        const bool activates = cls == PB || cls == "XmDrawnButton";
        // A null label has to be replaced here, since dump_line takes a std::string and that
        // cannot be built from null.
        out += dump_line(e.word, e.name, cls, e.label ? e.label : "", e.parent, greyed.count(e.word) == 0,
                         activates);
    }
    return out;
}

// Names of the managed children of w, in order.
inline std::vector<std::string> child_names(Widget w)
{
    // The toolkit returns a pointer to the parent's own child array and not a copy. It must not be
    // freed, and it is read at once, before anything can add or remove children.
    WidgetList children = nullptr;
    Cardinal count = 0;
    XtVaGetValues(w, XmNchildren, &children, XmNnumChildren, &count, nullptr);
    std::vector<std::string> names;
    for (Cardinal i = 0; i < count; ++i)
        if (XtIsManaged(children[i]))
            names.push_back(XtName(children[i]));
    return names;
}

// What the menu bar, each pane and the drawing area show, in order: the
// table's widgets of that parent (panes themselves sit in menu shells).
inline void expect_children_in_table_order(const ArdenoPlotWindowContext *c)
{
    const auto &table = expected_plot_window();
    for (const ExpectedWidget &holder : table) {
        // Only the menu bar, the panes and the drawing area are holders; the main window is left
        // out.
        const std::string cls = holder.widget_class;
        if (cls != RC && cls != "XmDrawingArea")
            continue;
        std::vector<std::string> expected;
        // Panes are skipped because the widget tree has a menu shell between them and their
        // recorded parent. For holder 2 the expected names are those of words 3, 4, 5, 11, 18, 19
        // and 23 to 26, without the panes 6, 12 and 20.
        for (const ExpectedWidget &e : table)
            if (e.parent == holder.word && !(std::string(e.widget_class) == RC && e.word >= PW_FILES_PANE))
                expected.push_back(e.name);
        // The widget goes to child_names as it is, so the window must be completely built before
        // this check. A mismatch names its holder and the loop carries on with the next one.
        EXPECT_EQ(child_names(c->word[holder.word]), expected) << holder.name;
    }
}

}  // namespace ardeno_test
