// Places a dynamic TLS block where it starts 16 bytes past a page boundary,
// then runs the leak check: the runtime's guess at such a block's size (see
// SanitizerDefaults.cpp) makes the check crash unless interception of
// __tls_get_addr is off. Each new thread allocates a fresh block of the module
// given as the argument; the first thread whose block lands there waits until
// the check is done, the others end at once.
//   dynamic_tls_probe MODULE
// Prints "leak check done" and exits 0 when the check came through; exits 2
// when no block could be placed.
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

using BlockOfThisThread = void* (*)();

constexpr std::uintptr_t pageSize = 4096;
constexpr std::uintptr_t guessedHeaderSize = 16;
constexpr int maximumThreads = 20000;

// What the current candidate thread found, and when the check is done.
struct Placement {
    std::mutex mutex;
    std::condition_variable changed;
    bool decided = false;
    bool placed = false;
    bool checked = false;
};

// One thread's try: a block that starts where the runtime guesses a header
// stays, with its thread, until the check is done.
void tryToPlace(BlockOfThisThread blockOfThisThread, Placement& placement)
{
    const auto block = reinterpret_cast<std::uintptr_t>(blockOfThisThread());
    std::unique_lock<std::mutex> lock(placement.mutex);
    placement.decided = true;
    placement.placed = block % pageSize == guessedHeaderSize;
    placement.changed.notify_all();
    if (placement.placed)
        placement.changed.wait(lock, [&] { return placement.checked; });
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dynamic_tls_probe MODULE\n");
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto blockOfThisThread = reinterpret_cast<BlockOfThisThread>(dlsym(module, "threadBlock"));
    if (!blockOfThisThread) {
        std::fprintf(stderr, "%s has no threadBlock\n", argv[1]);
        return 2;
    }

    Placement placement;
    std::thread keeper;
    for (int tries = 0; tries < maximumThreads && !keeper.joinable(); ++tries) {
        std::thread candidate(tryToPlace, blockOfThisThread, std::ref(placement));
        std::unique_lock<std::mutex> lock(placement.mutex);
        placement.changed.wait(lock, [&] { return placement.decided; });
        placement.decided = false;
        if (placement.placed) {
            keeper = std::move(candidate);
        } else {
            lock.unlock();
            candidate.join();
        }
    }
    if (!keeper.joinable()) {
        std::fprintf(stderr, "no block started %zu bytes past a page after %d threads\n",
                     static_cast<std::size_t>(guessedHeaderSize), maximumThreads);
        return 2;
    }

    __lsan_do_leak_check();
    std::printf("leak check done\n");
    {
        std::lock_guard<std::mutex> lock(placement.mutex);
        placement.checked = true;
    }
    placement.changed.notify_all();
    keeper.join();
    return 0;
}
