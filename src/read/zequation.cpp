// The Z-equation record and its file.
#include "read/zequation.h"

#include "base/own_file.h"
#include "base/replace_file.h"
#include "project/project_base.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Keeps one heap-allocated equation string in a global and carries it between runs through a file.
// The `on` switch starts at 0 and is neither saved nor loaded here.
ZComputed ZCOMPUTED{0, nullptr};

namespace {

constexpr size_t kKept = 4095;

std::string zalgebra_path() { return std::string(BASE.base_dir) + "ZAlgebra"; }

}  // namespace

void Ard_zcomputed_store(const char *text)
{
    // The copy is made before the old string is freed, so text may point into the current
    // equation; null text clears it.
    char *copy = text ? strdup(text) : nullptr;
    std::free(ZCOMPUTED.equation);
    ZCOMPUTED.equation = copy;
}

void save_ZCOMPUTED()
{
    if (!ZCOMPUTED.equation)
        return;
    Ard_replace_file(zalgebra_path(), 0644, ZCOMPUTED.equation, std::strlen(ZCOMPUTED.equation));
}

void load_ZCOMPUTED()
{
    std::string text;
    if (!Ard_read_own_input(zalgebra_path().c_str(), OwnFile::SurfaceFormula, text))
        return;
    // The formula is its first 4095 characters, up to a zero byte.
    text.resize(std::min<size_t>(text.size(), kKept));
    Ard_zcomputed_store(text.c_str());
}
