// The built-in manual: the six Latin-1 texts generated at build time from
// src/setup/manual/ (manual_texts.cpp in the build folder).
#include "setup/manual.h"

extern char *const ard_manual_data[2][3];
extern const int ard_manual_size[2][3];

char *Ard_manual_text_writable(int french, int k, int *size)
{
    if (k < 0 || k > 2) {
        *size = 0;
        return nullptr;
    }
    *size = ard_manual_size[french ? 1 : 0][k];
    return ard_manual_data[french ? 1 : 0][k];
}

const char *Ard_manual_text(int french, int k)
{
    int size;
    const char *t = Ard_manual_text_writable(french, k, &size);
    return t ? t : "";
}
