/*
 * Gathers every reason to distrust a run and lets figures out only when there is none, and builds
 * the offscreen stages the benchmarks run on. A reader thread sees each line sent to the standard
 * streams and turns error lines into refusals, which the functions that print figures consult
 * first. Ratios and values held to a goal are tallied in one shared record, summed up after the
 * figures. The stages set a scratch home, then the platform, the GL context and the renderer, then
 * the application on top, and take them down in the reverse order.
 */
#include "bench_support.h"

#include <GLES/gl.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "gui/game_windows.h"
#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "gui/wnd_climax_scene.h"
#include "hostkit/gl_context.h"
#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "hostkit/view.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "razu5/data/swt_asset_manager.h"
#include "utilities/ui_utilities.h"
#include "apple/platform_time.h"
#include "zv/asset_manager.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/platform.h"
#include "zv/platform_data.h"
#include "zv/renderer.h"
#include "zv/string_table.h"
#include "zv/texture.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

namespace zvbench {
namespace {

// Guards the list below, which the output reader's thread and the benchmark's own thread both add
// to. It is not recursive: code holding it must not call Refuse or Refused.
std::mutex& RefusalMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::string>& Refusals() {
  static std::vector<std::string> refusals;
  return refusals;
}

// Lines that say the measured work failed: the engine's and hostkit's error
// lines, Lua's print of one (the screens' scripts print their own "ERROR:"
// lines on the standard output), and a Lua error however it is reported.
bool IsErrorLine(const std::string& line) {
  size_t start = 0;
  while (start < line.size() && std::isspace(static_cast<unsigned char>(line[start]))) ++start;
  // The match is on the first five characters and minds case, so "  ERROR: x" counts and "error:
  // x" does not. On a blank line start equals the size, which compare accepts as an empty piece.
  if (line.compare(start, 5, "ERROR") == 0 || line.compare(start, 5, "PANIC") == 0) return true;
  // Only 64 characters after the leading blanks are searched, so a "lua error" further along the
  // line is not noticed.
  std::string lower(line, start, 64);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower.find("lua error") != std::string::npos || lower.compare(0, 20, "failed to run script") == 0;
}

// The program's standard output and error stream through pipes to a thread
// that passes every byte on to where they went before and looks at each
// whole line. Child processes started meanwhile write through them too.
class OutputWatch {
 public:
  static OutputWatch& Instance() {
    static OutputWatch watch;
    return watch;
  }

  // A second call while running does nothing. Once started, Stop has to run before the program
  // ends, since destroying a std::thread that was not joined terminates the process.
  void Start() {
    if (mRunning) return;
    // Text already buffered goes to the old destination before the descriptors are switched to the
    // pipes.
    std::fflush(stdout);
    std::fflush(stderr);
    // The console keeps getting whole lines as they are written, as a
    // terminal would have them, rather than a pipe's large blocks.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    if (pipe(mStop) != 0) return;
    for (Stream& s : mStreams) {
      int ends[2];
      if (pipe(ends) != 0) return;
      // The duplicate keeps the old destination reachable once dup2 has put the pipe's write end
      // on descriptor 1 or 2. The spare write end is then closed, leaving the stream's own
      // descriptor to hold the pipe open.
      s.saved = dup(s.fd);
      s.read = ends[0];
      dup2(ends[1], s.fd);
      close(ends[1]);
    }
    mRunning = true;
    mReader = std::thread([this] { Read(); });
  }

  // Gives the streams back and waits until every byte written before is
  // passed on and looked at.
  void Stop() {
    // Makes a repeated Stop harmless, so MayReport can be called more than once.
    if (!mRunning) return;
    // What stdio still buffers must enter the pipes while the descriptors lead there, or the
    // reader would not see it.
    std::fflush(stdout);
    std::fflush(stderr);
    for (Stream& s : mStreams) {
      dup2(s.saved, s.fd);
      close(s.saved);
    }
    // The reader polls without a timeout; this byte is what tells it to finish.
    const char stop = 1;
    (void)!write(mStop[1], &stop, 1);
    // The reader uses the read ends and the stop pipe until it returns, so they are closed after
    // the join.
    mReader.join();
    for (Stream& s : mStreams) close(s.read);
    close(mStop[0]);
    close(mStop[1]);
    mRunning = false;
  }

