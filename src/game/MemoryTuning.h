#pragma once
#include <cstddef>
#include <thread>

// Start-up spends most of its time in page faults: the driver zero-fills the
// 8192 x 6144 shadow map (200 MB) and every texture passes through fresh
// buffers, and the kernel zeroes each fresh page on its first touch first.
// Made once before anything large is allocated, this keeps the heap in one
// region backed by huge pages where the kernel offers them (2 MB per fault
// instead of 4 kB), keeps freed memory for reuse instead of returning it, and
// touches the part the shadow map will take on a second core while the first
// one opens the window. release() (or the destructor) waits for that and hands
// the memory to the allocator; call it before the world is built. Made with
// warmUp false it leaves the allocator as it is.
// The game always warms up; the benchmark switches it off to show what it
// still gains (scripts/bench.sh: start-up and peak memory with and without).

class HeapWarmUp {
public:
    explicit HeapWarmUp(bool warmUp);
    ~HeapWarmUp();
    HeapWarmUp(const HeapWarmUp&) = delete;
    HeapWarmUp& operator=(const HeapWarmUp&) = delete;

    void release();

private:
    void* block = nullptr;
    std::thread toucher;
};
