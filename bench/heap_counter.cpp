#include "bench/heap_counter.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_heapInUse{0};
std::atomic<std::size_t> g_heapPeak{0};

}  // namespace

namespace bench {

std::size_t StartHeapPeak() {
    const std::size_t inUse = g_heapInUse.load();
    g_heapPeak = inUse;
    return inUse;
}

std::size_t HeapPeak() { return g_heapPeak.load(); }

}  // namespace bench

// Each block carries its size in front so that the counters see frees as well.
void* operator new(std::size_t size) {
    void* block = std::malloc(size + alignof(std::max_align_t));
    if (block == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    const std::size_t inUse = g_heapInUse.fetch_add(size) + size;
    std::size_t peak = g_heapPeak.load();
    while (inUse > peak && !g_heapPeak.compare_exchange_weak(peak, inUse)) {
    }
    return static_cast<char*>(block) + alignof(std::max_align_t);
}

void operator delete(void* pointer) noexcept {
    if (pointer == nullptr) return;
    // Through an integer, so that the compiler does not take the block for the one new returned.
    void* block =
        reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(pointer) - alignof(std::max_align_t));
    g_heapInUse.fetch_sub(*static_cast<std::size_t*>(block));
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }
