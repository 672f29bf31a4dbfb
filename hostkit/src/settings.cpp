#include "hostkit/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "log.h"

namespace hostkit {

namespace {

const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

void ReadText(const char* name, std::string& field) {
  if (const char* v = Env(name)) field = v;
}

// The working folder when the settings were first loaded. The engine enters
// the bundle's resource folder right after that first load, and the
// application loads the settings again: a relative path setting is taken
// against the folder the program was started in, once, never against
// wherever the process stands by then.
const std::string& StartFolder() {
  static const std::string folder = [] {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::string() : here.string();
  }();
  return folder;
}

void ReadPath(const char* name, std::string& field) {
  const char* v = Env(name);
  if (!v) return;
  const std::filesystem::path path(v);
  field = path.is_relative() && !StartFolder().empty()
              ? (std::filesystem::path(StartFolder()) / path).lexically_normal().string()
              : std::string(v);
}

// The settings are loaded more than once in a run (by the program's early
// set-up and by the application), from the same environment: each problem is
// said once.
void WarnOnce(const std::string& text) {
  static std::mutex mutex;
  static std::set<std::string> said;
  std::lock_guard<std::mutex> lock(mutex);
  if (said.insert(text).second) LogWarning(text);
}

void ReportBad(const char* name, const char* value) {
  WarnOnce(std::string(name) + " has the malformed value \"" + value + "\"; its default is kept");
}

template <typename T>
void ReadUnsigned(const char* name, T& field, unsigned long long max) {
  const char* v = Env(name);
  if (!v) return;
  errno = 0;
  char* end = nullptr;
  unsigned long long n = std::strtoull(v, &end, 10);
  if (errno || *end || *v == '-' || n > max) {
    ReportBad(name, v);
    return;
  }
  field = static_cast<T>(n);
}

void ReadFlag(const char* name, bool& field) {
  const char* v = Env(name);
  if (!v) return;
  if (!std::strcmp(v, "1") || !std::strcmp(v, "yes") || !std::strcmp(v, "true")) {
    field = true;
  } else if (!std::strcmp(v, "0") || !std::strcmp(v, "no") || !std::strcmp(v, "false")) {
    field = false;
  } else {
    ReportBad(name, v);
  }
}

// "WIDTHxHEIGHT@SCALE" in points; the scale part may be left out.
void ReadScreen(Settings& s) {
  const char* v = Env("HOSTKIT_SCREEN");
  if (!v) return;
  float w = 0, h = 0, scale = 1;
  int used = 0;
  int n = std::sscanf(v, "%fx%f%n@%f%n", &w, &h, &used, &scale, &used);
  bool ok = (n == 2 || n == 3) && v[used] == '\0' && w >= 1 && h >= 1 && w <= 16384 &&
            h <= 16384 && scale >= 0.5f && scale <= 4;
  if (!ok) {
    ReportBad("HOSTKIT_SCREEN", v);
    return;
  }
  s.screenWidth = w;
  s.screenHeight = h;
  s.screenScale = scale;
}

}  // namespace

Settings& Settings::Current() {
  static Settings settings = [] {
    Settings s;
    s.home = DefaultHome();
    return s;
  }();
  return settings;
}

std::string Settings::DefaultHome() {
  if (const char* xdg = Env("XDG_DATA_HOME")) return std::string(xdg) + "/spindrell";
  const char* home = Env("HOME");
  if (!home) {
    if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
  }
  return std::string(home ? home : "/tmp") + "/.local/share/spindrell";
}

void Settings::Load() {
  StartFolder();
  Settings s;
  s.home = DefaultHome();
  ReadPath("HOSTKIT_HOME", s.home);
  ReadPath("HOSTKIT_BUNDLE", s.bundlePath);
  ReadScreen(s);
  ReadText("HOSTKIT_DEVICE_MODEL", s.deviceModel);
  ReadText("HOSTKIT_DEVICE_SYSTEM_NAME", s.deviceSystemName);
  ReadText("HOSTKIT_DEVICE_SYSTEM_VERSION", s.deviceSystemVersion);
  ReadText("HOSTKIT_DEVICE_NAME", s.deviceName);
  ReadText("HOSTKIT_DEVICE_ID", s.deviceId);
  ReadText("HOSTKIT_DEVICE_MACHINE", s.deviceMachine);
  ReadUnsigned("HOSTKIT_MAX_TEXTURE_SIZE", s.maxTextureSize, 65536);
  if (s.maxTextureSize < 64) {
    WarnOnce("HOSTKIT_MAX_TEXTURE_SIZE below 64 is raised to 64");
    s.maxTextureSize = 64;
  }
  ReadPath("HOSTKIT_INPUT", s.inputScript);
  ReadFlag("HOSTKIT_INPUT_FOLLOW", s.inputFollow);
  ReadUnsigned("HOSTKIT_VIRTUAL_CLOCK", s.virtualClockStepMs, 60000);
  ReadUnsigned("HOSTKIT_FRAME_LIMIT", s.frameLimit, ~0ull);
  ReadPath("HOSTKIT_SCREENSHOT", s.screenshotPath);
  ReadPath("HOSTKIT_WAVE_FILE", s.waveFile);
  ReadFlag("HOSTKIT_DRAW", s.draw);
  ReadFlag("HOSTKIT_DRAW_UNREAD", s.drawUnread);
  ReadFlag("HOSTKIT_OPEN_LINKS", s.openLinks);
  ReadFlag("HOSTKIT_VSYNC", s.vsync);
  ReadUnsigned("HOSTKIT_FPS", s.fps, 1000);
  ReadFlag("HOSTKIT_FOCUS_PAUSES", s.focusPauses);
  ReadFlag("HOSTKIT_NETWORK", s.networkReachable);
  ReadFlag("HOSTKIT_AD_FILL", s.adFill);
  ReadFlag("HOSTKIT_KEEP_FREED_MEMORY", s.keepFreedMemory);
  ReadUnsigned("HOSTKIT_WARM_HEAP", s.warmHeapMiB, 1024);
  // Out of range on purpose until a well-formed value is read.
  unsigned long long seed = ~0ull;
  ReadUnsigned("HOSTKIT_RANDOM_SEED", seed, 0xFFFFFFFFull);
  if (seed <= 0xFFFFFFFFull) {
    s.randomSeedSet = true;
    s.randomSeed = static_cast<unsigned>(seed);
  }
  Current() = s;
}

}  // namespace hostkit
