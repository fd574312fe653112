// The tracks the generator writes. Each is a closed layout of straights and
// arcs (clockwise or not), heights keyed at piece ends, and the land and
// scenery around it.
#include <cmath>
#include <stdexcept>

#include "Layout.h"
#include "TrackDesign.h"

namespace {

const double noKey = std::nan("");

// Inselrunde: a clockwise circuit, starting on the finish straight heading
// west. Two straight lengths are solved so that the loop closes.
std::vector<Piece> inselrundePieces(double northStraight, double eastStraight, double lastStraight)
{
    return {
        {100.0, 0, 0, 0.0},           // start/finish straight, flat
        {0, 44.0, -90.0, noKey},      // fast right onto the west side
        {45.0, 0, 0, noKey},          // climbing
        {0, 32.0, -90.0, 6.0},        // right at the top
        {0, 35.0, 35.0, noKey},       // esses on the plateau
        {0, 35.0, -35.0, 6.0},
        {northStraight, 0, 0, noKey}, // long descent east, with a sweeping kink
        {0, 45.0, -35.0, noKey},
        {0, 45.0, 70.0, noKey},
        {0, 45.0, -35.0, 1.5},
        {0, 24.0, -90.0, noKey},      // right, heading south
        {eastStraight, 0, 0, noKey},
        {0, 15.0, -90.0, noKey},      // slow hairpin pair into the infield
        {14.0, 0, 0, noKey},
        {0, 15.0, 90.0, 1.5},
        {lastStraight, 0, 0, noKey},
        {0, 26.0, -90.0, 0.0},        // last right onto the finish straight
    };
}

std::vector<Piece> inselrunde(const V2& start)
{
    // The end point moves linearly with the free straights: east-west with the
    // north straight, north-south with the sum of the two southward ones.
    Turtle probe = walk(inselrundePieces(0.0, 0.0, 0.0), Turtle{start, pi});
    double north = start.x - probe.position.x;
    double southTotal = probe.position.y - start.y;
    double east = southTotal * 0.55;
    if (north < 10.0 || east < 5.0 || southTotal - east < 5.0)
        throw std::runtime_error("track layout does not close");
    return inselrundePieces(north, east, southTotal - east);
}

TrackDesign inselrundeDesign()
{
    TrackDesign d;
    d.stem = "track1";
    d.name = "Inselrunde";
    d.title = "Strecke 1";
    d.summary = "clockwise island circuit: a climb to a plateau, esses, a long descent, two hairpins";
    d.start = V2(40.0, -48.5);
    d.layout = inselrunde;
    d.hills = {{V2(-128.0, 70.0), 30.0, 16.0}, {V2(40.0, 12.0), 22.0, 11.0}, {V2(135.0, -40.0), 20.0, 7.0}};
    return d;
}

}  // namespace

const std::vector<TrackDesign>& trackDesigns()
{
    static const std::vector<TrackDesign> designs = {inselrundeDesign()};
    return designs;
}
