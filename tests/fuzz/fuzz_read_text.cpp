// libFuzzer target: the text-data lexer and the column-text, transposed and
// arrow readers over arbitrary bytes, with read options taken from the
// first bytes of the input.
#include "base/globals.h"
#include "draw/graph.h"
#include "draw/setters.h"
#include "read/colfilter.h"
#include "read/lexer.h"
#include "read/readers.h"

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Messages go to standard output without a display.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    NODISPLAY = 1;
    Ard_set_current_window(0);
    for (int &v : LAST_READ) v = -1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4) return 0;
    const uint8_t opt = data[0], cols = data[1], pick = data[2], step = data[3];
    std::string text(reinterpret_cast<const char *>(data + 4), size - 4);

    ROTETA = opt & 1;
    BARS_FLAGX = (opt >> 1) & 1;
    BARS_FLAGY = (opt >> 2) & 1;
    LINES_SCATT = (opt >> 3) & 1;
    HIST_FLAG = (opt >> 4) & 1;
    MERGE_PLOT = (opt >> 5) & 1;
    READSTEP = step % 4;
    SET_COLUMN_FILTER = (opt >> 6) & 1;
    if (SET_COLUMN_FILTER) CDFR_Ftrace2("0 <= C1 <= 100 -5 <= C2 <= 5");
    FILE_TYPE = -1;

    // The lexer alone, to the end of the text.
    LexLine line;
    int pos = 0, status = 1, first = 1, nc, br, end = 0;
    for (int guard = 0; guard < 100000 && !end; ++guard)
        Plot_filterline(nullptr, line, &status, &first, &nc, &br, &end, &pos, text.c_str());

    int lines = pick >> 4, columns = cols % 8, plotStep = 0;
    double undef = (opt & 0x80) ? -999.0 : ARD_NO_UNDEF;
    switch (pick % 3) {
    case 0:
        ReadGraFile(&lines, &columns, 0, (pick >> 2) % 4, (pick >> 4) % 4, &plotStep, undef, 0, "", text.c_str());
        break;
    case 1:
        ReadGraFileExchange(&lines, &columns, (pick >> 2) % 3, (pick >> 4) % 3, (pick >> 6) % 3, &plotStep, undef,
                            3, "", text.c_str());
        break;
    default:
        ReadGraFileArrows(&lines, &columns, 0, 1, 2, 3, 4, 1.0, 1.0, 1, "", text.c_str());
        break;
    }
    clear_data(0);
    for (int &v : LAST_READ) v = -1;
    SET_COLUMN_FILTER = 0;
    return 0;
}
