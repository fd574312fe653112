#pragma once
#include <memory>
#include "boardclient/LeaderboardLink.h"
#include "replay/RecordKeeper.h"

class Ghost;
class Text;

// The records of this run as the game shows them: the keeper's record file,
// capture and ghost lap, and the ghost and the "Rekord" text drawn from them.
struct RecordsInPlay : RecordKeeper {
    RecordsInPlay();
    ~RecordsInPlay();
    RecordsInPlay(const RecordsInPlay&) = delete;
    RecordsInPlay& operator=(const RecordsInPlay&) = delete;

    bool ghostOn = false;      // key G
    bool ghostChosen = false;  // the player pressed G: no more switching it on by itself
    bool ghostIsWorld = false; // with ghostOn: the world record's ghost instead of the own one
    std::unique_ptr<Ghost> ghost;     // made once GL and the level exist
    std::unique_ptr<Text> recordText;

    // With a leaderboard: the line to it, the world record once driven here,
    // its ghost and its "Welt" text with the holder's line.
    std::unique_ptr<LeaderboardLink> link;
    std::optional<WorldRecord> worldRecord;
    std::unique_ptr<Ghost> worldGhost;
    std::unique_ptr<Text> worldText;
    std::unique_ptr<Text> worldHolderText;
};

// The lap the splits at the gates compare with: the world record's while its
// ghost is shown, otherwise the own ghost's lap (null without one).
const LapRecord* comparedGhostLap(const RecordsInPlay& records);
// Its split at gate (counted from 1), when it has one.
std::optional<double> comparedGhostSplit(const RecordsInPlay& records, int gate);
