/*
 * Builds model container files in memory as protobuf messages and serialises them to byte strings.
 * Small helpers append vertices, indices, bones, keys and skin records to a message they are
 * handed. Scene builders such as Chair and Arm combine these and return a whole file by value.
 * P3dSamples turns the scenes into named samples and adds broken variants; LyingArms derives its
 * variants from a fresh Arm and reaches into it by position, so the order in which Arm and
 * AddArmSkin add things matters there. LargeP3dFile is separate and makes a file of a requested
 * size.
 */
#include "p3d_samples.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

#include "p3dfile.pb.h"

namespace zvtools {

namespace {

// Calling a setter marks the field as present even when the value is 0, so all three coordinates
// reach the wire. The sample without a z has to clear it afterwards.
void SetVec3(QlProtoBuf::Vec3* out, float x, float y, float z) {
  out->set_x(x);
  out->set_y(y);
  out->set_z(z);
}

// A vertex with a position and texture coordinates; the layout decides the
// rest.
QlProtoBuf::Vertex* AddVertex(QlProtoBuf::Mesh* mesh, float x, float y, float z, float u = 0, float v = 0) {
  QlProtoBuf::Vertex* vertex = mesh->add_vertices();
  SetVec3(vertex->mutable_position(), x, y, z);
  // Touching the sub-message creates it, so a vertex made here carries texture coordinates even
  // when the caller leaves u and v at 0. Grid adds its vertices directly and so has none.
  vertex->mutable_uvcoords()->set_x(u);
  vertex->mutable_uvcoords()->set_y(v);
  return vertex;
}

// The colour is packed with alpha in the top byte, then red, green and blue: 0xFFFFFF00 is opaque
// yellow.
void AddColoredVertex(QlProtoBuf::Mesh* mesh, float x, float y, float z, uint32_t argb) {
  AddVertex(mesh, x, y, z)->mutable_color()->set_argb(argb);
}

// Indices are appended as given and count from the mesh's first vertex. A second shape in the same
// mesh must offset its own, as the cyan triangle in Room does with 3, 4, 5.
void AddIndices(QlProtoBuf::Mesh* mesh, std::initializer_list<uint32_t> indices) {
  for (uint32_t index : indices) mesh->add_indices(index);
}

// The returned mesh belongs to `file` and must not be used once that message is gone. A skin's
// base mesh does not come through here, since it lives inside the skin and not in the file's mesh
// list.
QlProtoBuf::Mesh* AddMesh(QlProtoBuf::P3dFile& file, const char* name, QlProtoBuf::VertexType type) {
  QlProtoBuf::Mesh* mesh = file.add_meshes();
  mesh->set_meshname(name);
  mesh->set_vertextype(type);
  mesh->set_meshtype(QlProtoBuf::Mesh_MeshType_MESHTYPE_TRIANGLES);
  return mesh;
}

// A small coloured triangle, for files whose meshes only need to exist.
QlProtoBuf::Mesh* AddTriangle(QlProtoBuf::P3dFile& file, const char* name) {
  QlProtoBuf::Mesh* mesh = AddMesh(file, name, QlProtoBuf::VERTEXTYPE_TLITVERT);
  AddColoredVertex(mesh, 0, 0, 1, 0xFFFFFFFFu);
  AddColoredVertex(mesh, 0, 1, 1, 0xFFFFFFFFu);
  AddColoredVertex(mesh, 1, 0, 1, 0xFFFFFFFFu);
  AddIndices(mesh, {0, 1, 2});
  return mesh;
}

QlProtoBuf::P3dFile Chair() {
  QlProtoBuf::P3dFile file;
  QlProtoBuf::Camera* camera = file.add_cameras();
  camera->set_cameraname("main");
  // A rotation about x with cosine 0.8 and sine 0.6 (0.64 + 0.36 = 1, so the rows keep unit
  // length). The translation (0, -1, 3) is in the last row here, while SetTranslationMatrix puts
  // it in the fourth column.
  const float view[4][4] = {{1, 0, 0, 0}, {0, 0.8f, -0.6f, 0}, {0, 0.6f, 0.8f, 0}, {0, -1, 3, 1}};
  QlProtoBuf::Mat4* matrix = camera->mutable_viewmatrix();
  QlProtoBuf::Vec4* rows[4] = {matrix->mutable_row0(), matrix->mutable_row1(), matrix->mutable_row2(),
                               matrix->mutable_row3()};
  for (int k = 0; k < 4; ++k) {
    rows[k]->set_x(view[k][0]);
    rows[k]->set_y(view[k][1]);
    rows[k]->set_z(view[k][2]);
    rows[k]->set_w(view[k][3]);
  }
  QlProtoBuf::Mesh* seat = AddMesh(file, "seat", QlProtoBuf::VERTEXTYPE_TVERT);
  // v is 1 along the bottom edge and 0 along the top, so the texture's v runs down while y runs
  // up.
  AddVertex(seat, -1, -1, 5, 0, 1);
  AddVertex(seat, -1, 1, 5, 0, 0);
  AddVertex(seat, 1, 1, 5, 1, 0);
  AddVertex(seat, 1, -1, 5, 1, 1);
  AddIndices(seat, {0, 1, 2, 0, 2, 3});
  return file;
}

QlProtoBuf::P3dFile Room() {
  QlProtoBuf::P3dFile file;
  QlProtoBuf::Mesh* near = AddMesh(file, "near", QlProtoBuf::VERTEXTYPE_TVERT);
  AddVertex(near, -2, -2, 4);
  AddVertex(near, -2, 2, 4);
  AddVertex(near, 0, 0, 4);
  AddIndices(near, {0, 1, 2});

  QlProtoBuf::Mesh* painted = AddMesh(file, "painted", QlProtoBuf::VERTEXTYPE_TLITVERT);
  const uint32_t yellow = 0xFFFFFF00u, cyan = 0xFF00FFFFu;
  AddColoredVertex(painted, -1.5f, -1, 5, yellow);
  AddColoredVertex(painted, -1.5f, 1, 5, yellow);
  AddColoredVertex(painted, -0.5f, 0, 5, yellow);
  // This triangle mirrors the yellow one, so it starts at its inner tip and takes the upper corner
  // before the lower to stay clockwise.
  AddColoredVertex(painted, 0.5f, 0, 5, cyan);
  AddColoredVertex(painted, 1.5f, 1, 5, cyan);
  AddColoredVertex(painted, 1.5f, -1, 5, cyan);
  AddIndices(painted, {0, 1, 2, 3, 4, 5});

  return file;
}

QlProtoBuf::P3dFile Grid() {
  QlProtoBuf::P3dFile file;
  QlProtoBuf::Mesh* grid = AddMesh(file, "grid", QlProtoBuf::VERTEXTYPE_TLITVERT);
  // This gives 2000 vertices and 39 x 49 cells of two triangles, 11466 indices in all.
  const int columns = 40, rows = 50;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      QlProtoBuf::Vertex* vertex = grid->add_vertices();
      // Dividing by one less than the count puts the last column and row exactly on the edge: c =
      // 39 gives -1 + 78 / 39 = 1. The float factor comes first, which keeps the division from
      // being an integer one.
      SetVec3(vertex->mutable_position(), -1 + 2.0f * c / (columns - 1), -1 + 2.0f * r / (rows - 1), 5);
      vertex->mutable_color()->set_argb(0xFF0000FFu);
    }
  }
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < columns; ++c) {
      // a is the cell's lower left corner, b the one above it, d the one to the right and e the
      // opposite corner. The first cell has a = 0, b = 40, d = 1, e = 41 and yields the clockwise
      // triangles 0, 40, 41 and 0, 41, 1.
      const uint32_t a = uint32_t(r * columns + c), b = a + columns, d = a + 1, e = b + 1;
      AddIndices(grid, {a, b, e, a, e, d});
    }
  }
  return file;
}

