/*
 * Writes seven lines to the given stream, flushing after each one.
 */
#include "base/StartBanner.h"
#include <ostream>

void printStartBanner(std::ostream& out)
{
    for (const char* line : {"", "Kriechrennen", "------------", "Anleitung siehe doc/doku.pdf", "", "Los gehts ...", ""})
        out << line << std::endl;
}
