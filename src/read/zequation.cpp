// The Z-equation record and its file.
#include "read/zequation.h"

#include "base/file.h"
#include "base/input_file.h"
#include "base/replace_file.h"
#include "project/project_base.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

ZComputed ZCOMPUTED{0, nullptr};

namespace {

std::string zalgebra_path() { return std::string(BASE.base_dir) + "ZAlgebra"; }

}  // namespace

void Ard_zcomputed_store(const char *text)
{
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
    File fp = Ard_open_input(zalgebra_path().c_str());
    if (!fp)
        return;
    char text[4096];
    const size_t n = std::fread(text, 1, sizeof text - 1, fp.get());
    text[n] = 0;
    Ard_zcomputed_store(text);
}
