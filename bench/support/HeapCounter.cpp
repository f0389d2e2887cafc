#include "bench/support/HeapCounter.h"

#include <atomic>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define LANESPLIT_COUNT_HEAP 0
#else
#define LANESPLIT_COUNT_HEAP 1
#endif

namespace {
std::atomic<uint64_t> allocations{0};
}

namespace bench {

uint64_t HeapCounter::Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

bool HeapCounter::Counting() {
    return LANESPLIT_COUNT_HEAP != 0;
}

}  // namespace bench

#if LANESPLIT_COUNT_HEAP
// Every heap allocation of the process ends in malloc (operator new and Bullet's aligned
// allocator both do), so interposing malloc over glibc's own counts them all.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* malloc(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}
#endif
