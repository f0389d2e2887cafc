#include "engine/core/BlockPool.h"

#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

constexpr int kSmallestShift = 5;  // 32 bytes
constexpr unsigned kUnpooled = 0xffffffffu;
// Every block starts with its class; 16 bytes keep what follows aligned as malloc's own blocks.
constexpr size_t kHeader = 16;

}  // namespace

BlockPool::~BlockPool() {
    for (FreeBlock*& head : free)
        while (head) {
            FreeBlock* next = head->next;
            std::free(head);
            head = next;
        }
}

unsigned BlockPool::ClassOf(size_t size) {
    for (unsigned c = 0; c < kClasses; ++c)
        if (size <= (size_t{1} << (kSmallestShift + c))) return c;
    return kUnpooled;
}

void* BlockPool::Allocate(size_t size) {
    const unsigned c = ClassOf(size);
    unsigned char* raw = nullptr;
    {
        std::lock_guard<std::mutex> hold(lock);
        if (c != kUnpooled && free[c]) {
            FreeBlock* block = free[c];
            free[c] = block->next;
            --waiting;
            raw = reinterpret_cast<unsigned char*>(block);
        }
    }
    if (!raw) {
        const size_t bytes = c == kUnpooled ? size : size_t{1} << (kSmallestShift + c);
        raw = static_cast<unsigned char*>(std::malloc(kHeader + bytes));
        if (!raw) return nullptr;
    }
    *reinterpret_cast<uint32_t*>(raw) = c;
    std::lock_guard<std::mutex> hold(lock);
    ++inUse;
    return raw + kHeader;
}

void BlockPool::Free(void* block) {
    if (!block) return;
    unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
    const unsigned c = *reinterpret_cast<uint32_t*>(raw);
    std::lock_guard<std::mutex> hold(lock);
    --inUse;
    if (c == kUnpooled) {
        std::free(raw);
        return;
    }
    auto* freed = reinterpret_cast<FreeBlock*>(raw);
    freed->next = free[c];
    free[c] = freed;
    ++waiting;
}

size_t BlockPool::BlocksInUse() const {
    std::lock_guard<std::mutex> hold(lock);
    return inUse;
}

size_t BlockPool::BlocksFree() const {
    std::lock_guard<std::mutex> hold(lock);
    return waiting;
}

}  // namespace engine
