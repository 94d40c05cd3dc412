// The "Drawing_area" entries that act on the drawn plot with the pointer:
// "Zoom" (and the red button), "Clear area", "Show values" and "Extract
// values..." with its dialog (dialog state 14), which asks for the file
// the picked values go to. The pointer work itself is the engine's
// (xdevice/pointer_tools.h); the file naming is a plain function.
#pragma once

#include <cstddef>
#include <optional>

class StagedFile;

struct _WidgetRec;

// Dialog state of the value-extraction dialog.
inline constexpr int ARD_DLG_EXTRACT_VALUES = 14;

// "Zoom" and the red button: on a window with a curve or an image, the
// rubber-band zoom; then the axis dialog's limit fields are refreshed.
void Plot_zoom(_WidgetRec *drawing_area);
// "Clear area": on a window with curves, removes the points of a dragged
// box and redraws (unless NODISPLAY).
void Plot_clearzone(_WidgetRec *drawing_area);
// "Show values": the data coordinates under the pointer until button 1 or 3.
void Plot_value(_WidgetRec *drawing_area);
// "Extract values...": on a window with curves, shows the dialog with the
// remembered name (Plot_values).
void Plot_valuextract1(_WidgetRec *drawing_area);
// Apply: makes the value file, then the picking runs; "Unable to open
// file!!" when no name can be made. The dialog is hidden afterwards.
void Plot_valuextract2();
// Close and the destroy handler.
void Plot_extractvaluexit();
void Plot_destroyextractval();

// The value file for the name typed in the field: blanks removed, empty
// gives "./values"; a name that fits Plot_values (31 characters) is
// remembered there; then ".data" is added and the first free name among
// it and its numbered variants 01..99 is reserved in `file`
// (Plot_reserve_file_name). Returns 1 with that name in `name` (size
// bytes); 0 when none can be created.
int Ard_value_file(const char *typed, char *name, size_t size, std::optional<StagedFile> &file);

// Widget handles of the dialog, in creation order.
struct ArdenoExtractValuesContext {
    _WidgetRec *Ardeno_extract_values;   // 0 bulletin board
    _WidgetRec *bulletinBoard21;         // 1 framed group
    _WidgetRec *label75;                 // 2 "Data file name"
    _WidgetRec *text53;                  // 3 the file name
    _WidgetRec *pushButton55;            // 4 Apply
    _WidgetRec *pushButton56;            // 5 Close
    _WidgetRec *label74;                 // 6 instruction line
};
extern ArdenoExtractValuesContext *UxArdeno_extract_valuesContext;

// Builds the dialog and returns its bulletin board (src/dialogs).
_WidgetRec *create_Ardeno_extract_values();
