// The pixel roles of the screen drawing and its line widths. The X device
// fills the pixels from the display's screen at its set-up
// (xdevice/xdefaults.h); the engine reverses black and white in them
// (xplot_reverse) and draws the circular grid with the axis width.
#pragma once

extern unsigned long black_pixel, white_pixel;  // the screen's black and white pixels
extern unsigned long bdrPixel;     // black
extern unsigned long bgPixel;      // white: background of plots
extern unsigned long zeroPixel;    // black
extern unsigned long normPixel;    // black
// Reverse video: true after an odd number of xplot_reverse calls. The X
// device's set-up reverses the roles it fills while it holds, so that a
// Reverse given before the display opened (a command file of a -show run)
// is kept; the screen then clears plots with bgPixel and draws the curve
// colours black and white exchanged.
extern bool reverse_video;
extern int zeroWidth;              // 1
extern int axisWidth;              // 0
