// Compressed input: data and surface files whose name ends in ".z", ".gz",
// ".bz2" or ".zip" (any case) are decompressed into this process's temporary
// file before they are read, and readers are given that file's name.
//
// The temporary file is made with mkstemp (mode 0600) in the temporary
// directory (dirTmp, else TMPDIR, else "/tmp") under a name that starts with
// "ARDENO" and the process id; one exists at a time, and it is removed at
// exit (Ard_remove_tmp, also run by a static owner when the process ends).
// The decompressors run without a shell: the file goes to their standard
// input and their standard output goes to the temporary file.
#pragma once

#include <cstddef>

// Makes a new empty temporary file (removing the previous one) and writes its
// name into name. Result 1; 0 when it cannot be made, after the console line
// "Impossible d'ouvrir le fichier temporaire:%s\n".
int Ard_creat_tmp(char *name, size_t nameSize);

// Removes this process's temporary file, when one was made.
void Ard_remove_tmp();
// Name of the temporary file in static storage (readable from a crash
// handler); null when there is none.
const char *Ard_tmp_name();

// given receives a copy of path. When path ends in a compression suffix, the
// file is decompressed into the temporary file and path receives its name.
// Result 1 when path now names the decompressed copy, 0 when the name asks
// for no decompression (path unchanged), -1 when decompression failed (path
// unchanged; the failure has been reported through Plot_message). Callers
// must not read the file after -1.
int Ard_file_read_Z(char *path, size_t pathSize, char *given, size_t givenSize);

// The temporary directory the program uses: dirTmp when set, else the
// environment's TMPDIR, else "/tmp".
const char *Ard_tmp_dir();
