// The UI utilities as scripts call them, on a test dialog over another on the
// real window manager; the coordinate scale per device scale, each in a
// process of its own; the keyboard layout, folders, times, links and the
// device model.
#include "utilities/ui_utilities.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/window_fixture.h"
#include "hostkit/browser.h"
#include "hostkit/gl_context.h"
#include "hostkit/settings.h"
#include "iphone/gl_view.h"
#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "utilities/device_platform.h"
#include "zv/platform.h"

namespace {

using QL51::TRect;
using QL51::TWindow;

// The screen, then the modal "base" holding "underneath" at (25, 30), and on
// top the modal "dialog" holding "panel", which holds "label".
class UtilitiesOnADialog : public zvtest::WindowFixture {
 protected:
  void SetUp() override {
    // The base fixture comes first because the windows below are pushed and added through the
    // manager that it provides.
    WindowFixture::SetUp();
    UIUtilities::RegisterUtilities();
    // Push order is stacking order: base goes first so that dialog ends up as the top modal, the
    // one in which the utilities start their search for a name.
    base = Push("base");
    underneath = Add(base, "underneath", TRect(25, 30, 125, 80));
    dialog = Push("dialog");
    panel = Add(dialog, "panel", TRect(40, 100, 280, 300));
    label = Add(panel, "label", TRect(10, 12, 100, 40));
  }

  // Runs the Lua text; the value of `gResult` afterwards.
  double Lua(const std::string& text) {
    QL51::TWindowScript* script = manager->GetScript();
    // gResult is a Lua global and outlives one call, so it is cleared first; otherwise text that
    // sets nothing would hand back the previous call's value.
    script->DoLuaString("gResult = nil");
    script->DoLuaString(text.c_str());
    // A boolean is turned into a number because the result is read back as one: true becomes 1 and
    // false becomes 0, while numbers pass through untouched.
    script->DoLuaString("if type(gResult) == 'boolean' then gResult = gResult and 1 or 0 end");
    return script->GetGlobalNumber("gResult");
  }

