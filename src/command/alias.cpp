// Aliases and data blocks: the alias table, alias collection from data
// files, substitution in argument texts, the block pass and the block files.
//
// Block files are made with mkstemp in a private directory (mode 0700) that
// lives as long as the run holds blocks; the block name is only a lookup key.
#include "command/alias.h"

#include "base/file.h"
#include "base/input_file.h"
#include "base/message.h"
#include "command/command.h"
#include "command/lexer.h"
#include "read/compress.h"
#include "read/readers.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

AliasTable alias;
int nbalias = 0;
int nbblock = 0;

AliasEntry &AliasTable::operator[](int i)
{
    std::unique_ptr<AliasEntry[]> &block = blocks_[i / kBlockRows];
    if (!block)
        block = std::make_unique<AliasEntry[]>(kBlockRows);
    return block[i % kBlockRows];
}

namespace {

// The private directory of the block files, empty when not made yet.
std::string g_block_dir;

bool make_block_dir()
{
    if (!g_block_dir.empty())
        return true;
    std::string templ = std::string(Ard_tmp_dir()) + "/ArdenoBlocksXXXXXX";
    if (!mkdtemp(templ.data()))
        return false;
    g_block_dir = templ;
    // A run that ends the program halfway still leaves no block behind.
    static bool cleanup_registered = false;
    if (!cleanup_registered) {
        std::atexit(Ftr_clear_alias);
        cleanup_registered = true;
    }
    return true;
}

// Creates a new block file; returns it open for writing with its path in
// path, or null (path then names what was tried).
File create_block_file(std::string &path)
{
    if (!make_block_dir()) {
        path = "(temporary directory)";
        return nullptr;
    }
    path = g_block_dir + "/blockXXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0)
        return nullptr;
    File fp(fdopen(fd, "w"));
    if (!fp) {
        close(fd);
        unlink(path.c_str());
    }
    return fp;
}

// Copies the lines of a block up to the line holding ">>" (included, with
// the two characters blanked) into out (when not null). Control characters
// become blanks, and so does a final carriage return. A line longer than a
// command line is copied in pieces, so that no line is held whole.
void copy_block(std::FILE *fp, std::FILE *out)
{
    std::string line;
    for (;;) {
        const int c = Ftr_get_physical_line(fp, line);
        // A last line without newline still counts; the end of the input ends the block.
        if (c == -1 && line.empty())
            break;
        const bool piece = c == kLineTooLong;
        size_t end = line.find(">>");
        std::string carry;
        if (end == std::string::npos && piece && line.back() == '>') {
            // The mark may go on in the next piece.
            carry = ">";
            line.pop_back();
        }
        if (end != std::string::npos)
            line[end] = line[end + 1] = ' ';
        if (out) {
            std::fwrite(line.data(), 1, line.size(), out);
            if (!piece || end != std::string::npos)
                std::fputc('\n', out);
        }
        if (end != std::string::npos || c == -1)
            break;
        line = carry;
    }
}

int find_alias(const std::string &name)
{
    for (int i = 0; i < nbalias; ++i)
        if (strcasecmp(alias[i].name.c_str(), name.c_str()) == 0)
            return i;
    return -1;
}

void define_alias(const std::string &name, const std::string &value)
{
    int i = find_alias(name);
    if (i >= 0) {
        alias[i].value = value;
    } else if (nbalias < kAliasRows - 1) {
        alias[nbalias].name = name;
        alias[nbalias].value = value;
        ++nbalias;
    }
}

// The alias definitions of one data-file line.
void scan_alias_line(const std::string &line)
{
    size_t n = line.size();
    size_t i = line.find('@');
    while (i != std::string::npos && i < n) {
        // The name: "@" and what follows up to a blank; a later "@" restarts it.
        size_t start = i, j = i + 1;
        while (j < n && line[j] != ' ') {
            if (line[j] == '@')
                start = j;
            ++j;
        }
        if (j >= n)
            return;
        std::string name = line.substr(start, j - start);
        if (name.size() == 1) {
            i = line.find('@', j);
            continue;
        }
        while (j < n && line[j] == ' ')
            ++j;
        size_t v = j;
        while (j < n && line[j] != '@')
            ++j;
        define_alias(name, line.substr(v, j - v));
        i = j < n ? j : std::string::npos;
    }
}

}  // namespace

void get_all_aliases(const char *path)
{
    if (!path)
        return;
    File fp(Ard_open_data(path));
    if (!fp) {
        // A missing file is left to the read itself; another failure is reported.
        if (errno != ENOENT)
            std::printf("%s\n", Ard_cannot_open_text(Ard_data_name(path), errno).c_str());
        return;
    }
    // A text in UTF-16 or UTF-32 is refused by the read itself.
    if (!isfileASCII(path) || Ard_skip_byte_order_mark(fp.get()) != TextStart::Text)
        return;
    if (VERBOSE)
        std::printf("GET_ALL_ALIASES %s\n", Ard_visible(path).c_str());

    // Only the start of each line is examined, and only that much is kept:
    // a line without end costs no memory.
    constexpr size_t kExamined = 2047;
    char buf[kExamined + 1];
    for (;;) {
        size_t n = 0;
        int c;
        while ((c = getc_unlocked(fp.get())) != EOF && c != '\n')
            if (n < kExamined)
                buf[n++] = static_cast<char>(c);
        if (n == 0 && c == EOF)
            break;
        if (!std::memchr(buf, '@', n)) {
            if (c == EOF)
                break;
            continue;
        }
        std::string line(buf, n);
        for (char &c : line)
            if (static_cast<unsigned char>(c) <= 9)
                c = ' ';
        if (!line.empty() && line.back() == '\r')
            line.back() = ' ';
        while (line.starts_with("\xEF\xBB\xBF"))   // byte-order marks that start the line
            line.erase(0, 3);
        scan_alias_line(line);
        if (c == EOF)
            break;
    }

    if (VERBOSE) {
        std::printf("\tALIAS System on: %d\n", nbalias);
        for (int i = 0; i < nbalias; ++i)
            std::printf("\t\tALIAS %3d: %s \t: %s\n", i, Ard_visible(alias[i].name).c_str(),
                        Ard_visible(alias[i].value).c_str());
    }
}

