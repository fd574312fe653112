// levelgen OUTPUT_DIR [--preview DIR]: writes every Kriechrennen track and the
// files they share.
#include <exception>
#include <iostream>
#include <string>

#include "Level.h"

int main(int argc, char** argv)
{
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--preview")) {
        std::cerr << "usage: levelgen OUTPUT_DIR [--preview DIR]\n";
        return 1;
    }
    try {
        writeLevel(argv[1], argc == 4 ? argv[3] : "");
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
