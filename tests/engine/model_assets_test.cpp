// The 3D asset classes: their class tests, cameras, and static meshes with
// their normal completion, their messages and their refusals.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "camera.pb.h"
#include "core/model/camera_impl.h"
#include "core/model/dae_file.h"
#include "core/model/mesh_impl.h"
#include "core/model/p3d_file.h"
#include "core/p3d/p3d_conversions.h"
#include "mesh.pb.h"
#include "skeletalanimation.pb.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "zv/animation_3d.h"
#include "zv/asset_manager.h"
#include "zv/container_file.h"
#include "zv/link_list.h"
#include "zv/model.h"

namespace {

using QL51::TAsset;
using QL51::TClassId;
using QL51::TMat4;
using QL51::TRenderer;
using QL51::TVec3;
using QL51::TVert;

// Checks what models, cameras, 3D animations and meshes report about their class and load state,
// and what survives a trip through their protobuf messages. The stubs override as little as they
// can, so the tests read the base classes' own answers, while PlainMesh builds real meshes that
// are finished or refused during construction. Most tests walk a table of cases, with the case
// name in the failure text. Tests that make meshes from messages set up the engine services first,
// because such a mesh is entered in the asset manager.
class StubModel : public QL51::TModel {
 public:
  explicit StubModel(const QL51::str& name) : TModel(name) {}
  bool Process() override { return true; }
  boost::shared_ptr<TModel> GetProxy() override { return proxy; }
  TMat4 GetModelingMatrix() override { return TMat4(); }
  void Draw(const TMeshDataList&, const TAnimationInstanceList&, const TMat4&) override {}
  const TMeshDataList& GetMeshDataList() const override { return entries; }
  const TModelMeshData* GetMeshData(const QL51::str&) const override { return nullptr; }
  void CopyToP3dModel(QlProtoBuf::Model&) const override {}

  // Empty unless a test sets it. IsKindOf also asks this model about a class, while _IsKindOf
  // looks at the object's own inheritance alone.
  boost::shared_ptr<TModel> proxy;
  TZvLinkList<TModelMeshData> entries;
};

// A kind the plain model is not, for a proxy to answer for.
class SpecialModel : public StubModel {
  // Gives the class an id of its own. Without it SpecialModel::ClassId() would name the inherited
  // id, which any plain model matches by itself, and the proxy case would prove nothing.
  ZV_CLASS_IDENTITY(SpecialModel)