 private:
  struct Stream {
    explicit Stream(int watched) : fd(watched) {}
    int fd;
    int saved = -1;
    int read = -1;
    // The line being gathered, kept across reads because a read can end in the middle of one.
    std::string line;
  };

  void Read() {
    // The first two entries follow the order of mStreams, as the loop below uses one index for
    // both; the third is the stop pipe.
    pollfd fds[3] = {{mStreams[0].read, POLLIN, 0}, {mStreams[1].read, POLLIN, 0}, {mStop[0], POLLIN, 0}};
    for (;;) {
      if (poll(fds, 3, -1) < 0) continue;
      bool stopping = fds[2].revents != 0;
      for (int i = 0; i < 2; ++i) {
        if (fds[i].revents) Drain(mStreams[i], stopping);
      }
      if (stopping) {
        // What is still in the pipes was written before the streams were
        // given back: read it without waiting.
        for (Stream& s : mStreams) {
          fcntl(s.read, F_SETFL, fcntl(s.read, F_GETFL) | O_NONBLOCK);
          Drain(s, true);
          // A last line without a newline was not looked at by Drain, so it is looked at here.
          if (!s.line.empty()) Look(s.line);
        }
        return;
      }
    }
  }

  // Without `all` it reads once, at most 4096 bytes, so that the caller returns to its poll; with
  // it, it reads on until a read gives nothing or fails.
  void Drain(Stream& s, bool all) {
    char buffer[4096];
    do {
      const ssize_t n = read(s.read, buffer, sizeof buffer);
      if (n <= 0) return;
      for (ssize_t done = 0; done < n;) {
        // A write may take fewer bytes than offered, so the rest is offered again. When it fails
        // the rest of this chunk is given up, but its lines are still examined below.
        const ssize_t w = write(s.saved, buffer + done, size_t(n - done));
        if (w <= 0) break;
        done += w;
      }
      for (ssize_t i = 0; i < n; ++i) {
        if (buffer[i] == '\n') {
          Look(s.line);
          s.line.clear();
        } else if (s.line.size() < 256) {
          // Past 256 characters a line is still passed on but no longer stored, which bounds the
          // memory a stream without newlines can take.
          s.line += buffer[i];
        }
      }
    } while (all);
  }

  // Runs on the reader's thread, so a refusal can appear at any moment of a benchmark.
  static void Look(const std::string& line) {
    if (IsErrorLine(line)) Refuse("an error line during the run: " + line);
  }

  Stream mStreams[2] = {Stream(STDOUT_FILENO), Stream(STDERR_FILENO)};
  int mStop[2] = {-1, -1};
  bool mRunning = false;
  std::thread mReader;
};

}  // namespace

// The same reason is kept once, so an error line repeated in every frame gives a single entry.
void Refuse(const std::string& why) {
  std::lock_guard<std::mutex> lock(RefusalMutex());
  if (std::find(Refusals().begin(), Refusals().end(), why) == Refusals().end()) Refusals().push_back(why);
}

bool Refused() {
  std::lock_guard<std::mutex> lock(RefusalMutex());
  return !Refusals().empty();
}

void WatchOutput() { OutputWatch::Instance().Start(); }

bool MayReport() {
  // The watch is stopped before the lock is taken: the reader may be inside Refuse waiting for
  // this mutex, and joining it with the mutex held would never end. Stopping first also lets the
  // reasons below go straight to the error stream, unwatched.
  OutputWatch::Instance().Stop();
  std::lock_guard<std::mutex> lock(RefusalMutex());
  if (Refusals().empty()) return true;
  std::fprintf(stderr, "no figures: the work measured did not all happen\n");
  for (const std::string& why : Refusals()) std::fprintf(stderr, "  %s\n", why.c_str());
  return false;
}

// Checks text already collected, line by line, with or without a final newline. For "ERROR a\nok"
// the newline is at 7, so "ERROR a" is refused, the next line starts at 8, and "ok" runs to the
// end at 10.
void ExpectNoErrorLines(const std::string& output, const std::string& who) {
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    if (IsErrorLine(line)) Refuse("an error line of " + who + ": " + line);
    start = end + 1;
  }
}

bool IsWarningLine(const std::string& line) {
  size_t start = 0;
  while (start < line.size() && std::isspace(static_cast<unsigned char>(line[start]))) ++start;
  // Case and colon both count: "Warning: x" matches, "warning: x" and "Warning x" do not.
  return line.compare(start, 8, "Warning:") == 0;
}

