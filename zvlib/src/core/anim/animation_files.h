// The readers of the three animated-texture file forms (XML, ".ani" "aniF"
// binary, ".anm" chunked binary) and the choice between them. Each fills the
// texture's data and gives each timeline a weak reference to `owner`
// (which may be empty). Damaged input makes a reader answer false after a
// diagnostic line; it never reads outside the file.
#pragma once

#include <boost/weak_ptr.hpp>

#include "zv/animated_texture.h"

namespace QL51 {

// The "animreadoldscript" switch (the ".anm" form and the script texts),
// looked up on first use and kept for the run.
bool zvAnimReadOldScript();
// Looks the switch up again on next use.
void zvForgetAnimReadOldScript();

// Finds the file of data.mAssetName (trying ".ani", ".xml" and, with the
// switch, ".anm") and reads it with the reader its name calls for.
bool zvParseAnimation(TAnimatedTextureData& data, const boost::weak_ptr<TAnimatedTexture>& owner);

bool zvParseAniFile(const str& path, TAnimatedTextureData& data, const boost::weak_ptr<TAnimatedTexture>& owner);
bool zvParseAnmFile(const str& path, TAnimatedTextureData& data, const boost::weak_ptr<TAnimatedTexture>& owner);
bool zvParseXmlAnimation(const str& path, TAnimatedTextureData& data,
                         const boost::weak_ptr<TAnimatedTexture>& owner);

// Whether the frame's rectangle (x, y, x + w, y + h) exists in 32 bits; a
// frame whose corner lies beyond is refused with a diagnostic line naming
// the animation.
bool zvFrameRectFits(const TAnimationFrame& frame, const str& animation);

// The frame textures: with a source texture, one named "<asset name>[i]" over
// each frame's rectangle of it; without, the atlas tile each frame names.
void zvCreateFrameTextures(TAnimatedTextureData& data);

// Stores a finished timeline under its name, replacing one of that name.
void zvStoreTimeline(TAnimatedTextureData& data, const boost::shared_ptr<TKeyFramedAnimation>& timeline,
                     const boost::weak_ptr<TAnimatedTexture>& owner);

}  // namespace QL51
