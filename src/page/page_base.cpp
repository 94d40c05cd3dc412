// The page model of the current project (see page_base.h).
#include "page/page_base.h"

#include "page/page_dialogs.h"

#include "base/hooks.h"
#include "base/input_file.h"
#include "base/sysutil.h"
#include "draw/graph.h"
#include "project/plot_file.h"
#include "project/plot_index.h"
#include "project/recovery.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Answers what the current page is, counts pages and cells, and fits cell rectangles to the paper.
// It also fills BASELOC, either by copying the current project's index or by reading another
// project's index file. Both ways first clear the old entries, whose texts BASELOC owns, and both
// leave the display lines and their count matching the entries. init_page_data_base has to run
// before either of them, because clearing frees whatever the pointers hold.
OtherProjectIndex BASELOC;
int sell_cellnb = -1;
int pageshownext = -1;
int currentLOCPlotSel = -1;
int DELETE_PAGECELL = 0;

namespace {

bool in_use(const PageCell &c) { return c.width != 0; }

// Frees BASELOC's texts and zeroes its entries.
void clear_other_index()
{
    BASELOC.count = 0;
    for (int i = 0; i < 100; ++i) {
        std::free(BASELOC.lines[i]);
        BASELOC.lines[i] = nullptr;
        std::free(BASELOC.index.title[i]);
        BASELOC.index.title[i] = nullptr;
        BASELOC.index.size[i] = 0;
        BASELOC.index.links[i] = 0;
        BASELOC.index.number[i] = 0;
    }
}

}  // namespace

PageLayout *Ard_current_page()
{
    // The range is tested first, so that pagebase is not read outside its bounds.
    if (currentPageA < 0 || currentPageA >= ARD_MAXPAGES || pagebase[currentPageA].id == 0)
        return nullptr;
    return &pagebase[currentPageA];
}

int get_page_no()
{
    int n = 0;
    for (const PageLayout &p : pagebase)
        n += p.id != 0;
    return n;
}

int get_page_nocur()
{
    // With pages in slots 0, 3 and 4 and slot 3 current, this counts slots 0 to 3 and gives 2.
    const int last = Ard_current_page() ? currentPageA : ARD_MAXPAGES - 1;
    int n = 0;
    for (int i = 0; i <= last; ++i)
        n += pagebase[i].id != 0;
    return n;
}

int get_cell_no()
{
    const PageLayout *p = Ard_current_page();
    if (!p)
        return 0;
    int n = 0;
    for (const PageCell &c : p->cell)
        n += in_use(c);
    return n;
}

int PlotCheckGraset(const char *link)
{
    if (!link)
        return 0;
    const std::string path = std::string(BASE.base_dir) + link;
    return Ard_open_input(path.c_str()) ? 1 : 0;
}

void Ard_test(float *x, float *y, float *width, float *height)
{
    float across = 0.0f, down = 0.0f;
    shell_hooks.paper_size(&across, &down);
    const PageLayout *p = Ard_current_page();
    if (p && p->landscape) {
        const float t = across;
        across = down;
        down = t;
    }
    if (*x < 0 || *x > across)
        *x = 0;
    if (*y < 0 || *y > down)
        *y = 0;
    // The defaults come before the cuts below, which then shorten them: on paper 21 cm across, x 5
    // with width -1 becomes width 21 and is then cut to 16.
    if (*width < 0)
        *width = across;
    if (*height < 0)
        *height = down;
    if (*x + *width > across)
        *width = across - *x;
    if (*y + *height > down)
        *height = down - *y;
}

void init_page_data_base()
{
    BASELOC.count = 0;
    BASELOC.name[0] = 0;
    for (int i = 0; i < 100; ++i) {
        BASELOC.lines[i] = nullptr;
        BASELOC.index.title[i] = nullptr;
        BASELOC.index.size[i] = 0;
        BASELOC.index.links[i] = 0;
        BASELOC.index.number[i] = 0;
    }
}

void Load_BASELOC()
{
    clear_other_index();
    const PlotIndexTable &from = BASE.index;
    for (int i = 0; i < 100; ++i) {
        BASELOC.index.size[i] = from.size[i];
        BASELOC.index.links[i] = from.links[i];
        BASELOC.index.number[i] = from.number[i];
        // Copied rather than shared, because clear_other_index frees these texts while BASE still
        // uses its own.
        BASELOC.index.title[i] = from.title[i] ? Ard_strdup(from.title[i]) : nullptr;
        BASELOC.lines[i] = BASE.lines[i] ? Ard_strdup(BASE.lines[i]) : nullptr;
    }
    BASELOC.count = BASE.display_lines;
    // A window number outside 0..11 falls back to window 0, so the array is not read out of
    // bounds.
    const int w = windownum >= 0 && windownum < 12 ? windownum : 0;
    Ard_strlcpy(BASELOC.name, BASE.window_project[w]);
}

int PlotGraReadTabLoc(const char *project)
{
    clear_other_index();
    Ard_strlcpy(BASELOC.name, project ? project : "");
    const int check = Test_save_base(BASE.base_dir, BASELOC.name);
    // Reading goes on after the dialog is opened, so the entries that can still be parsed are
    // listed.
    if (check == 2 || check == 3)
        shell_hooks.open_recovery(BASE.base_dir, BASELOC.name);
    std::string text;
    if (!Plot_read_whole_file(std::string(BASE.base_dir) + BASELOC.name + "PlotMainList", OwnFile::PlotIndex, text))
        return 0;
    // The header: a word and a count that is not negative.
    int count = -1;
    // BASELOC was cleared above, so a failed read leaves it empty but already carrying the new
    // name.
    if (!Plot_index_header(text.data(), text.size(), &count) || count < 0)
        return 0;
    // A damaged entry, a 101st entry or a title past the end stops the
    // reading; the entries before it stay.
    Plot_parse_index(text.data(), text.size(), BASELOC.index);
    Plot_fillsavefilelistLOC();
    return 1;
}

void Plot_fillsavefilelistLOC() { BASELOC.count = Plot_index_lines(BASELOC.index, BASELOC.lines); }

void Plot_drawsettbigpage()
{
    shell_hooks.draw_page_view();
}
