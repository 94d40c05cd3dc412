// The widget half of the engine's plot windows (see plot_widgets.h).
#include "app/plot_widgets.h"

#include "app/widget_utils.h"

#include "model/limits.h"
#include "draw/screen.h"

#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>
#include <Xm/DrawingA.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <cstring>
#include <initializer_list>

namespace {

// Carries out what the engine asks of a plot window by finding the window's record in
// mainplotwindow and making Xt or Motif calls on the widgets it holds. The functions that take a
// window number start with this lookup, which gives null outside 1 to ARD_MAXWIN - 1, and then
// test the record's widgets, so a destroyed window, whose record holds nulls, is passed over.
// Ard_exposed_window works from the widget and the call data alone.
const PlotWindowWidgets *widgets_of(int window)
{
    return window >= 1 && window < ARD_MAXWIN ? &mainplotwindow[window] : nullptr;
}

}  // namespace

std::string Ard_empty_overlay_text() { return std::string(134, '.'); }

void Ard_clear_file_label(int window)
{
    const PlotWindowWidgets *p = widgets_of(window);
    if (p && p->label)
        Set_label(p->label, Ard_empty_overlay_text().c_str());
}

void Ard_name_file_label(int window, const char *path)
{
    const PlotWindowWidgets *p = widgets_of(window);
    if (!p || !p->label || !path)
        return;
    // "runs/a.dat" shows as "a.dat"; a path without a slash shows whole.
    const char *slash = std::strrchr(path, '/');
    Set_label(p->label, slash ? slash + 1 : path);
}

void Ard_show_readout(int window, const char *text)
{
    const PlotWindowWidgets *p = widgets_of(window);
    if (p && p->readout)
        XmTextSetString(p->readout, const_cast<char *>(text));
}

void Ard_map_readout(int window, int on)
{
    const PlotWindowWidgets *p = widgets_of(window);
    // Mapping acts on the widget's X window, which exists only once the widget is realised.
    if (!p || !p->readout || !XtIsRealized(p->readout))
        return;
    if (on)
        XtMapWidget(p->readout);
    else
        XtUnmapWidget(p->readout);
}

void Ard_map_controls(int window, int on)
{
    const PlotWindowWidgets *p = widgets_of(window);
    if (!p)
        return;
    for (Widget w : {p->zoom_button, p->rescale_button})
        Ard_map_window(w, on != 0);
}

void Ard_raise_window_children(int window)
{
    const PlotWindowWidgets *p = widgets_of(window);
    if (!p)
        return;
    auto remap = [](Widget w) {
        // Mapping a child again brings it Expose events, so it repaints itself; one that was
        // unmapped before ends up mapped.
        if (w && XtIsRealized(w)) {
            XtUnmapWidget(w);
            XtMapWidget(w);
        }
    };
    remap(p->label);
    if (p->zoom_button) {
        remap(p->zoom_button);
        remap(p->rescale_button);
    }
}

bool Ard_window_background(int window, unsigned long *pixel)
{
    const PlotWindowWidgets *p = widgets_of(window);
    if (!p || !p->drawing_area)
        return false;
    Pixel background = 0;
    // XtVaGetValues writes through an untyped pointer, so the local must have the resource's own
    // type, Pixel.
    XtVaGetValues(p->drawing_area, XtNbackground, &background, nullptr);
    *pixel = background;
    return true;
}

void Ard_resize_window_shell(int window, int width, int height)
{
    const PlotWindowWidgets *p = widgets_of(window);
    if (!p || !p->top)
        return;
    // The size is set as given, without the clamping to the screen that main_plot_sub applies.
    XtVaSetValues(XtParent(p->top), XtNwidth, static_cast<Dimension>(width), XtNheight,
                  static_cast<Dimension>(height), XtNborderWidth, 0, nullptr);
}

unsigned long Ard_exposed_window(Widget drawing_area, const void *call_data)
{
    if (const auto *cbs = static_cast<const XmDrawingAreaCallbackStruct *>(call_data); cbs && cbs->event)
        return cbs->event->xany.window;
    if (drawing_area && XtIsRealized(drawing_area))
        return XtWindow(drawing_area);
    return 0;
}
