// Colour set-up of the main windows (see colour_setup.h).
#include "app/colour_setup.h"

#include "app/plot_window.h"
#include "app/pointer_select.h"
#include "app/startup.h"
#include "base/globals.h"
#include "base/variant.h"
#include "draw/graph.h"
#include "draw/screen.h"
#include "setup/init_vars.h"
#include "surface/lut.h"
#include "xdevice/screen_colors.h"

#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// The colours are set up in stages that share INITC, COLORMAP, RGB and graphic_colors.
// create_cmaps makes the colour-base map, then Set_mainwindow_colors tries to allocate private
// cells in the default map. If too few are free it sets INITC.freeze, and Window_color_freeze
// later picks pixel values without allocating them and shows them through the program's own maps.
// Ard_store_lut_cells writes the table's colours into whichever maps apply.
ColourSetup INITC;
XColor graphic_colors[16];
GC graphG2;

namespace {

// The display the colour-base map was made on, and graphG2's.
Display *cmaps_display;
// Kept beside the handle because a graphics context belongs to one display; a change of display
// makes Ard_make_graphG2 create a new one.
Display *graph_g2_display;

// X wants 16-bit channels, so the basic values are scaled by 256: 255 becomes 65280. A value of
// 256 would no longer fit.
void graphic_from_basic(int j, unsigned long pixel)
{
    XColor &g = graphic_colors[j];
    g.pixel = pixel;
    g.red = static_cast<unsigned short>(RGB[j].red * 256);
    g.green = static_cast<unsigned short>(RGB[j].green * 256);
    g.blue = static_cast<unsigned short>(RGB[j].blue * 256);
    g.flags = DoRed | DoGreen | DoBlue;
}

// Pixel of table index k (0 .. 255) with `count` LUT cells: the low byte of
// the cell that serves it.
void map_indices(int count)
{
    if (count <= 0)
        return;
    // Spreads the 256 indices evenly over the cells. With 96 cells, indices 0 to 2 use cell 0,
    // index 3 gives 288 / 256 = cell 1 and index 255 gives cell 95, so the result stays below
    // count.
    for (int k = 0; k < 256; ++k)
        COLORMAP.index_pixel[k] = COLORMAP.lut_pixel[k * count / 256] & 0xff;
}

bool is_graphic_pixel(unsigned long v)
{
    for (const XColor &c : graphic_colors)
        if (c.pixel == v)
            return true;
    return false;
}

bool is_reserved(int v)
{
    for (int i = 0; i < INITC.reserved_count; ++i)
        if (INITC.reserved[i] == v)
            return true;
    return false;
}

}  // namespace

void setwindowcolormap(int mode, Widget widget, Widget window_widget)
{
    if (!display || (mode != 0 && mode != 1))
        return;
    const Colormap map = mode == 0 ? SCREEN_DEF.own_colormap : INITC.base_colormap;
    if (!map)
        return;
    // An unrealized widget has no X window yet, hence the test before each call.
    if (widget && XtParent(widget) && XtIsRealized(XtParent(widget)))
        XSetWindowColormap(display, XtWindow(XtParent(widget)), map);
    if (window_widget && XtIsRealized(window_widget))
        XSetWindowColormap(display, XtWindow(window_widget), map);
}

