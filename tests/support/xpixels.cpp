// Pixmaps to draw into and read back, and private X servers.
#include "support/xpixels.h"
#include "support/xvfb.h"

#include <X11/Xutil.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xtest {

// Gives drawing tests an off-screen pixmap to draw on and plain values to compare afterwards. A
// Canvas borrows the display it is given and uses it up to its destructor, so the connection has
// to outlive it. pixels() fetches the pixmap from the server, image() turns those values into RGB,
// and box_of() finds where a value lies among them.
Connection::Connection(const std::string &name) : dpy_(XOpenDisplay(name.c_str())) {}

Connection::~Connection()
{
    if (dpy_)
        XCloseDisplay(dpy_);
}

Canvas::Canvas(Display *dpy, int width, int height, unsigned long fill) : dpy_(dpy), w_(width), h_(height)
{
    int scr = DefaultScreen(dpy);
    pm_ = XCreatePixmap(dpy, RootWindow(dpy, scr), unsigned(width), unsigned(height),
                        unsigned(DefaultDepth(dpy, scr)));
    gc_ = XCreateGC(dpy, pm_, 0, nullptr);
    fill_gc_ = XCreateGC(dpy, pm_, 0, nullptr);
    clear(fill);
}

Canvas::~Canvas()
{
    XFreeGC(dpy_, gc_);
    XFreeGC(dpy_, fill_gc_);
    XFreePixmap(dpy_, pm_);
}

void Canvas::clear(unsigned long fill)
{
    XSetForeground(dpy_, fill_gc_, fill);
    XFillRectangle(dpy_, pm_, fill_gc_, 0, 0, unsigned(w_), unsigned(h_));
}

// XGetImage waits for the server's reply, so drawing sent earlier on this connection is in the
// result. An empty vector means that no image came back.
std::vector<unsigned long> Canvas::pixels() const
{
    XImage *img = XGetImage(dpy_, pm_, 0, 0, unsigned(w_), unsigned(h_), AllPlanes, ZPixmap);
    std::vector<unsigned long> out;
    if (!img)
        return out;
    out.reserve(size_t(w_) * size_t(h_));
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            out.push_back(XGetPixel(img, x, y));
    XDestroyImage(img);
    return out;
}

ardeno_test::Image Canvas::image() const
{
    ardeno_test::Image out;
    out.width = w_;
    out.height = h_;
    Colormap cmap = DefaultColormap(dpy_, DefaultScreen(dpy_));
    // XQueryColor is a round trip, so each distinct pixel value is asked for once and then looked
    // up.
    std::map<unsigned long, XColor> seen;
    for (unsigned long p : pixels()) {
        auto it = seen.find(p);
        if (it == seen.end()) {
            XColor c{};
            c.pixel = p;
            XQueryColor(dpy_, cmap, &c);
            it = seen.emplace(p, c).first;
        }
        // X colour channels have 16 bits; the upper byte is kept, so 0xffff becomes 255.
        out.rgb.push_back(uint8_t(it->second.red >> 8));
        out.rgb.push_back(uint8_t(it->second.green >> 8));
        out.rgb.push_back(uint8_t(it->second.blue >> 8));
    }
    return out;
}

unsigned long named_pixel(Display *dpy, const char *name)
{
    XColor exact, screen;
    Colormap cmap = DefaultColormap(dpy, DefaultScreen(dpy));
    // A name that cannot be allocated gives black, which the caller cannot tell from a request for
    // black.
    if (!XAllocNamedColor(dpy, cmap, name, &screen, &exact))
        return BlackPixel(dpy, DefaultScreen(dpy));
    return screen.pixel;
}

Box box_of(const std::vector<unsigned long> &pixels, int width, unsigned long value, bool inverse)
{
    Box b;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if ((pixels[i] == value) == inverse)
            continue;
        // Rows follow one another: with width 10, index 23 is x 3, y 2.
        int x = int(i % size_t(width)), y = int(i / size_t(width));
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
        ++b.count;
    }
    return b;
}

PrivateXvfb::PrivateXvfb(const std::string &font_path, int depth)
{
    const ardeno_test::XvfbProcess p =
        ardeno_test::launch_xvfb("640x480x" + std::to_string(depth), {"-fp", font_path});
    // After a failed launch these are -1 and "", and stop_xvfb returns at once for such a pid.
    pid_ = p.pid;
    name_ = p.name;
}

PrivateXvfb::~PrivateXvfb()
{
    ardeno_test::stop_xvfb(pid_, name_);
}

}  // namespace xtest
