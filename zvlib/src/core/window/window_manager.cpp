// The window manager's modal stack, frame, deferred deletion and script link.
// Input routing, focus and messages are in window_manager_input.cpp.
#include "zv/window_manager.h"

#include <algorithm>

#include "core/window/window_manager_lua.h"
#include "zv/asset_manager.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/message.h"
#include "zv/modal_window.h"
#include "zv/platform.h"
#include "zv/renderer.h"
#include "zv/screen.h"
#include "zv/xsell_window.h"

namespace QL51 {

namespace {

// Notifies a popped modal's subtree, children before their parent.
class TModalPoppedSpider : public TWindowSpider {
 public:
  bool Process(TWindow* child) override {
    TModalPoppedSpider inner;
    child->ForEachChild(inner);
    child->OnParentModalPopped();
    return true;
  }
};

void EraseAll(std::vector<TWindow*>& list, const TWindow* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

bool IsInside(const TWindow* window, const TWindow* ancestor) {
  for (const TWindow* w = window; w; w = w->GetParent()) {
    if (w == ancestor) return true;
  }
  return false;
}

// Pictures the windows let go of and take up again within a frame (a
// dialog being built shows and hides its children) are read once: the asset
// manager keeps what it hands out until the frame is drawn.
void HoldAssetsUntilFrameEnd(bool on) {
  if (TAssetManager* assets = TAssetManager::GetInstance()) assets->SetHoldUntilFrameEnd(on);
}

struct TFrameEnd {
  ~TFrameEnd() {
    if (TAssetManager* assets = TAssetManager::GetInstance()) assets->EndFrame();
  }
};

}  // namespace

TWindowManager* TWindowManager::sInstance = nullptr;

TWindowManager::TWindowManager()
    : mScreen(nullptr),
      mModalPopped(false),
      mLastDrawTime(0),
      mTopModalOnly(false),
      mScreenInvalid(true),
      mFocus(nullptr),
      mScript(nullptr) {
  sInstance = this;
}

TWindowManager::~TWindowManager() {
  // Windows popped or scheduled but not yet deleted would otherwise leak;
  // their destructors may still post (kModalClosed), so the queue goes last.
  BeginShutdown();
  if (sInstance == this) sInstance = nullptr;
}

TWindowManager* TWindowManager::GetInstance() { return sInstance; }

bool TWindowManager::IsOnStack(const TModalWindow* modal) const {
  return std::find(mModals.begin(), mModals.end(), modal) != mModals.end();
}

bool TWindowManager::IsOverlay(const TWindow* window) const {
  return std::find(mOverlays.begin(), mOverlays.end(), window) != mOverlays.end();
}

bool TWindowManager::IsScheduled(const TWindow* window) const {
  return std::find(mToDestroy.begin(), mToDestroy.end(), window) != mToDestroy.end();
}

// Stack.

void TWindowManager::PushModal(TModalWindow* modal) {
  if (!modal || IsOnStack(modal)) return;
  TModalWindow* previous = GetTopModalWindow();
  if (previous) {
    const std::vector<TWindow*> listeners(previous->GetMouseListeners());
    for (TWindow* listener : listeners) {
      if (previous->IsMouseListener(listener) && listener->FindParentModal()) listener->OnMouseLeave();
    }
    mModals.insert(mModals.begin(), modal);
    previous->AdoptChild(modal, false);
    previous->GetClock()->Pause();
  } else {
    mModals.insert(mModals.begin(), modal);
  }
  mTapGuard.ScreenChanged();
  SetFocus(modal);
  if (mScript) mScript->NewModalWindow(modal);
  modal->OnNewParent();
  if (modal->GetWindowWidth() == 0 && modal->GetParent()) {
    modal->SetWindowSize(static_cast<unsigned>(modal->GetParent()->GetWindowWidth()),
                         static_cast<unsigned>(modal->GetParent()->GetWindowHeight()));
  }
  InvalidateScreen();
}

void TWindowManager::_PopModal() {
  TModalWindow* top = GetTopModalWindow();
  if (!top) return;
  if (TWindow* parent = top->GetParent()) parent->OrphanChild(top);
  mModals.erase(mModals.begin());
  mTapGuard.ScreenChanged();
  SafeDestroyWindow(top);
  top->DestroyTasks();
  if (top == mScreen) mScreen = nullptr;
  if (TModalWindow* now = GetTopModalWindow()) {
    if (mScript) mScript->NewModalWindow(now);
    SetFocus(now);
  } else if (mScript) {
    mScript->NewModalWindow(nullptr);
  }
  TModalPoppedSpider popped;
  top->ForEachChild(popped);
  InvalidateScreen();
  mModalPopped = true;
}

void TWindowManager::PopModal(const str& name) {
  bool found = false;
  for (TWindow* w = GetTopModalWindow(); w; w = w->GetParent()) {
    if (w->GetName() == name || w->GetID() == name) {
      found = true;
      break;
    }
  }
  while (found && !mModals.empty()) {
    TModalWindow* top = GetTopModalWindow();
    const bool match = top->GetName() == name || top->GetID() == name;
    _PopModal();
    if (match) break;
  }
  if (TModalWindow* top = GetTopModalWindow()) top->GetClock()->Start();
}

void TWindowManager::SetScreen(TScreen* screen) {
  if (!screen) return;
  mScreen = screen;
  PushModal(screen);
  TRenderer* renderer = TRenderer::GetInstance();
  const TRect viewport = renderer ? renderer->GetViewport() : TRect();
  screen->SetWindowSize(static_cast<unsigned>(viewport.Width()), static_cast<unsigned>(viewport.Height()));
  screen->OnNewParent();
}

// Frame.

bool TWindowManager::Update(float) {
  TPlatform* platform = TPlatform::GetInstance();
  if (!platform) return false;
  HoldAssetsUntilFrameEnd(true);
  if (TTaskList* tasks = platform->GetTaskList()) tasks->DoAll(TTask::kTaskUpdate);
  DispatchMessages();
  if (TModalWindow* top = GetTopModalWindow()) top->DoModalProcess(TTask::kTaskUpdate);
  ClearDestroyedWindows();
  return true;
}

void TWindowManager::DrawStack() {
  HoldAssetsUntilFrameEnd(true);
  const TFrameEnd frameEnd;
  mModalPopped = false;
  mLastDrawTime = TPlatform::GetTime();
  TPlatform* platform = TPlatform::GetInstance();
  if (platform && platform->GetDisplayReady()) {
    if (TTaskList* tasks = platform->GetTaskList()) tasks->DoAll(TTask::kTaskDraw);
    if (TModalWindow* top = GetTopModalWindow()) top->DoModalProcess(TTask::kTaskDraw);
    mModalPopped = false;
  }
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer || !renderer->BeginDraw()) return;
  renderer->ClearZBuffer(1.0f);
  mScreenInvalid = false;
  // A dialog over a screen kept when covered: the frame's drawing may be
  // shown again from what an earlier frame drew.
  const bool kept = !mModalPopped && KeptUnderlay(DrawnModals()) != nullptr;
  if (kept) renderer->BeginKeptFrame();
  DrawLayer(TWindow::kDrawNormal);
  const std::vector<TWindow*> overlays(mOverlays);
  for (TWindow* overlay : overlays) {
    if (IsOverlay(overlay)) overlay->DoDraw(TWindow::kDrawNormal);
  }
  if (kept) renderer->EndKeptFrame();
  renderer->EndDraw(true);
}

namespace {

bool CoversScreen(const TModalWindow* modal, const TRect& screenRect) {
  TRect rect;
  modal->GetWindowRect(rect);
  return (modal->GetFlags() & TWindow::kOpaque) && rect.left <= screenRect.left && rect.top <= screenRect.top &&
         rect.right >= screenRect.right && rect.bottom >= screenRect.bottom;
}

}  // namespace

std::vector<TModalWindow*> TWindowManager::DrawnModals() const {
  std::vector<TModalWindow*> drawn;
  if (mModals.empty()) return drawn;
  if (mTopModalOnly) {
    drawn.push_back(mModals.front());
    return drawn;
  }
  TRect screenRect;
  if (mScreen) mScreen->GetWindowRect(screenRect);
  size_t start = mModals.size() - 1;
  for (size_t i = 0; i < mModals.size(); ++i) {
    if (CoversScreen(mModals[i], screenRect)) {
      start = i;
      break;
    }
  }
  // Bottom up from the cut.
  for (size_t i = start + 1; i-- > 0;) drawn.push_back(mModals[i]);
  return drawn;
}

TModalWindow* TWindowManager::KeptUnderlay(const std::vector<TModalWindow*>& drawn) const {
  if (drawn.empty() || !mScreen) return nullptr;
  // The frame's pixels must all come from its drawing, none from the frame
  // before: the bottom modal drawn covers the screen.
  TRect screenRect;
  mScreen->GetWindowRect(screenRect);
  if (!CoversScreen(drawn.front(), screenRect)) return nullptr;
  // Alone, a screen is kept only ahead of a dialog.
  if (drawn.size() == 1) return drawn.front()->IsKeptAhead() ? drawn.front() : nullptr;
  for (size_t i = drawn.size() - 1; i-- > 0;) {
    if (drawn[i]->IsKeptWhenCovered()) return drawn[i];
  }
  return nullptr;
}

void TWindowManager::DrawLayer(int mode) {
  if (mModalPopped || !TPlatform::GetInstance() || mModals.empty()) return;
  const std::vector<TModalWindow*> drawn = DrawnModals();
  TModalWindow* underlay = mode == TWindow::kDrawNormal ? KeptUnderlay(drawn) : nullptr;
  TRenderer* renderer = TRenderer::GetInstance();
  for (TModalWindow* modal : drawn) {
    if (mModalPopped) return;
    if (IsOnStack(modal)) modal->DoDraw(static_cast<TWindow::EDrawMode>(mode));
    if (modal == underlay && renderer) renderer->MarkKeptUnderlay();
  }
}

// Overlays.

void TWindowManager::AdoptOverlayWindow(TWindow* window) {
  if (!window) return;
  EraseAll(mOverlays, window);
  mOverlays.insert(mOverlays.begin(), window);
  window->OnNewParent();
}

void TWindowManager::OrphanOverlayWindow(TWindow* window) { EraseAll(mOverlays, window); }

// Destruction.

void TWindowManager::SafeDestroyWindow(TWindow* window) {
  if (!window) return;
  if (IsScheduled(window)) {
    zvWriteDbg(str::getFormatted("Warning:: Calling SafeDestroyWindow twice on the same window[%p:%s]",
                                 static_cast<void*>(window), window->GetName().get_utf8()));
  } else {
    mToDestroy.push_back(window);
  }
  for (TMessage* message : mMessages) {
    if (message->GetSource() && IsInside(message->GetSource(), window)) message->SetSource(nullptr);
  }
  PurgeWindowListener(window);
}

void TWindowManager::ClearDestroyedWindows() {
  if (mToDestroy.empty()) return;
  // A destructor may schedule or delete further windows: take one at a time
  // from the live list.
  while (!mToDestroy.empty()) {
    TWindow* window = mToDestroy.front();
    mToDestroy.erase(mToDestroy.begin());
    delete window;
  }
  mScreenInvalid = true;
}

void TWindowManager::PurgeWindowListener(TWindow* window) {
  for (TModalWindow* modal : mModals) modal->RemoveMouseListener(window);
}

void TWindowManager::OnDestroyWindow(TWindow* window) {
  // A modal deleted outright while on the stack leaves it first: by now only
  // its window part is left, and the walks below call into every modal.
  const auto onStack = std::find_if(mModals.begin(), mModals.end(),
                                    [window](const TModalWindow* modal) { return modal == window; });
  if (onStack != mModals.end()) {
    mModals.erase(onStack);
    mModalPopped = true;
    mTapGuard.ScreenChanged();
  }
  mTapGuard.Withdrawn(window);
  if (mFocus == window) SetFocus(nullptr);
  PurgeWindowListener(window);
  for (TModalWindow* modal : mModals) {
    if (modal->GetDefaultFocus() == window) modal->SetDefaultFocus(nullptr);
  }
  // Nor may any other window deleted outright be left anywhere the manager
  // walks later.
  EraseAll(mToDestroy, window);
  EraseAll(mOverlays, window);
  if (mScreen == window) mScreen = nullptr;
  for (TMessage* message : mMessages) {
    if (message->GetSource() == window) message->SetSource(nullptr);
  }
  if (mScript) {
    mScript->ForgetWindow(window);
    if (mScript->GetTopModal() == window) mScript->NewModalWindow(GetTopModalWindow());
  }
}

// Script.

void TWindowManager::AttachWindowScript(TWindowScript* script) {
  mScript = script;
  if (!script) return;
  TWindow::RegisterFactory(TXSellWindow::ClassId(), &TXSellWindowDynamicCreate);
  script->AddWindowType("XSellWindow", TXSellWindow::ClassId());
  if (TModalWindow* top = GetTopModalWindow()) script->PushWindow(top);
  if (lua_State* L = script->GetState()) RegisterWindowManagerLua(L);
  if (TPlatform* platform = TPlatform::GetInstance()) platform->AdoptTask(script);
}

void TWindowManager::AddWindowType(const str& typeName, TClassId id) {
  if (mScript) mScript->AddWindowType(typeName, id);
}

void TWindowManager::EnableStringTable(bool enable) {
  if (mScript) mScript->EnableStringTable(enable);
}

void TWindowManager::DoLuaString(TWindow* window, const str& text) {
  if (!mScript) return;
  mScript->PushWindow(window);
  mScript->DoLuaString(text);
  mScript->PopWindow();
}

// Shut-down.

void TWindowManager::BeginShutdown() {
  while (!mModals.empty()) _PopModal();
  mScreen = nullptr;
  ClearDestroyedWindows();
  const std::vector<TWindow*> overlays(mOverlays);
  mOverlays.clear();
  for (TWindow* overlay : overlays) delete overlay;
  while (!mMessages.empty()) {
    delete mMessages.front();
    mMessages.pop_front();
  }
  mFocus = nullptr;
  mCache.reset();
  // No frame ends any more: what the asset manager holds for one goes now.
  HoldAssetsUntilFrameEnd(false);
}

}  // namespace QL51
