#include "game/MemoryTuning.h"
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>

namespace {

// Room for everything the game allocates (its peak is near 450 MB); pages that
// are never touched cost address space only.
constexpr std::size_t heapReserve = std::size_t(640) << 20;
constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;

}  // namespace

void prepareHeapForLargeBuffers()
{
#if defined(__SANITIZE_ADDRESS__)
    return;  // the sanitizer's allocator ignores these settings and would poison the whole block
#endif
    // Large blocks from the heap, not from separate mappings the advice below
    // would not reach, and the heap is not trimmed back after a free.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);

    // Grow the heap once, ask for huge pages on the new part, and hand it back
    // to the allocator. Nothing is touched here, so nothing becomes resident.
    void* block = std::malloc(heapReserve);
    if (block == nullptr)
        return;
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(block) + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + heapReserve) & ~(hugePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);  // only advice: failure is harmless
    std::free(block);
}
