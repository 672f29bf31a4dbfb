// The real game on a copy of the sample bundle, for the game's end-to-end
// tests: a fixed seed, no network, the usage reports written to the user
// folder (and their upload sent to the loopback, where no server answers), and the bundle's start-up script wrapped so that the game's trace
// points (SWT_TRACE) print "trace: " lines. Positions of scripted touches are
// screen points (half the screen's pixels).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/drawn_frame.h"
#include "e2e/run_program.h"
#include "support/file_bytes.h"

namespace e2e {

class GameRun : public Run {
 public:
  explicit GameRun(const std::string& home = std::string()) {
    checkArt = true;
    checkStrings = true;
    bundle = CopyBundle();
    if (!home.empty()) env["HOSTKIT_HOME"] = home;
    env["HOSTKIT_RANDOM_SEED"] = "7";
    env["HOSTKIT_NETWORK"] = "0";
    std::string settings = zvtest::ReadFile(bundle + "/assets/settings.xml");
    const std::string off = "<postmetrics>0</postmetrics>";
    // The usage reports are kept; their upload at exit goes to a report
    // server on the loopback that is not there, and fails at once.
    settings.replace(settings.find(off), off.size(),
                     "<postmetrics>1</postmetrics><site>127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "</site>");
    zvtest::WriteFile(bundle + "/assets/settings.xml", settings);
    std::filesystem::rename(Script("main.lua"), Script("game_main.lua"));
    AfterMain("");
    // A studio's comic brings the casting on for a player who has not cast
    // its roles yet (every new player). Runs about other things go from the
    // comic straight on, as a player who has cast would; CastAfterComics
    // keeps the bundle's own comic script.
    zvtest::WriteFile(Script("intro_comic.lua"),
                      zvtest::ReadFile(Script("intro_comic.lua")) +
                          "\nfunction gfn_closeIntroComic() SWT_TRACE('comic closed') PopModal('comic') end\n");
  }

  // The comic script as the bundle has it: the casting follows a studio's
  // comic until its roles are cast. Before any Append to that script.
  void CastAfterComics() {
    std::filesystem::copy_file(std::string(ZV_BUNDLE_DIR) + "/assets/scripts/intro_comic.lua", Script("intro_comic.lua"),
                               std::filesystem::copy_options::overwrite_existing);
  }

  // Lua run after the game's start-up script is loaded, before it starts.
  void AfterMain(const std::string& lua) {
    zvtest::WriteFile(Script("main.lua"),
                      "function SWT_TRACE(text) print('trace: ' .. tostring(text)) end\n"
                      "local start = ReadFile('scripts/game_main.lua')\n" +
                          lua + "\nreturn start\n");
  }

  std::string Script(const std::string& name) const { return bundle + "/assets/scripts/" + name; }

  // Changes a file of the run's copy of the bundle ("locations/location2.xml"
  // under assets/) by `edit`, which is given its text.
  template <class Edit>
  void EditAsset(const std::string& name, Edit edit) {
    const std::string path = bundle + "/assets/" + name;
    std::string text = zvtest::ReadFile(path);
    edit(text);
    zvtest::WriteFile(path, text);
  }

  // Replaces `from` once in a file of the run's copy of the bundle (under
  // assets/) by `to`; a failure when the file does not hold it.
  void ReplaceInAsset(const std::string& name, const std::string& from, const std::string& to) {
    EditAsset(name, [&](std::string& text) {
      const size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << name << ": " << from;
      text.replace(at, from.size(), to);
    });
  }

  RunResult StartGame(int frames) {
    env["HOSTKIT_FRAME_LIMIT"] = std::to_string(frames);
    return Start(ZV_SPINDRELL_EXE);
  }

  // The run's last frame, or the frame its input kept by name
  // ("<ms> screenshot <name>").
  std::string Frame(const std::string& name = std::string()) const {
    return name.empty() ? Screenshot() : (std::filesystem::path(Screenshot()).parent_path() / (name + ".png")).string();
  }

  // The pixel at that point of the last frame, or of one kept by name, as
  // 0xRRGGBB.
  unsigned Pixel(int x, int y, const std::string& frame = std::string()) const {
    const std::shared_ptr<hostkit::Image> image = e2e::DrawnFrame(Frame(frame));
    if (!image || x >= image->Width() || y >= image->Height()) return 0xFFFFFFFFu;
    const uint8_t* p = &image->Rgba()[(size_t(y) * image->Width() + x) * 4];
    return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
  }

  std::string bundle;
};

// The error lines of a run, but for the one the usage reports' upload
// writes when it finds no settings file of the report server (which tests
// never have).
inline std::vector<std::string> Errors(const RunResult& result) {
  std::vector<std::string> errors;
  for (const std::string& line : result.Lines("ERROR")) {
    if (line.find("postsettings.xml") == std::string::npos) errors.push_back(line);
  }
  return errors;
}

// Touch down and up at a point, 50 ms apart, from `ms` on.
inline std::string Tap(int ms, int x, int y) {
  const std::string at = " 1 " + std::to_string(x) + " " + std::to_string(y) + "\n";
  return std::to_string(ms) + " down" + at + std::to_string(ms + 50) + " up" + at;
}

// Where the sample bundle's buttons are, in screen points.
constexpr int kPlayX = 240, kPlayY = 237;
constexpr int kComicPrevX = 47, kComicSkipX = 240, kComicNextX = 432, kComicButtonY = 332;

// Play on the stand-in menu, Skip on the comic: level (0,0) opens at about
// kLevelOpens and its goal summary a second of level time later.
constexpr int kLevelOpens = 4000, kSummaryOpens = 5000;
inline std::string IntoTheFirstLevel() {
  return Tap(1500, kPlayX, kPlayY) + Tap(kLevelOpens, kComicSkipX, kComicButtonY);
}

// On a first start (no player yet) Play asks who is playing: Play at `ms`,
// a name typed into the name entry, and its OK 300 ms after Play; the new
// player is then offered the e-mail sign-up, answered No thanks 400 ms after
// Play. The menu then goes on as after Play alone.
constexpr int kNameOkX = 187, kNameOkY = 227, kEmailNoThanksX = 310, kEmailNoThanksY = 280;
inline std::string PlayAsANewPlayer(int ms, const std::string& name = "Tessaly") {
  return Tap(ms, kPlayX, kPlayY) + std::to_string(ms + 150) + " text " + name + "\n" + Tap(ms + 300, kNameOkX, kNameOkY) +
         Tap(ms + 400, kEmailNoThanksX, kEmailNoThanksY);
}
// IntoTheFirstLevel from an empty user folder.
inline std::string IntoTheFirstLevelAsANewPlayer() {
  return PlayAsANewPlayer(1500) + Tap(kLevelOpens, kComicSkipX, kComicButtonY);
}

inline bool Has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

// The season's last level (location 1, level 10) with its climax scene first
// in the queue, so that a run reaches the finale without filming the three
// scenes before.
inline void ClimaxSceneFirst(GameRun& run) {
  const std::string path = run.bundle + "/assets/locations/location1.xml";
  std::string location = zvtest::ReadFile(path);
  const size_t level = location.find("<name value=\"location1_level10\"/>");
  ASSERT_NE(level, std::string::npos);
  for (const char* scene : {"<scene id=\"3\"/>", "<scene id=\"4\"/>", "<scene id=\"5\"/>"}) {
    const size_t at = location.find(scene, level);
    ASSERT_NE(at, std::string::npos) << scene;
    location.erase(at, std::string(scene).size());
  }
  zvtest::WriteFile(path, location);
}

// A level (numbered from 1, as the data files count) without its scenes and
// with goals of nothing: it ends won, at expert level, as it opens.
inline void LevelWonAtOnce(GameRun& run, int location, int level) {
  const std::string where = std::to_string(location), which = std::to_string(level);
  const std::string path = run.bundle + "/assets/locations/location" + where + ".xml";
  std::string text = zvtest::ReadFile(path);
  const size_t from = text.find("<name value=\"location" + where + "_level" + which + "\"/>");
  ASSERT_NE(from, std::string::npos) << location << "," << level;
  for (size_t at = text.find("<scene id=", from); at < text.find("</level>", from); at = text.find("<scene id=", from)) {
    text.erase(at, text.find("/>", at) + 2 - at);
  }
  zvtest::WriteFile(path, text);
  const std::string configPath = run.bundle + "/assets/config.xml";
  std::string config = zvtest::ReadFile(configPath);
  const size_t goal = config.find("<levelgoal location=\"" + where + "\" level=\"" + which + "\" ");
  ASSERT_NE(goal, std::string::npos) << location << "," << level;
  const size_t end = config.find("/>", goal) + 2;
  config.replace(goal, end - goal,
                 "<levelgoal location=\"" + where + "\" level=\"" + which + "\" goal=\"0\" expert=\"0\"/>");
  zvtest::WriteFile(configPath, config);
}

// The bundle's level cheat on: a tap on a running story level's floor ends
// it won at its expert goal.
inline void WithTheLevelCheat(GameRun& run) {
  run.EditAsset("settings.xml", [](std::string& text) {
    const size_t at = text.find("</settings>");
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "\t<levelcheat>1</levelcheat>\n");
  });
}

}  // namespace e2e
