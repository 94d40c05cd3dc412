// Scanner of `extern` variable declarations (see extern_once.h).
#include "checks/extern_once.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace ardeno_test {

namespace {

// The text without comments, string contents and preprocessor lines.
std::string code_only(const std::string &text)
{
    // Each branch below that skips text leaves i on the last character it consumed, because the
    // loop's own ++i then steps past it.
    std::string out;
    bool line_start = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            // The skipped newline is put back by hand, so the words on either side of it stay
            // apart.
            out += '\n';
            line_start = true;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            // This puts i on the closing slash. An unterminated comment puts i at the end of the
            // text, which ends the scan.
            i = end == std::string::npos ? text.size() : end + 1;
            out += ' ';
            continue;
        }
        if (line_start && c == '#') {
            // A directive runs to the end of the line, with continuations.
            while (i < text.size() && !(text[i] == '\n' && text[i - 1] != '\\'))
                ++i;
            out += '\n';
            continue;
        }
        if (c == '"' || c == '\'') {
            // Only the two quotes are kept. A ";" or "{" inside a literal therefore cannot end a
            // statement, while extern "C" still shows a quote, which extern_variables tests for.
            out += c;
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\')
                    ++i;
            out += c;
            continue;
        }
        out += c;
        if (c == '\n')
            line_start = true;
        else if (!std::isspace(static_cast<unsigned char>(c)))
            line_start = false;
    }
    return out;
}

// The cast matters because std::isalnum is undefined for negative values, which a plain char can
// hold.
bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The declarator without its template argument lists ("std::map<int,
// char[4]> m" gives "std::map m"), so that their brackets and commas are
// not taken for the declarator's own.
std::string without_template_arguments(const std::string &d)
{
    std::string out;
    int depth = 0;
    // Nested lists close one ">" at a time, so "std::map<int, std::vector<int>> by_key" gives
    // "std::map by_key". A ">" met at depth 0 is kept.
    for (char c : d) {
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (depth == 0)
            out += c;
    }
    return out;
}

// The declared name of one declarator ("*p", "x[12]", "(*hook)(int)",
// "n = 3"), or "" when the declarator is a function.
std::string declarator_name(std::string d)
{
    // The initialiser goes first, so that a "<", "(" or "[" in it is not read as part of the
    // declarator: "flag = 1 < 2" leaves "flag ".
    const std::size_t eq = d.find('=');
    if (eq != std::string::npos)
        d.resize(eq);
    d = without_template_arguments(d);
    // This has to come before the test for "(", since a function pointer contains one too. For
    // "void (*hook)(int, char *)" the identifier right after "(*" is returned.
    const std::size_t ptr = d.find("(*");
    if (ptr != std::string::npos) {
        std::size_t b = ptr + 2;
        while (b < d.size() && std::isspace(static_cast<unsigned char>(d[b])))
            ++b;
        std::size_t e = b;
        while (e < d.size() && ident_char(d[e]))
            ++e;
        return d.substr(b, e - b);
    }
    if (d.find('(') != std::string::npos)
        return "";
    // Cutting at the first bracket keeps an array size from being taken for the name: "char
    // names[4][8]" becomes "char names".
    const std::size_t bracket = d.find('[');
    if (bracket != std::string::npos)
        d.resize(bracket);
    // The name is the last identifier left, so the scan runs backwards: first over trailing spaces
    // and signs, then over the name itself. This passes by the type in front of it, and a text
    // without an identifier gives "".
    std::size_t e = d.size();
    while (e > 0 && !ident_char(d[e - 1]))
        --e;
    std::size_t b = e;
    while (b > 0 && ident_char(d[b - 1]))
        --b;
    return d.substr(b, e - b);
}

}  // namespace

