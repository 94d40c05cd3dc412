// Compressed input: data and surface files whose name ends in ".z", ".gz",
// ".bz2" or ".zip" (any case) are decompressed into this process's temporary
// file before they are read, and readers are given that file's name.
//
// The temporary file is made (mode 0600) in the temporary directory
// (dirTmp, else TMPDIR, else "/tmp") under a new name that starts with
// "ARDENO" and the process id; one exists at a time, and it is removed at
// exit (Ard_remove_tmp, also run by a static owner when the process ends,
// and by an interrupt, termination or hang-up signal, which also stops the
// decompressor). It is a StagedFile (base/staged_file.h): the program
// writes and removes only the file it made, never what another program
// put under its name, and a reader that opens the name finds it refused
// (ARD_STAGED_TAKEN) when it names another file. The decompressors run without a shell: the file goes to
// their standard input and their standard output comes back through a pipe.
//
// The decompressed data reach the temporary file only as far as readers
// read them: the first ARD_DECOMPRESS_FIRST bytes at once, the rest through
// the streams of Ard_open_data, so a reader that stops early (a row limit)
// leaves the rest undecompressed. Readers therefore open data files with
// Ard_open_data or Ard_open_data_fd, never by the name alone.
#pragma once

#include <cstddef>
#include <cstdio>

// Decompressed bytes taken before Ard_file_read_Z returns (the file-type
// tests read no further); a shorter output is then complete and its
// failure known.
inline constexpr long long ARD_DECOMPRESS_FIRST = 4LL << 20;
// Most decompressed bytes read from one compressed file (1 GB); beyond,
// the decompressor is stopped and the readers see the end of the data,
// with the message "<file>: only the first 1024 MB of the decompressed data
// are read".
inline constexpr long long ARD_MAX_DECOMPRESSED = 1LL << 30;

// Makes a new empty temporary file (removing the previous one) and writes its
// name into name. Result 1; 0 when it cannot be made, after the console line
// "Impossible d'ouvrir le fichier temporaire:%s\n".
int Ard_creat_tmp(char *name, size_t nameSize);

// Removes this process's temporary file, when one was made (a decompressor
// still running is stopped).
void Ard_remove_tmp();
// Name of the temporary file in static storage (readable from a signal
// handler); null when there is none.
const char *Ard_tmp_name();

// given receives a copy of path. When path ends in a compression suffix, the
// file is decompressed into the temporary file and path receives its name.
// Result 1 when path now names the decompressed copy, 0 when the name asks
// for no decompression (path unchanged), -1 when decompression failed (path
// unchanged; the failure has been reported through Plot_message as "Could
// not decompress <file>"). Callers must not read the file after -1. Only a
// regular file is decompressed; a .Z stream that is seen to be cut short
// fails as a damaged .gz does. A failure found after the first part (a long
// output) is reported when the reading gets there.
int Ard_file_read_Z(char *path, size_t pathSize, char *given, size_t givenSize);

// The name of a data file as the user gave it, for messages: the
// compressed file when path is the temporary file of its decompression,
// else path itself (null stays null).
const char *Ard_data_name(const char *path);

// Takes the rest of the decompressed data into the temporary file (up to
// ARD_MAX_DECOMPRESSED). 0 when the decompressor failed, else 1.
int Ard_tmp_complete();

// The temporary directory the program uses: dirTmp when set, else the
// environment's TMPDIR, else "/tmp".
const char *Ard_tmp_dir();

// ---- Data files reached through their names --------------------------------
// Readers read only regular files: a device, a FIFO or a directory could
// block the open, or give input without end. A FIFO is opened without
// waiting for its writer.

// A stream over the data file (close with fclose); null when it cannot be
// opened, with errno EINVAL when it is not a regular file. On the temporary
// file of a decompression the stream reads all the decompressed data.
std::FILE *Ard_open_data(const char *path);
// A descriptor of the whole data file (close with close); -1 likewise. On
// the temporary file of a decompression, all of the data are taken first.
int Ard_open_data_fd(const char *path);

// The most bytes a stream of Ard_open_data can give: the file's size, or
// ARD_MAX_DECOMPRESSED for the data of a decompression still under way.
long long Ard_data_bytes(std::FILE *stream);

enum class DataFileKind { Regular, Missing, Other };
// What path names, looked at without reading it: Missing when it cannot be
// opened for reading.
DataFileKind Ard_data_file_kind(const char *path);
