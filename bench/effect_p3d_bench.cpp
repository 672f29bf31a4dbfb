// Effects to and from the model container's effect messages, 10,000 entries
// each a 3D effect (material, ambient colour, a texture found beside the
// container) chained to an inking effect:
// - TEffect::Create over the messages, against a plain loop that reads the
//   same fields and builds the same effects through their setters;
// - CopyToP3dEffect of those effects, against the same messages filled by
//   direct setter calls.
// Prints the ratios of the two pairs.
#include <benchmark/benchmark.h>

#include <boost/make_shared.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "effect.pb.h"
#include "zv/asset_manager.h"
#include "zv/effect.h"
#include "zv/texture.h"
#include "zv/toon_effects.h"

namespace {

using QL51::T3dEffect;
using QL51::TBasicEffect;
using QL51::TColor;
using QL51::TColor32;
using QL51::TEffect;
using QL51::TInkingEffect;
using QL51::TMaterial;

// The messages, the effects and the output vectors are all sized by this, so one iteration of any
// benchmark here handles 10,000 entries, each with its chained ink.
const int kEntries = 10000;
// Fewer textures than entries: names repeat every 100 entries, so entry 0 and entry 100 share
// tex_000.png and each texture serves 100 effects.
const int kTextures = 100;
// Only the part before the last slash counts when the setter path looks for textures; "models/car"
// gives the folder "models", which is where Scene registers them.
const char* const kContainer = "models/car";

// A texture without an image that still answers with a name. The name is the bare file name,
// without the folder it is registered under, because that is what the writing side puts into a
// message and what the checks compare.
class NamedTexture : public QL51::TNullTexture {
 public:
  explicit NamedTexture(const std::string& name) : mName(name.c_str()) {}
  QL51::str GetName() const override { return mName; }

 private:
  QL51::str mName;
};

// The modulo keeps the number within 0 to 99, so the result is at most 11 characters and fits the
// buffer. Entry 9999 gets tex_099.png.
std::string TextureName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "tex_%03d.png", i % kTextures);
  return name;
}

// The textures, registered beside the container, and the entries' messages.
struct Scene {
  Scene() {
    for (int i = 0; i < kTextures; ++i) {
      // The key carries the folder while the texture's own name does not, so a lookup has to join
      // the container's folder to the name in the message.
      const std::string name = "models/" + TextureName(i);
      textures.push_back(boost::make_shared<NamedTexture>(TextureName(i)));
      assets.AddAsset(name.c_str(), textures.back(), false);
    }
    // Sized once before the loop, so the references and submessage pointers taken below are never
    // moved by a growing vector.
    messages.resize(kEntries);
    for (int i = 0; i < kEntries; ++i) {
      QlProtoBuf::Effect& m = messages[i];
      QlProtoBuf::AbstractEffect* a = m.mutable_abstracteffect();
      a->set_zbufferwrite(true);
      a->set_zbuffertest(true);
      a->set_colorwrite(true);
      a->set_blendmode(QlProtoBuf::AbstractEffect::BLEND_ALPHA);
      a->set_cullmode(QlProtoBuf::AbstractEffect::CULL_FRONT_CW);
      QlProtoBuf::BasicEffect* b = m.mutable_basiceffect();
      b->set_filteringmode(QlProtoBuf::BasicEffect::FILTER_LINEAR);
      b->set_texturemapmodeu(QlProtoBuf::BasicEffect::MAP_REPEAT);
      b->set_texturemapmodev(QlProtoBuf::BasicEffect::MAP_REPEAT);
      b->set_texturename(TextureName(i));
      QlProtoBuf::Effect3d* t = m.mutable_effect3d();
      t->set_shademode(QlProtoBuf::Effect3d::SHADE_SMOOTH);
      // Gives every entry its own ambient colour. The largest index, 9999 or 0x270F, makes
      // 0xFF20472F, so the sum never carries into the alpha byte.
      t->mutable_ambientcolor()->set_argb(0xFF202020u + i);
      t->set_useambientcolor(true);
      QlProtoBuf::Material* material = t->mutable_material();
      material->mutable_diffuse()->set_argb(0xFFC08040u);
      material->mutable_ambient()->set_argb(0xFF404040u);
      material->mutable_specular()->set_argb(0xFFFFFFFFu);
      material->mutable_emittance()->set_argb(0xFF000000u);
      material->set_power(16);
      QlProtoBuf::Effect* ink = m.mutable_nexteffect();
      ink->mutable_abstracteffect()->set_zbuffertest(true);
      // The call alone marks the submessage as present, with none of its fields set. The ink also
      // gets no basic effect, hence no texture name.
      ink->mutable_effect3d();
      ink->mutable_inkingeffect()->set_outlinewidth(2);
      ink->mutable_inkingeffect()->mutable_outlinecolor()->set_argb(0xFF000000u);
    }
  }

