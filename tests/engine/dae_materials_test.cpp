// Images, effects and materials of scene-interchange documents, seen
// through the effects of the model's mesh entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dae_fixture.h"
#include "hostkit/screenshot.h"
#include "zv/effect.h"
#include "zv/texture.h"

namespace {

using QL51::T3dEffect;
using QL51::TBasicEffect;
using QL51::TColor;
using QL51::TModel;

// Loads documents whose triangles name a material and inspects the effect that ends up on the
// matching entry of the model. A texture is reached through a chain of ids, from the diffuse
// texture to a sampler, its surface, an image and finally a file name, and the tests vary single
// links of it. Most documents are assembled from text, with the fixed geometry and scene supplied
// by one helper and the libraries by the test. Tests that write an image file do so before the
// first load.
class DaeMaterialsTest : public zvtest::DaeFixture {
 protected:
  // The folder is created first because the fixture's bundle setup makes only the models folder. A
  // fatal assertion here leaves just this helper, so the calling test carries on after a failed
  // write.
  void WritePng(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // 4 x 4 pixels of four bytes each, 64 bytes, all with the value 200.
    const std::vector<uint8_t> rgba(4 * 4 * 4, 200);
    ASSERT_TRUE(hostkit::Screenshot::WritePng(path, 4, 4, rgba.data()));
  }

  // The effect of each entry of the first model, in order, with the
  // entry's mesh material symbol resolved.
  std::vector<boost::shared_ptr<T3dEffect>> Effects(QL51::TContainerFile& container) {
    // Entries without an effect stay in the result as null, so a position in this vector is also
    // the position of the entry in the model.
    std::vector<boost::shared_ptr<T3dEffect>> effects;
    auto models = container.GetModels().GetIter();
    // The iterator is asked before it is advanced; a container without models gives an empty
    // vector, not a crash.
    const boost::shared_ptr<TModel> model = models.HasNext() ? models.GetNext() : boost::shared_ptr<TModel>();
    if (!model) return effects;
    for (const TModel::TModelMeshData& entry : Entries(*model)) {
      // Yields null both for an entry with no effect and for an effect of another type.
      effects.push_back(boost::dynamic_pointer_cast<T3dEffect>(entry.mEffect));
    }
    return effects;
  }

