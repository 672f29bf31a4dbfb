// The geometry phase of the scene-interchange reader: de-indexing into
// engine vertices, plain and coloured layouts, texture coordinates, unit
// scale, strips and fans, and primitives too large for 16-bit indices.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dae_fixture.h"

namespace {

using QL51::TMeshImpl;
using QL51::TRenderer;
using QL51::TVec3;
using zvtest::FloatSource;
using zvtest::GeometryDocument;

// Feeds documents to the loader, some from sample files and some built as text, and compares the
// meshes that come out with expected vertices, indices and draw types. Meshes are addressed by
// their position in the container's list, so the order of primitives in a document matters. The
// fixture overwrites `lines` on each load, so a test has to check or print the diagnostics before
// it loads anything else.
class DaeGeometryTest : public zvtest::DaeFixture {
 protected:
  // The check here is non-fatal because a fatal gtest assertion needs a function returning void. A
  // failed load therefore yields an empty vector, and callers must assert the size before they
  // index it.
  std::vector<boost::shared_ptr<TMeshImpl>> MeshesOf(const std::string& name, const std::string& text) {
    const auto container = LoadText(name, text);
    EXPECT_TRUE(container);
    return container ? Members<TMeshImpl>(container->GetMeshes()) : std::vector<boost::shared_ptr<TMeshImpl>>();
  }

  // Compares positions only, so vertices that differ just in normal or texture coordinates are
  // counted together. That makes the result the number of copies a corner was split into.
  static size_t VertsAt(TMeshImpl& mesh, const TVec3& position) {
    size_t n = 0;
    for (unsigned i = 0; i < mesh.GetNumVerts(); ++i) n += mesh.GetVerts()[i].mPos == position;
    return n;
  }

