// Scene-interchange documents as containers: loading through the asset
// manager, registration of the members, the documents refused whole, and
// the reader's tables of arrays and sources with the accessor over them.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

#include "core/model/dae_model_parser.h"
#include "core/model/dae_text.h"
#include "dae_fixture.h"
#include "zv/tinyxml_loader.h"

namespace {

using QL51::str;
using QL51::TAsset;
using QL51::TDAEModelParser;

class DaeDocumentTest : public zvtest::DaeFixture {};

TEST_F(DaeDocumentTest, TheQuadLoadsThroughTheAssetManagerAndItsMembersRegister) {
  const auto quad = Load("quad.dae");
  ASSERT_TRUE(quad);
  EXPECT_EQ(lines, "");
  EXPECT_EQ(quad->GetTypeName(), "TDaeFile");
  EXPECT_EQ(quad->GetLoadState(), TAsset::kLoaded);
  // One mesh per primitive element: the triangles and the line of "quad",
  // then the triangles of "crease", all under their geometry's id.
  EXPECT_EQ(Names(quad->GetMeshes()), (std::vector<std::string>{"quad", "quad", "crease"}));
  const auto meshes = Members<QL51::TMeshImpl>(quad->GetMeshes());
  EXPECT_EQ(meshes[0]->GetDrawType(), QL51::TRenderer::kTriangleList);
  EXPECT_EQ(meshes[1]->GetDrawType(), QL51::TRenderer::kLines);
  // The reader registers each mesh under its id, "_" added while the name is
  // taken; the container under base<own name>, the later of two winning.
  EXPECT_EQ(Manager()->GetAsset("quad"), meshes[0]);
  EXPECT_EQ(Manager()->GetAsset("quad_"), meshes[1]);
  EXPECT_EQ(Manager()->GetAsset("crease"), meshes[2]);
  EXPECT_EQ(Manager()->GetAsset("models/quad<crease>"), meshes[2]);
  EXPECT_EQ(Manager()->GetAsset("models/quad<quad>"), meshes[1]);
  EXPECT_EQ(Manager()->LoadAsset("models/quad.dae<crease>", false, false), meshes[2]);
  // The scene's model, named after the visual scene.
  EXPECT_EQ(Names(quad->GetModels()), std::vector<std::string>{"Scene"});
  EXPECT_EQ(Manager()->GetAsset("models/quad<Scene>"), quad->GetModel("Scene"));
  // Processed once.
  EXPECT_TRUE(quad->Process());
  quad->InternalLoadNow();
  EXPECT_EQ(quad->GetMeshes().Size(), 3);
}

// A geometry "g__" first, then "g" of 3,000 line pieces: the names of "g"
// go on from the last one given, past the name "g__" that is taken; up to
// 32 "_" they are the id with "_" added, then the id, "_" and the count.
TEST_F(DaeDocumentTest, ManyMeshesOfOneIdRegisterUnderShortNamesInOrder) {
  const int count = 3000;
  const std::string line = "<lines count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1</p></lines>";
  std::string lines;
  for (int n = 0; n < count; ++n) lines += line;
  const std::string positions = zvtest::FloatSource("p", "0 0 0 1 0 0", 2);
  const std::string text =
      "<COLLADA><library_geometries><geometry id=\"g__\"><mesh>" + positions +
      "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>" + line +
      "</mesh></geometry><geometry id=\"g\"><mesh><vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/>"
      "</vertices>" +
      lines + "</mesh></geometry></library_geometries></COLLADA>";
  const auto container = LoadText("names.dae", text);
  ASSERT_TRUE(container);
  const auto meshes = Members<QL51::TMesh>(container->GetMeshes());
  ASSERT_EQ(meshes.size(), size_t(count + 1));
  EXPECT_EQ(Manager()->GetAsset("g__"), meshes[0]);
  size_t length = 0;
  for (int n = 0, tried = 0; n < count; ++n, ++tried) {
    if (tried == 2) ++tried;
    const std::string name = tried <= 32 ? "g" + std::string(size_t(tried), '_') : "g_" + std::to_string(tried);
    length += name.size();
    ASSERT_EQ(Manager()->GetAsset(name.c_str()), meshes[size_t(n) + 1]) << name;
    EXPECT_EQ(meshes[size_t(n) + 1]->GetName(), "g");
  }
  // Each name a few letters: their length grows with the meshes, not with
  // their square.
  EXPECT_LT(length, size_t(count) * 8);
}

TEST_F(DaeDocumentTest, DocumentsWithoutACOLLADARootFailWithTheirLine) {
  const struct {
    const char* file;
    const char* line;  // the last line written
  } cases[] = {
      {"lowercase.dae", "ERROR: Collada File models/lowercase.dae missing 'COLLADA' element."},
      {"empty.dae", "ERROR: Collada File models/empty.dae has no root element."},
      {"not_xml.dae", "ERROR: Collada File models/not_xml.dae has no root element."},
  };
  for (const auto& c : cases) {
    const auto container = Load(c.file);
    ASSERT_TRUE(container) << c.file;
    EXPECT_EQ(container->GetLoadState(), TAsset::kFailed) << c.file;
    EXPECT_EQ(container->GetMeshes().Size() + container->GetModels().Size() + container->GetAnimations().Size(), 0)
        << c.file;
    const std::string last = lines.empty() ? "" : lines.substr(lines.rfind('\n', lines.size() - 2) + 1);
    EXPECT_EQ(lines.empty() ? "" : last.substr(0, last.size() - 1), c.line) << c.file << ":\n" << lines;
  }
  // A document that is not there fails without a line of its own.
  zvtest::DebugCapture capture;
  const auto absent = QL51::TContainerFile::Get("models/absent.dae", true);
  ASSERT_TRUE(absent);
  EXPECT_EQ(absent->GetLoadState(), TAsset::kFailed);
  EXPECT_EQ(capture.Text(), "");
}

// The reader's tables over one parsed fragment of sources.
class DaeSourcesTest : public ::testing::Test {
 protected:
  TDAEModelParser::StateMaps& Read(const std::string& sources) {
    text = "<mesh>" + sources + "</mesh>";
    document.Parse(text.c_str());
    EXPECT_FALSE(document.Error()) << document.ErrorDesc();
    for (const TiXmlElement* source = QL51::zvIterateChildrenElement(document.RootElement(), "source", nullptr);
         source; source = QL51::zvIterateChildrenElement(document.RootElement(), "source", source)) {
      results.push_back(parser.ParseSource(source));
    }
    return parser.GetStateMaps();
  }

