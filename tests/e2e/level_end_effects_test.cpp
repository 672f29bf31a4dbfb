// The end of a level on its real screen, headless: level (0,0) of the
// real game on a copy of the bundle where it has nothing to film and a
// goal of nothing, so that it ends won at once: the screen lays its
// half-black veil and the audience over the floor and the HUD, stays on top
// while the level's end sequence runs, and the score card follows. On
// another copy its one actor runs out of patience at once and Aunt Dodir
// after him: she shuts the studio down, the screen veils the floor with the
// shutdown's sound, and the card of a lost level follows. On a third, its
// actors walk out as they sit and the level ends won: its cast cheers on
// the finale's line, whole in front of the set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "e2e/floor_sight.h"
#include "e2e/frame_search.h"
#include "e2e/game_probe_run.h"
#include "e2e/game_screen_run.h"
#include "e2e/live_game.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// A strip at the level screen's left edge prints the level's end as the
// player would see it; the score card's script prints it as the card opens.
constexpr int kStripX = 4, kStripY = 175;
const char kEndReport[] = R"(
function EndReport(tag)
  local level = game_probe.level()
  print(tag .. ': @' .. GetTimer() .. ' top=' .. tostring(game_probe.topModal()) ..
        ' cancelled=' .. tostring(level and level.cancelled) .. ' ending=' .. tostring(level and level.ending) ..
        ' end=' .. tostring(GetState('EndState')) .. ' score=' .. tostring(level and level.score) .. ' earned=' .. tostring(GetState('ScoreEarned')) ..
        ' dodir=' .. tostring(level and level.dodir) .. ' shut=' .. tostring(game_probe.soundPlaying('snd_scene_shut')))
end
-- The card as built: its title, and its score rows summed against the total
-- it shows and the game's result block.
function CardReport()
  local function Number(name)
    local w = game_probe.window(name)
    return w and tonumber(w.text) or 0
  end
  local sum = 0
  for _, row in ipairs({ 'txtScoreScenesShots', 'txtScoreColorMatching', 'txtScoreChaining', 'txtScoreExtras',
                         'txtScoreUnhappyActors', 'txtScoreScenesLost' }) do
    sum = sum + Number(row)
  end
  local title = game_probe.window('lblScoreCardTitle')
  print('built: title=' .. (title and title.text or 'missing') .. ' rows=' .. sum .. ' total=' ..
        Number('txtTotalScore') .. ' result=' .. game_probe.result().score)
end
local readFile = ReadFile
function ReadFile(file)
  if file == 'scripts/score_card.lua' then EndReport('card') end
  local read = readFile(file)
  if file == 'scripts/score_card.lua' then CardReport() end
  return read
end
)";
const char kStrip[] = R"(
MakeDialog {
  swtCustomButton { name = 'btnEndProbe', x = 0, y = 300, w = 16, h = 100,
                    command = function() EndReport('strip') end },
}
)";

// Level (0,0) with no scene to film and a goal of nothing: it ends won at
// its first frame, and its screen plays the end of a won level.
void NothingToFilm(GameRun& run) {
  const std::string locationPath = run.bundle + "/assets/locations/location1.xml";
  std::string location = zvtest::ReadFile(locationPath);
  const size_t level = location.find("<name value=\"location1_level1\"/>");
  ASSERT_NE(level, std::string::npos);
  for (const char* scene : {"<scene id=\"1\"/>", "<scene id=\"2\"/>"}) {
    const size_t at = location.find(scene, level);
    ASSERT_NE(at, std::string::npos) << scene;
    location.erase(at, std::string(scene).size());
  }
  zvtest::WriteFile(locationPath, location);
  run.ReplaceInAsset("config.xml", "<levelgoal location=\"1\" level=\"1\" goal=\"400\" expert=\"700\"/>",
        "<levelgoal location=\"1\" level=\"1\" goal=\"0\" expert=\"0\"/>");
}

// Every actor's half heart lasts a tenth of a second: seated, an actor
// soon walks out.
void ActorsOutOfPatienceAtOnce(GameRun& run) {
  const std::string config = run.bundle + "/assets/config.xml";
  std::string text = zvtest::ReadFile(config);
  const std::string patience = "<patience value=\"45000\"/>";
  for (size_t at = text.find(patience); at != std::string::npos; at = text.find(patience, at)) {
    text.replace(at, patience.size(), "<patience value=\"100\"/>");
  }
  zvtest::WriteFile(config, text);
}

