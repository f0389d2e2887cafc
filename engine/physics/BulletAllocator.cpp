#include "engine/physics/BulletAllocator.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/BlockPool.h"

namespace engine {
namespace {

constexpr size_t kStockPerClass = size_t{256} << 10;
// What Bullet asks for a proxy and a tree node: its aligned allocation adds a pointer and
// the alignment's slack to each.
constexpr size_t kAlignedExtra = sizeof(void*) + 15;
constexpr size_t kProxyBytes = sizeof(btDbvtProxy) + kAlignedExtra;
constexpr size_t kNodeBytes = sizeof(btDbvtNode) + kAlignedExtra;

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
        // size class they never used, and a dozen of them may sit in one class at once; a slab
        // of a dozen blocks or more for every class up front lets them grow mid-ride without
        // the system heap. Blocks not handed out are address space, not memory.
        ThePool().Stock(kStockPerClass);
        btAlignedAllocSetCustom(BulletAlloc, BulletFree);
        return true;
    }();
    (void)installed;
}

void BulletAllocator::ReserveObjects(size_t objects) {
    // Joining the broadphase takes a proxy and up to two tree nodes: its leaf, and the branch
    // that joins the leaf to the tree.
    if (BlockPool::SameClass(kProxyBytes, kNodeBytes)) {
        ThePool().Reserve(kProxyBytes, 3 * objects);
        return;
    }
    ThePool().Reserve(kProxyBytes, objects);
    ThePool().Reserve(kNodeBytes, 2 * objects);
}

size_t BulletAllocator::BlocksInUse() {
    return ThePool().BlocksInUse();
}

size_t BulletAllocator::BlocksFree() {
    return ThePool().BlocksFree();
}

size_t BulletAllocator::Slabs() {
    return ThePool().Slabs();
}

// Before main: Bullet must never free through this allocator a block it took from another.
const bool installedAtStart = (BulletAllocator::Install(), true);

}  // namespace engine
