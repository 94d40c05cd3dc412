// The surface view window's handlers (see surface_view_window.h); its
// widgets are built in dialogs/create_Ardeno_surface_view.cpp.
#include "app/surface_view_window.h"

#include "app/colour_setup.h"
#include "app/dialog_runtime.h"
#include "app/window_services.h"
#include "app/pointer_select.h"
#include "app/surface_geometry_dialog.h"
#include "base/hooks.h"
#include "xdevice/image_convert.h"
#include "xdevice/pointer_tools.h"
#include "draw/screen.h"
#include "xdevice/screen_colors.h"
#include "model/surface_sets.h"
#include "surface/surface_view.h"
#include "view3d/surface_view_logic.h"

#include <X11/cursorfont.h>
#include <Xm/TextF.h>

#include <cstdlib>
#include <cstring>
#include <vector>

// Shows the current surface set as an image with a label strip, and handles the window's zoom,
// mirror, overlay and value-tracking items. Plot_resizesurfaceview starts a build, whose display
// steps are the Ard_surface_view functions: they give the area's size, compose the levels into the
// pixmap VIEWSURF.picture, add labels and overlays, and copy it to the window. Exposures just
// repeat that copy. Menu items change VIEWSURF's origin and extent or the cached values and then
// build again. X objects are kept per connection and made anew when the display changes.
ArdenoSurfaceViewContext *UxArdeno_surface_viewContext;
GC xput_gc1;

namespace {

Cursor view_cursor;          // tracking cursor: plus, black on white
GC label_gc;                 // value labels: the "fixed" font
XFontStruct *label_font;
// The connection the objects above, xput_gc1 and the picture were made
// on: a new one (the toolkit opened again) makes them anew.
Display *made_on;

// Drops the ids without freeing them, since they belong to the former connection. Zeroed ids are
// also what makes the make functions create new objects, so this must run before such an id is
// tested or used.
void forget_objects_of_another_display()
{
    if (made_on == display)
        return;
    made_on = display;
    xput_gc1 = nullptr;
    label_gc = nullptr;
    label_font = nullptr;
    view_cursor = 0;
    VIEWSURF.picture = 0;
}

Widget area() { return static_cast<Widget>(VIEWSURF.area); }
Widget value_field() { return static_cast<Widget>(VIEWSURF.value_field); }

// Popped up, with a display and a realised area; XtWindow may be used on the area just after this
// holds.
bool shown() { return W_plotstate[ARD_DLG_SURFACE_VIEW].shown && display && area() && XtWindow(area()); }

Window root_window() { return RootWindow(display, DefaultScreen(display)); }

}  // namespace

void make_xput_gc1()
{
    forget_objects_of_another_display();
    if (xput_gc1 || !display)
        return;
    XGCValues v{};
    v.function = GXcopy;
    // Lets copies into the area cover child windows too, instead of being clipped by them.
    v.subwindow_mode = IncludeInferiors;
    v.plane_mask = AllPlanes;
    xput_gc1 = XCreateGC(display, root_window(), GCFunction | GCSubwindowMode | GCPlaneMask, &v);
}

namespace {

void make_label_gc()
{
    forget_objects_of_another_display();
    if (label_gc || !display)
        return;
    label_gc = XCreateGC(display, root_window(), 0, nullptr);
    // The font stays loaded for as long as the connection is used; without it the context keeps
    // its default font.
    label_font = XLoadQueryFont(display, "fixed");
    if (label_font)
        XSetFont(display, label_gc, label_font->fid);
}

void copy_to_area()
{
    if (!shown())
        return;
    const Window win = XtWindow(area());
    // Zero width and height mean the whole window, and False asks for no Expose events, so a copy
    // cannot trigger another one. The clearing matters where the picture is smaller than the area.
    XClearArea(display, win, 0, 0, 0, 0, False);
    if (VIEWSURF.picture && xput_gc1)
        XCopyArea(display, VIEWSURF.picture, win, xput_gc1, 0, 0, static_cast<unsigned>(VIEWSURF.width),
                  static_cast<unsigned>(VIEWSURF.height), 0, 0);
    XFlush(display);
}

void free_picture()
{
    // Comes first, so that an id from another connection is zeroed here and never reaches
    // XFreePixmap.
    forget_objects_of_another_display();
    if (VIEWSURF.picture && display)
        XFreePixmap(display, VIEWSURF.picture);
    VIEWSURF.picture = 0;
}

// The current set's cached image, or null.
SurfaceViewImage *current_image()
{
    // Guards the array accesses: a negative or too large set number, or an unused set, gives null.
    if (setpointer < 0 || setpointer >= ARD_MAXSETS || !Tria[setpointer].in_use)
        return nullptr;
    return &VIEWDATA[setpointer];
}

// Frees the cached values of the current set before the build, so the build cannot reuse them. The
// pointer is cleared as well, which prevents a second free.
void discard_and_build()
{
    if (SurfaceViewImage *img = current_image()) {
        std::free(img->values);
        img->values = nullptr;
    }
    Plot_resizesurfaceview(1);
}

}  // namespace

