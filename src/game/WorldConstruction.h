#pragma once
#include <optional>
#include <string>
#include <vector>
#include "rescue/TrackLine.h"

class World;

// The steps that make a World, in the order its constructor runs them. A test
// that assembles a world from hand-made objects runs the same steps after its
// own, so the game and the tests cannot drift apart.

// The sun's shadow map and the motion-blur target.
void createRenderTargets(World& world);
// The eight shader programs, in ProgramIndex order.
void loadShaderPrograms(World& world);
// Camera, lights, ambient colour and one drawable per scene object; nothing
// is loaded from the objects' files yet.
void readScene(World& world, const std::string& scenePath);
// The six HUD texts after the scene objects.
void appendHudTexts(World& world);
// The camera's view from its scene placement and its projection.
void placeCamera(World& world);
// The indices of the named objects; a later object of a name overrides an earlier one.
void findNamedObjects(World& world);
// Light matrices, the sun and the lamp.
void findLights(World& world);
// Writes the sun's placement to the console.
void reportSunLight(const World& world);
// Throws the message of the first required object or light that is missing.
void checkRequiredItems(const World& world);
// The texture files finishDrawables will load, in the order it loads them;
// files whose material cannot be read are left to it.
std::vector<std::string> texturesInLoadOrder(const World& world);
// Meshes, materials and textures of every drawable, each with its program;
// the textures are decoded ahead on another thread.
void finishDrawables(World& world);
// The level's facts beside the scene; throws the German line naming the file
// when they are missing or damaged.
void readFactsOfLevel(World& world, const std::string& scenePath);
// The centre line beside the scene; a missing or damaged file prints one
// console line and leaves the game without rescues.
std::optional<TrackLine> readCentreLine(const std::string& scenePath);
// The race of the level: its physics from the drawables' meshes, its start,
// its facts and centre line; hooks up the debug drawer.
void buildPhysics(World& world, std::optional<TrackLine> centreLine = std::nullopt);
