// Byte-order helpers of the binary data readers and of file-type detection.
#pragma once

// 1 on a little-endian host, 0 otherwise (the flag the program's own binary
// column format stores in its byte 5).
int test_my_computer_data_type2();

// Reverses the 4 bytes at p.
void swap_integer(void *p);
// Exchanges bytes 0 and 1 and bytes 2 and 3 at p.
void swap_afterdd(void *p);
// Exchanges two bytes.
void swap_chars(char *a, char *b);
