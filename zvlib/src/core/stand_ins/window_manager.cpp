/*
 * Owns a stack of modal windows, with the screen inserted at the bottom, and runs and draws it.
 * Windows handed over by SetScreen or PushModal are deleted in BeginShutdown, which the destructor
 * also calls. Each Update runs the platform's tasks and then those of the top window, while
 * DrawStack draws every window.
 */
#include "zv/window_manager.h"

#include "zv/platform.h"
#include "zv/renderer.h"
#include "zv/screen.h"

namespace QL51 {

TWindowManager* TWindowManager::sInstance = nullptr;

TWindowManager::TWindowManager() : mScript(nullptr), mStringTableEnabled(false), mScreen(nullptr) {
  sInstance = this;
}

TWindowManager::~TWindowManager() {
  BeginShutdown();
  if (sInstance == this) sInstance = nullptr;
}

TWindowManager* TWindowManager::GetInstance() { return sInstance; }

void TWindowManager::BeginShutdown() {
  while (!mModals.empty()) {
    TModalWindow* top = mModals.back();
    // Taken off the stack before deletion, so a destructor that looks at the stack does not find
    // the dying window.
    mModals.pop_back();
    delete top;
  }
  // The screen was in the stack and is already deleted, so this pointer only needs clearing.
  mScreen = nullptr;
  mCache.reset();
}

void TWindowManager::AttachWindowScript(TWindowScript* script) {
  mScript = script;
  if (script) {
    // The platform's task list takes the script over; without a platform it is only remembered
    // here.
    if (TPlatform* platform = TPlatform::GetInstance()) platform->AdoptTask(script);
  }
}

TWindowScript* TWindowManager::GetScript() const { return mScript; }

void TWindowManager::SetScreen(TScreen* screen) {
  if (!screen) return;
  // Goes below dialogs that are already open, so they stay on top.
  mModals.insert(mModals.begin(), screen);
  mScreen = screen;
  TRenderer* renderer = TRenderer::GetInstance();
  const TURect viewport = renderer ? TURect(renderer->GetViewport()) : TURect();
  screen->SetWindowRect(viewport);
  screen->OnNewParent();
}

void TWindowManager::PushModal(TModalWindow* window) {
  if (window) mModals.push_back(window);
}

TModalWindow* TWindowManager::GetTopModalWindow() const {
  return mModals.empty() ? nullptr : mModals.back();
}

bool TWindowManager::HandleEvent(const TEvent* event) {
  if (!event) return false;
  ++mEventCounts[event->mType];
  if (event->mType == TEvent::kDropScreenCache) mCache.reset();
  // Events are counted by type but never reported as handled.
  return false;
}

unsigned TWindowManager::GetEventCount(uint32_t type) const {
  const auto found = mEventCounts.find(type);
  return found == mEventCounts.end() ? 0 : found->second;
}

void TWindowManager::Update() {
  if (TPlatform* platform = TPlatform::GetInstance()) platform->GetTaskList()->DoAll(TTask::kTaskUpdate);
  // The top window is looked up after the platform's tasks have run, so a dialog they push is
  // updated in the same pass.
  if (TModalWindow* top = GetTopModalWindow()) top->GetTaskList().DoAll(TTask::kTaskUpdate);
}

void TWindowManager::DrawStack() {
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer || !renderer->BeginDraw()) return;
  renderer->ClearZBuffer(1.0f);
  // Runs from bottom to top, so later windows cover earlier ones.
  for (TModalWindow* window : mModals) window->Draw();
  renderer->EndDraw(true);
}

}  // namespace QL51