void init_default_colorBase()
{
    // The pixel numbers must be filled in first, because XQueryColors looks up the colour of the
    // pixel named in each entry. Without an 8-bit PseudoColor visual only pixels and flags are
    // renewed, and the colour values stay as they were.
    for (int k = 0; k < 256; ++k) {
        COLORMAP.base[k].pixel = static_cast<unsigned long>(k);
        COLORMAP.base[k].flags = kArdDoRed | kArdDoGreen | kArdDoBlue;
    }
    if (!display || !STACK_VISUALS.pseudo8)
        return;
    XColor cells[256];
    for (int k = 0; k < 256; ++k)
        cells[k] = Ard_xcolor(COLORMAP.base[k]);
    XQueryColors(display, SCREEN_DEF.default_colormap, cells, 256);
    for (int k = 0; k < 256; ++k)
        COLORMAP.base[k] = Ard_color_cell(cells[k]);
    // Skipped when the own map is the default map itself, whose cells may belong to other
    // programs.
    if (SCREEN_DEF.own_colormap && SCREEN_DEF.own_colormap != SCREEN_DEF.default_colormap)
        XStoreColors(display, SCREEN_DEF.own_colormap, cells, 256);
    // Storing needs writable cells, and create_cmaps gives this map such cells only on a
    // PseudoColor default visual.
    if (INITC.base_colormap && IsDefaultPseudo())
        XStoreColors(display, INITC.base_colormap, cells, 256);
}

void create_cmaps()
{
    INITC.freeze = 0;
    if (!display)
        return;
    const int scr = DefaultScreen(display);
    const Window root = RootWindow(display, scr);
    if (cmaps_display != display || !INITC.base_colormap) {
        // AllocAll is valid only for visuals with changeable colour maps; on a TrueColor visual
        // the server would reject it.
        INITC.base_colormap =
            XCreateColormap(display, root, DefaultVisual(display, scr), IsDefaultPseudo() ? AllocAll : AllocNone);
        cmaps_display = display;
    }
    Ard_make_graphG2();
    // Runs after the map exists, since it copies the default map's colours into it.
    init_default_colorBase();
    init_cursors();
}

void Ard_make_graphG2()
{
    if (!display || (graphG2 && graph_g2_display == display))
        return;
    XGCValues v;
    v.function = GXcopy;
    graphG2 = XCreateGC(display, RootWindow(display, DefaultScreen(display)), GCFunction, &v);
    graph_g2_display = display;
}

void Orb_load_extra_color2()
{
    for (int j = 0; j < 16; ++j)
        graphic_from_basic(j, RGB[j].pixel);
}

void init_stack_test_colors()
{
    uint16_t red[256], green[256], blue[256];
    const bool palette = USER_LUT.id == 8421;
    // With this table id the three channel arrays are set aside here and put back at the end,
    // which undoes whatever the set-up calls in between do to them.
    if (palette) {
        std::copy(COLORMAP.red, COLORMAP.red + 256, red);
        std::copy(COLORMAP.green, COLORMAP.green + 256, green);
        std::copy(COLORMAP.blue, COLORMAP.blue + 256, blue);
    }
    StackWindowInit(1);
    Orb_load_extra_color2();
    // Has to follow Orb_load_extra_color2, which would otherwise overwrite these pixels with
    // RGB's.
    if (IsDefaultTrueColor())
        for (int j = 0; j < 16; ++j)
            graphic_colors[j].pixel = RGB[j].truecolor_word;
    Plot_init_vars2();
    if (palette) {
        std::copy(red, red + 256, COLORMAP.red);
        std::copy(green, green + 256, COLORMAP.green);
        std::copy(blue, blue + 256, COLORMAP.blue);
    }
}

void Load_extra_color(int j, Colormap map)
{
    if (j < 0 || j > 15)
        return;
    unsigned long pixel = 0;
    // Asks for a single read-write cell without extra planes. The graphic colour and the RGB entry
    // then both take its pixel, and the allocated mark lets Set_mainwindow_colors reuse it.
    if (display && XAllocColorCells(display, map, False, nullptr, 0, &pixel, 1)) {
        graphic_from_basic(j, pixel);
        RGB[j].pixel = pixel;
        RGB[j].allocated = 1;
        if (SCREEN_DEF.default_colormap)
            XStoreColor(display, map, &graphic_colors[j]);
        return;
    }
    // The whole black entry is copied, pixel included. Window_color_freeze relies on that shared
    // pixel to find the colours that still need a cell.
    graphic_colors[j] = graphic_colors[0];
    if (!XTSETSENSITIVE)
        std::printf("%d: Set %s to color: Black\n", j, RGB[j].name);
}