  zvtest::DebugCapture capture;
  std::string text;
  TiXmlDocument document;
  TiXmlElement empty{"COLLADA"};
  TDAEModelParser parser{"doc", TiXmlHandle(&empty), ""};
  std::vector<bool> results;
};

TEST_F(DaeSourcesTest, TheAccessorNamesItsComponentsByItsParams) {
  auto& maps = Read(
      "<source id=\"st\"><float_array id=\"st-a\" count=\"9\">0 1 2 3 4 5 6 7 8</float_array><technique_common>"
      "<accessor source=\"#st-a\" count=\"2\" stride=\"3\" offset=\"1\"><param name=\"S\" type=\"float\"/>"
      "<param type=\"float\"/><param name=\"T\" type=\"float\"/></accessor></technique_common></source>"
      "<source id=\"m\"><float_array id=\"m-a\" count=\"17\">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 9</float_array>"
      "<technique_common><accessor source=\"#m-a\" count=\"1\" stride=\"17\"><param name=\"M\" type=\"FLOAT4X4\"/>"
      "<param name=\"U\" type=\"no_such_type\"/></accessor></technique_common></source>");
  const auto* st = maps.GetFloatSourceByName("st");
  ASSERT_TRUE(st);
  EXPECT_EQ(st->components, (std::vector<uint32_t>{0, 2}));
  // Element i's component 1 is value offset + 3i + 2; beyond the elements or
  // the named components, zero.
  EXPECT_EQ((*st)(0, 0), 1.0f);
  EXPECT_EQ((*st)(1, 1), 6.0f);
  EXPECT_EQ((*st)(2, 0), 0.0f);
  EXPECT_EQ((*st)(0, 2), 0.0f);
  // A type in capitals counts its 16 values; one not known counts 1.
  const auto* m = maps.GetFloatSourceByName("m");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->NumComponents(), 17u);
  EXPECT_EQ((*m)(0, 16), 9.0f);
  EXPECT_EQ(QL51::dae::ParamTypeToNumComponents("Float3x4"), 12);
  EXPECT_EQ(QL51::dae::ParamTypeToNumComponents("IDREF"), 1);
  EXPECT_EQ(capture.Text(), "");
}

