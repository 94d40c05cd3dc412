// Owners of X resources: pixmaps, graphics contexts, fonts and images.
//
// Each owner frees its resource on the display it was made on when it goes
// out of scope, so the screen drawing code never leaks a pixmap or a context
// on an early return. They are move-only; release() hands the resource over.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <utility>

namespace ard_x {

template <typename T, void (*Free)(Display *, T)>
class Handle {
public:
    Handle() = default;
    Handle(Display *dpy, T id) : dpy_(dpy), id_(id) {}
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    Handle(Handle &&o) noexcept : dpy_(o.dpy_), id_(std::exchange(o.id_, T{})) {}
    Handle &operator=(Handle &&o) noexcept
    {
        if (this != &o) {
            reset();
            dpy_ = o.dpy_;
            id_ = std::exchange(o.id_, T{});
        }
        return *this;
    }
    ~Handle() { reset(); }

    T get() const { return id_; }
    explicit operator bool() const { return id_ != T{}; }
    T release() { return std::exchange(id_, T{}); }
    void reset()
    {
        if (id_ != T{} && dpy_)
            Free(dpy_, id_);
        id_ = T{};
    }

private:
    Display *dpy_ = nullptr;
    T id_{};
};

inline void free_pixmap(Display *d, Pixmap p) { XFreePixmap(d, p); }
inline void free_gc(Display *d, GC gc) { XFreeGC(d, gc); }
inline void free_font(Display *d, XFontStruct *f) { XFreeFont(d, f); }

using PixmapHandle = Handle<Pixmap, free_pixmap>;
using GCHandle = Handle<GC, free_gc>;
using FontHandle = Handle<XFontStruct *, free_font>;

struct ImageDeleter {
    void operator()(XImage *img) const
    {
        if (img)
            XDestroyImage(img);
    }
};
// An X image; its data (malloc'd) goes with it.
using ImagePtr = std::unique_ptr<XImage, ImageDeleter>;

}  // namespace ard_x
