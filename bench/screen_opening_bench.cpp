// The first frame of each screen as a player meets it: once, in a process
// just started, on the way a player takes to it from the launch, in the
// built game itself (src/spindrell on its bundle, drawn, headless on the
// virtual clock, LP_NUM_THREADS=0). Each way is a fresh process:
//  - the launch: the main menu after start-up;
//  - the switch-player badge: the player dialog;
//  - Play with a player who has cleared levels: the level map;
//  - Trophies, then its bonus shop button: the trophies and the bonus store;
//  - Play with a new player: the clapper still and the loading screen, the
//    comic (skipped) and the level's first frame;
//  - the first session a new player meets (the playthrough's first session,
//    tests/e2e/playthrough, with the first casting answered after the
//    comic: game_process.h, FirstSessionFile), its screens as a player
//    meets them: the e-mail sign-up a new player is offered, the casting
//    over the comic's last page, the score card of the first level played
//    by taps, the level map after that card, the score card of the second
//    level lost, and the clapper still (with the store) after Retry on that
//    card (about 19,000 frames);
//  - the whole game ("game", about 40,000 frames: the longest way by far;
//    name the others on the command line to leave it out): a new player
//    plays every level of the story, each won at once by the first tap on
//    its floor (the bundle copy sets the engine's "levelcheat"), played live
//    (game_process.h, PlayLive): each screen's buttons are pressed once it
//    has opened, and again in turn until the next screen opens, up to the
//    main menu after the game's end. Every opening as met is measured
//    against its screen's steady frames, the returns to the level map after
//    a level one by one; and each level's goal summary, a dialog over the
//    paused floor, against the floor's own steady frames once it is closed.
// A preloaded library (swap_clock_preload.cpp) prints the presenting
// thread's CPU time of every frame, swap included; a copy of the bundle
// whose start-up script prints a line when each dialog is made tells which
// frame opened which screen. A screen's opening frame is the frame its
// dialog was made in (its script run, its pictures loaded, its first
// drawing; the dialog's first, second... making on the way, as the screen
// says); its steady frame is the median of its frames from the 20th on
// while it stays up. Each opening is also given against the steady frame of
// what the player saw just before it (the 30 frames before it), and its
// first three frames together against three of those. Figures are medians
// of three runs of each way (--runs to change it).
//
// Given another build tree, its game runs interleaved with this one's (the
// same ways, the same bundle copy made from each tree's own bundle) and
// both are printed, with this / other. The load average is printed before
// and after: the runs share the machine. Build the whole tree first:
//   <build>/bench/screen_opening_bench [--other <build tree>] [--runs N] [way ...]
// Ways: start-up, player, map, trophies, level, session, game.
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game_process.h"