// w is the scalar part, so (0, 0, 0, 1) is no rotation.
void SetQuat(QlProtoBuf::Quat* out, float x, float y, float z, float w) {
  QlProtoBuf::Vec4* rot = out->mutable_rot();
  rot->set_x(x);
  rot->set_y(y);
  rot->set_z(z);
  rot->set_w(w);
}

// The rotation about z by `degrees`, as the quaternion (0, 0, sin, cos) of
// half the angle.
void SetZRotation(QlProtoBuf::Quat* out, float degrees) {
  // Dividing by 360 instead of 180 halves the angle while converting to radians: -60 degrees
  // becomes about -0.524, which gives z = -0.5 and w = 0.866.
  const float half = degrees * 3.14159265f / 360;
  SetQuat(out, 0, 0, std::sin(half), std::cos(half));
}

// A column-vector matrix: the translation in the fourth column.
void SetTranslationMatrix(QlProtoBuf::Mat4* out, float x, float y, float z) {
  const float rows[4][4] = {{1, 0, 0, x}, {0, 1, 0, y}, {0, 0, 1, z}, {0, 0, 0, 1}};
  QlProtoBuf::Vec4* row[4] = {out->mutable_row0(), out->mutable_row1(), out->mutable_row2(), out->mutable_row3()};
  for (int k = 0; k < 4; ++k) {
    row[k]->set_x(rows[k][0]);
    row[k]->set_y(rows[k][1]);
    row[k]->set_z(rows[k][2]);
    row[k]->set_w(rows[k][3]);
  }
}

