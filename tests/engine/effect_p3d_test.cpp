// Effects made from the model container's effect messages and written back:
// the class each message gives, every field read, the round trip of each
// class with the values the format cannot hold, chains, and where texture
// names are sought.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <boost/make_shared.hpp>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "effect.pb.h"
#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "support/wire_bytes.h"
#include "zv/asset_manager.h"
#include "zv/effect.h"
#include "zv/texture.h"
#include "zv/toon_effects.h"

namespace {

using QL51::T2dEffect;
using QL51::T3dEffect;
using QL51::TBasicEffect;
using QL51::TColor;
using QL51::TEffect;
using QL51::TInkingEffect;
using QL51::TMaterial;
using QL51::TToonShadingEffect;
using EffectMessage = QlProtoBuf::Effect;

// A texture that is only a name, registered with the asset manager.
class NamedTexture : public QL51::TNullTexture {
 public:
  // The name is all that the tests need: they tell textures apart by GetName alone.
  explicit NamedTexture(const char* name) : mName(name) {}
  QL51::str GetName() const override { return mName; }

 private:
  QL51::str mName;
};

std::string Channel8(float value) {
  const float scaled = value * 255;
  std::ostringstream out;
  if (scaled == static_cast<float>(static_cast<int>(scaled + 0.5f)) ||
      std::abs(scaled - static_cast<int>(scaled + 0.5f)) < 1e-3f) {
    out << static_cast<int>(scaled + 0.5f);
  } else {
    out << scaled;
  }
  return out.str();
}

// Colours as 8-bit channel values (fractions stay visible).
std::string Describe(const TColor& c) {
  // The order is red, green, blue, alpha, while messages pack alpha first: 0x40102030 prints as
  // (16 32 48 64).
  return "(" + Channel8(c.r) + " " + Channel8(c.g) + " " + Channel8(c.b) + " " + Channel8(c.a) + ")";
}

std::string Describe(const TMaterial& m) {
  std::ostringstream out;
  out << "d" << Describe(m.diffuse) << " a" << Describe(m.ambient) << " s" << Describe(m.specular) << " e"
      << Describe(m.emissive) << " p " << m.power;
  return out.str();
}

// The characters are copied into the returned string before the temporary name that GetName gives
// is destroyed.
std::string TextureName(const boost::shared_ptr<QL51::TTexture>& texture) {
  return texture ? texture->GetName().get_utf8() : "-";
}

// Every field an effect keeps, class by class.
std::string Describe(const TEffect* e) {
  if (!e) return "none";
  std::ostringstream out;
  out << e->GetTypeName().get_utf8() << " blend " << e->GetBlendMode() << " cull " << e->GetCullMode() << " colour "
      << e->GetColorWrite() << " alpha " << e->GetAlphaWrite() << " ztest " << e->GetZBufferTest() << " zwrite "
      << e->GetZBufferWrite();
  // The casts also succeed for base classes, so the sections add up: an inking effect prints its
  // filter, shade and outline parts. A toon effect is neither a basic nor a 3D effect here and
  // prints only the last section.
  if (const TBasicEffect* b = e->GetCast<TBasicEffect>()) {
    out << "; filter " << b->GetFilteringMode() << " map " << b->GetTextureMapModeU() << " "
        << b->GetTextureMapModeV() << " texture " << TextureName(b->GetTexture());
  }
  if (const T3dEffect* t = e->GetCast<T3dEffect>()) {
    out << "; shade " << t->GetShadeMode() << " own " << t->HasOwnAmbient() << " ambient "
        << Describe(t->GetAmbientColor()) << " " << Describe(t->GetMaterial());
  }
  if (const TInkingEffect* i = e->GetCast<TInkingEffect>()) {
    out << "; outline " << i->GetOutlineWidth() << " " << Describe(i->GetOutlineColor());
  }
  if (const TToonShadingEffect* t = e->GetCast<TToonShadingEffect>()) {
    out << "; texture " << TextureName(t->GetTexture()) << " ramp " << TextureName(t->GetLuminanceTexture())
        << " own " << t->HasOwnAmbient() << " ambient " << Describe(t->GetAmbientColor()) << " "
        << Describe(t->GetMaterial());
  }
  return out.str();
}

// Joins the descriptions from first to last with arrows; a null effect gives just "none". The
// plain pointers stay valid because each link is held by the one before it and the first by the
// caller.
std::string DescribeChain(const boost::shared_ptr<TEffect>& effect) {
  std::string out = Describe(effect.get());
  for (const TEffect* e = effect ? effect->GetNextEffect().get() : nullptr; e; e = e->GetNextEffect().get()) {
    out += " -> " + Describe(e);
  }
  return out;
}

// Each colour differs from the others, so two fields read in the wrong order change the text. The
// result has to match kMaterial below.
void SetMaterial(QlProtoBuf::Material* m) {
  m->mutable_diffuse()->set_argb(0xFFFF0000u);
  m->mutable_ambient()->set_argb(0xFF00FF00u);
  m->mutable_specular()->set_argb(0xFF0000FFu);
  m->mutable_emittance()->set_argb(0x80808080u);
  m->set_power(4);
}

// What Describe prints for the material that SetMaterial fills in; change the two together.
const char* const kMaterial = "d(255 0 0 255) a(0 255 0 255) s(0 0 255 255) e(128 128 128 128) p 4";
// A material that the message does not give reads as all zeros, its power included.
const char* const kNoMaterial = "d(0 0 0 0) a(0 0 0 0) s(0 0 0 0) e(0 0 0 0) p 0";

class EffectMessagesTest : public testing::Test {
 protected:
  void SetUp() override {
    // paint.png exists both bare and in models/vehicles, so the name of the texture found tells
    // which lookup succeeded. The order matters too: tests use mTextures[0] as paint.png and
    // mTextures[1] as ramp.png.
    for (const char* name : {"paint.png", "ramp.png", "models/vehicles/paint.png"}) Register(name);
  }

