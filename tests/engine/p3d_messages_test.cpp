// The model container's messages: the names the classes report, the
// encodings of known values both ways, which trees count as complete, and
// the limits every parse keeps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/p3d/p3d_conversions.h"
#include "core/p3d/p3d_parse.h"
#include "p3dfile.pb.h"
#include "support/debug_capture.h"
#include "support/wire_bytes.h"
#include "zv/color.h"
#include "zv/renderer.h"

namespace {

using google::protobuf::MessageLite;
using zvtest::FromHex;
using zvtest::Record;
using zvtest::ToHex;

// Assigning a component marks it as present, even when the value is 0. Components count as
// required, so a vector built here is complete, and a zero still takes its five bytes in the
// encoding.
void SetVec(QlProtoBuf::Vec3* v, float x, float y, float z) {
  v->set_x(x);
  v->set_y(y);
  v->set_z(z);
}

void SetVec(QlProtoBuf::Vec4* v, float x, float y, float z, float w) {
  v->set_x(x);
  v->set_y(y);
  v->set_z(z);
  v->set_w(w);
}

// mutable_rot() creates the nested Vec4 if it is unset, so this turns an empty Quat into a
// complete one: x, y and z present as 0, w as 1.
void SetIdentity(QlProtoBuf::Quat* q) { SetVec(q->mutable_rot(), 0, 0, 0, 1); }

TEST(P3dMessagesTest, ClassesReportTheFormatsTypeNames) {
  using namespace QlProtoBuf;
  // The table holds references, not copies. That works because default instances are static
  // objects that outlive the test.
  const struct {
    const MessageLite& message;
    const char* name;
  } cases[] = {
      {Vec2::default_instance(), "QlProtoBuf.Vec2"},
      {Vec3::default_instance(), "QlProtoBuf.Vec3"},
      {Vec4::default_instance(), "QlProtoBuf.Vec4"},
      {Color::default_instance(), "QlProtoBuf.Color"},
      {Mat3::default_instance(), "QlProtoBuf.Mat3"},
      {Mat4::default_instance(), "QlProtoBuf.Mat4"},
      {Quat::default_instance(), "QlProtoBuf.Quat"},
      {Material::default_instance(), "QlProtoBuf.Material"},
      {AbstractEffect::default_instance(), "QlProtoBuf.AbstractEffect"},
      {BasicEffect::default_instance(), "QlProtoBuf.BasicEffect"},
      {Effect2d::default_instance(), "QlProtoBuf.Effect2d"},
      {Effect3d::default_instance(), "QlProtoBuf.Effect3d"},
      {ToonShadingEffect::default_instance(), "QlProtoBuf.ToonShadingEffect"},
      {InkingEffect::default_instance(), "QlProtoBuf.InkingEffect"},
      {Effect::default_instance(), "QlProtoBuf.Effect"},
      {Skeleton::default_instance(), "QlProtoBuf.Skeleton"},
      {Skeleton_Bone::default_instance(), "QlProtoBuf.Skeleton.Bone"},
      {SkeletalAnimation::default_instance(), "QlProtoBuf.SkeletalAnimation"},
      {SkeletalAnimation_AnimationChannel::default_instance(), "QlProtoBuf.SkeletalAnimation.AnimationChannel"},
      {Vertex::default_instance(), "QlProtoBuf.Vertex"},
      {Mesh::default_instance(), "QlProtoBuf.Mesh"},
      {Mesh_VertexData::default_instance(), "QlProtoBuf.Mesh.VertexData"},
      {Skin::default_instance(), "QlProtoBuf.Skin"},
      {Skin_VertexSkinData::default_instance(), "QlProtoBuf.Skin.VertexSkinData"},
      {Camera::default_instance(), "QlProtoBuf.Camera"},
      {Model::default_instance(), "QlProtoBuf.Model"},
      {Model_MeshData::default_instance(), "QlProtoBuf.Model.MeshData"},
      {P3dFile::default_instance(), "QlProtoBuf.P3dFile"},
  };
  // GetTypeName() is called through the MessageLite base, so the name comes from the concrete
  // class. Nested messages have an underscore in their C++ class name but a dot in the reported
  // one, as in Skeleton_Bone and "Skeleton.Bone".
  for (const auto& c : cases) EXPECT_EQ(c.message.GetTypeName(), c.name);
}

// Each message is built through its setters (or the engine's writers),
// must encode to exactly the bytes given, and those bytes must parse back
// into a message that encodes the same again.
TEST(P3dMessagesTest, KnownValuesEncodeAndDecodeByteForByte) {
  using namespace QlProtoBuf;
  // A tag is the field number times 8 plus the wire type, 5 for a 32-bit value: 0D, 15 and 1D are
  // fields 1, 2 and 3. Each is followed by a little-endian float, 00 00 80 3F being 1.0, so three
  // components take 3 * (1 + 4) = 15 bytes.
  const std::string floats123 = "0D 00 00 80 3F 15 00 00 00 40 1D 00 00 40 40";
  // Four components at five bytes each make 20 bytes, which is the length 14 (hex) that stands
  // before this string wherever it is nested.
  const std::string identityRot = "0D 00 00 00 00 15 00 00 00 00 1D 00 00 00 00 25 00 00 80 3F";
  const struct {
    const char* name;
    // The builder allocates the message and hands it over through the reference. The loop below
    // takes ownership, so a builder must set the pointer and must not free it.
    std::function<void(MessageLite*&)> build;
    std::string hex;
    // The byte count is written out separately from the hex, so a slip made in both the encoding
    // and the hex string has a second number to disagree with.
    size_t size;
  } cases[] = {
      {"Vec3 (1, 2, 3)",
       [](MessageLite*& m) {
         auto* v = new Vec3;
         SetVec(v, 1, 2, 3);
         m = v;
       },
       floats123, 15},
      {"identity Quat",
       [](MessageLite*& m) {
         // The Quat wraps its Vec4 as field 1: tag 0A (1 * 8 + 2, length-delimited), length 14 hex
         // = 20, then the 20 bytes, 22 in all.
         auto* q = new Quat;
         SetIdentity(q);
         m = q;
       },
       "0A 14 " + identityRot, 22},
      {"identity Mat4",
       [](MessageLite*& m) {
         // Rows are fields 1 to 4 (tags 0A, 12, 1A, 22), each 2 + 20 bytes, which makes 88. The
         // adjacent literals join without a space between them, so the hex reader has to accept
         // digit pairs that touch.
         auto* mat = new Mat4;
         SetVec(mat->mutable_row0(), 1, 0, 0, 0);
         SetVec(mat->mutable_row1(), 0, 1, 0, 0);
         SetVec(mat->mutable_row2(), 0, 0, 1, 0);
         SetVec(mat->mutable_row3(), 0, 0, 0, 1);
         m = mat;
       },
       "0A 14 0D 00 00 80 3F 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00"
       "12 14 0D 00 00 00 00 15 00 00 80 3F 1D 00 00 00 00 25 00 00 00 00"
       "1A 14 0D 00 00 00 00 15 00 00 00 00 1D 00 00 80 3F 25 00 00 00 00"
       "22 14 0D 00 00 00 00 15 00 00 00 00 1D 00 00 00 00 25 00 00 80 3F",
       88},
      {"opaque red",
       [](MessageLite*& m) {
         // The colour is one varint in ARGB order. The groups of seven bits, lowest first, are 00,
         // 00, 7C, 7F and 0F: 7C << 14 is 1F0000, 7F << 21 is FE00000 and 0F << 28 is F0000000,
         // which add up to FFFF0000.
         auto* c = new Color;
         QL51::WriteColorToProto(QL51::TColor32(255, 0, 0, 255), *c);
         m = c;
       },
       "08 80 80 FC FF 0F", 6},
      {"opaque white",
       [](MessageLite*& m) {
         // This goes through the float colour type instead, where 1.0 must become 255 in each
         // channel. All 32 bits are set, which needs five varint bytes: four of seven bits and one
         // of four.
         auto* c = new Color;
         QL51::WriteColorToProto(QL51::TColor(1, 1, 1, 1), *c);
         m = c;
       },
       "08 FF FF FF FF 0F", 6},
      {"present argb 0",
       [](MessageLite*& m) {
         // The writer sets argb even when it is 0, so the field is written as 08 00. Were it left
         // unset, the message would be empty and a reader could not tell the two apart by
         // presence.
         auto* c = new Color;
         QL51::WriteColorToProto(QL51::TColor32(), *c);
         m = c;
       },
       "08 00", 2},
      {"material of four opaque colours",
       [](MessageLite*& m) {
         // Each colour differs, so two swapped fields would show. On the wire come ambient red,
         // emissive green, diffuse white and specular blue as fields 1 to 4, then power as a float
         // in field 5: 4 * 8 + 5 = 37 bytes.
         QL51::TMaterial material;
         material.ambient = QL51::TColor(1, 0, 0, 1);
         material.emissive = QL51::TColor(0, 1, 0, 1);
         material.diffuse = QL51::TColor(1, 1, 1, 1);
         material.specular = QL51::TColor(0, 0, 1, 1);
         material.power = 2;
         auto* out = new Material;
         QL51::WriteMaterialToProto(material, *out);
         m = out;
       },
       "0A 06 08 80 80 FC FF 0F 12 06 08 80 FE 83 F8 0F 1A 06 08 FF FF FF FF 0F 22 06 08 FF 81 80 F8 0F"
       "2D 00 00 00 40",
       37},
      {"material all zero",
       [](MessageLite*& m) {
         // Zero colours and zero power are still written as present fields: four colours of 2 + 2
         // bytes and a five-byte float give 21.
         auto* out = new Material;
         QL51::WriteMaterialToProto(QL51::TMaterial(), *out);
         m = out;
       },
       "0A 02 08 00 12 02 08 00 1A 02 08 00 22 02 08 00 2D 00 00 00 00", 21},
      {"root bone",
       [](MessageLite*& m) {
         auto* bone = new Skeleton_Bone;
         bone->set_bonename("root");
         bone->set_boneid("j1");
         // A negative int32 is sign-extended to 64 bits before it is written as a varint, so -1
         // takes ten bytes, nine FF and a 01. With its tag that is 11 of the 62 bytes.
         bone->set_parentindex(-1);
         SetVec(bone->mutable_bindtranslation(), 0, 0, 0);
         SetIdentity(bone->mutable_bindrotation());
         m = bone;
       },
       "0A 04 72 6F 6F 74 12 02 6A 31 18 FF FF FF FF FF FF FF FF FF 01 2A 0F 0D 00 00 00 00 15 00 00 00 00 1D 00 "
       "00 00 00 32 16 0A 14 " +
           identityRot,
       62},
      {"bone whose parent is bone 0",
       [](MessageLite*& m) {
         // The parent index is left unset on purpose. Nothing is written for it, and a reader gets
         // the default 0, which is the index of the first bone.
         auto* bone = new Skeleton_Bone;
         bone->set_bonename("b");
         bone->set_boneid("c");
         m = bone;
       },
       "0A 01 62 12 01 63", 6},
      {"indices 0, 1, 2",
       [](MessageLite*& m) {
         auto* mesh = new Mesh;
         mesh->set_meshname("m");
         // The indices are packed: one tag 22 and one length 03 cover all three values. Index 0 is
         // written too, since elements of a repeated field are kept whatever their value.
         for (unsigned i : {0u, 1u, 2u}) mesh->add_indices(i);
         m = mesh;
       },
       "0A 01 6D 22 03 00 01 02", 8},
      {"no indices",
       [](MessageLite*& m) {
         // An empty packed field leaves no trace, not even a tag with length 0, so only the three
         // bytes of the name remain.
         auto* mesh = new Mesh;
         mesh->set_meshname("m");
         m = mesh;
       },
       "0A 01 6D", 3},
      {"skin data of two influences",
       [](MessageLite*& m) {
         // Both lists are packed. The indices are varints of one byte each (length 02), the
         // weights are fixed four-byte floats (length 08), giving 4 + 10 = 14 bytes.
         auto* data = new Skin_VertexSkinData;
         data->add_boneindices(1);
         data->add_boneindices(2);
         data->add_weights(0.5f);
         data->add_weights(0.5f);
         m = data;
       },
       "0A 02 01 02 12 08 00 00 00 3F 00 00 00 3F", 14},
      {"one channel key",
       [](MessageLite*& m) {
         // No bonename is set, so the encoding starts at field 2. The channel still has to parse,
         // because that field is optional. The keys take 24 + 17 + 17 = 58 bytes.
         auto* channel = new SkeletalAnimation_AnimationChannel;
         SetIdentity(channel->add_rotations());
         SetVec(channel->add_translations(), 1, 2, 3);
         SetVec(channel->add_scales(), 1, 1, 1);
         m = channel;
       },
       "12 16 0A 14 " + identityRot + " 1A 0F " + floats123 +
           " 22 0F 0D 00 00 80 3F 15 00 00 80 3F 1D 00 00 80 3F",
       58},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageLite* built = nullptr;
    c.build(built);
    // Ownership is taken straight after the build, so the message is freed even when the ASSERT
    // below leaves the test early.
    std::unique_ptr<MessageLite> owner(built);
    const std::string bytes = built->SerializeAsString();
    // The expected text is decoded and encoded again, which evens out its spacing before the
    // comparison. Comparing hex instead of raw bytes keeps a failure readable.
    EXPECT_EQ(ToHex(bytes), ToHex(FromHex(c.hex)));
    EXPECT_EQ(bytes.size(), c.size);
    // New() makes an empty message of the same concrete class, so one loop can serve all the types
    // in the table.
    std::unique_ptr<MessageLite> read(built->New());
    ASSERT_TRUE(QL51::ParseP3dMessage(*read, bytes.data(), bytes.size()));
    EXPECT_EQ(ToHex(read->SerializeAsString()), ToHex(bytes));
  }
}

TEST(P3dMessagesTest, AbsentFieldsReadAsTheirDefaults) {
  QlProtoBuf::Skeleton_Bone bone;
  const std::string bytes = FromHex("0A 01 62 12 01 63");
  ASSERT_TRUE(QL51::ParseP3dMessage(bone, bytes.data(), bytes.size()));
  EXPECT_FALSE(bone.has_parentindex());
  EXPECT_EQ(bone.parentindex(), 0);
  // Getters on an unset submessage return its default instance, so the chain may be followed
  // without a null check. The result is the all-zero quaternion, not the identity, so code that
  // needs a valid rotation has to test for presence first.
  EXPECT_EQ(bone.bindrotation().rot().w(), 0);
  QlProtoBuf::Camera camera;
  EXPECT_EQ(camera.viewmatrix().row3().w(), 0);
  EXPECT_EQ(QlProtoBuf::Material().diffuse().argb(), 0u);
}

// A whole file as bytes, built by `fill` (which may leave required fields
// unset).
std::string FileBytes(const std::function<void(QlProtoBuf::P3dFile&)>& fill) {
  QlProtoBuf::P3dFile file;
  fill(file);
  // The partial form skips the check for required fields, which lets the cases below produce bytes
  // of incomplete trees.
  return file.SerializePartialAsString();
}

// The returned pointer belongs to the file. Callers use it to add to the complete mesh or to clear
// one field of it, so that a single omission explains a refusal.
QlProtoBuf::Mesh* AddMesh(QlProtoBuf::P3dFile& file) {
  QlProtoBuf::Mesh* mesh = file.add_meshes();
  mesh->set_meshname("m");
  SetVec(mesh->add_vertices()->mutable_position(), 1, 2, 3);
  return mesh;
}

QlProtoBuf::Skeleton_Bone* AddBone(QlProtoBuf::P3dFile& file) {
  // Each call adds a new model. In a file that starts empty the bone therefore sits under
  // models(0), which the case without a skeletonname relies on.
  QlProtoBuf::Skeleton* skeleton = file.add_models()->mutable_skeleton();
  skeleton->set_skeletonname("s");
  QlProtoBuf::Skeleton_Bone* bone = skeleton->add_bones();
  bone->set_bonename("b");
  bone->set_boneid("c");
  return bone;
}

QlProtoBuf::SkeletalAnimation_AnimationChannel* AddChannel(QlProtoBuf::P3dFile& file) {
  QlProtoBuf::SkeletalAnimation* animation = file.add_animations();
  animation->set_animname("walk");
  QlProtoBuf::SkeletalAnimation_AnimationChannel* channel = animation->add_channels();
  // The name is set although a channel may lack it; one case clears it again to show that the file
  // still parses.
  channel->set_bonename("b");
  return channel;
}

// A required field missing anywhere refuses the whole file, with one line
// naming the message.
TEST(P3dMessagesTest, AFileParsesOnlyWhenEveryRequiredFieldIsSet) {
  using namespace QlProtoBuf;
  // A complete position for the Vec2 case, so that only the Vec2 can cause its refusal. There x
  // arrives as 08 01, field 1 with the varint wire type, instead of 0D and a float. The parser
  // treats such a mismatch as an unknown field, and the required x stays unset.
  const std::string position = FromHex("0D 00 00 80 3F 15 00 00 00 40 1D 00 00 40 40");
  const struct {
    const char* name;
    std::string bytes;
    bool parses;
  } cases[] = {
      {"empty input", "", true},
      {"a complete tree", FileBytes([](P3dFile& f) {
         f.add_cameras()->set_cameraname("eye");
         AddMesh(f)->add_indices(0);
         AddBone(f)->set_parentindex(-1);
         SetIdentity(AddChannel(f)->add_rotations());
         Skin* skin = f.add_skins();
         skin->set_skinname("k");
         skin->mutable_unskinnedmesh()->set_meshname("u");
         Model_MeshData* entry = f.add_models()->add_meshdata();
         entry->set_meshname("m");
         // The material is created but left empty, and the tree still counts as complete: none of
         // the material's own fields is required.
         entry->mutable_effect()->mutable_effect3d()->mutable_material();
       }),
       true},
      {"a skeleton without bones", FileBytes([](P3dFile& f) { f.add_models()->mutable_skeleton()->set_skeletonname("s"); }),
       true},
      {"a channel without bonename", FileBytes([](P3dFile& f) { AddChannel(f)->clear_bonename(); }), true},
      {"an animation without channels", FileBytes([](P3dFile& f) { f.add_animations()->set_animname("a"); }), true},
      {"a camera without cameraname", FileBytes([](P3dFile& f) { f.add_cameras(); }), false},
      {"a view matrix row without w", FileBytes([](P3dFile& f) {
         Camera* camera = f.add_cameras();
         camera->set_cameraname("eye");
         Mat4* view = camera->mutable_viewmatrix();
         for (Vec4* row : {view->mutable_row0(), view->mutable_row1(), view->mutable_row2(), view->mutable_row3()}) {
           SetVec(row, 1, 0, 0, 1);
         }
         // All four rows are completed first and one component is then removed, so the refusal
         // depends on a single missing value three levels below the camera's file entry.
         view->mutable_row2()->clear_w();
       }),
       false},
      {"a mesh entry without meshname", FileBytes([](P3dFile& f) { f.add_models()->add_meshdata(); }), false},
      {"a mesh without meshname", FileBytes([](P3dFile& f) { AddMesh(f)->clear_meshname(); }), false},
      {"a vertex without position", FileBytes([](P3dFile& f) { AddMesh(f)->add_vertices(); }), false},
      {"a position without z", FileBytes([](P3dFile& f) { AddMesh(f)->mutable_vertices(0)->mutable_position()->clear_z(); }),
       false},
      {"a Vec2 whose x came as a varint",
       Record(0x1A, FromHex("0A 01 6D") + Record(0x12, Record(0x0A, position) + Record(0x1A, FromHex("08 01 15 00 00 80 3F")))),
       false},
      {"a skin without unskinnedmesh", FileBytes([](P3dFile& f) { f.add_skins()->set_skinname("k"); }), false},
      {"an unskinned mesh without meshname", FileBytes([](P3dFile& f) {
         Skin* skin = f.add_skins();
         skin->set_skinname("k");
         // The call creates the mesh without filling it, so it is written as a field of length 0.
         // It is thus present but incomplete, unlike in the case before, where it is absent.
         skin->mutable_unskinnedmesh();
       }),
       false},
      {"a bone matrix without row3", FileBytes([](P3dFile& f) {
         Skin* skin = f.add_skins();
         skin->set_skinname("k");
         skin->mutable_unskinnedmesh()->set_meshname("u");
         Mat4* matrix = skin->add_bonematrices();
         // The zeros are set explicitly and count as present, which leaves the missing row3 as the
         // only gap.
         for (Vec4* row : {matrix->mutable_row0(), matrix->mutable_row1(), matrix->mutable_row2()}) SetVec(row, 0, 0, 0, 0);
       }),
       false},
      {"a skeleton without skeletonname", FileBytes([](P3dFile& f) { AddBone(f); f.mutable_models(0)->mutable_skeleton()->clear_skeletonname(); }),
       false},
      {"a bone without boneid", FileBytes([](P3dFile& f) { AddBone(f)->clear_boneid(); }), false},
      {"a bind rotation without rot", FileBytes([](P3dFile& f) { AddBone(f)->mutable_bindrotation(); }), false},
      {"an animation without animname", FileBytes([](P3dFile& f) { AddChannel(f); f.mutable_animations(0)->clear_animname(); }),
       false},
      {"a rotation key without w", FileBytes([](P3dFile& f) {
         Quat* key = AddChannel(f)->add_rotations();
         SetIdentity(key);
         // x, y and z stay present, so this checks that the requirement reaches through animation,
         // channel, key and vector to one float.
         key->mutable_rot()->clear_w();
       }),
       false},
      {"a scale key without y", FileBytes([](P3dFile& f) { AddChannel(f)->add_scales()->set_x(1); }), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps one case's output from being counted in the next.
    zvtest::DebugCapture capture;
    P3dFile file;
    EXPECT_EQ(QL51::ParseP3dMessage(file, c.bytes.data(), c.bytes.size(), "models/car"), c.parses);
    if (c.parses) {
      EXPECT_TRUE(capture.Lines().empty()) << capture.Text();
    } else {
      // This must be an ASSERT, as the next line indexes the first element. The line expected
      // there names the outermost message, P3dFile, however deep the gap lies, and starts with the
      // label passed to the parse.
      ASSERT_EQ(capture.Lines().size(), 1u) << capture.Text();
      EXPECT_EQ(capture.Lines()[0], "ERROR: models/car: the QlProtoBuf.P3dFile message lacks a required field");
    }
  }
}

TEST(P3dMessagesTest, UndeclaredFieldsAndEnumValuesOutsideTheirRangeReadAsAbsent) {
  // A bone with a field 4 (varint 5) between its id and its parent index.
  const std::string bone = FromHex("0A 01 62 12 01 63 20 05 18 02");
  QlProtoBuf::P3dFile file;
  // From the outside in: 2A is the file's models field, 1A the model's skeleton, 0A 01 73 the
  // skeleton's name "s" and 12 the bone.
  std::string bytes = Record(0x2A, Record(0x1A, FromHex("0A 01 73") + Record(0x12, bone)));
  ASSERT_TRUE(QL51::ParseP3dMessage(file, bytes.data(), bytes.size()));
  // Reading 2 here shows that the unknown field was skipped by exactly its own length, since the
  // parent index follows it directly.
  EXPECT_EQ(file.models(0).skeleton().bones(0).parentindex(), 2);

  // Tag 28 is field 5 as a varint. Neither 0 nor 7 is a declared mesh type, and a proto2 parser
  // sets such values aside as unknown instead of storing them.
  for (const char* meshtype : {"28 00", "28 07"}) {
    SCOPED_TRACE(meshtype);
    bytes = Record(0x1A, FromHex("0A 01 6D 18 02") + FromHex(meshtype));
    ASSERT_TRUE(QL51::ParseP3dMessage(file, bytes.data(), bytes.size()));
    const QlProtoBuf::Mesh& mesh = file.meshes(0);
    EXPECT_FALSE(mesh.has_meshtype());
    // With the field absent the getter returns the declared default, so code that switches on the
    // mesh type does not meet an undeclared number.
    EXPECT_EQ(mesh.meshtype(), QlProtoBuf::Mesh::MESHTYPE_TRIANGLES);
    EXPECT_EQ(mesh.vertextype(), QlProtoBuf::VERTEXTYPE_TLITVERT);
  }
}

// A file whose mesh entry's effect chain reaches `depth` message levels
// below the file: models, meshdata, effect and then next effects.
std::string FileNested(int depth) {
  return FileBytes([depth](QlProtoBuf::P3dFile& f) {
    QlProtoBuf::Model_MeshData* entry = f.add_models()->add_meshdata();
    entry->set_meshname("m");
    QlProtoBuf::Effect* effect = entry->mutable_effect();
    // The model is level 1, the mesh entry 2 and the first effect 3, so depth - 3 effects are
    // added: 61 for a depth of 64. A depth below 3 still gives three levels.
    for (int level = 3; level < depth; ++level) effect = effect->mutable_nexteffect();
  });
}

// A file of exactly `size` bytes: one mesh whose name fills it.
std::string FileOfSize(size_t size) {
  // The count holds only while both lengths need four varint bytes, that is from 2097152 to
  // 268435455. For 64 MiB the name has 67108864 - 10 = 67108854 characters. A size below 10 would
  // wrap around in the subtraction.
  const size_t overhead = 10;  // two tags and two four-byte lengths
  return FileBytes([&](QlProtoBuf::P3dFile& f) { f.add_meshes()->set_meshname(std::string(size - overhead, 'a')); });
}

TEST(P3dMessagesTest, ParsesRefuseWhatLiesBeyondTheFormatsLimits) {
  // A valid camera named "eye". The cases put the byte 0C, an end-group tag, before or after it.
  // At the top level that tag ends the parse early, which is reported even when it is the last
  // byte; inside a camera it makes the message malformed.
  const std::string camera = Record(0x12, FromHex("0A 03 65 79 65"));
  const struct {
    const char* name;
    std::string bytes;
    const char* problem;  // null when the file parses
  } cases[] = {
      {"64 levels of messages", FileNested(64), nullptr},
      {"65 levels of messages", FileNested(65), "is malformed, cut short or nested more than 64 levels deep"},
      {"64 MiB", FileOfSize(QL51::kP3dMaxBytes), nullptr},
      {"a byte over 64 MiB", FileOfSize(QL51::kP3dMaxBytes + 1), "is larger than 64 MiB"},
      {"an end-group tag before the end", FromHex("0C") + camera, "ends before its input does"},
      {"an end-group tag at the end", camera + FromHex("0C"), "ends before its input does"},
      {"an end-group tag inside a camera", Record(0x12, FromHex("0A 03 65 79 65 0C")),
       "is malformed, cut short or nested more than 64 levels deep"},
      {"a length beyond the input", FromHex("12 7F 0A 03 65 79 65"),
       "is malformed, cut short or nested more than 64 levels deep"},
      {"an over-long varint", FromHex("08 FF FF FF FF FF FF FF FF FF FF 01"),
       "is malformed, cut short or nested more than 64 levels deep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zvtest::DebugCapture capture;
    QlProtoBuf::P3dFile file;
    // No label is passed here, so the expected text below has no name between "ERROR: " and the
    // message.
    EXPECT_EQ(QL51::ParseP3dMessage(file, c.bytes.data(), c.bytes.size()), c.problem == nullptr);
    if (c.problem) {
      // The whole captured text is compared, newline included, so a second line or a different
      // wording fails too.
      EXPECT_EQ(capture.Text(), std::string("ERROR: the QlProtoBuf.P3dFile message ") + c.problem + "\n");
    } else {
      EXPECT_EQ(capture.Text(), "");
    }
  }
}

// Every cut of a file inside its one field is refused.
TEST(P3dMessagesTest, InputCutInsideAFieldIsRefused) {
  // The file holds a single top-level field because the format has no end marker: a cut between
  // two such fields would leave a shorter file that is valid.
  const std::string bytes = FileBytes([](QlProtoBuf::P3dFile& f) {
    QlProtoBuf::Camera* camera = f.add_cameras();
    camera->set_cameraname("eye");
    SetVec(camera->mutable_viewmatrix()->mutable_row0(), 1, 2, 3, 4);
    SetVec(camera->mutable_viewmatrix()->mutable_row1(), 1, 2, 3, 4);
    SetVec(camera->mutable_viewmatrix()->mutable_row2(), 1, 2, 3, 4);
    SetVec(camera->mutable_viewmatrix()->mutable_row3(), 1, 2, 3, 4);
  });
  QlProtoBuf::P3dFile file;
  // The uncut bytes must parse first, otherwise the refusals below would prove nothing about the
  // cut.
  ASSERT_TRUE(QL51::ParseP3dMessage(file, bytes.data(), bytes.size()));
  // The cuts start at 1 because empty input parses as an empty file, and stop one byte short of
  // the full size.
  for (size_t cut = 1; cut < bytes.size(); ++cut) {
    zvtest::DebugCapture capture;
    EXPECT_FALSE(QL51::ParseP3dMessage(file, bytes.data(), cut)) << cut;
    EXPECT_EQ(capture.Lines().size(), 1u) << cut;
  }
}

}  // namespace
