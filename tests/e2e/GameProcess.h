#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Tests of the game binary play without records (--no-records) unless they
// set this: the records of the machine's player are none of their business.
inline bool gameKeepsRecords = false;

// Runs a program in the background with its output in files; killed if still
// running when this goes away.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                 const std::string& display, const std::filesystem::path& stdoutFile,
                 const std::filesystem::path& stderrFile)
    {
        pid = fork();
        if (pid < 0)
            throw std::runtime_error("fork failed");
        if (pid == 0)
            runChild(argv, workDir, display, stdoutFile, stderrFile);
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
                                      const std::filesystem::path& stderrFile)
    {
        if (!freopen(stdoutFile.c_str(), "w", stdout) || !freopen(stderrFile.c_str(), "w", stderr) ||
            chdir(workDir.c_str()) != 0)
            _exit(127);
        if (!display.empty())
            setenv("DISPLAY", display.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
#ifdef KR_GAME_BINARY
        static std::string noRecords = "--no-records";
        if (!gameKeepsRecords && !argv.empty() && argv[0] == KR_GAME_BINARY)
            args.insert(args.begin() + 1, noRecords.data());
#endif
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
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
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
