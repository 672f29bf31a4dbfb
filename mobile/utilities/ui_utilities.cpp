/*
 * Carries out the small requests that scripts and other services make about windows, settings,
 * files, times and lengths. The window functions start from the top modal window at each call and
 * keep no pointer between calls, so a name is resolved against whatever dialog is on top at that
 * moment. Some also look in that dialog's parent, and the choice between Find and FindWithFallback
 * decides which. The file helpers report failure through their result instead of throwing file
 * system errors. The scaling functions at the end share one factor, worked out at first use.
 */
#include "utilities/ui_utilities.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "hostkit/uuid.h"
#include "zv/browser_link.h"
#include "zv/button.h"
#include "zv/diagnostic.h"
#include "zv/handheld_platform.h"
#include "zv/modal_window.h"
#include "zv/number_conversion.h"
#include "zv/platform.h"
#include "zv/window.h"
#include "zv/window_manager.h"

using QL51::str;
using QL51::TWindow;
using QL51::TWindowManager;

namespace UIUtilities {

namespace {

TWindow* TopModal() {
  TWindowManager* manager = TWindowManager::GetInstance();
  return manager ? manager->GetTopModalWindow() : nullptr;
}

// The named window in the top modal, itself included, at any depth.
TWindow* Find(const str& name) {
  TWindow* top = TopModal();
  return top ? top->GetChildWindow(name, -1) : nullptr;
}

// As Find, then in the top modal's parent (the dialog underneath), when it
// has one.
TWindow* FindWithFallback(const str& name) {
  // The top modal goes first, so a name used in both dialogs means the window in the upper one.
  if (TWindow* found = Find(name)) return found;
  TWindow* top = TopModal();
  TWindow* parent = top ? top->GetParent() : nullptr;
  return parent ? parent->GetChildWindow(name, -1) : nullptr;
}

QL51::TButton* FindButton(const str& name) {
  // No fallback here: a check box in the dialog underneath is not reached, and reads as unchecked.
  // A window that is no button gives null as well.
  TWindow* window = Find(name);
  return window ? window->GetCast<QL51::TButton>() : nullptr;
}

// The text as a Lua string literal: quoted, with every byte that could end
// or change it escaped, so that a file name stays a value.
std::string LuaQuoted(const str& text) {
  std::string quoted = "\"";
  for (const char* c = text.get_utf8(); *c; ++c) {
    const unsigned char byte = static_cast<unsigned char>(*c);
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(byte);
    } else if (byte < 0x20 || byte == 0x7F) {
      // Three digits, so that a digit after it is not read as part of it.
      char escape[5];
      // A newline (10) before the character 1 becomes \0101, read back as byte 10 and then "1";
      // unpadded, \101 would be read as the single byte 101, the letter "e". The buffer holds the
      // backslash, three digits and the terminating zero.
      std::snprintf(escape, sizeof escape, "\\%03u", static_cast<unsigned>(byte));
      quoted += escape;
    } else {
      // Bytes from 0x80 up pass unchanged, so UTF-8 names stay whole.
      quoted += static_cast<char>(byte);
    }
  }
  return quoted + "\"";
}

}  // namespace

void OpenUrl(str address) { QL51::zvOpenBrowserLink(address); }

bool GetChecked(str name) {
  QL51::TButton* button = FindButton(name);
  return button && button->IsOn();
}

void SetChecked(str name, bool on) {
  if (QL51::TButton* button = FindButton(name)) button->SetOn(on);
}

void CreateChild(str parentName, str scriptFile) {
  TWindow* parent = FindWithFallback(parentName);
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!parent || !manager) return;
  // The script name becomes part of Lua source here, so it has to go through LuaQuoted; a bare
  // quote in it would end the literal early.
  manager->DoLuaString(parent, str::getFormatted("ReadFile(%s);", LuaQuoted(scriptFile).c_str()));
}

void EnableWindow(str name, bool enable) { EnableWindow(FindWithFallback(name), enable); }

void EnableWindow(TWindow* window, bool enable) {
  if (!window) return;
  window->SetFlag(TWindow::kVisible, enable);
  window->SetFlag(TWindow::kEnabled, enable);
  if (!enable) {
    if (QL51::TButton* button = window->GetCast<QL51::TButton>()) button->OnMouseLeave();
  }
}

void KludgeSetFocus(str name) {
  TWindow* window = FindWithFallback(name);
  // The manager needs no check of its own, because a window can only have been found through it.
  if (window) TWindowManager::GetInstance()->SetFocus(window);
}

int GetWindowX(str name) {
  TWindow* window = Find(name);
  return window ? window->GetRect().left : 0;
}

int GetWindowY(str name) {
  TWindow* window = Find(name);
  return window ? window->GetRect().top : 0;
}

