#include "gl/TexturePrefetch.h"
#include <system_error>

TexturePrefetch::TexturePrefetch(std::vector<std::string> paths_, int largestSide_)
    : paths(std::move(paths_)), largestSide(largestSide_)
{
    try {
        decoder = std::thread([this] { decodeInOrder(); });
    } catch (const std::system_error&) {
        stopped = true;  // no thread to spare: every file is read where it is needed
    }
}

TexturePrefetch::~TexturePrefetch()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopped = true;
    }
    changed.notify_all();
    if (decoder.joinable())
        decoder.join();
}

void TexturePrefetch::decodeInOrder()
{
    for (const std::string& path : paths) {
        DecodedTexture decoded;
        const bool well = decodeTextureFile(path, largestSide, decoded);
        std::unique_lock<std::mutex> lock(mutex);
        if (stopped)
            return;
        waiting = std::move(decoded);
        decodedWell = well;
        handedOver = true;
        changed.notify_all();
        changed.wait(lock, [this] { return stopped || !handedOver; });
        if (stopped)
            return;
    }
}

bool TexturePrefetch::take(const std::string& path, DecodedTexture& out)
{
    std::unique_lock<std::mutex> lock(mutex);
    if (stopped || next >= paths.size() || paths[next] != path) {
        stopped = true;
        changed.notify_all();
        return false;
    }
    changed.wait(lock, [this] { return handedOver; });
    ++next;
    handedOver = false;
    out = std::move(waiting);
    changed.notify_all();
    return decodedWell;
}
