// The 3-D view dialog's handlers and its preview picture (see
// view3d_dialog.h).
#include "app/view3d_dialog.h"

#include "app/axis_dialog.h"
#include "app/colour_setup.h"
#include "app/dialog_runtime.h"
#include "app/window_services.h"
#include "app/plot_window.h"
#include "app/view3d_menu.h"
#include "app/widget_utils.h"
#include "draw/graph.h"
#include "xdevice/image_convert.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/setters.h"
#include "xdevice/screen_colors.h"
#include "draw/windows.h"
#include "model/view3d.h"
#include "model/view3d_projection.h"
#include "surface/contour_panel.h"
#include "view3d/dialog3d.h"
#include "view3d/image3d.h"
#include "view3d/view3d_entry.h"

#include <Xm/Xm.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Carries the 3-D view settings between the dialog's fields, the working settings proj_cos and the
// plot window. Opening fills the fields from proj_cos. Show and Apply both read the fields back
// through Get_Rot, then either render a preview pixmap or store the settings in the window and
// redraw it. The bar, adding and colour handlers change proj_cos without drawing. Exposure copies
// the kept pixmap, while a resize renders it anew.
ArdenoThreeDViewContext *UxArdeno_3D_viewContext;

namespace {

// Saved-background slot of the busy buttons.
constexpr int kBusySlot = 23;

Display *preview_display;   // the connection SHOW3D.pixmap belongs to

// Yields null while no dialog context exists, so the helpers built on it skip the widget instead
// of dereferencing a missing context.
Widget word(int i) { return UxArdeno_3D_viewContext ? UxArdeno_3D_viewContext->w[i] : nullptr; }

void put_text(int i, const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    if (Widget w = word(i))
        Ard_set_text(w, text);
}

void put_int(int i, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    if (Widget w = word(i))
        Ard_set_text(w, text);
}

void put_label(int i, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    if (Widget w = word(i))
        Set_label(w, text);
}

std::string text_of(int i) { return word(i) ? Ard_text_of(word(i)) : std::string(); }

int bar_value(int i)
{
    int value = 0;
    if (Widget w = word(i))
        XtVaGetValues(w, XmNvalue, &value, nullptr);
    return value;
}

void set_bar(int i, int value)
{
    if (Widget w = word(i))
        XtVaSetValues(w, XmNvalue, value, nullptr);
}

// The angle, grid and value fields common to set_parameters and
// set_parameters2 (the ground level as the working settings hold it).
void show_fields()
{
    put_text(V3_UP_DOWN, "%g", proj_cos.up_down);
    put_text(V3_RIGHT_LEFT, "%g", proj_cos.right_left);
    put_int(V3_GRID_SIZE, proj_cos.grid_size);
    put_int(V3_THICKNESS, proj_cos.grid_thickness);
    // The window number indexes RealComputedSurface, so without a valid window the two range
    // labels keep their old text.
    if (Ard_valid_window(windownum)) {
        const ComputedSurface &cs = RealComputedSurface[windownum];
        put_label(V3_VALUE_LOW, cs.value_low);
        put_label(V3_VALUE_HIGH, cs.value_high);
    }
    put_text(V3_GROUND, "%g", proj_cos.ground);
}

bool has_values(int w)
{
    if (!Ard_valid_window(w))
        return false;
    const ComputedSurface &cs = RealComputedSurface[w];
    return cs.values && cs.columns > 0 && cs.rows > 0;
}

// A surface attached to a window is shown only while its image is mapped
// (contours alone leave it unmapped), and the 3-D view works on the values
// the drawing of that image leaves.
bool shows_surface(int w) { return is_a_surface(w) && is_a_domap(w) && has_values(w); }

void drop_preview()
{
    // A pixmap belongs to the connection that made it. Once display has changed, the old id must
    // not be freed on the new connection and is only forgotten.
    if (SHOW3D.pixmap && display && preview_display == display)
        XFreePixmap(display, static_cast<Pixmap>(SHOW3D.pixmap));
    SHOW3D.pixmap = 0;
}

// Runs work with button painted busy, unless a preview or an Apply runs.
void busy(int button, void (*work)())
{
    dialog3d_guarded(DORUN, [&] {
        // Painting happens inside the guard, so a refused click never touches the background saved
        // in the slot by the running action.
        set_red_button(word(button), kBusySlot, 1);
        work();
        set_red_button(word(button), kBusySlot, 0);
    });
}

}  // namespace

