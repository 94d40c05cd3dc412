// Sizes of the window records and the marker values every floor above
// shares: ARD_MISSING (-8421) marks a missing value or an unset float,
// ARD_NOTSET an unset integer setting, ARD_FREE (255) a free slot.
#pragma once

inline constexpr int ARD_MAXWIN = 12;        // window numbers 0..11
inline constexpr int ARD_MAXCURVES = 512;    // curve slots per window
inline constexpr int ARD_MAXANNOT = 100;     // annotation slots per window
inline constexpr int ARD_MAXPATCH = 16;      // extra-axis patches per window
inline constexpr int ARD_TITLE_LEN = 512;    // titles and axis titles
inline constexpr int ARD_FORMAT_LEN = 50;    // tick-label formats
inline constexpr int ARD_FORMULA_LEN = 65;   // axis formulas
inline constexpr int ARD_CLABEL_TEXT = 12;   // contour-label text
inline constexpr int ARD_CLABEL_GROW = 64;   // contour-label list growth
inline constexpr int ARD_POLAR_LIST = 128;   // values of each polar list
inline constexpr int ARD_SCALE_LABELS = 256; // entries of a colour-scale list
inline constexpr int ARD_LUT_SIZE = 256;

inline constexpr float ARD_MISSING = -8421.0f;  // missing value / unset float
inline constexpr int ARD_NOTSET = 8421;          // "not set" in integer settings
inline constexpr int ARD_FREE = 255;             // free annotation slot / patch
