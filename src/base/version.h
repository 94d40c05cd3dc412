// The program's version and release date, as the per-user directory
// marker, the manuals and the PostScript header show them.
#pragma once

inline constexpr const char ARD_VERSION[] = "7.2";
// The manuals' version (five characters) and the release date, which the
// manuals and the PostScript header show.
inline constexpr const char ARD_MANUAL_VERSION[] = "07.20";
inline constexpr int ARD_RELEASE_DAY = 1, ARD_RELEASE_MONTH = 7, ARD_RELEASE_YEAR = 2025;
