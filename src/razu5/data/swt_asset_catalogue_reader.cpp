// Reading catalogue files into the catalogue's entry list.
#include <tinyxml.h>

#include <cstring>

#include "razu5/data/swt_asset_manager.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/tinyxml_loader.h"

namespace {

// Ties the name of an XML element to the kind of asset it declares.
struct TEntryKind {
  const char* element;
  swtAssetManager::eTypeAsset type;
};
const TEntryKind kEntryKinds[] = {
    {"image", swtAssetManager::IMAGE},
    {"animation", swtAssetManager::ANIMATION},
    {"sound", swtAssetManager::SOUND},
    {"music", swtAssetManager::MUSIC},
};

swtString Attribute(const TiXmlElement* element, const char* name) {
  const char* value = element->Attribute(name);
  return swtString(value ? value : "");
}

// Turns the "game" elements of one catalogue into entries. The entry list belongs to the caller
// and must outlive the reader.
class TCatalogueReader {
 public:
  TCatalogueReader(const swtString& base, std::vector<swtAssetManager::dtAsset>* entries)
      : mBase(base), mEntries(entries) {}

  // Children of a "level" element get that level's name, other direct children an empty one. A
  // level without a name attribute therefore yields entries marked the same way as game-wide ones.
  void ReadGame(const TiXmlElement* game) {
    const swtString gameName = Attribute(game, "name");
    for (const TiXmlElement* child = game->FirstChildElement(); child; child = child->NextSiblingElement()) {
      if (std::strcmp(child->Value(), "level") == 0) {
        const swtString levelName = Attribute(child, "name");
        for (const TiXmlElement* entry = child->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
          Add(entry, gameName, levelName);
        }
      } else {
        Add(child, gameName, swtString());
      }
    }
  }

 private:
  // An element whose name is not in kEntryKinds falls out of the loop and adds nothing, without a
  // warning.
  void Add(const TiXmlElement* element, const swtString& game, const swtString& level) {
    for (const TEntryKind& kind : kEntryKinds) {
      if (std::strcmp(element->Value(), kind.element) != 0) continue;
      // An entry without a path of its own names no file: it is dropped
      // rather than given the catalogue's folder as its path.
      const swtString file = Attribute(element, "path");
      if (file.empty()) return;
      swtString path = mBase + file;
      // The group becomes part of the stored path, so findPath returns it and getSound hands it on
      // to the engine with the file name.
      if (kind.type == swtAssetManager::SOUND) {
        path = swtString::getFormatted("%s?group=%i", path, static_cast<int>(SFX_GROUP));
      } else if (kind.type == swtAssetManager::MUSIC) {
        path = swtString::getFormatted("%s?group=%i", path, static_cast<int>(MUSIC_GROUP));
      }
      mEntries->push_back(swtAssetManager::dtAsset{kind.type, game, level, Attribute(element, "name"), path});
      return;
    }
  }

  swtString mBase;
  std::vector<swtAssetManager::dtAsset>* mEntries;
};

// The part of the path up to and including its last "/".
swtString Folder(const swtString& path) {
  // Searching bytes is enough, because "/" never occurs inside a longer UTF-8 sequence.
  const std::string text = path.get_utf8();
  const size_t slash = text.rfind('/');
  // "data/one/assets.xml" gives "data/one/", so an entry path can be appended directly; a path
  // without a slash gives an empty folder.
  return slash == std::string::npos ? swtString() : swtString(text.substr(0, slash + 1).c_str());
}

}  // namespace

// Entries are appended in file order after those already held, and assign relies on that order
// when a name occurs twice. A well-formed file without "xmlData" or "assets" counts as read and
// adds nothing.
bool swtAssetManager::loadXml(const swtString& path, bool pathRelative) {
  TiXmlDocument document;
  if (!QL51::zvLoadXmlFile(document, path)) {
    // The loader has said why a file it read was refused; a missing one it
    // leaves to the caller.
    if (!QL51::TFile::Exists(path)) {
      QL51::zvWriteWarning(swtString::getFormatted("swtAssetManager: catalogue %s cannot be read", path));
    }
    return false;
  }
  if (!document.RootElement()) return false;
  const TiXmlElement* root = document.FirstChildElement("xmlData");
  if (!root) return true;
  const TiXmlElement* assets = root->FirstChildElement("assets");
  if (!assets) return true;
  // Without pathRelative the base is empty and entry paths are stored as written.
  TCatalogueReader reader(pathRelative ? Folder(path) : swtString(), &mEntries);
  for (const TiXmlElement* child = assets->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (std::strcmp(child->Value(), "game") == 0) reader.ReadGame(child);
  }
  return true;
}
