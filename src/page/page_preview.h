// The page annotations as the page view previews them: for each item, what
// is drawn where in view pixels, in which graphic colour and how wide.
// Plain arithmetic over the page records; the shell draws the shapes
// (app/page_preview.h). Boxes and lines show their colour and thickness,
// unturned texts their text on a box of their paper size, turned texts a
// filled box; line styles and arrow heads show only in print.
#pragma once

#include "model/page_patch.h"
#include "page/page_view_geometry.h"

#include <cstdint>

struct PreviewPoint {
    int16_t x, y;
};

enum class PreviewKind {
    none,      // nothing drawn (free slot, a text without text, a text box under 1 pixel)
    box,       // rectangle outline: x, y, width, height, line_width
    line,      // straight line from (x, y) to (x2, y2), line_width
    text,      // text drawn into the box x, y, width, height
    polygon,   // filled five-point outline of a turned text
};

struct PreviewShape {
    PreviewKind kind = PreviewKind::none;
    int foreground = 0;        // graphic colour 0..15 (4 Magenta for the selection)
    int text_background = 1;   // graphic colour of a text's box (1 White, 4 for the selection)
    int text_colour = 0;       // graphic colour of the item itself, for a text's letters
    int line_width = 1;        // pixels, at least 1
    int x = 0, y = 0;          // box corner, line start, text anchor
    int x2 = 0, y2 = 0;        // line end
    int width = 0, height = 0; // box or text box size
    PreviewPoint polygon[5]{};
};

// The graphic colour (0..15) of a colour index of the colour menus through
// pixcolor; an index outside the table, or a table entry outside the
// graphic colours, gives 0 (Black).
int Ard_preview_colour(int colour);

// The line width of a box, line or arrow: its thickness over the
// centimetres per pixel in Y, cut toward zero, at least 1 pixel.
int Ard_preview_line_width(float thickness, float cm_per_pixel_y);

// The outline of a text box of width x height pixels anchored at (x, y)
// and turned by angle degrees (counter-clockwise on the paper, so upward
// in the view): anchor, anchor + along, anchor + along + across,
// anchor + across, anchor again. A NaN angle gives a box folded onto the
// anchor.
void Ard_preview_text_polygon(int x, int y, int width, int height, double angle, PreviewPoint out[5]);

// What the preview draws for one item: the paper's origin in view pixels
// and the centimetres per pixel along X and Y; `selected` draws it in
// Magenta. A text is measured at its height as it prints
// (my_PSTextExtents) and shown at that size.
PreviewShape Ard_preview_shape(const PagePatchItem &item, bool selected, int origin_x, int origin_y,
                               double cm_per_pixel_x, double cm_per_pixel_y);
