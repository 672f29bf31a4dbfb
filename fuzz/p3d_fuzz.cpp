// Feeds arbitrary bytes to the model container parse under the engine's
// limits and hands the effect of every mesh entry to the effect factory. An
// effect that comes out must write itself back into a message that makes a
// chain of the same classes again.
#include <boost/make_shared.hpp>
#include <cstddef>
#include <cstdint>

#include "core/p3d/p3d_parse.h"
#include "fuzz_support.h"
#include "p3dfile.pb.h"
#include "zv/asset_manager.h"
#include "zv/effect.h"
#include "zv/texture.h"

namespace {

// A texture the look-ups find by the bare name "paint.png", so that writing
// a texture's name back is exercised too.
class NamedTexture : public QL51::TNullTexture {
 public:
  QL51::str GetName() const override { return "paint.png"; }
};

void CheckRoundTrip(const boost::shared_ptr<QL51::TEffect>& effect) {
  QlProtoBuf::Effect message;
  effect->CopyToP3dEffect(message);
  const boost::shared_ptr<QL51::TEffect> again = QL51::TEffect::Create("models/fuzz", message);
  const QL51::TEffect* a = effect.get();
  const QL51::TEffect* b = again.get();
  for (; a && b; a = a->GetNextEffect().get(), b = b->GetNextEffect().get()) {
    if (a->GetTypeName() != b->GetTypeName()) __builtin_trap();
  }
  if (a || b) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  static QL51::TAssetManager* assets = new QL51::TAssetManager();
  static const boost::shared_ptr<QL51::TTexture> texture = [] {
    boost::shared_ptr<QL51::TTexture> named = boost::make_shared<NamedTexture>();
    assets->AddAsset("paint.png", named, false);
    return named;
  }();

  QlProtoBuf::P3dFile file;
  if (!QL51::ParseP3dMessage(file, data, size, "fuzz.p3d")) return 0;
  for (const QlProtoBuf::Model& model : file.models()) {
    for (const QlProtoBuf::Model_MeshData& entry : model.meshdata()) {
      if (!entry.has_effect()) continue;
      const boost::shared_ptr<QL51::TEffect> effect = QL51::TEffect::Create("models/fuzz", entry.effect());
      if (effect) CheckRoundTrip(effect);
    }
  }
  return 0;
}
