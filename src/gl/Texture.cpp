#include "gl/Texture.h"

// Placeholder until the GL layer lands.
Texture::Texture(const std::string& path) : name(path) {}
Texture::~Texture() = default;
void Texture::upload() {}
void Texture::bind() {}
void Texture::unbind() {}
