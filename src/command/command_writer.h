// The command-file writer: the current plot window, or the current page of
// cells, written as a command file that rebuilds it when it is run.
//
// The data reads recorded for the window go out as live lines; what the
// writer cannot know (where the output goes) and the options left at their
// defaults go out commented, or with their alternatives in brackets, which
// the line reader drops. A line whose text the decoders would not give back
// as written is commented out too, so that a replay never cuts a text or
// runs its rest as commands.
//
// Each part is appended to a text that grows; Plot_toshell writes the whole
// text to the file at the end and reports a failed write.
#pragma once

#include <string>

struct PrintRequest;

// The print dialog's command-file mode: writes "./Ardeno.com" (or the
// first free "./ArdenoNN.com") in the start-up directory, with the page of
// cells when "Use page setting" is on, else the current window. Reports
// "<start-up directory>Ardeno.com is created", or why no file was written.
void Plot_toshell(const PrintRequest &request);

// The cells of the current page, each loaded into window 0 and written
// with its DrawCell line, then the page's annotations (page_patch).
// `type` is the print type index 0..2. The current window, its plot and
// its read commands are left as they were.
void Plot_toshell3(std::string &out, int type);

// The commands of the current window.
void Plot_toshellcell(std::string &out);

// The page annotations held in page_patch.
void Plot_toshellpage(std::string &out);

// 1 for the curve types written with their styles as data curves (plain
// curves and arrow fields), else 0.
int is_classicplot(int type);

// The command words a read-command text may hold as live lines; any other
// logical line of such a text is written commented out.
bool is_recorded_read_command(const char *line);
