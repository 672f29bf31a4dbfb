// Vectors, matrices, colours, materials and draw types between the engine's
// types and the model container's messages: rows not transposed, absent
// rows and fields as zeros, packing, the 8-bit quantisation, materials
// paired by meaning and the primitive kinds both ways.
#include <gtest/gtest.h>

#include "color.pb.h"
#include "core/p3d/p3d_conversions.h"
#include "mat.pb.h"
#include "material.pb.h"
#include "mesh.pb.h"
#include "vec.pb.h"
#include "zv/color.h"
#include "zv/renderer.h"
#include "zv/vector_math.h"

namespace {

using QL51::TColor;
using QL51::TColor32;
using QL51::TMat4;
using QL51::TRenderer;

// Each case turns a message into a matrix; what the matrix reads as.
TEST(P3dConversionsTest, MatricesAndVectorsTravelRowByRow) {
  TMat4 translated;
  translated.Translate(QL51::TVec3(7, 8, 9));
  QlProtoBuf::Mat4 written;
  QL51::WriteMatToProto(translated, written);
  QlProtoBuf::Mat4 rowless = written;
  rowless.clear_row1();
  const struct {
    const char* name;
    QlProtoBuf::Mat4 message;
    TMat4 expected;
  } cases[] = {
      {"a written matrix reads back", written, translated},
      {"an absent row reads as zeros", rowless, TMat4(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1)},
      {"an absent matrix is all zeros", QlProtoBuf::Mat4(), TMat4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    TMat4 read;
    QL51::ReadMatFromProto(c.message, read);
    EXPECT_EQ(read, c.expected) << c.name;
  }
  // The translation row is row3, untransposed, and every field is set even
  // where it is 0.
  EXPECT_EQ(written.row3().x(), 7);
  EXPECT_EQ(written.row3().z(), 9);
  EXPECT_TRUE(written.row0().has_w() && written.IsInitialized());
  QL51::WriteMatToProto(TMat4(), written);
  TMat4 identity(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  QL51::ReadMatFromProto(written, identity);
  EXPECT_EQ(identity, TMat4());

  QlProtoBuf::Vec2 v2;
  QlProtoBuf::Vec3 v3;
  QlProtoBuf::Vec4 v4;
  QL51::WriteVecToProto(QL51::TVec2(0, 2), v2);
  QL51::WriteVecToProto(QL51::TVec3(1, 0, 3), v3);
  QL51::WriteVecToProto(QL51::TVec4(1, 2, 0, 4), v4);
  EXPECT_TRUE(v2.IsInitialized() && v3.IsInitialized() && v4.IsInitialized());
  QL51::TVec2 r2;
  QL51::TVec3 r3;
  QL51::TVec4 r4;
  QL51::ReadVecFromProto(v2, r2);
  QL51::ReadVecFromProto(v3, r3);
  QL51::ReadVecFromProto(v4, r4);
  EXPECT_EQ(r2.x, 0);
  EXPECT_EQ(r2.y, 2);
  EXPECT_EQ(r3, QL51::TVec3(1, 0, 3));
  EXPECT_TRUE(r4.x == 1 && r4.y == 2 && r4.z == 0 && r4.w == 4);
}

TEST(P3dConversionsTest, DrawTypesMapBothWaysWithFansForTheRest) {
  const struct {
    int drawType;
    int meshType;
  } pairs[] = {{1, 6}, {2, 4}, {3, 5}, {4, 1}, {5, 3}, {6, 2}};
  for (const auto& p : pairs) {
    EXPECT_EQ(int(QL51::QlToP3d(TRenderer::EDrawType(p.drawType))), p.meshType) << "draw type " << p.drawType;
    EXPECT_EQ(int(QL51::P3dToQl(QlProtoBuf::Mesh_MeshType(p.meshType))), p.drawType) << "mesh type " << p.meshType;
  }
  EXPECT_EQ(QL51::QlToP3d(TRenderer::EDrawType(0)), QlProtoBuf::Mesh_MeshType_MESHTYPE_TRIANGLEFAN);
  EXPECT_EQ(QL51::P3dToQl(QlProtoBuf::Mesh_MeshType(7)), TRenderer::kTriangleFan);
}

TEST(P3dConversionsTest, ColoursTravelPackedInArgb) {
  const struct {
    const char* name;
    TColor written;       // written as a float colour...
    uint32_t argb;        // ...gives this packed value,
    TColor read;          // which reads back as this float colour
  } cases[] = {
      {"opaque red", TColor(1, 0, 0, 1), 0xFFFF0000u, TColor(1, 0, 0, 1)},
      {"alpha 128, red 255", TColor(1, 0, 0, 128 / 255.0f), 0x80FF0000u, TColor(1, 0, 0, 128 / 255.0f)},
      {"a channel of 0.5 is stored as 127", TColor(0.5f, 0, 0.5f, 1), 0xFF7F007Fu,
       TColor(127 / 255.0f, 0, 127 / 255.0f, 1)},
      {"transparent black", TColor(), 0u, TColor()},
      {"out-of-range channels are pinned", TColor(2, -1, 0, 1), 0xFFFF0000u, TColor(1, 0, 0, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QlProtoBuf::Color message;
    QL51::WriteColorToProto(c.written, message);
    EXPECT_TRUE(message.has_argb());
    EXPECT_EQ(message.argb(), c.argb);
    TColor read(9, 9, 9, 9);
    QL51::ReadColorFromProto(message, read);
    EXPECT_EQ(read, c.read);

    // The packed form travels bit for bit.
    QlProtoBuf::Color packed;
    QL51::WriteColorToProto(TColor32(c.argb), packed);
    EXPECT_EQ(packed.argb(), c.argb);
    TColor32 back(0x12345678u);
    QL51::ReadColorFromProto(packed, back);
    EXPECT_EQ(back.value, c.argb);
  }
  // An absent colour reads transparent black in both forms.
  TColor32 packed(0x12345678u);
  QL51::ReadColorFromProto(QlProtoBuf::Color(), packed);
  EXPECT_EQ(packed.value, 0u);
  TColor floats(1, 1, 1, 1);
  QL51::ReadColorFromProto(QlProtoBuf::Color(), floats);
  EXPECT_EQ(floats, TColor());
}

TEST(P3dConversionsTest, MaterialsPairMembersAndFieldsByMeaning) {
  QL51::TMaterial material;
  material.diffuse = TColor(1, 0, 0, 1);
  material.ambient = TColor(0, 1, 0, 1);
  material.specular = TColor(0, 0, 1, 1);
  material.emissive = TColor(1, 1, 1, 1);
  material.power = 12.5f;
  QlProtoBuf::Material message;
  QL51::WriteMaterialToProto(material, message);
  EXPECT_EQ(message.diffuse().argb(), 0xFFFF0000u);
  EXPECT_EQ(message.ambient().argb(), 0xFF00FF00u);
  EXPECT_EQ(message.specular().argb(), 0xFF0000FFu);
  EXPECT_EQ(message.emittance().argb(), 0xFFFFFFFFu);
  EXPECT_EQ(message.power(), 12.5f);
  QL51::TMaterial read;
  QL51::ReadMaterialFromProto(message, read);
  EXPECT_EQ(read, material);

  // Only the diffuse colour present: the rest read as transparent black and
  // a shininess of 0, whatever the material held before.
  QlProtoBuf::Material onlyDiffuse;
  onlyDiffuse.mutable_diffuse()->set_argb(0xFFFF0000u);
  QL51::ReadMaterialFromProto(onlyDiffuse, read);
  EXPECT_EQ(read.diffuse, TColor(1, 0, 0, 1));
  EXPECT_EQ(read.ambient, TColor());
  EXPECT_EQ(read.specular, TColor());
  EXPECT_EQ(read.emissive, TColor());
  EXPECT_EQ(read.power, 0);
}

}  // namespace
