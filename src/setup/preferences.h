// The preferences file ArdenoDefaults of the per-user directory: reading it
// into the global settings and the current window, writing it back ("Save
// defaults"), and the preference snapshot SETTING_PREF that other features
// restore their default settings from.
#pragma once

#include <cstddef>

// Reads dirHome + "/.Ardeno/ArdenoDefaults" and applies every line; when the
// file existed, refreshes the snapshot. 0 when the file cannot be opened.
int Plot_Get_Options();

// Parses and applies one line of the preferences file.
void Plot_get_scan_line(const char *line);

// Copies the current window's preference fields into SETTING_PREF (the first
// four fields stay).
void init_SETTING_PREF();

// "Save defaults": writes the file, reports a failure in the message window,
// then refreshes the snapshot.
void Plot_Get_file_write();

// Writes the file from the current values (a temporary file renamed over the
// old one). 0 when it cannot be written; errno tells why.
int Plot_Get_file_write2();

// Line utilities of the preferences and settings dialogs.
// 0 for a null or empty text or one starting with '#'; otherwise stores the
// position of the first character that is not a space (tabs count as text)
// and returns 1, or returns 0 when the text is all spaces.
int Plot_no_blk(int *pos, const char *text);
// Copies the text without its leading spaces, cut to the destination size.
void Plot_dec_string(const char *text, char *dest, size_t size);
template <size_t N> void Plot_dec_string(const char *text, char (&dest)[N])
{
    Plot_dec_string(text, dest, N);
}
// One integer read like "%d" in the "C" locale; 1 when read, else 0 is stored
// and 0 returned.
int Plot_dec_1_data(const char *text, int *dest);
// One finite float read like "%g" in the "C" locale; 1 when read, else 0 is
// stored and 0 returned.
int Plot_dec_2_data(const char *text, float *dest);
// Removes every double quote in place.
void Plot_flitG(char *text);

