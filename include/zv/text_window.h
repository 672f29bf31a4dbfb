// The text label: a window that shows one markup text laid out in its client
// rectangle with a font, size, colour, alignment flags and line padding. A
// label given in a window script is looked up in the string table unless it
// is marked literal. Links in the text press the button named by the link.
#pragma once

#include "zv/color.h"
#include "zv/str.h"
#include "zv/window.h"

namespace QL51 {

class TTextGraphic;

class TText : public TWindow {
  ZV_CLASS_IDENTITY(TText)

 public:
  // True marks the window (flag 0x4) as image windows are marked.
  explicit TText(bool marked = false);
  ~TText() override;

  void Init(TWindowStyle& style) override;
  void Draw() override;
  bool OnMouseDown(TPoint point) override;
  bool OnMouseUp(TPoint point) override;
  bool OnMouseMove(TPoint point) override;
  bool OnMouseLeave() override;
  // Scrolls to a fraction of the text's scroll range; the second value is
  // not used.
  void SetScroll(float fraction, float) override;

  // False, creating nothing, for a width or height of 0.
  bool Create(const str& text, unsigned width, unsigned height, unsigned flags, str font, unsigned size,
              const TColor& color);
  virtual void SetText(const str& text);
  virtual str GetText() const;
  void SetColor(const TColor& color);
  void SetRotation(float degrees, int originX, int originY);
  void GetTextBounds(TRect* rect) const;
  void SetAlpha(float alpha) { mAlpha = alpha; }
  float GetAlpha() const { return mAlpha; }
  // Null until Create succeeds.
  const TTextGraphic* GetTextGraphic() const { return mGraphic; }
  const str& GetFontFace() const { return mFace; }
  unsigned GetFontSize() const { return mSize; }
  const TColor& GetColor() const { return mColor; }

  // Presses the button of that name under the text's modal window, as a
  // picked link does; reports a missing window or one that is no button.
  void PressLink(const str& id);

  // The text a script label shows: a leading "#" marks it literal, a number
  // stays as it is, any other label is looked up in the string table, all
  // only while the table is switched on.
  static str ResolveLabel(const str& label, bool tableEnabled);

 protected:
  // The id of the link at the point, "" for none.
  virtual str LinkAt(TPoint point) const;

 private:
  TTextGraphic* mGraphic;
  float mTextScale;
  float mAlpha;
  float mScrollMargin;
  str mPickedLink;
  str mFace;
  unsigned mSize;
  TColor mColor;
};

TWindow* TTextDynamicCreate();

}  // namespace QL51
