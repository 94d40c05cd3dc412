// What the engine asks of a plot window's widgets (draw/screen.h:
// mainplotwindow), answered with Xt and Motif calls; the engine reaches
// these through shell_hooks. Window numbers outside 1..11, or with no
// widget, change nothing.
#pragma once

// Ard_map_readout, which the server or the programs call too, is in
// app/shell_calls.h.
#include "app/shell_calls.h"

#include <string>

// What a label overlay of a plot window's drawing area shows while it
// holds nothing (the file label before a read and after Clear window): a
// row of full stops.
std::string Ard_empty_overlay_text();
// Shows the window's file label empty again.
void Ard_clear_file_label(int window);
// Shows in the window's file label the name of the file at path: its part
// after the last "/".
void Ard_name_file_label(int window, const char *path);
// Shows the text in the window's coordinate read-out field.
void Ard_show_readout(int window, const char *text);
// Maps (on != 0) or unmaps the window's two drawn buttons, when realised.
void Ard_map_controls(int window, int on);
// Unmaps and maps again the label and the drawn buttons lying on the
// window's drawing area (those realised), so that they stay above the
// picture copied onto it.
void Ard_raise_window_children(int window);
// The background pixel of the window's drawing area; false when the window
// has none.
bool Ard_window_background(int window, unsigned long *pixel);
// Gives the shell of the window (the parent of its main window) the size
// width x height, without border.
void Ard_resize_window_shell(int window, int width, int height);
// The X window an expose callback of a drawing area is about: the event's
// when the call data (a Motif drawing-area callback record) has one, else
// the area's own window once realised, else 0.
unsigned long Ard_exposed_window(struct _WidgetRec *drawing_area, const void *call_data);
