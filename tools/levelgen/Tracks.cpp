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

// Passstrasse: from the finish straight up a mountainside in three legs
// joined by two hairpins, over the top and down a long sweeping descent.
// Clockwise; the free straights are the summit run east and the descent south.
std::vector<Piece> passstrasse(const V2& start)
{
    std::vector<Piece> pieces = {
        {100.0, 0, 0, 0.0},     // start/finish straight, flat
        {0, 26.0, -90.0, noKey}, // right, heading north into the climb
        {10.0, 0, 0, noKey},
        {0, 18.0, -90.0, noKey}, // right onto the first leg, east
        {62.0, 0, 0, 4.0},
        {0, 15.0, 180.0, noKey}, // left hairpin, second leg west
        {62.0, 0, 0, 8.0},
        {0, 15.0, -180.0, noKey}, // right hairpin, third leg east
        {45.0, 0, 0, 12.0},      // the top of the pass
        {0, 0, 0, noKey},        // summit run east, already going down
        {0, 30.0, -90.0, noKey}, // right, heading south down the far side
        {0, 40.0, -40.0, noKey}, // a sweeping S on the descent
        {0, 40.0, 40.0, noKey},
        {0, 0, 0, noKey},
        {0, 30.0, -90.0, 0.0},   // last right onto the finish straight
    };
    closeWithStraights(pieces, 9, 13, start, 2.0);
    return pieces;
}

TrackDesign passstrasseDesign()
{
    TrackDesign d;
    d.stem = "track2";
    d.name = "Passstrasse";
    d.title = "Strecke 2";
    d.suffix = "_pass";
    d.summary = "mountain pass: two hairpins up 12 units to the top, a long sweeping descent";
    d.start = V2(60.0, -46.0);
    d.layout = passstrasse;
    d.finishDistance = 60.0;
    d.rolling = 6.0;
    d.rollingSeed = 11;
    d.hills = {{V2(15.0, 80.0), 40.0, 18.0}, {V2(-65.0, 55.0), 28.0, 12.0}, {V2(100.0, 70.0), 22.0, 9.0}};
    d.coastWidth = 32.0;
    d.coastSeed = 12;
    d.trees = 100;
    d.treeSeed = 20240702;
    d.coniferShare = 0.85;
    d.rocks = 30;
    d.rockSeed = 778;
    d.rockShapeSeed = 600;
    d.gates = 6;
    return d;
}

// Kuestenbogen: a fast counter-clockwise loop of long sweepers along a
// narrow strip of land, the sea never far beyond the rails. The free
// straights run east along the south shore and north-north-east up the side.
std::vector<Piece> kuestenbogen(const V2& start)
{
    std::vector<Piece> pieces = {
        {135.0, 0, 0, 0.0},      // start/finish straight along the north shore
        {0, 42.0, 90.0, noKey},  // long left, heading south
        {8.0, 0, 0, noKey},
        {0, 52.0, 50.0, noKey},  // sweeper left
        {0, 70.0, -20.0, 1.5},   // a fast kink right
        {0, 48.0, 60.0, noKey},  // sweeper left onto the south shore
        {0, 0, 0, 3.5},          // south shore, east
        {0, 50.0, 70.0, noKey},  // sweeper left, heading north-north-east
        {0, 0, 0, noKey},
        {0, 55.0, 20.0, 2.0},
        {0, 38.0, 90.0, 0.0},    // last left onto the finish straight
    };
    closeWithStraights(pieces, 6, 8, start, 10.0);
    return pieces;
}

TrackDesign kuestenbogenDesign()
{
    TrackDesign d;
    d.stem = "track3";
    d.name = "Kuestenbogen";
    d.title = "Strecke 3";
    d.suffix = "_kueste";
    d.summary = "fast coastal loop of long sweepers, radii 38 to 70, the sea close by";
    d.start = V2(65.0, 82.0);
    d.layout = kuestenbogen;
    d.finishDistance = 50.0;
    d.rolling = 3.0;
    d.rollingSeed = 21;
    d.hills = {{V2(-5.0, 20.0), 30.0, 7.0}, {V2(-60.0, 30.0), 18.0, 4.0}};
    d.coastWidth = 22.0;
    d.coastSeed = 22;
    d.trees = 80;
    d.treeSeed = 20240815;
    d.coniferShare = 0.2;
    d.rocks = 26;
    d.rockSeed = 779;
    d.rockShapeSeed = 700;
    d.gates = 4;
    return d;
}

// Waldpfad: a clockwise track through dense woods, each side with a chicane
// of short, tight arcs. The free straights run east and south.
std::vector<Piece> waldpfad(const V2& start)
{
    std::vector<Piece> pieces = {
        {110.0, 0, 0, 0.0},      // start/finish straight
        {0, 28.0, -90.0, noKey}, // right, heading north
        {20.0, 0, 0, noKey},
        {0, 20.0, 35.0, noKey},  // first chicane: left, right, left
        {0, 20.0, -70.0, noKey},
        {0, 20.0, 35.0, 2.0},
        {10.0, 0, 0, noKey},
        {0, 24.0, -90.0, noKey}, // right, heading east
        {40.0, 0, 0, 3.5},
        {0, 20.0, -45.0, noKey}, // second chicane: right, left, right
        {0, 20.0, 90.0, noKey},
        {0, 20.0, -45.0, noKey},
        {0, 0, 0, noKey},
        {0, 22.0, -90.0, noKey}, // right, heading south
        {20.0, 0, 0, 2.0},
        {0, 18.0, -30.0, noKey}, // third chicane, the tightest
        {0, 18.0, 60.0, noKey},
        {0, 18.0, -30.0, noKey},
        {0, 0, 0, noKey},
        {0, 26.0, -90.0, 0.0},   // last right onto the finish straight
    };
    closeWithStraights(pieces, 12, 18, start, 10.0);
    return pieces;
}

TrackDesign waldpfadDesign()
{
    TrackDesign d;
    d.stem = "track4";
    d.name = "Waldpfad";
    d.title = "Strecke 4";
    d.suffix = "_wald";
    d.summary = "forest track with three chicanes of radius 18 to 20 between dense trees";
    d.start = V2(55.0, -42.0);
    d.layout = waldpfad;
    d.finishDistance = 50.0;
    d.rolling = 5.0;
    d.rollingSeed = 31;
    d.hills = {{V2(0.0, 25.0), 30.0, 8.0}, {V2(-110.0, 30.0), 22.0, 6.0}, {V2(110.0, 10.0), 20.0, 6.0}};
    d.coastWidth = 30.0;
    d.coastSeed = 32;
    d.trees = 190;
    d.treeSeed = 20240930;
    d.treeSpacing = 4.5;
    d.coniferShare = 0.7;
    d.rocks = 12;
    d.rockSeed = 780;
    d.rockShapeSeed = 800;
    d.gates = 5;
    return d;
}

}  // namespace

const std::vector<TrackDesign>& trackDesigns()
{
    static const std::vector<TrackDesign> designs = {inselrundeDesign(), passstrasseDesign(), kuestenbogenDesign(),
                                                     waldpfadDesign()};
    return designs;
}
