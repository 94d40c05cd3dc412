// Writing the animation frames of the current window (see animation_frames.h).
#include "print/animation_frames.h"

#include "base/hooks.h"
#include "base/message.h"
#include "base/numscan.h"
#include "base/staged_file.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "draw/windows.h"
#include "image/gif_file.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Exports the shown curves of the current window as numbered GIF files. Ard_write_frames hides the
// curves in the shared GRAPH record, then shows them one at a time at point step 1. For each, the
// renderer fills a FramePicture from the window as it then stands, and the picture goes through a
// staged file to its final name. The record is put back afterwards, also when a frame fails.
std::string Ard_frame_prefix(const std::string &field)
{
    std::string prefix = field.substr(0, 63);
    // Without this check the unsigned size() - 4 would wrap on a shorter name. "Run.GIF" becomes
    // "Run"; ".gif" alone becomes empty.
    if (prefix.size() >= 4) {
        std::string tail = prefix.substr(prefix.size() - 4);
        for (char &c : tail)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ".gif")
            prefix.resize(prefix.size() - 4);
    }
    return prefix;
}

bool Ard_render_frame(FramePicture *out, std::string *error)
{
    unsigned char *picture = nullptr;
    int width = 0, height = 0;
    // The picture pointer stays in a local until success, so after a failure out->picture is
    // unchanged and the caller can free it.
    const int made = shell_hooks.window_picture(&picture, &width, &height, out->red, out->green, out->blue);
    if (made == 1) {
        *error = "Unable to create a pixmap!!";
        return false;
    }
    if (made != 0 || !picture) {
        *error = "Unable to convert the picture";
        return false;
    }
    out->picture = picture;
    out->width = width;
    out->height = height;
    return true;
}

namespace {

std::string frame_name(const std::string &prefix, int k)
{
    char number[16];
    // Pads to three digits but does not cut: 7 gives "007", 1000 gives "1000".
    std::snprintf(number, sizeof number, "%3.3d", k);
    return prefix + number + ".gif";
}

}  // namespace

FrameExport Ard_write_frames(const std::string &prefix, FrameRenderer render)
{
    FrameExport result;
    const int w = windownum;
    struct Kept {
        int slot, step;
    };
    std::vector<Kept> kept;
    const char *login = GETLOGIN();
    const mode_t mask = umask(0);   // a frame has the mode of a file made as usual
    umask(mask);
    if (Ard_valid_window(w)) {
        GraphWindow &g = GRAPH[w];
        // Every curve must be hidden before the first rendering, or early frames would also show
        // later curves.
        for (int c = 0; c < ARD_MAXCURVES; ++c)
            if (is_a_curve(c, w)) {
                kept.push_back({c, g.point_step[c]});
                g.shown[c] = 0;
                g.point_step[c] = 1;
            }
        for (const Kept &k : kept) {
            g.shown[k.slot] = 1;
            FramePicture frame;
            std::string error;
            const bool rendered = render(&frame, &error);
            g.shown[k.slot] = 0;
            if (!rendered) {
                std::free(frame.picture);
                result.message = error + "\n";
                break;
            }
            // The frame is written to a fresh file that then replaces
            // whatever has the frame's name (an older frame): nothing is
            // ever opened by that name, so a link or a FIFO another
            // program puts there is replaced, not written through.
            const std::string name = frame_name(prefix, result.written);
            StagedFile file(name);
            int err = 0;
            // With a mask of 022 the mode is 0644. The picture is freed here because gifwrite_fd,
            // which otherwise takes it over, is not reached.
            if (!file.made() || fchmod(file.fd(), 0666 & ~mask) != 0) {
                err = errno;
                std::free(frame.picture);
            } else {
                err = gifwrite_fd(file.fd(), frame.red, frame.green, frame.blue, frame.width, frame.height,
                                  frame.picture, login ? login : "");
            }
            if (err == 0 && !(file.close() && file.publish(name, true)))
                err = errno;
            if (err != 0) {
                result.message =
                    "Unable to write the frame " + Ard_visible(name) + " (" + Ard_error_text(err) + ")\n";
                break;
            }
            // Counted only once published, so the count is also the next frame's number and the
            // numbering has no gaps.
            ++result.written;
        }
        for (const Kept &k : kept) {
            g.shown[k.slot] = 1;
            g.point_step[k.slot] = k.step;
        }
    }
    // Appended after any error text; three frames are reported as 000 to 002.
    if (result.written > 0)
        result.message += "Frames on disk from: " + frame_name(prefix, 0) + " to " +
                          frame_name(prefix, result.written - 1);
    else
        result.message += "No frame written";
    return result;
}

int Ard_plotting_step(const std::string &field)
{
    // Starting below 1 makes a field that yields no number fall back to 1, as "0" does.
    int step = -1;
    scan_number(field.c_str(), step);
    return step < 1 ? 1 : step;
}
