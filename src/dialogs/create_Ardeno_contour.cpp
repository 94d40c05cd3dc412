// Widgets of the contour dialog; its handlers are in app/contour_dialog.cpp
// and surface/contour_panel.cpp.
#include "app/contour_dialog.h"
#include "dialogs/dialog_parts.h"
#include "surface/contour_panel.h"

#include <Xm/LabelG.h>

#include <initializer_list>

namespace {

using namespace dialog_parts;

using Ctx = ArdenoContourContext;

// Each handler gives a separate function of the type Xt expects. The context is read from the
// global when the callback fires, not when it is connected.
template <void (*Handler)()>
void forward(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_contourContext, w, Handler);
}

// Handler and Code are both template arguments, so the lambda captures nothing.
// forward_code<Plot_colorcontour, 17> therefore calls Plot_colorcontour(17) for "White".
template <void (*Handler)(int), int Code>
void forward_code(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_contourContext, w, [] { Handler(Code); });
}

// One row of a menu table. The strings are only pointed to, so they must outlive the call to
// items; the tables below use literals.
struct Item {
    const char *name;
    const char *text;
    XtCallbackProc activate;   // null: a label
};

// The items of a pane from position `first` on.
void items(Widget *w, int first, Widget pane, std::initializer_list<Item> list)
{
    // The caller must leave as many free slots from first on as the list has rows. Nothing checks
    // this, so a longer list would overwrite the slots that follow.
    int i = first;
    for (const Item &it : list) {
        if (it.activate) {
            w[i] = menu_gadget(it.name, it.text, pane);
            // Null client data is enough because the forward_code functions never look at it; they
            // take the context from the global pointer.
            XtAddCallback(w[i], XmNactivateCallback, it.activate, nullptr);
        } else {
            XmString s = XmStringCreateLocalized(const_cast<char *>(it.text));
            // A label gadget can't be activated, so the row serves as a heading within the menu.
            w[i] = XtVaCreateManagedWidget(it.name, xmLabelGadgetClass, pane, XmNlabelString, s, nullptr);
            XmStringFree(s);
        }
        // Headings count too: "--Filled--" takes w[64], and the filled "Square" after it goes to
        // w[65].
        ++i;
    }
}

Widget title(const char *name, const char *text, Widget parent, Geometry g)
{
    return label(name, text, parent, g, "red", XmALIGNMENT_CENTER);
}

Widget red_panel(const char *name, Widget parent, Geometry g)
{
    Widget w = panel(name, parent, g);
    border(w, "red");
    return w;
}

