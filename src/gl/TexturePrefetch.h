#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "gl/Texture.h"

// Decodes a level's texture files on a thread of its own while the main
// thread reads meshes and talks to GL: decoding and the mip levels are some
// 50 ms of the start-up, on a core that would otherwise wait. It runs ahead of
// the main thread by at most aheadBytes of decoded pixels (and always by one
// file), so that the heap does not grow for it.
class TexturePrefetch {
public:
    static constexpr std::size_t defaultAheadBytes = std::size_t(16) << 20;

    // paths in the order they will be taken; largestSide as the driver allows.
    TexturePrefetch(std::vector<std::string> paths, int largestSide, std::size_t aheadBytes = defaultAheadBytes);
    ~TexturePrefetch();
    TexturePrefetch(const TexturePrefetch&) = delete;
    TexturePrefetch& operator=(const TexturePrefetch&) = delete;

    // path's file decoded, waiting for it if need be. False when path is not
    // the next in the order (the prefetch then stops) or its file could not
    // be decoded: the caller reads it itself, and reports what it finds.
    bool take(const std::string& path, DecodedTexture& out);

private:
    void decodeInOrder();

    struct Decoded {
        bool well;
        DecodedTexture texture;
        std::size_t bytes;
    };

    const std::vector<std::string> paths;
    const int largestSide;
    const std::size_t aheadBytes;
    std::mutex mutex;
    std::condition_variable changed;
    size_t next = 0;             // the index take expects
    std::deque<Decoded> ready;   // paths[next] on, decoded
    std::size_t readyBytes = 0;
    bool stopped = false;
    std::thread decoder;
};
