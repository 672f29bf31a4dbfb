#pragma once
// The framework's text field: an engine text edit that can empty its preset
// text at the first key or tap, shows another window only while it holds
// text, and on Enter calls a global Lua function of the screen with its text
// as the one argument (a Lua string value, never read as code). Window
// scripts create it by the type name "swtTextEdit".

#include "razu5/application/swt_string.h"
#include "zv/text_edit.h"

class swtTextEdit : public QL51::TTextEdit {
  ZV_CLASS_IDENTITY(swtTextEdit)

 public:
  swtTextEdit();
  ~swtTextEdit() override;

  void Init(QL51::TWindowStyle& style) override;
  bool OnMouseUp(QL51::TPoint point) override;
  bool KeyHit(eKeyType type, int code) override;

  // Shows the window to enable while the text's length in bytes plus
  // `delta` is above 0, and hides it otherwise.
  void checkEnableWindow(int delta);
  // Calls the on-enter function with the text (swt_text_edit_lua.cpp).
  void onEnterKey();

  const swtString& getWindowToEnable() const { return mWindowToEnable; }
  const swtString& getOnEnterFunction() const { return mOnEnter; }
  bool isCleared() const { return mCleared; }

 private:
  swtString mWindowToEnable;
  swtString mOnEnter;
  bool mCleared = true;
  bool mHasOnEnter = false;
};

QL51::TWindow* swtTextEditDynamicCreate();