// Level (0,0) with two scenes of one role each, actors whose patience runs
// out in a moment and an Aunt Dodir as short of it: the second scene's actor
// has left before its scene comes, the scene is cancelled, Aunt Dodir grows
// angry, and nobody calming her she shuts the studio down.
void NobodyStaysToFilm(GameRun& run) {
  run.ReplaceInAsset("locations/location1.xml",
        "<rol id=\"0\" pos=\"0\" color=\"0\" behavior=\"\"/>\n      <rol id=\"1\" pos=\"1\" color=\"1\" behavior=\"\"/>",
        "<rol id=\"0\" pos=\"0\" color=\"0\" behavior=\"\"/>");
  run.ReplaceInAsset("locations/location1.xml",
        "<rol id=\"1\" pos=\"0\" color=\"1\" behavior=\"\"/>\n      <rol id=\"2\" pos=\"1\" color=\"0\" behavior=\"\"/>",
        "<rol id=\"1\" pos=\"0\" color=\"1\" behavior=\"\"/>");
  run.ReplaceInAsset("config.xml", "<patience level1=\"15000\"", "<patience level1=\"300\"");
  ActorsOutOfPatienceAtOnce(run);
}

int TimeIn(const std::string& line) { return std::atoi(line.c_str() + line.find(" @") + 2); }

// The input: into the level, its goal summary closed, its tutorial (whose
// panel holds the floor's time) skipped, then a tap on the strip every
// 250 ms until `until`.
constexpr int kSummaryOk = kSummaryOpens + 600, kSkip = kSummaryOk + 300;
std::string IntoTheLevel(int until) {
  std::string input = IntoTheFirstLevelAsANewPlayer() + Tap(kSummaryOk, kGoalSummaryOkX, kGoalSummaryOkY) +
                      Tap(kSkip, kLevelSkipX, kLevelSkipY);
  for (int t = kSkip + 250; t < until; t += 250) input += Tap(t, kStripX, kStripY);
  return input;
}

// Frames of 50 ms: the checks go by the floor's clock and by what a frame
// shows once the veil is laid, never by a single frame's step, and a third of
// the frames keeps the drawn runs short.
constexpr int kFrameMs = 50;
// The frame limit of a run that should last until `ms` (as FramesUntil).
int FramesTo(int ms) { return (ms + 1400 + 320) / kFrameMs; }

GameRun& Prepared(GameRun& run, void (*fixture)(GameRun&) = NothingToFilm) {
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = std::to_string(kFrameMs);
  PreloadGameProbe(run);
  fixture(run);
  run.AfterMain(std::string(kTimedTraces) + kEndReport);
  Append(run, "game.lua", kStrip);
  return run;
}

TEST(LevelEndEffects, AWonLevelsScreenShowsItsAudienceUnderTheVeilThenTheCard) {
  // The card opens about five seconds after the skip; the run plays on a
  // few seconds past it.
  const int until = kSummaryOk + 6500;
  GameRun run;
  Prepared(run).Input(IntoTheLevel(until));
  const RunResult result = PlayLoaded(run, FramesTo(until));
  ASSERT_EQ(result.status, 0) << result.output;
  // The screen stays on top while the level's end sequence runs under the
  // effects; five seconds of the floor's time later the card opens on the
  // won level.
  const std::vector<std::string> strip = result.Lines("strip: ");
  ASSERT_FALSE(strip.empty()) << result.output;
  EXPECT_NE(strip.front().find("top=game cancelled=false ending=true"), std::string::npos) << strip.front();
  const std::vector<std::string> card = result.Lines("card: ");
  ASSERT_EQ(card.size(), 1u) << result.output;
  // Won at the expert goal of nothing.
  EXPECT_NE(card[0].find(" end=0 "), std::string::npos) << card[0];
  EXPECT_EQ(result.Lines("built: "), std::vector<std::string>{"built: title=That's a wrap! rows=0 total=0 result=0"})
      << result.output;
  EXPECT_NEAR(TimeIn(card[0]) - kSkip, 5000, 600) << card[0];
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  for (const std::string& line : result.Lines("Warning")) EXPECT_EQ(line.find("endlevel"), std::string::npos) << line;

  // Stopped under the effects: the half-black veil dims the HUD's bar.
  GameRun veiled;
  veiled.DrawFrames();
  Prepared(veiled).Input(IntoTheLevel(kSummaryOk + 1000));
  ASSERT_EQ(PlayLoaded(veiled, FramesTo(kSummaryOk + 1000)).status, 0);
  KeepScreenshot(veiled, "level_won_effects");
  const unsigned bar = veiled.Pixel(20, 20);
  EXPECT_EQ(bar, (kHudBar >> 1) & 0x7F7F7F) << std::hex << bar;
  // The first studio's audience of three cheers from the foot of the floor,
  // undimmed and seen from behind: each shows its own hair (dark, fair,
  // black), and none is a bare figure in the skin's beige all over.
  const FramePixels frame(veiled.Screenshot());
  ASSERT_TRUE(frame.ok());
  constexpr int kRowLeft = 320, kRowTop = 590, kRowRight = 660, kRowBottom = 720;
  for (const unsigned hair : {0x6A3E22u, 0xD8B060u, 0x2A2420u}) {
    EXPECT_GE(frame.Count(kRowLeft, kRowTop, kRowRight, kRowBottom, hair), 20) << std::hex << hair;
  }
  EXPECT_LT(frame.Count(kRowLeft, kRowTop, kRowRight, kRowBottom, 0xD9B38Cu), 40);
}

