// The stretch dialog's handlers and its histogram picture (see
// stretch_dialog.h).
#include "app/stretch_dialog.h"

#include "app/colour_setup.h"
#include "app/dialog_runtime.h"
#include "app/plot_window.h"
#include "app/pointer_select.h"
#include "app/widget_utils.h"
#include "draw/graph.h"
#include "xdevice/image_convert.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/setters.h"
#include "xdevice/screen_colors.h"
#include "draw/windows.h"
#include "model/view3d.h"
#include "surface/lut.h"
#include "view3d/surface_view_logic.h"

#include <Xm/Xm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Shows and applies the colour stretch of the current plot window. Opening selects the window of
// the drawing area, then fills the fields and draws the histogram into the pixmap HISTO.picture,
// from which exposures are served. Apply passes the field texts to Ard_stretch_apply, shows the
// texts that come back, rebuilds the colour table and redraws the window and the histogram. A line
// drawn with the mouse is turned into minimum and maximum through the axis kept in HISTO, so a
// histogram must have been drawn first.
ArdenoSetStretchContext *UxArdeno_set_stretchContext;

namespace {

// The histogram picture of the last drawing, kept for exposures.
struct HistoPicture {
    Pixmap picture = 0;
    int width = 0, height = 0;
    // Kept without its levels; Ard_stretch_cutoff_rows needs it to turn pixel rows back into data
    // values.
    StretchHistogram axis;
};
HistoPicture HISTO;
Display *histo_display;   // the connection HISTO.picture belongs to

Widget word(int i) { return UxArdeno_set_stretchContext ? UxArdeno_set_stretchContext->w[i] : nullptr; }

// True when the dialog is up, its widgets exist and a display is open, so callers may use the
// widgets and the connection.
bool shown()
{
    return Ard_dialog_shown(ARD_DLG_STRETCH) && W_plotstate[ARD_DLG_STRETCH].created && display &&
           UxArdeno_set_stretchContext;
}

void show_texts(const StretchTexts &t)
{
    Set_label(word(SS_DATA_MIN), t.data_min.c_str());
    Set_label(word(SS_DATA_MAX), t.data_max.c_str());
    Ard_set_text(word(SS_MIN), t.min);
    Ard_set_text(word(SS_MAX), t.max);
    Ard_set_text(word(SS_LUT_LOW), t.lut_low);
    Ard_set_text(word(SS_LUT_HIGH), t.lut_high);
    // The bar's level fields are visible just while the window has a placed colour-scale bar;
    // otherwise their group is unmapped and their texts are left alone.
    if (t.bar_placed) {
        XtMapWidget(word(SS_BAR_GROUP));
        Ard_set_text(word(SS_BAR_LOW), t.bar_low);
        Ard_set_text(word(SS_BAR_HIGH), t.bar_high);
    } else {
        XtUnmapWidget(word(SS_BAR_GROUP));
    }
}

}  // namespace

void Plot_surfacestretch(Widget drawing_area)
{
    // Must come first: the surface test, the fields and the histogram all work on the current
    // window.
    Ard_make_current(drawing_area);
    if (!is_a_surface(windownum))
        return;
    Ard_dialog_open(ARD_DLG_STRETCH, create_Ardeno_set_stretch);
    Ard_stretch_show_fields();
    Ard_stretch_draw_histogram();
}

void Ard_stretch_show_fields()
{
    if (!shown() || !Ard_valid_window(windownum))
        return;
    show_texts(Ard_stretch_texts(*GRWIN, RealComputedSurface[windownum]));
}

