// Shared set-up of the project tests: a temporary base directory holding
// one project, an empty headless window 0, and helpers that fill it.
#pragma once

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/hooks.h"
#include "base/read_stack.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "project/plot_file.h"
#include "project/plot_index.h"
#include "project/project_base.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace project_test {

// A missing file also gives an empty string, so comparing with "" does not prove that the file is
// there; use exists() for that.
inline std::string slurp(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Little-endian fields, built independently of the writer.
struct Expect {
    std::vector<uint8_t> b;
    void u8(uint8_t v) { b.push_back(v); }
    void i32(int32_t v)
    {
        // Lowest byte first: 0x01020304 is stored as 04 03 02 01. The unsigned cast keeps the
        // shift free of sign bits, so -1 gives four FF bytes.
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
    void i16(int16_t v)
    {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
    void f32(float f)
    {
        int32_t v;
        // Copies the bit pattern and not the value: 1.0f goes out as 00 00 80 3F.
        std::memcpy(&v, &f, 4);
        i32(v);
    }
    void text(const char *s)
    {
        // The length counts the terminating zero, which is stored too: "ab" becomes 3 as four
        // bytes, then 'a', 'b' and 0.
        i32(static_cast<int32_t>(std::strlen(s) + 1));
        b.insert(b.end(), s, s + std::strlen(s) + 1);
    }
};

inline int decode(const std::vector<uint8_t> &bytes) { return Plot_decode_window(bytes.data(), bytes.size()); }

inline bool exists(const std::string &path)
{
    struct stat st;
    // True for a directory as well as a file; any failure of stat counts as absent.
    return stat(path.c_str(), &st) == 0;
}

class ProjectTest : public testing::Test {
protected:
    std::string base;

    void SetUp() override
    {
        NODISPLAY = 1;
        // A writable array, because mkdtemp replaces the X's in place.
        char tmpl[] = "/tmp/ardeno_project_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        // The trailing slash lets tests append a name directly to the base.
        base = std::string(tmpl) + "/";
        init_data_base();
        Ard_strlcpy(BASE.base_dir, base.c_str());
        mkdir((base + "MyFirst.prj").c_str(), 0755);
        Ard_strlcpy(MainProjName, "MyFirst.prj/");
        // Drops the hooks an earlier test installed, which may refer to that test's variables.
        shell_hooks = ShellHooks{};
        xplot_plot();
        Ard_set_current_window(0);
        clear_all_all(0);
        xplot_init_winmcurve(0);
        Ard_readstack_reset();
        for (int &r : LAST_READ)
            r = -1;
        ADD_NEWPLOT = REPLACE_PLOT = MERGE_PLOT = 0;
        MYLASTPROJECT = 0;
    }

    void TearDown() override
    {
        clear_all_all(0);
        init_data_base();
        std::string cmd = "rm -rf '" + base + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    std::string project_file(const std::string &name) const { return base + "MyFirst.prj/" + name; }
};

// Puts a curve into slot c of window 0.
inline void put_curve(int c, const std::vector<float> &x, const std::vector<float> &y)
{
    // Only the length of x is passed on, so y must hold at least as many values.
    fill_data(0, x.data(), y.data(), static_cast<int>(x.size()), c, CURVE_DATA);
}

inline std::vector<float> xs(int slot)
{
    const CurveData &d = GRAPH[0].curves[slot];
    // Copies the drawn points only; the slot is not range-checked.
    return std::vector<float>(d.X, d.X + d.drawn);
}

inline std::vector<float> ys(int slot)
{
    const CurveData &d = GRAPH[0].curves[slot];
    return std::vector<float>(d.Y, d.Y + d.drawn);
}

// The first free annotation slot of window 0, filled.
inline int put_annotation(uint8_t kind, const char *text, float x1, float y1)
{
    // Returns the slot it filled, or -1 when none is free, so a caller should check the result
    // before using it as an index.
    for (int s = 0; s < ARD_MAXANNOT; ++s) {
        Annotation &a = GRAPH[0].annot[s];
        if (a.kind != ARD_FREE)
            continue;
        a = Annotation{};
        a.kind = kind;
        a.window = 0;
        // The slot gets its own heap copy, so the caller's text may go away; a null text stays
        // null.
        a.text = text ? strdup(text) : nullptr;
        a.x1 = x1;
        a.y1 = y1;
        return s;
    }
    return -1;
}

// Saves window 0 to bytes and empties it again.
inline std::vector<uint8_t> save_and_clear()
{
    // The bytes must be taken before the window is cleared. The two calls after it repeat those of
    // SetUp, so a following decode() starts from an empty window and cannot pass on leftover
    // curves.
    std::vector<uint8_t> bytes = Plot_encode_window();
    clear_all_all(0);
    xplot_init_winmcurve(0);
    return bytes;
}

}  // namespace project_test
