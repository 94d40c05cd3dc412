// Plot windows: the widgets and redraw state of each window number's plot
// window (mainplotwindow, 12 entries; window 0 never has one).
#pragma once

struct _WidgetRec;   // Xt's Widget is `struct _WidgetRec *`

struct PlotWindowWidgets {
    _WidgetRec *top;            // 0: top widget; null when the number has no window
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
    unsigned long colormap;     // 13: private colour map, 0 until made
};

extern PlotWindowWidgets mainplotwindow[12];
