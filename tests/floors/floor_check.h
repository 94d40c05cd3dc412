// The floor rule of a source tree: a table (one line per folder: the folder,
// a colon, and the folders its files may include) that must hold no
// circle, and the includes of every file, each of which must name its own
// folder or one the table allows.
//
// A folder may also list its public headers ("app public: startup.h ...")
// and its friends ("app friends: dialogs"). Another folder then may include
// only the public ones, a friend any; a folder without a public list keeps
// all of its headers open.
//
// A folder may name the X libraries it uses ("app uses: Xlib Xt Motif"),
// among Xlib, Xt, Motif, Xft and Xpm; a folder without a uses line may
// include the headers of none (<X11/...>, <Xm/...>).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace ardeno_test {

struct FloorTable {
    std::map<std::string, std::set<std::string>> may_include;
    // Folders with a public list: the names of those headers.
    std::map<std::string, std::set<std::string>> public_headers;
    // The folders that may include any header of a folder with a public list.
    std::map<std::string, std::set<std::string>> friends;
    // The X libraries each folder with a uses line may use.
    std::map<std::string, std::set<std::string>> uses;
};

// The X libraries a uses line may name.
inline const std::set<std::string> kXLibraries = {"Xlib", "Xt", "Motif", "Xft", "Xpm"};

// The X library whose header an angle include names ("X11/Intrinsic.h" is
// Xt's, "Xm/Xm.h" Motif's, "X11/Xft/Xft.h" Xft's, "X11/xpm.h" Xpm's, any
// other "X11/..." Xlib's), or "" for a header of none.
std::string x_library_of_header(const std::string &header);

// Reads the table; each problem (a malformed line, a folder listed twice,
// a public, friends or uses line given twice or naming a folder the table
// does not list, a uses line naming no X library) is added to `problems` with its line number.
FloorTable read_floor_table(const std::string &path, std::vector<std::string> *problems);

// A circle of the table ("a -> b -> a"), or "" when there is none.
std::string find_circle(const FloorTable &table);

// Reads every .h, .c and .cpp file under `src_root` (one folder level deep:
// src_root/folder/file) and returns one line per include of a folder the
// table does not allow, per file of a folder the table does not list, and
// per include of a folder the table does not know, per include of a header
// another folder keeps inside, and per include of a header of an X library
// the folder does not use: "path:line: text". A public header that is
// not in its folder is named as "table: folder public: name is not in
// src/folder".
std::vector<std::string> forbidden_includes(const FloorTable &table, const std::string &src_root);

}  // namespace ardeno_test