namespace {

const int kSettled = 20;

using zvbench::Median;

// Screen points of the buttons the ways tap (half the screens' pixels).
std::string Tap(int ms, int x, int y) {
  const std::string at = " 1 " + std::to_string(x) + " " + std::to_string(y) + "\n";
  return std::to_string(ms) + " down" + at + std::to_string(ms + 50) + " up" + at;
}

// A screen met on a way: its row's label, its dialog's name, up to which
// frame after its opening it stays up (0: until the next screen of the way
// is made), and which making of that dialog on the way opens it (the first
// unless said).
struct Screen {
  const char* label;
  const char* dialog;
  int lastFrame;
  int making = 1;
};

struct Way {
  const char* name;
  // Lua run before the game starts (the player's profile).
  const char* lua;
  std::string input;
  int frames;
  std::vector<Screen> screens;
};

const char kPlayerWithLevels[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 3)\n"
    "  for level = 0, 2 do gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_' .. level, 800 - 100 * level) end\n"
    "end\n";
// A new player whose roles are cast as the casting screen casts them by
// default, so that no way stops on the casting screen a new studio brings.
const char kNewPlayer[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  local cast = {0, 4, 5, 2, 3, 6, 1, 7, 8}\n"
    "  for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, cast[role + 1]) end\n"
    "end\n";

// The ways; the first session's input is written into `work`. None when
// that input cannot be made.
std::vector<Way> Ways(const std::string& work) {
  int sessionFrames = 0;
  const std::string sessionFile = zvbench::FirstSessionFile(work, &sessionFrames);
  if (sessionFile.empty()) {
    std::printf("session: the playthrough's first session has no Skip on the comic to cast after\n");
    return {};
  }
  std::ifstream file(sessionFile);
  std::stringstream session;
  session << file.rdbuf();
  return {
      {"start-up", "", "", 130, {{"main menu after start-up", "mainmenu", 120}}},
      {"player", "", Tap(1700, 260, 30), 220, {{"player dialog", "userchange", 100}}},
      {"map", kPlayerWithLevels, Tap(1700, 240, 232), 300, {{"level map", "metamap", 140}}},
      {"trophies",
       "",
       Tap(1700, 240, 325) + Tap(4000, 80, 332),
       420,
       {{"trophies", "trophies", 0}, {"bonus store", "bonusstore", 140}}},
      {"level",
       kNewPlayer,
       Tap(1700, 240, 232) + Tap(4500, 240, 332),
       450,
       {{"clapper still and loading screen", "still", 0}, {"level's first frame", "game", 60}}},
      {"session",
       "",
       session.str(),
       sessionFrames,
       {{"e-mail sign-up", "emailsignup", 3},
        {"casting after the first comic", "CastingScreen", 200},
        {"score card after a level", "scorecard", 100},
        {"level map after a score card", "metamap", 140},
        {"score card after a lost level", "scorecard", 100, 2},
        {"clapper still and store after Retry", "still", 300, 2}}},
  };
}

// A fresh copy of a build tree's bundle in `work`.
std::string BundleCopy(const std::string& build, const std::string& work) {
  const std::string copy = work + "/bundle";
  std::filesystem::remove_all(copy);
  std::filesystem::create_directories(work);
  std::filesystem::copy(build + "/bundle", copy, std::filesystem::copy_options::recursive);
  return copy;
}

// The copy's start-up runs `lua` before the game's own start-up script.
void RunBeforeMain(const std::string& copy, const std::string& lua) {
  const std::string scripts = copy + "/assets/scripts/";
  std::filesystem::rename(scripts + "main.lua", scripts + "game_main.lua");
  std::ofstream(scripts + "main.lua") << "local start = ReadFile('scripts/game_main.lua')\n" << lua << "return start\n";
}

// A copy of a build tree's bundle whose start-up runs `lua` and prints
// "opened <name>" whenever a dialog (or any named window) is made.
std::string MarkedBundle(const std::string& build, const std::string& work, const std::string& lua) {
  const std::string copy = BundleCopy(build, work);
  RunBeforeMain(copy, lua +
                          "local makeDialog = MakeDialog\n"
                          "function MakeDialog(t)\n"
                          "  if t.name then print('opened ' .. t.name) end\n"
                          "  return makeDialog(t)\n"
                          "end\n");
  return copy;
}

// The frames of a run and the frames each dialog of the way was made in,
// in order.
struct Timeline {
  std::vector<double> frames;
  std::map<std::string, std::vector<size_t>> opened;
};

// The frame a screen's dialog was made in on the way; false when it was not
// made that often.
bool OpeningFrame(const Timeline& timeline, const Screen& screen, size_t* frame) {
  const auto made = timeline.opened.find(screen.dialog);
  if (made == timeline.opened.end() || made->second.size() < size_t(screen.making)) return false;
  *frame = made->second[size_t(screen.making) - 1];
  return *frame < timeline.frames.size();
}

Timeline ReadTimeline(const std::string& output, const Way& way) {
  Timeline timeline;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    unsigned n = 0;
    double ms = 0;
    if (std::sscanf(line.c_str(), "frame %u %lf", &n, &ms) == 2) {
      timeline.frames.push_back(ms);
      continue;
    }
    for (const Screen& screen : way.screens) {
      if (line == std::string("opened ") + screen.dialog) {
        std::vector<size_t>& made = timeline.opened[screen.dialog];
        // One making per frame: a dialog made twice in a frame opened once.
        if (made.empty() || made.back() != timeline.frames.size()) made.push_back(timeline.frames.size());
        break;
      }
    }
  }
  return timeline;
}

// A screen's opening frame, its first three frames together, its own
// steady frame, and the steady frame of what the player saw just before
// (the median of the frames up to the opening, 30 at most).
struct Figures {
  std::vector<double> opening, firstThree, steady, before;
};

// One build tree's game and its figures per screen.
struct Build {
  std::string dir;
  std::map<std::string, std::string> bundles;
  std::map<std::string, Figures> figures;

  void Prepare(const std::string& buildDir, const std::string& work, const std::vector<Way>& ways) {
    dir = buildDir;
    for (const Way& way : ways) bundles[way.name] = MarkedBundle(dir, work + "/" + way.name, way.lua);
  }