  // Plain pointers into the window tree. A test that closes one of these windows must not call
  // through its pointer afterwards, only compare it.
  zvtest::TTestModal* base = nullptr;
  zvtest::TTestWindow* underneath = nullptr;
  zvtest::TTestModal* dialog = nullptr;
  zvtest::TTestWindow* panel = nullptr;
  zvtest::TTestWindow* label = nullptr;
};

// Both bits together. Masking with this and comparing with 0 asks that both are cleared, comparing
// with kShown asks that both are set, and other flags are ignored either way.
const uint32_t kShown = TWindow::kEnabled | TWindow::kVisible;

TEST_F(UtilitiesOnADialog, EnableWindowFallsBackToTheDialogUnderneathButGetWindowXDoesNot) {
  EXPECT_EQ(Lua("gResult = GetWindowX('panel')"), 40);
  // Positions are relative to the parent: label sits at 12 inside panel, whose own top is 100, so
  // a screen position would have given 112 here.
  EXPECT_EQ(Lua("gResult = GetWindowY('label')"), 12);
  // The window exists at (25, 30) in base, so 0 for both coordinates means that it was not found,
  // not that it lies at the origin.
  EXPECT_EQ(Lua("gResult = GetWindowX('underneath')"), 0);
  EXPECT_EQ(Lua("gResult = GetWindowY('underneath')"), 0);

  Lua("EnableWindow('underneath', false)");
  EXPECT_EQ(underneath->GetFlags() & kShown, 0u);
  Lua("EnableWindow('underneath', true)");
  EXPECT_EQ(underneath->GetFlags() & kShown, kShown);
  // label is a child of panel, not of dialog itself, so the search has to go deeper than the
  // dialog's direct children.
  Lua("EnableWindow('label', false)");
  EXPECT_EQ(label->GetFlags() & kShown, 0u);
}

TEST_F(UtilitiesOnADialog, CloseNamedWindowRemovesChildrenByNameAndPopsTheTopModalByItsOwn) {
  // Closed from the inside out: label goes while panel is still in place, so that each check can
  // ask a parent that is still there.
  Lua("CloseNamedWindow('label')");
  EXPECT_FALSE(panel->HasChild(label));
  Lua("CloseNamedWindow('panel')");
  EXPECT_FALSE(dialog->HasChild(panel));
  // In the dialog underneath.
  Lua("CloseNamedWindow('underneath')");
  EXPECT_FALSE(base->HasChild(underneath));
  manager->ClearDestroyedWindows();

  // A name found nowhere must leave the modal stack alone; popping the top modal needs an exact
  // match with its own name, as in the call after this.
  Lua("CloseNamedWindow('nothing by this name')");
  EXPECT_EQ(manager->GetTopModalWindow(), dialog);
  Lua("CloseNamedWindow('dialog')");
  EXPECT_EQ(manager->GetTopModalWindow(), base);
}

TEST_F(UtilitiesOnADialog, WithNoParentTheFallbackFindsNothing) {
  // Popping base by name takes the dialog above it away too, which leaves the screen on top. The
  // two assertions that follow guard the premise: without a parent there is no window underneath
  // to fall back to.
  manager->PopModal("base");
  ASSERT_EQ(manager->GetTopModalWindow(), screen);
  ASSERT_EQ(screen->GetParent(), nullptr);
  // All four calls are made in one piece of Lua with a name that no longer exists. None may fail
  // on the missing parent or change the stack, which is checked at the end.
  Lua("EnableWindow('panel', false) KludgeSetFocus('panel') CloseNamedWindow('panel') "
      "CreateChild('panel', 'user:child.lua')");
  EXPECT_EQ(Lua("gResult = GetWindowX('panel') + GetWindowY('panel')"), 0);
  EXPECT_EQ(Lua("gResult = GetChecked('panel')"), 0);
  EXPECT_EQ(manager->GetTopModalWindow(), screen);
}

TEST_F(UtilitiesOnADialog, CreateChildRunsTheFileUnderTheWindowAndNeverRunsItsName) {
  // The "user:" prefix in the script call resolves to this folder, so the file must be written
  // here to be found.
  zvtest::WriteFile(services->UserDir() + "/child.lua",
                    "MakeDialog { Window { name = 'child', x = 3, y = 4, w = 20, h = 20 } }");
  Lua("CreateChild('panel', 'user:child.lua')");
  TWindow* child = panel->GetChildWindow("child", 1);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetParent(), panel);
  // The 3 comes from the file's own x and is relative to panel, which shows that the file was run
  // with panel as the parent.
  EXPECT_EQ(child->GetRect().left, 3);

  // A name that would close the call and run code of its own is only ever a
  // file name that does not open.
  zvtest::DebugCapture capture;
  // Each name tries another way out of a Lua string: a single quote, a double quote, a backslash
  // before the quote, which defeats escaping that only adds a backslash, and a closing long
  // bracket. The trailing dashes would comment out the rest of the call.
  for (const char* name :
       {"x'); gInjected = 1; --", "x\"); gInjected = 1; --", "x\\'); gInjected = 1; --", "x]]); gInjected = 1; --"}) {
    // Passed as a global so that the test's own Lua text needs no quoting and the name reaches
    // CreateChild exactly as written.
    manager->GetScript()->SetGlobalString("gName", name);
    Lua("CreateChild('panel', gName)");
    EXPECT_EQ(Lua("gResult = gInjected or 0"), 0) << name;
  }
  // All four names begin with x, so one failed open for each gives a count of 4.
  EXPECT_EQ(capture.Count("cannot open x"), 4u) << capture.Text();
}

TEST_F(UtilitiesOnADialog, SettingsChecksAndTheDebugCheck) {
  QL51::TPlatform::SetConfig("utilitytestflag", "1");
  EXPECT_EQ(Lua("gResult = IsSettingEnabled('utilitytestflag')"), 1);
  EXPECT_EQ(Lua("gResult = IsSettingEnabled('utilitytestabsent')"), 0);
  // The result is text, so it is read directly; the Lua helper only returns numbers.
  manager->GetScript()->DoLuaString("gText = GetSetting('utilitytestabsent', 'fallback')");
  EXPECT_EQ(manager->GetScript()->GetGlobalString("gText"), "fallback");
  EXPECT_EQ(Lua("gResult = RuntimeDebugCheck()"), 0);
}

