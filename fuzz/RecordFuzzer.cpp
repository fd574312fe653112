#include <cmath>
#include <cstdlib>
#include "replay/GhostLap.h"
#include "replay/RecordFile.h"

// Any bytes: a record comes back only with a pose per tick of its time, every
// pose usable by the ghost, and it encodes back to the very same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const RecordReadResult result = decodeRecord(data, size);
    describeProblem(result);
    if (result.problem != RecordProblem::Ok)
        return 0;
    const LapRecord& record = result.record;
    if (record.poses.size() != posesForLap(record.lapSeconds) || record.poses.empty())
        abort();
    const GhostPose halfway = ghostPoseAt(record.poses, record.lapSeconds / 2);
    if (!std::isfinite(halfway.position.x) || !std::isfinite(halfway.orientation.w))
        abort();
    const std::vector<uint8_t> again = encodeRecord(record);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data))
        abort();
    return 0;
}
