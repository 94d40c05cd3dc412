// Layout of a plot inside its drawing target: where the plot area lies,
// the scale between plot space and device units and the text metrics of a
// hardcopy device.
//
// Owns the engine-wide drawing state that every pipeline sets before it
// draws: the hardcopy flag, the text magnification, the current text size
// factor and the contour-label spacing.
#pragma once

#include "draw/device.h"
#include "draw/graph.h"

#include <vector>

extern int HARDCOPY;                    // 1 while a hardcopy device is drawn
// Which drawing of a print is under way: 1 the measuring drawing of its
// bounding box, 2 the drawing that follows it with nothing run in between
// (the 3-D picture then keeps the grid and face curves the measuring
// drawing built for the same picture), 0 any other drawing.
extern int HARDCOPY_PASS;
extern float my_magnify_x, my_magnify_y;  // text magnification of the target
extern float magnify;                   // size factor of the text drawn or measured last
extern float idl_dist;                  // device distance kept between contour labels
extern int IDLDIST;                     // 20 on the screen, 100 on a hardcopy

// Images (the surface raster, the 3-D picture, the colour scales) have one
// cell a device pixel on the screen and one per 10 device units (0.6 pt) on
// paper, but never more than kMaxPrintCells cells on a side: a page printed
// larger than about 43 cm gets larger cells, so that its images cost the
// memory and output of that size, not more as the square of the print size.
inline constexpr int kMaxPrintCells = 2048;
// Device units per image cell of an image spanning width x height device
// units in the drawing under way (1 unless HARDCOPY).
int Ard_image_cell(long width, long height);

// The plot geometry table: the reference width and the four margins (left,
// right, top, bottom) in units of 1/X_pos[0] of the drawing area. Its
// initial values depend on the program it is linked into
// (shell_hooks.is_server_build: the server build has its own table).
extern float X_pos[11];
// Puts the program's initial values back into X_pos (start-up).
void Ard_reset_X_pos();
// The extra-axis side flags of the current window from check_axis
// (draw/extra_axes.h), and from them the right margin of X_pos (50 or 10)
// and the top margin (90 or 60); set before every layout.
void switch_axis();

// Plot area, units per device unit and (hardcopy) scaled text metrics of
// the target, from its drawing area and X_pos. Returns 1; 0 after
// reporting "Drawing area is too small" when the plot area would be empty
// (the units per device unit then keep their old values).
int TransformCompute(LocalWindow *target, int hardcopy);
// The plot area of the target and, on a hardcopy, its scaled text metrics
// (the layout part of TransformCompute, which nothing else changes).
void plot_area_layout(LocalWindow *target, int hardcopy);

// Lines of a marked-up text (new-line breaks + 1); 0 for a blank text.
int Ard_text_lines(const char *text);
// A size factor as stored: 0 or less means 1.
inline float Ard_size_factor(float size) { return size > 0.0f ? size : 1.0f; }

// A text with its markup turned into control codes (filtlen), in a buffer
// sized for it.
class FilteredText {
public:
    explicit FilteredText(const char *text);
    const char *c_str() const { return buf_.data(); }
    bool empty() const { return buf_[0] == '\0'; }

private:
    std::vector<char> buf_;
};