// The first strip line that says `what`, or an empty one.
std::string FirstWith(const std::vector<std::string>& lines, const std::string& what) {
  for (const std::string& line : lines) {
    if (line.find(what) != std::string::npos) return line;
  }
  return std::string();
}

// The half-heart lesson the actor's patience brings up, closed by its OK
// between two taps on the strip.
constexpr int kLessonOkX = 203, kLessonOkY = 250, kLessonOk = kSkip + 2125;
std::string UntilTheShutdown(int until) { return IntoTheLevel(until) + Tap(kLessonOk, kLessonOkX, kLessonOkY); }

TEST(LevelEndEffects, AShutDownLevelsScreenPlaysTheShutdownThenTheCardOfALostLevel) {
  // The shutdown comes about four seconds after the skip and the card a
  // second later; the run plays on a few seconds past it.
  const int until = kSummaryOk + 8000;
  GameRun run;
  Prepared(run, NobodyStaysToFilm).Input(UntilTheShutdown(until));
  const RunResult result = PlayLoaded(run, FramesTo(until));
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<std::string> strip = result.Lines("strip: ");
  // The screen plays the shutdown on top of the cancelled level, not the
  // end of a won one.
  const std::string shut = FirstWith(strip, "shut=true");
  ASSERT_FALSE(shut.empty()) << result.output;
  EXPECT_NE(shut.find("top=game cancelled=true ending=false"), std::string::npos) << shut;
  const std::vector<std::string> card = result.Lines("card: ");
  ASSERT_EQ(card.size(), 1u) << result.output;
  // Lost, with nothing earned, a second of the floor's time after the
  // shutdown began.
  EXPECT_NE(card[0].find(" end=2 "), std::string::npos) << card[0];
  EXPECT_NE(card[0].find(" earned=0 "), std::string::npos) << card[0];
  EXPECT_NEAR(TimeIn(card[0]) - TimeIn(shut), 1000, 400) << shut << "\n" << card[0];
  // Its title says who ended it, by her part on the floor (the director,
  // not the studio's boss); the rows add up to the total of nothing.
  EXPECT_EQ(result.Lines("built: "),
            std::vector<std::string>{"built: title=The director shut the studio down rows=0 total=0 result=0"})
      << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;

  // Stopped under the shutdown: the half-black veil dims the HUD's bar.
  const int stop = TimeIn(shut) + 250;
  GameRun veiled;
  veiled.DrawFrames();
  Prepared(veiled, NobodyStaysToFilm).Input(UntilTheShutdown(stop));
  // The frames of the quarter second past the start of the shutdown, well
  // before the card.
  const RunResult stopped = PlayLoaded(veiled, stop / kFrameMs + 320 / kFrameMs);
  ASSERT_EQ(stopped.status, 0);
  ASSERT_TRUE(stopped.Lines("card: ").empty()) << stopped.output;
  KeepScreenshot(veiled, "level_lost_effects");
  const unsigned bar = veiled.Pixel(20, 20);
  EXPECT_EQ(bar, (kHudBar >> 1) & 0x7F7F7F) << std::hex << bar;
}

