/*
 * Checks a track's name and gate count, then turns its design and gates into keyword lines of
 * text; both checks come before the first line, so a bad design throws and yields no partial file.
 */
#include "TrackFacts.h"

#include <cctype>
#include <stdexcept>

namespace {

bool nameIsValid(const std::string& name)
{
    if (name.empty() || name.size() > 20)
        return false;
    // The cast matters because isalnum is undefined for negative values other than EOF, which a
    // plain char can hold. A space fails too, keeping the name one word on its line.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            return false;
    return true;
}

// Both ends as x y pairs, then their one shared z: five numbers.
std::string gateNumbers(const Gate& g) { return nums({g.a.x, g.a.y, g.b.x, g.b.y, g.z}); }

}  // namespace

TextFile trackFactsFile(const TrackDesign& design, const Gate& finish, const std::vector<Gate>& gates)
{
    if (!nameIsValid(design.name))
        throw std::runtime_error("track name must be 1-20 ASCII letters, digits or '-': " + design.name);
    if (gates.size() < 4 || gates.size() > 6)
        throw std::runtime_error("a track has four to six checkpoint gates");
    TextFile file;
    file.line("# Kriechrennen, Streckendaten der " + design.title + ". Written by tools/levelgen.");
    file.line("name " + design.name);
    file.line("ziel " + gateNumbers(finish));
    for (const Gate& gate : gates)
        file.line("tor " + gateNumbers(gate));
    file.line("sonne " + nums({design.sunFieldOfView, design.sunNear, design.sunFar}));
    file.line("kurs " + num(design.headingOffset));
    // Read by the game and the server; the fingerprint leaves them out, so
    // records and author runs stay valid when they change.
    file.line("medaillen " + nums({design.goldPercent, design.silverPercent, design.bronzePercent}));
    return file;
}
