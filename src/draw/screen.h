// The X display the shell opened, as the engine and the devices see it,
// and the per-window record of the plot windows' widgets and back pixmaps
// that the drawing engine reads and updates. The shell (app/startup.cpp)
// opens the display and stores it here; app/plot_window.cpp fills the
// record when it opens a window. Without a display both stay empty.
#pragma once

struct _WidgetRec;   // Xt's Widget is `struct _WidgetRec *`
struct _XDisplay;

extern _XDisplay *display;           // Display *; never opened in headless mode
extern int screen;                   // default screen of display

// The widgets and back pixmap of one plot window number (12 entries;
// window 0 never has one).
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

// The largest width and height of anything on screen: a shell or a back
// pixmap never exceeds the screen. Sizes from outside (the command
// language, a client, a saved plot) are clamped to it; the requested size
// itself is kept where it serves output without display.
void Ard_max_window_size(int *width, int *height);
// Clamps width and height to 1 .. the largest on-screen size.
void Ard_clamp_window_size(int *width, int *height);