TEST_F(UtilitiesOnADialog, OpenUrlHandsOnlyBrowserLinksToTheBrowser) {
  // The list of opened links is shared by the whole process, so links from earlier tests have to
  // be dropped before counting.
  hostkit::Browser::ClearOpened();
  zvtest::DebugCapture capture;
  Lua("OpenUrl('https://example.org/games') OpenUrl('itms-apps://app/1') OpenUrl('file:///etc/passwd')");
  ASSERT_EQ(hostkit::Browser::Opened().size(), 1u);
  EXPECT_EQ(hostkit::Browser::Opened()[0], "https://example.org/games");
  EXPECT_EQ(capture.Count("Warning: link not opened"), 2u) << capture.Text();
}

TEST_F(UtilitiesOnADialog, TimeRangesIncludeTheirEndsAndUnreadableTimesAreFalse) {
  const struct {
    const char* start;
    const char* end;
    bool inside;
  } cases[] = {
      {"2000Jan01:00:00", "2099Dec31:23:59", true},
      {"2099Dec31:23:59", "2000Jan01:00:00", false},
      {"2000Jan01:00:00", "2001Jan01:00:00", false},
      {"2000-01-01", "2099Dec31:23:59", false},
      {"2000Jan01:00:00", "", false},
  };
  for (const auto& c : cases) {
    // A new capture for each row keeps the warning count to that row alone.
    zvtest::DebugCapture capture;
    EXPECT_EQ(UIUtilities::IsCurrentTimeInRange(c.start, c.end), c.inside) << c.start << " " << c.end;
    // The readable form has 15 characters: 4 for the year, 3 for the month, 2 for the day, then a
    // colon and two digits twice. A row with an unreadable time must warn exactly once; a valid
    // time outside the range must not warn.
    const bool unreadable = std::string(c.start).size() != 15 || std::string(c.end).size() != 15;
    EXPECT_EQ(capture.Count("Warning: the time"), unreadable ? 1u : 0u) << capture.Text();
  }
  const std::optional<time_t> christmas = UIUtilities::StringToTime("2011Dec24:18:30");
  ASSERT_TRUE(christmas);
  tm local = {};
  // The text is taken as local time, so it is broken down with localtime_r; a UTC breakdown would
  // shift the hour on most machines. tm counts years from 1900 and months from 0, hence 111 and 11
  // for December 2011.
  localtime_r(&*christmas, &local);
  EXPECT_EQ(local.tm_year, 111);
  EXPECT_EQ(local.tm_mon, 11);
  EXPECT_EQ(local.tm_mday, 24);
  EXPECT_EQ(local.tm_hour, 18);
  EXPECT_EQ(local.tm_min, 30);
  EXPECT_EQ(local.tm_sec, 0);
}

// The scale is taken once per process, so each device scale and flag runs
// in a child of its own; the wrong rows are written out and counted in the
// exit code.
void ScaleInAProcess(float deviceScale, bool kludge) {
  // Both settings must be in place before the first scaling call, since that call fixes the factor
  // for the process.
  hostkit::Settings::Current().screenScale = deviceScale;
  QL51::TPlatform::SetConfig("kludgedoublescaling", kludge ? "1" : "0");
  // The four cases give 0.5 and 1 without the flag, 1 and 2 with it. At 0.5, 249 becomes 124.5 and
  // rounds to 125, and -3 becomes -1.5 and rounds to -2.
  const float factor = kludge ? deviceScale : deviceScale / 2;
  const struct {
    int value;
    int expected;
  } rows[] = {
      {3, factor == 0.5f ? 2 : factor == 1 ? 3 : 6},         {-3, factor == 0.5f ? -2 : factor == 1 ? -3 : -6},
      {1, factor == 0.5f ? 1 : factor == 1 ? 1 : 2},         {0, 0},
      {249, factor == 0.5f ? 125 : factor == 1 ? 249 : 498},
      // Past the int range the result keeps to its ends, never wraps.
      {INT_MAX, factor == 0.5f ? 1073741824 : INT_MAX},   {INT_MIN, factor == 0.5f ? -1073741824 : INT_MIN},
  };
  int wrong = 0;
  for (const auto& row : rows) {
    const int got = Utilities::ScaleCoordinate(row.value);
    // A row counts once however many of the three functions disagree. With seven rows and the
    // later flag check the total is at most 8, so it fits in an exit status without wrapping to 0.
    if (got != row.expected || Utilities::ScaleX(row.value) != got || Utilities::ScaleY(row.value) != got) {
      std::fprintf(stderr, "scale %g flag %d: %d gave %d, expected %d\n", deviceScale, kludge, row.value, got,
                   row.expected);
      ++wrong;
    }
  }
  // A later change of the flag is not seen.
  QL51::TPlatform::SetConfig("kludgedoublescaling", kludge ? "0" : "1");
  // The value 3 tells the flag's two states apart at either device scale: 2 against 3 at scale 1,
  // and 3 against 6 at scale 2.
  if (Utilities::ScaleCoordinate(3) != rows[0].expected) {
    std::fprintf(stderr, "the flag's later change was seen\n");
    ++wrong;
  }
  std::exit(wrong);
}

