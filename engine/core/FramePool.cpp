#include "engine/core/FramePool.h"

#include "engine/core/BlockPool.h"

namespace engine {
namespace {

BlockPool& ThePool() {
    // never destroyed: frames of routines still held by static objects are freed at exit
    static BlockPool& pool = *new BlockPool;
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
