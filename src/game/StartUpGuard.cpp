/*
 * Turns the outcome of start-up into an exit code: a true from initGame means failure, so it ends
 * in 1 just as an exception does, and only false reaches the last lines.
 */
#include "game/StartUpGuard.h"

#include <ostream>
#include <string>

int guardedStartUp(const std::function<bool()>& initGame, std::ostream& out, std::ostream& err)
{
    try {
        if (initGame()) {
            out << "Initialisierung fehlgeschlagen" << std::endl;
            return 1;
        }
    } catch (const char* message) {
        err << message << std::endl;
        return 1;
    } catch (const std::string& message) {
        err << message << std::endl;
        return 1;
    } catch (...) {
        err << "Unbekannter Fehler" << std::endl;
        return 1;
    }
    out << "Init done." << std::endl;
    return 0;
}
