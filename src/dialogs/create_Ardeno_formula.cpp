// Widgets of the curve formula dialog; its handlers are in app/formula_dialog.cpp.
#include "app/dialog_runtime.h"
#include "app/formula_dialog.h"
#include "base/globals.h"

#include <Xm/BulletinB.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <cstring>
#include <string>

namespace {

// These callbacks differ only in the handler they pass on. Each reads the context from the global
// when the event arrives and ignores the client data.
void activateCB_pushButton57(Widget w, XtPointer, XtPointer) { Ux_callback(UxArdeno_formulaContext, w, Plot_calcapply); }
void activateCB_pushButton58(Widget w, XtPointer, XtPointer) { Ux_callback(UxArdeno_formulaContext, w, Plot_calcexit); }
void activateCB_pushButton86(Widget w, XtPointer, XtPointer) { Ux_callback(UxArdeno_formulaContext, w, Plot_calcdelete); }
void destroyCB_Ardeno_formula(Widget w, XtPointer, XtPointer)
{
    Ux_callback(UxArdeno_formulaContext, w, Plot_calcdestroy);
}

// Position and size in unscaled units. The helpers below apply the Ard_zoom functions to them, so
// values must be passed unscaled or they would be scaled twice.
struct Geometry {
    int x, y, width, height;
};

// The caption is passed as a plain C string with XtVaTypedArg, and Xt converts it to the compound
// string the button needs; so there is no XmString to free here, unlike in label. The size must
// include the closing zero byte, hence the + 1.
Widget button(const char *name, const char *label, Widget parent, Geometry g)
{
    return XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, parent, XmNx, Ard_zoom_x(g.x), XmNy, Ard_zoom_y(g.y),
                                   XmNwidth, Ard_zoom_width(g.width), XmNheight, Ard_zoom_height(g.height),
                                   XmNrecomputeSize, False, XtVaTypedArg, XmNlabelString, XmRString, label,
                                   static_cast<int>(std::strlen(label) + 1), XtVaTypedArg, XmNforeground, XmRString,
                                   "black", 6, nullptr);
}

