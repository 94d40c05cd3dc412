// Zero-filled blocks: every size comes back zeroed and writable to its last
// byte, large ones on a huge-page boundary, and a size no system can give
// is refused instead of wrapping around; one function frees them, and any
// block malloc made.
#include <gtest/gtest.h>

#include "base/sysutil.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kMB = size_t{1} << 20;

struct BlockCase {
    const char *name;
    size_t bytes;
    bool aligned;   // starts on a 2 MB boundary
};

// A new block of case c: on a 2 MB boundary when the case says so, zero
// throughout and writable to its last byte.
void expect_fresh_block(unsigned char *p, const BlockCase &c)
{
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
}

TEST(ZeroedBlock, EverySizeIsZeroedWritableAndFreedByTheOneRelease)
{
    const BlockCase cases[] = {
        {"empty", 0, false},
        {"one byte", 1, false},
        {"one page", 4096, false},
        {"just under the large size", kMB - 1, false},
        {"the large size", kMB, true},
        {"a picture's levels", 1150000, true},
        {"just under a huge page", 2 * kMB - 1, true},
        {"one huge page", 2 * kMB, true},
        {"just over a huge page", 2 * kMB + 1, true},
        {"a resampled grid", 2 * kMB + 300000, true},
        {"a thinning map", 3 * kMB + 123457, true},
    };
    for (const BlockCase &c : cases) {
        auto *p = static_cast<unsigned char *>(Ard_alloc_block(c.bytes));
        ASSERT_NE(p, nullptr) << c.name;
        expect_fresh_block(p, c);
        Ard_free_block(p);
    }
}

TEST(ZeroedBlock, TheReleaseFreesWhatMallocMadeToo)
{
    // A wrong release is reported by the address checker of the test
    // build, or crashes the allocator of a plain one.
    Ard_free_block(std::malloc(100));
    Ard_free_block(std::calloc(3 * kMB, 1));
    void *grown = std::realloc(std::malloc(10), 2 * kMB);
    ASSERT_NE(grown, nullptr);
    Ard_free_block(grown);
    Ard_free_block(nullptr);
}

TEST(ZeroedBlock, ManyLargeBlocksLiveAtOnce)
{
    // More large blocks than the allocator follows on huge pages: each is
    // still whole, distinct and freed by the same call, in any order.
    std::vector<unsigned char *> blocks;
    for (int i = 0; i < 150; ++i) {
        auto *p = static_cast<unsigned char *>(Ard_alloc_block(kMB + 4096 * i));
        ASSERT_NE(p, nullptr) << i;
        p[0] = static_cast<unsigned char>(i);
        p[kMB + 4096 * i - 1] = static_cast<unsigned char>(i);
        blocks.push_back(p);
    }
    for (int i = 0; i < 150; ++i) {
        EXPECT_EQ(blocks[i][0], static_cast<unsigned char>(i)) << i;
        EXPECT_EQ(blocks[i][kMB + 4096 * i - 1], static_cast<unsigned char>(i)) << i;
    }
    for (int i = 0; i < 150; i += 2)
        Ard_free_block(blocks[i]);
    for (int i = 149; i > 0; i -= 2)
        Ard_free_block(blocks[i]);
    // Freed entries are taken again.
    void *again = Ard_alloc_block(3 * kMB);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(again) % (2 * kMB), 0u);
    Ard_free_block(again);
}

TEST(ZeroedBlock, ImpossibleSizesAreRefused)
{
    for (size_t bytes : {SIZE_MAX, SIZE_MAX - 1, SIZE_MAX / 2 + 1, SIZE_MAX - 2 * kMB + 2})
        EXPECT_EQ(Ard_alloc_block(bytes), nullptr) << bytes;
    Ard_free_block(nullptr);   // nothing to give back
}

}  // namespace
