// Plot windows: opening one for a window number, recording its widgets
// (mainplotwindow, 12 entries; window 0 never has one), and its close,
// destroy, resize and expose handling. Also the largest on-screen window
// size.
#pragma once

#include "draw/screen.h"

struct _WidgetRec;   // Xt's Widget is `struct _WidgetRec *`

// Per window number the five entries whose sensitivity follows the 3-D
// view: "Read files...", "Plot setting...", the "Math" pane,
// "Animation...", the "Drawing_area" pane (null when not built).
extern _WidgetRec *mainplotwindow3D[12][5];

// Opens plot window n, or the first free number for n < 0, and makes it
// current. Returns the number; -1 without display or with no free number.
int main_plot_sub(int n);
// "New window": main_plot_sub(-1).
void Plot_newwindow();
// "Close" (the drawing area of the window whose menu was used): asks to
// quit when it is the last window, else destroys that window's shell.
void Plot_close(_WidgetRec *drawing_area);
// Destroy callback of a plot window's main window: frees the number,
// clears its record, makes the lowest open window current, and ends the
// program when no window is left.
void Plot_destroyplotwindow(_WidgetRec *top, void *client_data, void *call_data);
// Create callback of a plot window: nothing.
void Plot_createplotwindow();
// Resize callback of a drawing area: once the pointer button is up,
// clears the area with exposures so that one Expose redraws it.
void Plot_resizeplotwindow(_WidgetRec *drawing_area, void *client_data, void *call_data);
// Expose callback of a drawing area.
void Plot_exposeplotwindow(_WidgetRec *drawing_area, void *client_data, void *call_data);
// The immediate redraw of a window (the redraw hook): a window with
// nothing to draw shows what its Exposes show, others are drawn anew.
void Ard_redraw_window_now(int window);

// ---- The plot-window dialog ---------------------------------------------
// Positions in a plot window's widget-handle record (creation order).
enum PlotWindowWord {
    PW_MAIN = 0,              // "Ardeno_plot_window", the main window
    PW_MENUBAR = 1,           // "menu25"
    PW_FILES_PANE = 2,        // "menu25_p1"
    PW_READ_FILES = 3,        // "Read files..."
    PW_UPDATE = 24,           // "Update Ardeno"
    PW_CLOSE = 25,            // "Close"
    PW_QUIT = 26,             // "Quit"
    PW_FILES = 27,            // cascade "Files"
    PW_PLOT_SETTING = 29,     // "Plot setting..."
    PW_MATH_PANE = 61,        // "menu25_p2"
    PW_MISC_PANE = 68,        // "menu25_p3"
    PW_NEW_WINDOW = 70,       // "New window"
    PW_ANIMATION = 71,        // "Animation..."
    PW_MISC = 72,             // cascade "Misc"
    PW_DRAWING_PANE = 73,     // "menu25_p5"
    PW_MORBETA_PANE = 123,    // "menu25_p7"
    PW_SEND_IMAGE = 124,      // "Send Plot image"
    PW_MORBETA = 125,         // cascade "Morbeta"
    PW_DRAWING_AREA = 126,    // "drawingArea2"
    PW_LABEL122 = 127,
    PW_TEXT6 = 128,
    PW_DRAWN_BUTTON1 = 129,
    PW_DRAWN_BUTTON2 = 130,
    PW_LABEL264 = 131,
    PW_LABEL267 = 132,
    PW_LABEL268 = 133,
    PW_WORDS = 134
};

// Widget handles of one plot window; words not built are null.
struct ArdenoPlotWindowContext {
    _WidgetRec *word[PW_WORDS];
};
extern ArdenoPlotWindowContext *UxArdeno_plot_windowContext;
// The top-level shell of the plot window built last.
extern _WidgetRec *Ardeno_plot_window_shell;

// Builds a plot window and returns its main window (src/dialogs).
_WidgetRec *create_Ardeno_plot_window();
