// A drawing target for call-log tests of the curve, legend, title and
// annotation drawing: a recording device behind a LocalWindow whose plot
// area and scale the test chooses, so no layout is needed.
#pragma once

#include "draw/device.h"
#include "support/recording_device.h"

#include <cmath>
#include <string>
#include <vector>

struct PlotTarget {
    ardeno_test::RecordingDevice dev;
    LocalWindow L;

    // Plot area (left, top)-(right, bottom) showing data x0..x1, y0..y1;
    // a logarithmic axis takes decimal logarithms of its limits.
    PlotTarget(int left, int top, int right, int bottom, float x0, float x1, float y0, float y1,
               bool log_x = false, bool log_y = false)
        : dev(right + 100, bottom + 100, false)
    {
        L.dev = dev.info;
        L.left = left, L.top = top, L.right = right, L.bottom = bottom;
        L.low_x = x0, L.high_x = x1, L.low_y = y0, L.high_y = y1;
        auto ps = [](float v, bool log) { return log ? static_cast<float>(std::log10(v)) : v; };
        L.ps_low_x = ps(x0, log_x), L.ps_high_x = ps(x1, log_x);
        L.ps_low_y = ps(y0, log_y), L.ps_high_y = ps(y1, log_y);
        L.x_units = (L.ps_high_x - L.ps_low_x) / static_cast<float>(right - left);
        L.y_units = (L.ps_high_y - L.ps_low_y) / static_cast<float>(bottom - top);
    }
    PlotTarget(const PlotTarget &) = delete;

    std::string log() const { return dev.log(); }
    // The calls whose line starts with `prefix` ("seg", "dot", "text").
    std::vector<std::string> calls(const std::string &prefix) const
    {
        std::vector<std::string> out;
        for (const std::string &c : dev.calls())
            if (c.compare(0, prefix.size(), prefix) == 0)
                out.push_back(c);
        return out;
    }
};
