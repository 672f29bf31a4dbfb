// Skins, skeletons, scenes and animations of scene-interchange documents:
// influences as the skinned mesh gets them, the bones of a scene, the
// model's entries, and matrix channels decomposed and played at the
// document's own key times.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "core/model/skeletal_animation.h"
#include "core/model/skeleton.h"
#include "core/model/skin_mesh.h"
#include "core/model/skinned_model.h"
#include "dae_fixture.h"

namespace {

using QL51::TMat4;
using QL51::TQuat;
using QL51::TSkinMesh;
using QL51::TSkinnedModel;
using QL51::TVec3;
using zvtest::FloatSource;

const std::string kIdentityMatrix = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text + " ";
  return all;
}

// Six positions; the first is a corner of three triangles of different
// normals, so that it makes three engine vertices, the second of two.
std::string SkinnedGeometry() {
  return "<library_geometries><geometry id=\"g\"><mesh>" +
         FloatSource("p", "0 0 0 1 0 0 0 1 0 -1 0 0 0 -1 0 1 1 0", 6) + FloatSource("n", "0 0 1 0 1 0 1 0 0", 3) +
         "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices><triangles count=\"3\" "
         "material=\"m\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><input semantic=\"NORMAL\" "
         "source=\"#n\" offset=\"1\"/><p>0 0 1 0 2 0  0 1 3 1 4 1  0 2 5 2 1 2</p></triangles></mesh></geometry>"
         "</library_geometries>";
}

// The scene's node "root" with the bones under it, and the node "place"
// instancing the controller on hipA and on hipB and the geometry.
const std::string kHipsScene =
    "<node id=\"root\" sid=\"r\"><node id=\"hipA\" sid=\"a\"><matrix>1 0 0 2 0 1 0 0 0 0 1 0 0 0 0 1</matrix>"
    "<node sid=\"lost\"><node id=\"under-lost\"/></node></node><node id=\"hipB\"/></node>"
    "<node id=\"place\"><instance_controller url=\"#c\"><skeleton>#hipA</skeleton></instance_controller>"
    "<instance_controller url=\"#c\"><skeleton>#hipB</skeleton></instance_controller>"
    "<instance_geometry url=\"#g\"/></node>";

// A controller "c" over the geometry with six joints j0 .. j5, given
// weights, vcount and v (WEIGHT at offset 0, JOINT at offset 1), and a
// scene of the given nodes placing it.
std::string SkinnedDocument(const std::string& weights, int weightCount, const std::string& vcount,
                            const std::string& v, const std::string& head = std::string(),
                            const std::string& binds = Repeat(kIdentityMatrix, 6),
                            const std::string& scene = kHipsScene) {
  const int bindCount = int(std::count(binds.begin(), binds.end(), ' ')) / 16;
  return "<COLLADA>" + head + SkinnedGeometry() +
         "<library_controllers><controller id=\"c\"><skin source=\"#g\">"
         "<source id=\"j\"><Name_array id=\"j-a\" count=\"6\">j0 j1 j2 j3 j4 j5</Name_array><technique_common>"
         "<accessor source=\"#j-a\" count=\"6\"><param name=\"JOINT\" type=\"name\"/></accessor></technique_common>"
         "</source>" +
         FloatSource("ib", binds, bindCount, "<param name=\"T\" type=\"float4x4\"/>", 16) +
         FloatSource("w", weights, weightCount, "<param name=\"W\" type=\"float\"/>", 1) +
         "<joints><input semantic=\"JOINT\" source=\"#j\"/><input semantic=\"INV_BIND_MATRIX\" source=\"#ib\"/>"
         "</joints><vertex_weights count=\"6\"><input semantic=\"WEIGHT\" source=\"#w\" offset=\"0\"/>"
         "<input semantic=\"JOINT\" source=\"#j\" offset=\"1\"/><vcount>" +
         vcount + "</vcount><v>" + v +
         "</v></vertex_weights></skin></controller></library_controllers>"
         "<library_visual_scenes><visual_scene id=\"S\">" +
         scene + "</visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#S\"/></scene></COLLADA>";
}

class DaeSkeletonTest : public zvtest::DaeFixture {
 protected:
  boost::shared_ptr<TSkinMesh> Skin(QL51::TContainerFile& container) {
    for (const auto& mesh : Members<QL51::TMesh>(container.GetMeshes())) {
      if (auto skin = boost::dynamic_pointer_cast<TSkinMesh>(mesh)) return skin;
    }
    return boost::shared_ptr<TSkinMesh>();
  }

