// Whether unmet needs of tests fail or skip them.
#include "support/needs.h"

#include <cstdlib>
#include <cstring>

namespace ardeno_test {

bool needs_are_strict()
{
    for (const char *name : {"ARDENO_TEST_STRICT", "CI"}) {
        const char *v = std::getenv(name);
        if (v && *v && std::strcmp(v, "0") != 0 && std::strcmp(v, "false") != 0)
            return true;
    }
    return false;
}

}  // namespace ardeno_test
