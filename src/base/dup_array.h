// The one copy helper for the malloc'd arrays of the records (curve points,
// triangulations, free labels): the records free them with std::free.
#pragma once

#include <cstdlib>
#include <cstring>

// A malloc'd copy of the n elements at src (plain data: numbers, pointers
// that are not followed); null when src is null, n <= 0 or memory is short.
template <typename T>
T *dup_array(const T *src, long long n)
{
    if (!src || n <= 0)
        return nullptr;
    T *p = static_cast<T *>(std::malloc(static_cast<size_t>(n) * sizeof(T)));
    if (p)
        std::memcpy(p, src, static_cast<size_t>(n) * sizeof(T));
    return p;
}