// A bone with an identity bind rotation; parent 0 is left out, as the
// format writes it.
void AddBone(QlProtoBuf::Skeleton* skeleton, const char* name, const char* id, int parent, float x, float y,
             float z) {
  QlProtoBuf::Skeleton_Bone* bone = skeleton->add_bones();
  bone->set_bonename(name);
  bone->set_boneid(id);
  // A root passes -1, which is written out; a child of bone 0 ends up with no parent field at all.
  if (parent != 0) bone->set_parentindex(parent);
  SetVec3(bone->mutable_bindtranslation(), x, y, z);
  SetQuat(bone->mutable_bindrotation(), 0, 0, 0, 1);
}

// One key of every list: rotation about z, translation and scale along x.
void AddKey(QlProtoBuf::SkeletalAnimation_AnimationChannel* channel, float degrees, float tx, float ty, float sx) {
  // Each call lengthens all three lists by one, which keeps them equally long: the n-th call for a
  // channel is its n-th key.
  SetZRotation(channel->add_rotations(), degrees);
  SetVec3(channel->add_translations(), tx, ty, 0);
  SetVec3(channel->add_scales(), sx, 1, 1);
}

// Adds one record, which belongs to the next vertex of the base mesh, so calls must follow the
// vertex order. The first number of a pair is a slot in the skin's own bone list. Neither the
// count nor the sum of the weights is checked here.
void AddInfluences(QlProtoBuf::Skin* skin, const std::vector<std::pair<uint32_t, float>>& influences) {
  QlProtoBuf::Skin_VertexSkinData* data = skin->add_vertexskindata();
  for (const auto& influence : influences) {
    data->add_boneindices(influence.first);
    data->add_weights(influence.second);
  }
}

// A plain square facing the origin, with its normals.
void AddSquare(QlProtoBuf::Mesh* mesh, float left, float bottom, float right, float top) {
  const float corners[4][2] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
  for (const auto& corner : corners) SetVec3(AddVertex(mesh, corner[0], corner[1], 0)->mutable_normal(), 0, 0, -1);
  // The indices are fixed at 0 to 3, so the square must be the first thing put into its mesh.
  AddIndices(mesh, {0, 1, 2, 0, 2, 3});
}

// An effect that shows one opaque colour whatever the light: emissive,
// with an opaque black diffuse for the alpha, depth-tested, without
// blending or culling.
void SetFlatEffect(QlProtoBuf::Effect* effect, uint32_t argb) {
  QlProtoBuf::AbstractEffect* state = effect->mutable_abstracteffect();
  state->set_colorwrite(true);
  state->set_zbuffertest(true);
  state->set_zbufferwrite(true);
  state->set_blendmode(QlProtoBuf::AbstractEffect_BlendMode_BLEND_OFF);
  state->set_cullmode(QlProtoBuf::AbstractEffect_CullMode_CULL_NONE);
  QlProtoBuf::Material* material = effect->mutable_effect3d()->mutable_material();
  material->mutable_emittance()->set_argb(argb);
  material->mutable_diffuse()->set_argb(0xFF000000u);
}

// The arm's skeleton: the root "shoulder" at the origin and its child
// "elbow" one unit along x; their ids differ from their names.
void SetArmSkeleton(QlProtoBuf::Skeleton* skeleton) {
  skeleton->set_skeletonname("armature");
  // The order of these calls sets the bone indices: the shoulder is 0, which the elbow names as
  // its parent. LyingArms also relies on it.
  AddBone(skeleton, "shoulder", "bone_0", -1, 0, 0, 0);
  AddBone(skeleton, "elbow", "bone_1", 0, 1, 0, 0);
}

