// Plot windows: opening one for a window number, recording its widgets
// (mainplotwindow, 12 entries; window 0 never has one), and its close,
// destroy, resize and expose handling. Also the largest on-screen window
// size.
#pragma once

struct _WidgetRec;   // Xt's Widget is `struct _WidgetRec *`

struct PlotWindowWidgets {
    _WidgetRec *top;            // 0: top widget (the main window); null when the number has no window
    _WidgetRec *drawing_area;   // 1: "drawingArea2"
    _WidgetRec *label;          // 2: "label122"
    _WidgetRec *zoom_button;    // 3: "drawnButton1", mapped only in the current window
    _WidgetRec *rescale_button; // 4: "drawnButton2", mapped only in the current window
    _WidgetRec *readout;        // 5: "text6", the coordinate read-out
    int word6;                  // 6: cleared at each opening
    int created;                // 7: the dialog exists
    int drawing_allowed;        // 8: resize and expose redraw only while 1
    int word9;                  // 9
    int pixmap_width;           // 10: width of the back pixmap; 1 marks the data layer stale
    int pixmap_height;          // 11
    unsigned long back_pixmap;  // 12: 0 when none
    unsigned long colormap;     // 13: private colour map, 0 until made; survives the window
};

extern PlotWindowWidgets mainplotwindow[12];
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
// What every menu handler that takes a drawing area does first: makes
// that area's plot window current (set_windownum); nothing for a null or
// unrealized widget.
void Ard_make_current(_WidgetRec *drawing_area);
// Create callback of a plot window: nothing.
void Plot_createplotwindow();
// Resize callback of a drawing area: once the pointer button is up,
// clears the area with exposures so that one Expose redraws it.
void Plot_resizeplotwindow(_WidgetRec *drawing_area, void *client_data, void *call_data);
// Expose callback of a drawing area.
void Plot_exposeplotwindow(_WidgetRec *drawing_area, void *client_data, void *call_data);

// ---- Sizes --------------------------------------------------------------
// The largest width and height of anything on screen: a shell or a back
// pixmap never exceeds the screen. Sizes from outside (the command
// language, a client, a saved plot) are clamped to it; the requested size
// itself is kept where it serves output without display.
void Ard_max_window_size(int *width, int *height);
// Clamps width and height to 1 .. the largest on-screen size.
void Ard_clamp_window_size(int *width, int *height);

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
