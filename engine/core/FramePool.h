#pragma once
// The heap of routines and tasks. Every start of a routine or task makes a coroutine frame, and
// a routine a runner besides; a game starts short ones (a stunt, a chain of tweens, a wait for a
// sound) many times a minute, and tweens as often. Their blocks come from a BlockPool kept for
// the life of the process, so a steady game makes them without reaching the system heap.
// Thread-safe; a block may be freed on another thread than the one that took it.

#include <cstddef>
#include <new>

namespace engine {

class BlockPool;

class FramePool {
  public:
    /// A block of at least `size` bytes; throws std::bad_alloc when the system has none, as
    /// operator new does (a coroutine frame cannot be made otherwise).
    static void* Allocate(size_t size);
    static void Free(void* block) noexcept;
    /// The pool itself, for its counts.
    static const BlockPool& Pool();

    /// A standard allocator over the pool, for shared state made with std::allocate_shared.
    template <typename T>
    struct Allocator {
        using value_type = T;
        Allocator() = default;
        template <typename U>
        Allocator(const Allocator<U>&) noexcept {}
        T* allocate(size_t n) { return static_cast<T*>(FramePool::Allocate(n * sizeof(T))); }
        void deallocate(T* p, size_t) noexcept { FramePool::Free(p); }
        template <typename U>
        bool operator==(const Allocator<U>&) const noexcept {
            return true;
        }
    };
};

}  // namespace engine
