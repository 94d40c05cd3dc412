// Pixmaps to draw into and read back, and private X servers, for the tests
// of the screen drawing code.
#pragma once

#include <gtest/gtest.h>

#include "support/ghostscript.h"

#include <X11/Xlib.h>

#include <map>
#include <string>

namespace xtest {

// A display connection closed at the end of the test.
class Connection {
public:
    explicit Connection(const std::string &name);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    Display *get() const { return dpy_; }
    explicit operator bool() const { return dpy_ != nullptr; }

private:
    Display *dpy_ = nullptr;
};

// A pixmap of the default depth filled with one pixel value, with a plain
// copy context for the test to draw with (clearing does not change it).
class Canvas {
public:
    Canvas(Display *dpy, int width, int height, unsigned long fill);
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;
    Pixmap pixmap() const { return pm_; }
    GC gc() const { return gc_; }
    int width() const { return w_; }
    int height() const { return h_; }
    void clear(unsigned long fill);
    // The pixel values, row by row from the top.
    std::vector<unsigned long> pixels() const;
    // The picture in RGB through the default colour map.
    ardeno_test::Image image() const;

private:
    Display *dpy_;
    Pixmap pm_;
    GC gc_;
    GC fill_gc_;
    int w_, h_;
};

// The pixel value of a named colour in the default colour map.
unsigned long named_pixel(Display *dpy, const char *name);

// Bounding box of the pixels with a given value (or of all pixels differing
// from `background` when `inverse`). Empty when none: x1 < x0.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    long count = 0;
    bool empty() const { return x1 < x0; }
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};
Box box_of(const std::vector<unsigned long> &pixels, int width, unsigned long value, bool inverse = false);

// An Xvfb of its own with the given font path, stopped at the end of the test.
class PrivateXvfb {
public:
    explicit PrivateXvfb(const std::string &font_path, int depth = 24);
    ~PrivateXvfb();
    PrivateXvfb(const PrivateXvfb &) = delete;
    PrivateXvfb &operator=(const PrivateXvfb &) = delete;
    const std::string &name() const { return name_; }  // "" when it did not start

private:
    int pid_ = -1;
    std::string name_;
};

}  // namespace xtest
