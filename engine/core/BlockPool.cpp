#include "engine/core/BlockPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

constexpr int kSmallestShift = 5;  // 32 bytes
constexpr unsigned kUnpooled = 0xffffffffu;
// Every block starts with its class, and a slab with its link; 16 bytes keep what follows
// aligned as malloc's own blocks.
constexpr size_t kHeader = 16;
// A class's first slab holds at least this much, so small blocks do not take one slab each.
constexpr size_t kFirstSlabBytes = 4096;
// A stocked class holds at least this many, as several arrays may grow into it at once.
constexpr size_t kLeastStocked = 4;
// Past this a class grows by this much at a time rather than doubling.
constexpr size_t kLargestSlabBytes = size_t{1} << 20;

}  // namespace

BlockPool::~BlockPool() {
    while (slabs) {
        Slab* next = slabs->next;
        std::free(slabs);
        slabs = next;
    }
}

unsigned BlockPool::ClassOf(size_t size) {
    for (unsigned c = 0; c < kClasses; ++c)
        if (size <= (size_t{1} << (kSmallestShift + c))) return c;
    return kUnpooled;
}

size_t BlockPool::Stride(unsigned c) {
    return kHeader + (size_t{1} << (kSmallestShift + c));
}

bool BlockPool::AddSlab(unsigned c, size_t blocks) {
    SizeClass& k = classes[c];
    // what the old slab has left uncut goes to the free list, so that nothing is lost
    for (; k.uncut + Stride(c) <= k.end; k.uncut += Stride(c)) {
        auto* left = reinterpret_cast<FreeBlock*>(k.uncut);
        left->next = k.free;
        k.free = left;
        ++k.waiting;
    }
    auto* slab = static_cast<unsigned char*>(std::malloc(kHeader + blocks * Stride(c)));
    if (!slab) return false;
    reinterpret_cast<Slab*>(slab)->next = slabs;
    slabs = reinterpret_cast<Slab*>(slab);
    ++slabCount;
    k.uncut = slab + kHeader;
    k.end = k.uncut + blocks * Stride(c);
    k.made += blocks;
    return true;
}

unsigned char* BlockPool::Take(unsigned c) {
    SizeClass& k = classes[c];
    if (k.free) {
        FreeBlock* block = k.free;
        k.free = block->next;
        --k.waiting;
        return reinterpret_cast<unsigned char*>(block);
    }
    if (k.uncut + Stride(c) > k.end) {
        const size_t first = std::max<size_t>(1, kFirstSlabBytes / Stride(c));
        const size_t most = std::max<size_t>(1, kLargestSlabBytes / Stride(c));
        if (!AddSlab(c, std::clamp(k.made, first, most))) return nullptr;
    }
    unsigned char* block = k.uncut;
    k.uncut += Stride(c);
    return block;
}

void* BlockPool::Allocate(size_t size) {
    const unsigned c = ClassOf(size);
    unsigned char* raw = nullptr;
    if (c == kUnpooled) {
        raw = static_cast<unsigned char*>(std::malloc(kHeader + size));
        if (!raw) return nullptr;
    }
    std::lock_guard<std::mutex> hold(lock);
    if (!raw) raw = Take(c);
    if (!raw) return nullptr;
    *reinterpret_cast<uint32_t*>(raw) = c;
    ++inUse;
    return raw + kHeader;
}

void BlockPool::Free(void* block) {
    if (!block) return;
    unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
    const unsigned c = *reinterpret_cast<uint32_t*>(raw);
    if (c == kUnpooled) std::free(raw);
    std::lock_guard<std::mutex> hold(lock);
    --inUse;
    if (c == kUnpooled) return;
    auto* freed = reinterpret_cast<FreeBlock*>(raw);
    freed->next = classes[c].free;
    classes[c].free = freed;
    ++classes[c].waiting;
}

void BlockPool::Stock(size_t bytes) {
    std::lock_guard<std::mutex> hold(lock);
    for (unsigned c = 0; c < kClasses; ++c) {
        SizeClass& k = classes[c];
        if (k.made == 0 && AddSlab(c, std::max(kLeastStocked, bytes / Stride(c))))
            k.stocked = k.made;
    }
}

void BlockPool::Reserve(size_t size, size_t blocks) {
    const unsigned c = ClassOf(size);
    if (c == kUnpooled) return;
    std::lock_guard<std::mutex> hold(lock);
    SizeClass& k = classes[c];
    const size_t wanted = k.stocked + blocks;
    if (k.made < wanted) AddSlab(c, std::max(wanted - k.made, k.made));
}

size_t BlockPool::BlocksInUse() const {
    std::lock_guard<std::mutex> hold(lock);
    return inUse;
}

size_t BlockPool::BlocksFree() const {
    std::lock_guard<std::mutex> hold(lock);
    size_t waiting = 0;
    for (const SizeClass& k : classes) waiting += k.waiting;
    return waiting;
}

size_t BlockPool::Slabs() const {
    std::lock_guard<std::mutex> hold(lock);
    return slabCount;
}

}  // namespace engine
