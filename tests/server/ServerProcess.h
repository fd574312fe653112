#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <httplib.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include "support/TempDir.h"
#include "support/BuildPaths.h"

inline std::vector<std::string> concat(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Runs a program with its output in files and the environment changed by
// `environment` (an empty value unsets); killed when this goes away.
class Program {
public:
    Program(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
            const std::map<std::string, std::string>& environment = {})
        : output(logs.path / "stdout"), errors(logs.path / "stderr")
    {
        pid = fork();
        if (pid < 0)
            throw std::runtime_error("fork failed");
        if (pid == 0) {
            for (const auto& [name, value] : environment)
                value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
            if (!freopen(output.c_str(), "w", stdout) || !freopen(errors.c_str(), "w", stderr) ||
                chdir(workDir.c_str()) != 0)
                _exit(127);
            std::vector<char*> args;
            for (const std::string& arg : argv)
                args.push_back(const_cast<char*>(arg.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
    }
    ~Program() { signal(SIGKILL); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void signal(int number)
    {
        if (!exited)
            ::kill(pid, number);
    }
    // The exit code (128 + signal when killed), or -1 when it runs past the time.
    int wait(double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!exited) {
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            exited = true;
            return -1;
        }
        return code;
    }
    bool running()
    {
        int status = 0;
        if (!exited && waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return !exited;
    }
    std::string console() const { return fileText(output); }
    std::string errorConsole() const { return fileText(errors); }

private:
    static std::string fileText(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TempDir logs;
    std::filesystem::path output, errors;
    pid_t pid = -1;
    bool exited = false;
    int code = -1;
};

// The real server on 127.0.0.1, on a port of its own choosing, serving the
// shipped level from the source folder.
class ServerProcess {
public:
    explicit ServerProcess(const std::vector<std::string>& options)
        : program(commandLine(options), sourceFolder(), {{"XDG_DATA_HOME", home.path.string()}})
    {
        const std::regex listening(R"(lauscht auf http://127\.0\.0\.1:(\d+)/)");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < end) {
            std::smatch found;
            const std::string console = program.console();
            if (std::regex_search(console, found, listening)) {
                port = std::stoi(found[1]);
                return;
            }
            if (!program.running())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        throw std::runtime_error("server did not start:\n" + program.console() + program.errorConsole());
    }

    httplib::Client client() const
    {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(120, 0);
        return client;
    }

    TempDir home;  // XDG_DATA_HOME, so that no test touches the machine's own store
    Program program;
    int port = 0;

private:
    // Every test client is 127.0.0.1: the limits per address are raised, so
    // that a test's crowd of senders meets the limit it is about and no other.
    // The golden runs are the shipped tracks' author runs, and most tests send
    // them as a player's laps: their server reads its author runs from a
    // folder without any, unless a test names one (--autoren Autoren).
    static std::vector<std::string> commandLine(const std::vector<std::string>& options)
    {
        std::vector<std::string> argv = {serverProgram(), "--port", "0", "--einsendungen", "1000", "--prueftakte", "100000000",
                                             "--verbindungen", "1000", "--autoren", "tests/data"};
        argv.insert(argv.end(), options.begin(), options.end());
        return argv;
    }
};
