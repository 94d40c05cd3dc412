// The print pipeline of the print dialog (dispatch by output mode, the
// single-plot file and spooler paths), the exclusive temporary files of
// printing and the runner of the user's spooler and viewer commands.
//
// A user command runs as  /bin/sh -c '<command> "$1"' sh <file>, started by
// posix_spawnp: the file name is an argument of the shell, never part of
// the command text, and the command's exit status is examined.
#include "print/print_pipeline.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/message.h"
#include "base/numscan.h"
#include "base/sysutil.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/windows.h"
#include "model/page_patch.h"
#include "print/hardcopy.h"
#include "print/page_print.h"
#include "print/paper.h"
#include "print/ps_device.h"
#include "project/page_files.h"
#include "project/project_base.h"
#include "read/compress.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Takes the fields of a print request through to a PostScript file, a spooler job or a command
// file. Plot_start_print wraps Plot_start_printDO, which picks a path by PLOT_MODE_PRINT; the
// PostScript paths parse the fields, then render either the page set or the current window. Much
// of the state travels in globals: post_sw gives the print type, PAPER the plot size, and EPS must
// be set before rendering because it decides the file extension.
extern char **environ;

namespace {

// Frees the 64 page annotations: a single plot carries none.
void free_page_patch()
{
    for (PagePatchItem &item : page_patch) {
        std::free(item.text);
        item.text = nullptr;
        item.kind = ARD_FREE;
    }
}

}  // namespace

double Plot_read_plot_size(const std::string &text)
{
    float v = 0;
    // The fallback is expressed in the unit shown, so the conversion below brings it back to
    // centimetres. In inch mode an entry of 6 is stored as 15.24.
    if (!scan_number(text.c_str(), v).ok() || !std::isfinite(v))
        v = INCH ? kDefaultPlotSize / 2.54f : kDefaultPlotSize;
    PAPER.plot_size = INCH ? v * 2.54f : v;
    Set_Plot_size();
    // Read back from PAPER, not from v, because Set_Plot_size may have clamped it.
    return PAPER.plot_size;
}

// ---------------------------------------------------------------------------
// Temporary files and user commands

bool Ardeno_open_tmp(const char *suffix, std::optional<StagedFile> &file)
{
    char pid[16];
    // Padding gives at least five digits: process 42 with suffix "PR" asks for Ardeno00042PR. A
    // longer process id is written in full.
    std::snprintf(pid, sizeof pid, "%05d", static_cast<int>(getpid()));
    const std::string base = std::string(Ard_tmp_dir()) + "/Ardeno" + pid + (suffix ? suffix : "");
    file.reset();
    file.emplace(base, "", StagedFile::Numbered{});
    if (file->made())
        return true;
    // Dropping the failed file may itself change errno, so the cause is kept across the reset for
    // the caller.
    const int err = errno;
    file.reset();
    errno = err;
    return false;
}

int Ard_run_on_temporary(const char *command, const StagedFile &file, bool background)
{
    if (!file.intact())
        return ARD_COMMAND_NOT_RUN;
    return Ard_run_user_command(command, file.name().c_str(), background);
}

std::string Ard_command_not_run_text(const StagedFile &file)
{
    return "Print command not run: " + Ard_visible(file.name()) + ": " + Ard_error_text(ARD_STAGED_TAKEN);
}

