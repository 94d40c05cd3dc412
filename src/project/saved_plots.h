// Saving, restoring, replacing and deleting the saved plots of the current
// project: each change writes the plot files and rewrites the index.
// These run without a display; the save and restore dialog calls them.
// A file that cannot be written is named, with the reason, in the message
// window, and the list then shows what the index on disk holds: a plot
// whose index entry could not be written is not listed (its files go), a
// deletion that could not be written keeps the plot and its files.
#pragma once

#include <cstddef>

// Saves the current window as a new plot (number: one more than the
// highest used, entries 0..98). With a name buffer (a page cell) the entry
// gets link count 1 and the buffer the plot's name relative to the base
// directory ("" when nothing was saved). An empty window does nothing.
// Gives the new entry, or -1 when nothing was saved.
int Plot_savedraw2(char *name, size_t size);
// Restores index entry `entry` into the current window under the read
// mode, preparing a non-empty window first (a new set clears it, a
// replacement drops its curves). 1, or 0 with "UNLOADABLE SAVED PLOT";
// an entry outside the list does nothing and gives 0.
int Plot_drawsaveselectDO(int entry);
// Overwrites entry `entry` with the current window, keeping its number and
// links. 1 when the plot and the index were written; an empty window or an entry outside the list does
// nothing and gives 0.
int Plot_replacedrawDO(int entry);
// Deletes entry `entry` with its three files and rewrites the index; an
// entry outside the list does nothing.
void Plot_deletesaved(int entry);
// Deletes every listed plot with its files.
void Plot_readdeletealldoit();
