#pragma once
#include <string>
#include <vector>

// The records waiting for the leaderboard: $XDG_DATA_HOME/kriechrennen/ausgang/,
// one .rekord file each, named by a hash of its bytes (the same record twice is
// one file). A file leaves the folder only when the leaderboard has taken it,
// or into abgelehnt/ beside the reason when it refused it for good.
struct Outbox {
    std::string folder;  // empty: no outbox (no data folder known)
};

// The outbox inside the records folder; empty when that is empty.
Outbox outboxIn(const std::string& recordsFolder);

// Copies a record file's bytes into the outbox, written safely. Returns false
// with a German reason when the folder or the file cannot be written.
bool putInOutbox(const Outbox& outbox, const std::string& recordBytes, std::string& error);

// The waiting files, the oldest first (never the temporary files of a write
// in progress).
std::vector<std::string> waitingRecords(const Outbox& outbox);

// The file has arrived: it goes.
void removeFromOutbox(const std::string& path);

// The leaderboard refused the file for good: moved into abgelehnt/ with the
// reason in a .grund file of the same name. Returns the new path, or "" when
// it could not be moved (e.g. something else named abgelehnt is in the way):
// then it stays where it was.
std::string moveToRefused(const Outbox& outbox, const std::string& path, const std::string& reason);