void Set_mainwindow_colors()
{
    INITC.colours_set = 1;
    INITC.lut_allocated = 0;
    if (!display || !STACK_VISUALS.pseudo8 || STACK_VISUALS.grey) {
        drop_lut(USER_LUT.id);
        return;
    }
    const Colormap map = SCREEN_DEF.default_colormap;
    for (int j : {0, 1})
        graphic_from_basic(j, RGB[j].pixel);
    // These may already have a cell; only those without one are allocated here.
    for (int j : {2, 3, 4, 6}) {
        if (RGB[j].allocated)
            graphic_from_basic(j, RGB[j].pixel);
        else
            Load_extra_color(j, map);
    }
    // Colours 5 and 7 get no cell of their own: 5 shares black and 7 shares colour 4. The second
    // copy must therefore follow the loop that settles colour 4.
    graphic_colors[5] = graphic_colors[0];
    graphic_colors[7] = graphic_colors[4];
    for (int j = 8; j <= 15; ++j)
        Load_extra_color(j, map);

    unsigned long pixels[96];
    int n = 96;
    // XAllocColorCells grants the full request or nothing, so the request shrinks by one from 96
    // until it succeeds. n ends at 0 when no cell is free.
    while (n > 0 && !XAllocColorCells(display, map, False, nullptr, 0, pixels, static_cast<unsigned>(n)))
        --n;
    if (n < 32) {
        std::printf("ONLY (%d) FREE COLORS (I WILL DO MY BEST)\n", n);
        std::fflush(stdout);
        INITC.freeze = 1;
        // A partial set, say 20 cells, is handed back; the graphic colours keep theirs.
        // lut_allocated stays 0, so Ard_store_lut_cells will not write to the default map.
        if (n > 0)
            XFreeColors(display, map, pixels, n, 0);
        return;
    }
    INITC.lut_allocated = 1;
    for (int c = 0; c < n; ++c)
        COLORMAP.lut_pixel[c] = static_cast<int>(pixels[c]);
    COLORMAP.lut_count = n;
    map_indices(n);
    LutAndColorShiftInit(n, COLORMAP.lut_pixel);
    // Reads the default map again now that the graphic colours are stored in it, so the colour
    // base and the copied maps contain them.
    init_default_colorBase();
    drop_lut(USER_LUT.id);
}

void Window_color_freeze()
{
    // Cleared before anything else, so the request is used up even when the function returns
    // early.
    INITC.freeze = 0;
    if (!display || !STACK_VISUALS.pseudo8)
        return;
    int main_colours[10];
    Check_MAIN_COLORS(main_colours);
    // Restarts the list with the first four main-window colours. This must precede
    // get_colors_from_WIDGET, because sampling appends after them.
    INITC.reserved_count = 4;
    for (int i = 0; i < 4; ++i) {
        INITC.reserved[i] = main_colours[i];
        INITC.reserved_share[i] = 0;
    }
    get_colors_from_WIDGET();

    int count = 0;
    // Takes the lowest free values in ascending order. At most 16 graphic and 32 reserved values
    // are excluded, leaving at least 208, so 96 are always found.
    for (int v = 0; v < 256 && count < 96; ++v)
        if (!is_graphic_pixel(static_cast<unsigned long>(v)) && !is_reserved(v))
            COLORMAP.lut_pixel[count++] = v;
    LutAndColorShiftInit(count, COLORMAP.lut_pixel);

    // Graphic colours that got no cell of their own share black's pixel:
    // each takes the last LUT cell.
    const unsigned long black = graphic_colors[0].pixel;
    for (int j = 1; j <= 15; ++j) {
        if (j == 5 || graphic_colors[j].pixel != black || COLORMAP.lut_count <= 0)
            continue;
        // Shrinking the count removes the cell from the table. With 96 cells the first such colour
        // gets lut_pixel[95] and 95 remain.
        const int pixel = COLORMAP.lut_pixel[--COLORMAP.lut_count];
        graphic_from_basic(j, static_cast<unsigned long>(pixel));
        RGB[j].allocated = 1;
    }
    // Copies the default map over the program's maps, so it has to run before the graphic colours
    // are stored below or it would wipe them out.
    init_default_colorBase();
    // The program's own maps show the graphic colours at their new cells.
    for (int j = 1; j <= 15; ++j) {
        if (j == 5 || j == 7 || graphic_colors[j].pixel == black)
            continue;
        // The default map itself is left alone, because these cells were chosen and not allocated.
        if (SCREEN_DEF.own_colormap != SCREEN_DEF.default_colormap)
            XStoreColor(display, SCREEN_DEF.own_colormap, &graphic_colors[j]);
        if (INITC.base_colormap && IsDefaultPseudo())
            XStoreColor(display, INITC.base_colormap, &graphic_colors[j]);
    }
    for (int j = 0; j < 16; ++j)
        RGB[j].pixel = graphic_colors[j].pixel;
    // Uses the reduced count, so no table index leads to a cell that was just given to a graphic
    // colour.
    map_indices(COLORMAP.lut_count);
    drop_lut(USER_LUT.id);
}

