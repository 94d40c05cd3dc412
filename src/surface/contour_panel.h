// The contour dialog's fields held as text, and what its buttons do with
// them: Apply merges the level text into the current set and traces,
// restyles or removes level curves so that the window shows exactly the
// listed levels; "Add isolines" appends evenly spaced levels to the text;
// the selection restyle; the default list of a set without levels; the
// style codes of the four option menus; the label panel; the set arrows and
// "Delete set". The dialog (when built) copies its widgets into
// contour_panel before an action and shows the record after it.
#pragma once

#include <string>

struct ContourPanel {
    std::string levels;           // "Isoline values", any length
    std::string zmin, zmax;       // "Add isolines" fields
    std::string intervals, zstep;
    std::string ideal_distance, size, format;   // label panel
    std::string set_counter;      // "Set no: 1 of 2" / "Empty sets   "
    std::string selection;        // selected part of the level text
    bool show_labels = false;     // "Show labels" toggle
    bool white_background = false;
    bool set_panel_mapped = true; // set counter, arrows and "Delete set"
};

extern ContourPanel contour_panel;

// 1 while an Apply runs: a second Apply, "Delete set", the set arrows and
// the smoothing menu are refused meanwhile (they would free or replace the
// arrays being traced).
extern int Plot_contourapply_run;

// 1 when the text is absent or made only of bytes that are at most 32 as
// signed characters.
int AllBlanks(const char *text);

void Plot_contourapply();
void fill_text11();
void Plot_contourapplyloop();
void Plot_contourapplyselection();
void Plot_labelcolor(int n);

// The four style option menus: code - 1 (colour, line, mark) or the flag
// itself (label) becomes the current set's default.
void Plot_colorcontour(int code);
void Plot_typecontour(int code);
void Plot_symbcontour(int code);
void contour_draw_labelone(int flag);
// The stored value an item of each menu stands for, in menu order, and the
// item index showing a stored value (-1: no item stores it).
int Ard_contour_menu_item(int menu, int stored);
// Set_colorflag … Set_labflag: the item each option menu shows; a value no
// item stores leaves the menu as it is.
extern int contour_menu_shown[4];
void Set_colorflag(int value);
void Set_lineflag(int value);
void Set_markflag(int value);
void Set_labflag(int value);

void contour_smooth(int on);
int get_contour_smooth();
void contour_draw_labels();
void contour_draw_labelsbackgr();
void Plot_contourclearlast();
void Plot_contnextset();
void Plot_contdelset();

// The overlay menu of the surface-geometry dialog: kind 1 shows the current
// set's surface, 0, 2 and 3 add its region outline, dots or triangles as a
// curve, 5 switches the surface off, 7, 8 and 9 remove the region, dots or
// triangles overlay (its curve only while it still is that overlay's);
// then the window's overlay words go to the engine.
void Plot_Plotaddings(int kind);
// Shows the current set's surface as the window's image with the set's
// extent as the window's limits (the 3-D view dialog, on a window without
// a surface); nothing without a current set in use.
void Plot_addjustsurface();

// The dialog's "Close": pops it down when it is shown. Also called when the
// surface-geometry dialog closes and by the client's surface requests.
void Plot_contourexit();
// Opens the surface-geometry and contour dialogs on a new surface and
// writes the default level list (the surface reads and builders).
void Ard_open_contour_dialogs();
// After a saved plot with a surface was restored into the current window:
// when the contour dialog is shown, the surface-geometry and contour
// dialogs open again on the current set with its levels in the level
// text; otherwise the set's overview image is rebuilt unseen. Either way
// the surface counts as handed to the window (SEND_DONE). Nothing without
// a current set.
void Rebuild_isocontfromSave();
// 1 (after telling the user) while a contour Apply traces: a read or build
// into a set must not start then, it would free the arrays being traced.
int Ard_contour_apply_busy();