  bool Run(const Way& way, const std::string& work) {
    zvbench::Program program;
    program.exe = dir + "/src/spindrell";
    program.bundle = bundles[way.name];
    program.frames = way.frames;
    if (!way.input.empty()) {
      program.input = work + "/input.txt";
      std::ofstream(program.input) << way.input;
    }
    const zvbench::Usage run = zvbench::RunProgram(program);
    if (!zvbench::Sound(run, way.name)) return false;
    // A screen that did not find a window it looks for says so and opens
    // short: not the screen a player meets.
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      if (zvbench::IsWarningLine(line)) {
        std::printf("%s: not measured: a warning line: %s\n", way.name, line.c_str());
        return false;
      }
    }
    const Timeline timeline = ReadTimeline(run.output, way);
    // The splash is presented too, before the application's frames.
    if (timeline.frames.size() < size_t(way.frames)) {
      std::printf("%s: not measured: %zu frames timed of %d (is the swap clock preloaded?)\n", way.name,
                  timeline.frames.size(), way.frames);
      return false;
    }
    for (size_t i = 0; i < way.screens.size(); ++i) {
      const Screen& screen = way.screens[i];
      size_t first = 0;
      if (!OpeningFrame(timeline, screen, &first)) {
        std::printf("%s: not measured: \"%s\" was not made %d time(s)\n", screen.label, screen.dialog, screen.making);
        return false;
      }
      size_t end = first + size_t(screen.lastFrame);
      if (screen.lastFrame == 0) {
        size_t next = timeline.frames.size();
        if (i + 1 < way.screens.size() && !OpeningFrame(timeline, way.screens[i + 1], &next)) {
          next = timeline.frames.size();
        }
        end = next;
      }
      end = std::min(end, timeline.frames.size());
      // A screen up for fewer frames than it takes to settle: its frames
      // after the opening one.
      const size_t settled = end > first + kSettled + 5 ? first + kSettled : first + 1;
      if (settled >= end) {
        std::printf("%s: not measured: up for %zu frames\n", screen.label, end - first);
        return false;
      }
      if (first < 1 || first + 3 > end) {
        std::printf("%s: not measured: no frame before it or fewer than three frames up\n", screen.label);
        return false;
      }
      Figures& f = figures[screen.label];
      f.opening.push_back(timeline.frames[first]);
      f.firstThree.push_back(timeline.frames[first] + timeline.frames[first + 1] + timeline.frames[first + 2]);
      f.before.push_back(Median(std::vector<double>(
          timeline.frames.begin() + long(first > 30 ? first - 30 : 0), timeline.frames.begin() + long(first))));
      f.steady.push_back(Median(std::vector<double>(timeline.frames.begin() + long(settled),
                                                    timeline.frames.begin() + long(end))));
    }
    return true;
  }

  void Report(const std::vector<Way>& ways) const {
    std::printf("%s: opening frame against the same screen's steady frame (own) and the steady frame of what the "
                "player saw just before it (before), and its first three frames together against three of those; ms "
                "of the presenting thread's CPU, medians\n",
                dir.c_str());
    std::printf("  %-34s %-22s %7s %6s %7s %6s %8s\n", "screen", "opening (min-max)", "own", "ratio", "before",
                "ratio", "3 frames");
    for (const Way& way : ways) {
      for (const Screen& screen : way.screens) {
        const auto f = figures.find(screen.label);
        if (f == figures.end()) continue;
        const std::vector<double>& o = f->second.opening;
        char opening[64];
        std::snprintf(opening, sizeof opening, "%.0f (%.0f-%.0f)", Median(o), *std::min_element(o.begin(), o.end()),
                      *std::max_element(o.begin(), o.end()));
        const Figures& g = f->second;
        std::printf("  %-34s %-22s %7.1f %5.1fx %7.1f %5.1fx %7.2fx\n", screen.label, opening, Median(g.steady),
                    Median(o) / Median(g.steady), Median(g.before), Median(o) / Median(g.before),
                    Median(g.firstThree) / (3 * Median(g.before)));
      }
    }
  }
};

// ---- The whole game, played live

// A copy of a build tree's bundle for the whole game: every level is won by
// the first tap on its floor (the engine's "levelcheat" setting), a new
// player is made, and each dialog made and closed by a script prints a line
// with the clock.
std::string GameBundle(const std::string& build, const std::string& work) {
  const std::string copy = BundleCopy(build, work);
  const std::string settings = copy + "/assets/settings.xml";
  std::stringstream text;
  text << std::ifstream(settings).rdbuf();
  std::string xml = text.str();
  const size_t end = xml.rfind("</settings>");
  if (end == std::string::npos) return std::string();
  xml.insert(end, "\t<levelcheat>1</levelcheat>\n");
  std::ofstream(settings) << xml;
  RunBeforeMain(copy, std::string(kNewPlayer) +
                          "local makeDialog = MakeDialog\n"
                          "function MakeDialog(t)\n"
                          "  if t.name then print('opened ' .. t.name .. ' @' .. GetTimer()) end\n"
                          "  return makeDialog(t)\n"
                          "end\n"
                          "local popModal = DoPopModal\n"
                          "function DoPopModal(name)\n"
                          "  print('closed ' .. tostring(name) .. ' @' .. GetTimer())\n"
                          "  return popModal(name)\n"
                          "end\n");
  return copy;
}

// Presses, in screen points: a tap, or a drag in ten steps.
struct Press {
  int after;  // ms after the sequence starts
  int x0, y0, x1, y1;
  bool drag;
};
using Presses = std::vector<Press>;
Presses TapAt(int x, int y) { return {{0, x, y, x, y, false}}; }

