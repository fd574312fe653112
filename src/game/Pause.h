#pragma once

class World;

// The pause: P or the Pause key, and the window losing focus or being
// iconified. While paused no tick runs: game time, physics, turbo, the lap
// clock and the daylight stand still, and the picture stays as it was.
bool isPauseKey(int key);
void togglePause(World& world);
// The window lost focus or was iconified: pause. When it is back, a pause
// it caused ends; one the player chose stays.
void pauseForWindow(World& world);
void windowBack(World& world);
// The text shown in the middle while paused.
extern const char* const pauseText;
