#pragma once
#include <memory>
#include "boardclient/LeaderboardLink.h"
#include "replay/RecordKeeper.h"

class Ghost;
class Text;

// A lap the player chose to race: --geist's file or a lap off the board,
// proved on this level.
struct ChosenGhost {
    LapRecord lap;
    std::string label;  // G's message while it is shown: "Geist: Datei", "Geist: NAME"
};

// Which ghost G shows while it is on.
enum class GhostKind { Own, World, Chosen };

// The records of this run as the game shows them: the keeper's record file,
// capture and ghost lap, and the ghost and the "Rekord" text drawn from them.
struct RecordsInPlay : RecordKeeper {
    RecordsInPlay();
    ~RecordsInPlay();
    RecordsInPlay(const RecordsInPlay&) = delete;
    RecordsInPlay& operator=(const RecordsInPlay&) = delete;

    bool ghostOn = false;      // key G
    bool ghostChosen = false;  // the player pressed G: no more switching it on by itself
    GhostKind ghostShown = GhostKind::Own;  // with ghostOn
    std::unique_ptr<Ghost> ghost;     // made once GL and the level exist
    std::unique_ptr<Ghost> chosenGhost;  // made when the world's level has a chosen lap (World::chosenGhosts)
    std::unique_ptr<Text> recordText;

    // With a leaderboard: the line to it, the world record once driven here,
    // its ghost and its "Welt" text with the holder's line.
    std::unique_ptr<LeaderboardLink> link;
    std::optional<WorldRecord> worldRecord;
    std::unique_ptr<Ghost> worldGhost;
    std::unique_ptr<Text> worldText;
    std::unique_ptr<Text> worldHolderText;
};