// Cuts the cleaned text into statements at ";", "{" and "}", keeps those whose first word is
// extern, and passes each of their declarators to declarator_name. Because braces cut too,
// declarations inside an extern "C" block are looked at one by one.
std::vector<std::string> extern_variables(const std::string &text)
{
    std::vector<std::string> names;
    const std::string code = code_only(text);
    std::string statement;
    for (char c : code) {
        if (c != ';' && c != '{' && c != '}') {
            statement += c;
            continue;
        }
        std::istringstream in(statement);
        std::string first;
        in >> first;
        std::string rest;
        // With '\0' as the delimiter the rest is read across newlines, so a declaration may span
        // several lines.
        std::getline(in, rest, '\0');
        // Cleared before the test below, so that a rejected statement does not run into the next
        // one.
        statement.clear();
        // A statement cut by a brace is not a plain declaration, and a quote in the rest marks a
        // linkage specification such as extern "C" int f(void).
        if (first != "extern" || c != ';' || rest.find('"') != std::string::npos)
            continue;
        // Split the declarators at commas outside brackets and template
        // argument lists; the type goes with the first one. In an
        // initialiser "<" and ">" are operators.
        int depth = 0;
        bool initialiser = false;
        std::string part;
        std::vector<std::string> parts;
        for (char r : rest) {
            if (r == '(' || r == '[' || (r == '<' && !initialiser))
                ++depth;
            else if (r == ')' || r == ']' || (r == '>' && !initialiser))
                --depth;
            else if (r == '=' && depth == 0)
                initialiser = true;
            // In "void (*hook)(int, char *)" the comma is at depth 1 and stays in the part. In
            // "flag = 1 < 2, other_flag" the "<" is not counted, so the comma is at depth 0 and
            // splits; the next declarator then starts outside an initialiser.
            if (r == ',' && depth == 0) {
                parts.push_back(part);
                part.clear();
                initialiser = false;
            } else {
                part += r;
            }
        }
        // The last declarator has no comma after it.
        parts.push_back(part);
        for (const std::string &p : parts) {
            const std::string name = declarator_name(p);
            // Functions come back as "", so "int f(int x), g" adds g alone.
            if (!name.empty())
                names.push_back(name);
        }
    }
    return names;
}

namespace {

// The variables each header (.h) under src_root declares `extern`, by path
// relative to src_root; headers that declare none are left out.
std::map<std::string, std::vector<std::string>> externs_by_header(const std::string &src_root)
{
    // Directory iteration has no specified order; the map's sorted keys make the results
    // repeatable.
    std::map<std::string, std::vector<std::string>> found;
    // Throws std::filesystem::filesystem_error when src_root cannot be opened, so a wrong path
    // does not pass for a tree without globals.
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(src_root)) {
        if (!e.is_regular_file() || e.path().extension() != ".h")
            continue;
        std::ifstream in(e.path());
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<std::string> names = extern_variables(text.str());
        if (!names.empty())
            found[fs::relative(e.path(), src_root).generic_string()] = std::move(names);
    }
    return found;
}

}  // namespace

std::vector<std::string> externs_in_two_headers(const std::string &src_root)
{
    // Turns the header-to-names map round. The set counts a header once even if it declares the
    // same name twice, so repeats within one header are not reported.
    std::map<std::string, std::set<std::string>> where;
    for (const auto &[header, names] : externs_by_header(src_root))
        for (const std::string &name : names)
            where[name].insert(header);
    std::vector<std::string> lines;
    for (const auto &[name, headers] : where) {
        if (headers.size() < 2)
            continue;
        std::string line = name + ":";
        for (const std::string &h : headers)
            line += " " + h;
        lines.push_back(line);
    }
    return lines;
}

std::string globals_index(const std::string &src_root)
{
    std::string index;
    for (const auto &[header, names] : externs_by_header(src_root)) {
        index += "- `" + header + "`:";
        // Names keep their order in the header and are not merged, so a name declared twice there
        // is listed twice.
        for (std::size_t i = 0; i < names.size(); ++i)
            index += (i ? ", `" : " `") + names[i] + "`";
        index += "\n";
    }
    return index;
}

std::string readme_globals_index(const std::string &readme)
{
    const std::string begin = std::string(kGlobalsIndexBegin) + "\n";
    const std::string end = std::string("\n") + kGlobalsIndexEnd;
    const std::size_t from = readme.find(begin);
    if (from == std::string::npos)
        return "";
    const std::size_t first = from + begin.size();
    // The search starts at the newline that ends the begin line, since that same newline may be
    // the one before the end marker. With an empty list, "to" is first - 1 and the length below
    // comes to 0.
    const std::size_t to = readme.find(end, first - 1);
    if (to == std::string::npos)
        return "";
    // The newline at "to" is included, so the result ends like the text of globals_index and the
    // two can be compared directly.
    return readme.substr(first, to + 1 - first);
}

}  // namespace ardeno_test
