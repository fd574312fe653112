#include "game/LeaderboardInPlay.h"
#include <iostream>
#include "drawables/Ghost.h"
#include "drawables/Text.h"
#include "game/HudTexts.h"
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
    records.link = std::make_unique<LeaderboardLink>(std::move(settings));
    LeaderboardLink* link = records.link.get();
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
}
