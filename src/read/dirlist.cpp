// Directory listing, name filter, directory moves, directory stack,
// multiple selection and the LastDir file (see the header).
#include "read/dirlist.h"

#include "base/globals.h"
#include "base/own_file.h"
#include "base/message.h"
#include "base/replace_file.h"
#include "base/sysutil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// Keeps the read dialog's current directory, its listing and the files chosen from it. The moves
// change dirName through one length check; Ard_list_dirname then records the parent in a fixed
// directory stack, reads and filters the names into ldirItems, looks up the position to show and
// saves dirName for the next run. A browse position waits in previous_cbs_position until
// stack_new_dir takes it, so it has to be set before the listing. Chosen file names go into
// EXTSEL, which Ard_select_items leaves alone while EXTSELBUSY is set.
char fileFilter[341];
std::vector<std::string> ldirItems;
std::vector<std::string> EXTSEL;
int EXTSELNB = 0;
int EXTSELBUSY = 0;
int SCROLLEDLISTNB = 0;
int previous_cbs_position = -1;

namespace {

// One entry of the directory stack: a directory (with its "/") and the
// list position its listing shows selected.
struct StackEntry {
    std::string dir;   // empty: free
    int position = 1;
};
constexpr int kStackSize = 48;
StackEntry previous[kStackSize];
int previous_nb = 0;
int loop_previous_nb = 0;

struct DirCloser {
    void operator()(DIR *d) const { closedir(d); }
};
using Dir = std::unique_ptr<DIR, DirCloser>;

// Trailing blanks cut; "/" appended unless the text ends with one. An
// empty or all-blank text stays as it is.
std::string complete_slash(std::string s)
{
    size_t end = s.find_last_not_of(' ');
    if (end == std::string::npos)
        return s;
    s.erase(end + 1);
    if (s.back() != '/')
        s += '/';
    return s;
}

bool set_dirname(const std::string &dir)
{
    if (dir.size() > static_cast<size_t>(ARD_DIRNAME_MAX)) {
        Plot_message(
            ("Directory name too long (at most 339 characters): " + Ard_visible(dir.substr(0, 60)) + "...").c_str());
        return false;
    }
    Ard_strlcpy(dirName, dir.c_str());
    return true;
}

std::string last_dir_path() { return std::string(dirHome) + "/.Ardeno/LastDir"; }

bool opens_as_directory(const std::string &path)
{
    Dir d(opendir(path.c_str()));
    return d != nullptr;
}

}  // namespace

// Null arguments count as empty. The joining "/" is added even when dir already ends with one,
// which POSIX paths allow, but it counts towards the 339 characters; a longer path answers 0
// without being tried.
int IsDirectory(const char *dir, const char *name)
{
    std::string path = std::string(dir ? dir : "") + "/" + (name ? name : "");
    if (path.size() > static_cast<size_t>(ARD_DIRNAME_MAX))
        return 0;
    return opens_as_directory(path) ? 1 : 0;
}

// Splits the filter at each "*": the first piece must open the name, the middle ones are found
// left to right at their earliest place, and the last must close it. "a*b*c" gives "a", "b" and
// "c". Without a "*" the filter has to equal the whole name; a lone "*" gives two empty pieces,
// which match anything.
bool Ard_filter_match(const std::string &filter, const std::string &name)
{
    if (filter.find('*') == std::string::npos)
        return filter == name;
    std::vector<std::string> seg;
    size_t start = 0;
    for (;;) {
        size_t star = filter.find('*', start);
        seg.push_back(filter.substr(start, star == std::string::npos ? std::string::npos : star - start));
        if (star == std::string::npos)
            break;
        start = star + 1;
    }
    // seg.front() stands before the first "*", seg.back() after the last.
    size_t pos = 0;
    if (name.compare(0, seg.front().size(), seg.front()) != 0)
        return false;
    pos = seg.front().size();
    for (size_t i = 1; i + 1 < seg.size(); ++i) {
        if (seg[i].empty())
            continue;
        size_t at = name.find(seg[i], pos);
        if (at == std::string::npos)
            return false;
        pos = at + seg[i].size();
    }
    const std::string &last = seg.back();
    if (last.empty())
        return true;
    // The tail must not overlap what is already matched: for "ab*ba" and "aba", pos is 2 and one
    // character is left, fewer than the two needed.
    if (name.size() - pos < last.size())
        return false;
    return name.compare(name.size() - last.size(), last.size(), last) == 0;
}

void Filter(std::vector<std::string> &items, size_t n)
{
    if (!fileFilter[0])
        return;
    // Runs of "*" collapse into one, in the global itself.
    char *w = fileFilter;
    for (const char *r = fileFilter; *r; ++r)
        if (!(*r == '*' && w > fileFilter && w[-1] == '*'))
            *w++ = *r;
    *w = 0;
    const std::string filter = fileFilter;
    n = std::min(n, items.size());
    std::vector<std::string> first, rest;
    for (size_t i = 0; i < n; ++i)
        (Ard_filter_match(filter, items[i]) ? first : rest).push_back(std::move(items[i]));
    // The loop above moved the names out of items, so both ways out must move them back.
    if (first.empty()) {
        for (size_t i = 0; i < n; ++i)
            items[i] = std::move(rest[i]);
        return;
    }
    size_t k = 0;
    for (std::string &s : first)
        items[k++] = std::move(s);
    for (std::string &s : rest)
        items[k++] = std::move(s);
}

