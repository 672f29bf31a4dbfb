/*
 * Loads a font file into memory, checks it once, and redraws one line of text into a locked
 * texture whenever something about the line changes. The constructor makes the texture and sprite
 * first, so an unusable font still leaves an object that can be drawn, only without text. The
 * checks made at load are what let the later record and command reads go without bounds tests.
 * drawText clears the texture, places the pen by alignment and hands each code point to the glyph
 * drawing, which returns the advance.
 */
#include "razu5/display/swt_texture_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "razu5/display/swt_matrix.h"
#include "razu5/display/swt_refresh_listener.h"
#include "zv/diagnostic.h"
#include "zv/draw_spec.h"
#include "zv/file.h"
#include "zv/str_format.h"
#include "zv/utf8.h"

namespace {

// Far above any font the game ships; a larger file is refused, not read.
const long kMaxFontBytes = 16l * 1024 * 1024;
// Keeps the pen within int range when it is narrowed for drawGlyph.
const int64_t kPenLimit = 1 << 30;

// The code points of the text, in order.
std::vector<uint32_t> codePoints(const swtString& text) {
  std::vector<uint32_t> out;
  for (const char* p = text.get_utf8(); p && *p;) {
    const int size = QL51::zv_utf8::utf8delta(p, 1);
    // A step of zero or less would keep p in place or move it back, so the text ends there.
    if (size <= 0) break;
    out.push_back(QL51::zv_utf8::to_utf32(p));
    p += size;
  }
  return out;
}

}  // namespace

swtTextureFont::swtTextureFont(swtString fileName, int width, int height, QL51::TColor32 colour, float outlineWidth,
                               QL51::TColor32 outlineColour)
    : mColor(colour), mOutlineColor(outlineColour), mOutlineWidth(outlineWidth) {
  const unsigned w = unsigned(std::max(width, 0));
  const unsigned h = unsigned(std::max(height, 0));
  mTexture = QL51::TTexture::Create(w, h, true, QL51::TTexture::kProgramFilled, QL51::str());
  mSprite = QL51::TSprite::Create(0, mTexture);
  updateBoundary(float(width), float(height));
  if (mTexture) {
    // The smaller of the requested and the actual size bounds the writes, whichever way the engine
    // adjusted the texture.
    mTextureWidth = int(std::min(w, mTexture->GetWidth()));
    mTextureHeight = int(std::min(h, mTexture->GetHeight()));
  }
  if (!readFont(fileName)) return;
  // Pixels per font unit: a cell from -200 to 800 at the default height of 16 gives 16 / 1000 =
  // 0.016.
  mScale = float(mFontHeight) / float(mFontBottom - mFontTop);
  mRefreshListener = new swtRefreshListener(this);
}

swtTextureFont::~swtTextureFont() {
  // Deleting the listener withdraws it from the platform, so no refresh can call generate on a
  // destroyed object.
  delete mRefreshListener;
  mRefreshListener = nullptr;
}

