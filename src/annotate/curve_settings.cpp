// The frozen curve styles CURVE_TYPE and the project's "CurveSettings"
// file: its defaults, reading at start-up, writing after a style Apply,
// and applying a frozen style to a new curve.
#include "annotate/curve_settings.h"

#include "base/globals.h"
#include "base/message.h"
#include "base/own_file.h"
#include "base/numscan.h"
#include "base/replace_file.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "project/project_base.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Keeps one plotting style per curve number in memory and in a text file of the project. Reading
// first fills the table with defaults and then overlays the records of the file, so a short or
// absent file still leaves usable styles. Writing dumps the whole table in the same order, as the
// position of a record is its curve number. A new curve takes its style from the entry with its
// own slot number.
CurveStyle CURVE_TYPE[kCurveStyles];

namespace {

constexpr const char *kFileName = "CurveSettings";

// The low 16 bits of a number read from the file.
int16_t low16(long long v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xffff)); }

}  // namespace

void Ard_default_curve_styles()
{
    int colour = 0, line = 0;
    for (CurveStyle &s : CURVE_TYPE) {
        s.step = 1;
        if (++colour > 12) {
            colour = 0;
            ++line;
            if (line % 8 == 1)
                ++line;
        }
        s.colour = static_cast<int16_t>(colour);
        s.line_style = static_cast<int16_t>(line);
        s.line_width = low16(SETTING_PREF.line_width);
        s.mark = low16(SETTING_PREF.default_marker);
        s.mark_size = low16(SETTING_PREF.marker_size);
    }
}

bool Ard_curve_settings_path(char *out, int size)
{
    const int w = Ard_valid_window(windownum) ? windownum : 0;
    const int n = std::snprintf(out, static_cast<size_t>(size), "%s%s%s", BASE.base_dir,
                                BASE.window_project[w], kFileName);
    // snprintf returns the length it needed, so a result equal to size already means the end was
    // cut off.
    return n > 0 && n < size;
}

void read_curve_type_base()
{
    Ard_default_curve_styles();
    char path[ARD_NAME_LEN];
    if (!Ard_curve_settings_path(path, sizeof path))
        return;
    std::string text;
    if (!Ard_read_own_input(path, OwnFile::CurveSettings, text))
        return;
    const char *p = text.c_str(), *end = p + text.size();
    for (CurveStyle &s : CURVE_TYPE) {
        long long v[6];
        for (long long &x : v) {
            // Integers as "%d" reads them: the digits, no fraction.
            int i = 0;
            const ScanResult r = scan_number(p, end, i);
            // The six numbers wait in v until the record is complete, so a record cut short leaves
            // its curve, and those after it, at the defaults.
            if (!r.found())
                return;
            x = i;
            p = r.end;
        }
        // The step is unsigned: 65535 stays 65535 here, where low16 would make it -1.
        s.step = static_cast<uint16_t>(v[0] & 0xffff);
        s.colour = low16(v[1]);
        s.line_style = low16(v[2]);
        s.line_width = low16(v[3]);
        s.mark = low16(v[4]);
        s.mark_size = low16(v[5]);
    }
}

int write_curve_type_base()
{
    char path[ARD_NAME_LEN];
    if (!Ard_curve_settings_path(path, sizeof path)) {
        Plot_message("The curve settings cannot be saved: the project path is too long");
        return 0;
    }
    std::string text;
    for (const CurveStyle &s : CURVE_TYPE) {
        char line[96];
        const int n = std::snprintf(line, sizeof line, "%d %d %d %d %d %d\n", static_cast<int>(s.step), s.colour,
                                    s.line_style, s.line_width, s.mark, s.mark_size);
        // Six 16-bit values take at most 41 characters with blanks and newline, so n stays below
        // the buffer size.
        text.append(line, static_cast<size_t>(n));
    }
    const bool ok = Ard_replace_file(path, 0644, text.data(), text.size());
    if (!ok) {
        Plot_message(Ard_save_failed_text(path, errno).c_str());
        return 0;
    }
    return 1;
}

void setup_userfixsetting(int slot)
{
    if (!Ard_valid_slot(slot))
        return;
    const CurveStyle &s = CURVE_TYPE[slot];
    const int w = windownum;
    xplot_color(w, slot, s.colour);
    xplot_line(w, slot, s.line_style != 1, s.line_style, s.line_width);
    if (s.mark < 0)
        xplot_marker(w, slot, 0, 0, s.mark_size);
    else
        xplot_marker(w, slot, 1, s.mark, s.mark_size);
    xplot_step(w, slot, s.step);
}