TEST_F(DaeSourcesTest, ArraysAndSourcesAreFoundByIdTheFirstOfAnIdWinning) {
  auto& maps = Read(
      // An accessor that names its own source reads the array just declared.
      "<source id=\"names\"><Name_array id=\"names-a\" count=\"2\">hip knee</Name_array><technique_common>"
      "<accessor source=\"#names\" count=\"2\"><param name=\"J\" type=\"name\"/></accessor></technique_common>"
      "</source>"
      "<source id=\"a\"><float_array id=\"same\" count=\"3\">1 2 3</float_array><technique_common>"
      "<accessor source=\"#same\" count=\"1\" stride=\"3\"><param name=\"X\" type=\"float3\"/></accessor>"
      "</technique_common></source>"
      "<source id=\"b\"><float_array id=\"same\" count=\"3\">7 8 9</float_array><technique_common>"
      "<accessor source=\"#same\" count=\"1\" stride=\"3\"><param name=\"X\" type=\"float3\"/></accessor>"
      "</technique_common></source>"
      "<source id=\"ints\"><int_array id=\"ints-a\" count=\"3\">4 5 6</int_array><technique_common>"
      "<accessor source=\"#ints-a\" count=\"3\"><param name=\"I\" type=\"int\"/></accessor></technique_common>"
      "</source>"
      "<source id=\"lost\"><technique_common><accessor source=\"#nowhere\" count=\"1\"/></technique_common></source>");
  ASSERT_TRUE(maps.GetStringSourceByName("names"));
  EXPECT_EQ((*maps.GetStringSourceByName("names"))(1, 0), "knee");
  ASSERT_TRUE(maps.GetFloatSourceByName("b"));
  EXPECT_EQ((*maps.GetFloatSourceByName("b"))(0, 2), 3.0f);
  EXPECT_EQ(*maps.GetIntArrayById("ints-a"), (std::vector<int>{4, 5, 6}));
  EXPECT_FALSE(maps.GetFloatSourceByName("lost"));
  EXPECT_EQ(results, (std::vector<bool>{true, true, true, true, false}));
}

// Any run of white space separates two numbers or names, exactly as one
// space does; names are read whole whatever their length.
TEST(DaeTextTest, RunsOfWhiteSpaceReadAsOneSpace) {
  const std::string single = "1 -2.5 3e2 4 +5 0.125 7 8 9 10 11 12 13 14 15 16";
  const std::string spread = "\n\t 1\n-2.5\t\t3e2    4\r\n+5 \t 0.125\n\n7 8\t9 10\n 11 12\n13   14 15\t16 \n";
  std::vector<float> a, b;
  QL51::dae::ScanFloats(a, single.c_str(), 1.0f);
  QL51::dae::ScanFloats(b, spread.c_str(), 1.0f);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.size(), 16u);
  EXPECT_EQ(a[2], 300.0f);
  std::vector<int> ia, ib;
  QL51::dae::ScanInts(ia, single.c_str());
  QL51::dae::ScanInts(ib, spread.c_str());
  EXPECT_EQ(ia, ib);
  EXPECT_EQ(ia.size(), 16u);
  QL51::TMat4 ma, mb;
  ASSERT_TRUE(QL51::dae::ScanMatrix(ma, single.c_str(), 0.5f));
  ASSERT_TRUE(QL51::dae::ScanMatrix(mb, spread.c_str(), 0.5f));
  EXPECT_EQ(ma, mb);
  EXPECT_EQ(ma(0, 3), 2.0f);  // the translation scaled, the rest not
  EXPECT_EQ(ma(1, 0), 5.0f);
  QL51::TMat4 untouched;
  EXPECT_FALSE(QL51::dae::ScanMatrix(untouched, "1 2 3", 1.0f));
  EXPECT_EQ(untouched, QL51::TMat4());

  const std::string longName(40, 'n');
  std::vector<str> names;
  QL51::dae::ScanNames(names, ("  hip\n\t" + longName + "   knee \n").c_str());
  EXPECT_EQ(names, (std::vector<str>{"hip", longName.c_str(), "knee"}));

  // Trailing white space adds no number; a count cuts.
  std::vector<int> ints;
  QL51::dae::ScanInts(ints, "1  2 3 ");
  EXPECT_EQ(ints, (std::vector<int>{1, 2, 3}));
  ints.clear();
  QL51::dae::ScanInts(ints, "1  2 3 ", 2);
  EXPECT_EQ(ints, (std::vector<int>{1, 2}));
}

}  // namespace