// XmStringCreateLtoR turns each line break in the text into a new line of the label, which the
// list of functions below relies on. The string is freed once the widget has its copy. With
// XmNrecomputeSize False the label keeps the given size even if a longer text is set.
Widget label(const char *name, const char *text, Widget parent, Geometry g, const char *colour,
             unsigned char alignment = XmALIGNMENT_BEGINNING)
{
    XmString s = XmStringCreateLtoR(const_cast<char *>(text), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
    Widget w = XtVaCreateManagedWidget(name, xmLabelWidgetClass, parent, XmNx, Ard_zoom_x(g.x), XmNy,
                                       Ard_zoom_y(g.y), XmNwidth, Ard_zoom_width(g.width), XmNheight,
                                       Ard_zoom_height(g.height), XmNrecomputeSize, False, XmNalignment, alignment,
                                       XmNlabelString, s, XtVaTypedArg, XmNforeground, XmRString, colour,
                                       static_cast<int>(std::strlen(colour) + 1), nullptr);
    XmStringFree(s);
    return w;
}

// Sets the width along with the colour, because the colour shows only when the border has a width.
// It works on a widget that already exists, so labels, fields and panels can share it.
void border(Widget w, const char *colour)
{
    XtVaSetValues(w, XmNborderWidth, 1, XtVaTypedArg, XmNborderColor, XmRString, colour,
                  static_cast<int>(std::strlen(colour) + 1), nullptr);
}

// A single-line field with a red frame; the formula itself needs several lines and uses a Text
// widget further down instead.
Widget field(const char *name, Widget parent, Geometry g)
{
    Widget w = XtVaCreateManagedWidget(name, xmTextFieldWidgetClass, parent, XmNx, Ard_zoom_x(g.x), XmNy,
                                       Ard_zoom_y(g.y), XmNwidth, Ard_zoom_width(g.width), XmNheight,
                                       Ard_zoom_height(g.height), XmNmarginHeight, WIDGET_MARGIN, XmNmarginWidth,
                                       WIDGET_MARGIN, nullptr);
    border(w, "red");
    return w;
}

// Takes the context from the global, creates the widgets, attaches the context, then adds the
// callbacks. The top board is returned.
Widget _Uxbuild_Ardeno_formula()
{
    ArdenoFormulaContext *c = UxArdeno_formulaContext;
    // The same 55 characters begin two labels, label73 and label4, each padded in its own way.
    const std::string hint = "Equation: yN=f(y1,y2,...) or xN=f(x1,x2,...) or yN=f(x)";
    c->Ardeno_formula = Ard_dialog_board("Ardeno_formula", 101, 39, 506, 445);
    c->pushButton57 = button("pushButton57", "Apply", c->Ardeno_formula, {169, 412, 160, 25});
    c->pushButton58 = button("pushButton58", "Close", c->Ardeno_formula, {11, 412, 160, 25});
    // The 44 spaces pad the hint to 55 + 44 = 99 characters. The temporary string lives until the
    // call returns, and label has made its compound string by then, so passing c_str() is enough.
    c->label73 = label("label73", (hint + std::string(44, ' ')).c_str(), c->Ardeno_formula, {10, 10, 480, 20}, "Red");
    border(c->label73, "red");
    c->label76 = label("label76", "Operands : ? x xN yN (N = curve number) pi", c->Ardeno_formula, {5, 169, 496, 20},
                       "black");
    c->label77 = label("label77", "Operators: + - * / % = ( ) ** & | ^", c->Ardeno_formula, {8, 188, 492, 20}, "black");
    // Three lines in one label. The 11 spaces equal the length of "Functions: ", so the second and
    // third lines are indented by as many characters as that heading. The label is 57 high, 19 for
    // each line.
    const std::string functions = "Functions: log log10 exp sqrt rnd abs int sign\n" + std::string(11, ' ') +
                                  "sin cos tan asin acos atan sinh cosh tanh  asinh acosh atanh\n" +
                                  std::string(11, ' ') +
                                  "sind cosd tand asind acosd atand cosec sec cotan cosecd secd cotand";
    c->label78 = label("label78", functions.c_str(), c->Ardeno_formula, {9, 208, 492, 57}, "black");
    c->pushButton86 = button("pushButton86", "Delete last curve", c->Ardeno_formula, {328, 412, 160, 25});
    // The margins are set to 0 so that children can be placed close to the edge, such as text94 at
    // 4, 4. The panel ends at 331 + 76 = 407, above the row of buttons at 412.
    c->bulletinBoard36 = XtVaCreateManagedWidget(
        "bulletinBoard36", xmBulletinBoardWidgetClass, c->Ardeno_formula, XmNx, Ard_zoom_x(9), XmNy, Ard_zoom_y(331),
        XmNwidth, Ard_zoom_width(480), XmNheight, Ard_zoom_height(76), XmNresizePolicy, XmRESIZE_NONE, XmNmarginWidth,
        0, XmNmarginHeight, 0, nullptr);
    border(c->bulletinBoard36, "green");
    Widget b = c->bulletinBoard36;
    // The children are not created in screen order; their place comes from the coordinates, which
    // count from the panel's corner. X Start and X End stand to the left of the fields text86 and
    // text123, which both start at x 213.
    c->text86 = field("text86", b, {213, 11, 110, 25});
    c->text93 = field("text93", b, {10, 41, 110, 25});
    c->text94 = field("text94", b, {4, 4, 110, 25});
    c->label149 = label("label149", "Number of points", b, {334, 15, 141, 15}, "black");
    c->label150 = label("label150", "X Start   ", b, {127, 17, 82, 15}, "black");
    c->label151 = label("label151", "X End   ", b, {128, 48, 85, 15}, "black");
    c->text123 = field("text123", b, {213, 42, 110, 25});
    c->label185 = label("label185", "X step", b, {333, 50, 138, 15}, "black");
    // Stands between the captions Number of points (y 15) and X step (y 50).
    c->label186 = label("label186", "OR", b, {332, 31, 141, 15}, "black");
    c->label148 = label("label148", "X domain", c->Ardeno_formula, {37, 311, 398, 17}, "red", XmALIGNMENT_CENTER);
    c->label2 = label("label2", "Curve number domain", c->Ardeno_formula, {44, 264, 398, 17}, "red",
                      XmALIGNMENT_CENTER);
    // Starts as the hint and grows to 55 + 14 + 157 + 30 = 256 characters, while the label keeps
    // its width of 478 before scaling.
    std::string numbers = hint;
    numbers.append(14, ' ').append(157, '.').append(30, ' ');
    c->label4 = label("label4", numbers.c_str(), c->Ardeno_formula, {8, 284, 478, 20}, "black");
    border(c->label4, "green");
    // With XmAPPLICATION_DEFINED the scrolled window leaves scrolling to its child, and a Motif
    // Text widget then supplies its own scroll bars. The window gets only a position; its size
    // follows from the text widget created next.
    c->scrolledWindow13 = XtVaCreateManagedWidget(
        "scrolledWindow13", xmScrolledWindowWidgetClass, c->Ardeno_formula, XmNx, Ard_zoom_x(10), XmNy,
        Ard_zoom_y(36), XmNshadowThickness, 0, XmNscrollBarDisplayPolicy, XmSTATIC, XmNvisualPolicy, XmVARIABLE,
        XmNscrollingPolicy, XmAPPLICATION_DEFINED, nullptr);
    // Must be a child of the scrolled window for the scrolling to work. XmMULTI_LINE_EDIT lets the
    // user enter line breaks, so handlers reading this text have to expect several lines.
    c->scrolledText9 = XtVaCreateManagedWidget("scrolledText9", xmTextWidgetClass, c->scrolledWindow13, XmNwidth,
                                               Ard_zoom_width(465), XmNheight, Ard_zoom_height(109), XmNeditMode,
                                               XmMULTI_LINE_EDIT, nullptr);

    // Steps through the context from Ardeno_formula up to and including scrolledText9. This needs
    // the fields in between to be Widgets, one after the other and all set by now; a new widget
    // belongs inside that run.
    for (Widget *w = &c->Ardeno_formula; w <= &c->scrolledText9; ++w)
        UxPutContext(*w, c);
    // Added last, when the fields of the context are filled, so the handlers find a complete
    // dialog.
    Ard_dialog_destroy_callbacks(c->Ardeno_formula, destroyCB_Ardeno_formula, c);
    XtAddCallback(c->pushButton57, XmNactivateCallback, activateCB_pushButton57, c);
    XtAddCallback(c->pushButton58, XmNactivateCallback, activateCB_pushButton58, c);
    XtAddCallback(c->pushButton86, XmNactivateCallback, activateCB_pushButton86, c);
    return c->Ardeno_formula;
}

// The context must be in the global before the build starts, because the build function has no
// parameter and takes it from there.
Widget _Ux_create_Ardeno_formula()
{
    UxArdeno_formulaContext = Ard_new_context<ArdenoFormulaContext>();
    return _Uxbuild_Ardeno_formula();
}

}  // namespace

// The entry for other source files; the helpers above, with names also used by other dialogs, stay
// private in the unnamed namespace.
Widget create_Ardeno_formula() { return _Ux_create_Ardeno_formula(); }
