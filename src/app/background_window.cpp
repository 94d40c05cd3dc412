// The background picture of empty plot windows: built once per run into a
// pixmap of the default depth through the current colour table, then copied
// to the top-left corner of each empty window.
#include "app/window_services.h"

#include "app/startup.h"
#include "draw/screen.h"
#include "draw/stack_colors.h"
#include "image/background.h"
#include "xdevice/image_convert.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <ctime>

unsigned long MAIN_PIXMAP;
int MAIN_PIXMAP_DONE;

namespace {

constexpr unsigned kSide = 2 * kBackgroundSide;
GC graphG3;
Display *made_on;  // the connection of graphG3 and MAIN_PIXMAP

}  // namespace

void Plot_drop_image(unsigned long)
{
    if (!display)
        return;
    if (made_on != display) {  // what was made belongs to a closed connection
        graphG3 = nullptr;
        MAIN_PIXMAP_DONE = 0;
        made_on = display;
    }
    if (MAIN_PIXMAP_DONE)
        return;
    const int scr = DefaultScreen(display);
    const Window root = RootWindow(display, scr);
    if (!graphG3) {
        graphG3 = XCreateGC(display, root, 0, nullptr);
        XSetFunction(display, graphG3, GXcopy);
    }
    unsigned char *indices = background_indices(background_shift(std::time(nullptr)));
    just_a_look();
    if (!indices)
        return;
    XImage *image = nullptr;
    LoadDirectImage(indices, nullptr, nullptr, int(kSide), int(kSide), COLORMAP.red, COLORMAP.green,
                    COLORMAP.blue, 0, COLORMAP.index_pixel, &image, DefaultDepth(display, scr),
                    DefaultVisual(display, scr), 1, 1);
    if (!image)
        return;
    MAIN_PIXMAP = XCreatePixmap(display, root, kSide, kSide, unsigned(DefaultDepth(display, scr)));
    XPutImage(display, MAIN_PIXMAP, graphG3, image, 0, 0, 0, 0, kSide, kSide);
    XDestroyImage(image);
    MAIN_PIXMAP_DONE = 1;
}

bool Plot_background_built() { return MAIN_PIXMAP_DONE && display && made_on == display && graphG3; }

void Plot_drop_pixmap(unsigned long xwin)
{
    if (!Plot_background_built() || !xwin)
        return;
    XCopyArea(display, MAIN_PIXMAP, xwin, graphG3, 0, 0, kSide, kSide, 0, 0);
}

void Plot_show_background(unsigned long xwin)
{
    if (!Plot_background_built() || !xwin)
        return;
    Plot_drop_pixmap(xwin);
    // Right of and below the picture: the background, not what the window
    // showed before (the server clips the areas to the window).
    constexpr unsigned kBeyond = 16384;
    XClearArea(display, xwin, int(kSide), 0, kBeyond, kBeyond, False);
    XClearArea(display, xwin, 0, int(kSide), kBeyond, kBeyond, False);
}
