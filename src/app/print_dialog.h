// The print dialog (dialog state 1): the print parameters of the current
// window, and "Apply", which starts the print pipeline
// (print/print_pipeline.h). What the controls show follows
// print/print_dialog_logic.h; the values edited live in globals (PAPER,
// post_sw, SQUARE, ROTATE, Main_Logo, PLOT_MODE_PRINT, PRINT_FROM_PAGESET)
// and in the current window's line-join flag.
#pragma once

struct _WidgetRec;
struct PrintPaperControls;

// "Print plot..." of a plot window: makes that window current and, when it
// has something to draw (or a page is current), opens the dialog.
void Plot_print(_WidgetRec *drawing_area);
// Output mode 0..3 and the controls that go with it.
void Plot_mode_print(int mode);
void Plot_printpagesetting();
// Print type 1..3: the switch and the spooler field's remembered command.
void Plot_printstyle(int position);
// Shows print type 0..2 / output mode 0..3 as the current menu item (no
// callback runs).
void Plot_widget_print_type(_WidgetRec *option_menu, int type);
void Plot_widget_print_send(int mode);
void Plot_SQUARE();
void Plot_rotate();
void Plot_miterjoin();
void Plot_QUICKLOGO();
void Plot_printexit();
void Plot_Print_destroy();
// The paper controls of the dialog while it exists, else null (the shell
// hook print_paper_controls).
const PrintPaperControls *Ard_print_paper_controls();
// "Apply": the fields as a print request for Plot_start_print.
void Plot_start_print_dialog();

// Widget handles of the print dialog, in creation order.
struct ArdenoPrintContext {
    _WidgetRec *Ardeno_print;      // 0 top widget
    _WidgetRec *bulletinBoard10;   // 1 framed group
    _WidgetRec *text13;            // 2 copies
    _WidgetRec *text14;            // 3 plot size
    _WidgetRec *label20;           // 4
    _WidgetRec *label21;           // 5
    _WidgetRec *menu3_p1;          // 6 print type pane
    _WidgetRec *menu3_p1_b1;       // 7 Black & White
    _WidgetRec *menu3_p1_b2;       // 8 Gray scale
    _WidgetRec *menu3_p1_b3;       // 9 Color
    _WidgetRec *menu3;             // 10 print type menu
    _WidgetRec *label123;          // 11
    _WidgetRec *toggleButton35;    // 12 Square frame
    _WidgetRec *bulletinBoard7;    // 13 framed group
    _WidgetRec *text15;            // 14 spooler command
    _WidgetRec *text16;            // 15 PostScript file
    _WidgetRec *label22;           // 16
    _WidgetRec *label23;           // 17
    _WidgetRec *menu3_p3;          // 18 output pane
    _WidgetRec *menu3_p1_b7;       // 19 Send to printer
    _WidgetRec *menu3_p2_b1;       // 20 Save as PostScript file
    _WidgetRec *menu3_p1_b8;       // 21 Save as Encapsulated PostScript file
    _WidgetRec *menu3_p1_b9;       // 22 Save settings as command file
    _WidgetRec *menu18;            // 23 output menu
    _WidgetRec *toggleButton21;    // 24 Round  Line Join
    _WidgetRec *toggleButton22;    // 25 Landscape
    _WidgetRec *pushButton45;      // 26 Close
    _WidgetRec *label19;           // 27
    _WidgetRec *toggleButton27;    // 28 Use page setting
    _WidgetRec *menu3_p2;          // 29 paper pane
    _WidgetRec *menu3_p1_b4;       // 30 A4
    _WidgetRec *menu3_p2_b5;       // 31 A3
    _WidgetRec *menu3_p1_b5;       // 32 B5
    _WidgetRec *menu3_p1_b6;       // 33 US Letter
    _WidgetRec *menu3_p2_b4;       // 34 US Legal
    _WidgetRec *menu3_p2_b6;       // 35 Custom
    _WidgetRec *menu11;            // 36 paper menu
    _WidgetRec *pushButton25;      // 37 Apply
    _WidgetRec *toggleButton19;    // 38 No logo
    _WidgetRec *text70;            // 39 custom width
    _WidgetRec *text71;            // 40 custom height
    _WidgetRec *label107;          // 41
    _WidgetRec *label108;          // 42
    _WidgetRec *label114;          // 43
};
extern ArdenoPrintContext *UxArdeno_printContext;

// Builder (src/dialogs).
_WidgetRec *create_Ardeno_print();
