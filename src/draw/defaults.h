// Window drawing defaults: the start-up set-up of the drawing engine and
// of all window records.
#pragma once

// Drawing set-up and reset of all window records (ends with xplot_plot).
void xplotsets();
// Drawing set-up without the window reset (-show).
void xplotsets2();
