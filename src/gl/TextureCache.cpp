/*
 * Looks for a living texture first, then asks the prefetch, and reads the file itself when neither
 * has it. A new texture is uploaded before it is remembered.
 */
#include "gl/TextureCache.h"
#include <iostream>
#include "gl/Texture.h"

std::shared_ptr<Texture> TextureCache::get(const std::string& path)
{
    if (std::shared_ptr<Texture> shared = loaded[path].lock()) {
        std::cout << "Textur '" << shared->name << "' geladen" << std::endl;
        return shared;
    }
    DecodedTexture decoded;
    auto texture = ahead && ahead->take(path, decoded) ? std::make_shared<Texture>(path, std::move(decoded))
                                                       : std::make_shared<Texture>(path);
    texture->upload();
    loaded[path] = texture;
    return texture;
}

void TextureCache::prefetch(std::vector<std::string> paths)
{
    // Ends and joins the old decoder before the new one starts.
    ahead.reset();
    ahead = std::make_unique<TexturePrefetch>(std::move(paths), largestTextureSideHere());
}
