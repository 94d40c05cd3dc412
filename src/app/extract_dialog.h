// Data export from the plot window's "Export data" menu: the export
// dialog (dialog state 13) that writes the window's curve or surface
// points inside a zone as a data file, or the rendered plot as a TIFF or
// GIF image; its "Data preview" listing; the two print-mode entries; and
// "Clear window". The naming, writing and show-and-hide decisions are
// plain functions; the widgets are built in src/dialogs.
#pragma once

#include "app/shell_calls.h"

#include <cstddef>

struct _WidgetRec;

// Dialog state of the export dialog.
inline constexpr int ARD_DLG_EXTRACT = 13;

// Export kind of the open dialog, set by the openers: 1 data file, 3 TIFF
// image, 4 GIF image.
extern int ACTIONEX;
inline constexpr int ARD_EXPORT_DATA = 1;
inline constexpr int ARD_EXPORT_TIFF = 3;
inline constexpr int ARD_EXPORT_GIF = 4;

// ---- Menu handlers (the drawing area of the window whose menu was used) ---
void Plot_showextract(_WidgetRec *drawing_area);    // "Data to file..."
void Plot_showextract3(_WidgetRec *drawing_area);   // "Plot to tiff..."
void Plot_showextract4(_WidgetRec *drawing_area);   // "Plot to gif..."
// The common opener of the two image kinds (ACTIONEX already set).
void Plot_showextractFORMAT(_WidgetRec *drawing_area);
// "Create a (.com) file..." and "Create a (.eps) file...": print mode 3 or
// 2, then the print dialog.
void Plot_showextract2(_WidgetRec *drawing_area);
void Plot_showextracteps(_WidgetRec *drawing_area);
// "Clear window": when that window has something to draw, clears it, its
// record and its fit-curve entries, and redraws it.
void Plot_clearwindow(_WidgetRec *drawing_area);

// ---- Dialog handlers -------------------------------------------------------
// Data kind: 0 curves (Data preview shown), 1 surface (Data preview hidden).
void Plot_dataextra(int flag);
// The zone button: rubber-band selection of BOX_EXTR's zone.
void Plot_extractselectzone();
// Create new file: Plot_extractDO with the button marked busy.
void Plot_extract();
// The Create action on the text of the name field; the name made is put
// back into the field.
void Plot_extractDO();
void Plot_extractexit();
void Plot_destroyextract();
// "Data preview": the curve file's text in the data preview window.
void Plot_datapreview();

// ---- Headless pieces ---------------------------------------------------------
// The Create action for the typed name (null or empty: the remembered
// default) and the current ACTIONEX and data kind. Returns -1 when the
// window holds nothing to export (nothing done), 0 when no file name could
// be made ("Unable to open file!!"), 1 when the file was made (its name is
// then in Plot_extractname or Plot_extracttif), whether or not writing it
// then succeeded.
int Ard_extract_create(const char *typed);
// The image file name and the export of a rendered window are in
// app/shell_calls.h.

// Widget handles of the dialog, in creation order.
struct ArdenoExtractContext {
    _WidgetRec *Ardeno_extract;    // 0 bulletin board
    _WidgetRec *bulletinBoard20;   // 1 framed group
    _WidgetRec *label5;            // 2 "Data file name"
    _WidgetRec *text42;            // 3 the file name
    _WidgetRec *pushButton87;      // 4 zone button
    _WidgetRec *pushButton20;      // 5 Close
    _WidgetRec *pushButton5;       // 6 Create new file
    _WidgetRec *pushButton99;      // 7 Data preview
    _WidgetRec *menu10_p16;        // 8 data-kind pulldown
    _WidgetRec *menu10_p1_b41;     // 9 "Curves data"
    _WidgetRec *menu10_p1_b42;     // 10 "Surface data"
    _WidgetRec *menu53;            // 11 data-kind option menu
};
extern ArdenoExtractContext *UxArdeno_extractContext;

// Builds the dialog and returns its bulletin board (src/dialogs).
_WidgetRec *create_Ardeno_extract();
