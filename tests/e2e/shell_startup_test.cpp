// The application shell started for real, headless: start-up stages, the
// frames, the configuration from the bundle, the two fatal paths and a
// damaged bundle.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "e2e/drawn_frame.h"
#include "e2e/run_program.h"

namespace {

// The game's screens cover the whole screen: in the bundle's copy the main
// menu is left bare, so that the background shows.
void BareMainMenu(const std::string& bundle) {
  std::ofstream(bundle + "/assets/scripts/mainmenu.lua") << "MakeDialog { name = 'mainmenu' }\n";
}

// A pixel near the top left corner of the saved last frame, as 0xRRGGBB:
// the background, which the bare main menu leaves uncovered there.
unsigned BackgroundPixel(const std::string& png) {
  const std::shared_ptr<hostkit::Image> image = e2e::DrawnFrame(png);
  if (!image) return 0xFFFFFFFFu;
  const uint8_t* p = &image->Rgba()[(size_t(8) * image->Width() + 8) * 4];
  return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
}

// The probe game started once, drawn, with a colour to clear to and a
// second argument: the cases about a plain start read this one run.
struct ProbeGameStart {
  ProbeGameStart() {
    run.DrawFrames();
    result = run.Start(ZV_PROBE_GAME_EXE, {"--color=336699", "second"});
  }
  e2e::Run run;
  e2e::RunResult result;
};
const ProbeGameStart& ProbeGameStarted() {
  static const ProbeGameStart start;
  return start;
}

TEST(ShellStartup, StagesThenFramesWithTheCommandLineAndElapsedTime) {
  const e2e::Run& run = ProbeGameStarted().run;
  const e2e::RunResult& result = ProbeGameStarted().result;
  ASSERT_EQ(result.status, 0) << result.output;

  // Init runs on the second step (stage 1, services assembled), then frames.
  const std::vector<std::string> probe = result.Lines("probe: ");
  ASSERT_GE(probe.size(), 4u) << result.output;
  EXPECT_EQ(probe[0],
            std::string("probe: init stage=1 platform=1 cmdline=") + ZV_PROBE_GAME_EXE + " --color=336699 second");
  const std::vector<std::string> updates = result.Lines("probe: update ");
  ASSERT_FALSE(updates.empty());
  for (const std::string& update : updates) EXPECT_EQ(update.find("probe: update stage=2 "), 0u) << update;
  // On the virtual clock a frame step after the first measures one frame.
  EXPECT_NE(updates.back().find(" ms=16 "), std::string::npos) << updates.back();
  EXPECT_EQ(probe.back(), "probe: shutdown");

  EXPECT_EQ(BackgroundPixel(run.Screenshot()), 0x336699u);
}

TEST(ShellStartup, GameRunsOnTheBundleWithItsSettingsAndFolders) {
  e2e::Run run;
  run.DrawFrames();
  BareMainMenu(run.CopyBundle());
  const e2e::RunResult result = run.Start(ZV_SPINDRELL_EXE);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(result.Has("Quintaloom build version 5.1.3.0\n")) << result.output;
  EXPECT_TRUE(result.Has("spindrell, version 1.0.0.\n")) << result.output;
  // "backgroundcolor" of assets/settings.xml is what the game clears to.
  EXPECT_EQ(BackgroundPixel(run.Screenshot()), 0x1E5078u);
  EXPECT_TRUE(std::filesystem::is_directory(run.Home() + "/Documents"));
  EXPECT_TRUE(std::filesystem::is_directory(run.Home() + "/Library/Preferences/Zorvanite/Spindrell"));
}

// The engine enters the bundle's folder and the application reads the
// settings again after that: relative paths still name what they named in
// the folder the game was started in, as `HOSTKIT_BUNDLE=bundle` does.
TEST(ShellStartup, RelativePathSettingsAreTakenFromTheFolderTheGameStartsIn) {
  e2e::Run run;
  run.DrawFrames();
  BareMainMenu(run.CopyBundle());
  run.workdir = run.dir.path();
  run.env["HOSTKIT_BUNDLE"] = "bundle";
  run.env["HOSTKIT_HOME"] = "./home";
  run.env["HOSTKIT_SCREENSHOT"] = "bundle/../last.png";
  const e2e::RunResult result = run.Start(ZV_SPINDRELL_EXE);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(result.Has("spindrell, version 1.0.0.\n")) << result.output;
  EXPECT_EQ(BackgroundPixel(run.Screenshot()), 0x1E5078u);
  EXPECT_TRUE(std::filesystem::is_directory(run.Home() + "/Documents"));
  EXPECT_FALSE(std::filesystem::exists(run.dir.path() + "/bundle/home"));
}

TEST(ShellStartup, SettingsReachTheConfigurationBeforeTheGameStarts) {
  const e2e::RunResult& result = ProbeGameStarted().result;
  ASSERT_EQ(result.status, 0) << result.output;
  // The probe's name is kept (configured before the platform object), the
  // version is the bundle's; the command line changes neither.
  EXPECT_TRUE(result.Has("probe: config backgroundcolor=0xFF1E5078 gamename=probe version=1.0.0\n"))
      << result.output;
}

// The sound streaming thread runs by then; exit() is slowed down so that a
// thread left running would wake while the engine's statics are destroyed.
TEST(ShellStartup, BothFatalPathsEndWithStatus255AndTheirMessage) {
  {
    e2e::Run run;
    const e2e::RunResult result = run.Start(ZV_PROBE_GAME_EXE, {"--refuse", "--slow-exit"});
    EXPECT_EQ(result.status, 255) << result.output;
    EXPECT_TRUE(result.Has("zvInit reported failure and requested termination.  This is not permitted by Apple."))
        << result.output;
    EXPECT_TRUE(result.Lines("probe: update").empty());
  }
  {
    e2e::Run run;
    const std::string bundle = run.CopyBundle();
    std::ofstream(bundle + "/assets/settings.xml") << "<settings><nowindow>1</nowindow></settings>";
    const e2e::RunResult result = run.Start(ZV_PROBE_GAME_EXE, {"--slow-exit"});
    EXPECT_EQ(result.status, 255) << result.output;
    EXPECT_TRUE(result.Has("The application (or the Quintaloom engine itself) has requested termination.  "
                           "This is not permitted by Apple."))
        << result.output;
    // The game started; the next step ended the process.
    EXPECT_TRUE(result.Has("probe: init stage=1"));
  }
}

// Start-up that cannot go on (no GL view, no bundle folder to stand in) ends
// like the other fatal paths, before the game starts.
TEST(ShellStartup, StartUpThatCannotGoOnEndsWithStatus255AndItsMessage) {
  const struct {
    const char* name;
    std::function<void(e2e::Run&)> prepare;
    const char* message;
  } cases[] = {
      {"no GL view", [](e2e::Run& run) { run.env["SDL_VIDEODRIVER"] = "dummy"; },
       "ERROR: the GL view cannot be made; the application ends"},
      {"missing bundle folder", [](e2e::Run& run) { run.env["HOSTKIT_BUNDLE"] = run.dir.path() + "/nowhere"; },
       "cannot be entered (No such file or directory); the application ends"},
      {"bundle that is a file",
       [](e2e::Run& run) {
         std::ofstream(run.dir.path() + "/file") << "x";
         run.env["HOSTKIT_BUNDLE"] = run.dir.path() + "/file";
       },
       "cannot be entered (Not a directory); the application ends"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Run run;
    c.prepare(run);
    const e2e::RunResult result = run.Start(ZV_PROBE_GAME_EXE);
    EXPECT_EQ(result.status, 255) << result.output;
    EXPECT_TRUE(result.Has(c.message)) << result.output;
    EXPECT_TRUE(result.Lines("probe: init").empty()) << result.output;
  }
}

TEST(ShellStartup, NowindowOtherThanOneKeepsRunning) {
  e2e::Run run;
  const std::string bundle = run.CopyBundle();
  std::ofstream(bundle + "/assets/settings.xml") << "<settings><nowindow>true</nowindow></settings>";
  const e2e::RunResult result = run.Start(ZV_PROBE_GAME_EXE);
  EXPECT_EQ(result.status, 0) << result.output;
}

TEST(ShellStartup, DamagedSettingsAndPropertyListGiveDiagnosticsAndDefaults) {
  const struct {
    const char* name;
    std::string settings;
    std::string plist;
  } cases[] = {
      {"cut UTF-8 sequence", "<settings><backgroundcolor>0xFF112233\xE2\x82</backgroundcolor></settings>",
       "<plist><dict><key>CFBundleName</key><string>Cut\xC3"},
      {"unclosed elements", "<settings><backgroundcolor>0xFF112233", "<?xml version=\"1.0\"?><plist><dict><key>"},
      {"nesting bomb", std::string(100000, '<').replace(0, 10, "<settings>"), std::string(5000, '<')},
      {"NUL byte", std::string("<settings><a>1</a>\0</settings>", 30), std::string("<plist>\0</plist>", 16)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Run run;
    run.DrawFrames();
    const std::string bundle = run.CopyBundle();
    BareMainMenu(bundle);
    std::ofstream(bundle + "/assets/settings.xml", std::ios::binary) << c.settings;
    std::ofstream(bundle + "/Info.plist", std::ios::binary) << c.plist;
    const e2e::RunResult result = run.Start(ZV_SPINDRELL_EXE);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.Has("ERROR: ::assets/settings.xml")) << result.output;
    EXPECT_TRUE(result.Has("Info.plist cannot be read")) << result.output;
    // Defaults: the bundle's name comes from its folder, the version is
    // "1.0", and the frame is cleared to black.
    EXPECT_TRUE(result.Has("spindrell, version 1.0.\n")) << result.output;
    EXPECT_EQ(BackgroundPixel(run.Screenshot()), 0x000000u);
  }
}

// A settings file or string table that is there but cannot be read, and a
// colour that is not one, are each said in a line; the defaults stay.
TEST(ShellStartup, UnreadableSettingsOrStringsAndAMalformedColourAreSaidAndKeepTheDefaults) {
  const struct {
    const char* name;
    std::function<void(const std::string& bundle)> damage;
    const char* line;
    // Whether the frame is read: the background of a default colour.
    bool blackBackground;
  } cases[] = {
      {"settings.xml a FIFO",
       [](const std::string& bundle) {
         std::filesystem::remove(bundle + "/assets/settings.xml");
         ASSERT_EQ(mkfifo((bundle + "/assets/settings.xml").c_str(), 0600), 0);
       },
       "ERROR: ::assets/settings.xml cannot be opened; not read", true},
      {"strings.xml a FIFO",
       [](const std::string& bundle) {
         std::filesystem::remove(bundle + "/assets/strings.xml");
         ASSERT_EQ(mkfifo((bundle + "/assets/strings.xml").c_str(), 0600), 0);
       },
       "ERROR: strings.xml cannot be opened; not read", false},
      {"backgroundcolor banana",
       [](const std::string& bundle) {
         std::ofstream(bundle + "/assets/settings.xml") << "<settings><backgroundcolor>banana</backgroundcolor></settings>";
       },
       "Warning: backgroundcolor \"banana\" is not a colour 0xAARRGGBB; 0xFF000000 is used", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::Run run;
    if (c.blackBackground) run.DrawFrames();
    const std::string bundle = run.CopyBundle();
    BareMainMenu(bundle);
    c.damage(bundle);
    const e2e::RunResult result = run.Start(ZV_SPINDRELL_EXE);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.Lines(c.line).size(), 1u) << result.output;
    if (c.blackBackground) {
      EXPECT_EQ(BackgroundPixel(run.Screenshot()), 0x000000u);
    }
  }
}

// Without a sound card (the system sound library given a configuration with
// no device) the console shows the engine's one Warning and none of the
// audio libraries' own errors; a log level the user set for the audio
// library still lets them speak. On real time: the virtual clock's device is
// rendered with the frames and needs no sound card.
TEST(ShellStartup, NoSoundCardSaysOnlyTheEnginesLine) {
  for (const bool userLogLevel : {false, true}) {
    SCOPED_TRACE(userLogLevel ? "log level set by the user" : "default");
    e2e::Run run;
    run.env["HOSTKIT_VIRTUAL_CLOCK"] = "0";
    std::ofstream(run.dir.path() + "/alsa.conf");
    run.env["ALSOFT_DRIVERS"] = "alsa";
    run.env["ALSA_CONFIG_PATH"] = run.dir.path() + "/alsa.conf";
    if (userLogLevel) run.env["ALSOFT_LOGLEVEL"] = "1";
    const e2e::RunResult result = run.Start(ZV_SPINDRELL_EXE);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.Lines("Warning: No audio device could be opened: sound is off.").size(), 1u) << result.output;
    EXPECT_EQ(result.Has("AL lib:"), userLogLevel) << result.output;
    if (!userLogLevel) {
      EXPECT_FALSE(result.Has("ALSA lib")) << result.output;
    }
  }
}

}  // namespace
