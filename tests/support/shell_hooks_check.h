// Which hooks of the installed record (base/hooks.h) still hold their
// do-nothing default. The record is a row of function pointers, compared
// word by word with a default-made record, so a hook added to the record
// is checked without any change here.
#pragma once

#include "base/hooks.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace ardeno_test {

using AnyHook = void (*)();
static_assert(std::is_standard_layout_v<ShellHooks>);
static_assert(sizeof(ShellHooks) % sizeof(AnyHook) == 0, "the hook record holds only function pointers");

// Positions (0 = first member) of the hooks equal to their default.
inline std::vector<int> hooks_left_default()
{
    constexpr std::size_t n = sizeof(ShellHooks) / sizeof(AnyHook);
    const ShellHooks defaults{};
    std::uintptr_t installed[n], blank[n];
    std::memcpy(installed, &shell_hooks, sizeof installed);
    std::memcpy(blank, &defaults, sizeof blank);
    std::vector<int> left;
    for (std::size_t i = 0; i < n; ++i)
        if (installed[i] == blank[i])
            left.push_back(static_cast<int>(i));
    return left;
}

}  // namespace ardeno_test
