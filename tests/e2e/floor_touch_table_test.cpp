// A touch lands on what is drawn, on the first level of the real game: for
// each kind of character and floor object the player acts on, a touch at
// its drawn head (top), middle and foot (bottom) takes it, and a touch a
// little beside its picture does not. The points come from the floor's
// frame (floor_touch_table.png, kept with the test's screenshots): the
// survey checks that each lies on the thing's picture and each "beside" on
// the bare floor, so that the table stays what a player sees. What a take
// is, is what the game does: the heroine queues an action (scripts, makers,
// the bin, Aunt Dodir, who may hand over the set's props instead) or, on a
// script she already goes for, the touch shows its refused sign, a
// character follows the finger and is let go where the finger left it (the
// seated actor, the camera man), an actor dropped on the wait chair sits
// there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/drawn_frame.h"
#include "e2e/game_probe_run.h"
#include "e2e/game_screen_run.h"

// A namespace of its own: the test programs compile in unity batches.
namespace floor_touch {

using namespace e2e;

// Each probe prints the heroine's queue, the score events booked so far and
// every thing of the floor ("<what> <x>,<y>", centres in screen points).
const std::string kTouchProbe = LevelProbeStrip("btnTouchProbe", R"(
      local level = game_probe.level()
      local things = {}
      for _, thing in ipairs(game_probe.floor() or {}) do
        table.insert(things, thing.what:gsub(' ', '_') .. '=' .. thing.x .. ',' .. thing.y .. ',' .. thing.w .. ',' .. thing.h)
      end
      print('touch probe queue ' .. (level and level.queue or -1) .. ' events ' .. (level and #level.events or -1) ..
            ' refused ' .. (level and level.refused or -1) .. ' ' .. table.concat(things, ' '))
)");

// The first level with the tutorial skipped: by `kSeated` the first actors
// sit on their chairs, each asking for a script; by `kServed` the heroine
// has fetched both scripts and the set's prop and given the actors their
// scripts, and the first actor wants its hair done.
constexpr int kOk = kSummaryOpens + 600, kSkip = kOk + 700, kSeated = kSkip + 6000, kServed = kSkip + 10900;
// The probe strip, in screen points.
constexpr int kProbeX = 4, kProbeY = 125;
// The floor's own colour (tools/sample_art.txt, "studio_floor").
constexpr unsigned kFloorColour = 0x7A6E60;

// Points in pixels of the 960 x 720 frame.
struct Point {
  int x, y;
};

enum class Gesture {
  // A tap: the heroine queues an action (or Aunt Dodir hands the props to
  // the set). Before each, a tap on a far thing (the bin, or the drink
  // maker for the bin) sends her away, so that the action waits behind
  // that errand and cannot be done before the probe sees it.
  Send,
  // Down on the thing, a drag to kAway, up: the thing is let go there.
  Drag,
  // The first seated actor, once served its script and wanting its hair
  // done, dragged by its middle and let go at the point: it sits on the
  // wait chair.
  DropOn,
};

// Where a dragged thing is let go: bare floor in the studio's middle, far
// from every place a character returns to.
constexpr int kAwayX = 480, kAwayY = 500;
// The middle of the first seated actor, which the drops carry.
constexpr Point kFirstSeatedActor = {360, 625};

struct Row {
  const char* what;  // the probe's name of the thing
  Gesture gesture;
  Point head, middle, foot, beside;
};

// Read off the frame of the seated actors (floor_touch_table.png): the top,
// middle and bottom of each picture a few pixels inside its edge, and a
// point of bare floor a little beside it.
const Row kTable[] = {
    {"script", Gesture::Send, {732, 160}, {732, 182}, {732, 203}, {700, 182}},
    {"foodmaker", Gesture::Send, {56, 570}, {72, 605}, {72, 630}, {120, 650}},
    {"drinkmaker", Gesture::Send, {672, 446}, {672, 480}, {672, 514}, {710, 480}},
    {"onionmaker", Gesture::Send, {300, 313}, {300, 330}, {300, 352}, {345, 330}},
    {"garbage", Gesture::Send, {888, 482}, {888, 505}, {888, 528}, {920, 505}},
    {"dodir", Gesture::Send, {500, 212}, {500, 270}, {500, 320}, {540, 320}},
    {"actor", Gesture::Send, {360, 575}, {360, 625}, {360, 680}, {320, 690}},
    {"hungryman", Gesture::Drag, {720, 305}, {720, 360}, {720, 415}, {770, 400}},
    {"waitchair", Gesture::DropOn, {744, 600}, {744, 630}, {734, 655}, {800, 575}},
};

struct Probe {
  int queue = -1, events = -1, refused = -1;
  std::map<std::string, std::vector<Point>> things;  // in pixels
};

std::vector<Probe> Probes(const RunResult& result) {
  std::vector<Probe> probes;
  for (const std::string& line : result.Lines("touch probe ")) {
    Probe p;
    std::istringstream in(line);
    std::string word;
    in >> word >> word >> word >> p.queue >> word >> p.events >> word >> p.refused;
    for (std::string thing; in >> thing;) {
      const size_t eq = thing.find('='), comma = thing.find(',', eq);
      if (eq == std::string::npos || comma == std::string::npos) continue;
      p.things[thing.substr(0, eq)].push_back(
          {2 * std::atoi(thing.c_str() + eq + 1), 2 * std::atoi(thing.c_str() + comma + 1)});
    }
    probes.push_back(p);
  }
  return probes;
}

unsigned Rgb(const hostkit::Image& image, Point p) {
  const uint8_t* c = &image.Rgba()[(size_t(p.y) * image.Width() + size_t(p.x)) * 4];
  return unsigned(c[0]) << 16 | unsigned(c[1]) << 8 | c[2];
}

// A tap on the probe strip that reports at once.
std::string ProbeTap(int ms) {
  return std::to_string(ms) + " down 1 " + std::to_string(kProbeX) + " " + std::to_string(kProbeY) + "\n" +
         std::to_string(ms + 20) + " up 1 " + std::to_string(kProbeX) + " " + std::to_string(kProbeY) + "\n";
}

std::string Down(int ms, Point p) { return std::to_string(ms) + " down 1 " + std::to_string(p.x / 2) + " " + std::to_string(p.y / 2) + "\n"; }
std::string Move(int ms, Point p) { return std::to_string(ms) + " move 1 " + std::to_string(p.x / 2) + " " + std::to_string(p.y / 2) + "\n"; }
std::string Up(int ms, Point p) { return std::to_string(ms) + " up 1 " + std::to_string(p.x / 2) + " " + std::to_string(p.y / 2) + "\n"; }

// A finger put down at `from`, slid to `to` in a few steps, lifted there
// 200 ms later.
std::string Drag(int ms, Point from, Point to) {
  std::string input = Down(ms, from);
  for (int i = 1; i <= 4; ++i) input += Move(ms + 40 * i, {from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
  return input + Up(ms + 200, to);
}

// Frames of 50 ms: a touch and the probes around it still reach the game
// in their order, and the runs take a fraction of the frames.
constexpr int kFrameMs = 50;

void PrepareFloorRun(GameRun& run) {
  PreloadGameProbe(run);
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = std::to_string(kFrameMs);
  run.AfterMain(kTouchProbe);
}

std::string IntoTheSeatedFloor() {
  return IntoTheFirstLevelAsANewPlayer() + Tap(kOk, kGoalSummaryOkX, kGoalSummaryOkY) + Tap(kSkip, kLevelSkipX, kLevelSkipY);
}

// The scripts (366 90, 396 90 in screen points) and Aunt Dodir's prop
// (250 132) fetched, the scripts given to the seated actors (180 312,
// 222 312).
std::string IntoTheServedFloor() {
  return IntoTheSeatedFloor() + Tap(kSkip + 400, 366, 90) + Tap(kSkip + 700, 396, 90) + Tap(kSkip + 1000, 250, 132) +
         Tap(kSkip + 5400, 180, 312) + Tap(kSkip + 5700, 222, 312);
}

// The nearest thing of that name to the point, in the probe.
Point Nearest(const Probe& probe, const std::string& what, Point p) {
  Point best{-10000, -10000};
  const auto found = probe.things.find(what);
  if (found == probe.things.end()) return best;
  for (const Point& t : found->second) {
    if (std::hypot(t.x - p.x, t.y - p.y) < std::hypot(best.x - p.x, best.y - p.y)) best = t;
  }
  return best;
}

double Distance(Point a, Point b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

TEST(FloorTouchTable, TheTablesPointsLieOnEachThingsPictureAndBesideItOnTheBareFloor) {
  GameRun run;
  PrepareFloorRun(run);
  run.DrawFrames();
  run.Input(IntoTheSeatedFloor() + std::to_string(kSeated) + " screenshot floor_touch\n");
  const RunResult result = run.StartGame(kSeated / kFrameMs + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::filesystem::path shot = std::filesystem::path(run.Screenshot()).parent_path() / "floor_touch.png";
  const std::shared_ptr<hostkit::Image> frame = DrawnFrame(shot.string());
  ASSERT_TRUE(frame);
  KeepFrame(shot.string(), std::filesystem::current_path() / "game_screen_shots", "floor_touch_table");
  for (const Row& row : kTable) {
    for (const Point& p : {row.head, row.middle, row.foot}) {
      EXPECT_NE(Rgb(*frame, p), kFloorColour) << row.what << ": nothing is drawn at " << p.x << "," << p.y;
    }
    EXPECT_EQ(Rgb(*frame, row.beside), kFloorColour)
        << row.what << ": " << row.beside.x << "," << row.beside.y << " is not bare floor";
  }
}

// The input of one attempt at `p` starting at `t`, between two probes;
// returns when the next attempt may start, and sets `probed` to when the
// second probe has printed.
int Attempt(const Row& row, Point p, int t, std::string* input, int* probed) {
  switch (row.gesture) {
    case Gesture::Send: {
      const Point errand = std::string(row.what) == "garbage" ? Point{672, 480} : Point{888, 505};
      // The probes close around the touch: little time for her to finish
      // anything in between.
      *input += Down(t - 200, errand) + Up(t - 160, errand) + ProbeTap(t + 40);
      *input += Down(t + 100, p) + Up(t + 120, p) + ProbeTap(t + 140);
      *probed = t + 160;
      return t + 600;
    }
    case Gesture::Drag:
      // The probe follows the release at once: let go, the thing glides
      // back to its place.
      *input += Tap(t, kProbeX, kProbeY) + Drag(t + 100, p, {kAwayX, kAwayY}) + Tap(t + 320, kProbeX, kProbeY);
      *probed = t + 370;
      return t + 3000;
    case Gesture::DropOn:
      // Let go beside the chair, the actor glides back to her own.
      *input += Tap(t, kProbeX, kProbeY) + Drag(t + 100, kFirstSeatedActor, p) + Tap(t + 320, kProbeX, kProbeY);
      *probed = t + 370;
      return t + 3000;
  }
  return t;
}

// Whether the attempt at `p` took the thing, from the probes around it.
bool Taken(const Row& row, Point p, const Probe& before, const Probe& after) {
  switch (row.gesture) {
    case Gesture::Send:
      // A second tap on a script the heroine already goes for is taken too:
      // its sign shows it was not queued.
      return after.queue > before.queue || after.events > before.events || after.refused > before.refused;
    case Gesture::Drag: {
      // The thing whose picture was touched has left its place (let go
      // away from it, it is still on its way back).
      const Point home = Nearest(before, row.what, p);
      return Distance(home, p) < 130 && Distance(Nearest(after, row.what, home), home) > 30;
    }
    case Gesture::DropOn: {
      const Point chair = Nearest(after, row.what, p);
      return Distance(Nearest(after, "actor", chair), chair) < 40;
    }
  }
  return false;
}

class FloorTouch : public ::testing::TestWithParam<Row> {};

TEST_P(FloorTouch, ATouchAtItsHeadMiddleAndFootTakesItAndOneBesideItDoesNot) {
  const Row& row = GetParam();
  const Point points[] = {row.beside, row.head, row.middle, row.foot};
  const char* names[] = {"beside", "head", "middle", "foot"};
  // One run for the four attempts, beside first; a drop that takes leaves
  // the actor seated, so each drop on the chair has a run of its own, the
  // first after the one beside it.
  const bool apart = row.gesture == Gesture::DropOn;
  const std::vector<std::vector<int>> runs = apart ? std::vector<std::vector<int>>{{0, 1}, {2}, {3}}
                                                   : std::vector<std::vector<int>>{{0, 1, 2, 3}};
  std::vector<Probe> probes;
  std::string seen;
  for (const std::vector<int>& attempts : runs) {
    GameRun game;
    PrepareFloorRun(game);
    std::string input = apart ? IntoTheServedFloor() : IntoTheSeatedFloor();
    int t = (apart ? kServed : kSeated) + 300, probed = t;
    for (int i : attempts) t = Attempt(row, points[i], t, &input, &probed);
    game.Input(input);
    // The run ends soon after its last probe: a drag's wait for the thing
    // to glide home matters only to an attempt after it.
    const RunResult result = game.StartGame(probed / kFrameMs + 20);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
    for (const std::string& line : result.Lines("touch probe ")) seen += line + "\n";
    const std::vector<Probe> own = Probes(result);
    ASSERT_EQ(own.size(), 2 * attempts.size()) << result.output;
    probes.insert(probes.end(), own.begin(), own.end());
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Taken(row, points[i], probes[size_t(2 * i)], probes[size_t(2 * i + 1)]), i > 0)
        << row.what << " touched at its " << names[i] << " (" << points[i].x << "," << points[i].y << ")\n"
        << seen;
  }
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) { return info.param.what; }

INSTANTIATE_TEST_SUITE_P(FirstLevel, FloorTouch, ::testing::ValuesIn(kTable), RowName);

}  // namespace floor_touch