  static void ExpectInfluences(const TSkinMesh::TVertexSkinInfo& info, std::vector<int> slots,
                               std::vector<float> weights, const char* what) {
    slots.resize(4, 0xFFFF);
    weights.resize(4, 0.0f);
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(info.mBoneSlots[s], slots[s]) << what << " slot " << s;
      EXPECT_NEAR(info.mWeights[s], weights[s], 1e-6) << what << " weight " << s;
    }
  }
};

TEST_F(DaeSkeletonTest, InfluencesAreSortedCutToFourAndSharedByEveryVertexOfAPosition) {
  const auto container = LoadText(
      "skin.dae", SkinnedDocument("0.75 0.25 0.3 0.25 0.2 0.1 0.1 0.05 0.5 1", 10, "2 6 2 0 1 1",
                                  "0 0 1 1  2 0 3 1 4 2 5 3 6 4 7 5  8 2 8 5  9 1  9 3"));
  ASSERT_TRUE(container);
  EXPECT_EQ(lines.find("Collada"), std::string::npos) << lines;
  const auto skin = Skin(*container);
  ASSERT_TRUE(skin);
  const std::vector<TSkinMesh::TVertexSkinInfo>& info = skin->GetSkinInfo();
  ASSERT_EQ(info.size(), 9u);
  // Position 0 made engine vertices 0, 3 and 6; position 1 made 1 and 8.
  for (int e : {0, 3, 6}) ExpectInfluences(info[e], {0, 1}, {0.75f, 0.25f}, "three vertices of one position");
  // Of six the four heaviest, the larger joint first between the two 0.1s.
  for (int e : {1, 8}) {
    ExpectInfluences(info[e], {0, 1, 2, 4}, {0.3f / 0.85f, 0.25f / 0.85f, 0.2f / 0.85f, 0.1f / 0.85f}, "six");
  }
  ExpectInfluences(info[2], {5, 2}, {0.5f, 0.5f}, "equal weights: the larger joint first");
  ExpectInfluences(info[4], {}, {1.0f}, "no influences");
  ExpectInfluences(info[5], {1}, {1.0f}, "one");
  ExpectInfluences(info[7], {3}, {1.0f}, "one");
  EXPECT_EQ(skin->GetBoneNames(), (std::vector<QL51::str>{"j0", "j1", "j2", "j3", "j4", "j5"}));
  EXPECT_EQ(Manager()->GetAsset("c"), skin);
}

TEST_F(DaeSkeletonTest, TheSceneMakesOneModelOnTheCommonAncestorOfItsSkeletonReferences) {
  const auto container = LoadText("scene.dae", SkinnedDocument("1", 1, "1 1 1 1 1 1", Repeat("0 0", 6)));
  ASSERT_TRUE(container);
  const auto model = boost::dynamic_pointer_cast<TSkinnedModel>(container->GetModel("S"));
  ASSERT_TRUE(model);
  EXPECT_EQ(Manager()->GetAsset("models/scene<S>"), model);
  // hipA and hipB meet at root; the node without an id is left out with
  // its subtree, the joint without a sid is NOT_A_BONE.
  ASSERT_TRUE(model->GetSkeleton());
  const std::vector<QL51::TBone>& bones = model->GetSkeleton()->GetBones();
  ASSERT_EQ(bones.size(), 3u);
  EXPECT_EQ(model->GetSkeleton()->GetName(), "r");
  EXPECT_EQ(bones[1].GetId(), "hipA");
  EXPECT_EQ(bones[1].GetParentIndex(), 0u);
  EXPECT_EQ(bones[1].GetBindMatrix()(0, 3), 2.0f);
  EXPECT_EQ(bones[2].GetName(), "NOT_A_BONE");
  EXPECT_EQ(bones[2].GetParentIndex(), 0u);
  // Two controller instances give the same skinned mesh twice, before the
  // static mesh of the same node; all placed by that node.
  std::vector<boost::shared_ptr<QL51::TMesh>> meshes;
  for (const QL51::TModel::TModelMeshData& entry : Entries(*model)) {
    meshes.push_back(entry.mMesh);
    EXPECT_EQ(entry.mBoneNodeId, "place");
  }
  ASSERT_EQ(meshes.size(), 3u);
  EXPECT_TRUE(boost::dynamic_pointer_cast<TSkinMesh>(meshes[0]));
  EXPECT_EQ(meshes[0], meshes[1]);
  EXPECT_FALSE(boost::dynamic_pointer_cast<TSkinMesh>(meshes[2]));
}

