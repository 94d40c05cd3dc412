// Request 89, kind 2: the selected window rendered off screen and written
// as a GIF or TIFF file (field 3: 0 GIF, 1 TIFF; any other format writes
// nothing), named and written as the export dialog does; a window never
// drawn is drawn first. Without a display there is nothing to render:
// nothing is written, and the error stream says so. A file whose render or
// write fails is not left behind.
//
// A client that puts 1 in field 8 is answered with a frame 89: field 0 1
// when the file was written, else 0, and field 1 what was not written and
// why (empty when written). Older clients send 8 fields and get no answer.
#include "server/requests.h"
#include "server/server.h"

#include "app/shell_calls.h"
#include "base/globals.h"
#include "base/message.h"
#include "base/staged_file.h"
#include "draw/screen.h"
#include "draw/windows.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

void answer(bool written, const std::string &failure)
{
    int32_t status = written ? 1 : 0;
    init_trame(&param);
    param.command = NET_OUTPUT;
    param.nfield = 2;
    param.field[0] = NetField{NET_INT, 1, &status};
    param.field[1] = NetField{NET_TEXT, static_cast<int32_t>(failure.size() + 1), const_cast<char *>(failure.c_str())};
    send_trame(0, &param);
    init_trame(&param);
}

// What stands in the way of the export, or "" once it is written.
std::string export_failure(int w, int format, const char *typed)
{
    const std::string name = Ard_visible(typed);
    if (format != 0 && format != 1)
        return "image format " + std::to_string(format) + " is neither GIF (0) nor TIFF (1); " + name +
               " not written";
    if (!display) {
        const std::string failure = "image export needs a display; " + name + " not written";
        std::fprintf(stderr, "Ardeno_ob : %s\n", failure.c_str());
        return failure;
    }
    std::string failure;
    char path[1024];
    std::optional<StagedFile> file;
    if (nothing_to_draw(w))
        failure = "window " + std::to_string(w) + " holds nothing to export; " + name + " not written";
    else if (!Ard_image_file_name(typed, format, path, sizeof path, file))
        failure = "no file can be made for " + name + "; not written";
    else if (!Ard_export_window_image(*file, format, &failure))
        failure = "image export: " + failure + "; " + Ard_visible(path) + " not written";
    if (!failure.empty())
        std::fprintf(stderr, "Ardeno_ob : %s\n", failure.c_str());
    return failure;
}

}  // namespace

bool Ard_net_image_export(const NetFrame *f)
{
    Main_Logo.on = net_int(f, 1);
    int w = net_int(f, 0);
    anal_window_no(&w);
    char typed[1024];
    net_copy_text(f, 4, typed, sizeof typed);
    const std::string failure = export_failure(w, net_int(f, 3), typed);
    if (net_fields_match(f, "i", 8) && net_int(f, 8) == 1)
        answer(failure.empty(), failure);
    return true;
}
