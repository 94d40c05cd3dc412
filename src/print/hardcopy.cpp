// Hardcopy of a window record through an entry of the hardcopy device
// table, into a file or a spooler command (see hardcopy.h).
#include "print/hardcopy.h"

#include "base/file.h"
#include "base/message.h"
#include "base/output_stream.h"
#include "base/replace_file.h"
#include "base/staged_file.h"
#include "base/sysutil.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/redraw.h"
#include "draw/windows.h"
#include "print/ps_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Page size in micrometres of a single plot: the longer side of the plot
// area becomes `size` cm, the margins of X_pos are added around it.
int micrometres(float cm)
{
    const double v = static_cast<double>(cm) * 10000.0 + 0.5;
    return v == v ? static_cast<int>(std::clamp(v, 0.0, 2e9)) : 0;
}

void page_size(const LocalWindow &L, double size, int *width_um, int *height_um)
{
    if (PLOT_SETTING) {
        *width_um = micrometres(Paper_pos[2]);
        *height_um = micrometres(Paper_pos[3]);
        return;
    }
    const float W = static_cast<float>(L.dev.area_width);
    const float H = static_cast<float>(L.dev.area_height);
    const float r = W / H;
    const float S = static_cast<float>(size);
    const float X0 = X_pos[0];
    const float A = X0 - X_pos[1] - X_pos[2];
    const float B = X0 - X_pos[3] - X_pos[4];
    float w, h;
    if (SQUARE) {
        w = S * X0 / A;
        h = S * X0 / B;
    } else if (W > H) {
        w = S * X0 / A;
        h = (S / r) * X0 / B;
    } else {
        w = S * r * X0 / A;
        h = S * X0 / B;
    }
    *width_um = micrometres(w);
    *height_um = micrometres(h);
}

// The EPS box of a single plot: the plot area (curves, rasters and contour
// labels stay inside it) and everything drawn around it, measured by
// drawing a copy of the target on the PostScript device's measuring
// device, laid out as the drawing will be.
void bounding_box(const LocalWindow &target, int width_um, int height_um, const char *title_font,
                  double title_size, const char *axis_font, double axis_size)
{
    LocalWindow L = target;
    ps_measure_setup(width_um, height_um, title_font, title_size, axis_font, axis_size, &L.dev);
    const int H = L.dev.area_height;
    LocalWindow area = L;
    plot_area_layout(&area, 1);
    if (area.left >= area.right || area.top >= area.bottom) {
        // Nothing will be drawn; the drawing reports it.
        psLimit_rect(0, 0, L.dev.area_width, H);
        return;
    }
    psLimit_rect(area.left, H - area.bottom, area.right, H - area.top);
    DrawWindowPostMeasure(&L);
}

// The spooler command of a hardcopy: the device's command pattern run by
// the shell as  sh -c '<pattern with "$1" for %s>' sh <name>, so the
// typed printer name is one quoted argument and never command text; the
// document is written on the command's standard input. SIGPIPE is held
// while the command runs, so a command that ends without reading makes
// the writes fail instead of ending the program.
class SpoolCommand {
  public:
    SpoolCommand(const char *pattern, const char *name) : name_(name ? name : "")
    {
        const std::string p = pattern ? pattern : "";
        for (size_t i = 0; i < p.size(); ++i) {
            if (p.compare(i, 2, "%s") == 0) {
                script_ += "\"$1\"";
                shown_ += name_;
                ++i;
            } else {
                script_ += p[i];
                shown_ += p[i];
            }
        }
    }
    ~SpoolCommand() { finish(); }
    SpoolCommand(const SpoolCommand &) = delete;
    SpoolCommand &operator=(const SpoolCommand &) = delete;

    // The command as the user reads it, the name in place of %s.
    const std::string &shown() const { return shown_; }

