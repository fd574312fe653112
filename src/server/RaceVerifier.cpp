#include "server/RaceVerifier.h"
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <streambuf>
#include "base/Latin1.h"
#include "replay/PhysicsCheck.h"

namespace {
// The level readers name each mesh they read on standard output; the
// server's console keeps to its own lines.
class QuietStandardOutput {
public:
    QuietStandardOutput() : saved(std::cout.rdbuf(&discard)) {}
    ~QuietStandardOutput() { std::cout.rdbuf(saved); }
    QuietStandardOutput(const QuietStandardOutput&) = delete;
    QuietStandardOutput& operator=(const QuietStandardOutput&) = delete;

private:
    struct Discard : std::streambuf {
        int overflow(int c) override { return traits_type::not_eof(c); }
    } discard;
    std::streambuf* saved;
};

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
}  // namespace

RaceVerifier::RaceVerifier(std::ostream& problems)
{
    for (const std::string& file : sceneFiles()) {
        try {
            std::shared_ptr<const RaceLevel> level;
            {
                QuietStandardOutput quiet;
                level = loadRaceLevel(file);
            }
            const uint64_t fingerprint = fingerprintOf(*level);
            if (raceLevels.count(fingerprint)) {
                problems << "Strecke " << file << " gleicht einer schon geladenen: ausgelassen.\n";
                continue;
            }
            const std::string name = std::filesystem::path(file).stem().string();
            served.push_back({name, fingerprintText(fingerprint), fingerprint, fingerprintText(physicsCheckHash(level))});
            raceLevels.emplace(fingerprint, std::move(level));
        } catch (const std::string& message) {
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
        return {false, "Unbekannte Strecke"};
    LapProof proof = proveRecord(*found->second, record);
    proof.reason = latin1ToUtf8(proof.reason);
    return proof;
}
