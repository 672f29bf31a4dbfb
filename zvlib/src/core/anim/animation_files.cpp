/*
 * Picks the reader for an animated texture by its file name and holds steps the readers share.
 * zvParseAnimation turns the asset name into an existing path and passes it to one reader, whose
 * answer it returns. Loading bytes, checking a frame's corners and storing a finished timeline are
 * kept here as helpers.
 */
#include "core/anim/animation_files.h"

#include <strings.h>

#include <cstdint>
#include <string>

#include "core/anim/anim_bytes.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/platform.h"

namespace QL51 {

namespace {
// -1 until looked up.
int gReadOldScript = -1;

bool ContainsNoCase(const std::string& text, const char* part) {
  const size_t n = std::strlen(part);
  for (size_t i = 0; i + n <= text.size(); ++i) {
    if (strncasecmp(text.c_str() + i, part, n) == 0) return true;
  }
  return false;
}
}  // namespace

bool zvAnimReadOldScript() {
  if (gReadOldScript < 0) gReadOldScript = TPlatform::IsEnabled("animreadoldscript") ? 1 : 0;
  return gReadOldScript == 1;
}

void zvForgetAnimReadOldScript() { gReadOldScript = -1; }

bool TAnimBytes::Load(const str& path) {
  TFile file;
  if (!file.Open(path, eFileModeRead)) return false;
  const unsigned long size = file.Size();
  // Refused before the buffer is sized, so an oversized file costs no memory.
  if (size > kMaxFileBytes) return false;
  mBytes.resize(size);
  mPos = 0;
  return file.Read(mBytes.data(), size) == size;
}

bool zvFrameRectFits(const TAnimationFrame& frame, const str& animation) {
  // Summed in 64 bits so that an overflow can be seen: x 2147483647 with w 1 gives 2147483648 and
  // is refused.
  const int64_t right = int64_t(frame.mX) + frame.mW;
  const int64_t bottom = int64_t(frame.mY) + frame.mH;
  if (right >= INT32_MIN && right <= INT32_MAX && bottom >= INT32_MIN && bottom <= INT32_MAX) return true;
  zvWriteError(str::getFormatted("Animation %s has a frame at (%d, %d) of %d x %d that ends beyond 32 bits", animation,
                                 frame.mX, frame.mY, frame.mW, frame.mH));
  return false;
}

void zvStoreTimeline(TAnimatedTextureData& data, const boost::shared_ptr<TKeyFramedAnimation>& timeline,
                     const boost::weak_ptr<TAnimatedTexture>& owner) {
  // Needs the complete keyframe list, since it turns jump names into indices and adds up the
  // duration.
  timeline->ProcessFrames();
  timeline->SetTexture(owner);
  data.mTimelines[timeline->GetName()] = timeline;
}

bool zvParseAnimation(TAnimatedTextureData& data, const boost::weak_ptr<TAnimatedTexture>& owner) {
  const std::string name = data.mAssetName.get_utf8() ? data.mAssetName.get_utf8() : "";
  // Whatever follows a '?' is not part of the file name: "hero.xml?x" opens "hero.xml".
  str path(name.substr(0, name.find('?')).c_str());
  if (!TFile::Exists(path)) {
    const char* const extensions[] = {".ani", ".xml", ".anm"};
    str found;
    for (const char* extension : extensions) {
      // ".anm" stands last in the list, so leaving the loop here passes over no other extension.
      if (std::string(extension) == ".anm" && !zvAnimReadOldScript()) break;
      if (TFile::Exists(path + extension)) {
        found = path + extension;
        break;
      }
    }
    if (found.empty()) return false;
    path = found;
  }
  const std::string chosen = path.get_utf8();
  // The extension is looked for anywhere in the path, ignoring case, and the first match in this
  // order decides.
  if (ContainsNoCase(chosen, ".ani")) return zvParseAniFile(path, data, owner);
  if (ContainsNoCase(chosen, ".xml")) return zvParseXmlAnimation(path, data, owner);
  if (zvAnimReadOldScript() && ContainsNoCase(chosen, ".anm")) return zvParseAnmFile(path, data, owner);
  return false;
}

}  // namespace QL51