// What a player presses on each screen of the story, tried in turn until
// the next screen opens: its delay after the screen opened, and its
// sequences. A screen with no sequence (the level) only clears what was
// pending. The level's floor takes its tap once the goal summary is closed.
struct ScreenPlay {
  int delay;
  std::vector<Presses> tries;
};
const int kSummaryUp = 2000, kFloorAfterSummary = 2000;
const std::map<std::string, ScreenPlay>& StoryPlay() {
  static const std::map<std::string, ScreenPlay> play = {
      {"mainmenu", {1500, {TapAt(240, 232)}}},
      {"comic", {1000, {TapAt(240, 332)}}},
      {"game", {0, {}}},
      // OK, then the floor: the level ends.
      {"goal_summary", {kSummaryUp, {{{0, 240, 303, 240, 303, false}, {kFloorAfterSummary, 240, 200, 240, 200, false}}}}},
      // The judges' Go on, the card's Continue, the banner's Continue.
      {"scorecard", {2500, {TapAt(240, 237), TapAt(410, 332), TapAt(240, 335)}}},
      // A trophy's Continue, Play.
      {"metamap", {2500, {TapAt(175, 254), TapAt(400, 282)}}},
      {"store", {2500, {TapAt(438, 339)}}},
      {"casting", {2500, {TapAt(440, 159)}}},
      // Continue, then the map under it: Play, a trophy's Continue.
      {"newstudio", {3000, {TapAt(410, 335), TapAt(400, 282), TapAt(175, 254)}}},
      // The lovers onto the two slots, a gift: the lovers stand first in
      // the row of the studio's roles, four in the first studio, nine from
      // the second on.
      {"ClimaxScene",
       {1500,
        {{{0, 168, 161, 190, 95, true}, {600, 216, 161, 305, 95, true}, {1400, 288, 171, 288, 171, false}},
         {{0, 48, 161, 190, 95, true}, {600, 96, 161, 305, 95, true}, {1400, 288, 171, 288, 171, false}}}}},
  };
  return play;
}

// The whole game played live: frames timed, dialogs opened and closed.
class StoryPlayer : public zvbench::LivePlayer {
 public:
  // The clock's moments: a step ahead at most, so that each screen's
  // presses come after it opened; a screen's presses again after a while.
  static const int kStep = 200, kRetry = 2000, kLimitMs = 2400000;

  Timeline timeline;
  std::vector<std::pair<std::string, size_t>> closed;
  bool finished = false;

  void Heard(const std::string& line) override {
    unsigned n = 0;
    double ms = 0;
    if (std::sscanf(line.c_str(), "frame %u %lf", &n, &ms) == 2) {
      timeline.frames.push_back(ms);
      mGameMs += 16;
      frameMs.push_back(mGameMs);
      return;
    }
    char name[128];
    int at = 0;
    if (std::sscanf(line.c_str(), "closed %127s @%d", name, &at) == 2) {
      closed.emplace_back(name, timeline.frames.size());
      return;
    }
    if (std::sscanf(line.c_str(), "opened %127s @%d", name, &at) != 2) return;
    if (std::getenv("ZV_STORY_TRACE")) std::fprintf(stderr, "opened %s at %d ms\n", name, at);
    // A dialog's windows are made after it, in the same frame.
    if (shown.empty() || shown.back().second != timeline.frames.size()) shown.emplace_back(name, timeline.frames.size());
    mGameMs = at;
    const auto play = StoryPlay().find(name);
    if (play == StoryPlay().end()) return;
    std::vector<size_t>& made = timeline.opened[name];
    if (made.empty() || made.back() != timeline.frames.size()) made.push_back(timeline.frames.size());
    order.emplace_back(name, timeline.frames.size());
    // The game's end: the main menu again.
    if (std::string(name) == "mainmenu" && made.size() == 2) {
      finished = true;
      return;
    }
    // What was pending for the screen before goes, but a finger down is
    // lifted.
    std::multimap<int, std::string> kept;
    if (mFingerDown) {
      for (const auto& event : mPending) {
        if (event.second.find(" up ") != std::string::npos) {
          kept.insert(event);
          break;
        }
      }
    }
    mPending.swap(kept);
    mCurrent = &play->second;
    mTry = 0;
    mTriedAt = at + play->second.delay;
    if (!mCurrent->tries.empty()) Schedule(mTriedAt, mCurrent->tries[0]);
  }

  bool Waiting(double silent) override {
    if (finished) return false;
    if (Now() >= kLimitMs) {
      std::printf("game: not measured: the story did not end within %d s of game time\n", kLimitMs / 1000);
      timeline.frames.clear();
      return false;
    }
    // The game has not reached the last moment given yet.
    if (mGameMs < Now() && silent < 2.0) return true;
    const int next = Now() + kStep;
    if (mCurrent && !mCurrent->tries.empty() && mPending.empty() && next - mTriedAt >= kRetry) {
      mTriedAt = next;
      Schedule(next, mCurrent->tries[++mTry % mCurrent->tries.size()]);
    }
    while (!mPending.empty() && mPending.begin()->first <= next) {
      const std::string& event = mPending.begin()->second;
      if (event.find(" down ") != std::string::npos) {
        mFingerDown = true;
        presses.push_back(mPending.begin()->first);
      }
      if (event.find(" up ") != std::string::npos) mFingerDown = false;
      Send(event);
      mPending.erase(mPending.begin());
    }
    StepTo(next);
    return true;
  }

