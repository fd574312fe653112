/*
 * Turns each way start-up can end into one console line and an exit code.
 */
#include "game/StartUpGuard.h"

#include <ostream>
#include "base/LoadError.h"

int guardedStartUp(const std::function<bool()>& initGame, std::ostream& out, std::ostream& err)
{
    try {
        if (asLoadError(initGame)) {
            out << "Initialisierung fehlgeschlagen" << std::endl;
            return 1;
        }
    } catch (const LoadError& message) {
        err << message.what() << std::endl;
        return 1;
    } catch (...) {
        // The type is unknown here, so there is no what() to print.
        err << "Unbekannter Fehler" << std::endl;
        return 1;
    }
    out << "Init done." << std::endl;
    return 0;
}
