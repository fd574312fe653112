#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include "support/TempDir.h"
#include "support/BuildPaths.h"

// Tests of the game binary play without records (--no-records) unless they
// set this: the records of the machine's player are none of their business.
inline bool gameKeepsRecords = false;

// Variables set for a child (an empty value removes one).
using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs a program in the background with its output in files; killed if still
// running when this goes away. The child runs without a locale (the game then
// writes its own Latin-1 bytes) unless `environment` names one.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                 const std::string& display, const std::filesystem::path& stdoutFile,
                 const std::filesystem::path& stderrFile, const Environment& environment = {})
    {
        pid = fork();
        if (pid < 0)
            throw std::runtime_error("fork failed");
        if (pid == 0)
            runChild(argv, workDir, display, stdoutFile, stderrFile, environment);
    }
    ~ChildProcess()
    {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running()
    {
        if (exited)
            return false;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            finish(status);
        return !exited;
    }

    // The exit code, or -1 when it does not end in time (it is then killed).
    int wait(double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (running()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            exited = true;
            exitCode = -1;
        }
        return exitCode;
    }

    pid_t pid = -1;

private:
    [[noreturn]] static void runChild(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                                      const std::string& display, const std::filesystem::path& stdoutFile,
                                      const std::filesystem::path& stderrFile, const Environment& environment)
    {
        if (!freopen(stdoutFile.c_str(), "w", stdout) || !freopen(stderrFile.c_str(), "w", stderr) ||
            chdir(workDir.c_str()) != 0)
            _exit(127);
        if (!display.empty())
            setenv("DISPLAY", display.c_str(), 1);
        for (const char* locale : {"LC_ALL", "LC_CTYPE", "LANG"})
            unsetenv(locale);
        for (const auto& [name, value] : environment)
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        static std::string noRecords = "--no-records";
        if (!gameKeepsRecords && !argv.empty() && argv[0] == gameProgram())
            args.insert(args.begin() + 1, noRecords.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }

    void finish(int status)
    {
        exited = true;
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    bool exited = false;
    int exitCode = -1;
};

// A private X server, so that parallel tests never share focus or windows.
class XvfbServer {
public:
    XvfbServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe failed");
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // -noreset: see scripts/with-display.sh.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            throw std::runtime_error("Xvfb did not start");
        display = ":" + number;
    }
    ~XvfbServer()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Runs a shell command against this display; returns its standard output.
    std::string run(const std::string& command) const
    {
        const std::string line = "DISPLAY=" + display + " " + command + " 2>/dev/null";
        std::string output;
        if (FILE* pipe = popen(line.c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, pipe))
                output += buffer;
            pclose(pipe);
        }
        return output;
    }

    std::string display;
    pid_t pid = -1;
};

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's 1024 x 768 window (at the screen's top left: there is no window
// manager) as 8-bit RGB, rows top-down; empty when the capture failed.
struct Screenshot {
    static constexpr int width = 1024;
    static constexpr int height = 768;
    std::string rgb;

    bool empty() const { return rgb.size() != size_t(width) * height * 3; }
};

// A rectangle of window pixels, top-left origin, right and bottom excluded.
struct PixelRect {
    int left, top, right, bottom;

    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

inline Screenshot takeScreenshot(const XvfbServer& xserver, const std::filesystem::path& file)
{
    xserver.run("import -window root -crop 1024x768+0+0 -depth 8 rgb:" + file.string());
    return Screenshot{readFile(file)};
}

// Pixels that differ between two shots by more than `channelTolerance` in a
// channel, outside the masked rectangles; -1 when either shot is missing.
inline long differingPixels(const Screenshot& a, const Screenshot& b, const std::vector<PixelRect>& masked = {},
                            int channelTolerance = 0)
{
    if (a.empty() || b.empty())
        return -1;
    long count = 0;
    for (int y = 0; y < Screenshot::height; ++y)
        for (int x = 0; x < Screenshot::width; ++x) {
            bool skip = false;
            for (const PixelRect& rect : masked)
                skip = skip || rect.contains(x, y);
            if (skip)
                continue;
            const size_t at = (size_t(y) * Screenshot::width + x) * 3;
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(uint8_t(a.rgb[at + c])) - int(uint8_t(b.rgb[at + c]))) > channelTolerance) {
                    ++count;
                    break;
                }
        }
    return count;
}

