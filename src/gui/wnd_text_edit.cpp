/*
 * Lets the base field judge each key first, then plays the typing sound for an accepted character
 * key, provided a current game existed when the field was built.
 */
#include "gui/wnd_text_edit.h"

#include "game/gm_spindrell.h"

ZV_IMPLEMENT_IDENTITY(wndTextEdit, swtTextEdit, ZV_FACTORY_CLASS_ID(wndTextEditDynamicCreate))

QL51::TWindow* wndTextEditDynamicCreate() { return new wndTextEdit(); }

wndTextEdit::wndTextEdit() : mGame(gmSpindrell::current()) {}

bool wndTextEdit::KeyHit(QL51::TTextEdit::eKeyType type, int code) {
  const bool accepted = swtTextEdit::KeyHit(type, code);
  if (accepted && type == QL51::TTextEdit::kKeyCharacter && mGame) {
    mGame->processSound(gmSpindrell::SOUND_TYPING, 0);
  }
  return accepted;
}
