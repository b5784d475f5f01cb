#pragma once
// Heap bytes in use and their peak, counted by the global allocation functions that
// bench/heap_counter.cpp replaces: a benchmark that reports heap peaks adds that file to its
// sources.
#include <cstddef>

namespace bench {

// Starts a new peak at the bytes in use now, and returns them.
std::size_t StartHeapPeak();

// The most heap bytes in use at once since the last StartHeapPeak.
std::size_t HeapPeak();

}  // namespace bench
