// The exchange with the sibling image program (see sibling.h): its colours
// at start-up and later, its colour-table curves, and the plot images and
// colour tables sent back.
#include "server/sibling.h"

#include "app/colour_setup.h"
#include "app/shell_calls.h"
#include "app/rgb_drawing.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/variant.h"
#include "draw/default_limits.h"
#include "draw/graph.h"
#include "xdevice/image_convert.h"
#include "xdevice/window_8bit.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/setters.h"
#include "xdevice/screen_colors.h"
#include "draw/windows.h"
#include "server/requests.h"
#include "server/server.h"
#include "surface/lut.h"
#include "surface/surface_view.h"
#include "xdevice/screen_redraw.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Takes colours from a sibling image program over the client socket, applies them to the colour
// tables, and sends plot images and edited colour tables back. At start-up the first frames are
// stored in NET_COLORS by Get_mainwindow_orbeta_colors, and Set_mainwindow_orbeta_colors must run
// after it to copy them into COLORMAP, graphic_colors and RGB. Later frames 18 skip that store and
// write COLORMAP directly. Frame 19 draws three curves and notes their slots and window in RGBPLOT
// and RGBPLOT_WINDOW, which the tracing functions read to edit and return them. Outgoing frames
// share the global param, which is reset after each send.
NetColours NET_COLORS;

namespace {

constexpr const char *kNoSibling = "No sibling program is connected";

// Field k is there, of the type, with at least `least` elements.
bool has(const NetFrame *f, int k, uint8_t type, int least = 1)
{
    // The index test comes first, since the other tests read field k. The cast and copy helpers
    // below check nothing themselves, so a frame must pass through here before they run.
    return k < f->nfield && f->field[k].type == type && f->field[k].count >= least && f->field[k].data;
}

// Limits the count from above only; has() has already ensured at least one element.
int count_of(const NetFrame *f, int k, int most) { return std::min(f->field[k].count, most); }

// Frame 11: count, pixels, pixel bytes.
bool cells_frame_holds(const NetFrame *f)
{
    return f->command == NET_COLORCELLS && has(f, 0, NET_INT) && has(f, 1, NET_INT) && has(f, 2, NET_TEXT);
}

// Frame 18: mode, cells, basic colours, and with more than 3 fields the
// three tables in fields 4..6 (field 3 is skipped).
bool tables_frame_holds(const NetFrame *f)
{
    // Three fields mean cells and basic colours alone. With tables the highest field read is 6, so
    // at least seven are needed and counts of 4 to 6 are refused.
    if (f->command != NET_COLORTABLES || f->nfield < 3 || (f->nfield > 3 && f->nfield < 7))
        return false;
    if (!has(f, 1, NET_XCOLOR) || !has(f, 2, NET_XCOLOR))
        return false;
    return f->nfield == 3 || (has(f, 4, NET_SHORT) && has(f, 5, NET_SHORT) && has(f, 6, NET_SHORT));
}

// A colour cell of the frame as the tables hold it; the basic colours keep
// it as the X library takes it.
ArdColor colour_cell(const NetColorCell &c)
{
    return ArdColor{c.pixel, c.red, c.green, c.blue, static_cast<char>(c.flags), static_cast<char>(c.pad)};
}
void put_cell(ArdColor &out, const ArdColor &c) { out = c; }
void put_cell(XColor &out, const ArdColor &c) { out = Ard_xcolor(c); }

// Copies up to `most` cells of field k into out; the number copied.
template <class Cell>
int copy_cells(const NetFrame *f, int k, Cell *out, int most)
{
    // A frame with fewer cells than `most` changes only the first n entries of out; the rest keep
    // their former contents.
    const int n = count_of(f, k, most);
    const auto *cells = static_cast<const NetColorCell *>(f->field[k].data);
    for (int i = 0; i < n; ++i)
        put_cell(out[i], colour_cell(cells[i]));
    return n;
}

// Table values arrive as 16-bit words; the table holds 0..255.
uint16_t table_value(int16_t v) { return std::min<uint16_t>(static_cast<uint16_t>(v), 255); }

// Words are taken as unsigned before the limit, so 200 stays 200, 300 becomes 255, and -1 is read
// as 65535 and also becomes 255. A short table leaves the tail of out unchanged.
int copy_table(const NetFrame *f, int k, uint16_t *out)
{
    const int n = count_of(f, k, 256);
    const auto *v = static_cast<const int16_t *>(f->field[k].data);
    for (int i = 0; i < n; ++i)
        out[i] = table_value(v[i]);
    return n;
}

// Copies everything out of the frame, because Ard_read_sibling_colours frees it straight
// afterwards. The colour count is kept as sent and is limited only when
// Set_mainwindow_orbeta_colors uses it.
void store_cells_frame(const NetFrame *f)
{
    NetColours &c = NET_COLORS;
    c.colour_count = *static_cast<const int32_t *>(f->field[0].data);
    // The count is limited before it sizes the memcpy, so a longer field cannot copy more than 256
    // pixels.
    c.pixel_count = count_of(f, 1, 256);
    std::memcpy(c.pixels, f->field[1].data, sizeof(int32_t) * static_cast<size_t>(c.pixel_count));
    c.pixel_byte_count = count_of(f, 2, 256);
    std::memcpy(c.pixel_bytes, f->field[2].data, static_cast<size_t>(c.pixel_byte_count));
}

void store_tables_frame(const NetFrame *f)
{
    NetColours &c = NET_COLORS;
    c.cell_count = copy_cells(f, 1, c.cells, 256);
    c.basic_count = copy_cells(f, 2, c.basic, 16);
    for (int k = 0; k < c.basic_count; ++k)
        c.basic_pixels[k] = static_cast<int>(c.basic[k].pixel);
    // Cleared first, so that a three-field frame leaves it 0 and the start-up code does not touch
    // the COLORMAP tables.
    c.has_tables = 0;
    if (f->nfield > 3) {
        c.has_tables = 1;
        c.table_count[0] = copy_table(f, 4, c.red);
        c.table_count[1] = copy_table(f, 5, c.green);
        c.table_count[2] = copy_table(f, 6, c.blue);
    }
}

// The colour base into a writable colour map; cells whose pixel lies
// outside an 8-bit map are left out.
void store_base(Colormap map)
{
    if (!map)
        return;
    XColor cells[256];
    int n = 0;
    // The local array has 256 places and the loop does not check n against that, so COLORMAP.base
    // must not grow beyond 256 cells.
    for (const ArdColor &c : COLORMAP.base)
        if (c.pixel < 256)
            cells[n++] = Ard_xcolor(c);
    if (n > 0)
        XStoreColors(display, map, cells, n);
}

// The display pointer is tested first, so the visual is asked about only when there is a display.
// XStoreColors needs writable cells, which is why the callers of store_base ask this beforehand.
bool pseudo_display() { return display && !NODISPLAYFROMNET && IsDefaultPseudo(); }

}  // namespace