void Ard_stretch_draw_histogram()
{
    if (!shown() || !Ard_valid_window(windownum))
        return;
    const ComputedSurface &cs = RealComputedSurface[windownum];
    if (!cs.values || cs.columns < 1 || cs.rows < 1)
        return;
    // Done before the area is checked, so the texts are right even if no picture can be drawn yet.
    Ard_stretch_show_fields();
    Widget area = word(SS_HISTOGRAM);
    // The X window is 0 until the widget is realised, and there is then nothing to draw on.
    if (!area || !XtWindow(area))
        return;
    Dimension w = 0, h = 0;
    XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, nullptr);
    if (w < 1 || h < 1)
        return;
    GraphWindow &g = *GRWIN;
    // An empty table range is widened to the full table in the window's own record: first 0 and
    // last 0 become 0 and 255.
    if (g.stretch_first == g.stretch_last) {
        g.stretch_first = 0;
        g.stretch_last = 255;
    }
    StretchHistogram hist;
    // The cast comes before the multiplication, so that a large grid does not overflow int: 50000
    // x 50000 is 2500000000, above the 32-bit limit of 2147483647.
    Ard_stretch_histogram(cs.values, static_cast<int64_t>(cs.columns) * cs.rows, cs.mapped_low, cs.mapped_high,
                          g.stretch_first, g.stretch_last, w, h, &hist);
    const int scr = DefaultScreen(display);
    const int depth = SCREEN_DEF.depth ? SCREEN_DEF.depth : DefaultDepth(display, scr);
    Visual *visual = SCREEN_DEF.visual ? SCREEN_DEF.visual : DefaultVisual(display, scr);
    GC gc = SCREEN_DEF.copy_gc ? SCREEN_DEF.copy_gc : DefaultGC(display, scr);
    // The levels are handed over in a malloc block, which is not used or freed here after
    // LoadDirectImage has it; the storage of hist.levels stays with its vector.
    auto *levels = static_cast<uint16_t *>(std::malloc(hist.levels.size() * sizeof(uint16_t)));
    if (!levels)
        return;
    std::memcpy(levels, hist.levels.data(), hist.levels.size() * sizeof(uint16_t));
    XImage *image = nullptr;
    LoadDirectImage(levels, nullptr, nullptr, w, h, COLORMAP.red, COLORMAP.green, COLORMAP.blue, 0,
                    COLORMAP.index_pixel, &image, depth, visual, 2, 1);
    // Returning before the old pixmap is freed keeps the previous picture available for exposures.
    if (!image)
        return;
    // A pixmap id means something just on the connection that made it, so one left from an earlier
    // connection is forgotten, not freed.
    if (HISTO.picture && histo_display == display)
        XFreePixmap(display, HISTO.picture);
    histo_display = display;
    HISTO.picture = XCreatePixmap(display, RootWindow(display, scr), w, h, static_cast<unsigned>(depth));
    HISTO.width = w;
    HISTO.height = h;
    HISTO.axis = hist;
    // The levels are already in the image; dropping this copy saves memory, while the local hist
    // still serves the labels below.
    HISTO.axis.levels.clear();
    XPutImage(display, HISTO.picture, gc, image, 0, 0, 0, 0, w, h);
    XDestroyImage(image);
    // The labels are drawn with their own context, so that the screen's
    // copy context keeps its colours.
    XGCValues v{};
    v.foreground = graphic_colors[6].pixel;
    v.background = graphic_colors[1].pixel;
    GC label_gc = XCreateGC(display, HISTO.picture, GCForeground | GCBackground, &v);
    if (XFontStruct *font = XLoadQueryFont(display, "fixed")) {
        XSetFont(display, label_gc, font->fid);
        // The font may be released at once, because the X server keeps it alive as long as the
        // graphics context refers to it. If "fixed" cannot be loaded, the labels use the context's
        // default font.
        XFreeFont(display, font);
    }
    // Eleven labels, 0 to 10, divide the scale into ten steps.
    for (int a = 0; a <= 10; ++a) {
        char text[64];
        Ard_scale_label_text(Ard_stretch_label_value(hist, a), hist.high, text, sizeof text);
        XDrawImageString(display, HISTO.picture, label_gc, 5, Ard_stretch_label_row(h, a), text,
                         static_cast<int>(std::strlen(text)));
    }
    XFreeGC(display, label_gc);
    stretch_histo_expose();
}

