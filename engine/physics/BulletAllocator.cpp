#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

constexpr int kSmallestShift = 5;  // 32 bytes
constexpr int kClasses = 12;       // up to 64 KiB
constexpr uint32_t kUnpooled = 0xffffffffu;
// Every block starts with its class; 16 bytes keep what follows aligned as malloc's own blocks.
constexpr size_t kHeader = 16;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex lock;
    std::array<FreeBlock*, kClasses> free{};
    size_t inUse = 0;
    size_t waiting = 0;
};

Pool& ThePool() {
    static Pool pool;  // never destroyed before Bullet's last free at exit
    return pool;
}

uint32_t ClassOf(size_t size) {
    for (uint32_t c = 0; c < kClasses; ++c)
        if (size <= (size_t{1} << (kSmallestShift + c))) return c;
    return kUnpooled;
}

void* BulletAlloc(size_t size) {
    return BulletAllocator::Allocate(size);
}

void BulletFree(void* block) {
    BulletAllocator::Free(block);
}

}  // namespace

void* BulletAllocator::Allocate(size_t size) {
    const uint32_t c = ClassOf(size);
    Pool& pool = ThePool();
    unsigned char* raw = nullptr;
    {
        std::lock_guard<std::mutex> hold(pool.lock);
        ++pool.inUse;
        if (c != kUnpooled && pool.free[c]) {
            FreeBlock* block = pool.free[c];
            pool.free[c] = block->next;
            --pool.waiting;
            raw = reinterpret_cast<unsigned char*>(block);
        }
    }
    if (!raw) {
        const size_t bytes = c == kUnpooled ? size : size_t{1} << (kSmallestShift + c);
        raw = static_cast<unsigned char*>(std::malloc(kHeader + bytes));
        if (!raw) return nullptr;
    }
    *reinterpret_cast<uint32_t*>(raw) = c;
    return raw + kHeader;
}

void BulletAllocator::Free(void* block) {
    if (!block) return;
    unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
    const uint32_t c = *reinterpret_cast<uint32_t*>(raw);
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock);
    --pool.inUse;
    if (c == kUnpooled) {
        std::free(raw);
        return;
    }
    auto* freed = reinterpret_cast<FreeBlock*>(raw);
    freed->next = pool.free[c];
    pool.free[c] = freed;
    ++pool.waiting;
}

void BulletAllocator::Install() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(BulletAlloc, BulletFree);
        return true;
    }();
    (void)installed;
}

size_t BulletAllocator::BlocksInUse() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock);
    return pool.inUse;
}

size_t BulletAllocator::BlocksFree() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock);
    return pool.waiting;
}

// Before main: Bullet must never free through this allocator a block it took from another.
const bool installedAtStart = (BulletAllocator::Install(), true);

}  // namespace engine