  QL51::TAssetManager assets;
  std::vector<boost::shared_ptr<QL51::TTexture>> textures;
  std::vector<QlProtoBuf::Effect> messages;
};

// Starts as null and is dereferenced unchecked by the benchmarks, so it must point to a Scene
// before the first of them runs; main hands it to zvbench::Main.
Scene* gScene = nullptr;

TColor ColorOf(const QlProtoBuf::Color& message) {
  TColor color;
  color.Init(TColor32(message.argb()));
  return color;
}

// Maps a message's enum number to the effect's own by subtracting the offset, with -1 for anything
// outside first to last. For the blend mode (2, 6, 2), 6 becomes 4 and 1 becomes -1.
int FromFormat(int value, int first, int last, int offset) {
  return value >= first && value <= last ? value - offset : -1;
}

// The way back from FromFormat: the offset is added, and a number outside the range becomes 1.
// With the blend mode's (0, 4, 2), 4 becomes 6 and -1 becomes 1, so a value that had no match on
// reading is written as 1.
int ToFormat(int value, int first, int last, int offset) {
  return value >= first && value <= last ? value + offset : 1;
}

// The reference reading: the same fields through the effects' setters.
void ReadStates(TEffect& e, const QlProtoBuf::AbstractEffect& a) {
  e.SetZBufferWrite(a.zbufferwrite());
  e.SetZBufferTest(a.zbuffertest());
  e.SetColorWrite(a.colorwrite());
  e.SetBlendMode(static_cast<TEffect::EBlendMode>(FromFormat(a.blendmode(), 2, 6, 2)));
  // The offset is 1 here, not 2 as for the blend mode, so the message's 2 to 4 become 1 to 3.
  e.SetCullMode(static_cast<TEffect::ECullMode>(FromFormat(a.cullmode(), 2, 4, 1)));
}

// Takes the base type so that it fills both the 3D effect and the ink chained to it; the outline's
// fields are left to the caller.
void ReadLit(T3dEffect& e, const QlProtoBuf::Effect& m, const std::string& folder) {
  const QlProtoBuf::BasicEffect& b = m.basiceffect();
  e.SetFilteringMode(static_cast<TBasicEffect::EFilteringMode>(FromFormat(b.filteringmode(), 2, 3, 2)));
  e.SetTextureMapMode(static_cast<TBasicEffect::ETextureMapMode>(FromFormat(b.texturemapmodeu(), 2, 4, 2)),
                      static_cast<TBasicEffect::ETextureMapMode>(FromFormat(b.texturemapmodev(), 2, 4, 2)));
  // An ink message has no texture name, so the lookup and SetTexture are both skipped for it.
  if (b.has_texturename()) {
    boost::shared_ptr<QL51::TTexture> texture = QL51::TTexture::Get((folder + "/" + b.texturename()).c_str());
    // The container's folder is tried first and the bare name second. If neither is found, the
    // null pointer is what gets set.
    if (!texture) texture = QL51::TTexture::Get(b.texturename().c_str());
    e.SetTexture(texture);
  }
  ReadStates(e, m.abstracteffect());
  const QlProtoBuf::Effect3d& t = m.effect3d();
  TMaterial material;
  material.diffuse = ColorOf(t.material().diffuse());
  material.ambient = ColorOf(t.material().ambient());
  material.specular = ColorOf(t.material().specular());
  material.emissive = ColorOf(t.material().emittance());
  material.power = t.material().power();
  e.SetMaterial(material);
  // The flag decides, not the presence of a colour: without it the setter is not called and the
  // effect keeps the ambient state it was created with.
  if (t.useambientcolor()) e.SetAmbientColor(ColorOf(t.ambientcolor()));
  e.SetShadeMode(static_cast<T3dEffect::EShadeMode>(FromFormat(t.shademode(), 2, 3, 1)));
}

void BM_CreateFromMessages(benchmark::State& state) {
  std::vector<boost::shared_ptr<TEffect>> effects;
  effects.reserve(kEntries);
  for (auto _ : state) {
    // Clearing inside the timed loop means that from the second iteration on, releasing the
    // previous effects is part of the measured time. BM_BuildThroughSetters does the same, which
    // keeps the pair comparable.
    effects.clear();
    for (const QlProtoBuf::Effect& m : gScene->messages) effects.push_back(TEffect::Create(kContainer, m));
    benchmark::DoNotOptimize(effects.data());
  }
  // Checked once after timing, on the last entry: a texture that was not found or a lost ink would
  // make the work smaller than intended, so the run is reported as an error.
  if (!effects.back()->GetTexture() || !effects.back()->GetNextEffect()) state.SkipWithError("not the effects meant");
}

