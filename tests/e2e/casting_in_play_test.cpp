// Casting met in play, on the real game, looked at frame by frame: a new
// player's first studio comic brings the casting on with its lesson, which
// is followed from the glow it lights, each actor picked in the row by the
// colour of its clothes; the level then plays that cast, and the actor cast
// as the first lover is seen on the floor, in this run and after a restart.
// A player with a map recasts from the map's Casting button; the next level
// and a restart keep the new cast. Every button is found in the frame. The
// second studio's comic brings on the casting of the roles that open there,
// once. The lesson skipped, Dorov says what is left to do and the player
// does it; a casting screen that cannot open is passed over, and the level
// plays the default cast.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/casting_sight.h"
#include "e2e/game_probe_run.h"
#include "e2e/services_sight.h"
#include "e2e/store_run.h"

namespace casting_in_play {

using namespace e2e;

// Colours of the sample's art a player goes by: the main menu's and the
// map's Play and an open level's button, the comic's Skip, the map's Casting
// button; and, on the floor, the skin of the actor Bram, who plays none of
// the first studio's roles unless he is cast.
constexpr unsigned kPlayButton = 0xF2A541, kComicSkip = 0xBF6F6F, kMapCasting = 0xB9A6D9;
constexpr unsigned kBramsSkin = 0x9A6A4A;
// The cards of the lovers (one double card), the competitor and the extra.
constexpr FrameBox kLoversCard = {20, 60, 310, 260}, kCompetitorCard = {320, 60, 470, 260};
constexpr FrameBox kExtraCard = {340, 280, 490, 480};

// The level's cast as its screen opens: "cast: <role>=<actor> ..." in the
// order the actors come in.
const char kCastOnTheFloor[] = R"(
local makeDialog = MakeDialog
function MakeDialog(t)
  if t.name == 'game' then
    local cast = {}
    for _, thing in ipairs(game_probe.floor() or {}) do
      if thing.what == 'actor' then table.insert(cast, thing.role .. '=' .. thing.actor) end
    end
    print('cast: ' .. table.concat(cast, ' '))
  end
  return makeDialog(t)
end
)";
// The roles the profile holds, printed at start-up.
const char kStoredRoles[] = R"(
local roles = {}
for r = 0, 8 do table.insert(roles, tostring(gsw_getCurrentUserInt('SETTING_ACTOR_ROL_' .. r, -1))) end
print('roles: ' .. table.concat(roles, ','))
)";

bool Within(const FrameRegion& r, FrameBox box) {
  return r.left >= box.left && r.right < box.right && r.top >= box.top && r.bottom < box.bottom;
}

// Frames of 50 ms keep the runs short in real time; no check goes by a
// single frame's step.
constexpr int kFrameMs = 50;
// The frame limit of a scripted run that should last until `ms` (as
// FramesUntil does at the default clock).
int FramesTo(int ms) { return (ms + 1720) / kFrameMs; }

class CastingRun : public LiveGame {
 public:
  explicit CastingRun(const std::string& home = std::string()) : LiveGame(home) {
    CastAfterComics();
    PreloadGameProbe(*this);
    env["HOSTKIT_VIRTUAL_CLOCK"] = std::to_string(kFrameMs);
  }
};

// From the goal summary over the level on: its OK, the level's lesson
// skipped, then the floor looked at until someone shows there by a colour
// of theirs (a skin, a hair).
void IntoTheFloorUntilShown(CastingSight& eye, const std::string& frames, unsigned colour, const std::string& who,
                            FrameBox where = kFloorArea, int minPixels = 60) {
  eye.Look(1600, frames + "goal_summary");
  const FrameRegion ok = eye.Find(kSightGreenButton, kWholeFrame, 2000);
  ASSERT_TRUE(ok.Found()) << eye.Where();
  eye.Tap(ok);
  eye.Look(1000, frames + "level_lesson");
  const FrameRegion skip = eye.Find(kSightSkip, kFloorArea, 2000);
  ASSERT_TRUE(skip.Found()) << eye.Where();
  eye.Tap(skip);
  FrameRegion shown;
  for (int waited = 0; waited < 20000 && !shown.Found(); waited += 1000) {
    eye.Look(1000, frames + "floor");
    shown = eye.Find(colour, where, minPixels, 0);
  }
  EXPECT_TRUE(shown.Found()) << who << " is not on the floor " << eye.Where();
}

