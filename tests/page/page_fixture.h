// Shared set-up of the page tests: HOME a fresh directory whose base
// directory holds the project "MyFirst.prj" (current) and whatever other
// projects a test makes with the saved-plot code; the pages, the page
// dialogs' record and the selections empty.
#pragma once

#include <gtest/gtest.h>

#include "../project/project_fixture.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/message.h"
#include "draw/graph.h"
#include "draw/markup.h"
#include "draw/setters.h"
#include "page/cell_icons.h"
#include "page/page_annotations.h"
#include "page/page_base.h"
#include "page/page_cells.h"
#include "page/page_dialogs.h"
#include "project/page_files.h"
#include "project/plot_index.h"
#include "project/saved_plots.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace page_test {

using project_test::exists;
using project_test::put_curve;
using project_test::slurp;

// The record the page setting dialog shows.
inline PageSettingView &setting_view() { return page_dialogs.setting; }

// No current page, cell or annotation, the page dialogs' record and the
// view's geometry empty, no cell icons.
inline void reset_page_selections()
{
    currentPageA = -1;
    sell_cellnb = pageshownext = currentLOCPlotSel = -1;
    DELETE_PAGECELL = 0;
    page_dialogs = PageDialogs{};
    Pageannot = PageViewGeometry{};
    for (CellIconImage &icon : CellIcon) {
        std::free(icon.pixels);
        icon = CellIconImage{};
    }
}

class PageTest : public testing::Test {
protected:
    std::string home, base;
    std::string old_home;

    void SetUp() override
    {
        NODISPLAY = 1;
        INCH = 0;
        if (const char *h = std::getenv("HOME"))
            old_home = h;
        char tmpl[] = "/tmp/ardeno_page_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        home = tmpl;
        setenv("HOME", home.c_str(), 1);
        base = home + "/.Ardeno/";
        mkdir(base.c_str(), 0755);
        saved_hooks_ = shell_hooks;
        shell_hooks = ShellHooks{};
        init_data_base();
        init_page_data_base();
        Ard_strlcpy(BASE.base_dir, base.c_str());
        for (auto &p : BASE.window_project)
            Ard_strlcpy(p, "MyFirst.prj/");
        make_project("MyFirst.prj/");
        Ard_strlcpy(MainProjName, "MyFirst.prj/");
        xplot_plot();
        Ard_set_current_window(0);
        clear_all_all(0);
        xplot_init_winmcurve(0);
        reset_page_selections();
        DELETE_ANNO = 0;
        pageannottype = pageannolinetype = pageannocolortype = pageannobold = 0;
    }

    void TearDown() override
    {
        clear_all_all(0);
        init_data_base();
        Load_BASELOC();   // frees what the other index held (the base is empty now)
        for (CellIconImage &icon : CellIcon) {
            std::free(icon.pixels);
            icon = CellIconImage{};
        }
        INCH = 0;
        shell_hooks = saved_hooks_;
        if (old_home.empty())
            unsetenv("HOME");
        else
            setenv("HOME", old_home.c_str(), 1);
        std::string cmd = "rm -rf '" + home + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    ShellHooks saved_hooks_;

    void make_project(const std::string &name) { mkdir((base + name).c_str(), 0755); }

    // Saves `plots` plots of one curve each into project `name` (made when
    // missing) with the saved-plot code, then makes MyFirst.prj current
    // again.
    void save_plots(const std::string &name, int plots)
    {
        make_project(name);
        Ard_strlcpy(MainProjName, name.c_str());
        PlotGraReadTab(1);
        for (int i = 0; i < plots; ++i) {
            clear_all_all(0);
            put_curve(0, {0, 1}, {static_cast<float>(i), 2});
            xplot_title(0, ("plot " + std::to_string(i)).c_str());
            ASSERT_GE(Plot_savedraw2(nullptr, 0), 0) << i;
        }
        clear_all_all(0);
        Ard_strlcpy(MainProjName, "MyFirst.prj/");
        PlotGraReadTab(1);
    }

    std::string project_file(const std::string &file) const { return base + "MyFirst.prj/" + file; }

    // A page in slot `slot` (id 1), made current.
    static PageLayout &page_at(int slot)
    {
        pagebase[slot].id = 1;
        currentPageA = slot;
        return pagebase[slot];
    }
};

}  // namespace page_test
