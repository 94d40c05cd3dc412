// Request 89, kind 2: the selected window rendered off screen and written
// as a GIF or TIFF file (field 3: 0 GIF, 1 TIFF; any other format writes
// nothing), named and written as the export dialog does; a window never
// drawn is drawn first. Without a display there is nothing to render:
// nothing is written, and the error stream says so. A file whose render or
// write fails is not left behind. An image whose size is not the window's
// less one row of menu bar is said in one line.
//
// A client that puts 1 in field 8 is answered with a frame 89: field 0 1
// when the file was written, else 0, and field 1 what was not written and
// why (empty when written). Older clients send 8 fields and get no answer.
#include "server/requests.h"
#include "server/server.h"

#include "app/shell_calls.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/staged_file.h"
#include "draw/screen.h"
#include "draw/windows.h"
#include "xdevice/screen_redraw.h"

#include <Xm/Xm.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

// The size request 47 last used for each window, 0 0 before any.
int noted_size[12][2];

// The window's size: the one request 47 used, else the shell's.
void window_size(int w, int *width, int *height)
{
    *width = noted_size[w][0];
    *height = noted_size[w][1];
    if (*width > 0)
        return;
    Dimension sw = 0, sh = 0;
    XtVaGetValues(XtParent(mainplotwindow[w].top), XmNwidth, &sw, XmNheight, &sh, nullptr);
    *width = sw;
    *height = sh;
}

// The image is the drawing area, each side at least 150 pixels (as the
// export draws it): the window less its menu bar, 31 pixels in one row.
// One line says the size written when it is not that one: a narrower
// window's bar takes more rows.
void say_other_size(int w, const char *path)
{
    int aw = 0, ah = 0;
    if (w < 0 || w >= 12 || !mainplotwindow[w].top || !xplot_windows[w] || !Ard_drawn_size(xplot_windows[w], &aw, &ah))
        return;
    int width = 0, height = 0;
    window_size(w, &width, &height);
    if (aw == width && ah == height - 31)
        return;
    std::fprintf(stderr,
                 "Ardeno_ob : window %d: image of %dx%d written to %s, not %dx%d (the %dx%d window less a menu bar of "
                 "one row): a narrower window's menu bar takes more rows, and the drawing area is at least 150x150\n",
                 w, aw, ah, Ard_visible(path).c_str(), width, height - 31, width, height);
}

}  // namespace

void Ard_net_answer_output(bool made, const std::string &failure)
{
    int32_t status = made ? 1 : 0;
    init_trame(&param);
    param.command = NET_OUTPUT;
    param.nfield = 2;
    param.field[0] = NetField{NET_INT, 1, &status};
    param.field[1] = NetField{NET_TEXT, static_cast<int32_t>(failure.size() + 1), const_cast<char *>(failure.c_str())};
    send_trame(0, &param);
    init_trame(&param);
}

namespace {

// What stands in the way of the export, or "" once it is written.
std::string export_failure(int w, int format, const char *typed)
{
    const std::string name = Ard_visible(typed);
    if (format != 0 && format != 1)
        return "image format " + std::to_string(format) + " is neither GIF (0) nor TIFF (1); " + name +
               " not written";
    if (!display) {
        const std::string failure = "image export needs a display; " + name + " not written";
        std::fprintf(stderr, "Ardeno_ob : %s\n", failure.c_str());
        return failure;
    }
    std::string failure;
    char path[1024];
    std::optional<StagedFile> file;
    if (nothing_to_draw(w))
        failure = "window " + std::to_string(w) + " holds nothing to export; " + name + " not written";
    else if (!Ard_image_file_name(typed, format, path, sizeof path, file))
        failure = "no file can be made for " + name + "; not written";
    else if (!Ard_export_window_image(*file, format, &failure))
        failure = "image export: " + failure + "; " + Ard_visible(path) + " not written";
    else
        say_other_size(w, path);
    if (!failure.empty())
        std::fprintf(stderr, "Ardeno_ob : %s\n", failure.c_str());
    return failure;
}

}  // namespace

void Ard_net_note_window_size(int window, int width, int height)
{
    if (window >= 0 && window < 12) {
        noted_size[window][0] = width;
        noted_size[window][1] = height;
    }
}

bool Ard_net_image_export(const NetFrame *f)
{
    Main_Logo.on = net_int(f, 1);
    int w = net_int(f, 0);
    anal_window_no(&w);
    char typed[1024];
    net_copy_text(f, 4, typed, sizeof typed);
    const std::string failure = export_failure(w, net_int(f, 3), typed);
    if (net_fields_match(f, "i", 8) && net_int(f, 8) == 1)
        Ard_net_answer_output(failure.empty(), failure);
    return true;
}
