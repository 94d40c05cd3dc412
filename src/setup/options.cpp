// Command-line options. The matcher accepts an option whole or as a prefix
// with its value glued on, without regard to case, and echoes it as the
// program spells it. Integer values are read in the "C" locale.
#include "setup/options.h"

#include "base/globals.h"
#include "base/input_file.h"
#include "base/message.h"
#include "base/numscan.h"
#include "base/output_stream.h"
#include "base/sysutil.h"
#include "setup/manual.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

void take_value(const char *name, const char *value, char *text, std::size_t size, int kind, int *number)
{
    if (kind == ARG_TEXT) {
        Ard_strlcpy(text, value, size);
        std::printf(" %s %s\n", name, Ard_visible(text).c_str());
    } else {
        // No number gives 0; one beyond the int range the nearest end.
        int v = 0;
        scan_number(value, v);
        *number = v;
        std::printf(" %s %d\n", name, *number);
    }
}

}  // namespace

void ParseArgs(int i, const char *name, char *text, std::size_t size, int kind, int *found, int *value,
               char **argv, int argc)
{
    *found = 0;
    if (i < 0 || i >= argc || !argv[i])
        return;
    const char *arg = argv[i];
    const std::size_t n = std::strlen(name);
    if (strcasecmp(arg, name) == 0) {
        *found = 1;
        if (kind == ARG_FLAG) {
            std::printf(" %s \n", name);
        } else if (i + 1 >= argc || !argv[i + 1]) {
            std::printf("Missing parameter %s\n", arg);
        } else {
            take_value(name, argv[i + 1], text, size, kind, value);
        }
    } else if (strncasecmp(arg, name, n) == 0) {
        *found = 1;
        if (kind == ARG_FLAG)
            std::printf(" %s \n", name);
        else
            take_value(name, arg + n, text, size, kind, value);
    }
}

void Ard_print_manual_and_exit()
{
    // Written whole, past the standard output of the server, which drops
    // what a slow reader cannot take at once; in the character set of the
    // user's locale, as the terminal shows it.
    std::string manual;
    for (int k = 0; k < 3; ++k)
        manual.append(Ard_manual_text(1, k)).push_back('\n');
    manual.append(20, '\n');
    for (int k = 0; k < 3; ++k)
        manual.append(Ard_manual_text(0, k)).push_back('\n');
    const std::string text = Ard_latin1_in_locale(manual, Latin1Lacking::Ascii);
    std::fflush(stdout);
    if (!Ard_write_whole(1, text.data(), text.size())) {
        // Cut short (a full disk): the reader must not take the part for
        // the whole.
        const int err = errno;
        const std::string line = std::string("The manual could not be written whole: ") + std::strerror(err) + "\n";
        Ard_write_now(2, line.data(), line.size());
    }
    std::exit(-1);
}

void get_plot_param_help(int argc, char **argv)
{
    int found = 0, unused = 0;
    for (int i = 1; i < argc; ++i) {
        ParseArgs(i, "-help", nullptr, 0, ARG_FLAG, &found, &unused, argv, argc);
        if (found)
            Ard_print_manual_and_exit();
        ParseArgs(i, "-show", nullptr, 0, ARG_FLAG, &found, &unused, argv, argc);
        if (found)
            SHOW = 1;
        ParseArgs(i, "-inch", nullptr, 0, ARG_FLAG, &found, &unused, argv, argc);
        if (found)
            INCH = 1;
        ParseArgs(i, "-NODISPLAY2", nullptr, 0, ARG_FLAG, &found, &unused, argv, argc);
        if (found) {
            NODISPLAYFROMNET = 1;
            NODISPLAYFROMNET2 = 1;
            continue;
        }
        ParseArgs(i, "-NODISPLAY", nullptr, 0, ARG_FLAG, &found, &unused, argv, argc);
        if (found)
            NODISPLAYFROMNET = 1;
    }
}

void Ard_set_zoom(int n)
{
    WIDGET_ZOOM = n;
    WIDGET_ZOOM_X = WIDGET_ZOOM_Y = static_cast<float>(n) / 100.0f;
    if (n < 90)
        WIDGET_MARGIN = 0;
}

void get_plot_param(int argc, char **argv)
{
    if (post_bwstr[0] == 0)
        Ard_strlcpy(post_bwstr, ARD_PRINT_BW_DEFAULT);
    if (post_grstr[0] == 0)
        Ard_strlcpy(post_grstr, ARD_PRINT_BW_DEFAULT);
    if (post_costr[0] == 0)
        Ard_strlcpy(post_costr, ARD_PRINT_COLOUR_DEFAULT);
    int found = 0, value = 0;
    for (int i = 1; i < argc; ++i) {
        ParseArgs(i, "-B", post_bwstr, sizeof post_bwstr, ARG_TEXT, &found, &value, argv, argc);
        ParseArgs(i, "-G", post_grstr, sizeof post_grstr, ARG_TEXT, &found, &value, argv, argc);
        ParseArgs(i, "-C", post_costr, sizeof post_costr, ARG_TEXT, &found, &value, argv, argc);
        ParseArgs(i, "-Nomem", nullptr, 0, ARG_FLAG, &found, &value, argv, argc);
        if (NOMEMORY == 0)
            NOMEMORY = found;
        ParseArgs(i, "-inch", nullptr, 0, ARG_FLAG, &found, &value, argv, argc);
        if (found)
            INCH = 1;
        ParseArgs(i, "-zoom", nullptr, 0, ARG_INT, &found, &value, argv, argc);
        if (found)
            Ard_set_zoom(value);
        ParseArgs(i, "-help", nullptr, 0, ARG_FLAG, &found, &value, argv, argc);
        if (found)
            Ard_print_manual_and_exit();
    }
}

int AnyArgumentFile(int argc, char **argv) { return Ard_any_argument_opens(argc, argv) ? 1 : 0; }
