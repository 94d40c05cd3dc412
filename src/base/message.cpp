// The message report: standard output without a display, otherwise the
// message window the shell registers (base/hooks.h).
#include "base/message.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "text/visible_text.h"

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

std::string Ard_visible(std::string_view text)
{
    std::string out(Ard_visible_room(text.size()), '\0');
    out.resize(Ard_visible_text(text.data(), text.size(), out.data(), out.size()));
    return out;
}
