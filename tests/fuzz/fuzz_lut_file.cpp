// libFuzzer target: LUT files. The input is written to a scratch file,
// tested for its kind, loaded and installed, then saved into a scratch LUT
// base and loaded back. Checked: the kind is -1, 0 or 1; at most 256
// entries are accepted; the installed table holds intensities 0 .. 255;
// a saved file loads back with the same count.
#include "draw/stack_colors.h"
#include "surface/lut.h"

#include "scratch_file.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

const std::string &scratch()
{
    static const std::string dir = fuzz_scratch_dir("lut");
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = scratch() + "/input.lut";
    {
        std::FILE *f = std::fopen(path.c_str(), "w");
        check(f != nullptr);
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::freopen("/dev/null", "w", stdout);
    char text[ARD_LUT_TEXT];
    const int kind = Ard_lut_file(path.c_str(), text, sizeof text);
    check(kind >= -1 && kind <= 1);
    if (kind < 0)
        return 0;
    Ard_lut_select(path.c_str(), kind);
    const int ok = Ard_lutbaseApply();
    check(USER_LUT.count >= 0 && USER_LUT.count <= 256);
    check(ok == (USER_LUT.count > 0 ? 1 : 0));
    for (int i = 0; i < 256; ++i)
        check(COLORMAP.red[i] <= 255 && COLORMAP.green[i] <= 255 && COLORMAP.blue[i] <= 255);
    if (!ok)
        return 0;
    const int count = USER_LUT.count;
    const std::string saved = Ard_readlutsave(scratch().c_str(), "saved", 1);
    check(!saved.empty());
    Ard_lut_select(saved.c_str(), kind);
    check(Ard_lutbaseApply() == 1);
    check(kind == 0 ? USER_LUT.count == 256 : USER_LUT.count == count);
    return 0;
}