struct ScaleCase {
  float deviceScale;
  bool kludge;
};

class ScaleCoordinateTest : public testing::TestWithParam<ScaleCase> {
 protected:
  // The threadsafe style starts the test program afresh for the child. A plain fork would inherit
  // a factor that an earlier test in this process had already fixed.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(ScaleCoordinateTest, HalvesRoundAwayFromZeroAndTheFlagIsReadOnce) {
  // The empty pattern accepts any error output, so the exit code alone decides; the child's
  // messages are there to explain a failure.
  EXPECT_EXIT(ScaleInAProcess(GetParam().deviceScale, GetParam().kludge), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaleCoordinateTest,
                         testing::Values(ScaleCase{1, false}, ScaleCase{2, false}, ScaleCase{1, true},
                                         ScaleCase{2, true}));

// The three results are packed into one number at different weights, so a mix-up between the
// functions shows. At a factor of 0.5 they are -4, 16 and 3, giving 3015996. The expected side
// calls the native function, so the test holds at any scale.
TEST_F(UtilitiesOnADialog, ScaleCoordinateThroughLuaIsTheNativeOne) {
  EXPECT_EQ(
      Lua("gResult = ScaleCoordinate(-7) + 1000 * ScaleX(31) + 1000000 * ScaleY(5)"),
      Utilities::ScaleCoordinate(-7) + 1000 * Utilities::ScaleCoordinate(31) + 1000000 * Utilities::ScaleCoordinate(5));
}

TEST(UtilitiesKeyboard, EnableEmailKeysGivesTheKeyboardTheEmailLayout) {
  zvtest::TempDir home;
  // Settings are global to the process, so they are reset here and again at the end to keep this
  // test's home folder from reaching others.
  hostkit::Settings::Current() = hostkit::Settings();
  hostkit::Settings::Current().home = home.path();
  std::unique_ptr<TGLView> view = TGLView::Create(hostkit::MakeRect(0, 0, 480, 320));
  ASSERT_TRUE(view);
  view->AwakeFromNib();
  using Type = hostkit::TextField::KeyboardType;
  // The call names no view, so it has to reach the live one by itself; the view must therefore
  // exist and be awake by now.
  UIUtilities::EnableEmailKeys(true);
  EXPECT_EQ(view->GetKeyboardField()->GetKeyboardType(), Type::kEmailAddress);
  UIUtilities::EnableEmailKeys(false);
  EXPECT_EQ(view->GetKeyboardField()->GetKeyboardType(), Type::kDefault);
  // The view is destroyed while its context and settings are still in place, and only then are
  // those cleared.
  view.reset();
  hostkit::GLContext::SetCurrent(nullptr);
  hostkit::Settings::Current() = hostkit::Settings();
}

TEST(UtilitiesFiles, FoldersAreCopiedWholeAndDeletedWhole) {
  namespace fs = std::filesystem;
  zvtest::TempDir dir;
  fs::create_directories(dir.file("tree/inner"));
  zvtest::WriteFile(dir.file("tree/top.txt"), "top");
  zvtest::WriteFile(dir.file("tree/inner/deep.txt"), "deep");

  EXPECT_TRUE(UIUtilities::CopyFolder(dir.file("tree").c_str(), dir.file("copy").c_str()));
  // The nested file shows that the copy goes down into subfolders.
  EXPECT_EQ(zvtest::ReadFile(dir.file("copy/inner/deep.txt")), "deep");
  EXPECT_EQ(zvtest::ReadFile(dir.file("copy/top.txt")), "top");
  // An existing destination and a missing source are refused.
  EXPECT_FALSE(UIUtilities::CopyFolder(dir.file("tree").c_str(), dir.file("copy").c_str()));
  EXPECT_FALSE(UIUtilities::CopyFolder(dir.file("missing").c_str(), dir.file("other").c_str()));
  // A single file.
  EXPECT_TRUE(UIUtilities::CopyFolder(dir.file("tree/top.txt").c_str(), dir.file("top_copy.txt").c_str()));
  EXPECT_EQ(zvtest::ReadFile(dir.file("top_copy.txt")), "top");

  EXPECT_TRUE(UIUtilities::DeleteFileOrDirectory(dir.file("copy").c_str()));
  EXPECT_FALSE(fs::exists(dir.file("copy")));
  EXPECT_TRUE(UIUtilities::DeleteFileOrDirectory(dir.file("top_copy.txt").c_str()));
  // The folder was deleted above, so a second delete has nothing to remove and must report
  // failure.
  EXPECT_FALSE(UIUtilities::DeleteFileOrDirectory(dir.file("copy").c_str()));
  // Deleting the copy must leave the source whole.
  EXPECT_TRUE(fs::exists(dir.file("tree/inner/deep.txt")));
}

TEST(UtilitiesIdentifiers, UuidsHaveTheSystemsTextForm) {
  const std::string a = UIUtilities::GenerateUuid().get_utf8();
  const std::string b = UIUtilities::GenerateUuid().get_utf8();
  // Asserted first because the loop relies on the layout: 32 hex digits and 4 hyphens in groups of
  // 8, 4, 4, 4 and 12. Lowercase digits would fail the test.
  ASSERT_EQ(a.size(), 36u);
  for (size_t i = 0; i < a.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(a[i], '-') << a;
    } else {
      EXPECT_NE(std::string("0123456789ABCDEF").find(a[i]), std::string::npos) << a;
    }
  }
  EXPECT_NE(a, b);
}

