// Images, effects and materials: each effect's common profile becomes one
// 3D render-state effect, images become engine textures, and a material id
// stands for the effect it instantiates. The three libraries are read once,
// at the first material look-up.
#include <map>
#include <string>

#include "core/model/dae_model_parser.h"
#include "core/model/dae_text.h"
#include "core/texture/texture_data.h"
#include "zv/surface_texture.h"
#include "zv/tinyxml_loader.h"

namespace QL51 {

using dae::Attribute;
using dae::ChildText;
using dae::WithoutFirst;

namespace {

// Looks up the filter by exact, case-sensitive name. The mipmap part of a name is ignored:
// LINEAR_MIPMAP_NEAREST gives the same mode as LINEAR. An empty or unknown name falls back to
// linear.
TBasicEffect::EFilteringMode NameToFilterMode(const str& name) {
  static const std::map<std::string, TBasicEffect::EFilteringMode> kModes = {
      {"NONE", TBasicEffect::kFilterNearest},
      {"NEAREST", TBasicEffect::kFilterNearest},
      {"LINEAR", TBasicEffect::kFilterLinear},
      {"NEAREST_MIPMAP_NEAREST", TBasicEffect::kFilterNearest},
      {"LINEAR_MIPMAP_NEAREST", TBasicEffect::kFilterLinear},
      {"NEAREST_MIPMAP_LINEAR", TBasicEffect::kFilterLinear},
      {"LINEAR_MIPMAP_LINEAR", TBasicEffect::kFilterLinear}};
  const auto found = kModes.find(name.get_utf8());
  return found == kModes.end() ? TBasicEffect::kFilterLinear : found->second;
}

// BORDER and NONE have no mode of their own here and become clamping. A name not in the table,
// including an empty one, gives repeat.
TBasicEffect::ETextureMapMode NameToMapMode(const str& name) {
  static const std::map<std::string, TBasicEffect::ETextureMapMode> kModes = {
      {"WRAP", TBasicEffect::kMapRepeat},
      {"MIRROR", TBasicEffect::kMapMirror},
      {"CLAMP", TBasicEffect::kMapClamp},
      {"BORDER", TBasicEffect::kMapClamp},
      {"NONE", TBasicEffect::kMapClamp}};
  const auto found = kModes.find(name.get_utf8());
  return found == kModes.end() ? TBasicEffect::kMapRepeat : found->second;
}

// Four numbers of the element's "color" child; missing ones are 0.
TColor ParseColor(const TiXmlElement* element) {
  const TiXmlElement* color = element ? element->FirstChildElement("color") : nullptr;
  std::vector<float> values;
  if (color) dae::ScanFloats(values, color->GetText(), 1.0f, 4);
  // Pads a short list and fixes the size at four, so the reads below stay in range. "1 0.5"
  // becomes (1, 0.5, 0, 0), and a missing alpha is therefore 0 as well.
  values.resize(4, 0.0f);
  return TColor(values[0], values[1], values[2], values[3]);
}

// Reads one number from the element's "float" child. A null element, a missing child or text
// without a number all give 0.
float ParseFloat(const TiXmlElement* element) {
  const TiXmlElement* number = element ? element->FirstChildElement("float") : nullptr;
  std::vector<float> values;
  if (number) dae::ScanFloats(values, number->GetText(), 1.0f, 1);
  return values.empty() ? 0.0f : values[0];
}

}  // namespace

// The first call reads all three libraries, later ones only search the map. Effect ids and
// material ids share that map, so either finds an effect. For an unknown name, out keeps the value
// the caller gave it.
bool TDAEModelParser::FindMaterial(boost::shared_ptr<TEffect>& out, const str& name) {
  if (!mLibrariesRead) {
    ReadMaterialLibraries();
    mLibrariesRead = true;
  }
  const auto found = mEffectsByName.find(name);
  if (found != mEffectsByName.end()) out = found->second;
  return true;
}

void TDAEModelParser::ReadMaterialLibraries() {
  // The order of the rows matters: effects look up textures by image id, and materials look up
  // effects by id. Reading in this order makes the links resolve even when the document puts its
  // materials first.
  static const struct {
    const char* library;
    const char* element;
    bool (TDAEModelParser::*add)(const TiXmlElement*);
  } kLibraries[] = {{"library_images", "image", &TDAEModelParser::AddImage},
                    {"library_effects", "effect", &TDAEModelParser::AddEffect},
                    {"library_materials", "material", &TDAEModelParser::AddMaterial}};
  for (const auto& kind : kLibraries) {
    for (const TiXmlElement* library = zvIterateChildrenElement(mRoot, kind.library, nullptr); library;
         library = zvIterateChildrenElement(mRoot, kind.library, library)) {
      for (const TiXmlElement* element = zvIterateChildrenElement(library, kind.element, nullptr); element;
           element = zvIterateChildrenElement(library, kind.element, element)) {
        (this->*kind.add)(element);
      }
    }
  }
}

// Registers the image's texture under its id. Only the last part of the path counts:
// "..\maps\wood.png" and "wood.png" both become "/wood.png" below the texture folder. An image
// without "init_from" is skipped and is no failure.
bool TDAEModelParser::AddImage(const TiXmlElement* image) {
  const str id = Attribute(image, "id");
  if (!image->FirstChildElement("init_from")) return true;
  std::string file = ChildText(image, "init_from").get_utf8();
  for (char& c : file) {
    if (c == '\\') c = '/';
  }
  // The file's own name is looked for in the texture folder; a bare name
  // keeps all of itself.
  const size_t slash = file.rfind('/');
  file = slash == std::string::npos ? "/" + file : file.substr(slash);
  // A path that is empty or ends in a slash, such as "maps/", leaves only the slash here.
  if (file == "/") {
    dae::ReportRefused(mBaseName, str::getFormatted("image %s names no file; left out", id));
    return false;
  }
  const str name = mTextureFolder + file.c_str();
  boost::shared_ptr<TTexture> texture = TTexture::Get(name);
  if (texture) {
    if (texture->GetLoadState() != TAsset::kLoaded) texture->QueueToLoad(false);
  } else {
    // When no texture comes back for the name, a 4 by 4 surface texture carrying that name is
    // queued instead, so the image id still leads to a texture object.
    boost::shared_ptr<TSurfaceTexture> standIn =
        TSurfaceTexture::Create(4, 4, false, TTexture::kNormal, false, true, str());
    standIn->GetTextureData()->mName = name;
    standIn->QueueToLoad(false);
    texture = standIn;
  }
  // Images inside effects land in the same map as library ones, so a later image with the same id
  // replaces the earlier.
  mTexturesByName[id] = texture;
  return true;
}

// Reads one effect in dependency order: its images, then the surfaces naming them, the samplers
// naming the surfaces, and last the technique that uses the samplers. Without a common profile no
// effect is registered.
bool TDAEModelParser::AddEffect(const TiXmlElement* effect) {
  bool ok = true;
  for (const TiXmlElement* image = zvIterateChildrenElement(effect, "image", nullptr); image;
       image = zvIterateChildrenElement(effect, "image", image)) {
    ok = AddImage(image) && ok;
  }
  const TiXmlElement* profile = effect->FirstChildElement("profile_COMMON");
  if (!profile) return ok;
  for (const TiXmlElement* image = zvIterateChildrenElement(profile, "image", nullptr); image;
       image = zvIterateChildrenElement(profile, "image", image)) {
    ok = AddImage(image) && ok;
  }
  const str id = Attribute(effect, "id");
  // The call stands to the left of "&& ok", so it runs even after an earlier step failed. Swapping
  // the operands would skip the remaining steps.
  ok = ParseNewParamSurfaces(profile) && ok;
  ok = ParseNewParamSamplers(profile) && ok;
  return ParseTechnique(profile, id) && ok;
}

// Makes each surface's sid a second name for the texture of its image, in the same map as the
// image ids. An unknown image leaves the sid with an empty texture.
bool TDAEModelParser::ParseNewParamSurfaces(const TiXmlElement* profile) {
  for (const TiXmlElement* param = zvIterateChildrenElement(profile, "newparam", nullptr); param;
       param = zvIterateChildrenElement(profile, "newparam", param)) {
    const TiXmlElement* surface = param->FirstChildElement("surface");
    if (!surface) continue;
    const boost::shared_ptr<TTexture> texture = mTexturesByName[ChildText(surface, "init_from")];
    mTexturesByName[Attribute(param, "sid")] = texture;
  }
  return true;
}

// Must run after the surfaces are read, since "source" is looked up among the names they added.
// The sampler keeps the texture itself, so reusing a surface's sid later does not alter it.
bool TDAEModelParser::ParseNewParamSamplers(const TiXmlElement* profile) {
  for (const TiXmlElement* param = zvIterateChildrenElement(profile, "newparam", nullptr); param;
       param = zvIterateChildrenElement(profile, "newparam", param)) {
    const TiXmlElement* sampler = param->FirstChildElement("sampler2D");
    if (!sampler) continue;
    const boost::shared_ptr<TTexture> texture = mTexturesByName[ChildText(sampler, "source")];
    TextureSampler& entry = mSamplersBySid[Attribute(param, "sid")];
    entry.texture = texture;
    // Only the magnification filter is read; the effect has one filtering mode for the texture.
    entry.filteringMode = NameToFilterMode(ChildText(sampler, "magfilter"));
    entry.wrapS = NameToMapMode(ChildText(sampler, "wrap_s"));
    entry.wrapT = NameToMapMode(ChildText(sampler, "wrap_t"));
  }
  return true;
}

// Builds the effect from the profile's first technique and registers it under the effect's id.
// Without a known shading element nothing is registered, and materials naming this id get an empty
// effect.
bool TDAEModelParser::ParseTechnique(const TiXmlElement* profile, const str& effectId) {
  const TiXmlElement* technique = profile->FirstChildElement("technique");
  const TiXmlElement* shading = nullptr;
  T3dEffect::EShadeMode mode = T3dEffect::kShadeSmooth;
  // The order of this list decides, not the document's: a technique holding both "constant" and
  // "lambert" is read as lambert and shaded smooth.
  for (const char* model : {"lambert", "constant", "phong", "blinn"}) {
    if ((shading = technique ? technique->FirstChildElement(model) : nullptr)) {
      if (std::string(model) == "constant") mode = T3dEffect::kShadeFlat;
      break;
    }
  }
  if (!shading) {
    dae::ReportRefused(mBaseName, str::getFormatted("effect %s has no lambert, constant, phong or blinn technique; "
                                                    "left out",
                                                    effectId));
    return false;
  }
  const boost::shared_ptr<T3dEffect> effect = T3dEffect::Create();
  effect->SetShadeMode(mode);
  const bool ok = ReadEffect(shading, effect);
  // Culling is switched off for every effect read here, so triangles show from both sides whatever
  // their winding.
  effect->SetCullMode(TEffect::kCullNone);
  mEffectsByName[effectId] = effect;
  return ok;
}

bool TDAEModelParser::ReadEffect(const TiXmlElement* shading, const boost::shared_ptr<T3dEffect>& effect) {
  TMaterial material;
  material.emissive = ParseColor(shading->FirstChildElement("emission"));
  material.ambient = ParseColor(shading->FirstChildElement("ambient"));
  material.specular = ParseColor(shading->FirstChildElement("specular"));
  material.power = ParseFloat(shading->FirstChildElement("shininess"));
  const TiXmlElement* diffuse = shading->FirstChildElement("diffuse");
  // A texture wins over a colour when "diffuse" holds both.
  if (const TiXmlElement* texture = diffuse ? diffuse->FirstChildElement("texture") : nullptr) {
    // White is neutral where the diffuse colour multiplies the texture.
    material.diffuse = TColor(1, 1, 1, 1);
    // A sid that no sampler declared adds a default entry here, and the effect is given that
    // entry's values.
    const TextureSampler& sampler = mSamplersBySid[Attribute(texture, "texture")];
    effect->SetTexture(sampler.texture);
    effect->SetFilteringMode(sampler.filteringMode);
    effect->SetTextureMapMode(sampler.wrapS, sampler.wrapT);
  } else if (diffuse && diffuse->FirstChildElement("color")) {
    material.diffuse = ParseColor(diffuse);
  } else {
    // Lit drawing takes its alpha from the diffuse colour: without one (a
    // constant effect never has one) the surface is opaque, not invisible.
    material.diffuse = TColor(0, 0, 0, 1);
  }
  effect->SetMaterial(material);
  return true;
}

// Stores the effect itself under the material's id, not a copy, so all materials naming one effect
// share one object.
bool TDAEModelParser::AddMaterial(const TiXmlElement* material) {
  // The url's first character is dropped to get the id: "#wood-fx" looks up "wood-fx". If no such
  // effect was registered, the material's entry is an empty pointer, which FindMaterial then hands
  // out.
  const boost::shared_ptr<TEffect> effect =
      mEffectsByName[WithoutFirst(Attribute(material->FirstChildElement("instance_effect"), "url"))];
  mEffectsByName[Attribute(material, "id")] = effect;
  return true;
}

}  // namespace QL51
