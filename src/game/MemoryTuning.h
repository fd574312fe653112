#pragma once

// Start-up spends most of its time in page faults: the driver zero-fills the
// 8192 x 6144 shadow map (200 MB) and every texture passes through fresh
// buffers. Call once before anything large is allocated: it keeps the heap in
// one region backed by huge pages where the kernel offers them (2 MB per fault
// instead of 4 kB), and keeps freed memory for reuse instead of returning it.
void prepareHeapForLargeBuffers();
