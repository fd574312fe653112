#include "gl/TextureCache.h"
#include <iostream>
#include "gl/Texture.h"

std::shared_ptr<Texture> TextureCache::get(const std::string& path)
{
    if (std::shared_ptr<Texture> shared = loaded[path].lock()) {
        std::cout << "Textur '" << shared->name << "' geladen" << std::endl;
        return shared;
    }
    auto texture = std::make_shared<Texture>(path);
    texture->upload();
    loaded[path] = texture;
    return texture;
}
