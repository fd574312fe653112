// Times the game's start-up, world construction, frame update and frame passes
// on the shipped level, and the floor a frame cannot go below on this machine:
// the sun's 8192 x 6144 depth pass alone. Run from the repository root under an
// X display (scripts/bench.sh does both).
//
//   kr_bench [--frames N] [--updates N] [--builds N] [--starts N] [--out PATH]
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>
#include "BulletVehicle/BulletVehicle.h"
#include "BulletVehicle/SmoothEdges.h"
#include "ChildProcess.h"
#include "autopilot/Autopilot.h"
#include "Figures.h"
#include "ModeFrames.h"
#include "PixelFloor.h"
#include "game/CommandLine.h"
#include "game/FakeInput.h"
#include "game/Game.h"
#include "input/Input.h"
#include "game/GameOptions.h"
#include "game/MemoryTuning.h"
#include "game/Tick.h"
#include "game/PlayerTicks.h"
#include "game/Update.h"
#include "game/World.h"
#include "race/RaceLevel.h"
#include "gl/ShadowMapTarget.h"
#include "render/FramePasses.h"
#include "game/RenderFrame.h"
#include "replay/ReplayFile.h"
#include "race/LoadRaceLevel.h"
#include "race/Race.h"
#include "replay/ReplayPlayer.h"
#include "scene/TrackList.h"

