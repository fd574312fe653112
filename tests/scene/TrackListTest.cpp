// The tracks of a game folder, found by their level files and named by their facts.
#include <gtest/gtest.h>
#include "scene/TrackList.h"
#include "support/TempDir.h"

namespace {

TEST(TrackList, FindsTheLevelsInFileOrderAndNamesThemByTheirFacts)
{
    TempDir dir;
    dir.write("Scene/b.scene", "");
    dir.write("Scene/b.strecke", "name Bergauf\r\nziel 0 0 0 1 0\r\ntor 1 0 1 1 0\r\ntor 2 0 2 1 0\r\n"
                                 "sonne 75 70 288\r\nkurs 88\r\n");
    dir.write("Scene/a.scene", "");  // no facts: named after its file
    dir.write("Scene/a.centre", "");
    const std::vector<TrackEntry> tracks = listTracks((dir.path / "Scene").string());
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].file, "a");
    EXPECT_EQ(tracks[0].name, "a");
    EXPECT_EQ(tracks[1].name, "Bergauf");
    EXPECT_EQ(tracks[1].scenePath, (dir.path / "Scene" / "b.scene").string());

    const struct {
        const char* asked;
        const char* found;  // file, or empty: none
    } cases[] = {{"Bergauf", "b"}, {"b", "b"}, {"a", "a"}, {"bergauf", ""}, {"", ""}, {"c", ""}};
    for (const auto& c : cases) {
        const std::optional<TrackEntry> track = findTrack(tracks, c.asked);
        EXPECT_EQ(track ? track->file : "", c.found) << c.asked;
    }
}

TEST(TrackList, AMissingFolderHasNoTracks)
{
    EXPECT_TRUE(listTracks("/nonexistent-kriechrennen-folder").empty());
}

}  // namespace
