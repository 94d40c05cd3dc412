// Reading and writing the text fields of the annotation, legend and
// plot-setting dialogs: numbers read as "%g" and "%d" read them (through
// the number scanner), numbers written for a field.
#pragma once

#include "base/numscan.h"

#include <cmath>
#include <cstdio>
#include <string>

// The number at the start of a field (blanks skipped), else the fallback.
inline float field_real(const std::string &text, float fallback)
{
    float v = fallback;
    if (!scan_number(text.c_str(), v).found() || !std::isfinite(v))
        return fallback;
    return v;
}

inline int field_int(const std::string &text, int fallback)
{
    int v = fallback;
    if (!scan_number(text.c_str(), v).found())
        return fallback;
    return v;
}

// True when the field starts with a finite number.
inline bool field_parses(const std::string &text)
{
    float v;
    return scan_number(text.c_str(), v).found() && std::isfinite(v);
}

// One number in a printf format of one conversion ("%g", "%.2f").
inline std::string field_text(const char *format, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}
