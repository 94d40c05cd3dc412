// The paper record, the paper table and the plot-size clamp (see paper.h).
#include "print/paper.h"

#include <charconv>
#include <cmath>

#include "base/globals.h"
#include "base/hooks.h"
#include "base/numscan.h"
#include "draw/device.h"
#include "draw/layout.h"
#include "print/print_mode.h"

#include <utility>

PaperSettings PAPER = {PAPER_A4, 21.0f, 29.7f, 100.0f, 30.0f, -1.0f};

const PaperEntry paper_table[6] = {
    {"A4", 21.0f, 29.7f},      {"A3", 29.7f, 42.0f},       {"B5", 18.21f, 25.73f},
    {"US Letter", 21.6f, 27.94f}, {"US Legal", 21.6f, 35.56f}, {"Custom", 0.0f, 0.0f},
};

namespace {

std::string two_decimals(double v)
{
    char buf[64];
    // to_chars ignores the locale, so the fields show a decimal point everywhere; text too long
    // for the buffer would come back empty.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    return std::string(buf, r.ec == std::errc() ? r.ptr : buf);
}

// A field read like "%f": leading blanks, then a number; false (value
// unchanged) when the field does not start with one.
bool read_number(const std::string &text, float *value)
{
    float v = 0;
    // The result is stored only after both checks, so a caller can pass in its current value and
    // keep it when the field is blank, malformed or infinite.
    if (!scan_number(text.data(), text.data() + text.size(), v).ok() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

void fill_custom_fields(const PrintPaperControls *c)
{
    c->show_custom(true);
    c->set_custom_fields(two_decimals(PAPER.custom_width), two_decimals(PAPER.custom_height));
}

// The custom size becomes the paper size only when both sides are
// positive; a side of 0 never reaches the page set-up.
void take_custom_size()
{
    if (PAPER.custom_width > 0 && PAPER.custom_height > 0) {
        PAPER.width = PAPER.custom_width;
        PAPER.height = PAPER.custom_height;
    }
}

}  // namespace

void Plot_widget_print_paper(int type)
{
    const PrintPaperControls *c = shell_hooks.print_paper_controls();
    if (c && type >= 0 && type <= PAPER_CUSTOM) c->set_paper_menu(type);
}

void Set_Plot_size()
{
    float x = PAPER.plot_size;
    if (x < 0) x = kDefaultPlotSize;
    // Only a size above both sides is replaced: on A4 a 25 cm plot stays because it is under 29.7,
    // while 30 becomes 15.
    if (x > PAPER.height && x > PAPER.width) x = kDefaultPlotSize;
    if (const PrintPaperControls *c = shell_hooks.print_paper_controls())
        c->set_plot_size_field(two_decimals(INCH ? x / 2.54 : x));
    PAPER.plot_size = x;
}

void Plot_change_widget_papersize(int type)
{
    if (const PrintPaperControls *c = shell_hooks.print_paper_controls()) {
        Plot_widget_print_paper(type);
        if (type == PAPER_CUSTOM) {
            fill_custom_fields(c);
            take_custom_size();
        } else {
            c->show_custom(false);
        }
    }
    shell_hooks.page_paper_shown(type);
}

void Plot_paper(int code)
{
    int type = code - 1;
    // The range check must come before type indexes paper_table; code 0, for example, gives -1 and
    // falls back to A4.
    if (type > PAPER_CUSTOM || type < 0) type = PAPER_A4;
    PAPER.type = type;
    if (type != PAPER_CUSTOM) {
        PAPER.width = paper_table[type].width;
        PAPER.height = paper_table[type].height;
    } else {
        // If either custom side is not positive, the width and height of the previously chosen
        // paper stay in force.
        take_custom_size();
    }

    if (const PrintPaperControls *c = shell_hooks.print_paper_controls()) {
        if (type == PAPER_CUSTOM) fill_custom_fields(c);
        else c->show_custom(false);
        // The field shows inches with -inch; the record keeps centimetres.
        float size = PAPER.plot_size;
        // Read before Set_Plot_size, which overwrites the field and would lose what the user
        // typed. With INCH set, 10 is stored as 25.4 cm.
        if (read_number(c->plot_size_text(), &size)) PAPER.plot_size = INCH ? size * 2.54f : size;
        Set_Plot_size();
    }
    shell_hooks.redraw_page_view();
    Plot_change_widget_papersize(type);
}

void read_paper_custom_size()
{
    const PrintPaperControls *c = shell_hooks.print_paper_controls();
    if (!c || PAPER.type != PAPER_CUSTOM) return;
    read_number(c->custom_width_text(), &PAPER.custom_width);
    read_number(c->custom_height_text(), &PAPER.custom_height);
    // Only negative sides are replaced here; a zero passes through and is stopped by
    // take_custom_size.
    if (PAPER.custom_width < 0) PAPER.custom_width = 100.0f;
    if (PAPER.custom_height < 0) PAPER.custom_height = 30.0f;
    take_custom_size();
}

void Paper_reset_size()
{
    PAPER.width = 21.0f;
    PAPER.height = 29.7f;
}

void Paper_set(int rotate, int fit, int landscape, int bottom)
{
    switch_axis();
    const float X0 = X_pos[0], X1 = X_pos[1], X2 = X_pos[2], X3 = X_pos[3], X4 = X_pos[4];
    // X_pos[0] is the full extent of the plot and the other four entries are margins in the same
    // units, so PW and PH are the frame's share of it.
    const float PW = X0 - X1 - X2;
    const float PH = X0 - X3 - X4;
    float &x = Paper_pos[0], &y = Paper_pos[1], &w = Paper_pos[2], &h = Paper_pos[3];

    // Fit: the cell is the plot frame; the margins go outside it.
    if (fit) {
        // A turned plot has its frame width along the cell's height, hence h is divided by PW and
        // w by PH. Upright, with X0 10 and X1 and X2 both 1, PW is 8 and a cell 16 wide grows to
        // 20.
        if (rotate) {
            h = X0 * h / PW;
            w = X0 * w / PH;
        } else {
            h = X0 * h / PH;
            w = X0 * w / PW;
        }
    }
    if (!landscape) {
        ROTATE = rotate;
        if (fit) {
            if (rotate) {
                x -= w * X3 / X0;
                y -= h * X2 / X0;
            } else {
                // Moves the origin back by the scaled margin so the frame itself starts at the
                // cell's corner: a grown width of 20 with X1 1 of X0 10 shifts x by 2.
                x -= w * X1 / X0;
                y -= h * X3 / X0;
            }
        }
        // Needs the grown h and the shifted y, so it follows the fit step and precedes the swap.
        // On A4, y 2 with h 10 becomes 17.7.
        if (bottom) y = PAPER.height - y - h;
    } else {
        // Both coordinates are kept because x is overwritten before y is computed from it. Without
        // fit, a 10 x 6 cell at (3, 4) goes to (4, 3), or to the opposite corner (10, 13) when
        // turned.
        const float ox = x, oy = y;
        if (rotate) {
            ROTATE = 2;
            x = oy + h;
            y = ox + w;
        } else {
            ROTATE = 1;
            x = oy;
            y = ox;
        }
        if (fit) {
            if (rotate) {
                x -= h * X2 / X0;
                y -= w * X3 / X0;
            } else {
                x -= h * X3 / X0;
                y -= w * X1 / X0;
            }
        }
    }
    // Swapped last, since every shift above uses the sides as they lie on the page; render_page
    // then passes the new Paper_pos[2] to gra_postcript.
    if (rotate) std::swap(w, h);
    // Clamping moves the cell without shrinking it, so a fitted frame close to the paper's edge
    // can end up further in than its cell.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
}
