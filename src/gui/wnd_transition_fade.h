#pragma once
// The fade transition: its child image "bmpBackground" fades to opaque, a
// script runs, and the image fades out again; while it fades the screen's
// buttons are inert. It publishes "Close" + its name, bound to
// closeFadeScript; a close asked for during a fade is kept and runs once
// the fade has ended.

#include <map>

#include <boost/shared_ptr.hpp>

#include "razu5/application/swt_string.h"
#include "zv/str.h"
#include "zv/window.h"

namespace QL51 {
class TClock;
class TImage;
}  // namespace QL51

class wndTransitionFade : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndTransitionFade)

 public:
  enum eFadeType : int32_t { FADE_NONE = 0, FADE_IN = 1, FADE_OUT = 2 };

  static std::map<swtString, wndTransitionFade*> functionsRegistered;

  wndTransitionFade();
  ~wndTransitionFade() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  bool OnTaskAnimate() override;
  virtual void onFadeEnd(eFadeType type);

  void startFade(eFadeType type, float speed);
  void closeFadeScript(QL51::str script);
  void setButtonsEnabled(bool value);
  void verifyFunctionRegistered(const swtString& name);

  int getState() const { return mState; }
  float getAlpha() const;

 private:
  QL51::TImage* mBackground = nullptr;
  bool mOpenAtStart = false;
  float mSpeed = 0.0f;
  int32_t mDirection = 1;
  eFadeType mPendingFade = FADE_NONE;
  int32_t mState = 0;
  QL51::str mScript;
  unsigned mLastTime = 0;
  bool mPendingClose = false;
  QL51::str mPendingScript;
  swtString mFunctionName;
  boost::shared_ptr<QL51::TClock> mClock;
};

QL51::TWindow* wndTransitionFadeDynamicCreate();
