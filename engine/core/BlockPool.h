#pragma once
// A heap that keeps what it is given back. Freed blocks wait on lists by size (powers of two from
// 32 bytes to 64 KiB) and are handed out again, so something made and dropped again and again
// (a routine's coroutine frame, a pooled car's Bullet proxy) does not reach the system heap once
// the game has seen its busiest moment. A size class with nothing waiting cuts a new block from a
// slab taken from the system, and each new slab of a class holds as many blocks as the class has
// made so far: a game that grows slowly towards its busiest moment reaches the system heap a few
// times, not once per new block. A slab's untouched blocks cost address space, not memory.
// Larger blocks go to the system heap directly. Nothing is given back to the system while the
// pool lives. Thread-safe.
//
//   static BlockPool& Frames() { static BlockPool pool; return pool; }
//   void* p = Frames().Allocate(n);
//   Frames().Free(p);

#include <array>
#include <cstddef>
#include <mutex>

namespace engine {

class BlockPool {
  public:
    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    /// Gives the slabs back to the system; every block must have been freed by then.
    ~BlockPool();

    /// A block of at least `size` bytes, aligned as malloc's; nullptr when the system has none.
    void* Allocate(size_t size);
    /// Takes back a block from this pool's Allocate; nullptr does nothing.
    void Free(void* block);
    /// Gives every size class that has no slab yet one of about `bytes` (at least a few blocks),
    /// for a user whose arrays grow into a larger class at a moment that must not allocate.
    void Stock(size_t bytes);
    /// Room for `blocks` blocks of `size` bytes on top of the class's stock: the class makes
    /// what it lacks of them now, at least doubling, so that a user who knows how many it will
    /// hold at once (a block per object it has registered) takes them later without the system.
    /// Larger sizes than the pool keeps do nothing.
    void Reserve(size_t size, size_t blocks);
    /// Whether blocks of sizes `a` and `b` come from the same class (and so share a Reserve).
    static bool SameClass(size_t a, size_t b) { return ClassOf(a) == ClassOf(b); }

    /// Blocks handed out and not yet freed, and blocks waiting on the free lists.
    size_t BlocksInUse() const;
    size_t BlocksFree() const;
    /// Slabs taken from the system so far; a count that stays put means every block since came
    /// from the pool.
    size_t Slabs() const;

  private:
    static constexpr int kClasses = 12;
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Slab {
        Slab* next;
    };
    struct SizeClass {
        FreeBlock* free = nullptr;
        unsigned char* uncut = nullptr;  // the newest slab's blocks not yet handed out
        unsigned char* end = nullptr;
        size_t waiting = 0;
        size_t made = 0;     // blocks of all its slabs
        size_t stocked = 0;  // blocks its Stock slab brought
    };
    mutable std::mutex lock;
    std::array<SizeClass, kClasses> classes{};
    Slab* slabs = nullptr;
    size_t slabCount = 0;
    size_t inUse = 0;

    static unsigned ClassOf(size_t size);
    static size_t Stride(unsigned c);
    unsigned char* Take(unsigned c);
    bool AddSlab(unsigned c, size_t blocks);
};

}  // namespace engine
