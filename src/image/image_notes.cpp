// The silent diagnostic hooks of the image files (see image_notes.h).
#include "image/image_notes.h"

#include <cstdarg>
#include <cstdio>

namespace {

ImageNoteSink g_sink = nullptr;

void note(const char *format, va_list args)
{
    if (!g_sink) return;
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    g_sink(text);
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
