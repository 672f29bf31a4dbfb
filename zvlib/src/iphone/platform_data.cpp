/*
 * Connects the engine to the iPhone host: it passes start-up, frames, events and shutdown to the
 * game's routines and serves requests for folders, language, browser, keyboard and alerts. Calls
 * into the game's routines are bracketed by making and releasing the GL context, so game code may
 * use GL in them. zvPlatformEarlySetup prepares settings, the claim on the user folder, the clock
 * and the device facts in the configuration. The constructor then seeds the random numbers, enters
 * the resource folder and fills in the directories and version.
 */
#include "zv/platform_data.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "apple/platform_time.h"
#include "hostkit/alert_view.h"
#include "hostkit/application.h"
#include "hostkit/browser.h"
#include "hostkit/bundle.h"
#include "hostkit/clock.h"
#include "hostkit/device.h"
#include "hostkit/folders.h"
#include "hostkit/settings.h"
#include "iphone/activity_indicator.h"
#include "iphone/fatal_exit.h"
#include "iphone/gl_view.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/display.h"
#include "zv/file.h"
#include "zv/font_data.h"
#include "zv/game_routines.h"
#include "zv/iphone_display.h"
#include "zv/metrics_manager.h"
#include "zv/sound_manager.h"
#include "zv/url_connection.h"
#include "zv/window_manager.h"

