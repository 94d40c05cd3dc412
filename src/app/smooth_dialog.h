// The smooth and fit dialog (dialog state 2) and the user-equation fit
// dialog (dialog state 17): opening, closing, the method menu and the
// handlers of their buttons. The fits they start run without widgets
// (analysis/fit_apply.h).
#pragma once

struct _WidgetRec;

inline constexpr int ARD_DLG_SMOOTH = 2;
inline constexpr int ARD_DLG_MAM = 17;

// "Smooth & fit..." of a plot window: makes that window current and, when
// it holds curves, opens the dialog.
void Plot_fits(_WidgetRec *drawing_area);
void Plot_smoothexit();
void Plot_smooth_Destroy();
// Method menu: 0 polynomial, 1 FFT smoothing, 2 spline, 3 the equation
// fit's dialog, 4 Bezier smoothing.
void Plot_smoothfittype(int method);
void Plot_applyreg();
void Plot_applysmo();
void Plot_applyspline();
void Plot_XFY();
// The dialog's X = f(Y) toggle and interval labels follow COMPXFY (the
// toggle without notification) when the dialog is shown.
void Ard_smooth_follow_xfy();
void Plot_mergeall();
void Plot_smooth_clearfits();
void Plot_smooth_addtograph();
void Plot_smooth_replacegraph();

// The equation fit's dialog: open or close, Close, destruction, the
// "Terminate fit loop" toggle and Apply.
void Plot_MAM();
void Plot_mamexit();
void Plot_mamdestroy();
void Plot_mamterm();
void Plot_mamapply();

// Widget handles of one smooth and fit dialog, in creation order.
struct ArdenoSmoothContext {
    _WidgetRec *Ardeno_smooth;      // 0 top widget
    _WidgetRec *bulletinBoard8;     // 1 polynomial panel
    _WidgetRec *label14;            // 2
    _WidgetRec *text10;             // 3 order
    _WidgetRec *text11;             // 4 output points
    _WidgetRec *pushButton6;        // 5 Apply (polynomial)
    _WidgetRec *label16;            // 6
    _WidgetRec *label17;            // 7
    _WidgetRec *scrolledWindow3;    // 8
    _WidgetRec *scrolledText1;      // 9 results
    _WidgetRec *text124;            // 10 X step
    _WidgetRec *label187;           // 11
    _WidgetRec *label188;           // 12
    _WidgetRec *bulletinBoard9;     // 13 smoothing panel
    _WidgetRec *label15;            // 14
    _WidgetRec *text12;             // 15 window size
    _WidgetRec *label18;            // 16
    _WidgetRec *pushButton7;        // 17 Apply (smooth)
    _WidgetRec *pushButton22;       // 18 Clear fits
    _WidgetRec *pushButton23;       // 19 Add to graph
    _WidgetRec *pushButton24;       // 20 Replace curves
    _WidgetRec *toggleButton14;     // 21 X = f(Y)
    _WidgetRec *pushButton46;       // 22 Close
    _WidgetRec *bulletinBoard27;    // 23 spline panel
    _WidgetRec *label86;            // 24
    _WidgetRec *pushButton69;       // 25 Apply (spline)
    _WidgetRec *text41;             // 26 output points
    _WidgetRec *label92;            // 27
    _WidgetRec *label217;           // 28
    _WidgetRec *text144;            // 29 X step
    _WidgetRec *label218;           // 30
    _WidgetRec *bulletinBoard2;     // 31 interval panel
    _WidgetRec *label121;           // 32
    _WidgetRec *text39;             // 33 interval start
    _WidgetRec *text40;             // 34 interval end
    _WidgetRec *label87;            // 35
    _WidgetRec *label91;            // 36
    _WidgetRec *toggleButton45;     // 37 one fit for all
    _WidgetRec *menu1_p4;           // 38 method menu pane
    _WidgetRec *menu1_p1_b10;       // 39 Polynomial regression
    _WidgetRec *menu1_p1_b11;       // 40 Smooth
    _WidgetRec *menu1_p4_b5;        // 41 Smooth (Bezier)
    _WidgetRec *menu1_p1_b12;       // 42 Spline
    _WidgetRec *menu1_p4_b4;        // 43 More advanced fit method
    _WidgetRec *menu26;             // 44 option menu
    _WidgetRec *separator4;         // 45
};
extern ArdenoSmoothContext *UxArdeno_smoothContext;

// Widget handles of one equation fit dialog, in creation order.
struct ArdenoMamContext {
    _WidgetRec *Ardeno_mam;         // 0 top widget
    _WidgetRec *pushButton84;       // 1 Close
    _WidgetRec *label131;           // 2 status
    _WidgetRec *label132;           // 3
    _WidgetRec *label133;           // 4
    _WidgetRec *label134;           // 5
    _WidgetRec *scrolledWindow6;    // 6
    _WidgetRec *scrolledText3;      // 7 results
    _WidgetRec *label135;           // 8
    _WidgetRec *label136;           // 9
    _WidgetRec *text87;             // 10 initial values
    _WidgetRec *pushButton85;       // 11 Apply
    _WidgetRec *text88;             // 12 tolerance
    _WidgetRec *label137;           // 13
    _WidgetRec *toggleButton47;     // 14 Terminate fit loop
    _WidgetRec *text89;             // 15 output points
    _WidgetRec *label138;           // 16
    _WidgetRec *scrolledWindow10;   // 17
    _WidgetRec *scrolledText7;      // 18 equation
    _WidgetRec *text125;            // 19 X step
    _WidgetRec *label189;           // 20
    _WidgetRec *label190;           // 21
};
extern ArdenoMamContext *UxArdeno_mamContext;

// Builders (src/dialogs).
_WidgetRec *create_Ardeno_smooth();
_WidgetRec *create_Ardeno_mam();
