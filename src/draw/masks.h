// Bit arrays of triangle masks: bit i lives in byte i / 8 at position
// 7 - (i mod 8), most significant bit first. Inline: tracing tests a bit
// per triangle step.
#pragma once

// Non-zero when bit i is set.
inline int bitread(int i, const unsigned char *bytes)
{
    if (i < 0) return 0;
    return bytes[i / 8] & (0x80 >> (i % 8));
}

// Sets bit i; a negative i does nothing.
inline void bitset(int i, unsigned char *bytes)
{
    if (i < 0) return;
    bytes[i / 8] = static_cast<unsigned char>(bytes[i / 8] | (0x80 >> (i % 8)));
}
