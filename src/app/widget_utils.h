// Small services many dialogs share: the current plot window's drawing-area
// size as one packed number (width x 10000 + height, pixels), widget
// labels, the centimetre/inch conversions of -inch, and the red busy
// colouring of a button while a long action runs.
#pragma once

#include "base/units.h"

#include <string>

struct _WidgetRec;
union __XmStringRec;   // Motif's XmString is `union __XmStringRec *`

// Stores width x 10000 + height of the current window's drawing area, or 0
// when the current number has no plot window.
void get_windowWH(int *packed);
// Resizes the current plot window so that its drawing area becomes
// packed / 10000 by packed % 10000 (the shell keeps its margins around the
// area). Nothing while a read mode is on, without a plot window, or
// unless 30 <= width <= 2000 and height >= 30. The shell is clamped to the
// screen.
void set_windowWH(int packed);

// Sets a widget's label to text; the compound string is kept in over_man
// (freed at the next call).
void Set_label(_WidgetRec *widget, const char *text);
// Maps (on) or unmaps a realized widget's X window; the widget stays
// managed. Null or unrealized widgets are left alone.
void Ard_map_window(_WidgetRec *widget, bool on);
// In inch mode sets the label to text followed by " (in)" (text cut to 146
// characters); otherwise leaves the widget alone.
void Plot_set_label(_WidgetRec *widget, const char *text);
extern __XmStringRec *over_man;

// The label strings the dialogs share, made by Plot_init_labels and each
// replaced (the old one freed) when its dialog shows a new text: curve
// lines (over_log is the axis dialog's label-step caption), cell and
// counter lines (over_label52 the annotation dialog's counter). The
// formula and message dialogs keep their own texts.
extern __XmStringRec *over_log, *over_label27, *over_label124;
extern __XmStringRec *over_label90, *over_label52, *over_label53, *over_label54, *over_label55,
    *over_label122;
// Makes graphG2 when it does not exist yet, then each shared string anew
// from its first text. Needs the display.
void Plot_init_labels();
// Replaces *label by a string of text (the old one freed).
void Ard_replace_label(__XmStringRec **label, const char *text);


// on = 1: remembers the button's background in slot (0..63) unless it is
// already the busy red, and paints it red; on = 0: restores the remembered
// background. Both then dispatch pending X events.
void set_red_button(_WidgetRec *button, int slot, int on);
extern int background_color[64];   // -1: nothing remembered

// The text of a text or text-field widget ("" for no widget), and setting it.
std::string Ard_text_of(_WidgetRec *text);
void Ard_set_text(_WidgetRec *text, const std::string &value);
// The text of the item a list callback reports ("" when none).
std::string Ard_list_item_text(void *list_callback_data);
