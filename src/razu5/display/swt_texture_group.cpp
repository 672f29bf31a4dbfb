#include "razu5/display/swt_texture_group.h"

#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>

#include "razu5/display/swt_catalogue_lookup.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/str_format.h"
#include "zv/tinyxml_loader.h"

namespace {

// The attribute as a whole decimal number within [lo, hi]; a missing one
// reads as 0. False for text that is no such number.
bool readNumber(const TiXmlElement& element, const char* attribute, long lo, long hi, int32_t* out) {
  const char* text = element.Attribute(attribute);
  *out = 0;
  if (!text) return lo <= 0 && 0 <= hi;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno == ERANGE || value < lo || value > hi) return false;
  *out = int32_t(value);
  return true;
}

// Names of textures already reported missing: one line per name, not one
// per frame.
std::set<std::string>& reportedMissing() {
  static std::set<std::string> names;
  return names;
}

// Whether a line of the laid-out text ends inside a word: the next line
// goes on with the very next character, and neither side of the break is a
// blank, a soft hyphen or markup.
bool breaksInsideAWord(const QL51::TTextGraphic& graphic) {
  const QL51::str& text = graphic.GetText();
  const auto& lines = graphic.GetLines();
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    int end = -1, start = -1;
    for (const QL51::TTextRun& run : lines[i]->mRuns) {
      if (run.mEnd >= run.mStart) end = run.mEnd;
    }
    for (const QL51::TTextRun& run : lines[i + 1]->mRuns) {
      if (run.mEnd < run.mStart) continue;
      start = run.mStart;
      break;
    }
    if (end < 0 || start != end + 1) continue;
    const unsigned before = text[end], after = text[start];
    const bool word = before != ' ' && before != 0xAD && before != '>' && after != ' ' && after != '<';
    if (word) return true;
  }
  return false;
}

// The size, at most `size`, at which the text laid out in the box breaks
// its lines at blanks only: a word too long for the box is set smaller
// rather than cut.
int sizeKeepingWordsWhole(const swtString& text, uint32_t w, uint32_t h, uint32_t flags, const swtString& font,
                          int size, const QL51::TColor& colour) {
  if (size <= 1) return size;
  QL51::TTextGraphic probe(text, w, h, flags, font, uint32_t(size), colour);
  while (size > 1 && breaksInsideAWord(probe)) {
    size -= std::max(1, size / 16);
    probe.SetLineHeight(uint32_t(size));
  }
  return size;
}

}  // namespace

swtTextureGroup::swtTextureGroup(const swtString& file, const swtString& name) : mName(name) { readFile(file); }

swtTextureGroup::~swtTextureGroup() {
  for (IMAGE& image : mImages) {
    delete image.text;
    image.text = nullptr;
  }
}

void swtTextureGroup::readFile(const swtString& file) {
  if (!QL51::TFile::Exists(file)) {
    QL51::zvWriteWarning(QL51::str::getFormatted("texture group file %s not found; the group is empty", file));
    return;
  }
  // The loader reports a file it refuses or cannot parse.
  TiXmlDocument document;
  if (!QL51::zvLoadXmlFile(document, file, QL51::zvWriteWarning)) return;
  const TiXmlElement* root = document.FirstChildElement("images");
  if (!root) {
    QL51::zvWriteWarning(
        QL51::str::getFormatted("texture group file %s has no \"images\" element; the group is empty", file));
    return;
  }
  const char* texture = root->Attribute("filename");
  mTextureName = texture ? swtString(texture) : swtString();
  if (mTextureName.empty()) {
    QL51::zvWriteWarning(QL51::str::getFormatted("texture group file %s names no texture; nothing is drawn", file));
  }
  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (e->ValueStr() != "image") continue;
    IMAGE image;
    const char* imageName = e->Attribute("name");
    image.name = imageName ? swtString(imageName) : swtString();
    const bool usable = readNumber(*e, "x", 0, kMaxCoordinate, &image.x) &&
                        readNumber(*e, "y", 0, kMaxCoordinate, &image.y) &&
                        readNumber(*e, "w", 1, kMaxCoordinate, &image.w) &&
                        readNumber(*e, "h", 1, kMaxCoordinate, &image.h) &&
                        readNumber(*e, "cx", -kMaxCoordinate, kMaxCoordinate, &image.cx) &&
                        readNumber(*e, "cy", -kMaxCoordinate, kMaxCoordinate, &image.cy);
    if (!usable) {
      QL51::zvWriteWarning(QL51::str::getFormatted(
          "texture group file %s: image %d (\"%s\") has a missing or out-of-range rectangle; it is not drawn", file,
          int(mImages.size()), image.name));
      image = IMAGE();
      image.name = imageName ? swtString(imageName) : swtString();
    }
    mImages.push_back(image);
  }
  mIdleTime = 0;
}

