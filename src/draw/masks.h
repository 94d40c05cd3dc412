// Bit arrays of triangle masks: bit i lives in byte i / 8 at position
// 7 - (i mod 8), most significant bit first.
#pragma once

// Non-zero when bit i is set.
int bitread(int i, const unsigned char *bytes);
// Sets bit i; a negative i does nothing.
void bitset(int i, unsigned char *bytes);
