/*
 * Swaps in its own stream buffers and restores the old ones at destruction, so nested captures
 * must end in reverse order.
 */
#pragma once
#include <iostream>
#include <sstream>
#include <string>

// Collects what std::cout and std::cerr receive while it lives.
class CaptureStreams {
public:
    CaptureStreams() : oldOut(std::cout.rdbuf(out.rdbuf())), oldErr(std::cerr.rdbuf(err.rdbuf())) {}
    ~CaptureStreams()
    {
        std::cout.rdbuf(oldOut);
        std::cerr.rdbuf(oldErr);
    }
    std::string stdoutText() const { return out.str(); }
    std::string stderrText() const { return err.str(); }

private:
    // Declared before the old buffers, whose initialisers already use these streams.
    std::ostringstream out, err;
    std::streambuf* oldOut;
    std::streambuf* oldErr;
};
