// The plot annotation dialog (dialog state 7): opening on a plot window,
// the handlers of its controls, which hand its texts, toggles and menu
// choices to the annotation editor (annotate/annot_edit.h) and show what it
// answers, the panels of the chosen type, and the XOR highlight of the
// shown annotation on its window.
#pragma once

struct _WidgetRec;

inline constexpr int ARD_DLG_ANNOT = 7;

// "Plot annotation..." (flag 0: a new annotation) and the click on an
// annotation (flag 1: the one plotshownext names): makes the window of the
// drawing area current (when given) and opens the dialog on it.
void Plot_annot(int flag, _WidgetRec *drawing_area);
// Erases the highlight of the shown annotation (XOR again); nothing when
// none is drawn. The expose handler calls it before it repaints.
void Plot_announlight();

void Plot_plotannoexit();
void Plot_destroyplotanno();
void Plot_annot_add();
void Plot_annot_replace();
void Plot_annot_delete();
void Plot_annot_restyle();
void Plot_annot_browse(int direction);   // 0 previous, 1 next
// Menu choices.
void Plot_annoType(int code);            // 1 "Text" .. 6 "Extra axis"
void Plot_typeanno(int code);            // line style 1 .. 8
void Plot_symbanno(int code);            // mark 1 .. 15
void Plot_coloranno(int code);           // colour 1 .. 13 (both colour menus)
void Plot_relative(int mode);            // 0 drawing, 1 real coordinates
void Plot_annot_scale(int kind);         // 0 linear .. 4 degrees (menu order differs)
void Plot_annot_position(int code);      // 1 right, 2 top, 3 mouse, 4 left, 5 bottom
void Plot_annotcleartext();
void Plot_plotannobold();
void Plot_annot_free_labels();

