// Finds a global variable declared `extern` in more than one header of a
// source tree: each global has one header that owns its declaration, and
// every file that uses it includes that header. The same scan writes the
// README's index of the globals, so that the index follows the code.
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

// The index of the globals: one line "- `a.h`: `x`, `y`" per header under
// `src_root` that declares `extern` variables (paths relative to
// `src_root`, sorted; names in the header's order).
std::string globals_index(const std::string &src_root);

// The lines of a README text between the line kGlobalsIndexBegin and the
// line kGlobalsIndexEnd; "" when either line is missing.
inline constexpr const char *kGlobalsIndexBegin =
    "<!-- Generated from the headers: the globals check fails when this list differs. -->";
inline constexpr const char *kGlobalsIndexEnd = "<!-- End of the generated list. -->";
std::string readme_globals_index(const std::string &readme);

}  // namespace ardeno_test
