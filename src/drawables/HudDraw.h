#pragma once
#include "drawables/GraficObject.h"

// The uniforms every screen-space piece (gauge or text) sends to the "hud" program.
void setHudUniforms(const GraficObject& piece, GLuint program);
