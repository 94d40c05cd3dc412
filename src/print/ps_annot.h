// What the PostScript device writes on the paper itself, in the default
// user space (points, origin at the lower left corner) with lengths in
// centimetres: the page annotations of a page print (page_patch), and at
// the end of a plain PostScript page the signature line and the logo.
// PageDrawAnnotations and ps_signature_and_logo are the device's hooks
// (print/ps_internal.h); EPS documents get no signature and no logo.
#pragma once

#include <string>

// Writes the logo figure in the current coordinate system: the bytes of
// Main_Logo_FILE when it is set, run so that nothing in them can break the
// page (nothing, with the reason printed, when it cannot be read), else the
// built-in figure.
void print_QEV_logo();

// Whether name, given by a command file or a client as the logo file, can
// be: false when it does not fit Main_Logo_FILE (the line error, then "File
// name too long (<n> characters)", are printed) or cannot be opened for
// reading (the one "ERROR: Cannot open <path>: <reason>" line is printed).
bool Ard_check_logo_name(const std::string &name, const char *error);
