// Results of the polynomial and user-equation fits (FIT_RES), one entry per
// fitted curve, ended by the first entry whose count is 0; the format of
// the fit-result annotation, checked once and applied by one bounded
// formatter; and the annotation that shows the results on the plot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FitResult {
    int32_t count;          // coefficients; 0 ends the table
    float std_dev;
    float correlation;
    float *values;          // count coefficients, malloc'd
    char **names;           // first entry only: the shared result names, owned
};

inline constexpr int kFitResults = 512;
extern FitResult FIT_RES[kFitResults];

// Empties FIT_RES: frees the coefficients and the name list (counts 0).
void clear_FIT_RES();
// Empties FIT_RES and builds the shared names "std", "cor" and one per
// coefficient: the given names (each cut at its first blank after the
// first character), or c0 .. c(count - 1) when names is null. Returns
// count + 2.
int set_FIT_RES(int count, const char *const *names);
// Entry `index` (0..511) := count values, std, cor; the entry after it ends
// the table. False when memory is short (the table then ends at index).
bool Ard_fit_result_store(int index, int count, const float *values, float std_dev, float cor);

// A fit-result format split into its C format and the result indices its
// names give (0 std, 1 cor, 2.. the coefficients).
struct FitFormat {
    std::string format;
    std::vector<int> args;
};
// Splits a format text ("C format", names...). Returns false with the
// reason in *error (the user's message) when the text has no closing
// quote or the format holds a conversion other than %% and the floating
// ones (flags, width, precision, optional l, then f F e E g G a A), a
// width or precision above kFormatNumberMax (draw/label_format.h), or more
// conversions than matched names.
bool Ard_fit_format_split(const char *text, FitFormat &out, std::string *error);
// The annotation: one line (or more) per FIT_RES entry, each the format
// applied to that entry's values; at most 32000 bytes. Empty when FIT_RES
// is empty or the format names nothing.
std::string Ard_fit_format_apply(const FitFormat &format);

// Writes a fit result as a text annotation of the current window at (x, y)
// with the angle, size factor, colour and bold flag (mode as gra_draw_text:
// 0 fractions of the frame, 1 data units). A result that takes the last
// place given (own_place false: its line named no XStart= or YStart=) at
// the place where the previous result of this window was written, while
// that text still stands as written, joins it: its lines follow the
// previous result's last line, so it stands one text height (the previous
// text's lines) below it on every device and never over it. The joined
// text keeps the style of the first result written there. A stack that
// grows past the bottom of the frame or page goes on past it, as the
// legend's rows do. A result with its own place always starts a new text.
void Ard_fit_result_annotation(double x, double y, double angle, double height, int colour, int bold,
                               const char *text, int mode, bool own_place);