    // Starts the command; its standard input, or null when it cannot start.
    std::FILE *start()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return nullptr;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        const char *argv[] = {"sh", "-c", script_.c_str(), "sh", name_.c_str(), nullptr};
        std::fflush(nullptr);
        const int spawned =
            posix_spawnp(&pid_, "sh", &actions, nullptr, const_cast<char *const *>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[0]);
        if (spawned != 0) {
            pid_ = -1;
            close(fds[1]);
            return nullptr;
        }
        held_.emplace();
        stream_ = fdopen(fds[1], "w");
        if (!stream_)
            close(fds[1]);
        return stream_;
    }

    // Closes the command's input and waits for it: its exit status (128 +
    // the signal for a command killed by one), or -1 when it never ran.
    int finish()
    {
        if (stream_) {
            std::fclose(stream_);
            stream_ = nullptr;
        }
        int result = -1;
        if (pid_ > 0) {
            int status = 0;
            pid_t w;
            do {
                w = waitpid(pid_, &status, 0);
            } while (w < 0 && errno == EINTR);
            if (w == pid_ && WIFEXITED(status))
                result = WEXITSTATUS(status);
            else if (w == pid_ && WIFSIGNALED(status))
                result = 128 + WTERMSIG(status);
            pid_ = -1;
        }
        held_.reset();
        return result;
    }

  private:
    std::string name_, script_, shown_;
    std::FILE *stream_ = nullptr;
    pid_t pid_ = -1;
    std::optional<HeldPipeSignal> held_;
};

// A PostScript document written whole under a name that nothing has yet
// goes first into a fresh file beside it (a StagedFile), which takes the
// name once the document is complete, by a rename that never replaces a
// file: when something took the name meanwhile, the document takes the
// next free one of its numbered variants. No name is held while the
// document is written, so a run stopped half-way, a write that fails, or
// an interrupt, a termination or a hang-up (which removes the fresh file;
// a kill that cannot be caught leaves it) removes nothing but the fresh
// file, and leaves no part of a document under a name; a fresh file that
// another program replaced by its own is neither published nor removed.
// A document that cannot be staged is not written. A file that exists is
// appended to in place, as the pages of a document are, unless the name
// was chosen as a new one (new_name): the document then takes the next
// free name instead.
class StagedOutput {
  public:
    StagedOutput() = default;
    StagedOutput(const StagedOutput &) = delete;
    StagedOutput &operator=(const StagedOutput &) = delete;

    // Opens the output at path: the fresh file when the document is to be
    // staged, otherwise path itself for appending. Null with errno set when
    // it cannot be opened.
    File open(const char *path, bool whole_postscript, bool new_name)
    {
        // A temporary file of the program's own (a page collected, a
        // document for the spooler) is written through the descriptor held
        // on it: its name may name another file by now.
        const int held = Ard_staged_descriptor(path);
        if (held >= 0) {
            const int fd = fcntl(held, F_DUPFD_CLOEXEC, 0);
            File f(fd >= 0 ? fdopen(fd, "a") : nullptr);
            if (!f && fd >= 0) {
                const int err = errno;
                ::close(fd);
                errno = err;
            }
            return f;
        }
        struct stat st {};
        if (!whole_postscript || (!new_name && (lstat(path, &st) == 0 || errno != ENOENT)))
            return Ard_open_output(path, true);
        staged_.emplace(path);
        if (!staged_->made()) {
            const int err = errno;
            staged_.reset();
            errno = err;
            return File(nullptr);
        }
        path_ = path;
        // The mode a file made by the program gets: 0666 less the mask.
        const mode_t mask = umask(0);
        umask(mask);
        File f(fchmod(staged_->fd(), 0666 & ~mask) == 0 ? fdopen(staged_->fd(), "a") : nullptr);
        if (f) {
            staged_->take_fd();
            return f;
        }
        const int err = errno;
        staged_.reset();
        errno = err;
        return File(nullptr);
    }
    // After the output is closed (closed: without error): the complete
    // document takes its name, the name it took in `path` (size bytes); a
    // failed one is removed (a failure of the document was reported by the
    // device). False when the document is under no name.
    bool finish(bool complete, bool closed, char *path, size_t size)
    {
        if (!staged_)
            return true;
        if (complete && closed && Plot_publish_file(staged_->name().c_str(), staged_->held(), path, size)) {
            staged_->published();
            staged_.reset();
            return true;
        }
        const int err = errno;
        if (complete) {
            const std::string message = Ard_write_failed_text(path_, err) + "\n";
            do_error(message.c_str());
        }
        staged_.reset();
        errno = err;
        return false;
    }

  private:
    std::string path_;
    std::optional<StagedFile> staged_;
};

void set_colours(int colour)
{
    for (int i = 0; i < 16; ++i)
        pixcolor[i] = colour ? pixcolordef[i] : 0;
}

}  // namespace

