#include <iostream>
#include <string>
#include "game/Game.h"

namespace {

// Start-up inside the one exception handler; returns the exit code on failure, 0 on success.
int startUp()
{
    try {
        if (initGame()) {
            std::cout << "Initialisierung fehlgeschlagen" << std::endl;
            return 1;
        }
    } catch (const char* message) {
        std::cerr << message << std::endl;
        return 1;
    } catch (const std::string& message) {
        std::cerr << message << std::endl;
        return 1;
    } catch (...) {
        std::cerr << "Unbekannter Fehler" << std::endl;
        return 1;
    }
    std::cout << "Init done." << std::endl;
    return 0;
}

void printBanner()
{
    for (const char* line : {"", "Kriechrennen", "------------", "Anleitung siehe doc/doku.pdf", "", "Los gehts ...", ""})
        std::cout << line << std::endl;
}

}  // namespace

int main()
{
    if (const int failure = startUp())
        return failure;
    printBanner();

    while (gRunning) {
        drawFrame();
        stepFrame();
    }

    shutdownGame();
    std::cout << "Spiel beendet!" << std::endl;
    return 0;
}