namespace {

struct Settings {
    int frames = 40;   // per frame figure
    int updates = 600;
    int builds = 5;    // world constructions
    int starts = 5;    // fresh processes for the start-up figure
    std::string out = "build/bench/figures.txt";
};

// The keys come from the benchmark and the clock runs on its own, so that
// every update sees exactly 1/60 s.
using DrivingInput = FakeInput;

constexpr double frameTime = 1.0 / 60.0;
// The autopilot's speeds at 1/60 s frames: about a minute for the lap.
constexpr Autopilot::Limits lapLimits{70.0f, 35.0f};
// A snail that needs longer than this to reach the next place is stuck.
constexpr int updatesPerPlaceAtMost = 60 * 60;

double msSince(long long startNs)
{
    return static_cast<double>(monotonicNs() - startNs) / 1e6;
}

double timed(const std::function<void()>& section)
{
    const long long start = monotonicNs();
    section();
    glFinish();  // llvmpipe draws asynchronously: the section ends when the pixels are there
    return msSince(start);
}

// Child mode: the game's own start-up and first frame in a fresh process, with
// or without the heap's warm-up, on the level of scenePath. Writes the
// monotonic time at which the first frame was swapped and finished, and the
// peak memory so far (kB), to fd.
int startupChild(int fd, bool warmUpHeap, const std::string& scenePath)
{
    gOptions.warmUpHeap = warmUpHeap;
    CommandLineOptions options;
    options.scenePath = scenePath;
    if (initGame(options))
        return 1;
    drawFrame();
    glFinish();
    const long long done = monotonicNs();
    const std::string line = std::to_string(done) + " " + std::to_string(ownStatusKb("VmHWM")) + "\n";
    if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return 1;
    close(fd);
    shutdownGame();
    return 0;
}

std::string selfPath()
{
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// Process start to first frame, as the game does it (initGame, then drawFrame),
// and the process's peak memory by then; with the heap's warm-up and without
// it, in turns, so that a machine getting busier weighs on both alike.
struct StartupSamples {
    Samples warm{"startup_to_first_frame", {}};
    Samples cold{"startup_to_first_frame_without_heap_warm_up", {}};
    Samples warmPeak{"startup_peak_memory", {}};
    Samples coldPeak{"startup_peak_memory_without_heap_warm_up", {}};
};

// One start-up in a child process: true with the milliseconds to the first
// frame and the peak memory by then (MB).
bool startOnce(const std::string& scenePath, bool warm, double& ms, double& peakMb)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const long long start = monotonicNs();
    ChildProcess child(selfPath(), {warm ? "--startup-child" : "--startup-child-cold", std::to_string(fds[1]), scenePath},
                       fds[1]);
    close(fds[1]);
    char buffer[64] = {};
    const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    child.wait();
    long long doneNs = 0;
    long peakKb = 0;
    if (n <= 0 || std::sscanf(buffer, "%lld %ld", &doneNs, &peakKb) != 2)
        return false;
    ms = static_cast<double>(doneNs - start) / 1e6;
    peakMb = peakKb / 1024.0;
    return true;
}

StartupSamples measureStartup(int starts)
{
    StartupSamples samples;
    for (int i = 0; i < 2 * starts; ++i) {
        const bool warm = i % 2 == 0;
        double ms = 0.0, peakMb = 0.0;
        if (!startOnce("Scene/track1.scene", warm, ms, peakMb)) {
            std::fprintf(stderr, "start-up run %d drew no frame\n", i + 1);
            continue;
        }
        (warm ? samples.warm : samples.cold).ms.push_back(ms);
        (warm ? samples.warmPeak : samples.coldPeak).ms.push_back(peakMb);
    }
    return samples;
}

// Start-up and its peak memory on every other track, as the game starts
// (heap warm-up on); track 1's are the figures above. The tracks take turns,
// so that load from other processes falls on all of them alike.
void measureTrackStartups(Figures& figures, int starts)
{
    std::vector<TrackEntry> tracks = listTracks();
    tracks.erase(std::remove_if(tracks.begin(), tracks.end(), [](const TrackEntry& t) { return t.file == "track1"; }),
                 tracks.end());
    std::vector<Samples> times, peaks;
    for (const TrackEntry& track : tracks) {
        times.push_back({"startup_to_first_frame_" + track.file, {}});
        peaks.push_back({"startup_peak_memory_" + track.file, {}});
    }
    for (int i = 0; i < starts; ++i)
        for (size_t t = 0; t < tracks.size(); ++t) {
            double ms = 0.0, peakMb = 0.0;
            if (!startOnce(tracks[t].scenePath, true, ms, peakMb)) {
                std::fprintf(stderr, "start-up on %s drew no frame\n", tracks[t].file.c_str());
                continue;
            }
            times[t].ms.push_back(ms);
            peaks[t].ms.push_back(peakMb);
        }
    for (size_t t = 0; t < tracks.size(); ++t) {
        figures.add(times[t], size_t(starts));
        figures.add(peaks[t], size_t(starts), "MB");
    }
}

constexpr int trackSwitches = 10;

// Child mode: the game started on track 1, then switched between tracks 1 and
// 2 as the chooser switches, a frame drawn after each start and switch. Writes
// one line per switch to fd: its number (0: the start), the resident memory
// after its first frame (kB) and the switch's milliseconds up to that frame;
// then the peak memory of the whole run.
int switchChild(int fd)
{
    if (initGame())
        return 1;
    drawFrame();
    glFinish();
    std::string lines = "0 " + std::to_string(ownStatusKb("VmRSS")) + " 0\n";
    for (int k = 1; k <= trackSwitches; ++k) {
        const long long start = monotonicNs();
        if (!switchTrack(k % 2 == 1 ? "Scene/track2.scene" : "Scene/track1.scene"))
            return 1;
        drawFrame();
        glFinish();
        lines += std::to_string(k) + " " + std::to_string(ownStatusKb("VmRSS")) + " " +
                 std::to_string(msSince(start)) + "\n";
    }
    lines += "peak " + std::to_string(ownStatusKb("VmHWM")) + "\n";
    const bool written = write(fd, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
    close(fd);
    shutdownGame();
    return written ? 0 : 1;
}

// Ten switches back and forth in one run: the resident memory after the last
// against that after the first (the goal: within 5 %), the peak, and what a
// switch takes up to its first frame.
void measureTrackSwitches(Figures& figures)
{
    int fds[2];
    if (pipe(fds) != 0) {
        figures.missing("switch_memory_growth", "no pipe");
        return;
    }
    ChildProcess child(selfPath(), {"--switch-child", std::to_string(fds[1])}, fds[1]);
    close(fds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(fds[0]);
    child.wait();
    std::istringstream in(text);
    Samples switchTimes{"track_switch_to_first_frame", {}};
    std::vector<double> residentMb;
    double peakMb = 0.0, startMb = 0.0;
    std::string first;
    while (in >> first) {
        if (first == "peak") {
            long kb = 0;
            in >> kb;
            peakMb = kb / 1024.0;
            continue;
        }
        long kb = 0;
        double ms = 0.0;
        in >> kb >> ms;
        if (first == "0") {
            startMb = kb / 1024.0;
            continue;
        }
        residentMb.push_back(kb / 1024.0);
        switchTimes.ms.push_back(ms);
    }
    if (int(residentMb.size()) != trackSwitches || peakMb <= 0.0) {
        figures.missing("switch_memory_growth", "the switching game ended after " + std::to_string(residentMb.size()) +
                                                    " of " + std::to_string(trackSwitches) + " switches");
        return;
    }
    figures.add(switchTimes, size_t(trackSwitches));
    figures.addValue("switch_memory_at_start", startMb, "MB");
    figures.addValue("switch_memory_after_first", residentMb.front(), "MB");
    figures.addValue("switch_memory_after_ten", residentMb.back(), "MB");
    figures.addValue("switch_memory_highest_after_a_switch", *std::max_element(residentMb.begin(), residentMb.end()), "MB");
    figures.addValue("switch_memory_growth", 100.0 * (residentMb.back() / residentMb.front() - 1.0), "%");
    figures.addValue("switch_peak_memory", peakMb, "MB");
}

// Peak resident memory of the real game after it has drawn for a while.
void measureGameMemory(Figures& figures)
{
    ChildProcess game(KR_GAME_BINARY, {});
    if (!game.started()) {
        figures.missing("game_peak_memory", "the game did not start");
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(6));
    const long peakKb = game.statusKb("VmHWM");
    const long residentKb = game.statusKb("VmRSS");
    if (peakKb < 0 || residentKb < 0) {
        figures.missing("game_peak_memory", "the game ended before its memory could be read");
        return;
    }
    figures.addValue("game_peak_memory", peakKb / 1024.0, "MB");
    figures.addValue("game_resident_memory", residentKb / 1024.0, "MB");
}

Samples measureWorldConstruction(int builds)
{
    // One world at a time, as in the game: the old one goes first.
    Samples samples{"world_construction", {}};
    for (int i = 0; i < builds; ++i) {
        delete gWorld;
        gWorld = nullptr;
        samples.ms.push_back(timed([] { gWorld = new World("Scene/track1.scene", 4.0f / 3.0f); }));
    }
    return samples;
}

Samples measureUpdates(DrivingInput& driving, int updates)
{
    Samples samples{"update_world", {}};
    driving.hold(GLFW_KEY_UP);
    for (int i = 0; i < updates; ++i) {
        driving.now += frameTime;
        gFrameTime = frameTime;
        const long long start = monotonicNs();
        updateWorld(Vec3(0.0f), Vec3(0.0f), frameTime);
        samples.ms.push_back(msSince(start));
    }
    return samples;
}

// One tick of driving (Up held), the unit every frame repeats 0 to 15 times.
Samples measureTicks(int ticks)
{
    Samples samples{"one_tick", {}};
    TickInput in;
    in.up = true;
    for (int i = 0; i < ticks; ++i) {
        const long long start = monotonicNs();
        tickWorld(*gWorld, in);
        samples.ms.push_back(msSince(start));
    }
    return samples;
}

// What --verify does with the golden replay, without a window: the level
// loaded headless, its race built, then every tick as fast as it goes.
// Reports the load, the build and the ticks per second, medians of a few
// rounds: a single one swung by a third with the host.
void measureVerify(Figures& figures)
{
    constexpr size_t rounds = 5;
    const char* const path = "tests/data/replays/three-laps.krr";
    const char* const scene = "Scene/track1.scene";
    Replay replay;
    std::string message;
    if (!readReplayFile(path, replay, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return;
    }
    Samples load{"level_load_headless_ms", {}};
    Samples fingerprintAlone{"level_fingerprint_ms", {}};
    Samples build{"race_build_headless_ms", {}};
    Samples rate{"verify_ticks_per_second", {}};
    Samples whole{"verify_golden_replay", {}};
    for (size_t round = 0; round < rounds; ++round) {
        const long long loadStart = monotonicNs();
        const std::shared_ptr<const RaceLevel> level = loadRaceLevel(scene);
        level->collision->edges().wait();
        // The files, the collision mesh's BVH and its inner edges: once per level.
        load.ms.push_back(msSince(loadStart));
        // What the track chooser reads of each other track, once a run.
        const long long fingerprintStart = monotonicNs();
        if (loadLevelFingerprint(scene) != level->fingerprint)
            std::fprintf(stderr, "the fingerprint alone differs from the loaded level's\n");
        fingerprintAlone.ms.push_back(msSince(fingerprintStart));
        // What every further race of the level costs: its own world around the
        // level's collision mesh. Taken on its own, before the clock starts.
        const long long buildStart = monotonicNs();
        Race race(level);
        build.ms.push_back(msSince(buildStart));
        std::ostringstream lines;
        ReplayPlayer player(replay, lines);
        TickInput in;
        const long long start = monotonicNs();
        while (player.next(race, in))
            player.ticked(race, raceTick(race, in));
        const double seconds = msSince(start) / 1000.0;
        if (player.diverged() || race.tickCount != int64_t(replay.ticks.size())) {
            std::fprintf(stderr, "the golden replay diverged at tick %lld\n", (long long)race.tickCount);
            continue;
        }
        rate.ms.push_back(double(race.tickCount) / seconds);
        whole.ms.push_back(seconds);
    }
    figures.add(load, rounds, "ms");
    figures.add(fingerprintAlone, rounds, "ms");
    figures.add(build, rounds, "ms");
    figures.add(rate, rounds, "ticks/s");
    figures.add(whole, rounds, "s");
}

struct FrameSamples {
    Samples floor{"shadow_pass_floor", {}};
    Samples scene{"plain_scene_pass", {}};
    Samples whole{"whole_frame", {}};
    Samples blurred{"blurred_frame", {}};
    Samples blurPass{"motion_blur_pass", {}};  // the blur alone, on the blurred frame's picture
    Samples wholeRedrawn{"whole_frame_shadow_map_redrawn", {}};
    Samples empty{"empty_frame", {}};
    Samples pixelFloor{"pixel_floor", {}};
    std::vector<Samples> modes;  // one per play mode, in the order of playModes()
    // Per mode, the share of the shadow map its frames drew, in per cent: what
    // a moving sun made the frame redraw.
    std::vector<Samples> mapShares;
    int places = 0;        // rounds taken at their own place on the lap
    float lapShare = 0.0f; // how far around the lap the last round was
};

// One 1/60 s step of driving, as the game runs before every frame; the
// autopilot chooses the keys.
void driveOneFrame(DrivingInput& driving, Autopilot& pilot)
{
    pilot.chooseKeys(*gWorld);
    driving.now += frameTime;
    gFrameTime = frameTime;
    updateWorld(Vec3(0.0f), Vec3(0.0f), frameTime);
}

// A whole frame in each play mode. The turbo is set after the update, as the
// update would end it once the reserve is spent. The modes that move the sun
// end with an untimed frame that puts it back, so that the next plain frame
// does not pay for redrawing the map.
void measureModeFrames(DrivingInput& driving, Autopilot& pilot, FrameSamples& s)
{
    World& world = *gWorld;
    const std::vector<PlayMode>& modes = playModes();
    if (s.modes.empty())
        for (const PlayMode& mode : modes) {
            s.modes.push_back({mode.name + "_frame", {}});
            s.mapShares.push_back({mode.name + "_shadow_map_drawn", {}});
        }
    const double mapTexels = double(world.shadowTarget->mapWidth()) * world.shadowTarget->mapHeight();
    for (size_t m = 0; m < modes.size(); ++m) {
        modes[m].switchOn(world);
        driveOneFrame(driving, pilot);
        world.turboActive = modes[m].turbo;
        s.modes[m].ms.push_back(timed(drawFrame));
        s.mapShares[m].ms.push_back(100.0 * double(world.shadowContent.texelsDrawn) / mapTexels);
        modes[m].switchOff(world);
    }
    driveOneFrame(driving, pilot);
    world.turboActive = false;
    drawFrame();
    glFinish();
}

// Drives on until the snail has come `points` points along the line from the
// start; false when it falls off or gets stuck on the way.
bool driveAlong(DrivingInput& driving, Autopilot& pilot, const CentreLine& line, int points, int& travelled)
{
    for (int update = 0; travelled < points; ++update) {
        if (update >= updatesPerPlaceAtMost || gWorld->restartPending)
            return false;
        const int before = pilot.progress;
        driveOneFrame(driving, pilot);
        if (before >= 0) {
            const int step = line.wrap(pilot.progress - before + line.size() / 2) - line.size() / 2;
            travelled += step;
        }
    }
    return true;
}

// Rounds at `frames` places spread evenly around the lap, reached by the
// autopilot from the start line: the shadow map, the culling and the blur
// cost differently on the plateau, in the esses and on the descent. Within a
// round, round-robin over the sections, so that load from other processes hits
// them alike. The game's frames follow an update each, so the snail has moved
// and its part of the shadow map is redrawn, as while playing.
FrameSamples measureFrames(DrivingInput& driving, int frames)
{
    FrameSamples s;
    GLFWwindow* window = glfwGetCurrentContext();
    PixelFloor pixelFloor(*gWorld);
    gWorld->restartPending = true;
    driving.held.clear();
    driving.now += frameTime;
    updateWorld(Vec3(0.0f), Vec3(0.0f), frameTime);  // back on the start mark
    World& start = *gWorld;
    const CentreLine line(start.drawable(start.trackIndex), snailPosition(start), snailForward(start));
    Autopilot pilot(line, driving, lapLimits);
    int travelled = 0;
    for (int i = 0; i < frames; ++i) {
        World& world = *gWorld;
        if (!driveAlong(driving, pilot, line, line.size() * i / frames, travelled)) {
            std::fprintf(stderr, "the snail got stuck or fell %d points along the lap\n", travelled);
            break;
        }
        // Untimed: this frame redraws the shadow map where the snail was and is now.
        drawFrame();
        s.places = i + 1;
        s.lapShare = float(travelled) / float(line.size());
        driveOneFrame(driving, pilot);
        world.turboActive = false;
        s.whole.ms.push_back(timed(drawFrame));
        driveOneFrame(driving, pilot);
        world.turboActive = true;
        s.blurred.ms.push_back(timed(drawFrame));
        // The blur alone on that frame's picture, over a cleared depth buffer as
        // in the frame (over the frame's own depth it would draw nothing).
        glClear(GL_DEPTH_BUFFER_BIT);
        glFinish();
        s.blurPass.ms.push_back(timed([&] { world.motionBlurPass(frameTime); }));
        // What every frame cost before the map kept its unchanged texels.
        driveOneFrame(driving, pilot);
        world.turboActive = false;
        world.shadowContent.valid = false;
        s.wholeRedrawn.ms.push_back(timed(drawFrame));

        s.floor.ms.push_back(timed([&] { shadowPass(world); }));
        s.scene.ms.push_back(timed([&] {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            plainScenePass(world);
        }));
        s.empty.ms.push_back(timed([&] {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glfwSwapBuffers(window);
        }));
        s.pixelFloor.ms.push_back(timed([&] { pixelFloor.draw(); }));
        measureModeFrames(driving, pilot, s);
    }
    return s;
}

// Every mode against the pixel floor and in frames per second; the goals
// compare turbo and daylight with the plain frame of the same run.
void addModeFigures(Figures& figures, const FrameSamples& frames, size_t wanted)
{
    figures.add(frames.pixelFloor, wanted);
    const double floor = frames.pixelFloor.median();
    double plain = 0.0, turbo = 0.0, daylight = 0.0, highest = 0.0;
    for (const Samples& mode : frames.modes) {
        figures.add(mode, wanted);
        const std::string name = mode.key.substr(0, mode.key.size() - std::strlen("_frame"));
        const double ms = mode.median();
        figures.addValue("ratio_" + name + "_to_pixel_floor", ms / floor, "x");
        figures.addValue("fps_" + name, 1000.0 / ms, "fps");
        highest = std::max(highest, ms);
        if (name == "plain")
            plain = ms;
        else if (name == "turbo")
            turbo = ms;
        else if (name == "daylight")
            daylight = ms;
    }
    figures.addValue("ratio_turbo_to_plain", turbo / plain, "x");
    figures.addValue("ratio_daylight_to_plain", daylight / plain, "x");
    figures.addValue("ratio_slowest_mode_to_pixel_floor", highest / floor, "x");
    for (const Samples& share : frames.mapShares)
        if (share.key.compare(0, std::strlen("daylight"), "daylight") == 0)
            figures.add(share, wanted, "%");
}

Settings parseSettings(int argc, char** argv)
{
    Settings settings;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--frames")
            settings.frames = std::max(1, std::atoi(value));
        else if (flag == "--updates")
            settings.updates = std::max(1, std::atoi(value));
        else if (flag == "--builds")
            settings.builds = std::max(1, std::atoi(value));
        else if (flag == "--starts")
            settings.starts = std::max(0, std::atoi(value));
        else if (flag == "--out")
            settings.out = value;
    }
    return settings;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--startup-child") == 0)
        return startupChild(std::atoi(argv[2]), true, argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "--startup-child-cold") == 0)
        return startupChild(std::atoi(argv[2]), false, argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--switch-child") == 0)
        return switchChild(std::atoi(argv[2]));
    const Settings settings = parseSettings(argc, argv);

    Figures figures;
    const StartupSamples startup = measureStartup(settings.starts);
    figures.add(startup.warm, settings.starts);
    if (settings.starts > 0) {
        // What the heap's warm-up (src/game/MemoryTuning.*) buys: it pays while
        // start-up is quicker with it and the peak no higher than a few MB more.
        figures.add(startup.cold, settings.starts);
        figures.add(startup.warmPeak, settings.starts, "MB");
        figures.add(startup.coldPeak, settings.starts, "MB");
        figures.addValue("ratio_startup_with_to_without_heap_warm_up", startup.warm.median() / startup.cold.median(),
                         "x");
        figures.addValue("startup_peak_memory_heap_warm_up_adds",
                         startup.warmPeak.median() - startup.coldPeak.median(), "MB");
    }
    if (settings.starts > 0) {
        measureTrackStartups(figures, settings.starts);
        measureGameMemory(figures);
        measureTrackSwitches(figures);
    }

    // The game's progress lines would drown the figures.
    std::ofstream devNull("/dev/null");
    std::streambuf* console = std::cout.rdbuf(devNull.rdbuf());
    DrivingInput driving;
    bool failed = false;
    try {
        failed = initGame();
    } catch (...) {
        failed = true;
    }
    if (failed) {
        std::cout.rdbuf(console);
        std::fprintf(stderr, "the game could not start; run from the repository root with a display\n");
        return 1;
    }

    figures.add(measureWorldConstruction(settings.builds), settings.builds);
    const Samples updates = measureUpdates(driving, settings.updates);
    // Shows that the timed updates really drove the snail.
    const double speed = gWorld->vehicle->getRaycastVehicle()->getCurrentSpeedKmHour();
    const FrameSamples frames = measureFrames(driving, settings.frames);
    const Samples ticks = measureTicks(settings.updates);
    measureVerify(figures);
    shutdownGame();
    std::cout.rdbuf(console);

    figures.add(updates, settings.updates);
    figures.add(ticks, settings.updates);
    figures.addValue("speed_after_updates", speed, "km/h");
    for (const Samples* samples : {&frames.floor, &frames.scene, &frames.whole, &frames.blurred, &frames.blurPass,
                                   &frames.wholeRedrawn, &frames.empty})
        figures.add(*samples, settings.frames);
    figures.addValue("frame_places_on_the_lap", frames.places, "");
    figures.addValue("frame_places_lap_share", frames.lapShare * 100.0, "%");
    figures.addValue("ratio_whole_frame_to_floor", frames.whole.median() / frames.floor.median(), "x");
    figures.addValue("ratio_blurred_frame_to_floor", frames.blurred.median() / frames.floor.median(), "x");
    figures.addValue("ratio_redrawn_frame_to_floor", frames.wholeRedrawn.median() / frames.floor.median(), "x");
    figures.addValue("ratio_update_to_whole_frame", updates.median() / frames.whole.median(), "x");
    addModeFigures(figures, frames, settings.frames);
    figures.print();
    if (!figures.write(settings.out)) {
        std::fprintf(stderr, "could not write %s\n", settings.out.c_str());
        return 1;
    }
    std::printf("figures written to %s\n", settings.out.c_str());
    if (!figures.problems().empty()) {
        for (const std::string& problem : figures.problems())
            std::fprintf(stderr, "benchmark FAILED: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
