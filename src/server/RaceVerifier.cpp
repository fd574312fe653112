/*
 * Loads the levels under Scene once, in the constructor, and later drives submitted laps again on
 * them. Each file is loaded, fingerprinted and given its author lap and map; then it enters both
 * the list shown to callers and the table keyed by fingerprint. prove() looks a record's level up
 * in that table and passes both to proveRecord. After construction neither container changes.
 */
#include "server/RaceVerifier.h"
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <streambuf>
#include "base/Latin1.h"
#include "base/FileBytes.h"
#include "replay/PhysicsCheck.h"
#include "replay/ReplayFormat.h"
#include "replay/RunLaps.h"

namespace {
// The level readers name each mesh they read on standard output; the
// server's console keeps to its own lines.
class QuietStandardOutput {
public:
    // rdbuf() installs the discarding buffer and returns the one it replaces, so a single call
    // both silences the stream and saves what the destructor puts back.
    QuietStandardOutput() : saved(std::cout.rdbuf(&discard)) {}
    ~QuietStandardOutput() { std::cout.rdbuf(saved); }
    QuietStandardOutput(const QuietStandardOutput&) = delete;
    QuietStandardOutput& operator=(const QuietStandardOutput&) = delete;

private:
    // Declared before saved: members are built in this order, so the buffer exists by the time the
    // constructor hands its address to std::cout.
    struct Discard : std::streambuf {
        // The buffer has no storage, so each character ends up here. not_eof() never yields the
        // end-of-file value, so the stream takes the write as done and sets no error state.
        int overflow(int c) override { return traits_type::not_eof(c); }
    } discard;
    std::streambuf* saved;
};

// Paths are relative, so the process must already be in the game folder. A missing Scene folder
// sets error and gives an empty list instead of throwing.
std::vector<std::string> sceneFiles()
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("Scene", error))
        if (entry.path().extension() == ".scene" && entry.is_regular_file(error))
            files.push_back("Scene/" + entry.path().filename().string());
    std::sort(files.begin(), files.end());  // the same order on every start
    return files;
}

constexpr size_t largestAuthorRun = 8 << 20;

// The author run of the level, driven: its best lap, or why there is none.
std::optional<AuthorLap> authorLapOf(const RaceLevel& level, const std::string& path, std::string& problem)
{
    std::string bytes;
    const FileRead read = readFileBytes(path, largestAuthorRun, bytes);
    // Having no author run is normal: problem stays empty and the constructor prints nothing.
    if (read == FileRead::Missing)
        return std::nullopt;
    Replay run;
    int version = 0;
    if (read != FileRead::Ok || decodeReplay(bytes, run, version) != ReplayReadError::None) {
        problem = "Autorenrunde " + path + " nicht lesbar";
        return std::nullopt;
    }
    // A time driven on another track or under other rules says nothing about this level, so the
    // run is dropped before it is driven.
    if (run.levelFingerprint != level.fingerprint) {
        problem = "Autorenrunde " + path + " geh\xc3\xb6rt zu einer anderen Strecke oder anderen Regeln";
        return std::nullopt;
    }
    const std::vector<DrivenLap> laps = lapsOfRun(level, run);
    const std::optional<DrivenLap> best = bestLapOf(laps);
    if (!best) {
        problem = "Autorenrunde " + path + " beendet keine Runde";
        return std::nullopt;
    }
    // Time, splits and trace come from the best lap alone; lapTimes then collects the laps of the
    // whole run, in the order lapsOfRun gives them.
    AuthorLap author{best->seconds, best->gateSplits, traceOf(best->driven), {}};
    for (const DrivenLap& lap : laps)
        author.lapTimes.push_back(lap.seconds);
    return author;
}

std::shared_ptr<const TrackMap> mapOf(const RaceLevel& level)
{
    if (!level.centreLine)
        return nullptr;
    return std::make_shared<const TrackMap>(TrackMap{*level.centreLine, level.facts.finish, level.facts.gates});
}
}  // namespace

RaceVerifier::RaceVerifier(std::ostream& problems, const std::string& authorFolder)
{
    for (const std::string& file : sceneFiles()) {
        try {
            std::shared_ptr<const RaceLevel> level;
            {
                // The inner scope ends the silence right after loading, and does so too when
                // loadRaceLevel throws.
                QuietStandardOutput quiet;
                level = loadRaceLevel(file);
            }
            const uint64_t fingerprint = fingerprintOf(*level);
            // Records find their level by fingerprint alone, so it has to be unique. Of two equal
            // levels the one whose file name sorts first stays.
            if (raceLevels.count(fingerprint)) {
                problems << "Strecke " << file << " gleicht einer schon geladenen: ausgelassen.\n";
                continue;
            }
            // "Scene/Berg.scene" gives "Berg", and with the default folder the author run
            // "Autoren/Berg.krr".
            const std::string name = std::filesystem::path(file).stem().string();
            ServedLevel servedLevel{name, fingerprintText(fingerprint), fingerprint, fingerprintText(physicsCheckHash(level)),
                                    level->facts.name, mapOf(*level), level->facts.medals, {}};
            std::string problem;
            servedLevel.author = authorLapOf(*level, authorFolder + "/" + name + ".krr", problem);
            // A bad author run costs the level only its author time; the level itself is still
            // served.
            if (!problem.empty())
                problems << "Strecke " << file << ": " << problem << "\n";
            served.push_back(std::move(servedLevel));
            // Moved last, because the lines above still read the level.
            raceLevels.emplace(fingerprint, std::move(level));
        } catch (const std::string& message) {
            // The loaders' errors may arrive as plain strings, hence the separate handlers. The
            // loop goes on with the next file.
            problems << "Strecke " << file << " nicht ladbar: " << latin1ToUtf8(message) << "\n";
        } catch (const char* message) {
            problems << "Strecke " << file << " nicht ladbar: " << latin1ToUtf8(message) << "\n";
        } catch (const std::exception& error) {
            problems << "Strecke " << file << " nicht ladbar: " << latin1ToUtf8(error.what()) << "\n";
        }
    }
}

LapProof RaceVerifier::prove(const LapRecord& record) const
{
    auto found = raceLevels.find(record.levelFingerprint);
    if (found == raceLevels.end())
        return {false, "Unbekannte Strecke", -1, {}, {}};
    LapProof proof = proveRecord(*found->second, record);
    // A caller never receives the driven data of a lap that was not proved.
    if (!proof.proved)
        proof.driven.clear();
    proof.reason = latin1ToUtf8(proof.reason);
    return proof;
}
