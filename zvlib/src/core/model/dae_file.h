// The container file of scene-interchange documents (".dae").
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

  bool Process() override;
  str GetName() const override { return mName; }

 private:
  str mName;
};

}  // namespace QL51