// The bytes an effect writes, to check that both sides built the same.
std::string Written(const TEffect& effect) {
  QlProtoBuf::Effect message;
  effect.CopyToP3dEffect(message);
  return message.SerializeAsString();
}
BENCHMARK(BM_CreateFromMessages)->Unit(benchmark::kMillisecond);

void BM_BuildThroughSetters(benchmark::State& state) {
  std::vector<boost::shared_ptr<TEffect>> effects;
  effects.reserve(kEntries);
  const std::string container = kContainer;
  // Cuts "models/car" to "models" once, outside the timed loop; joining the folder to each texture
  // name is still timed, in ReadLit.
  const std::string folder = container.substr(0, container.rfind('/'));
  for (auto _ : state) {
    effects.clear();
    for (const QlProtoBuf::Effect& m : gScene->messages) {
      const boost::shared_ptr<T3dEffect> effect = T3dEffect::Create();
      ReadLit(*effect, m, folder);
      const QlProtoBuf::Effect& next = m.nexteffect();
      const boost::shared_ptr<TInkingEffect> ink = TInkingEffect::Create();
      ReadLit(*ink, next, folder);
      ink->SetOutlineWidth(next.inkingeffect().outlinewidth());
      ink->SetOutlineColor(ColorOf(next.inkingeffect().outlinecolor()));
      // The ink is complete before it is chained, and the outer effect then goes into the vector,
      // which keeps the pair alive until the next clear.
      effect->SetNextEffect(ink);
      effects.push_back(effect);
    }
    benchmark::DoNotOptimize(effects.data());
  }
  // Compares the last entry by its written bytes, ink included, so a setter dropped from ReadLit
  // shows up here when it changes what is written. A field newly read by TEffect::Create and
  // written back needs its counterpart there.
  if (Written(*effects.back()) != Written(*TEffect::Create(kContainer, gScene->messages.back()))) {
    state.SkipWithError("not the effects TEffect::Create makes");
  }
}
BENCHMARK(BM_BuildThroughSetters)->Unit(benchmark::kMillisecond);

// Builds the input of both writing benchmarks before their timing starts, so they read effects
// made in the same way.
std::vector<boost::shared_ptr<TEffect>> EntryEffects() {
  std::vector<boost::shared_ptr<TEffect>> effects;
  for (const QlProtoBuf::Effect& m : gScene->messages) effects.push_back(TEffect::Create(kContainer, m));
  return effects;
}

void BM_CopyToMessages(benchmark::State& state) {
  const std::vector<boost::shared_ptr<TEffect>> effects = EntryEffects();
  std::vector<QlProtoBuf::Effect> messages(kEntries);
  for (auto _ : state) {
    for (int i = 0; i < kEntries; ++i) {
      // The messages are reused between iterations, and Clear keeps memory that protobuf has
      // already allocated. Later passes therefore mostly measure filling, and
      // BM_FillThroughSetters reuses its messages alike.
      messages[i].Clear();
      effects[i]->CopyToP3dEffect(messages[i]);
    }
    benchmark::DoNotOptimize(messages.data());
  }
  // Entry 9999 must come back with the bare name tex_099.png, without "models/", and with its ink
  // still chained.
  if (messages.back().basiceffect().texturename() != TextureName(kEntries - 1) ||
      !messages.back().nexteffect().has_inkingeffect()) {
    state.SkipWithError("not the messages meant");
  }
}
BENCHMARK(BM_CopyToMessages)->Unit(benchmark::kMillisecond);

// The reference writing: the same fields through the messages' setters.
void WriteStates(const TEffect& e, QlProtoBuf::Effect& m) {
  QlProtoBuf::AbstractEffect* a = m.mutable_abstracteffect();
  a->set_zbufferwrite(e.GetZBufferWrite());
  a->set_zbuffertest(e.GetZBufferTest());
  a->set_colorwrite(e.GetColorWrite());
  a->set_blendmode(static_cast<QlProtoBuf::AbstractEffect_BlendMode>(ToFormat(e.GetBlendMode(), 0, 4, 2)));
  // Everything from 3 upwards is written as 4, while 1 and 2 become 2 and 3 and anything lower
  // becomes 1. ToFormat's range stops at 2, so without the first test a 3 would be written as 1.
  a->set_cullmode(static_cast<QlProtoBuf::AbstractEffect_CullMode>(
      e.GetCullMode() >= 3 ? 4 : ToFormat(e.GetCullMode(), 1, 2, 1)));
}

