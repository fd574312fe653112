#pragma once
#include <map>
#include <memory>
#include <string>

class Texture;

// One uploaded texture per file, shared by every object that names it: the
// seven texts all draw the 1024 x 1024 font, the four HUD pieces one sheet.
// Holds the textures weakly, so the last object using one frees it.
class TextureCache {
public:
    // The texture of path, read and uploaded on first use. Each object that
    // takes it gets the load line on the console, as if read for it alone.
    // Throws what reading the file throws; nothing is kept then.
    std::shared_ptr<Texture> get(const std::string& path);

private:
    std::map<std::string, std::weak_ptr<Texture>> loaded;
};