// Copies the kept picture into the histogram area without computing anything; without a picture of
// the current connection it does nothing.
void stretch_histo_expose()
{
    if (!HISTO.picture || !display || histo_display != display)
        return;
    Widget area = word(SS_HISTOGRAM);
    if (!area || !XtWindow(area))
        return;
    const int scr = DefaultScreen(display);
    GC gc = SCREEN_DEF.copy_gc ? SCREEN_DEF.copy_gc : DefaultGC(display, scr);
    XCopyArea(display, HISTO.picture, XtWindow(area), gc, 0, 0, static_cast<unsigned>(HISTO.width),
              static_cast<unsigned>(HISTO.height), 0, 0);
    XFlush(display);
}

void Ardeno_apply_stretch()
{
    set_red_button(word(SS_APPLY), ARD_DLG_STRETCH, 1);
    Ardeno_apply_stretchDOIT();
    set_red_button(word(SS_APPLY), ARD_DLG_STRETCH, 0);
}

// Reads the texts before anything is changed, since show_texts overwrites the same fields.
void Ardeno_apply_stretchDOIT()
{
    if (!Ard_valid_window(windownum) || !UxArdeno_set_stretchContext)
        return;
    // These strings must outlive the call below, because StretchInput gets bare pointers into
    // them.
    const std::string min = Ard_text_of(word(SS_MIN)), max = Ard_text_of(word(SS_MAX));
    const std::string low = Ard_text_of(word(SS_LUT_LOW)), high = Ard_text_of(word(SS_LUT_HIGH));
    const std::string blow = Ard_text_of(word(SS_BAR_LOW)), bhigh = Ard_text_of(word(SS_BAR_HIGH));
    GraphWindow &g = *GRWIN;
    const StretchTexts t =
        Ard_stretch_apply(g, RealComputedSurface[windownum],
                          StretchInput{min.c_str(), max.c_str(), low.c_str(), high.c_str(), blow.c_str(), bhigh.c_str()});
    show_texts(t);
    // The table is rebuilt from the window's limits after the apply, and before the redraw that
    // depends on it.
    Plot_surface_rebuilt_lut(g.stretch_min, g.stretch_max);
    xplot_force_mapping(windownum);
    xplot_redrawindow(windownum);
    Ard_stretch_draw_histogram();
}

// Just fills the minimum and maximum fields; the stretch itself changes when Apply is pressed. A
// height below 1 means that no histogram has been drawn, so rows have no scale yet.
void Ard_stretch_cutoff_rows(int y1, int y2)
{
    if (!UxArdeno_set_stretchContext || HISTO.height < 1)
        return;
    double min = 0, max = 0;
    Ard_stretch_cutoff(HISTO.axis, HISTO.height, y1, y2, &min, &max);
    char text[64];
    // Six significant digits are kept: 1234.5678 is entered as 1234.57, and that rounded value is
    // what Apply later reads.
    std::snprintf(text, sizeof text, "%g", min);
    Ard_set_text(word(SS_MIN), text);
    std::snprintf(text, sizeof text, "%g", max);
    Ard_set_text(word(SS_MAX), text);
}

void Ardeno_histo_stretch()
{
    Widget area = word(SS_HISTOGRAM);
    if (!area || !XtWindow(area))
        return;
    int y1 = 0, y2 = 0, x1 = 0, x2 = 0;
    // The rows come back before the columns. The columns are ignored, as the data scale runs
    // vertically.
    if (!ob_get_line(XtWindow(area), &y1, &y2, &x1, &x2, nullptr))
        return;
    Ard_stretch_cutoff_rows(y1, y2);
}

void Ardeno_stretchexit() { Ard_dialog_close(ARD_DLG_STRETCH); }

void Ardeno_destroysetstretch()
{
    Ard_dialog_destroyed(ARD_DLG_STRETCH);
}
