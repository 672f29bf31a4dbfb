// CPU skinning of one frame: TSkinMesh::Pose of a 10,000-vertex plain mesh
// with four influences per vertex on a 32-bone skeleton in an animated pose
// (the slot matrices recomputed, every position and normal blended),
// against a plain loop over the same arrays doing the same blend from the
// same slot matrices. The loop's result is checked equal to the engine's.
// Prints the ratio of the two.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include <boost/make_shared.hpp>

#include "bench_support.h"
#include "core/model/mesh_impl.h"
#include "core/model/skeletal_animation.h"
#include "core/model/skeleton.h"
#include "core/model/skin_mesh.h"
#include "zv/animation_3d.h"
#include "zv/clock.h"
#include "zv/link_list.h"

namespace {

using QL51::TMat4;
using QL51::TQuat;
using QL51::TVec3;

const int kBones = 32;
const int kVertices = 10000;

TQuat Turn(float x, float y, float z, float angle) {
  const float s = std::sin(angle / 2), length = std::sqrt(x * x + y * y + z * z);
  return TQuat(x / length * s, y / length * s, z / length * s, std::cos(angle / 2));
}

// A tree of 32 bones (bone i hangs from bone (i - 1) / 2), turned and moved
// at rest, a grid of vertices each on four of them, and one animation that
// turns every bone: the skeleton is posed on it once, before measuring.
struct Scene {
  Scene() {
    std::vector<QL51::TBone> bones;
    std::vector<TMat4> modelSpace;
    std::vector<QL51::TAnimationChannel> channels;
    for (int i = 0; i < kBones; ++i) {
      const uint32_t parent = i == 0 ? QL51::TBone::kNoParent : uint32_t((i - 1) / 2);
      const TMat4 bind = QL51::TBone::PoseMatrix(Turn(1, float(i % 3), 0.5f, 0.1f * float(i)), TVec3(0.5f, 0.25f * float(i % 4), 0));
      const std::string name = "b" + std::to_string(i);
      bones.emplace_back(name.c_str(), name.c_str(), parent, bind);
      modelSpace.push_back(i == 0 ? bind : modelSpace[parent] * bind);
      QL51::TAnimationChannel channel(name.c_str());
      channel.mRotations = {Turn(0.3f, 1, float(i % 5), 0.2f + 0.05f * float(i))};
      channel.mTranslations = {TVec3(0.5f, 0.2f, 0.1f * float(i % 3))};
      channel.mScales = {TVec3(1, 1.1f, 1)};
      channels.push_back(channel);
    }
    skeleton = boost::make_shared<QL51::TSkeleton>("rig", bones);

    auto* verts = new QL51::TVert[kVertices];
    std::vector<QL51::TSkinMesh::TVertexSkinInfo> influences(kVertices);
    for (int v = 0; v < kVertices; ++v) {
      verts[v].mPos = TVec3(float(v % 100) * 0.05f, float(v / 100) * 0.05f, 0.1f * float(v % 7));
      verts[v].mNormal = TVec3(float(v % 3) - 1, 1, 0.5f).Normalize();
      const float weights[4] = {0.4f, 0.3f, 0.2f, 0.1f};
      for (int k = 0; k < 4; ++k) {
        influences[v].mBoneSlots[k] = uint16_t((v + 7 * k) % kBones);
        influences[v].mWeights[k] = weights[k];
      }
    }
    std::vector<uint16_t> indices;
    for (uint16_t i = 0; i + 2 < 3000; i += 3) indices.insert(indices.end(), {i, uint16_t(i + 1), uint16_t(i + 2)});
    const auto unskinned = boost::make_shared<QL51::TMeshImpl>("base", verts, kVertices, indices,
                                                               QL51::TRenderer::kTriangleList);
    std::vector<TMat4> boneMatrices;
    std::vector<QL51::str> boneNames;
    for (int i = 0; i < kBones; ++i) {
      boneMatrices.push_back(modelSpace[i].Inverse());
      boneNames.emplace_back(("b" + std::to_string(i)).c_str());
    }
    skin = boost::make_shared<QL51::TSkinMesh>("skin", unskinned, influences, boneMatrices, boneNames);

    const auto animation = boost::make_shared<QL51::TSkeletalAnimation>("turn", channels, 1.0f);
    TZvLinkList<boost::shared_ptr<QL51::T3dAnimationInstance>> playing;
    playing.Add(boost::make_shared<QL51::T3dAnimationInstance>(animation, QL51::TClock::Create()));
    skeleton->SetToAnimatedState(playing);
    skeleton->UpdateBoneMatrices();
    skin->Pose(*skeleton);
    posed.resize(kVertices);
  }

