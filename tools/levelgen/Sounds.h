#pragma once
#include <string>
#include <utility>
#include <vector>

// The game's sounds, synthesised: no sample comes from elsewhere. Each is
// 16-bit mono PCM at soundRate Hz, as a WAV file's bytes. The loops repeat
// seamlessly: every partial completes whole cycles within the loop.
namespace sounds {

constexpr int soundRate = 22050;

// The engine's fundamental: the game raises its pitch with the speed.
constexpr double engineHz = 90.0;
// The chimes' highest notes, which a test listens for.
constexpr double lapChimeHz = 1760.0;
constexpr double bestLapChimeHz = 2093.0;

std::string engineLoop();
std::string turboLoop();
std::string skidLoop();
std::string thud();
std::string lapChime();
std::string bestLapChime();

// Every sound by its file name under Sounds/.
std::vector<std::pair<std::string, std::string>> all();

}  // namespace sounds