// ---- The build's display steps ----------------------------------------------

int Ard_surface_view_area(int *width, int *height)
{
    // On 0 the two outputs are left untouched.
    if (!shown())
        return 0;
    Dimension w = 0, h = 0;
    XtVaGetValues(area(), XmNwidth, &w, XmNheight, &h, nullptr);
    *width = w;
    *height = h;
    return 1;
}

// Turns the finished VIEWLEVELS into the picture on screen; lo and hi are the value range for the
// labels.
void Ard_surface_view_show(float lo, float hi)
{
    if (!shown() || setpointer < 0 || setpointer >= ARD_MAXSETS)
        return;
    SurfaceView &v = VIEWSURF;
    // The picture is wider than the image by the label strip: with a width of 600 and a margin of
    // 100, W is 500.
    const int W = v.width - v.margin, H = v.height;
    Ard_geometry_size_fields_show(W, H);
    // The levels must match the image exactly, as the composing step is given no count: 500 x 400
    // needs 200000 of them.
    if (W < 1 || H < 1 || VIEWLEVELS.size() != static_cast<size_t>(W) * static_cast<size_t>(H))
        return;
    std::vector<uint16_t> picture;
    Ard_view_compose(VIEWLEVELS.data(), v.width, v.height, v.margin, histog, &picture);
    make_xput_gc1();
    // The old picture goes before the new one is certain. If a later step fails, VIEWSURF.picture
    // is 0, and the zoom and overlay items then do nothing.
    free_picture();
    const int depth = SCREEN_DEF.depth ? SCREEN_DEF.depth : DefaultDepth(display, DefaultScreen(display));
    Visual *visual = SCREEN_DEF.visual ? SCREEN_DEF.visual : DefaultVisual(display, DefaultScreen(display));
    // A malloc copy, as the vector frees its own storage; the block is not used or freed here
    // after LoadDirectImage has it.
    auto *levels = static_cast<uint16_t *>(std::malloc(picture.size() * sizeof(uint16_t)));
    if (!levels)
        return;
    std::memcpy(levels, picture.data(), picture.size() * sizeof(uint16_t));
    XImage *image = nullptr;
    LoadDirectImage(levels, nullptr, nullptr, v.width, v.height, COLORMAP.red, COLORMAP.green, COLORMAP.blue, 0,
                    COLORMAP.index_pixel, &image, depth, visual, 2, 1);
    if (!image)
        return;
    v.picture = XCreatePixmap(display, root_window(), static_cast<unsigned>(v.width),
                              static_cast<unsigned>(v.height), static_cast<unsigned>(depth));
    XPutImage(display, v.picture, xput_gc1, image, 0, 0, 0, 0, static_cast<unsigned>(v.width),
              static_cast<unsigned>(v.height));
    XDestroyImage(image);

    ViewLabel labels[11];
    const int n = Ard_view_labels(lo, hi, Tria[setpointer], Gfx[setpointer], H, labels);
    if (n > 0) {
        make_label_gc();
        // Yellow stands out on the black strip, its white bars and the bar.
        XSetForeground(display, label_gc, graphic_colors[10].pixel);
        XSetBackground(display, label_gc, graphic_colors[0].pixel);
        // The text starts 5 pixels into the strip, to the right of the image.
        for (int i = 0; i < n; ++i)
            XDrawImageString(display, v.picture, label_gc, W + 5, labels[i].y, labels[i].text,
                             static_cast<int>(std::strlen(labels[i].text)));
    }
    // Overlays are painted into the pixmap, so each new picture needs them again. With DTRIANGLE 0
    // this returns without copying, hence the copy that follows.
    draw_triangles(v.picture);
    copy_to_area();
}

