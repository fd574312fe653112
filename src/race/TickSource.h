#pragma once
#include "race/TickInput.h"
#include "race/TickReport.h"

class Race;

// Where each tick's input comes from: the player by default, a replay when
// one is played. Tests install their own timelines.
class TickSource {
public:
    virtual ~TickSource() = default;
    // Fills the input of the tick about to run on race. Returns false when
    // there is no more input: the run ends.
    virtual bool next(const Race& race, TickInput& in) = 0;
    // What the tick that ran on next's input made happen.
    virtual void ticked(const Race&, const TickReport&) {}
};
