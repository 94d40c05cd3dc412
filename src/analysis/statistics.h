// Statistics of columns of numbers: the eleven statistics of one column
// (Plot_moment, with the integral of the line joining its points), the
// Gauss-Legendre nodes and weights (gauleg), the table text that
// lists them per column, and the statistics of the visible curves of the
// current window inside its displayed limits.
//
// A table goes to the statistics window (shell_hooks.show_statistics) or,
// without a display, to standard output.
#pragma once

#include <string>
#include <vector>

// One column of the table.
struct StatColumn {
    int count = 0;  // values used
    double minimum = 0, maximum = 0, sum = 0, mean = 0, rms = 0, adev = 0, variance = 0, sdev = 0,
           skewness = 0, kurtosis = 0, integral = 0;
};

// Largest table text (characters); the tables are cut to the columns that fit.
inline constexpr int kStatsTextSize = 60000;
// Statistics columns of one file read, in all its blocks.
inline constexpr int kStatsMaxFileColumns = 50;

// The eleven statistics of n values; when x is given (n abscissae, any
// order), the integral is the exact integral over [min x, max x] of the line
// joining the points in stored order, in double precision: the trapezoid
// sum when x increases (or decreases, the sum then counted from min x to
// max x); where the line comes back over ground it already covered, the
// first pair that covers a place gives its value there. Else the integral
// is 0, as it is for a single point. A single value, or a constant column,
// has variance, skewness and kurtosis 0.
void Plot_moment(const float *values, int n, double *mean, double *adev, double *sdev, double *variance,
                 double *skewness, double *kurtosis, double *minimum, double *maximum, double *sum, double *rms,
                 double *integral, const float *x);
// The same into a column record, of float values (a window's curves) or of
// double values (a file's columns as written); the sums run in double.
StatColumn Ard_column_stats(const float *values, int n, const float *x);
StatColumn Ard_column_stats(const double *values, int n, const double *x);

// The n Gauss-Legendre nodes (ascending) and weights on [x1, x2].
void gauleg(double x1, double x2, double *nodes, double *weights, int n);

// The table text: headings[i] is the "Points" heading of column i.
std::string Ard_stats_table(const std::vector<StatColumn> &columns, const std::vector<std::string> &headings);
// Heading of a file column (" Col 1     5 "), and of curve n's X and Y
// columns (" X 1      40  Y 1      40 "). A count that fills its field
// (six places for a file column, eight for a curve) is set apart from the
// number by a blank: " Col 1 1000000 ".
std::string Ard_stats_file_heading(int column, int count);
std::string Ard_stats_curve_heading(int curve, int xcount, int ycount);

// Shows a table: the statistics window, or standard output without a display.
void Ard_stats_show(const std::string &text);

// Statistics of the visible curves of the current window (X and Y of each
// point inside the displayed limits, Y integrated over X); the table text.
// Curves beyond those whose columns fit the text are left out with a message.
std::string Ard_curve_stats_text();
// The "Statistics" item of the "Math" menu's work: computes and shows.
void Plot_drawcompselectstat();
