// The saved plots of the current project (see saved_plots.h).
#include "project/saved_plots.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/message.h"
#include "base/read_stack.h"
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
#include <utility>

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

// Writes the index; the list shows the table either way. False (said in
// the message window) when the index could not be written.
bool rewrite_index()
{
    const bool written = WriteMainList(BASE.index, Plot_project_dir());
    Plot_fillsavefilelist();
    shell_hooks.page_plots_changed();
    return written;
}

void forget(int entry)
{
    std::free(BASE.index.title[entry]);
    BASE.index.title[entry] = nullptr;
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
        if (t.size[entry] == 0) {
            // PlotGraWrite said why; a plot not written is not listed.
            forget(entry);
            entry = -1;
        } else if (name && size) {
            t.links[entry] = 1;
        }
    }
    if (!rewrite_index() && entry >= 0) {
        // The index on disk does not list the plot, so neither does the
        // list; its files would only wait there for a recovery.
        forget(entry);
        remove_plot_files(number);
        Plot_fillsavefilelist();
        shell_hooks.page_plots_changed();
        entry = -1;
    }
    if (entry >= 0 && name && size)
        Ard_strlcpy(name, plot_name(number).c_str(), size);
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
    // The file label names the file the plot's curves were read from.
    if (const std::string file = Ard_readstack_last_file(w); !file.empty())
        shell_hooks.name_file_read(w, file.c_str());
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
    // The old plot stays in place until the new one is written whole
    // (PlotGraWrite says why it was not).
    const int size = PlotGraWrite(t.number[entry]);
    bool done = false;
    if (size != 0) {
        char *old_title = t.title[entry];
        const int old_size = t.size[entry];
        t.title[entry] = window_title_copy();
        t.size[entry] = size;
        done = WriteMainList(BASE.index, Plot_project_dir());
        if (done) {
            std::free(old_title);
        } else {
            // The index on disk keeps the old entry: so does the list.
            std::free(t.title[entry]);
            t.title[entry] = old_title;
            t.size[entry] = old_size;
        }
    }
    Plot_fillsavefilelist();
    shell_hooks.page_plots_changed();
    shell_hooks.page_project_changed();
    return done ? 1 : 0;
}

void Plot_deletesaved(int entry)
{
    if (!listed(entry))
        return;
    PlotIndexTable &t = BASE.index;
    char *title = t.title[entry];
    t.title[entry] = nullptr;
    if (!WriteMainList(BASE.index, Plot_project_dir())) {
        // The index on disk still lists the plot: its files stay.
        t.title[entry] = title;
        return;
    }
    std::free(title);
    remove_plot_files(t.number[entry]);
    PlotGraReadTab(1);
}

void Plot_readdeletealldoit()
{
    PlotIndexTable &t = BASE.index;
    char *titles[100] = {};
    for (int i = 0; i < 100 && i < BASE.display_lines; ++i)
        std::swap(titles[i], t.title[i]);
    const bool written = WriteMainList(BASE.index, Plot_project_dir());
    for (int i = 0; i < 100; ++i) {
        if (!titles[i])
            continue;
        if (!written) {
            // The index on disk still lists them: their files stay.
            t.title[i] = titles[i];
            continue;
        }
        std::free(titles[i]);
        remove_plot_files(t.number[i]);
    }
    if (written)
        PlotGraReadTab(1);
}
