// The legend dialog (dialog state 8): opening on a plot window and the
// handlers of its controls, which hand its texts and toggles to the legend
// editor (annotate/legend_edit.h) and show what it answers, with the row of
// the current curve highlighted on the window.
#pragma once

struct _WidgetRec;

inline constexpr int ARD_DLG_LEGEND = 8;

// "Edit legend..." and the click on the legend: makes the window current
// and, when it holds curves, opens the dialog on its legend.
void Plot_crealegend(_WidgetRec *drawing_area);
void Plot_legend_close();
void Plot_destroylegend();
void Plot_legend_colour(int code);   // 1 "Red" .. 13 "Turquoise"
void Plot_legendbold();
void Plot_legend_move();
void Plot_legend_add();
void Plot_legend_mask();
void Plot_legend_browse(int direction);   // 0 previous, 1 next

// Widget handles of one legend dialog, in creation order.
struct ArdenoPlotLegendContext {
    _WidgetRec *Ardeno_plot_legend;   // 0 top board
    _WidgetRec *pushButton89;         // 1 Close
    _WidgetRec *bulletinBoard28;      // 2 label style panel
    _WidgetRec *menu6_p4;             // 3 colour pane
    _WidgetRec *colour[13];           // 4..16 colour items
    _WidgetRec *menu16;               // 17 colour option menu
    _WidgetRec *label111;             // 18
    _WidgetRec *label142;             // 19
    _WidgetRec *text90;               // 20 label height
    _WidgetRec *text91;               // 21 rotation
    _WidgetRec *toggleButton49;       // 22 Bold
    _WidgetRec *label143;             // 23
    _WidgetRec *pushButton90;         // 24 Move Legend
    _WidgetRec *text92;               // 25 legend label
    _WidgetRec *label144;             // 26
    _WidgetRec *label140;             // 27 current curve
    _WidgetRec *bulletinBoard42;      // 28 browsing panel
    _WidgetRec *pushButton88;         // 29 Add/Replace
    _WidgetRec *toggleButton59;       // 30 Masked
    _WidgetRec *arrowButton11;        // 31 previous curve
    _WidgetRec *arrowButton12;        // 32 next curve
    _WidgetRec *label225;             // 33
};
extern ArdenoPlotLegendContext *UxArdeno_plot_legendContext;

// Builder (src/dialogs).
_WidgetRec *create_Ardeno_plot_legend();
