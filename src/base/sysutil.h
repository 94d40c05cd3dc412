// Small system utilities: locale set-up, login name, file size, zero-filled
// blocks, pointer button tests, the bounded string copies every fixed-size
// text field is filled through, and two rewrites of the texts of dialog
// fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

struct passwd;

// Every locale category from the environment, then numbers in "C".
void INIT_LOCALES();
// Login name of the real user from the password entry; null when none.
const char *GETLOGIN();
// The password-entry lookup GETLOGIN uses: getpwuid, unless a test puts
// in one that finds no entry.
extern const struct passwd *(*Ard_password_entry)(uid_t uid);
// Size in bytes of the open file fd; -1 when the system cannot tell.
int64_t FSTAT(int fd);

// A zero-filled block of `bytes` (null when memory is short), freed with
// Ard_free_block, which frees a block from malloc, calloc or realloc as
// well, so that code handed either kind (a raster passed from owner to
// owner) need not know which it holds. A block of 1 MB or more comes
// straight from the system on huge-page boundaries and asks for huge
// pages, so that a large map or raster written all over costs a few page
// faults instead of one for every 4 kB it touches; a smaller one is
// calloc's. Such a block must not go to realloc or free.
void *Ard_alloc_block(size_t bytes);
void Ard_free_block(void *block);

// Tests of a pointer-button event's state word (bits 256, 512, 1024 are
// buttons 1, 2, 3).
int ISRIGHTHANDBUTTON(unsigned int state);
int ISLEFTHANDBUTTON(unsigned int state);
int ISNOTLEFTNOTRIGHT(unsigned int state);

// Copies src into dst of `size` bytes, cutting it to size - 1 characters,
// always terminated (size > 0). A null src gives "". Returns strlen(src):
// a result >= size means the text was cut.
size_t Ard_strlcpy(char *dst, const char *src, size_t size);
// Appends src to the text in dst (size bytes), cutting as Ard_strlcpy.
// Returns the length the whole text would have had.
size_t Ard_strlcat(char *dst, const char *src, size_t size);

template <size_t N>
size_t Ard_strlcpy(char (&dst)[N], const char *src) { return Ard_strlcpy(dst, src, N); }
template <size_t N>
size_t Ard_strlcat(char (&dst)[N], const char *src) { return Ard_strlcat(dst, src, N); }

// A malloc'd copy of src (null for null src, or when memory is short).
char *Ard_strdup(const char *src);

// Rewrites each line feed in place as the two characters backslash and n,
// never writing beyond size bytes (the text is cut instead, never inside
// an escape).
void Plot_flitLF(char *text, size_t size);
// Cuts the error marker that a refused formula field carries: a text
// longer than 5 characters that ends in "error" (any case) is cut where
// that word starts; returns 1 then, else 0 and the text stays.
int Plot_clearerror(char *text);
