// The sample bundle's art, made from one description (anim/
// art_description.h): flat coloured silhouettes and screen pieces, pictures
// of a look of their own, written as single images, as layered animations
// (".anibin" with the sheets their texture groups cut up), as animated
// textures and as particle files, with the catalogue entries that name
// them. Pictures carry no text: the option to write each one's name and
// frame over it is for people who debug the art.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "anim/art_description.h"
#include "anim/output_files.h"

namespace zvanim {

// The files of the art by path under "assets", the pictures, and the
// catalogue entries ("<image .../>" and "<animation .../>" lines).
struct ArtFiles {
  std::map<std::string, std::string> files;
  std::vector<ArtSheet> sheets;
  std::vector<std::string> catalogue;
};
struct ArtOptions {
  // Each picture marked with its name (and a frame its animation and
  // frame), for people who debug the art; the bundle's have none.
  bool labels = false;
};
// Paints every entry of the description into its files and pictures.
ArtFiles MakeArt(const ArtDescription& description, const ArtOptions& options = ArtOptions());

// Writes the files under <bundle>/assets and adds the catalogue entries to
// the game section "Spindrell" of <bundle>/assets/assets.xml.
bool WriteArt(const ArtFiles& art, const std::string& bundle, std::string* error);

}  // namespace zvanim
