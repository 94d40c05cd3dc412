// The calls into the shell's windows and dialogs that the server's requests
// and the two programs make beyond opening windows (app/plot_window.h) and
// colours (app/colour_setup.h): each is defined with its window or dialog,
// whose header includes this one.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <optional>
#include <string>

class StagedFile;

struct _WidgetRec;

// ---- Plot windows (plot_widgets.cpp) ------------------------------------
// Maps (on != 0) or unmaps the window's read-out field, when realised.
void Ard_map_readout(int window, int on);

// ---- Pointer tools (mouse_track.cpp, pointer_select.cpp) ---------------
// Lets the user draw into table (size entries) on plot window w: in line
// mode each release of button 3 draws the straight line from where the
// drag started and writes it into the table, the next drag starting from
// its end; in free mode the pointer's path while button 3 is held is
// written as it goes. A press of another button ends it. Nothing happens
// (a bell rings) when the pointer cannot be grabbed, nor on a window
// without a drawing target.
void xplot_gettrack(int w, float *table, int size, _WidgetRec *text, int line_mode);
// Modal box selection on window: result 1 with the corners ordered (low <=
// high, window-relative pixels); 0 with the outputs untouched when the
// pointer cannot be grabbed (a bell rings).
int ob_get_box(Window window, int *y_low, int *y_high, int *x_low, int *x_high, _WidgetRec *text);
// Modal line selection: the press point and the last pointer position,
// unordered; result as ob_get_box.
int ob_get_line(Window window, int *y_start, int *y_end, int *x_start, int *x_end, _WidgetRec *text);

// ---- Dialogs ------------------------------------------------------------
// Axis dialog: panels and sensitivity for the current window (switches a Z
// axis to X without 3-D view).
void Plot_axesettingsensitive();
// Compute-surface dialog: after a client's build, the box used and the
// points counted into the dialog, when it is shown.
void Ard_compute_surface_refresh(const float box[6], int total);
// LUT base dialog, at start-up: the list is empty.
void init_lutbase();
// Read-warning panel: shows what the last read passed over, when wanted.
void Plot_SetWarnPanel();

// ---- Image export (extract_dialog.cpp) ---------------------------------
// Image file name: a trailing ".gif" or ".tif" (any case) cut once, blanks
// removed, "./drawing" for nothing; then the first free name among it and
// its numbered variants with ".gif" (format 0) or ".tif" (format 1) is
// reserved in `file` (Plot_reserve_file_name). Returns 1 with the name in
// `name`; 0 when the typed name is longer than 351 characters or does not
// fit ("Unable to open file!!"), or no name can be made ("Unable to
// write: <name> (<reason>)").
int Ard_image_file_name(const char *typed, int format, char *name, size_t size, std::optional<StagedFile> &file);
// Renders the current window off screen and writes it through `file` (a
// reserved name) as GIF (format 0) or TIFF (format 1), 8-bit with a
// 256-entry palette from the window's own colour table when it shows an
// image or mapped surface, else from COLORMAP, with the login name as
// artist or comment, and keeps it (StagedFile::keep). A window never
// drawn, whose data changed since it was drawn, or that is not on the
// current target is drawn first. Returns 1 when written. Without a
// picture, "Unable to create a pixmap!!"; when the write fails or the
// name names another file by now, "Unable to write: <name> (<reason>)";
// the file is not kept then, and goes with `file`; the message also goes
// to *failure when given. Also the server's image export.
int Ard_export_window_image(StagedFile &file, int format, std::string *failure = nullptr);
