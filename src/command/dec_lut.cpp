// SurfaceLUT: a built-in colour table by its palette number (LutNumber=,
// 1 .. 14), or a LUT file (File="..." with Type= its kind); positionally
// a number, a kind and a path. The current window then takes the table in
// use as its own.
#include "command/dec_lut.h"

#include "base/globals.h"
#include "base/message.h"
#include "base/numscan.h"
#include "command/command.h"
#include "command/options.h"
#include "command/tokens.h"
#include "draw/graph.h"
#include "draw/stack_colors.h"
#include "surface/lut.h"
#include "surface/surface_view.h"

#include <climits>
#include <cstdio>
#include <string>

namespace {

// The window takes the current table as its own.
void window_takes_table() { set_mapping_color(windownum, 0, COLORMAP.red, COLORMAP.green, COLORMAP.blue); }

void refuse()
{
    Ftr_command_error("\nERROR: SurfaceLUT \n");
}

// The path of the positional form: the rest of the line, blanks around it
// and its quotes removed.
std::string rest_path(const char *p)
{
    std::string s(p);
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    s.erase(0, first);
    s.erase(s.find_last_not_of(" \t\r\n") + 1);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

void Ftrdec_surfacereadcolorscale(char *text)
{
    if (!text)
        return;
    std::string path;
    Ftr_string(text, "File=", path);
    Set_Word("lutnumber=", 256);
    Set_Word("type=", 0);
    const bool has_number = get_val(text, "lutnumber=") != 0;
    get_val(text, "type=");

    int number = 256, kind = 0;
    if (!has_number && path.empty()) {
        const char *p = text;
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p || *p == '\n' || *p == '\r') {
            refuse();
            return;
        }
        if (const ScanResult r = scan_number(p, number); r.found()) {
            p = r.end;
            if (const ScanResult k = scan_number(p, kind); k.found())
                p = k.end;
            path = rest_path(p);
        } else {
            path = rest_path(p);
        }
    } else if (!Ftr_checked_int(Get_Word("lutnumber="), INT_MIN, INT_MAX, &number) ||
               !Ftr_checked_int(Get_Word("type="), INT_MIN, INT_MAX, &kind)) {
        refuse();
        return;
    }

    if (!path.empty()) {
        char message[ARD_LUT_TEXT];
        const int found = Ard_lut_file(path.c_str(), message, sizeof message);
        if (found < 0) {
            Plot_message(message);
            drop_lut(2);
            window_takes_table();
            return;
        }
        kind = found;
    } else if (number >= 1 && number <= 14) {
        conv_drop_lut(number);
        window_takes_table();
        if (VERBOSE)
            std::printf("\nLoadColorScale: %d\n", number);
        return;
    }
    Ard_lut_select(path.c_str(), kind);
    drop_lut(-1);
    window_takes_table();
    if (VERBOSE)
        std::printf("\nSurfaceLUT: %s format: %d\n", Ard_visible(path).c_str(), kind);
}
