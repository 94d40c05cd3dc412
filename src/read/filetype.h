// File-type detection: what kind of data a file holds before it is read.
//
// FILE_TYPE (in read/readers.h) receives the kind: negative text, 0 TIFF,
// 1 GIF, 2 JPEG, 3 HDF, 4 the program's own binary column format, 5 raw
// binary. The readers dispatch on it.
#pragma once

#include <cstddef>

// Classifies a file from its first 256 bytes: type receives -1 or 0 to 4;
// for type 4 columns and rows receive the counts of the format's header.
// An unopenable file gives the message "file not found or bad read access: %s"
// and type -1.
void Orb_readfilecheckgif(const char *path, int *type, int *columns, int *rows);

// 1 when the file looks like text (also when it cannot be opened).
int isfileASCII(const char *path);
// 1 when at most 20 per cent of the bytes lie outside printable ASCII,
// TAB, LF and CR.
int isstringascii(const char *buffer, long length);

// The headless part of choosing a file in the read dialog: classifies
// directory + name (decompressing it first when its name asks for it), sets
// FILE_TYPE and writes the description the dialog shows into label. Result
// 1, or 0 when a compressed file could not be decompressed (FILE_TYPE is
// then -1 and label empty; the failure has been reported).
int anal_file_type_label(const char *directory, const char *name, char *label, size_t labelSize);