bool Ftr_alias_name(std::string &text)
{
    if (nbalias == 0 || text.empty() || text.find('@') == std::string::npos)
        return true;
    std::string out;
    out.reserve(text.size() + 64);
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        if (text[i] != '@') {
            out += text[i++];
            continue;
        }
        int best = -1;
        size_t best_len = 0;
        for (int k = 0; k < nbalias; ++k) {
            size_t len = alias[k].name.size();
            if (len > best_len && len <= n - i &&
                strncasecmp(text.c_str() + i, alias[k].name.c_str(), len) == 0) {
                best = k;
                best_len = len;
            }
        }
        if (best >= 0) {
            if (out.size() + alias[best].value.size() > kCommandLineMax)
                return false;
            out += alias[best].value;
            i += best_len;
        } else {
            out += text[i++];
        }
    }
    if (out.size() > kCommandLineMax)
        return false;
    text.swap(out);
    return true;
}

void Ftr_Get_file_read_block(std::FILE *fp)
{
    std::string line;
    for (;;) {
        int c = Ftr_get_line(fp, line, 0);
        if (c == kLineTooLong)
            break;
        if (Ftr_is_block_header(line.c_str())) {
            int first = 0;
            Ftr_is_command_line(line.c_str(), &first);
            size_t p = static_cast<size_t>(first) + 10;
            std::string name;
            if (p < line.size()) {
                while (p < line.size() && line[p] == ' ')
                    ++p;
                size_t e = line.find(' ', p);
                name = line.substr(p, e == std::string::npos ? std::string::npos : e - p);
            }
            File out;
            if (name.empty()) {
                std::printf("DataBlock name error!!\n");
            } else if (nbblock >= kAliasRows) {
                std::printf("Too many data blocks: %s skipped\n", Ard_visible(name).c_str());
            } else {
                AliasEntry &row = alias[nbblock++];
                row.block = name;
                out = create_block_file(row.path);
                if (!out) {
                    std::printf("Unable to create file: %s\n", Ard_visible(row.path).c_str());
                    row.path.clear();
                }
            }
            if (c != -1)
                copy_block(fp, out.get());
        }
        if (c == -1)
            break;
    }
}

namespace {

// The row of the first block named by a "DATABLOCK blockname" file name,
// -1 when the name is no such name or no block bears it.
int find_block(const std::string &name)
{
    if (nbblock == 0 || strncasecmp(name.c_str(), "DATABLOCK", 9) != 0)
        return -1;
    size_t p = 9;
    while (p < name.size() && name[p] == ' ')
        ++p;
    size_t e = p;
    while (e < name.size() && name[e] != ' ' && name[e] != '"')
        ++e;
    const std::string key = name.substr(p, e - p);
    for (int j = 0; j < nbblock; ++j)
        if (strcasecmp(alias[j].block.c_str(), key.c_str()) == 0)
            return j;
    return -1;
}

}  // namespace

void check_block_file(std::string &name, const char *text, size_t *rest)
{
    if (nbblock == 0 || strncasecmp(name.c_str(), "DATABLOCK", 9) != 0)
        return;
    if (const int j = find_block(name); j >= 0 && !alias[j].path.empty())
        name = alias[j].path;
    if (text && rest) {
        if (const char *q = std::strchr(text + *rest, '"'))
            *rest = static_cast<size_t>(q - text);
    }
}

std::string Ftr_block_as_written(const std::string &name)
{
    const int j = find_block(name);
    if (j < 0 || alias[j].path.empty())
        return {};
    std::ifstream in(alias[j].path, std::ios::binary);
    if (!in)
        return {};
    std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The closing line's ">>" stands as blanks in the block's file.
    while (!lines.empty() && (lines.back() == ' ' || lines.back() == '\t' || lines.back() == '\n'))
        lines.pop_back();
    lines += '\n';
    return "DataBlock " + alias[j].block + " <<\n" + lines + ">>\n";
}

void Ftr_clear_alias()
{
    for (int i = 0; i < nbalias; ++i) {
        alias[i].name.clear();
        alias[i].value.clear();
    }
    for (int j = 0; j < nbblock; ++j) {
        if (!alias[j].path.empty())
            unlink(alias[j].path.c_str());
        alias[j].block.clear();
        alias[j].path.clear();
    }
    nbalias = 0;
    nbblock = 0;
    if (!g_block_dir.empty()) {
        rmdir(g_block_dir.c_str());
        g_block_dir.clear();
    }
}