// The skin "armskin" over "armbase": a strip from x = 0 to 2, y from -0.25
// to 0.25, columns every 0.5, top vertex before bottom in each column.
QlProtoBuf::Skin* AddArmSkin(QlProtoBuf::P3dFile& file) {
  QlProtoBuf::Skin* skin = file.add_skins();
  skin->set_skinname("armskin");
  // The base mesh is part of the skin message, so its name and types are set by hand instead of
  // through AddMesh.
  QlProtoBuf::Mesh* base = skin->mutable_unskinnedmesh();
  base->set_meshname("armbase");
  base->set_vertextype(QlProtoBuf::VERTEXTYPE_TVERT);
  base->set_meshtype(QlProtoBuf::Mesh_MeshType_MESHTYPE_TRIANGLES);
  for (int column = 0; column < 5; ++column) {
    for (float y : {0.25f, -0.25f}) SetVec3(AddVertex(base, 0.5f * column, y, 0)->mutable_normal(), 0, 0, -1);
  }
  for (uint32_t column = 0; column < 4; ++column) {
    // Each column holds two vertices, so column 0 has top 0 and bottom 1, and its cell becomes 1,
    // 0, 2 and 1, 2, 3, both clockwise.
    const uint32_t top = 2 * column, bottom = top + 1;
    AddIndices(base, {bottom, top, top + 2, bottom, top + 2, bottom + 2});
  }
  // One to four influences, on the root at the shoulder, shared at the
  // elbow, on the child beyond it.
  const std::vector<std::pair<uint32_t, float>> columns[5] = {
      {{0, 1}},
      {{0, 1}},
      {{0, 0.25f}, {1, 0.25f}, {0, 0.25f}, {1, 0.25f}},
      {{1, 0.5f}, {1, 0.25f}, {1, 0.25f}},
      {{1, 0.5f}, {1, 0.5f}},
  };
  // Two equal records per column, one for the top vertex and one for the bottom, in the order the
  // vertices were added. Records 4 and 5 are thus the elbow at x = 1, where each bone appears
  // twice with 0.25 and so gets half. Record 9 is the last vertex.
  for (const auto& column : columns) {
    AddInfluences(skin, column);
    AddInfluences(skin, column);
  }
  // The names and the matrices below are parallel lists: slot 0 is the shoulder and slot 1 the
  // elbow, the numbers the influences use. The skin refers to bones by name, not by id.
  skin->add_bones("shoulder");
  skin->add_bones("elbow");
  SetTranslationMatrix(skin->add_bonematrices(), 0, 0, 0);
  // The inverse of the elbow's bind position: a vertex at x = 1 moves to the bone's own origin.
  SetTranslationMatrix(skin->add_bonematrices(), -1, 0, 0);
  return skin;
}

QlProtoBuf::P3dFile Arm() {
  QlProtoBuf::P3dFile file;
  QlProtoBuf::SkeletalAnimation* bend = file.add_animations();
  bend->set_animname("bend");
  bend->set_duration(2);
  QlProtoBuf::SkeletalAnimation_AnimationChannel* root = bend->add_channels();
  // Channels refer to bones by id, unlike the skin, which uses their names.
  root->set_bonename("bone_0");
  AddKey(root, 0, 0, 0, 1);
  AddKey(root, 0, 0, 0, 1);
  AddKey(root, 0, 0, 0.5f, 1);
  AddKey(root, 0, 0, 0, 1);
  QlProtoBuf::SkeletalAnimation_AnimationChannel* elbow = bend->add_channels();
  elbow->set_bonename("bone_1");
  // The elbow's keys repeat its bind offset of one unit along x, so it stays at the end of the
  // upper arm while it turns.
  AddKey(elbow, 0, 1, 0, 1);
  AddKey(elbow, -60, 1, 0, 1);
  AddKey(elbow, -120, 1, 0, 1.4f);
  AddKey(elbow, -45, 1, 0, 1);

  QlProtoBuf::Mesh* hand = AddMesh(file, "hand", QlProtoBuf::VERTEXTYPE_TVERT);
  // In the elbow's space. With the elbow at x = 1 in the bind pose, the hand covers x = 2.1 to
  // 2.4, just past the end of the strip.
  AddSquare(hand, 1.1f, -0.15f, 1.4f, 0.15f);
  QlProtoBuf::Mesh* ghost = AddMesh(file, "ghost", QlProtoBuf::VERTEXTYPE_TVERT);
  AddSquare(ghost, -2, -1, -1, 0);
  AddArmSkin(file);

  QlProtoBuf::Model* arm = file.add_models();
  arm->set_modelname("arm");
  SetArmSkeleton(arm->mutable_skeleton());
  QlProtoBuf::Model_MeshData* skin = arm->add_meshdata();
  // A model's mesh entry can name a skin as well as a plain mesh; this is the one entry in the arm
  // that does, and the one with the flag set.
  skin->set_meshname("armskin");
  skin->set_meshflag(true);
  SetFlatEffect(skin->mutable_effect(), 0xFFFF0000u);
  QlProtoBuf::Model_MeshData* held = arm->add_meshdata();
  held->set_meshname("hand");
  // Hangs the mesh from a bone, again by id.
  held->set_bonenodeid("bone_1");
  SetFlatEffect(held->mutable_effect(), 0xFF00FF00u);
  arm->add_meshdata()->set_meshname("ghost");
  SetTranslationMatrix(arm->mutable_modelingmatrix(), 0, 0, 5);
  return file;
}

