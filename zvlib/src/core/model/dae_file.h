// The container file of scene-interchange documents (".dae"): processing
// parses the XML, has the document reader build its meshes, skinned meshes,
// model and animations, and keeps and registers whatever was built, also
// when parts of the document were refused.
#pragma once

#include "zv/container_file.h"
#include "zv/str.h"

namespace QL51 {

class TDaeFile : public TContainerFileImpl {
  ZV_CLASS_IDENTITY(TDaeFile)

 public:
  // The document's asset name as asked for. Made only by
  // TContainerFile::Get.
  explicit TDaeFile(const str& name) : mName(name) {}
  ~TDaeFile() override;

  // Once only; a document that cannot be opened fails without a line, one
  // without a "COLLADA" root with one line.
  bool Process() override;
  str GetName() const override { return mName; }

 private:
  str mName;
  bool mProcessed = false;
  bool mProcessedWell = false;
};

}  // namespace QL51
