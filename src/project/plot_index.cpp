// The plot index (see plot_index.h).
#include "project/plot_index.h"

#include "base/hooks.h"
#include "base/message.h"
#include "base/numscan.h"
#include "base/replace_file.h"
#include "model/page_layout.h"
#include "project/page_files.h"
#include "project/plot_file.h"
#include "project/recovery.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The size of the table's arrays and of the display line array, so each loop over either runs to
// this bound.
constexpr int kEntries = 100;
// Leaves room for the closing notice: 98 plots and one notice make 99 lines, within the 100 slots.
constexpr int kShown = 98;

// The source needs no terminator, which lets the parser pass a stretch of the file text. The copy
// comes from malloc because the resets release titles and lines with free.
char *dup_text(const char *s, size_t n)
{
    char *t = static_cast<char *>(std::malloc(n + 1));
    std::memcpy(t, s, n);
    t[n] = 0;
    return t;
}

// The parts are joined as they stand, with no slash put between them.
std::string index_path() { return Plot_project_dir() + "PlotMainList"; }

}  // namespace

std::string Plot_format_index(const PlotIndexTable &table)
{
    // An entry is in use when its title pointer is set, so an empty title still counts. The header
    // needs this count before the entries, hence the separate pass.
    int used = 0;
    for (int i = 0; i < kEntries; ++i)
        if (table.title[i])
            ++used;
    char line[64];
    std::snprintf(line, sizeof line, "NbPlotFiles: %4d\n", used);
    std::string out = line;
    for (int i = 0; i < kEntries; ++i) {
        if (!table.title[i])
            continue;
        // The length goes into the number line so that the parser can take the title by count,
        // whatever blanks it holds.
        const size_t n = std::strlen(table.title[i]);
        std::snprintf(line, sizeof line, "%4d %9d %4d %4d\n", table.number[i], table.size[i], table.links[i],
                      static_cast<int>(n));
        out += line;
        out.append(table.title[i], n);
        out += '\n';
    }
    return out;
}

