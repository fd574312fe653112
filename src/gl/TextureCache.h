#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "gl/TexturePrefetch.h"

// One uploaded texture per file, shared by every object that names it: the
// seven texts all draw the 1024 x 1024 font, the four HUD pieces one sheet.
// Holds the textures weakly, so the last object using one frees it.
class TextureCache {
public:
    // The texture of path, read and uploaded on first use. Each object that
    // takes it gets the load line on the console, as if read for it alone.
    // Throws what reading the file throws; nothing is kept then.
    std::shared_ptr<Texture> get(const std::string& path);

    // The files get will be asked for first, in that order, start decoding on
    // another thread; see TexturePrefetch. Ends any prefetch before it.
    void prefetch(std::vector<std::string> paths);
    void endPrefetch() { ahead.reset(); }

private:
    std::map<std::string, std::weak_ptr<Texture>> loaded;
    std::unique_ptr<TexturePrefetch> ahead;
};
