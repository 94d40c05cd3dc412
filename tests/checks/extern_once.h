// Finds a global variable declared `extern` in more than one header of a
// source tree: each global has one header that owns its declaration, and
// every file that uses it includes that header.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ardeno_test {

// The names each `extern` variable declaration of one header text declares
// (comments and preprocessor lines are skipped; function declarations and
// `extern "C"` blocks declare none; a function pointer's name counts).
std::vector<std::string> extern_variables(const std::string &text);

// One line per variable declared `extern` in two or more headers (.h) under
// `src_root`: "name: a.h b.h" with the paths relative to `src_root`, sorted.
std::vector<std::string> externs_in_two_headers(const std::string &src_root);

}  // namespace ardeno_test
