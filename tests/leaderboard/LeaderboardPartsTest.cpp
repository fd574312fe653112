/*
 * Checks the pieces around the link without starting a server: name conversion, the player file,
 * the start-up settings, the reading of the board's JSON and the outbox folder. Text from outside
 * is UTF-8 and is turned into Latin-1 for display. The readers tell a body that is no board, which
 * gives no value, from a board with bad rows, which loses just those rows. Tests that touch files
 * work in temporary folders, and several check that a refused step leaves the existing file as it
 * was.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include "base/Latin1.h"
#include "game/Records.h"
#include "boardclient/BoardAnswers.h"
#include "boardclient/LeaderboardStart.h"
#include "boardclient/Outbox.h"
#include "boardclient/PlayerIdentity.h"
#include "support/TempDir.h"

namespace {

// A missing file reads as an empty string, so comparing it with expected content fails without an
// exception.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(LeaderboardNames, UnicodeNamesBecomeWhatTheFontDraws)
{
    // Some literals are split in two because a hex escape takes in all hex digits that follow:
    // without the split, \xff and the letter b would be read as one number. A whole but undrawable
    // character gives one question mark, while each byte of the overlong form gives its own.
    const struct {
        const char* utf8;
        const char* latin1;
    } cases[] = {
        {"Anna", "Anna"},
        {"J\xc3\xbcrgen M\xc3\xbcller", "J\xfcrgen M\xfcller"},   // Jürgen Müller
        {"\xce\x91\xce\xbd\xce\xbd\xce\xb1", "????"},              // Greek: one '?' per letter
        {"\xe5\xb1\xb1\xe7\x94\xb0", "??"},                        // two CJK letters
        {"\xf0\x9f\x90\x8c x", "? x"},                             // a snail emoji
        {"a\xff" "b", "a?b"},                                      // a byte that is no UTF-8
        {"a\xc3", "a?"},                                           // cut short
        {"\xc0\xaf", "??"},                                        // an overlong '/'
        {"a\nb\x7f" "c\xc2\x85", "a?b?c?"},                        // control characters, also C1
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
}

TEST(LeaderboardNames, TheWorldTextCutsALongNameToFitTheRow)
{
    // A holder of 15 characters stays whole; the one of 20 is cut to its first 14 and a full stop,
    // 15 again. Times read minutes, seconds, hundredths, and minutes do not roll over into hours:
    // 6000 seconds are 100:00:00.
    const struct {
        double seconds;
        const char* holder;
        const char* time;
        const char* holderLine;
    } cases[] = {
        {37.28, "Anna", "Welt: 00:37:28", "von Anna"},
        {37.28, "Fuenfzehn Zeich", "Welt: 00:37:28", "von Fuenfzehn Zeich"},
        {37.28, "Zwanzig Zeichen lang", "Welt: 00:37:28", "von Zwanzig Zeiche."},
        {6000.0, "Anna", "Welt: 100:00:00", "von Anna"},
    };
    for (const auto& c : cases) {
        const WorldRecordLines lines = worldRecordLines(c.seconds, c.holder);
        EXPECT_EQ(lines.time, c.time) << c.holder;
        EXPECT_EQ(lines.holder, c.holderLine) << c.holder;
    }
}

class PlayerFile : public ::testing::Test {
protected:
    TempDir config;
    // Lies in a subfolder that does not exist yet, so the first successful naming has to create
    // it. It is built from config and must be declared after it.
    std::string path = (config.path / "kriechrennen" / "spieler").string();
};

TEST_F(PlayerFile, AKeyIsMadeOnceAndKeptWhenTheNameChanges)
{
    std::string error;
    const auto first = namePlayer(path, "Anna", error);
    ASSERT_TRUE(first) << error;
    // 32 random bytes written as hex make 64 digits.
    EXPECT_EQ(first->keyHex.size(), 64u);
    EXPECT_EQ(first->keyHex.find_first_not_of("0123456789abcdef"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type and leaves the permission bits; 0600 lets the owner read and
    // write and nobody else do anything.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the key is the player's alone";

    const auto renamed = namePlayer(path, "J\xc3\xbcrgen", error);
    ASSERT_TRUE(renamed) << error;
    EXPECT_EQ(renamed->keyHex, first->keyHex);
    // Read back from disk, since the returned identity alone would not show that the new name was
    // saved.
    const PlayerFileRead read = readPlayerFile(path);
    ASSERT_TRUE(read.identity) << read.problem;
    EXPECT_EQ(read.identity->name, "J\xc3\xbcrgen");

    // A second folder has no key to take over, and the name is the same as at first, so equal keys
    // would mean that the key is fixed or made from the name.
    TempDir other;
    const auto elsewhere = namePlayer((other.path / "spieler").string(), "Anna", error);
    ASSERT_TRUE(elsewhere);
    EXPECT_NE(elsewhere->keyHex, first->keyHex) << "32 bytes of the system's random source, not a constant";
}

TEST_F(PlayerFile, ABadNameOrADamagedFileIsRefusedAndTheFileKept)
{
    std::string error;
    // An empty name, markup, 21 characters and a control character. The check after the loop shows
    // that a refused name does not even leave a file behind.
    for (const char* name : {"", "<b>", "Einundzwanzig Zeichen", "a\tb"})
        EXPECT_FALSE(namePlayer(path, name, error)) << name;
    EXPECT_FALSE(std::filesystem::exists(path));

    // A good file has a name line and a key line with 64 lower-case hex digits; each text breaks
    // that form in one way.
    const struct {
        const char* what;
        std::string text;
    } damaged[] = {
        {"a short key", "name Anna\nschluessel abc\n"},
        {"upper-case hex", "name Anna\nschluessel " + std::string(64, 'A') + "\n"},
        {"no name", "schluessel " + std::string(64, 'a') + "\n"},
        {"a foreign line", "name Anna\nschluessel " + std::string(64, 'a') + "\npasswort x\n"},
        {"too large", std::string(10000, 'x')},
    };
    for (const auto& d : damaged) {
        // The refused names above made no folder, and ofstream does not create one.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before it is read. Opening it also empties the file left by the case before.
        std::ofstream(path, std::ios::binary) << d.text;
        const PlayerFileRead read = readPlayerFile(path);
        EXPECT_FALSE(read.identity) << d.what;
        EXPECT_FALSE(read.problem.empty()) << d.what;
        EXPECT_FALSE(namePlayer(path, "Anna", error)) << d.what;
        EXPECT_EQ(fileText(path), d.text) << d.what << ": its key may own a name";
    }
}

TEST(LeaderboardStartUp, TheAddressComesFromTheOptionOrTheEnvironment)
{
    TempDir home;
    const std::string homeText = home.path.string();
    const auto lookupWith = [&](const char* board) {
        // Stands in for the environment and returns null for a name that is not set, as getenv
        // does. The lambda holds its own copy of homeText, so the pointer it returns is good as
        // long as the lambda lives.
        return [=](const char* name) -> const char* {
            if (std::string(name) == "KRIECHRENNEN_BESTENLISTE")
                return board;
            if (std::string(name) == "HOME")
                return homeText.c_str();
            return nullptr;
        };
    };
    EXPECT_FALSE(prepareLeaderboard({}, lookupWith(nullptr)).settings) << "no leaderboard, no network";

    const LeaderboardStart fromEnvironment = prepareLeaderboard({}, lookupWith("http://127.0.0.1:9/"));
    ASSERT_TRUE(fromEnvironment.settings);
    // The slash at the end is dropped, so paths beginning with a slash can be appended.
    EXPECT_EQ(fromEnvironment.settings->url, "http://127.0.0.1:9");
    EXPECT_FALSE(fromEnvironment.settings->identity) << "no name yet";
    EXPECT_EQ(fromEnvironment.settings->outbox.folder, homeText + "/.local/share/kriechrennen/ausgang");

    // Option and environment name different ports, 8 and 9, so the url shows which of them won.
    // Giving a name also writes the player file below HOME.
    const LeaderboardStart named =
        prepareLeaderboard({"http://127.0.0.1:8/", "Anna", true}, lookupWith("http://127.0.0.1:9"));
    ASSERT_TRUE(named.settings);
    EXPECT_EQ(named.settings->url, "http://127.0.0.1:8") << "the option before the environment";
    ASSERT_TRUE(named.settings->identity);
    EXPECT_TRUE(std::filesystem::exists(home.path / ".config/kriechrennen/spieler"));

    EXPECT_FALSE(prepareLeaderboard({}, lookupWith("ftp://x")).error.empty());
    // A bad name is an error even when no leaderboard address is given.
    EXPECT_FALSE(prepareLeaderboard({"", "<b>", true}, lookupWith(nullptr)).error.empty());
    EXPECT_TRUE(prepareLeaderboard({"http://x", "", false}, lookupWith(nullptr)).settings->outbox.folder.empty())
        << "--no-records: no outbox";
}

TEST(LeaderboardAnswers, ABoardIsBelievedOnlyWhereItMakesSense)
{
    const std::string fingerprint = "778b5040f97f556c";
    // Wraps entries in the list the board sends, so a case has to spell out only the entry it is
    // about.
    const auto entry = [&](const std::string& fields) { return R"({"strecken": [)" + fields + "]}"; };
    const std::string good = R"({"fingerabdruck": ")" + fingerprint + R"(", "bestzeit": 37.28, "halter": "Anna", "id": 7})";
    const struct {
        const char* what;
        std::string body;
        size_t bests;  // entries believed; npos: not a board at all
    } cases[] = {
        {"a good entry", entry(good), 1},
        {"an empty board", entry(R"({"fingerabdruck": ")" + fingerprint + R"(", "bestzeit": null, "halter": null})"), 0},
        {"not JSON", "<html>", std::string::npos},
        {"no list", R"({"strecken": 3})", std::string::npos},
        {"nested deeply", std::string(100000, '[') + std::string(100000, ']'), std::string::npos},
        {"a fingerprint too short", entry(R"({"fingerabdruck": "778b", "bestzeit": 1, "halter": "A", "id": 1})"), 0},
        {"a time that is text", entry(R"({"fingerabdruck": ")" + fingerprint + R"(", "bestzeit": "1", "halter": "A", "id": 1})"), 0},
        {"a negative time", entry(R"({"fingerabdruck": ")" + fingerprint + R"(", "bestzeit": -1, "halter": "A", "id": 1})"), 0},
        {"a holder with markup", entry(R"({"fingerabdruck": ")" + fingerprint + R"(", "bestzeit": 1, "halter": "<b>", "id": 1})"), 0},
        {"a holder of 400 letters", entry(R"({"fingerabdruck": ")" + fingerprint + R"(", "bestzeit": 1, "halter": ")" + std::string(400, 'a') + R"(", "id": 1})"), 0},
        {"an id that is no number", entry(R"({"fingerabdruck": ")" + fingerprint + R"(", "bestzeit": 1, "halter": "A", "id": "../x"})"), 0},
        {"one good among bad", entry(good + R"(, 5, "x", {"fingerabdruck": null})"), 1},
    };
    for (const auto& c : cases) {
        const auto bests = readBoardBests(c.body);
        // No value and an empty result are different answers: <html> gives no value, while an
        // entry with the time -1 is dropped and leaves a board of size 0.
        if (c.bests == std::string::npos) {
            EXPECT_FALSE(bests) << c.what;
            continue;
        }
        ASSERT_TRUE(bests) << c.what;
        EXPECT_EQ(bests->size(), c.bests) << c.what;
    }
    const WorldBests shown = worldBestsFrom(*readBoardBests(entry(
        R"({"fingerabdruck": ")" + fingerprint + R"(", "bestzeit": 37.28, "halter": "J\u00fcrgen \u5c71", "id": 7})")));
    ASSERT_EQ(shown.count(0x778b5040f97f556cull), 1u);
    EXPECT_EQ(shown.at(0x778b5040f97f556cull).holder, "J\xfcrgen ?");
    EXPECT_DOUBLE_EQ(shown.at(0x778b5040f97f556cull).seconds, 37.28);
}

// A level's board for the track chooser: only rows a lap could be downloaded by.
TEST(LeaderboardAnswers, ALevelsBoardKeepsOnlyLapsWithPlaceTimeHolderAndId)
{
    // The author's time stands beside the list and must not be taken for a lap, which the case of
    // the empty board shows by expecting 0.
    const auto board = [](const std::string& rows) {
        return R"({"strecke": {"name": "Inselrunde"}, "autor": {"name": "Autor", "zeit": 37.28}, "bestenliste": [)" +
               rows + "]}";
    };
    const std::string good = R"({"rang": 1, "name": "J\u00fcrgen", "zeit": 36.5, "zeit_text": "00:36:50", "id": 7})";
    // The single bad rows each break one field and leave the others good, so each shows its own
    // check. 1e300 is a proper finite number, so the time needs an upper bound too and not just a
    // check that it is positive.
    const struct {
        const char* what;
        std::string body;
        size_t laps;  // rows believed; npos: not a board at all
    } cases[] = {
        {"a good row", board(good), 1},
        {"an empty board", board(""), 0},
        {"not JSON", "<html>", std::string::npos},
        {"no list", R"({"bestenliste": {}})", std::string::npos},
        {"nested deeply", std::string(100000, '[') + std::string(100000, ']'), std::string::npos},
        {"no id", board(R"({"rang": 1, "name": "Anna", "zeit": 36.5})"), 0},
        {"an id that is text", board(R"({"rang": 1, "name": "Anna", "zeit": 36.5, "id": "../x"})"), 0},
        {"a negative id", board(R"({"rang": 1, "name": "Anna", "zeit": 36.5, "id": -3})"), 0},
        {"place 0", board(R"({"rang": 0, "name": "Anna", "zeit": 36.5, "id": 7})"), 0},
        {"a time of no lap", board(R"({"rang": 1, "name": "Anna", "zeit": 1e300, "id": 7})"), 0},
        {"a holder with markup", board(R"({"rang": 1, "name": "<b>", "zeit": 36.5, "id": 7})"), 0},
        {"one good among bad", board(good + R"(, 5, "x", null, {"rang": "1"})"), 1},
    };
    for (const auto& c : cases) {
        const auto laps = readBoardLaps(c.body);
        if (c.laps == std::string::npos) {
            EXPECT_FALSE(laps) << c.what;
            continue;
        }
        ASSERT_TRUE(laps) << c.what;
        EXPECT_EQ(laps->size(), c.laps) << c.what;
    }
    // The lap is copied out, because the list it comes from is a temporary that ends with this
    // statement; a reference would dangle.
    const RankedLap lap = readBoardLaps(board(good))->front();
    EXPECT_EQ(lap.id, 7);
    EXPECT_EQ(lap.rank, 1);
    EXPECT_DOUBLE_EQ(lap.seconds, 36.5);
    EXPECT_EQ(lap.holder, "J\xfcrgen") << "in the font's Latin-1";
}

TEST(LeaderboardOutbox, ARecordWaitsOnceAndLeavesWithItsReason)
{
    TempDir data;
    const Outbox outbox = outboxIn(data.path.string());
    std::string error;
    ASSERT_TRUE(putInOutbox(outbox, "record one", error)) << error;
    // Putting the same bytes in again succeeds but adds no file, so offering a record twice does
    // no harm.
    ASSERT_TRUE(putInOutbox(outbox, "record one", error));
    ASSERT_TRUE(putInOutbox(outbox, "record two", error));
    // Ends in .tmp, so the listing must pass over it although .rekord is part of its name.
    std::ofstream(data.path / "ausgang" / "half.rekord.tmp") << "a write in progress";
    std::vector<std::string> waiting = waitingRecords(outbox);
    ASSERT_EQ(waiting.size(), 2u) << "the same record is one file; a temporary file is no record";

    // Which of the two records comes first does not matter here: one is refused, the other
    // removed, and the outbox must then be empty.
    const std::string refused = moveToRefused(outbox, waiting[0], "Geisterbahn weicht ab bei Tick 100");
    EXPECT_EQ(std::filesystem::path(refused).parent_path().filename(), "abgelehnt");
    EXPECT_TRUE(std::filesystem::exists(refused));
    // The reason lies beside the refused record under the same name with another extension, and
    // ends in a newline.
    EXPECT_EQ(fileText(std::filesystem::path(refused).replace_extension(".grund")), "Geisterbahn weicht ab bei Tick 100\n");
    removeFromOutbox(waiting[1]);
    EXPECT_TRUE(waitingRecords(outbox).empty());
}

TEST(LeaderboardOutbox, AFileThatCannotBeMovedAsideStaysAndSaysSo)
{
    TempDir data;
    const Outbox outbox = outboxIn(data.path.string());
    std::string error;
    ASSERT_TRUE(putInOutbox(outbox, "record", error)) << error;
    // A plain file with the folder's name keeps the folder from being created, so the move has to
    // fail.
    std::ofstream(data.path / "ausgang" / "abgelehnt") << "not a folder";  // in the way
    const std::vector<std::string> waiting = waitingRecords(outbox);
    ASSERT_EQ(waiting.size(), 1u);
    // An empty path is how the failure is told. The literal is split because the d would otherwise
    // be read as part of the hex escape.
    EXPECT_EQ(moveToRefused(outbox, waiting[0], "Datei besch\xe4" "digt"), "");
    EXPECT_EQ(fileText(waiting[0]), "record") << "not moved is kept, not lost";
}

}  // namespace
