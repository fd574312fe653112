#pragma once
#include <string>

class World;

// Shows text centred on the world's screen for the given seconds, in place of
// any message before it.
void showMessage(World& world, const std::string& text, double seconds);