// The real game on its own X server, its output in files, driven with xdotool.
class GameSession {
public:
    explicit GameSession(const std::filesystem::path& levelDir, const std::vector<std::string>& arguments = {},
                         const Environment& environment = {})
        : game(withBinary(arguments), levelDir, xserver.display, logs.path / "stdout", logs.path / "stderr",
               withFrameCounter(environment, logs.path / "frames"))
    {
    }

    // The frames the game has swapped so far.
    long framesDrawn() const
    {
        std::ifstream count(logs.path / "frames");
        long frames = 0;
        count >> frames;
        return frames;
    }

    // Waits until the game has drawn `frames` more; false when it ends or the deadline passes first.
    bool waitForFrames(long frames, double seconds)
    {
        const long wanted = framesDrawn() + frames;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (framesDrawn() < wanted) {
            if (!game.running() || std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    // Takes shots until one picture has stayed for `frames` frames and at
    // least three shots (the snail has come to rest), or the deadline passes.
    // Returns whether it stayed; `still` is that picture, or the last one.
    bool waitForStillPicture(long frames, double seconds, Screenshot& still, long samePixels, int roundOff)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        long since = framesDrawn();
        int shotsAlike = 0;
        still = Screenshot{};
        while (std::chrono::steady_clock::now() < end && game.running()) {
            const long drawn = framesDrawn();
            const Screenshot now = shot();
            const long moved = differingPixels(now, still, {}, roundOff);
            if (moved < 0 || moved > samePixels) {
                still = now;
                since = drawn;
                shotsAlike = 0;
            } else if (++shotsAlike >= 3 && drawn - since >= frames) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        return false;
    }

    std::string out() const { return readFile(logs.path / "stdout"); }
    std::string err() const { return readFile(logs.path / "stderr"); }

    // Waits for the banner and the window, then gives the window the keyboard.
    bool startPlaying(double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && game.running()) {
            if (out().find("Los gehts ...") != std::string::npos) {
                window = xserver.run("xdotool search --name Kriechrennen");
                if (!window.empty()) {
                    window = window.substr(0, window.find('\n'));
                    xserver.run("timeout 10 xdotool windowfocus --sync " + window);
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

    void send(const std::string& xdotoolArgs) { xserver.run("xdotool " + xdotoolArgs); }

    void hold(const std::string& key, double seconds)
    {
        send("keydown " + key);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        send("keyup " + key);
    }

    Screenshot shot() { return takeScreenshot(xserver, logs.path / ("shot" + std::to_string(shots++) + ".rgb")); }

    // Takes shots until `done` holds for one (given it and the shot before)
    // or the deadline passes. Returns whether it held; `last` is the last shot.
    template <typename Done>
    bool waitForPicture(double seconds, Done done, Screenshot& last)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        Screenshot previous;
        do {
            last = shot();
            if (!last.empty() && done(last, previous))
                return true;
            previous = last;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        } while (std::chrono::steady_clock::now() < end && game.running());
        return false;
    }

    // Keeps a PNG of a shot in the system's temporary folder, for a failure message.
    std::string savePng(const Screenshot& picture, const std::string& name)
    {
        const std::filesystem::path raw = logs.path / (name + ".rgb");
        const std::filesystem::path png =
            std::filesystem::temp_directory_path() / ("kriechrennen-e2e-" + name + ".png");
        std::ofstream(raw, std::ios::binary) << picture.rgb;
        xserver.run("convert -size 1024x768 -depth 8 rgb:" + raw.string() + " " + png.string());
        return png.string();
    }

    TempDir logs;
    XvfbServer xserver;
    ChildProcess game;
    std::string window;

private:
    // The swap counter preloaded (scripts/count-frames.c), its count in `countFile`.
    static Environment withFrameCounter(Environment environment, const std::filesystem::path& countFile)
    {
        environment.emplace_back("LD_PRELOAD", frameCounterModule());
        environment.emplace_back("FRAME_COUNT_FILE", countFile.string());
        // A sanitizer build wants its runtime first; the counter has nothing to check.
        const char* asan = std::getenv("ASAN_OPTIONS");
        environment.emplace_back("ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") +
                                                     "verify_asan_link_order=0");
        return environment;
    }

    static std::vector<std::string> withBinary(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv{gameProgram()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return argv;
    }

    int shots = 0;
};