void ListDir(char *path, size_t pathSize, std::vector<std::string> &items, int max)
{
    std::string dir = complete_slash(path ? path : "");
    if (path && dir.size() < pathSize)
        Ard_strlcpy(path, dir.c_str(), pathSize);
    items.clear();
    max = std::max(max, 3);
    Dir d(opendir(dir.c_str()));
    if (!d) {
        items.emplace_back(ARD_LIST_NOT_FOUND);
        items.emplace_back(ARD_LIST_END);
        return;
    }
    const size_t limit = static_cast<size_t>(max - 2);
    bool cut = false;
    while (const dirent *e = readdir(d.get())) {
        if (e->d_name[0] == '.')
            continue;
        std::string name = e->d_name;
        // The "/" becomes part of the name that sorting and the filter see: "*.dat" does not match
        // a directory listed as "x.dat/".
        if (IsDirectory(dir.c_str(), e->d_name))
            name += '/';
        items.push_back(std::move(name));
        // Which names survive the cut depends on readdir's order, as sorting comes later.
        if (items.size() >= limit) {
            cut = true;
            break;
        }
    }
    d.reset();
    if (items.empty()) {
        items.emplace_back(ARD_LIST_NO_FILES);
        items.emplace_back(ARD_LIST_END);
        return;
    }
    // Sorting and filtering come before the marker and the end line are added, so those stay at
    // the bottom.
    std::sort(items.begin(), items.end());
    Filter(items, items.size());
    if (cut)
        items.emplace_back(ARD_LIST_TOO_MANY);
    items.emplace_back(ARD_LIST_END);
}

bool Ard_dir_select(const char *field)
{
    std::string dir = field && field[0] ? field : "/";
    return set_dirname(complete_slash(dir));
}

bool Ard_dir_back(const char *field)
{
    // The search starts at size - 2 to step over the closing "/": for "/data/run/" (10 characters)
    // it runs from index 8 down to 5 and keeps "/data/". The signed index lets texts of 0 or 1
    // characters skip the loop and give "/".
    std::string dir = field ? field : "";
    // From the last-but-one character back to the nearest "/" above 0.
    for (long i = static_cast<long>(dir.size()) - 2; i > 0; --i)
        if (dir[static_cast<size_t>(i)] == '/')
            return set_dirname(dir.substr(0, static_cast<size_t>(i) + 1));
    return set_dirname("/");
}

bool Ard_dir_set(const char *dir)
{
    // A name that fits only without its "/" is handed to set_dirname completed, so that it is
    // refused there with the message; otherwise the text is stored uncompleted.
    std::string d = dir ? dir : "";
    // The list completes the "/": it must fit too.
    if (complete_slash(d).size() > static_cast<size_t>(ARD_DIRNAME_MAX))
        return set_dirname(complete_slash(d));
    return set_dirname(d);
}

// Plain concatenation: dirName must already end with "/", as ListDir leaves it when that fits.
bool Ard_dir_enter(const char *entry) { return set_dirname(std::string(dirName) + (entry ? entry : "")); }

bool Ard_join_dirname(const char *name, char *path, size_t size)
{
    std::string p = std::string(dirName) + (name ? name : "");
    if (p.size() >= size) {
        Plot_message(("File name too long: " + Ard_visible(p.substr(0, 60)) + "...").c_str());
        return false;
    }
    Ard_strlcpy(path, p.c_str(), size);
    return true;
}

// Files the pending position under the parent of dir. Entering "/data/run/" with
// previous_cbs_position 7 gives the key "/data/" and position 7, which stack_set_dir returns when
// "/data/" is listed again. A text of at most two characters, such as "/", is its own key.
void stack_new_dir(const char *dir)
{
    std::string d = dir ? dir : "";
    std::string key = d;
    if (d.size() > 2) {
        size_t i = d.size() - 2;
        while (i > 0 && d[i] != '/')
            --i;
        key = d.substr(0, i + 1);
    }
    for (int i = 0; i < kStackSize; ++i)
        if (!previous[i].dir.empty() && previous[i].dir == key) {
            previous_nb = i;
            if (previous_cbs_position > 0) {
                previous[i].position = previous_cbs_position;
                previous_cbs_position = -1;
            }
            return;
        }
    int slot = -1;
    for (int i = 0; i < kStackSize && slot < 0; ++i)
        if (previous[i].dir.empty())
            slot = i;
    if (slot < 0) {
        // With all 48 slots taken, entries are overwritten in turn; after a reset the first to go
        // is slot 1, and slot 0 follows slot 47.
        if (++loop_previous_nb >= kStackSize)
            loop_previous_nb = 0;
        slot = loop_previous_nb;
    }
    previous_nb = slot;
    previous[slot].position = previous_cbs_position > 0 ? previous_cbs_position : 1;
    previous[slot].dir = key;
    previous_cbs_position = -1;
}

