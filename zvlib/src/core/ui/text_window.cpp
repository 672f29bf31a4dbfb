/*
 * Shows a block of text in a window by handing layout, drawing, scrolling and link picking to a
 * TTextGraphic that the window owns. Init reads the style table, resolves the label and calls
 * Create, which builds the graphic; until then the graphic is null and the other methods return
 * early. Changes of colour or scroll position invalidate the current screen so that it is
 * repainted. A mouse press remembers the link under it, and a release over the same link runs the
 * command of the button found under the link's id.
 */
#include "zv/number_conversion.h"
#include "zv/text_window.h"

#include <memory>

#include "zv/button.h"
#include "zv/diagnostic.h"
#include "zv/lua_table.h"
#include "zv/modal_window.h"
#include "zv/platform.h"
#include "zv/renderer.h"
#include "zv/string_table.h"
#include "zv/text_graphic.h"
#include "zv/window_manager.h"
#include "zv/window_style.h"

namespace QL51 {

ZV_IMPLEMENT_IDENTITY(TText, TWindow, ZV_FACTORY_CLASS_ID(TTextDynamicCreate))

TWindow* TTextDynamicCreate() { return new TText(false); }

namespace {

const char* const kDefaultFace = "__DEFAULT";
const unsigned kDefaultSize = 16;

// Accepts digits and dots only, so "12.5" passes while "-3" and "1,000" do not. An empty text
// passes too, because the loop never runs.
bool IsNumberText(const str& text) {
  const char* p = text.get_utf8();
  for (int i = 0; i < text.bytes(); ++i) {
    if ((p[i] < '0' || p[i] > '9') && p[i] != '.') return false;
  }
  return true;
}

}  // namespace

TText::TText(bool marked)
    : mGraphic(nullptr),
      mTextScale(1),
      mAlpha(1),
      mScrollMargin(0.5f),
      mFace(kDefaultFace),
      mSize(kDefaultSize),
      mColor(0, 1, 0, 1) {
  if (marked) mFlags |= kScreenMark;
}

TText::~TText() { delete mGraphic; }

// The order of the tests matters. With the table off, the label is used as it stands, even with a
// leading '#'. With it on, "#Play" gives the literal "Play", a number stays unchanged, and
// anything else is looked up as a key. Without a platform or table the label itself comes back.
str TText::ResolveLabel(const str& label, bool tableEnabled) {
  if (!tableEnabled || label.empty()) return label;
  if (label.get_utf8()[0] == '#') return str(label.get_utf8() + 1);
  if (IsNumberText(label)) return label;
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(label, str(), str(), str(), str(), str()) : label;
}

void TText::Init(TWindowStyle& style) {
  const str name = style.GetString("name", str());
  str label = style.GetString("label", str());
  str face(kDefaultFace);
  unsigned size = kDefaultSize;
  TColor color;
  color.r = 0;
  color.g = 1;
  color.b = 0;
  color.a = 1;
  // The font table is read by position: face, size, colour. Each read passes the default set above
  // as its fallback, and the table object is freed at the end of the block.
  if (std::unique_ptr<TLuaTable> font{style.GetTable("font")}) {
    face = font->GetString(1, face);
    size = SaturateToInteger<unsigned>(font->GetNumber(2, kDefaultSize));
    // A size that comes out as 0 becomes 12, whereas a size that is not given stays at
    // kDefaultSize.
    if (size == 0) size = 12;
    color = font->GetColor(3, color);
  }
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  const bool tableEnabled = script && script->IsStringTableEnabled();
  label = ResolveLabel(label, tableEnabled);

  // defflags is only the fallback for flags. A style that sets both gets flags alone, not the two
  // combined.
  const double defflags = style.GetNumber("defflags", 0);
  const unsigned flags = static_cast<unsigned>(SaturateToInteger<int>(style.GetNumber("flags", defflags)));
  const int padding = SaturateToInteger<int>(style.GetNumber("padding", 0));
  const double rotation = style.GetNumber("rotation", 0);
  int originX = SaturateToInteger<int>(style.GetNumber("rotationOriginX", 0));
  int originY = SaturateToInteger<int>(style.GetNumber("rotationOriginY", 0));
  const int rotationAlign = SaturateToInteger<int>(style.GetNumber("rotationAlign", 0));

  TWindow::Init(style);
  // The size is tested only after the base class has read the style, because Create takes its
  // dimensions from the window. On failure no graphic exists, so SetText and Draw do nothing.
  if (GetWindowWidth() <= 0 || GetWindowHeight() <= 0) {
    zvWriteError(str::getFormatted("Attempting to create text window of size(0,0): named '%s', label '%s'", name,
                                   label));
    return;
  }
  Create(label, static_cast<unsigned>(GetWindowWidth()), static_cast<unsigned>(GetWindowHeight()), flags, face, size,
         color);
  if (mGraphic) mGraphic->SetLinePadding(padding);
  if (rotation != 0) {
    int width = GetWindowWidth();
    int height = GetWindowHeight();
    // rotationAlign is a bit set: 1 and 2 are the two switches for the x origin, 4 and 8 those for
    // y. A value of 5 therefore turns on the first switch of both axes.
    FixSize(originX, width, &TWindow::GetWindowWidth, (rotationAlign & 1) != 0, (rotationAlign & 2) != 0);
    FixSize(originY, height, &TWindow::GetWindowHeight, (rotationAlign & 4) != 0, (rotationAlign & 8) != 0);
    SetRotation(static_cast<float>(rotation), -originX, -originY);
  }
}

// Can be called again: the old graphic is deleted and replaced. A zero dimension returns false
// before anything is touched, so an earlier graphic survives.
bool TText::Create(const str& text, unsigned width, unsigned height, unsigned flags, str font, unsigned size,
                   const TColor& color) {
  if (width == 0 || height == 0) return false;
  delete mGraphic;
  // The graphic starts with empty text, so the SetText call below sees a difference for any real
  // text and, the old text being empty, does not invalidate the screen.
  mGraphic = TTextGraphic::Create(str(), width, height, flags, font, size, color);
  mFace = font;
  mSize = size;
  mColor = color;
  SetWindowSize(width, height);
  SetText(text);
  return true;
}

void TText::SetText(const str& text) {
  if (!mGraphic || text == mGraphic->GetText()) return;
  if (!mGraphic->GetText().empty()) TWindowManager::InvalidateCurrentScreen();
  mGraphic->SetText(text);
}

str TText::GetText() const { return mGraphic ? mGraphic->GetText() : str(); }

void TText::Draw() {
  if (!mGraphic) return;
  TRenderer* renderer = TRenderer::GetInstance();
  // Remembers whether this call opened 2D drawing, so that End2d is called only for a Begin2d that
  // succeeded. The text is drawn in either case.
  const bool opened = renderer && renderer->Begin2d();
  TRect client;
  GetClientRect(client);
  mGraphic->Draw(TVec2(static_cast<float>(client.left), static_cast<float>(client.top)),
                 static_cast<unsigned>(client.bottom - client.top), mTextScale, mAlpha,
                 boost::shared_ptr<TTexture>());
  if (opened) renderer->End2d();
}

str TText::LinkAt(TPoint point) const { return mGraphic ? mGraphic->Pick(point) : str(); }

// A colour set before Create has built the graphic is dropped, not kept for later.
void TText::SetColor(const TColor& color) {
  if (!mGraphic || color == mColor) return;
  mColor = color;
  mGraphic->SetColor(color);
  TWindowManager::InvalidateCurrentScreen();
}

void TText::SetRotation(float degrees, int originX, int originY) {
  if (mGraphic) mGraphic->SetRotation(degrees, static_cast<uint32_t>(originX), static_cast<uint32_t>(originY));
}

void TText::GetTextBounds(TRect* rect) const {
  if (mGraphic && rect) mGraphic->GetTextBounds(rect, 1);
}

void TText::SetScroll(float fraction, float) {
  if (!mGraphic) return;
  // The margin lets the text scroll slightly past its end. With a maximum scroll of 10 and a
  // margin of 0.5, a fraction of 0.5 gives 5.25 lines and 1 gives 10.5.
  const float lines = (static_cast<float>(mGraphic->GetMaxScroll(mTextScale)) + mScrollMargin) * fraction;
  if (lines == static_cast<float>(mGraphic->GetLineCount())) return;
  mGraphic->SetScroll(lines);
  TWindowManager::InvalidateCurrentScreen();
}

bool TText::OnMouseDown(TPoint point) {
  if (!mGraphic) return false;
  mPickedLink = LinkAt(point);
  return !mPickedLink.empty();
}

bool TText::OnMouseMove(TPoint point) {
  if (!mGraphic) return false;
  const bool changed = mGraphic->Rollover(&point);
  TWindowManager::InvalidateCurrentScreen();
  SetMouseListen(changed);
  return changed;
}

bool TText::OnMouseLeave() {
  if (mGraphic) {
    mGraphic->Rollover(nullptr);
    TWindowManager::InvalidateCurrentScreen();
  }
  SetMouseListen(false);
  return true;
}

bool TText::OnMouseUp(TPoint point) {
  if (mPickedLink.empty()) return false;
  // The link is copied and the member cleared before the command runs, so one press can trigger at
  // most one command. A release over another spot still returns true but runs nothing.
  const str picked = mPickedLink;
  mPickedLink = str();
  if (LinkAt(point) == picked) PressLink(picked);
  return true;
}

// A link's id names a window inside the enclosing modal, and that window must be a TButton. If
// either condition fails, the error is logged and the click has no effect.
void TText::PressLink(const str& id) {
  TModalWindow* modal = FindParentModal();
  TWindow* window = modal ? modal->GetChildWindow(id, -1) : nullptr;
  if (!window) {
    zvWriteError(str::getFormatted("Command window %s not found", id));
    return;
  }
  TButton* button = window->GetCast<TButton>();
  if (!button) {
    zvWriteError(str::getFormatted("Command window %s not a derived class of TButton", id));
    return;
  }
  button->DoCommand();
}

}  // namespace QL51
