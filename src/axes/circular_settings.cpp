// Circular-diagram settings: list texts, refresh, "Draw diagram",
// "Default", "Clear diagram" and the immediate controls.
#include "axes/circular_settings.h"

#include "base/message.h"
#include "base/numscan.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Moves the diagram settings between the dialog's texts and the polar block of the current window,
// GRWIN->polar. Drawing parses the texts into that block, redraws, then rewrites the texts from
// what was stored, so the fields end up showing the parsed values and not the typing. A missing
// number is ARD_MISSING in the block and an empty field in the dialog. The short setters at the
// end bypass the texts and write the block directly.
constexpr size_t kWordMax = 255;

std::string g_or_empty(float v)
{
    // The empty text reads back as missing, because read_field presets ARD_MISSING for these
    // fields and finds no number to replace it.
    if (v == ARD_MISSING)
        return "";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// "%g" keeps six significant digits: 12.34567 is shown as 12.3457, and the next draw stores what
// is shown.
std::string g_text(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Presets the value, then reads the field's leading number into it (a
// number that is not finite leaves the preset).
template <typename T>
void read_field(const std::string &text, T preset, T *out)
{
    *out = preset;
    // The scan goes into a copy, so a number rejected as not finite does not reach *out.
    T v = preset;
    if (scan_number(text.c_str(), v).found() && std::isfinite(static_cast<double>(v)))
        *out = v;
}

// One list editor into the window's list: an empty text frees it.
void apply_list(const std::string &text, float *&list)
{
    if (text.empty()) {
        std::free(list);
        list = nullptr;
        return;
    }
    if (!list) {
        list = static_cast<float *>(std::malloc(sizeof(float) * kCircularListSize));
        if (!list)
            return;
    }
    // The decoder writes just the slots it fills, so without this reset a shorter list would keep
    // the tail of the previous one.
    for (int i = 0; i < kCircularListSize; ++i)
        list[i] = ARD_MISSING;
    // The decoder changes its text in place and stops at a zero byte, hence a writable, terminated
    // copy.
    std::vector<char> work(text.begin(), text.end());
    work.push_back(0);
    read_decode_text(work.data(), list);
}

}  // namespace

std::string Ard_circular_list_text(const float *list)
{
    std::string out;
    if (!list)
        return out;
    int on_line = 0;
    char buf[32];
    for (int i = 0; i < kCircularListSize; ++i) {
        if (list[i] == ARD_MISSING)
            continue;
        std::snprintf(buf, sizeof buf, "%g ", static_cast<double>(list[i]));
        out += buf;
        // Skipped slots do not count towards the four: five values among gaps still give a line of
        // four and a line of one.
        if (++on_line == 4) {
            out += '\n';
            on_line = 0;
        }
    }
    if (on_line > 0)
        out += '\n';
    return out;
}

void read_decode_text(char *text, float *list)
{
    if (!text || !list)
        return;
    // Tabs and line ends become blanks, so the lines built by Ard_circular_list_text split into
    // words again.
    for (char *s = text; *s; ++s)
        if (static_cast<unsigned char>(*s) <= 13)
            *s = ' ';
    const char *p = text;
    int slot = 0;
    for (;;) {
        while (*p == ' ')
            ++p;
        if (!*p)
            break;
        const char *w = p;
        while (*p && *p != ' ')
            ++p;
        // An overlong word is scanned by its first 255 characters; p is already past the whole
        // word, so the rest is not taken for another value.
        const size_t len = static_cast<size_t>(p - w) > kWordMax ? kWordMax : static_cast<size_t>(p - w);
        if (*p)
            ++p;
        float v = ARD_MISSING;
        if (!scan_number(w, w + len, v).found() || !std::isfinite(v))
            v = ARD_MISSING;
        // A rejected word uses up no slot: "10 abc 20" fills slots 0 and 1.
        if (v == ARD_MISSING)
            continue;
        list[slot] = v;
        if (slot < kCircularListSize - 1)
            ++slot;
    }
}

void Plot_refresh_cir(CircularTexts &t)
{
    const PolarSettings &p = GRWIN->polar;
    t.center_x = g_or_empty(p.center_x);
    t.center_y = g_or_empty(p.center_y);
    t.radius = g_or_empty(p.radius);
    t.delta_theta = g_or_empty(p.delta_theta);
    t.delta_radius = g_or_empty(p.delta_radius);
    t.delta_phi = g_or_empty(p.delta_phi);
    t.step_r = std::to_string(p.step_r);
    t.step_az = std::to_string(p.step_az);
    t.height_r = g_text(p.height_r);
    t.height_az = g_text(p.height_az);
    t.label_pos = g_text(p.label_pos);
    t.theta_list = Ard_circular_list_text(p.theta);
    t.radius_list = Ard_circular_list_text(p.radius_list);
    t.phi_list = Ard_circular_list_text(p.phi);
}

bool Plot_applycirdia(CircularTexts &t)
{
    PolarSettings &p = GRWIN->polar;
    read_field(t.center_x, ARD_MISSING, &p.center_x);
    read_field(t.center_y, ARD_MISSING, &p.center_y);
    read_field(t.radius, ARD_MISSING, &p.radius);
    read_field(t.delta_theta, ARD_MISSING, &p.delta_theta);
    read_field(t.delta_radius, ARD_MISSING, &p.delta_radius);
    read_field(t.delta_phi, ARD_MISSING, &p.delta_phi);
    // Emptied fields fall back to drawable values here (steps and heights 1, label position 45),
    // not to missing.
    read_field(t.step_r, 1, &p.step_r);
    read_field(t.step_az, 1, &p.step_az);
    read_field(t.height_r, 1.0f, &p.height_r);
    read_field(t.height_az, 1.0f, &p.height_az);
    read_field(t.label_pos, 45.0f, &p.label_pos);
    if (p.radius == 0) {
        Plot_message("Circle radius must be filled");
        return false;
    }
    apply_list(t.theta_list, p.theta);
    apply_list(t.radius_list, p.radius_list);
    apply_list(t.phi_list, p.phi);
    p.drawn = 1;
    xplot_redrawindow(windownum);
    Plot_refresh_cir(t);
    return true;
}

void Plot_applycirdiadef(CircularTexts &t)
{
    xplot_default_circ();
    Plot_refresh_cir(t);
}

void Plot_clearcirdia()
{
    if (nothing_to_draw(windownum))
        return;
    clear_cirdia(windownum);
    xplot_redrawindow(windownum);
}

void Plot_gridcir(int style) { GRWIN->polar.grid = style; }
// Menu codes start at 1 and stored colours at 0, so code 1 stores 0.
void Plot_colorcirzen(int code) { GRWIN->polar.color_r = code - 1; }
void Plot_colorcirazi(int code) { GRWIN->polar.color_az = code - 1; }
void Plot_axisforir(int on) { GRWIN->polar.follow_axes = on ? 1 : 0; }
void Plot_nolabcirzen(int on) { GRWIN->polar.no_label_r = on ? 1 : 0; }
void Plot_nolabcirazi(int on) { GRWIN->polar.no_label_az = on ? 1 : 0; }
void Plot_nolabcirzenupv(int on) { GRWIN->polar.upper_view = on ? 1 : 0; }

void Plot_nolabcirazicw(int on)
{
    // The orientation word packs two switches as decimal digits: units here, tens in
    // Plot_leftsideright. The integer division keeps the tens: 10 switched on gives 11, and 11
    // switched off gives 10.
    int32_t &w = GRWIN->polar.orientation;
    w = (w / 10) * 10 + (on ? 1 : 0);
}

void Plot_leftsideright(int on)
{
    int32_t &w = GRWIN->polar.orientation;
    // The remainder keeps the units digit set by Plot_nolabcirazicw: 1 switched on gives 11, and
    // 11 switched off gives 1.
    w = (w % 10) + (on ? 10 : 0);
}