 public:
  SpecialModel() : StubModel("special") {}
};
ZV_IMPLEMENT_WIDE_IDENTITY(SpecialModel, StubModel, ZV_OWN_CLASS_ID(SpecialModel))

class StubMesh : public QL51::TMesh {
 public:
  // Process and CopyToP3dMesh are left to TMesh, because the tests want to see what the base does
  // when a kind adds nothing.
  StubMesh() : TMesh("stub") {}
  void Draw() override {}
  const unsigned short* GetIndices() const override { return nullptr; }
  unsigned int GetNumIndices() const override { return 0; }
  TVert* GetVerts() override { return nullptr; }
  QL51::TLitVert* GetLitVerts() override { return nullptr; }
  unsigned int GetNumVerts() const override { return 0; }
};

// Overrides neither Process nor CopyToP3dAnimation, so calls to them show the behaviour of the
// base.
class StubAnimation : public QL51::T3dAnimation {
 public:
  StubAnimation() : T3dAnimation("walk") {}
  float GetDuration() const override { return 1; }
  bool GetBoneAtTime(const QL51::str&, float, QL51::TQuat&, TVec3&, TVec3&) override { return false; }
};

// A mesh of plain vertices at the positions, with the given normals
// (missing ones zero).
boost::shared_ptr<QL51::TMeshImpl> PlainMesh(const std::vector<TVec3>& positions, const std::vector<uint16_t>& indices,
                                             TRenderer::EDrawType type, const std::vector<TVec3>& normals = {}) {
  // Handed to TMeshImpl below and not freed here. It has to come from new[], as the mesh keeps
  // using the array after this function returns.
  TVert* verts = new TVert[positions.size()];
  for (size_t i = 0; i < positions.size(); ++i) {
    verts[i].mPos = positions[i];
    // A shorter list of normals leaves the remaining vertices with zero ones, which the mesh
    // treats as missing and fills in from its faces.
    if (i < normals.size()) verts[i].mNormal = normals[i];
  }
  // The constructor completes the normals and settles the load state, so callers can read both
  // without calling Process.
  return boost::make_shared<QL51::TMeshImpl>("mesh", verts, uint32_t(positions.size()), indices, type);
}

TEST(ModelAssetsTest, ClassTestsOfTheAssetBasesAndTheirKinds) {
  auto model = boost::make_shared<StubModel>("chair");
  auto proxied = boost::make_shared<StubModel>("stand-in");
  // The proxy is of a kind that the outer model does not inherit from, so any match with that kind
  // must have come through the proxy.
  proxied->proxy = boost::make_shared<SpecialModel>();
  auto mesh = PlainMesh({TVec3(), TVec3(), TVec3()}, {0, 1, 2}, TRenderer::kTriangleList);
  boost::shared_ptr<QL51::TCamera> camera = QL51::TCamera::Create("main");
  auto animation = boost::make_shared<StubAnimation>();
  auto p3d = boost::make_shared<QL51::TP3dFile>("models/chair.p3d");
  auto dae = boost::make_shared<QL51::TDaeFile>("models/chair.dae");
  const TClassId asset = TAsset::ClassId();
  // The two flags differ in one row only, the model with a proxy: its own inheritance says no and
  // the proxy says yes. In the other rows both tests have to agree.
  const struct {
    const char* name;
    const TAsset* object;
    TClassId id;
    bool chain;  // _IsKindOf
    bool kind;   // IsKindOf
  } cases[] = {
      {"model as model", model.get(), QL51::TModel::ClassId(), true, true},
      {"model as asset", model.get(), asset, true, true},
      {"model as mesh", model.get(), QL51::TMesh::ClassId(), false, false},
      {"model as its proxy's kind", proxied.get(), SpecialModel::ClassId(), false, true},
      {"mesh as mesh", mesh.get(), QL51::TMesh::ClassId(), true, true},
      {"mesh as asset", mesh.get(), asset, true, true},
      {"mesh as model", mesh.get(), QL51::TModel::ClassId(), false, false},
      {"camera as camera", camera.get(), QL51::TCamera::ClassId(), true, true},
      {"camera as its own kind", camera.get(), QL51::TCameraImpl::ClassId(), true, true},
      {"camera as asset", camera.get(), asset, true, true},
      {"camera as mesh", camera.get(), QL51::TMesh::ClassId(), false, false},
      {"3D animation as its class", animation.get(), QL51::T3dAnimation::ClassId(), true, true},
      {"3D animation as animation", animation.get(), QL51::TAnimation::ClassId(), true, true},
      {"3D animation as asset", animation.get(), asset, true, true},
      {"3D animation as model", animation.get(), QL51::TModel::ClassId(), false, false},
      {"model container as asset", p3d.get(), asset, true, true},
      {"model container as container", p3d.get(), QL51::TContainerFile::ClassId(), true, true},
      {"model container as its base", p3d.get(), QL51::TContainerFileImpl::ClassId(), true, true},
      {"model container as its kind", p3d.get(), QL51::TP3dFile::ClassId(), true, true},
      {"model container as the other kind", p3d.get(), QL51::TDaeFile::ClassId(), false, false},
      {"document as container", dae.get(), QL51::TContainerFile::ClassId(), true, true},
      {"document as model container", dae.get(), QL51::TP3dFile::ClassId(), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.object->_IsKindOf(c.id), c.chain) << c.name;
    EXPECT_EQ(c.object->IsKindOf(c.id), c.kind) << c.name;
  }
  // The stub declares no identity, so it reports the name of the nearest base that has one.
  EXPECT_EQ(model->GetTypeName(), "TModel");
  EXPECT_EQ(mesh->GetTypeName(), "TMesh");
  EXPECT_EQ(animation->GetTypeName(), "T3dAnimation");
  EXPECT_EQ(p3d->GetTypeName(), "TP3dFile");
  EXPECT_EQ(dae->GetTypeName(), "TDaeFile");
  // Only a camera is complete when it is made; the others wait for their
  // processing, and a 3D animation's processing fails as a plain asset's.
  EXPECT_EQ(model->GetLoadState(), TAsset::kNotLoaded);
  // A bare stub is used because the mesh built above is already kLoaded when its constructor
  // returns.
  EXPECT_EQ(StubMesh().GetLoadState(), TAsset::kNotLoaded);
  EXPECT_FALSE(StubMesh().Process());
  EXPECT_FALSE(animation->Process());
  EXPECT_EQ(p3d->GetLoadState(), TAsset::kNotLoaded);
}

TEST(ModelAssetsTest, BaseDefaultsLeaveMessagesAndBonesAlone) {
  StubModel model("chair");
  TZvLinkList<boost::shared_ptr<QL51::T3dAnimationInstance>> none, one;
  // The one entry is a null pointer, so the base must give its answer without touching the
  // instance.
  one.Add(boost::shared_ptr<QL51::T3dAnimationInstance>());
  EXPECT_EQ(model.GetBoneMatrix("root", none), TMat4());
  EXPECT_EQ(model.GetBoneMatrix("", one), TMat4());

  QlProtoBuf::Mesh mesh;
  mesh.set_meshname("kept");
  StubMesh().CopyToP3dMesh(mesh);
  // The bytes are the whole message: 0x0a is field 1 with a length-delimited value (1 * 8 + 2),
  // 0x04 its length, then the name. Comparing them shows that no other field was set, which
  // checking the name alone would miss. The partial form serialises even when required fields are
  // absent.
  EXPECT_EQ(mesh.SerializePartialAsString(), "\x0a\x04kept");
  QlProtoBuf::SkeletalAnimation animation;
  animation.set_animname("kept");
  StubAnimation().CopyToP3dAnimation(animation);
  EXPECT_EQ(animation.SerializePartialAsString(), "\x0a\x04kept");
}

TEST(ModelAssetsTest, CamerasHoldTheirViewMatrix) {
  QlProtoBuf::Camera full;
  full.set_cameraname("main");
  TMat4 view;
  view.Translate(TVec3(1, 2, 3));
  QL51::WriteMatToProto(view, *full.mutable_viewmatrix());
  // Leaves the view matrix unset, to tell a missing matrix apart from an identity one.
  QlProtoBuf::Camera matrixless;
  matrixless.set_cameraname("plain");
  // Spelled out element by element, because a default TMat4 is the identity and not zeros.
  const TMat4 zeros(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const struct {
    const char* name;
    // A function and not a finished camera, so that each camera is made inside the loop, under the
    // trace that names its case. The lambdas refer to the messages above, which live until the
    // test ends.
    std::function<boost::shared_ptr<QL51::TCamera>()> make;
    const char* cameraName;
    TMat4 matrix;
  } cases[] = {
      {"made by name: the identity", [] { return QL51::TCamera::Create("made"); }, "made", TMat4()},
      {"from a message: its matrix, its own name",
       [&] { return QL51::TCameraImpl::Create("models/scene", full); }, "main", view},
      {"from a message without a matrix: all zeros",
       [&] { return QL51::TCameraImpl::Create("models/scene", matrixless); }, "plain", zeros},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const boost::shared_ptr<QL51::TCamera> camera = c.make();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->GetTypeName(), "TCameraImpl");
    EXPECT_EQ(camera->GetLoadState(), TAsset::kLoaded);
    EXPECT_TRUE(camera->Process());
    EXPECT_EQ(camera->GetName(), c.cameraName);
    EXPECT_EQ(camera->GetViewMatrix(), c.matrix);
    // Copied back: the same name and all sixteen elements, both fields set.
    QlProtoBuf::Camera back;
    camera->CopyToP3dCamera(back);
    // Holds for the all-zero matrix too: it is written as a present field, so a copy of a camera
    // made without a matrix does have one.
    EXPECT_TRUE(back.has_cameraname() && back.has_viewmatrix());
    EXPECT_EQ(back.cameraname(), c.cameraName);
    TMat4 again;
    QL51::ReadMatFromProto(back.viewmatrix(), again);
    EXPECT_EQ(again, c.matrix);
  }
}

// Each case: a mesh's positions, given normals, indices and draw type, and
// the normals it ends up with.
TEST(ModelAssetsTest, MissingNormalsAreCompletedFromTheFaces) {
  const TVec3 o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), xy(1, 1, 0), xyz(1, 1, 1);
  // Lengths of the expected sums. In the case of the shared edge the faces give the cross products
  // (0,0,-1) and (1,1,-1); their sum (1,1,-2) has length sqrt(6), which yields (r6, r6, -2 * r6)
  // at both shared vertices.
  const float r2 = 1 / std::sqrt(2.0f), r3 = 1 / std::sqrt(3.0f), r6 = 1 / std::sqrt(6.0f);
  // The normal of the triangle o, y, x: the cross product of y and x points along negative z.
  const TVec3 down(0, 0, -1);
  const struct {
    const char* name;
    // Decides how the indices form triangles. In the strip 0,1,2,3 the second triangle, taken as
    // 1,2,3, would face up while the first faces down, and the two would cancel at the shared
    // vertices; every second triangle therefore has to be turned. The fan gives 0,1,2 and 0,2,3,
    // facing z and x, so vertices 0 and 2 get the mean direction (r2, 0, r2).
    TRenderer::EDrawType type;
    std::vector<TVec3> positions;
    // May be shorter than the positions. A zero entry counts as missing as well: in the last case
    // vertex 0 is given o and still ends up facing down, while vertex 1 keeps the x it was given.
    std::vector<TVec3> given;
    std::vector<uint16_t> indices;
    // Faces are summed unnormalised, so a larger one weighs more: a cross product is twice as long
    // as its triangle's area. Vertices that no triangle reaches stay at zero and are not divided
    // by a zero length.
    std::vector<TVec3> expected;
  } cases[] = {
      {"given normals are kept", TRenderer::kTriangleList, {o, y, x}, {z, y, x}, {0, 1, 2}, {z, y, x}},
      {"two triangles sharing an edge weigh by area", TRenderer::kTriangleList, {o, y, x, xyz}, {}, {0, 1, 2, 2, 1, 3},
       {down, TVec3(r6, r6, -2 * r6), TVec3(r6, r6, -2 * r6), TVec3(r3, r3, -r3)}},
      {"a flat strip keeps one winding", TRenderer::kTriangleStrip, {o, y, x, xy}, {}, {0, 1, 2, 3},
       {down, down, down, down}},
      {"every face of a fan holds the first vertex", TRenderer::kTriangleFan, {o, x, y, z}, {}, {0, 1, 2, 3},
       {TVec3(r2, 0, r2), z, TVec3(r2, 0, r2), x}},
      {"lines keep zeros", TRenderer::kLines, {o, y, x}, {}, {0, 1, 2}, {o, o, o}},
      {"a line strip keeps zeros", TRenderer::kLineStrip, {o, y, x}, {}, {0, 1, 2}, {o, o, o}},
      {"points keep zeros", TRenderer::kPoints, {o, y, x}, {}, {0, 1, 2}, {o, o, o}},
      {"no indices, no triangle", TRenderer::kTriangleList, {o, y, x}, {}, {}, {o, o, o}},
      {"one index, no triangle", TRenderer::kTriangleStrip, {o, y, x}, {}, {0}, {o, o, o}},
      {"two indices, no triangle", TRenderer::kTriangleFan, {o, y, x}, {}, {0, 1}, {o, o, o}},
      {"an unreached vertex stays zero, a given normal stays among faces", TRenderer::kTriangleList, {o, y, x, xyz},
       {o, x}, {0, 1, 2}, {down, x, down, o}},
  };
  for (const auto& c : cases) {
    const auto mesh = PlainMesh(c.positions, c.indices, c.type, c.given);
    // Stops the test on a mismatch, since the loop below indexes the mesh's array by the expected
    // count.
    ASSERT_EQ(mesh->GetNumVerts(), c.expected.size()) << c.name;
    EXPECT_EQ(mesh->GetLoadState(), TAsset::kLoaded) << c.name;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      // Compared by the length of the difference, because sums and square roots in float do not
      // land exactly on the expected values.
      const TVec3 got = mesh->GetVerts()[i].mNormal;
      EXPECT_NEAR((got - c.expected[i]).Length(), 0, 1e-6) << c.name << ", vertex " << i << ": (" << got.x << ", "
                                                            << got.y << ", " << got.z << ")";
    }
  }
}

