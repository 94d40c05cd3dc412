// Byte-order helpers of the binary data readers and of file-type detection.
#include "read/byteorder.h"

#include <cstdint>
#include <cstring>

int test_my_computer_data_type2()
{
    // 2^24 stored in a 32-bit integer: its last byte in memory is 1 on a
    // little-endian host.
    uint32_t v = 1u << 24;
    unsigned char b[4];
    std::memcpy(b, &v, 4);
    return b[3] == 1 ? 1 : 0;
}

void swap_chars(char *a, char *b)
{
    char t = *a;
    *a = *b;
    *b = t;
}

void swap_integer(void *p)
{
    char *c = static_cast<char *>(p);
    swap_chars(c, c + 3);
    swap_chars(c + 1, c + 2);
}

void swap_afterdd(void *p)
{
    char *c = static_cast<char *>(p);
    swap_chars(c, c + 1);
    swap_chars(c + 2, c + 3);
}
