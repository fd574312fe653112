#include "game/World.h"
#include "BulletVehicle/BulletVehicle.h"
#include "drawables/GraficObject.h"
#include "drawables/Text.h"
#include "gl/MotionBlurTarget.h"
#include "gl/ShaderProgram.h"
#include "gl/ShadowMapTarget.h"

// Placeholder until world construction lands.
World::World(std::string, float aspect_) : aspect(aspect_) {}
World::~World() = default;

Text& World::text(int k) const
{
    return static_cast<Text&>(*drawables[drawableCount - textCount + k]);
}