void IntoTheFloorUntilBramShows(CastingSight& eye, const std::string& frames) {
  IntoTheFloorUntilShown(eye, frames, kBramsSkin, "Bram");
}

// The menu's Play (on a first start, the name entry and the e-mail sign-up
// after it); for a new player the first level's flow, whose comic is
// skipped.
void PlayAndSkipTheComic(CastingSight& eye, const std::string& frames, bool firstStart) {
  eye.Look(1500, frames + "menu");
  const FrameRegion play = eye.Find(kPlayButton, kWholeFrame, 2000);
  ASSERT_TRUE(play.Found()) << eye.Where();
  eye.Tap(play);
  if (firstStart) {
    NameTheFirstPlayer(eye, "Tessaly", frames);
    if (::testing::Test::HasFatalFailure()) return;
  }
  eye.Look(2500, frames + "comic");
  const FrameRegion skip = eye.Find(kComicSkip, kWholeFrame, 2000);
  ASSERT_TRUE(skip.Found()) << eye.Where();
  eye.Tap(skip);
}

void CastTheFirstStudioByItsLesson(CastingSight& eye) {
  PlayAndSkipTheComic(eye, "", true);
  // Bram and Mara the lovers, Jorek the competitor, Vela the extra: the
  // lesson lights the lovers twice, then the competitor, then the extra.
  std::vector<FrameRegion> lit;
  ASSERT_TRUE(FollowCastingLesson(eye, {kCastBram, kCastMara, kCastJorek, kCastVela}, "casting_lesson_", &lit))
      << eye.Where();
  ASSERT_EQ(lit.size(), 4u) << eye.Where();
  EXPECT_TRUE(Within(lit[0], kLoversCard) && Within(lit[1], kLoversCard)) << lit[0].Describe();
  EXPECT_TRUE(Within(lit[2], kCompetitorCard)) << lit[2].Describe();
  EXPECT_TRUE(Within(lit[3], kExtraCard)) << lit[3].Describe();
  // The lesson's end: no glow, no Skip, the cast on its cards, and OK.
  EXPECT_FALSE(eye.Skip().Found()) << eye.Where();
  EXPECT_TRUE(eye.PortraitOf(kCastBram, kLoversCard).Found()) << eye.Where();
  EXPECT_TRUE(eye.PortraitOf(kCastVela, kExtraCard).Found()) << eye.Where();
  const FrameRegion ok = eye.Ok();
  ASSERT_TRUE(ok.Found()) << eye.Where();
  eye.Tap(ok);
  IntoTheFloorUntilBramShows(eye, "");
}

TEST(CastingInPlay, ANewPlayersFirstComicBringsTheCastingLessonAndTheFloorPlaysTheCast) {
  CastingRun game;
  game.AfterMain(std::string(kTimedTraces) + kCastOnTheFloor);
  game.Begin();
  CastingSight eye(game);
  const RunResult result = game.PlayAndFinish("casting_lesson", [&] { CastTheFirstStudioByItsLesson(eye); });
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  // The casting came between the comic and the level; the first scene's
  // lovers are Bram (actor 3) and Mara (0), the second's Mara and Jorek (1).
  const std::vector<Trace> traces = Traces(result);
  EXPECT_LE(TimeOf(traces, "comic closed"), TimeOf(traces, "casting")) << result.output;
  EXPECT_LT(TimeOf(traces, "casting"), TimeOf(traces, "game 0")) << result.output;
  EXPECT_EQ(LineOf(result, "cast: "), "cast: 0=3 1=0 1=0 2=1") << result.output;
  if (::testing::Test::HasFailure()) return;

  // A restart: the profile holds the cast, the comic of the first level
  // brings no casting any more, and Bram plays the first lover again.
  CastingRun again(game.Home());
  again.AfterMain(std::string(kTimedTraces) + kStoredRoles + kCastOnTheFloor);
  again.Begin();
  CastingSight eyeAgain(again);
  try {
    PlayAndSkipTheComic(eyeAgain, "restart_", false);
    IntoTheFloorUntilBramShows(eyeAgain, "restart_");
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  const RunResult restarted = again.FinishKeepingFrames("casting_lesson_restart");
  EXPECT_EQ(LineOf(restarted, "roles: "), "roles: 3,0,1,-1,-1,-1,-1,-1,2") << restarted.output;
  EXPECT_EQ(TimeOf(Traces(restarted), "casting"), -1) << restarted.output;
  EXPECT_EQ(LineOf(restarted, "cast: "), "cast: 0=3 1=0 1=0 2=1") << restarted.output;
  EXPECT_TRUE(Errors(restarted).empty()) << restarted.output;
}

// Dorov's line as the lesson is skipped, before and after.
const char kDorovAtSkip[] = R"(
local skip = gfn_castingTutorialSkip
function gfn_castingTutorialSkip()
  print('dorov asked: ' .. game_probe.window('lblCastingDorov').text)
  skip()
  print('dorov asks: ' .. game_probe.window('lblCastingDorov').text)
end
)";

// The lesson's Skip at its first step: no card glows any more, Skip goes,
// and the line that asked for the glowing lovers says what is left; the
// player drags an actor onto each free role, any way round (the extra
// first, which the lesson would have refused), and OK comes once all four
// are cast.
void SkipTheLessonAndCastTheRest(CastingSight& eye) {
  PlayAndSkipTheComic(eye, "", true);
  if (::testing::Test::HasFatalFailure()) return;
  eye.Look(600, "casting_lesson");
  ASSERT_TRUE(eye.LitRole().Found()) << eye.Where();
  const FrameRegion skip = eye.Skip();
  ASSERT_TRUE(skip.Found()) << eye.Where();
  eye.Tap(skip);
  eye.Look(600, "casting_skipped");
  EXPECT_FALSE(eye.LitRole().Found()) << eye.Where();
  EXPECT_FALSE(eye.Skip().Found()) << eye.Where();
  EXPECT_FALSE(eye.Ok().Found()) << eye.Where();
  const FrameBox cards[] = {kExtraCard, kLoversCard, kLoversCard, kCompetitorCard};
  int step = 0;
  for (const FrameBox& card : cards) {
    const std::vector<FrameRegion> row = eye.RowPortraits();
    ASSERT_FALSE(row.empty()) << eye.Where();
    eye.Drag(row.front(), FrameRegion{card.left + 40, card.top + 60, card.right - 40, card.bottom - 40, 1});
    eye.Look(700, "casting_skipped_cast_" + std::to_string(++step));
    EXPECT_EQ(eye.Ok().Found(), step == 4) << eye.Where();
  }
  const FrameRegion ok = eye.Ok();
  ASSERT_TRUE(ok.Found()) << eye.Where();
  eye.Tap(ok);
  eye.Look(1600, "goal_summary");
  EXPECT_TRUE(eye.Find(kSightGreenButton, kWholeFrame, 2000).Found()) << eye.Where();
}

TEST(CastingInPlay, TheSkippedLessonLeavesDorovSayingWhatIsLeftAndThePlayerDoesIt) {
  CastingRun game;
  game.AfterMain(kCastOnTheFloor);
  Append(game, "casting.lua", kDorovAtSkip);
  game.Begin();
  CastingSight eye(game);
  const RunResult result = game.PlayAndFinish("casting_lesson_skipped", [&] { SkipTheLessonAndCastTheRest(eye); });
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  EXPECT_NE(LineOf(result, "dorov asked: ").find("glowing lovers"), std::string::npos) << result.output;
  const std::string asks = LineOf(result, "dorov asks: ");
  EXPECT_EQ(asks.find("glowing"), std::string::npos) << result.output;
  EXPECT_NE(asks.find("free role"), std::string::npos) << result.output;
  EXPECT_NE(asks.find("OK"), std::string::npos) << result.output;
  // The extra, the lovers and the competitor went to the first actors of
  // the row in turn: Mara, Jorek, Vela, Bram.
  EXPECT_EQ(LineOf(result, "cast: "), "cast: 0=1 1=2 1=2 2=3") << result.output;
}