// ---- Start-up ------------------------------------------------------------------

int Ard_read_sibling_colours(int fd)
{
    NetFrame frame;
    frame.command = 0;
    // Without a complete first frame nothing is stored and XTSETSENSITIVE is left alone.
    if (!read_trame(fd, &frame))
        return ARD_START_NO_FRAME;
    ++Ard_frames_read;
    if (frame.command != NET_COLORCELLS) {
        // An ordinary client's first frame is dropped here, not dispatched; serving starts with
        // the frame after it.
        free_trame(&frame);
        return ARD_START_CLIENT;
    }
    if (!cells_frame_holds(&frame)) {
        std::printf("Ardeno_ob : colour cells of the sibling program malformed: taken as a client\n");
        free_trame(&frame);
        return ARD_START_CLIENT;
    }
    // Set only once the cells have passed their check. Set_mainwindow_orbeta_colors reads this
    // flag to choose between the received colours and the program's own.
    XTSETSENSITIVE = 1;
    store_cells_frame(&frame);
    free_trame(&frame);

    // The same structure is used again, which is possible because the first frame's fields have
    // just been freed.
    frame.command = 0;
    if (!read_trame(fd, &frame))
        return ARD_START_WRONG_SECOND;
    ++Ard_frames_read;
    const bool good = tables_frame_holds(&frame);
    if (good)
        store_tables_frame(&frame);
    // Freed whether good or not; store_tables_frame has made its own copies by now.
    free_trame(&frame);
    return good ? ARD_START_SIBLING : ARD_START_WRONG_SECOND;
}

