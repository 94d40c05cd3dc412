// A recording device for call-log tests of drawing without a display: a
// DeviceInfo whose five operations append one text line per call.
//
// Line formats (numbers in the "C" locale, texts with control codes and
// non-ASCII bytes written as \ooo):
//   image x=10 y=20 w=4 h=2 dw=40 dh=20 kind=2 sum=123
//   text (10,20) just=3 style=0 angle=0 wf=1 hf=1 color=3 "X axis"
//   seg n=2 width=1 style=2 line=0 color=3 join=0 (10,20)-(30,40) (30,40)-(50,60)
//   dot (10,20) style=2 mark=5 color=1 size=3
//   end copies=1
// The image operation frees the raster it is handed, as real devices do.
#pragma once

#include "draw/device.h"

#include <string>
#include <vector>

namespace ardeno_test {

class RecordingDevice {
public:
    // A device of the given drawing area with the screen's margins and
    // character metrics; with_end false leaves out the end operation, as on
    // the screen.
    explicit RecordingDevice(int width = 640, int height = 640, bool with_end = true);
    RecordingDevice(const RecordingDevice &) = delete;
    RecordingDevice &operator=(const RecordingDevice &) = delete;

    DeviceInfo info;   // hand this to a LocalWindow; info.user points here

    const std::vector<std::string> &calls() const { return calls_; }
    std::string log() const;   // every line, each ended by "\n"
    void clear() { calls_.clear(); }
    void add(std::string line) { calls_.push_back(std::move(line)); }

private:
    std::vector<std::string> calls_;
};

}  // namespace ardeno_test
