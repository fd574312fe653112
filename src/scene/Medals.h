#pragma once
#include <string>

// Medals of a lap, measured against the track's author time.
enum class Medal { None, Bronze, Silver, Gold, Author };

// How far over the author time each medal reaches, in percent; a track's
// facts ("medaillen GOLD SILBER BRONZE") may set them.
struct MedalSteps {
    double gold = 5.0;
    double silver = 15.0;
    double bronze = 35.0;
};

// Author: faster than the author time; Gold, Silver, Bronze: at most that
// many percent slower; None beyond, or without an author time (<= 0).
Medal medalFor(double lapSeconds, double authorSeconds, const MedalSteps& steps);

// "Autor", "Gold", "Silber", "Bronze"; empty for None.
std::string medalName(Medal medal);