// The casting script raises, or is missing: a new player's comic gives way
// to the level all the same, with one line about the screen, and the open
// roles keep their default actors.
TEST(CastingInPlay, ACastingScreenThatCannotOpenIsPassedOverAndTheLevelPlaysTheDefaultCast) {
  for (const bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing" : "raises");
    CastingRun game;
    game.AfterMain(std::string(kTimedTraces) + kCastOnTheFloor);
    if (missing) {
      std::filesystem::remove(game.Script("casting.lua"));
    } else {
      zvtest::WriteFile(game.Script("casting.lua"), "error('casting fails')\n" + zvtest::ReadFile(game.Script("casting.lua")));
    }
    game.Begin();
    CastingSight eye(game);
    const std::string frames = missing ? "missing_" : "raises_";
    try {
      PlayAndSkipTheComic(eye, frames, true);
      eye.Look(2500, frames + "goal_summary");
      const FrameRegion ok = eye.Find(kSightGreenButton, kWholeFrame, 2000);
      EXPECT_TRUE(ok.Found()) << eye.Where();
      if (ok.Found()) eye.Tap(ok);
      eye.Look(1000, frames + "level");
      EXPECT_TRUE(eye.Find(kSightFloor, kFloorArea, 20000).Found()) << eye.Where();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    const RunResult result = game.FinishKeepingFrames("casting_cannot_open_" + frames);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.Lines("Warning: the screen "),
              std::vector<std::string>{"Warning: the screen scripts/casting.lua cannot be opened; the game goes on without it"})
        << result.output;
    const std::vector<Trace> traces = Traces(result);
    EXPECT_GE(TimeOf(traces, "game 0"), 0) << result.output;
    EXPECT_EQ(TimeOf(traces, "mainmenu", 1), -1) << "the main menu came back\n" << result.output;
    // The lovers Mara and Tobin, the competitor Ilsa: the roles' defaults.
    EXPECT_EQ(LineOf(result, "cast: "), "cast: 0=0 1=4 1=4 2=5") << result.output;
  }
}

// A player who won the first level, cast as a player who never recast:
// Mara and Tobin the lovers, Ilsa the competitor, the second Vela the extra.
const char kFirstLevelWon[] =
    "gsw_setCurrentUserInt('SETTING_ACTOR_ROL_0', 0)\n"
    "gsw_setCurrentUserInt('SETTING_ACTOR_ROL_1', 4)\n"
    "gsw_setCurrentUserInt('SETTING_ACTOR_ROL_2', 5)\n"
    "gsw_setCurrentUserInt('SETTING_ACTOR_ROL_8', 8)\n";

// The menu's Play to the map, and the map's Casting.
void OpenTheCastingFromTheMap(CastingSight& eye, const std::string& frames) {
  eye.Look(1500, frames + "menu");
  const FrameRegion play = eye.Find(kPlayButton, kWholeFrame, 2000);
  ASSERT_TRUE(play.Found()) << eye.Where();
  eye.Tap(play);
  eye.Look(1500, frames + "map");
  const FrameRegion casting = eye.Find(kMapCasting, kWholeFrame, 2000);
  ASSERT_TRUE(casting.Found()) << eye.Where();
  eye.Tap(casting);
  eye.Look(1000, frames + "casting");
  // A casting after the first: no lesson, and OK while every open role is
  // cast.
  EXPECT_FALSE(eye.LitRole().Found()) << eye.Where();
  EXPECT_FALSE(eye.Skip().Found()) << eye.Where();
  EXPECT_TRUE(eye.Ok().Found()) << eye.Where();
}

