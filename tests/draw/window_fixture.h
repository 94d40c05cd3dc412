// A test fixture that starts every test from freshly reset window records.
#pragma once

#include <gtest/gtest.h>

#include "app/plot_window.h"
#include "draw/graph.h"
#include "draw/layout.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/funct_domain.h"
#include "model/view3d.h"

#include <cstdlib>
#include <cstring>
#include <vector>

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { reset_windows(); }
    void TearDown() override { reset_windows(); }

    // Frees whatever the records own, then runs the start-up reset.
    static void reset_windows()
    {
        for (int w = 0; w < ARD_MAXWIN; ++w) {
            clear_all_all(w);
            GraphWindow &g = GRAPH[w];
            for (CurveData &d : g.curves) {
                std::free(d.X);
                std::free(d.Y);
                d = CurveData{};
            }
            for (AxisSettings &a : g.axis)
                clearaxis(&a);
            for (ExtraAxisPatch &p : g.patch)
                clear_one_axis_patch(&p);
            for (int c = 0; c < ARD_MAXCURVES; ++c) {
                g.exist[c] = g.shown[c] = g.kept_shown[c] = 0;
                g.curve_type[c] = CURVE_NONE;
            }
            g.xmin = g.xmax = g.ymin = g.ymax = 0;
            g.DOMAINX1 = g.DOMAINX2 = g.DOMAINY1 = g.DOMAINY2 = ARD_MISSING;
            g.mapping = SurfaceMapping{};
            xplot_windows[w] = 0;
            Ard_attach_window_target(w, nullptr);
            mainplotwindow[w] = PlotWindowWidgets{};
            funct_domain_save[w] = FunctDomainSave{};
            VIEW3D[w] = View3D{};
        }
        Ard_reset_X_pos();
        xplot_plot();
        Ard_set_current_window(1);
        gra_win_info = &local_win;
    }

    // A malloc'd copy of a text, as records own them.
    static char *owned(const char *text)
    {
        char *p = static_cast<char *>(std::malloc(std::strlen(text) + 1));
        std::strcpy(p, text);
        return p;
    }

    // Stores a curve of n points (x = i, y = 2 i) in window w, slot c.
    static void put_curve(int w, int c, int n = 3, int type = CURVE_DATA)
    {
        std::vector<float> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            x[i] = static_cast<float>(i);
            y[i] = 2.0f * i;
        }
        fill_data(w, x.data(), y.data(), n, c, type);
    }
};
