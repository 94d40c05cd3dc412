// Diagnostics of the image-file readers, the writers and the colour
// quantiser. They print nothing: a reader's caller learns of a failure from
// its result. The texts go to one sink, empty unless a test or a tool
// installs one to see them.
#pragma once

// The diagnostic hook of the GIF reader and of the colour quantiser.
void PRINTF(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The diagnostic hook of the TIFF reader and writer.
void TIFerror(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Receives every formatted text of PRINTF and TIFerror; null drops them.
using ImageNoteSink = void (*)(const char *text);
// Installs a sink and gives back the one it replaces.
ImageNoteSink set_image_note_sink(ImageNoteSink sink);
