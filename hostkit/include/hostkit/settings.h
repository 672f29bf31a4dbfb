// hostkit's own settings: where the per-user folders and the bundle are, what
// device is stood in for, and the switches that let tests and headless runs
// drive the program without a person. Read from HOSTKIT_* environment
// variables (listed in hostkit/README.md); tests may also set the fields.
#pragma once

#include <cstdint>
#include <string>

namespace hostkit {

struct Settings {
  // Per-user root holding Documents, Library, ... (HOSTKIT_HOME).
  std::string home;
  // The application bundle's resource folder (HOSTKIT_BUNDLE); empty means
  // the program's default (Bundle::SetDefaultMainPath) or the working folder.
  std::string bundlePath;

  // The screen as the device is held, in points, and its scale
  // (HOSTKIT_SCREEN, "480x360@2"): by default a screen that holds the game's
  // logical screen of 800 x 600 game units exactly (960 x 720 pixels).
  float screenWidth = 480.0f;
  float screenHeight = 360.0f;
  float screenScale = 2.0f;

  // The device description (HOSTKIT_DEVICE_MODEL, _SYSTEM_NAME,
  // _SYSTEM_VERSION, _NAME, _ID, _MACHINE). An empty id is derived from the
  // installation's hardware fingerprint.
  std::string deviceModel = "iPhone";
  std::string deviceSystemName = "iPhone OS";
  std::string deviceSystemVersion = "4.0";
  std::string deviceName = "hostkit";
  std::string deviceId;
  // The hardware model identifier (HOSTKIT_DEVICE_MACHINE, as "iPhone3,1");
  // empty means this machine's own name (uname's machine field).
  std::string deviceMachine;

  // The largest texture side GL reports (HOSTKIT_MAX_TEXTURE_SIZE).
  int maxTextureSize = 2048;

  // Scripted input file (HOSTKIT_INPUT); empty for none.
  std::string inputScript;
  // Read the input script as it is written (HOSTKIT_INPUT_FOLLOW): a pipe a
  // test writes to while it looks at the frames the run keeps.
  bool inputFollow = false;
  // Milliseconds the virtual clock advances per presented frame
  // (HOSTKIT_VIRTUAL_CLOCK); 0 keeps real time.
  uint32_t virtualClockStepMs = 0;
  // Presented frames after which the application terminates
  // (HOSTKIT_FRAME_LIMIT); 0 for no limit.
  uint64_t frameLimit = 0;
  // PNG of the last presented frame, written at exit (HOSTKIT_SCREENSHOT).
  std::string screenshotPath;
  // Wave file of what the program plays (HOSTKIT_WAVE_FILE): on the virtual
  // clock, the audio device's output rendered in step with the clock; empty
  // for none.
  std::string waveFile;
  // Whether frames are drawn (HOSTKIT_DRAW). Off, the GL calls are made as
  // ever but Mesa's no-op driver draws no pixel, and no screenshot is
  // written: for runs that check what a program does, not what it shows,
  // which the software renderer would otherwise spend most of their time
  // on. Read before the video starts.
  bool draw = true;
  // Whether frames nobody reads are drawn (HOSTKIT_DRAW_UNREAD). Off, on a
  // headless screen, an application that asks Screen::FrameRead before it
  // draws may leave out the pixels of a frame that is neither kept as a
  // screenshot nor the run's last: the GL calls are made as ever, on the
  // software renderer, but the frame's draws to the display are not.
  bool drawUnread = true;

  // Really hand links to the desktop's browser (HOSTKIT_OPEN_LINKS=1).
  bool openLinks = false;
  // Wait for the display's vertical blank when presenting (HOSTKIT_VSYNC).
  bool vsync = true;
  // Frames per second that presenting keeps to on real time when no vertical
  // blank paces it (HOSTKIT_FPS); 0 presents as fast as frames come.
  int fps = 60;
  // Losing the window's focus makes the application inactive, as an
  // incoming call would (HOSTKIT_FOCUS_PAUSES).
  bool focusPauses = true;
  // Whether the internet counts as reachable (HOSTKIT_NETWORK); tests turn
  // it off to stand for a device without a connection.
  bool networkReachable = true;
  // Whether the stand-in ad network answers every banner and interstitial
  // request with an ad, half a second later (HOSTKIT_AD_FILL); off, no ad
  // ever arrives by itself.
  bool adFill = false;
  // Keep memory the program frees for reuse instead of giving it back to
  // the system (HOSTKIT_KEEP_FREED_MEMORY; see allocator.h). Read before
  // the video starts.
  bool keepFreedMemory = true;
  // Mebibytes of free heap kept faulted in ahead by a helper thread, from
  // when the video starts, so that the texture storages a screen makes land
  // on pages already in memory (HOSTKIT_WARM_HEAP; see allocator.h). Needs
  // keepFreedMemory; 0 for none; at most 31.
  unsigned warmHeapMiB = 16;
  // The seed of C rand() for the whole run (HOSTKIT_RANDOM_SEED), so that a
  // run with the virtual clock and scripted input repeats itself; unset, the
  // program seeds from the time of day as a device does.
  bool randomSeedSet = false;
  unsigned randomSeed = 0;

  // The settings in force.
  static Settings& Current();
  // Replaces the current settings by the defaults overridden by the
  // environment. A malformed value keeps its default with a diagnostic line,
  // said once however often the same value is loaded.
  static void Load();
  // The per-user root used when HOSTKIT_HOME is unset:
  // $XDG_DATA_HOME/spindrell, else ~/.local/share/spindrell.
  static std::string DefaultHome();
};

}  // namespace hostkit
