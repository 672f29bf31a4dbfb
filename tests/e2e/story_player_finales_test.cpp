// The test player (story_player.h) wins the season finale of every studio
// after the first by play, from a profile at the studio's last level: the
// climax scene cast, the level's scenes, the finale filmed and the level
// won at its goal. The first studio's is story_player_test. Their frames
// stay in the build's screenshots/story_player/studio_<n>_finale.
#include <gtest/gtest.h>

#include "e2e/story_player.h"

namespace {

TEST(StoryPlayerFinales, SecondStudioWonByPlay) { e2e::ExpectSeasonFinaleWonByPlay(2, "studio_2_finale", 3); }
TEST(StoryPlayerFinales, ThirdStudioWonByPlay) { e2e::ExpectSeasonFinaleWonByPlay(3, "studio_3_finale", 3); }
TEST(StoryPlayerFinales, FourthStudioWonByPlay) { e2e::ExpectSeasonFinaleWonByPlay(4, "studio_4_finale", 5); }
TEST(StoryPlayerFinales, FifthStudioWonByPlay) { e2e::ExpectSeasonFinaleWonByPlay(5, "studio_5_finale", 5); }

}  // namespace
