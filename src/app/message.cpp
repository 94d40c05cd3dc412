// The program-wide message report. The message window does not exist yet,
// so every message is printed on standard output, as without display.
#include "app/message.h"

#include <cstdio>

void Plot_message(const char *text)
{
    std::printf("\n %s \n", text ? text : "");
    std::fflush(stdout);
}