RefuseWarnings::RefuseWarnings(std::string who) {
  // The sink before this one is taken first, so that the new one never
  // runs without it.
  mPrevious = QL51::zvSetDbgSink(nullptr);
  // The sink holds its own copies of the text and of the earlier sink, so it does not refer back
  // to this object. Lines still reach the earlier sink, or the error stream when there was none.
  QL51::zvSetDbgSink([who = std::move(who), previous = mPrevious](const char* line) {
    if (IsWarningLine(line)) Refuse("a warning line while " + who + ": " + line);
    if (previous) {
      previous(line);
    } else {
      std::fprintf(stderr, "%s\n", line);
      std::fflush(stderr);
    }
  });
}

// Puts back the sink found at construction, so several of these must end in the reverse order of
// their making.
RefuseWarnings::~RefuseWarnings() { QL51::zvSetDbgSink(mPrevious); }

namespace {
// Text from Report, held back until PrintReport knows whether the run may be reported. It has no
// lock, so both belong on one thread.
std::string& Kept() {
  static std::string kept;
  return kept;
}
}  // namespace

void Report(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // vsnprintf uses up its argument list, and the text is formatted twice: once to measure, once to
  // write. With "%d ms" and 12 the first pass gives 5, the buffer takes 6 for the terminating
  // zero, and the resize drops it again.
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    std::string text(size_t(n) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, again);
    text.resize(size_t(n));
    Kept() += text;
  }
  va_end(again);
}

bool PrintReport() {
  // On a refusal the held text is neither printed nor cleared.
  if (!MayReport()) return false;
  std::fputs(Kept().c_str(), stdout);
  Kept().clear();
  PrintMissedGoals();
  return true;
}

// Hands the condition back, so a check can be both recorded and returned in one statement.
bool Expect(bool done, const std::string& what) {
  if (!done) Refuse(what);
  return done;
}

long LitPixels(int width, int height) {
  const std::vector<uint8_t> rgba = ReadFrame(width, height);
  long lit = 0;
  // A pixel counts when red, green or blue is not zero; alpha is ignored, so opaque black (0, 0,
  // 0, 255) adds nothing and (0, 1, 0, 0) adds one.
  for (size_t i = 0; i < rgba.size(); i += 4) lit += (rgba[i] | rgba[i + 1] | rgba[i + 2]) != 0;
  return lit;
}

long LitPixels() {
  const hostkit::Size size = hostkit::Screen::Main().DrawableSize();
  return LitPixels(int(size.width), int(size.height));
}

