// The curve digitizer's state and arithmetic: the calibration from three
// clicks on a picture, the conversion of picture pixels into data values
// (corrected for a turned scan), the capture buffers, the curve that Stop
// makes in the current plot window, resampling and Undo, the mapping
// between the canvas and the picture, and the rules by which a picture
// file becomes colour numbers. None of it needs a display; the dialog and
// its canvas (app/digitizer_window.h) call these and show what they say.
//
// Picture coordinates are floats in pixels of the full picture, x to the
// right and y downward, origin at the top-left pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XImage;   // Xlib's XImage is `struct _XImage`; the shell owns the picture

// Points one capture holds (the size of each capture buffer).
inline constexpr int ARD_DIGIT_MAX_POINTS = 5000;
// Samples one resampling may make at most.
inline constexpr int ARD_DIGIT_MAX_SAMPLES = 1000000;

struct DigitizerState {
    unsigned long window;     // the canvas's X window
    unsigned long pixmap;     // the scaled picture (X pixmap) as shown; 0 while none is shown
    _XImage *image;           // the whole picture (Xlib's XImage); null until one is loaded
    float *dataX, *dataY;     // the last curve made (after smoothing or resampling); owned
    float *savedX, *savedY;   // that curve as Stop made it, the source of Undo; owned
    int imageWidth, imageHeight;
    int canvasWidth, canvasHeight;
    float scaleX, scaleY;     // picture pixels per canvas pixel
    float yTopX, yTopY;       // calibration clicks; -1 when unset
    float originX, originY;
    float xEndX, xEndY;
    int viewX, viewY, viewWidth, viewHeight;  // the part of the picture shown
    int curveSlot;            // slot of the last curve in the plot window; -1 none
    int logX, logY;           // log toggles as read at Start
    int colorCount;           // colour of the next curve
    int savedCount, dataCount;
    float xStart, xEnd, yStart, yEnd;   // typed axis values
    double rotation;          // angle of the X axis in the picture, radians
    double nonOrthogonality;  // degrees, never negative
};

struct DigitizerTrack {
    int active;               // 1 while points are captured
    int count;
    float *workX, *workY;     // ARD_DIGIT_MAX_POINTS each, used by Stop
    float *pixelX, *pixelY;   // the captured points in capture order
    float clickX[3], clickY[3];  // 0 Top of Y axis, 1 Graph origin, 2 End of X axis
};

extern DigitizerState digit;
extern DigitizerTrack TRACK;

// ---- Buffers and resets ---------------------------------------------------
// Allocates the four capture buffers when they do not exist.
void Ard_digit_alloc_buffers();
// Frees the capture buffers and the four curve arrays and ends a capture
// (active, count and dataCount 0). The picture and pixmap are the caller's.
void Ard_digit_release();
// The reset of an opening without picture: clicks -1, view 0, curveSlot -1,
// colorCount 0.
void Ard_digit_reset_calibration();

// ---- Calibration ----------------------------------------------------------
// Stores calibration click `which` (0 .. 2) at (x, y) and writes its label
// text "%.2f,%.2f" into `label`.
void Ard_digit_set_click(int which, float x, float y, std::string &label);

// Start: `fields` are the texts of X start, X end, Y start, Y end; they are
// read, and written back with "%g" into `shown`. `message` gets what the
// message area shows (empty: nothing to show). Returns 1 when the capture
// started (active 1, count 0, dataCount 0), 0 when it did not.
int Ard_digit_start(const std::string fields[4], std::string shown[4], int logX, int logY, std::string &message);
// The angles of the current clicks (rotation and non-orthogonality).
void Ard_digit_angles();
// 1 when the X axis is turned by more than 0.4 degrees.
int Ard_digit_rotated();

// Picture position to data values.
void computeXYvalues(double px, double py, float *X, float *Y);

// ---- Capture --------------------------------------------------------------
// One press at picture position (x, y) during a capture: -1 ignored (within
// a pixel of the previous point), -2 refused (the buffers are full; message
// says so), else the index of the stored point, with its line in message.
int Ard_digit_capture(float x, float y, std::string &message);
// Removes the captured points inside the picture box and on its edge, the
// box given in canvas pixels; keeps the others in order. Returns the number
// removed.
int Ard_digit_clear_box(int top, int bottom, int left, int right);

// Stop. Returns 1 when a curve was made in the current window, 0 when not
// (message empty: nothing to show). With a degenerate calibration the
// capture goes on (active stays 1) and message says which click to redo.
int Ard_digit_stop(std::string &message);

// ---- After Stop -----------------------------------------------------------
// The smoothing window of the field text for n points.
float Ard_digit_smooth_window(const std::string &field, int n);
// Replaces dataX, dataY (n values) by a copy of m + 10 values each: the
// buffer a smoothing works in. Returns the new Y array.
float *Ard_digit_smoothing_buffer(int m);
// Resampling: fields X start, X end, X step, written back into shown[] with
// "%g" once filled. Returns 1 with the curve replaced, 0 with message set.
int Ard_digit_resample(const std::string fields[3], std::string shown[3], std::string &message);
// The samples of the resampling from x0 by step, k values, over the curve
// (x, y, n): samples outside its X range are skipped.
void Ard_digit_samples(const float *x, const float *y, int n, float x0, float step, int k, std::vector<float> &sx,
                       std::vector<float> &sy);
// The curve as Stop made it goes back into dataX, dataY and the slot.
void Ard_digit_undo();
// The curve arrays into the slot of the current window, and a redraw.
void Ard_digit_show_curve();

// ---- Canvas and view ------------------------------------------------------
float ScreenToImageX(double x);
float ScreenToImageY(double y);
int ImageXToScreen(double x);
int ImageYToScreen(double y);
// The canvas size from the widget's size (width rounded down to a multiple
// of 4) and the scales that fit the view into it. 0, changing nothing, when
// the canvas would be empty.
int Ard_digit_fit_canvas(int widgetWidth, int widgetHeight);
// The zoom box in canvas pixels becomes the view. 0, changing nothing, when
// it covers less than one picture pixel.
int Ard_digit_zoom(int top, int bottom, int left, int right);
void Ard_digit_unzoom();

// ---- Picture files --------------------------------------------------------
// A picture read for the digitizer: one colour number 0 .. 15 per pixel.
struct DigitPicture {
    std::vector<unsigned char> pixels;
    int width = 0, height = 0;
    std::string remarks;      // what the reader said, shown in the message area
};
// kind 0 TIFF, 1 GIF (as the file classifier says). 1 when read, 0 when the
// reader failed (nothing to show).
int Ard_digit_read_picture(const char *path, int kind, int colorMode, DigitPicture &picture);
// The GIF rules: a two-valued picture shows its majority value white; in
// black-and-white mode light colours become 255 and the rest 0. The palette
// becomes the identity where the pixels were changed.
void Ard_digit_gif_levels(unsigned char *pixels, long count, uint16_t *red, uint16_t *green, uint16_t *blue,
                          int colorMode);
// The basic colour (0 .. 15) nearest to each of the 256 palette entries.
void Ard_digit_basic_colours(const uint16_t *red, const uint16_t *green, const uint16_t *blue,
                             unsigned char colour[256]);

// ---- Screen box -----------------------------------------------------------
// A box dragged on the screen from (x0, y0) to (x1, y1): 1 with its ordered
// corners when wider and higher than 5 pixels, else 0.
int Ard_digit_screen_box(int x0, int y0, int x1, int y1, int *left, int *top, int *right, int *bottom);
// Width of a grabbed area from left to right: rounded down to a multiple of 4.
int Ard_digit_grab_width(int left, int right);