// The lying files: each breaks one rule of the format that the reader
// cannot check by parsing, on top of the arm.
std::vector<TP3dSample> LyingArms() {
  std::vector<TP3dSample> samples;
  auto add = [&](const char* name, const std::function<void(QlProtoBuf::P3dFile&)>& lie) {
    // Every lie starts from a newly built arm, so no sample inherits the change made for another.
    QlProtoBuf::P3dFile file = Arm();
    lie(file);
    samples.push_back({name, file.SerializeAsString()});
  };
  QlProtoBuf::Skeleton* (*skeleton)(QlProtoBuf::P3dFile&) = [](QlProtoBuf::P3dFile& f) {
    return f.mutable_models(0)->mutable_skeleton();
  };
  QlProtoBuf::SkeletalAnimation_AnimationChannel* (*elbow)(QlProtoBuf::P3dFile&) = [](QlProtoBuf::P3dFile& f) {
    // Channel 1 is the elbow because Arm adds the root's channel first.
    return f.mutable_animations(0)->mutable_channels(1);
  };
  add("lie_parent_after.p3d", [&](QlProtoBuf::P3dFile& f) { skeleton(f)->mutable_bones(0)->set_parentindex(1); });
  add("lie_parent_beyond.p3d", [&](QlProtoBuf::P3dFile& f) { skeleton(f)->mutable_bones(1)->set_parentindex(7); });
  add("lie_parent_self.p3d", [&](QlProtoBuf::P3dFile& f) { skeleton(f)->mutable_bones(1)->set_parentindex(1); });
  // Replaces "elbow" in slot 1, so the count of names still matches the count of matrices.
  add("lie_unknown_bone.p3d", [](QlProtoBuf::P3dFile& f) { f.mutable_skins(0)->set_bones(1, "wrist"); });
  add("lie_channel_without_keys.p3d", [&](QlProtoBuf::P3dFile& f) {
    elbow(f)->clear_rotations();
    elbow(f)->clear_translations();
    elbow(f)->clear_scales();
  });
  add("lie_short_translations.p3d", [&](QlProtoBuf::P3dFile& f) {
    // Leaves four rotations, three translations and two scales, so each list has a different
    // length.
    elbow(f)->mutable_translations()->RemoveLast();
    elbow(f)->mutable_scales()->RemoveLast();
    elbow(f)->mutable_scales()->RemoveLast();
  });
  add("lie_zero_duration.p3d", [](QlProtoBuf::P3dFile& f) { f.mutable_animations(0)->set_duration(0); });
  add("lie_negative_duration.p3d", [](QlProtoBuf::P3dFile& f) { f.mutable_animations(0)->set_duration(-2); });
  // NaN compares false with every number, so a test such as `duration <= 0` does not catch it;
  // this differs from the zero and negative cases.
  add("lie_nan_duration.p3d",
      [](QlProtoBuf::P3dFile& f) { f.mutable_animations(0)->set_duration(std::numeric_limits<float>::quiet_NaN()); });
  add("lie_five_influences.p3d", [](QlProtoBuf::P3dFile& f) {
    // Record 4 is the top vertex at the elbow, which already has the four influences of the
    // fullest record; this makes a fifth.
    QlProtoBuf::Skin_VertexSkinData* data = f.mutable_skins(0)->mutable_vertexskindata(4);
    data->add_boneindices(1);
    data->add_weights(0.25f);
  });
  add("lie_fewer_weights.p3d",
      [](QlProtoBuf::P3dFile& f) { f.mutable_skins(0)->mutable_vertexskindata(4)->mutable_weights()->RemoveLast(); });
  // The skin has two slots, 0 and 1, and the last vertex now asks for slot 5.
  add("lie_slot_beyond.p3d",
      [](QlProtoBuf::P3dFile& f) { f.mutable_skins(0)->mutable_vertexskindata(9)->set_boneindices(0, 5); });
  add("lie_record_without_influences.p3d", [](QlProtoBuf::P3dFile& f) {
    f.mutable_skins(0)->mutable_vertexskindata(9)->clear_boneindices();
    f.mutable_skins(0)->mutable_vertexskindata(9)->clear_weights();
  });
  // Nine records remain for the strip's ten vertices.
  add("lie_fewer_records.p3d",
      [](QlProtoBuf::P3dFile& f) { f.mutable_skins(0)->mutable_vertexskindata()->RemoveLast(); });
  // One name remains for two matrices, while the vertices from the elbow on still use slot 1.
  add("lie_fewer_bone_names.p3d", [](QlProtoBuf::P3dFile& f) { f.mutable_skins(0)->mutable_bones()->RemoveLast(); });
  add("lie_refused_unskinned_mesh.p3d", [](QlProtoBuf::P3dFile& f) {
    f.mutable_skins(0)->mutable_unskinnedmesh()->set_vertextype(QlProtoBuf::VERTEXTYPE_3);
  });
  // A second model whose skeleton bears the first one's name but only its
  // root: the skin's bone indices, cached by that name, name a bone it
  // lacks.
  add("lie_same_named_skeleton.p3d", [](QlProtoBuf::P3dFile& f) {
    // The new model is added before the first is read for the copy, so the reference to the first
    // is taken from the list as it then stands.
    QlProtoBuf::Model* stump = f.add_models();
    *stump = f.models(0);
    stump->set_modelname("stump");
    // Drops the elbow, the last bone added, and leaves the skeleton's name "armature" as copied.
    stump->mutable_skeleton()->mutable_bones()->RemoveLast();
  });
  return samples;
}

