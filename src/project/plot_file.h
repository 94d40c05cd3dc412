// The saved plot file: one plot window written to the current project as
// "PlotFileNNN" with its two companion texts ("…FILE": curve read commands,
// "…FILEC": surface read commands), and read back into the current window
// under the read mode (ADD_NEWPLOT, REPLACE_PLOT, MERGE_PLOT or none).
//
// Layout: a header word (curve count in bits 0-15, flag bits above), an
// icon block, the curve records, the annotation block with its extra-axis
// records, five texts, the window words, then (plot_sections.h) the
// surface section, the circular diagram, the annotation window's colour
// table, the two colour scales and the 3-D part. Numbers are
// little-endian, written field by field.
// Every count and length read is checked against the bytes that remain and
// the window's storage; a failed check, like a short field, gives 0.
#pragma once

#include "base/own_file.h"

#include <cstdint>
#include <string>
#include <vector>

// Header flag bits.
inline constexpr int32_t PLOT_ICON_OLD = 0x10000;
inline constexpr int32_t PLOT_SURFACE = 0x20000;
inline constexpr int32_t PLOT_POLAR = 0x40000;
inline constexpr int32_t PLOT_CURVE_TYPE = 0x80000;
inline constexpr int32_t PLOT_COLOUR_BAR = 0x100000;
inline constexpr int32_t PLOT_CLABEL_FORMAT = 0x200000;
inline constexpr int32_t PLOT_SCALES_CURRENT = 0x400000;
inline constexpr int32_t PLOT_ANNOT_FIELDS = 0x800000;
inline constexpr int32_t PLOT_ICON_PALETTE = 0x1000000;
inline constexpr int32_t PLOT_AXIS_EXTRAS = 0x2000000;
inline constexpr int32_t PLOT_ANNOT_WINDOW = 0x4000000;

// The bytes of the plot file of the current window (companions apart).
std::vector<uint8_t> Plot_encode_window();
// Restores the plot file's bytes into the current window under the read
// mode; 1, or 0 on a short field or a failed check (what was restored
// before stays in the window).
int Plot_decode_window(const uint8_t *data, size_t size);

// Reads a plot file's bytes through to its title, keeping nothing (the
// window is untouched): 1 with the curve count and the title ("Untitle"
// for an empty one), 0 when the file is short or damaged before it.
int Plot_walk_to_title(const uint8_t *data, size_t size, int &curves, std::string &title);

// Writes the current window as plot `number` of the current project (plot
// file and companions, each through a temporary file renamed into place).
// Gives the plot file's byte total, 0 on failure (the file that could not
// be written and why, in the message window). A companion whose text is
// empty is removed.
int PlotGraWrite(int number);
// Restores the saved plot `name` (relative to the base directory) into the
// current window: 1, or 0 when the plot file cannot be read or is damaged.
// The window's read-command texts are replaced by the companions' first.
int PlotGraRead(const char *name);

// Opens base directory + name: mode 2 for writing (created 0644 when
// missing, "COULD NOT OPEN OR WRITE" on failure), else read-only. Gives the
// descriptor, or -1 on failure.
int PlotGraFileOpen(const char *name, int mode);
// A project file open for reading (as Ard_open_regular_fd), or -1: a name
// that is no regular file is said in the message window
// (Ard_not_regular_text), errno then EINVAL.
int Plot_open_project_file(const std::string &path);
// Replaces text with the whole content of the file at path, a file of that
// kind (its limit, base/own_file.h); false when it cannot be opened or read.
// One that is no regular file (as Plot_open_project_file) or larger than
// such a file can be is said in the message window, errno then EINVAL or
// EFBIG.
bool Plot_read_whole_file(const std::string &path, OwnFile kind, std::string &text);
// Walks the plot file at path to its title as Plot_walk_to_title does,
// mapped and not read whole (its points are passed over); size is the
// file's byte count. 0 when it cannot be opened or is damaged.
int Plot_walk_file_to_title(const std::string &path, size_t &size, int &curves, std::string &title);
