// A level that cannot be loaded, as the programs that load one say so: the
// reader's text (a fixed one with the file it came from, or one naming its
// file itself) on --verify's refusal line and on --strecken's track line.
#include <gtest/gtest.h>
#include <functional>
#include <sstream>
#include "replay/TrackRecords.h"
#include "replay/VerifyRun.h"
#include "scene/TrackList.h"
#include "support/BuildPaths.h"
#include "support/CaptureStreams.h"
#include "support/FixtureLevel.h"
#include "support/TempDir.h"

namespace {

struct BrokenLevel {
    const char* what;
    std::function<void(const TempDir&)> breakLevel;
    const char* message;  // what the loader says, as both programs print it
};

const BrokenLevel brokenLevels[] = {
    {"no scene file", [](const TempDir& dir) { std::filesystem::remove(dir.path / "Scene/track1.scene"); },
     "Unable to open file (Scene/track1.scene)"},
    {"an empty mesh", [](const TempDir& dir) { dir.write("Objects/track.obj", ""); },
     "File empty, no Data to read (Objects/track.obj)"},
    {"a mesh line the reader refuses", [](const TempDir& dir) { dir.write("Objects/player.obj", "v 1 2\r\n"); },
     "Could not read Vertex (Objects/player.obj)"},
    {"a face naming a missing corner",
     [](const TempDir& dir) { dir.write("Objects/player.obj", FixtureLevel::crlf({"v 0 0 0", "vt 0 0", "vn 0 0 1", "f 1/1/1 1/1/1 2/1/1"})); },
     "Face index out of range in Objects/player.obj: face 1 names position 2, the file has 1"},
    {"no facts file", [](const TempDir& dir) { std::filesystem::remove(dir.path / "Scene/track1.strecke"); },
     "Streckendaten Scene/track1.strecke fehlen"},
    {"no player",
     [](const TempDir& dir) {
         FixtureLevel level;
         level.objects.erase(level.objects.begin() + level.indexOf("player"));
         dir.write("Scene/track1.scene", level.sceneText());
     },
     "Player Object nicht gefunden (Scene/track1.scene)"},
};

TEST(LevelLoadFailure, VerifyAndTheTrackListPrintTheLoadersMessage)
{
    const std::string golden = std::string(sourceFolder()) + "/tests/data/replays/three-laps.krr";
    for (const BrokenLevel& broken : brokenLevels) {
        TempDir dir;
        FixtureLevel().write(dir);
        broken.breakLevel(dir);
        ScopedChdir inLevel(dir.path);
        CaptureStreams quiet;  // the readers' progress lines

        std::ostringstream out, err;
        EXPECT_EQ(verifyRun({golden, "Scene/track1.scene", false}, out, err), 1) << broken.what;
        EXPECT_EQ(err.str(), std::string("Fehler: ") + broken.message + "\n") << broken.what;
        EXPECT_EQ(out.str(), "") << broken.what;

        std::ostringstream list;
        printTrackRecords({{"Scene/track1.scene", "track1", "Fixture"}}, list);
        EXPECT_EQ(list.str(), std::string("Fixture (track1): nicht spielbar (") + broken.message + ")\n") << broken.what;
    }
}

}  // namespace