void Get_mainwindow_orbeta_colors()
{
    if (main_socket < 0)
        return;
    switch (Ard_read_sibling_colours(0)) {
    case ARD_START_NO_FRAME:
        std::printf("Ardeno_ob : no first frame from the client (%s)\n", net_error_text(net_last_error));
        // This case closes the connection but returns normally, whereas a wrong second frame ends
        // the process.
        Ard_close_client();
        break;
    case ARD_START_WRONG_SECOND:
        std::printf("Ardeno_ob Unexpected datatype !!\n");
        std::fflush(stdout);
        Ard_close_client();
        std::exit(-1);
    // Both a plain client and a complete sibling come here; XTSETSENSITIVE tells them apart
    // afterwards.
    default:
        break;
    }
}

void Set_mainwindow_orbeta_colors()
{
    if (XTSETSENSITIVE == 0) {
        Set_mainwindow_colors();
        return;
    }
    const NetColours &c = NET_COLORS;
    INITC.colours_set = 1;
    INITC.lut_allocated = 0;
    // The count comes from the other program, so it is brought into 0..256: 300 becomes 256 and -5
    // becomes 0. The call is also handed lut_pixel, so the received pixels are copied after it and
    // have the last word.
    LutAndColorShiftInit(std::clamp(c.colour_count, 0, 256), COLORMAP.lut_pixel);
    std::copy(c.pixels, c.pixels + c.pixel_count, COLORMAP.lut_pixel);
    for (int i = 0; i < c.pixel_byte_count; ++i)
        COLORMAP.index_pixel[i] = c.pixel_bytes[i];
    std::copy(c.cells, c.cells + c.cell_count, COLORMAP.base);
    std::copy(c.basic, c.basic + c.basic_count, graphic_colors);
    if (c.has_tables) {
        std::copy(c.red, c.red + c.table_count[0], COLORMAP.red);
        std::copy(c.green, c.green + c.table_count[1], COLORMAP.green);
        std::copy(c.blue, c.blue + c.table_count[2], COLORMAP.blue);
    }
    // Must follow the copy into COLORMAP.base, because store_base reads the cells from there.
    if (pseudo_display()) {
        store_base(SCREEN_DEF.own_colormap);
        store_base(INITC.base_colormap);
    }
    // Only the pixel numbers are replaced. The red, green and blue of RGB, which
    // Ard_relabel_to_basic matches against, stay as they were.
    for (int k = 0; k < c.basic_count; ++k)
        RGB[k].pixel = static_cast<unsigned long>(c.basic_pixels[k]);
}

// ---- Frames 18 and 19 through the dispatcher ------------------------------------------

bool Ard_net_colour_tables(const NetFrame *f)
{
    // Checked before anything is written, so a refused frame leaves the colours as they were.
    if (!tables_frame_holds(f))
        return false;
    copy_cells(f, 1, COLORMAP.base, 256);
    copy_cells(f, 2, graphic_colors, 16);
    if (pseudo_display()) {
        store_base(SCREEN_DEF.own_colormap);
        store_base(INITC.base_colormap);
        // The window number is validated before it indexes mainplotwindow, and a window without a
        // colour map of its own is passed over.
        if (Ard_valid_window(windownum) && mainplotwindow[windownum].colormap)
            store_base(mainplotwindow[windownum].colormap);
    }
    // A three-field frame changes the cells only; the tables and the window's mapping stay.
    if (f->nfield > 3) {
        copy_table(f, 4, COLORMAP.red);
        copy_table(f, 5, COLORMAP.green);
        copy_table(f, 6, COLORMAP.blue);
        set_mapping_color(windownum, 2, COLORMAP.red, COLORMAP.green, COLORMAP.blue);
        if (display && !NODISPLAYFROMNET && is_a_domap(windownum) && STACK_VISUALS.pseudo8)
            xplot_redraw_mapping(windownum);
    }
    return true;
}

