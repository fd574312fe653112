/*
 * Builds the text in memory without touching the disk: a title, the half width, then the samples
 * in stored order.
 */
#include "CentreLineFile.h"

TextFile centreLineFile(const Track& track, const std::string& title)
{
    TextFile file;
    file.line("# Kriechrennen, Mittellinie der " + title + ". Written by tools/levelgen.");
    file.line("w " + num(Track::halfWidth + Track::kerbWidth));
    for (const TrackSample& s : track.samples)
        file.line("p " + nums({s.position.x, s.position.y, s.height}));
    return file;
}
