#pragma once
#include <filesystem>
#include <stdexcept>
#include "replay/RecordFile.h"
#include "server/ServerProcess.h"
#include "support/BuildPaths.h"

// The record the game writes when --verify drives the golden replay with
// records on: its best lap of the three, with the run that drove it. Made
// once per test process in a temporary data folder.
inline const std::string& goldenRecordFile()
{
    static const std::string bytes = [] {
        TempDir data;
        Program game({gameProgram(), "--verify", "tests/data/replays/three-laps.krr"}, sourceFolder(),
                     {{"XDG_DATA_HOME", data.path.string()}});
        const int code = game.wait(300);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path))
            if (entry.path().extension() == ".rekord") {
                std::ifstream file(entry.path(), std::ios::binary);
                return std::string(std::istreambuf_iterator<char>(file), {});
            }
        throw std::runtime_error("--verify of the golden replay wrote no record (exit " + std::to_string(code) + "):\n" +
                                 game.console() + game.errorConsole());
    }();
    return bytes;
}

inline LapRecord goldenRecord()
{
    const std::string& bytes = goldenRecordFile();
    RecordReadResult read = decodeRecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (read.problem != RecordProblem::Ok)
        throw std::runtime_error("the golden record does not read: " + describeProblem(read));
    return read.record;
}

inline std::string recordBytes(const LapRecord& record)
{
    const auto bytes = encodeRecord(record);
    return std::string(bytes.begin(), bytes.end());
}
