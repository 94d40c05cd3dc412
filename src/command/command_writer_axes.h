// The last sections of a window's written commands: its axes, its circular
// diagram, its annotations and its legend, each as command lines that the
// command language reads back into the same window record.
#pragma once

#include <string>

// Sections 8 to 11 of a window's commands, appended to out.
void write_axis_commands(std::string &out, int w);
void write_polar_commands(std::string &out, int w);
void write_annotation_commands(std::string &out, int w);
void write_legend_commands(std::string &out, int w);
