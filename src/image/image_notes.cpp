// The silent diagnostic hooks of the image files (see image_notes.h).
#include "image/image_notes.h"

#include "base/message.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

ImageNoteSink g_sink = nullptr;
std::string g_last;

// Both hooks end here. The text is cut to 1023 characters and replaces the last note whether or
// not a sink is installed; the sink gets it afterwards, in a buffer that lasts only for the call.
void note(const char *format, va_list args)
{
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    g_last = text;
    if (g_sink) g_sink(text);
}

}  // namespace

void PRINTF(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    note(format, args);
    va_end(args);
}

void TIFerror(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    note(format, args);
    va_end(args);
}

ImageNoteSink set_image_note_sink(ImageNoteSink sink)
{
    ImageNoteSink old = g_sink;
    g_sink = sink;
    return old;
}

void Ard_image_notes_start() { g_last.clear(); }

std::string Ard_image_refusal(const char *path, const char *kind, const char *why)
{
    const std::string name = path ? path : "";
    std::string note = why ? why : g_last, said;
    // One line, blanks single.
    for (char c : note) {
        // Line ends and tabs count as blanks, and a blank at the start or after another one is
        // dropped: "bad\n\n size" becomes "bad size".
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        if (c == ' ' && (said.empty() || said.back() == ' ')) continue;
        said += c;
    }
    while (!said.empty() && said.back() == ' ') said.pop_back();
    if (said.empty()) return name + ": the " + kind + " picture cannot be read";
    // A note that already leads with the path and a colon is returned as it is: for a.tif, "a.tif:
    // can't open the file" does not get its name twice.
    if (said.compare(0, name.size(), name) == 0 && said.size() > name.size() && said[name.size()] == ':')
        return said;
    return name + ": " + said;
}

void Ard_image_say_refusal(const char *path, const char *kind, const char *why)
{
    Plot_message(Ard_image_refusal(path, kind, why).c_str());
}