  // The dialogs of the story in the order they opened, with their frames.
  std::vector<std::pair<std::string, size_t>> order;
  // Every dialog made, the ones no press is for too (the clapper still, the
  // loading screen), with its frame.
  std::vector<std::pair<std::string, size_t>> shown;
  // The game's clock at each frame (as far as the lines tell), and the
  // moments of the presses sent.
  std::vector<int> frameMs;
  std::vector<int> presses;

 private:
  void Schedule(int at, const Presses& presses) {
    for (const Press& p : presses) {
      const int t = at + p.after;
      auto event = [](int ms, const char* what, int x, int y) {
        return std::to_string(ms) + " " + what + " 1 " + std::to_string(x) + " " + std::to_string(y) + "\n";
      };
      mPending.emplace(t, event(t, "down", p.x0, p.y0));
      if (p.drag) {
        for (int i = 1; i <= 10; ++i) {
          mPending.emplace(t + 40 * i, event(t + 40 * i, "move", p.x0 + (p.x1 - p.x0) * i / 10,
                                             p.y0 + (p.y1 - p.y0) * i / 10));
        }
        mPending.emplace(t + 440, event(t + 440, "up", p.x1, p.y1));
      } else {
        mPending.emplace(t + 50, event(t + 50, "up", p.x1, p.y1));
      }
    }
  }

  const ScreenPlay* mCurrent = nullptr;
  size_t mTry = 0;
  int mTriedAt = 0;
  int mGameMs = 0;
  bool mFingerDown = false;
  std::multimap<int, std::string> mPending;
};

// The median of the frames from `from` up to `to`, a screen's steady frame:
// none when fewer than a few.
bool SteadyFrame(const std::vector<double>& frames, size_t from, size_t to, double* median) {
  to = std::min(to, frames.size());
  if (from + 5 > to) return false;
  *median = Median(std::vector<double>(frames.begin() + long(from), frames.begin() + long(to)));
  return true;
}

// The figures of one whole game. Each opening as met: its frame, its first
// three frames together, its screen's own steady frame (from its 20th frame
// until the next screen) and the steady frame of what the player saw just
// before it (the screen before, its frames up to the opening; for a dialog
// over the level's floor, the store and the goal summary, the floor's own
// frames). The map's returns after a level in order, and each goal
// summary's steady frame and first frames against the floor's once closed.
struct StoryFigures {
  struct Opening {
    std::string screen;
    double opening, firstThree, steady, before;
  };
  std::vector<Opening> openings;
  std::vector<Opening> mapReturns;
  std::vector<double> summary, summaryFirst, floor;
  size_t frames = 0;
  // Every frame over 33 ms: where it fell (the screen last opened and its
  // frame counted from its opening, 0 the opening frame) and whether it
  // answered a tap (it came within kTapAnswerMs of a press).
  struct Slow {
    size_t frame;
    double ms;
    std::string screen;
    size_t ofScreen;
    bool tapAnswer;
  };
  std::vector<Slow> slow;
  // The level built behind the store's Done: its first frame against the
  // level's own steady frame as played (FloorAsPlayed).
  std::vector<double> levelAfterStore;
};

// What the player sees, judged at low load, from the main menu's first
// frame to the main menu after the game's end: no frame over 50 ms anywhere,
// and none over 33 ms while something on the screen moves. A tap's answer
// on a still screen may take one frame under 50 ms (the level built behind
// the store's Done: at most 3 of its own steady frames); every other frame
// over 33 ms is taken as one where something moves (a curtain, a count-up,
// a fade, the floor), as the benchmark cannot tell a still screen.
const double kMovingFrameMs = 33.3, kAnyFrameMs = 50, kLevelAfterStore = 3;
const int kTapAnswerMs = 400;

const size_t kBeforeFrames = 30;

// The level screen's steady frame after order[i]: the floor a dialog over
// the level (the store) stands for.
bool NextFloor(const StoryPlayer& player, size_t i, double* steady) {
  const auto& order = player.order;
  for (size_t j = i + 1; j < order.size(); ++j) {
    if (order[j].first != "game") continue;
    const size_t next = j + 1 < order.size() ? order[j + 1].second : player.timeline.frames.size();
    return SteadyFrame(player.timeline.frames, order[j].second + kSettled, next, steady);
  }
  return false;
}

// The level's steady frame as it is played, from order[i] (its screen): once
// its goal summary has closed. Before the summary the floor stands still
// and is shown from a kept picture, which is no measure of the level.
bool FloorAsPlayed(const StoryPlayer& player, size_t i, double* steady) {
  const auto& order = player.order;
  const std::vector<double>& frames = player.timeline.frames;
  size_t from = order[i].second, next = i + 1 < order.size() ? order[i + 1].second : frames.size();
  if (i + 1 < order.size() && order[i + 1].first == "goal_summary") {
    const size_t summary = order[i + 1].second;
    next = i + 2 < order.size() ? order[i + 2].second : frames.size();
    from = next;
    for (const auto& c : player.closed) {
      if (c.first == "goal_summary" && c.second > summary && c.second <= next) {
        from = c.second;
        break;
      }
    }
  }
  return SteadyFrame(frames, from + kSettled, next, steady);
}

