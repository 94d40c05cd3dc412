// The title dialog (dialog state 5): the window title and its height
// factor, opened by a click on a plot window's title. Its Apply is the
// plot settings' title operation (annotate/plot_settings.h).
#pragma once

struct _WidgetRec;

inline constexpr int ARD_DLG_TITLE = 5;

// Makes the window of the drawing area current and, unless it has nothing
// to draw, opens the dialog filled from that window.
void Plot_showtitle(_WidgetRec *drawing_area);
void Plot_title_apply();
void Plot_plotsetexitPM1();
void Plot_plotsetdestroy1();

// Widget handles of one title dialog, in creation order.
struct ArdenoTitleContext {
    _WidgetRec *Ardeno_Title;   // 0 top board
    _WidgetRec *label110;       // 1 "Plot title"
    _WidgetRec *text75;         // 2 title
    _WidgetRec *pushButton77;   // 3 Apply
    _WidgetRec *pushButton78;   // 4 Close
    _WidgetRec *text80;         // 5 title height factor
    _WidgetRec *label115;       // 6
};
extern ArdenoTitleContext *UxArdeno_TitleContext;

// Builder (src/dialogs).
_WidgetRec *create_Ardeno_Title();
