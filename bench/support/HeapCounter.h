#pragma once
// Counts heap allocations, for the benchmarks and the bench modes that report allocations per
// frame. Linking this pair interposes malloc, calloc and realloc over the C library's own. Under
// AddressSanitizer the replacement compiles out (the sanitizer owns the allocator) and nothing is
// counted.
//
//   const uint64_t before = bench::HeapCounter::Allocations();
//   RunFrames();
//   report(bench::HeapCounter::Allocations() - before);

#include <cstdint>

namespace bench {

class HeapCounter {
  public:
    /// Allocations since the program started; always 0 when not Counting().
    static uint64_t Allocations();
    /// False in a sanitizer build, where the figure means nothing.
    static bool Counting();
};

}  // namespace bench
