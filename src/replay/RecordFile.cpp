/*
 * Turns a lap record into bytes and back, and moves those bytes to and from disk. encodeRecord and
 * decodeRecord walk the same fields in the same order through Writer and Reader, so a change to
 * one needs the same change in the other and a new version number. Decoding stops at the first
 * field that fails and returns the problem with an otherwise empty record. Writing goes through a
 * temporary file that replaces the real one only once it is complete. Expected failures come back
 * as values: a RecordProblem when reading, a reason text when writing.
 */
#include "replay/RecordFile.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include "base/LittleEndian.h"
#include "base/SafeWrite.h"
#include "replay/RecordChecksum.h"

// Exactly eight characters with no terminating zero, so it must be compared by size with memcmp,
// not as a C string.
const char recordFileMagic[8] = {'K', 'R', 'R', 'E', 'K', 'O', 'R', 'D'};

namespace {

// Three position and four orientation floats of four bytes each. This must follow what
// encodeRecord writes per pose, because decodeRecord uses it to prove that all poses are there.
constexpr size_t poseBytes = 7 * 4;
// More gates than any level has.
constexpr uint32_t mostGateSplits = 64;
// An hour of ticks at a few bytes each stays far below this.
constexpr uint32_t largestInputBytes = 32u << 20;

// Appends fields to out in call order. Floating-point values go through their bit pattern, so they
// come back exactly as they were, with no rounding through text.
class Writer {
public:
    void bytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        out.insert(out.end(), p, p + size);
    }
    void u32(uint32_t value) { putLittle(out, value, 4); }
    void u64(uint64_t value) { putLittle(out, value, 8); }
    void f32(float value)
    {
        uint32_t bits;
        // Copying the bytes is the defined way to see a float's bits; reading it through a
        // uint32_t pointer would break the aliasing rules.
        std::memcpy(&bits, &value, 4);
        u32(bits);
    }
    void f64(double value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        u64(bits);
    }
    std::vector<uint8_t> out;
};

