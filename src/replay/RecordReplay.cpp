/*
 * Gets a drivable replay out of a record file. isRecordFile looks at the magic alone, so it says
 * yes to a damaged record too; readRecordReplay then does the full check and explains what is
 * wrong.
 */
#include "replay/RecordReplay.h"
#include <cstring>
#include <fstream>
#include "base/TimeText.h"
#include "replay/RecordFile.h"
#include "replay/ReplayFormat.h"

bool isRecordFile(const std::string& path)
{
    char start[sizeof recordFileMagic] = {};
    std::ifstream file(path, std::ios::binary);
    // A missing file or one shorter than the magic fails the read and gives false.
    return file.read(start, sizeof start) && std::memcmp(start, recordFileMagic, sizeof start) == 0;
}

bool readRecordReplay(const std::string& path, Replay& replay, std::string& message)
{
    const RecordReadResult result = readRecordFile(path);
    if (result.problem != RecordProblem::Ok) {
        message = "Fehler: Die Rekorddatei \"" + path + "\" ist unbrauchbar (" + describeProblem(result) + ").";
        return false;
    }
    const std::vector<uint8_t>& inputs = result.record.runInputs;
    int version = 0;
    // A record may validly hold no inputs, so this is tested apart from the file's own faults.
    if (inputs.empty() ||
        decodeReplay(std::string(inputs.begin(), inputs.end()), replay, version) != ReplayReadError::None) {
        message = "Fehler: Die Rekorddatei \"" + path + "\" enth\xe4lt keine brauchbare Aufzeichnung ihrer Runde.";
        return false;
    }
    return true;
}
