// Colour tables (LUTs): the fourteen built-in tables and their numbering,
// the installation of any 256-entry table into COLORMAP, the current
// window and the X colour cells, the user's LUT files (USER_LUT) and the
// LUT base, the directory USER_LUTS of the per-user directory that keeps a
// copy of every imported file.
//
// A table is three arrays of 256 intensities 0 .. 255 (red, green, blue);
// entry i colours LUT level i. Values read from a LUT file above 255 stay
// as read in USER_LUT and in saved files, and are installed as 255.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// ---- The table in use --------------------------------------------------

// The colour table in use and the LUT file selected. The five arrays are
// allocated at the first load and kept until exit.
struct UserLut {
    int32_t kind;     // 1 value-range LUT, 0 pixel LUT
    int32_t count;    // entries accepted by the last load (0 after a failed one)
    uint16_t *red, *green, *blue;   // 256 each: by level (pixel) or by entry (value range)
    float *low, *high;              // 256 each: the value interval of each entry
    int32_t id;       // 1 .. 14 built-in, -1 a LUT file, 8421 an image's palette; 2 at start
    char *path;       // malloc'd path of the selected file; null when none
};
extern UserLut USER_LUT;

inline constexpr int ARD_LUT_IMAGE_PALETTE = 8421;

// ---- Built-in tables ---------------------------------------------------

// External number (palette position 1 .. 14) to internal id, and back.
// Entry 0 is 0 and never read.
extern const int conv_lut_index[15];
extern const int conv_inv_lut_index[15];

// Fills the three arrays with built-in table `id` (1 .. 14); false (arrays
// untouched) for any other id.
bool Ard_builtin_lut(int id, uint16_t red[256], uint16_t green[256], uint16_t blue[256]);

// The builders: each stores its id in USER_LUT.id, then installs its table
// on the current window. Set_rainbow takes 1 .. 4 only.
void Set_grey1();
void Set_grey2();
void Set_color1();
void Set_color2();
void Set_colsp();
void Set_unigeo();
void Set_unisei();
void Set_unitop();
void Set_intec();
void Set_addexp();
void Set_rainbow(int n);

// Installs a table for window `win` (negative: the current window): copies
// it into COLORMAP (values above 255 as 255); once the colours are set up
// gives the window its LUT (set_mapping_color), redraws its raster and
// rebuilds the surface view's image; rewrites the colour of each LUT cell
// and, with a display, stores the cells into the X colour maps. Leaves
// USER_LUT.id alone.
void load_lut_on_window_sht(int win, const uint16_t *red, const uint16_t *green, const uint16_t *blue);

// Installs by internal id: 1 .. 14 a builder; negative the selected LUT
// file (the current tables again when it does not load); 8421 the current
// tables again. Anything else: nothing.
void drop_lut(int type);
// 1 .. 14 are external numbers (through conv_lut_index); other values go
// to drop_lut unchanged.
void conv_drop_lut(int n);

// ---- LUT files ---------------------------------------------------------

inline constexpr size_t ARD_LUT_LINE = 1024;   // line buffer of the readers
inline constexpr size_t ARD_LUT_TEXT = 8192;   // callers' text buffer of Ard_lut_file
inline constexpr size_t ARD_LUT_NAME_MAX = 60; // longest save name in the LUT base

// Sets USER_LUT.kind.
void Plot_lutformat(int kind);
// Reads lines of `file` into `line` (ARD_LUT_LINE bytes) until a line that
// is not a comment (first non-space character '#'); 1 when one was read,
// 0 at end of file.
int Ard_read_lut_file(std::FILE *file, char *line);
// The kind of the LUT file: 1 value range, 0 pixel, -1 none. On -1 `text`
// holds the message to show ("Unable to open %s", "%s is not a LUT
// file!"); otherwise the file's text (at most size - 1 characters).
int Ard_lut_file(const char *path, char *text, size_t size);
// Selects a LUT file: path (copied), kind, LUT id -1.
void Ard_lut_select(const char *path, int kind);
// Loads the selected file and installs it: 1, or 0 with its message
// ("Unable to open file LUT file!", "Wrong lut file (Pixel,Red,Green,Blue)")
// when nothing was loaded; 0 without a message when none is selected.
int Ard_lutbaseApply();
// For a value-range LUT in use: builds its 256 levels over [min, max] (over
// the data in use when min == max) and installs them with that stretch.
void Plot_surface_rebuilt_lut(double min, double max);

// ---- The LUT base ------------------------------------------------------

// The LUT base directory of the per-user directory `userdir` ("" when the
// path would not fit the 340-byte path fields).
std::string Ard_lutbase_dir(const char *userdir);
// The name a file is saved under: the last path component of `name`, cut
// to 60 characters; "lut_1" for null, "", "." and "..".
std::string Ard_lutbase_name(const char *name);
// Saves the loaded LUT into the LUT base of `userdir` under `name`. The
// directory is made (0755) when missing. The file is written whole into a
// fresh file of the base (a StagedFile) that then takes the name, so that
// nothing is opened through a link or waits on a FIFO, and a failed save
// leaves the base as it was; with overwrite 0 a taken name gets the suffix
// 00 .. 98, and when all are taken nothing is written and the user is
// told; with overwrite 1 whatever has the name is replaced. Each failure is
// said in the message window with its cause. Returns the path written, ""
// when none.
std::string Ard_readlutsave(const char *userdir, const char *name, int overwrite);
// The read dialog's "Import a new LUT" without its widgets: tests the file
// `path`, selects it, loads it and saves a copy into the LUT base under
// `name`. Returns USER_LUT.count after the load, -1 when the file is no
// LUT file (its message shown).
int Ard_lutbase_import(const char *userdir, const char *path, const char *name);
