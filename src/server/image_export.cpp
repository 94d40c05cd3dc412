// Request 89, kind 2: the selected window rendered off screen and written
// as a GIF or TIFF file (field 3: 0 GIF, 1 TIFF; any other format writes
// nothing), named and written as the export dialog does. Without a display
// there is nothing to render: nothing is written, and the error stream says
// so. A file whose render or write fails is not left behind. An image
// whose size is not the window's less one row of menu bar is said in one
// line.
#include "server/requests.h"

#include "app/shell_calls.h"
#include "base/globals.h"
#include "base/message.h"
#include "draw/screen.h"
#include "draw/windows.h"
#include "xdevice/screen_redraw.h"

#include <Xm/Xm.h>

#include <cstdio>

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
    const int format = net_int(f, 3);
    char typed[1024];
    net_copy_text(f, 4, typed, sizeof typed);
    if (format != 0 && format != 1)
        return true;
    if (!display) {
        std::fprintf(stderr, "Ardeno_ob : image export needs a display; %s not written\n", Ard_visible(typed).c_str());
        return true;
    }
    char path[1024];
    if (Ard_image_file_name(typed, format, path, sizeof path) && Ard_export_window_image(path, format))
        say_other_size(w, path);
    return true;
}
