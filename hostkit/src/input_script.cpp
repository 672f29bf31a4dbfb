/*
 * Turns lines of text, made of a time in milliseconds, an event name and its arguments, into
 * events and delivers them once the clock reaches their time. Load parses a whole file and sorts
 * it by time; Follow keeps a pipe open, from which ReadFollowed takes one event at a time after
 * the earlier ones are delivered. mNext marks the first event still to come. Poll hands what is
 * due to Deliver, which passes it to the touch tracker, the text field, the clock, the screenshots
 * or the application.
 */
#include "hostkit/input_script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "alert_input.h"
#include "followed_pipe.h"
#include "hostkit/application.h"
#include "hostkit/clock.h"
#include "hostkit/screen.h"
#include "hostkit/screenshot.h"
#include "hostkit/settings.h"
#include "hostkit/text_field.h"
#include "log.h"
#include "termination_signals.h"
#include "touch_tracker.h"

namespace hostkit {

namespace {

struct Verb {
  const char* name;
  InputScript::Kind kind;
};

// Names are compared exactly, so "Down" is an unknown event.
const Verb kVerbs[] = {
    {"down", InputScript::Kind::kDown},
    {"move", InputScript::Kind::kMove},
    {"up", InputScript::Kind::kUp},
    {"cancel", InputScript::Kind::kCancel},
    {"text", InputScript::Kind::kText},
    {"backspace", InputScript::Kind::kBackspace},
    {"return", InputScript::Kind::kReturn},
    {"resign-active", InputScript::Kind::kResignActive},
    {"become-active", InputScript::Kind::kBecomeActive},
    {"memory-warning", InputScript::Kind::kMemoryWarning},
    {"terminate", InputScript::Kind::kTerminate},
    {"frame-step", InputScript::Kind::kFrameStep},
    {"screenshot", InputScript::Kind::kScreenshot},
};

// Counts on the touch kinds standing first in Kind with kCancel as their last; another kind placed
// before it would be parsed as a touch.
bool IsTouch(InputScript::Kind k) { return k <= InputScript::Kind::kCancel; }

bool ReadNumber(const std::string& word, double min, double max, double* out) {
  if (word.empty()) return false;
  // strtod sets errno on a range error but does not clear it, so an old value would fail a good
  // number. The whole word has to be used up: "12px" is refused.
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(word.c_str(), &end);
  if (errno || *end || !std::isfinite(v) || v < min || v > max) return false;
  *out = v;
  return true;
}

// One line into an event; the reason when it is malformed.
std::string ParseLine(const std::string& line, InputScript::Event* e) {
  std::istringstream in(line);
  std::string timeWord, verbWord;
  in >> timeWord >> verbWord;
  double time;
  // Digits only, because strtod alone would also take "1e3", "0x10" or "+5". The upper limit is
  // the largest uint32_t, a little under 50 days.
  if (timeWord.find_first_not_of("0123456789") != std::string::npos ||
      !ReadNumber(timeWord, 0, 4294967295.0, &time))
    return "the time \"" + timeWord + "\" is not a number of milliseconds";
  e->timeMs = uint32_t(time);
  const Verb* verb = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                  [&](const Verb& v) { return verbWord == v.name; });
  if (verb == std::end(kVerbs)) return "unknown event \"" + verbWord + "\"";
  e->kind = verb->kind;
  if (e->kind == InputScript::Kind::kText) {
    // The text is the rest of the line after one blank, blanks included.
    size_t at = line.find(verbWord, line.find(timeWord) + timeWord.size()) + verbWord.size();
    // Exactly one blank parts the name from the text, and a tab will not do. "5 text  hi" with two
    // blanks types " hi", the second blank included.
    if (at >= line.size() || line[at] != ' ' || at + 1 == line.size()) return "text without characters";
    e->text = line.substr(at + 1);
    return "";
  }
  std::string rest[4];
  int words = 0;
  // Reads up to four words although no event takes more than three, so that a surplus word makes
  // the count wrong instead of passing unnoticed.
  for (std::string w; words < 4 && in >> w;) rest[words++] = w;
  if (IsTouch(e->kind)) {
    double finger, x, y;
    if (words != 3) return "a touch needs a finger, x and y";
    if (rest[0].find_first_not_of("0123456789") != std::string::npos ||
        !ReadNumber(rest[0], 0, 1e6, &finger))
      return "the finger \"" + rest[0] + "\" is not a whole number";
    // Positions may be negative or fractional, unlike the finger; "nan" and "inf" are refused by
    // ReadNumber.
    if (!ReadNumber(rest[1], -1e6, 1e6, &x) || !ReadNumber(rest[2], -1e6, 1e6, &y))
      return "the position is not two numbers";
    e->finger = int(finger);
    e->x = float(x);
    e->y = float(y);
    return "";
  }
  if (e->kind == InputScript::Kind::kScreenshot) {
    // The name becomes a file beside the run's screenshot: no folders.
    if (words != 1 || rest[0].find_first_of("/\\") != std::string::npos || rest[0] == "." || rest[0] == "..")
      return "screenshot needs one name without a folder";
    e->text = rest[0];
    return "";
  }
  if (e->kind == InputScript::Kind::kFrameStep) {
    double step;
    if (words != 1 || rest[0].find_first_not_of("0123456789") != std::string::npos ||
        !ReadNumber(rest[0], 1, 60000, &step))
      return "frame-step needs a whole number of milliseconds from 1 to 60000";
    e->stepMs = uint32_t(step);
    return "";
  }
  if (words != 0) return "\"" + verbWord + "\" takes no arguments";
  return "";
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, std::vector<std::string>* errors) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  // Blank and comment lines are counted too, so the number in a warning is the line's place in the
  // file.
  for (int number = 1; std::getline(in, line); ++number) {
    // getline leaves the carriage return of a CRLF line end, which would otherwise be typed as
    // part of a text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    // A # starts a comment only as the first character after the indent; "5 text #1" types "#1".
    if (first == std::string::npos || line[first] == '#') continue;
    Event e;
    e.line = number;
    std::string problem = ParseLine(line.substr(first), &e);
    if (!problem.empty()) {
      // A malformed line is left out and the rest of the script still counts; without an errors
      // list its reason is dropped.
      if (errors) errors->push_back("line " + std::to_string(number) + ": " + problem);
      continue;
    }
    script.mEvents.push_back(std::move(e));
  }
  // Stable, so that events of the same time keep the order they were written in: a down and an up
  // both at 100 stay in that order.
  std::stable_sort(script.mEvents.begin(), script.mEvents.end(),
                   [](const Event& a, const Event& b) { return a.timeMs < b.timeMs; });
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogWarning("the input script " + path + " cannot be read; no scripted input");
    return InputScript();
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<std::string> errors;
  InputScript script = Parse(text.str(), &errors);
  for (const std::string& e : errors) LogWarning("input script " + path + ", " + e + "; skipped");
  return script;
}

