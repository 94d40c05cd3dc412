// The plot-setting dialog (dialog state 6): the title, the plot-mode
// toggles and the curve styles of the current window. Its handlers hand the
// dialog's texts and toggles to the plot-setting logic
// (annotate/plot_settings.h) as CurveStyleFields and show what it answers;
// the refreshes other parts of the program call do nothing while the
// dialog is not shown (Plot_reset_over: while it is not built).
#pragma once

struct _WidgetRec;

inline constexpr int ARD_DLG_PLOTSET = 6;

// "Plot setting...": makes the window current and, when it holds curves,
// opens the dialog on it (the title dialog pops down).
void Plot_plotsetting(_WidgetRec *drawing_area);
// The toggles from the current window, then overlap mode without redraw.
void set_toggles_plotset();
// Back to overlap mode ("Overlap" set, editors emptied, menus on
// "Current"), redrawing the window when redraw is non-zero.
void Plot_reset_over(int redraw);
// The grid toggle of an axis (0 X, other Y) from the window.
void Plot_redrawticktog(int axis);
// The "No X-label" / "No Y-label" toggle of axis (0 X, 1 Y) from the window.
void Plot_plotset_show_nolabel(int axis);

void Plot_plotset_title_apply();   // "Apply" beside the title
void Plot_plotset_cleartitle();    // "Clear title"
// A plot-mode toggle changed: 0 "No X-label", 1 "No Y-label", 2 "No X
// grid", 3 "No Y grid", 4 "Show legend", 5 "No Frame", 6 "No Background".
void Plot_plotset_toggle(int which);
void Plot_plotset_overlap();
void Plot_plotset_mask();
void Plot_plotset_delete();
void Plot_plotset_browse(int direction);   // 0 previous, 1 next
void Plot_redrawover();                    // the style "Apply"
void Plot_plotsetexit();
void Plot_plotsetdestroy();

// The option menus show a style index (code - 1; 98 "Current"); an index
// without an item leaves the menu as it is.
void Plot_widget_create_solid(_WidgetRec *menu, int index);
void Plot_widget_create_mark(_WidgetRec *menu, int index);
void Plot_widget_create_color(_WidgetRec *menu, int index);

// Widget handles of one plot-setting dialog, in creation order.
struct ArdenoPlotSettingContext {
    _WidgetRec *Ardeno_plot_setting;   // 0 top board
    _WidgetRec *label1;                // 1 "Plot title"
    _WidgetRec *text1;                 // 2 title
    _WidgetRec *pushButton1;           // 3 Apply (title)
    _WidgetRec *label3;                // 4 "Plot mode"
    _WidgetRec *bulletinBoard1;        // 5 plot mode panel
    _WidgetRec *toggleButton4;         // 6 No X-label
    _WidgetRec *toggleButton15;        // 7 No Y-label
    _WidgetRec *toggleButton41;        // 8 No X grid
    _WidgetRec *toggleButton42;        // 9 No Y grid
    _WidgetRec *toggleButton7;         // 10 Show legend
    _WidgetRec *toggleButton17;        // 11 No Frame
    _WidgetRec *toggleButton16;        // 12 No Background
    _WidgetRec *label43;               // 13 "Curve style"
    _WidgetRec *bulletinBoard11;       // 14 curve style frame
    _WidgetRec *toggleButton3;         // 15 Overlap
    _WidgetRec *bulletinBoard16;       // 16 browse panel
    _WidgetRec *pushButton30;          // 17 Delete
    _WidgetRec *toggleButton5;         // 18 Mask
    _WidgetRec *bulletinBoard4;        // 19 style panel
    _WidgetRec *label44;               // 20
    _WidgetRec *label47;               // 21
    _WidgetRec *text31;                // 22 line thickness
    _WidgetRec *text32;                // 23 plotting step
    _WidgetRec *menu5_p1;              // 24 mark pane
    _WidgetRec *mark_open[10];         // 25..34 unfilled marks
    _WidgetRec *menu5_p1_b19;          // 35 "--Filled--"
    _WidgetRec *mark_filled[5];        // 36..40 filled marks
    _WidgetRec *menu5_p1_b21;          // 41 separator
    _WidgetRec *menu5_p1_b20;          // 42 Current
    _WidgetRec *menu5;                 // 43 mark option menu
    _WidgetRec *menu4_p1;              // 44 line pane
    _WidgetRec *line[8];               // 45..52 line styles
    _WidgetRec *menu4_p1_b18;          // 53 separator
    _WidgetRec *menu4_p1_b9;           // 54 Current
    _WidgetRec *menu4;                 // 55 line option menu
    _WidgetRec *menu6_p1;              // 56 colour pane
    _WidgetRec *colour[14];            // 57..70 colours
    _WidgetRec *menu6_p1_b17;          // 71 separator
    _WidgetRec *menu6_p1_b16;          // 72 Current
    _WidgetRec *menu6;                 // 73 colour option menu
    _WidgetRec *label48;               // 74
    _WidgetRec *label45;               // 75
    _WidgetRec *label46;               // 76
    _WidgetRec *pushButton4;           // 77 Apply (style)
    _WidgetRec *text44;                // 78 mark size
    _WidgetRec *label64;               // 79
    _WidgetRec *text61;                // 80 arrow head factor
    _WidgetRec *label104;              // 81
    _WidgetRec *text62;                // 82 arrow length factor
    _WidgetRec *label105;              // 83
    _WidgetRec *arrowButton3;          // 84 previous curve
    _WidgetRec *arrowButton4;          // 85 next curve
    _WidgetRec *label27;               // 86 curve line
    _WidgetRec *pushButton15;          // 87 Close
    _WidgetRec *text81;                // 88 title height factor
    _WidgetRec *label116;              // 89
    _WidgetRec *pushButton3;           // 90 Clear title
};
extern ArdenoPlotSettingContext *UxArdeno_plot_settingContext;

// The colour items' codes, in menu order (White fourth).
inline constexpr int kPlotSetColourCodes[14] = {1, 2, 3, 17, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// Builder (src/dialogs).
_WidgetRec *create_Ardeno_plot_setting();
