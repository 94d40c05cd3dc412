// The program's version, as the per-user directory marker and the manual show it.
#pragma once

inline constexpr const char ARD_VERSION[] = "7.2";
