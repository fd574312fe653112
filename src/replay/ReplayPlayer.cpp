/*
 * Plays a stored run back as a tick source, using the race's own tick count as its position, so it
 * keeps no cursor. Before handing out input it compares the race with the checksum due at that
 * tick; the first mismatch is stored in divergedAt and ends the playback for good. The replay and
 * the stream are held by reference and must outlive the player.
 */
#include "replay/ReplayPlayer.h"
#include <iomanip>
#include <sstream>
#include "base/TimeText.h"
#include "race/Race.h"
#include "race/StateChecksum.h"
#include "race/TickRate.h"

ReplayPlayer::ReplayPlayer(const Replay& replay_, std::ostream& out_) : replay(replay_), out(out_) {}

bool ReplayPlayer::next(const Race& race, TickInput& in)
{
    if (diverged())
        return false;
    // Checked before the end of the input, so a checksum that falls on the last tick is still
    // compared.
    if (!checksumMatches(race)) {
        divergedAt = race.tickCount;
        out << "Replay weicht ab bei Tick " << divergedAt << std::endl;
        return false;
    }
    if (race.tickCount < 0 || uint64_t(race.tickCount) >= replay.ticks.size())
        return false;
    in = replay.ticks[size_t(race.tickCount)];
    return true;
}

void ReplayPlayer::ticked(const Race&, const TickReport& report)
{
    if (report.gate)
        out << "Zwischenzeit " << report.gate->lap << "." << report.gate->gate << ": "
            << formatTime(report.gate->split) << std::endl;
    if (report.lap)
        out << "Runde " << report.lap->number << ": " << formatTime(report.lap->seconds) << std::endl;
}

bool ReplayPlayer::checksumMatches(const Race& race)
{
    if (race.tickCount <= 0 || race.tickCount % ticksPerSecond != 0)
        return true;
    // After 120 ticks k is 1, the second checksum. Past the end of the list there is nothing to
    // compare, which counts as a match.
    const size_t k = size_t(race.tickCount / ticksPerSecond) - 1;
    return k >= replay.checksums.size() || replay.checksums[k] == stateChecksum(race);
}

void ReplayPlayer::reportEnd(const Race& race) const
{
    const Vec3& at = race.lastPlayerPosition;
    std::ostringstream line;
    line << std::fixed << std::setprecision(3) << "Replay beendet nach " << race.tickCount << " Ticks bei " << at.x
         << " " << at.y << " " << at.z;
    out << line.str() << std::endl;
}
