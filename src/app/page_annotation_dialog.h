// The page-annotation dialog (dialog state 9): its widgets show and feed
// page_dialogs.annotation, the record the page-annotation operations
// (page/page_annotations.h) read and write. Each control's callback copies
// the editors and the "Bold" toggle into the record, runs its operation
// and shows the record again: texts, counter, menus, and which groups are
// mapped. The widgets are built by dialogs/create_Ardeno_page_annotation.cpp.
#pragma once

// ARD_DLG_PAGE_ANNOTATION
#include "app/page_setting_dialog.h"

struct _WidgetRec;

// Widget handles of one page-annotation dialog, in creation order.
struct ArdenoPageAnnotationContext {
    _WidgetRec *Ardeno_page_annotation;   // 0 top board
    _WidgetRec *label55;                  // 1 counter
    _WidgetRec *menu10_p3;                // 2 type pane
    _WidgetRec *type[4];                  // 3..6 Text, Line, Box, Arrow
    _WidgetRec *menu12;                   // 7 type menu
    _WidgetRec *bulletinBoard33;          // 8 text group
    _WidgetRec *scrolledWindow8;          // 9
    _WidgetRec *scrolledText5;            // 10 the annotation's text
    _WidgetRec *pushButton91;             // 11 Clear editor
    _WidgetRec *label67;                  // 12 "Text style"
    _WidgetRec *toggleButton24;           // 13 Bold
    _WidgetRec *pushButton36;             // 14 Delete all annotations
    _WidgetRec *bulletinBoard3;           // 15 editor group
    _WidgetRec *text35;                   // 16 rotation
    _WidgetRec *label59;                  // 17
    _WidgetRec *text46;                   // 18 text height
    _WidgetRec *label66;                  // 19
    _WidgetRec *menu6_p3;                 // 20 colour pane
    _WidgetRec *colour[13];               // 21..33 Red .. Turquoise
    _WidgetRec *menu15;                   // 34 colour menu
    _WidgetRec *label57;                  // 35
    _WidgetRec *text47;                   // 36 X start
    _WidgetRec *text48;                   // 37 Y start
    _WidgetRec *text49;                   // 38 X end
    _WidgetRec *text50;                   // 39 Y end
    _WidgetRec *text51;                   // 40 line thickness
    _WidgetRec *menu4_p3;                 // 41 line pane
    _WidgetRec *line[8];                  // 42..49 Solid .. Line dot
    _WidgetRec *menu13;                   // 50 line menu
    _WidgetRec *label56;                  // 51
    _WidgetRec *label72;                  // 52 thickness caption
    _WidgetRec *label58;                  // 53 X start caption
    _WidgetRec *label69;                  // 54 Y start caption
    _WidgetRec *label70;                  // 55 X end caption
    _WidgetRec *label71;                  // 56 Y end caption
    _WidgetRec *bulletinBoard49;          // 57 Add, Replace, Delete
    _WidgetRec *pushButton51;             // 58 Add
    _WidgetRec *pushButton52;             // 59 Replace
    _WidgetRec *pushButton122;            // 60 Delete
    _WidgetRec *arrowButton1;             // 61 previous
    _WidgetRec *arrowButton2;             // 62 next
    _WidgetRec *pushButton29;             // 63 Close
    _WidgetRec *pushButton106;            // 64 Create with mouse
    _WidgetRec *bulletinBoard50;          // 65 confirmation group
    _WidgetRec *pushButton38;             // 66 Do it!
    _WidgetRec *pushButton49;             // 67 Cancel
    _WidgetRec *label222;                 // 68 the question
};
inline constexpr int ARD_PAGE_ANNOTATION_WIDGETS = 69;
extern ArdenoPageAnnotationContext *UxArdeno_page_annotationContext;

// Builder (src/dialogs): the shell, the 69 widgets and their callbacks.
_WidgetRec *create_Ardeno_page_annotation();

// The record from the dialog's editors and "Bold" toggle, and the record
// shown in the dialog. Nothing while the dialog is not built.
void Ard_page_annotation_read();
void Ard_page_annotation_show();

// A control's callback: the editors into the record, the operation, the
// record shown.
template <void (*Op)()>
void Ard_page_annotation_do()
{
    Ard_page_annotation_read();
    Op();
    Ard_page_annotation_show();
}
template <void (*Op)(int), int Code>
void Ard_page_annotation_do_code()
{
    Ard_page_annotation_read();
    Op(Code);
    Ard_page_annotation_show();
}

// The colour menu (code 1..13) and the line menu (code 1..8): the choice
// and the item the menu shows.
void Ard_page_annotation_colour(int code);
void Ard_page_annotation_line(int code);
// The top widget's destroy handler.
void Ard_page_annotation_destroyed();

// The shell hooks of the dialog (base/hooks.h): show 1 opens it (with the
// page view), 0 pops it down; the widgets show the record.
void Ard_page_annotation_window(int show);

// Menu-history setters: make the item current without running its
// callback; an index outside the range leaves the menu unchanged.
void Plot_widget_pageanno_typesolid(_WidgetRec *menu, int style);   // 0..7
void Plot_widget_pageannocolor(_WidgetRec *menu, int colour);       // 0..12
void Plot_widget_pageannoline(_WidgetRec *menu, int type);          // 0..3
