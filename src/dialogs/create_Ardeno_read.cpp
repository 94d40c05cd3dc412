// Widgets of the read dialog; its handlers are in app/read_dialog.cpp. The
// 147 widgets are made from one table, in creation order: each takes the
// next position of the dialog's record.
#include "app/dialog_runtime.h"
#include "app/column_filter_dialog.h"
#include "app/preview_dialog.h"
#include "app/read_dialog.h"
#include "app/zequation_panel.h"
#include "base/globals.h"

#include <Xm/BulletinB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/SeparatoG.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <cstring>
#include <string>

namespace {

// Builds the read dialog from data: kSpecs describes one widget per row, and make turns a row into
// a Motif widget. A row's position is its identity, used for parents, for submenus, in the
// record's array and in the callback table, so inserting or moving a row means renumbering all of
// these. The builder creates the rows in order, tags each widget with the record, then attaches
// the callbacks. Those reach the record through the global UxArdeno_readContext, which the entry
// point sets before building.
enum Kind { BOARD, TEXT, MTEXT, LABEL, SEPARATOR, BUTTON, ITEM, ITEM_SEPARATOR, TOGGLE, FORM, SCROLLED, LIST, PULLDOWN, OPTION };

// One row of the widget table. Parent and submenu refer to rows by position and must point to
// earlier rows, because make looks them up among the widgets already created.
struct Spec {
    const char *name;
    Kind kind;
    int parent;          // position of the parent (-1: none, the top widget)
    const char *label;   // label text; for an option menu unused
    // Unscaled design coordinates, relative to the parent; make applies the zoom. Not every kind
    // uses them all: a list takes only its size, an option menu only its place, and menu entries,
    // pulldowns and scrolled windows ignore all four, which is why those rows hold zeros.
    int x, y, width, height;
    // Read for OPTION rows alone, so the 0 in other rows is filler and not a reference to the top
    // widget. For example, menu49 names 20, the position of the pulldown menu1_p11.
    int submenu;         // option menu: position of its pulldown
};

// Pads the label with blanks to 71 characters. It has to be defined before kSpecs, which stores
// its c_str() pointer: objects in one source file are initialized in order of definition. The
// string is const and lasts as long as the program, so the pointer stays valid.
const std::string kFileLabel = "File" + std::string(67, ' ');

// The read dialog, position by position.
const Spec kSpecs[ARD_READ_WIDGETS] = {
    {"Ardeno_read", BOARD, -1, nullptr, 0, 660, 900, 640, 0},
    {"bulletinBoard6", BOARD, 0, nullptr, 445, 5, 445, 332, 0},
    {"text4", TEXT, 1, nullptr, 10, 30, 90, 28, 0},
    {"label8", LABEL, 1, "Number of columns", 105, 34, 140, 20, 0},
    {"text8", TEXT, 1, nullptr, 10, 62, 90, 28, 0},
    {"text9", TEXT, 1, nullptr, 10, 94, 90, 28, 0},
    {"label12", LABEL, 1, "X column         ", 105, 66, 160, 20, 0},
    {"label13", LABEL, 1, "Y column          ", 105, 98, 160, 20, 0},
    {"text3", TEXT, 1, nullptr, 10, 126, 90, 28, 0},
    {"label7", LABEL, 1, "Number of lines    ", 105, 130, 160, 20, 0},
    {"text5", TEXT, 1, nullptr, 10, 158, 90, 28, 0},
    {"label9", LABEL, 1, "Lines to skip    ", 105, 162, 160, 20, 0},
    {"label158", LABEL, 1, "File description (Optional)", 10, 4, 420, 20, 0},
    {"text101", TEXT, 1, nullptr, 10, 190, 90, 28, 0},
    {"label164", LABEL, 1, "Error column", 105, 194, 160, 20, 0},
    {"text52", TEXT, 1, nullptr, 10, 222, 90, 28, 0},
    {"label183", LABEL, 1, "Plot step", 105, 226, 160, 20, 0},
    {"text119", TEXT, 1, nullptr, 10, 254, 90, 28, 0},
    {"label176", LABEL, 1, "Undefined value", 105, 258, 160, 20, 0},
    {"separator3", SEPARATOR, 1, nullptr, 10, 288, 420, 4, 0},
    {"menu1_p11", PULLDOWN, 1, nullptr, 0, 0, 0, 0, 0},
    {"menu1_p8_b11", ITEM, 20, "Binary 32 bit float", 0, 0, 0, 0, 0},
    {"menu1_p8_b2", ITEM, 20, "Binary 8 bit int", 0, 0, 0, 0, 0},
    {"menu1_p8_b9", ITEM, 20, "Binary 16 bit int", 0, 0, 0, 0, 0},
    {"menu1_p8_b10", ITEM, 20, "Binary 32 bit int", 0, 0, 0, 0, 0},
    {"menu49", OPTION, 1, nullptr, 5, 294, 230, 32, 20},
    {"toggleButton48", TOGGLE, 1, "Signed", 250, 298, 100, 25, 0},
    {"toggleButton61", TOGGLE, 1, "Exchange columns to lines", 250, 30, 190, 25, 0},
    {"bulletinBoard5", BOARD, 0, nullptr, 5, 5, 430, 520, 0},
    {"label6", LABEL, 28, "Directory", 10, 4, 120, 20, 0},
    {"text2", MTEXT, 28, nullptr, 10, 24, 405, 32, 0},
    {"pushButton12", BUTTON, 28, "$home", 10, 60, 98, 25, 0},
    {"pushButton16", BUTTON, 28, "Selection", 112, 60, 98, 25, 0},
    {"pushButton17", BUTTON, 28, "../", 214, 60, 98, 25, 0},
    {"pushButton18", BUTTON, 28, "$cwd", 316, 60, 98, 25, 0},
    {"label10", LABEL, 28, "Directory content (Extended selection)", 10, 90, 405, 20, 0},
    {"text7", MTEXT, 28, nullptr, 10, 412, 405, 32, 0},
    {"label11", LABEL, 28, kFileLabel.c_str(), 10, 390, 405, 20, 0},
    {"text158", MTEXT, 28, nullptr, 10, 470, 405, 32, 0},
    {"label240", LABEL, 28, "File name filter (*text*)", 10, 448, 405, 20, 0},
    {"form1", FORM, 28, nullptr, 10, 112, 405, 272, 0},
    {"scrolledWindow1", SCROLLED, 40, nullptr, 0, 0, 0, 0, 0},
    {"scrolledList1", LIST, 41, nullptr, 0, 0, 405, 272, 0},
    {"scrolledWindow32", SCROLLED, 40, nullptr, 0, 0, 0, 0, 0},
    {"scrolledList8", LIST, 43, nullptr, 0, 0, 405, 272, 0},
    {"bulletinBoard52", BOARD, 28, nullptr, 5, 386, 415, 120, 0},
    {"label120", LABEL, 45, "Modify Z: equation ex: log(z)*100", 5, 5, 400, 20, 0},
    {"text72", TEXT, 45, nullptr, 5, 30, 400, 30, 0},
    {"menu1_p1", PULLDOWN, 0, nullptr, 0, 0, 0, 0, 0},
    {"menu1_p1_b1", ITEM, 48, "Line Plot", 0, 0, 0, 0, 0},
    {"menu1_p1_b2", ITEM, 48, "Scatter Plot", 0, 0, 0, 0, 0},
    {"menu1_p1_b5", ITEM, 48, "Error bars X", 0, 0, 0, 0, 0},
    {"menu1_p1_b9", ITEM, 48, "Error bars Y", 0, 0, 0, 0, 0},
    {"menu1_p1_b6", ITEM, 48, "Step plot", 0, 0, 0, 0, 0},
    {"menu1", OPTION, 0, nullptr, 670, 382, 220, 32, 48},
    {"menu1_p2", PULLDOWN, 0, nullptr, 0, 0, 0, 0, 0},
    {"menu1_p1_b3", ITEM, 55, "New set", 0, 0, 0, 0, 0},
    {"menu1_p1_b4", ITEM, 55, "Add Mode", 0, 0, 0, 0, 0},
    {"menu1_p2_b3", ITEM, 55, "Replace Mode", 0, 0, 0, 0, 0},
    {"menu1_p2_b4", ITEM, 55, "Merge Mode", 0, 0, 0, 0, 0},
    {"menu2", OPTION, 0, nullptr, 445, 382, 220, 32, 55},
    {"pushButton47", BUTTON, 0, "Close", 5, 600, 890, 32, 0},
    {"pushButton9", BUTTON, 0, "Apply", 5, 564, 890, 32, 0},
    {"menu1_p7", PULLDOWN, 0, nullptr, 0, 0, 0, 0, 0},
    {"menu1_p1_b20", ITEM, 63, "Draw selected file (Cartesian)", 0, 0, 0, 0, 0},
    {"menu1_p7_b12", ITEM, 63, "Draw selected file (Polar)", 0, 0, 0, 0, 0},
    {"menu1_p7_b5", ITEM, 63, "Compute histogram of selected file", 0, 0, 0, 0, 0},
    {"menu1_p7_b4", ITEM_SEPARATOR, 63, nullptr, 0, 0, 0, 0, 0},
    {"menu1_p1_b21", ITEM, 63, "Statistics of selected file", 0, 0, 0, 0, 0},
    {"menu1_p7_b8", ITEM, 63, "Digitalization", 0, 0, 0, 0, 0},
    {"menu1_p7_b9", ITEM_SEPARATOR, 63, nullptr, 0, 0, 0, 0, 0},
    {"menu1_p7_b10", ITEM, 63, "File preview", 0, 0, 0, 0, 0},
    {"menu1_p7_b6", ITEM_SEPARATOR, 63, nullptr, 0, 0, 0, 0, 0},
    {"menu1_p7_b7", ITEM, 63, "Draw surface contours", 0, 0, 0, 0, 0},
    {"menu1_p7_b13", ITEM, 63, "Build a surface from X Y data", 0, 0, 0, 0, 0},
    {"menu1_p7_b11", ITEM, 63, "Import a new LUT", 0, 0, 0, 0, 0},
    {"menu1_p7_b14", ITEM_SEPARATOR, 63, nullptr, 0, 0, 0, 0, 0},
    {"menu1_p7_b15", ITEM, 63, "Draw arrows", 0, 0, 0, 0, 0},
    {"menu33", OPTION, 0, nullptr, 445, 342, 445, 32, 63},
    {"bulletinBoard43", BOARD, 0, nullptr, 445, 5, 445, 332, 0},
    {"label198", LABEL, 79, "Contouring data description", 10, 4, 420, 20, 0},
    {"text130", TEXT, 79, nullptr, 10, 30, 90, 28, 0},
    {"label199", LABEL, 79, "Number of lines", 105, 34, 150, 20, 0},
    {"text131", TEXT, 79, nullptr, 10, 62, 90, 28, 0},
    {"label200", LABEL, 79, "Number of columns", 105, 66, 150, 20, 0},
    {"text132", TEXT, 79, nullptr, 10, 94, 90, 28, 0},
    {"label201", LABEL, 79, "Undefined value", 105, 98, 150, 20, 0},
    {"menu1_p8", PULLDOWN, 79, nullptr, 0, 0, 0, 0, 0},
    {"menu1_p1_b22", ITEM, 87, "( Z ) Regular grid", 0, 0, 0, 0, 0},
    {"menu1_p8_b5", ITEM, 87, "( X Y Z ) Regular or Irregular grid", 0, 0, 0, 0, 0},
    {"menu1_p8_b3", ITEM, 87, "Binary 8 bit int ( Z )", 0, 0, 0, 0, 0},
    {"menu1_p8_b6", ITEM, 87, "Binary 16 bit int ( Z )", 0, 0, 0, 0, 0},
    {"menu1_p8_b7", ITEM, 87, "Binary 32 bit int ( Z )", 0, 0, 0, 0, 0},
    {"menu1_p8_b4", ITEM, 87, "Binary 32 bit float ( Z )", 0, 0, 0, 0, 0},
    {"menu1_p8_b8", ITEM, 87, "TIFF GIF format", 0, 0, 0, 0, 0},
    {"menu38", OPTION, 79, nullptr, 5, 126, 330, 32, 87},
    {"text145", TEXT, 79, nullptr, 10, 164, 90, 28, 0},
    {"label220", LABEL, 79, "Lines to skip", 105, 168, 150, 20, 0},
    {"text155", TEXT, 79, nullptr, 10, 196, 60, 28, 0},
    {"label219", LABEL, 79, "X column", 75, 200, 70, 20, 0},
    {"text156", TEXT, 79, nullptr, 150, 196, 60, 28, 0},
    {"label238", LABEL, 79, "Y column", 215, 200, 70, 20, 0},
    {"text157", TEXT, 79, nullptr, 290, 196, 60, 28, 0},
    {"label239", LABEL, 79, "Z column", 355, 200, 70, 20, 0},
    {"separator6", SEPARATOR, 79, nullptr, 10, 232, 420, 4, 0},
    {"toggleButton25", TOGGLE, 79, "Signed", 340, 130, 90, 25, 0},
    {"bulletinBoard71", BOARD, 79, nullptr, 5, 190, 425, 40, 0},
    {"text191", TEXT, 106, nullptr, 130, 5, 70, 28, 0},
    {"label295", LABEL, 106, "max", 205, 9, 40, 20, 0},
    {"text193", TEXT, 106, nullptr, 5, 5, 70, 28, 0},
    {"label296", LABEL, 106, "min", 80, 9, 40, 20, 0},
    {"label297", LABEL, 106, "Cut values", 260, 9, 150, 20, 0},
    {"bulletinBoard72", BOARD, 79, nullptr, 5, 240, 425, 40, 0},
    {"text194", TEXT, 112, nullptr, 150, 5, 70, 28, 0},
    {"label298", LABEL, 112, "new max", 225, 9, 60, 20, 0},
    {"text195", TEXT, 112, nullptr, 5, 5, 70, 28, 0},
    {"label299", LABEL, 112, "new min", 80, 9, 60, 20, 0},
    {"label300", LABEL, 112, "Stretch Z values", 290, 9, 130, 20, 0},
    {"toggleButton62", TOGGLE, 79, "Modify Z", 10, 292, 150, 25, 0},
    {"bulletinBoard57", BOARD, 0, nullptr, 445, 5, 445, 332, 0},
    {"label322", LABEL, 119, "V1 V2 Red Green Blue", 10, 40, 420, 20, 0},
    {"label323", LABEL, 119, "Pv Red Green Blue", 10, 10, 420, 20, 0},
    {"toggleButton55", TOGGLE, 0, "Keep axis setting", 445, 422, 210, 25, 0},
    {"toggleButton56", TOGGLE, 0, "Column data filter", 445, 452, 210, 25, 0},
    {"bulletinBoard30", BOARD, 0, nullptr, 445, 5, 445, 332, 0},
    {"text24", TEXT, 124, nullptr, 10, 30, 90, 28, 0},
    {"label39", LABEL, 124, "Number of columns", 105, 34, 120, 20, 0},
    {"text25", TEXT, 124, nullptr, 10, 62, 90, 28, 0},
    {"text26", TEXT, 124, nullptr, 10, 94, 90, 28, 0},
    {"label40", LABEL, 124, "X column", 105, 66, 120, 20, 0},
    {"label41", LABEL, 124, "Y column", 105, 98, 120, 20, 0},
    {"text27", TEXT, 124, nullptr, 10, 126, 90, 28, 0},
    {"label42", LABEL, 124, "Number of lines", 105, 130, 120, 20, 0},
    {"text28", TEXT, 124, nullptr, 10, 158, 90, 28, 0},
    {"label60", LABEL, 124, "Lines to skip", 105, 162, 120, 20, 0},
    {"label61", LABEL, 124, "File description", 10, 4, 420, 20, 0},
    {"text29", TEXT, 124, nullptr, 230, 30, 90, 28, 0},
    {"label88", LABEL, 124, "Rho column", 325, 34, 110, 20, 0},
    {"text37", TEXT, 124, nullptr, 230, 62, 90, 28, 0},
    {"label101", LABEL, 124, "Theta column", 325, 66, 110, 20, 0},
    {"text30", TEXT, 124, nullptr, 230, 94, 90, 28, 0},
    {"label89", LABEL, 124, "Length factor", 325, 98, 110, 20, 0},
    {"text38", TEXT, 124, nullptr, 230, 126, 90, 28, 0},
    {"label102", LABEL, 124, "Arrow factor", 325, 130, 110, 20, 0},
    {"text68", TEXT, 124, nullptr, 230, 158, 90, 28, 0},
    {"label106", LABEL, 124, "Plot step", 325, 162, 110, 20, 0},
    {"toggleButton60", TOGGLE, 0, "Keep curve setting", 670, 422, 210, 25, 0},
};

// Makes a compound string in the default font list tag, with null text treated as empty. The
// caller owns the result and must free it with XmStringFree, as each use in make does once the
// widget exists.
XmString compound(const char *text)
{
    return XmStringCreateLtoR(const_cast<char *>(text ? text : ""), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

// Creates the widget for one row. The array made is the record's own, filled up to the row before
// this one, so a parent or submenu with a higher position would be read before it is set. Apart
// from pulldowns, the widgets come back managed by the calls here, or from Ard_dialog_board for
// the top row.
Widget make(const Spec &s, Widget *made)
{
    Widget parent = s.parent >= 0 ? made[s.parent] : nullptr;
    // Scaled once for all kinds; the cases that leave geometry to the parent simply do not use the
    // results.
    const int x = Ard_zoom_x(s.x), y = Ard_zoom_y(s.y), w = Ard_zoom_width(s.width), h = Ard_zoom_height(s.height);
    switch (s.kind) {
    case BOARD:
        // Row 0, with parent -1, is the only one to get here. Ard_dialog_board is given the
        // unscaled numbers from the table, not the zoomed x, y, w and h.
        if (!parent)
            return Ard_dialog_board(s.name, s.x, s.y, s.width, s.height);
        // XmRESIZE_NONE holds the panel at its table size whatever its children ask for, and zero
        // margins let children sit right up to its edges. Fixed rectangles matter because panels
        // are stacked: positions 1, 79, 119 and 124 all occupy 445, 5, 445, 332.
        return XtVaCreateManagedWidget(s.name, xmBulletinBoardWidgetClass, parent, XmNx, x, XmNy, y, XmNwidth, w,
                                       XmNheight, h, XmNresizePolicy, XmRESIZE_NONE, XmNmarginWidth, 0,
                                       XmNmarginHeight, 0, XmNunitType, XmPIXELS, nullptr);
    case TEXT:
    case MTEXT:
        // The two text kinds differ only in edit mode. MTEXT is used for the directory, file and
        // filter fields, TEXT for the short numeric fields and the Z equation.
        return XtVaCreateManagedWidget(s.name, xmTextWidgetClass, parent, XmNx, x, XmNy, y, XmNwidth, w, XmNheight,
                                       h, XmNmarginHeight, WIDGET_MARGIN, XmNmarginWidth, WIDGET_MARGIN, XmNeditMode,
                                       s.kind == MTEXT ? XmMULTI_LINE_EDIT : XmSINGLE_LINE_EDIT, nullptr);
    case LABEL: {
        XmString str = compound(s.label);
        // The fixed size and left alignment keep captions lined up beside their fields, whatever
        // the length of the text.
        Widget l = XtVaCreateManagedWidget(s.name, xmLabelWidgetClass, parent, XmNx, x, XmNy, y, XmNwidth, w,
                                           XmNheight, h, XmNrecomputeSize, False, XmNalignment,
                                           XmALIGNMENT_BEGINNING, XmNlabelString, str, nullptr);
        // Motif labels copy the compound string they are given, so freeing it here does not affect
        // the widget. The button and menu entry cases rely on the same rule.
        XmStringFree(str);
        return l;
    }
    case SEPARATOR:
        return XtVaCreateManagedWidget(s.name, xmSeparatorWidgetClass, parent, XmNx, x, XmNy, y, XmNwidth, w,
                                       XmNheight, h, nullptr);
    case BUTTON:
    case TOGGLE: {
        XmString str = compound(s.label);
        // One call serves both classes because push buttons and toggles both derive from the label
        // widget and share the resources set here.
        Widget b = XtVaCreateManagedWidget(s.name, s.kind == BUTTON ? xmPushButtonWidgetClass : xmToggleButtonWidgetClass,
                                           parent, XmNx, x, XmNy, y, XmNwidth, w, XmNheight, h, XmNrecomputeSize,
                                           False, XmNlabelString, str, nullptr);
        XmStringFree(str);
        return b;
    }
    case ITEM: {
        XmString str = compound(s.label);
        // Menu entries are gadgets and get no position or size, since the pulldown's row-column
        // lays out its children itself.
        Widget b = XtVaCreateManagedWidget(s.name, xmPushButtonGadgetClass, parent, XmNlabelString, str, nullptr);
        XmStringFree(str);
        return b;
    }
    case ITEM_SEPARATOR:
        return XtVaCreateManagedWidget(s.name, xmSeparatorGadgetClass, parent, nullptr);
    case FORM:
        return XtVaCreateManagedWidget(s.name, xmFormWidgetClass, parent, XmNx, x, XmNy, y, XmNwidth, w, XmNheight,
                                       h, XmNresizePolicy, XmRESIZE_NONE, nullptr);
    case SCROLLED:
        // Attached to the form on all four sides, the window fills it. Both scrolled windows,
        // positions 41 and 43, have form1 as parent, so their two lists cover the same area.
        return XtVaCreateManagedWidget(s.name, xmScrolledWindowWidgetClass, parent, XmNscrollingPolicy,
                                       XmAPPLICATION_DEFINED, XmNvisualPolicy, XmVARIABLE, XmNscrollBarDisplayPolicy,
                                       XmSTATIC, XmNshadowThickness, 0, XmNtopAttachment, XmATTACH_FORM,
                                       XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                                       XmNrightAttachment, XmATTACH_FORM, nullptr);
    case LIST:
        // The list starts in extended selection, where several files can be picked at once. Motif
        // calls the browse callback, which the builder registers as well, only while the policy is
        // XmBROWSE_SELECT. XmCONSTANT stops long file names from widening the list.
        return XtVaCreateManagedWidget(s.name, xmListWidgetClass, parent, XmNwidth, w, XmNheight, h,
                                       XmNselectionPolicy, XmEXTENDED_SELECT, XmNlistSizePolicy, XmCONSTANT,
                                       XmNscrollBarDisplayPolicy, XmSTATIC, nullptr);
    case PULLDOWN:
        // Left unmanaged on purpose of use: a pulldown appears when its option menu posts it, not
        // together with the dialog.
        return XmCreatePulldownMenu(parent, const_cast<char *>(s.name), nullptr, 0);
    case OPTION: {
        Arg args[5];
        int n = 0;
        // The pulldown must have been made already, which the table ensures: menu1 at position 54
        // uses 48, menu2 at 60 uses 55, menu33 at 78 uses 63, and menu38 at 95 uses 87.
        XtSetArg(args[n], XmNsubMenuId, made[s.submenu]);
        ++n;
        XtSetArg(args[n], XmNx, x);
        ++n;
        XtSetArg(args[n], XmNy, y);
        ++n;
        Widget m = XmCreateOptionMenu(parent, const_cast<char *>(s.name), args, n);
        // XmCreateOptionMenu returns an unmanaged widget, unlike XtVaCreateManagedWidget in the
        // other cases. Without this call the menu would not show.
        XtManageChild(m);
        return m;
    }
    }
    // Every Kind returns from the switch, so this is reached only by a value outside the enum. A
    // new Kind without a case would end here and leave a null widget in the record.
    return nullptr;
}

// Returns a reference to the global pointer, so the same call serves to read the record and, in
// the create function, to replace it.
ArdenoReadContext *&ctx() { return UxArdeno_readContext; }

// Shortens the callback table: each use names a function made for this dialog's record type, its
// global and one handler, already of the type Xt expects.
template <void (*Handler)()>
constexpr XtCallbackProc forward = Ux_forward<ArdenoReadContext, UxArdeno_readContext, Handler>;
// As above, with a fixed integer for the handler: forward_code<Plot_Action, 8> stands for a
// callback that runs Plot_Action with 8.
template <void (*Handler)(int), int Code>
constexpr XtCallbackProc forward_code = Ux_forward_code<ArdenoReadContext, UxArdeno_readContext, Handler, Code>;

// Looks up a widget of the current record, or gives null when there is no record. The position is
// not checked against the array's size, so pass an RD_ constant or a valid table position.
Widget P(int pos) { return ctx() ? ctx()->w[pos] : nullptr; }

// The navigation handlers take the dialog's lists and fields.
void dir_changed(Widget w, XtPointer, XtPointer)
{
    // The lambda captures nothing because P reads the global when it runs. The other navigation
    // callbacks work the same way and differ only in the handler called.
    Ux_callback(ctx(), w, [] { Plot_analtext_dir2C(P(RD_LIST1), P(RD_LIST2), P(RD_DIRECTORY)); });
}
void home(Widget w, XtPointer, XtPointer)
{
    Ux_callback(ctx(), w, [] { Plot_readgethome2C(P(RD_LIST1), P(RD_LIST2), P(RD_DIRECTORY)); });
}
void selection(Widget w, XtPointer, XtPointer)
{
    Ux_callback(ctx(), w, [] { Plot_readselect2C(P(RD_LIST1), P(RD_LIST2), P(RD_DIRECTORY)); });
}
void back(Widget w, XtPointer, XtPointer)
{
    Ux_callback(ctx(), w, [] { Plot_readback2C(P(RD_LIST1), P(RD_LIST2), P(RD_DIRECTORY)); });
}
void cwd(Widget w, XtPointer, XtPointer)
{
    Ux_callback(ctx(), w, [] { Plot_readgetcurrent2C(P(RD_LIST1), P(RD_LIST2), P(RD_DIRECTORY)); });
}
void file_changed(Widget w, XtPointer, XtPointer)
{
    // Besides the two lists and the directory, this handler gets the file field and the label
    // above it. Its second argument is null from this dialog.
    Ux_callback(ctx(), w, [] {
        Plot_analtext_file2C(P(RD_FILE), nullptr, P(RD_LIST1), P(RD_LIST2), P(RD_DIRECTORY), P(RD_FILE_LABEL));
    });
}
void filter_changed(Widget w, XtPointer, XtPointer)
{
    Ux_callback(ctx(), w, [] { Plot_analtext_filestring2C(P(RD_FILTER_TEXT), P(RD_LIST1), P(RD_LIST2)); });
}
// Passes on the list that fired and the raw callback data instead of looking up widgets by
// position, so one function serves both lists, positions 42 and 44. Motif describes the selection
// in that data.
void extended(Widget w, XtPointer, XtPointer call)
{
    Ux_callback(ctx(), w, [w, call] { Plot_getfilelistEXT2C(w, call); });
}
// The counterpart for browse selection, registered on the same two lists but ending in a different
// handler.
void browse(Widget w, XtPointer, XtPointer call)
{
    Ux_callback(ctx(), w, [w, call] { Plot_getfilelist2C(w, call); });
}
void destroyCB_Ardeno_read(Widget, XtPointer, XtPointer)
{
    // The record is freed by then: only the state is cleared.
    Plot_destroyreadwindow();
}

// Fills the record that the global points to and returns the top widget. The global must hold a
// fresh record before the call.
Widget _Uxbuild_Ardeno_read()
{
    ArdenoReadContext *c = ctx();
    // Ascending order is essential: make takes parents and pulldowns from the slots filled by
    // earlier passes. Row 42, the first list, needs window 41, which needs form 40, which needs
    // board 28.
    for (int i = 0; i < ARD_READ_WIDGETS; ++i) {
        c->w[i] = make(kSpecs[i], c->w);
        UxPutContext(c->w[i], c);
    }
    Ard_dialog_destroy_callbacks(c->w[RD_TOP], destroyCB_Ardeno_read, c);
    // One connection: the table position of a widget, the Motif callback resource to add to, and
    // the function to run.
    struct Callback {
        int pos;
        const char *event;
        XtCallbackProc proc;
    };
    // The numbers in the first column are positions in kSpecs. Codes do not follow menu order, so
    // check each against its label: "Error bars Y" at 52 sends 5, while "Step plot" after it at 53
    // sends 4, and "Binary 32 bit float" at 21 sends 5 although it heads its menu. Gaps such as
    // 67, 70, 72 and 76 are menu separators, which have nothing to activate. Positions 42 and 44
    // appear twice, once for each selection callback.
    const Callback callbacks[] = {
        {21, XmNactivateCallback, forward_code<Plot_binreadtype, 5>},
        {22, XmNactivateCallback, forward_code<Plot_binreadtype, 2>},
        {23, XmNactivateCallback, forward_code<Plot_binreadtype, 3>},
        {24, XmNactivateCallback, forward_code<Plot_binreadtype, 4>},
        {27, XmNvalueChangedCallback, forward<exchangeColumnsLines>},
        {30, XmNvalueChangedCallback, dir_changed},
        {31, XmNactivateCallback, home},
        {32, XmNactivateCallback, selection},
        {33, XmNactivateCallback, back},
        {34, XmNactivateCallback, cwd},
        {36, XmNvalueChangedCallback, file_changed},
        {38, XmNvalueChangedCallback, filter_changed},
        {42, XmNextendedSelectionCallback, extended},
        {42, XmNbrowseSelectionCallback, browse},
        {44, XmNextendedSelectionCallback, extended},
        {44, XmNbrowseSelectionCallback, browse},
        {49, XmNactivateCallback, forward_code<Plot_drawlines, 1>},
        {50, XmNactivateCallback, forward_code<Plot_drawlines, 2>},
        {51, XmNactivateCallback, forward_code<Plot_drawlines, 3>},
        {52, XmNactivateCallback, forward_code<Plot_drawlines, 5>},
        {53, XmNactivateCallback, forward_code<Plot_drawlines, 4>},
        {56, XmNactivateCallback, forward_code<Plot_drawsingle, 1>},
        {57, XmNactivateCallback, forward_code<Plot_drawsingle, 2>},
        {58, XmNactivateCallback, forward_code<Plot_drawsingle, 3>},
        {59, XmNactivateCallback, forward_code<Plot_drawsingle, 4>},
        {61, XmNactivateCallback, forward<Plot_readexit>},
        {62, XmNactivateCallback, forward<Plot_ApplyAction>},
        {64, XmNactivateCallback, forward_code<Plot_Action, 0>},
        {65, XmNactivateCallback, forward_code<Plot_Action, 8>},
        {66, XmNactivateCallback, forward_code<Plot_Action, 3>},
        {68, XmNactivateCallback, forward_code<Plot_Action, 1>},
        {69, XmNactivateCallback, forward_code<Plot_Action, 5>},
        {71, XmNactivateCallback, forward_code<Plot_Action, 6>},
        {73, XmNactivateCallback, forward_code<Plot_Action, 4>},
        {74, XmNactivateCallback, forward_code<Plot_Action, 9>},
        {75, XmNactivateCallback, forward_code<Plot_Action, 7>},
        {77, XmNactivateCallback, forward_code<Plot_Action, 10>},
        {88, XmNactivateCallback, forward_code<Plot_contourtype, 0>},
        {89, XmNactivateCallback, forward_code<Plot_contourtype, 1>},
        {90, XmNactivateCallback, forward_code<Plot_contourtype, 2>},
        {91, XmNactivateCallback, forward_code<Plot_contourtype, 3>},
        {92, XmNactivateCallback, forward_code<Plot_contourtype, 4>},
        {93, XmNactivateCallback, forward_code<Plot_contourtype, 5>},
        {94, XmNactivateCallback, forward_code<Plot_contourtype, 6>},
        {118, XmNvalueChangedCallback, forward<RecomputeZvalues>},
        {122, XmNvalueChangedCallback, forward<freeze_axis_setting>},
        {123, XmNvalueChangedCallback, forward<CDRF_setting>},
        {146, XmNvalueChangedCallback, forward<freeze_curve_setting>},
    };
    // Runs after all widgets exist, so entries may be in any order. The record goes along as
    // client data, but the procedures defined above ignore it and use the global.
    for (const Callback &cb : callbacks)
        XtAddCallback(c->w[cb.pos], cb.event, cb.proc, c);
    return c->w[RD_TOP];
}

// Stores the new record through the reference from ctx before building, because the builder and P
// both read it from there.
Widget _Ux_create_Ardeno_read()
{
    ctx() = Ard_new_context<ArdenoReadContext>();
    return _Uxbuild_Ardeno_read();
}

}  // namespace

// The one function here visible to other source files; it returns the top widget of a newly built
// dialog.
Widget create_Ardeno_read() { return _Ux_create_Ardeno_read(); }