void swtTextureGroup::setTexture(const swtString& name) {
  mTextureName = name;
  mTexture.reset();
}

void swtTextureGroup::addImage(const swtString& name, int x, int y, int w, int h, int cx, int cy) {
  IMAGE image;
  image.name = name;
  image.x = x;
  image.y = y;
  image.w = w;
  image.h = h;
  image.cx = cx;
  image.cy = cy;
  mImages.push_back(image);
}

const swtTextureGroup::IMAGE* swtTextureGroup::image(int i) const {
  return i >= 0 && i < int(mImages.size()) ? &mImages[size_t(i)] : nullptr;
}

swtString swtTextureGroup::textureName(int i) const { return image(i) ? image(i)->name : swtString(); }
int swtTextureGroup::textureWidth(int i) const { return image(i) ? image(i)->w : 0; }
int swtTextureGroup::textureHeight(int i) const { return image(i) ? image(i)->h : 0; }
int swtTextureGroup::textureCenterX(int i) const { return image(i) ? image(i)->cx : 0; }
int swtTextureGroup::textureCenterY(int i) const { return image(i) ? image(i)->cy : 0; }

void swtTextureGroup::renderTexture(int index, QL51::TDrawSpec& record, int alpha) {
  const IMAGE* picked = image(index);
  if (!picked) return;
  const IMAGE& img = *picked;
  record.mFlags |= QL51::TDrawSpec::kUseSourceRect;
  record.mSrcLeft = img.x;
  record.mSrcTop = img.y;
  record.mSrcRight = img.x + img.w;
  record.mSrcBottom = img.y + img.h;
  record.mTint = mColor;
  record.mAlpha = float(alpha) * mColor.a / 255.0f;
  if (img.text) {
    // A text is drawn upright at its box, whatever turns or mirrors the record.
    const QL51::TVec2 position(record.mTransform(2, 0) - float(img.w) / 2, record.mTransform(2, 1) - float(img.h) / 2);
    img.text->Draw(position, unsigned(img.h), 1.0f, record.mAlpha, boost::shared_ptr<QL51::TTexture>());
    return;
  }
  if (img.w <= 0 || img.h <= 0) return;
  if (!mTexture) {
    mTexture = swtCatalogueTexture(mTextureName);
    if (!mTexture) {
      if (reportedMissing().insert(mTextureName.get_utf8()).second) {
        QL51::zvWriteError(QL51::str::getFormatted("texture group %s: texture \"%s\" not found; its images are not drawn",
                                                   mName, mTextureName));
      }
      return;
    }
  }
  mTexture->DrawSprite(record);
  mIdleTime = 0;
}

swtString swtTextureGroup::textureText(int i) const {
  const IMAGE* img = image(i);
  return img && img->text ? swtString(img->text->GetText()) : swtString();
}

void swtTextureGroup::replaceTextureWithText(int index, const swtString& text, const swtString& font, int size,
                                             const QL51::TColor& colour) {
  if (!image(index)) return;
  IMAGE& img = mImages[size_t(index)];
  delete img.text;
  img.text = nullptr;
  // A box of no size, or one from an unchecked reader that would ask for an
  // enormous text image, gets no text.
  if (img.w <= 0 || img.h <= 0 || img.w > kMaxCoordinate || img.h > kMaxCoordinate) return;
  const uint32_t flags = QL51::kHAlignCenter | QL51::kVAlignCenter;
  const int fitted = sizeKeepingWordsWhole(text, uint32_t(img.w), uint32_t(img.h), flags, font, size, colour);
  img.text = QL51::TTextGraphic::Create(text, uint32_t(img.w), uint32_t(img.h), flags, font, uint32_t(fitted), colour);
}

void swtTextureGroup::updateTexture(int ms) {
  if (mIdleTime > kIdleRelease) return;
  const int64_t idle = int64_t(mIdleTime) + ms;
  mIdleTime = idle > kIdleRelease ? kIdleRelease + 1 : int32_t(idle);
  if (mIdleTime > kIdleRelease) mTexture.reset();
}

void swtTextureGroup::cleanTexture() { mTexture.reset(); }
