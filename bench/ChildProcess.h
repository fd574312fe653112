#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

// A program started with its standard output thrown away, stopped (SIGTERM,
// then waited for) when this object goes.
class ChildProcess {
public:
    // extraFd, when not -1, stays open in the child under the same number.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments, int extraFd = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid > 0; }
    // Waits for the child to end by itself; returns its exit status.
    int wait();
    // A field of /proc/<pid>/status in kB ("VmHWM", "VmRSS"); -1 when unreadable.
    long statusKb(const std::string& field) const;

    pid_t pid = -1;
};

// The same field of this process's own status; -1 when unreadable.
long ownStatusKb(const std::string& field);

// CLOCK_MONOTONIC in nanoseconds: the same clock in every process.
long long monotonicNs();