int Ard_run_user_command(const char *command, const char *file, bool background)
{
    if (!command)
        return -1;
    std::string script = command;
    // With a blank command the script would be just "$1", and the shell would try to execute the
    // print file itself.
    if (script.find_first_not_of(" \t") == std::string::npos)
        return -1;
    // The argument goes at the very end, so in a pipeline such as "a | b" it is b that receives
    // the file.
    script += " \"$1\"";
    if (background)
        script += " &";
    // The second "sh" fills $0; without it the file name would land there and $1 would be empty.
    const char *argv[] = {"sh", "-c", script.c_str(), "sh", file ? file : "", nullptr};
    // Pushes out buffered output first, so it comes before anything the command prints.
    std::fflush(nullptr);
    pid_t pid = 0;
    // Fails only if the shell cannot be started. A command the shell cannot find shows up later as
    // exit status 127.
    if (posix_spawnp(&pid, "sh", nullptr, nullptr, const_cast<char *const *>(argv), environ) != 0)
        return -1;
    int status = 0;
    pid_t w;
    do {
        // A signal handler can interrupt the wait, which is then repeated. For a background
        // command this collects only the shell, which exits at once.
        w = waitpid(pid, &status, 0);
    } while (w < 0 && errno == EINTR);
    if (w != pid)
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // Signal 9 gives 137, so a killed command never looks like success.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// ---------------------------------------------------------------------------
// Print pipeline

int Plot_print_type()
{
    // The first switch set wins: with 0 and 2 both on, the type is 0.
    for (int i = 0; i < 3; ++i)
        if (post_sw[i])
            return i;
    return 3;
}

std::string Plot_field_file_name(const char *field)
{
    std::string name = field ? field : "";
    // Blanks inside the name go too, so "my plot.ps" becomes "myplot.ps"; tabs stay.
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name.empty() ? "./print" : name;
}

int Plot_read_copies(const std::string &text)
{
    int copies = 1;
    // Values out of range are not clamped: 12 gives 1 copy, not 10.
    if (!scan_number(text.c_str(), copies).ok() || copies < 1 || copies > 10)
        copies = 1;
    return copies;
}

std::string Plot_todiskfile2(int type, int copies, double size, const char *field)
{
    // Tested before the annotations are freed, so a print with nothing to draw leaves them alone.
    if (nothing_to_draw(windownum))
        return {};
    free_page_patch();

    char name[4096];
    Ard_strlcpy(name, Plot_field_file_name(field).c_str());
    // Keeps the requested name apart from the working buffer handed to Plot_test_file_name; the
    // failure message shows this one.
    Ard_strlcpy(Plot_postfile, name);

    const int created = Plot_test_file_name(name, EPS ? ".eps" : ".ps", 2);
    ps_init_limit();
    if (!created) {
        char msg[4200];
        std::snprintf(msg, sizeof msg, "Unable to open: %s", Ard_visible(Plot_postfile).c_str());
        Plot_message(msg);
        return {};
    }
    const std::string written = gra_postcript(windownum, copies, size, name, type, 1, true);
    if (written.empty())
        return {};   // reported, and nothing left under a name
    char msg[4200];
    std::snprintf(msg, sizeof msg, "Current plot on file name: %s", Ard_visible(written).c_str());
    Plot_message(msg);
    return written;
}

void Plot_tospooler2(int type, int copies, double size, const char *command)
{
    if (nothing_to_draw(windownum))
        return;
    free_page_patch();

    // Owns the file until this function returns, so it must outlive the command that reads it.
    std::optional<StagedFile> temporary;
    if (!Ardeno_open_tmp("PR", temporary)) {
        Plot_message("Unable to open temporary file");
        return;
    }
    // Written through the descriptor held on it; removed when done.
    if (gra_postcript(windownum, copies, size, temporary->name().c_str(), type, 1).empty())
        return;   // reported; nothing goes to the printer
    const int status = Ard_run_on_temporary(command, *temporary);
    // Tested before the general failure, since this status is nonzero as well and would lose its
    // explanation.
    if (status == ARD_COMMAND_NOT_RUN)
        Plot_message(Ard_command_not_run_text(*temporary).c_str());
    else if (status != 0)
        Plot_message("Print command failed");
    else
        Plot_message("Current plot on printer");
}

PrintOutcome Plot_todiskfile(const PrintRequest &request)
{
    const int copies = Plot_read_copies(request.copies);
    // Called even when the page set ignores the result, because it also stores the plot size in
    // PAPER.
    const double size = Plot_read_plot_size(request.size);
    const int type = Plot_print_type();
    EPS = 0;
    if (PRINT_FROM_PAGESET)
        return {Plot_todiskfile3(type, copies, request.file.c_str())};
    return {Plot_todiskfile2(type, copies, size, request.file.c_str())};
}

PrintOutcome Plot_toencapsdiskfile(const PrintRequest &request)
{
    const int type = Plot_print_type();
    PrintOutcome out;
    EPS = 1;
    if (PRINT_FROM_PAGESET)
        out.file = Plot_todiskfile3(type, 1, request.file.c_str());
    else
        out.file = Plot_todiskfile2(type, 1, kDefaultPlotSize, request.file.c_str());
    // Plot_tospooler does not set EPS itself, so a 1 left here would carry over into a later
    // spooler print.
    EPS = 0;
    return out;
}

PrintOutcome Plot_tospooler(const PrintRequest &request)
{
    const int copies = Plot_read_copies(request.copies);
    const double size = Plot_read_plot_size(request.size);
    const int type = Plot_print_type();
    if (PRINT_FROM_PAGESET)
        Plot_tospooler3(type, copies, request.spooler.c_str());
    else
        Plot_tospooler2(type, copies, size, request.spooler.c_str());
    // An empty or one-character command does not replace the remembered one. Otherwise it is kept
    // per print type, even if the print failed.
    if (request.spooler.size() > 1) {
        char *remembered[3] = {post_bwstr, post_grstr, post_costr};
        // Type 3, no switch set, has no slot in the array.
        if (type >= 0 && type < 3)
            Ard_strlcpy(remembered[type], request.spooler.c_str(), sizeof post_bwstr);
    }
    return {};
}

PrintOutcome Plot_start_printDO(const PrintRequest &request)
{
    SQUARE = request.square ? 1 : 0;
    const int type = Plot_print_type();
    switch (PLOT_MODE_PRINT) {
    case 0:
    case 1:
    case 2:
        // Counted before the print runs, so failed prints count too; any type other than colour
        // goes under bw.
        ++COMPTA.prints;
        if (type == 2)
            ++COMPTA.color;
        else
            ++COMPTA.bw;
        if (PLOT_MODE_PRINT == 0)
            return Plot_tospooler(request);
        if (PLOT_MODE_PRINT == 1)
            return Plot_todiskfile(request);
        return Plot_toencapsdiskfile(request);
    case 3:
        ++COMPTA.comfiles;
        shell_hooks.print_command_file(request);
        // The mode falls back to the printer, so a command file is written once per choice.
        PLOT_MODE_PRINT = 0;
        return {};
    default:
        return {};
    }
}

PrintOutcome Plot_start_print(const PrintRequest &request)
{
    constexpr int kApplySlot = 15;   // remembered colour of the busy button
    shell_hooks.show_busy_button(request.apply, kApplySlot, 1);
    // Must come before the dispatch, so that this print already uses the custom paper from the
    // dialog.
    read_paper_custom_size();
    PrintOutcome out = Plot_start_printDO(request);
    // The custom paper and the plot size go to the project's paper file
    // whatever the mode did, so that the next load of the project has them.
    if (MainProjName[0])
        save_papercustomfile();
    shell_hooks.show_busy_button(request.apply, kApplySlot, 0);
    return out;
}