bool Ard_count_screen_pixels(int x, int y, int w, int h, long counts[256])
{
    // Cleared before the checks, so the caller gets zero counts on failure too.
    std::fill(counts, counts + 256, 0L);
    if (!display || w <= 0 || h <= 0)
        return false;
    const int scr = DefaultScreen(display);
    const Window root = RootWindow(display, scr);
    Pixmap pixmap = XCreatePixmap(display, root, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                  static_cast<unsigned>(DefaultDepth(display, scr)));
    XGCValues values;
    // The default mode would clip out the areas covered by child windows; with IncludeInferiors
    // the copy holds what is on top of the root window.
    values.subwindow_mode = IncludeInferiors;
    GC gc = XCreateGC(display, root, GCSubwindowMode, &values);
    XCopyArea(display, root, pixmap, gc, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), 0, 0);
    XFreeGC(display, gc);
    XImage *image = XGetImage(display, pixmap, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                              ZPixmap);
    XFreePixmap(display, pixmap);
    if (!image)
        return false;
    for (int row = 0; row < h; ++row) {
        if (image->bits_per_pixel == 8) {
            // Rows are stepped by bytes_per_line, since an image row may be padded beyond w bytes.
            const auto *line = reinterpret_cast<const unsigned char *>(image->data) + row * image->bytes_per_line;
            for (int col = 0; col < w; ++col)
                ++counts[line[col]];
        } else {
            for (int col = 0; col < w; ++col)
                ++counts[XGetPixel(image, col, row) & 0xff];
        }
    }
    XDestroyImage(image);
    return true;
}

void Ard_reserve_frequent_pixels(const long counts[256], double area)
{
    if (area <= 0)
        return;
    // Scans by pixel value and not by frequency, so once 32 entries are reserved any higher values
    // are left out, however common they are.
    for (int v = 0; v < 256 && INITC.reserved_count < 32; ++v) {
        if (is_graphic_pixel(static_cast<unsigned long>(v)) || is_reserved(v))
            continue;
        const double share = static_cast<double>(counts[v]) * 100.0 / area;
        // For a strip of 30 x 800 = 24000 pixels, 48 pixels are exactly 0.2 % and are passed over,
        // while 49 are reserved. The stored share is cut to whole percent, so that entry records
        // 0.
        if (share > 0.2) {
            INITC.reserved[INITC.reserved_count] = v;
            INITC.reserved_share[INITC.reserved_count] = static_cast<int>(share);
            ++INITC.reserved_count;
        }
    }
}

