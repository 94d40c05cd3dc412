// The data files of data export: the points of the current window's
// exported curves, or of its surface, inside the extraction zone
// (BOX_EXTR), written through the descriptor of the file reserved for
// them (Plot_reserve_file_name); and the same curve text as a bounded
// listing for the data preview. Used by "Data to file..." and by the
// command language's Extract.
#pragma once

#include <string>

class StagedFile;

// Writes the curve file through fd; `path` names it in the messages.
// Curves that are shown but start with an undefined value are left out
// with the message "Unable to extract some plot!!". Returns 1; 0 when a
// write fails (then reported as "Unable to write: <path> (<reason>)").
int Plot_extractonfile(int fd, const char *path);

// Writes the surface file through fd: one "%g %g %g" line per point of the
// window's surface whose X and Y lie in the zone, X and Y taken back from
// 0..1 to the surface's extent; "Surface extracted points: %d" when some
// points fell outside. Returns 1; 0 when the window has no surface points,
// or a write fails (reported as Plot_extractonfile reports it).
int Plot_extractsurfaceonfile(int fd, const char *path);

// The surface file (surface) or the curve file written into `file`, a
// reserved name, which keeps the file when it is complete and still under
// its name (StagedFile::keep). Returns 1; 0 when a write failed or the
// name names another file by now, said as above; a file not kept goes
// with `file`, so no part of it stays under the name.
int Ard_write_extract(StagedFile &file, bool surface);

// Listings longer than this many characters end with kArdListingCut.
inline constexpr size_t ARD_LISTING_SOFT = 31000;
// The listing with its ending never reaches this many bytes (its
// terminating zero included).
inline constexpr size_t ARD_LISTING_BYTES = 32000;
inline constexpr const char kArdListingCut[] = "**** Buffer too big ****\n";

// The text the curve file would hold, for the data preview: the same
// layout and lines, reporting curves left out the same way. Past
// ARD_LISTING_SOFT characters (checked after each table line, and after
// each curve's points in blocks) it ends with kArdListingCut; a line that
// would take it to ARD_LISTING_BYTES is not added and the listing ends
// there, so the text is always cut at a line end.
std::string Ard_extract_listing();
