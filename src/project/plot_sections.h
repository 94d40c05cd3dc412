// The later sections of the saved plot file (see plot_file.h): the surface
// section (contour set, contour labels, surface mapping and its data), the
// circular diagram, the annotation window's colour table, the two colour
// scales and the 3-D part; and the steps that hand a restored surface and
// colour table back to the drawing once the file is read. Also the field
// readers the whole file shares (texts, free labels, the packed axis type).
#pragma once

#include "project/byte_codec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct AxisSettings;
struct FreeLabels;
struct GraphWindow;

// ---- Shared field readers and writers ----------------------------------

// A text of at most `storage` bytes (NUL included) into dst, or skipped
// when dst is null; false (reader failed) on a length out of bounds.
bool Plot_read_text(ByteReader &in, char *dst, size_t storage);
// n bytes as a malloc'd text (NUL forced), or null with the reader failed
// when n is below 1 or past the end.
char *Plot_read_heap_text(ByteReader &in, int32_t n);
// c free labels (positions, numbers, texts) into f, which is cleared
// first; null drops them. False on damage.
bool Plot_read_free_labels(ByteReader &in, FreeLabels *f, int32_t c);
// Positions, numbers, then per label its length (1 without text) and text.
void Plot_write_free_labels(ByteWriter &out, const FreeLabels &f);
// The axis type word (older files pack hidden, thickness and colour into
// it) and, for a formula axis, the formula text.
bool Plot_read_axis_type(ByteReader &in, AxisSettings &a);

// ---- The later sections ------------------------------------------------

// Header bits window w needs beyond the fixed ones: surface section with
// its label format, circular diagram, annotation window.
int32_t Plot_section_flags(int w);

// Writes the surface section of window w (header bit PLOT_SURFACE). A
// positive outline count without both outline arrays is stored negated in
// the window first. `ordinal` maps each curve slot to its saved ordinal.
void Plot_write_surface(ByteWriter &out, int w, GraphWindow &g, const std::vector<int> &ordinal);
// Writes the circular diagram, annotation colour table, colour scales and
// 3-D part under the header flags.
void Plot_write_tail(ByteWriter &out, int w, const GraphWindow &g, int32_t flags);

// Reads the surface section into window w and a surface set. *kept is set
// to whether a set received it (false when all sets are in use: the
// section is read and dropped). False on a damaged section: nothing of it
// is applied then.
bool Plot_read_surface(ByteReader &in, int w, int32_t flags, bool *kept);
// Reads the blocks after the surface section; false on damage (the blocks
// already read stay in the window).
bool Plot_read_tail(ByteReader &in, int w, int32_t flags);
// The closing steps once the file is read: annotation window and its
// colour table, then, when a surface was kept, its colour table, overview
// rebuild and the 3-D view put back.
void Plot_read_closing(int w, int32_t flags, bool surface_kept);