// Fills w[8] to w[81] and needs the board in w[0]. The slots run on without gaps, so adding a menu
// row shifts all later numbers, including those in build_label_panel and in the callback section
// of the build function.
void build_levels_panel(Widget *w)
{
    w[8] = red_panel("bulletinBoard58", w[0], {6, 4, 445, 337});
    w[9] = title("label191", "Isoline values", w[8], {6, 6, 256, 15});
    // The scrolled window goes to w[10] and the text widget to w[11].
    w[11] = scrolled_text("scrolledWindow14", "scrolledText11", w[8], 5, 31, 283, 152, &w[10]);
    w[12] = panel("bulletinBoard51", w[8], {322, 5, 121, 173});
    w[13] = field("text54", w[12], {9, 32, 50, 24});
    w[14] = field("text150", w[12], {9, 61, 50, 24});
    w[15] = label("label230", "Z Min   ", w[12], {61, 35, 58, 20});
    w[16] = label("label231", "Z Max   ", w[12], {61, 62, 58, 20});
    w[17] = field("text151", w[12], {8, 89, 50, 25});
    w[18] = field("text152", w[12], {8, 115, 50, 25});
    w[19] = label("label232", "Nb Interv", w[12], {61, 94, 58, 20});
    w[20] = label("label233", "or Z Step", w[12], {61, 120, 58, 20});
    w[21] = button("pushButton34", "Apply", w[12], {5, 145, 96, 22});
    w[22] = title("label234", "Add isolines", w[12], {11, 11, 109, 17});
    w[23] = title("label197", "Isoline plot style", w[8], {17, 210, 300, 15});
    w[24] = panel("bulletinBoard31", w[8], {10, 228, 420, 98});

    w[25] = shell_pulldown("menu6_p6", w[24]);
    // Fifteen rows fill w[26] to w[40]. The codes are not row numbers: "White" is fourth but has
    // code 17, and "Black" after it has 4. Keep code and text together when reordering. Code 99
    // marks the "Current ..." row here and in the style, mark and label menus.
    items(w, 26, w[25],
          {{"menu6_p1_b36", "Red           ", forward_code<Plot_colorcontour, 1>},
           {"menu6_p1_b37", "Blue", forward_code<Plot_colorcontour, 2>},
           {"menu6_p1_b38", "Magenta", forward_code<Plot_colorcontour, 3>},
           {"menu6_p6_b14", "White", forward_code<Plot_colorcontour, 17>},
           {"menu6_p1_b39", "Black", forward_code<Plot_colorcontour, 4>},
           {"menu6_p1_b40", "Green", forward_code<Plot_colorcontour, 5>},
           {"menu6_p1_b41", "Forest", forward_code<Plot_colorcontour, 6>},
           {"menu6_p1_b42", "Sienna", forward_code<Plot_colorcontour, 7>},
           {"menu6_p1_b43", "Yellow", forward_code<Plot_colorcontour, 8>},
           {"menu6_p1_b44", "Coral", forward_code<Plot_colorcontour, 9>},
           {"menu6_p1_b45", "Violet", forward_code<Plot_colorcontour, 10>},
           {"menu6_p1_b46", "Plum", forward_code<Plot_colorcontour, 11>},
           {"menu6_p1_b47", "Cyan", forward_code<Plot_colorcontour, 12>},
           {"menu6_p1_b48", "Turquoise", forward_code<Plot_colorcontour, 13>},
           {"menu6_p6_b15", "Current color", forward_code<Plot_colorcontour, 99>}});
    w[41] = option_menu("menu35", w[24], w[25], 7, 5);
    // option_menu takes only a position, so the size is set afterwards and has to be scaled here
    // by hand.
    XtVaSetValues(w[41], XmNwidth, Ard_zoom_width(160), XmNheight, Ard_zoom_height(33), nullptr);

    w[42] = shell_pulldown("menu4_p4", w[24]);
    // Nine rows, w[43] to w[51]; the option menu follows in w[52].
    items(w, 43, w[42],
          {{"menu4_p1_b27", "Solid         ", forward_code<Plot_typecontour, 1>},
           {"menu4_p1_b28", "No line", forward_code<Plot_typecontour, 2>},
           {"menu4_p1_b29", "Micro dash", forward_code<Plot_typecontour, 3>},
           {"menu4_p1_b30", "Small Dash", forward_code<Plot_typecontour, 4>},
           {"menu4_p1_b31", "Dash", forward_code<Plot_typecontour, 5>},
           {"menu4_p1_b32", "Long dash", forward_code<Plot_typecontour, 6>},
           {"menu4_p1_b33", "Dash dot", forward_code<Plot_typecontour, 7>},
           {"menu4_p1_b34", "Line dot", forward_code<Plot_typecontour, 8>},
           {"menu4_p4_b9", "Current style", forward_code<Plot_typecontour, 99>}});
    w[52] = option_menu("menu36", w[24], w[42], 4, 40);

    w[53] = shell_pulldown("menu5_p3", w[24]);
    // Seventeen rows, w[54] to w[70]. The heading has no code, so the codes run on from 10 for the
    // open "Circle" to 11 for the filled "Square". Texts such as "Square" occur twice; only the
    // code tells them apart.
    items(w, 54, w[53],
          {{"menu5_p1_b22", "No mark       ", forward_code<Plot_symbcontour, 1>},
           {"menu5_p1_b23", "Big dot", forward_code<Plot_symbcontour, 2>},
           {"menu5_p1_b24", "Small dot", forward_code<Plot_symbcontour, 3>},
           {"menu5_p1_b25", "Cross", forward_code<Plot_symbcontour, 4>},
           {"menu5_p1_b26", "X", forward_code<Plot_symbcontour, 5>},
           {"menu5_p1_b27", "Square", forward_code<Plot_symbcontour, 6>},
           {"menu5_p1_b34", "Diamond", forward_code<Plot_symbcontour, 7>},
           {"menu5_p1_b35", "Triangle up", forward_code<Plot_symbcontour, 8>},
           {"menu5_p1_b36", "Triangle down", forward_code<Plot_symbcontour, 9>},
           {"menu5_p1_b37", "Circle", forward_code<Plot_symbcontour, 10>},
           {"menu5_p1_b38", "--Filled--", nullptr},
           {"menu5_p1_b39", "Square", forward_code<Plot_symbcontour, 11>},
           {"menu5_p1_b40", "Diamond", forward_code<Plot_symbcontour, 12>},
           {"menu5_p1_b41", "Triangle up", forward_code<Plot_symbcontour, 13>},
           {"menu5_p1_b42", "Triangle down", forward_code<Plot_symbcontour, 14>},
           {"menu5_p1_b43", "Circle", forward_code<Plot_symbcontour, 15>},
           {"menu5_p3_b17", "Current mark", forward_code<Plot_symbcontour, 99>}});
    w[71] = option_menu("menu37", w[24], w[53], 265, 3);
    XtVaSetValues(w[71], XmNwidth, Ard_zoom_width(165), nullptr);

    w[72] = shell_pulldown("menu1_p9", w[24]);
    items(w, 73, w[72],
          {{"menu1_p1_b23", "Nolabel", forward_code<contour_draw_labelone, 0>},
           {"menu1_p1_b24", "Label", forward_code<contour_draw_labelone, 1>},
           {"menu1_p9_b3", "Current label", forward_code<contour_draw_labelone, 99>}});
    w[76] = option_menu("menu41", w[24], w[72], 264, 40);
    w[77] = button("pushButton10", "Apply new style to selected isolines", w[24], {8, 71, 406, 25});

    // Hangs on the outer panel w[8], not on the style panel w[24] that holds the four menus above.
    w[78] = shell_pulldown("menu1_p12", w[8]);
    items(w, 79, w[78],
          {{"menu1_p1_b27", "No smooth", forward_code<contour_smooth, 0>},
           {"menu1_p12_b4", "Bezier smooth", forward_code<contour_smooth, 1>}});
    w[81] = option_menu("menu50", w[8], w[78], 321, 192);
}

