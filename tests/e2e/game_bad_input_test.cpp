// The real game on damaged copies of the sample bundle: each missing or
// damaged file gives a diagnostic line and the game stays up, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

struct Damage {
  const char* name;
  // Changes the bundle copy (its folder given).
  std::function<void(const std::string&)> apply;
  // Part of the diagnostic line the run must write.
  const char* line;
  // The trace the run still reaches.
  const char* reached;
};

void Remove(const std::string& path) { std::filesystem::remove(path); }
void Truncate(const std::string& path) {
  const std::string text = zvtest::ReadFile(path);
  zvtest::WriteFile(path, text.substr(0, text.size() / 2));
}

TEST(GameBadInput, EachDamagedFileIsReportedAndTheGameStaysUp) {
  const Damage cases[] = {
      {"missing config.xml", [](const std::string& b) { Remove(b + "/assets/config.xml"); }, "config.xml",
       "trace: init finished"},
      {"damaged catalogue", [](const std::string& b) { Truncate(b + "/assets/assets.xml"); }, "assets.xml",
       "trace: init finished"},
      {"missing location catalogue", [](const std::string& b) { Remove(b + "/assets/assets_location1.xml"); },
       "assets_location1.xml", "trace: loading finished"},
      {"damaged location file", [](const std::string& b) { Truncate(b + "/assets/locations/location1.xml"); },
       "location1.xml", "trace: loading finished"},
      {"damaged comic page", [](const std::string& b) { Truncate(b + "/assets/comic/vyr_comic_venue1_init_1.xml"); },
       "vyr_comic_venue1_init_1.xml", "trace: loading finished"},
      {"a comic page of 300 caption boxes, each of the largest size a box may take",
       [](const std::string& b) {
         std::string boxes;
         for (int i = 0; i < 300; ++i) {
           boxes += "<text font=\"caption\" x=\"0\" y=\"0\" w=\"2048\" h=\"2048\" text=\"#comic1_page1#\"/>";
         }
         const std::string page = b + "/assets/comic/vyr_comic_venue1_init_1.xml";
         std::string text = zvtest::ReadFile(page);
         text.replace(text.find("<texts>") + 7, 0, boxes);
         zvtest::WriteFile(page, text);
       },
       "vyr_comic_venue1_init_1.xml: the text boxes ask for ", "trace: loading finished"},
      {"missing comic screen", [](const std::string& b) { Remove(b + "/assets/scripts/intro_comic.lua"); },
       "intro_comic.lua", "trace: loading finished"},
  };
  for (const Damage& damage : cases) {
    SCOPED_TRACE(damage.name);
    e2e::GameRun run;
    damage.apply(run.bundle);
    // The art is damaged on purpose: its lines are what the test reads.
    run.checkArt = false;
    run.Input(e2e::PlayAsANewPlayer(1500));
    const e2e::RunResult result = run.StartGame(260);
    EXPECT_EQ(result.status, 0) << result.output;
    bool reported = false;
    for (const std::string& line : result.Lines("ERROR")) reported = reported || line.find(damage.line) != std::string::npos;
    for (const std::string& line : result.Lines("Warning")) reported = reported || line.find(damage.line) != std::string::npos;
    EXPECT_TRUE(reported) << result.output;
    EXPECT_TRUE(result.Has(std::string(damage.reached) + "\n")) << result.output;
  }
}

// A later studio whose file is missing: a level started there is not made
// of the tables still loaded; one line names that level and studio, and the
// map opens again.
TEST(GameBadInput, ALevelOfAStudioWhoseFileIsMissingIsNotMadeAndTheMapOpensAgain) {
  for (const int location : {3, 4}) {
    SCOPED_TRACE(location);
    e2e::GameRun run;
    Remove(run.bundle + "/assets/locations/location" + std::to_string(location + 1) + ".xml");
    run.AfterMain("if gsw_getNumUsers() == 0 then\n"
                  "  gsw_createNewUser('Ann')\n"
                  "  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 4)\n"
                  "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 40)\n"
                  "end\n"
                  "local makeDialog = MakeDialog\n"
                  "function MakeDialog(t)\n"
                  "  if t.name == 'mainmenu' then\n"
                  "    table.insert(t, swtCustomButton { name = 'btnLevel', x = 0, y = 200, w = 16, h = 200,\n"
                  "      command = function() gfn_createLevel(" + std::to_string(location) + ", 0) end })\n"
                  "  end\n"
                  "  return makeDialog(t)\n"
                  "end\n"
                  "local readFile = ReadFile\n"
                  "function ReadFile(file)\n"
                  "  if file == 'scripts/metamap.lua' then SWT_TRACE('map') end\n"
                  "  return readFile(file)\n"
                  "end\n");
    run.Input(e2e::Tap(1500, 4, 150));
    const e2e::RunResult result = run.StartGame(400);
    EXPECT_EQ(result.status, 0) << result.output;
    const std::string said = "ERROR: level 1 of location " + std::to_string(location + 1) +
                             ": the location's file could not be read; the map opens again";
    EXPECT_EQ(result.Lines("ERROR"), std::vector<std::string>{said}) << result.output;
    const size_t at = result.output.find(said);
    EXPECT_NE(result.output.find("trace: map", at), std::string::npos) << result.output;
    EXPECT_FALSE(result.Has("trace: game")) << result.output;
  }
}

}  // namespace
