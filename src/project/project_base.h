// The project base: the per-user base directory, the project of each
// window number, the list of projects and the current project's plot index.
#pragma once

#include <cstdint>

// The plot index of a project: 100 entries in four parallel arrays; a null
// title marks a free entry.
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
    char *projects[512];         // malloc'd, null ends the list
    PlotIndexTable index;
    char *lines[100];            // malloc'd display lines
};

extern ProjectBase BASE;
extern char MainProjName[64];

// Lists the project directories of the per-user directory and reads the
// current project's plot index, page settings and page annotations.
// Stand-in until the projects are built: reads nothing.
void Load_base_set();
// Opens the project dialog in new-project mode (mode 0 at start-up).
// Stand-in until the projects are built: no dialog is shown, so start-up
// goes on without a project.
void Plot_drawbase2(int mode);