  // The document with one triangle drawn with material `material`.
  static std::string WithMaterial(const std::string& libraries, const std::string& material) {
    // The geometry is placed by a node in a visual scene because the effects are read from a
    // model's entries. The instance carries no material binding, so the symbol on the triangles
    // has to be found directly as a material id.
    return "<COLLADA>" + libraries +
           "<library_geometries><geometry id=\"g\"><mesh>" +
           zvtest::FloatSource("p", "0 0 0 1 0 0 0 1 0", 3) +
           "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices><triangles count=\"1\" "
           "material=\"" +
           material +
           "\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 2</p></triangles></mesh></geometry>"
           "</library_geometries><library_visual_scenes><visual_scene id=\"S\"><node id=\"n\">"
           "<instance_geometry url=\"#g\"/></node></visual_scene></library_visual_scenes>"
           "<scene><instance_visual_scene url=\"#S\"/></scene></COLLADA>";
  }
};

TEST_F(DaeMaterialsTest, TheMaterialSampleBindsItsEffects) {
  // Written ahead of the load, which is expected to leave no diagnostics.
  WritePng(ModelsDir() + "/textures/wood.png");
  const auto container = Load("material.dae");
  ASSERT_TRUE(container);
  EXPECT_EQ(lines, "");
  const auto model = container->GetModel("Scene");
  ASSERT_TRUE(model);
  // mat0 is bound to Red; mat1 names no material and has no effect.
  std::vector<boost::shared_ptr<T3dEffect>> effects = Effects(*container);
  // Both entries are counted, including the one without an effect, so the indices 0 and 1 below
  // stand for mat0 and mat1.
  ASSERT_EQ(effects.size(), 2u);
  ASSERT_TRUE(effects[0]);
  EXPECT_EQ(effects[0]->GetMaterial().diffuse, TColor(1, 0, 0, 1));
  EXPECT_EQ(effects[0]->GetShadeMode(), T3dEffect::kShadeSmooth);
  EXPECT_EQ(effects[0]->GetCullMode(), QL51::TEffect::kCullNone);
  EXPECT_FALSE(effects[1]);
}

TEST_F(DaeMaterialsTest, EffectsReadTheirShadingModelColoursAndSamplers) {
  WritePng(ModelsDir() + "/textures/wood.png");
  // The triangle is drawn with `M` only. The image `bare` and the material `None`, whose effect
  // does not exist, sit beside it and must not disturb the result.
  const std::string libraries =
      "<library_images><image id=\"wood-image\"><init_from>C:\\art\\wood.png</init_from></image>"
      "<image id=\"bare\"><init_from>wood.png</init_from></image></library_images>"
      "<library_materials><material id=\"M\"><instance_effect url=\"#fx\"/></material>"
      "<material id=\"None\"><instance_effect url=\"#no-such-effect\"/></material></library_materials>";
  // Wraps a profile in the effect `fx` and returns what the single entry received. Null can mean a
  // failed load, no entry or no effect, so a test expecting null needs a second check to tell
  // these apart.
  const auto effectOf = [&](const std::string& name, const std::string& profile) {
    const auto container = LoadText(name, WithMaterial(libraries + "<library_effects><effect id=\"fx\">"
                                                                   "<profile_COMMON>" +
                                                           profile + "</profile_COMMON></effect></library_effects>",
                                                       "M"));
    const auto effects = container ? Effects(*container) : std::vector<boost::shared_ptr<T3dEffect>>();
    return effects.empty() ? boost::shared_ptr<T3dEffect>() : effects[0];
  };
  // Left open on purpose inside sampler2D: each use appends its own wrap and filter settings, if
  // any, and then the closing tags.
  const std::string sampler =
      "<newparam sid=\"surf\"><surface type=\"2D\"><init_from>wood-image</init_from></surface></newparam>"
      "<newparam sid=\"smp\"><sampler2D><source>surf</source>";

  const auto lambert = effectOf("lambert.dae", "<technique><lambert><diffuse><color>0.5 0.5 0.5 1</color>"
                                               "</diffuse></lambert></technique>");
  ASSERT_TRUE(lambert);
  EXPECT_EQ(lambert->GetShadeMode(), T3dEffect::kShadeSmooth);
  EXPECT_EQ(lambert->GetMaterial().diffuse, TColor(0.5f, 0.5f, 0.5f, 1));
  // Colours that the document leaves out stay at the default-constructed value, and the power
  // stays 0.
  EXPECT_EQ(lambert->GetMaterial().ambient, TColor());
  EXPECT_EQ(lambert->GetMaterial().specular, TColor());
  EXPECT_EQ(lambert->GetMaterial().emissive, TColor());
  EXPECT_EQ(lambert->GetMaterial().power, 0.0f);
  EXPECT_FALSE(lambert->GetTexture());

  const auto constant = effectOf("constant.dae", "<technique><constant/></technique>");
  ASSERT_TRUE(constant);
  // Constant is the model that gives flat shading; the lambert above gives smooth.
  EXPECT_EQ(constant->GetShadeMode(), T3dEffect::kShadeFlat);
  // Without a diffuse colour the surface is opaque: lit alpha comes from it.
  EXPECT_EQ(constant->GetMaterial().diffuse, TColor(0, 0, 0, 1));

  const auto blinn = effectOf("blinn.dae", "<technique><blinn><shininess><float>20</float></shininess></blinn>"
                                           "</technique>");
  ASSERT_TRUE(blinn);
  // Shininess is carried over as the power without any rescaling.
  EXPECT_EQ(blinn->GetMaterial().power, 20.0f);

  const auto textured = effectOf("textured.dae", sampler +
                                                     "<wrap_s>CLAMP</wrap_s><wrap_t>WRAP</wrap_t><magfilter>NEAREST"
                                                     "</magfilter></sampler2D></newparam><technique><phong><diffuse>"
                                                     "<texture texture=\"smp\"/></diffuse></phong></technique>");
  ASSERT_TRUE(textured && textured->GetTexture());
  // The image was given as C:\art\wood.png; only its last part survives, placed in the textures
  // folder next to the document.
  EXPECT_EQ(textured->GetTexture()->GetName(), "models/textures/wood.png");
  EXPECT_EQ(textured->GetFilteringMode(), TBasicEffect::kFilterNearest);
  // The two directions get different modes, so swapping s and t would fail here. CLAMP on s goes
  // to U and WRAP on t goes to V.
  EXPECT_EQ(textured->GetTextureMapModeU(), TBasicEffect::kMapClamp);
  EXPECT_EQ(textured->GetTextureMapModeV(), TBasicEffect::kMapRepeat);
  // With a texture in place of a colour the diffuse is white, not the opaque black that the
  // constant case gets.
  EXPECT_EQ(textured->GetMaterial().diffuse, TColor(1, 1, 1, 1));

  const auto defaults = effectOf("defaults.dae", sampler + "</sampler2D></newparam><technique><lambert><diffuse>"
                                                           "<texture texture=\"smp\"/></diffuse></lambert></technique>");
  ASSERT_TRUE(defaults);
  // With no settings in the sampler, filtering is linear and both directions repeat.
  EXPECT_EQ(defaults->GetFilteringMode(), TBasicEffect::kFilterLinear);
  EXPECT_EQ(defaults->GetTextureMapModeU(), TBasicEffect::kMapRepeat);
  EXPECT_EQ(defaults->GetTextureMapModeV(), TBasicEffect::kMapRepeat);

  // A texture naming no sampler: no texture, and modes that change nothing.
  const auto unsampled = effectOf("unsampled.dae", "<technique><lambert><diffuse><texture texture=\"nothing\"/>"
                                                   "</diffuse></lambert></technique>");
  ASSERT_TRUE(unsampled);
  EXPECT_FALSE(unsampled->GetTexture());
  // Compared as an int because the expected value is the bare number -1.
  EXPECT_EQ(int(unsampled->GetFilteringMode()), -1);

  // A technique of none of the four models makes no effect, with a line.
  EXPECT_FALSE(effectOf("toon.dae", "<technique><toon/></technique>"));
  // `lines` still holds the output of the toon document, the last one loaded. The message gives
  // the document's path without its extension, and it shows that the effect was left out and that
  // the null above did not come from a failed load.
  EXPECT_NE(lines.find("ERROR: Collada File models/toon: effect fx has no lambert, constant, phong or blinn "
                       "technique; left out"),
            std::string::npos)
      << lines;
}

TEST_F(DaeMaterialsTest, ImageFilesAreLookedForInTheTextureFolderUnderTheirOwnName) {
  // The texture folder follows the folder of the document: models/chair.dae looks in
  // models/textures, while top.dae, which has no folder, looks in textures. Whatever folder the
  // image path names, such as ./images, is discarded.
  const struct {
    const char* document;
    const char* initFrom;
    const char* texture;
  } cases[] = {
      {"models/chair.dae", "C:\\art\\wood.png", "models/textures/wood.png"},
      {"models/bare.dae", "wood.png", "models/textures/wood.png"},
      {"top.dae", "./images/wood.png", "textures/wood.png"},
  };
  for (const auto& c : cases) {
    const std::string text = WithMaterial(
        std::string("<library_images><image id=\"i\"><init_from>") + c.initFrom +
            "</init_from></image></library_images><library_materials><material id=\"M\"><instance_effect "
            "url=\"#fx\"/></material></library_materials><library_effects><effect id=\"fx\"><profile_COMMON>"
            "<newparam sid=\"s\"><surface type=\"2D\"><init_from>i</init_from></surface></newparam>"
            "<newparam sid=\"smp\"><sampler2D><source>s</source></sampler2D></newparam><technique><lambert>"
            "<diffuse><texture texture=\"smp\"/></diffuse></lambert></technique></profile_COMMON></effect>"
            "</library_effects>",
        "M");
    // Takes the path as given, since the shorter helper would put models/ in front and top.dae has
    // to lie outside that folder.
    const auto container = LoadTextAs(c.document, text);
    ASSERT_TRUE(container) << c.document;
    const auto effects = Effects(*container);
    ASSERT_EQ(effects.size(), 1u) << c.document;
    ASSERT_TRUE(effects[0] && effects[0]->GetTexture()) << c.document;
    // Only the name is compared; this test writes no image file of its own.
    EXPECT_EQ(effects[0]->GetTexture()->GetName(), c.texture) << c.document;
  }
}

}  // namespace
