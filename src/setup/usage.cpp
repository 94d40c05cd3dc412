// The usage file .compta of the per-user directory: a header line (login,
// first and last date of use, run count and print totals) and 40 per-dialog
// counters. Each run adds itself at exit; start-up checks the 500-run
// milestone. The table kUsageEntries ties each counter position to its
// dialog state and labels.
#include "setup/usage.h"

#include "base/file.h"
#include "base/globals.h"
#include "base/input_file.h"
#include "base/numscan.h"
#include "base/own_file.h"
#include "base/sysutil.h"
#include "project/project_base.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr char kNoDate[] = "d01m0196_h12";
// Written instead of an unknown login, so the fields never shift.
constexpr char kNoLogin[] = "unknown";
constexpr char kSeparator[] = "\n*************************************\n";

struct UsageEntry {
    const char *menu;   // null: never shown
    const char *item;
    int dialog;         // dialog state whose use count it adds; -1 none
};

constexpr UsageEntry kUsageEntries[ARD_USAGE_COUNTERS] = {
    {"Files ->", "Read files", 0},
    {"Files ->", "Print plot", 1},
    {"Math ->", "Smooth & Fit", 2},
    {"Files ->", "Save & Restore", 3},
    {"Settings ->", "Axis setting", 4},
    {"Settings ->", "X axis", -1},
    {"Settings ->", "Y axis", -1},
    {"Settings ->", "Title", 5},
    {"Settings ->", "Plot setting", 6},
    {"Settings ->", "Plot annotation", 7},
    {"Settings ->", "Plot legend", 8},
    {"Settings ->", "Page annotation", 9},
    {"Settings ->", "Page setting", 10},
    {"       ", "Message", 11},
    {"    ", "Quit", 12},
    {"Files ->", "Extract data", 13},
    {"Drawing Area ->", "Extract values", 14},
    {"Math ->", "Formula", 15},
    {"Math ->", "F.F.T.", 16},
    {"Math ->", "More advanced method", 17},
    {"    ", "Help", 18},
    {"Files ->", "Warning read", 19},
    {"Math ->", "Statistics", 20},
    {"Misc ->", "Animation", 21},
    {"Files ->", "File preview", 22},
    {"Files ->", "Compute Histogram", 23},
    {"Contours ->", "Surface contours", 24},
    {"Files ->", "Digitalization", 25},
    {"Contours ->", "Surface view", 27},
    {"Settings ->", "Page view", 26},
    {"Contours ->", "LUT", 29},
    {"Contours ->", "RGB Drawing", 30},
    {"Drawing Area ->", "Set stretch", 31},
    {"Contours ->", "Iso contour", 32},
    {"Files ->", "Recover", 33},
    {nullptr, nullptr, 34},
    {nullptr, nullptr, 35},
    {nullptr, nullptr, 36},
    {nullptr, nullptr, 37},
    {nullptr, nullptr, -1},
};

// Counter positions in the order the statistics show them; -1 an empty line.
constexpr int kDisplayOrder[] = {
    0, 24, 25, 27, 21, 3, 34, 15, 1, -1,
    26, 33, 28, 30, 31, -1,
    8, 9, 10, 4, 5, 6, 7, 12, 11, 29, -1,
    2, 19, 17, 18, 22, -1,
    23, 16, 32, -1,
    20, 13, 14,
};

// The header line of the usage file.
struct UsageHeader {
    char login[9] = "";
    char first[13];
    char last[13];
    int runs = -1;   // negative: a new or unreadable file
    int bw = 0;      // black-and-white and grey prints
    int prints = 0;  // prints of any kind
    int comfiles = 0;
    int color = 0;

    UsageHeader()
    {
        std::strcpy(first, kNoDate);
        std::strcpy(last, kNoDate);
    }
};

int add(int a, int b)
{
    int r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? INT_MAX : INT_MIN;
    return r;
}

bool milestone(int runs) { return runs > 500 && runs % 1000 > 500; }

std::string usage_path() { return std::string(BASE.base_dir) + ".compta"; }

// The usage file open for reading and writing (made when missing with
// O_CREAT), or -1: a name that is not a regular file is left alone and
// said, and nothing waits for a FIFO's other end.
int open_usage(int create)
{
    const std::string path = usage_path();
    const int fd = Ard_open_regular_fd_with(path.c_str(), O_RDWR | create);
    if (fd < 0 && errno == EINVAL)
        Ard_not_regular_file(path.c_str());
    return fd;
}