// The skeleton's root is the lowest node whose subtree holds every
// reference; a reference under another top-level node, or to no node,
// leaves the root as it was.
TEST_F(DaeSkeletonTest, TheSkeletonRootIsTheLowestCommonAncestorOfTheReferences) {
  const std::string bones =
      "<node id=\"top\"><node id=\"hip\"><node id=\"legA\"><node id=\"footA\"/></node><node id=\"legB\"/>"
      "</node></node><node id=\"top2\"><node id=\"arm\"/></node>";
  const struct {
    std::vector<std::string> references;
    const char* root;
    size_t bones;
  } cases[] = {
      {{"footA", "legB"}, "hip", 4},  {{"legA", "footA"}, "legA", 2},   {{"footA"}, "footA", 1},
      {{"footA", "arm"}, "footA", 1}, {{"footA", "nowhere"}, "footA", 1}, {{"legB", "legB"}, "legB", 1},
      {{"footA", "legB", "top"}, "top", 5},
  };
  int number = 0;
  for (const auto& c : cases) {
    std::string place = "<node id=\"place\">";
    for (const std::string& reference : c.references) {
      place += "<instance_controller url=\"#c\"><skeleton>#" + reference + "</skeleton></instance_controller>";
    }
    const std::string name = "root" + std::to_string(number++) + ".dae";
    const auto container = LoadText(name, SkinnedDocument("1", 1, "1 1 1 1 1 1", Repeat("0 0", 6), std::string(),
                                                          Repeat(kIdentityMatrix, 6), bones + place + "</node>"));
    ASSERT_TRUE(container) << name;
    const auto model = boost::dynamic_pointer_cast<TSkinnedModel>(container->GetModel("S"));
    ASSERT_TRUE(model && model->GetSkeleton()) << name;
    EXPECT_EQ(std::string(model->GetSkeleton()->GetBones()[0].GetId().get_utf8()), c.root) << name;
    EXPECT_EQ(model->GetSkeleton()->GetBones().size(), c.bones) << name;
  }
}

