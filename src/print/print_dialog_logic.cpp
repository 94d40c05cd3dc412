// The print dialog's decisions (see print_dialog_logic.h).
#include "print/print_dialog_logic.h"

#include "base/globals.h"
#include "print/ps_device.h"

#include <cstring>

bool Ard_print_visibility(int mode, bool page_setting, PrintVisibility *out)
{
    switch (mode) {
    case 0:
        *out = {false, true, true, !page_setting};
        return true;
    case 1:
        *out = {true, false, true, !page_setting};
        return true;
    case 2:
        *out = {true, false, false, false};
        return true;
    case 3:
        *out = {false, false, true, false};
        return true;
    default:
        // Nothing is written to out here, so its contents must not be used after a false result.
        return false;
    }
}

PageToggle Ard_print_page_toggle(bool toggle, bool has_page, int mode)
{
    PageToggle t;
    const bool single_modes = mode == 0 || mode == 1;
    if (!has_page) {
        // Reported as a change even if PRINT_FROM_PAGESET was already 0, because the toggle itself
        // still has to be put back.
        t.changed = true;
        t.toggle_off = true;
        PRINT_FROM_PAGESET = 0;
        if (single_modes) {
            t.landscape_touched = t.landscape_shown = true;
            t.single_touched = t.single_shown = true;
        }
        return t;
    }
    // Returns the default answer, changed false, when the flag already agrees with the toggle.
    if ((PRINT_FROM_PAGESET != 0) == toggle)
        return t;
    t.changed = true;
    PRINT_FROM_PAGESET = toggle ? 1 : 0;
    t.landscape_touched = t.single_touched = true;
    t.landscape_shown = !toggle;
    // Switching the toggle off in mode 2 or 3 keeps the single-plot controls hidden, in agreement
    // with Ard_print_visibility.
    t.single_shown = !toggle && single_modes;
    return t;
}

const char *Ard_print_type_select(int position)
{
    if (position < 1 || position > 3)
        return nullptr;
    // Clearing all switches first leaves exactly one set; position 2 sets post_sw[1] and returns
    // post_grstr.
    std::memset(post_sw, 0, sizeof post_sw);
    post_sw[position - 1] = 1;
    const char *remembered[3] = {post_bwstr, post_grstr, post_costr};
    return remembered[position - 1];
}

std::string Ard_print_proposed_file(int mode)
{
    char name[512];
    std::strncpy(name, Plot_postfile, sizeof name - 1);
    // strncpy adds no terminator when Plot_postfile fills the 511 bytes, so one is placed by hand
    // before the name is used as a string.
    name[sizeof name - 1] = '\0';
    Plot_test_file_name(name, mode == 2 ? ".eps" : ".ps", 0);
    return name;
}
