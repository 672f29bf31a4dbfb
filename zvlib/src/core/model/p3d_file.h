// The container file of the engine's model container format (".p3d"): the
// whole file is one P3dFile message. Processing reads it into memory,
// parses it under the format's limits and makes its animations, cameras,
// meshes, skinned meshes and models in that order, each group in file
// order, so that every mesh a model names exists before the model.
#pragma once

#include "zv/container_file.h"
#include "zv/str.h"

namespace QL51 {

class TP3dFile : public TContainerFileImpl {
  ZV_CLASS_IDENTITY(TP3dFile)

 public:
  // The asset name as asked for, options included. Made only by
  // TContainerFile::Get.
  explicit TP3dFile(const str& name) : mName(name) {}
  ~TP3dFile() override;

  // Once only; a file that cannot be read or parsed fails with one
  // diagnostic line naming it, and no member is made.
  bool Process() override;
  str GetName() const override { return mName; }

 private:
  str mName;
  bool mProcessed = false;
  bool mProcessedWell = false;
};

}  // namespace QL51
