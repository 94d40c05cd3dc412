// The page-annotation dialog's operations (see page_annotations.h).
#include "page/page_annotations.h"

#include "base/hooks.h"
#include "base/message.h"
#include "base/units.h"
#include "draw/annot_prims.h"
#include "draw/markup.h"
#include "model/limits.h"
#include "page/page_base.h"
#include "page/page_dialogs.h"
#include "project/page_files.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// Turns the dialog's editors and menus into annotations of the current page and back. Storing
// takes the editor texts through number and length to centimetres, then through one of the
// gra_..._pagenew functions into the page's item list; browsing goes the opposite way and fills
// the editors from a stored item. pageshownext ties the two together: it is the slot to replace,
// the start of the next search and the place where a store reports the slot it used. The dialog's
// changes are made in memory first, then written to the annotation file and redrawn. Mouse
// placement fills the position editors and then takes the same storing path.
int pageannottype, pageannolinetype, pageannocolortype, pageannobold, DELETE_ANNO;

namespace {

PageAnnotationView &view() { return page_dialogs.annotation; }

bool used(const PagePatchItem &it) { return it.kind != ARD_FREE; }

// Empty or spaces only: no text (a tab or a line break is text).
bool blank_text(const std::string &text) { return text.find_first_not_of(' ') == std::string::npos; }

// An editor's number; 0 when it holds none.
float number(const std::string &text)
{
    float v = 0.0f;
    Ard_read_editor(text, v);
    return v;
}

// An editor's length in centimetres.
float length(const std::string &text)
{
    float v = number(text);
    InchToCm(&v);
    return v;
}

std::string shown(double v, const char *fmt)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

std::string shown_length(float cm, const char *fmt) { return shown(CmToInch(cm), fmt); }

void show_counter()
{
    // The number is a rank, not a slot: with slots 2, 5 and 9 in use and slot 5 selected, it is 2
    // of a total of 3. pageshownext must therefore be set before the call.
    char buf[64];
    std::snprintf(buf, sizeof buf, "No :%2d  Total:%2d", Plot_getpageannonbnext(pageshownext), Plot_getpageannonb());
    view().counter = buf;
}

// The dialog's type of a stored kind (boxes and lines swap).
int type_of_kind(int kind) { return kind == 1 ? 2 : kind == 2 ? 1 : kind == 3 ? 3 : 0; }

}  // namespace

void Plot_typepage(int code)
{
    // Menu codes start at 1 and styles at 0, so code 8 becomes style 7; any other code leaves the
    // style as it was.
    if (code >= 1 && code <= 8)
        pageannolinetype = code - 1;
}

void Plot_colorpage(int code)
{
    if (code >= 1 && code <= 13)
        pageannocolortype = code - 1;
}

void Plot_pageannobold() { pageannobold = view().bold ? 1 : 0; }

void Plot_pageType(int type)
{
    if (type < 0 || type > 3)
        return;
    // The working type, the menu and the shown editors change together, because
    // Plot_pageannotAddRep decides by pageannottype which editors it reads.
    pageannottype = type;
    view().type_menu = type;
    view().text_editors_shown = type == 0;
    view().line_editors_shown = type != 0;
}

void gra_text_pagenew(int *slot, double x, double y, double height, double angle, int colour, int bold,
                      const char *text)
{
    // Without a current page nothing is stored and *slot keeps its value; the three shape
    // functions below behave the same way.
    if (PageLayout *p = Ard_current_page())
        gra_text_page_in(p->item, slot, x, y, height, angle, colour, bold, text);
}

void gra_line_pagenew(int *slot, int colour, int line_style, double thickness, double x1, double y1, double x2,
                      double y2)
{
    // The shape functions differ only in the kind they pass on: 2 here, 1 for a box, 3 for an
    // arrow. type_of_kind has to undo the same mapping when an item is browsed.
    if (PageLayout *p = Ard_current_page())
        gra_shape_page_in(p->item, 2, slot, colour, line_style, thickness, x1, y1, x2, y2);
}

void gra_box_pagenew(int *slot, int colour, int line_style, double thickness, double x1, double y1, double x2,
                     double y2)
{
    if (PageLayout *p = Ard_current_page())
        gra_shape_page_in(p->item, 1, slot, colour, line_style, thickness, x1, y1, x2, y2);
}

