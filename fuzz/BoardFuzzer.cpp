#include <cstdlib>
#include <string>
#include "base/Latin1.h"
#include "base/PlayerName.h"
#include "boardclient/BoardAnswers.h"

// What a leaderboard answers the game, as the game reads it: the list of
// levels with their best laps, a level's top laps, the physics check, a
// submission's answer and a refusal's reason.
// None may crash or hang, and what the game keeps from them must be what it
// can show.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    if (const auto bests = readBoardBests(body)) {
        for (const BoardBest& best : *bests)
            if (!isPlayerName(best.holder) || !(best.seconds > 0.0) || best.id < 0)
                abort();  // only a name by the rules and a lap time come through
        for (const auto& [fingerprint, shown] : worldBestsFrom(*bests))
            for (const char c : shown.holder)
                if (static_cast<unsigned char>(c) < 0x20)
                    abort();  // the font draws it
    }
    // A level's top laps, which the track chooser lists and races as ghosts.
    if (const auto laps = readBoardLaps(body))
        for (const RankedLap& lap : *laps) {
            if (lap.rank < 1 || !(lap.seconds > 0.0) || lap.id < 0 || lap.holder.empty())
                abort();
            for (const char c : lap.holder)
                if (static_cast<unsigned char>(c) < 0x20)
                    abort();  // the font draws it
        }
    (void)readPhysicsHash(body, 0);
    if (const auto answer = readSubmissionAnswer(body))
        if (!(answer->seconds > 0.0))
            abort();
    if (refusalReason(body).size() > 200)
        abort();  // one console line, not a page
    if (utf8ToLatin1(body).size() > body.size())
        abort();
    return 0;
}
