// The message report: standard output without a display, otherwise the
// message window the shell registers (base/hooks.h).
#include "base/message.h"

#include "base/globals.h"
#include "base/hooks.h"

#include <cstdio>

void Plot_message(const char *text)
{
    if (!text)
        text = "";
    if (!NODISPLAY && shell_hooks.show_message(text))
        return;
    std::printf("\n %s \n", text);
    std::fflush(stdout);
}
