// libFuzzer target: the own binary column format, raw binary records (plain,
// one Fortran record, transposed) and the record-length probe over arbitrary
// file contents.
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "read/readers.h"

#include "scratch_file.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {
std::string g_path;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    NODISPLAY = 1;
    Ard_set_current_window(0);
    for (int &v : LAST_READ) v = -1;
    g_path = fuzz_scratch_path("binary");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Three option bytes come before the file contents; an input of exactly three writes an empty
    // file.
    if (size < 3) return 0;
    const uint8_t mode = data[0], cols = data[1], pick = data[2];
    std::FILE *f = std::fopen(g_path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data + 3, 1, size - 3, f);
    std::fclose(f);

    int type = -1, c = 0, r = 0;
    Orb_readfilecheckgif(g_path.c_str(), &type, &c, &r);
    int reclen = 0;
    get_file_size(g_path.c_str(), &reclen);

    // The bits of pick are shared between arguments: 87 gives 87 >> 5 = 2 lines, and in the last
    // branch 87 % 4 = 3, 21 % 4 = 1 and 5 % 2 = 1.
    int lines = pick >> 5, columns = cols % 16, step = 1;
    // The remainder takes the whole byte, so the flag bits shift the type too: 0x80 alone gives
    // 128 % 7 = 2.
    FILEBINTYPE = mode % 7;
    FILEBINSIGNE = (mode >> 3) & 1;
    double undef = (mode & 0x40) ? 0.0 : ARD_NO_UNDEF;
    // Bit 0x80 is tested first, so a mode of 0xA0 takes this branch and its 0x20 bit chooses
    // nothing.
    if (mode & 0x80) {
        FILE_TYPE = 4;
        ReadGraFile(&lines, &columns, 0, 1, 0, &step, undef, 0, g_path.c_str(), nullptr);
    } else if (mode & 0x20) {
        FILE_TYPE = 5;
        ReadGraFileExchange(&lines, &columns, pick % 3, (pick >> 2) % 4, (pick >> 4) % 2, &step, undef, 0,
                            g_path.c_str(), nullptr);
    } else {
        FILE_TYPE = 5;
        ReadGraFile(&lines, &columns, pick % 4, (pick >> 2) % 4, (pick >> 4) % 2, &step, undef, 0, g_path.c_str(),
                    nullptr);
    }
    // Window 0 and LAST_READ go back to their starting state for the next input.
    clear_data(0);
    for (int &v : LAST_READ) v = -1;
    return 0;
}
