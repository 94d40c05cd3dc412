// Grid and axes of a 2-D plot: tick labels, ticks or grid lines, free
// labels, axis titles and the frame of the plot box, drawn through the
// text and segment operations of a target's device (screen and paper
// alike).
#pragma once

#include "draw/device.h"
#include "draw/ticks.h"

#include <cmath>
#include <cstddef>

// Colour and line width of what is being drawn (loaded from the settings
// of the axis at hand).
extern int axisColor;
extern int axisLineFactor;

// Draws the X and Y axes of the current window (GRWIN). Expects the
// target's layout (TransformCompute) and the extra-axis side flags
// (switch_axis) to be current. A window without a frame gets grid word 12
// (ticks only) on both axes, in the record.
void DrawGridAndAxis(LocalWindow *target);

// End tolerance of a tick iteration: |high| * 1e-5 (|step| * 1e-5 for an
// axis ending at 0).
float Ard_tick_tolerance(float high, float step);

// Calls body(v) for the values of the tick iteration started last, from
// `first` on, while v - high < Ard_tick_tolerance(high, step). Stops also
// when the iterator no longer advances (a step lost in single precision).
template <class F>
void Ard_for_each_tick(float first, float high, float step, F &&body)
{
    const float tol = Ard_tick_tolerance(high, step);
    float v = first;
    for (int n = 0; n < 100000 && v - high < tol; ++n) {
        body(v);
        const float next = stepGrid();
        if (!(next > v))
            break;
        v = next;
    }
}

// A tick value as its label shows it: a value within a hundred-thousandth
// of a step of zero (left by single-precision accumulation) is zero, so it
// reads "0.00" and not "-0.00".
inline float Ard_label_value(float v, float step)
{
    return std::fabs(v) < std::fabs(step) * 0.00001f ? 0.0f : v;
}

struct FreeLabels;
// Text of free label i, before markup translation, into out (size bytes):
// the entry's text (a leading "!" removed when strip_bang is set) when it
// has one, else its second value printed with `format` when that is longer
// than one character and a valid label format, else with "%g".
void Ard_free_label_text(char *out, std::size_t size, const FreeLabels &labels, int i,
                         const char *format, bool strip_bang);