std::string do_hardcopy(LocalWindow *target, HardcopyInitFn init, const char *spool, const char *file,
                        double size, const char *title_font, double title_size, const char *axis_font,
                        double axis_size, int copies, int colour, bool new_name)
{
    set_colours(colour);
    TYPE_PS = colour;

    // The name is used as it stands: a "~" was expanded where it was chosen.
    char path[4096];
    File out;
    StagedOutput staged;
    std::unique_ptr<SpoolCommand> command;
    std::FILE *stream = nullptr;
    if (spool) {
        command = std::make_unique<SpoolCommand>(spool, file);
        stream = command->start();
        if (!stream) {
            const std::string message = "Unable to issue command:\n  " + command->shown() + "\n";
            command->finish();
            do_error(message.c_str());
            if (!colour)
                set_colours(1);
            return {};
        }
        Ard_strlcpy(path, command->shown().c_str(), sizeof path);
    } else {
        if (Ard_strlcpy(path, file ? file : "", sizeof path) < sizeof path)
            out = staged.open(path, !PLOT_SETTING && init == psInit, new_name);
        if (!out) {
            const std::string message =
                "Unable to open file `" + Ard_visible(path) + "': " + Ard_error_text(errno) + "\n";
            do_error(message.c_str());
            if (!colour)
                set_colours(1);
            return {};
        }
        stream = out.get();
    }

    LocalWindow copy = *target;
    int width_um = 0, height_um = 0;
    page_size(copy, size, &width_um, &height_um);
    // The screen's drawing state comes back after the print.
    const float screen_magnify_x = my_magnify_x, screen_magnify_y = my_magnify_y;
    const int screen_hardcopy = HARDCOPY;
    my_magnify_x = my_magnify_y = 1.0f;
    // A single plot, and each cell of an EPS page, is measured first: a
    // single plot's header writes its box, an EPS page's closing pass the
    // box of its cells (psLimit_pagecell below, once the header is written).
    const bool measured = !PLOT_SETTING || (EPS && !PLOT_SETTING_CLOSE);
    if (measured) {
        HARDCOPY_PASS = 1;
        bounding_box(copy, width_um, height_um, title_font, title_size, axis_font, axis_size);
        HARDCOPY_PASS = 0;
    }
    char error[512] = "";

    ps_set_output_name(path);
    if (init(stream, width_um, height_um, title_font, title_size, axis_font, axis_size,
             &copy.dev, error, GRWIN->smooth_line)) {
        if (PLOT_SETTING_CLOSE) {
            if (copy.dev.end)
                copy.dev.end(copy.dev.user, copies);
        } else {
            if (PLOT_SETTING && measured)
                psLimit_pagecell();
            // Right after its measuring drawing: nothing has changed since.
            HARDCOPY_PASS = measured ? 2 : 0;
            DrawWindowPost(&copy);
            HARDCOPY_PASS = 0;
            ps_grestore();
            if (!PLOT_SETTING && copy.dev.end)
                copy.dev.end(copy.dev.user, copies);
        }
    }
    // The device keeps no stream beyond the file's life.
    ps_out_attach(nullptr);
    std::string written;
    if (out) {
        const bool closed = close_file(out);
        const int close_error = errno;
        const bool named = staged.finish(ps_document_error() == 0, closed, path, sizeof path);
        if (ps_document_error() == 0 && (!closed || !named))
            ps_set_document_error(closed ? errno : close_error);
        if (ps_document_error() == 0)
            written = path;
    }
    if (command) {
        // The spooler's verdict: a command that failed is reported.
        const int status = command->finish();
        if (status != 0) {
            const std::string message = "The print command failed (exit status " + std::to_string(status) +
                                        "):\n  " + Ard_visible(path) + "\n";
            do_error(message.c_str());
        }
    }
    my_magnify_x = screen_magnify_x;
    my_magnify_y = screen_magnify_y;
    HARDCOPY = screen_hardcopy;
    if (!colour)
        set_colours(1);
    return written;
}

std::string gra_postcript(int window, int copies, double size, const char *file, int colour,
                          int use_window_target, bool new_name)
{
    if (window < 0 || window >= ARD_MAXWIN)
        return {};
    Ard_set_current_window(window);
    if (use_window_target) {
        LocalWindow *own = Ard_window_target(window);
        if (!own)
            return {};
        gra_win_info = own;
    }
    switch_axis();
    const HardcopyDevice &dev = hard_devices[HARD_PS];
    return do_hardcopy(gra_win_info, dev.init, nullptr, file, size, dev.title_font, dev.title_size, dev.axis_font,
                dev.axis_size, copies, colour, new_name);
}
