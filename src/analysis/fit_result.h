// Results of the polynomial and user-equation fits (FIT_RES), one entry per
// fitted curve, ended by the first entry whose count is 0.
#pragma once

#include <cstdint>

struct FitResult {
    int32_t count;          // coefficients; 0 ends the table
    float std_dev;
    float correlation;
    float *values;          // count coefficients, malloc'd
    char **names;           // first entry only: the shared result names, owned
};

extern FitResult FIT_RES[512];
