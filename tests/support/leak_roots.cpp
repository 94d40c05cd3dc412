// The globals at the end of a case, kept as roots of the leak checker.
#include "support/leak_roots.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

#include <link.h>
#include <string_view>
#include <sys/mman.h>
#endif

namespace ardeno_test {

#if defined(__SANITIZE_ADDRESS__)

namespace {

// A copy that does not look at the sanitizer's marks: the poisoned gaps
// between globals are copied with them.
__attribute__((no_sanitize_address, optimize("no-tree-loop-distribute-patterns"))) void copy_raw(
    char *to, const char *from, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        to[i] = from[i];
}

}  // namespace

void keep_reachable()
{
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *) {
            // The sanitizer's own data are no roots of the program's.
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("libasan") != std::string_view::npos || name.find("liblsan") != std::string_view::npos ||
                name.find("libubsan") != std::string_view::npos)
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr) &h = info->dlpi_phdr[i];
                if (h.p_type != PT_LOAD || !(h.p_flags & PF_W) || h.p_memsz == 0)
                    continue;
                const char *from = reinterpret_cast<const char *>(info->dlpi_addr + h.p_vaddr);
                void *copy = mmap(nullptr, h.p_memsz, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                if (copy == MAP_FAILED)
                    continue;
                copy_raw(static_cast<char *>(copy), from, h.p_memsz);
                __lsan_register_root_region(copy, h.p_memsz);
            }
            return 0;
        },
        nullptr);
}

#else

void keep_reachable() {}

#endif

}  // namespace ardeno_test
