// Runs the PostScript device on a plot into a temporary file and hands
// back, line by line, what the writers put after a given point.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "draw/device.h"
#include "print/ps_device.h"
#include "print/ps_writer.h"

namespace ardeno_test {

// Starts a PostScript document on f (a single plain plot unless the flags
// are changed afterwards for the next psInit) with the PostScript entry's
// fonts and sizes (17.1 and 10.2 points).
inline void start_ps_document(std::FILE *f, int width_um, int height_um, bool eps = false, int join = 0)
{
    EPS = eps ? 1 : 0;
    ROTATE = 0;
    PLOT_SETTING = PLOT_SETTING_CLOSE = DRAW_PAGE_ANNOT = 0;
    PLOT_SETTING_OPEN = 1;
    DeviceInfo dev;
    char error[512];
    psInit(f, width_um, height_um, "Times-Bold-iso", 17.1, "Times-Roman-iso", 10.2, &dev, error, join);
}

class PsCapture {
  public:
    // Opens a document of width x height micrometres on a temporary file.
    explicit PsCapture(int width_um = 190000, int height_um = 150000, bool eps = false)
    {
        file_ = std::tmpfile();
        start_ps_document(file_, width_um, height_um, eps);
        mark();
    }
    ~PsCapture()
    {
        ps_out_flush();
        ps_out_attach(nullptr);
        std::fclose(file_);
    }
    PsCapture(const PsCapture &) = delete;
    PsCapture &operator=(const PsCapture &) = delete;

    // Forgets what was written so far.
    void mark()
    {
        ps_out_flush();
        std::fseek(file_, 0, SEEK_END);
        mark_ = std::ftell(file_);
    }
    // Everything written since the last mark (or since the start with all).
    std::string text(bool all = false)
    {
        ps_out_flush();
        std::fseek(file_, 0, SEEK_END);
        const long end = std::ftell(file_);
        const long from = all ? 0 : mark_;
        std::string s(static_cast<size_t>(end - from), '\0');
        std::fseek(file_, from, SEEK_SET);
        if (!s.empty() && std::fread(s.data(), 1, s.size(), file_) != s.size()) s.clear();
        std::fseek(file_, 0, SEEK_END);
        mark_ = end;
        return s;
    }
    std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        const std::string s = text();
        size_t p = 0;
        while (p < s.size()) {
            size_t e = s.find('\n', p);
            if (e == std::string::npos) e = s.size();
            out.push_back(s.substr(p, e - p));
            p = e + 1;
        }
        return out;
    }
  private:
    std::FILE *file_;
    long mark_ = 0;
};

}  // namespace ardeno_test