void gra_arr_pagenew(int *slot, int colour, int line_style, double thickness, double x1, double y1, double x2,
                     double y2)
{
    if (PageLayout *p = Ard_current_page())
        gra_shape_page_in(p->item, 3, slot, colour, line_style, thickness, x1, y1, x2, y2);
}

void Plot_pageannotAddRep(int replace)
{
    PageLayout *p = Ard_current_page();
    if (!p)
        return;
    const PageAnnotationView &v = view();
    if (pageannottype == 0 && blank_text(v.text))
        return;
    // A selection of -1 sends the store to a free slot; this is all that separates Add from
    // Replace.
    if (!replace)
        pageshownext = -1;
    // A free slot is needed only when the selection names none, so Replace still works on a full
    // page. Testing before the store means that a full page gets the message without a file write
    // or a redraw.
    if ((pageshownext < 0 || pageshownext >= ARD_PAGE_PATCHES) && Ard_free_page_item(p->item) < 0) {
        Plot_message("No free page annotation slot");
        return;
    }
    if (pageannottype == 0) {
        const float angle = number(v.rotation);
        const float x = length(v.x_start), y = length(v.y_start);
        float height = length(v.text_height);
        // The negated test also catches NaN, which fails every comparison, so it takes the default
        // too.
        if (!(height > 0))
            height = 0.5f;
        gra_text_pagenew(&pageshownext, x, y, height, angle, pageannocolortype, pageannobold, v.text.c_str());
    } else {
        const float x1 = length(v.x_start), y1 = length(v.y_start);
        const float x2 = length(v.x_end), y2 = length(v.y_end);
        float thickness = length(v.thickness);
        if (!(thickness > 0))
            thickness = 0.01f;
        if (thickness > 1)
            thickness = 1.0f;
        if (pageannottype == 3)
            gra_arr_pagenew(&pageshownext, pageannocolortype, pageannolinetype, thickness, x1, y1, x2, y2);
        else if (pageannottype == 1)
            gra_line_pagenew(&pageshownext, pageannocolortype, pageannolinetype, thickness, x1, y1, x2, y2);
        else
            gra_box_pagenew(&pageshownext, pageannocolortype, pageannolinetype, thickness, x1, y1, x2, y2);
    }
    // The store has put the slot it used into pageshownext, so the counter ranks the new
    // annotation, and a later Replace works on it.
    show_counter();
    PlotWritePageAnoBase();
    Plot_drawsettbigpage();
}

void Plot_pageannotextadd() { Plot_pageannotAddRep(0); }

void Plot_pageannotextrep() { Plot_pageannotAddRep(1); }

int Plot_getpageannonb()
{
    const PageLayout *p = Ard_current_page();
    if (!p)
        return 0;
    int n = 0;
    for (const PagePatchItem &it : p->item)
        n += used(it);
    return n;
}

int Plot_getpageannonbnext(int slot)
{
    const PageLayout *p = Ard_current_page();
    if (!p)
        return 0;
    int n = 0;
    // Slot -1 gives 0 because the loop does not start; a slot past the end of the list gives the
    // total.
    for (int i = 0; i <= slot && i < ARD_PAGE_PATCHES; ++i)
        n += used(p->item[i]);
    return n;
}

void Plot_pageshownext(int direction) { Plot_pageshownextdraw(direction, 1); }

