#include "zv/asset.h"

#include <set>
#include <string>

#include "zv/asset_manager.h"

namespace QL51 {

ZV_IMPLEMENT_ROOT_IDENTITY(TAsset, ZV_OWN_CLASS_ID(TAsset))

TAsset::~TAsset() {}

str TAsset::BaseName(const str& name) {
  const std::string text = name.get_utf8();
  const size_t options = text.find('?');
  return options == std::string::npos ? name : str(text.substr(0, options).c_str());
}

namespace {

// Options are separated by "," or by a further "?".
std::set<std::string> SplitOptions(const std::string& text) {
  std::set<std::string> out;
  std::string current;
  for (char c : text) {
    if (c == ',' || c == '?') {
      if (!current.empty()) out.insert(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) out.insert(current);
  return out;
}

}  // namespace

str TAsset::RemoveFlags(const str& name, const str& flags) {
  const std::string text = name.get_utf8();
  const size_t options = text.find('?');
  if (options == std::string::npos) return name;
  std::set<std::string> kept = SplitOptions(text.substr(options + 1));
  for (const std::string& flag : SplitOptions(flags.get_utf8())) kept.erase(flag);
  std::string out = text.substr(0, options);
  const char* separator = "?";
  // std::set orders by byte, as str's ordering does.
  for (const std::string& option : kept) {
    out += separator + option;
    separator = ",";
  }
  return str(out.c_str());
}

void TAsset::QueueToLoad(bool now) {
  mLoadState = kNotLoaded;
  boost::shared_ptr<TAsset> self = shared_from_this();
  if (TAssetManager* manager = TAssetManager::GetInstance()) {
    manager->QueueToLoad(self, now);
  } else {
    // Without a manager the asset is still processed at once, as the
    // manager would.
    mLoadState = Process() ? kLoaded : kFailed;
  }
}

}  // namespace QL51
