// The curve formula dialog (dialog state 15) and the formula history
// viewer (dialog state 28): opening, filling and the handlers of their
// buttons. The logic they call runs without widgets (analysis/).
#pragma once

struct _WidgetRec;

inline constexpr int ARD_DLG_FORMULA = 15;
inline constexpr int ARD_DLG_FORMULA_LIST = 28;

// Math > Formula... of a plot window: makes that window current, opens the
// dialog, fills its message, formula and curve-number labels and opens the
// history viewer beside it.
void Plot_formula(_WidgetRec *drawing_area);
// Apply, Close, "Delete last curve" and the dialog's destruction.
void Plot_calcapply();
void Plot_calcexit();
void Plot_calcdelete();
void Plot_calcdestroy();

// The history viewer: open and fill, Close, destruction.
void Plot_Formlis_list();
void Plot_fmlistexit();
void Plot_fmlistdestroy();
// Shows the current history in the viewer when it is shown (the shell's
// answer to a change of the list).
void Ard_formula_list_refresh();

// The curve-number label's text: "No curves", or the numbers of the
// window's curves ("%3d " each), at most 21 of them.
void Ard_formula_curve_numbers(int window, char *out, int size);

// Widget handles of one curve formula dialog, in creation order.
struct ArdenoFormulaContext {
    _WidgetRec *Ardeno_formula;     // 0 bulletin board, the top widget
    _WidgetRec *pushButton57;       // 1 Apply
    _WidgetRec *pushButton58;       // 2 Close
    _WidgetRec *label73;            // 3 message
    _WidgetRec *label76;            // 4 operands
    _WidgetRec *label77;            // 5 operators
    _WidgetRec *label78;            // 6 functions
    _WidgetRec *pushButton86;       // 7 Delete last curve
    _WidgetRec *bulletinBoard36;    // 8 X domain
    _WidgetRec *text86;             // 9 Number of points
    _WidgetRec *text93;             // 10 X End
    _WidgetRec *text94;             // 11 X Start
    _WidgetRec *label149;           // 12
    _WidgetRec *label150;           // 13
    _WidgetRec *label151;           // 14
    _WidgetRec *text123;            // 15 X step
    _WidgetRec *label185;           // 16
    _WidgetRec *label186;           // 17
    _WidgetRec *label148;           // 18
    _WidgetRec *label2;             // 19
    _WidgetRec *label4;             // 20 curve numbers
    _WidgetRec *scrolledWindow13;   // 21
    _WidgetRec *scrolledText9;      // 22 formula text
};
extern ArdenoFormulaContext *UxArdeno_formulaContext;

// Widget handles of one history viewer, in creation order.
struct ArdenoFormulaListContext {
    _WidgetRec *Ardeno_formula_list;   // 0 form, the top widget
    _WidgetRec *pushButton125;         // 1 Close
    _WidgetRec *scrolledWindow18;      // 2
    _WidgetRec *scrolledText13;        // 3 the history
};
extern ArdenoFormulaListContext *UxArdeno_formula_listContext;

// Builders (src/dialogs).
_WidgetRec *create_Ardeno_formula();
_WidgetRec *create_Ardeno_formula_list();
