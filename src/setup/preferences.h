// The preferences file ArdenoDefaults of the per-user directory: reading it
// into the global settings and the current window, writing it back ("Save
// defaults"), and the preference snapshot SETTING_PREF that other features
// restore their default settings from.
#pragma once

#include <cstddef>
#include <string>

// The text of dirHome + "/.Ardeno/ArdenoDefaults": the start reads it once
// and applies it at each of its points.
struct PreferencesText {
    bool read = false;   // false: missing, no regular file or too large
    std::string text;
};
// Reads the file within the limit of its kind. A file that is no regular
// file or larger than such a file can be is not read and said in one line
// on standard output (once for the same file in its place).
PreferencesText Plot_read_preferences();
// Applies every line of what was read and refreshes the snapshot: 1; 0,
// and nothing changed, when nothing was read.
int Plot_apply_preferences(const PreferencesText &prefs);
// Reads the file and applies it as the two above do.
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

