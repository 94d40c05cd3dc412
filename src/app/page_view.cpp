// The page view (see page_view.h).
#include "app/page_view.h"

#include "app/colour_setup.h"
#include "app/dialog_runtime.h"
#include "app/page_setting_dialog.h"
#include "app/startup.h"
#include "app/window_services.h"
#include "base/globals.h"
#include "base/hooks.h"
#include "base/units.h"
#include "draw/device.h"
#include "draw/screen.h"
#include "page/cell_icons.h"
#include "page/page_base.h"
#include "page/page_cells.h"
#include "page/page_dialogs.h"
#include "page/page_view_geometry.h"
#include "print/paper.h"
#include "print/print_mode.h"
#include "xdevice/image_convert.h"
#include "xdevice/screen_colors.h"

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Draws the current page to scale in a drawing area and turns a click there into a cell selection.
// Set_page_view opens the window; until it is shown and realized, the expose, resize and drawing
// entries return at once. Both events lead through Plot_drawsettbigpage to Ard_draw_page_view,
// which lays out the paper, leaves size, origin and scale in Pageannot and calls FillFill for
// cells that have a plot. Plot_pagefinger reads the same Pageannot, so a click is measured against
// the last drawing. Foreground and line width are state of the shared context graphG2 and carry
// over from one helper to the next.
ArdenoPageViewContext *UxArdeno_page_viewContext;
Window Page_area1_window;
unsigned long ForePixelGrid = 1;

