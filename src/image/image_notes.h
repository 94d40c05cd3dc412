// Diagnostics of the image-file readers, the writers and the colour
// quantiser. They print nothing: a reader's caller learns of a failure from
// its result, and may say the last note as the reason. The texts go to one
// sink, empty unless a test or a tool installs one to see them.
#pragma once

#include <string>

// The diagnostic hook of the GIF reader and of the colour quantiser.
void PRINTF(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The diagnostic hook of the TIFF reader and writer.
void TIFerror(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Receives every formatted text of PRINTF and TIFerror; null drops them.
using ImageNoteSink = void (*)(const char *text);
// Installs a sink and gives back the one it replaces.
ImageNoteSink set_image_note_sink(ImageNoteSink sink);

// Forgets the last note: a read that starts here and fails has its own.
void Ard_image_notes_start();
// One line for a picture of this kind ("TIFF", "GIF") that was not read,
// led by the file's name: why when given, else the last note since
// Ard_image_notes_start, else that the picture cannot be read.
std::string Ard_image_refusal(const char *path, const char *kind, const char *why = nullptr);
// The reason of a GIF read that gave no picture, or one of no width.
inline constexpr const char *kEmptyGif = "the GIF picture is empty or cut short";
// The same line to the message stream.
void Ard_image_say_refusal(const char *path, const char *kind, const char *why = nullptr);
