#pragma once
// A heap that keeps what it is given back. Freed blocks wait on lists by size (powers of two from
// 32 bytes to 64 KiB) and are handed out again, so something made and dropped again and again
// (a routine's coroutine frame, a pooled car's Bullet proxy) reaches the system heap only until
// the game has seen its busiest moment. Larger blocks go to the system heap directly. Blocks are
// never given back to the system while the pool lives. Thread-safe.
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
    /// Gives the waiting blocks back to the system; every block must have been freed by then.
    ~BlockPool();

    /// A block of at least `size` bytes, aligned as malloc's; nullptr when the system has none.
    void* Allocate(size_t size);
    /// Takes back a block from this pool's Allocate; nullptr does nothing.
    void Free(void* block);

    /// Blocks handed out and not yet freed, and blocks waiting on the free lists.
    size_t BlocksInUse() const;
    size_t BlocksFree() const;

  private:
    static constexpr int kClasses = 12;
    struct FreeBlock {
        FreeBlock* next;
    };
    mutable std::mutex lock;
    std::array<FreeBlock*, kClasses> free{};
    size_t inUse = 0;
    size_t waiting = 0;

    static unsigned ClassOf(size_t size);
};

}  // namespace engine
