// Recording device: each operation appends one line to the device's log.
#include "support/recording_device.h"

#include "base/sysutil.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace ardeno_test {

namespace {

RecordingDevice &self(void *state) { return *static_cast<RecordingDevice *>(state); }

std::string num(double v)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string quoted(const char *text)
{
    std::string out = "\"";
    for (const char *p = text ? text : ""; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || c > 126 || c == '\\' || c == '"') {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\%03o", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void rec_image(void *state, int x, int y, int w, int h, int dw, int dh, uint16_t *data,
               uint16_t *, uint16_t *, uint16_t *, unsigned long, void *, double, int kind)
{
    unsigned long sum = 0;
    if (data && w > 0 && h > 0)
        for (long i = 0; i < static_cast<long>(w) * h; ++i)
            sum += data[i];
    Ard_free_block(data);
    self(state).add("image x=" + std::to_string(x) + " y=" + std::to_string(y) +
                    " w=" + std::to_string(w) + " h=" + std::to_string(h) +
                    " dw=" + std::to_string(dw) + " dh=" + std::to_string(dh) +
                    " kind=" + std::to_string(kind) + " sum=" + std::to_string(sum));
}

void rec_text(void *state, int x, int y, const char *text, int just, int style, double angle,
              double wf, double hf, int color)
{
    self(state).add("text (" + std::to_string(x) + "," + std::to_string(y) +
                    ") just=" + std::to_string(just) + " style=" + std::to_string(style) +
                    " angle=" + num(angle) + " wf=" + num(wf) + " hf=" + num(hf) +
                    " color=" + std::to_string(color) + " " + quoted(text));
}

void rec_seg(void *state, int count, const int *segs, int width, int style, int line, int color,
             int join)
{
    std::string s = "seg n=" + std::to_string(count) + " width=" + std::to_string(width) +
                    " style=" + std::to_string(style) + " line=" + std::to_string(line) +
                    " color=" + std::to_string(color) + " join=" + std::to_string(join);
    for (int i = 0; i < count; ++i) {
        const int *q = segs + 4 * i;
        s += " (" + std::to_string(q[0]) + "," + std::to_string(q[1]) + ")-(" +
             std::to_string(q[2]) + "," + std::to_string(q[3]) + ")";
    }
    self(state).add(std::move(s));
}

void rec_dot(void *state, int x, int y, int style, int mark, int color, int size)
{
    self(state).add("dot (" + std::to_string(x) + "," + std::to_string(y) +
                    ") style=" + std::to_string(style) + " mark=" + std::to_string(mark) +
                    " color=" + std::to_string(color) + " size=" + std::to_string(size));
}

void rec_end(void *state, int copies)
{
    self(state).add("end copies=" + std::to_string(copies));
}

}  // namespace

RecordingDevice::RecordingDevice(int width, int height, bool with_end)
    : info(screen_metrics(width, height))
{
    info.image = rec_image;
    info.text = rec_text;
    info.seg = rec_seg;
    info.dot = rec_dot;
    info.end = with_end ? rec_end : nullptr;
    info.user = this;
}

std::string RecordingDevice::log() const
{
    std::string out;
    for (const std::string &line : calls_)
        out += line + "\n";
    return out;
}

}  // namespace ardeno_test
