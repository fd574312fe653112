#pragma once
#include <optional>
#include "race/TickReport.h"
#include "replay/RecordKeeper.h"

// What one tick made happen, kept for the frame to show once its ticks have
// run: the race's report, the split the ghost compared with had at the gate
// passed (as the ghost stood at that tick), and the lap the records kept.
struct TickNews {
    TickReport report;
    std::optional<double> ghostSplit;
    std::optional<KeptLap> keptLap;
};
