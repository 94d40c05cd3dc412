// Frozen curve styles: the style of each of the 512 curve numbers that a
// style Apply of the plot settings freezes, kept in the project's
// "CurveSettings" file and given to new curves when SET_FIXED is on.
#pragma once

#include <cstdint>

// The frozen style of one curve number.
struct CurveStyle {
    uint16_t step;       // plotting step, 1..65535
    int16_t colour;      // colour index 0..12, or 16 (White)
    int16_t line_style;  // line style index; 1 is "No line"
    int16_t line_width;
    int16_t mark;        // mark index; -1 no mark
    int16_t mark_size;
};

inline constexpr int kCurveStyles = 512;
extern CurveStyle CURVE_TYPE[kCurveStyles];

// The defaults: colours cycling from Blue through the 13 colours, the line
// style stepping on at each wrap, width, mark and mark size from
// SETTING_PREF, step 1.
void Ard_default_curve_styles();

// Path of the current window's project file: base directory + project
// name + "CurveSettings". False when it does not fit.
bool Ard_curve_settings_path(char *out, int size);

// Start-up: the defaults, then every complete record of the file (six
// whitespace-separated integers, each kept to its low 16 bits) from curve 0
// on, up to the first incomplete one. A missing file keeps the defaults,
// and so does a name that is no regular file (said on standard output).
void read_curve_type_base();
// Writes the 512 lines "%d %d %d %d %d %d\n" (step unsigned) to a
// temporary file of the project directory renamed over the old file. A
// failure is reported once through Plot_message (the file and the
// reason) and the table stays in
// memory. Returns 0 then, else 1.
int write_curve_type_base();

// Gives the curve of that slot of the current window the frozen style of
// the same curve number (colour, line, marks and their sizes, step).
void setup_userfixsetting(int slot);
