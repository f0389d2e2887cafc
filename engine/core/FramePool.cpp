#include "engine/core/FramePool.h"

#include "engine/core/BlockPool.h"

namespace engine {
namespace {

constexpr size_t kStockPerClass = size_t{64} << 10;

BlockPool& ThePool() {
    // never destroyed: frames of routines still held by static objects are freed at exit
    static BlockPool& pool = []() -> BlockPool& {
        // routines started together at a busy moment (a scrape's blink and push, a sound's
        // wait) take their first blocks of a size without reaching the system heap
        auto* made = new BlockPool;
        made->Stock(kStockPerClass);
        return *made;
    }();
    return pool;
}

}  // namespace

void* FramePool::Allocate(size_t size) {
    void* block = ThePool().Allocate(size);
    if (!block) throw std::bad_alloc();
    return block;
}

void FramePool::Free(void* block) noexcept {
    ThePool().Free(block);
}

const BlockPool& FramePool::Pool() {
    return ThePool();
}

}  // namespace engine