void Plot_surface3D(Widget drawing_area)
{
    if (drawing_area)
        Ard_make_current(drawing_area);
    const int n = windownum;
    if (!Ard_valid_window(n))
        return;
    if (!shows_surface(n)) {
        // The surface gets one chance to be brought up here; the test is repeated because no
        // dialog may open without a mapped surface image.
        Plot_addjustsurface();
        if (!shows_surface(n))
            return;
    }
    // Read before Ard_dialog_open can build the dialog, so that the one-time set-up below runs for
    // a newly made dialog only.
    const bool first = W_plotstate[ARD_DLG_VIEW3D].created == 0;
    Widget top = Ard_dialog_open(ARD_DLG_VIEW3D, create_Ardeno_3D_view);
    if (first) {
        setwindowcolormap(1, top, word(V3_PREVIEW));
        dialog3d_first_open(proj_cos, VIEW3D[n].on ? &VIEW3D[n] : nullptr);
        set_bar(V3_SHIFT_BAR, 50);
        Set_label(word(V3_ADDINGS), "            ");
        widget_menu20(proj_cos.grid_color);
    }
    dialog3d_every_open(proj_cos);
    set_parameters();
    set_parameters3();
}

// Replaces the ground level in proj_cos with the middle value get_minmax3D delivers for the
// current window, then fills the fields. The bars are left alone; set_parameters2 is the variant
// that keeps the ground and moves the bars too.
void set_parameters()
{
    if (Ard_valid_window(windownum)) {
        float middle = 0.0f;
        get_minmax3D(windownum, &middle);
        proj_cos.ground = middle;
    }
    show_fields();
}

void set_parameters2()
{
    show_fields();
    set_bar(V3_SHIFT_BAR, dialog3d_bar_of_shift(proj_cos.shift));
    set_bar(V3_STRETCH_BAR, dialog3d_bar_of_stretch(proj_cos.stretch));
    set_parameters3();
}

void set_parameters3()
{
    if (Widget w = word(V3_ADDINGS))
        Set_label(w, dialog3d_adding_text(proj_cos.adding).c_str());
}

void widget_menu20(int grid_colour)
{
    const int entry = dialog3d_colour_entry(grid_colour);
    // Entry 0 selects widget 37 and entry 13 selects widget 50, the last grid colour.
    if (entry >= 0 && word(V3_COLOUR_MENU))
        XtVaSetValues(word(V3_COLOUR_MENU), XmNmenuHistory, word(V3_COLOUR_FIRST + entry), nullptr);
}

void Get_Rot()
{
    const int n = windownum;
    if (!Ard_valid_window(n))
        return;
    // After a change of window, the new window's stored view is loaded and written to the fields
    // before they are read. Otherwise the texts left from the previous window would be applied to
    // this one.
    if (SHOW3D.window != n && VIEW3D[n].on) {
        dialog3d_load_window(proj_cos, VIEW3D[n]);
        set_parameters2();
    }
    // Set after the comparison above, so further calls for the same window keep what the user
    // typed instead of loading the stored view again.
    SHOW3D.window = n;
    const Fields3D fields{text_of(V3_UP_DOWN), text_of(V3_RIGHT_LEFT), text_of(V3_GRID_SIZE), text_of(V3_THICKNESS),
                          text_of(V3_GROUND)};
    const ComputedSurface &cs = RealComputedSurface[n];
    const Read3D read = dialog3d_read_fields(proj_cos, fields, cs.value_low == cs.value_high);
    if (read.clear_ground && word(V3_GROUND))
        Ard_set_text(word(V3_GROUND), "");
    set_method3D(n, read.up_down, read.right_left, read.ground, &proj_cos);
    // Writes the resulting settings back, so fields and bars show what proj_cos holds rather than
    // the raw typed text.
    set_parameters2();
}

void Plot_3Daddings(int code)
{
    dialog3d_addings(proj_cos, code);
    set_parameters3();
}

void Plot_colorcurve3D(int code) { proj_cos.grid_color = dialog3d_grid_colour(code); }

void Ardeno_3Dup() { proj_cos.stretch = static_cast<float>(dialog3d_stretch_of_bar(bar_value(V3_STRETCH_BAR))); }

void Ardeno_3Ddown() { proj_cos.shift = static_cast<float>(dialog3d_shift_of_bar(bar_value(V3_SHIFT_BAR))); }

void Ardeno_show3D() { busy(V3_SHOW, Ardeno_show3DDOIT); }

void Ardeno_apply_3D() { busy(V3_APPLY, Ardeno_apply_3DDOIT); }