StoryFigures ReadStory(const StoryPlayer& player) {
  StoryFigures f;
  const std::vector<double>& frames = player.timeline.frames;
  f.frames = frames.size();
  const auto& order = player.order;
  // From the main menu's first frame on: the frames before it are the
  // start-up behind the launch picture and the still init screen.
  const auto& shown = player.shown;
  size_t screen = 0;
  for (size_t i = order.empty() ? frames.size() : order[0].second; i < frames.size(); ++i) {
    while (screen < shown.size() && shown[screen].second <= i) ++screen;
    if (frames[i] <= kMovingFrameMs || screen == 0) continue;
    StoryFigures::Slow slow{i, frames[i], shown[screen - 1].first, i - shown[screen - 1].second, false};
    if (i < player.frameMs.size()) {
      for (int press : player.presses) slow.tapAnswer |= player.frameMs[i] >= press && player.frameMs[i] - press <= kTapAnswerMs;
    }
    f.slow.push_back(slow);
  }
  for (size_t i = 1; i < order.size(); ++i) {
    if (order[i].first != "game" || order[i - 1].first != "store") continue;
    double steady = 0;
    if (FloorAsPlayed(player, i, &steady)) f.levelAfterStore.push_back(frames[order[i].second] / steady);
  }
  for (size_t i = 0; i < order.size(); ++i) {
    const size_t first = order[i].second;
    const size_t next = i + 1 < order.size() ? order[i + 1].second : frames.size();
    if (first + 3 > frames.size()) break;
    const double firstThree = frames[first] + frames[first + 1] + frames[first + 2];
    // What the player saw just before: the frames of the screen before,
    // settled, up to this opening.
    double before = 0;
    const size_t prev = i > 0 ? order[i - 1].second : 0;
    const size_t from = std::max(prev + kSettled, first > kBeforeFrames ? first - kBeforeFrames : 0);
    if (!SteadyFrame(frames, from, first, &before)) {
      SteadyFrame(frames, std::max(prev + 1, first > 10 ? first - 10 : 0), first, &before);
    }
    double steady = 0;
    if (order[i].first == "goal_summary") {
      // The summary until it closed, then the floor until the level ended.
      size_t shut = next;
      for (const auto& c : player.closed) {
        if (c.first == "goal_summary" && c.second > first && c.second <= next) {
          shut = c.second;
          break;
        }
      }
      double summary = 0, floor = 0, early = 0;
      if (SteadyFrame(frames, first + kSettled, shut, &summary) && SteadyFrame(frames, shut + kSettled, next, &floor) &&
          SteadyFrame(frames, first + 1, std::min(shut, first + 51), &early)) {
        f.summary.push_back(summary);
        f.summaryFirst.push_back(early);
        f.floor.push_back(floor);
        f.openings.push_back({order[i].first, frames[first], firstThree, summary, floor});
      }
      continue;
    }
    if (!SteadyFrame(frames, first + kSettled, next, &steady)) continue;
    if (order[i].first == "store" && !NextFloor(player, i, &before)) continue;
    if (before <= 0) continue;
    f.openings.push_back({order[i].first, frames[first], firstThree, steady, before});
    if (order[i].first == "metamap" && i > 0 && order[i - 1].first == "scorecard") {
      f.mapReturns.push_back(f.openings.back());
    }
  }
  return f;
}

// One whole game on a build tree's game and its figures; false, with the
// reason said, when it cannot be measured.
bool PlayStory(const std::string& build, const std::string& bundle, StoryFigures* figures) {
  zvbench::Program program;
  program.exe = build + "/src/spindrell";
  program.bundle = bundle;
  StoryPlayer player;
  const zvbench::Usage run = zvbench::PlayLive(program, player);
  if (!run.ok || run.output.find("ERROR") != std::string::npos) {
    // The whole game's output is long: its last lines.
    const size_t tail = run.output.size() > 4000 ? run.output.size() - 4000 : 0;
    std::printf("game: not measured: %s\n...%s", run.ok ? "an ERROR line was written" : "the run failed",
                run.output.substr(tail).c_str());
    return false;
  }
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (zvbench::IsWarningLine(line)) {
      std::printf("game: not measured: a warning line: %s\n", line.c_str());
      return false;
    }
  }
  if (!player.finished) {
    std::printf("game: not measured: the story did not end at the main menu\n");
    return false;
  }
  *figures = ReadStory(player);
  return true;
}

