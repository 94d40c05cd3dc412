// Request 89, kind 2: the selected window rendered off screen and written
// as a GIF or TIFF file (field 3: 0 GIF, 1 TIFF; any other format writes
// nothing). Without a display there is nothing to render and nothing is
// written. A file whose render or write fails is not left behind.
#include "server/requests.h"

#include "base/globals.h"
#include "base/sysutil.h"
#include "draw/image_convert.h"
#include "draw/redraw.h"
#include "draw/screen.h"
#include "draw/stack_colors.h"
#include "image/gif_file.h"
#include "image/tiff_file.h"
#include "print/ps_device.h"

#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Drops a trailing ".gif" or ".tif" in any case: the extension is added
// again when the free name is chosen.
void drop_extension(char *name, const char *extension)
{
    const size_t n = std::strlen(name), e = std::strlen(extension);
    if (n >= e && strcasecmp(name + n - e, extension) == 0)
        name[n - e] = '\0';
}

}  // namespace

bool Ard_net_image_export(const NetFrame *f)
{
    Main_Logo.on = net_int(f, 1);
    int w = net_int(f, 0);
    anal_window_no(&w);
    const int format = net_int(f, 3);
    char name[1024];
    const auto *text = static_cast<const char *>(f->field[4].data);
    if (strnlen(text, size_t(f->field[4].count)) >= sizeof name - 8) {
        std::printf("Unable to open file!!\n");
        return true;
    }
    net_copy_text(f, 4, name, sizeof name);
    if ((format != 0 && format != 1) || !display)
        return true;

    XImage *image = nullptr;
    int width = 0, height = 0, background = 0;
    BuildPixmapToExport(&image, &width, &height, &background);
    if (!image)
        return true;
    uint16_t red[256], green[256], blue[256];
    unsigned char *picture = nullptr;
    TransformImageTo8b(image, &picture, COLORMAP.red, COLORMAP.green, COLORMAP.blue, COLORMAP.index_pixel,
                       background, red, green, blue);
    const int w_img = image->width, h_img = image->height;
    XDestroyImage(image);
    if (!picture) {
        std::printf("Unable to create a pixmap!!\n");
        return true;
    }

    const char *extension = format == 0 ? ".gif" : ".tif";
    drop_extension(name, extension);
    if (!Plot_test_file_name(name, extension, 1)) {
        std::printf("Unable to open/create: %s\n", name);
        std::free(picture);
        return true;
    }
    const char *login = GETLOGIN();
    bool written;
    if (format == 0) {
        written = gifwrite(name, red, green, blue, w_img, h_img, picture, login ? login : "") == 0;
    } else {
        const int depth = 8;
        int tw = w_img;
        tiffwrite(&depth, &tw, &h_img, red, green, blue, picture, picture, picture, name, login ? login : "", "",
                  "", 1);
        std::free(picture);
        written = tw != -1;
    }
    if (!written) {
        std::printf("Unable to write: %s\n", name);
        std::remove(name);
    }
    return true;
}
