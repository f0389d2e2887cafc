#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/BlockPool.h"

namespace engine {
namespace {

BlockPool& ThePool() {
    static BlockPool& pool = *new BlockPool;  // never destroyed: Bullet frees into it until exit
    return pool;
}

void* BulletAlloc(size_t size) {
    return BulletAllocator::Allocate(size);
}

void BulletFree(void* block) {
    BulletAllocator::Free(block);
}

}  // namespace

void* BulletAllocator::Allocate(size_t size) {
    return ThePool().Allocate(size);
}

void BulletAllocator::Free(void* block) {
    ThePool().Free(block);
}

void BulletAllocator::Install() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(BulletAlloc, BulletFree);
        return true;
    }();
    (void)installed;
}

size_t BulletAllocator::BlocksInUse() {
    return ThePool().BlocksInUse();
}

size_t BulletAllocator::BlocksFree() {
    return ThePool().BlocksFree();
}

// Before main: Bullet must never free through this allocator a block it took from another.
const bool installedAtStart = (BulletAllocator::Install(), true);

}  // namespace engine