namespace {

// Clears the framebuffer to black, the GL state it touches given back: what
// the next benchmark draws is then not mistaken for what an earlier one left.
void ClearFrame() {
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  // glClear is confined to the scissor box, so the test is switched off for the whole frame to be
  // cleared.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

// The caller has counted the pixels by the time this runs, so clearing first does not affect the
// verdict, and the frame is cleared on failure too.
bool ExpectLit(benchmark::State& state, long lit) {
  ClearFrame();
  if (lit > 0) return true;
  state.SkipWithError("the frame has no lit pixels");
  return false;
}

}  // namespace

bool ExpectLitFrame(benchmark::State& state, int width, int height) {
  return ExpectLit(state, LitPixels(width, height));
}

bool ExpectLitFrame(benchmark::State& state) { return ExpectLit(state, LitPixels()); }

std::vector<uint8_t> ReadFrame(int width, int height) {
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  // Rows must be packed tightly to fit the buffer: at width 3 a row is 12 bytes, and an alignment
  // of 8 would pad it to 16 and write past the end. The setting stays in force afterwards. Rows
  // come bottom first, as GL orders them.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

// Takes y from the top, while GL counts from the bottom: in a frame 768 high, y 0 reads row 767.
// The result is 0xRRGGBB, so red 255, green 128, blue 0 gives 0xFF8000.
uint32_t PixelAt(int x, int y, int height) {
  uint8_t rgba[4] = {0, 0, 0, 0};
  glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
}

void PrintFrameRatio(const RatioReporter& reporter, const char* label, const std::string& a, const std::string& b,
                     double goal) {
  if (Refused()) return;
  const double wallA = reporter.Time(a), wallB = reporter.Time(b);
  // A zero time on either side leaves no ratio to print, and no goal is counted for it.
  if (!wallA || !wallB) return;
  const double cpuA = reporter.CpuTime(a), cpuB = reporter.CpuTime(b);
  std::printf("%s: frame %.1f ms / %.1f ms = %.2f; main-thread CPU %.2f ms / %.2f ms = %.2f%s\n", label, wallA, wallB,
              wallA / wallB, cpuA, cpuB, cpuA / cpuB,
              goal > 0 ? Goal(label, {wallA / wallB, cpuA / cpuB}, goal).c_str() : "");
}

namespace {
struct Goals {
  std::mutex mutex;
  // Goals checked so far, met or missed; `missed` holds a line for each that was not met.
  size_t held = 0;
  std::vector<std::string> missed;
};
Goals& KeptGoals() {
  static Goals goals;
  return goals;
}

std::string Formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}
}  // namespace

// One call is one goal however many values it has, and one value above the limit misses it; a
// value equal to the limit meets it. With 0.95 and 1.10 against 1 and "%.2f", the kept line ends
// "0.95, 1.10, goal <= 1" and the text returned is " (goal <= 1: MISSED)". The format must take
// exactly one double.
std::string Goal(const std::string& what, const std::vector<double>& values, double most, const char* format) {
  std::string figures;
  bool over = false;
  for (double value : values) {
    figures += (figures.empty() ? "" : ", ") + Formatted(format, value);
    over = over || value > most;
  }
  const std::string goal = "goal <= " + Formatted("%g", most);
  Goals& goals = KeptGoals();
  std::lock_guard<std::mutex> lock(goals.mutex);
  ++goals.held;
  if (!over) return " (" + goal + ")";
  goals.missed.push_back(what + ": " + figures + ", " + goal);
  return " (" + goal + ": MISSED)";
}

std::string AgainstGoal(const std::string& what, double value, double most, const char* format) {
  return Formatted(format, value) + Goal(what, {value}, most, format);
}

// The record is not cleared, so a second call counts the earlier goals again.
void PrintMissedGoals() {
  Goals& goals = KeptGoals();
  std::lock_guard<std::mutex> lock(goals.mutex);
  if (goals.held == 0) return;
  if (goals.missed.empty()) {
    std::printf("every goal printed was met (%zu)\n", goals.held);
    return;
  }
  std::printf("goals missed: %zu of %zu\n", goals.missed.size(), goals.held);
  for (const std::string& miss : goals.missed) std::printf("  MISSED %s\n", miss.c_str());
}

void PrintRatios(const RatioReporter& reporter, const std::vector<Ratio>& ratios, const Figures& more) {
  if (Refused()) return;
  for (const Ratio& ratio : ratios) {
    if (ratio.perFrame) {
      PrintFrameRatio(reporter, ratio.label.c_str(), ratio.a, ratio.b, ratio.goal);
    } else {
      PrintRatio(reporter, ratio.label.c_str(), ratio.a, ratio.b, ratio.decimals, ratio.scaleB, ratio.goal);
    }
  }
  // Runs before the summary, so that goals checked by the caller's own figures are counted in it.
  if (more) more(reporter);
  PrintMissedGoals();
}

int Main(int argc, char** argv, const std::vector<Ratio>& ratios, const Figures& more) {
  RatioReporter reporter;
  if (!RunBenchmarks(argc, argv, reporter)) return 1;
  PrintRatios(reporter, ratios, more);
  return 0;
}

// Takes a copy because it sorts. An even count gives the upper of the two middle values: 1, 2, 3,
// 4 gives 3. No values give 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Counts the calling thread alone, and not the time it sleeps or waits; meant for differences
// between two calls on the same thread.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

std::string UseScratchHome() {
  const std::string home = RequireScratchDir();
  hostkit::Settings::Current().home = home;
  // The bundle path points at the scratch folder as well, so a caller with a real bundle must set
  // its path after this call.
  hostkit::Settings::Current().bundlePath = home;
  return home;
}

std::unique_ptr<hostkit::GLContext> MakeOffscreenContext(int width, int height) {
  // Load works on the same current settings, so the home and bundle path chosen earlier are saved
  // here and put back after it.
  const hostkit::Settings chosen = hostkit::Settings::Current();
  hostkit::Settings::Load();
  hostkit::Settings::Current().home = chosen.home;
  hostkit::Settings::Current().bundlePath = chosen.bundlePath;
  std::unique_ptr<hostkit::GLContext> context = hostkit::GLContext::Create(1);
  if (!context || !hostkit::GLContext::SetCurrent(context.get())) {
    std::fprintf(stderr, "no OpenGL ES 1.1 context\n");
    std::exit(1);
  }
  hostkit::View view(hostkit::MakeRect(0, 0, width, height));
  int w = 0, h = 0;
  context->RenderbufferStorageFromDrawable(view, &w, &h);
  return context;
}

void CloseOffscreenContext(std::unique_ptr<hostkit::GLContext>& context) {
  // The context is released from the thread before it is destroyed, and the screen is closed last.
  hostkit::GLContext::SetCurrent(nullptr);
  context.reset();
  hostkit::Screen::Main().Close();
}

void SetUpRenderer(int width, int height) {
  QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
  renderer->SetOption("initcache", "1");
  renderer->SetOption("width", std::to_string(width).c_str());
  renderer->SetOption("height", std::to_string(height).c_str());
  // Nothing here pops this rectangle, so each call leaves one more on the renderer's stack.
  renderer->PushClippingRectangle(QL51::TURect(0, 0, width, height));
}

namespace {
// Moves only through AdvanceClock and is not reset by a new stage, so a later stage with the fixed
// clock goes on from where the earlier one left it.
unsigned gClockMs = 0;
unsigned FixedClock() { return gClockMs; }
}  // namespace

void AdvanceClock(unsigned ms) { gClockMs += ms; }

const char* BundleOverride() {
  const char* bundle = std::getenv("ZV_BENCH_BUNDLE");
  // A variable that is set but empty counts as not set.
  return bundle && *bundle ? bundle : nullptr;
}

namespace {

// The platform's asset manager, which notes what it processes while asked.
class RecordingAssetManager : public QL51::TAssetManager {
 public:
  void QueueToLoad(boost::shared_ptr<QL51::TAsset> asset, bool now) override {
    // The base class goes first, so that the load state read below is the one after its work:
    // `loaded` tells whether the asset was ready when the call returned.
    QL51::TAssetManager::QueueToLoad(asset, now);
    if (!sRecording || !asset) return;
    Load load;
    const QL51::TTexture* picture = asset->GetCast<QL51::TTexture>();
    load.name = (picture ? picture->GetName() : asset->GetTypeName()).get_utf8();
    load.picture = picture != nullptr;
    load.loaded = asset->GetLoadState() == QL51::TAsset::kLoaded;
    sLoads.push_back(load);
  }