// Continues with w[82] to w[96]. It touches none of the slots of build_levels_panel and needs only
// the board in w[0].
void build_label_panel(Widget *w)
{
    w[82] = red_panel("bulletinBoard59", w[0], {6, 354, 446, 89});
    w[83] = title("label253", "Label plot style", w[82], {10, 5, 211, 15});
    w[84] = toggle("toggleButton23", "White label background", w[82], {233, 6, 202, 24}, "red");
    w[85] = field("text149", w[82], {236, 57, 64, 25});
    w[86] = label("label226", "Format", w[82], {377, 39, 71, 16});
    w[87] = toggle("toggleButton12", "Show labels", w[82], {12, 59, 200, 25}, "red");
    w[88] = shell_pulldown("menu5_p4", w[82]);
    // The codes start at 1 here, whereas the label and smoothing menus start at 0.
    items(w, 89, w[88],
          {{"menu5_p1_b44", "Label color as contour color", forward_code<Plot_labelcolor, 1>},
           {"menu5_p4_b18", "White labels", forward_code<Plot_labelcolor, 2>},
           {"menu5_p4_b19", "Black labels", forward_code<Plot_labelcolor, 3>}});
    w[92] = option_menu("menu44", w[82], w[88], 9, 25);
    XtVaSetValues(w[92], XmNwidth, Ard_zoom_width(165), nullptr);
    w[93] = field("text203", w[82], {373, 56, 64, 25});
    w[94] = label("label312", "Ideal Dist.", w[82], {222, 39, 82, 16});
    w[95] = field("text208", w[82], {304, 57, 64, 25});
    w[96] = label("label321", "Size", w[82], {304, 38, 71, 19}, "black", XmALIGNMENT_CENTER);
}

