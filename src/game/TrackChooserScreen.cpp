#include "game/TrackChooserScreen.h"
#include <GL/glew.h>  // before GLFW, which would pull in plain gl.h
#include <GLFW/glfw3.h>
#include <iostream>
#include <memory>
#include <vector>
#include "drawables/HudRects.h"
#include "drawables/Text.h"
#include "gl/ShaderProgram.h"
#include "game/HudTexts.h"
#include "game/LeaderboardInPlay.h"
#include "game/Pause.h"
#include "game/TrackChooser.h"
#include "game/TrackChooserRows.h"
#include "game/World.h"
#include "scene/TrackList.h"

ChooserScreen::ChooserScreen() = default;
ChooserScreen::~ChooserScreen() = default;

namespace {

// Title, keys, column heads, the rows, and the board's head and laps (or the
// world record and its holder).
constexpr size_t maxLines = 3 + chooserVisibleRows + 1 + chooserVisibleLaps;

std::vector<Text*> hudTextsOf(World& world)
{
    std::vector<Text*> texts;
    for (int k = 0; k < world.textCount; ++k)
        texts.push_back(&world.text(k));
    if (world.records.recordText)
        texts.push_back(world.records.recordText.get());
    // The world record's text too: it would run across the chooser's rows.
    if (world.records.worldText)
        texts.push_back(world.records.worldText.get());
    if (world.records.worldHolderText)
        texts.push_back(world.records.worldHolderText.get());
    return texts;
}

void makeLines(ChooserScreen& screen, World& world)
{
    // Every text says on the console that it is built; nine such lines at each Tab say nothing.
    std::streambuf* console = std::cout.rdbuf(nullptr);
    try {
        // Every line of the chooser is drawn at the same size in the same corner.
        for (size_t i = 0; i < maxLines; ++i)
            screen.lines.push_back(makeHudText(world, ChooserRows));
    } catch (...) {
        std::cout.rdbuf(console);
        throw;
    }
    std::cout.rdbuf(console);
    std::cout.clear();
}

void showLines(ChooserScreen& screen)
{
    const std::vector<ChooserLine> lines = chooserLines(*screen.chooser);
    for (size_t i = 0; i < screen.lines.size(); ++i) {
        if (i < lines.size())
            screen.lines[i]->setText(lines[i].x, lines[i].y, lines[i].text);
        else
            screen.lines[i]->setText(0.0f, 0.0f, "");
    }
}

void open(ChooserScreen& screen, World& world)
{
    // As the pause key pauses: the player's pause, which no window event ends.
    world.paused = true;
    world.pausedForWindow = false;
    screen.chooser = openTrackChooser(chooserRows(listTracks(), world, screen.fingerprints), world.ownedScenePath);
    std::vector<uint64_t> fingerprints;
    for (const ChooserRow& row : screen.chooser->rows)
        fingerprints.push_back(row.fingerprint);
    askForBoardLaps(world, fingerprints);
    screen.hidden.clear();
    for (Text* text : hudTextsOf(world))
        screen.hidden.push_back({text, text->position, text->text});
    makeLines(screen, world);
    showLines(screen);
    keepHudClearForChooser(screen, world);
}

void close(ChooserScreen& screen)
{
    screen.chooser.reset();
    screen.lines.clear();
}

void closeBackToRace(ChooserScreen& screen)
{
    // The texts the update writes every frame write themselves again; the lap texts only at a tick.
    for (const HiddenText& hidden : screen.hidden)
        hidden.text->setText(hidden.position.x, hidden.position.y, hidden.shown);
    screen.hidden.clear();
    close(screen);
}

}  // namespace