  void Register(const char* name) {
    boost::shared_ptr<NamedTexture> texture = boost::make_shared<NamedTexture>(name);
    mAssets.AddAsset(name, texture, false);
    mTextures.push_back(texture);
  }

  // Parses raw wire bytes, which can carry an enum number that the schema does not define. The
  // check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
  static EffectMessage FromBytes(const std::string& hex) {
    EffectMessage message;
    EXPECT_TRUE(message.ParseFromString(zvtest::FromHex(hex)));
    return message;
  }

  QL51::TAssetManager mAssets;
  std::vector<boost::shared_ptr<QL51::TTexture>> mTextures;
};

// Reported when a basic layer comes without a layer that names a class. The double space is part
// of the text compared.
const char* const kBasicRefused =
    "An un-subclassed TBasicEffect was found in the p3d file.  TBasicEffects cannot be instantiated.";

// Inking wins over toon, toon over 3D and 3D over 2D. Render states alone make a plain TEffect,
// while a basic layer without one of those four is refused with a message. An empty message gives
// no effect and reports nothing.
TEST_F(EffectMessagesTest, TheMostDerivedLayerPicksTheClassAndEveryFieldIsRead) {
  const struct {
    const char* name;
    std::function<EffectMessage()> message;
    std::string effect;
    // Has a default so that only the two refused rows need to give it.
    bool refusedBasic = false;
  } cases[] = {
      {"render states alone",
       [] {
         // The expected text holds the engine's own numbers: additive blending is 2 and
         // counter-clockwise front culling is 2. No row gives an alpha write value, and it reads
         // as 1 throughout.
         EffectMessage m;
         QlProtoBuf::AbstractEffect* a = m.mutable_abstracteffect();
         a->set_zbufferwrite(true);
         a->set_zbuffertest(true);
         a->set_colorwrite(false);
         a->set_blendmode(QlProtoBuf::AbstractEffect::BLEND_ADDITIVE);
         a->set_cullmode(QlProtoBuf::AbstractEffect::CULL_FRONT_CCW);
         return m;
       },
       "TEffect blend 2 cull 2 colour 0 alpha 1 ztest 1 zwrite 1"},
      {"a 3D layer without render states",
       [] {
         EffectMessage m;
         // Modes that are not given read as -1 and switches as 0. These are not the values of a
         // freshly created effect, which has blend mode 0, cull mode 3 and its depth switches on.
         m.mutable_effect3d();
         return m;
       },
       "T3dEffect blend -1 cull -1 colour 0 alpha 1 ztest 0 zwrite 0; filter -1 map -1 -1 texture -; shade -1 own 0 "
       "ambient (0 0 0 0) " +
           std::string(kNoMaterial)},
      {"every 3D field",
       [] {
         EffectMessage m;
         QlProtoBuf::AbstractEffect* a = m.mutable_abstracteffect();
         a->set_colorwrite(true);
         a->set_blendmode(QlProtoBuf::AbstractEffect::BLEND_MULTIPLY);
         a->set_cullmode(QlProtoBuf::AbstractEffect::CULL_FRONT_CW);
         QlProtoBuf::BasicEffect* b = m.mutable_basiceffect();
         b->set_filteringmode(QlProtoBuf::BasicEffect::FILTER_NEAREST);
         b->set_texturemapmodeu(QlProtoBuf::BasicEffect::MAP_REPEAT);
         b->set_texturemapmodev(QlProtoBuf::BasicEffect::MAP_MIRROR);
         // The container is models/vehicles/car, so the copy in its folder is found before the
         // bare paint.png.
         b->set_texturename("paint.png");
         QlProtoBuf::Effect3d* t = m.mutable_effect3d();
         t->set_shademode(QlProtoBuf::Effect3d::SHADE_FLAT);
         t->mutable_ambientcolor()->set_argb(0x40102030u);
         t->set_useambientcolor(true);
         SetMaterial(t->mutable_material());
         return m;
       },
       "T3dEffect blend 4 cull 3 colour 1 alpha 1 ztest 0 zwrite 0; filter 0 map 1 2 texture models/vehicles/paint.png; "
       "shade 1 own 1 "
       "ambient (16 32 48 64) " +
           std::string(kMaterial)},
      {"3D beside 2D",
       [] {
         EffectMessage m;
         // The 2D layer is present but has no say in the class, as a 3D layer stands beside it.
         m.mutable_effect2d();
         m.mutable_effect3d()->set_shademode(QlProtoBuf::Effect3d::SHADE_SMOOTH);
         return m;
       },
       "T3dEffect blend -1 cull -1 colour 0 alpha 1 ztest 0 zwrite 0; filter -1 map -1 -1 texture -; shade 2 own 0 "
       "ambient (0 0 0 0) " +
           std::string(kNoMaterial)},
      {"2D",
       [] {
         EffectMessage m;
         m.mutable_effect2d();
         m.mutable_basiceffect()->set_filteringmode(QlProtoBuf::BasicEffect::FILTER_LINEAR);
         // Only U is given, so V stays at -1: the two directions are read independently.
         m.mutable_basiceffect()->set_texturemapmodeu(QlProtoBuf::BasicEffect::MAP_CLAMP);
         m.mutable_abstracteffect()->set_blendmode(QlProtoBuf::AbstractEffect::BLEND_OFF);
         m.mutable_abstracteffect()->set_cullmode(QlProtoBuf::AbstractEffect::CULL_NONE);
         return m;
       },
       "T2dEffect blend 1 cull 1 colour 0 alpha 1 ztest 0 zwrite 0; filter 1 map 0 -1 texture -"},
      {"toon beside 3D, whose layer is ignored",
       [] {
         EffectMessage m;
         // Neither this shade mode nor the basic layer's texture reaches the toon effect, which
         // has its own fields. Its texture is the bare paint.png although the container's folder
         // holds a copy.
         m.mutable_effect3d()->set_shademode(QlProtoBuf::Effect3d::SHADE_FLAT);
         m.mutable_basiceffect()->set_texturename("paint.png");
         QlProtoBuf::ToonShadingEffect* t = m.mutable_tooneffect();
         t->set_texturename("paint.png");
         t->set_luminancetexturename("ramp.png");
         t->mutable_ambientcolor()->set_argb(0xFF010203u);
         SetMaterial(t->mutable_material());
         t->set_useambientcolor(true);
         m.mutable_abstracteffect()->set_zbuffertest(true);
         return m;
       },
       "TToonShadingEffect blend -1 cull -1 colour 0 alpha 1 ztest 1 zwrite 0; texture paint.png ramp ramp.png own 1 "
       "ambient (1 2 3 255) " +
           std::string(kMaterial)},
      {"inking without a 3D layer",
       [] {
         EffectMessage m;
         // The inking layer alone is enough for the class; the 3D part that it inherits then reads
         // as not given.
         m.mutable_inkingeffect();
         return m;
       },
       "TInkingEffect blend -1 cull -1 colour 0 alpha 1 ztest 0 zwrite 0; filter -1 map -1 -1 texture -; shade -1 "
       "own 0 ambient (0 0 0 0) " +
           std::string(kNoMaterial) + "; outline 0 (0 0 0 0)"},
      {"inking beside toon, its own 3D field unused",
       [] {
         EffectMessage m;
         // The toon layer loses to the inking layer, and its texture name is not taken over: the
         // effect ends up without a texture.
         m.mutable_tooneffect()->set_texturename("paint.png");
         QlProtoBuf::InkingEffect* i = m.mutable_inkingeffect();
         i->set_outlinewidth(2.5f);
         i->mutable_outlinecolor()->set_argb(0xFF000080u);
         // The 3D message nested in the inking layer is skipped, so the shade mode stays -1. The
         // 3D layer beside it is the one read, and its flag gives "own 1" with a colour of zeros.
         i->mutable_effect3d()->set_shademode(QlProtoBuf::Effect3d::SHADE_FLAT);
         m.mutable_effect3d()->set_useambientcolor(true);
         return m;
       },
       "TInkingEffect blend -1 cull -1 colour 0 alpha 1 ztest 0 zwrite 0; filter -1 map -1 -1 texture -; shade -1 "
       "own 1 ambient (0 0 0 0) " +
           std::string(kNoMaterial) + "; outline 2.5 (0 0 128 255)"},
      {"a lone basic layer", [] {
         EffectMessage m;
         m.mutable_basiceffect()->set_texturename("paint.png");
         return m;
       },
       "none", true},
      {"a basic layer beside render states",
       [] {
         EffectMessage m;
         m.mutable_basiceffect();
         // Render states do not make up for the missing class: the basic layer is refused, and no
         // plain TEffect is made in its place.
         m.mutable_abstracteffect()->set_zbufferwrite(true);
         return m;
       },
       "none", true},
      {"no layer", [] { return EffectMessage(); }, "none"},
      {"blend mode 0 dropped by the parser", [] { return FromBytes("0A 04 20 00 28 03"); },
       "TEffect blend -1 cull 2 colour 0 alpha 1 ztest 0 zwrite 0"},
      {"blend mode 7 dropped by the parser", [] { return FromBytes("0A 04 20 07 28 02"); },
       "TEffect blend -1 cull 1 colour 0 alpha 1 ztest 0 zwrite 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set up before the effect is created, so that reports made while reading are caught. Rows
    // that are not refused must report nothing at all.
    zvtest::DebugCapture capture;
    const boost::shared_ptr<TEffect> effect = TEffect::Create("models/vehicles/car", c.message());
    EXPECT_EQ(Describe(effect.get()), c.effect);
    if (effect) {
      EXPECT_FALSE(effect->GetNextEffect());
    }
    EXPECT_EQ(capture.Text(), c.refusedBasic ? std::string(kBasicRefused) + "\n" : std::string());
  }
}

// The effect written and read back, in its own folder.
boost::shared_ptr<TEffect> RoundTrip(const TEffect& effect) {
  // The copy is built from the message alone, so a field that comes back must have been written
  // and read.
  EffectMessage message;
  effect.CopyToP3dEffect(message);
  return TEffect::Create("models/car", message);
}

std::vector<boost::shared_ptr<TEffect>> EveryClass() {
  return {boost::shared_ptr<TEffect>(new TEffect()), T2dEffect::Create(), T3dEffect::Create(),
          TToonShadingEffect::Create(), TInkingEffect::Create()};
}

// Engine modes with a value in the format come back; the others are written
// as "not given" and read back as -1, except cull modes above 3.
TEST_F(EffectMessagesTest, ModesComeBackOrReadAsNotGiven) {
  // Each pair holds the mode set and the mode expected back.
  const std::vector<std::pair<int, int>> blend = {{-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, 3},
                                                  {4, 4},   {5, -1}, {6, -1}, {7, -1}};
  // 0 has no counterpart in the format and is lost, whereas 4 and 99 both end up as 3.
  const std::vector<std::pair<int, int>> cull = {{-1, -1}, {0, -1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {99, 3}};
  const std::vector<std::pair<int, int>> filter = {{-1, -1}, {0, 0}, {1, 1}, {2, -1}};
  const std::vector<std::pair<int, int>> map = {{-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, -1}};
  const std::vector<std::pair<int, int>> shade = {{-1, -1}, {0, -1}, {1, 1}, {2, 2}, {3, -1}};
  // The same effect is used for all its modes in turn; each pass overwrites the mode that the pass
  // before had set.
  for (const boost::shared_ptr<TEffect>& effect : EveryClass()) {
    SCOPED_TRACE(effect->GetTypeName().get_utf8());
    for (const auto& mode : blend) {
      effect->SetBlendMode(static_cast<TEffect::EBlendMode>(mode.first));
      EXPECT_EQ(RoundTrip(*effect)->GetBlendMode(), mode.second) << "blend " << mode.first;
    }
    for (const auto& mode : cull) {
      effect->SetCullMode(static_cast<TEffect::ECullMode>(mode.first));
      EXPECT_EQ(RoundTrip(*effect)->GetCullMode(), mode.second) << "cull " << mode.first;
    }
    // Plain and toon effects have no filtering or map modes, so the cast gives null and they skip
    // this part.
    if (TBasicEffect* basic = effect->GetCast<TBasicEffect>()) {
      for (const auto& mode : filter) {
        basic->SetFilteringMode(static_cast<TBasicEffect::EFilteringMode>(mode.first));
        // Keeps the copy alive while the plain pointer from GetCast is in use.
        const boost::shared_ptr<TEffect> back = RoundTrip(*effect);
        EXPECT_EQ(back->GetCast<TBasicEffect>()->GetFilteringMode(), mode.second) << "filter " << mode.first;
      }
      for (const auto& mode : map) {
        const auto value = static_cast<TBasicEffect::ETextureMapMode>(mode.first);
        basic->SetTextureMapMode(value, value);
        const boost::shared_ptr<TEffect> back = RoundTrip(*effect);
        EXPECT_EQ(back->GetCast<TBasicEffect>()->GetTextureMapModeU(), mode.second) << "map " << mode.first;
        EXPECT_EQ(back->GetCast<TBasicEffect>()->GetTextureMapModeV(), mode.second) << "map " << mode.first;
      }
    }
    // Covers the inking effect as well, since it is also a 3D effect.
    if (T3dEffect* lit = effect->GetCast<T3dEffect>()) {
      for (const auto& mode : shade) {
        lit->SetShadeMode(static_cast<T3dEffect::EShadeMode>(mode.first));
        const boost::shared_ptr<TEffect> back = RoundTrip(*effect);
        EXPECT_EQ(back->GetCast<T3dEffect>()->GetShadeMode(), mode.second) << "shade " << mode.first;
      }
    }
  }
}

// One effect of each class with every field the format holds set: each
// comes back as it was, colours quantised to 8 bits and textures found again
// by their names.
TEST_F(EffectMessagesTest, EachClassComesBackWithEveryField) {
  TMaterial material;
  // 0.5 and 0.25 fall between two 8-bit steps and are cut, not rounded: 127.5 comes back as 127
  // and 63.75 as 63. 0.2 lands on 51 and survives.
  material.diffuse = TColor(1, 0.5f, 0, 1);
  material.ambient = TColor(0, 0, 1, 0.25f);
  material.specular = TColor(1, 1, 1, 1);
  material.emissive = TColor(0.2f, 0.2f, 0.2f, 1);
  material.power = 9;
  const boost::shared_ptr<QL51::TTexture> paint = mTextures[0], ramp = mTextures[1];
  // Apart from the depth test, these differ from what a fresh effect holds, so a state that is
  // lost on the way shows up in the text.
  const auto states = [](TEffect& e) {
    e.SetBlendMode(TEffect::kBlendMultiply);
    e.SetCullMode(TEffect::kCullCcwFront);
    e.SetColorWrite(false);
    e.SetZBufferTest(true);
    e.SetZBufferWrite(false);
  };
  // The helpers build on each other: lit calls basic, and basic calls states. The toon row calls
  // states directly, because a toon effect is not a TBasicEffect.
  const auto basic = [&](TBasicEffect& e) {
    states(e);
    e.SetFilteringMode(TBasicEffect::kFilterNearest);
    // U and V get different modes, 2 and 0, so that a swap of the two would be noticed.
    e.SetTextureMapMode(TBasicEffect::kMapMirror, TBasicEffect::kMapClamp);
    e.SetTexture(paint);
  };
  const auto lit = [&](T3dEffect& e) {
    basic(e);
    e.SetMaterial(material);
    // Setting the colour is enough to make it the effect's own; the rows that leave it out read
    // "own 0".
    e.SetAmbientColor(TColor(0.5f, 0.25f, 0, 1));
    e.SetShadeMode(T3dEffect::kShadeFlat);
  };
  const struct {
    const char* name;
    std::function<boost::shared_ptr<TEffect>()> make;
    std::string back;
    int names;  // texture names written
  } cases[] = {
      {"TEffect",
       [&] {
         boost::shared_ptr<TEffect> e(new TEffect());
         states(*e);
         return e;
       },
       "TEffect blend 4 cull 2 colour 0 alpha 1 ztest 1 zwrite 0", 0},
      {"T2dEffect",
       [&] {
         auto e = T2dEffect::Create();
         basic(*e);
         return e;
       },
       "T2dEffect blend 4 cull 2 colour 0 alpha 1 ztest 1 zwrite 0; filter 0 map 2 0 texture paint.png", 1},
      {"T3dEffect",
       [&] {
         auto e = T3dEffect::Create();
         lit(*e);
         return e;
       },
       "T3dEffect blend 4 cull 2 colour 0 alpha 1 ztest 1 zwrite 0; filter 0 map 2 0 texture paint.png; shade 1 "
       "own 1 ambient (127 63 0 255) d(255 127 0 255) a(0 0 255 63) s(255 255 255 255) e(51 51 51 255) p 9", 1},
      {"TInkingEffect",
       [&] {
         auto e = TInkingEffect::Create();
         lit(*e);
         e->SetOutlineWidth(1.5f);
         // The alpha of 0.5 is cut to 127 like the other colours.
         e->SetOutlineColor(TColor(0, 1, 0, 0.5f));
         return e;
       },
       "TInkingEffect blend 4 cull 2 colour 0 alpha 1 ztest 1 zwrite 0; filter 0 map 2 0 texture paint.png; shade 1 "
       "own 1 ambient (127 63 0 255) d(255 127 0 255) a(0 0 255 63) s(255 255 255 255) e(51 51 51 255) p 9; "
       "outline 1.5 (0 255 0 127)", 1},
      {"TToonShadingEffect",
       [&] {
         auto e = TToonShadingEffect::Create();
         states(*e);
         // The toon effect keeps both names in its own layer, which accounts for the 2 names
         // expected.
         e->SetTexture(paint);
         e->SetLuminanceTexture(ramp);
         e->SetMaterial(material);
         e->SetAmbientColor(TColor(0.5f, 0.25f, 0, 1));
         return e;
       },
       "TToonShadingEffect blend 4 cull 2 colour 0 alpha 1 ztest 1 zwrite 0; texture paint.png ramp ramp.png own 1 "
       "ambient (127 63 0 255) d(255 127 0 255) a(0 0 255 63) s(255 255 255 255) e(51 51 51 255) p 9", 2},
      {"T3dEffect without texture or own ambient colour",
       [&] {
         auto e = T3dEffect::Create();
         // The other values in the expected text are those of a fresh effect, written out in full
         // and read back.
         e->SetShadeMode(T3dEffect::kShadeSmooth);
         return e;
       },
       "T3dEffect blend 0 cull 3 colour 1 alpha 1 ztest 1 zwrite 1; filter 1 map 1 1 texture -; shade 2 own 0 "
       "ambient (0 0 0 0) " +
           std::string(kNoMaterial),
       0},
      {"TToonShadingEffect without textures",
       [&] { return TToonShadingEffect::Create(); },
       "TToonShadingEffect blend 0 cull 3 colour 1 alpha 1 ztest 1 zwrite 1; texture - ramp - own 0 ambient "
       "(0 0 0 0) " +
           std::string(kNoMaterial),
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const boost::shared_ptr<TEffect> effect = c.make();
    EffectMessage message;
    effect->CopyToP3dEffect(message);
    // Texture names are written only for textures that are set.
    EXPECT_EQ(message.basiceffect().has_texturename() + message.tooneffect().has_texturename() +
                  message.tooneffect().has_luminancetexturename(),
              c.names);
    // The container name has no folder, so the textures are found by their bare names.
    EXPECT_EQ(Describe(TEffect::Create("car", message).get()), c.back);
  }
}

TEST_F(EffectMessagesTest, AChainKeepsItsOrderAndInstallingANextEffectMarksTheEffectDirty) {
  const boost::shared_ptr<T3dEffect> first = T3dEffect::Create();
  const boost::shared_ptr<TToonShadingEffect> second = TToonShadingEffect::Create();
  const boost::shared_ptr<TInkingEffect> third = TInkingEffect::Create();
  first->SetNextEffect(second);
  second->SetNextEffect(third);
  second->SetBlendMode(TEffect::kBlendAdditive);
  third->SetOutlineWidth(7);
  EffectMessage message;
  first->CopyToP3dEffect(message);
  // The chain is nested: each message holds the next one inside it, and the last one has none.
  ASSERT_TRUE(message.nexteffect().has_tooneffect());
  ASSERT_TRUE(message.nexteffect().nexteffect().has_inkingeffect());
  EXPECT_FALSE(message.nexteffect().nexteffect().has_nexteffect());

  const boost::shared_ptr<TEffect> back = TEffect::Create("car", message);
  EXPECT_EQ(DescribeChain(back), DescribeChain(first));
  // The first two effects had a next effect installed while they were read and are dirty; the last
  // had none and is clean.
  EXPECT_TRUE(back->IsDirty());
  EXPECT_TRUE(back->GetNextEffect()->IsDirty());
  EXPECT_FALSE(back->GetNextEffect()->GetNextEffect()->IsDirty());

  // Read into an effect that has a next effect: a next effect that yields
  // nothing clears it; an unchanged chain reads clean.
  EffectMessage refused;
  refused.mutable_abstracteffect();
  // The next message holds a basic layer only, so it is refused and yields no effect.
  refused.mutable_nexteffect()->mutable_basiceffect();
  const boost::shared_ptr<TEffect> reread = TEffect::Create("car", message);
  // Reading the chain leaves the effect dirty, as seen on "back" above. That state has to be
  // cleared first, or the IsDirty check below would say nothing about the second read.
  reread->CheckDirty();
  reread->CheckDirty();
  zvtest::DebugCapture capture;
  // Reads into the existing effect, unlike Create, so the next effect it already has must be
  // dropped. Dropping it counts as a change.
  reread->SerializeFromP3d("car", refused);
  EXPECT_FALSE(reread->GetNextEffect());
  EXPECT_TRUE(reread->IsDirty());
  EXPECT_EQ(capture.Text(), std::string(kBasicRefused) + "\n");
  EffectMessage alone;
  alone.mutable_abstracteffect();
  // With no next effect before or after, reading leaves the effect clean.
  const boost::shared_ptr<TEffect> single = TEffect::Create("car", alone);
  EXPECT_FALSE(single->IsDirty());
}

// A long chain is read and written link by link, not by recursion.
TEST_F(EffectMessagesTest, LongChainsAreReadAndWrittenWithoutDeepRecursion) {
  const int kLinks = 50000;
  std::vector<boost::shared_ptr<TEffect>> links;
  for (int i = 0; i < kLinks; ++i) {
    links.emplace_back(new TEffect());
    // The modes run through 0 to 4, the range that survives a round trip, so a link that is lost
    // or misplaced breaks the pattern.
    links.back()->SetBlendMode(static_cast<TEffect::EBlendMode>(i % 5));
    if (i > 0) links[i - 1]->SetNextEffect(links.back());
  }
  std::unique_ptr<EffectMessage> message(new EffectMessage);
  links[0]->CopyToP3dEffect(*message);
  const boost::shared_ptr<TEffect> back = TEffect::Create("car", *message);
  std::vector<TEffect*> read;
  // These pointers own nothing; "back" holds the first effect and each effect holds the next.
  for (TEffect* e = back.get(); e; e = e->GetNextEffect().get()) read.push_back(e);
  ASSERT_EQ(read.size(), size_t(kLinks));
  for (int i = 0; i < kLinks; ++i) ASSERT_EQ(read[i]->GetBlendMode(), i % 5) << i;

  // Messages and effects free their chains by recursion: take both apart
  // from the end first.
  std::vector<EffectMessage*> nested;
  // Collects the messages that have a next one, so the last message is not in the list.
  for (EffectMessage* m = message.get(); m->has_nexteffect(); m = m->mutable_nexteffect()) nested.push_back(m);
  // release_nexteffect hands over ownership, so the message has to be deleted here. Going
  // backwards, each one deleted has already lost its own next message, and no destructor goes
  // deeper than one level.
  for (auto it = nested.rbegin(); it != nested.rend(); ++it) delete (*it)->release_nexteffect();
  // Clearing a link frees the effect after it, whose pointer the loop has already passed. Walking
  // forwards would free the whole rest of the chain at the first step.
  for (auto it = read.rbegin(); it != read.rend(); ++it) (*it)->SetNextEffect(boost::shared_ptr<TEffect>());
  // The vector still owns these effects, so this only cuts the links; they are then freed one by
  // one.
  for (auto it = links.rbegin(); it != links.rend(); ++it) (*it)->SetNextEffect(boost::shared_ptr<TEffect>());
}

TEST_F(EffectMessagesTest, TextureNamesAreSoughtBesideTheContainerThenBare) {
  // The folder and the texture name are joined as plain text. A container without a folder
  // therefore looks for "/paint.png" first, and "../wheel.png" is sought under a name that still
  // contains the two dots.
  Register("/paint.png");
  Register("models/vehicles/../wheel.png");
  const struct {
    const char* container;
    const char* texture;
    const char* found;
  } cases[] = {
      {"models/vehicles/car", "paint.png", "models/vehicles/paint.png"},
      {"models/trucks/lorry", "paint.png", "paint.png"},
      {"car", "paint.png", "/paint.png"},
      {"car", "ramp.png", "ramp.png"},
      {"models/vehicles/car", "../wheel.png", "models/vehicles/../wheel.png"},
      {"models/vehicles/car", "missing.png", "-"},
      {"models/vehicles/car", "", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.container) + " " + c.texture);
    EffectMessage message;
    // The basic layer needs a class layer beside it, or no effect would be made to ask for its
    // texture.
    message.mutable_effect2d();
    message.mutable_basiceffect()->set_texturename(c.texture);
    EXPECT_EQ(TextureName(TEffect::Create(c.container, message)->GetTexture()), c.found);
  }
  // A toon effect's names are bare; a name not found clears the texture.
  EffectMessage toon;
  // models/vehicles/paint.png is registered as well, so getting the bare name shows that the
  // container's folder was not tried first.
  toon.mutable_tooneffect()->set_texturename("paint.png");
  toon.mutable_tooneffect()->set_luminancetexturename("missing.png");
  const boost::shared_ptr<TToonShadingEffect> effect = TToonShadingEffect::Create();
  // Set beforehand, so that the missing name has a texture to clear.
  effect->SetLuminanceTexture(mTextures[1]);
  effect->SerializeFromP3d("models/vehicles/car", toon);
  EXPECT_EQ(TextureName(effect->GetTexture()), "paint.png");
  EXPECT_EQ(TextureName(effect->GetLuminanceTexture()), "-");
}

// Names from a file reach only what the engine's file layer serves: a file
// beside the working folder or at an absolute path is not opened.
TEST_F(EffectMessagesTest, TextureNamesFromAFileResolveOnlyThroughTheFileLayer) {
  zvtest::TempDir dir;
  // The working folder is placed one level below x.png, so "../x.png" leads to a file that really
  // exists.
  ASSERT_EQ(mkdir(dir.file("work").c_str(), 0755), 0);
  zvtest::WriteFile(dir.file("x.png"), "not looked at");
  zvtest::WorkingDir working;
  // The relative name means that file only from inside this folder, so the test stops if it cannot
  // be entered.
  ASSERT_TRUE(working.Enter(dir.file("work")));
  for (const std::string& name : {std::string("../x.png"), dir.file("x.png")}) {
    SCOPED_TRACE(name);
    EffectMessage message;
    message.mutable_effect2d();
    message.mutable_basiceffect()->set_texturename(name);
    EXPECT_FALSE(TEffect::Create("car", message)->GetTexture());
    // Here the container's own folder begins with a step up as well, and so does the joined name.
    EXPECT_FALSE(TEffect::Create("../car", message)->GetTexture());
  }
}

}  // namespace