TEST(DevicePlatform, ModelNamesAndSystemVersion) {
  hostkit::Settings::Current() = hostkit::Settings();
  const struct {
    const char* identifier;
    const char* name;
    bool bluetooth;
  } models[] = {
      {"iPhone1,1", "iPhone1G", false}, {"iPhone1,2", "iPhone3G", true}, {"iPhone2,1", "iPhone3GS", true},
      {"iPhone3,1", "iPhone4G", true},  {"iPod1,1", "iPod1G", false},    {"iPod2,1", "iPod2G", true},
      {"iPod3,1", "iPod3G", true},      {"iPod4,1", "iPod4G", true},     {"i386", "Simulator", true},
      {"iPad1,1", "iPad1,1", true},     {"x86_64", "x86_64", true},
  };
  for (const auto& model : models) {
    // The identifier changes between calls in one process, so the model must be read each time,
    // not cached. Identifiers without a name of their own, such as the last two, come back
    // unchanged.
    hostkit::Settings::Current().deviceMachine = model.identifier;
    EXPECT_EQ(UIDevicePlatform::Platform(), model.identifier);
    EXPECT_EQ(UIDevicePlatform::PlatformString(), model.name);
    EXPECT_EQ(UIDevicePlatform::SupportsBluetoothNetworking(), model.bluetooth) << model.identifier;
  }
  const struct {
    const char* version;
    int major;
    int minor;
  } versions[] = {{"4.3.1", 4, 3}, {"5", 5, 0}, {"3.1", 3, 1}, {"", 0, 0}};
  // Only the first two parts count: "4.3.1" gives 4 and 3, and "5" has no second part, so its
  // minor version is 0.
  for (const auto& v : versions) {
    hostkit::Settings::Current().deviceSystemVersion = v.version;
    EXPECT_EQ(UIDevicePlatform::MajorSystemVersion(), v.major) << v.version;
    EXPECT_EQ(UIDevicePlatform::MinorSystemVersion(), v.minor) << v.version;
  }
  hostkit::Settings::Current() = hostkit::Settings();
}

}  // namespace
