// The e-mail sign-up on the real game, offered once to each player: made in
// the player dialog, a player is asked for an address at once; one the
// server's check refuses is said to be wrong, and one it takes is
// subscribed. The sample names no server, so the first run's subscription
// goes nowhere; a build that names one (here a server on the loopback)
// delivers it at its next start, once. A second player who says No thanks
// sends nothing, and neither player is asked again. On a first start the
// player the name entry makes is asked as soon as the name is given, before
// the story begins, and not again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/coarse_frames.h"
#include "e2e/services_sight.h"
#include "support/file_bytes.h"
#include "support/form_fields.h"
#include "support/http_recorder.h"

namespace {

using namespace e2e;

// The player dialog's New key, and the colour of the sign-up's warning.
constexpr FrameBox kNewPlayerKey = {160, 420, 400, 520};
constexpr unsigned kWarningInk = 0xFFAA96;
constexpr FrameBox kWarningLine = {160, 440, 800, 500};

// Fifty-two characters (addresses run to 254).
const char kLongAddress[] = "cora.ferrante.of.the.second.studio.floor@example.org";

// The typed text's ink inside a field found by its colour: the pixels within
// its border whose channels sum to `darkest` at most (the dark ones, by
// default; a higher sum takes in the edges of thin strokes too).
FrameRegion InkIn(const FloorSight& player, const FrameRegion& field, unsigned darkest = 300) {
  FrameRegion ink;
  for (int y = field.top + 4; y <= field.bottom - 4; ++y) {
    for (int x = field.left + 4; x <= field.right - 4; ++x) {
      const unsigned c = PixelOf(player.Frame(), x, y);
      if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > darkest) continue;
      if (!ink.count) ink = FrameRegion{x, y, x, y, 0};
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
      ++ink.count;
    }
  }
  return ink;
}

// The typed text stands on one line in the middle of its field's height.
void ExpectOneLineInTheMiddle(const FloorSight& player, const FrameRegion& field) {
  const FrameRegion ink = InkIn(player, field);
  ASSERT_TRUE(ink.Found()) << player.Where();
  EXPECT_NEAR(ink.MiddleY(), field.MiddleY(), 4) << ink.Describe() << " in " << field.Describe() << player.Where();
  EXPECT_LT(ink.Height(), field.Height() * 3 / 4) << ink.Describe() << player.Where();
}

// A focused field's caret blinks at the typed text's end: seen in some of
// three frames 270 ms apart and not in others (shown for 399 ms of every
// 800, so both are met), the text in the middle of the field each time. The
// caret is a bar as tall as the text, no further than a few pixels past it.
void ExpectTheCaretBlinksAfterTheText(FloorSight& player, const std::string& shot) {
  FrameRegion without, with;
  for (int i = 0; i < 3; ++i) {
    player.Look(i ? 270 : 300, shot + "_" + std::to_string(i));
    const FrameRegion field = player.Find(kNameEntryField, kWholeFrame, 5000);
    ExpectOneLineInTheMiddle(player, field);
    const FrameRegion ink = InkIn(player, field, 600);
    if (!without.count || ink.count < without.count) without = ink;
    if (ink.count > with.count) with = ink;
  }
  EXPECT_GE(with.count - without.count, with.Height() / 2) << "the caret " << player.Where();
  EXPECT_LE(with.count - without.count, with.Height() * 3) << player.Where();
  EXPECT_LE(with.right - without.right, 8) << "the caret right after the text " << player.Where();
  EXPECT_GE(with.right, without.right) << player.Where();
}

// Names the loopback server as the game's server in the run's bundle.
void NameTheServer(GameRun& run, const std::string& site) {
  const std::string path = run.bundle + "/assets/settings.xml";
  std::string settings = zvtest::ReadFile(path);
  const std::string handle = "<gamehandle>";
  ASSERT_NE(settings.find(handle), std::string::npos);
  settings.insert(settings.find(handle), "<prodserver>" + site + "/</prodserver>");
  zvtest::WriteFile(path, settings);
  run.env["HOSTKIT_NETWORK"] = "1";
}

// From the menu, a new player by the player dialog, up to the sign-up.
void NewPlayerToSignUp(LiveGame& game, FloorSight& player, const std::string& name, const std::string& shot) {
  player.Look(2500, shot + "_menu");
  E2E_FIND(change, player, kFrontKey, kMenuTopMiddle, 2000);
  player.Tap(change);
  player.Look(1000, shot + "_players");
  E2E_FIND(add, player, kFrontKey, kNewPlayerKey, 2000);
  player.Tap(add);
  player.Look(800, shot + "_name");
  game.Type(game.Now() + 100, name);
  game.Send(std::to_string(game.Now() + 300) + " return\n");
  player.Look(1000, shot + "_signup");
  EXPECT_TRUE(player.Find(kEnvelope, kWholeFrame, 3000, 6).Found()) << "the sign-up " << player.Where();
  EXPECT_LT(PixelsOf(player.Frame(), kWarningInk, kWarningLine, 20), 20) << "no warning yet " << player.Where();
}

