// The command decoders built so far, one per command, and the read entries
// between the data-reading commands and the readers.
//
// A decoder receives the argument text of its line (the text after the
// command word), sets the option words it uses to its defaults, scans the
// line, reads the keyword form when an option word with a number is
// present and a positional form otherwise, and reports on standard output.
#pragma once

// Name buffers of the read commands: filename receives the file to read (the
// decompressed copy for a compressed file), tmp_sourc the name as given.
inline constexpr int kReadNameLen = 704;
extern char filename[kReadNameLen];
extern char tmp_sourc[kReadNameLen];

// Verbose: switches the trace on (a banner the first time).
void Ftrdec_verbose(char *text);

// Data-reading commands.
void Ftrdec_readfile(char *text);
void Ftrdec_readbinfile(char *text);
void Ftrdec_readarrows(char *text);
void Ftrdec_columnfilter(char *text);

// Read entries: a negative line or column count prints
// "ERROR: line nb or columns nb < 0"; a file that does not open ends the
// read silently; otherwise the readers of the data-reading subsystem run.
void Ftrace_drawdata(const char *path, int ncolumns, int nlines, int skip, int xcolumn,
                     int ycolumn, int errcolumn, double undef);
void Ftrace_drawdatabin(const char *path, int ncolumns, int nlines, int skip, int xcolumn,
                        int ycolumn, int errcolumn, double undef, int type, int sign);
// The statistics of the columns of a data file (the Statistics command).
void Ftrace_drawdatastats(const char *path, int ncolumns, int nlines, int skip, int xcolumn, int ycolumn,
                          double undef);
