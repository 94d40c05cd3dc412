// Fit results table.
#include "analysis/fit_result.h"

FitResult FIT_RES[512];