bool Ard_net_lut_curves(const NetFrame *f)
{
    // Each table must hold 256 elements in full, because the loops below read that many without
    // looking at the count.
    if (f->nfield < 3 || !has(f, 0, NET_SHORT, 256) || !has(f, 1, NET_SHORT, 256) || !has(f, 2, NET_SHORT, 256))
        return false;
    // -1 lies outside the window numbers, so anal_window_no puts the current window in its place.
    int w = -1;
    anal_window_no(&w);
    // A window already holding plots is emptied first, so the three new curves stand alone in it.
    if (get_plotwin_no(w) > 0) {
        clear_data(w);
        clear_append(w);
        xplot_init_winmcurve(w);
        std::fill(std::begin(fit_curves[w]), std::end(fit_curves[w]), int16_t(-1));
    }
    float X[256], Y[256];
    for (int i = 0; i < 256; ++i)
        X[i] = static_cast<float>(i);
    const int colours[3] = {0, 4, 1};  // red, green, blue
    for (int k = 0; k < 3; ++k) {
        const auto *heights = static_cast<const int16_t *>(f->field[k].data);
        // The words are read as unsigned but not limited to 255 as the stored tables are: -1 is
        // plotted at 65535, far above the axis set below.
        for (int i = 0; i < 256; ++i)
            Y[i] = static_cast<float>(static_cast<uint16_t>(heights[i]));
        const int slot = get_plot_stack();
        // The slot is remembered so that a later trace can find this channel's curve; index 0 is
        // red, 1 green and 2 blue.
        RGBPLOT[k] = slot;
        plain_slot(w, slot);
        fill_data(w, X, Y, 256, slot, CURVE_DATA);
        xplot_color(w, slot, colours[k]);
        xplot_line(w, slot, 1, 0, 3);
    }
    RGBPLOT_WINDOW = w;
    // The default limits get the same 0..256 box as the current ones, so both agree on a range
    // that holds the values 0..255.
    xmiDef[w] = 0;
    xmaDef[w] = 256;
    ymiDef[w] = 0;
    ymaDef[w] = 256;
    xplot_limit(w, 0, 256, 0, 256);
    xplot_xunits(w, "Pixel value");
    xplot_yunits(w, "Intensity");
    GraphWindow &g = GRAPH[w];
    // Passing the text through "%s" stores the characters %.0f themselves; used directly as the
    // format, it would be read as a conversion with no argument.
    std::snprintf(g.axis[AXIS_X].format, sizeof g.axis[AXIS_X].format, "%s", "%.0f");
    std::snprintf(g.axis[AXIS_Y].format, sizeof g.axis[AXIS_Y].format, "%s", "%.0f");
    xplot_title(w, "Build LUT");
    if (get_plotwin_no(w) > 0)
        xplot_redrawindow(w);
    if (display && !NODISPLAYFROMNET)
        Set_RGBDRAWING();
    return true;
}

// ---- Frames to the sibling ---------------------------------------------------------

bool Ard_sibling_connected() { return main_socket >= 0; }

// Sends one table as two fields, or all three as four fields when channel is 3. Only then are
// green and blue needed, so single-channel callers may pass null for them. The result is true only
// when send_trame returns 1.
bool Plot_LUT_send(int channel, const int16_t *red, const int16_t *green, const int16_t *blue)
{
    if (!Ard_sibling_connected() || !red || (channel == 3 && (!green || !blue)))
        return false;
    const int32_t ch = channel;
    init_trame(&param);
    param.command = NET_LUT;
    param.field[0] = NetField{NET_INT, 1, const_cast<int32_t *>(&ch)};
    param.field[1] = NetField{NET_SHORT, 256, const_cast<int16_t *>(red)};
    param.nfield = 2;
    if (channel == 3) {
        param.field[2] = NetField{NET_SHORT, 256, const_cast<int16_t *>(green)};
        param.field[3] = NetField{NET_SHORT, 256, const_cast<int16_t *>(blue)};
        param.nfield = 4;
    }
    const bool sent = send_trame(0, &param) == 1;
    // The fields point at the local ch and at the caller's arrays, so param is reset before those
    // can go out of scope.
    init_trame(&param);
    return sent;
}

