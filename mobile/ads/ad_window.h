// The window type "AdWindow": while one exists the ad network's banner lies
// over the bottom of the game's view. The window draws nothing itself; its
// data object (the ad provider) does the work.
#pragma once

#include <memory>

#include "ads/ad_window_data.h"
#include "zv/window.h"

class TAdWindow : public QL51::TWindow {
  ZV_CLASS_IDENTITY(TAdWindow)

 public:
  TAdWindow();
  ~TAdWindow() override;

  // Makes the type "AdWindow" known to the window manager's scripts.
  static void Register();

  void Init(QL51::TWindowStyle& style) override;
  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void Draw() override;
  bool OnMessage(QL51::TMessage* message) override;
  void OnFlagsChanged() override;

  TAdWindowData* GetData() const { return mData.get(); }

 private:
  std::unique_ptr<TAdWindowData> mData;
};

QL51::TWindow* TAdWindowDynamicCreate();
