// Colours and materials between the engine's types and the model
// container's messages: packing, the 8-bit quantisation, and materials
// paired by meaning.
#include <gtest/gtest.h>

#include "color.pb.h"
#include "core/p3d/p3d_conversions.h"
#include "material.pb.h"
#include "zv/color.h"
#include "zv/renderer.h"

namespace {

using QL51::TColor;
using QL51::TColor32;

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
