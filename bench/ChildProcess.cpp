/*
 * Runs a program through fork and execv, and reads memory fields from /proc status files for a
 * child or for this process. A positive pid marks a child still to be reaped: wait() clears it
 * once it has collected the child, and the destructor then has nothing left to signal. statusKb()
 * builds its path from that pid, so it has to be called before wait().
 */
#include "ChildProcess.h"
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

namespace {

long statusFileKb(const std::string& path, const std::string& field)
{
    std::ifstream status(path);
    std::string line;
    while (std::getline(status, line)) {
        // The colon is part of the match: "VmRSS" compares six characters, so a longer name with
        // the same beginning is passed over.
        if (line.compare(0, field.size() + 1, field + ":") != 0)
            continue;
        std::istringstream value(line.substr(field.size() + 1));
        long kb = -1;
        value >> kb;
        return kb;
    }
    return -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments, int extraFd)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    pid = fork();
    if (pid != 0)
        return;
    // Child: the game's progress lines would only mix with the figures.
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0)
        dup2(devNull, STDOUT_FILENO);
    for (int fd = 3; fd < 256; ++fd)
        if (fd != extraFd)
            close(fd);
    execv(program.c_str(), argv.data());
    // Reached only if execv fails; _exit leaves the parent's copied stdio buffers unflushed.
    _exit(127);
}

ChildProcess::~ChildProcess()
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

int ChildProcess::wait()
{
    int status = -1;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        pid = -1;
    return status;
}

long ChildProcess::statusKb(const std::string& field) const
{
    return statusFileKb("/proc/" + std::to_string(pid) + "/status", field);
}

long ownStatusKb(const std::string& field)
{
    return statusFileKb("/proc/self/status", field);
}
