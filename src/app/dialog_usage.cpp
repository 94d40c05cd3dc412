// The dialogs' use counts of this run into the usage file, and the
// statistics shown in the help viewer.
#include "app/dialog_usage.h"

#include "app/dialog_runtime.h"
#include "app/help.h"

#include <string>

void Set_Use(int counters[ARD_USAGE_COUNTERS])
{
    for (int i = 0; i < ARD_USAGE_COUNTERS - 1; ++i) {
        int d = Ard_usage_dialog(i);
        counters[i] = d >= 0 ? W_plotstate[d].use_count : 0;
    }
}

int ArdenoUpdateCompta()
{
    int run[ARD_USAGE_COUNTERS] = {};
    Set_Use(run);
    return Ard_usage_add_run(run);
}

void ArdenoCheckCompta()
{
    const std::string text = Ard_usage_pass_milestone();
    if (!text.empty())
        Plot_help2(text.c_str());
}

int Plot_userstats2(const char *head)
{
    std::string text = Ard_userstats_text(head);
    if (text.empty())
        return 0;
    Plot_help2(text.c_str());
    return 1;
}

void Plot_userstats() { Plot_userstats2(nullptr); }
