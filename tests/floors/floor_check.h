// The floor rule of a source tree: a table (one line per folder: the folder,
// a colon, and the folders its files may include) that must hold no
// circle, and the includes of every file, each of which must name its own
// folder or one the table allows.
//
// A folder may also list its public headers ("app public: startup.h ...")
// and its friends ("app friends: dialogs"). Another folder then may include
// only the public ones, a friend any; a folder without a public list keeps
// all of its headers open.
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
};

// Reads the table; each problem (a malformed line, a folder listed twice,
// a public or friends line given twice or naming a folder the table does
// not list) is added to `problems` with its line number.
FloorTable read_floor_table(const std::string &path, std::vector<std::string> *problems);

// A circle of the table ("a -> b -> a"), or "" when there is none.
std::string find_circle(const FloorTable &table);

// Reads every .h, .c and .cpp file under `src_root` (one folder level deep:
// src_root/folder/file) and returns one line per include of a folder the
// table does not allow, per file of a folder the table does not list, and
// per include of a folder the table does not know, per include of a header
// another folder keeps inside: "path:line: text". A public header that is
// not in its folder is named as "table: folder public: name is not in
// src/folder".
std::vector<std::string> forbidden_includes(const FloorTable &table, const std::string &src_root);

}  // namespace ardeno_test
