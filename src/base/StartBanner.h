#pragma once
#include <iosfwd>

// The lines the game prints when a race begins: in play, --replay, --verify
// and the verifier alike.
void printStartBanner(std::ostream& out);
