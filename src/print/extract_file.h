// The curve file of data export: the points of the current window's
// exported curves inside the extraction zone (BOX_EXTR), written to the
// file named by Plot_extractname. Used by "Data to file..." and by the
// command language's Extract.
#pragma once

// Writes the curve file; the file must exist already (the name test made
// it). Curves that are shown but start with an undefined value are left
// out with the message "Unable to extract some plot!!". Returns 1; 0 when
// the file does not open, or when a write fails (then reported as "Unable
// to write the data file!!").
int Plot_extractonfile();
