// Project recovery: compares a project's plot index with the plot files
// that are there ("PlotFile000" to "PlotFile998"), and rebuilds the index
// from them, keeping the old index as "PlotMainList01" ... "PlotMainList99".
#pragma once

#include "project/project_base.h"

#include <string>

// Normalises a project name in place: blanks removed, trailing "/" cut, a
// leading ".Ardeno/" dropped (names longer than 10), ".PRJ" made ".prj" or
// ".prj" appended, "/" added. 0 for an empty name or one of fewer than 3
// characters, 1 otherwise.
int test_prj(std::string &name);

// Reads the index "PlotMainList" of dir (ending in "/") into table (whose
// titles it frees first), and its "NbPlotFiles:" count into stored (-1
// when there is none). 1 when read, 0 when the index is missing, not
// writable, or has no count or a negative one.
int ReadMainList(const std::string &dir, PlotIndexTable &table, int &stored);

// Moves dir's index onto the first backup name "PlotMainListNN" (01 to 99)
// that can be created; onto 99 when all exist. Gives the backup's path, ""
// when no backup name could be made or there is no index to move (the
// name made for it is then removed: no empty backup is left).
std::string save_PlotMainList(const std::string &dir);

// 1 when the plot file can be opened read-only and its first 4 bytes read.
int AnalPlotFile(const std::string &path);

// The silent check of project (relative to base_dir, ending in "/"):
// 0 unusable name, no project directory or no plot file; 1 the index
// matches the plot files; 2 an index was read but differs; 3 no readable
// index while plot files exist. At most 100 plot files enter the
// comparison; more always differ from any index.
int Test_save_base(const char *base_dir, const char *project);

// Walks the plot file at path to its title: 1 with its byte size, curve
// count and title, 0 when it cannot be read or is damaged before the title.
int ReadPlotFile(const std::string &path, int &size, std::string &title, int &curves);

// The check with its report, and with apply the rebuild: the index is made
// anew from the plot files that can be walked, in ascending number, each
// with its size and title; an entry keeping its position keeps its link
// count. The old index is kept as a numbered backup. 1 with the report
// set, 0 for an unusable name or a missing project directory ("NOT
// DIRECTORY " on standard output).
int Ardeno_recover_desc(const char *base_dir, const char *project, std::string &report, int apply);