// What the player saw in one run against the goals (kMovingFrameMs): the
// frames over 50 ms, over 33 ms but for a tap's answer, and the taps
// answered in a frame over 33 ms, each listed with where it fell; the level
// built behind the store's Done against its own steady frame.
void ReportFramesSeen(const StoryFigures& f, const std::string& dir, size_t run) {
  size_t over50 = 0, moving = 0, answers = 0;
  for (const auto& s : f.slow) {
    over50 += s.ms > kAnyFrameMs;
    moving += s.ms <= kAnyFrameMs && !s.tapAnswer;
    answers += s.ms <= kAnyFrameMs && s.tapAnswer;
  }
  const std::string which = dir + ", game, run " + std::to_string(run) + ": ";
  std::printf("  what the player saw, %zu frames: frames over %.0f ms: %s; over %.1f ms but a tap's answer: %s; taps "
              "answered in one frame over %.1f ms: %zu\n",
              f.frames, kAnyFrameMs,
              zvbench::AgainstGoal(which + "frames over 50 ms", double(over50), 0, "%.0f").c_str(), kMovingFrameMs,
              zvbench::AgainstGoal(which + "frames over 33 ms but a tap's answer", double(moving), 0, "%.0f").c_str(),
              kMovingFrameMs, answers);
  for (const auto& s : f.slow) {
    std::printf("    frame %zu: %.1f ms, %s frame %zu%s\n", s.frame, s.ms, s.screen.c_str(), s.ofScreen,
                s.tapAnswer ? ", a tap's answer" : "");
  }
  if (!f.levelAfterStore.empty()) {
    std::printf("  the level built behind the store's Done (%zu), its first frame / its own steady frame: median %.2f, "
                "worst %s\n",
                f.levelAfterStore.size(), Median(f.levelAfterStore),
                zvbench::AgainstGoal(which + "the level built behind the store's Done, worst / its steady frame",
                                     *std::max_element(f.levelAfterStore.begin(), f.levelAfterStore.end()),
                                     kLevelAfterStore)
                    .c_str());
  }
}

// Each run's openings as met over the whole game, by screen: how many, the
// median ratio to the screen's own steady frame, the median and worst to
// the steady frame of what the player saw just before, how many over 3x
// that, how many whose first three frames together were over three of
// those frames, how many over 33 and 50 ms; the map's returns after a level
// one by one; the goal summaries against the floor.
void ReportStories(const std::string& dir, const std::vector<StoryFigures>& runs) {
  std::printf("%s: the whole game, %zu run(s), ms of the presenting thread's CPU\n", dir.c_str(), runs.size());
  for (size_t r = 0; r < runs.size(); ++r) {
    const StoryFigures& f = runs[r];
    std::printf(" run %zu (%zu frames): openings against their own steady frame (own) and the steady frame of what "
                "the player saw just before (before; the floor for the store and the goal summary)\n",
                r + 1, f.frames);
    std::printf("  %-14s %4s %9s %6s %7s %7s %6s %8s %6s %6s\n", "screen", "met", "opening", "own", "before",
                "worst", ">3x", "3 frames", ">33ms", ">50ms");
    std::map<std::string, std::vector<StoryFigures::Opening>> byScreen;
    for (const auto& o : f.openings) byScreen[o.screen].push_back(o);
    for (const auto& screen : byScreen) {
      std::vector<double> opening, own, before;
      size_t over = 0, threeOver = 0, over33 = 0, over50 = 0;
      for (const auto& o : screen.second) {
        opening.push_back(o.opening);
        own.push_back(o.opening / o.steady);
        before.push_back(o.opening / o.before);
        over += o.opening > 3 * o.before;
        threeOver += o.firstThree > 3 * o.before;
        over33 += o.opening > 33;
        over50 += o.opening > 50;
      }
      std::printf("  %-14s %4zu %7.1fms %5.1fx %6.2fx %6.2fx %6zu %8zu %6zu %6zu\n", screen.first.c_str(),
                  screen.second.size(), Median(opening), Median(own), Median(before),
                  *std::max_element(before.begin(), before.end()), over, threeOver, over33, over50);
    }
    std::printf("  the map after a level, opening / own steady / the score card's ms (ratio to own), in order:\n   ");
    size_t over = 0, overBefore = 0;
    double worst = 0, worstBefore = 0;
    for (size_t i = 0; i < f.mapReturns.size(); ++i) {
      const auto& m = f.mapReturns[i];
      const double ratio = m.opening / m.steady;
      over += ratio > 3;
      overBefore += m.opening > 3 * m.before;
      worst = std::max(worst, ratio);
      worstBefore = std::max(worstBefore, m.opening / m.before);
      std::printf(" %.0f/%.1f/%.1f (%.1fx)%s", m.opening, m.steady, m.before, ratio, (i + 1) % 6 == 0 ? "\n   " : "");
    }
    std::printf("\n  the map after a level: %zu returns, %zu over 3x its own steady frame (worst %.1fx), %zu over 3x "
                "the score card's (worst %.1fx)\n",
                f.mapReturns.size(), over, worst, overBefore, worstBefore);
    if (!f.summary.empty()) {
      std::vector<double> share, early;
      for (size_t i = 0; i < f.summary.size(); ++i) {
        share.push_back(f.summary[i] / f.floor[i]);
        early.push_back(f.summaryFirst[i] / f.floor[i]);
      }
      std::printf("  goal summary over the paused floor (%zu levels), against the floor's own frame once closed "
                  "(%.1f ms): its first 50 frames %.1f ms, %.2fx (%.2f-%.2f); steady %.1f ms, %.2fx (%.2f-%.2f)\n",
                  f.summary.size(), Median(f.floor), Median(f.summaryFirst), Median(early),
                  *std::min_element(early.begin(), early.end()), *std::max_element(early.begin(), early.end()),
                  Median(f.summary), Median(share), *std::min_element(share.begin(), share.end()),
                  *std::max_element(share.begin(), share.end()));
    }
    ReportFramesSeen(f, dir, r + 1);
  }
}

