// Fixture of the drawing-engine tests: fresh window records, a recording
// device behind a drawing target, the plot geometry table of the server
// program (reference 512, margins 70, 15, 70, 70), and golden call logs
// kept as text files in tests/golden/.
#pragma once

#include "window_fixture.h"

#include "draw/device.h"
#include "draw/extra_axes.h"
#include "draw/layout.h"
#include "draw/windows.h"
#include "support/process.h"
#include "support/recording_device.h"

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

class EngineTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (GraphWindow &g : GRAPH)
            g.title[0] = g.xunits[0] = g.yunits[0] = 0;
        use_server_table();
        my_magnify_x = my_magnify_y = 1.0f;
        HARDCOPY = 0;
    }
    void TearDown() override
    {
        gra_win_info = &local_win;
        Ard_reset_X_pos();
        WindowTest::TearDown();
    }

    static void use_server_table()
    {
        const float server[5] = {512, 70, 15, 70, 70};
        std::copy(server, server + 5, X_pos);
    }

    // A drawing target of window `window` on a recording device of the
    // given size, with the window's limits.
    struct Target {
        ardeno_test::RecordingDevice dev;
        LocalWindow L;
        Target(int width, int height, int window, bool with_end = false)
            : dev(width, height, with_end)
        {
            const GraphWindow &g = GRAPH[window];
            L.dev = dev.info;
            Ard_init_window(&L, g.xmin, g.ymin, g.xmax, g.ymax, window);
        }
    };

    // Compares a call log with tests/golden/engine1_<name>.log; with
    // ARDENO_UPDATE_GOLDEN=1 the reference is written instead.
    static void expect_golden_log(const std::string &name, const std::string &log)
    {
        const std::string ref = ardeno_test::source_path("tests/golden/engine1_" + name + ".log");
        const char *update = std::getenv("ARDENO_UPDATE_GOLDEN");
        if (update && *update == '1') {
            ardeno_test::write_file(ref, log);
            return;
        }
        const std::string want = ardeno_test::read_file(ref);
        ASSERT_FALSE(want.empty()) << "no reference " << ref
                                   << " (run with ARDENO_UPDATE_GOLDEN=1 to make it)";
        EXPECT_EQ(log, want) << "call log differs from " << ref;
    }

    // Free labels as the list parser would leave them: position, second
    // value and text (null for none), all owned by the list.
    struct FreeEntry {
        float pos, val;
        const char *text;
    };
    static void set_free_labels(FreeLabels &f, std::initializer_list<FreeEntry> entries)
    {
        clear_free_labels(&f);
        const int n = static_cast<int>(entries.size());
        f.pos = static_cast<float *>(std::calloc(n, sizeof(float)));
        f.val = static_cast<float *>(std::calloc(n, sizeof(float)));
        f.text = static_cast<char **>(std::calloc(n, sizeof(char *)));
        int i = 0;
        for (const FreeEntry &e : entries) {
            f.pos[i] = e.pos;
            f.val[i] = e.val;
            f.text[i] = e.text ? owned(e.text) : nullptr;
            ++i;
        }
        f.count = n;
    }

    // Puts an extra axis on a side of window w (0 right, 1 top, 3 left,
    // 4 bottom, 2 mouse defined) through annotation slot `slot` and patch
    // `patch`; returns the patch for further settings.
    static ExtraAxisPatch &add_extra_axis(int w, int side, int slot, int patch, const char *title,
                                          float low = 0, float high = 0)
    {
        GraphWindow &g = GRAPH[w];
        Annotation &a = g.annot[slot];
        a.kind = 5;
        a.window = static_cast<uint8_t>(w);
        a.color = 3;
        a.style = 0;
        a.width = 1;
        a.marker = 0;
        a.size = static_cast<uint8_t>(patch);
        a.text = title ? owned(title) : nullptr;
        a.x1 = a.y1 = a.x2 = a.y2 = 0;
        ExtraAxisPatch &p = g.patch[patch];
        p = ExtraAxisPatch{};
        p.side = static_cast<uint8_t>(side);
        p.type = AXIS_LINEAR;
        p.low = low;
        p.high = high;
        p.tick_origin = -1;
        p.tick_step = -1;
        p.label_step = -1;
        return p;
    }
};