// Level (0,0) with its scenes and a goal of nothing, its actors walking
// out as soon as they sit: once the last has gone the level ends won, and
// its cast of three comes back to cheer on the line of the finale.
void EveryActorWalksOut(GameRun& run) {
  run.ReplaceInAsset("config.xml", "<levelgoal location=\"1\" level=\"1\" goal=\"400\" expert=\"700\"/>",
        "<levelgoal location=\"1\" level=\"1\" goal=\"0\" expert=\"0\"/>");
  ActorsOutOfPatienceAtOnce(run);
}

// The first three points of the finale's line in pixels, where a cast of
// three stands, and the column of a cast member's body below the head at a
// point (20 pixels wide, 60 high).
constexpr int kFinaleLine[][2] = {{498, 102}, {406, 114}, {589, 114}};
FrameBox BodyBelowTheHead(const int* point) { return {point[0] - 10, point[1] + 20, point[0] + 10, point[1] + 80}; }

// The colours a box of the frame shows, each of at least a few pixels.
std::vector<unsigned> ColoursIn(const hostkit::Image& frame, const FrameBox& box) {
  std::map<unsigned, int> counts;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) ++counts[PixelOf(frame, x, y)];
  }
  std::vector<unsigned> colours;
  for (const auto& [colour, n] : counts) {
    if (n >= 5) colours.push_back(colour);
  }
  return colours;
}

// The share of the box that shows one of the colours, each halved as the
// half-black veil of a won level draws it.
float ShareUnderTheVeil(const hostkit::Image& frame, const FrameBox& box, const std::vector<unsigned>& colours) {
  int shown = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const unsigned pixel = PixelOf(frame, x, y);
      for (unsigned colour : colours) {
        if (Alike(pixel, (colour >> 1) & 0x7F7F7F)) {
          ++shown;
          break;
        }
      }
    }
  }
  return float(shown) / float((box.right - box.left) * (box.bottom - box.top));
}

// The cast cheers on the line of the finale as the level ends won, each
// of the three whole in front of the set, not behind its frame with only
// their heads above it; while the level plays, the line stands empty
// before the set.
TEST(LevelEndEffects, AWonLevelsCastCheersWholeInFrontOfTheSet) {
  LiveGame game;
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  EveryActorWalksOut(game);
  BeginOnTheFloor(game);
  FloorSight floor(game);
  [&] {
    // While the level plays the line stands empty: the set shows there.
    floor.LookAtFloor(kFloorRuns + 1000, "playing");
    std::vector<std::vector<unsigned>> set;
    for (const auto& point : kFinaleLine) set.push_back(ColoursIn(floor.Frame(), BodyBelowTheHead(point)));
    // The end: the veil dims the HUD's bar. On the way the half-heart
    // lesson holds the floor, over neither the set, nor the props' shelf,
    // nor the scene board; Got it closes it.
    bool ended = false, lesson = false;
    for (int waited = 0; waited < 60000 && !ended; waited += 1000) {
      floor.Look(1000, "walking_out");
      const FrameRegion gotIt = floor.LessonButton(), panel = floor.Panel();
      if (gotIt.Found() && panel.Found()) {
        lesson = true;
        EXPECT_EQ(floor.BoardsUnder(panel), "") << "under the lesson " << panel.Describe() << " " << floor.Where();
        floor.Tap(gotIt);
        continue;
      }
      ended = PixelOf(floor.Frame(), 20, 20) == ((kHudBar >> 1) & 0x7F7F7F);
    }
    EXPECT_TRUE(lesson) << "no half-heart lesson " << floor.Where();
    ASSERT_TRUE(ended) << floor.Where();
    // Once they have come back to the line, and a second later: below each
    // head, the body, not the set.
    for (const char* name : {"cast_cheers", "cast_cheers_on"}) {
      floor.Look(1000, name);
      for (size_t i = 0; i < set.size(); ++i) {
        EXPECT_LT(ShareUnderTheVeil(floor.Frame(), BodyBelowTheHead(kFinaleLine[i]), set[i]), 0.2f)
            << "cast member " << i + 1 << " behind the set " << floor.Where();
      }
    }
  }();
  const RunResult result = game.FinishKeepingFrames("level_won_cast");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