// Removes the picture and blanks the window; later exposures then find nothing to copy.
void Ard_surface_view_drop()
{
    free_picture();
    if (shown())
        XClearArea(display, XtWindow(area()), 0, 0, 0, 0, False);
}

// ---- Overlays ----------------------------------------------------------------

void draw_triangles(Pixmap picture)
{
    // Paints the overlays chosen by DTRIANGLE into the pixmap and copies it to the window. It adds
    // to what is already there and erases nothing.
    if (!picture || !display || DTRIANGLE == 0 || setpointer < 0 || setpointer >= ARD_MAXSETS)
        return;
    Ard_make_graphG2();
    if (!graphG2)
        return;
    const SurfaceView &v = VIEWSURF;
    ViewOverlay o;
    Ard_view_overlays(DTRIANGLE, Tria[setpointer], v, v.width - v.margin, v.height, &o);
    auto segments = [&](const std::vector<ViewSegment> &list, int colour, int width) {
        // With nothing to draw, the shared context is left unchanged.
        if (list.empty())
            return;
        XSetForeground(display, graphG2, graphic_colors[colour].pixel);
        XSetLineAttributes(display, graphG2, static_cast<unsigned>(width), LineSolid, CapButt, JoinRound);
        std::vector<XSegment> xs;
        xs.reserve(list.size());
        for (const ViewSegment &s : list)
            xs.push_back({static_cast<short>(s.x1), static_cast<short>(s.y1), static_cast<short>(s.x2),
                          static_cast<short>(s.y2)});
        XDrawSegments(display, picture, graphG2, xs.data(), static_cast<int>(xs.size()));
    };
    // The order decides what stays visible: the region is drawn over the triangles, and the points
    // over both.
    segments(o.triangles, 4, o.wide);
    segments(o.region, 2, o.thin);
    if (!o.points.empty()) {
        XSetForeground(display, graphG2, graphic_colors[1].pixel);
        std::vector<XRectangle> rs;
        rs.reserve(o.points.size());
        // For points, x2 and y2 hold the width and height of the rectangle, not a second corner.
        for (const ViewSegment &p : o.points)
            rs.push_back({static_cast<short>(p.x1), static_cast<short>(p.y1), static_cast<unsigned short>(p.x2),
                          static_cast<unsigned short>(p.y2)});
        XFillRectangles(display, picture, graphG2, rs.data(), static_cast<int>(rs.size()));
    }
    // Puts the plain thin line back, because graphG2 is not owned here and other drawing may use
    // it.
    XSetLineAttributes(display, graphG2, 0, LineSolid, CapButt, JoinMiter);
    copy_to_area();
}

// ---- Opening, fitting, closing ----------------------------------------------

void surface_view()
{
    if (!display)
        return;
    DialogState &d = W_plotstate[ARD_DLG_SURFACE_VIEW];
    d.use_count += 1;
    if (!d.created)
        d.interface = create_Ardeno_surface_view();
    // A window already up is taken down first, so that it is popped up afresh.
    if (d.shown)
        UxPopdownInterface(d.interface);
    UxPopupInterface(d.interface, XtGrabNone);
    d.shown = 1;
    ArdenoSurfaceViewContext *c = UxArdeno_surface_viewContext;
    // One-time setup after the first pop-up. The created flag is set here, and VIEWSURF learns its
    // widgets, without which shown() stays false.
    if (!d.created && c) {
        setwindowcolormap(1, c->w[SV_AREA], nullptr);
        d.created = 1;
        // The value field appears just during value tracking.
        XtUnmapWidget(c->w[SV_VALUE_FIELD]);
        VIEWSURF.margin = 100;
        DTRIANGLE = 0;
        VIEWSURF.area = c->w[SV_AREA];
        VIEWSURF.value_field = c->w[SV_VALUE_FIELD];
        XtSetSensitive(c->w[SV_UPS], False);
        XtSetSensitive(c->w[SV_LSR], False);
    }
    make_xput_gc1();
    if (!current_image())
        return;
    // The window must be realised to know its area's size.
    XSync(display, False);
    // Origin 0 and extent 1 in both directions select the whole surface, undoing an earlier zoom
    // or mirroring.
    VIEWSURF.origin_x = VIEWSURF.origin_y = 0;
    VIEWSURF.extent_x = VIEWSURF.extent_y = 1;
    INTERRESIZE = 0;
    discard_and_build();
    // Comes after the build, because the shell is fitted to the size of the picture.
    Plot_surfaceresizewidget();
}

