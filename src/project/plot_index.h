// The plot index of the current project: the text file "PlotMainList"
// (a header "NbPlotFiles: %4d" and, per used entry, a number line
// "%4d %9d %4d %4d" with number, size, link count and title length, then
// the title), the table in BASE, and the display lines of the plot list.
#pragma once

#include "project/project_base.h"

#include <string>

// The index file's text for a table: used entries only, in table order.
std::string Plot_format_index(const PlotIndexTable &table);
// Skips the index text's header word and reads its entry count into
// *count; returns where the entries begin, or null without a count.
const char *Plot_index_header(const char *text, size_t size, int *count);
// Reads an index text into the (empty) table, entries 0, 1, ... in file
// order. 1, or 0 when the header has no count or an entry is damaged
// (number line without four numbers, title past the end, more than 100
// entries); entries read before a damaged one stay.
int Plot_parse_index(const char *text, size_t size, PlotIndexTable &table);

// Writes table as the index "PlotMainList" of dir (ending in "/") through a
// temporary file. With backup, the old index is first moved onto a
// numbered backup (recovery.h) and moved back when the new one cannot be
// written. false, with "Unable to save <path>: <reason>" in the message
// window (Ard_save_failed_text), when it cannot be written.
bool WriteMainList(const PlotIndexTable &table, const std::string &dir, bool backup = false);
// The current project's directory: base directory + project name.
std::string Plot_project_dir();
// Mode 2: 1 when the current project's index can be written, else 0.
// Other modes: empties the table and reads the current project's index
// into it, then rebuilds the display lines; 0 when the index has no count
// or is damaged, else 1 (a missing index is an empty one).
int PlotGraReadTab(int mode);
// Empties the table, the display lines and every page.
void Plot_resetsavetable();
// Builds the display lines of a table into lines (the old texts freed)
// and gives their count: "%3.3d         (%8d): %s" (number, size, title),
// or "%3.3d lks:%2d  (%8d): %s" with the link count, trailing blanks cut,
// in table order; after 98 lines one more, "TOO MANY SAVED CURVES", ends
// the list and "!!!TOO MANY SAVED CURVES!!!" is reported.
int Plot_index_lines(const PlotIndexTable &table, char *lines[100]);
// Rebuilds the display lines from the table; from 98 plots on the list
// ends with "TOO MANY SAVED CURVES" and the message is given.
void Plot_fillsavefilelist();
