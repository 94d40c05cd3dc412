// The column data filter dialog (dialog state 39): the rules that rows of
// column data must meet to be read, edited and analysed.
#pragma once

struct _WidgetRec;

// Builder (src/dialogs).
_WidgetRec *create_Ardeno_column_data_read_filter();

struct ArdenoFilterContext {
    _WidgetRec *w[9];
};
extern ArdenoFilterContext *UxArdeno_column_data_read_filterContext;
enum FilterWidget { CF_TOP = 0, CF_CLOSE = 1, CF_EDITOR = 4, CF_ANALYSE = 5, CF_SUMMARY = 7 };
void CDRF_setting();
void Ard_CDRFApply();
void Ard_CDRFexit();
void Ardeno_CDERFdestroy();
// The shell's answer to an analysed filter: shows the summary when the
// dialog is shown (1), else 0.
int Ard_filter_show_summary(const char *summary);