void SetColor(const TColor& color, QlProtoBuf::Color* message) { message->set_argb(TColor32(color).value); }

// Mirrors ReadLit and likewise serves both the 3D effect and its ink. The order of the setters
// does not affect the comparison of bytes, since protobuf's generated code does not serialise by
// the order of assignment.
void WriteLit(const T3dEffect& e, QlProtoBuf::Effect& m) {
  QlProtoBuf::BasicEffect* b = m.mutable_basiceffect();
  b->set_filteringmode(static_cast<QlProtoBuf::BasicEffect_FilteringMode>(ToFormat(e.GetFilteringMode(), 0, 1, 2)));
  b->set_texturemapmodeu(
      static_cast<QlProtoBuf::BasicEffect_TextureMapMode>(ToFormat(e.GetTextureMapModeU(), 0, 2, 2)));
  b->set_texturemapmodev(
      static_cast<QlProtoBuf::BasicEffect_TextureMapMode>(ToFormat(e.GetTextureMapModeV(), 0, 2, 2)));
  // With no texture the field stays unset rather than empty, so has_texturename is false when the
  // message is read back, as it is for the ink.
  if (const boost::shared_ptr<QL51::TTexture> texture = e.GetTexture()) {
    b->set_texturename(texture->GetName().get_utf8());
  }
  WriteStates(e, m);
  QlProtoBuf::Effect3d* t = m.mutable_effect3d();
  const TMaterial& material = e.GetMaterial();
  QlProtoBuf::Material* out = t->mutable_material();
  SetColor(material.diffuse, out->mutable_diffuse());
  SetColor(material.emissive, out->mutable_emittance());
  SetColor(material.ambient, out->mutable_ambient());
  SetColor(material.specular, out->mutable_specular());
  out->set_power(material.power);
  t->set_useambientcolor(e.HasOwnAmbient());
  t->set_shademode(static_cast<QlProtoBuf::Effect3d_ShadeMode>(ToFormat(e.GetShadeMode(), 1, 2, 1)));
  // Written whether or not the effect has its own ambient; the flag set above tells a reader
  // whether to use it.
  SetColor(e.GetAmbientColor(), t->mutable_ambientcolor());
}

void BM_FillThroughSetters(benchmark::State& state) {
  const std::vector<boost::shared_ptr<TEffect>> effects = EntryEffects();
  std::vector<QlProtoBuf::Effect> messages(kEntries);
  for (auto _ : state) {
    for (int i = 0; i < kEntries; ++i) {
      QlProtoBuf::Effect& m = messages[i];
      m.Clear();
      // The casts are dereferenced unchecked, which relies on Scene's messages: each entry is a 3D
      // effect with an inking effect next. The effects vector owns the chain, so both references
      // hold while the message is filled.
      const T3dEffect& effect = *effects[i]->GetCast<T3dEffect>();
      WriteLit(effect, m);
      const TInkingEffect& ink = *effect.GetNextEffect()->GetCast<TInkingEffect>();
      QlProtoBuf::Effect* next = m.mutable_nexteffect();
      WriteLit(ink, *next);
      next->mutable_inkingeffect()->set_outlinewidth(ink.GetOutlineWidth());
      SetColor(ink.GetOutlineColor(), next->mutable_inkingeffect()->mutable_outlinecolor());
    }
    benchmark::DoNotOptimize(messages.data());
  }
  // Byte equality on the last entry keeps the two sides doing the same writing; a field added to
  // CopyToP3dEffect has to be added to WriteLit, WriteStates or the outline lines above.
  if (messages.back().SerializeAsString() != Written(*effects.back())) {
    state.SkipWithError("not the messages CopyToP3dEffect writes");
  }
}
BENCHMARK(BM_FillThroughSetters)->Unit(benchmark::kMillisecond);

}  // namespace

// Each triple is a label and the two benchmarks it compares, the library's call first and the
// setter loop second. The strings repeat the registered function names, so renaming a benchmark
// means changing them here too.
int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv, gScene,
      {{"TEffect::Create / reading through setters", "BM_CreateFromMessages", "BM_BuildThroughSetters"},
       {"CopyToP3dEffect / filling through setters", "BM_CopyToMessages", "BM_FillThroughSetters"}});
}
