// Load on a running leaderboard server: how long proving the golden record
// takes (in this process, and as one submission over HTTP), and how many
// distinct true laps a second the server verifies and stores with several
// clients sending at once. Prints "name value" lines; scripts/server-load.sh
// starts the server and adds the board reads measured with wrk.
#include <httplib.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>
#include "server/LapVerifier.h"
#include "server/RecordVariants.h"

namespace {
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The time this process spent on the cores (the inner edges are found on a
// thread of their own): what the work costs, whatever the machine's other
// load leaves it; wall time measures both.
double processCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string keyNumber(size_t n)
{
    std::string key(64, '0');
    const std::string digits = std::to_string(n);
    std::copy(digits.begin(), digits.end(), key.end() - long(digits.size()));
    return key;
}
}  // namespace

// kr_server_load --varianten RECORD N FOLDER: writes N distinct true records
// of RECORD's lap as FOLDER/variante-K.rekord, for scripts that fill a board.
int writeVariants(const std::string& recordPath, int count, const std::string& folder)
{
    std::ifstream file(recordPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    RecordReadResult read = decodeRecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (read.problem != RecordProblem::Ok) {
        std::cerr << "Rekord unbrauchbar: " << describeProblem(read) << "\n";
        return 1;
    }
    const auto variants = recordVariants(read.record, count, ".");
    for (size_t i = 0; i < variants.size(); ++i)
        std::ofstream(folder + "/variante-" + std::to_string(i + 1) + ".rekord", std::ios::binary) << variants[i];
    return 0;
}

std::optional<LapRecord> readRecord(const std::string& recordPath)
{
    std::ifstream file(recordPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    RecordReadResult read = decodeRecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (read.problem != RecordProblem::Ok) {
        std::cerr << "Rekord unbrauchbar: " << describeProblem(read) << "\n";
        return std::nullopt;
    }
    return read.record;
}

void writeRecord(const LapRecord& record, const std::string& path)
{
    const auto bytes = encodeRecord(record);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The record's run driven on with idle input to `ticks` ticks, with the
// checksums the race gives: a true run, whatever lap the record names.
LapRecord withIdleTicksUpTo(const LapRecord& record, size_t ticks)
{
    Replay run;
    int version = 0;
    decodeReplay(std::string(record.runInputs.begin(), record.runInputs.end()), run, version);
    run.ticks.resize(std::max(ticks, run.ticks.size()));
    Race race(loadRaceLevel("Scene/track1.scene"));
    run.checksums.clear();
    for (const TickInput& input : run.ticks) {
        raceTick(race, input);
        if (race.tickCount % ticksPerSecond == 0)
            run.checksums.push_back(stateChecksum(race));
    }
    LapRecord longer = record;
    const std::string inputs = encodeReplay(run);
    longer.runInputs.assign(inputs.begin(), inputs.end());
    return longer;
}

// kr_server_load --paare RECORD N FOLDER: N distinct true laps, each as two
// files: variante-K.rekord and variante-K-lang.rekord, the same lap with one
// idle tick more of run after it (the same lap time, another file).
int writePairs(const std::string& recordPath, int count, const std::string& folder)
{
    const auto record = readRecord(recordPath);
    if (!record)
        return 1;
    const auto variants = recordVariants(*record, count, ".");
    for (size_t i = 0; i < variants.size(); ++i) {
        std::ofstream(folder + "/variante-" + std::to_string(i + 1) + ".rekord", std::ios::binary) << variants[i];
        RecordReadResult read = decodeRecord(reinterpret_cast<const uint8_t*>(variants[i].data()), variants[i].size());
        Replay run;
        int version = 0;
        decodeReplay(std::string(read.record.runInputs.begin(), read.record.runInputs.end()), run, version);
        writeRecord(withIdleTicksUpTo(read.record, run.ticks.size() + 1),
                    folder + "/variante-" + std::to_string(i + 1) + "-lang.rekord");
    }
    return 0;
}

// kr_server_load --teuer RECORD FILE: a true run of 15 minutes of game time
// (the record's run, then idle) naming a lap it never finishes: the costliest
// record that passes every check before the proof.
int writeCostly(const std::string& recordPath, const std::string& path)
{
    const auto record = readRecord(recordPath);
    if (!record)
        return 1;
    LapRecord costly = withIdleTicksUpTo(*record, size_t(15 * 60 * ticksPerSecond));
    costly.lapNumber = 99;
    writeRecord(costly, path);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--varianten")
        return writeVariants(argv[2], std::atoi(argv[3]), argv[4]);
    if (argc == 5 && std::string(argv[1]) == "--paare")
        return writePairs(argv[2], std::atoi(argv[3]), argv[4]);
    if (argc == 4 && std::string(argv[1]) == "--teuer")
        return writeCostly(argv[2], argv[3]);
    if (argc != 5) {
        std::cerr << "Aufruf: kr_server_load PORT RECORD.rekord VARIANTEN CLIENTS\n"
                     "       kr_server_load --varianten RECORD.rekord N ORDNER\n"
                     "       kr_server_load --paare RECORD.rekord N ORDNER\n"
                     "       kr_server_load --teuer RECORD.rekord DATEI\n";
        return 2;
    }
    const int port = std::atoi(argv[1]);
    std::ifstream file(argv[2], std::ios::binary);
    const std::string golden((std::istreambuf_iterator<char>(file)), {});
    const int variantCount = std::max(1, std::atoi(argv[3]));
    const int clients = std::max(1, std::atoi(argv[4]));
    RecordReadResult read = decodeRecord(reinterpret_cast<const uint8_t*>(golden.data()), golden.size());
    if (read.problem != RecordProblem::Ok) {
        std::cerr << "Rekord unbrauchbar: " << describeProblem(read) << "\n";
        return 1;
    }

    // The golden record proved in process: the race alone, no HTTP, no store.
    std::shared_ptr<const RaceLevel> level = loadRaceLevel("Scene/track1.scene");
    std::vector<double> proofs, proofsOnCore;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        const double startOnCore = processCpuMilliseconds();
        if (!proveRecord(*level, read.record).proved) {
            std::cerr << "Das goldene Rekord wird nicht bestätigt\n";
            return 1;
        }
        proofs.push_back(millisecondsSince(start));
        proofsOnCore.push_back(processCpuMilliseconds() - startOnCore);
    }
    std::cout << "golden_prove_ms " << median(proofs) << "\n";
    std::cout << "golden_prove_cpu_ms " << median(proofsOnCore) << "\n";
    // As every proof was before races shared their level's collision mesh:
    // each builds its own BVH and finds its own inner edges.
    RaceLevel alone = *level;
    alone.collision.reset();
    std::vector<double> proofsAlone;
    for (int i = 0; i < 5; ++i) {
        const double startOnCore = processCpuMilliseconds();
        proveRecord(alone, read.record);
        proofsAlone.push_back(processCpuMilliseconds() - startOnCore);
    }
    std::cout << "golden_prove_own_mesh_cpu_ms " << median(proofsAlone) << "\n";

    const auto variants = recordVariants(read.record, variantCount, ".");
    httplib::Client first("127.0.0.1", port);
    first.set_read_timeout(120, 0);
    auto start = Clock::now();
    auto answer = first.Post("/api/v1/runden", {{"X-Spieler", "Gold"}, {"X-Spieler-Schluessel", keyNumber(0)}}, golden,
                             "application/octet-stream");
    const double goldenSubmit = millisecondsSince(start);
    if (!answer || (answer->status != 201 && answer->status != 200)) {
        std::cerr << "Einsendung abgelehnt: " << (answer ? answer->body : httplib::to_string(answer.error())) << "\n";
        return 1;
    }
    std::cout << "golden_submit_ms " << goldenSubmit << "\n";

    std::atomic<size_t> next{0};
    std::atomic<int> created{0}, refused{0};
    std::vector<std::thread> senders;
    start = Clock::now();
    for (int c = 0; c < clients; ++c)
        senders.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(120, 0);
            for (size_t i = next++; i < variants.size(); i = next++) {
                auto result = client.Post("/api/v1/runden",
                                          {{"X-Spieler", "Last " + std::to_string(i)}, {"X-Spieler-Schluessel", keyNumber(i + 1)}},
                                          variants[i], "application/octet-stream");
                if (result && result->status == 201)
                    ++created;
                else
                    ++refused;
            }
        });
    for (auto& sender : senders)
        sender.join();
    const double seconds = millisecondsSince(start) / 1000.0;
    std::cout << "submissions " << variants.size() << "\n"
              << "verified " << created << "\n"
              << "refused " << refused << "\n"
              << "verified_per_second " << created / seconds << "\n";
    return refused == 0 ? 0 : 1;
}