// Creates the board, then the buttons and set controls in w[1] to w[7], then the two panels, and
// connects the remaining callbacks at the end. The menu rows are the exception: items connects
// those as it creates them.
Widget _Uxbuild_Ardeno_contour()
{
    Ctx *c = UxArdeno_contourContext;
    Widget *w = c->w;
    w[0] = Ard_dialog_board("Ardeno_contour", 651, 89, 466, 559);
    // The panels and buttons sit closer to the edge than the board's margin.
    XtVaSetValues(w[0], XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
    // The board is registered ahead of the loop below because the Ux_callback call that follows
    // already works on it. The loop later passes the same pointer for it again.
    UxPutContext(w[0], c);
    // The create callback does nothing beyond the context switch.
    Ux_callback(UxArdeno_contourContext, w[0], [] {});
    w[1] = button("pushButton104", "Apply", w[0], {7, 502, 450, 25});
    w[2] = button("pushButton105", "Close", w[0], {7, 529, 449, 25});
    w[3] = red_panel("bulletinBoard53", w[0], {6, 449, 447, 46});
    w[4] = label("label244", "Nb of sets                 ", w[3], {11, 11, 125, 23}, "red");
    w[5] = button("pushButton124", "Delete set", w[3], {311, 11, 130, 25});
    w[6] = arrow_button("arrowButton13", w[3], {138, 9, 83, 28}, XmARROW_LEFT);
    w[7] = arrow_button("arrowButton14", w[3], {224, 9, 77, 28}, XmARROW_RIGHT);
    // Both panel builders take w[0] as parent, so they can't run before the board exists.
    build_levels_panel(w);
    build_label_panel(w);

    // Includes the menu rows and headings, since items stored them in the same array.
    for (Widget x : c->w)
        UxPutContext(x, c);
    Ard_dialog_destroy_callbacks(w[0], forward<Plot_contourdestroy>, c);
    XtAddCallback(w[1], XmNactivateCallback, forward<Ard_contour_apply>, c);
    XtAddCallback(w[2], XmNactivateCallback, forward<Plot_contourexit>, c);
    XtAddCallback(w[5], XmNactivateCallback, forward<Ard_contour_delete_set>, c);
    // Both arrows share one handler that takes no argument. The widget given to Ux_callback is all
    // that differs between the two calls, so the direction can't be read from a code.
    XtAddCallback(w[6], XmNactivateCallback, forward<Ard_contour_next_set>, c);
    XtAddCallback(w[7], XmNactivateCallback, forward<Ard_contour_next_set>, c);
    XtAddCallback(w[21], XmNactivateCallback, forward<Ard_contour_add_levels>, c);
    XtAddCallback(w[77], XmNactivateCallback, forward<Ard_contour_restyle_selection>, c);
    // The two toggles are connected to the value-changed list; the buttons and arrows above use
    // the activate list.
    XtAddCallback(w[84], XmNvalueChangedCallback, forward<Ard_contour_white_background>, c);
    XtAddCallback(w[87], XmNvalueChangedCallback, forward<Ard_contour_show_labels>, c);
    return w[0];
}

Widget _Ux_create_Ardeno_contour()
{
    // The build reads this pointer at once and the callbacks read it on every event, so it has to
    // be set before any widget is made.
    UxArdeno_contourContext = Ard_new_context<Ctx>();
    return _Uxbuild_Ardeno_contour();
}

}  // namespace

Widget create_Ardeno_contour() { return _Ux_create_Ardeno_contour(); }
