// Internals shared by the writers of the PostScript device (document
// set-up, graphics, images, text, page annotations): the device state with
// its memory of what was last written, the grey table, the colour step
// and the rounding rule of the device metrics.
#pragma once

#include <cstdint>
#include <cstdio>

#include "draw/device.h"

// The state of the PostScript device; psInit resets it for each document.
// The "last" fields remember what the document has in force, so that a
// colour, line width, dash or font is written only when it changes.
struct PsUserInfo {
    float width_points;      // plot size in points
    float height_points;
    int last_color;          // colour index last written, -1 none
    int text_style;          // text style last selected, -1 none
    int dash;                // dash index last written, -1 none (solid written by the line styles)
    int line_width;          // line width last written, -1 none
    int line_style;          // segment style last written, -1 none
    int base_width;          // unit of marker line widths and dot radii (2)
    int device_height;       // every Y written is device_height - y
    const char *title_font;  // style 1
    int title_yscale, title_xscale;
    const char *axis_font;   // styles 0, 4, 5
    int axis_yscale, axis_xscale;
    int marker_unit;         // marker size multiplier
    int light_grey;          // 1 while ".7 setgray" is in force
    char boxed_text[256];    // text last defined as `str` for boxed text
};
extern PsUserInfo currentUserInfo;

// One character of a font: advance width, lowest and highest ink, in
// thousandths of the font size (ps_metrics.cpp).
struct GlyphMetrics {
    short width, bottom, top;
};
// The metrics of a character code in one of the device's fonts
// ("Times-Bold-iso", "Times-Roman-iso", "Symbol"; others as Times-Roman).
const GlyphMetrics &ps_glyph_metrics(const char *font, unsigned char code);

// Grey level (0..1) of each of the 16 basic colours; filled by psInit.
extern float ArdGrayScale[16];

// v in single precision, rounded half away from zero.
int rd(double v);

// The basic colour (0..15) of a curve colour index through pixcolor;
// black (0) for an index or a basic colour outside the tables.
int ps_basic_color(int color);

// Sets the drawing colour to the curve colour index `color` (mapped
// through pixcolor): writes "%.2f setgray" (grey print) or
// "  %.3f %.3f %.3f setrgbcolor" when the colour differs from the one in
// force, and remembers it. A light grey left by a light grid line is
// cancelled first by writing the colour again.
void ps_color_step(int color);

// Writes the colour in force (last_color, through pixcolor and the basic
// colours) again: "%.2f setgray" for a grey print, else
// "  %.3f %.3f %.3f setrgbcolor"; e.g. after a white box was filled.
void ps_color_rewrite();

// Writes the page annotations of a page's closing pass (join: round joins
// when non-zero, else sharp). Defined with the page-annotation writer.
void PageDrawAnnotations(int join);
// Writes the signature line and the logo at the end of a plain PostScript
// page. Defined with the page-annotation writer.
void ps_signature_and_logo();

// The HPGL device-open function of hard_devices entry 0.
int hpglInit(std::FILE *stream, int width_um, int height_um, const char *title_font, double title_size,
             const char *axis_font, double axis_size, DeviceInfo *dev, char *error, int join);

// The header and prolog of a document (psDefs), and the prolog alone;
// the prolog writes its sections in this order.
void psDefs();
void ps_write_prolog();
void psFonts();
void PS_ACCENTS();
void psMarks();
void ps_defimage();

// The line width psSeg draws a segment style and width with (device units).
int ps_line_width(int style, int width);
// The radius psDot draws a dot or mark with (device units), and in *mark
// the marker procedure it uses; -1 for what it does not draw.
int ps_dot_radius(int style, int *mark, int size);

// The path of one segment call, in device units (Y already flipped by the
// caller through device_height): "n ", "m"/"l" items five to a line, "s".
void ps_write_path(int count, const int *segs, int device_height);

// The pixel runs of an image: "%02x%02x" (run length - 1, index), at most
// 256 pixels a run, runs continuing across rows, a line end after every
// 36 runs.
void ps_write_runs(long npixels, const uint16_t *data);

// A box of the EPS bounding-box accumulators; an empty accumulator reads
// (-1, -1, -1, -1).
struct PsBox {
    int left, right, bottom, top;
};
// The single plot's box (in its drawing area's units) and the page box.
PsBox ps_bbox_current();
PsBox ps_bbox_page();
// A single plot's box (in the units of the drawing area given to
// psLimit_plot or psLimit_init) in points of a plot of the given size,
// rounded outwards with a small margin.
PsBox ps_bbox_to_points(PsBox box, float width_points, float height_points);
// Writes the "%%BoundingBox" line of the document; returns the distance a
// turned EPS plot is moved down by after its rotation. A page's line has
// the fixed width of ps_format_page_box.
int ps_write_bbox();
// The ink box of the page being printed (psLimit_pagecell,
// psLimit_pageink); false when nothing widened it.
bool ps_bbox_page_ink(PsBox *box);
// The box line of a page, "%%BoundingBox: l b r t" padded with blanks to a
// fixed width and ended by a newline, into `line` (room for 80 bytes): its
// length, the same for every box.
int ps_format_page_box(char *line, PsBox box);