void Ardeno_show3DDOIT()
{
    const int n = windownum;
    if (!has_values(n))
        return;
    Get_Rot();
    Widget area = word(V3_PREVIEW);
    // An unrealized widget has no X window yet, so there is nothing to draw into.
    if (!display || !area || !XtWindow(area))
        return;
    Dimension aw = 0, ah = 0;
    XtVaGetValues(area, XmNwidth, &aw, XmNheight, &ah, nullptr);
    const int W = aw, H = ah;
    if (W < 2 || H < 2)
        return;
    SHOW3D.width = W;
    SHOW3D.height = H;
    // The preview size goes into proj_cos before the projection call, which receives it together
    // with the angles.
    proj_cos.image_width = W;
    proj_cos.image_height = H;
    proj_persp3D(proj_cos.right_left, proj_cos.up_down, &proj_cos);
    const int scr = DefaultScreen(display);
    // Pixmap and image must share one depth, or XPutImage fails with BadMatch; hence the same
    // value serves both calls.
    const int depth = SCREEN_DEF.depth ? SCREEN_DEF.depth : DefaultDepth(display, scr);
    Visual *visual = SCREEN_DEF.visual ? SCREEN_DEF.visual : DefaultVisual(display, scr);
    drop_preview();
    preview_display = display;
    SHOW3D.pixmap = XCreatePixmap(display, RootWindow(display, scr), static_cast<unsigned>(W),
                                  static_cast<unsigned>(H), static_cast<unsigned>(depth));

    std::unique_ptr<float[]> values;
    // The sampled levels are malloc memory handed over to this function, which frees them once the
    // image is computed or cannot be allocated; values releases itself.
    uint16_t *levels = nullptr;
    if (!sample_surface3D(n, W, H, values, &levels))
        return;
    const ComputedSurface &cs = RealComputedSurface[n];
    auto *image = static_cast<uint16_t *>(std::malloc(sizeof(uint16_t) * static_cast<size_t>(W) * H));
    if (!image) {
        std::free(levels);
        return;
    }
    compute_image3D(nullptr, n, values.get(), levels, image, W, H, cs.value_low, cs.value_high, &proj_cos);
    std::free(levels);
    XImage *picture = nullptr;
    LoadDirectImage(image, nullptr, nullptr, W, H, COLORMAP.red, COLORMAP.green, COLORMAP.blue, 0,
                    COLORMAP.index_pixel, &picture, depth, visual, 2, 1);
    if (!picture)
        return;
    GC gc = SCREEN_DEF.copy_gc ? SCREEN_DEF.copy_gc : DefaultGC(display, scr);
    XPutImage(display, static_cast<Pixmap>(SHOW3D.pixmap), gc, picture, 0, 0, 0, 0, static_cast<unsigned>(W),
              static_cast<unsigned>(H));
    // The pixmap now holds the picture on the server, so the client-side image can go and later
    // exposures need only a copy.
    XDestroyImage(picture);
    stretch_3D_expose();
}

void stretch_3D_expose()
{
    // Before the first Show 3D there is nothing to copy, and a pixmap of an earlier connection
    // cannot be used on this one.
    if (!SHOW3D.pixmap || !display || preview_display != display)
        return;
    Widget area = word(V3_PREVIEW);
    if (!area || !XtWindow(area))
        return;
    GC gc = SCREEN_DEF.copy_gc ? SCREEN_DEF.copy_gc : DefaultGC(display, DefaultScreen(display));
    XCopyArea(display, static_cast<Pixmap>(SHOW3D.pixmap), XtWindow(area), gc, 0, 0,
              static_cast<unsigned>(SHOW3D.width), static_cast<unsigned>(SHOW3D.height), 0, 0);
    XFlush(display);
}

void stretch_3D_resize()
{
    // A resize without a preview renders nothing, as there is no picture to renew.
    if (!SHOW3D.pixmap || IS_CHECK_RESIZE)
        return;
    CHECK_RESIZE(word(V3_PREVIEW), 0, nullptr, nullptr);
    // Goes through the guarded entry, so a resize during a running Show or Apply starts no second
    // rendering.
    Ardeno_show3D();
}

void Ardeno_apply_3DDOIT()
{
    const int n = windownum;
    if (!has_values(n))
        return;
    ComputedSurface &cs = RealComputedSurface[n];
    if (cs.value_low == cs.value_high) {
        // A range still to be found is found before the Z range is
        // compared with it.
        float middle = 0.0f;
        get_minmax3D(n, &middle);
    }
    GraphWindow &g = GRAPH[n];
    // An empty Z range, or one wholly outside the data, would show none of the surface and is
    // replaced by the data range. With data from 10 to 20, a Z range of 30 to 40 becomes 10 to 20,
    // while 15 to 40 overlaps and is kept.
    if (g.zmin == g.zmax || g.zmin > cs.value_high || g.zmax < cs.value_low) {
        g.zmin = cs.value_low;
        g.zmax = cs.value_high;
    }
    // Comes after the range search, because Get_Rot tells the field reader whether the two data
    // limits coincide.
    Get_Rot();
    gra_init3D(n, proj_cos.up_down, proj_cos.right_left, proj_cos.ground, proj_cos.shift, proj_cos.stretch,
               proj_cos.grid_color, proj_cos.grid_size, proj_cos.grid_thickness, proj_cos.adding);
    // The kept image still shows the earlier view, so a new mapping is forced before the redraw.
    xplot_force_mapping(n);
    xplot_redrawindow(n);
    Plot_axesettingsensitive();
}

void Ardeno_3Dexit() { Ard_dialog_close(ARD_DLG_VIEW3D); }

void Ardeno_destroys3d() { Ard_dialog_destroyed(ARD_DLG_VIEW3D); }
