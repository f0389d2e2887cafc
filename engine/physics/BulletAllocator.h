#pragma once
// Bullet's heap, recycled. Bullet allocates a broadphase proxy and a tree node each time an
// object joins the world and frees them when it leaves; a pooled car that is switched on and off
// would reach the system heap every time. Installed once for the process before any Bullet
// object exists, this allocator hands Bullet's blocks to a BlockPool of its own, so a steady
// game allocates nothing once it has seen its largest moment. Thread-safe.

#include <cstddef>

namespace engine {

class BulletAllocator {
  public:
    /// Routes Bullet's allocations here; the first call counts, later ones do nothing.
    static void Install();
    /// Room for `objects` collision objects in the broadphase at once, made now: a pooled car
    /// switched on for the first time mid-ride then joins without the system heap. Call as
    /// objects register; a count already covered does nothing.
    static void ReserveObjects(size_t objects);
    /// Blocks handed out and not yet freed, and blocks waiting on the free lists.
    static size_t BlocksInUse();
    static size_t BlocksFree();
    /// Slabs the pool has taken from the system so far.
    static size_t Slabs();

    /// The allocator's own entry points (what Bullet calls once installed).
    static void* Allocate(size_t size);
    static void Free(void* block);
};

}  // namespace engine