// Reads fields front to back; every read says whether the bytes were there.
class Reader {
public:
    Reader(const uint8_t* data_, size_t size_) : data(data_), size(size_) {}
    // at never passes size, since each read checks first and a failed read moves nothing. The
    // subtraction therefore cannot wrap.
    size_t left() const { return size - at; }
    size_t offset() const { return at; }
    bool u32(uint32_t& value)
    {
        if (left() < 4)
            return false;
        value = uint32_t(getLittle(data + at, 4));
        at += 4;
        return true;
    }
    bool u64(uint64_t& value)
    {
        if (left() < 8)
            return false;
        value = getLittle(data + at, 8);
        at += 8;
        return true;
    }
    bool f32(float& value)
    {
        uint32_t bits;
        if (!u32(bits))
            return false;
        std::memcpy(&value, &bits, 4);
        return true;
    }
    bool f64(double& value)
    {
        uint64_t bits;
        if (!u64(bits))
            return false;
        std::memcpy(&value, &bits, 8);
        return true;
    }
    bool bytes(std::vector<uint8_t>& target, size_t count)
    {
        // Comparing count with what is left, rather than at + count with size, keeps a huge count
        // from overflowing the sum.
        if (left() < count)
            return false;
        target.assign(data + at, data + at + count);
        at += count;
        return true;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

// Builds a fresh result, so the fields decoded before a fault never reach the caller. The version
// stays 0 when the fault came before it was read.
RecordReadResult failed(RecordProblem problem, uint32_t version = 0)
{
    RecordReadResult result;
    result.problem = problem;
    result.version = version;
    return result;
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Accepts a small rounding error in a unit quaternion: a length of 1.005 passes, 1.02 does not. A
// zero, infinite or NaN quaternion fails too.
bool usableOrientation(const Quat& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return std::isfinite(length) && std::fabs(length - 1.0f) < 0.01f;
}

// The default code is errno as it stands at the call. The callers below pass the code they were
// given instead, as errno may have changed since.
std::string systemError(const char* what, const std::string& path, int code = errno)
{
    return std::string(what) + " " + path + ": " + std::strerror(code);
}

}  // namespace

// Counts both ends of the lap: a lap of k whole pose intervals needs k + 1 poses. If rounding
// makes the product 100.0000001, the slack brings it below 100, ceil gives 100 and the result is
// 101 instead of 102. A time out of range gives 0, and so does longestRecordSeconds itself, which
// is why decodeRecord asks for its upper limit slightly below that.
uint32_t posesForLap(double lapSeconds)
{
    // Written as negated comparisons so that NaN, which fails every comparison, is turned away as
    // well.
    if (!(lapSeconds > 0.0) || !(lapSeconds < longestRecordSeconds))
        return 0;
    // A hair of slack so that a time of exactly k ticks does not ask for one more.
    return uint32_t(std::ceil(lapSeconds * ghostPosesPerSecond - 1e-6)) + 1;
}

// Checks nothing itself. For decodeRecord to accept the bytes, the poses must number
// posesForLap(lapSeconds), and the gate splits must rise strictly and stay between 0 and the lap
// time.
std::vector<uint8_t> encodeRecord(const LapRecord& record)
{
    Writer w;
    w.bytes(recordFileMagic, sizeof recordFileMagic);
    w.u32(recordFileVersion);
    w.u64(record.levelFingerprint);
    w.u32(record.lapNumber);
    w.f64(record.lapSeconds);
    w.u32(uint32_t(record.gateSplits.size()));
    for (double split : record.gateSplits)
        w.f64(split);
    w.u32(uint32_t(record.poses.size()));
    for (const GhostPose& pose : record.poses) {
        for (float v : {pose.position.x, pose.position.y, pose.position.z})
            w.f32(v);
        for (float v : {pose.orientation.x, pose.orientation.y, pose.orientation.z, pose.orientation.w})
            w.f32(v);
    }
    w.u32(uint32_t(record.runInputs.size()));
    w.bytes(record.runInputs.data(), record.runInputs.size());
    // The checksum is worked out over out before its own four bytes are appended, so it covers
    // everything from the magic to the last input byte.
    w.u32(recordChecksum(w.out.data(), w.out.size()));
    return w.out;
}

// The field checks run before the checksum is compared, so a damaged file is usually described by
// the first field that makes no sense. BadChecksum is left for damage that still looks plausible.
RecordReadResult decodeRecord(const uint8_t* data, size_t size)
{
    if (size == 0)
        return failed(RecordProblem::Empty);
    // The size test must come first, or memcmp would read past the end of a short file.
    if (size < sizeof recordFileMagic || std::memcmp(data, recordFileMagic, sizeof recordFileMagic) != 0)
        return failed(RecordProblem::NotARecord);

    Reader r(data + sizeof recordFileMagic, size - sizeof recordFileMagic);
    RecordReadResult result;
    LapRecord& record = result.record;
    if (!r.u32(result.version))
        return failed(RecordProblem::CutShort);
    // A newer version may lay out its fields differently, so nothing after the version number is
    // read.
    if (result.version > recordFileVersion)
        return failed(RecordProblem::NewerVersion, result.version);
    if (result.version < 1)
        return failed(RecordProblem::NotARecord, result.version);

    uint32_t poseCount = 0;
    if (!r.u64(record.levelFingerprint) || !r.u32(record.lapNumber) || !r.f64(record.lapSeconds))
        return failed(RecordProblem::CutShort, result.version);
    if (!(record.lapSeconds > 0.0) || !(record.lapSeconds < longestRecordSeconds))
        return failed(RecordProblem::BadTime, result.version);
    // Version 1 goes straight from the lap time to the pose count; its gateSplits stay empty.
    if (result.version >= 2) {
        uint32_t gateCount = 0;
        if (!r.u32(gateCount))
            return failed(RecordProblem::CutShort, result.version);
        if (gateCount > mostGateSplits)
            return failed(RecordProblem::AbsurdCount, result.version);
        // Starting at 0 makes the first split positive. With a lap of 60 s, splits 20 and 41 pass,
        // while 20 and 20 or a last split of 60 are refused.
        double before = 0.0;
        for (uint32_t k = 0; k < gateCount; ++k) {
            double split = 0.0;
            if (!r.f64(split))
                return failed(RecordProblem::CutShort, result.version);
            // Gates come in order within the lap.
            if (!(split > before) || !(split < record.lapSeconds))
                return failed(RecordProblem::BadTime, result.version);
            record.gateSplits.push_back(split);
            before = split;
        }
    }
    if (!r.u32(poseCount))
        return failed(RecordProblem::CutShort, result.version);
    // Counts are checked against what is left before anything is allocated.
    if (poseCount > posesForLap(longestRecordSeconds - 1e-3))
        return failed(RecordProblem::AbsurdCount, result.version);
    // The product is taken in 64 bits so that it cannot wrap where size_t has 32. A count of 100
    // needs 2800 bytes.
    if (uint64_t(poseCount) * poseBytes > r.left())
        return failed(RecordProblem::CutShort, result.version);
    // The count must match exactly, so that the poses span the whole lap and no more.
    if (poseCount != posesForLap(record.lapSeconds))
        return failed(RecordProblem::PosesDoNotMatchTime, result.version);

    record.poses.resize(poseCount);
    for (GhostPose& pose : record.poses) {
        // These reads cannot run out of bytes, because the room for all poses was checked above;
        // that is why their results are not looked at.
        r.f32(pose.position.x);
        r.f32(pose.position.y);
        r.f32(pose.position.z);
        r.f32(pose.orientation.x);
        r.f32(pose.orientation.y);
        r.f32(pose.orientation.z);
        r.f32(pose.orientation.w);
        if (!finite(pose.position) || !usableOrientation(pose.orientation))
            return failed(RecordProblem::BadPose, result.version);
    }

    uint32_t inputLength = 0;
    if (!r.u32(inputLength))
        return failed(RecordProblem::CutShort, result.version);
    if (inputLength > largestInputBytes)
        return failed(RecordProblem::AbsurdCount, result.version);
    if (inputLength > r.left())
        return failed(RecordProblem::CutShort, result.version);
    r.bytes(record.runInputs, inputLength);

    // Must be taken before the checksum is read, since that read moves the offset on. The reader
    // starts behind the magic, so the magic's size is added back.
    const size_t checked = sizeof recordFileMagic + r.offset();
    uint32_t checksum = 0;
    if (!r.u32(checksum))
        return failed(RecordProblem::CutShort, result.version);
    if (r.left() != 0)
        return failed(RecordProblem::TrailingBytes, result.version);
    if (checksum != recordChecksum(data, checked))
        return failed(RecordProblem::BadChecksum, result.version);
    return result;
}

RecordReadResult readRecordFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // Only a path that does not exist counts as Missing. The distinction matters to the record
        // store, which creates a file when one is missing but leaves an unreadable one alone.
        struct stat info;
        return failed(stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR) ? RecordProblem::Missing
                                                                         : RecordProblem::Unreadable);
    }
    // A record is a few hundred kilobytes; anything far larger is not one and
    // is not read into memory.
    constexpr std::streamoff largestFile = 64 << 20;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // tellg gives -1 when the stream has failed, for instance because it cannot seek.
    if (size < 0)
        return failed(RecordProblem::Unreadable);
    if (size > largestFile)
        return failed(RecordProblem::AbsurdCount);
    file.seekg(0);
    // An empty file passes through here as a read of no bytes, and decodeRecord then reports it as
    // Empty.
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return failed(RecordProblem::Unreadable);
    return decodeRecord(bytes.data(), bytes.size());
}

