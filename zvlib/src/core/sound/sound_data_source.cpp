/*
 * Finds and opens sound data by name through a map from file extension to builder. Create goes by
 * the name's own extension first, then probes the disk for the name with each registered extension
 * added. The map holds raw pointers that nothing here deletes, so a builder has to outlive its
 * registration.
 */
#include "zv/sound_data_source.h"

#include <string>

#include "zv/file.h"

namespace QL51 {

TSoundDataSource::~TSoundDataSource() {}

TSoundDataSourceBuilder::~TSoundDataSourceBuilder() {}

// A function-local static is built on first use, so a builder registered during static
// initialisation still finds the map ready.
std::map<str, TSoundDataSourceBuilder*>& TSoundDataSourceFactory::Builders() {
  static std::map<str, TSoundDataSourceBuilder*> builders;
  return builders;
}

void TSoundDataSourceFactory::Register(const str& extension, TSoundDataSourceBuilder* builder) {
  Builders()[extension] = builder;
}

void TSoundDataSourceFactory::Unregister(const str& extension) { Builders().erase(extension); }

bool TSoundDataSourceFactory::IsRegistered(const str& extension) { return Builders().count(extension) > 0; }

str TSoundDataSourceFactory::FindSoundFile(const str& name) {
  if (name.empty()) return str();
  if (TFile::Exists(name)) return name;
  for (const auto& entry : Builders()) {
    const str candidate = name + "." + entry.first;
    if (TFile::Exists(candidate)) return candidate;
  }
  return str();
}

boost::shared_ptr<TSoundDataSource> TSoundDataSourceFactory::Create(const str& name, bool streaming) {
  const std::string text = name.get_utf8();
  const size_t dot = text.rfind('.');
  // An extension with no builder is not an error: "a.b" falls through to the probe below, which
  // would try "a.b.ogg" if "ogg" is registered.
  if (dot != std::string::npos) {
    auto found = Builders().find(str(text.substr(dot + 1).c_str()));
    if (found != Builders().end() && found->second) return found->second->Create(name, streaming);
  }
  for (const auto& entry : Builders()) {
    if (entry.second && TFile::Exists(name + "." + entry.first)) return entry.second->Create(name, streaming);
  }
  return boost::shared_ptr<TSoundDataSource>();
}

}  // namespace QL51