int stack_set_dir(const char *dir)
{
    for (const StackEntry &e : previous)
        if (!e.dir.empty() && dir && e.dir == dir)
            return e.position;
    return 0;
}

void Ard_dirstack_reset()
{
    for (StackEntry &e : previous)
        e = StackEntry{};
    previous_nb = loop_previous_nb = 0;
    previous_cbs_position = -1;
}

// The order matters: the stack entry takes the pending position first, then ListDir completes the
// "/" without which stack_set_dir would not find the directory's key.
int Ard_list_dirname()
{
    stack_new_dir(dirName);
    ListDir(dirName, sizeof dirName, ldirItems, ARD_LIST_SLOTS);
    int position = stack_set_dir(dirName);
    ARD_write_maindir();
    return position;
}

bool Ard_relist_dirname()
{
    // Works on copies, so dirName keeps its text and ldirItems is replaced only by a different
    // listing.
    char path[sizeof dirName];
    Ard_strlcpy(path, dirName);
    std::vector<std::string> items;
    ListDir(path, sizeof path, items, ARD_LIST_SLOTS);
    if (items == ldirItems)
        return false;
    ldirItems = std::move(items);
    return true;
}

void ARD_read_maindir()
{
    // Every early return below leaves this default standing.
    Ard_strlcpy(dirName, dirUser);
    std::string text;
    if (!Ard_read_own_input(last_dir_path().c_str(), OwnFile::LastDirectory, text))
        return;
    // The first word; one longer than a dirName can hold is passed over.
    const std::string word = text.substr(0, text.find_first_of(" \n"));
    if (word.size() > static_cast<size_t>(ARD_DIRNAME_MAX))
        return;
    // An embedded NUL would make opendir see a shorter path than the word checked.
    if (word.empty() || word.find('\0') != std::string::npos)
        return;
    std::string dir = complete_slash(word);
    if (dir.size() > static_cast<size_t>(ARD_DIRNAME_MAX) || !opens_as_directory(word))
        return;
    Ard_strlcpy(dirName, word.c_str());
}

void ARD_write_maindir()
{
    if (!dirHome[0])
        return;   // no home directory: nowhere to keep it
    std::string user = std::string(dirHome) + "/.Ardeno";
    if (!opens_as_directory(user)) {
        if (mkdir(user.c_str(), 0755) != 0) {
            std::printf("Can't create or open: %s\n", Ard_visible(user).c_str());
            return;
        }
        // The umask reduces the mode given to mkdir; chmod sets the full 0755.
        chmod(user.c_str(), 0755);
    }
    Ard_replace_file(last_dir_path(), 0644, dirName, std::strlen(dirName));
}

void Plot_listreadinit()
{
    ldirItems.clear();
    clearEXTSEL();
    if (dirName[0] == 0) {
        char cwd[ARD_PATH_LEN - 2];
        if (!getcwd(cwd, sizeof cwd)) {
            std::printf("Main directory read error\n");
            std::exit(1);
        }
        Ard_strlcpy(dirName, cwd);
        Ard_strlcat(dirName, "/");
    }
    ARD_read_maindir();
    fileFilter[0] = 0;
}

void clearEXTSEL()
{
    EXTSEL.clear();
    EXTSELNB = 0;
}

// When not busy, a call starts from an empty selection, so a new choice replaces the earlier one.
// Directories among several items are skipped, and names past 255 are dropped without a message:
// 300 files give "255 selected files".
ListSelection Ard_select_items(const std::vector<std::string> &items)
{
    ListSelection r;
    if (!EXTSELBUSY)
        clearEXTSEL();
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string &name = items[i];
        const bool dir = IsDirectory(dirName, name.c_str()) != 0;
        if (items.size() == 1 && dir) {
            if (Ard_dir_enter(name.c_str()))
                r.kind = ListSelection::EnteredDirectory;
            return r;
        }
        // Tested after the single-directory case, which must stay possible; the refusal comes
        // before EXTSEL could be changed.
        if (EXTSELBUSY) {
            r.kind = ListSelection::Refused;
            r.field = ARD_SELECTION_BUSY;
            r.refused = static_cast<int>(i);
            return r;
        }
        if (dir)
            continue;
        if (EXTSELNB < ARD_MAX_SELECTION) {
            EXTSEL.push_back(name);
            EXTSELNB = static_cast<int>(EXTSEL.size());
        }
        if (items.size() == 1)
            r.field = name;
    }
    if (EXTSEL.empty())
        return r;
    r.kind = ListSelection::Files;
    if (EXTSELNB > 1)
        r.field = std::to_string(EXTSELNB) + " selected files";
    return r;
}

bool Ard_selection_keeps(const char *field)
{
    std::string f = field ? field : "";
    // Fourteen is the length of "selected files". Something must stand in front of it, so the bare
    // words are looked up as a name instead.
    if (f.size() > 14 && f.compare(f.size() - 14, 14, "selected files") == 0)
        return true;
    return std::find(EXTSEL.begin(), EXTSEL.end(), f) != EXTSEL.end();
}
