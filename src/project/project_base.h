// The project base: the per-user base directory, the project of each
// window number, the list of projects and the current project's plot index.
//
// A project is a directory of the base directory whose normalised name
// (no blanks, ending in ".prj/") is what every record stores; files of
// the current project are base directory + MainProjName + file name.
#pragma once

#include <cstdint>

// The plot index of a project: 100 entries in four parallel arrays; a null
// title marks a free entry; used entries stand at the front.
struct PlotIndexTable {
    int32_t size[100];     // plot-file byte size
    int16_t links[100];    // link count
    int16_t number[100];   // plot-file number
    char *title[100];      // malloc'd
};

struct ProjectBase {
    int32_t selected;            // selected plot-list entry, -1 none
    int32_t display_lines;
    char base_dir[340];          // "$HOME/.Ardeno/", ending in "/"
    char window_project[12][64];
    char *projects[512];         // malloc'd ".Ardeno/<name>", null ends the list
    PlotIndexTable index;
    char *lines[100];            // malloc'd display lines
};

extern ProjectBase BASE;
extern char MainProjName[64];
// Why the project dialog is open: 0 from a window (or closed), 1 at start-up
// without a usable last project, 2 from the page-setting dialog.
extern int MYLASTPROJECT;

// Start-up reset of the project base, the plot index and the pages.
void init_data_base();
// Load_base_set_PRJ, then the current project's index (PlotGraReadTab(1)),
// whose result it gives.
int Load_base_set();
// Rebuilds the project list from the base directory: its ".prj"
// directories, sorted, as ".Ardeno/<name>/" (at most 510).
void Load_base_set_PRJ();

// Normalises a typed project name into out (64 bytes): blanks removed,
// trailing slashes cut, ".PRJ" made ".prj" or ".prj" appended, one "/"
// added. Gives 1 for a name, 0 for one of fewer than 3 characters (ignored
// silently), -1 for one that cannot be a directory name of the base
// directory (a "/" inside, or longer than 63 characters).
int Plot_normalise_project_name(const char *typed, char *out);
// Creates the project when missing and makes it the current window's
// project and the current project (all twelve windows' in start-up mode);
// reads its index; writes .MyLastProject; in start-up mode opens the first
// free window. The dialog (app/project_dialog.h) shows the outcome.
// Gives 1 when the project was selected, 0 otherwise ("Unable to create
// the project directory" when it cannot be made).
int Plot_drawrefrselectSEL(const char *name);
// Browse selection of the project list: the item's text after its first
// "/" (".Ardeno/"), selected as above.
int Plot_select_listed_project(const char *item);
