// The label lists of a window's two colour scales (ColourScaleLabels):
// parsing a value and label list into a list record, and the resets.
#pragma once

struct ColourScaleLabels;

// Parses text (modified in place) into the list record: the three
// 256-entry arrays are made on first use; entries beyond 256 are ignored
// and texts of replaced entries are freed. Returns the count stored.
int Plot_annalzlvalues(ColourScaleLabels *labels, char *text);

// Resets the bar's (clear_color_lab) or the boxed scale's
// (clear_colorbox_lab) label list of window w: arrays, texts and format
// freed, fields back to their start values. A list that holds no arrays
// is left as it is. The scale's placement is not touched.
void clear_colorbox_lab(int window);
// clear_color_lab is declared in surface/surface_view.h.

// Replaces the list's format by a copy of format (64-byte owned buffer,
// cut to 63 characters).
void Ard_scale_set_format(ColourScaleLabels *labels, const char *format);

// Replaces the list's format by the whole of format: the owned buffer is
// at least 64 bytes and grows for a longer text, which then stays as typed
// but is never used for drawing.
void Ard_scale_keep_format(ColourScaleLabels *labels, const char *format);
