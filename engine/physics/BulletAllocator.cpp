#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/BlockPool.h"

namespace engine {
namespace {

constexpr size_t kStockPerClass = size_t{64} << 10;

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
        // Bullet's solver and island arrays double as the traffic thickens, each time into a
        // size class they never used; a slab for every class up front lets them grow mid-ride
        // without the system heap. Blocks not handed out are address space, not memory.
        ThePool().Stock(kStockPerClass);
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