// Little-endian: bytes 1, 2, 0, 0 give 513. The caller must make sure that all four bytes lie in
// the file.
uint32_t swtTextureFont::readUInt(uint32_t offset) const {
  const uint8_t* b = mFontData.data() + offset;
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

int16_t swtTextureFont::readShort(uint32_t offset) const {
  const uint8_t* b = mFontData.data() + offset;
  // Passing through 16 unsigned bits restores the sign: bytes 254, 255 give -2.
  return int16_t(uint16_t(b[0] | b[1] << 8));
}

bool swtTextureFont::readFont(const swtString& fileName) {
  QL51::TFile* file = QL51::zv_open(fileName, QL51::eFileModeRead);
  if (!file) {
    QL51::zvWriteWarning(QL51::str::getFormatted("texture font: %s cannot be opened; no text is drawn", fileName));
    return false;
  }
  char magic[4] = {0, 0, 0, 0};
  uint8_t count[2] = {0, 0};
  long size = 0;
  bool read = zv_read(file, magic, 4) == 4 && std::memcmp(magic, "MVC4", 4) == 0 && zv_read(file, count, 2) == 2;
  if (read) {
    zv_seek(file, 0, QL51::eFileSeekEnd);
    size = zv_tell(file);
    // The file is read again from its start, header included, so that file offsets index mFontData
    // directly.
    zv_seek(file, 0, QL51::eFileSeekStart);
    read = size > 0 && size <= kMaxFontBytes;
    if (read) {
      mFontData.resize(size_t(size));
      read = zv_read(file, mFontData.data(), (unsigned long)size) == (unsigned long)size;
    }
  }
  zv_close(file);
  if (!read) {
    mFontData.clear();
    QL51::zvWriteWarning(QL51::str::getFormatted("texture font: %s is not a readable MVC4 font; no text is drawn", fileName));
    return false;
  }

  mGlyphCount = int32_t(count[0] | count[1] << 8);
  // 100 glyphs need 12 + 18 * 100 = 1812 bytes. Passing this test puts every record read below
  // within the data.
  if (kHeaderSize + kRecordSize * uint32_t(mGlyphCount) > uint32_t(size)) {
    QL51::zvWriteError(QL51::str::getFormatted(
        "texture font: %s holds %d glyph records, but only %d fit in its %d bytes; no text is drawn", fileName,
        int(mGlyphCount), int(size < long(kHeaderSize) ? 0 : (size - long(kHeaderSize)) / long(kRecordSize)),
        int(size)));
    mFontData.clear();
    mGlyphCount = 0;
    return false;
  }
  // The union of all glyph boxes becomes the one cell shared by every glyph. With no glyphs the
  // extents stay 0 and the height test below refuses the font.
  for (int i = 0; i < mGlyphCount; ++i) {
    const uint32_t record = kHeaderSize + kRecordSize * uint32_t(i);
    const int32_t minX = readShort(record + 4), maxX = readShort(record + 6);
    const int32_t top = readShort(record + 8), bottom = readShort(record + 10);
    if (i == 0) {
      mFontLeft = minX;
      mFontRight = maxX;
      mFontTop = top;
      mFontBottom = bottom;
    } else {
      mFontLeft = std::min(mFontLeft, minX);
      mFontRight = std::max(mFontRight, maxX);
      mFontTop = std::min(mFontTop, top);
      mFontBottom = std::max(mFontBottom, bottom);
    }
  }
  // A font of no height would make the scale infinite.
  if (mFontBottom <= mFontTop) {
    QL51::zvWriteError(QL51::str::getFormatted("texture font: %s has no glyph of any height; no text is drawn", fileName));
    mFontData.clear();
    mGlyphCount = 0;
    return false;
  }
  return checkGlyphs(fileName);
}

// Steps over each command by its operand bytes until the end command, 8. The sizes must match the
// steps in readEdges, which reads operands without checking: command 5, for instance, takes 1 + 4
// bytes in both. Operands running past the end push p beyond size and give false.
bool swtTextureFont::commandsInFile(uint32_t offset) const {
  const size_t size = mFontData.size();
  size_t p = offset;
  while (p < size) {
    size_t operands = 0;
    switch (mFontData[p]) {
      case 8:
        return true;
      case 2:
      case 3:
        operands = 1;
        break;
      case 7:
        operands = 3;
        break;
      case 4:
      case 5:
        operands = 4;
        break;
      case 6:
        operands = 8;
        break;
      default:
        break;
    }
    p += 1 + operands;
  }
  return false;
}

bool swtTextureFont::checkGlyphs(const swtString& fileName) {
  mDamaged.assign(size_t(mGlyphCount), false);
  mEdges.assign(size_t(mGlyphCount), GlyphEdges());
  // emplace keeps the existing entry, so the first record wins when a code point occurs twice.
  for (int i = 0; i < mGlyphCount; ++i) mGlyphIndex.emplace(readUInt(kHeaderSize + kRecordSize * uint32_t(i)), i);
  int damaged = 0;
  for (int i = 0; i < mGlyphCount; ++i) {
    const uint32_t offset = readUInt(kHeaderSize + kRecordSize * uint32_t(i) + 14);
    if (offset >= mFontData.size() || !commandsInFile(offset)) {
      mDamaged[size_t(i)] = true;
      ++damaged;
    }
  }
  if (damaged > 0) {
    QL51::zvWriteError(QL51::str::getFormatted(
        "texture font: %s has %d glyphs whose commands do not lie in the file; they are not drawn", fileName,
        damaged));
  }
  // Damaged glyphs do not make the font unusable; they are skipped when drawn but still move the
  // pen.
  return true;
}

int swtTextureFont::getGlyphIndex(uint32_t codePoint) const {
  const auto found = mGlyphIndex.find(codePoint);
  return found == mGlyphIndex.end() ? -1 : found->second;
}

int swtTextureFont::roundedAdvance(int16_t advance) const {
  // Adding 0.9 before truncating rounds most fractions up: 9.2 pixels become 10, while 9.05 become
  // 9.
  const float pixels = float(advance) * mScale + 0.9f;
  // Written so that NaN fails too; converting such values to int would be undefined.
  if (!(pixels > -1e9f && pixels < 1e9f)) return 0;
  return int(pixels);
}

int swtTextureFont::getTextWidth(swtString text) {
  if (mFontData.empty()) return 0;
  int64_t sum = 0;
  for (uint32_t code : codePoints(text)) {
    const int index = getGlyphIndex(code);
    if (index >= 0) sum += readShort(kHeaderSize + kRecordSize * uint32_t(index) + 12);
  }
  const float pixels = float(sum) * mScale + 0.9f;
  if (!(pixels > -1e9f && pixels < 1e9f)) return 0;
  return int(pixels);
}

void swtTextureFont::setText(swtString text) {
  mText = text;
  drawText();
}

void swtTextureFont::setFontHeight(int height) {
  mFontHeight = height;
  // Without a usable font both extents are equal, and the division is skipped.
  if (mFontBottom > mFontTop) mScale = float(height) / float(mFontBottom - mFontTop);
  drawText();
}

void swtTextureFont::setHorizontalAlign(FONT_ALIGN align) {
  mHorizontalAlign = align;
  drawText();
}

void swtTextureFont::setVerticalAlign(FONT_ALIGN align) {
  mVerticalAlign = align;
  drawText();
}

void swtTextureFont::generate() {
  // Stops a refresh that arrives during this redraw from starting another one.
  if (mGenerating) return;
  mGenerating = true;
  drawText();
  mGenerating = false;
}

boost::shared_ptr<QL51::TSprite> swtTextureFont::getReference() { return mSprite; }

void swtTextureFont::drawText() {
  if (!mTexture) return;
  QL51::TColor32* pixels = nullptr;
  unsigned pitch = 0;
  if (!mTexture->Lock(&pixels, &pitch, QL51::TTexture::kLockWriteOnly) || !pixels) return;
  for (int row = 0; row < mTextureHeight; ++row) {
    // Rows lie pitch pixels apart, which need not equal the width, so each row is cleared on its
    // own.
    std::fill(pixels + size_t(row) * pitch, pixels + size_t(row) * pitch + size_t(mTextureWidth), QL51::TColor32());
  }
  int x = 0;
  // Negative when the text is wider than the display: 130 pixels in 100 give -30, so right
  // alignment starts at x = -30 and centring at -15. The overhang is clipped when glyphs are
  // drawn.
  const int spareWidth = int(mWidth - float(getTextWidth(mText)));
  if (mHorizontalAlign == ALIGN_RIGHT) x = spareWidth;
  if (mHorizontalAlign == ALIGN_CENTER) x = spareWidth / 2;
  int y = 0;
  const int spareHeight = int(mHeight - float(mFontHeight));
  if (mVerticalAlign == ALIGN_BOTTOM) y = spareHeight;
  if (mVerticalAlign == ALIGN_MIDDLE) y = spareHeight / 2;
  if (!mFontData.empty()) {
    // Kept wide, so that a run of huge advances cannot overflow the pen.
    int64_t pen = x;
    // One slot per glyph index, needed before the first drawGlyph. The coverage depends on the
    // scale and so is dropped after the line.
    mCoverage.resize(size_t(mGlyphCount));
    for (uint32_t code : codePoints(mText)) {
      pen = std::clamp<int64_t>(pen, -kPenLimit, kPenLimit);
      pen += drawGlyph(pixels, pitch, int(pen), y, code);
    }
    forgetCoverage();
  }
  mTexture->Unlock();
}

int swtTextureFont::drawGlyph(QL51::TColor32* pixels, unsigned pitch, int x, int y, uint32_t codePoint) {
  // An unknown code point gives index -1, which draws nothing and advances by 0.
  return drawGlyphFromIndex(pixels, pitch, x, y, getGlyphIndex(codePoint));
}

// Composes the transform from mX, mY and the centre, replacing the one in the node's record. Read
// from the right, a point is mirrored about the origin, moved by minus the centre, scaled, rotated
// and then placed. With mX 100, mCenterX 50, scale 2 and no angle or flip, x = 50 lands at 150 and
// x = 0 at -50 * 2 + 150 = 50.
void swtTextureFont::render() {
  if (!mSprite) return;
  swtMatrix m, step;
  m.setTranslation(mX + mCenterX, mY + mCenterY);
  step.setRotation(mAngle);
  m = m * step;
  step.setScale(mScaleX, mScaleY);
  m = m * step;
  step.setTranslation(-mCenterX, -mCenterY);
  m = m * step;
  step.setScale(mFlipX ? -1.0f : 1.0f, mFlipY ? -1.0f : 1.0f);
  m = m * step;
  // The engine's records take row vectors: the transpose.
  QL51::TMat3& t = mSprite->GetDrawSpec().mTransform;
  for (int row = 0; row < 3; ++row) {
    // Swapping the indices moves the translation from elements 2 and 5 to t(2, 0) and t(2, 1).
    for (int col = 0; col < 3; ++col) t(col, row) = m[row * 3 + col];
  }
  mSprite->Draw(QL51::TDrawSpec(), -1);
}