// Only opens the file; reading starts in ReadFollowed. Followed events are not sorted, so one with
// an earlier time than its predecessor is due as soon as its turn comes.
InputScript InputScript::Follow(const std::string& path) {
  InputScript script;
  auto in = std::make_shared<FollowedPipe>(path);
  if (!in->Opened()) {
    LogWarning("the input script " + path + " cannot be read; no scripted input");
    return script;
  }
  script.mFollowed = std::move(in);
  script.mPath = path;
  return script;
}

// Takes in lines until one gives an event, which makes Finished false and ends the loop; further
// lines wait for a later call. Blank, comment and malformed lines are passed over. NextLine waits
// for the writer, so the caller is held until an event, the end of the input or a signal comes.
void InputScript::ReadFollowed() {
  std::string line;
  // Stays kLine when the loop ends because an event came in, so that kEnd and kEndAsked can come
  // only from the pipe.
  FollowedPipe::Result read = FollowedPipe::Result::kLine;
  while (Finished() && mFollowed && (read = mFollowed->NextLine(&line)) == FollowedPipe::Result::kLine) {
    ++mLinesRead;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    Event e;
    e.line = mLinesRead;
    std::string problem = ParseLine(line.substr(first), &e);
    if (!problem.empty()) {
      LogWarning("input script " + mPath + ", line " + std::to_string(mLinesRead) + ": " + problem + "; skipped");
      continue;
    }
    mEvents.push_back(std::move(e));
  }
  if (read == FollowedPipe::Result::kEndAsked) {
    // The run ends as the signal asks; the pipe is read no further.
    RunLoop::Main().Stop();
    return;
  }
  // An event waits to be delivered, so the pipe stays open. Past this point the input has ended
  // and no event is left.
  if (!Finished()) return;
  mFollowed.reset();
  // The writer is gone and nothing else would end a run without a frame
  // limit whose application keeps presenting frames (a level on screen
  // never goes idle): the end of its input is its end, as a terminate,
  // unless a signal caught just before ends it.
  Application* app = Application::Shared();
  if (app && !app->IsTerminating() && Settings::Current().frameLimit == 0 && !TerminationSignals::Caught()) {
    LogLine("hostkit: the followed input " + mPath + " ended; the application terminates");
    app->Terminate();
  }
}

std::optional<int64_t> InputScript::NextDueMicros() const {
  if (Finished()) return std::nullopt;
  // Widened before the multiplication: the largest time in milliseconds times 1000 does not fit 32
  // bits.
  return int64_t(mEvents[mNext].timeMs) * 1000;
}

