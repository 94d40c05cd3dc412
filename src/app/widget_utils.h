// Small services many dialogs share: the current plot window's drawing-area
// size as one packed number (width x 10000 + height, pixels), widget
// labels, the centimetre/inch conversions of -inch, and the red busy
// colouring of a button while a long action runs.
#pragma once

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
// In inch mode sets the label to text followed by " (in)" (text cut to 146
// characters); otherwise leaves the widget alone.
void Plot_set_label(_WidgetRec *widget, const char *text);
extern __XmStringRec *over_man;

// In inch mode multiplies an entered length by 2.54 in place.
void InchToCm(float *length);
// A stored length in the unit shown: divided by 2.54 in inch mode.
float CmToInch(double length);

// on = 1: remembers the button's background in slot (0..63) unless it is
// already the busy red, and paints it red; on = 0: restores the remembered
// background. Both then dispatch pending X events.
void set_red_button(_WidgetRec *button, int slot, int on);
extern int background_color[64];   // -1: nothing remembered

// The text of a text or text-field widget, and setting it.
std::string Ard_text_of(_WidgetRec *text);
void Ard_set_text(_WidgetRec *text, const std::string &value);
