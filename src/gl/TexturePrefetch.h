#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "gl/Texture.h"

// Decodes a level's texture files on a thread of its own while the main
// thread reads meshes and talks to GL: decoding and the mip levels are some
// 50 ms of the start-up, on a core that would otherwise wait. It keeps one
// file ahead of the main thread, no more, so the memory stays as it was.
class TexturePrefetch {
public:
    // paths in the order they will be taken; largestSide as the driver allows.
    TexturePrefetch(std::vector<std::string> paths, int largestSide);
    ~TexturePrefetch();
    TexturePrefetch(const TexturePrefetch&) = delete;
    TexturePrefetch& operator=(const TexturePrefetch&) = delete;

    // path's file decoded, waiting for it if need be. False when path is not
    // the next in the order (the prefetch then stops) or its file could not
    // be decoded: the caller reads it itself, and reports what it finds.
    bool take(const std::string& path, DecodedTexture& out);

private:
    void decodeInOrder();

    const std::vector<std::string> paths;
    const int largestSide;
    std::mutex mutex;
    std::condition_variable changed;
    size_t next = 0;           // the index take expects
    bool handedOver = false;   // paths[next] is decoded into waiting
    bool decodedWell = false;
    DecodedTexture waiting;
    bool stopped = false;
    std::thread decoder;
};
