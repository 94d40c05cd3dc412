// The saved plots of the current project (see saved_plots.h).
#include "project/saved_plots.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/message.h"
#include "base/sysutil.h"
#include "draw/contour_labels.h"
#include "draw/graph.h"
#include "draw/redraw.h"
#include "draw/setters.h"
#include "draw/windows.h"
#include "model/page_layout.h"
#include "project/plot_file.h"
#include "project/plot_index.h"
#include "project/project_base.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kSaveEntries = 99;

std::string plot_name(int number)
{
    char name[128];
    std::snprintf(name, sizeof name, "%sPlotFile%3.3d", MainProjName, number);
    return name;
}

void remove_plot_files(int number)
{
    const std::string path = std::string(BASE.base_dir) + plot_name(number);
    unlink(path.c_str());
    unlink((path + "FILE").c_str());
    unlink((path + "FILEC").c_str());
}

char *window_title_copy()
{
    const char *t = GRWIN->title[0] ? GRWIN->title : "Untitle";
    size_t n = strnlen(t, ARD_TITLE_LEN - 1);
    char *copy = static_cast<char *>(std::malloc(n + 1));
    std::memcpy(copy, t, n);
    copy[n] = 0;
    return copy;
}

bool listed(int entry)
{
    return entry >= 0 && entry < 100 && entry <= BASE.display_lines && BASE.index.title[entry];
}

void rewrite_index()
{
    WriteMainList(BASE.index, Plot_project_dir());
    Plot_fillsavefilelist();
    shell_hooks.page_plots_changed();
}

}  // namespace

int Plot_savedraw2(char *name, size_t size)
{
    if (nothing_to_draw(windownum))
        return -1;
    if (!PlotGraReadTab(2))
        return -1;
    if (name && size)
        name[0] = 0;
    PlotIndexTable &t = BASE.index;
    int number = 0;
    for (int i = 0; i < 100; ++i)
        if (t.title[i] && t.number[i] + 1 > number)
            number = t.number[i] + 1;
    int entry = -1;
    for (int i = 0; i < kSaveEntries && entry < 0; ++i)
        if (!t.title[i])
            entry = i;
    if (entry >= 0) {
        t.links[entry] = 0;
        t.number[entry] = static_cast<int16_t>(number);
        t.title[entry] = window_title_copy();
        t.size[entry] = PlotGraWrite(number);
        if (t.size[entry] == 0)
            Plot_message("WRONG WRITE CHECK DISK SPACE");
        if (name && size) {
            t.links[entry] = 1;
            Ard_strlcpy(name, plot_name(number).c_str(), size);
        }
    }
    rewrite_index();
    return entry;
}

int Plot_drawsaveselectDO(int entry)
{
    if (!listed(entry))
        return 0;
    const int w = windownum;
    if (!nothing_to_draw(w)) {
        if (!ADD_NEWPLOT && !REPLACE_PLOT && !MERGE_PLOT) {
            clear_all_all(w);
            xplot_init_winmcurve(w);
            for (int16_t &f : fit_curves[w])
                f = -1;
        } else if (REPLACE_PLOT) {
            clear_data(w);
            clear_contourlabel(w);
            for (int16_t &f : fit_curves[w])
                f = -1;
        }
    }
    if (!MERGE_PLOT)
        for (int &r : LAST_READ)
            r = -1;
    if (!PlotGraRead(plot_name(BASE.index.number[entry]).c_str())) {
        Plot_message("UNLOADABLE SAVED PLOT");
        return 0;
    }
    BASE.selected = -1;
    xplot_redrawindow(w);
    return 1;
}

int Plot_replacedrawDO(int entry)
{
    if (!listed(entry) || nothing_to_draw(windownum))
        return 0;
    if (!PlotGraReadTab(2))
        return 0;
    PlotIndexTable &t = BASE.index;
    // The old plot stays in place until the new one is written whole.
    const int size = PlotGraWrite(t.number[entry]);
    if (size == 0) {
        Plot_message("WRONG WRITE CHECK DISK SPACE");
    } else {
        std::free(t.title[entry]);
        t.title[entry] = window_title_copy();
        t.size[entry] = size;
    }
    rewrite_index();
    shell_hooks.page_project_changed();
    return size != 0;
}

void Plot_deletesaved(int entry)
{
    if (!listed(entry))
        return;
    PlotIndexTable &t = BASE.index;
    std::free(t.title[entry]);
    t.title[entry] = nullptr;
    remove_plot_files(t.number[entry]);
    WriteMainList(BASE.index, Plot_project_dir());
    PlotGraReadTab(1);
}

void Plot_readdeletealldoit()
{
    PlotIndexTable &t = BASE.index;
    for (int i = 0; i < 100 && i < BASE.display_lines; ++i) {
        if (!t.title[i])
            continue;
        std::free(t.title[i]);
        t.title[i] = nullptr;
        remove_plot_files(t.number[i]);
    }
    WriteMainList(BASE.index, Plot_project_dir());
    PlotGraReadTab(1);
}