// A scene of 6,000 bones under one node, each placing the controller on
// itself: every reference meets the first at that node. The search goes
// up from each reference, not over the scene once per reference.
TEST_F(DaeSkeletonTest, TheSkeletonRootOfManyReferencesIsFoundWithoutWalkingTheSceneForEach) {
  const int count = 6000;
  std::string nodes = "<node id=\"top\" sid=\"t\">";
  for (int n = 0; n < count; ++n) {
    const std::string id = "n" + std::to_string(n);
    nodes += "<node id=\"" + id + "\"><instance_controller url=\"#c\"><skeleton>#" + id +
             "</skeleton></instance_controller></node>";
  }
  nodes += "</node>";
  const std::string text =
      SkinnedDocument("1", 1, "1 1 1 1 1 1", Repeat("0 0", 6), std::string(), Repeat(kIdentityMatrix, 6), nodes);
  double quickest = 1e9;
  for (int attempt = 0; attempt < 3 && quickest > 5.0; ++attempt) {
    const auto start = std::chrono::steady_clock::now();
    const auto container = LoadText("many" + std::to_string(attempt) + ".dae", text);
    quickest = std::min(quickest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ASSERT_TRUE(container);
    const auto model = boost::dynamic_pointer_cast<TSkinnedModel>(container->GetModel("S"));
    ASSERT_TRUE(model && model->GetSkeleton());
    EXPECT_EQ(model->GetSkeleton()->GetName(), "t");
    EXPECT_EQ(model->GetSkeleton()->GetBones().size(), size_t(count + 1));
  }
  // Searching the scene for each reference takes tens of seconds here.
  EXPECT_LT(quickest, 5.0);
}

TEST_F(DaeSkeletonTest, SceneNodesShareMeshesAndBindTheirMaterials) {
  const std::string geometry =
      "<library_geometries><geometry id=\"g\"><mesh>" + FloatSource("p", "0 0 0 1 0 0 0 1 0", 3) +
      "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>"
      "<triangles count=\"1\" material=\"mat0\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 2</p>"
      "</triangles><lines count=\"1\" material=\"mat1\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>"
      "<p>0 1</p></lines></mesh></geometry></library_geometries>"
      "<library_materials><material id=\"Red\"><instance_effect url=\"#red\"/></material></library_materials>"
      "<library_effects><effect id=\"red\"><profile_COMMON><technique><lambert/></technique></profile_COMMON></effect>"
      "</library_effects><library_visual_scenes><visual_scene id=\"S\"><node id=\"first\"><instance_geometry "
      "url=\"#g\"><bind_material><technique_common><instance_material symbol=\"mat0\" target=\"#Red\"/>"
      "</technique_common></bind_material></instance_geometry></node><node id=\"second\"><instance_geometry "
      "url=\"#g\"/><instance_geometry url=\"#nothing\"/></node></visual_scene></library_visual_scenes>";
  const auto placed = LoadText("placed.dae", "<COLLADA>" + geometry + "<scene><instance_visual_scene url=\"#S\"/>"
                                                                      "</scene></COLLADA>");
  ASSERT_TRUE(placed);
  const auto model = placed->GetModel("S");
  ASSERT_TRUE(model);
  const auto entries = Entries(*model);
  ASSERT_EQ(entries.size(), 4u);
  const auto meshes = Members<QL51::TMesh>(placed->GetMeshes());
  ASSERT_EQ(meshes.size(), 2u);
  const struct {
    size_t mesh;
    const char* node;
    bool effect;  // only the bound mat0 resolves to the effect of Red
  } expected[] = {{0, "first", true}, {1, "first", false}, {0, "second", false}, {1, "second", false}};
  for (size_t e = 0; e < entries.size(); ++e) {
    EXPECT_EQ(entries[e].mMesh, meshes[expected[e].mesh]) << e;
    EXPECT_EQ(entries[e].mBoneNodeId, expected[e].node) << e;
    EXPECT_EQ(bool(entries[e].mEffect), expected[e].effect) << e;
  }
  EXPECT_FALSE(boost::dynamic_pointer_cast<TSkinnedModel>(model)->GetSkeleton());
  // Without a "scene" element the meshes are made, the model is not.
  const auto unplaced = LoadText("unplaced.dae", "<COLLADA>" + geometry + "</COLLADA>");
  ASSERT_TRUE(unplaced);
  EXPECT_EQ(unplaced->GetMeshes().Size(), 2);
  EXPECT_EQ(unplaced->GetModels().Size(), 0);
}

TEST_F(DaeSkeletonTest, AUnitOfACentimetreScalesLengthsAndNothingElse) {
  const auto metres = Load("skinned.dae");
  const auto centimetres = Load("units.dae");
  ASSERT_TRUE(metres && centimetres);
  EXPECT_EQ(lines, "");
  const auto a = Skin(*metres);
  const auto b = Skin(*centimetres);
  ASSERT_TRUE(a && b);
  // Positions, bind poses and bone matrices come out as in metres.
  const auto* pa = a->GetUnskinnedMesh()->GetVerts();
  const auto* pb = b->GetUnskinnedMesh()->GetVerts();
  for (unsigned i = 0; i < a->GetNumVerts(); ++i) {
    EXPECT_NEAR(pa[i].mPos.x, pb[i].mPos.x, 1e-6) << i;
    EXPECT_NEAR(pa[i].mPos.y, pb[i].mPos.y, 1e-6) << i;
    EXPECT_EQ(pa[i].mNormal, pb[i].mNormal) << i;
  }
  for (size_t s = 0; s < a->GetSkinMatrices().size(); ++s) {
    for (int e = 0; e < 16; ++e) {
      EXPECT_NEAR(a->GetSkinMatrices()[s].mBoneMatrix.Data()[e], b->GetSkinMatrices()[s].mBoneMatrix.Data()[e], 1e-6);
    }
  }
  const auto ma = boost::dynamic_pointer_cast<TSkinnedModel>(metres->GetModel("Scene"));
  const auto mb = boost::dynamic_pointer_cast<TSkinnedModel>(centimetres->GetModel("Scene"));
  ASSERT_TRUE(ma && mb && ma->GetSkeleton() && mb->GetSkeleton());
  EXPECT_EQ(mb->GetSkeleton()->GetBones()[1].GetBindMatrix()(0, 3), 1.0f);
  // The animation's translations scale; its rotations and scales do not.
  const auto anim = boost::dynamic_pointer_cast<QL51::TSkeletalAnimation>(centimetres->GetAnimation("animation"));
  ASSERT_TRUE(anim);
  TQuat rotation;
  TVec3 translation, scale;
  ASSERT_TRUE(anim->GetBoneAtTime("Arm", 1.0f, rotation, translation, scale));
  EXPECT_NEAR(translation.x, 1.0f, 1e-6);
  EXPECT_NEAR(scale.x, 1.0f, 1e-6);
  EXPECT_NEAR(std::fabs(rotation.z), std::sqrt(0.5f), 1e-5);
}

TEST_F(DaeSkeletonTest, MatrixChannelsPlayTheirKeysAtTheDocumentsTimes) {
  const auto container = Load("animation.dae");
  ASSERT_TRUE(container);
  EXPECT_EQ(lines, "");
  const auto animations = Members<QL51::TSkeletalAnimation>(container->GetAnimations());
  ASSERT_EQ(animations.size(), 2u);
  EXPECT_EQ(animations[0]->GetName(), "animation");
  EXPECT_EQ(animations[1]->GetName(), "animation");
  // Hip's last key is at 2, Knee's at 1.5: the duration is 2.
  QL51::TSkeletalAnimation& first = *animations[0];
  EXPECT_EQ(first.GetDuration(), 2.0f);
  const struct {
    const char* bone;
    float time;
    TVec3 translation;
  } samples[] = {
      {"Hip", 0.0f, TVec3(0, 0, 0)},   {"Hip", 0.5f, TVec3(1, 0, 0)},  {"Hip", 1.25f, TVec3(2.5f, 0, 0)},
      {"Hip", 2.0f, TVec3(4, 0, 0)},   {"Hip", 0.25f, TVec3(0.5f, 0, 0)}, {"Knee", 0.75f, TVec3(0, 1.5f, 0)},
      {"Knee", 1.5f, TVec3(0, 2, 0)},  {"Knee", 2.0f, TVec3(0, 2, 0)},
  };
  for (const auto& s : samples) {
    TQuat rotation;
    TVec3 translation, scale;
    ASSERT_TRUE(first.GetBoneAtTime(s.bone, s.time, rotation, translation, scale)) << s.bone;
    EXPECT_NEAR(translation.x, s.translation.x, 1e-4) << s.bone << " at " << s.time;
    EXPECT_NEAR(translation.y, s.translation.y, 1e-4) << s.bone << " at " << s.time;
    EXPECT_NEAR(scale.y, 1.0f, 1e-6) << s.bone << " at " << s.time;
  }
  // The element-wise and translation channels of Hip are not read.
  TQuat rotation;
  TVec3 translation, scale;
  EXPECT_FALSE(animations[1]->GetBoneAtTime("Hip", 0, rotation, translation, scale));
  ASSERT_TRUE(animations[1]->GetBoneAtTime("Tail", 3, rotation, translation, scale));
  EXPECT_NEAR(translation.z, 3.0f, 1e-5);
}

TEST_F(DaeSkeletonTest, AKeyMatrixSplitsIntoRotationTranslationAndScale) {
  // Columns of lengths 2, 3 and 4 about a quarter turn about z, at (5, 6, 7).
  const std::string keys = "0 -3 0 5  2 0 0 6  0 0 4 7  0 0 0 1 " + kIdentityMatrix;
  const auto container = LoadText(
      "scaled.dae",
      "<COLLADA><library_animations><animation>" + FloatSource("t", "0 1", 2, "<param name=\"T\"/>", 1) +
          FloatSource("k", keys, 2, "<param name=\"M\" type=\"float4x4\"/>", 16) +
          "<sampler id=\"s\"><input semantic=\"INPUT\" source=\"#t\"/><input semantic=\"OUTPUT\" source=\"#k\"/>"
          "</sampler><channel source=\"#s\" target=\"Bone/matrix\"/></animation></library_animations></COLLADA>");
  ASSERT_TRUE(container);
  const auto anim = Members<QL51::TSkeletalAnimation>(container->GetAnimations());
  ASSERT_EQ(anim.size(), 1u);
  TQuat rotation;
  TVec3 translation, scale;
  ASSERT_TRUE(anim[0]->GetBoneAtTime("Bone", 0, rotation, translation, scale));
  EXPECT_EQ(translation, TVec3(5, 6, 7));
  EXPECT_NEAR(scale.x, 2, 1e-6);
  EXPECT_NEAR(scale.y, 3, 1e-6);
  EXPECT_NEAR(scale.z, 4, 1e-6);
  TMat4 turned;
  rotation.ToMatrix(turned);
  EXPECT_NEAR(turned(0, 1), -1, 1e-5);
  EXPECT_NEAR(turned(1, 0), 1, 1e-5);
  ASSERT_TRUE(anim[0]->GetBoneAtTime("Bone", 1, rotation, translation, scale));
  EXPECT_EQ(scale, TVec3(1, 1, 1));
}

}  // namespace
