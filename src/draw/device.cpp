// Do-nothing device operations, the shared drawing targets, the colour map
// of curve colours and the print flags; the plot-space <-> device
// conversions every drawing step uses.
#include "draw/device.h"

#include "base/sysutil.h"

#include <cstdlib>


// Supplies the parts shared by all output devices: operations that draw nothing, so that drawing
// steps can call them without a null test, basic metrics, the font choice for a text style, and
// access to the drawable cell of a screen device. The cell hangs on the device's user pointer, and
// reading, setting and releasing it all depend on the screen flag. The last two functions turn
// device positions back into plot space.
void dev_no_image(void *, int, int, int, int, int, int, uint16_t *data, uint16_t *, uint16_t *,
                  uint16_t *, unsigned long, void *, double, int)
{
    Ard_free_block(data);   // the image operation owns the raster
}
void dev_no_text(void *, int, int, const char *, int, int, double, double, double, int) {}
void dev_no_seg(void *, int, const int *, int, int, int, int, int) {}
void dev_no_dot(void *, int, int, int, int, int, int) {}
void dev_no_scale(void *) {}

DeviceInfo screen_metrics(int width, int height)
{
    // Fields not named keep their defaults, so screen stays false and the operations draw nothing
    // until a device fills them in.
    return DeviceInfo{.area_width = width,
                      .area_height = height,
                      .border_pad = 10,
                      .tick_length = 7,
                      .legend_pad = 7,
                      .axis_char_width = 6,
                      .axis_char_height = 8,
                      .title_char_width = 12,
                      .title_char_height = 16,
                      .max_segments = 1000};
}

TextFace text_face(int style, double width_factor, double height_factor)
{
    TextFace f;
    f.x = width_factor;
    f.y = height_factor;
    switch (style) {
    case TEXT_AXIS:
        f.known = true;
        break;
    case TEXT_TITLE:
        f.known = true;
        f.font = FONT_TITLE;
        break;
    case TEXT_SMALL_BOXED:
        // Falls through to take the small font too; the box is the only difference between the two
        // styles.
        f.boxed = true;
        [[fallthrough]];
    case TEXT_SMALL:
        f.known = true;
        f.font = FONT_SMALL;
        break;
    default:
        break;
    }
    return f;
}

unsigned long X_drawable(const DeviceInfo *dev)
{
    // On other devices user may point to something else, so the flag is tested before the cast.
    return dev->screen && dev->user ? *static_cast<const unsigned long *>(dev->user) : 0;
}

void set_X_drawable(DeviceInfo *dev, unsigned long drawable)
{
    if (dev->screen && dev->user)
        *static_cast<unsigned long *>(dev->user) = drawable;
}

void release_X(DeviceInfo *dev)
{
    if (dev->screen)
        delete static_cast<unsigned long *>(dev->user);
    // Cleared for every device, though only a screen cell is deleted; a second call then deletes
    // null, which does nothing.
    dev->user = nullptr;
}

LocalWindow local_win;
LocalWindow *gra_win_info = &local_win;

// Starts equal to pixcolordef. It cannot be inverted: indices 6 and 13 both give 9.
int pixcolor[18] = {2, 6, 7, 0, 3, 8, 9, 10, 11, 12, 13, 14, 15, 9, 10, 11, 1, 5};
const int pixcolordef[18] = {2, 6, 7, 0, 3, 8, 9, 10, 11, 12, 13, 14, 15, 9, 10, 11, 1, 5};

float device_to_plot_x(const LocalWindow *L, int x)
{
    // No clamping: a position left of the area gives a value below ps_low_x. With left 100,
    // x_units 0.5 and ps_low_x 10, x 120 gives 20.
    return static_cast<float>(x - L->left) * L->x_units + L->ps_low_x;
}

float device_to_plot_y(const LocalWindow *L, int y)
{
    // Device y grows downwards, so the distance from the top is subtracted from the high limit.
    return L->ps_high_y - static_cast<float>(y - L->top) * L->y_units;
}
