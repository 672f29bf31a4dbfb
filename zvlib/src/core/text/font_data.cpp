/*
 * Loads vector fonts by name on first use and keeps them in a map. A name that cannot be opened
 * falls back to the default font file, and if that fails too, to the font built into the engine.
 * The map owns the fonts, so callers get plain pointers they must not delete.
 */
#include "zv/font_data.h"

#include "core/text/default_font.h"
#include "zv/debug.h"
#include "zv/file.h"
#include "zv/str_format.h"

namespace QL51 {

namespace {

TFontData* sInstance = nullptr;

const char kFallbackName[] = "fonts/default.mvec";
const char kBuiltInName[] = "__DEFAULT";

std::unique_ptr<TMvecFont> BuiltInFont() {
  return std::unique_ptr<TMvecFont>(new TMvecFont(kDefaultFont, kDefaultFontSize));
}

// The whole file behind an open handle; the handle is closed.
std::unique_ptr<TMvecFont> ReadFont(TFile* file) {
  zv_seek(file, 0, eFileSeekEnd);
  const long size = zv_tell(file);
  zv_seek(file, 0, eFileSeekStart);
  std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
  // Cut to the bytes really read, so a short read leaves no zero padding; a size that could not be
  // taken gives an empty font image.
  bytes.resize(zv_read(file, bytes.data(), bytes.size()));
  zv_close(file);
  return std::unique_ptr<TMvecFont>(new TMvecFont(std::move(bytes)));
}

}  // namespace

TMvecFont* TFontData::GetMvec(const str& name) {
  const auto found = mFonts.find(name);
  if (found != mFonts.end()) return found->second.get();

  std::unique_ptr<TMvecFont> font;
  if (name == kBuiltInName) {
    font = BuiltInFont();
  } else if (TFile* file = zv_open(name, eFileModeRead)) {
    font = ReadFont(file);
  } else if (TFile* fallback = zv_open(str(kFallbackName), eFileModeRead)) {
    zvWriteDbg(str::getFormatted("Font %s not found.  Using default.mvec.", name));
    font = ReadFont(fallback);
  } else {
    zvWriteDbg("Font default.mvec not found.  Using Quintaloom internal font.");
    font = BuiltInFont();
  }
  if (!font) zvWriteDbg(str::getFormatted("Font not found: %s", name));
  TMvecFont* result = font.get();
  // Stored under the name asked for even when a fallback was used, so the search and its message
  // happen once per name.
  mFonts[name] = std::move(font);
  return result;
}

TFontData* TFontData::GetInstance() {
  if (!sInstance) sInstance = new TFontData();
  return sInstance;
}

void TFontData::DestroyInstance() {
  delete sInstance;
  sInstance = nullptr;
}

}  // namespace QL51
