/*
 * Turns the command line, the environment and the player file into settings for the link, or into
 * an error that stops the start. A given name is dealt with first, then the address; without an
 * address it returns before the outbox is looked up. A result with neither error nor settings
 * therefore means playing without a leaderboard.
 */
#include "boardclient/LeaderboardStart.h"
#include <cstdlib>
#include "replay/RecordsFolder.h"

namespace {

bool isWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

LeaderboardStart prepareLeaderboard(const LeaderboardChoice& choice,
                                    const std::function<const char*(const char*)>& lookup)
{
    LeaderboardStart start;
    const std::string playerFile = playerFilePath(lookup);
    std::optional<PlayerIdentity> identity;
    if (!choice.playerName.empty()) {
        identity = namePlayer(playerFile, choice.playerName, start.error);
        if (!identity)
            return start;
    }

    std::string url = choice.url;
    if (url.empty()) {
        const char* fromEnvironment = lookup("KRIECHRENNEN_BESTENLISTE");
        // An unset variable comes back as null, and a std::string must not be built from that.
        url = fromEnvironment ? fromEnvironment : "";
        if (!url.empty() && !isWebAddress(url)) {
            start.error = "KRIECHRENNEN_BESTENLISTE braucht eine Adresse mit http:// oder https://, nicht \"" + url + "\".";
            return start;
        }
    }
    if (url.empty())
        return start;
    while (!url.empty() && url.back() == '/')
        url.pop_back();

    // Reached without a new name only. A damaged player file costs just the identity: the settings
    // are still handed over, with a warning beside them.
    if (!identity) {
        const PlayerFileRead read = readPlayerFile(playerFile);
        if (!read.problem.empty())
            start.warnings.push_back("Spielerdatei " + playerFile + " ist unbrauchbar (" + read.problem +
                                     "); es wird nichts gesendet.");
        identity = read.identity;
    }
    LinkSettings settings;
    settings.url = url;
    settings.identity = identity;
    // Otherwise the folder stays empty, which stands for no outbox.
    if (choice.useRecordFiles)
        settings.outbox = outboxIn(recordsFolder(lookup));
    start.settings = settings;
    return start;
}

LeaderboardStart prepareLeaderboard(const LeaderboardChoice& choice)
{
    return prepareLeaderboard(choice, [](const char* name) -> const char* { return std::getenv(name); });
}
