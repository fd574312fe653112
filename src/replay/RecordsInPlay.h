#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include "replay/LapCapture.h"
#include "replay/LapRecord.h"
#include "replay/RecordStore.h"

class Ghost;
class Text;

// The records of this run: the level's record file, the lap the ghost drives,
// the capture of the lap being driven, the ghost and the "Rekord" text.
struct RecordsInPlay {
    RecordsInPlay();
    ~RecordsInPlay();
    RecordsInPlay(const RecordsInPlay&) = delete;
    RecordsInPlay& operator=(const RecordsInPlay&) = delete;

    bool active = false;  // set up for this run (even with --no-records: the ghost races this run's best)
    RecordStore store;
    std::optional<LapRecord> ghostLap;  // the faster of the record and this run's best lap
    LapCapture capture;
    bool ghostOn = false;      // key G
    bool ghostChosen = false;  // the player pressed G: no more switching it on by itself
    std::unique_ptr<Ghost> ghost;     // made once GL and the level exist
    std::unique_ptr<Text> recordText;
    // The replay of the run so far, stored with a new record so that its time
    // can be proved; empty when the run is not recorded.
    std::function<std::vector<uint8_t>()> runInputs;
};
