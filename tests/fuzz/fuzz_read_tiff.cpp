// libFuzzer target: the TIFF reader over arbitrary file contents (the first
// byte chooses whether colours are kept). Pictures declared above
// 4096 x 4096 are skipped: a few bytes can claim them.
#include "image/tiff_file.h"

#include "scratch_file.h"

#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
std::string g_path;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_path = fuzz_scratch_path("tiff");
    // libtiff's own warnings and errors would flood the log.
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    std::FILE *f = std::fopen(g_path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);

    uint16_t red[256], green[256], blue[256];
    std::string message;
    int width = 0, height = 0, depth = 0;
    tiffread(0, red, green, blue, &width, &height, &depth, nullptr, nullptr, nullptr, g_path.c_str(), message);
    if (width < 1 || static_cast<long long>(width) * height > 4096LL * 4096) return 0;
    unsigned char *picture = nullptr;
    if (read_tiff_file(g_path.c_str(), &picture, &width, &height, red, green, blue, message, data[0] & 1))
        std::free(picture);
    return 0;
}
