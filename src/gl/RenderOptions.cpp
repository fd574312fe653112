/*
 * Holds the drawing switches as globals. The start values stand both in the initialisers and in
 * resetRenderOptions, so a changed default has to be changed in both places.
 */
#include "gl/RenderOptions.h"

bool textureQualityNearest = false;
int32_t mipmapMode = 2;
bool frustumCulling = true;
bool alphaTest = true;
bool wireframe = false;
bool physicsDebug = false;
bool boundingBoxes = false;
bool showObjectCount = false;
bool daylightCycle = false;
bool snailDeform = false;

void resetRenderOptions()
{
    textureQualityNearest = false;
    mipmapMode = 2;
    frustumCulling = true;
    alphaTest = true;
    wireframe = false;
    physicsDebug = false;
    boundingBoxes = false;
    showObjectCount = false;
    daylightCycle = false;
    snailDeform = false;
}
