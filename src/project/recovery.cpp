// Project recovery (see recovery.h).
#include "project/recovery.h"

#include "base/input_file.h"
#include "base/own_file.h"
#include "base/numscan.h"
#include "project/plot_file.h"
#include "project/plot_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <algorithm>
#include <cstdint>

namespace {

// Compares a project's index with the numbered plot files in its directory and can build a new
// index from them. The check and the recovery start alike: test_prj settles the directory name,
// ReadMainList loads the index and AnalPlotFile probes each possible file number. The check stops
// at comparing numbers, while the recovery also walks the files for size, title and curve count,
// and writes the result only when apply is set. Both work on tables of their own, not on
// BASE.index.
constexpr int kEntries = 100;
// The last number tried, itself included: the loops run from 0 to 998.
constexpr int kLastPlotFile = 998;

// A table owning its titles.
struct OwnedTable {
    // Zeroed, so that the destructor frees only nulls in entries that were never filled.
    PlotIndexTable t{};
    OwnedTable() = default;
    // A copy would hold the same title pointers and free them a second time.
    OwnedTable(const OwnedTable &) = delete;
    OwnedTable &operator=(const OwnedTable &) = delete;
    ~OwnedTable()
    {
        for (char *title : t.title)
            std::free(title);
    }
};

bool ends_with(const std::string &s, const char *tail)
{
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

bool is_directory(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string plot_file_path(const std::string &dir, int number)
{
    char name[24];
    std::snprintf(name, sizeof name, "PlotFile%3.3d", number);
    return dir + name;
}

}  // namespace

int test_prj(std::string &name)
{
    if (name.empty())
        return 0;
    // For example ".Ardeno/ab c.PRJ/" becomes ".Ardeno/abc.PRJ", "abc.PRJ", "abc.prj" and at last
    // "abc.prj/". name is left as it was when the result is 0.
    std::string kept;
    for (char c : name)
        if (c != ' ')
            kept += c;
    while (!kept.empty() && kept.back() == '/')
        kept.pop_back();
    if (kept.size() < 3)
        return 0;
    // More than 10 characters means that at least 3 remain once the 8 of the prefix are gone.
    if (kept.size() > 10 && kept.compare(0, 8, ".Ardeno/") == 0)
        kept.erase(0, 8);
    if (ends_with(kept, ".PRJ"))
        kept.replace(kept.size() - 4, 4, ".prj");
    if (!ends_with(kept, ".prj"))
        kept += ".prj";
    name = kept + "/";
    return 1;
}

int ReadMainList(const std::string &dir, PlotIndexTable &table, int &stored)
{
    // Set first, so that each early return below leaves -1.
    stored = -1;
    const std::string path = dir + "PlotMainList";
    // An index the user may not write counts as missing, and so does one
    // that is no regular file (looked at without waiting on a FIFO; the
    // reading of the index that follows the test says so).
    const int fd = Ard_open_regular_fd_with(path.c_str(), O_RDWR);
    if (fd < 0)
        return 0;
    close(fd);
    // Silently: the reading of the index that follows says a refusal.
    std::string text;
    if (!Ard_read_own_file(path.c_str(), OwnFile::PlotIndex, text))
        return 0;
    const char *p = text.data(), *end = p + text.size();
    // Passes leading white space and the first word, whatever it says; the count is scanned from
    // there.
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
        ++p;
    while (p < end && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
        ++p;
    int count = -1;
    if (!scan_number(p, end, count).found() || count < 0)
        return 0;
    // This is the count the index claims. The entries parsed below can be fewer when one is
    // damaged, so callers compare both the count and the numbers.
    stored = count;
    // The titles go before the table is zeroed, or their pointers would be lost. Up to here a
    // failure leaves the caller's table untouched.
    for (char *title : table.title)
        std::free(title);
    table = {};
    // A damaged entry ends the reading; the entries before it stay.
    Plot_parse_index(text.data(), text.size(), table);
    return 1;
}

std::string save_PlotMainList(const std::string &dir)
{
    const std::string index = dir + "PlotMainList";
    std::string backup;
    struct stat made {};
    bool created = false;
    for (int i = 1; i <= 99; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "PlotMainList%2.2d", i);
        backup = dir + name;
        // O_EXCL makes the creation fail on an existing name, so an earlier backup is not taken:
        // with 01 and 02 present, 03 is made. When all 99 exist the loop runs out with backup at
        // 99, and the rename replaces that one.
        const int fd = open(backup.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Device and inode are kept to recognise this file later. created stays false when all
            // names were taken, so a failed rename cannot remove the old backup 99.
            created = fstat(fd, &made) == 0;
            close(fd);
            break;
        }
        // Another error, such as a directory without write permission, would not go away with the
        // next number.
        if (errno != EEXIST)
            return "";
    }
    if (rename(index.c_str(), backup.c_str()) == 0)
        return backup;
    // No index to keep (or none that moves): the name made for it goes, so
    // that no empty backup is left; only while it is still the file made.
    const int err = errno;
    struct stat now {};
    if (created && lstat(backup.c_str(), &now) == 0 && now.st_dev == made.st_dev && now.st_ino == made.st_ino &&
        now.st_size == 0)
        unlink(backup.c_str());
    // The caller sees the error of the rename, not one left by lstat or unlink.
    errno = err;
    return "";
}

int AnalPlotFile(const std::string &path)
{
    const int fd = Plot_open_project_file(path);
    if (fd < 0)
        return 0;
    char word[4];
    // The bytes themselves are not looked at: a file damaged further on still counts as present,
    // though rebuild may skip it.
    const bool ok = read(fd, word, sizeof word) == static_cast<ssize_t>(sizeof word);
    close(fd);
    return ok ? 1 : 0;
}

int Test_save_base(const char *base_dir, const char *project)
{
    std::string name = project ? project : "";
    if (!test_prj(name))
        return 0;
    const std::string dir = std::string(base_dir) + name;
    if (!is_directory(dir))
        return 0;
    OwnedTable stored_table, present_table;
    int stored = -1;
    const bool read = ReadMainList(dir, stored_table.t, stored) == 1;
    int present = 0;
    for (int n = 0; n <= kLastPlotFile; ++n) {
        if (!AnalPlotFile(plot_file_path(dir, n)))
            continue;
        // Numbers are collected in ascending order and compared by position, so an index listing
        // 1, 0 differs from files 0, 1.
        if (present < kEntries)
            present_table.t.number[present] = static_cast<int16_t>(n);
        // Counted beyond 100 as well, so that a surplus of files shows up below.
        ++present;
    }
    // The counts are needed besides the numbers because an unused entry also holds number 0: an
    // index of 3, 0 matches a lone file 3 at every position, and only 2 against 1 tells them
    // apart.
    bool differ = present != stored || !read;
    for (int i = 0; i < kEntries; ++i)
        if (stored_table.t.number[i] != present_table.t.number[i])
            differ = true;
    // Without plot files the answer is 0, whatever the index says.
    if (present == 0)
        return 0;
    if (present > kEntries)
        differ = true;
    return differ ? (read ? 2 : 3) : 1;
}

int ReadPlotFile(const std::string &path, int &size, std::string &title, int &curves)
{
    size_t bytes = 0;
    if (!Plot_walk_file_to_title(path, bytes, curves, title))
        return 0;
    // The index stores 32-bit sizes; a larger file is entered as 2147483647.
    size = static_cast<int>(std::min<size_t>(bytes, INT32_MAX));
    return 1;
}

namespace {

// Fills table with the plot files that can be walked, in ascending number
// (at most 100); gives the report's lines for them.
std::string rebuild(const std::string &dir, PlotIndexTable &table)
{
    std::string lines;
    int used = 0;
    for (int n = 0; n <= kLastPlotFile; ++n) {
        int size = 0, curves = 0;
        std::string title;
        if (!ReadPlotFile(plot_file_path(dir, n), size, title, curves))
            continue;
        char line[64];
        if (curves == 0)
            std::snprintf(line, sizeof line, "%3d -> No  curve  in: ", n);
        else
            std::snprintf(line, sizeof line, curves == 1 ? "%3d -> %3d curve  in: " : "%3d -> %3d curves in: ", n,
                          curves);
        // The title is joined outside the fixed buffer, since its length is not bounded here.
        lines += line + title + "\n";
        // The walk goes on past a full table, so that the report names each plot left out.
        if (used == kEntries) {
            lines += "    (not kept: the index holds 100 plots)\n";
            continue;
        }
        std::free(table.title[used]);
        table.title[used] = strdup(title.c_str());
        table.size[used] = size;
        table.number[used] = static_cast<int16_t>(n);
        // rebuild does not know the old link counts; Ardeno_recover_desc copies them in where it
        // can.
        table.links[used] = 0;
        ++used;
    }
    return lines;
}

}  // namespace

int Ardeno_recover_desc(const char *base_dir, const char *project, std::string &report, int apply)
{
    std::string name = project ? project : "";
    if (!test_prj(name))
        return 0;
    const std::string dir = std::string(base_dir) + name;
    if (!is_directory(dir)) {
        std::printf("NOT DIRECTORY \n");
        return 0;
    }
    OwnedTable stored_table, present_table;
    int stored = -1;
    const bool read = ReadMainList(dir, stored_table.t, stored) == 1;
    int present = 0;
    for (int n = 0; n <= kLastPlotFile; ++n)
        present += AnalPlotFile(plot_file_path(dir, n));
    // With nothing to rebuild from, the index stays as it is, even with apply.
    if (present == 0) {
        report = "No saved graph \n";
        return 1;
    }
    const std::string lines = rebuild(dir, present_table.t);
    PlotIndexTable &old = stored_table.t, &now = present_table.t;
    bool differ = !read || present != stored || present > kEntries;
    for (int i = 0; i < kEntries; ++i) {
        // Links follow the position, not the number. When file 1 of 0, 1, 2 is gone the new table
        // is 0, 2: plot 0 keeps its count, while plot 2 moves from position 2 to 1 and starts at
        // 0.
        if (read && old.number[i] == now.number[i])
            now.links[i] = old.links[i];
        else if (read)
            differ = true;
    }
    report.clear();
    // apply matters only after a difference; a matching index is not rewritten.
    if (!differ) {
        report = "Correct  Base !! \n\nCONTENT of:\n " + dir + "\n";
    } else if (apply) {
        if (WriteMainList(now, dir, true))
            report = "UPDATED BASE \n\nNEW  CONTENT of:\n " + dir + "\n";
        else
            report = "NOT UPDATED: the index cannot be written \n\nCONTENT found in:\n " + dir + "\n";
    } else if (read) {
        char count[40];
        std::snprintf(count, sizeof count, " (%3d currently graph ) \n", stored);
        report = "CORRUPTED BASE !! CLICK APPLY (Links may be lost)\nACTUAL CONTENT of:\n " + dir + "\n" + count;
        // stored comes from the file and may exceed the 100 entries of the table, hence the bound.
        for (int i = 0; i < std::min(stored, kEntries); ++i)
            if (old.number[i] != now.number[i] && old.title[i])
                report += old.title[i];
        report += "\nAFTER RECOVERY CONTENT of:\n " + dir + "\n";
    } else {
        report = "BUILD  BASE !! CLICK APPLY\n ( No currently graph )\n    \nAFTER RECOVERY CONTENT of:\n " + dir + "\n";
    }
    char number[40];
    std::snprintf(number, sizeof number, "\tGraph number: %d\n", present);
    // present counts the files that open, lines only those that could be walked, so the number can
    // be higher than the plots listed.
    report += number + lines;
    return 1;
}