QlProtoBuf::P3dFile Everything() {
  QlProtoBuf::P3dFile file;
  file.add_animations()->set_animname("walk");
  file.add_cameras()->set_cameraname("eye");
  // The name "box" is used on purpose by a camera and by two meshes of different vertex types, so
  // a lookup has to tell kinds and duplicates apart.
  file.add_cameras()->set_cameraname("box");
  AddTriangle(file, "box");
  QlProtoBuf::Mesh* plain = AddMesh(file, "box", QlProtoBuf::VERTEXTYPE_TVERT);
  AddVertex(plain, 0, 0, 1);
  AddVertex(plain, 0, 1, 1);
  AddVertex(plain, 1, 0, 1);
  AddIndices(plain, {0, 1, 2});
  QlProtoBuf::Skin* skin = file.add_skins();
  skin->set_skinname("skin");
  QlProtoBuf::Mesh* base = skin->mutable_unskinnedmesh();
  base->set_meshname("skinbase");
  AddColoredVertex(base, 0, 0, 1, 0xFFFFFFFFu);
  // The base mesh has a single vertex, so one record is enough.
  AddInfluences(skin, {{0, 1}});
  // Matches the name of the bone added to the "skinned" model below, whose id is "j0".
  skin->add_bones("root");
  SetTranslationMatrix(skin->add_bonematrices(), 0, 0, 0);
  QlProtoBuf::Model* rigid = file.add_models();
  rigid->set_modelname("rigid");
  rigid->add_meshdata()->set_meshname("box");
  QlProtoBuf::Model* skinned = file.add_models();
  skinned->set_modelname("skinned");
  skinned->add_meshdata()->set_meshname("skin");
  skinned->mutable_skeleton()->set_skeletonname("bones");
  AddBone(skinned->mutable_skeleton(), "root", "j0", -1, 0, 0, 0);
  return file;
}

