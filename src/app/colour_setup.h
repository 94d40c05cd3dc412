// Colour set-up of the main windows: the colour-base colour map, the cells
// of the 16 graphic colours and of the colour table (LUT) on an 8-bit
// PseudoColor display, the colour freeze when the default map is nearly
// full, and the colour map of dialogs. Owns INITC, graphic_colors and the
// plain copy context graphG2.
//
// On TrueColor and grey-scale displays the set-up only reinstalls the
// colour table in use; graphic colours keep the basic colours' pixels.
#pragma once

#include <X11/Xlib.h>

struct _WidgetRec;

// Global colour set-up record.
struct ColourSetup {
    unsigned long base_colormap;  // colour-base map (create_cmaps); dialogs with mode 1
    int lut_allocated;      // 1 once Set_mainwindow_colors obtained 32 or more LUT cells
    int colours_set;        // 1 once the colours were set up (here or by the sibling program)
    int freeze;             // 1: the default map had fewer than 32 free cells; the next
                            // plot window runs Window_color_freeze
    int reserved_count;     // at most 32
    int reserved[32];       // pixel values the LUT must not use
    int reserved_share[32]; // share in percent of each in the sampled screen strip
};
extern ColourSetup INITC;
// The 16 graphic colours as X colours (pixel, 16-bit values, channel flags).
extern XColor graphic_colors[16];
// Plain copy-function context on the root window of the default screen.
extern GC graphG2;
// Makes graphG2 when it does not exist yet on the present display.
void Ard_make_graphG2();

// Sets the colour map of mode 0 (SCREEN_DEF's own map) or mode 1 (the
// colour-base map) on the X window of widget's parent and on the X window
// of window_widget, each when given and realized. Other modes: nothing.
void setwindowcolormap(int mode, _WidgetRec *widget, _WidgetRec *window_widget);

// Start-up: clears the freeze flag, makes the colour-base map (every cell
// writable on an 8-bit PseudoColor default visual, none otherwise),
// refreshes the colour base, makes graphG2 and the cursors.
void create_cmaps();
// Start-up: image layer (StackWindowInit), graphic colours from the basic
// colours, per-window plot settings; an image palette in use survives.
void init_stack_test_colors();
// Colour base: pixel k for entry k; with an 8-bit PseudoColor visual the
// default map's 256 colours, copied into the own and colour-base maps.
void init_default_colorBase();
// Local allocation of the graphic colours and up to 96 LUT cells; fewer
// than 32 cells print "ONLY (%d) FREE COLORS (I WILL DO MY BEST)\n" and set
// the freeze flag. Without 8-bit PseudoColor only the LUT is reinstalled.
void Set_mainwindow_colors();
// One read-write cell in map for graphic colour j; on failure colour j is
// black (with "%d: Set %s to color: Black\n" unless the sibling program
// supplied the colours).
void Load_extra_color(int j, Colormap map);
// Colour freeze: chooses 96 LUT cells among all 256 pixel values, avoiding
// graphic colours, the main-window colours and the frequent colours above
// the plot window; graphic colours without a cell take the last LUT cells.
void Window_color_freeze();
// Stores the colours of the LUT cells (COLORMAP.base at each LUT pixel)
// into the default map when the cells were allocated there, the program's
// own map when it is a copy, window w's private map and the colour-base
// map. Only with a display on an 8-bit PseudoColor visual once the colours
// are set up; never without display.
void Ard_store_lut_cells(int window);
// The 16 graphic colours take the basic colours' pixels and values.
void Orb_load_extra_color2();
// Screen sampling of the colour freeze. get_colors_from_WIDGET (declared
// in base/variant.h) differs by build: the server samples the strip above
// the current plot window (Ard_sample_plot_window_strip), the stand-alone
// program its read dialog.
//
// Counts of each pixel value (its low byte) in the root-window area x, y,
// w x h, with the windows on top of it; false when it cannot be read.
bool Ard_count_screen_pixels(int x, int y, int w, int h, long counts[256]);
// Appends to INITC's reserved pixels (at most 32) each value, in pixel
// order, that is no graphic colour, not reserved yet, and whose count
// exceeds 0.2 % of area, with its share in percent.
void Ard_reserve_frequent_pixels(const long counts[256], double area);
// Counts the pixels of the screen area that starts 8 pixels left of and 30
// above widget's top left corner (room for a frame and a title bar), as
// wide as the widget and `height` tall, clipped to the screen; *w and *h
// get the clipped size. False when it cannot be read.
bool Ard_count_pixels_around(_WidgetRec *widget, int height, long counts[256], int *w, int *h);
// The 30-pixel strip of the screen above the current plot window (8 pixels
// left of it, as wide as it), share taken of 30 x its width.
void Ard_sample_plot_window_strip();
// The background pixels of the ten text fields of the hidden MAIN_COLORS
// dialog (made once, never shown).
void Check_MAIN_COLORS(int out[10]);
// Builds the hidden MAIN_COLORS dialog; returns its shell (src/dialogs).
_WidgetRec *create_MAIN_COLORS();
// Widget handles of MAIN_COLORS in creation order: 0 the bulletin board,
// 1 .. 10 the text fields "COLORtext1" .. "COLORtext10".
struct MainColorsContext {
    _WidgetRec *word[11];
};
extern MainColorsContext *UxMAIN_COLORSContext;
