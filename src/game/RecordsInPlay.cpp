#include "game/RecordsInPlay.h"
#include "drawables/Ghost.h"
#include "drawables/Text.h"

RecordsInPlay::RecordsInPlay() = default;
RecordsInPlay::~RecordsInPlay() = default;

const LapRecord* comparedGhostLap(const RecordsInPlay& records)
{
    if (records.ghostOn && records.ghostIsWorld && records.worldRecord)
        return &records.worldRecord->lap;
    return records.ghostLap ? &*records.ghostLap : nullptr;
}

std::optional<double> comparedGhostSplit(const RecordsInPlay& records, int gate)
{
    const LapRecord* ghostLap = comparedGhostLap(records);
    if (!ghostLap || gate < 1 || size_t(gate) > ghostLap->gateSplits.size())
        return std::nullopt;
    return ghostLap->gateSplits[size_t(gate - 1)];
}
