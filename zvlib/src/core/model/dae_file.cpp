#include "core/model/dae_file.h"

#include <tinyxml.h>

#include <cstring>

#include "core/model/dae_model_parser.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/tinyxml_loader.h"

namespace QL51 {

ZV_IMPLEMENT_WIDE_IDENTITY(TDaeFile, TContainerFileImpl, ZV_OWN_CLASS_ID(TDaeFile))

TDaeFile::~TDaeFile() { Release(); }

bool TDaeFile::Process() {
  // The asset manager sets the state back before it processes, so the
  // first result is kept apart from it.
  if (mProcessed) return mProcessedWell;
  mProcessed = true;
  mLoadState = kFailed;
  TFile file;
  if (!file.Open(mName, eFileModeRead)) return false;
  TiXmlDocument document;
  // Text the loader refuses (not UTF-8, too deep, too large, not XML) is
  // said in a warning of its own; the document then has no root.
  const bool parsed = zvLoadXmlFile(document, file, mName, TIXML_ENCODING_UTF8, zvWriteWarning);
  TiXmlElement* root = parsed ? document.FirstChildElement() : nullptr;
  if (!root) {
    zvWriteError(str::getFormatted("Collada File %s has no root element.", mName));
    return false;
  }
  if (std::strcmp(root->Value(), "COLLADA") != 0) {
    zvWriteError(str::getFormatted("Collada File %s missing 'COLLADA' element.", mName));
    return false;
  }
  TDAEModelParser reader(GetBaseName(), TiXmlHandle(root), str());
  mCameras.AddList(reader.cameras);
  mModels.AddList(reader.models);
  mMeshes.AddList(reader.meshes);
  mAnimations.AddList(reader.animations);
  RegisterAssetsWithManager();
  mProcessedWell = reader.success;
  mLoadState = reader.success ? kLoaded : kFailed;
  return reader.success;
}

}  // namespace QL51