// What a first touch of a fresh page of memory costs on this machine, in
// microseconds of the thread's CPU (the median of a few rounds over 64 MiB
// mapped anew): the openings that make new texture storages move with it.
double FirstTouchUs() {
  const size_t pages = 16384, size = pages * 4096;
  std::vector<double> rounds;
  for (int round = 0; round < 5; ++round) {
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return 0;
    volatile char* bytes = static_cast<char*>(block);
    const double start = zvbench::ThreadCpuMs();
    for (size_t at = 0; at < size; at += 4096) bytes[at] = 1;
    rounds.push_back((zvbench::ThreadCpuMs() - start) * 1000.0 / double(pages));
    munmap(block, size);
  }
  return Median(rounds);
}

void PrintLoad(const char* when) {
  std::ifstream in("/proc/loadavg");
  std::string load;
  std::getline(in, load);
  std::printf("load average %s: %s\n", when, load.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string other;
  int runs = 3;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--other") == 0 && i + 1 < argc) {
      other = argv[++i];
    } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      names.push_back(argv[i]);
    }
  }
  const std::string work = zvbench::RequireScratchDir();
  const std::vector<Way> all = Ways(work);
  if (all.empty()) return 1;
  std::vector<Way> ways;
  for (const Way& way : all) {
    if (names.empty() || std::find(names.begin(), names.end(), way.name) != names.end()) ways.push_back(way);
  }
  const bool story = names.empty() || std::find(names.begin(), names.end(), "game") != names.end();
  if (ways.empty() && !story) {
    std::printf("no such way; the ways: start-up, player, map, trophies, level, session, game\n");
    return 1;
  }
  // The game's processes, not this one, carry the clock.
  setenv("LD_PRELOAD", ZV_SWAP_CLOCK_LIBRARY, 1);
  std::vector<Build> builds(other.empty() ? 1 : 2);
  builds[0].Prepare(zvbench::BuildDir(), work + "/this", ways);
  if (!other.empty()) builds[1].Prepare(other, work + "/other", ways);
  std::vector<std::string> storyBundles;
  std::vector<std::vector<StoryFigures>> stories(builds.size());
  if (story) {
    for (size_t b = 0; b < builds.size(); ++b) {
      storyBundles.push_back(GameBundle(builds[b].dir, work + (b ? "/other" : "/this") + "/game"));
      if (storyBundles.back().empty()) {
        std::printf("game: not measured: the bundle has no settings file to set the level cheat in\n");
        return 1;
      }
    }
  }
  PrintLoad("before");
  std::printf("first touch of a fresh page: %.2f us of CPU\n", FirstTouchUs());
  std::printf("the GL driver's shader cache: %s\n", zvbench::ShaderCacheState().c_str());
  for (int i = 0; i < runs; ++i) {
    for (const Way& way : ways) {
      for (Build& build : builds) {
        if (!build.Run(way, work)) return 1;
      }
    }
    for (size_t b = 0; story && b < builds.size(); ++b) {
      stories[b].emplace_back();
      if (!PlayStory(builds[b].dir, storyBundles[b], &stories[b].back())) return 1;
    }
  }
  PrintLoad("after");
  std::printf("first touch of a fresh page: %.2f us of CPU\n", FirstTouchUs());
  std::filesystem::remove_all(work);
  for (const Build& build : builds) build.Report(ways);
  for (size_t b = 0; story && b < builds.size(); ++b) ReportStories(builds[b].dir, stories[b]);
  if (builds.size() == 2) {
    std::printf("this / other, opening frames:\n");
    for (const Way& way : ways) {
      for (const Screen& screen : way.screens) {
        const Figures& a = builds[0].figures.at(screen.label);
        const Figures& b = builds[1].figures.at(screen.label);
        std::printf("  %-34s %.2f (steady %.2f)\n", screen.label, Median(a.opening) / Median(b.opening),
                    Median(a.steady) / Median(b.steady));
      }
    }
  }
  zvbench::PrintMissedGoals();
  return 0;
}