namespace {

// The created flag decides, not the context pointer alone: Plot_destroypagview clears the flag but
// leaves the pointer set, and its widgets must not be used then.
Widget area()
{
    ArdenoPageViewContext *c = UxArdeno_page_viewContext;
    return W_plotstate[ARD_DLG_PAGE_VIEW].created && c ? c->w[PGV_AREA] : nullptr;
}

// The order matters: XtWindow needs a widget, and it gives 0 until that widget is realized, so
// callers may draw to the window once this holds.
bool view_shown() { return display && W_plotstate[ARD_DLG_PAGE_VIEW].shown && area() && XtWindow(area()); }

bool setting_shown() { return W_plotstate[ARD_DLG_PAGE_SETTING].shown != 0; }

void set_foreground(unsigned long pixel) { XSetForeground(display, graphG2, pixel); }

void line_width(int width) { XSetLineAttributes(display, graphG2, static_cast<unsigned>(width), LineSolid, CapButt, JoinMiter); }

void rectangle(Window win, const PageViewRect &r)
{
    XDrawRectangle(display, win, graphG2, r.x, r.y, static_cast<unsigned>(r.width), static_cast<unsigned>(r.height));
}

// One grid polyline, sent in runs that each fit a request (a run
// starts where the previous one ended).
void polyline(Window win, const std::vector<PageViewPoint> &points)
{
    constexpr size_t kRun = 4000;
    std::vector<XPoint> xp;
    // Stepping by kRun - 1 repeats the last point of a run as the first of the next, so no segment
    // is lost. With 8000 points the runs are 0-3999, 3999-7998 and 7998-7999. The condition needs
    // two points left, so an empty or one-point line sends nothing.
    for (size_t start = 0; start + 1 < points.size(); start += kRun - 1) {
        const size_t end = std::min(points.size(), start + kRun);
        xp.clear();
        for (size_t i = start; i < end; ++i)
            xp.push_back({static_cast<short>(points[i].x), static_cast<short>(points[i].y)});
        XDrawLines(display, win, graphG2, xp.data(), static_cast<int>(xp.size()), CoordModeOrigin);
    }
}

std::string two_decimals(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// The logo editors of the page-setting dialog show the page's logo.
void show_logo_editors(const PageLayout &p)
{
    PageSettingView &v = page_dialogs.setting;
    v.logo_editors_shown = true;
    // The page keeps the position in centimetres and the editors show inches, so 2.54 becomes
    // "1.00"; the two factors have no unit and are not converted. This fills the record only; the
    // widgets follow at the next show_page_setting.
    v.logo_x = two_decimals(CmToInch(p.logo_x));
    v.logo_y = two_decimals(CmToInch(p.logo_y));
    v.logo_wfactor = two_decimals(p.logo_xfactor);
    v.logo_hfactor = two_decimals(p.logo_yfactor);
}

}  // namespace

void Set_page_view()
{
    if (!display)
        return;
    // Must be read before Ard_dialog_open, because a successful opening leaves the flag set and a
    // new instance could no longer be told from a reopened one.
    const bool first = !W_plotstate[ARD_DLG_PAGE_VIEW].created;
    if (!Ard_dialog_open(ARD_DLG_PAGE_VIEW, create_Ardeno_page_view))
        return;
    Widget a = area();
    if (!a)
        return;
    if (first)
        setwindowcolormap(0, nullptr, a);
    Page_area1_window = XtWindow(a);
    const int scr = DefaultScreen(display);
    ForePixelGrid = DefaultVisual(display, scr)->map_entries <= 127 ? graphic_colors[0].pixel : graphic_colors[1].pixel;
}

void Plot_pageannoviewexit()
{
    Plot_pagesetexit();
    if (W_plotstate[ARD_DLG_PAGE_VIEW].shown)
        UxPopdownInterface(W_plotstate[ARD_DLG_PAGE_VIEW].interface);
    W_plotstate[ARD_DLG_PAGE_VIEW].shown = 0;
}

// Clearing both flags, without a popdown of the view, makes area() null and lets the next
// Set_page_view count as a first opening, which sets the colour map again.
void Plot_destroypagview()
{
    Plot_pagesetexit();
    W_plotstate[ARD_DLG_PAGE_VIEW].created = 0;
    W_plotstate[ARD_DLG_PAGE_VIEW].shown = 0;
    Page_area1_window = 0;
}

void Ardeno_view_annoresize()
{
    if (!view_shown() || IS_CHECK_RESIZE)
        return;
    int w = 0, h = 0;
    CHECK_RESIZE(area(), 0, &w, &h);
    // Asked again because the view may have gone by the time CHECK_RESIZE returns.
    if (!view_shown())
        return;
    Pageannot.width = w;
    Pageannot.height = h;
    Ardeno_view_annoexpose();
}

void Ardeno_view_annoexpose()
{
    if (!view_shown())
        return;
    Plot_drawsettbigpage();
    XEvent e;
    // The call itself takes one queued exposure off the queue without waiting, hence the empty
    // body. One full drawing has just covered the whole area, so the rest of the burst needs none.
    while (XCheckTypedWindowEvent(display, XtWindow(area()), Expose, &e)) {
    }
    // The drawing may have changed the logo fields of the setting record, so the dialog is shown
    // after it, not before.
    if (setting_shown())
        shell_hooks.show_page_setting();
}

void Ard_draw_page_view()
{
    PageLayout *p = Ard_current_page();
    if (!view_shown() || !p)
        return;
    Ard_make_graphG2();
    if (!graphG2)
        return;
    Widget a = area();
    const Window win = XtWindow(a);
    Dimension w = 0, h = 0;
    XtVaGetValues(a, XmNwidth, &w, XmNheight, &h, nullptr);
    XClearWindow(display, win);
    // The scale of the last drawing stays when this area has no room for
    // the paper.
    PageViewGeometry g = Pageannot;
    PagePaper paper{};
    const bool fits = Ard_page_view_layout(w, h, PAPER.width, PAPER.height, p->landscape, g, paper);
    Pageannot.width = g.width;
    Pageannot.height = g.height;
    if (!fits) {
        XFlush(display);
        return;
    }
    Pageannot = g;
    const PageViewRect &pr = paper.rect;

    // The logo box, drawn now in the foreground the context has and again
    // in Black at the end.
    PageViewRect logo{};
    if (p->logo_shown) {
        // A factor that is not positive means the page has no logo placement yet. The main logo's
        // values are then written into the page itself, so drawing can change the page, and this
        // must precede both the editors and the rectangle.
        if (!(p->logo_xfactor > 0)) {
            p->logo_x = Main_Logo.x;
            p->logo_y = Main_Logo.y;
            p->logo_xfactor = Main_Logo.scale_x;
            p->logo_yfactor = Main_Logo.scale_y;
        }
        if (setting_shown())
            show_logo_editors(*p);
        logo = Ard_page_logo_rect(p->logo_x, p->logo_y, p->logo_xfactor, p->logo_yfactor, g);
        rectangle(win, logo);
    } else if (setting_shown()) {
        page_dialogs.setting.logo_editors_shown = false;
    }

    // Grid and centre lines.
    set_foreground(ForePixelGrid);
    line_width(1);
    polyline(win, Ard_page_grid_polyline(g, paper, true));
    polyline(win, Ard_page_grid_polyline(g, paper, false));
    line_width(2);
    const int cx = pr.x + pr.width / 2, cy = pr.y + pr.height / 2;
    // The sum is made in double so that it cannot overflow an int before Ard_view_coord turns it
    // into a coordinate.
    XDrawLine(display, win, graphG2, cx, pr.y, cx, Ard_view_coord(static_cast<double>(pr.y) + pr.height));
    XDrawLine(display, win, graphG2, pr.x, cy, Ard_view_coord(static_cast<double>(pr.x) + pr.width), cy);
    line_width(1);

    // The paper's outline.
    set_foreground(graphic_colors[0].pixel);
    rectangle(win, pr);

    // With no selected cell (a negative number) no cell is drawn at all, nor is the logo box drawn
    // again below.
    if (sell_cellnb >= 0) {
        for (int i = 0; i < ARD_PAGE_CELLS; ++i) {
            const PageCell &c = p->cell[i];
            // A width of 0 marks an unused slot.
            if (c.width == 0)
                continue;
            const PageViewRect r = Ard_page_cell_rect(c, g);
            set_foreground(graphic_colors[0].pixel);
            if (c.plot && PlotCheckGraset(c.plot)) {
                // This colour is set before FillFill because a cell without icon pixels is filled
                // with it. The outline comes afterwards so that the icon does not cover it.
                set_foreground(graphic_colors[2].pixel);
                FillFill(i, r.x, r.y, r.width, r.height, c.flags);
                rectangle(win, r);
                set_foreground(graphic_colors[0].pixel);
            } else {
                rectangle(win, r);
            }
            if (i == sell_cellnb) {
                line_width(4);
                const int right = Ard_view_coord(static_cast<double>(r.x) + r.width);
                const int bottom = Ard_view_coord(static_cast<double>(r.y) + r.height);
                XDrawLine(display, win, graphG2, r.x, r.y, right, bottom);
                XDrawLine(display, win, graphG2, right, r.y, r.x, bottom);
                // Back to 1, or the outlines of the cells after the selected one would be 4 wide.
                line_width(1);
            }
        }
    }
    Plot_drawpageanno(win, static_cast<int>(g.origin_x), static_cast<int>(g.origin_y), g.cm_per_pixel_x,
                      g.cm_per_pixel_y);
    if (sell_cellnb >= 0 && p->logo_shown) {
        set_foreground(graphic_colors[0].pixel);
        rectangle(win, logo);
    }
    XFlush(display);
}

void FillFill(int cell, int x, int y, int width, int height, int flags)
{
    if (!display || !graphG2 || cell < 0 || cell >= ARD_PAGE_CELLS || !area())
        return;
    const Window win = XtWindow(area());
    const CellIconImage &icon = CellIcon[cell];
    if (!icon.pixels || icon.width < 1 || icon.height < 1) {
        // A negative size is raised to 0 first, since cast to unsigned it would become a huge one.
        XFillRectangle(display, win, graphG2, x, y, static_cast<unsigned>(std::max(width, 0)),
                       static_cast<unsigned>(std::max(height, 0)));
        return;
    }
    // The plot's place in the cell, as printing puts it.
    const int rotate_before = ROTATE;
    // Paper_pos carries the cell's rectangle into Paper_set and the plot's rectangle out of it.
    // ROTATE is put back, so drawing the view does not alter it; Paper_pos keeps the new values.
    Paper_pos[0] = static_cast<float>(x);
    Paper_pos[1] = static_cast<float>(y);
    Paper_pos[2] = static_cast<float>(width);
    Paper_pos[3] = static_cast<float>(height);
    // Bit 0 of the flags turns the plot and bit 1 sets the second argument: flags 1 gives
    // Paper_set(1, 0, 0, 0), 2 gives (0, 1, 0, 0) and 3 gives (1, 1, 0, 0).
    const bool turned = (flags & 1) != 0;
    Paper_set(turned ? 1 : 0, (flags & 2) ? 1 : 0, 0, 0);
    ROTATE = rotate_before;
    int iw = 0, ih = 0;
    if (!Ard_cell_icon_size(Paper_pos[2], Paper_pos[3], turned, &iw, &ih))
        return;
    // Only the part of the image inside the view is made.
    const int px = Ard_view_coord(std::trunc(Paper_pos[0])), py = Ard_view_coord(std::trunc(Paper_pos[1]));
    const PageViewRect part = Ard_visible_part(px, py, iw, ih, Pageannot.width, Pageannot.height);
    if (part.width < 1 || part.height < 1)
        return;
    // The icon's colours are those of the saved plot's icon in the save and
    // restore dialog: basic colours and entries of the colour table.
    std::vector<uint16_t> indices =
        Ard_cell_icon_indices(Ard_cell_icon_image(icon.pixels, icon.width, icon.height, iw, ih, turned, part));
    const int scr = DefaultScreen(display);
    // Visual and depth are chosen by the same test, so that they belong together; an image whose
    // depth differs from the window's cannot be put there.
    Visual *visual = SCREEN_DEF.visual ? SCREEN_DEF.visual : DefaultVisual(display, scr);
    const int depth = SCREEN_DEF.visual ? SCREEN_DEF.depth : DefaultDepth(display, scr);
    XImage *ximage = nullptr;
    LoadDirectImage(indices.data(), nullptr, nullptr, part.width, part.height, COLORMAP.red, COLORMAP.green,
                    COLORMAP.blue, 0, COLORMAP.index_pixel, &ximage, depth, visual, 2, 0);
    if (!ximage)
        return;
    // The part's offset counts from the icon's corner: with px at -30 and part.x at 30, the image
    // lands at 0.
    XPutImage(display, win, graphG2, ximage, 0, 0, px + part.x, py + part.y, static_cast<unsigned>(part.width),
              static_cast<unsigned>(part.height));
    // Frees the pixel data along with the image structure.
    XDestroyImage(ximage);
}

void Plot_pagefinger(int x, int y)
{
    const PageLayout *p = Ard_current_page();
    if (!p || sell_cellnb < 0)
        return;
    // A click outside the cells gives a negative number and leaves the selection as it was.
    const int cell = Ard_page_cell_at(*p, Pageannot, x, y);
    if (cell < 0)
        return;
    // The selection is set before the two calls, so that what they show is the new cell.
    sell_cellnb = cell;
    Plot_setpageshow();
    shell_hooks.show_page_setting();
}
