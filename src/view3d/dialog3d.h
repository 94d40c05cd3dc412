// The 3-D view dialog's logic without its widgets: the working settings it
// edits, the list of chosen extras, the bars, the fields it reads back and
// the busy guard of its two long buttons. src/dialogs builds the widgets and
// passes their texts and values here.
#pragma once

#include "model/view3d.h"

#include <cstdint>
#include <functional>
#include <string>

// The preview and the window last loaded into the working settings.
struct Show3D {
    uintptr_t pixmap;   // 0 when none
    int window;         // -1 at start
    int width, height;
};

extern View3D proj_cos;        // the working settings; outlive the dialog
extern Show3D SHOW3D;
extern int DORUN;              // 1 while a preview or an Apply runs
extern const char *const ADDING[8];

// First opening: the defaults, then what the window's view holds when it is
// on (not its thickness); a grid size of 0 becomes 20, a thickness below 1
// becomes 2. window_view is null when the window is in 2-D.
void dialog3d_first_open(View3D &work, const View3D *window_view);
// Every opening: neither Grid nor Surface chosen turns Surface on.
void dialog3d_every_open(View3D &work);
// The chosen extras, in flag order ("Gr,Su," for grid and surface).
std::string dialog3d_adding_text(const uint8_t adding[8]);
// The Add menu: 0..7 set a flag, 20..25 clear Surface, Top, Bottom, Grid,
// TopCurve, BottomCurve, 88 clears all; anything else changes nothing.
void dialog3d_addings(View3D &work, int code);
// The colour menu's program-wide colour code to the grid colour stored.
inline int dialog3d_grid_colour(int code) { return code - 1; }
// The colour menu entry's position (0..13) of a grid colour, -1 for none.
int dialog3d_colour_entry(int grid_colour);

// The bars run 0..100 (100 at the top).
double dialog3d_shift_of_bar(int value);     // -1.5 .. +1.5, 0 at 50
double dialog3d_stretch_of_bar(int value);   // value * 2 / 100, at least 0.02
int dialog3d_bar_of_shift(double shift);
int dialog3d_bar_of_stretch(double stretch);

// The texts of the dialog's fields.
struct Fields3D {
    std::string up_down, right_left, grid_size, thickness, ground;
};
// What the fields give: angles (30 for a field that does not parse), the
// ground level (-8421 for one that does not parse or a flat surface, whose
// field is then emptied: clear_ground). Grid size and thickness go straight
// into the working settings (unchanged when unparsable), then a thickness
// below 1 becomes 2 and a grid size outside 1..500 becomes 20.
struct Read3D {
    double up_down, right_left, ground;
    bool clear_ground;
};
Read3D dialog3d_read_fields(View3D &work, const Fields3D &fields, bool flat_surface);

// Loading another window's view before a preview or an Apply: its shift,
// stretch, ground, angles and thickness (not the grid colour and size);
// its adding flags too when no working flag is set.
void dialog3d_load_window(View3D &work, const View3D &window_view);

// Runs work unless a run is under way (busy set): busy is 1 meanwhile.
// False when it did nothing.
bool dialog3d_guarded(int &busy, const std::function<void()> &work);
