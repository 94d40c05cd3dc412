// Writes a window's axes, circular diagram, annotations and legend as
// command lines, appended to the text of the command file being written.
#include "command/command_writer_axes.h"

void write_axis_commands(std::string &out, int w)
{
    (void)out;
    (void)w;
}

void write_polar_commands(std::string &out, int w)
{
    (void)out;
    (void)w;
}

void write_annotation_commands(std::string &out, int w)
{
    (void)out;
    (void)w;
}

void write_legend_commands(std::string &out, int w)
{
    (void)out;
    (void)w;
}