void RecastTheFirstLoverAndPlay(CastingSight& eye) {
  OpenTheCastingFromTheMap(eye, "");
  // Mara off the lovers' card, back to the row; Bram onto the free seat.
  const FrameRegion mara = eye.PortraitOf(kCastMara, kLoversCard);
  ASSERT_TRUE(mara.Found()) << eye.Where();
  eye.Drag(mara, FrameRegion{60, 620, 100, 660, 1});
  eye.Look(800, "recast_lover_free");
  EXPECT_FALSE(eye.Ok().Found()) << "OK with a role uncast " << eye.Where();
  const FrameRegion bram = eye.PortraitOf(kCastBram);
  ASSERT_TRUE(bram.Found()) << eye.Where();
  eye.Drag(bram, mara);
  eye.Look(800, "recast_bram");
  EXPECT_TRUE(eye.PortraitOf(kCastBram, kLoversCard).Found()) << eye.Where();
  const FrameRegion ok = eye.Ok();
  ASSERT_TRUE(ok.Found()) << eye.Where();
  eye.Tap(ok);
  // Back on the map: the first level's button (the open level's look, the
  // small one beside Play), then Play.
  eye.Look(1000, "map_after_casting");
  FrameRegion first;
  for (const FrameRegion& piece : ColourPieces(eye.Frame(), kPlayButton, kWholeFrame, 2000, 4)) {
    if (piece.Width() < 100 && (!first.Found() || piece.left < first.left)) first = piece;
  }
  ASSERT_TRUE(first.Found()) << eye.Where();
  eye.Tap(first);
  eye.Look(800, "map_first_level");
  const FrameRegion play = eye.Find(kPlayButton, kWholeFrame, 12000);
  ASSERT_TRUE(play.Found()) << eye.Where();
  eye.Tap(play);
  eye.Look(2500, "comic");
  const FrameRegion skip = eye.Find(kComicSkip, kWholeFrame, 2000);
  ASSERT_TRUE(skip.Found()) << eye.Where();
  eye.Tap(skip);
  IntoTheFloorUntilBramShows(eye, "");
}

