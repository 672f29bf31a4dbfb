// The engine over a bundle whose "models/" folder holds the hand-written
// scene-interchange samples of tests/models, with helpers that load a
// sample or a document given as text through the asset manager and keep
// the diagnostic lines it wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/model/mesh_impl.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "support/memory_files.h"
#include "support/test_paths.h"
#include "zv/asset_manager.h"
#include "zv/container_file.h"

namespace zvtest {

class DaeFixture : public ::testing::Test {
 protected:
  DaeFixture()
      : services(EngineServices::kPlatformOnly, [](const std::string&, const std::string& bundle) {
          const std::string folder = bundle + "/assets/models";
          std::filesystem::create_directories(folder);
          for (const auto& entry : std::filesystem::directory_iterator(SourceDir() + "/tests/models")) {
            std::filesystem::copy_file(entry.path(), folder + "/" + entry.path().filename().string());
          }
        }) {}

  QL51::TAssetManager* Manager() { return QL51::TAssetManager::GetInstance(); }
  std::string ModelsDir() const { return std::string(hostkit::Settings::Current().bundlePath) + "/assets/models"; }

  // The container of "models/<name>", loaded through the asset manager;
  // the lines written while it loaded are in `lines`.
  boost::shared_ptr<QL51::TContainerFile> Load(const std::string& name) {
    DebugCapture capture;
    const boost::shared_ptr<QL51::TAsset> asset = Manager()->LoadAsset(("models/" + name).c_str(), false, false);
    lines = capture.Text();
    kept.push_back(asset);
    return asset ? asset->GetSharedCast<QL51::TContainerFile>() : boost::shared_ptr<QL51::TContainerFile>();
  }

  // The document text as the memory file "models/<name>" (lower case),
  // made and processed as the asset manager has it done.
  boost::shared_ptr<QL51::TContainerFile> LoadText(const std::string& name, const std::string& text) {
    return LoadTextAs("models/" + name, text);
  }
  boost::shared_ptr<QL51::TContainerFile> LoadTextAs(const std::string& path, const std::string& text) {
    files.Add(path, text);
    DebugCapture capture;
    const boost::shared_ptr<QL51::TContainerFile> container = QL51::TContainerFile::Get(path.c_str(), true);
    lines = capture.Text();
    kept.push_back(container);
    return container;
  }

  template <class List>
  static std::vector<std::string> Names(List& list) {
    std::vector<std::string> names;
    for (auto it = list.GetIter(); it.HasNext();) names.push_back(it.GetNext()->GetName().get_utf8());
    return names;
  }

  // The members of one kind in list order.
  template <class T, class List>
  static std::vector<boost::shared_ptr<T>> Members(List& list) {
    std::vector<boost::shared_ptr<T>> members;
    for (auto it = list.GetIter(); it.HasNext();) members.push_back(boost::dynamic_pointer_cast<T>(it.GetNext()));
    return members;
  }

  // A model's entries in order (walking a list needs a non-const one).
  static std::vector<QL51::TModel::TModelMeshData> Entries(const QL51::TModel& model) {
    std::vector<QL51::TModel::TModelMeshData> entries;
    auto& list = const_cast<QL51::TModel::TMeshDataList&>(model.GetMeshDataList());
    for (auto it = list.GetIter(); it.HasNext();) entries.push_back(it.GetNext());
    return entries;
  }

  EngineServices services;
  MemoryFiles files;
  std::string lines;
  std::vector<boost::shared_ptr<QL51::TAsset>> kept;
};

// A document of one geometry "g" whose mesh holds the given sources and
// primitives, with a "vertices" element "v" reading the source "p".
// `head` goes first inside the root.
inline std::string GeometryDocument(const std::string& body, const std::string& more = std::string(),
                                    const std::string& head = std::string()) {
  return "<COLLADA>" + head + "<library_geometries><geometry id=\"g\"><mesh>" + body +
         "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>" + more +
         "</mesh></geometry></library_geometries></COLLADA>";
}

// A float source of `count` elements of the named float params.
inline std::string FloatSource(const std::string& id, const std::string& numbers, int count,
                               const std::string& params = "<param name=\"X\" type=\"float\"/><param name=\"Y\" "
                                                           "type=\"float\"/><param name=\"Z\" type=\"float\"/>",
                               int stride = 3) {
  return "<source id=\"" + id + "\"><float_array id=\"" + id + "-a\" count=\"" + std::to_string(count * stride) +
         "\">" + numbers + "</float_array><technique_common><accessor source=\"#" + id + "-a\" count=\"" +
         std::to_string(count) + "\" stride=\"" + std::to_string(stride) + "\">" + params +
         "</accessor></technique_common></source>";
}

}  // namespace zvtest