void Plot_pageshownextdraw(int direction, int redraw)
{
    const PageLayout *p = Ard_current_page();
    if (!p)
        return;
    // A selection outside the list counts as none, so both searches start from a valid place.
    const int sel = pageshownext >= 0 && pageshownext < ARD_PAGE_PATCHES ? pageshownext : -1;
    int found = -1;
    if (direction == 1) {
        for (int i = sel + 1; i < ARD_PAGE_PATCHES && found < 0; ++i)
            if (used(p->item[i]))
                found = i;
        // Wraps round up to and including the selected slot, so a lone annotation finds itself
        // again. With slots 2 and 5 in use and 5 selected, the first loop finds nothing and this
        // one gives 2.
        for (int i = 0; i <= sel && found < 0; ++i)
            if (used(p->item[i]))
                found = i;
    } else {
        // From slot 0, or without a selection, the search runs down from the last slot; from slot
        // 5 it tries 4 down to 0 before the second loop starts again at the end.
        const int start = sel <= 0 ? ARD_PAGE_PATCHES : sel;
        for (int i = start - 1; i >= 0 && found < 0; --i)
            if (used(p->item[i]))
                found = i;
        for (int i = ARD_PAGE_PATCHES - 1; i >= 0 && found < 0; --i)
            if (used(p->item[i]))
                found = i;
    }
    PageAnnotationView &v = view();
    // Returns before the redraw even when one was asked for, and leaves pageshownext as it was.
    if (found < 0) {
        v.counter = "No annotation";
        return;
    }
    // Set before show_counter, which ranks this slot. The working state is taken from the item as
    // well, so that a Replace straight after browsing keeps its line style, colour and boldness.
    pageshownext = found;
    const PagePatchItem &it = p->item[found];
    pageannolinetype = it.line;
    pageannocolortype = it.color;
    pageannobold = it.bold;
    const int type = type_of_kind(it.kind);
    show_counter();
    if (it.color <= 12)
        v.colour_menu = it.color;
    Plot_pageType(type);
    if (type != 0) {
        if (it.line >= 0 && it.line <= 7)
            v.line_menu = it.line;
        v.x_start = shown_length(it.x1, "%.4f");
        v.y_start = shown_length(it.y1, "%.4f");
        v.x_end = shown_length(it.x2, "%.4f");
        v.y_end = shown_length(it.y2, "%.4f");
        v.thickness = shown_length(it.size, "%.4f");
    } else {
        // A null text has to become an empty one here, since a std::string must not be assigned
        // from a null pointer.
        v.text = it.text ? it.text : "";
        v.rotation = shown(it.angle, "%.2f");
        v.text_height = shown_length(it.size, "%.4f");
        v.x_start = shown_length(it.x1, "%.4f");
        v.y_start = shown_length(it.y1, "%.4f");
        v.bold = it.bold ? 1 : 0;
    }
    if (redraw == 1)
        Plot_drawsettbigpage();
}

void Plot_pageclearanno()
{
    PageLayout *p = Ard_current_page();
    if (!p || pageshownext < 0 || pageshownext >= ARD_PAGE_PATCHES)
        return;
    PagePatchItem &it = p->item[pageshownext];
    // Marked free before the search below, so the deleted annotation cannot be found as the next
    // one. The null text keeps a later free of this slot from releasing the same memory twice.
    it.kind = ARD_FREE;
    std::free(it.text);
    it.text = nullptr;
    Plot_pageshownextdraw(1, 1);
    PlotWritePageAnoBase();
    // Needed when the last annotation was deleted: the search above then returns without drawing.
    Plot_drawsettbigpage();
}

void Plot_pagecleardoit()
{
    PageLayout *p = Ard_current_page();
    if (!p)
        return;
    for (PagePatchItem &it : p->item) {
        it.kind = ARD_FREE;
        std::free(it.text);
        it.text = nullptr;
    }
    pageshownext = -1;
    // Deleting a whole page also comes through here, possibly before the dialog was ever built, so
    // the counter is touched only once it has been.
    if (view().created)
        view().counter = "No annotation";
    PlotWritePageAnoBase();
    Plot_drawsettbigpage();
}

void Set_doit() { view().confirm_shown = true; }

void Plot_pageclear()
{
    Set_doit();
    // Nothing is deleted yet; DeleteAllAnnotDoit does that, and takes the confirmation layout down
    // only when this flag is 1.
    DELETE_ANNO = 1;
    view().confirm_label = "Delete all page annotations!!";
}

void DeleteAllAnnotDoit()
{
    Plot_pagecleardoit();
    if (DELETE_ANNO == 1)
        view().confirm_shown = false;
    DELETE_ANNO = 0;
}

void DeleteAllAnnotaCancel() { view().confirm_shown = false; }

void Plot_pagecleartext() { view().text.clear(); }

