// The colour-table drawing dialog of the socket server: the sibling image
// program sends three colour-table curves (red, green, blue over the pixel
// values 0..255), the server shows them in a plot window and this dialog
// lets the user trace one channel, or all three as grey, with the pointer;
// each trace is sent back as a colour table. Widgets:
// create_Ardeno_RGB_drawing (src/dialogs).
//
// The curves live in the window that received them (RGBPLOT_WINDOW), in
// the slots RGBPLOT; a trace acts there whichever window is current, and
// only while those slots still hold 256-point curves.
#pragma once

#include <cstdint>

struct _WidgetRec;

constexpr int ARD_DLG_RGB_DRAWING = 30;

// Widget handles in creation order: 0 the board "Ardeno_RGB_drawing",
// 1 "Close", 2 the board of the channel buttons, 3..6 "Red", "Green",
// "Blue", "Grey", 7 the caption, 8 the toggle "Draw  with lines".
struct ArdenoRGBDrawingContext {
    _WidgetRec *w[9];
};
extern ArdenoRGBDrawingContext *UxArdeno_RGB_drawingContext;
enum RGBDrawingWidget {
    RGBD_TOP = 0,
    RGBD_CLOSE = 1,
    RGBD_BOARD = 2,
    RGBD_RED = 3,
    RGBD_GREEN = 4,
    RGBD_BLUE = 5,
    RGBD_GREY = 6,
    RGBD_CAPTION = 7,
    RGBD_LINES = 8
};
_WidgetRec *create_Ardeno_RGB_drawing();

// Opens the dialog (a second call shows it again on top).
void Set_RGBDRAWING();
// Hides the dialog when it is shown; nothing otherwise.
void Ard_RGBDRAWexit();
// Destroy handler: the dialog is to be built again.
void Ardeno_destroyRGBDRAW();
// 1 when the dialog exists and "Draw  with lines" is set.
int Ard_rgb_drawing_lines();

// ---- The curves and the update step of a trace -----------------------------

// Curve slots of the red, green and blue curves, and the window that holds
// them (-1: none received yet).
extern int RGBPLOT[3];
extern int RGBPLOT_WINDOW;
// True while RGBPLOT_WINDOW is a plot-window number whose three RGBPLOT
// slots hold existing curves of 256 points.
bool Ard_lut_curves_ready();
// The update step of a trace on one curve: where traced[i] is 0 or more it
// becomes the Y of point i of curve `slot` of `window`; out[i] takes the
// point's Y truncated towards zero, as an unsigned 16-bit value (0..65535).
// Nothing for a slot that holds no curve of 256 points.
void Ard_lut_apply_trace(int window, int slot, const float traced[256], int16_t out[256]);

// ---- What each program defines -----------------------------------------------
// The socket server sends to its sibling program; the stand-alone program
// has no sibling and keeps these empty.

// "Send Plot image": the current plot window as an image of basic colours.
void Plot_valueSendtoOrbeta();
// The four channel buttons: trace the red, green or blue curve, or all
// three as one grey curve, and send the result.
void Plot_LUT_draw_red();
void Plot_LUT_draw_green();
void Plot_LUT_draw_blue();
void Plot_LUT_draw_grey();