void InputScript::Poll() {
  // Read once, so that events falling due during the deliveries wait for the next Poll.
  int64_t now = Clock::Shared().MicrosSinceStart();
  TouchTracker& touches = TouchTracker::Shared();
  uint32_t batchTime = 0;
  while (!Finished() && int64_t(mEvents[mNext].timeMs) * 1000 <= now) {
    // mNext moves on before the delivery, so a Poll reached from a handler would not deliver this
    // event again. The reference points into mEvents, so Deliver must not add events.
    const Event& e = mEvents[mNext++];
    // Touches of one time share a flush: two fingers down at 100 go together, and a move at 116
    // flushes them first. Other events flush as well, so they come after the touches written
    // before them.
    if (!IsTouch(e.kind) || e.timeMs != batchTime) touches.Flush();
    batchTime = e.timeMs;
    Deliver(e);
  }
  touches.Flush();
  // A followed script waits for its writer only once the frames it asked
  // for are kept: the writer decides from them.
  if (mFollowed && Finished() && !Screenshot::HasNamedPending()) ReadFollowed();
}

bool InputScript::TerminatesBy(int64_t micros) const {
  // Looks ahead without delivering. Stopping at the first later event counts on time order, as
  // Parse leaves it.
  for (size_t n = mNext; n < mEvents.size() && int64_t(mEvents[n].timeMs) * 1000 <= micros; ++n) {
    if (mEvents[n].kind == Kind::kTerminate) return true;
  }
  return false;
}

bool InputScript::TakeInMoreWhenIdle() {
  if (!mFollowed || !Finished()) return false;
  // ReadFollowed also returns at the end of the input or on a signal, so the growth of mEvents
  // tells whether an event came in.
  const size_t read = mEvents.size();
  ReadFollowed();
  return mEvents.size() > read;
}

void InputScript::Deliver(const Event& e) {
  TouchTracker& touches = TouchTracker::Shared();
  float scale = Screen::Main().Scale();
  // The tracker takes pixels: at scale 2 a scripted x of 160 becomes 320.
  Point pixel{e.x * scale, e.y * scale};
  // Touches carry their scripted time, not the moment of delivery, so a late Poll does not alter
  // their timing: 1500 is 1.5 seconds.
  double when = e.timeMs / 1000.0;
  auto src = TouchTracker::Source::kScript;
  bool ok = true;
  switch (e.kind) {
    case Kind::kDown:
      ok = touches.Down(src, 0, e.finger, pixel, when);
      break;
    case Kind::kMove:
      ok = touches.Move(src, 0, e.finger, pixel, when);
      break;
    case Kind::kUp:
      ok = touches.Up(src, 0, e.finger, pixel, when);
      break;
    case Kind::kCancel:
      ok = touches.Cancel(src, 0, e.finger, pixel, when);
      break;
    case Kind::kText:
    case Kind::kBackspace:
    case Kind::kReturn: {
      // The same rule as for real keys in the event pump, but with a warning, since the script's
      // writer expected the typing to arrive.
      if (AlertHoldsInput()) {
        LogWarning("input script line " + std::to_string(e.line) + ": typing while an alert shows is dropped");
        return;
      }
      TextField* field = TextField::FirstResponder();
      if (!field) {
        LogWarning("input script line " + std::to_string(e.line) +
                   ": typing with no keyboard shown is dropped");
        return;
      }
      if (e.kind == Kind::kText) field->TypeText(e.text);
      if (e.kind == Kind::kBackspace) field->TypeBackspace();
      if (e.kind == Kind::kReturn) field->TypeReturn();
      return;
    }
    case Kind::kFrameStep:
      if (!Clock::Shared().IsVirtual()) {
        LogWarning("input script line " + std::to_string(e.line) + ": frame-step without the virtual clock is ignored");
        return;
      }
      Clock::Shared().SetFrameStep(e.stepMs);
      return;
    case Kind::kScreenshot:
      if (!Screenshot::KeepNextPresented(e.text)) {
        LogWarning("input script line " + std::to_string(e.line) +
                   ": a screenshot needs HOSTKIT_SCREENSHOT and drawn frames; none is kept");
      }
      return;
    case Kind::kResignActive:
    case Kind::kBecomeActive:
    case Kind::kMemoryWarning:
    case Kind::kTerminate: {
      Application* app = Application::Shared();
      if (!app) return;
      if (e.kind == Kind::kResignActive) app->ResignActive();
      if (e.kind == Kind::kBecomeActive) app->BecomeActive();
      if (e.kind == Kind::kMemoryWarning) app->ReceiveMemoryWarning();
      if (e.kind == Kind::kTerminate) app->Terminate();
      return;
    }
  }
  // Only touches get here; the other kinds return inside the switch.
  if (!ok) {
    LogWarning("input script line " + std::to_string(e.line) +
               (e.kind == Kind::kDown ? ": the finger is down already" : ": the finger is not down"));
  }
}

}  // namespace hostkit
