// Stand-in for the help viewer, which is not built yet: a given text is
// reported through Plot_message (on standard output until the message
// window exists); the manual itself is not shown.
#include "app/help.h"

#include "base/message.h"

// STAND-IN(app): shows the text, or the manual of the current language, in
// the help viewer.
void Plot_help2(const char *text)
{
    Plot_message(text ? text : "The help viewer is not available yet");
}
