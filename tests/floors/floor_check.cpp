// The floor rule of a source tree (see floor_check.h).
#include "floors/floor_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace ardeno_test {

namespace {

// Cuts blanks, tabs and a trailing carriage return, so files with CRLF line ends read the same.
// Once one other character is found the last one exists too: "  a b\r" has first 2 and last 4,
// giving the three characters "a b".
std::string trim(const std::string &s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The header an angle include names: `#include <X11/Xlib.h>` gives
// "X11/Xlib.h"; any other line gives "".
std::string angle_include(const std::string &line)
{
    std::string s = trim(line);
    if (s.rfind("#", 0) != 0)
        return "";
    // Trimming again after the hash lets `#  include <...>` through as well as the usual spelling.
    s = trim(s.substr(1));
    if (s.rfind("include", 0) != 0)
        return "";
    s = trim(s.substr(7));
    if (s.size() < 2 || s[0] != '<')
        return "";
    // For `<X11/Xlib.h>` the closing bracket is at index 11, so the ten characters from index 1
    // are taken. Text after the bracket, such as a comment, is ignored.
    const auto close = s.find('>', 1);
    return close == std::string::npos ? "" : s.substr(1, close - 1);
}

// The folder an include names: `#include "folder/name"` gives "folder";
// any other line gives "".
std::string included_folder(const std::string &line, std::string *target)
{
    std::string s = trim(line);
    if (s.rfind("#", 0) != 0)
        return "";
    s = trim(s.substr(1));
    if (s.rfind("include", 0) != 0)
        return "";
    s = trim(s.substr(7));
    if (s.size() < 2 || s[0] != '"')
        return "";
    const auto close = s.find('"', 1);
    if (close == std::string::npos)
        return "";
    *target = s.substr(1, close - 1);
    // A quoted name without a slash still fills target but returns "", so callers may use target
    // only when the result is not empty. Only the first slash counts: "a/b/c.h" belongs to folder
    // "a".
    const auto slash = target->find('/');
    return slash == std::string::npos ? "" : target->substr(0, slash);
}

}  // namespace

std::string x_library_of_header(const std::string &header)
{
    // The headers of the X Toolkit Intrinsics that sit in X11/.
    static const std::set<std::string> kXt = {
        "Intrinsic.h", "IntrinsicP.h", "IntrinsicI.h", "Shell.h",  "ShellP.h",     "StringDefs.h", "Core.h",
        "CoreP.h",     "Composite.h",  "CompositeP.h", "Constraint.h", "ConstrainP.h", "Object.h",   "ObjectP.h",
        "RectObj.h",   "RectObjP.h",   "Vendor.h",     "VendorP.h",    "CallbackI.h",  "Xtos.h",     "ThreadsI.h",
        "InitialI.h",  "EventI.h",     "ResourceI.h",  "SelectionI.h", "TranslateI.h", "PassivGraI.h", "ConvertI.h",
        "CreateI.h",   "HookObjI.h",   "ResConfigP.h", "TMI.h",        "VarargsI.h",   "fd.h"};
    if (header.rfind("Xm/", 0) == 0)
        return "Motif";
    if (header.rfind("X11/", 0) != 0)
        return "";
    // The names in kXt have no "X11/" in front, so those four characters come off before the
    // lookup.
    const std::string name = header.substr(4);
    if (name.rfind("Xft/", 0) == 0)
        return "Xft";
    if (name == "xpm.h")
        return "Xpm";
    // Xlib is the fallback for everything else under X11/, so a toolkit header has to be in kXt to
    // count as Xt.
    return kXt.count(name) ? "Xt" : "Xlib";
}

// A faulty line is reported and reading goes on, so one call collects the problems of the whole
// file. The table comes back even then, and callers should look at problems before relying on it.
FloorTable read_floor_table(const std::string &path, std::vector<std::string> *problems)
{
    FloorTable table;
    std::ifstream in(path);
    if (!in) {
        problems->push_back(path + ": cannot be read");
        return table;
    }
    // Public and friends lines, checked against the folders once all are read.
    std::vector<std::pair<int, std::string>> named_folders;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A hash starts a comment. Without one, find gives npos and substr keeps the whole line.
        const std::string body = trim(line.substr(0, line.find('#')));
        if (body.empty())
            continue;
        const auto colon = body.find(':');
        // A line without a colon leaves this empty, so head gets no words and the line ends in the
        // "folder: folders" problem below. Past that check colon is a real position.
        std::string folder = colon == std::string::npos ? "" : trim(body.substr(0, colon));
        std::vector<std::string> head;
        std::istringstream head_words(folder);
        for (std::string w; head_words >> w;)
            head.push_back(w);
        // One word before the colon is a folder's own row, two are a folder and a kind of list:
        // "low public: a.h" gives head "low", "public".
        if (head.size() == 2) {
            const std::string kind = head[1];
            folder = head[0];
            auto *lists = kind == "public"    ? &table.public_headers
                          : kind == "friends" ? &table.friends
                          : kind == "uses"    ? &table.uses
                                              : nullptr;
            const std::string where = path + ":" + std::to_string(number) + ": ";
            if (!lists) {
                problems->push_back(where + "not \"folder public: headers\", \"folder friends: folders\" or " +
                                    "\"folder uses: X libraries\": " + body);
                continue;
            }
            if (lists->count(folder)) {
                problems->push_back(where + kind + " list of " + folder + " given twice");
                continue;
            }
            // The text must end in a blank and the folder to look up, because the check after the
            // loop cuts the name out from there.
            named_folders.emplace_back(number, kind + " list of " + folder + ": " + folder);
            // The entry is made even when no names follow, so an empty public list still counts as
            // a list, one that opens no header.
            std::set<std::string> &names = (*lists)[folder];
            std::istringstream words(body.substr(colon + 1));
            for (std::string w; words >> w;) {
                names.insert(w);
                if (kind == "friends")
                    named_folders.emplace_back(number, "friends list of " + folder + ": " + w);
                if (kind == "uses" && !kXLibraries.count(w))
                    problems->push_back(where + "uses list of " + folder + ": " + w + " is not an X library");
            }
            continue;
        }
        if (head.size() != 1) {
            problems->push_back(path + ":" + std::to_string(number) + ": not \"folder: folders\": " + body);
            continue;
        }
        if (table.may_include.count(folder)) {
            problems->push_back(path + ":" + std::to_string(number) + ": " + folder + " listed twice");
            continue;
        }
        // A row with nothing after the colon also makes an entry: the folder is then known to the
        // table but may include no other.
        std::set<std::string> &allowed = table.may_include[folder];
        std::istringstream words(body.substr(colon + 1));
        for (std::string w; words >> w;)
            allowed.insert(w);
    }
    // Waiting until the end lets a public, friends or uses line stand above the row of the folder
    // it names.
    for (const auto &[number, named] : named_folders) {
        const std::string folder = named.substr(named.rfind(' ') + 1);
        if (!table.may_include.count(folder))
            problems->push_back(path + ":" + std::to_string(number) + ": " + named + " is not in the table");
    }
    return table;
}