// Widget handles of one annotation dialog, in creation order.
struct ArdenoPlotAnnotationContext {
    _WidgetRec *Ardeno_plot_annotation;   // 0 top board
    _WidgetRec *pushButton33;             // 1 Add
    _WidgetRec *menu10_p1;                // 2 type pane
    _WidgetRec *type[6];                  // 3..8 type items
    _WidgetRec *menu10;                   // 9 type menu
    _WidgetRec *label52;                  // 10 counter
    _WidgetRec *bulletinBoard19;          // 11 style panel
    _WidgetRec *label49;                  // 12
    _WidgetRec *label50;                  // 13
    _WidgetRec *label51;                  // 14
    _WidgetRec *menu4_p2;                 // 15 line pane
    _WidgetRec *line[8];                  // 16..23 line items
    _WidgetRec *menu7;                    // 24 line menu
    _WidgetRec *menu5_p2;                 // 25 mark pane
    _WidgetRec *mark[10];                 // 26..35 open marks
    _WidgetRec *menu5_p2_b16;             // 36 "Filled"
    _WidgetRec *filled[5];                // 37..41 filled marks
    _WidgetRec *menu8;                    // 42 mark menu
    _WidgetRec *text43;                   // 43 line thickness
    _WidgetRec *label24;                  // 44
    _WidgetRec *text45;                   // 45 mark size
    _WidgetRec *label65;                  // 46
    _WidgetRec *label112;                 // 47
    _WidgetRec *menu6_p2;                 // 48 colour pane
    _WidgetRec *colour[13];               // 49..61 colour items
    _WidgetRec *menu9;                    // 62 colour menu
    _WidgetRec *label141;                 // 63
    _WidgetRec *text76;                   // 64 text height
    _WidgetRec *text77;                   // 65 rotation
    _WidgetRec *toggleButton2;            // 66 Keep X
    _WidgetRec *toggleButton6;            // 67 Keep Y
    _WidgetRec *pushButton43;             // 68 Close
    _WidgetRec *pushButton79;             // 69 Replace
    _WidgetRec *pushButton80;             // 70 Delete
    _WidgetRec *bulletinBoard32;          // 71 text panel
    _WidgetRec *scrolledWindow7;          // 72
    _WidgetRec *scrolledText4;            // 73 the annotation's text
    _WidgetRec *pushButton83;             // 74 Clear
    _WidgetRec *label113;                 // 75
    _WidgetRec *toggleButton38;           // 76 Bold
    _WidgetRec *pushButton101;            // 77 Redraw
    _WidgetRec *bulletinBoard40;          // 78 extra-axis panel
    _WidgetRec *bulletinBoard41;          // 79 scale panel
    _WidgetRec *text102;                  // 80 Mini
    _WidgetRec *text103;                  // 81 Maxi
    _WidgetRec *text104;                  // 82 label step
    _WidgetRec *text105;                  // 83 tick step
    _WidgetRec *text106;                  // 84 label format
    _WidgetRec *label166;                 // 85
    _WidgetRec *label167;                 // 86
    _WidgetRec *label168;                 // 87
    _WidgetRec *label169;                 // 88
    _WidgetRec *label170;                 // 89
    _WidgetRec *label171;                 // 90
    _WidgetRec *text107;                  // 91 axis title
    _WidgetRec *text108;                  // 92 reference value
    _WidgetRec *label172;                 // 93
    _WidgetRec *text109;                  // 94 title height
    _WidgetRec *label173;                 // 95
    _WidgetRec *text110;                  // 96 label height
    _WidgetRec *label174;                 // 97
    _WidgetRec *text21;                   // 98 label rotation
    _WidgetRec *label32;                  // 99
    _WidgetRec *toggleButton57;           // 100 No label
    _WidgetRec *label175;                 // 101
    _WidgetRec *menu10_p2;                // 102 position pane
    _WidgetRec *position[5];              // 103..107 position items (menu order)
    _WidgetRec *menu17;                   // 108 position menu
    _WidgetRec *menu6_p5;                 // 109 axis colour pane
    _WidgetRec *axis_colour[5];           // 110..114 axis colour items
    _WidgetRec *menu19;                   // 115 axis colour menu
    _WidgetRec *text111;                  // 116 axis thickness
    _WidgetRec *label177;                 // 117
    _WidgetRec *label178;                 // 118 "Label position"
    _WidgetRec *toggleButton58;           // 119 Up/Right
    _WidgetRec *text116;                  // 120 axis formula
    _WidgetRec *menu10_p8;                // 121 scale pane
    _WidgetRec *scale[5];                 // 122..126 scale items (menu order)
    _WidgetRec *menu24;                   // 127 scale menu
    _WidgetRec *toggleButton29;           // 128 Free labels
    _WidgetRec *bulletinBoard14;          // 129 free-label panel
    _WidgetRec *label31;                  // 130
    _WidgetRec *form2;                    // 131
    _WidgetRec *scrolledWindow28;         // 132
    _WidgetRec *scrolledText21;           // 133 free-label list
    _WidgetRec *arrowButton9;             // 134 previous
    _WidgetRec *arrowButton10;            // 135 next
    _WidgetRec *menu10_p15;               // 136 coordinate-mode pane
    _WidgetRec *relative[2];              // 137, 138 coordinate-mode items
    _WidgetRec *menu52;                   // 139 coordinate-mode menu
};
extern ArdenoPlotAnnotationContext *UxArdeno_plot_annotationContext;

// Menu-history setters: make an item current without running its
// callback; an index outside the menu leaves it unchanged.
void Plot_widget_anno_type(_WidgetRec *menu, int index);        // 0..5
void Plot_widget_anno_color(_WidgetRec *menu, int index);       // 0..12
void Plot_widget_anno_color2(_WidgetRec *menu, int index);      // 0..4
void Plot_widget_anno_typesolid(_WidgetRec *menu, int index);   // 0..7
void Plot_widget_anno_mark(_WidgetRec *menu, int index);        // 0..14
void Plot_widget_plot_axispos(_WidgetRec *menu, int code);      // plot_axispos 0..4
void Plot_widget_axis(_WidgetRec *menu, int kind);              // dolog 0..4
void Plot_widget_relative(int mode);

// Builder (src/dialogs).
_WidgetRec *create_Ardeno_plot_annotation();