// Sets the position alone and leaves normal and colour absent, which is enough for tests about
// vertex types and indices.
void AddVertex(QlProtoBuf::Mesh& mesh, float x, float y, float z) {
  QlProtoBuf::Vertex* vertex = mesh.add_vertices();
  vertex->mutable_position()->set_x(x);
  vertex->mutable_position()->set_y(y);
  vertex->mutable_position()->set_z(z);
}

// Meshes written and made again, plain in every draw type and coloured,
// come back the same; writing appends.
TEST(ModelAssetsTest, MeshesComeBackFromTheirMessages) {
  // Must exist before the first mesh is made from a message, and stay until the last lookup in the
  // asset manager.
  zvtest::EngineServices services;
  std::vector<boost::shared_ptr<QL51::TMeshImpl>> meshes;
  // Counts through the draw types as integers, which relies on their values being consecutive from
  // kPoints to kTriangleFan. The normals given are all nonzero, so no completion changes them and
  // the round trip can be compared exactly.
  for (int type = TRenderer::kPoints; type <= TRenderer::kTriangleFan; ++type) {
    meshes.push_back(PlainMesh({TVec3(0, 0, 1), TVec3(0, 2, 1), TVec3(3, 0, 1), TVec3(3, 2, 1)}, {0, 1, 2, 3},
                               TRenderer::EDrawType(type), {TVec3(0, 0, -1), TVec3(0, 1, 0), TVec3(1, 0, 0), TVec3(0, 0, 1)}));
  }
  QL51::TLitVert* lit = new QL51::TLitVert[5];
  for (int i = 0; i < 5; ++i) {
    lit[i].mPos = TVec3(float(i), 1, 2);
    // Each vertex gets its own colour, from 0x80102030 up to 0x80102034, so vertices that come
    // back in the wrong order do not pass as equal.
    lit[i].mColor = QL51::TColor32(0x80102030u + uint32_t(i));
    lit[i].mUV = QL51::TVec2(0.5f, float(i));
  }
  // The indices run backwards, so that they cannot be mistaken for a plain count from zero.
  meshes.push_back(boost::make_shared<QL51::TMeshImpl>("painted", lit, 5, std::vector<uint16_t>{4, 3, 2, 1, 0},
                                                       TRenderer::kTriangleStrip));
  for (const auto& mesh : meshes) {
    SCOPED_TRACE(std::string(mesh->GetName().get_utf8()) + " drawn as " + std::to_string(mesh->GetDrawType()));
    QlProtoBuf::Mesh message;
    mesh->CopyToP3dMesh(message);
    // A mesh holds one of the two vertex layouts and returns null for the other, so the pointer
    // tells which type the message must name.
    EXPECT_EQ(message.vertextype(), mesh->GetVerts() ? QlProtoBuf::VERTEXTYPE_TVERT : QlProtoBuf::VERTEXTYPE_TLITVERT);
    for (const QlProtoBuf::Vertex& vertex : message.vertices()) {
      EXPECT_EQ(vertex.has_normal(), mesh->GetVerts() != nullptr);
      EXPECT_EQ(vertex.has_color(), mesh->GetLitVerts() != nullptr);
    }
    const auto again = QL51::TMeshImpl::Create("models/round", message);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetName(), mesh->GetName());
    EXPECT_EQ(again->GetDrawType(), mesh->GetDrawType());
    EXPECT_EQ(std::vector<uint16_t>(again->GetIndices(), again->GetIndices() + again->GetNumIndices()),
              std::vector<uint16_t>(mesh->GetIndices(), mesh->GetIndices() + mesh->GetNumIndices()));
    // Has to hold before the loop, which reads both arrays by the same index.
    ASSERT_EQ(again->GetNumVerts(), mesh->GetNumVerts());
    for (unsigned i = 0; i < mesh->GetNumVerts(); ++i) {
      if (mesh->GetVerts()) {
        EXPECT_EQ(again->GetVerts()[i].mPos, mesh->GetVerts()[i].mPos);
        EXPECT_EQ(again->GetVerts()[i].mNormal, mesh->GetVerts()[i].mNormal);
      } else {
        EXPECT_EQ(again->GetLitVerts()[i].mPos, mesh->GetLitVerts()[i].mPos);
        EXPECT_EQ(again->GetLitVerts()[i].mColor.value, mesh->GetLitVerts()[i].mColor.value);
        EXPECT_EQ(again->GetLitVerts()[i].mUV.y, mesh->GetLitVerts()[i].mUV.y);
      }
    }
    // Registered under the container's name and its own, nothing between.
    EXPECT_EQ(QL51::TAssetManager::GetInstance()->GetAsset("models/round<" + mesh->GetName() + ">"), again);
    // A second write appends a second copy.
    mesh->CopyToP3dMesh(message);
    // The copy adds to the message without clearing it: a mesh of four vertices leaves eight after
    // two writes. A caller who wants one copy has to start with an empty message.
    EXPECT_EQ(message.vertices_size(), int(2 * mesh->GetNumVerts()));
    EXPECT_EQ(message.indices_size(), int(2 * mesh->GetNumIndices()));
  }
}

