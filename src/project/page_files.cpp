// The page files of the current project (see page_files.h).
#include "project/page_files.h"

#include "base/globals.h"
#include "base/hooks.h"
#include "base/message.h"
#include "base/numscan.h"
#include "base/replace_file.h"
#include "model/page_layout.h"
#include "project/plot_file.h"
#include "project/project_base.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// printf-like pieces in the "C" locale.
void put_int(std::string &out, long v, int width)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    const int n = static_cast<int>(r.ptr - buf);
    // A number wider than the field is written whole, as printf's %4d does: 12 in width 4 gets two
    // blanks in front, 12345 gets none. Width 0 adds no padding.
    if (n < width)
        out.append(static_cast<size_t>(width - n), ' ');
    out.append(buf, r.ptr);
}

// %g (general, 6 digits) or %.<digits>f (fixed).
void put_real(std::string &out, float v, bool fixed, int digits)
{
    // Room for the longest finite value at the precisions used here: the largest negative float in
    // fixed form takes a sign, 39 digits, a point and 6 decimals, 47 characters.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v),
                           fixed ? std::chars_format::fixed : std::chars_format::general, digits);
    out.append(buf, r.ptr);
}

// The three parts are joined as they stand, so any separator must already be in the directory or
// the project name.
std::string project_path(const char *file) { return std::string(BASE.base_dir) + MainProjName + file; }

// A cursor over a text read as scanf would: words and numbers separated
// by white space, and a counted text after the end of a line.
struct Cursor {
    // The unread part is [p, end); the end is found by comparing pointers, not by looking for a
    // NUL.
    const char *p, *end;

