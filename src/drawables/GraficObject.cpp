#include "drawables/GraficObject.h"
#include "gl/Texture.h"

// Placeholder until the drawables land.
GraficObject::~GraficObject() = default;
void GraficObject::finish(World&, ShaderProgram*) {}
int GraficObject::renderCulled() { return 0; }
