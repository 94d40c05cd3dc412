// libFuzzer target: the contour level-list reader on arbitrary text, and
// the writer on what it read. Checked: the entry count stays within 200,
// every code lies in its table, and the written text reads back to the
// same number of single levels.
#include "model/surface_sets.h"
#include "surface/level_lists.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    ContourSet set{};
    set.def_color = set.def_line = set.def_mark = 98;
    set.def_label = 99;
    NbContours = 0;
    if (!Ard_read_levels(text.c_str(), set))
        return 0;
    check(NbContours >= 0 && NbContours <= ARD_MAXLEVELS);
    for (int i = 0; i < NbContours; ++i) {
        const ParsedLevel &e = StdGfx[i];
        check(e.color >= 0 && e.color <= 16 && e.line >= 0 && e.line <= 7 && e.mark >= 0 && e.mark <= 14);
        check(e.label == 0 || e.label == 1);
        check(std::isfinite(e.from) && e.from == e.to && e.step == 1.0f);
        set.levels[i] = {e.from, e.to, e.step, e.color, e.line, e.mark, e.label};
    }
    set.nlevels = NbContours;
    const int n = NbContours;
    const std::string written = Ard_write_levels(set);
    if (n > 1 || (n == 1 && written.size() > 1)) {
        check(Ard_read_levels(written.c_str(), set) == 1);
        check(NbContours == n);
    }
    return 0;
}
