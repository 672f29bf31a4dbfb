/*
 * Keeps a label with its font, colours and border, and shows them through one child text window.
 * Init reads the style and builds that window unless the label starts hidden. Changes of colour or
 * size go through create, which destroys the old child and makes a new one, while a text or alpha
 * change is passed to the existing child.
 */
#include "razu5/gui/swt_custom_text.h"

#include <memory>

#include "razu5/application/swt_application.h"
#include "razu5/gui/swt_label.h"
#include "zv/lua_table.h"
#include "zv/markup_escape.h"
#include "zv/number_conversion.h"
#include "zv/text_window.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(swtCustomText, QL51::TWindow, ZV_FACTORY_CLASS_ID(swtCustomTextDynamicCreate))

QL51::TWindow* swtCustomTextDynamicCreate() { return new swtCustomText(); }

namespace {

// Eight bits per channel, as the label's colours are stored.
QL51::TColor Reduced(const QL51::TColor& color) {
  // The round trip through TColor32 leaves every channel a multiple of 1/255.
  const QL51::TColor32 packed(color);
  return QL51::TColor(packed.Red() / 255.0f, packed.Green() / 255.0f, packed.Blue() / 255.0f,
                      packed.Alpha() / 255.0f);
}

}  // namespace

swtCustomText::swtCustomText() : mBorderColor(0, 0, 0, 0), mTextColor(0, 0, 0, 0) {}

swtCustomText::~swtCustomText() = default;

void swtCustomText::Init(QL51::TWindowStyle& style) {
  QL51::TWindow::Init(style);
  std::unique_ptr<QL51::TLuaTable> font(style.GetTable("font"));
  // Without a font the label stays empty too, so a later flag change builds nothing until a text
  // has been set.
  if (!font) return;
  mFontFace = font->GetString(1, QL51::str());
  mFontSize = QL51::SaturateToInteger<int>(font->GetNumber(2, 0));
  mTextColor = Reduced(font->GetColor(3, QL51::TColor(0, 0, 0, 0)));
  mBorderSize = QL51::SaturateToInteger<int>(style.GetNumber("border", 0));
  mBorderColor = Reduced(style.GetColor("borderColor", QL51::TColor(0, 0, 0, 1)));
  mTextFlags = QL51::SaturateToInteger<int>(style.GetNumber("flags", 0));
  mLabel = swtLabelText(style.GetString("label", QL51::str()));
  if (!style.GetBool("visible", true)) {
    SetFlag(kVisible, false);
  } else {
    create();
  }
  // Read last, so "nokill" governs only the flag changes that come after this line.
  mNoKill = style.GetBool("nokill", false);
}

swtString swtCustomText::shownText() const {
  // With a red border of size 2, the label "Hi" becomes <outline color='ff0000'
  // size='2'>Hi</outline>. The border's alpha is not part of the markup.
  if (mBorderSize <= 0) return mLabel;
  const QL51::TColor32 border(mBorderColor);
  return QL51::str::getFormatted("<outline color='%02x%02x%02x' size='%d'>%s</outline>",
                                 static_cast<unsigned>(border.Red()), static_cast<unsigned>(border.Green()),
                                 static_cast<unsigned>(border.Blue()), mBorderSize, mLabel);
}

void swtCustomText::destroyTextWindow() {
  // This destroys every child, the text window among them, so the pointer must be cleared before
  // anything tests it again.
  DestroyAllChildren();
  mTextWindow = nullptr;
  mCreated = false;
}

void swtCustomText::create() {
  destroyTextWindow();
  mTextWindow = new QL51::TText(false);
  // A negative font size is passed as 0, since the cast to unsigned would turn it into a huge
  // number.
  mTextWindow->Create(shownText(), static_cast<unsigned>(GetWindowWidth()), static_cast<unsigned>(GetWindowHeight()),
                      static_cast<unsigned>(mTextFlags), mFontFace, static_cast<unsigned>(mFontSize > 0 ? mFontSize : 0),
                      mTextColor);
  AdoptChild(mTextWindow, true);
  mCreated = true;
}

void swtCustomText::setText(const swtString& text) {
  mLabel = text;
  // With no text window the label is only stored; the next create shows it.
  if (mTextWindow) mTextWindow->SetText(shownText());
}

// The escaped form is what gets stored, so getText returns it with the escapes in place.
void swtCustomText::setPlainText(const swtString& text) { setText(QL51::zvEscapeMarkup(text)); }

void swtCustomText::setTextColor(const QL51::TColor& color) {
  mTextColor = color;
  create();
}

void swtCustomText::setTextColor(float r, float g, float b, float a) { setTextColor(QL51::TColor(r, g, b, a)); }

void swtCustomText::setTextColor(const QL51::TColor& color, const QL51::TColor& border) {
  mTextColor = color;
  mBorderColor = border;
  create();
}

void swtCustomText::setSize(int size) {
  mFontSize = size;
  create();
}

void swtCustomText::setTextAlpha(float alpha) {
  if (mTextWindow) mTextWindow->SetAlpha(alpha);
}

void swtCustomText::OnFlagsChanged() {
  if (mNoKill) return;
  // The enabled flag decides here, not the visible one. An empty label gets no window on being
  // enabled.
  if (!(mFlags & kEnabled)) {
    if (mTextWindow) destroyTextWindow();
  } else if (!mTextWindow && !mLabel.empty()) {
    create();
  }
}
