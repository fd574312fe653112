#pragma once
#include <memory>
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
    std::unique_ptr<Ghost> ghost;     // made once GL and the level exist
    std::unique_ptr<Text> recordText;
};