std::string find_circle(const FloorTable &table)
{
    // Depth-first search; a folder met again while still on the path
    // closes a circle.
    enum class Mark { None, OnPath, Done };
    std::map<std::string, Mark> mark;
    std::vector<std::string> path;
    std::string circle;
    // Returns true as soon as a circle is written to circle, and each caller passes that straight
    // up. It is a std::function so that the lambda can call itself by name.
    std::function<bool(const std::string &)> visit = [&](const std::string &folder) {
        Mark &m = mark[folder];
        if (m == Mark::Done)
            return false;
        if (m == Mark::OnPath) {
            // The folders before the repeated one only lead to the circle and are left out: with
            // a, b, c on the path, meeting b again gives "b -> c -> b".
            auto from = std::find(path.begin(), path.end(), folder);
            for (auto it = from; it != path.end(); ++it)
                circle += *it + " -> ";
            circle += folder;
            return true;
        }
        m = Mark::OnPath;
        path.push_back(folder);
        // A folder that has no row of its own is a dead end here, and one that lists itself is not
        // taken for a circle.
        if (auto it = table.may_include.find(folder); it != table.may_include.end())
            for (const std::string &below : it->second)
                if (below != folder && visit(below))
                    return true;
        path.pop_back();
        // Done folders are not searched again when another folder reaches them, since nothing
        // below them led to a circle.
        mark[folder] = Mark::Done;
        return false;
    };
    // The map is walked in name order, so the same table gives the same circle each time. Only the
    // first one found is reported.
    for (const auto &entry : table.may_include)
        if (visit(entry.first))
            return circle;
    return "";
}