TEST(ModelAssetsTest, MeshMessagesTheEngineCannotHoldMakeNoMesh) {
  zvtest::EngineServices services;
  QL51::TAssetManager* manager = QL51::TAssetManager::GetInstance();
  zvtest::DebugCapture capture;
  QlProtoBuf::Mesh message;
  message.set_meshname("odd");
  // An index without any vertices, so the silent refusal is due to the missing vertices and not to
  // an empty message.
  message.add_indices(0);
  // No vertices: nothing, silently.
  EXPECT_FALSE(QL51::TMeshImpl::Create("models/m", message));
  EXPECT_EQ(capture.Text(), "");
  // A vertex type without a layout.
  AddVertex(message, 0, 0, 0);
  message.set_vertextype(QlProtoBuf::VERTEXTYPE_3);
  EXPECT_FALSE(QL51::TMeshImpl::Create("models/m", message));
  EXPECT_EQ(capture.Text(), "TMeshImpl : Attempt to create a mesh with unknown vertex type 3\n");
  // An index naming a vertex the mesh lacks.
  capture.Clear();
  message.set_vertextype(QlProtoBuf::VERTEXTYPE_TVERT);
  // The same message is used on, so its indices are now 0, 0, 1 over a single vertex; the last one
  // is the first that is out of range.
  message.add_indices(0);
  message.add_indices(1);
  EXPECT_FALSE(QL51::TMeshImpl::Create("models/m", message));
  EXPECT_EQ(capture.Text(),
            "ERROR: TMeshImpl : mesh odd refused: its index 1 names a vertex beyond its 1 vertices\n");
  // A refused mesh must not stay behind in the asset manager, where a later lookup by this name
  // would find it.
  EXPECT_FALSE(manager->GetAsset("models/m<odd>"));

  // Made directly, far beyond its array: refused before the normal pass,
  // which would write past it.
  capture.Clear();
  // A constructor cannot return null as Create does, so the refusal shows in the load state of an
  // object that still exists.
  const auto far = PlainMesh({TVec3(), TVec3(0, 1, 0), TVec3(1, 0, 0)}, {0, 1, 1000}, TRenderer::kTriangleList);
  EXPECT_EQ(far->GetLoadState(), TAsset::kFailed);
  EXPECT_FALSE(far->Process());
  // Exactly one report, although Process was called after the construction: it returns the failure
  // without reporting it again.
  EXPECT_EQ(capture.Count("its index 1000 names a vertex beyond its 3 vertices"), 1u);

  // An index above 16 bits keeps its low 16 bits: 70,000 names vertex 4,464.
  QlProtoBuf::Mesh wide;
  wide.set_meshname("wide");
  // 4,465 vertices are the fewest that make index 4,464 valid (70,000 - 65,536 = 4,464). With one
  // fewer the mesh would be refused for its index.
  for (int i = 0; i < 4465; ++i) AddVertex(wide, float(i), 0, 0);
  for (uint32_t index : {70000u, 0u, 1u}) wide.add_indices(index);
  const auto mesh = QL51::TMeshImpl::Create("models/m", wide);
  ASSERT_TRUE(mesh);
  // That the mesh was made at all shows the range check looks at the shortened index, since 70,000
  // itself lies far beyond the vertices.
  EXPECT_EQ(mesh->GetIndices()[0], 4464);
}

}  // namespace
