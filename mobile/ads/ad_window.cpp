/*
 * Passes a window's set-up, drawing, messages and flag changes to the ad provider it owns, running
 * the base class's set-up first.
 */
#include "ads/ad_window.h"

#include "zv/window_manager.h"

ZV_IMPLEMENT_IDENTITY(TAdWindow, QL51::TWindow, ZV_FACTORY_CLASS_ID(TAdWindowDynamicCreate))

QL51::TWindow* TAdWindowDynamicCreate() { return new TAdWindow(); }

TAdWindowData::~TAdWindowData() = default;

// Create runs before mData is constructed, so a provider must not call the window's forwarding
// methods from there.
TAdWindow::TAdWindow() : mData(TAdWindowData::Create(this)) {}

TAdWindow::~TAdWindow() = default;

void TAdWindow::Register() {
  QL51::TWindow::RegisterFactory(ClassId(), &TAdWindowDynamicCreate);
  // Without a manager only the factory is registered, and this call gives scripts no AdWindow
  // constructor.
  if (QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance())
    manager->AddWindowType("AdWindow", ClassId());
}

void TAdWindow::Init(QL51::TWindowStyle& style) {
  TWindow::Init(style);
  mData->Init(style);
}

void TAdWindow::PostChildrenInit(QL51::TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  mData->PostChildrenInit(style);
}

void TAdWindow::Draw() { mData->Draw(); }

bool TAdWindow::OnMessage(QL51::TMessage* message) { return mData->OnMessage(message); }

void TAdWindow::OnFlagsChanged() { mData->FlagsChanged(GetFlags()); }