std::vector<std::string> forbidden_includes(const FloorTable &table, const std::string &src_root)
{
    std::vector<std::string> found;
    std::vector<fs::path> files;
    for (const auto &dir : fs::directory_iterator(src_root)) {
        // Files lying directly in src_root, such as floors.txt, belong to no folder and are passed
        // over.
        if (!dir.is_directory())
            continue;
        for (const auto &f : fs::directory_iterator(dir.path())) {
            const std::string ext = f.path().extension().string();
            if (f.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".c"))
                files.push_back(f.path());
        }
    }
    // Directory iteration has no set order; sorting keeps the report the same between runs and
    // machines.
    std::sort(files.begin(), files.end());
    // Paths are shown from the parent of src_root, as in "src/low/low.cpp". This expects src_root
    // without a trailing slash, which would make the parent src itself.
    const fs::path shown_root = fs::path(src_root).parent_path();
    for (const auto &[folder, names] : table.public_headers)
        for (const std::string &name : names)
            if (!fs::is_regular_file(fs::path(src_root) / folder / name))
                found.push_back(fs::relative(fs::path(src_root) / "floors.txt", shown_root).string() + ": " + folder +
                                " public: " + name + " is not in " +
                                fs::relative(fs::path(src_root) / folder, shown_root).string());
    for (const fs::path &file : files) {
        const std::string folder = file.parent_path().filename().string();
        const std::string shown = fs::relative(file, shown_root).string();
        const auto own = table.may_include.find(folder);
        // An unlisted folder has no rules to check against, so the file gets this one line and its
        // includes are not read.
        if (own == table.may_include.end()) {
            found.push_back(shown + ": folder " + folder + " is not in the floor table");
            continue;
        }
        std::ifstream in(file);
        std::string line, target;
        const auto uses = table.uses.find(folder);
        // Lines are matched as plain text without preprocessing, so an include in an inactive #if
        // branch counts too.
        for (int number = 1; std::getline(in, line); ++number) {
            if (const std::string header = angle_include(line); !header.empty()) {
                const std::string library = x_library_of_header(header);
                if (!library.empty() && (uses == table.uses.end() || !uses->second.count(library)))
                    found.push_back(shown + ":" + std::to_string(number) + ": includes <" + header + "> of " + library +
                                    ", but " + folder + " does not use " + library);
                continue;
            }
            const std::string to = included_folder(line, &target);
            if (to.empty() || to == folder)
                continue;
            const std::string where = shown + ":" + std::to_string(number) + ": ";
            // Being a friend does not replace the row: the folder must be allowed here first, and
            // only then do the public list and the friends matter.
            if (own->second.count(to)) {
                const auto open = table.public_headers.find(to);
                const auto friends = table.friends.find(to);
                // Drops the folder and its slash: "low/inner.h" with to "low" is cut at index 4,
                // leaving "inner.h" as the public list spells it.
                const std::string header = target.substr(to.size() + 1);
                if (open != table.public_headers.end() && !open->second.count(header) &&
                    (friends == table.friends.end() || !friends->second.count(folder)))
                    found.push_back(where + "includes " + target + ", but " + header + " is not public in " + to);
                continue;
            }
            // Tells a folder the table has never heard of from a known one that this row leaves
            // out, so the message points to the right repair.
            if (!table.may_include.count(to))
                found.push_back(where + "includes " + target + ", folder " + to + " is not in the floor table");
            else
                found.push_back(where + "includes " + target + ", but " + folder + " may not include " + to);
        }
    }
    return found;
}

}  // namespace ardeno_test
