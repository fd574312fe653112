/*
 * Defines the destructor where the types its unique_ptr members own are complete.
 */
#include "render/RenderScene.h"
#include "drawables/GraficObject.h"
#include "gl/MotionBlurTarget.h"
#include "gl/ShaderProgram.h"
#include "gl/ShadowMapTarget.h"

RenderScene::~RenderScene() = default;