void Plot_surfaceresizewidget()
{
    if (!shown())
        return;
    Widget shell = XtParent(static_cast<Widget>(W_plotstate[ARD_DLG_SURFACE_VIEW].interface));
    Dimension sw = 0, sh = 0;
    XtVaGetValues(shell, XmNwidth, &sw, XmNheight, &sh, nullptr);
    if (Ard_view_shell_fits(sw, sh, VIEWSURF.width, VIEWSURF.height))
        return;
    // Set before the shell's size changes, so that it is already in force when the resulting
    // resize is handled.
    INTERRESIZE = 1;
    // The shell gets 40 pixels more than the picture's height: a picture 500 high gives a shell
    // 540 high.
    XtVaSetValues(shell, XmNwidth, static_cast<Dimension>(VIEWSURF.width), XmNheight,
                  static_cast<Dimension>(VIEWSURF.height + 40), nullptr);
}

// Just hides the window; its widgets remain, so the next opening skips the setup.
void Plot_closesurfaceview()
{
    DialogState &d = W_plotstate[ARD_DLG_SURFACE_VIEW];
    if (d.shown)
        UxPopdownInterface(d.interface);
    d.shown = 0;
}

// The widget pointers must be cleared with the flags, since area() and value_field() would
// otherwise hand out destroyed widgets.
void Plot_destroysurfaceview()
{
    W_plotstate[ARD_DLG_SURFACE_VIEW].shown = 0;
    W_plotstate[ARD_DLG_SURFACE_VIEW].created = 0;
    VIEWSURF.area = nullptr;
    VIEWSURF.value_field = nullptr;
}

void Plot_createplotsurfaceview() {}

void Plot_resizesurfaceviewmain()
{
    // Returns while IS_CHECK_RESIZE is set, so a resize arriving in that state starts no further
    // build.
    if (IS_CHECK_RESIZE)
        return;
    CHECK_RESIZE(area(), 0, nullptr, nullptr);
    Plot_resizesurfaceview(1);
}

void Plot_exposepsurfaceview()
{
    if (!shown())
        return;
    copy_to_area();
    XEvent e;
    // One copy covers the whole area, so the Expose events still queued for it are discarded
    // instead of each causing another copy.
    while (XCheckTypedWindowEvent(display, XtWindow(area()), Expose, &e)) {
    }
}

// ---- Menu items ----------------------------------------------------------

void Plot_zoomsurfaceview(Widget)
{
    if (!VIEWSURF.picture || !shown())
        return;
    int y1 = 0, y2 = 0, x1 = 0, x2 = 0;
    // The box comes back with the rows first, while Ard_surface_view_zoom_box takes x and y in
    // pairs.
    if (!ob_get_box(XtWindow(area()), &y1, &y2, &x1, &x2, nullptr))
        return;
    Ard_surface_view_zoom_box(x1, y1, x2, y2);
}

void Ard_surface_view_zoom_box(int x1, int y1, int x2, int y2)
{
    if (!VIEWSURF.picture)
        return;
    // The limits passed leave out the label strip. If the zoom is rejected, the present picture
    // stays and no build is run.
    if (!Ard_view_zoom(VIEWSURF, x1, y1, x2, y2, VIEWSURF.width - VIEWSURF.margin, VIEWSURF.height))
        return;
    discard_and_build();
}

void Plot_defaultssurfaceview(Widget)
{
    if (!VIEWSURF.picture)
        return;
    Ard_view_rescale(VIEWSURF);
    discard_and_build();
}

