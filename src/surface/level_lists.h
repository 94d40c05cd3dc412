// Contour level lists in text form: the reader that turns a level text
// into the parsed list StdGfx/NbContours, the writer that prints a set's
// levels, the four keyword tables of a level's style codes, and the two
// operations that carry a level's styles and labels onto its curve.
//
// Grammar: blank-separated tokens; every numeric token is a level and a
// bracket "[...]" that follows it after at least one blank holds keywords of
// its colour, line, mark and label (any case, any order). Other tokens are
// skipped. Blanks are space, tab and newline.
#pragma once

#include "model/surface_sets.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct SurfaceData;

// One parsed level: a single value (from == to, step 1.0) with resolved
// style codes.
struct ParsedLevel {
    int32_t color, line, mark, label;
    float from, to, step;
};

extern ParsedLevel StdGfx[ARD_MAXLEVELS];
extern int NbContours;

// Keyword tables, indexed by code; each ends with "****" except do_label.
extern const char *const color_style[24];
extern const char *const line_style[16];
extern const char *const mark_style[16];
extern const char *const do_label[2];

// Largest codes the tables name.
inline constexpr int kLevelColorMax = 16;
inline constexpr int kLevelLineMax = 7;
inline constexpr int kLevelMarkMax = 14;

// Moves *pos over blanks, respectively to the next blank (or the end).
void next_nonblk(const char *text, size_t *pos);
void next_blk(const char *text, size_t *pos);

// text + *pos points at a '['. Overwrites each code whose table has a
// keyword in the bracket (up to the first ']' or newline; without either,
// the ten characters from the '[' and *pos stays) and moves *pos past the
// closing character. Note the order: colour, mark, line, label.
void get_color_markstyle(const char *text, int *color, int *mark, int *line, int *label, size_t *pos);

// Reads a level text into StdGfx/NbContours with the defaults of `set`
// (98/99 automatic: colour = ordinal mod 13, line, mark and label 0). 0
// when the text is null or has at most one character (the list is then
// untouched); 1 after a read. At most 200 entries; -8421 and values that
// are not finite are no level.
int Ard_read_levels(const char *text, const ContourSet &set);

// The level text of a set: ranges first ("from %g to %g by %g    [...]\n"),
// then single levels ("  %g\t [...]\n"), and one more "\n" when the text
// is longer than one character. Codes outside the tables are reduced as
// the curve setters reduce them.
std::string Ard_write_levels(const ContourSet &set);

// The contour dialog's level text (contour_panel.levels) read into StdGfx
// (the negative set pointer without a current set, 0 for a text of at most
// one character), and the current set's levels written back into it.
int Update_Options();
void Plot_loadtext();

// Gives curve `curve` of the current window the level's colour, line (1:
// line off) and mark (shown when not 0, size 2). The label is not used.
void Update_curve_settings(int color, int line, int mark, int label, int curve);

// The surface's label spans become contour labels of the current window
// for `curve` with draw flag `label`; the spans are released.
void contour_load_labels(SurfaceData &surface, int curve, int label);