// Renumbers an 8-bit picture to the basic colours. For each basic colour the closest of the 256
// table entries is found and m maps that entry to the colour's number; the pixels are then passed
// through m.
void Ard_relabel_to_basic(unsigned char *pixels, size_t count, const uint16_t red[256], const uint16_t green[256],
                          const uint16_t blue[256])
{
    unsigned char m[256];
    for (int i = 0; i < 256; ++i)
        m[i] = static_cast<unsigned char>(i);
    for (int k = 0; k < 16; ++k) {
        // Colour 5 claims no entry, so matching gives no pixel the number 5; a pixel that is
        // already 5 keeps it unless another colour claims entry 5.
        if (k == 5)
            continue;
        long best = 1000000000L;
        int nearest = 0;
        for (int j = 0; j < 256; ++j) {
            const long dr = long(red[j]) - RGB[k].red, dg = long(green[j]) - RGB[k].green,
                       db = long(blue[j]) - RGB[k].blue;
            const long d = dr * dr + dg * dg + db * db;
            // A squared distance below 10 counts as a match and ends the search: differences of 3,
            // 0, 0 give 9 and are taken at once, while 3, 1, 0 give 10 and the search goes on.
            if (d < 10) {
                nearest = j;
                break;
            }
            if (d < best) {
                best = d;
                nearest = j;
            }
        }
        // An entry already given another number keeps it. If colours 2 and 7 are both closest to
        // entry 4, m[4] becomes 2 and the later 7 is ignored.
        if (m[nearest] == nearest)
            m[nearest] = static_cast<unsigned char>(k);
    }
    // The results lie in 0..15. Pixels above 15 become 1, the value Ard_crop_plot_image treats as
    // undrawn.
    for (size_t i = 0; i < count; ++i)
        pixels[i] = pixels[i] > 15 ? 1 : m[pixels[i]];
}

PlotImageCrop Ard_crop_plot_image(const unsigned char *pixels, int width, int height)
{
    // The answer for unusable sizes and for an image with nothing drawn: no cropping at all.
    PlotImageCrop c{0, height, 0};
    if (!pixels || width <= 0 || height <= 0)
        return c;
    auto row_drawn = [&](int y) {
        const unsigned char *row = pixels + size_t(y) * size_t(width);
        return std::any_of(row, row + width, [](unsigned char v) { return v != 1; });
    };
    int first = -1, last = -1;
    for (int y = 0; y < height; ++y)
        if (row_drawn(y)) {
            first = y;
            break;
        }
    if (first < 0)
        return c;
    // Row first is known to be drawn, so this search finds a row at the latest there and last is
    // set.
    for (int y = height - 1; y >= first; --y)
        if (row_drawn(y)) {
            last = y;
            break;
        }
    // bottom is exclusive. With drawn rows 10 to 50 of 100, top is 7 and bottom 56, which keeps
    // three rows above and five below.
    c.top = std::max(first - 3, 0);
    c.bottom = std::min(last + 6, height);
    int left = width;
    for (int y = c.top; y < c.bottom; ++y) {
        const unsigned char *row = pixels + size_t(y) * size_t(width);
        // The scan stops at the smallest column found so far, since only a drawn pixel further
        // left can change the result.
        for (int x = 0; x < left; ++x)
            if (row[x] != 1) {
                left = x;
                break;
            }
    }
    // A three-column margin that stops at the edge: a first drawn column of 20 gives 17, and 2
    // gives 0. The right side is not cropped.
    c.left = left == width ? 0 : std::max(left - 3, 0);
    return c;
}

bool Ard_send_plot_image(const unsigned char *pixels, int width, int height)
{
    if (!Ard_sibling_connected() || !pixels || width <= 0 || height <= 0)
        return false;
    const PlotImageCrop c = Ard_crop_plot_image(pixels, width, height);
    // For a width of 400 with left 17, top 7 and bottom 56, the image sent is 383 by 49, or 18767
    // bytes.
    const int32_t w = width - c.left, h = c.bottom - c.top;
    std::vector<unsigned char> cropped(size_t(w) * size_t(h));
    // Copied row by row, because source rows are width bytes apart and cropped rows only w.
    for (int y = 0; y < h; ++y)
        std::memcpy(cropped.data() + size_t(y) * size_t(w), pixels + size_t(c.top + y) * size_t(width) + c.left,
                    size_t(w));
    init_trame(&param);
    param.command = NET_PLOTIMAGE;
    param.field[0] = NetField{NET_INT, 1, const_cast<int32_t *>(&w)};
    param.field[1] = NetField{NET_INT, 1, const_cast<int32_t *>(&h)};
    param.field[2] = NetField{NET_TEXT, w * h, cropped.data()};
    param.nfield = 3;
    const bool sent = send_trame(0, &param) == 1;
    init_trame(&param);
    return sent;
}

