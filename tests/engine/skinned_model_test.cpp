// Skeletons, skeletal animations, skinned meshes and models without a GL
// context: the arm sample posed by hand, blending and skinning as tables,
// round trips through the messages, and the lying files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "core/model/mesh_impl.h"
#include "core/model/model_impl.h"
#include "core/model/skeletal_animation.h"
#include "core/model/skeleton.h"
#include "core/model/skin_mesh.h"
#include "core/model/skinned_model.h"
#include "model.pb.h"
#include "p3d_sample_bytes.h"
#include "skeletalanimation.pb.h"
#include "skeleton.pb.h"
#include "skin.pb.h"
#include "support/debug_capture.h"
#include "support/math_near.h"
#include "support/memory_files.h"
#include "zv/animation_3d.h"
#include "zv/asset_manager.h"
#include "zv/clock.h"
#include "zv/container_file.h"
#include "zv/effect.h"
#include "zv/link_list.h"

namespace {

using QL51::str;
using QL51::TAnimationChannel;
using QL51::TBone;
using QL51::TMat4;
using QL51::TQuat;
using QL51::TSkeletalAnimation;
using QL51::TSkeleton;
using QL51::TSkinMesh;
using QL51::TSkinnedModel;
using QL51::TVec3;
using zvtest::Near;

const float kHalf = std::sqrt(0.5f);  // sin and cos of 45 degrees

TMat4 Pose(const TQuat& rotation, const TVec3& t) { return TBone::PoseMatrix(rotation, t); }
TMat4 Move(float x, float y, float z) { return Pose(TQuat::IDENTITY, TVec3(x, y, z)); }
// The quaternion of a turn about z; the engine's matrices of it turn a
// column-form point the other way.
TQuat TurnZ(float degrees) {
  const float half = degrees * 3.14159265f / 360;
  return TQuat(0, 0, std::sin(half), std::cos(half));
}

TAnimationChannel Channel(const char* bone, const TQuat& rotation, const TVec3& translation, const TVec3& scale) {
  TAnimationChannel channel(bone);
  channel.mRotations = {rotation};
  channel.mTranslations = {translation};
  channel.mScales = {scale};
  return channel;
}

boost::shared_ptr<QL51::T3dAnimationInstance> Play(const boost::shared_ptr<QL51::TAnimation>& animation,
                                                    float weight = 1, unsigned ms = 0) {
  const boost::shared_ptr<QL51::TClock> clock = QL51::TClock::Create();
  auto instance = boost::make_shared<QL51::T3dAnimationInstance>(animation, clock, weight);
  clock->SetTime(ms);
  return instance;
}

TZvLinkList<boost::shared_ptr<QL51::T3dAnimationInstance>> Instances(
    std::initializer_list<boost::shared_ptr<QL51::T3dAnimationInstance>> instances) {
  TZvLinkList<boost::shared_ptr<QL51::T3dAnimationInstance>> list;
  for (const auto& instance : instances) list.Add(instance);
  return list;
}

// Blends the animations into the skeleton and poses the skin on it, as a
// skinned model's Draw does before it draws.
void PoseOn(TSkeleton& skeleton, TSkinMesh& skin, const TZvList<boost::shared_ptr<QL51::T3dAnimationInstance>>& list) {
  skeleton.SetToAnimatedState(list);
  skeleton.UpdateBoneMatrices();
  skin.Pose(skeleton);
}

class SkinnedModelTest : public ::testing::Test {
 protected:
  // Reads a sample as "models/<name>" through the container reader.
  boost::shared_ptr<QL51::TContainerFile> Load(const std::string& name) {
    files.Add("models/" + name, zvtest::P3dSampleBytes(name));
    const auto container = QL51::TContainerFile::Get(("models/" + name).c_str(), true);
    containers.push_back(container);
    return container;
  }

  struct TArm {
    boost::shared_ptr<TSkinnedModel> model;
    boost::shared_ptr<TSkinMesh> skin;
    boost::shared_ptr<TSkeletalAnimation> bend;
  };
  TArm LoadArm() {
    Load("arm.p3d");
    TArm arm;
    QL51::TAssetManager* manager = QL51::TAssetManager::GetInstance();
    if (auto asset = manager->GetAsset("models/arm<arm>")) arm.model = asset->GetSharedCast<TSkinnedModel>();
    if (auto asset = manager->GetAsset("models/arm<armskin>")) arm.skin = asset->GetSharedCast<TSkinMesh>();
    if (auto asset = manager->GetAsset("models/arm<bend>")) arm.bend = asset->GetSharedCast<TSkeletalAnimation>();
    return arm;
  }

