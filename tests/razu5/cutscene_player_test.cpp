// The cutscene player on a fixed clock (the elapsed milliseconds are given):
// key frames fire in file order as time reaches them, steps are capped at one
// frame and scaled by the speed, objects are addressed by lower-case names,
// the system actions continue, stop, skip and do nothing, and files that
// cannot be used play nothing and end at once.
#include <gtest/gtest.h>

#include "cutscene_fixture.h"
#include "razu5/cutscene/swt_sprite_cs.h"
#include "support/debug_capture.h"
#include "zv/window.h"

namespace {

using zvtest::Action;
using zvtest::CutsceneXml;
using zvtest::Key;
using zvtest::Marker;
using zvtest::Show;
using zvtest::System;

class CutscenePlayerTest : public zvtest::CutsceneTest {};

TEST_F(CutscenePlayerTest, KeyFramesFireInFileOrderWhenTimeReachesThem) {
  auto player = Play(CutsceneXml(Key(500, "") + Key(100, "") + Key(900, "")));
  EXPECT_TRUE(player->fired.empty()) << "no key at time 0";
  // Works in one call because the frame rate that CutsceneXml fills in allows a step this long; a
  // higher one would cap it.
  player->update(499);
  EXPECT_TRUE(player->fired.empty());
  player->update(1);
  // The key at 100 waits for the one before it and fires in the same update.
  ASSERT_EQ(player->fired.size(), 2u);
  // Each entry holds the key's index in the file and the timeline's time when it fired, so the key
  // written for 100 is listed at 500.
  EXPECT_EQ(player->fired[0], std::make_pair(0u, 500u));
  EXPECT_EQ(player->fired[1], std::make_pair(1u, 500u));
  EXPECT_TRUE(player->isPlaying());
  player->update(400);
  EXPECT_EQ(player->fired.size(), 3u);
  EXPECT_FALSE(player->isPlaying()) << "the last key ends the cutscene";
}

// The step is min(ms, 1000 / fps) times the speed, capped before it is scaled: at 25 frames a
// second 200 ms become 40, and half speed makes that 20, whereas scaling first would give 100 and
// then 40. A negative speed stands still instead of running backwards. For 5000 frames 1000 / fps
// is 0 in whole numbers, which is raised to 1.
TEST_F(CutscenePlayerTest, EachStepIsAtMostOneFrameTimesTheSpeed) {
  struct Case {
    const char* fps;
    float speed;
    unsigned ms;
    unsigned advance;
  } cases[] = {
      {"25", 1.0f, 200, 40},  {"25", 0.5f, 200, 20}, {"25", 2.5f, 10, 25}, {"25", 1.0f, 7, 7},
      {"25", -1.0f, 10, 0},   {"1", 1.0f, 700, 700},
      // No frame rate plays at 30 frames a second; past 1000 a step is 1 ms.
      {"0", 1.0f, 200, 33},   {"", 1.0f, 200, 33},   {"5000", 1.0f, 200, 1},
  };
  for (const Case& c : cases) {
    // Stands before the load, so that a line written while the file is read is caught too.
    zvtest::DebugCapture capture;
    // The key lies far beyond any step here, so that no key fires and the cutscene does not end.
    // Load, unlike Play, does not start the player, which leaves room to set the speed first.
    auto player = Load(CutsceneXml(Key(100000, ""), c.fps));
    player->speed = c.speed;
    player->start();
    player->update(c.ms);
    EXPECT_EQ(player->getTimeLine().getTime(), c.advance) << "fps " << c.fps << " speed " << c.speed;
    // Compares two truths: the line must appear for the rates "" and "0" and must be absent for
    // the others.
    EXPECT_EQ(capture.Contains("has no frame rate"), std::string(c.fps).empty() || std::string(c.fps) == "0")
        << c.fps;
  }
}

TEST_F(CutscenePlayerTest, ActionsReachObjectsByLowerCaseNamesAndSystemFunctionsInAnyCase) {
  struct Case {
    const char* what;
    std::string body;
    std::string shown;
  } cases[] = {
      {"Logo addresses logo", Marker("logo") + Key(0, Show("Logo")), "logo"},
      {"an object named Logo is never addressed", Marker("Logo") + Key(0, Show("Logo") + Show("logo")), ""},
      {"Set is not a sprite function", Marker("a") + Key(0, Action("a", "visible", "Set")), ""},
      {"Visible is not a property", Marker("a") + Key(0, Action("a", "Visible", "set")), ""},
      {"an unknown object is skipped", Marker("a") + Key(0, Show("b") + Show("a")), "a"},
      {"Sprite is not an object type", Marker("a", "Sprite") + Marker("b") + Key(0, Show("a") + Show("b")), "b"},
      {"other elements are skipped, element names in any case",
       "<Object name=\"a\" type=\"sprite\"/><note/>" + std::string("<KeyFrame time=\"0\"><ACTION object=\"a\" "
                                                                   "property=\"visible\" function=\"set\"/></KeyFrame>"),
       "a"},
  };
  for (const Case& c : cases) {
    // Play returns after the keys at time 0 have fired, so no update is needed. The added key at
    // 1000 keeps the cutscene going, because the last key would end it.
    auto player = Play(CutsceneXml(c.body + Key(1000, "")));
    EXPECT_EQ(Shown(*player), c.shown) << c.what;
  }
  // The first of two objects of one name takes the action.
  auto twice = Play(CutsceneXml(Marker("a") + Marker("a") + Key(0, Show("a")) + Key(1000, "")));
  // Both objects are kept in spite of their equal names; a lookup by name just stops at the first.
  ASSERT_EQ(twice->getObjects().size(), 2u);
  EXPECT_TRUE(twice->getObjects()[0]->isVisible());
  EXPECT_FALSE(twice->getObjects()[1]->isVisible());

  for (const char* function : {"continue", "Continue", "CONTINUE"}) {
    auto player = Play(CutsceneXml(Marker("a") + Key(0, Show("a")) + Key(10, System(function)) +
                                   Key(20, "") + Key(30, "", true)));
    // The key at 10 continues, which passes over the plain key at 20 and lands on the one at 30,
    // so the time reads 30 after 10 ms.
    player->update(10);
    EXPECT_EQ(player->getTimeLine().getTime(), 30u) << function << " jumps to the afterstop key";
  }
  swtCutscene player;
  // System functions can be called with no file loaded. True means the name is known, even if it
  // does nothing.
  EXPECT_TRUE(player.doAction("NoP"));
  EXPECT_FALSE(player.doAction("pause"));
}

TEST_F(CutscenePlayerTest, ContinueHidesEverythingAndJumpsToTheNextAfterstopKeyFrame) {
  const std::string objects = Marker("early") + Marker("between") + Marker("target") + Marker("after");
  // By index: 0 shows "early", 1 at 100 continues and then shows "after", 2 at 200 is plain, 3 at
  // 300 is the afterstop key, 4 at 400 ends the cutscene.
  auto player = Play(CutsceneXml(objects + Key(0, Show("early")) +
                                 Key(100, System("continue") + Show("after")) + Key(200, Show("between")) +
                                 Key(300, Show("target"), true) + Key(400, "")));
  // Makes sure there is something for "continue" to hide.
  EXPECT_EQ(Shown(*player), "early");
  player->update(100);
  // The jumped-to key fires at once, then the rest of the continuing key.
  EXPECT_EQ(Shown(*player), "target after");
  // The timeline takes the time of the key it jumped to, not the 100 ms that have passed.
  EXPECT_EQ(player->getTimeLine().getTime(), 300u);
  EXPECT_EQ(player->getTimeLine().getIndex(), 4u) << "the timeline goes on after the key jumped to";
  for (const auto& key : player->fired) EXPECT_NE(key.first, 2u) << "the key in between never fires";
  EXPECT_TRUE(player->isPlaying());
  // From 300 these 100 ms reach the key at 400. Had the time stayed at 100, the cutscene would
  // still be playing.
  player->update(100);
  EXPECT_FALSE(player->isPlaying());

  // With no afterstop key later on, the cutscene ends.
  auto last = Play(CutsceneXml(Marker("a") + Key(0, Show("a")) + Key(50, "", true) + Key(100, System("continue")) +
                               Key(200, "")));
  // The afterstop key at 50 is already behind, and the search goes forward. So the cutscene ends
  // with the key at 200 still to come, and "a" is hidden because hiding comes with "continue"
  // whether or not a key is found.
  last->update(100);
  EXPECT_FALSE(last->isPlaying());
  EXPECT_EQ(Shown(*last), "");
}

// A "continue" in a key frame that is itself marked afterstop goes on to
// the next afterstop key frame, never back to its own.
TEST_F(CutscenePlayerTest, ContinueInsideAnAfterstopKeyFrameGoesOnToTheNextOne) {
  const std::string objects = Marker("early") + Marker("self") + Marker("between") + Marker("target");
  // Key 1 both continues and is marked afterstop. A search that began at the key itself would find
  // it again and fire it without end; it has to begin one further on.
  auto player = Play(CutsceneXml(objects + Key(0, Show("early")) + Key(100, System("continue") + Show("self"), true) +
                                 Key(200, Show("between")) + Key(300, Show("target"), true) + Key(400, "")));
  player->update(100);
  // "self" is shown by the action after "continue", so it survives the hiding, which happened
  // before the jump.
  EXPECT_EQ(Shown(*player), "self target");
  EXPECT_EQ(player->getTimeLine().getTime(), 300u);
  unsigned ownFirings = 0;
  // The comparison adds 1 for each firing of key 1.
  for (const auto& key : player->fired) ownFirings += key.first == 1u;
  EXPECT_EQ(ownFirings, 1u) << "the continuing key fires once";
  EXPECT_TRUE(player->isPlaying());
}

TEST_F(CutscenePlayerTest, SkipEndsAtOnceWhileKeysStillFireAndObjectsMove) {
  // "skip" is the last action of the key at 0, so the cutscene is over when Play returns, with "a"
  // already shown and moving.
  auto player = Play(CutsceneXml(
      Marker("a") + Marker("b") +
      Key(0, Show("a") + Action("a", "position", "to", {{"x", "100"}, {"time", "1000"}}) + System("skip")) +
      Key(500, Show("b")) + Key(900, "")));
  EXPECT_FALSE(player->isPlaying());
  // The cast is not checked; it holds because Marker makes a sprite unless told another type.
  swtSpriteCS* a = static_cast<swtSpriteCS*>(player->getObjectFromName("a"));
  // Half of the 1000 ms move, and exactly the time of the second key, which shows that isPlaying
  // being false does not hold the updates.
  player->update(500);
  EXPECT_TRUE(Visible(*player, "b")) << "later keys still fire";
  EXPECT_GT(a->getPosition().x, 0.0f) << "objects still move";
}

TEST_F(CutscenePlayerTest, StopHoldsEverythingAndShowsTheWindowUntilResume) {
  QL51::TWindow window;
  // Sets both flags first, so that the window being hidden on the next lines is the player's
  // doing.
  window.SetFlags(window.GetFlags() | QL51::TWindow::kEnabled | QL51::TWindow::kVisible);
  swtCutscene player(nullptr, &window);
  EXPECT_FALSE(window.GetFlags() & QL51::TWindow::kVisible) << "hidden while the cutscene plays";
  mkdir(UserPath("cs").c_str(), 0755);
  // Loaded by hand, as this player has to be built with a window, which Play has no place for.
  ASSERT_TRUE(player.loadFromFile(Put("cs/stop.xml", CutsceneXml(
      Marker("a") + Key(0, Show("a") + Action("a", "position", "to", {{"x", "100"}, {"time", "100"}})) +
      Key(10, System("stop")) + Key(200, ""))).c_str()));
  player.start();
  // No update of 0 came before, so this one passes the keys at 0 and 10 together: it starts the
  // move and stops the player.
  player.update(10);
  ASSERT_TRUE(player.isStopped());
  EXPECT_TRUE(window.GetFlags() & QL51::TWindow::kVisible);
  EXPECT_TRUE(window.GetFlags() & QL51::TWindow::kEnabled);
  swtSpriteCS* a = static_cast<swtSpriteCS*>(player.getObjectFromName("a"));
  // Noted instead of assumed, because what matters is that it stays the same while the player is
  // stopped.
  const float x = a->getPosition().x;
  // Time given to a stopped player is lost, not saved up: after resuming, 50 ms lead from 10 to
  // 60, not to 110.
  player.update(50);
  EXPECT_EQ(player.getTimeLine().getTime(), 10u);
  EXPECT_EQ(a->getPosition().x, x);
  player.resume();
  // Resuming hides the window again, as the constructor did.
  EXPECT_FALSE(window.GetFlags() & QL51::TWindow::kVisible);
  player.update(50);
  EXPECT_EQ(player.getTimeLine().getTime(), 60u) << "the timeline goes on where it stopped";
  EXPECT_GT(a->getPosition().x, x);
}

TEST_F(CutscenePlayerTest, WithoutKeyFramesACutsceneEndsAtItsFirstUpdate) {
  // With no last key to end it, the first update does so; Play has already made that update.
  auto player = Play(CutsceneXml(Marker("a")));
  EXPECT_FALSE(player->isPlaying()) << "a user waiting for the end goes on";
  // Started again, it ends again.
  player->start();
  EXPECT_TRUE(player->isPlaying());
  // An update of 0 ms is enough, so the end does not depend on time passing.
  player->update(0);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(CutscenePlayerTest, FilesThatCannotBeUsedPlayNothingWithALine) {
  // The third file is well-formed, but its root is written "cutscene": unlike the element names
  // inside, the root's name is matched with its case.
  struct Case {
    const char* what;
    const char* bytes;
  } cases[] = {
      {"not XML", "this is no cutscene"},
      {"cut short", "<Cutscene fps=\"10\"><object name=\"a\" type=\"sprite\"/><keyframe time=\"0\"><act"},
      {"no Cutscene element", "<cutscene fps=\"10\"><keyframe time=\"0\"/></cutscene>"},
      {"empty", ""},
  };
  mkdir(UserPath("cs").c_str(), 0755);
  for (const Case& c : cases) {
    swtCutscene player;
    zvtest::DebugCapture capture;
    // Each case overwrites the same file, so the line to look for stays the same. The name that
    // Put returns is the one the engine opens.
    EXPECT_FALSE(player.loadFromFile(Put("cs/bad.xml", c.bytes).c_str())) << c.what;
    EXPECT_TRUE(capture.Contains("user:cs/bad.xml")) << c.what << ": " << capture.Text();
    // The file cut short holds a complete object before the break, and not even that is kept:
    // loading takes a whole file or nothing.
    EXPECT_TRUE(player.getObjects().empty()) << c.what;
    EXPECT_EQ(player.getTimeLine().keyCount(), 0u) << c.what;
    // Starting after a failed load is allowed; the player then behaves like a cutscene without
    // keys and ends at its first update.
    player.start();
    player.update(0);
    EXPECT_FALSE(player.isPlaying()) << c.what;
    // Drawing without objects leaves the cleared screen, which reads as opaque black.
    const std::vector<uint32_t> screen = DrawAndRead([&] { player.draw(); });
    for (uint32_t pixel : screen) ASSERT_EQ(pixel, 0xFF000000u) << c.what;
  }
  swtCutscene missing;
  zvtest::DebugCapture capture;
  EXPECT_FALSE(missing.loadFromFile("user:cs/none.xml"));
  // A file that cannot be opened gets a line of its own kind, apart from those for bad contents.
  EXPECT_TRUE(capture.Contains("cutscene user:cs/none.xml cannot be read"));
}

TEST_F(CutscenePlayerTest, RecordsKeepWhatTheFileSays) {
  auto player = Load(CutsceneXml(
      "<object name=\"t\" type=\"text\" resource=\"big\" order=\"7\"/>"
      "<textstyle name=\"big\" height=\"80\" size=\"20\" font=\"serif.mvec\" hjustify=\"HRight\" vjustify=\"VBottom\""
      " color=\"FF8000\"/>"
      "<textstyle name=\"odd\" hjustify=\"hcenter\" color=\"fF\"/>"
      "<keyframe name=\"k\" time=\"-1\" afterstop=\"True\"><action name=\"n\" object=\"t\" property=\"p\" "
      "function=\"f\"><param name=\"x\" value=\"1\"/><param name=\"x\" value=\"2\"/></action></keyframe>",
      "12"));
  const stCutscene& data = player->getData();
  EXPECT_EQ(data.fps, 12u);
  // 1000 / 12 is 83.3, cut to whole milliseconds.
  EXPECT_EQ(player->getFrameTime(), 83u);
  ASSERT_EQ(data.objects.size(), 1u);
  // The order is stored as the text it was written as, not as a number.
  EXPECT_EQ(std::string(data.objects[0].order.get_utf8()), "7");
  ASSERT_EQ(data.textStyles.size(), 2u);
  const stTextStyle& big = data.textStyles[0];
  EXPECT_EQ(big.width, 0) << "a style's missing width is 0";
  EXPECT_GT(big.height, 0);
  // The horizontal and vertical settings share one number as separate bits, so their sum stands
  // for both.
  EXPECT_EQ(big.justify, stTextStyle::HRight + stTextStyle::VBottom);
  // 80 in hexadecimal is 128. Six digits make an opaque colour here, while a sprite's "tint"
  // action reads them with an alpha of 0.
  EXPECT_EQ(big.color, QL51::TColor(1, 128 / 255.0f, 0, 1));
  const stTextStyle& odd = data.textStyles[1];
  EXPECT_EQ(odd.justify, 0) << "justification names are exact";
  // Digits past the text count 0; channels stay within 0..1.
  EXPECT_EQ(odd.color, QL51::TColor(1, 0, 0, 1));
  // A pair that is no number counts as 255, so red is 1; a pair of blanks, as on the next line,
  // counts as 0.
  EXPECT_EQ(stTextStyle::parseColor("zz0000").r, 1.0f);
  EXPECT_EQ(stTextStyle::parseColor("  0000").r, 0.0f);
  ASSERT_EQ(data.keyFrames.size(), 1u);
  // The time is unsigned, so -1 wraps round to the largest value, nearly 50 days of milliseconds.
  EXPECT_EQ(data.keyFrames[0].time, 4294967295u);
  // The file says "True", so the value is matched with its case.
  EXPECT_FALSE(data.keyFrames[0].afterstop) << "only \"true\" marks an afterstop key";
  ASSERT_EQ(data.keyFrames[0].actions.size(), 1u);
  EXPECT_EQ(std::string(data.keyFrames[0].actions[0].param("x")->get_utf8()), "2") << "the last of a name wins";
  // The text object took the style its resource names.
  swtTextCS* text = static_cast<swtTextCS*>(player->getObjectFromName("t"));
  // HRight and VBottom come from the style named "big", which follows the object in the file; so
  // the order of the two elements does not matter.
  EXPECT_EQ(text->getCurrentStyle().justify, stTextStyle::HRight + stTextStyle::VBottom);
}

TEST_F(CutscenePlayerTest, JumpsWithinJumpsStopAtAFixedDepth) {
  // Every key continues to the next, each from inside the one before.
  std::string keys = Key(0, "");
  // A millisecond apart and each marked afterstop, so that each "continue" finds the very next key
  // and fires it before its own firing is over.
  for (int i = 1; i <= 400; ++i) keys += Key(unsigned(i), System("continue"), true);
  auto player = Load(CutsceneXml(keys));
  zvtest::DebugCapture capture;
  player->start();
  // Fires the empty key at 0. The next millisecond reaches key 1, and from there the jumps nest
  // without any more time passing.
  player->update(0);
  player->update(1);
  // The line tells that a key was refused for being too deep, so the limit lies below the 400 keys
  // and the chain cannot use up the stack.
  EXPECT_TRUE(capture.Contains("does not fire")) << capture.Text();
}

}  // namespace