namespace {
// Unlike isspace, this does not depend on the locale and is defined for negative char values.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

const char *Plot_index_header(const char *text, size_t size, int *count)
{
    // The header word is skipped without being compared, so any first word is accepted.
    const char *p = text, *end = text + size;
    while (p < end && blank(*p))
        ++p;
    while (p < end && !blank(*p))
        ++p;
    *count = -1;
    const ScanResult r = scan_number(p, end, *count);
    return r.found() ? r.end : nullptr;
}

int Plot_parse_index(const char *text, size_t size, PlotIndexTable &table)
{
    const char *end = text + size;
    int count = -1;
    const char *p = Plot_index_header(text, size, &count);
    if (!p)
        return 0;
    ScanResult r{};
    // The loop runs until the text ends; the header's count is not compared with the number of
    // entries found.
    for (int i = 0;; ++i) {
        int v[4];
        int got = 0;
        for (; got < 4; ++got) {
            r = scan_number(p, end, v[got]);
            if (!r.found())
                break;
            p = r.end;
        }
        // With no number left, only blanks up to the end make a proper finish; other text means
        // damage.
        if (got == 0) {
            while (p < end && blank(*p))
                ++p;
            return p == end ? 1 : 0;
        }
        // The bound is tested only once a further number line has been read, so exactly 100
        // entries followed by blanks still succeed.
        if (got < 4 || i >= kEntries || v[3] < 0)
            return 0;
        while (p < end && *p != '\n')
            ++p;
        if (p == end)
            return 1;
        ++p;
        // The length was found not negative above, so the cast keeps its value, and the test comes
        // before the title is copied.
        if (static_cast<size_t>(v[3]) > static_cast<size_t>(end - p))
            return 0;
        table.number[i] = static_cast<int16_t>(v[0]);
        table.size[i] = v[1];
        table.links[i] = static_cast<int16_t>(v[2]);
        // Frees an earlier title, so a table that is not empty does not leak it.
        std::free(table.title[i]);
        table.title[i] = dup_text(p, static_cast<size_t>(v[3]));
        p += v[3];
        while (p < end && *p != '\n')
            ++p;
        if (p < end)
            ++p;
    }
}

std::string Plot_project_dir() { return std::string(BASE.base_dir) + MainProjName; }

bool WriteMainList(const PlotIndexTable &table, const std::string &dir, bool backup)
{
    const std::string text = Plot_format_index(table);
    const std::string path = dir + "PlotMainList";
    std::string kept;
    // The backup has to come first, since the replacement would overwrite the old index. An empty
    // name means there is nothing to put back on failure.
    if (backup)
        kept = save_PlotMainList(dir);
    if (!Ard_replace_file(path, 0644, text.data(), text.size())) {
        // Kept at once, because access and rename below may change errno before the message is
        // built.
        const int err = errno;
        // The old index goes back.
        if (!kept.empty() && access(path.c_str(), F_OK) != 0)
            rename(kept.c_str(), path.c_str());
        Plot_message(Ard_save_failed_text(path, err).c_str());
        return false;
    }
    return true;
}

int PlotGraReadTab(int mode)
{
    const int check = Test_save_base(BASE.base_dir, MainProjName);
    if (check == 2 || check == 3)
        shell_hooks.open_recovery(BASE.base_dir, MainProjName);
    const std::string path = index_path();
    if (mode == 2) {
        // Nothing is made and nothing waits: the save that follows writes
        // the index whole through a fresh file.
        if (Ard_can_replace_file(path))
            return 1;
        Plot_message(Ard_save_failed_text(path, errno).c_str());
        return 0;
    }
    // Emptying first gives the parser its empty table; if the file cannot be read, the list simply
    // stays empty and the result stays 1.
    Plot_resetsavetable();
    int result = 1;
    std::string text;
    if (Plot_read_whole_file(path, OwnFile::PlotIndex, text))
        result = Plot_parse_index(text.data(), text.size(), BASE.index);
    // The lines are rebuilt after a failed parse too, so the entries read before the damage are
    // shown.
    Plot_fillsavefilelist();
    // The page files are read first in the expression, so a damaged index does not keep them from
    // being read.
    return Plot_read_page_files() && result;
}

void Plot_resetsavetable()
{
    PlotIndexTable &t = BASE.index;
    for (int i = 0; i < kEntries; ++i) {
        std::free(BASE.lines[i]);
        BASE.lines[i] = nullptr;
        std::free(t.title[i]);
        // The null matters beyond the free: it is what marks the entry as unused.
        t.title[i] = nullptr;
        t.size[i] = 0;
        t.links[i] = 0;
        t.number[i] = 0;
    }
    BASE.display_lines = 0;
    Ard_reset_pages();
}

int Plot_index_lines(const PlotIndexTable &t, char *lines[100])
{
    for (int i = 0; i < kEntries; ++i) {
        std::free(lines[i]);
        lines[i] = nullptr;
    }
    int count = 0;
    for (int i = 0; i < kEntries; ++i) {
        if (!t.title[i])
            continue;
        // At their usual widths both forms put 24 characters before the title, 3 + 9 + 1 + 8 + 3
        // or 3 + 5 + 2 + 2 + 1 + 8 + 3, so titles line up in the list.
        std::string line(32 + std::strlen(t.title[i]), '\0');
        int n = t.links[i] == 0
                    ? std::snprintf(line.data(), line.size(), "%3.3d         (%8d): %s", t.number[i], t.size[i],
                                    t.title[i])
                    : std::snprintf(line.data(), line.size(), "%3.3d lks:%2d  (%8d): %s", t.number[i], t.links[i],
                                    t.size[i], t.title[i]);
        // snprintf gives the length it wanted, which can exceed the buffer, so the length is
        // capped. The resize also drops the terminator, so that the blanks at the end can be seen
        // and cut.
        line.resize(static_cast<size_t>(n > 0 ? std::min<size_t>(static_cast<size_t>(n), line.size() - 1) : 0));
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines[count++] = dup_text(line.c_str(), line.size());
        // The test follows the 98th line, so a table with exactly 98 plots gets the notice as
        // well.
        if (count == kShown) {
            lines[count++] = dup_text("TOO MANY SAVED CURVES", 21);
            Plot_message("!!!TOO MANY SAVED CURVES!!!");
            break;
        }
    }
    return count;
}

void Plot_fillsavefilelist() { BASE.display_lines = Plot_index_lines(BASE.index, BASE.lines); }