TEST(CastingInPlay, TheMapsCastingRecastsARoleAndTheNextLevelAndARestartKeepIt) {
  CastingRun game;
  game.AfterMain(PlayerWith(kFirstLevelWon) + kCastOnTheFloor);
  game.Begin();
  CastingSight eye(game);
  const RunResult result = game.PlayAndFinish("casting_from_the_map", [&] { RecastTheFirstLoverAndPlay(eye); });
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  // One casting, from the map; the level after it casts Bram as the first
  // lover, Mara stays out of it.
  EXPECT_EQ(result.Lines("trace: casting").size(), 1u) << result.output;
  EXPECT_EQ(LineOf(result, "cast: "), "cast: 0=3 1=4 1=4 2=5") << result.output;
  if (::testing::Test::HasFailure()) return;

  // A restart: the profile holds the new cast, and the map's casting shows
  // Bram on the lovers' card.
  CastingRun again(game.Home());
  again.AfterMain(std::string(kTimedTraces) + kStoredRoles);
  again.Begin();
  CastingSight eyeAgain(again);
  try {
    OpenTheCastingFromTheMap(eyeAgain, "restart_");
    EXPECT_TRUE(eyeAgain.PortraitOf(kCastBram, kLoversCard).Found()) << eyeAgain.Where();
    EXPECT_FALSE(eyeAgain.PortraitOf(kCastMara, kLoversCard).Found()) << eyeAgain.Where();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  const RunResult restarted = again.FinishKeepingFrames("casting_from_the_map_restart");
  EXPECT_EQ(LineOf(restarted, "roles: "), "roles: 3,4,5,-1,-1,-1,-1,-1,8") << restarted.output;
  EXPECT_TRUE(Errors(restarted).empty()) << restarted.output;
}

// A profile whose first lover holds an actor number the game has no actor
// for, the other roles of the first studio cast as a player who never
// recast: the map's stand-in opens the casting, which leaves the seat free
// (OK hidden) and stores nothing new, then the first level, which opens
// and plays the role with the actor the casting would give it, Mara,
// saying so in one line. Each damaged number once.
TEST(CastingInPlay, ARoleHoldingAnActorNumberWithoutARecordIsPlayedAsTheCastingLeavesItUncast) {
  for (const char* stored : {"99", "-5", "2147483647", "-2147483648"}) {
    SCOPED_TRACE(stored);
    GameRun run;
    run.env["HOSTKIT_VIRTUAL_CLOCK"] = std::to_string(kFrameMs);
    PreloadGameProbe(run);
    run.AfterMain(PlayerWith(std::string(kFirstLevelWon) + "gsw_setCurrentUserInt('SETTING_ACTOR_ROL_0', " + stored +
                             ")\n") +
                  kStoredRoles + kCastOnTheFloor);
    // The map's stand-in: the casting over a plain screen whose tap, once
    // the casting is gone, opens the first level.
    MapRuns(run,
            "MakeDialog { name = 'metamap', swtCustomButton { name = 'btnLevel', x = 0, y = 0, w = 960, h = 720, "
            "command = function() gfn_createLevel(0, 0) end } }\ngfn_showCasting()");
    Append(run, "casting.lua",
           "print('casting opens: ok ' .. tostring(game_probe.window('btnCastingOk').visible))\ngfn_castingDone()");
    Append(run, "intro_comic.lua", "gfn_closeIntroComic()");
    run.Input(Tap(1500, kPlayX, kPlayY) + Tap(2500, kPlayX, kPlayY));
    const RunResult result = run.StartGame(FramesTo(4500));
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(LineOf(result, "casting opens: "), "casting opens: ok false") << result.output;
    EXPECT_TRUE(result.Has(std::string("casting: role 0 holds actor ") + stored +
                           ", who has no actor record; the role is left uncast"))
        << result.output;
    const std::vector<Trace> traces = Traces(result);
    EXPECT_GT(TimeOf(traces, "game 0"), 0) << result.output;
    EXPECT_EQ(TimeOf(traces, "mainmenu", 1), -1) << "the main menu came back\n" << result.output;
    EXPECT_EQ(LineOf(result, "cast: "), "cast: 0=0 1=4 1=4 2=5") << result.output;
    EXPECT_EQ(result.Lines("Warning: level: "),
              std::vector<std::string>{std::string("Warning: level: role 0 holds actor ") + stored +
                                       ", who has no actor record; it is played as an uncast role, by actor 0"})
        << result.output;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
  }
}

// Bram stored for both lovers: the casting seats him on the first and
// leaves the second free, and the floor agrees: the second lover is played
// by Tobin, whom the casting would give the role, not by a second Bram;
// both come in and are seen on the floor.
const char kBramTwice[] =
    "gsw_setCurrentUserInt('SETTING_ACTOR_ROL_0', 3)\n"
    "gsw_setCurrentUserInt('SETTING_ACTOR_ROL_1', 3)\n"
    "gsw_setCurrentUserInt('SETTING_ACTOR_ROL_2', 5)\n"
    "gsw_setCurrentUserInt('SETTING_ACTOR_ROL_8', 8)\n";
// Tobin's spiky hair comes in small pieces; the hungry man at the food
// counter on the floor's left has hair of that blond too.
constexpr unsigned kTobinsHair = 0xD8A040;
constexpr FrameBox kRightOfTheCounter = {150, 64, 960, 720};

TEST(CastingInPlay, AnActorStoredForTwoRolesPlaysTheFirstAndTheSecondGoesToItsUncastActor) {
  CastingRun game;
  game.AfterMain(PlayerWith(kBramTwice) + kCastOnTheFloor);
  MapRuns(game, "gfn_createLevel(0, 0)");
  game.Begin();
  CastingSight eye(game);
  try {
    PlayAndSkipTheComic(eye, "", false);
    IntoTheFloorUntilShown(eye, "", kTobinsHair, "Tobin", kRightOfTheCounter, 25);
    EXPECT_TRUE(eye.Find(kBramsSkin, kFloorArea, 60, 0).Found()) << "Bram is not on the floor " << eye.Where();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  const RunResult result = game.FinishKeepingFrames("casting_stored_twice");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  EXPECT_EQ(LineOf(result, "cast: "), "cast: 0=3 1=4 1=4 2=5") << result.output;
  EXPECT_EQ(result.Lines("Warning: level: "),
            std::vector<std::string>{
                "Warning: level: role 1 holds actor 3, who already plays role 0; it is played as an uncast role, by actor 4"})
      << result.output;
}

// The second studio for the first time, from a stand-in map: its comic
// brings the casting on, without the lesson, with the five roles that open
// there free and the first studio's cast in place; once they are cast, the
// level follows with the new mentor on its floor. The same studio's comic
// again brings no casting.
TEST(CastingInPlay, TheSecondStudiosComicBringsOnTheCastingOfItsNewRolesOnce) {
  const std::string player = PlayerWith(std::string(kFirstLevelWon) + "gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 1)");
  const std::string map = "if not gMapSeen then gMapSeen = true gfn_createLevel(1, 0) end";
  GameRun run;
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = std::to_string(kFrameMs);
  run.CastAfterComics();
  PreloadGameProbe(run);
  run.AfterMain(player + kCastOnTheFloor);
  MapRuns(run, map);
  Append(run, "casting.lua",
         "print('casting opens: lesson ' .. tostring(game_probe.window('btnCastingSkip').visible) .. ' ok ' .. "
         "tostring(game_probe.window('btnCastingOk').visible))");
  // Screen points: the row's portraits 41 points apart from the left (the
  // free actors 1, 2, 3, 6 and 7), the cards of the mentor, the jester, the
  // mastermind, the bully and the gossip; OK.
  struct Move {
    int portrait, x, y;
  };
  const Move moves[] = {{1, 277, 90}, {2, 357, 90}, {3, 437, 90}, {6, 47, 190}, {7, 127, 190}};
  std::string input = Tap(1500, kPlayX, kPlayY) + Tap(4500, kComicSkipX, kComicButtonY);
  int t = 5500;
  for (const Move& m : moves) input += Drag(t, 108 + 41 * m.portrait, 268, m.x, m.y), t += 600;
  input += Tap(t + 400, 435, 322);
  run.Input(input);
  const RunResult result = run.StartGame(FramesTo(t + 2000));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  const std::vector<Trace> traces = Traces(result);
  EXPECT_LE(TimeOf(traces, "comic closed"), TimeOf(traces, "casting")) << result.output;
  EXPECT_GE(TimeOf(traces, "popped CastingScreen"), t + 400) << result.output;
  EXPECT_GE(TimeOf(traces, "game 10"), TimeOf(traces, "popped CastingScreen")) << result.output;
  EXPECT_EQ(LineOf(result, "casting opens: "), "casting opens: lesson false ok false") << result.output;
  // The studio's first level: the lovers, then the second lover and the
  // mentor, whom Jorek (actor 1) now plays.
  EXPECT_EQ(LineOf(result, "cast: "), "cast: 0=0 1=4 1=4 3=1") << result.output;

  GameRun again(run.Home());
  again.env["HOSTKIT_VIRTUAL_CLOCK"] = std::to_string(kFrameMs);
  again.CastAfterComics();
  again.AfterMain(std::string(kTimedTraces) + kStoredRoles);
  MapRuns(again, map);
  again.Input(Tap(1500, kPlayX, kPlayY) + Tap(4500, kComicSkipX, kComicButtonY));
  const RunResult replay = again.StartGame(FramesTo(6000));
  ASSERT_EQ(replay.status, 0) << replay.output;
  EXPECT_EQ(LineOf(replay, "roles: "), "roles: 0,4,5,1,2,3,6,7,8") << replay.output;
  EXPECT_EQ(TimeOf(Traces(replay), "casting"), -1) << replay.output;
  EXPECT_GT(TimeOf(Traces(replay), "game 10"), 0) << replay.output;
  EXPECT_TRUE(Errors(replay).empty()) << replay.output;
}

}  // namespace casting_in_play
