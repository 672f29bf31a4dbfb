// The process-wide cache of vector fonts, loaded by file name on first
// request. A missing file falls back to "fonts/default.mvec" and then to the
// font built into the engine ("__DEFAULT" names it directly). Fonts live
// until the cache goes, with the platform data.
#pragma once

#include <map>
#include <memory>

#include "zv/mvec_font.h"
#include "zv/str.h"

namespace QL51 {

class TFontData {
 public:
  TFontData() = default;
  TFontData(const TFontData&) = delete;
  TFontData& operator=(const TFontData&) = delete;

  // The font for the name as given; the same font on every later request.
  TMvecFont* GetMvec(const str& name);

  // The shared cache, made on first use; DestroyInstance frees it and every
  // font in it (the platform data does so when it goes, and the next use
  // after that starts a new cache).
  static TFontData* GetInstance();
  static void DestroyInstance();

 private:
  std::map<str, std::unique_ptr<TMvecFont>> mFonts;
};

}  // namespace QL51
