#pragma once
// Everything World owns, complete, so that a test may derive from World.
#include "BulletVehicle/BulletVehicle.h"
#include "drawables/GraficObject.h"
#include "drawables/Skybox.h"
#include "drawables/Text.h"
#include "game/World.h"
#include "gl/MotionBlurTarget.h"
#include "gl/ShaderProgram.h"
#include "gl/ShadowMapTarget.h"
