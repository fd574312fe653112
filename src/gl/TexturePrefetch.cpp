/*
 * Runs a producer and a consumer over one ordered list of paths: the decoder thread appends
 * results to a queue and take removes them from its front. The mutex guards the queue, its byte
 * count and the stop flag, and one condition variable wakes either side. Once stopped is set, it
 * stays set.
 */
#include "gl/TexturePrefetch.h"
#include <system_error>

namespace {

std::size_t pixelBytes(const DecodedTexture& texture)
{
    std::size_t bytes = texture.image.pixels.size();
    for (const Image& level : texture.mipLevels)
        bytes += level.pixels.size();
    return bytes;
}

}  // namespace

TexturePrefetch::TexturePrefetch(std::vector<std::string> paths_, int largestSide_, std::size_t aheadBytes_)
    : paths(std::move(paths_)), largestSide(largestSide_), aheadBytes(aheadBytes_)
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
        Decoded decoded;
        decoded.well = decodeTextureFile(path, largestSide, decoded.texture);
        decoded.bytes = pixelBytes(decoded.texture);
        // Locked only after decoding, so take can fetch earlier files meanwhile.
        std::unique_lock<std::mutex> lock(mutex);
        if (stopped)
            return;
        readyBytes += decoded.bytes;
        ready.push_back(std::move(decoded));
        changed.notify_all();
        // With a 16 MB limit, two waiting files of 12 MB each pause the decoder until one is
        // taken.
        changed.wait(lock, [this] { return stopped || readyBytes < aheadBytes; });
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
    // This wait ends because a file that fails to decode is queued too.
    changed.wait(lock, [this] { return !ready.empty(); });
    ++next;
    Decoded& front = ready.front();
    const bool well = front.well;
    out = std::move(front.texture);
    readyBytes -= front.bytes;
    ready.pop_front();
    changed.notify_all();
    return well;
}