  QL51::TAssetManager assets;
  zvtest::MemoryFiles files;
  std::vector<boost::shared_ptr<QL51::TContainerFile>> containers;
};

TEST_F(SkinnedModelTest, TheArmSampleReadsAsOneSkinnedModel) {
  zvtest::DebugCapture capture;
  const auto container = Load("arm.p3d");
  ASSERT_TRUE(container);
  EXPECT_EQ(container->GetModels().Size(), 1);
  EXPECT_EQ(container->GetAnimations().Size(), 1);
  EXPECT_EQ(container->GetMeshes().Size(), 3);  // hand, ghost, armskin
  const TArm arm = LoadArm();
  ASSERT_TRUE(arm.model && arm.skin && arm.bend);
  EXPECT_EQ(arm.model->GetTypeName(), "TSkinnedModel");
  EXPECT_EQ(arm.skin->GetTypeName(), "TSkinMesh");
  EXPECT_EQ(arm.bend->GetTypeName(), "TSkeletalAnimation");
  EXPECT_TRUE(arm.model->IsKindOf(QL51::TModelImpl::ClassId()) && arm.model->_IsKindOf(QL51::TModel::ClassId()));
  EXPECT_TRUE(arm.skin->_IsKindOf(QL51::TMesh::ClassId()));
  EXPECT_TRUE(arm.bend->_IsKindOf(QL51::T3dAnimation::ClassId()) && arm.bend->IsKindOf(QL51::TAnimation::ClassId()));
  EXPECT_EQ(arm.model->GetLoadState(), QL51::TAsset::kLoaded);
  EXPECT_TRUE(QL51::TAssetManager::GetInstance()->GetAsset("models/arm<armbase>"));
  EXPECT_EQ(container->GetModel("arm"), arm.model);

  const auto& bones = arm.model->GetSkeleton()->GetBones();
  ASSERT_EQ(bones.size(), 2u);
  EXPECT_EQ(bones[0].GetName(), "shoulder");
  EXPECT_EQ(bones[0].GetId(), "bone_0");
  EXPECT_EQ(bones[0].GetParentIndex(), TBone::kNoParent);
  EXPECT_EQ(bones[1].GetParentIndex(), 0u);
  EXPECT_TRUE(Near(bones[1].GetBoneToSkinMatrix(), Move(1, 0, 0)));

  // The entries in order: the skin, the hand hung from the child by its
  // id, and the ghost without effect.
  std::vector<std::string> meshes, boneIds;
  std::vector<bool> effects, flags;
  for (auto it = const_cast<QL51::TModel::TMeshDataList&>(arm.model->GetMeshDataList()).GetIter(); it.HasNext();) {
    const auto& entry = it.GetNext();
    meshes.push_back(entry.mMesh->GetName().get_utf8());
    boneIds.push_back(entry.mBoneNodeId.get_utf8());
    effects.push_back(bool(entry.mEffect));
    flags.push_back(entry.mFlag);
  }
  EXPECT_EQ(meshes, (std::vector<std::string>{"armskin", "hand", "ghost"}));
  EXPECT_EQ(boneIds, (std::vector<std::string>{"", "bone_1", ""}));
  EXPECT_EQ(effects, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(flags, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(arm.model->GetModelingMatrix(), Move(0, 0, 5));
  EXPECT_EQ(arm.model->GetMeshData("hand")->mBoneNodeId, "bone_1");
  EXPECT_EQ(capture.Text(), "");
}

// Four keys over 2 s: key k lies at k / 2 s. The child turns -60 and -120
// degrees at keys 1 and 2 and stretches to 1.4 at key 2; the root rises
// by 0.5 at key 2.
TEST_F(SkinnedModelTest, TheBendSamplesBetweenAndOnItsKeys) {
  const TArm arm = LoadArm();
  ASSERT_TRUE(arm.bend);
  EXPECT_EQ(arm.bend->NumFrames(), 4u);
  EXPECT_EQ(arm.bend->GetFPS(), 2.0f);
  TQuat rotation;
  TVec3 translation, scale;
  // t = 0.75, halfway between keys 1 and 2.
  ASSERT_TRUE(arm.bend->GetBoneAtTime("bone_1", 0.75f, rotation, translation, scale));
  EXPECT_TRUE(Near(rotation, TQuat(0, 0, -kHalf, kHalf)));
  EXPECT_TRUE(Near(translation, TVec3(1, 0, 0)));
  EXPECT_TRUE(Near(scale, TVec3(1.2f, 1, 1)));
  ASSERT_TRUE(arm.bend->GetBoneAtTime("bone_0", 0.75f, rotation, translation, scale));
  EXPECT_TRUE(Near(rotation, TQuat(0, 0, 0, 1)));
  EXPECT_TRUE(Near(translation, TVec3(0, 0.25f, 0)));
  // t = 1.9 gives key 3 unchanged: -45 degrees.
  ASSERT_TRUE(arm.bend->GetBoneAtTime("bone_1", 1.9f, rotation, translation, scale));
  EXPECT_TRUE(Near(rotation, TurnZ(-45), 0));
  EXPECT_EQ(translation, TVec3(1, 0, 0));
  EXPECT_EQ(scale, TVec3(1, 1, 1));

  // Times outside the animation: below 0 and NaN at 0, beyond 2 at 2.
  const struct {
    float time;
    TQuat rotation;
  } held[] = {{-1, TurnZ(0)}, {-1e30f, TurnZ(0)}, {std::numeric_limits<float>::quiet_NaN(), TurnZ(0)},
              {2, TurnZ(-45)}, {7, TurnZ(-45)}, {std::numeric_limits<float>::infinity(), TurnZ(-45)}};
  for (const auto& h : held) {
    SCOPED_TRACE(h.time);
    ASSERT_TRUE(arm.bend->GetBoneAtTime("bone_1", h.time, rotation, translation, scale));
    EXPECT_TRUE(Near(rotation, h.rotation, 0));
  }
  // Channels answer to bone ids, not names; a miss leaves the outputs.
  rotation = TQuat(1, 2, 3, 4);
  EXPECT_FALSE(arm.bend->GetBoneAtTime("elbow", 0.75f, rotation, translation, scale));
  EXPECT_TRUE(Near(rotation, TQuat(1, 2, 3, 4), 0));
}

// The animation plays every channel at the key rate of its first channel
// of more than one key (one-key channels hold): three keys over 2 s are 1.5
// a second, whatever a later channel holds.
TEST_F(SkinnedModelTest, TheKeyRateIsThatOfTheFirstChannelOfSeveralKeys) {
  auto along = [](const char* bone, int keys) {
    TAnimationChannel channel(bone);
    for (int k = 0; k < keys; ++k) {
      channel.mRotations.push_back(TQuat::IDENTITY);
      channel.mTranslations.push_back(TVec3(float(k), 0, 0));
      channel.mScales.push_back(TVec3(1, 1, 1));
    }
    return channel;
  };
  TSkeletalAnimation animation("a", {along("H", 1), along("A", 3), along("B", 5)}, 2.0f);
  EXPECT_EQ(animation.NumFrames(), 3u);
  EXPECT_EQ(animation.GetFPS(), 1.5f);
  // At t = 1, key 1.5 of each channel.
  for (const char* bone : {"A", "B"}) {
    TQuat rotation;
    TVec3 translation, scale;
    ASSERT_TRUE(animation.GetBoneAtTime(bone, 1.0f, rotation, translation, scale));
    EXPECT_EQ(translation, TVec3(1.5f, 0, 0)) << bone;
  }
}

// The arm posed at t = 0.75: the root risen to y = 0.25, the forearm turned
// up through 90 degrees and stretched to 1.2 about the elbow at (1, 0.25);
// the elbow's vertices take half of each. At t = 1.9 the forearm stands at
// 45 degrees and the root is back.
TEST_F(SkinnedModelTest, TheArmIsPosedAsWorkedOutByHand) {
  const TArm arm = LoadArm();
  ASSERT_TRUE(arm.model && arm.skin && arm.bend);
  TSkeleton& skeleton = *arm.model->GetSkeleton();
  const float c = kHalf;
  const struct {
    unsigned ms;
    TVec3 verts[10];
  } poses[] = {
      {0,
       {{0, 0.25f, 0}, {0, -0.25f, 0}, {0.5f, 0.25f, 0}, {0.5f, -0.25f, 0}, {1, 0.25f, 0}, {1, -0.25f, 0},
        {1.5f, 0.25f, 0}, {1.5f, -0.25f, 0}, {2, 0.25f, 0}, {2, -0.25f, 0}}},
      {750,
       {{0, 0.5f, 0}, {0, 0, 0}, {0.5f, 0.5f, 0}, {0.5f, 0, 0}, {0.875f, 0.375f, 0}, {1.125f, 0.125f, 0},
        {0.75f, 0.85f, 0}, {1.25f, 0.85f, 0}, {0.75f, 1.45f, 0}, {1.25f, 1.45f, 0}}},
      {1900,
       {{0, 0.25f, 0}, {0, -0.25f, 0}, {0.5f, 0.25f, 0}, {0.5f, -0.25f, 0},
        {1 - 0.125f * c, 0.125f + 0.125f * c, 0}, {1 + 0.125f * c, -0.125f - 0.125f * c, 0},
        {1 + 0.25f * c, 0.75f * c, 0}, {1 + 0.75f * c, 0.25f * c, 0}, {1 + 0.75f * c, 1.25f * c, 0},
        {1 + 1.25f * c, 0.75f * c, 0}}},
  };
  for (const auto& pose : poses) {
    SCOPED_TRACE(pose.ms);
    PoseOn(skeleton, *arm.skin, Instances({Play(arm.bend, 1, pose.ms)}));
    const QL51::TVert* verts = arm.skin->GetVerts();
    ASSERT_TRUE(verts);
    for (int i = 0; i < 10; ++i) {
      EXPECT_TRUE(Near(verts[i].mPos, pose.verts[i])) << "vertex " << i;
      EXPECT_TRUE(Near(verts[i].mNormal, TVec3(0, 0, -1))) << "vertex " << i;
    }
  }
  // The bones in the last pose, and back to the bind pose without
  // animations.
  const auto& bones = skeleton.GetBones();
  EXPECT_TRUE(bones[1].IsAnimated());
  EXPECT_TRUE(Near(bones[1].GetRotation(), TurnZ(-45)));
  EXPECT_TRUE(Near(bones[1].GetBoneToSkinMatrix(), Pose(TurnZ(-45), TVec3(1, 0, 0))));
  PoseOn(skeleton, *arm.skin, Instances({}));
  EXPECT_FALSE(bones[1].IsAnimated());
  EXPECT_TRUE(Near(arm.skin->GetVerts()[9].mPos, TVec3(2, -0.25f, 0)));
}

// The skeleton "rig": the root R at (0, 1, 0) and its child C one unit
// along x. Every channel has one key, which holds at every time.
TEST_F(SkinnedModelTest, BlendingWeighsTheChannelsThatReachABone) {
  const std::vector<TBone> bones{TBone("r", "R", TBone::kNoParent, Move(0, 1, 0)), TBone("c", "C", 0, Move(1, 0, 0))};
  const TQuat none = TQuat::IDENTITY;
  const TVec3 one(1, 1, 1);
  auto animation = [](std::vector<TAnimationChannel> channels) {
    return boost::make_shared<TSkeletalAnimation>("a", channels, 1.0f);
  };
  const auto a = animation({Channel("R", none, TVec3(2, 0, 0), one), Channel("C", none, TVec3(1, 0, 0), one)});
  const auto b = animation({Channel("R", TurnZ(-90), TVec3(6, 0, 0), TVec3(3, 3, 3))});
  const auto elsewhere = animation({Channel("X", TurnZ(30), TVec3(9, 9, 9), one)});
  const auto doubled = animation({Channel("R", none, TVec3(0, 0, 0), TVec3(2, 2, 2))});
  // 1 x identity + 3 x (0, 0, -k, k), normalised: its matrix carries the
  // root's x axis to (1 - 2z^2, -2zw).
  const float length = std::sqrt(9 * 0.5f + (1 + 3 * kHalf) * (1 + 3 * kHalf));
  const TQuat blended(0, 0, -3 * kHalf / length, (1 + 3 * kHalf) / length);
  const TVec3 blendedX(5 + 2.5f * (1 - 2 * blended.z * blended.z), -2.5f * 2 * blended.z * blended.w, 0);
  using List = std::vector<std::pair<boost::shared_ptr<TSkeletalAnimation>, float>>;
  const struct {
    const char* name;
    List before, animations;
    bool rootAnimated;
    TQuat rootRotation;
    TVec3 rootTranslation, rootScale;
    TVec3 rootX;        // the root's matrix times (1, 0, 0)
    TVec3 childOrigin;  // the child's matrix times (0, 0, 0)
  } cases[] = {
      {"weight 1 gives the sampled pose", {}, {{a, 1}}, true, none, {2, 0, 0}, one, {3, 0, 0}, {3, 0, 0}},
      {"weights 1 and 3 give weighted means", {}, {{a, 1}, {b, 3}}, true, blended, {5, 0, 0}, {2.5f, 2.5f, 2.5f},
       blendedX, blendedX},
      {"an animation without the bone's channel does not dilute it", {}, {{a, 1}, {elsewhere, 5}}, true, none,
       {2, 0, 0}, one, {3, 0, 0}, {3, 0, 0}},
      {"weight 0 is left out", {}, {{a, 1}, {b, 0}}, true, none, {2, 0, 0}, one, {3, 0, 0}, {3, 0, 0}},
      {"+1 and -1 leave the bind pose", {}, {{a, 1}, {a, -1}}, false, {}, {}, {}, {1, 1, 0}, {1, 1, 0}},
      {"a root scaled by 2 scales its child too", {}, {{doubled, 1}}, true, none, {0, 0, 0}, {2, 2, 2}, {2, 0, 0},
       {2, 0, 0}},
      {"a bone no longer animated returns to its bind pose", {{a, 1}}, {{elsewhere, 1}}, false, {}, {}, {}, {1, 1, 0},
       {1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSkeleton skeleton("rig", bones);
    for (const List* list : {&c.before, &c.animations}) {
      TZvLinkList<boost::shared_ptr<QL51::T3dAnimationInstance>> instances;
      for (const auto& played : *list) instances.Add(Play(played.first, played.second));
      skeleton.SetToAnimatedState(instances);
      skeleton.UpdateBoneMatrices();
    }
    const TBone& root = skeleton.GetBones()[0];
    ASSERT_EQ(root.IsAnimated(), c.rootAnimated);
    if (c.rootAnimated) {
      EXPECT_TRUE(Near(root.GetRotation(), c.rootRotation));
      EXPECT_TRUE(Near(root.GetTranslation(), c.rootTranslation));
      EXPECT_TRUE(Near(root.GetScale(), c.rootScale));
    }
    EXPECT_TRUE(Near(root.GetBoneToSkinMatrix() * TVec3(1, 0, 0), c.rootX));
    EXPECT_TRUE(Near(skeleton.GetBones()[1].GetBoneToSkinMatrix() * TVec3(0, 0, 0), c.childOrigin));
  }
}

// One vertex at (1, 2, 3) facing -z, posed on bones whose bind poses are
// given, with the given bone matrices and influences.
TEST_F(SkinnedModelTest, SkinningPlacesEachVertexByItsInfluences) {
  const TVec3 rest(1, 2, 3), facing(0, 0, -1);
  // Bones a and b, both roots, moved by (2, 0, 0) and (0, 2, 0).
  const std::vector<TMat4> moved{Move(2, 0, 0), Move(0, 2, 0)};
  const std::vector<TMat4> identities(2);
  // A turned root and a turned child, and the inverses of their model-space
  // bind poses.
  const TMat4 shoulder = Pose(TurnZ(30), TVec3(0, 1, 0));
  const TMat4 elbow = Pose(TQuat(std::sin(0.4f), 0, 0, std::cos(0.4f)), TVec3(1, 0, 0));
  const std::vector<TMat4> turned{shoulder, elbow};
  const std::vector<TMat4> inverseBinds{shoulder.Inverse(), (shoulder * elbow).Inverse()};
  // Bone a turned a quarter about x and grown twice, b where it was: each
  // influence turns the normal its own way at unit length before the two
  // are weighed, so the shrunken normal of a counts as much as b's.
  const std::vector<TMat4> grownAndStill{TBone::PoseMatrix(TQuat(kHalf, 0, 0, kHalf), TVec3(), TVec3(2, 2, 2)),
                                         TMat4()};
  struct TRecord {
    std::vector<uint16_t> slots;
    std::vector<float> weights;
  };
  const struct {
    const char* name;
    std::vector<TMat4> binds;  // bone b is a's child when `child`
    bool child;
    std::vector<TMat4> boneMatrices;
    std::vector<str> boneNames;
    TRecord record;
    TVec3 position, normal;
    const char* line;
  } cases[] = {
      {"inverse binds on the bind pose give the rest place", turned, true, inverseBinds, {"a", "b"},
       {{0, 1}, {0.5f, 0.5f}}, rest, facing, ""},
      {"two halves on moved bones", moved, false, identities, {"a", "b"}, {{0, 1}, {0.5f, 0.5f}},
       rest + TVec3(1, 1, 0), facing, ""},
      {"the first weight 0 ends the influences", moved, false, identities, {"a", "b"}, {{0, 1, 1}, {0.5f, 0, 0.5f}},
       0.5f * (rest + TVec3(2, 0, 0)), facing, ""},
      {"weights summing to 2 double the place", moved, false, identities, {"a", "b"}, {{0, 1}, {1, 1}},
       2 * rest + TVec3(2, 2, 0), facing, ""},
      {"four influences", moved, false, identities, {"a", "b"}, {{0, 1, 0, 1}, {0.25f, 0.25f, 0.25f, 0.25f}},
       rest + TVec3(1, 1, 0), facing, ""},
      {"normals of unit length weighed", grownAndStill, false, identities, {"a", "b"}, {{0, 1}, {0.5f, 0.5f}},
       TVec3(1.5f, 4, -0.5f), TVec3(0, -kHalf, -kHalf), ""},
      {"a first weight of 0 poses to the origin", moved, false, identities, {"a", "b"}, {{0}, {0}}, TVec3(),
       TVec3(), ""},
      {"a record without influences keeps the rest place", moved, false, identities, {"a", "b"}, {}, rest, facing,
       "Warning: TSkinMesh: skin skin: 1 influences name slots beyond its 2 slots and are left out; 1 vertices keep "
       "their unposed places"},
      {"an influence on a slot beyond the slots is left out", moved, false, identities, {"a", "b"},
       {{0, 7}, {0.5f, 0.5f}}, 0.5f * (rest + TVec3(2, 0, 0)), facing,
       "Warning: TSkinMesh: skin skin: 1 influences name slots beyond its 2 slots and are left out; 0 vertices keep "
       "their unposed places"},
      {"a bone the skeleton lacks follows no bone", moved, false, identities, {"a", "wrist"}, {{1}, {1}}, rest, facing,
       "Warning: TSkeleton: skeleton rig has no bone named wrist"},
      {"a slot without a bone name follows no bone", moved, false, identities, {"a"}, {{1}, {1}}, rest, facing,
       "Warning: TSkinMesh: skin skin: 1 of its 2 bone slots have no bone name and follow no bone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zvtest::DebugCapture capture;
    auto* verts = new QL51::TVert[1];
    verts[0].mPos = rest;
    verts[0].mNormal = facing;
    const auto mesh = boost::make_shared<QL51::TMeshImpl>("base", verts, 1, std::vector<uint16_t>{},
                                                          QL51::TRenderer::kTriangleList);
    TSkinMesh::TVertexSkinInfo record;
    for (size_t k = 0; k < c.record.slots.size(); ++k) {
      record.mBoneSlots[k] = c.record.slots[k];
      record.mWeights[k] = c.record.weights[k];
    }
    TSkinMesh skin("skin", mesh, {record}, c.boneMatrices, c.boneNames);
    TSkeleton skeleton("rig", {TBone("a", "A", TBone::kNoParent, c.binds[0]),
                               TBone("b", "B", c.child ? 0 : TBone::kNoParent, c.binds[1])});
    PoseOn(skeleton, skin, Instances({}));
    EXPECT_TRUE(Near(skin.GetVerts()[0].mPos, c.position, 1e-5f));
    EXPECT_TRUE(Near(skin.GetVerts()[0].mNormal, c.normal, 1e-5f));
    EXPECT_EQ(capture.Text(), *c.line ? std::string(c.line) + "\n" : "");
  }
}

TEST_F(SkinnedModelTest, APosedCopyIsMadeOnceAndKeepsWhatPosingDoesNotMove) {
  // Before any posing the vertices are a copy, not the source's own.
  const TArm arm = LoadArm();
  ASSERT_TRUE(arm.skin);
  QL51::TVert* before = arm.skin->GetVerts();
  ASSERT_TRUE(before);
  EXPECT_NE(before, arm.skin->GetUnskinnedMesh()->GetVerts());
  EXPECT_EQ(before[9].mPos, TVec3(2, -0.25f, 0));
  EXPECT_FALSE(arm.skin->GetLitVerts());
  PoseOn(*arm.model->GetSkeleton(), *arm.skin, Instances({Play(arm.bend, 1, 750)}));
  EXPECT_EQ(arm.skin->GetVerts(), before);
  EXPECT_EQ(arm.skin->GetUnskinnedMesh()->GetVerts()[9].mPos, TVec3(2, -0.25f, 0));

  // Coloured vertices: the places follow the bones, colours and texture
  // coordinates stay.
  auto* lit = new QL51::TLitVert[2];
  lit[0].mPos = TVec3(1, 0, 0);
  lit[0].mColor = QL51::TColor32(10, 20, 30, 40);
  lit[0].mUV = QL51::TVec2(0.25f, 0.75f);
  lit[1] = lit[0];
  const auto mesh =
      boost::make_shared<QL51::TMeshImpl>("litbase", lit, 2, std::vector<uint16_t>{0, 1, 0}, QL51::TRenderer::kTriangleList);
  TSkinMesh::TVertexSkinInfo record;
  record.mBoneSlots[0] = 0;
  TSkinMesh skin("litskin", mesh, {record, record}, {TMat4()}, {"a"});
  TSkeleton skeleton("rig", {TBone("a", "A", TBone::kNoParent, Move(0, 3, 0))});
  EXPECT_FALSE(skin.GetVerts());
  skin.Pose(skeleton);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(skin.GetLitVerts()[i].mPos, TVec3(1, 3, 0));
    EXPECT_EQ(skin.GetLitVerts()[i].mColor.value, lit[0].mColor.value);
    EXPECT_EQ(skin.GetLitVerts()[i].mUV.y, 0.75f);
  }
}

// Bone indices are found by name once per skeleton name; a skeleton of
// that name whose bones lie elsewhere is still posed by the cached indices,
// unless it lacks one of them.
TEST_F(SkinnedModelTest, ASameNamedSkeletonReusesTheCachedBoneIndices) {
  auto* verts = new QL51::TVert[1];
  const auto mesh =
      boost::make_shared<QL51::TMeshImpl>("base", verts, 1, std::vector<uint16_t>{}, QL51::TRenderer::kTriangleList);
  TSkinMesh::TVertexSkinInfo record;
  record.mBoneSlots[0] = 0;
  TSkinMesh skin("skin", mesh, {record}, {TMat4()}, {"b"});
  zvtest::DebugCapture capture;
  skin.Pose(TSkeleton("rig", {TBone("a", "A", TBone::kNoParent, Move(2, 0, 0)),
                              TBone("b", "B", TBone::kNoParent, Move(0, 2, 0))}));
  EXPECT_EQ(skin.GetVerts()[0].mPos, TVec3(0, 2, 0));
  // The same name, bone 1 now "a": the cached index 1 is used.
  skin.Pose(TSkeleton("rig", {TBone("b", "B", TBone::kNoParent, Move(0, 2, 0)),
                              TBone("a", "A", TBone::kNoParent, Move(2, 0, 0))}));
  EXPECT_EQ(skin.GetVerts()[0].mPos, TVec3(2, 0, 0));
  // Another name looks its bones up.
  skin.Pose(TSkeleton("other", {TBone("b", "B", TBone::kNoParent, Move(0, 2, 0)),
                                TBone("a", "A", TBone::kNoParent, Move(2, 0, 0))}));
  EXPECT_EQ(skin.GetVerts()[0].mPos, TVec3(0, 2, 0));
  EXPECT_EQ(capture.Text(), "");
  // The same name with one bone: index 1 is beyond it, so the indices are
  // found again.
  skin.Pose(TSkeleton("rig", {TBone("b", "B", TBone::kNoParent, Move(0, 0, 2))}));
  EXPECT_EQ(skin.GetVerts()[0].mPos, TVec3(0, 0, 2));
  EXPECT_EQ(capture.Text(),
            "Warning: TSkinMesh: skin skin: skeleton rig lacks bones its cached bone indices name; they are looked up "
            "again\n");
}

TEST_F(SkinnedModelTest, SkeletonsSkinsAnimationsAndModelsComeBackFromTheirMessages) {
  const TArm arm = LoadArm();
  ASSERT_TRUE(arm.model && arm.skin && arm.bend);

  // A skeleton with turned binds: names, ids, parents and binds to float
  // precision; parent 0 is left out of the message.
  const TSkeleton skeleton("rig", {TBone("r", "R", TBone::kNoParent, Pose(TurnZ(30), TVec3(0, 1, 2))),
                                   TBone("c", "C", 0, Pose(TQuat(0.6f, 0, 0, 0.8f), TVec3(1, 0, 0))),
                                   TBone("d", "D", 1, Move(0, 0, 3))});
  QlProtoBuf::Skeleton skeletonMessage;
  skeleton.CopyToP3dSkeleton(skeletonMessage);
  EXPECT_EQ(skeletonMessage.bones(0).parentindex(), -1);
  EXPECT_FALSE(skeletonMessage.bones(1).has_parentindex());
  const auto skeletonAgain = TSkeleton::Create("again", skeletonMessage);
  EXPECT_EQ(skeletonAgain->GetName(), "rig");
  ASSERT_EQ(skeletonAgain->GetNumBones(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    const TBone& was = skeleton.GetBones()[i];
    const TBone& is = skeletonAgain->GetBones()[i];
    EXPECT_EQ(is.GetName(), was.GetName());
    EXPECT_EQ(is.GetId(), was.GetId());
    EXPECT_EQ(is.GetParentIndex(), was.GetParentIndex());
    EXPECT_TRUE(Near(is.GetBindMatrix(), was.GetBindMatrix(), 1e-6f)) << i;
    EXPECT_TRUE(Near(is.GetBoneToSkinMatrix(), was.GetBoneToSkinMatrix(), 1e-5f)) << i;
  }

  // The skin: influences up to the first weight 0, bone names, matrices.
  QlProtoBuf::Skin skinMessage;
  arm.skin->CopyToP3dSkin(skinMessage);
  EXPECT_EQ(skinMessage.vertexskindata(0).weights_size(), 1);
  EXPECT_EQ(skinMessage.vertexskindata(4).weights_size(), 4);
  const auto skinAgain = TSkinMesh::Create("again", skinMessage);
  ASSERT_TRUE(skinAgain);
  ASSERT_EQ(skinAgain->GetSkinInfo().size(), 10u);
  for (size_t v = 0; v < 10; ++v) {
    for (int k = 0; k < TSkinMesh::kMaxInfluences; ++k) {
      EXPECT_EQ(skinAgain->GetSkinInfo()[v].mBoneSlots[k], arm.skin->GetSkinInfo()[v].mBoneSlots[k]) << v;
      EXPECT_EQ(skinAgain->GetSkinInfo()[v].mWeights[k], arm.skin->GetSkinInfo()[v].mWeights[k]) << v;
    }
  }
  EXPECT_EQ(skinAgain->GetBoneNames(), arm.skin->GetBoneNames());
  ASSERT_EQ(skinAgain->GetSkinMatrices().size(), 2u);
  EXPECT_EQ(skinAgain->GetSkinMatrices()[1].mBoneMatrix, Move(-1, 0, 0));
  EXPECT_EQ(skinAgain->GetUnskinnedMesh()->GetName(), "armbase");
  EXPECT_EQ(skinAgain->GetNumVerts(), 10u);
  EXPECT_EQ(skinAgain->GetNumIndices(), 24u);
  EXPECT_EQ(QL51::TAssetManager::GetInstance()->GetAsset("again<armskin>"), skinAgain);

  // The animation: every key and the duration.
  QlProtoBuf::SkeletalAnimation animationMessage;
  arm.bend->CopyToP3dAnimation(animationMessage);
  const auto bendAgain = TSkeletalAnimation::Create("again", animationMessage);
  EXPECT_EQ(bendAgain->GetName(), "bend");
  EXPECT_EQ(bendAgain->GetDuration(), 2.0f);
  ASSERT_EQ(bendAgain->GetChannels().size(), 2u);
  for (size_t c = 0; c < 2; ++c) {
    const TAnimationChannel& was = arm.bend->GetChannels()[c];
    const TAnimationChannel& is = bendAgain->GetChannels()[c];
    EXPECT_EQ(is.mBoneName, was.mBoneName);
    ASSERT_EQ(is.mRotations.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_TRUE(Near(is.mRotations[k], was.mRotations[k], 0));
      EXPECT_EQ(is.mTranslations[k], was.mTranslations[k]);
      EXPECT_EQ(is.mScales[k], was.mScales[k]);
    }
  }

  // The model, read again in the arm's container, whose meshes it finds:
  // the skeleton at its bind pose, the entries with their bone ids and
  // effects, the modelling matrix.
  PoseOn(*arm.model->GetSkeleton(), *arm.skin, Instances({Play(arm.bend, 1, 750)}));
  QlProtoBuf::Model modelMessage;
  arm.model->CopyToP3dModel(modelMessage);
  modelMessage.set_modelname("arm2");
  const auto modelAgain = TSkinnedModel::Create("models/arm", modelMessage);
  ASSERT_TRUE(modelAgain);
  const auto skinned = modelAgain->GetSharedCast<TSkinnedModel>();
  ASSERT_TRUE(skinned);
  EXPECT_EQ(QL51::TAssetManager::GetInstance()->GetAsset("models/arm<arm2>"), modelAgain);
  ASSERT_EQ(skinned->GetSkeleton()->GetNumBones(), 2u);
  EXPECT_FALSE(skinned->GetSkeleton()->GetBones()[1].IsAnimated());
  EXPECT_EQ(skinned->GetSkeleton()->GetBones()[1].GetId(), "bone_1");
  EXPECT_EQ(skinned->GetSkeleton()->GetBones()[1].GetBoneToSkinMatrix(), Move(1, 0, 0));
  EXPECT_EQ(skinned->GetModelingMatrix(), Move(0, 0, 5));
  auto was = const_cast<QL51::TModel::TMeshDataList&>(arm.model->GetMeshDataList()).GetIter();
  auto is = const_cast<QL51::TModel::TMeshDataList&>(skinned->GetMeshDataList()).GetIter();
  while (was.HasNext() && is.HasNext()) {
    const auto& a = was.GetNext();
    const auto& b = is.GetNext();
    EXPECT_EQ(b.mMesh, a.mMesh);
    EXPECT_EQ(b.mBoneNodeId, a.mBoneNodeId);
    EXPECT_EQ(b.mFlag, a.mFlag);
    ASSERT_EQ(bool(b.mEffect), bool(a.mEffect));
    if (a.mEffect) {
      EXPECT_EQ(b.mEffect->GetTypeName(), a.mEffect->GetTypeName());
      QlProtoBuf::Effect first, second;
      a.mEffect->CopyToP3dEffect(first);
      b.mEffect->CopyToP3dEffect(second);
      EXPECT_EQ(second.SerializeAsString(), first.SerializeAsString());
    }
  }
  EXPECT_FALSE(was.HasNext() || is.HasNext());
}

// A model message without a skeleton makes a rigid model: loaded, registered,
// its entries in message order without the missing mesh.
TEST_F(SkinnedModelTest, AModelWithoutSkeletonIsARigidModel) {
  LoadArm();
  QlProtoBuf::Model message;
  message.set_modelname("props");
  message.add_meshdata()->set_meshname("hand");
  message.add_meshdata()->set_meshname("nothing");
  message.add_meshdata()->set_meshname("ghost");
  message.mutable_meshdata(2)->set_meshflag(true);
  message.add_meshdata()->set_meshname("hand");
  zvtest::DebugCapture capture;
  for (auto create : {&TSkinnedModel::Create, &QL51::TModelImpl::Create}) {
    const boost::shared_ptr<QL51::TModel> model = create("models/arm", message);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetTypeName(), "TModelImpl");
    EXPECT_EQ(model->GetLoadState(), QL51::TAsset::kLoaded);
    EXPECT_EQ(QL51::TAssetManager::GetInstance()->GetAsset("models/arm<props>"), model);
    EXPECT_EQ(model->GetMeshDataList().Size(), 3);
    // The first of two entries of one mesh; none for a mesh not there.
    EXPECT_EQ(model->GetMeshData("hand"), &const_cast<QL51::TModel::TMeshDataList&>(model->GetMeshDataList()).GetIter().Peek());
    EXPECT_FALSE(model->GetMeshData("hand")->mFlag);
    EXPECT_TRUE(model->GetMeshData("ghost")->mFlag);
    EXPECT_FALSE(model->GetMeshData("nothing"));
    // No modelling matrix reads as zeros; bones are the identity.
    EXPECT_EQ(model->GetModelingMatrix(), TMat4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(model->GetBoneMatrix("bone_1", Instances({})), TMat4());
  }
  // With a skeleton and without the matrix: zeros too.
  message.mutable_skeleton()->set_skeletonname("none");
  const auto skinned = TSkinnedModel::Create("models/arm", message);
  EXPECT_EQ(skinned->GetTypeName(), "TSkinnedModel");
  EXPECT_EQ(skinned->GetModelingMatrix(), TMat4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(capture.Text(), "");
  // A rigid model made directly is not loaded: its first use fails it.
  const auto direct = boost::make_shared<QL51::TModelImpl>("direct", TZvLinkList<QL51::TModel::TModelMeshData>(), TMat4());
  direct->GetModelingMatrix();
  EXPECT_EQ(direct->GetLoadState(), QL51::TAsset::kFailed);
}

// Samples every animation of a container at times in and out of range and
// poses every skinned model's skins on each of them, as drawing would.
void PoseEverything(QL51::TContainerFile& container) {
  TZvLinkList<boost::shared_ptr<QL51::T3dAnimationInstance>> all;
  for (auto it = container.GetAnimations().GetIter(); it.HasNext();) {
    const auto animation = QL51::TAnimation::GetCast<QL51::T3dAnimation>(it.GetNext());
    if (!animation) continue;
    TQuat rotation;
    TVec3 translation, scale;
    for (float time : {-1.0f, 0.0f, 0.3f, 0.75f, 1.9f, 5.0f, std::numeric_limits<float>::quiet_NaN()}) {
      animation->GetBoneAtTime("bone_0", time, rotation, translation, scale);
      animation->GetBoneAtTime("bone_1", time, rotation, translation, scale);
    }
    all.Add(Play(animation, 1, 750));
  }
  for (auto it = container.GetModels().GetIter(); it.HasNext();) {
    const auto model = it.GetNext()->GetSharedCast<TSkinnedModel>();
    if (!model || !model->GetSkeleton()) continue;
    for (auto entries = const_cast<QL51::TModel::TMeshDataList&>(model->GetMeshDataList()).GetIter(); entries.HasNext();) {
      const auto skin = entries.GetNext().mMesh->GetSharedCast<TSkinMesh>();
      if (skin) PoseOn(*model->GetSkeleton(), *skin, all);
    }
  }
}

TEST_F(SkinnedModelTest, LyingFilesAreMendedOrRefusedWithALine) {
  const struct {
    const char* file;
    std::vector<std::string> lines;
    int meshes;  // in the container: hand, ghost and the skin when made
  } cases[] = {
      {"lie_parent_after.p3d",
       {"Warning: TSkeleton: skeleton armature: bone shoulder names the parent 1, which is not an earlier bone; it is "
        "made a root"},
       3},
      {"lie_parent_beyond.p3d",
       {"Warning: TSkeleton: skeleton armature: bone elbow names the parent 7, which is not an earlier bone; it is "
        "made a root"},
       3},
      {"lie_parent_self.p3d",
       {"Warning: TSkeleton: skeleton armature: bone elbow names the parent 1, which is not an earlier bone; it is "
        "made a root"},
       3},
      {"lie_unknown_bone.p3d", {"Warning: TSkeleton: skeleton armature has no bone named wrist"}, 3},
      {"lie_channel_without_keys.p3d",
       {"Warning: TSkeletalAnimation: animation bend: the channel of bone bone_1 has no complete key and is left out"},
       3},
      {"lie_short_translations.p3d",
       {"Warning: TSkeletalAnimation: animation bend: the channel of bone bone_1 has 4 rotation keys but 3 "
        "translation and 2 scale keys; it keeps 2"},
       3},
      {"lie_zero_duration.p3d",
       {"Warning: TSkeletalAnimation: animation bend has 4 keys over a duration of 0 seconds; it holds its first keys"},
       3},
      {"lie_negative_duration.p3d",
       {"Warning: TSkeletalAnimation: animation bend has 4 keys over a duration of -2 seconds; it holds its first "
        "keys"},
       3},
      {"lie_nan_duration.p3d",
       {"Warning: TSkeletalAnimation: animation bend has 4 keys over a duration of nan seconds; it holds its first "
        "keys"},
       3},
      {"lie_five_influences.p3d",
       {"Warning: TSkinMesh: skin armskin: 1 vertex records have more than four influences; the first four are kept"},
       3},
      {"lie_fewer_weights.p3d",
       {"Warning: TSkinMesh: skin armskin: 1 vertex records have fewer weights than bone indices; only the pairs are "
        "read"},
       3},
      {"lie_slot_beyond.p3d",
       {"Warning: TSkinMesh: skin armskin: 1 influences name slots beyond its 2 slots and are left out; 0 vertices "
        "keep their unposed places"},
       3},
      {"lie_record_without_influences.p3d",
       {"Warning: TSkinMesh: skin armskin: 1 influences name slots beyond its 2 slots and are left out; 1 vertices "
        "keep their unposed places"},
       3},
      {"lie_fewer_records.p3d",
       {"Warning: TSkinMesh: skin armskin has 9 skin records for its 10 vertices; the others keep their unposed "
        "places"},
       3},
      {"lie_fewer_bone_names.p3d",
       {"Warning: TSkinMesh: skin armskin: 1 of its 2 bone slots have no bone name and follow no bone"}, 3},
      {"lie_refused_unskinned_mesh.p3d",
       {"TMeshImpl : Attempt to create a mesh with unknown vertex type 3",
        "ERROR: TSkinMesh: skin armskin refused: its unskinned mesh armbase was not made"},
       2},
      {"lie_same_named_skeleton.p3d",
       {"Warning: TSkinMesh: skin armskin: skeleton armature lacks bones its cached bone indices name; they are "
        "looked up again",
        "Warning: TSkeleton: skeleton armature has no bone named elbow"},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    zvtest::DebugCapture capture;
    const auto container = Load(c.file);
    ASSERT_TRUE(container);
    EXPECT_EQ(container->GetLoadState(), QL51::TAsset::kLoaded);
    EXPECT_EQ(container->GetMeshes().Size(), c.meshes);
    PoseEverything(*container);
    EXPECT_EQ(capture.Lines(), c.lines);
    // What was made still poses and samples without a further line.
    capture.Clear();
    PoseEverything(*container);
    EXPECT_EQ(capture.Text(), "");
  }
}

}  // namespace
