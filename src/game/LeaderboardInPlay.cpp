/*
 * Connects the world's records to an online leaderboard. Setup makes the drawables, then the link;
 * after that requests go out through the link, and answers come back only when takeLeaderboardNews
 * drains it and hands each kind of news to the world. Without a link, the per-frame and asking
 * functions do nothing.
 */
#include "game/LeaderboardInPlay.h"
#include <iostream>
#include "drawables/Ghost.h"
#include "drawables/Text.h"
#include "game/HudTexts.h"
#include "game/StatusMessage.h"
#include "game/Records.h"
#include "game/World.h"
#include "race/RaceLevel.h"
#include "replay/RecordFile.h"

void makeWorldRecordDrawables(World& world)
{
    RecordsInPlay& records = world.records;
    records.worldGhost = std::make_unique<Ghost>(world.drawable(world.playerIndex), Ghost::worldTint);
    records.worldGhost->finish(world, world.programs[World::Phong].get());
    records.worldText = makeHudText(world, WorldText);
    records.worldHolderText = makeHudText(world, WorldHolderText);
}

void startLeaderboard(World& world, LinkSettings settings)
{
    makeWorldRecordDrawables(world);
    RecordsInPlay& records = world.records;
    settings.scenePath = world.ownedScenePath;
    settings.levelFingerprint = world.level->fingerprint;
    // Read before the move below, which may leave settings without its values.
    const bool sends = settings.send;
    records.link = std::make_unique<LeaderboardLink>(std::move(settings));
    // The callback keeps this bare pointer, so it is valid only while records.link owns the same
    // object.
    LeaderboardLink* link = records.link.get();
    // A replayed run's records stay here unless --senden said otherwise.
    if (sends)
        records.saved = [link](const LapRecord& record) { link->offer(encodeRecord(record)); };
}

void takeLeaderboardNews(World& world)
{
    if (!world.records.link)
        return;
    LinkNews news = world.records.link->takeNews();
    for (const std::string& line : news.lines)
        std::cout << line << std::endl;
    if (news.worldBests)
        world.worldBests = std::move(*news.worldBests);
    if (news.worldRecord)
        showWorldRecord(world, std::move(*news.worldRecord));
    // Replaces the laps of the levels that arrived and keeps those of other levels fetched
    // earlier.
    if (!news.boards.empty()) {
        for (auto& [fingerprint, laps] : news.boards)
            world.boardLaps[fingerprint] = std::move(laps);
        world.boardLapsCame = true;
    }
    if (news.ghost)
        raceChosenGhost(world, {std::move(news.ghost->lap), boardGhostLabel(news.ghost->entry.holder)});
}

void askForBoardLaps(World& world, const std::vector<uint64_t>& fingerprints)
{
    if (world.records.link)
        world.records.link->askBoards(fingerprints);
}

void raceBoardLap(World& world, const RankedLap& lap)
{
    if (!world.records.link)
        return;
    // The answer comes through takeNews in a later call. The message literal is split after \xfc
    // because the hex escape would otherwise take the f as another digit.
    world.records.link->askGhost(lap);
    // Driving its run here takes a moment; the ghost comes out when it holds.
    showMessage(world, fittedHudText(MessageText, "Geist von " + lap.holder + " wird gepr\xfc" "ft"), 3.0);
}

std::string boardGhostLabel(const std::string& holder)
{
    return fittedHudText(MessageText, "Geist: " + holder);
}
