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
// The shadow map's 192 MiB is the first large block the world takes from the
// start of the reserve; touching no more than it keeps the peak memory as it is.
constexpr std::size_t warmBytes = std::size_t(192) << 20;
constexpr std::size_t pageBytes = 4096;

void touch(volatile unsigned char* memory, std::size_t bytes)
{
    for (std::size_t offset = 0; offset < bytes; offset += pageBytes)
        memory[offset] = 0;
}

}  // namespace

HeapWarmUp::HeapWarmUp(bool warmUp)
{
#if defined(__SANITIZE_ADDRESS__)
    return;  // the sanitizer's allocator ignores these settings and would poison the whole block
#endif
    if (!warmUp)
        return;
    // Large blocks from the heap, not from separate mappings the advice below
    // would not reach, and the heap is not trimmed back after a free.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // The start-up's helper threads allocate from this heap too, not from arenas of
    // their own that would keep what they freed beside it.
    mallopt(M_ARENA_MAX, 1);

    // Grow the heap once and ask for huge pages on the part the toucher writes,
    // and only there: with the whole reserve advised, the small blocks beyond
    // it each brought in a 2 MB page, and the peak memory was 5 MB above a
    // start without the warm-up (now it is 1 - 7 MB below). The block
    // stays ours until release(), so the toucher writes to no memory the
    // allocator owns.
    block = std::malloc(heapReserve);
    if (block == nullptr)
        return;
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(block) + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + warmBytes) & ~(hugePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);  // only advice: failure is harmless
    try {
        toucher = std::thread(touch, static_cast<unsigned char*>(block), warmBytes);
    } catch (...) {
        // No thread: the pages are touched where they are first used, as before.
    }
}

HeapWarmUp::~HeapWarmUp()
{
    release();
}

void HeapWarmUp::release()
{
    if (toucher.joinable())
        toucher.join();
    std::free(block);
    block = nullptr;
}