  // Static because the platform takes the manager over when it is made, and the recording
  // functions below hold no pointer to it.
  static inline bool sRecording = false;
  static inline std::vector<Load> sLoads;
};

// The platform with a window manager, an asset manager and a string table.
std::unique_ptr<QL51::TPlatform> MakePlatform() {
  return std::unique_ptr<QL51::TPlatform>(new QL51::TPlatform(new QL51::TPlatformData(
      new QL51::TWindowManager(), new RecordingAssetManager(), new QL51::TStringTable())));
}

}  // namespace

void StartRecordingLoads() {
  RecordingAssetManager::sLoads.clear();
  RecordingAssetManager::sRecording = true;
}

std::vector<Load> StopRecordingLoads() {
  RecordingAssetManager::sRecording = false;
  // The list is moved out; StartRecordingLoads clears what remains before the next recording.
  return std::move(RecordingAssetManager::sLoads);
}

OffscreenStage::OffscreenStage(int width, int height, const Options& options) {
  mFixedClock = options.fixedClock;
  if (mFixedClock) QL51::zvSetMsSinceStartSource(&FixedClock);
  mHome = UseScratchHome();
  QL51::TPlatform::SetConfig(QL51::TPlatform::kEncryptionKey, "Qm7tVx2Lp9Rk");
  // Follows UseScratchHome, which would overwrite the path, and comes before the context is made,
  // which carries the path across its reload of the settings.
  if (options.bundle) hostkit::Settings::Current().bundlePath = BundleOverride() ? BundleOverride() : options.bundle;
  if (options.platform) mPlatform = MakePlatform();
  mContext = MakeOffscreenContext(width, height);
  SetUpRenderer(width, height);
}

OffscreenStage::~OffscreenStage() {
  // The platform goes while the GL context is still current, so anything it releases there has a
  // context to work on.
  mPlatform.reset();
  CloseOffscreenContext(mContext);
  if (mFixedClock) QL51::zvSetMsSinceStartSource(nullptr);
}

void DrawFrame(const std::function<void()>& render) {
  QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
  renderer->BeginDraw();
  renderer->Begin2d();
  render();
  renderer->End2d();
  renderer->EndDraw(false);
  // Waits until GL has finished, so a measured frame includes its rasterising and not just the
  // queuing of commands.
  glFinish();
}

namespace {

// The application started as the game starts it (its names and the key of
// the settings' database), with `game`'s part of the catalogue file.
void StartApplication(int width, int height, const char* catalogueFile, const char* game) {
  swtApplication::create(width, height);
  swtApplication::mInstance->preInit("spindrell", "zorvanite", "Qm7tVx2Lp9Rk", "spindrell");
  swtApplication::mInstance->init();
  swtAssetManager* catalogue = swtApplication::mInstance->getAssetManager();
  // The file must be loaded before a game's part of it can be chosen; either failing ends the
  // program.
  if (!catalogue->loadXml(catalogueFile, false) || !catalogue->assignAssetForGame(game)) {
    std::fprintf(stderr, "the catalogue %s did not load\n", catalogueFile);
    std::exit(1);
  }
}

}  // namespace

SampleStage::SampleStage(int width, int height, const char* bundle, bool fixedClock)
    : OffscreenStage(width, height, Options{bundle, true, fixedClock}) {
  StartApplication(width, height, "assets.xml", "Spindrell");
  // Without the trace a screen's script stops at its first line and builds
  // nothing; a waiting DoModal outside the UI coroutine would never return.
  wndRegisterGameWindowClasses(*swtApplication::mInstance);
  // The UI's utility functions the game's start-up publishes (the map asks
  // IsSettingEnabled whether to show an ad).
  UIUtilities::RegisterUtilities();
  if (QL51::TWindowScript* script = QL51::TWindowManager::GetInstance()->GetScript()) {
    script->DoLuaString(
        "function SWT_TRACE() end\n"
        "function DoModal(path) PushModal(path) ReadFile(path) DoFitToChildren() end\n");
  }
}

// Runs before the base class's destructor, so the application is freed while the platform and the
// context still exist.
SampleStage::~SampleStage() { swtApplication::free(); }

// Needs no GL context: of the application's start-up steps it runs just the two for strings and
// Lua globals. They are picked by name, so a step renamed elsewhere would be skipped without a
// message.
DataStage::DataStage(const char* bundle) {
  UseScratchHome();
  hostkit::Settings::Current().bundlePath = BundleOverride() ? BundleOverride() : bundle;
  mPlatform = MakePlatform();
  swtApplication::create(800, 600);
  for (const swtApplication::InitStep& step : swtApplication::initSteps()) {
    const std::string name = step.name;
    if (name == "localised strings and window title" || name == "Lua globals") {
      (swtApplication::mInstance->*step.run)(false);
    }
  }
}

DataStage::~DataStage() { swtApplication::free(); }

// Needs a stage's application to exist already.
gmSpindrell* StartSampleGame(unsigned seed) {
  swtApplication::mInstance->getSettings()->createNewUser("Bench");
  gmSpindrell* game = new gmSpindrell();
  swtApplication::mInstance->setGame(game);
  game->loadGameSettings("config.xml");
  game->loadLocationSettings(0);
  // Gives each role its actor from the data; it reads dataRoles, so it follows both loads.
  for (const dtRoles& role : game->dataRoles) game->getPlayer()->setActorForRol(role.id, role.actorId);
  // Seeded after the loading, so random numbers drawn there do not shift the sequence the
  // benchmark sees.
  std::srand(seed);
  wndClimaxScene::setIndex = -1;
  return game;
}

void WriteUserFile(const char* name, const std::string& text) {
  QL51::TFile file;
  if (!file.Open(name, QL51::eFileModeWrite)) std::exit(1);
  file.Write(text.data(), unsigned(text.size()));
  file.Close();
}

void StartBenchApplication(int width, int height, const std::string& entries) {
  // The entries are pasted in as they are, so they must be well-formed XML. The file has to be
  // written before the application starts, which loads it as its catalogue.
  WriteUserFile("user:bench/assets.xml",
                "<xmlData><assets><game name='Bench'>" + entries + "</game></assets></xmlData>");
  StartApplication(width, height, "user:bench/assets.xml", "Bench");
}

}  // namespace zvbench
