// Zero-filled blocks: every size comes back zeroed and writable to its last
// byte, large ones on a huge-page boundary, and a size no system can give
// is refused instead of wrapping around.
#include <gtest/gtest.h>

#include "base/sysutil.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kMB = size_t{1} << 20;

struct BlockCase {
    const char *name;
    size_t bytes;
    bool aligned;   // starts on a 2 MB boundary
};

TEST(ZeroedBlock, EverySizeIsZeroedAndWritableToItsEnd)
{
    const BlockCase cases[] = {
        {"empty", 0, false},
        {"one byte", 1, false},
        {"one page", 4096, false},
        {"just under a huge page", 2 * kMB - 1, false},
        {"one huge page", 2 * kMB, true},
        {"just over a huge page", 2 * kMB + 1, true},
        {"a thinning map", 3 * kMB + 123457, true},
    };
    for (const BlockCase &c : cases) {
        auto *p = static_cast<unsigned char *>(Ard_alloc_zeroed(c.bytes));
        ASSERT_NE(p, nullptr) << c.name;
        if (c.aligned) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (2 * kMB), 0u) << c.name;
        }
        bool zero = true;
        for (size_t i = 0; i < c.bytes; i += 509)
            zero = zero && p[i] == 0;
        if (c.bytes > 0)
            zero = zero && p[c.bytes - 1] == 0;
        EXPECT_TRUE(zero) << c.name;
        if (c.bytes > 0) {
            std::memset(p, 0xA5, c.bytes);
            EXPECT_EQ(p[c.bytes - 1], 0xA5) << c.name;
        }
        Ard_free_zeroed(p, c.bytes);
    }
}

TEST(ZeroedBlock, ImpossibleSizesAreRefused)
{
    for (size_t bytes : {SIZE_MAX, SIZE_MAX - 1, SIZE_MAX / 2 + 1, SIZE_MAX - 2 * kMB + 2})
        EXPECT_EQ(Ard_alloc_zeroed(bytes), nullptr) << bytes;
    Ard_free_zeroed(nullptr, 3 * kMB);   // nothing to give back
}

}  // namespace