// Needs a display and a realized widget. On a 1280-pixel screen, a widget at x = 1000 and 800 wide
// starts at 992 and is clipped to 288. A widget beyond the right edge gives a width of zero or
// less, for which the count returns false.
bool Ard_count_pixels_around(Widget widget, int height, long counts[256], int *w, int *h)
{
    const int scr = DefaultScreen(display);
    Position root_x = 0, root_y = 0;
    XtTranslateCoords(widget, 0, 0, &root_x, &root_y);
    Dimension width = 0;
    XtVaGetValues(widget, XtNwidth, &width, nullptr);
    const int x = std::max(root_x - 8, 0), y = std::max(root_y - 30, 0);
    *w = std::min<int>(width, DisplayWidth(display, scr) - x);
    *h = std::min(height, DisplayHeight(display, scr) - y);
    return Ard_count_screen_pixels(x, y, *w, *h, counts);
}

void Ard_sample_plot_window_strip()
{
    if (!display || windownum < 1 || windownum > 11)
        return;
    Widget top = mainplotwindow[windownum].top;
    if (!top || !XtIsRealized(top))
        return;
    long counts[256];
    int w = 0, h = 0;
    // The share is taken of the clipped width that came back in w, not of the window's full width.
    if (Ard_count_pixels_around(top, 30, counts, &w, &h))
        Ard_reserve_frequent_pixels(counts, 30.0 * w);
}

MainColorsContext *UxMAIN_COLORSContext;

void Check_MAIN_COLORS(int out[10])
{
    // Made once per display and kept: its colours do not change.
    static Display *made_on;
    // Callers read zeros when there is no display or top-level shell.
    std::fill(out, out + 10, 0);
    if (!display || !UxTopLevel)
        return;
    if (!UxMAIN_COLORSContext || made_on != display) {
        create_MAIN_COLORS();
        made_on = display;
    }
    for (int i = 0; i < 10; ++i) {
        Pixel background = 0;
        // word[0] is the bulletin board, so text field i sits at i + 1.
        XtVaGetValues(UxMAIN_COLORSContext->word[i + 1], XtNbackground, &background, nullptr);
        out[i] = static_cast<int>(background);
    }
}

void Ard_store_lut_cells(int window)
{
    if (NODISPLAY || NODISPLAYFROMNET || !display || !STACK_VISUALS.pseudo8 || !INITC.colours_set)
        return;
    // Bounds the loop to the 256 entries of cells, whatever the count holds.
    const int n = std::clamp(COLORMAP.lut_count, 0, 256);
    if (n == 0)
        return;
    XColor cells[256];
    // The colours come from COLORMAP.base, so changes to the table must be written there before
    // this call.
    for (int c = 0; c < n; ++c)
        cells[c] = Ard_xcolor(COLORMAP.base[COLORMAP.lut_pixel[c] & 0xff]);
    // Writing to cells that were not allocated read-write is an X access error, so the default map
    // is touched only after a successful allocation.
    if (INITC.lut_allocated)
        XStoreColors(display, SCREEN_DEF.default_colormap, cells, n);
    // After a colour freeze the cells of the default map are not ours: the
    // program's own map takes them only when it is a copy.
    if (SCREEN_DEF.own_colormap && SCREEN_DEF.own_colormap != SCREEN_DEF.default_colormap)
        XStoreColors(display, SCREEN_DEF.own_colormap, cells, n);
    // An index outside 0 to 11, such as -1, skips only the private map; the other maps are still
    // updated.
    if (window >= 0 && window < 12 && mainplotwindow[window].colormap &&
        mainplotwindow[window].colormap != SCREEN_DEF.default_colormap)
        XStoreColors(display, mainplotwindow[window].colormap, cells, n);
    if (INITC.base_colormap && IsDefaultPseudo())
        XStoreColors(display, INITC.base_colormap, cells, n);
}
