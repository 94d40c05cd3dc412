// Shared steps of the fit drivers: point collection in plotted units,
// storing and registering a fit curve, flagging the fit curves of a run.
#pragma once

#include <new>
#include <vector>

namespace fitcore {

// How an axis formula sees the other coordinate while a point is converted:
// kStored both formulas see the stored values; kYFirst Y is converted
// first and the X formula sees the converted Y; kXFirst the reverse.
enum class Convert { kStored, kYFirst, kXFirst };

// Points of one or more source curves, in plotted units.
struct Points {
    std::vector<float> x, y;
    void clear()
    {
        x.clear();
        y.clear();
    }
};

// Value v of axis a (AXIS_X, AXIS_Y) of the current window in plotted
// units; x and y are what an axis formula sees.
float plotted_value(int a, float v, float x, float y);
// The curve's point (x, y) in plotted units; false for an undefined point.
bool to_plotted(float x, float y, Convert how, float *px, float *py);
// True when the plotted point lies inside the fit interval.
bool inside(float px, float py);
// Appends the points of slot c of the current window that lie inside the
// fit interval. Returns the number added.
long collect(int c, Points &out, Convert how = Convert::kStored);
// Point count of a slot of the current window (undefined points counted).
int count_of(int c);
// The lowest visible slot, -1 when none; *total the sum of their counts.
int visible_sources(long *total);

// The result of one fit: n points in plotted units (converted back by
// store). Stores it in a free slot of the current window as a hidden fit
// curve of `source`, styled as fit curves are. Returns kStored; kNoMemory
// (after "Not enought memory"); kNoRoom (after the message) when no slot
// or fit entry is free: the run stops there and keeps what it made.
enum StoreResult { kStored, kNoMemory, kNoRoom };
StoreResult store(std::vector<float> &x, std::vector<float> &y, int source);

// The report of a polynomial or equation run and its FIT_RES entries:
// stops growing once the text passes 2999 characters.
struct Report {
    int fitted = 0;     // curves fitted so far in this run
    bool full = false;  // "Too many prints" written
    // Starts a run: empty text, empty FIT_RES.
    void start();
    // True when this curve may write its lines and entry; writes "Too many
    // prints" the first time it may not.
    bool open();
};
// Appends printf-style text to the report.
void say(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Shows every fit curve of the current window (the end of a run).
void show_all();
// Report "Not enought memory" (the engine's wording) once.
void out_of_memory();

// A run over the visible curves: fit(slot) for each one of more than
// `more_than` points until it returns false; then the fit curves show. A
// shortage of memory ends the run with "Not enought memory".
template <class Fit>
void each_curve(int more_than, Fit fit);
// One fit for all visible curves: gather(slot, points) for each, then
// fit(points, source); nothing when they hold fewer than `at_least` points.
template <class Gather, class Fit>
void all_curves(long at_least, Gather gather, Fit fit);

}  // namespace fitcore

#include "analysis/fit_runs.h"