void Plot_valueSendtoOrbeta()
{
    // Tested before the image is built, so no rendering is done when there is nobody to send it
    // to.
    if (!Ard_sibling_connected()) {
        Plot_message(kNoSibling);
        return;
    }
    XImage *image = nullptr;
    int width = 0, height = 0, background = 0;
    BuildPixmapToExport(&image, &width, &height, &background);
    if (!image) {
        Plot_message("Unable to create an image!!");
        return;
    }
    uint16_t red[256] = {}, green[256] = {}, blue[256] = {};
    unsigned char *picture = nullptr;
    TransformImageTo8b(image, &picture, COLORMAP.red, COLORMAP.green, COLORMAP.blue, COLORMAP.index_pixel,
                       background, red, green, blue);
    // The size is taken from the image itself, and must be read before XDestroyImage releases it.
    width = image->width;
    height = image->height;
    XDestroyImage(image);
    // The picture is released with free on every way out from here, including the early return.
    std::unique_ptr<unsigned char, decltype(&std::free)> owned(picture, &std::free);
    if (!picture) {
        Plot_message("Unable to create an image!!");
        return;
    }
    // Relabelling comes before sending, since the crop made there recognises background by the
    // value 1.
    Ard_relabel_to_basic(picture, size_t(width) * size_t(height), red, green, blue);
    Ard_send_plot_image(picture, width, height);
}

// ---- Tracing the curves ----------------------------------------------------------------

namespace {

// Traces over the window that received the curves and sends channel
// (0..2), or all three as grey (3).
void trace_and_send(int channel)
{
    // Must come before RGBPLOT_WINDOW and RGBPLOT are used, as the window may have lost its curves
    // since frame 19 drew them.
    if (!Ard_lut_curves_ready()) {
        Plot_message("No colour-table curves to trace: their window no longer holds them");
        return;
    }
    if (!Ard_sibling_connected()) {
        Plot_message(kNoSibling);
        return;
    }
    const int w = RGBPLOT_WINDOW;
    float traced[256];
    // Filled with -1 beforehand, so positions the tracking does not write differ from a height of
    // 0.
    std::fill(traced, traced + 256, -1.0f);
    // The readout is mapped just for the tracking, which is handed that widget, and is unmapped
    // straight after.
    Ard_map_readout(w, 1);
    xplot_gettrack(w, traced, 256, mainplotwindow[w].readout, Ard_rgb_drawing_lines());
    Ard_map_readout(w, 0);
    int16_t out[3][256] = {};
    if (channel < 3) {
        Ard_lut_apply_trace(w, RGBPLOT[channel], traced, out[0]);
        Plot_LUT_send(channel, out[0], nullptr, nullptr);
    } else {
        // The one trace is applied to each of the three curves, and the three results go out in a
        // single frame.
        for (int k = 0; k < 3; ++k)
            Ard_lut_apply_trace(w, RGBPLOT[k], traced, out[k]);
        Plot_LUT_send(3, out[0], out[1], out[2]);
    }
    // Redrawn whether or not the send succeeded, as the trace has already been applied to the
    // window's curves.
    xplot_redrawindow(w);
}

}  // namespace

// The numbers 0 to 2 follow the order in which Ard_net_lut_curves fills RGBPLOT; changing one
// order means changing the other.
void Plot_LUT_draw_red() { trace_and_send(0); }
void Plot_LUT_draw_green() { trace_and_send(1); }
void Plot_LUT_draw_blue() { trace_and_send(2); }
void Plot_LUT_draw_grey() { trace_and_send(3); }
