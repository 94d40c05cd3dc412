// The 3-D view dialog's logic without its widgets.
#include "view3d/dialog3d.h"

#include "base/numscan.h"

#include <cmath>
#include <cstring>

// Holds the state and rules of the 3-D view dialog apart from its widgets. A working View3D record
// is filled with defaults or a window's settings, changed by codes and typed fields, and
// translated to and from scroll bar positions, labels and colour entries. dialog3d_first_open
// clears the addings, and dialog3d_every_open then makes sure that something is drawn.
View3D proj_cos{};
Show3D SHOW3D{0, -1, 0, 0};
int DORUN = 0;
// Indexed by the same numbers as the adding flags, so the order must match the constants below.
const char *const ADDING[8] = {"Ts,", "Bs,", "Gr,", "Su,", "Tc ", "Bc ", "   ", "   "};

namespace {
constexpr int kTop = 0, kBottom = 1, kGrid = 2, kSurface = 3, kTopCurve = 4, kBottomCurve = 5;
}

void dialog3d_first_open(View3D &work, const View3D *window_view)
{
    std::memset(work.adding, 0, sizeof work.adding);
    work.up_down = 30.0f;
    work.right_left = 30.0f;
    work.shift = 0.0f;
    work.stretch = 2.0f;
    work.grid_color = 3;
    work.grid_size = 0;
    work.grid_thickness = 0;
    if (window_view && window_view->on) {
        work.shift = window_view->shift;
        work.stretch = window_view->stretch;
        work.ground = window_view->ground;
        work.right_left = window_view->right_left;
        work.up_down = window_view->up_down;
        work.grid_color = window_view->grid_color;
        work.grid_size = window_view->grid_size;
        std::memcpy(work.adding, window_view->adding, sizeof work.adding);
    }
    // A zero taken over from the window is replaced here just like the starting zero.
    if (work.grid_size == 0)
        work.grid_size = 20;
    if (work.grid_thickness < 1)
        work.grid_thickness = 2;
}

// Either the grid or the surface must be on; when both are off, the surface is chosen, whatever
// the other flags say.
void dialog3d_every_open(View3D &work)
{
    if (!work.adding[kGrid] && !work.adding[kSurface])
        work.adding[kSurface] = 1;
}

// Flags 0 and 3 alone give "Ts,Su,".
std::string dialog3d_adding_text(const uint8_t adding[8])
{
    std::string text;
    for (int i = 0; i < 8; ++i)
        if (adding[i])
            text += ADDING[i];
    return text;
}

void dialog3d_addings(View3D &work, int code)
{
    // The clearing codes follow a different order from the setting codes: 20 clears flag 3, while
    // 21 clears flag 0. Codes outside the three cases change nothing.
    static constexpr int cleared[6] = {kSurface, kTop, kBottom, kGrid, kTopCurve, kBottomCurve};
    if (code >= 0 && code <= 7)
        work.adding[code] = 1;
    else if (code >= 20 && code <= 25)
        work.adding[cleared[code - 20]] = 0;
    else if (code == 88)
        std::memset(work.adding, 0, sizeof work.adding);
}

int dialog3d_colour_entry(int grid_colour)
{
    // Entries: Red, Blue, Magenta, White, Black, Green, Forest, Sienna,
    // Yellow, Coral, Violet, Plum, Cyan, Turquoise.
    static constexpr int colours[14] = {0, 1, 2, 16, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The position in the list is the answer: colour 16 gives entry 3, colour 3 gives entry 4, and
    // an unlisted colour gives -1.
    for (int i = 0; i < 14; ++i)
        if (colours[i] == grid_colour)
            return i;
    return -1;
}

// Bar positions 0, 50 and 100 give shifts of -1.5, 0 and 1.5.
double dialog3d_shift_of_bar(int value) { return value * 3.0 / 100.0 - 1.5; }

double dialog3d_stretch_of_bar(int value)
{
    const double stretch = value * 2.0 / 100.0;
    // The lower limit keeps the stretch above zero, so positions 0 and 1 both give 0.02.
    return stretch < 0.02 ? 0.02 : stretch;
}

namespace {
int bar_of(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Rounds to the nearest step and limits the result while it is still a double, since
    // converting a huge value to int would be undefined.
    const double bar = std::trunc(0.5 + value);
    return bar < 0.0 ? 0 : bar > 100.0 ? 100 : static_cast<int>(bar);
}
}

// The inverse of dialog3d_shift_of_bar: a shift of 0.75 gives 75.
int dialog3d_bar_of_shift(double shift) { return bar_of((shift + 1.5) * 100.0 / 3.0); }
int dialog3d_bar_of_stretch(double stretch) { return bar_of(stretch * 100.0 / 2.0); }

Read3D dialog3d_read_fields(View3D &work, const Fields3D &fields, bool flat_surface)
{
    // These values stand for angle and ground fields in which no number is found. Size and
    // thickness go straight into work and keep their earlier values instead.
    Read3D read{30.0, 30.0, -8421.0, false};
    double value = 0.0;
    if (scan_number(fields.up_down.c_str(), value).found())
        read.up_down = value;
    if (scan_number(fields.right_left.c_str(), value).found())
        read.right_left = value;
    int whole = 0;
    if (scan_number(fields.grid_size.c_str(), whole).found())
        work.grid_size = whole;
    if (scan_number(fields.thickness.c_str(), whole).found())
        work.grid_thickness = whole;
    // Checked after reading, so an unsuitable value kept from before is corrected too. A grid size
    // of 500 is accepted, 501 becomes 20.
    if (work.grid_thickness < 1)
        work.grid_thickness = 2;
    if (work.grid_size < 1 || work.grid_size > 500)
        work.grid_size = 20;
    if (scan_number(fields.ground.c_str(), value).found())
        read.ground = value;
    // A flat surface overrides any typed ground, and clear_ground tells the caller so.
    if (flat_surface) {
        read.ground = -8421.0;
        read.clear_ground = true;
    }
    return read;
}

void dialog3d_load_window(View3D &work, const View3D &window_view)
{
    work.shift = window_view.shift;
    work.stretch = window_view.stretch;
    work.ground = window_view.ground;
    work.right_left = window_view.right_left;
    work.up_down = window_view.up_down;
    work.grid_thickness = window_view.grid_thickness;
    // The window's addings are taken only when the working record has none, so choices already
    // made in the dialog survive.
    bool any = false;
    for (uint8_t flag : work.adding)
        any = any || flag;
    if (!any)
        std::memcpy(work.adding, window_view.adding, sizeof work.adding);
}

bool dialog3d_guarded(int &busy, const std::function<void()> &work)
{
    // A call made while work is running returns false and leaves the flag to the outer call.
    if (busy)
        return false;
    busy = 1;
    // The destructor clears the flag even when work throws; otherwise each later call would be
    // refused.
    struct Reset {
        int &flag;
        ~Reset() { flag = 0; }
    } reset{busy};
    work();
    return true;
}