std::vector<zvtest::HttpRequest> EmailPosts(const zvtest::HttpRecorder& server) {
  std::vector<zvtest::HttpRequest> posts;
  for (const zvtest::HttpRequest& request : server.RequestList()) {
    if (request.path == "/api/email/") posts.push_back(request);
  }
  return posts;
}

// Plays on, a frame now and then, until the server has the game's e-mail
// post (or 20 s of game time have passed): the post goes out while the game
// runs, however slowly a busy machine runs it.
void PlayUntilPosted(FloorSight& player, const zvtest::HttpRecorder& server, const std::string& frame) {
  for (int i = 0; i < 40 && EmailPosts(server).empty(); ++i) player.Look(500, frame);
}

// How many times the sign-up opened in a run.
size_t SignUpsOpened(const RunResult& result) {
  size_t n = 0;
  for (const std::string& line : result.Lines("trace: e-mail sign-up")) n += line == "trace: e-mail sign-up";
  return n;
}

std::string Field(const zvtest::HttpRequest& request, const std::string& name) {
  for (const auto& field : zvtest::FormFields(request.body))
    if (field.first == name) return field.second;
  return "(missing)";
}

TEST(EmailSignUp, OfferedOnceToEachPlayerAndDeliveredOnceThroughTheServer) {
  // The sample as it ships: no server named.
  LiveGame first;
  OnCoarseFrames(first);
  first.Begin();
  FloorSight player(first);
  [&] {
    NewPlayerToSignUp(first, player, "Ann", "ann");
    first.Type(first.Now() + 100, "ann@example");
    first.Send(std::to_string(first.Now() + 300) + " return\n");
    player.Look(800, "ann_refused");
    EXPECT_GT(PixelsOf(player.Frame(), kWarningInk, kWarningLine, 20), 200) << player.Where();
    first.Type(first.Now() + 100, ".org");
    E2E_FIND(signUp, player, kFrontKey, kPanelLowerLeft, 2000);
    player.Tap(signUp, 400);
    player.Look(1200, "ann_signed_up");
    EXPECT_FALSE(player.Find(kEnvelope, kWholeFrame, 3000, 6).Found()) << player.Where();
  }();
  const RunResult one = first.Finish();
  EXPECT_EQ(one.status, 0) << one.output;
  EXPECT_EQ(SignUpsOpened(one), 1u) << one.output;
  EXPECT_EQ(one.Lines("trace: e-mail sign-up not delivered").size(), 1u) << one.output;
  EXPECT_EQ(one.Lines("Warning: an e-mail subscription was not delivered").size(), 1u) << one.output;
  first.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/services/email_signup_first_run");

  // A build that names a server: Ann's address goes at the start; Bob is
  // asked once and says No thanks.
  zvtest::HttpRecorder server;
  ASSERT_NE(server.Port(), 0);
  LiveGame second(first.Home());
  OnCoarseFrames(second);
  NameTheServer(second, server.Site());
  second.Begin();
  FloorSight again(second);
  [&] {
    NewPlayerToSignUp(second, again, "Bob", "bob");
    E2E_FIND(noThanks, again, kFrontKey, kPanelLowerRight, 2000);
    again.Tap(noThanks);
    again.Look(1000, "bob_no_thanks");
    EXPECT_FALSE(again.Find(kEnvelope, kWholeFrame, 3000, 6).Found()) << again.Where();
    PlayUntilPosted(again, server, "bob_posting");
  }();
  const RunResult two = second.Finish();
  EXPECT_EQ(two.status, 0) << two.output;
  EXPECT_EQ(SignUpsOpened(two), 1u) << "Ann is not asked again\n" << two.output;
  const std::vector<zvtest::HttpRequest> posts = EmailPosts(server);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(Field(posts[0], "email"), "ann@example.org");
  EXPECT_EQ(Field(posts[0], "game"), "spindrell");
  EXPECT_EQ(Field(posts[0], "profile_id").size(), 36u) << posts[0].body;
  second.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/services/email_signup_second_run");

  // Once more: nobody is asked, nothing is sent again.
  GameRun third(first.Home());
  OnCoarseFrames(third);
  NameTheServer(third, server.Site());
  const RunResult three = third.StartGame(CoarseFrames(3200));
  EXPECT_EQ(three.status, 0) << three.output;
  EXPECT_EQ(SignUpsOpened(three), 0u) << three.output;
  EXPECT_EQ(EmailPosts(server).size(), 1u);
}