    void blanks()
    {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v'))
            ++p;
    }
    // Skips one word without storing or comparing it: a label such as LOGO_QEV must be present,
    // but its spelling is not checked. False only when nothing but white space remains.
    bool word()
    {
        blanks();
        if (p == end)
            return false;
        while (p < end && !(*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v'))
            ++p;
        return true;
    }
    // On failure the cursor stays where the number was expected, with the blanks before it already
    // skipped.
    template <class T>
    bool number(T &v)
    {
        blanks();
        ScanResult r = scan_number(p, end, v);
        if (!r.found())
            return false;
        p = r.end;
        return true;
    }
    // Past the end of the current line, then exactly n characters (fewer
    // at the end of the text) as a malloc'd text.
    char *counted(long n)
    {
        // The text starts on the line after its length, and being counted it may hold blanks and
        // line ends itself. With " 5", a line end and "ab c" unread, n = 4 yields "ab c"; the line
        // end after it is left for the next blanks().
        while (p < end && *p != '\n')
            ++p;
        if (p < end)
            ++p;
        // Never more than the text holds, whatever length the file names.
        const size_t k = std::min(static_cast<size_t>(n), static_cast<size_t>(end - p));
        // The caller owns the result. When malloc fails the result is null, but the cursor still
        // passes the text, so the fields that follow are read from the right place.
        char *t = static_cast<char *>(std::malloc(k + 1));
        if (t) {
            std::memcpy(t, p, k);
            t[k] = 0;
        }
        p += k;
        return t;
    }
};

// An id of 0 marks a free slot. Both format functions skip pages by this test, which keeps the
// page ranks of the two files in step.
bool page_in_use(const PageLayout &p) { return p.id != 0; }

void write_file(const std::string &path, const std::string &text)
{
    // A file that cannot be written is left as it is; the pages stay.
    if (!Ard_replace_file(path, 0644, text.data(), text.size()))
        Plot_message(Ard_save_failed_text(path, errno).c_str());
}

}  // namespace

std::string Plot_format_pageset()
{
    // Free slots are not written, so the current page is saved as its rank among the used ones:
    // with slots 0, 2 and 5 in use and slot 5 current, count is 3 and current is 2. It stays -1
    // when the current slot is free.
    int count = 0, current = -1;
    for (int i = 0; i < ARD_MAXPAGES; ++i) {
        if (!page_in_use(pagebase[i]))
            continue;
        if (i == currentPageA)
            current = count;
        ++count;
    }
    std::string out = "NbPageSettings: ";
    put_int(out, count, 4);
    out += ' ';
    put_int(out, current, 0);
    out += '\n';
    for (const PageLayout &p : pagebase) {
        if (!page_in_use(p))
            continue;
        // The count precedes the cells because the parser loops by it; its test must select the
        // same cells as the one in the writing loop below.
        int cells = 0;
        for (const PageCell &c : p.cell)
            cells += c.width > 0;
        const long words[4] = {p.id, p.landscape, p.second_page, cells};
        for (int k = 0; k < 4; ++k) {
            if (k > 0)
                out += ' ';
            put_int(out, words[k], 4);
        }
        out += "\nLOGO_QEV        ";
        put_int(out, p.logo_shown, 4);
        out += '\n';
        // The position line exists only for a shown logo, and the parser expects it under the same
        // condition.
        if (p.logo_shown) {
            out += "LOGO_POS        ";
            for (float v : {p.logo_x, p.logo_y, p.logo_xfactor, p.logo_yfactor}) {
                put_real(out, v, true, 3);
                out += ' ';
            }
            // Turns the blank after the last number into the line end.
            out.back() = '\n';
        }
        for (int j = 0; j < ARD_PAGE_CELLS; ++j) {
            const PageCell &c = p.cell[j];
            if (!(c.width > 0))
                continue;
            const size_t len = c.plot ? std::strlen(c.plot) : 0;
            out += "     ";
            put_int(out, j, 4);
            out += ' ';
            put_int(out, c.flags, 4);
            out += ' ';
            put_int(out, static_cast<long>(len), 4);
            for (float v : {c.x, c.y, c.width, c.height}) {
                out += ' ';
                put_real(out, v, false, 6);
            }
            out += '\n';
            // An empty plot name gets no line of its own; its length 0 tells the parser not to
            // look for one.
            if (len) {
                out.append(c.plot, len);
                out += '\n';
            }
        }
    }
    return out;
}

std::string Plot_format_pageano()
{
    std::string out;
    // Numbers the used pages as Plot_format_pageset orders them, so that a block refers to the
    // slot its page gets when the settings are read back.
    int rank = 0;
    for (const PageLayout &p : pagebase) {
        if (!page_in_use(p))
            continue;
        // Kind 255 marks a free item. A page without items still writes its line with 0, so there
        // is one block per saved page, the number Plot_parse_pageano is told to read.
        int items = 0;
        for (const PagePatchItem &it : p.item)
            items += it.kind != 255;
        put_int(out, rank++, 4);
        out += ' ';
        put_int(out, items, 4);
        out += '\n';
        for (const PagePatchItem &it : p.item) {
            if (it.kind == 255)
                continue;
            const size_t len = it.text ? std::strlen(it.text) : 0;
            put_int(out, it.kind, 4);
            out += ' ';
            put_int(out, it.color, 4);
            out += ' ';
            put_int(out, it.line, 4);
            out += ' ';
            put_real(out, it.size, true, 6);
            // The text length ends this line, but the text itself comes after the coordinate line,
            // where the parser calls counted().
            for (long v : {static_cast<long>(it.bold), static_cast<long>(it.bold_next), static_cast<long>(len)}) {
                out += ' ';
                put_int(out, v, 0);
            }
            out += '\n';
            for (float v : {it.x1, it.x2, it.y1, it.y2, it.angle}) {
                put_real(out, v, true, 6);
                out += ' ';
            }
            out.back() = '\n';
            if (len) {
                out.append(it.text, len);
                out += '\n';
            }
        }
    }
    return out;
}

std::string Plot_format_paper(float width, float height, float plot_size)
{
    std::string out;
    put_real(out, width, true, 6);
    out += "  ";
    put_real(out, height, true, 6);
    out += ' ';
    put_real(out, plot_size, true, 6);
    return out;
}

// Returns 0 at the first malformed field; pages read before it stay in pagebase. The count remains
// -1 unless the header was read.
int Plot_parse_pageset(const char *text, size_t size, int *count)
{
    Cursor in{text, text + size};
    int n = -1, current = -1;
    *count = -1;
    if (!in.word() || !in.number(n) || !in.number(current) || n < 0)
        return 0;
    *count = n;
    // The -1 written for "no current page" becomes page 0 here.
    if (current < 0 || current > n || current >= ARD_MAXPAGES)
        current = 0;
    currentPageA = current;
    for (int i = 0; i < n; ++i) {
        // Pages beyond the table are parsed into scratch, so that the cursor still moves through
        // their fields in order.
        PageLayout scratch{};
        PageLayout &p = i < ARD_MAXPAGES ? pagebase[i] : scratch;
        int cells = 0, logo = 0;
        if (!in.number(p.id) || !in.number(p.landscape) || !in.number(p.second_page) || !in.number(cells) ||
            !in.word() || !in.number(logo))
            return 0;
        p.logo_shown = logo;
        if (logo && !(in.word() && in.number(p.logo_x) && in.number(p.logo_y) && in.number(p.logo_xfactor) &&
                      in.number(p.logo_yfactor)))
            return 0;
        for (int j = 0; j < cells; ++j) {
            int number = 0, flags = 0, len = 0;
            PageCell c{};
            // The name is allocated only after this check, so the early return has nothing to
            // free.
            if (!in.number(number) || !in.number(flags) || !in.number(len) || !in.number(c.x) || !in.number(c.y) ||
                !in.number(c.width) || !in.number(c.height) || len < 0)
                return 0;
            c.flags = static_cast<int16_t>(flags);
            if (len > 0)
                c.plot = in.counted(len);
            // A stored cell takes over the name, and the slot's former name is freed first, so
            // names in pagebase must come from malloc or be null. Surplus cells are read and their
            // names dropped.
            if (j < ARD_PAGE_CELLS && &p != &scratch) {
                std::free(p.cell[j].plot);
                p.cell[j] = c;
            } else {
                std::free(c.plot);
            }
        }
        for (PageCell &c : scratch.cell)
            std::free(c.plot);
    }
    return 1;
}

// Reads at most count blocks and returns 1 even when a field is malformed: reading just ends there
// and the items stored so far are kept.
int Plot_parse_pageano(const char *text, size_t size, int count)
{
    Cursor in{text, text + size};
    for (int b = 0; b < count; ++b) {
        int page = -1, items = -1;
        if (!in.number(page) || !in.number(items) || page < 0 || items < 0)
            break;
        for (int k = 0; k < items; ++k) {
            int kind = 0, color = 0, bold = 0, next = 0, len = 0;
            PagePatchItem it{};
            if (!in.number(kind) || !in.number(color) || !in.number(it.line) || !in.number(it.size) ||
                !in.number(bold) || !in.number(next) || !in.number(len) || !in.number(it.x1) ||
                !in.number(it.x2) || !in.number(it.y1) || !in.number(it.y2) || !in.number(it.angle))
                return 1;
            it.kind = static_cast<uint8_t>(kind);
            it.color = static_cast<uint8_t>(color);
            it.bold = static_cast<uint8_t>(bold);
            it.bold_next = static_cast<uint8_t>(next);
            if (len > 0)
                it.text = in.counted(len);
            // The block's own page number selects the slot, not its position in the file. Items
            // beyond either table are read, then freed; a stored item owns its text.
            if (page < ARD_MAXPAGES && k < ARD_PAGE_PATCHES) {
                PagePatchItem &dst = pagebase[page].item[k];
                std::free(dst.text);
                dst = it;
            } else {
                std::free(it.text);
            }
        }
    }
    return 1;
}

void Plot_parse_paper(const char *text, size_t size, float v[3])
{
    Cursor in{text, text + size};
    // A missing number leaves its element and the later ones at the caller's values: "21 29.7"
    // over 100, 30, -1 gives 21, 29.7, -1.
    for (int i = 0; i < 3; ++i) {
        float x;
        if (!in.number(x))
            return;
        v[i] = x;
    }
}

void PlotWritePagesetBase()
{
    // The paper size is saved along with the page settings, each file reporting its own write
    // failure.
    save_papercustomfile();
    write_file(project_path("PageSetting"), Plot_format_pageset());
}

void PlotWritePageAnoBase() { write_file(project_path("PageAnnotations"), Plot_format_pageano()); }

void read_papercustomfile()
{
    // These defaults reach the shell when the file cannot be read, and fill in for numbers it
    // lacks.
    float v[3] = {100.0f, 30.0f, -1.0f};
    std::string text;
    if (Plot_read_whole_file(project_path("PaperSize"), OwnFile::PaperSize, text))
        Plot_parse_paper(text.data(), text.size(), v);
    shell_hooks.set_custom_paper(v);
}

void save_papercustomfile()
{
    float v[3];
    shell_hooks.get_custom_paper(v);
    write_file(project_path("PaperSize"), Plot_format_paper(v[0], v[1], v[2]));
}

int Plot_read_page_files()
{
    read_papercustomfile();
    std::string text;
    int count = 0;
    // Settings come before annotations because they supply the block count. An unreadable settings
    // file is not an error here: count stays 0 and no annotation block is read. A malformed one
    // stops the reading with 0.
    if (Plot_read_whole_file(project_path("PageSetting"), OwnFile::PageSettings, text) && !Plot_parse_pageset(text.data(), text.size(), &count))
        return 0;
    text.clear();
    if (!Plot_read_whole_file(project_path("PageAnnotations"), OwnFile::PageAnnotations, text))
        return 0;
    return Plot_parse_pageano(text.data(), text.size(), count);
}
