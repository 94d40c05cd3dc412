// System utilities: locale, login name, file size, zero-filled blocks,
// pointer-button tests and bounded string copies.
#include "base/sysutil.h"

#include <array>
#include <clocale>
#include <mutex>
#include <cstdlib>
#include <cstring>
#include <string>
#include <pwd.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

void INIT_LOCALES()
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}

const struct passwd *(*Ard_password_entry)(uid_t uid) = [](uid_t uid) -> const struct passwd * {
    return getpwuid(uid);
};

const char *GETLOGIN()
{
    const struct passwd *pw = Ard_password_entry(getuid());
    return pw ? pw->pw_name : nullptr;
}

int64_t FSTAT(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

namespace {

constexpr size_t kHugePage = size_t{1} << 21;

// Bytes of the mapping behind a large block: whole huge pages.
size_t huge_span(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// A zero-filled mapping of whole huge pages on a huge-page boundary, asking
// for huge pages; null when the system refuses. span: its bytes.
void *map_huge(size_t bytes, size_t *span)
{
    if (bytes > SIZE_MAX / 2)
        return nullptr;
    *span = huge_span(bytes);
    // One huge page more than needed, so that a boundary lies within; the
    // ends beyond the aligned span are given back.
    void *raw = mmap(nullptr, *span + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (first > start)
        munmap(raw, first - start);
    if (const size_t tail = start + *span + kHugePage - (first + *span))
        munmap(reinterpret_cast<void *>(first + *span), tail);
    void *block = reinterpret_cast<void *>(first);
#ifdef MADV_HUGEPAGE
    madvise(block, *span, MADV_HUGEPAGE);
#endif
    return block;
}

// The blocks of Ard_alloc_block that are mappings, with their spans. When
// every entry is taken a new block comes from calloc instead.
constexpr size_t kLargeBlock = size_t{1} << 20;
struct MappedBlock {
    void *block = nullptr;
    size_t span = 0;
};
std::mutex mapped_lock;
std::array<MappedBlock, 64> mapped;

}  // namespace

void *Ard_alloc_block(size_t bytes)
{
    if (bytes >= kLargeBlock) {
        std::lock_guard<std::mutex> hold(mapped_lock);
        for (MappedBlock &m : mapped)
            if (!m.block) {
                size_t span = 0;
                void *block = map_huge(bytes, &span);
                if (block)
                    m = MappedBlock{block, span};
                return block;
            }
    }
    if (bytes > SIZE_MAX / 2)
        return nullptr;
    return std::calloc(bytes ? bytes : 1, 1);
}

void Ard_free_block(void *block)
{
    if (!block)
        return;
    {
        std::lock_guard<std::mutex> hold(mapped_lock);
        for (MappedBlock &m : mapped)
            if (m.block == block) {
                munmap(block, m.span);
                m = MappedBlock{};
                return;
            }
    }
    std::free(block);
}

int ISRIGHTHANDBUTTON(unsigned int s)
{
    return s != 0 && (s == 1024 || (s != 256 && s != 512 && s != 768 && s > 500)) ? 1 : 0;
}

int ISLEFTHANDBUTTON(unsigned int s)
{
    return s != 0 && (s == 256 || (s != 512 && s != 1024 && s < 500)) ? 1 : 0;
}

int ISNOTLEFTNOTRIGHT(unsigned int s) { return s != 256 && s != 1024 ? 1 : 0; }

size_t Ard_strlcpy(char *dst, const char *src, size_t size)
{
    if (!src)
        src = "";
    size_t len = std::strlen(src);
    if (size == 0 || !dst)
        return len;
    size_t n = len < size - 1 ? len : size - 1;
    std::memmove(dst, src, n);
    dst[n] = 0;
    return len;
}

size_t Ard_strlcat(char *dst, const char *src, size_t size)
{
    size_t used = dst ? strnlen(dst, size) : 0;
    if (used == size)
        return size + std::strlen(src ? src : "");
    return used + Ard_strlcpy(dst + used, src, size - used);
}

char *Ard_strdup(const char *src)
{
    if (!src)
        return nullptr;
    size_t n = std::strlen(src) + 1;
    char *p = static_cast<char *>(std::malloc(n));
    if (p)
        std::memcpy(p, src, n);
    return p;
}

void Plot_flitLF(char *text, size_t size)
{
    if (size == 0 || !text)
        return;
    std::string s;
    for (const char *p = text; *p; ++p) {
        if (*p == '\n')
            s += "\\n";
        else
            s += *p;
    }
    size_t n = s.size() < size ? s.size() : size - 1;
    // Never cut an escape in half.
    if (n < s.size() && n > 0 && s[n - 1] == '\\' && s[n] == 'n')
        --n;
    std::memcpy(text, s.data(), n);
    text[n] = 0;
}

int Plot_clearerror(char *text)
{
    if (!text)
        return 0;
    const size_t n = std::strlen(text);
    if (n <= 5 || strcasecmp(text + n - 5, "ERROR") != 0)
        return 0;
    text[n - 5] = 0;
    return 1;
}