  static std::vector<uint16_t> Indices(const TMeshImpl& mesh) {
    return std::vector<uint16_t>(mesh.GetIndices(), mesh.GetIndices() + mesh.GetNumIndices());
  }
};

TEST_F(DaeGeometryTest, SharedCornersShareAVertexOnlyWhenTheirNormalsAgree) {
  const auto container = Load("quad.dae");
  ASSERT_TRUE(container);
  const auto meshes = Members<TMeshImpl>(container->GetMeshes());
  ASSERT_EQ(meshes.size(), 3u);
  TMeshImpl& quad = *meshes[0];
  EXPECT_EQ(quad.GetNumVerts(), 4u);
  // Six indices address four vertices, so the two corners on the diagonal are stored once and
  // reused by the second triangle.
  EXPECT_EQ(Indices(quad), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(quad.GetVerts()[2].mNormal, TVec3(0, 0, 1));
  // The crease: the shared corners (0, 0, 0) and (1, 1, 0) became two
  // vertices each, one per normal.
  TMeshImpl& crease = *meshes[2];
  EXPECT_EQ(crease.GetNumVerts(), 6u);
  EXPECT_EQ(crease.GetNumIndices(), 6u);
  EXPECT_EQ(VertsAt(crease, TVec3(0, 0, 0)), 2u);
  EXPECT_EQ(VertsAt(crease, TVec3(1, 1, 0)), 2u);
  // The counts 2 + 2 + 1 account for five of the six vertices; a corner touched by a single
  // triangle is not duplicated.
  EXPECT_EQ(VertsAt(crease, TVec3(1, 0, 0)), 1u);
  EXPECT_EQ(crease.GetVerts()[5].mNormal, TVec3(0, 0, -1));
  // The line keeps its two vertices.
  EXPECT_EQ(meshes[1]->GetNumVerts(), 2u);
}

TEST_F(DaeGeometryTest, ColoursWithoutNormalsMakeAnOpaqueLitMesh) {
  const auto container = Load("lit.dae");
  ASSERT_TRUE(container);
  EXPECT_EQ(lines, "");
  const auto meshes = Members<TMeshImpl>(container->GetMeshes());
  ASSERT_EQ(meshes.size(), 2u);
  // A non-null result marks the coloured layout. It must be asserted before the pointer is indexed
  // below.
  ASSERT_TRUE(meshes[0]->GetLitVerts());
  const QL51::TLitVert* rgb = meshes[0]->GetLitVerts();
  // These colours have three components, and the missing alpha is filled in as 255, fully opaque.
  EXPECT_EQ(rgb[0].mColor.value, QL51::TColor32(255, 0, 0, 255).value);
  EXPECT_EQ(rgb[2].mColor.value, QL51::TColor32(0, 0, 255, 255).value);
  // Of the sets 1 and 2 the lowest is used; a coloured vertex keeps v.
  EXPECT_EQ(rgb[1].mUV.x, 0.25f);
  EXPECT_EQ(rgb[1].mUV.y, 0.25f);
  // A fourth component is the alpha.
  EXPECT_EQ(meshes[1]->GetLitVerts()[0].mColor.Alpha(), 127);
}

TEST_F(DaeGeometryTest, PrimitiveEdgeCasesReadAsTheyShould) {
  // The four corners of a unit square, in order around it; the `p` lists below index into these.
  const std::string positions = FloatSource("p", "0 0 0 1 0 0 1 1 0 0 1 0", 4);
  const std::string normals = FloatSource("n", "0 0 1 0 0 -1", 2);
  // A single param of type float3 covers all three numbers of an element, in place of three
  // separate float params.
  const std::string colors = FloatSource("c", "1 1 0 0 1 1", 2, "<param name=\"R\" type=\"float3\"/>");
  const std::string uvs = FloatSource("t", "0.25 0.25", 1, "<param name=\"S\" type=\"float2\"/>", 2);
  // Each row holds parallel lists with one item per expected mesh. The loop takes its bounds from
  // `types` alone, so `indices` and `vertices` must be just as long.
  const struct {
    const char* name;
    std::string primitives;
    std::vector<TRenderer::EDrawType> types;
    // Indices refer to the mesh's own vertices, numbered by first use. The strip 0 1 3 2 turns
    // positions 3 and 2 into vertices 2 and 3, giving triangles 0 1 2 and 2 1 3, the second with
    // its first two corners swapped to keep the winding. The next strip, 1 2 3, then reads 1 3 2.
    std::vector<std::vector<uint16_t>> indices;
    // Counts only vertices that a primitive uses: one triangle over the four positions gives 3.
    std::vector<unsigned> vertices;
  } cases[] = {
      {"normal and colour give a plain mesh",
       "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>"
       "<input semantic=\"NORMAL\" source=\"#n\" offset=\"1\"/><input semantic=\"COLOR\" source=\"#c\" offset=\"1\"/>"
       "<p>0 0 1 0 2 0</p></triangles>",
       {TRenderer::kTriangleList}, {{0, 1, 2}}, {3}},
      {"a longer p is cut to the count",
       "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 2 0 2 3</p></triangles>",
       {TRenderer::kTriangleList}, {{0, 1, 2}}, {3}},
      {"inputs sharing an offset: k is the largest offset + 1",
       "<triangles count=\"2\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>"
       "<input semantic=\"TEXCOORD\" source=\"#t\" offset=\"1\" set=\"0\"/>"
       "<input semantic=\"NORMAL\" source=\"#n\" offset=\"1\"/><p>0 0 1 0 2 0 0 0 2 0 3 0</p></triangles>",
       {TRenderer::kTriangleList}, {{0, 1, 2, 0, 2, 3}}, {4}},
      {"a normal of set 1 takes its offset but is not read",
       "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>"
       "<input semantic=\"NORMAL\" source=\"#n\" offset=\"1\" set=\"1\"/><p>0 1 1 0 2 1</p></triangles>",
       {TRenderer::kTriangleList}, {{0, 1, 2}}, {3}},
      {"one strip keeps its kind",
       "<tristrips count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 3 2</p></tristrips>",
       {TRenderer::kTriangleStrip}, {{0, 1, 2, 3}}, {4}},
      {"every p is a whole strip, whatever the count",
       "<tristrips count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 3 2</p><p>1 2 3</p>"
       "</tristrips>",
       {TRenderer::kTriangleList}, {{0, 1, 2, 2, 1, 3, 1, 3, 2}}, {4}},
      {"fans and line strips of several p become lists",
       "<trifans count=\"2\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 2 3</p><p>3 2 1</p>"
       "</trifans><linestrip count=\"9\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 2</p>"
       "<p>3 0</p></linestrip>",
       {TRenderer::kTriangleList, TRenderer::kLines}, {{0, 1, 2, 0, 2, 3, 3, 2, 1}, {0, 1, 1, 2, 3, 0}}, {4, 4}},
  };
  // Gives each case a path of its own, edge0.dae onwards, so no case reuses the name of an earlier
  // document.
  int number = 0;
  for (const auto& c : cases) {
    const auto meshes = MeshesOf("edge" + std::to_string(number++) + ".dae",
                                 GeometryDocument(positions + normals + colors + uvs, c.primitives));
    // Fatal, because the loop below indexes the expected lists by mesh number. A mismatch ends the
    // whole test, so later rows are not run.
    ASSERT_EQ(meshes.size(), c.types.size()) << c.name << "\n" << lines;
    for (size_t m = 0; m < meshes.size(); ++m) {
      EXPECT_EQ(meshes[m]->GetDrawType(), c.types[m]) << c.name;
      EXPECT_EQ(Indices(*meshes[m]), c.indices[m]) << c.name;
      EXPECT_EQ(meshes[m]->GetNumVerts(), c.vertices[m]) << c.name;
      // Holds for the row with a COLOR input too: once normals are present the plain layout wins
      // and the colours are dropped.
      EXPECT_FALSE(meshes[m]->GetLitVerts()) << c.name;
    }
  }
}

TEST_F(DaeGeometryTest, TextureCoordinatesFlipForPlainVerticesAndUnitsScalePositionsOnly) {
  // Normal and texture coordinate share offset 1, so each corner takes two numbers from `p`. The
  // unit element is passed as `head`, which puts it ahead of the geometry library.
  const auto meshes = MeshesOf(
      "uv.dae", GeometryDocument(FloatSource("p", "100 0 0 0 100 0 0 0 100", 3) + FloatSource("n", "0 0 1", 1) +
                                     FloatSource("t", "0.25 0.25", 1, "<param name=\"S\" type=\"float2\"/>", 2),
                                 "<triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>"
                                 "<input semantic=\"NORMAL\" source=\"#n\" offset=\"1\"/>"
                                 "<input semantic=\"TEXCOORD\" source=\"#t\" offset=\"1\" set=\"1\"/>"
                                 "<p>0 0 1 0 2 0</p></triangles>",
                                 "<asset><unit meter=\"0.01\"/></asset>"));
  ASSERT_EQ(meshes.size(), 1u) << lines;
  const QL51::TVert* verts = meshes[0]->GetVerts();
  // 100 units at 0.01 metre each become 1.
  EXPECT_EQ(verts[0].mPos, TVec3(1, 0, 0));
  EXPECT_EQ(verts[2].mPos, TVec3(0, 0, 1));
  // A normal scaled along with the positions would have come out as (0, 0, 0.01).
  EXPECT_EQ(verts[1].mNormal, TVec3(0, 0, 1));
  EXPECT_EQ(verts[1].mUV.x, 0.25f);
  // The plain layout stores 1 - v, so 0.25 becomes 0.75; u stays as written.
  EXPECT_EQ(verts[1].mUV.y, 0.75f);
}

// The generated stress document: one triangle list of more than 65,536
// distinct vertices, split into meshes that each stay within 16-bit indices
// and together draw every triangle with its own corners.
TEST_F(DaeGeometryTest, APrimitiveBeyondSixteenBitIndicesIsSplitNeverWrapped) {
  std::ifstream in(std::string(ZV_DAE_SAMPLES_DIR) + "/stress.dae");
  const auto container =
      LoadText("stress.dae", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  ASSERT_TRUE(container);
  EXPECT_EQ(lines, "");
  const auto meshes = Members<TMeshImpl>(container->GetMeshes());
  // The 67,600 vertices exceed the 65,536 that one mesh can address by 2,064, so at least two
  // meshes are needed.
  ASSERT_GT(meshes.size(), 1u);
  size_t triangles = 0;
  // Keyed on position and texture coordinates together, so a corner repeated in several triangles
  // or meshes counts once. An index that wrapped would fetch some other vertex, and the lost
  // corner would lower the final count.
  std::set<std::vector<float>> corners;
  for (const auto& mesh : meshes) {
    // 65,536 vertices is still allowed, since the highest index is then 65,535.
    EXPECT_LE(mesh->GetNumVerts(), 65536u);
    // A split may fall only between triangles, never inside one, or the division below would lose
    // the remainder.
    ASSERT_EQ(mesh->GetNumIndices() % 3, 0u);
    triangles += mesh->GetNumIndices() / 3;
    for (unsigned i = 0; i < mesh->GetNumIndices(); ++i) {
      const QL51::TVert& v = mesh->GetVerts()[mesh->GetIndices()[i]];
      corners.insert({v.mPos.x, v.mPos.y, v.mPos.z, v.mUV.x, v.mUV.y});
    }
  }
  // The generator's grid: 130 x 130 cells, two triangles each, every corner
  // of every cell with texture coordinates of its own: 67,600 vertices.
  EXPECT_EQ(triangles, 33800u);
  // 130 x 130 cells with four corners each make 67,600.
  EXPECT_EQ(corners.size(), 67600u);
}

}  // namespace
