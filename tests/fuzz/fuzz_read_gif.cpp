// libFuzzer target: the GIF reader over arbitrary file contents, in both
// modes. Pictures declared above 4096 x 4096 are skipped: a few bytes can
// claim them, and reading them only allocates.
#include "image/gif_file.h"

#include "scratch_file.h"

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
    g_path = fuzz_scratch_path("gif");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Longer inputs reach nothing new and only make larger pictures.
    if (size > 32768) return 0;
    std::FILE *f = std::fopen(g_path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    uint16_t red[256], green[256], blue[256];
    int width = 0, height = 0;
    unsigned char *picture = nullptr;
    if (gifread(0, red, green, blue, &width, &height, &picture, g_path.c_str()) &&
        static_cast<long long>(width) * height <= 4096LL * 4096) {
        gifread(1, red, green, blue, &width, &height, &picture, g_path.c_str());
    }
    std::free(picture);
    inter_mess.reset();
    return 0;
}