namespace QL51 {

namespace {

const size_t kMaxPathBytes = 4096;

str Limited(const std::string& text, size_t maxBytes) {
  // The limit counts bytes, not characters, and the text also ends at its first zero byte.
  return str(text.substr(0, maxBytes < text.size() ? maxBytes : text.size()).c_str());
}

// RFC 3986 unreserved characters and the URL's own delimiters stay as they
// are; everything else (blanks, non-ASCII bytes) is percent-escaped.
std::string PercentEscape(const std::string& url) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The byte must be unsigned: a negative char would index before the start of kHex below and is
  // not valid input for isalnum.
  for (unsigned char c : url) {
    // The percent sign is among the kept characters, so a link that is already escaped is not
    // escaped twice: "a b%20c" becomes "a%20b%20c".
    if (std::isalnum(c) || std::string("-._~:/?#[]@!$&'()*+,;=%").find(static_cast<char>(c)) != std::string::npos) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first: byte 0xE9 splits into 14 and 9 and is written as %E9.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Every relative name the engine opens ("::assets/settings.xml", the scanned
// resources) is read from here: going on from whatever folder the user stands
// in would read someone else's settings, so a folder that is missing or
// cannot be entered ends the start-up.
void ChangeToResourceFolder() {
  const std::string& folder = hostkit::Bundle::Main().ResourcePath();
  if (folder.empty() || folder.size() > kMaxPathBytes) return;
  if (chdir(folder.c_str()) != 0) {
    // Saved at once, because the calls that build the message may change errno.
    const int error = errno;
    zvWriteError(str::getFormatted("the bundle's resource folder %s cannot be entered (%s); the application ends",
                                   folder.c_str(), std::strerror(error)));
    zvExitFatally();
  }
}

}  // namespace

TPlatformData::TPlatformData(TWindowManager* windowManager, TAssetManager* assetManager,
                             TStringTable* stringTable)
    : mStartTime(0),
      mAssetManager(assetManager),
      mStringTable(stringTable),
      mWindowManager(windowManager),
      mMetricsManager(nullptr),
      mGameRoutines(&gGameRoutines),
      mCursorMode(0),
      mExitRequested(false) {
  // A fixed seed from hostkit's settings makes a test run repeat itself.
  const hostkit::Settings& settings = hostkit::Settings::Current();
  std::srand(settings.randomSeedSet ? settings.randomSeed : static_cast<unsigned>(std::time(nullptr)));
  ChangeToResourceFolder();
  mStartTime = GetMsSinceStart();
  GetUserCommonAndDesktopDirs();
  mVersion = Limited(hostkit::Bundle::Main().Version(), kMaxPathBytes);
}

TPlatformData::~TPlatformData() {
  delete gActivityIndicator;
  // Cleared because these are globals that outlive this object: OpenBrowserExtended creates a new
  // connection only when it finds null, and a second deletion must not happen.
  gActivityIndicator = nullptr;
  delete gUrlConnection;
  gUrlConnection = nullptr;
  mTaskList.DestroyAll();
  delete mMetricsManager;
  mMetricsManager = nullptr;
  mCursor.reset();
  mFontMap.clear();
  TFontData::DestroyInstance();
}

bool TPlatformData::SendEvent(const TEvent& event) {
  // Events may be sent from inside a frame. The count then goes from 1 to 2 and back to 1, so the
  // rest of the frame keeps its context.
  TIPhoneDisplay::MakeGLContextCurrent();
  const bool handled = mGameRoutines->mEvent ? mGameRoutines->mEvent(event) : false;
  TIPhoneDisplay::ReleaseCurrentGLContext();
  return handled;
}

void TPlatformData::HandleAppStartup() {
  TIPhoneDisplay::MakeGLContextCurrent();
  // A game without an init routine counts as started; only a routine that returns false ends the
  // process.
  if (mGameRoutines->mInit && !mGameRoutines->mInit(mGameRoutines->mCommandLine.get_utf8())) {
    zvWriteDbg(str::getFormatted(
        "zvInit reported failure and requested termination.  This is not permitted by Apple.  "
        "See http://www.zorvanite.com/support/termination.html for why."));
    zvExitFatally();
  }
  if (TPlatform::GetConfig(TPlatform::kCmdLineApp, str()) == str("1")) {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->Exit(0);
  }
  TIPhoneDisplay::ReleaseCurrentGLContext();
}

void TPlatformData::HandleFrameUpdate(float seconds) {
  if (TSoundManager* sound = TSoundManager::GetInstance()) sound->OnFrameUpdate();
  TIPhoneDisplay::MakeGLContextCurrent();
  mTaskList.DoAll(TTask::kTaskUpdate);
  if (TMetricsManager* metrics = TMetricsManager::GetInstance()) metrics->Idle();
  if (mGameRoutines->mUpdate) mGameRoutines->mUpdate(seconds);
  // Redrawn last, so that the picture shows what the tasks and the game's update have just
  // changed.
  if (TDisplay* display = TDisplay::GetInstance()) display->Redraw();
  TIPhoneDisplay::ReleaseCurrentGLContext();
}

void TPlatformData::HandleFrameDraw() {
  TIPhoneDisplay::MakeGLContextCurrent();
  if (mGameRoutines->mDraw) mGameRoutines->mDraw();
  TIPhoneDisplay::ReleaseCurrentGLContext();
}

void TPlatformData::HandleAppShutdown() {
  TIPhoneDisplay::MakeGLContextCurrent();
  // The window script hears of the closing before the game's shutdown routine runs, while the
  // game's own state is still up.
  if (mWindowManager && mWindowManager->GetScript()) mWindowManager->GetScript()->CloseRequested();
  if (mGameRoutines->mShutdown) mGameRoutines->mShutdown();
  TIPhoneDisplay::ReleaseCurrentGLContext();
}

void TPlatformData::HandleSetConfig(const str& key, const str& value) {
  // The window title is the only setting that takes effect at once; other keys are ignored here.
  if (key != str(TPlatform::kWindowTitle)) return;
  if (TDisplay* display = TDisplay::GetInstance()) display->SetWindowTitle(value);
}

void TPlatformData::Init() {
  const str language = GetPreferredLocalization();
  // Only the exact name "en" goes without a scan. For "fr" the folder "localization/fr" is
  // scanned, and "en-GB" likewise gets a scan of its own folder.
  if (language != str("en")) TFile::ScanFolderForResources("localization/" + language, ".");
}

str TPlatformData::GetPreferredLocalization() {
  std::string language = hostkit::Bundle::Main().PreferredLocalization();
  std::string ascii;
  for (char c : language) {
    // The name becomes part of a folder path, so it is reduced to at most 31 ASCII characters. If
    // nothing is left, English is used.
    if (static_cast<unsigned char>(c) < 0x80 && ascii.size() < 31) ascii += c;
  }
  return ascii.empty() ? str("en") : str(ascii.c_str());
}

str TPlatformData::GetProductName() {
  std::string name = hostkit::Bundle::Main().Name().substr(0, 127);
  // tolower is defined only for unsigned char values and EOF, hence the inner cast for bytes above
  // 127.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return TPlatform::GetConfig(TPlatform::kGameName, str(name.c_str()));
}

TPlatform::TDisplayMode TPlatformData::GetDisplay() {
  TDisplay* display = TDisplay::GetInstance();
  return display ? display->GetDisplayMode() : TPlatform::INVALID_DISPLAY_MODE;
}

void TPlatformData::ShowCursor(bool show) {
  if (TDisplay* display = TDisplay::GetInstance()) display->ShowMouseCursor(show);
}

void TPlatformData::SetCursor(boost::shared_ptr<TTexture> texture, TPoint hotSpot) {
  if (texture) {
    if (TDisplay* display = TDisplay::GetInstance()) display->SetCursor(texture, hotSpot);
  }
  // This shared reference keeps the texture alive while it is the cursor. A null texture skips the
  // display and only drops the reference.
  mCursor = texture;
}

// Only a request is recorded; nothing ends here, and the exit code is not used.
void TPlatformData::Exit(int) { mExitRequested = true; }

void TPlatformData::OpenBrowser(const char* url) {
  if (!url) return;
  // Escaping is unconditional here and no event reports the outcome, unlike OpenBrowserExtended,
  // where the caller chooses the escaping and the game is told the result.
  const std::string escaped = PercentEscape(url);
  zvWriteDbg(str::getFormatted("TPlatformData::OpenBrowser: URL = %s", escaped.c_str()));
  if (hostkit::Application* app = hostkit::Application::Shared()) {
    app->OpenURL(escaped);
  } else {
    hostkit::Browser::Open(escaped);
  }
}

void TPlatformData::OpenBrowserExtended(const char* url, bool escape, bool viaConnection) {
  if (!gUrlConnection) gUrlConnection = new UrlConnection();
  if (!url) return;
  const std::string link = escape ? PercentEscape(url) : std::string(url);
  if (viaConnection) {
    // The connection sends the result event itself, so none is sent here.
    gUrlConnection->OpenURL(link.c_str());
    return;
  }
  hostkit::Application* app = hostkit::Application::Shared();
  const bool opened = app ? app->OpenURL(link) : hostkit::Browser::Open(link);
  SendEvent(TEvent(opened ? TEvent::kLinkOpened : TEvent::kOpenLinkFailed, 0, TPoint(0, 0), 0));
}

void TPlatformData::SetKeyboardText(const str& text) {
  if (TGLView* view = TGLView::GetInstance()) view->SetKeyboardText(text.get_utf8());
}

void TPlatformData::HideKeyboard() {
  if (TGLView* view = TGLView::GetInstance()) view->HideKeyboard();
}

void TPlatformData::ShowAlert(const str& title, const str& message) {
  hostkit::AlertView(title.get_utf8(), message.get_utf8(), "OK").Show();
}

void TPlatformData::ExposeKeyboard() {
  if (TGLView* view = TGLView::GetInstance()) view->ExposeKeyboard();
}

void TPlatformData::GetUserCommonAndDesktopDirs() {
  mUserDir = Limited(hostkit::Folders::Documents(), kMaxPathBytes);
  std::string common = hostkit::Folders::Preferences() + "/Zorvanite";
  // mkdir creates only the last folder of a path, so the two levels are made in turn. The result
  // is not checked, since from the second run on the folders normally exist already.
  mkdir(common.c_str(), 0777);
  common += "/" + hostkit::Bundle::Main().Name();
  mkdir(common.c_str(), 0777);
  mCommonDir = Limited(common, kMaxPathBytes);
  mDesktopDir = str();
}

void zvPlatformEarlySetup() {
  // Loaded first, because the message for a refused claim reads the home folder from the settings.
  hostkit::Settings::Load();
  // A second copy of the program on the folders of a running one would
  // write over its saves: it ends here, before it has changed anything.
  if (!hostkit::Folders::ClaimHome()) {
    zvWriteError(str::getFormatted("the user folder %s is in use by another copy of the game; this copy ends",
                                   hostkit::Settings::Current().home.c_str()));
    zvExitFatally();
  }
  zvSetMsSinceStartSource(&hostkit::MsSinceStart);
  ChangeToResourceFolder();
  // Copied into the configuration so that engine code can read the device facts by key, without
  // the host's headers.
  TPlatform::SetConfig(TPlatform::kDeviceModel, hostkit::Device::Model().c_str());
  TPlatform::SetConfig(TPlatform::kDeviceSystemName, hostkit::Device::SystemName().c_str());
  TPlatform::SetConfig(TPlatform::kDeviceSystemVersion, hostkit::Device::SystemVersion().c_str());
  TPlatform::SetConfig(TPlatform::kDeviceName, hostkit::Device::Name().c_str());
  TPlatform::SetConfig("device.uniqueIdentifier", hostkit::Device::UniqueIdentifier().c_str());
}

// A constant, as is the maximum below: allocations are not tracked here, so zero says nothing
// about the memory in use.
unsigned zvGetTotalAllocated() { return 0; }

unsigned zvGetMaxAllocated() { return 0; }

}  // namespace QL51
