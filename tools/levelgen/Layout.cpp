/*
 * Pieces are laid end to end from a starting position and heading, and two straights can be solved
 * for so that the walk returns to its start. Only the position is closed; the turns must add up by
 * themselves.
 */
#include "Layout.h"

#include <cmath>
#include <stdexcept>

Turtle walk(const std::vector<Piece>& pieces, Turtle t)
{
    for (const Piece& p : pieces) {
        if (p.radius == 0.0) {
            t.position += p.length * V2(std::cos(t.heading), std::sin(t.heading));
            continue;
        }
        double turn = p.turn * pi / 180.0;
        // A positive turn bends left, with the centre on that side. From (0, 0) heading 0, radius
        // 20 and turn 90 put the centre at (0, 20) and the end at (20, 20).
        double side = turn > 0 ? 1.0 : -1.0;
        V2 toCentre = side * V2(-std::sin(t.heading), std::cos(t.heading));
        V2 centre = t.position + p.radius * toCentre;
        double start = std::atan2(t.position.y - centre.y, t.position.x - centre.x);
        t.position = centre + p.radius * V2(std::cos(start + turn), std::sin(start + turn));
        t.heading += turn;
    }
    return t;
}

void closeWithStraights(std::vector<Piece>& pieces, size_t a, size_t b, const V2& start, double shortest)
{
    // With both at zero, the gap is exactly what these two must cover.
    pieces[a].length = 0.0;
    pieces[b].length = 0.0;
    const Turtle from{start, pi};
    const V2 gap = start - walk(pieces, from).position;
    // The direction of a straight depends only on the turns before it.
    auto directionOf = [&](size_t index) {
        double heading = pi;
        for (size_t i = 0; i < index; ++i)
            heading += pieces[i].turn * pi / 180.0;
        return V2(std::cos(heading), std::sin(heading));
    };
    const V2 da = directionOf(a), db = directionOf(b);
    const double det = da.x * db.y - da.y * db.x;
    if (std::abs(det) < 1e-6)
        throw std::runtime_error("the free straights run parallel");
    // Cramer's rule for a * da + b * db = gap: da = (-1, 0), db = (0, -1) and gap (-30, -40) give
    // 30 and 40.
    pieces[a].length = (gap.x * db.y - gap.y * db.x) / det;
    pieces[b].length = (da.x * gap.y - da.y * gap.x) / det;
    if (pieces[a].length < shortest || pieces[b].length < shortest)
        throw std::runtime_error("track layout does not close: free straights " + std::to_string(pieces[a].length) +
                                 " and " + std::to_string(pieces[b].length));
}
