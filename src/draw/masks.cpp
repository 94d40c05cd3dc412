// Bit arrays of triangle masks.
#include "draw/masks.h"

int bitread(int i, const unsigned char *bytes)
{
    if (i < 0) return 0;
    return bytes[i / 8] & (0x80 >> (i % 8));
}

void bitset(int i, unsigned char *bytes)
{
    if (i < 0) return;
    bytes[i / 8] = static_cast<unsigned char>(bytes[i / 8] | (0x80 >> (i % 8)));
}
