// libFuzzer target for the output commands of the command language. Each
// input runs as a command file does (print, bounding-box, data-block and
// main passes), so its plot settings, data blocks, SendToFile,
// SendToEPSFile, DrawCell and AddLogo write PostScript and EPS files: text
// escaping, numeric options and temporary files all run.
//
// Every PostScript or EPS file written must keep the string syntax of
// PostScript: a text that closes a string early or leaves one open would
// let the rest of a label run as program text.
//
// The harness keeps every file the program touches inside one scratch
// directory: it works there (also as the temporary directory), refuses
// inputs that hold '/', '~' or "..", so no name can lead out of it, never
// runs SendToPrinter (its text is a shell command) nor SetHomeDirectory
// and SetTmpDirectory (they end the program on a name that is not a
// folder), and empties the directory after each input so that runs do not
// depend on each other.
#include "base/globals.h"
#include "command/alias.h"
#include "command/batch_window.h"
#include "command/command.h"
#include "command/dispatch.h"
#include "command/lexer.h"
#include "draw/device.h"
#include "draw/graph.h"
#include "draw/windows.h"
#include "ends_program.h"
#include "print/ps_device.h"
#include "read/compress.h"
#include "scratch_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

// The scratch directory, as the harness names it once it works there.
const std::filesystem::path g_scratch = ".";

void init()
{
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    // Worked in, and named "." from then on (also as the temporary
    // directory): the names the program makes and compares are then the
    // same on every run (scratch_file.h).
    if (chdir(fuzz_scratch_dir("output").c_str()) != 0)
        std::abort();
    setenv("TMPDIR", ".", 1);
    dirTmp[0] = '\0';
    NODISPLAY = 1;
    STR_hard_devices();  // built at start-up in the program
}

// What the scratch directory holds, in the order of the names (not the
// file system's, which for ext4 follows a hash seeded for each file
// system: the order of the comparisons below would change with the
// machine).
std::vector<std::filesystem::directory_entry> scratch_entries()
{
    std::vector<std::filesystem::directory_entry> entries;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(g_scratch, ec))
        entries.push_back(entry);
    std::sort(entries.begin(), entries.end(),
              [](const auto &a, const auto &b) { return a.path().native() < b.path().native(); });
    return entries;
}

// Names that could leave the scratch directory.
bool leaves_scratch(const std::string &text)
{
    return text.find_first_of("/~") != std::string::npos || text.find("..") != std::string::npos;
}

// Where the string syntax of a PostScript text breaks: the offset of a ')'
// outside any string, or the text's size when a string is left open; -1
// when it holds. Comments run to the end of their line.
long broken_string_syntax(const std::string &ps)
{
    int depth = 0;
    for (size_t i = 0; i < ps.size(); ++i) {
        const char c = ps[i];
        if (depth > 0) {
            if (c == '\\')
                ++i;
            else if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
        } else if (c == '%') {
            while (i + 1 < ps.size() && ps[i + 1] != '\n' && ps[i + 1] != '\r' && ps[i + 1] != '\f')
                ++i;
        } else if (c == '(') {
            depth = 1;
        } else if (c == ')') {
            return static_cast<long>(i);
        }
    }
    return depth > 0 ? static_cast<long>(ps.size()) : -1;
}

void check_outputs()
{
    for (const auto &entry : scratch_entries()) {
        std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (strcasecmp(ext.c_str(), ".ps") != 0 && strcasecmp(ext.c_str(), ".eps") != 0))
            continue;
        std::FILE *f = std::fopen(entry.path().c_str(), "rb");
        if (!f)
            continue;
        std::string ps;
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            ps.append(buf, n);
        std::fclose(f);
        long at = broken_string_syntax(ps);
        if (at >= 0) {
            std::fprintf(stderr, "PostScript string syntax broken at byte %ld of %s\n", at, entry.path().c_str());
            std::abort();
        }
    }
}

void empty_scratch()
{
    std::error_code ec;
    for (const auto &entry : scratch_entries())
        std::filesystem::remove_all(entry.path(), ec);
}

// The main pass, as the dispatcher runs it, without SendToPrinter and the
// commands that end the program (ends_program.h).
void main_pass()
{
    std::string line, word;
    int c;
    do {
        c = Ftr_get_line(nullptr, line);
        size_t args = 0;
        if (!Ftr_scan_command(line, word, &args))
            continue;
        const CommandEntry *row = Ftr_find_command(word.c_str());
        if (row && strcasecmp(row->keyword, "SENDTOPRINTER") != 0 && !fuzz_ends_program(*row))
            Ftr_run_command(*row, line, args);
    } while (c != -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = (init(), true);
    (void)ready;
    const std::string text(reinterpret_cast<const char *>(data), size);
    if (leaves_scratch(text))
        return -1;

    // A fresh window 0, as a command file starts.
    Ard_set_current_window(0);
    Ftr_cleardata();
    Ftr_xplotsets2();
    Main_Logo.on = 0;

    FROMNET = 1;
    for (void (*pass)(std::FILE *) : {Ftr_Get_file_read_print, Ftr_Get_file_read_bb, Ftr_Get_file_read_block}) {
        DATANET = text.c_str();
        pass(nullptr);
    }
    DATANET = text.c_str();
    main_pass();
    FROMNET = 0;
    DATANET = nullptr;

    // A page of cells left open is dropped with its file.
    PLOT_SETTING = 0;
    PLOT_SETTING_CLOSE = 0;
    Ftr_clear_alias();
    Ard_remove_tmp();
    VERBOSE = 0;
    ALIAS = 0;
    check_outputs();
    empty_scratch();
    return 0;
}