void Plot_pageannotextfilleditors()
{
    if (!Ard_current_page())
        return;
    PageAnnotationView &v = view();
    const PageViewGeometry &g = Pageannot;
    if (pageannottype == 0) {
        if (blank_text(v.text))
            return;
        const float angle = number(v.rotation);
        float height = length(v.text_height);
        if (!(height > 0))
            height = 0.5f;
        float w = 0, h = 0;
        // The text is measured at the height that Add will use, default included, so the box
        // placed with the mouse matches the stored text.
        my_PSTextExtents(height, v.text.c_str(), &w, &h);
        // The text's size in view pixels, whole; none on a view without scale.
        auto pixels = [](float cm, float per_pixel) {
            // Cuts to whole pixels: 3.1 cm at 0.25 cm per pixel is 12.4, so 12. The upper bound
            // and the finite test come before the cast because converting a double that does not
            // fit an int is undefined.
            const double n = per_pixel > 0 ? std::trunc(static_cast<double>(cm) / per_pixel) : 0.0;
            return std::isfinite(n) && n > 0 && n < 1e6 ? static_cast<int>(n) : 0;
        };
        float px, py;
        // When the hook reports no placement, the editors keep their contents and nothing is
        // stored.
        if (!shell_hooks.page_get_text_box(pixels(w, g.cm_per_pixel_x), pixels(h, g.cm_per_pixel_y), angle, &px,
                                         &py))
            return;
        v.x_start = shown_length(Ard_page_view_cm(px, g.origin_x, g.cm_per_pixel_x), "%g");
        v.y_start = shown_length(Ard_page_view_cm(py, g.origin_y, g.cm_per_pixel_y), "%g");
    } else {
        // Lines and arrows share one placement hook, since both are given by two end points; only
        // the box has its own.
        auto place = pageannottype == 2 ? shell_hooks.page_get_box : shell_hooks.page_get_line;
        float x1, y1, x2, y2;
        if (!place(&x1, &y1, &x2, &y2))
            return;
        v.x_start = shown_length(Ard_page_view_cm(x1, g.origin_x, g.cm_per_pixel_x), "%g");
        v.y_start = shown_length(Ard_page_view_cm(y1, g.origin_y, g.cm_per_pixel_y), "%g");
        v.x_end = shown_length(Ard_page_view_cm(x2, g.origin_x, g.cm_per_pixel_x), "%g");
        v.y_end = shown_length(Ard_page_view_cm(y2, g.origin_y, g.cm_per_pixel_y), "%g");
    }
    // The positions go through the editors as text and are read back by this call, so the user
    // sees what was stored. It is an Add even when an annotation was selected.
    Plot_pageannotAddRep(0);
}

void Plot_pageannot()
{
    PageAnnotationView &v = view();
    // A missing page also switches the toggle off, so the setting does not stay on with the dialog
    // down. The window hook is called only if the dialog was up.
    if (!Ard_current_page() || !page_dialogs.setting.page_annotation) {
        page_dialogs.setting.page_annotation = 0;
        if (v.shown)
            shell_hooks.page_annotation_window(0);
        v.shown = false;
        return;
    }
    shell_hooks.page_annotation_window(1);
    v.shown = true;
    // Reset on the first opening only; after a plain close and reopening, the type and the
    // selection are still those of before.
    if (!v.created) {
        v.created = true;
        pageshownext = -1;
        v.confirm_shown = false;
        Plot_pageType(0);
    }
    if (Plot_getpageannonb() == 0)
        v.counter = "No annotation";
    else if (pageshownext < 0)
        Plot_pageshownextdraw(1, 1);
    shell_hooks.page_annotation_refresh();
}

void Plot_pageannoexit()
{
    PageAnnotationView &v = view();
    // Stops a second close from calling the hooks again.
    if (!v.shown)
        return;
    shell_hooks.page_annotation_window(0);
    v.shown = false;
    page_dialogs.setting.page_annotation = 0;
    shell_hooks.page_annotation_closed();
}

void Plot_destroypageanno()
{
    // Clearing created makes the next Plot_pageannot start afresh with no selection and type Text.
    view().created = false;
    view().shown = false;
    page_dialogs.setting.page_annotation = 0;
    shell_hooks.page_annotation_closed();
}