void Plot_defaultssurfaceviewups(Widget)
{
    SurfaceViewImage *img = current_image();
    if (!img)
        return;
    // Mirrors the cached values in place, so they are kept and a plain build follows. The view
    // must be mirrored with them: origin 0.2 and extent 0.5 span 0.2 to 0.7, and become origin 0.8
    // and extent -0.5, spanning 0.8 to 0.3.
    ups(img);
    VIEWSURF.extent_y = -VIEWSURF.extent_y;
    VIEWSURF.origin_y = 1 - VIEWSURF.origin_y;
    Plot_resizesurfaceview(1);
}

void Plot_defaultssurfaceviewlsr(Widget)
{
    SurfaceViewImage *img = current_image();
    if (!img)
        return;
    // The same for x: origin 0.1 and extent 0.4 become origin 0.9 and extent -0.4. A second call
    // brings the old view back.
    lsr(img);
    VIEWSURF.extent_x = -VIEWSURF.extent_x;
    VIEWSURF.origin_x = 1 - VIEWSURF.origin_x;
    Plot_resizesurfaceview(1);
}

void Set_triangles(Widget, int mode)
{
    if (!VIEWSURF.picture)
        return;
    DTRIANGLE = mode;
    // Overlays are part of the pixmap, so removing them takes a build; adding some can be done on
    // the present picture.
    if (mode == 0)
        Plot_resizesurfaceview(1);
    else
        draw_triangles(VIEWSURF.picture);
}

// ---- Value tracking ----------------------------------------------------------

namespace {

// Shows the value under (x, y), or leaves the field as it is.
void show_value(int x, int y)
{
    // Also guards Gfx[setpointer] below, since a null image covers a set number out of range.
    const SurfaceViewImage *img = current_image();
    char text[128];
    if (!img || !value_field() || !Ard_track_text(VIEWSURF, Gfx[setpointer], *img, x, y, text, sizeof text))
        return;
    XmTextFieldSetString(value_field(), text);
}

// Follows the pointer until a button is released. Must be called with the window shown and the
// cursor made; if the grab is refused, it rings the bell and returns.
void get_trackonview()
{
    const Window win = XtWindow(area());
    if (XGrabPointer(display, win, True,
                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask | PointerMotionHintMask, GrabModeAsync,
                     GrabModeAsync, win, view_cursor, CurrentTime) != GrabSuccess) {
        XBell(display, 0);
        return;
    }
    shell_hooks.pointer_grab_seen(0, win, nullptr);
    const PointerToolLoop tool;
    // Starts well off the window, so the first position inside it differs from the last one.
    int last_x = -100, last_y = -100;
    for (;;) {
        XEvent e;
        Ard_next_grab_event(&e);
        if (e.type == ButtonRelease)
            break;
        // A button press is handled like a motion, so a click without movement shows a value too.
        // Other events go to the toolkit, which keeps the rest of the program responsive.
        if (e.type != MotionNotify && e.type != ButtonPress) {
            // Exposes were handed to the toolkit as they were read.
            if (e.type != Expose && e.type != GraphicsExpose)
                XtDispatchEvent(&e);
            continue;
        }
        Window root, child;
        int rx, ry, x, y;
        unsigned mask;
        // With motion hints the server holds back further motion events until the pointer is
        // queried, so this call both gets the newest position and keeps events coming. It fails
        // when the pointer is on another screen.
        if (!XQueryPointer(display, win, &root, &child, &rx, &ry, &x, &y, &mask))
            continue;
        if (!Ard_track_moved(last_x, last_y, x, y))
            continue;
        last_x = x;
        last_y = y;
        show_value(x, y);
    }
    XUngrabPointer(display, CurrentTime);
    // Sends the release of the grab at once instead of leaving it in the output buffer.
    XFlush(display);
}

}  // namespace

void Ard_surface_view_track_at(int x, int y) { show_value(x, y); }

void Plot_valuesurfaceview(Widget)
{
    if (!shown())
        return;
    // Needed before the cursor is tested, as one made on an earlier connection cannot be used.
    forget_objects_of_another_display();
    if (!view_cursor) {
        view_cursor = XCreateFontCursor(display, XC_plus);
        XColor black{}, white{};
        black.red = black.green = black.blue = 0;
        white.red = white.green = white.blue = 0xffff;
        XRecolorCursor(display, view_cursor, &black, &white);
    }
    // The field is mapped just around the tracking loop, and is hidden again even if the grab
    // failed.
    XtMapWidget(value_field());
    get_trackonview();
    XtUnmapWidget(value_field());
}
