// The digitizer dialog: opening it from the read dialog, loading the
// selected picture or grabbing a screen area, the canvas that shows the
// picture with the calibration crosses and the captured points, the
// picture tools, the calibration clicks, Start and Stop, smoothing,
// resampling and Undo, and the main loop's hook that takes the captured
// points. The arithmetic is image/digitizer.h; the widgets are built by
// dialogs/create_Ardeno_digitizer.cpp.
#pragma once

#include "image/digitizer.h"

#include <X11/Xlib.h>

#include <string>

struct _WidgetRec;
union _XEvent;

// Dialog state of the digitizer in W_plotstate.
inline constexpr int ARD_DLG_DIGITIZER = 25;

// The widgets of one digitizer dialog, in creation order.
struct ArdenoDigitizerContext {
    _WidgetRec *Ardeno_digitizer;   // 0 form
    _WidgetRec *pushButton107;      // 1 Close
    _WidgetRec *separator5;         // 2
    _WidgetRec *bulletinBoard44;    // 3 smoothing panel
    _WidgetRec *label202;           // 4
    _WidgetRec *text133;            // 5 window size
    _WidgetRec *label203;           // 6
    _WidgetRec *pushButton108;      // 7 smoothing Apply
    _WidgetRec *pushButton119;      // 8 smoothing Undo
    _WidgetRec *bulletinBoard47;    // 9 resampling panel
    _WidgetRec *label211;           // 10
    _WidgetRec *text138;            // 11 resampling X start
    _WidgetRec *text139;            // 12 resampling X end
    _WidgetRec *label212;           // 13
    _WidgetRec *label213;           // 14
    _WidgetRec *text134;            // 15 resampling X step
    _WidgetRec *label204;           // 16
    _WidgetRec *pushButton109;      // 17 resampling Apply
    _WidgetRec *pushButton120;      // 18 resampling Undo
    _WidgetRec *pushButton111;      // 19 Switch image (BW/Color)
    _WidgetRec *label206;           // 20
    _WidgetRec *pushButton112;      // 21 Start
    _WidgetRec *bulletinBoard45;    // 22 axes definition panel
    _WidgetRec *label205;           // 23
    _WidgetRec *pushButton110;      // 24 Top of Y axis
    _WidgetRec *pushButton113;      // 25 Graph origin
    _WidgetRec *pushButton114;      // 26 End of X axis
    _WidgetRec *label241;           // 27 Top of Y axis click
    _WidgetRec *label242;           // 28 Graph origin click
    _WidgetRec *label243;           // 29 End of X axis click
    _WidgetRec *bulletinBoard46;    // 30 axes scales panel
    _WidgetRec *text140;            // 31 X start
    _WidgetRec *text141;            // 32 X end
    _WidgetRec *label208;           // 33
    _WidgetRec *label209;           // 34
    _WidgetRec *text142;            // 35 Y start
    _WidgetRec *label210;           // 36
    _WidgetRec *text143;            // 37 Y end
    _WidgetRec *label214;           // 38
    _WidgetRec *label207;           // 39
    _WidgetRec *label215;           // 40
    _WidgetRec *label216;           // 41
    _WidgetRec *bulletinBoard48;    // 42 picture tools panel
    _WidgetRec *pushButton115;      // 43 Zoom
    _WidgetRec *pushButton116;      // 44 UnZoom
    _WidgetRec *pushButton117;      // 45 US Down
    _WidgetRec *pushButton118;      // 46 LS Right
    _WidgetRec *pushButton74;       // 47 Clear pixel area
    _WidgetRec *scrolledWindow15;   // 48
    _WidgetRec *scrolledText12;     // 49 message area
    _WidgetRec *drawingArea3;       // 50 canvas
    _WidgetRec *toggleButton10;     // 51 X log
    _WidgetRec *toggleButton11;     // 52 Y log
    _WidgetRec *pushButton44;       // 53 Grab image from display
    _WidgetRec *pushButton73;       // 54 Stop
};
extern ArdenoDigitizerContext *UxArdeno_digitizerContext;
_WidgetRec *create_Ardeno_digitizer();

// 0 shows file pictures in black and white, 1 in colour; kept for the run.
extern int COLORMODE;
// 1 once the help text was shown; cleared by Close and destroy.
extern int domanual;
// The help text, English and French.
extern const char *const helpdigAN;
extern const char *const helpdigFR;

// The server grab around the screen box: on 1 grabs, 0 releases. Users
// always get XGrabServer; only a test driver replaces it (a grabbed server
// would freeze the driver moving the pointer).
extern void (*digit_server_grab)(Display *display, int on);

// ---- Opening, loading, closing ----------------------------------------------
void Plot_digicurvemain();
int Try_to_read_file();
void Plot_DigitColorSwitch();
void Plot_Digitgrab();
void Plot_digiexit();
void Plot_digitizerdestroy();

// ---- Canvas ------------------------------------------------------------------
void Plot_resizedigiwindowmain();
void Plot_resizedigiwindow();
void Plot_exposedigiwindow();
void draw_last_track(int mode, int index);
void Plot_mestext12(const char *text);
void unset_digitalisation();
void set_digitalisation();

// ---- Picture tools -------------------------------------------------------------
void Plot_Digitzoom();
void Plot_Digitunzoom();
void Plot_Digitups();
void Plot_Digitlsr();

// ---- Pointer -----------------------------------------------------------------
// The screen rubber box: 1 with its corners in screen pixels, 0 when the
// pointer cannot be grabbed.
int ob_get_box_root(int *left, int *top, int *right, int *bottom);
void ob_grab_init_cursor();
// One click on the widget's window in picture coordinates; 0 when the
// pointer cannot be grabbed (a bell rings).
int get_point(_WidgetRec *widget, float *x, float *y);
// The pointer position in the window now, in picture coordinates.
void get_point2(Window window, float *x, float *y);

// ---- Calibration, capture, curve -------------------------------------------------
void Plot_Digittopy(int which);
void Plot_Digitstart();
// The main loop's hook: a button press on the canvas during a capture
// takes the point under the pointer.
void Test_digitalization(const _XEvent *event);
void Plot_digicleararea();
void Plot_Digitstop();
void Plot_digismooth();
void Plot_digismoothun();
void Plot_digisample();
void Plot_digisampleun();
// The smoothing of the last curve with the window-size field's text.
void Ard_digit_smooth(const std::string &field);