std::string describeProblem(const RecordReadResult& result)
{
    switch (result.problem) {
    case RecordProblem::Ok: return "in Ordnung";
    case RecordProblem::Missing: return "fehlt";
    case RecordProblem::Unreadable: return "nicht lesbar";
    case RecordProblem::Empty: return "leer";
    case RecordProblem::NotARecord: return "keine Rekorddatei";
    case RecordProblem::NewerVersion:
        return "Version " + std::to_string(result.version) + " ist neuer als dieses Spiel";
    case RecordProblem::CutShort: return "abgeschnitten";
    case RecordProblem::AbsurdCount: return "unsinnige Anzahl";
    case RecordProblem::BadTime: return "unsinnige Rundenzeit";
    case RecordProblem::PosesDoNotMatchTime: return "Zahl der Posen passt nicht zur Rundenzeit";
    case RecordProblem::BadPose: return "unsinnige Pose";
    case RecordProblem::TrailingBytes: return "Daten hinter dem Ende";
    // The literal is split because f is a hex digit: unsplit, the escape would run on into the
    // next letter.
    case RecordProblem::BadChecksum: return "Pr\xfc" "fsumme falsch";
    case RecordProblem::OtherLevel: return "geh\xf6rt zu einer anderen Strecke";
    }
    // Reached only by a value outside the enumerators.
    return "unbekannter Fehler";
}

// Being in the same folder puts the temporary file on the same file system as a rule, which a
// rename needs to replace the target in one step.
std::string temporaryPathFor(const std::string& path) { return path + ".tmp"; }

std::string writeTemporaryRecord(const std::string& temporaryPath, const std::vector<uint8_t>& bytes)
{
    const int code = writeFlushedFile(temporaryPath, bytes.data(), bytes.size());
    return code == 0 ? "" : systemError("kann nicht schreiben:", temporaryPath, code);
}

std::string replaceWithTemporary(const std::string& temporaryPath, const std::string& path)
{
    const int code = renameFlushed(temporaryPath, path);
    return code == 0 ? "" : systemError("kann nicht umbenennen:", temporaryPath, code);
}

// When the temporary file cannot be written, the rename is not tried and the old record stays as
// it was.
std::string writeRecordFile(const std::string& path, const LapRecord& record)
{
    const std::string temporary = temporaryPathFor(path);
    const std::string reason = writeTemporaryRecord(temporary, encodeRecord(record));
    if (!reason.empty())
        return reason;
    return replaceWithTemporary(temporary, path);
}