// A first start: Play asks who is playing, and the player the name makes is
// offered the sign-up at once, before the story begins; the address given
// there goes to the server named, and the comic follows. The next start
// asks nobody.
TEST(EmailSignUp, OfferedToTheFirstPlayerAsSoonAsTheFirstStartNamesThem) {
  zvtest::HttpRecorder server;
  ASSERT_NE(server.Port(), 0);
  LiveGame game;
  OnCoarseFrames(game);
  NameTheServer(game, server.Site());
  game.Begin();
  FloorSight player(game);
  [&] {
    player.Look(2500, "first_menu");
    E2E_FIND(play, player, kPlayKey, kWholeFrame, 2000);
    player.Tap(play);
    player.Look(1000, "first_name");
    E2E_FIND(field, player, kNameEntryField, kWholeFrame, 5000);
    EXPECT_FALSE(player.Find(kEnvelope, kWholeFrame, 3000, 6).Found()) << "asked before the name " << player.Where();
    game.Type(game.Now() + 100, "Cora");
    ExpectTheCaretBlinksAfterTheText(player, "first_name_typed");
    game.Send(std::to_string(game.Now() + 100) + " return\n");
    player.Look(1000, "first_signup");
    EXPECT_TRUE(player.Find(kEnvelope, kWholeFrame, 3000, 6).Found()) << "the sign-up " << player.Where();
    EXPECT_FALSE(player.Find(kComicSkipKey, kWholeFrame, 2000).Found()) << "the story under it " << player.Where();
    // An address longer than forty characters, typed whole.
    game.Type(game.Now() + 100, kLongAddress);
    ExpectTheCaretBlinksAfterTheText(player, "first_signup_typed");
    E2E_FIND(signUp, player, kFrontKey, kPanelLowerLeft, 2000);
    player.Tap(signUp);
    player.Look(2500, "first_comic");
    EXPECT_FALSE(player.Find(kEnvelope, kWholeFrame, 3000, 6).Found()) << player.Where();
    EXPECT_TRUE(player.Find(kComicSkipKey, kWholeFrame, 2000).Found()) << "the story " << player.Where();
    PlayUntilPosted(player, server, "first_posting");
  }();
  const RunResult one = game.Finish();
  game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/services/email_signup_first_start");
  EXPECT_EQ(one.status, 0) << one.output;
  EXPECT_EQ(SignUpsOpened(one), 1u) << one.output;
  const std::vector<zvtest::HttpRequest> posts = EmailPosts(server);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(Field(posts[0], "email"), kLongAddress);
  EXPECT_EQ(Field(posts[0], "profile_id").size(), 36u) << posts[0].body;

  GameRun again(game.Home());
  OnCoarseFrames(again);
  NameTheServer(again, server.Site());
  const RunResult two = again.StartGame(CoarseFrames(3200));
  EXPECT_EQ(two.status, 0) << two.output;
  EXPECT_EQ(SignUpsOpened(two), 0u) << two.output;
  EXPECT_EQ(EmailPosts(server).size(), 1u);
}

// A player saved before the sign-up existed has not seen it: the menu offers
// it once, and after No thanks neither a return to the menu from the map
// nor the next start offers it again.
TEST(EmailSignUp, APlayerSavedBeforeTheSignUpIsOfferedItOnceOnTheMenu) {
  LiveGame game;
  OnCoarseFrames(game);
  game.AfterMain("if gsw_getNumUsers() == 0 then\n"
                 "  gsw_createNewUser('Ann')\n"
                 "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 3)\n"
                 "  SetCurrentUserSawEmailPopup(false)\n"
                 "end\n");
  game.Begin();
  FloorSight player(game);
  [&] {
    player.Look(1900, "saved_menu");
    NoThanksToTheSignUp(player, "saved_");
    if (::testing::Test::HasFatalFailure()) return;
    player.Look(1000, "saved_no_thanks");
    EXPECT_FALSE(player.Find(kEnvelope, kWholeFrame, 3000, 6).Found()) << player.Where();
    E2E_FIND(play, player, kPlayKey, kWholeFrame, 2000);
    player.Tap(play);
    player.Look(3000, "saved_map");
    E2E_FIND(back, player, kBackKey, kMenuTopRight, 2000);
    player.Tap(back);
    player.Look(2500, "saved_menu_again");
    EXPECT_TRUE(player.Find(kPlayKey, kWholeFrame, 2000).Found()) << "the menu " << player.Where();
    EXPECT_FALSE(player.Find(kEnvelope, kWholeFrame, 3000, 6).Found()) << "not offered again " << player.Where();
  }();
  const RunResult one = game.Finish();
  game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/services/email_signup_saved_player");
  EXPECT_EQ(one.status, 0) << one.output;
  EXPECT_EQ(SignUpsOpened(one), 1u) << one.output;

  GameRun again(game.Home());
  OnCoarseFrames(again);
  const RunResult two = again.StartGame(CoarseFrames(3200));
  EXPECT_EQ(two.status, 0) << two.output;
  EXPECT_EQ(SignUpsOpened(two), 0u) << two.output;
}

}  // namespace
