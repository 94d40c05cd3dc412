// The LUT base dialog (Ardeno_lut_base): the list of the files kept in the
// LUT base, the text of the selected one, and Apply, which loads and
// installs it; the palette menu's action Set_newlut; the read dialog's
// "Import a new LUT". The widgets are built in
// dialogs/create_Ardeno_lut_base.cpp; the handlers here also run without
// them.
#pragma once

// init_lutbase, which the server or the programs call too, is in
// app/shell_calls.h.
#include "app/shell_calls.h"

#include <string>
#include <vector>

struct _WidgetRec;

// Widget handles of the dialog in creation order.
struct ArdenoLutBaseContext {
    _WidgetRec *Ardeno_lut_base;   // 0 bulletin board
    _WidgetRec *pushButton226;     // 1 "Close"
    _WidgetRec *scrolledWindow;    // 2
    _WidgetRec *scrolledList6;     // 3 the files of the LUT base
    _WidgetRec *label1;            // 4 "LUT base content"
    _WidgetRec *pushButton147;     // 5 "Apply"
    _WidgetRec *scrolledWindow2;   // 6
    _WidgetRec *scrolledText20;    // 7 the selected file's text
    _WidgetRec *label2;            // 8 "File dump"
};
extern ArdenoLutBaseContext *UxArdeno_lut_baseContext;
_WidgetRec *create_Ardeno_lut_base();

// The entries of the LUT base directory as last listed (at most 512).
extern std::vector<std::string> ldirlut;

// The palette menu: makes the window of the drawing area current, then
// opens the LUT base dialog (n = 0) or installs built-in table n (1 .. 14).
void Set_newlut(_WidgetRec *drawing_area, int n);
// Opens the dialog (first time: list and text settings) and lists the base.
void Set_lutdatabase();
// Lists the LUT base directory into ldirlut and the dialog's list.
void Orb_load_list15();
// Selecting file `name` of the list: its kind is tested; a LUT file is
// shown and selected (not loaded), otherwise its message is shown. The
// kind, or -1.
int Ard_lutbase_select_name(const char *name);
// The list's selection callback.
void Ard_lutbaseselect(_WidgetRec *widget, void *client_data, void *call_data);
// Apply: loads and installs the selected file.
void Ard_lutbase_apply_button();
// Close, and the dialog's destroy handler.
void Ard_lutbaseexit();
void Ardeno_destroylutbase();
// The read dialog's "Import a new LUT": the file of its directory and file
// field is imported into the LUT base; the dialog opens when it held no
// entry.
void Plot_readlutbase();