void CloseNamedWindow(str name) {
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindow* top = TopModal();
  if (!manager || !top) return;
  TWindow* window = top->GetChildWindow(name, -1);
  if (window) {
    const bool modalRoot = (window->GetFlags() & TWindow::kModalRoot) != 0;
    // Modal windows leave through the manager's PopModal; detaching and destroying, as done
    // further down, is for ordinary windows and for those found in the dialog underneath.
    if ((window->GetParent() == top && modalRoot) || window == top) {
      manager->PopModal(name);
      return;
    }
  } else {
    TWindow* parent = top->GetParent();
    window = parent ? parent->GetChildWindow(name, -1) : nullptr;
    if (!window) return;
  }
  TWindow* parent = window->GetParent();
  // A window without a parent has nothing to be taken out of, so it is left as it is.
  if (!parent) return;
  // The order matters: the window leaves its parent before it is handed over for destruction.
  parent->OrphanChild(window);
  manager->SafeDestroyWindow(window);
}

bool IsSettingEnabled(str key) { return QL51::TPlatform::IsEnabled(key); }

str GetSetting(str key, str fallback) { return QL51::TPlatform::GetConfig(key, fallback); }

void EnableEmailKeys(bool on) { EnableKeyboardEmailKeys(on); }

bool RuntimeDebugCheck() { return false; }

bool IsCurrentTimeInRange(str start, str end) {
  const std::optional<time_t> from = StringToTime(start);
  const std::optional<time_t> to = StringToTime(end);
  // Both times are read before this test, so each unreadable one gets its own warning. With a
  // start later than the end the answer is false at any time.
  if (!from || !to) return false;
  const time_t now = time(nullptr);
  // Times have whole minutes, so an end of 18:30 still includes 18:30:00 but not 18:30:01.
  return *from <= now && now <= *to;
}

str GenerateUuid() { return str(hostkit::Uuid::Generate().ToString().c_str()); }

bool CopyFolder(const str& from, const str& to) {
  std::error_code error;
  const std::filesystem::path source(from.get_utf8());
  const std::filesystem::path target(to.get_utf8());
  if (!std::filesystem::exists(source, error) || std::filesystem::exists(target, error)) return false;
  // Stops at the first error and does not undo what was copied until then; a destination left that
  // way makes the next call refuse.
  std::filesystem::copy(source, target, std::filesystem::copy_options::recursive, error);
  return !error;
}

bool DeleteFileOrDirectory(const str& path) {
  std::error_code error;
  const std::uintmax_t removed = std::filesystem::remove_all(std::filesystem::path(path.get_utf8()), error);
  // Removing a path that does not exist is no error but counts 0, and so answers false. On an
  // error the count is the largest value of its type, which is why the error is tested too.
  return !error && removed > 0;
}

std::optional<time_t> StringToTime(const str& text) {
  tm fields = {};
  // Only the start of the text has to match; characters after the minutes are ignored.
  if (!strptime(text.get_utf8(), "%Y%b%d:%H:%M", &fields)) {
    QL51::zvWriteWarning(str::getFormatted("the time \"%s\" is not of the form 2011Dec24:18:30", text.get_utf8()));
    return std::nullopt;
  }
  fields.tm_sec = 0;
  // The system's daylight-saving rule for that day.
  fields.tm_isdst = -1;
  return mktime(&fields);
}

}  // namespace UIUtilities

void EnableKeyboardEmailKeys(bool on) {
  const int kEmailAddressLayout = 7;
  const int kDefaultLayout = 0;
  QL51::THandheldPlatform::GetInstance()->SetKeyboardType(on ? kEmailAddressLayout : kDefaultLayout);
}

namespace Utilities {

namespace {

struct TScaling {
  bool kludgeDoubleScaling;
  float divisor;
  float scale;
};

const TScaling& Scaling() {
  // Runs once, at the first call, so the configuration and the handheld platform must be ready by
  // then. A device scale of 2 gives a factor of 1, or 2 with the flag on.
  static const TScaling scaling = [] {
    TScaling made;
    made.kludgeDoubleScaling = QL51::TPlatform::IsEnabled("kludgedoublescaling");
    made.divisor = made.kludgeDoubleScaling ? 1.0f : 2.0f;
    made.scale = QL51::THandheldPlatform::GetInstance()->GetDeviceScale() / made.divisor;
    return made;
  }();
  return scaling;
}

}  // namespace

// With a factor of 0.5, a length of 3 becomes 1.5 and rounds to 2, and -3 becomes -2.
int ScaleCoordinate(int value) {
  // A large value on a double-resolution device scales past the int range:
  // the result keeps to its ends.
  return QL51::RoundAwayFromZero<int>(static_cast<float>(value) * Scaling().scale);
}

int ScaleX(int value) { return ScaleCoordinate(value); }
int ScaleY(int value) { return ScaleCoordinate(value); }

}  // namespace Utilities
