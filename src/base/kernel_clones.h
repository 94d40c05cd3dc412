// Loops of straight arithmetic built twice on x86-64: for AVX2 (four
// doubles, eight floats a step) and for the baseline, one of them chosen
// when the program loads. Both do the same operations in the same order,
// so give the same bits (the build allows no fused multiply-add). Mark a
// function that holds such a loop; it is never inlined.
#pragma once

#ifndef ARD_KERNEL_CLONES
#if defined(__x86_64__) && defined(__clang__)
// Clang never inlines a multiversioned function, and refuses noinline on it.
#define ARD_KERNEL_CLONES __attribute__((target_clones("avx2", "default")))
#elif defined(__x86_64__) && defined(__GNUC__)
#define ARD_KERNEL_CLONES __attribute__((target_clones("avx2", "default"), noinline))
#else
#define ARD_KERNEL_CLONES
#endif
#endif
