// Shared helpers of the image-file tests: the diagnostics a call produced,
// colour tables and pictures.
#pragma once

#include <gtest/gtest.h>

#include "image/image_notes.h"
#include "support/process.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace image_test {

// Gives the image tests one shared list of diagnostic texts and repeatable inputs. NoteCapture
// empties that list, installs a sink that appends to it and puts the previous sink back when it is
// destroyed; its queries read the shared list, so a second capture also erases what the first one
// saw. Table and noise compute colours and pixels from their arguments alone, so a failing test
// fails the same way again.
inline std::vector<std::string> &notes()
{
    static std::vector<std::string> n;
    return n;
}

// Collects every text of PRINTF and TIFerror while it lives.
class NoteCapture {
public:
    NoteCapture()
    {
        notes().clear();
        old_ = set_image_note_sink([](const char *text) { notes().emplace_back(text); });
    }
    ~NoteCapture() { set_image_note_sink(old_); }
    bool has(const std::string &text) const
    {
        return std::find(notes().begin(), notes().end(), text) != notes().end();
    }
    std::string all() const
    {
        std::string s;
        for (const auto &n : notes()) s += "[" + n + "]";
        return s;
    }

private:
    ImageNoteSink old_;
};

struct Table {
    uint16_t r[256], g[256], b[256];
    explicit Table(int seed = 0)
    {
        for (int i = 0; i < 256; ++i) {
            r[i] = static_cast<uint16_t>((i * 7 + seed) & 0xff);
            // The mask wraps each component into 0..255: with seed 3, entry 20 has red 143 and
            // green 275 - 256 = 19.
            g[i] = static_cast<uint16_t>((i * 13 + 5 * seed) & 0xff);
            b[i] = static_cast<uint16_t>((255 - i + seed) & 0xff);
        }
    }
    void fill(uint16_t v)
    {
        std::fill(r, r + 256, v);
        std::fill(g, g + 256, v);
        std::fill(b, b + 256, v);
    }
};

inline std::vector<unsigned char> noise(size_t n, unsigned seed, int values = 256)
{
    std::mt19937 gen(seed);
    std::vector<unsigned char> v(n);
    for (auto &x : v) x = static_cast<unsigned char>(gen() % values);
    return v;
}

// A malloc'd copy, for the calls that take a picture over.
inline unsigned char *owned_copy(const std::vector<unsigned char> &v)
{
    // Asks for one byte at least, so an empty picture does not depend on what malloc(0) returns.
    auto *p = static_cast<unsigned char *>(std::malloc(std::max<size_t>(v.size(), 1)));
    if (!v.empty()) std::memcpy(p, v.data(), v.size());
    return p;
}

inline std::vector<unsigned char> bytes_of(const std::string &s) { return {s.begin(), s.end()}; }

}  // namespace image_test