// A file with the mesh "odd" whose meshtype field carries `value` on the
// wire, a value the schema has no name for.
std::string OddMeshType(uint8_t value) {
  QlProtoBuf::P3dFile file;
  QlProtoBuf::Mesh* odd = AddTriangle(file, "odd");
  // The regular field must go first, or the message would write its own mesh type as well as the
  // appended one.
  odd->clear_meshtype();
  // Raw wire bytes: in protobuf's encoding 0x28 is the tag of field 5 as a varint, and the value
  // follows as a single byte. It must therefore be below 128, as a higher byte would announce a
  // continuation.
  odd->mutable_unknown_fields()->append({char(0x28), char(value)});
  return file.SerializeAsString();
}

}  // namespace

std::vector<TP3dSample> P3dSamples() {
  std::vector<TP3dSample> samples;
  // Kept in a variable because the truncated sample is cut from the same bytes.
  const std::string chair = Chair().SerializeAsString();
  samples.push_back({"chair.p3d", chair});
  samples.push_back({"room.p3d", Room().SerializeAsString()});
  samples.push_back({"grid.p3d", Grid().SerializeAsString()});
  samples.push_back({"everything.p3d", Everything().SerializeAsString()});
  samples.push_back({"empty.p3d", ""});
  samples.push_back({"truncated.p3d", chair.substr(0, chair.size() - 20)});

  QlProtoBuf::P3dFile nameless;
  AddTriangle(nameless, "fine");
  nameless.add_cameras();
  // The partial form is needed because a required field is unset, which the ordinary serialiser
  // does not accept. The sample without a z needs it for the same reason.
  samples.push_back({"nameless_camera.p3d", nameless.SerializePartialAsString()});

  QlProtoBuf::P3dFile flat;
  QlProtoBuf::Mesh* mesh = AddTriangle(flat, "flat");
  mesh->mutable_vertices(1)->mutable_position()->clear_z();
  samples.push_back({"vec3_without_z.p3d", flat.SerializePartialAsString()});

  samples.push_back({"meshtype_0.p3d", OddMeshType(0)});
  samples.push_back({"meshtype_7.p3d", OddMeshType(7)});

  QlProtoBuf::P3dFile three;
  // The odd mesh comes first and an ordinary one follows, so the sample also shows what becomes of
  // a mesh after it.
  AddTriangle(three, "three")->set_vertextype(QlProtoBuf::VERTEXTYPE_3);
  AddTriangle(three, "fine");
  samples.push_back({"vertextype_3.p3d", three.SerializeAsString()});

  QlProtoBuf::P3dFile bad;
  // Turns the indices 0, 1, 2 into 0, 1, 3, with vertices 0 to 2 present.
  AddTriangle(bad, "bad")->set_indices(2, 3);
  samples.push_back({"broken_index.p3d", bad.SerializeAsString()});

  samples.push_back({"arm.p3d", Arm().SerializeAsString()});
  for (TP3dSample& lie : LyingArms()) samples.push_back(std::move(lie));
  return samples;
}

// The result depends on the three counts alone, so equal arguments give the same scene. `vertices`
// must be above 0 whenever `indices` is, since the indices are taken modulo it.
std::string LargeP3dFile(int meshes, int vertices, int indices) {
  QlProtoBuf::P3dFile file;
  for (int m = 0; m < meshes; ++m) {
    QlProtoBuf::Mesh* mesh = AddMesh(file, ("part" + std::to_string(m)).c_str(), QlProtoBuf::VERTEXTYPE_TVERT);
    for (int i = 0; i < vertices; ++i) {
      // Vertices fill rows of 100, with whole-number division picking the row: i = 250 is at x =
      // 50, y = 2 with u = 0.5 and v = 0.02. Each mesh lies in its own plane, z = m.
      QlProtoBuf::Vertex* vertex = AddVertex(mesh, float(i % 100), float(i / 100), float(m), 0.01f * float(i % 100),
                                             0.01f * float(i / 100));
      SetVec3(vertex->mutable_normal(), 0, 0, -1);
    }
    // Steps of 7 scatter the indices while the modulo keeps them in range: with 10 vertices they
    // run 0, 7, 4, 1, 8. The triangles form no meaningful surface; only their number counts.
    for (int i = 0; i < indices; ++i) mesh->add_indices(uint32_t((i * 7) % vertices));
  }
  return file.SerializeAsString();
}

}  // namespace zvtools