bool trackChooserKey(ChooserScreen& screen, World& world, int key, int action)
{
    if (!screen.chooser) {
        if (key != GLFW_KEY_TAB || !screen.allowed)
            return false;
        if (action == GLFW_PRESS)
            open(screen, world);
        return true;
    }
    if (action != GLFW_PRESS)
        return true;
    switch (chooserKey(*screen.chooser, key)) {
    case ChooserAction::None:
        showLines(screen);
        break;
    case ChooserAction::Close:
        screen.escapeHeldFromChooser = key == GLFW_KEY_ESCAPE;
        closeBackToRace(screen);
        break;
    case ChooserAction::Drive: {
        const ChooserRow& row = screen.chooser->rows[size_t(screen.chooser->chosen)];
        screen.chosenTrack = row.scenePath;
        if (screen.chooser->chosenLap >= 0 && size_t(screen.chooser->chosenLap) < row.boardLaps.size())
            screen.chosenBoardLap = row.boardLaps[size_t(screen.chooser->chosenLap)];
        screen.hidden.clear();
        close(screen);
        break;
    }
    }
    return true;
}

namespace {

// A quit key pressed for the chooser stays the chooser's until it is let go.
bool quits(const ChooserScreen& screen, bool& heldFromChooser, bool down)
{
    if (screen.chooser || heldFromChooser) {
        heldFromChooser = down;
        return false;
    }
    return down;
}

}  // namespace

bool quitKeysQuit(ChooserScreen& screen, bool escapeDown, bool qDown)
{
    const bool escape = quits(screen, screen.escapeHeldFromChooser, escapeDown);
    const bool q = quits(screen, screen.qHeldFromChooser, qDown);
    return escape || q;
}

void keepHudClearForChooser(const ChooserScreen& screen, World& world)
{
    if (!screen.chooser)
        return;
    for (Text* text : hudTextsOf(world))
        if (!text->text.empty())
            text->setText(text->position.x, text->position.y, "");
}

void drawTrackChooser(const ChooserScreen& screen, World& world)
{
    if (!screen.chooser)
        return;
    // Over everything drawn, as the other texts are: the whole picture
    // dimmed, the panel, the chosen row's bar, the lines.
    glDisable(GL_DEPTH_TEST);
    const ShaderProgram& hud = *world.programs[World::HudProgram];
    const float aspect = world.aspect;
    drawHudRects(hud, {{{-aspect, -1.0f}, {aspect, 1.0f}, Vec4(0.0f, 0.0f, 0.0f, 1.0f - chooserDimmedPicture)}},
                 Mat4(1.0f), aspect);
    ChooserBackdrop backdrop = chooserBackdrop(*screen.chooser);
    backdrop.panel.push_back(backdrop.chosenRow);
    drawHudRects(hud, backdrop.panel, hudLayout(hudTexts[ChooserRows].anchor, aspect), aspect);
    for (const auto& line : screen.lines)
        line->render();
    glEnable(GL_DEPTH_TEST);
}

std::optional<std::string> takeChosenTrack(ChooserScreen& screen)
{
    std::optional<std::string> chosen;
    chosen.swap(screen.chosenTrack);
    return chosen;
}

std::optional<RankedLap> takeChosenBoardLap(ChooserScreen& screen)
{
    std::optional<RankedLap> chosen;
    chosen.swap(screen.chosenBoardLap);
    return chosen;
}

void showBoardLapsInChooser(ChooserScreen& screen, World& world)
{
    if (!screen.chooser || screen.chooser->rows.empty())
        return;
    for (ChooserRow& row : screen.chooser->rows)
        if (const auto laps = world.boardLaps.find(row.fingerprint); laps != world.boardLaps.end())
            row.boardLaps = laps->second;
    const ChooserRow& chosen = screen.chooser->rows[size_t(screen.chooser->chosen)];
    screen.chooser->chosenLap = std::min(screen.chooser->chosenLap, int(chosen.boardLaps.size()) - 1);
    showLines(screen);
}

void forgetTrackChooser(ChooserScreen& screen)
{
    screen.hidden.clear();
    close(screen);
    screen.escapeHeldFromChooser = false;
    screen.qHeldFromChooser = false;
}
