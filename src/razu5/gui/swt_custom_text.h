#pragma once
// The framework's text label (the counters of the level screen, the texts
// of score cards and screens). Window scripts create it by the type name
// "swtCustomText". It keeps its label, font and colours and shows them
// through one engine text window that it rebuilds when a colour or the size
// changes; a positive border draws the label with an outline, the label and
// its own markup nested inside the outline markup, so a label is styled the
// same with an outline and without. Text a player typed goes in through
// setPlainText. Without a "font" in its style the window stays empty.

#include "razu5/application/swt_string.h"
#include "zv/color.h"
#include "zv/window.h"

namespace QL51 {
class TText;
}

class swtCustomText : public QL51::TWindow {
  ZV_CLASS_IDENTITY(swtCustomText)

 public:
  swtCustomText();
  ~swtCustomText() override;

  void Init(QL51::TWindowStyle& style) override;
  // With "nokill" unset, the text window goes while the label is disabled
  // and comes back when it is enabled again.
  void OnFlagsChanged() override;

  // Builds the text window anew.
  void create();
  // Keeps the label and shows it; the text window is not rebuilt.
  void setText(const swtString& text);
  const swtString& getText() const { return mLabel; }
  // Shows text a player typed (a profile name) as written: its "<" and
  // backslashes are drawn, never read as markup.
  void setPlainText(const swtString& text);
  void setTextColor(const QL51::TColor& color);
  // The same from channels of 0 to 1, as the game's screens give them.
  void setTextColor(float r, float g, float b, float a);
  void setTextColor(const QL51::TColor& color, const QL51::TColor& border);
  const QL51::TColor& getTextColor() const { return mTextColor; }
  const QL51::TColor& getTextColorBorder() const { return mBorderColor; }
  void setSize(int size);
  // Fades the text window; the next rebuild shows the colours' own alpha.
  void setTextAlpha(float alpha);

  // What the text window is given: the label, or the label inside the
  // outline markup when the border is positive.
  swtString shownText() const;
  QL51::TText* getTextWindow() const { return mTextWindow; }
  bool isCreated() const { return mCreated; }
  int getBorderSize() const { return mBorderSize; }
  int getFlags() const { return mTextFlags; }
  int getSize() const { return mFontSize; }
  const swtString& getFontFace() const { return mFontFace; }

 private:
  void destroyTextWindow();

  int mTextFlags = 0;
  int mBorderSize = 0;
  QL51::TColor mBorderColor;
  swtString mLabel;
  swtString mFontFace;
  int mFontSize = 0;
  QL51::TColor mTextColor;
  QL51::TText* mTextWindow = nullptr;
  bool mCreated = false;
  bool mNoKill = false;
};

QL51::TWindow* swtCustomTextDynamicCreate();
