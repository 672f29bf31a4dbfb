#pragma once
// The name-entry field of the player dialog: the framework's text field,
// which plays the typing sound for every character it accepts. Window
// scripts create it by the type name "wndTextEdit".

#include "razu5/gui/swt_text_edit.h"

class gmSpindrell;

class wndTextEdit : public swtTextEdit {
  ZV_CLASS_IDENTITY(wndTextEdit)

 public:
  wndTextEdit();

  bool KeyHit(QL51::TTextEdit::eKeyType type, int code) override;

 private:
  gmSpindrell* mGame = nullptr;
};

QL51::TWindow* wndTextEditDynamicCreate();
