// The page view: a small window that draws the current page to scale (the
// paper with its centimetre grid and centre lines, every cell in use with
// the icon of its saved plot, the selected cell crossed out, the logo box
// and the page annotations), picks a cell under a click, and takes the
// boxes, lines and text boxes dragged in it for the page dialogs
// (the page placements of shell_hooks). Owns the view's X window and grid colour, its context
// record and the pick cursors. Where things land is computed by
// page/page_view_geometry.h; the drawing keeps Pageannot.
#pragma once

#include "app/page_setting_dialog.h"

#include <X11/Xlib.h>

struct _WidgetRec;

// Dialog states of the view and of the page-setting dialog it belongs to
// (W_plotstate): ARD_DLG_PAGE_VIEW and ARD_DLG_PAGE_SETTING.

// The widgets of one instance, in creation order: the form, "Close", the
// drawing area.
struct ArdenoPageViewContext {
    _WidgetRec *w[3];
};
enum PageViewWidget { PGV_FORM = 0, PGV_CLOSE = 1, PGV_AREA = 2 };
extern ArdenoPageViewContext *UxArdeno_page_viewContext;
_WidgetRec *create_Ardeno_page_view();

// The X window of the view's drawing area (0 before the first opening):
// events there are the view's.
extern Window Page_area1_window;
// Pixel of the grid and centre lines: graphic colour White, Black on a
// screen whose default colour map has 127 entries or fewer.
extern unsigned long ForePixelGrid;

// Opens the view (built when needed) and remembers its window.
void Set_page_view();
// "Close": closes the page-setting and page-annotation dialogs, then the view.
void Plot_pageannoviewexit();
// The view was destroyed (by the window manager): the page-setting dialog
// closes; the next opening builds the view again.
void Plot_destroypagview();
// Resize of the drawing area: once the resizing button is up, the area's
// size goes into Pageannot and the page is drawn.
void Ardeno_view_annoresize();
// Expose: the page is drawn once for every burst of queued exposures.
void Ardeno_view_annoexpose();
// The drawing behind Plot_drawsettbigpage: nothing unless the view is
// shown and a page is current. An area in which the paper would be under
// one pixel is cleared and nothing else is drawn; Pageannot then keeps the
// origin and scale of the last drawing that had a paper.
void Ard_draw_page_view();
// A click at (x, y) of the view: with a current page and a selected cell,
// the first cell that holds the point strictly inside becomes the
// selection, which the page-setting dialog then shows.
void Plot_pagefinger(int x, int y);
// The icon of cell `cell` in the rectangle (view pixels) as the cell's
// placement flags put the plot in it; a cell without icon pixels is filled
// in the current foreground. An icon that would be under one pixel either
// way is left out.
void FillFill(int cell, int x, int y, int width, int height, int flags);

// Services of the page dialogs used here.
// Draws the current page's annotations into the view over the paper with
// its origin at (origin_x, origin_y) and the given centimetres per pixel.
void Plot_drawpageanno(Drawable d, int origin_x, int origin_y, double cm_per_pixel_x, double cm_per_pixel_y);