  boost::shared_ptr<QL51::TSkeleton> skeleton;
  boost::shared_ptr<QL51::TSkinMesh> skin;
  std::vector<QL51::TVert> posed;
};

Scene* gScene = nullptr;

void BM_SkinMeshPose(benchmark::State& state) {
  for (auto _ : state) {
    gScene->skin->Pose(*gScene->skeleton);
    benchmark::DoNotOptimize(gScene->skin->GetVerts());
  }
}
BENCHMARK(BM_SkinMeshPose)->Unit(benchmark::kMicrosecond);

// The blend written out: for each vertex, each influence up to the first
// weight 0 adds its weighted skinning-matrix product of the position and
// its weighted unit normal-matrix product of the normal.
void PlainPose(const QL51::TVert* source, const std::vector<QL51::TSkinMesh::TVertexSkinInfo>& influences,
               const std::vector<QL51::TSkinMesh::TSkinMatrices>& slots, QL51::TVert* out) {
  for (int v = 0; v < kVertices; ++v) {
    const TVec3 p = source[v].mPos, n = source[v].mNormal;
    float px = 0, py = 0, pz = 0, nx = 0, ny = 0, nz = 0;
    for (int k = 0; k < 4 && influences[v].mWeights[k] != 0; ++k) {
      const float w = influences[v].mWeights[k];
      const float(*s)[4] = slots[influences[v].mBoneSlots[k]].mSkinningMatrix.m;
      const float(*e)[4] = slots[influences[v].mBoneSlots[k]].mNormalMatrix.m;
      px += w * (s[0][0] * p.x + s[0][1] * p.y + s[0][2] * p.z + s[0][3]);
      py += w * (s[1][0] * p.x + s[1][1] * p.y + s[1][2] * p.z + s[1][3]);
      pz += w * (s[2][0] * p.x + s[2][1] * p.y + s[2][2] * p.z + s[2][3]);
      float tx = e[0][0] * n.x + e[0][1] * n.y + e[0][2] * n.z + e[0][3];
      float ty = e[1][0] * n.x + e[1][1] * n.y + e[1][2] * n.z + e[1][3];
      float tz = e[2][0] * n.x + e[2][1] * n.y + e[2][2] * n.z + e[2][3];
      const float length = std::sqrt(tx * tx + ty * ty + tz * tz);
      if (length != 0) tx /= length, ty /= length, tz /= length;
      nx += w * tx;
      ny += w * ty;
      nz += w * tz;
    }
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length != 0) nx /= length, ny /= length, nz /= length;
    out[v].mPos = TVec3(px, py, pz);
    out[v].mNormal = TVec3(nx, ny, nz);
  }
}

void BM_PlainLoop(benchmark::State& state) {
  const QL51::TVert* source = gScene->skin->GetUnskinnedMesh()->GetVerts();
  const auto& influences = gScene->skin->GetSkinInfo();
  const auto& slots = gScene->skin->GetSkinMatrices();
  for (auto _ : state) {
    PlainPose(source, influences, slots, gScene->posed.data());
    benchmark::DoNotOptimize(gScene->posed.data());
  }
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

// The two results agree, and the pose moved the vertices.
bool SameResult(Scene& scene) {
  PlainPose(scene.skin->GetUnskinnedMesh()->GetVerts(), scene.skin->GetSkinInfo(), scene.skin->GetSkinMatrices(),
            scene.posed.data());
  const QL51::TVert* engine = scene.skin->GetVerts();
  const QL51::TVert* rest = scene.skin->GetUnskinnedMesh()->GetVerts();
  float moved = 0;
  for (int v = 0; v < kVertices; ++v) {
    const TVec3 dp = engine[v].mPos - scene.posed[v].mPos, dn = engine[v].mNormal - scene.posed[v].mNormal;
    if (dp.Length() > 1e-5f || dn.Length() > 1e-5f) {
      std::fprintf(stderr, "vertex %d differs from the plain loop's\n", v);
      return false;
    }
    moved += (engine[v].mPos - rest[v].mPos).Length();
  }
  if (!(moved > 0)) std::fprintf(stderr, "the pose moved nothing\n");
  return moved > 0;
}

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(argc, argv, gScene, SameResult, "the two poses differ",
                       {zvbench::GoalRatio("TSkinMesh::Pose / plain loop", "BM_SkinMeshPose", "BM_PlainLoop", 1.2)});
}
