// The file preview (dialog state 22): the start of the read dialog's file
// as text, a plot or the statistics of a selection of it.
#pragma once

struct _WidgetRec;

// Builder (src/dialogs).
_WidgetRec *create_Ardeno_preview();

struct ArdenoPreviewContext {
    _WidgetRec *w[27];
};
extern ArdenoPreviewContext *UxArdeno_previewContext;
enum PreviewWidget {
    PV_TOP = 0, PV_CLOSE = 1, PV_PLOT = 2, PV_XCOLUMN = 4, PV_YCOLUMN = 7,
    PV_MODE_NEW = 9, PV_MODE_MENU = 13, PV_STYLE_LINE = 15, PV_STYLE_MENU = 20, PV_STATS = 21,
    PV_INFO = 22, PV_READ_ALL = 23, PV_TEXT = 26,
};
void Plot_preview();
void Plot_preview2();
void Plot_previefildata(const char *text);
int Plot_prevread(int limited);
void Plot_previewreadall();
void Plot_previewplot();
void Plot_previewstat();
void Plot_previewexit();
void Plot_previewdestroy();
void Plot_widget_add_prev(int mode);
void Plot_widget_add_prev_type(int style);
