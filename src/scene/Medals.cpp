/*
 * Grades one lap against the author time by trying the medals from best to worst, and gives the
 * German word for the result.
 */
#include "scene/Medals.h"

Medal medalFor(double lapSeconds, double authorSeconds, const MedalSteps& steps)
{
    // Negated so that a NaN time also earns nothing.
    if (!(authorSeconds > 0.0) || !(lapSeconds > 0.0))
        return Medal::None;
    if (lapSeconds < authorSeconds)
        return Medal::Author;
    const struct {
        double percent;
        Medal medal;
    } reaches[] = {{steps.gold, Medal::Gold}, {steps.silver, Medal::Silver}, {steps.bronze, Medal::Bronze}};
    // With an author time of 60 and the default steps, 65 misses gold (63) but reaches silver
    // (69).
    for (const auto& reach : reaches)
        if (lapSeconds <= authorSeconds * (1.0 + reach.percent / 100.0))
            return reach.medal;
    return Medal::None;
}

std::string medalName(Medal medal)
{
    switch (medal) {
    case Medal::Author: return "Autor";
    case Medal::Gold: return "Gold";
    case Medal::Silver: return "Silber";
    case Medal::Bronze: return "Bronze";
    case Medal::None: break;
    }
    return "";
}
