// libFuzzer target: the page readers ("PageSetting", "PageAnnotations",
// "PaperSize") and the plot icon reader, chosen by the first byte.
#include "base/globals.h"
#include "page/page_base.h"
#include "project/page_files.h"
#include "project/plot_icons.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!std::freopen("/dev/null", "w", stdout))
        return 0;
    NODISPLAY = 1;
    Ard_reset_pages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte is the selector, so an empty input is dropped before data[0] is read; a
    // single byte gives the reader an empty text.
    if (size < 1)
        return 0;
    const char *text = reinterpret_cast<const char *>(data + 1);
    const size_t n = size - 1;
    // The remainder picks the reader and case 1 also uses the quotient: byte 9 gives 9 % 4 = 1,
    // then passes 9 / 4 = 2.
    switch (data[0] % 4) {
    case 0: {
        int count = 0;
        Plot_parse_pageset(text, n, &count);
        break;
    }
    case 1:
        Plot_parse_pageano(text, n, data[0] / 4);
        break;
    case 2: {
        float v[3] = {100, 30, -1};
        Plot_parse_paper(text, n, v);
        break;
    }
    default: {
        uint8_t *pixels = nullptr;
        int w = 0, h = 0;
        if (Plot_decode_icon(data + 1, n, &pixels, &w, &h)) {
            int W4 = 0;
            Plot_scale_icon(pixels, w, h, 151, 142, &W4);
        }
        // Runs whether or not decoding succeeded; pixels starts null, which free accepts.
        std::free(pixels);
        break;
    }
    }
    // Inputs share one process, so pages are reset before the next.
    Ard_reset_pages();
    return 0;
}
