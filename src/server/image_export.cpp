// Request 89, kind 2: the selected window rendered off screen and written
// as a GIF or TIFF file (field 3: 0 GIF, 1 TIFF; any other format writes
// nothing), named and written as the export dialog does. Without a display
// there is nothing to render: nothing is written, and the error stream says
// so. A file whose render or write fails is not left behind.
#include "server/requests.h"

#include "app/shell_calls.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/staged_file.h"
#include "draw/screen.h"

#include <cstdio>
#include <optional>

bool Ard_net_image_export(const NetFrame *f)
{
    Main_Logo.on = net_int(f, 1);
    int w = net_int(f, 0);
    anal_window_no(&w);
    const int format = net_int(f, 3);
    char typed[1024];
    net_copy_text(f, 4, typed, sizeof typed);
    if (format != 0 && format != 1)
        return true;
    if (!display) {
        std::fprintf(stderr, "Ardeno_ob : image export needs a display; %s not written\n", Ard_visible(typed).c_str());
        return true;
    }
    char path[1024];
    std::optional<StagedFile> file;
    if (Ard_image_file_name(typed, format, path, sizeof path, file))
        Ard_export_window_image(*file, format);
    return true;
}