// This user's login name cut to 8 characters, or kNoLogin when there is none.
std::string current_login()
{
    const char *name = GETLOGIN();
    std::string s = name && name[0] ? name : kNoLogin;
    for (char &c : s)
        if (c == ' ' || c == '\t' || c == '\n')
            c = '_';
    return s.substr(0, 8);
}

std::string date_text(std::time_t t)
{
    std::tm lt{};
    localtime_r(&t, &lt);
    char buf[48];
    std::snprintf(buf, sizeof buf, "d%02dm%02d%02d_h%02d", lt.tm_mday, lt.tm_mon + 1, lt.tm_year % 100,
                  lt.tm_hour);
    return buf;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Reads the next word of the line at p into out (at most size - 1 of its
// characters are kept); false when the line has none left.
bool next_word(const char *&p, char *out, size_t size, bool *cut = nullptr)
{
    while (is_blank(*p))
        ++p;
    if (*p == 0 || *p == '\n')
        return false;
    size_t n = 0;
    for (; *p && *p != '\n' && !is_blank(*p); ++p)
        if (n + 1 < size)
            out[n++] = *p;
        else if (cut)
            *cut = true;
    out[n] = 0;
    return true;
}

bool next_date(const char *&p, char *out)
{
    char word[13];
    bool cut = false;
    if (!next_word(p, word, sizeof word, &cut))
        return false;
    // A word longer than a date is no date.
    std::strcpy(out, cut ? kNoDate : word);
    return true;
}

// The header from the first line of text; returns where the counters start.
// A line that begins with a blank has no login (files written without one),
// so its first word is already the first date.
const char *parse_header(const char *text, UsageHeader &h)
{
    const char *p = text;
    const char *eol = std::strchr(text, '\n');
    const char *next = eol ? eol + 1 : text + std::strlen(text);

    if (*p == 0 || *p == '\n')
        return next;
    if (!is_blank(*p) && !next_word(p, h.login, sizeof h.login))
        return next;
    if (!next_date(p, h.first) || !next_date(p, h.last))
        return next;
    int *fields[] = {&h.runs, &h.bw, &h.prints, &h.comfiles, &h.color};
    for (int *f : fields) {
        while (is_blank(*p))
            ++p;
        if (*p == '\n')
            break;
        int v = 0;
        const ScanResult r = scan_number(p, v);
        if (!r.ok())
            break;
        *f = v;
        p = r.end;
    }
    return next;
}

// Up to 40 counters read like "%d"; the first that does not read ends them.
void parse_counters(const char *p, int counters[ARD_USAGE_COUNTERS])
{
    for (int i = 0; i < ARD_USAGE_COUNTERS; ++i) {
        int v = 0;
        const ScanResult r = scan_number(p, v);
        if (!r.ok())
            return;
        counters[i] = v;
        p = r.end;
    }
}

// The whole of the open usage file, from its start; "" when it cannot be
// read. False, errno EFBIG, for a file larger than a usage file can be:
// no usage file of the program's, left as it is.
bool read_all(std::FILE *f, std::string &text)
{
    std::rewind(f);
    const bool ok = Ard_read_bounded(fileno(f), Ard_own_file_limit(OwnFile::Usage), text);
    const int err = errno;
    std::rewind(f);
    if (!ok) {
        text.clear();
        errno = err;
        return err != EFBIG;
    }
    return true;
}

// Rewrites the whole file from its start and cuts what an older, longer
// version left behind.
void write_usage(std::FILE *f, const UsageHeader &h, const int counters[ARD_USAGE_COUNTERS])
{
    std::rewind(f);
    char login[9];
    std::snprintf(login, sizeof login, "%-8s", h.login[0] ? h.login : kNoLogin);
    std::fprintf(f, "%8.8s %12s %12s %5.5d %4.4d %4.4d %4.4d %4.4d\n", login, h.first, h.last, h.runs, h.bw,
                 h.prints, h.comfiles, h.color);
    for (int i = 0; i < ARD_USAGE_COUNTERS; ++i) {
        std::fprintf(f, " %5d", counters[i]);
        if (i % 10 == 9)
            std::fputc('\n', f);
    }
    std::fflush(f);
    long end = std::ftell(f);
    if (end >= 0 && ftruncate(fileno(f), end) != 0)
        std::clearerr(f);
}

// Rewrites the header of the open usage file, moving the next milestone on
// by 500 runs when one is reached, followed by the given counters.
void UpdateCompta(std::FILE *f, const int counters[ARD_USAGE_COUNTERS])
{
    std::string text;
    if (!read_all(f, text))
        return;
    UsageHeader h;
    parse_header(text.c_str(), h);
    if (milestone(h.runs))
        h.runs = add(h.runs, 500);
    write_usage(f, h, counters);
}

}  // namespace

std::string Ard_usage_milestone_text()
{
    return "Congratulations! You are running Ardeno more than 500 times \n"
           "Grab this window and send it to:\n"
           "\tardeno-team@example.org\n"
           "It will help us to improve the software";
}

int Ard_usage_dialog(int position)
{
    return position >= 0 && position < ARD_USAGE_COUNTERS ? kUsageEntries[position].dialog : -1;
}

int Ard_usage_add_run(const int run[ARD_USAGE_COUNTERS])
{
    if (BASE.base_dir[0] == 0)
        return 0;   // no per-user directory known
    std::string login = current_login();

    int fd = open_usage(O_CREAT);
    if (fd < 0)
        return 0;
    File f(fdopen(fd, "r+"));
    if (!f) {
        close(fd);
        return 0;
    }
    std::string today = date_text(std::time(nullptr));
    std::string text;
    if (!read_all(f.get(), text))
        return 0;
    UsageHeader h;
    const char *rest = parse_header(text.c_str(), h);
    std::snprintf(h.login, sizeof h.login, "%s", login.c_str());

    int counters[ARD_USAGE_COUNTERS] = {};
    if (h.runs < 0) {
        std::snprintf(h.first, sizeof h.first, "%s", today.c_str());
        h.runs = 0;
        h.bw = COMPTA.bw;
        h.prints = COMPTA.prints;
        h.comfiles = COMPTA.comfiles;
        h.color = COMPTA.color;
        std::memcpy(counters, run, sizeof counters);
    } else {
        parse_counters(rest, counters);
        h.runs = add(h.runs, 1);
        h.bw = add(h.bw, COMPTA.bw);
        h.prints = add(h.prints, COMPTA.prints);
        h.comfiles = add(h.comfiles, COMPTA.comfiles);
        h.color = add(h.color, COMPTA.color);
        for (int i = 0; i < ARD_USAGE_COUNTERS; ++i)
            counters[i] = add(counters[i], run[i]);
    }
    std::snprintf(h.last, sizeof h.last, "%s", today.c_str());
    write_usage(f.get(), h, counters);
    return 1;
}

std::string Ard_usage_pass_milestone()
{
    int fd = open_usage(0);
    if (fd < 0)
        return {};
    File f(fdopen(fd, "r+"));
    if (!f) {
        close(fd);
        return {};
    }
    std::string file;
    if (!read_all(f.get(), file)) {
        const std::string path = usage_path();
        std::printf("%s\n", Ard_too_large_text(path.c_str()).c_str());
        std::fflush(stdout);
        return {};
    }
    UsageHeader h;
    parse_header(file.c_str(), h);
    if (!milestone(h.runs))
        return {};
    std::string head = Ard_usage_milestone_text();
    std::string text = Ard_userstats_text(head.c_str());
    int zero[ARD_USAGE_COUNTERS] = {};
    UpdateCompta(f.get(), zero);
    return text;
}

std::string Ard_userstats_text(const char *head)
{
    File f = Ard_open_regular(usage_path().c_str());
    if (!f)
        return {};
    std::string file;
    read_all(f.get(), file);
    UsageHeader h;
    const char *rest = parse_header(file.c_str(), h);
    int counters[ARD_USAGE_COUNTERS] = {};
    parse_counters(rest, counters);

    std::string text = head ? head : "";
    text += kSeparator;
    int connections = h.runs > 500 ? h.runs - 500 * (h.runs / 1000) : h.runs;
    std::time_t now = std::time(nullptr);
    char date[64];
    if (!ctime_r(&now, date))
        std::strcpy(date, "\n");
    char buf[256];
    std::snprintf(buf, sizeof buf, "statistics  on  %s\n%6d connections\n", date, connections);
    text += buf;
    std::snprintf(buf, sizeof buf, "%6d prints (color: %d Black&white: %d) \n%6d .com files\n", h.prints, h.color,
                  h.bw, h.comfiles);
    text += buf;
    text += kSeparator;
    for (int pos : kDisplayOrder) {
        if (pos < 0) {
            text += "\n";
            continue;
        }
        std::snprintf(buf, sizeof buf, "%15s\t%20s ->\t%6d \n", kUsageEntries[pos].menu, kUsageEntries[pos].item,
                      counters[pos]);
        text += buf;
    }
    return text;
}
