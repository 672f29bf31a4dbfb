#include "core/p3d/p3d_conversions.h"

#include "color.pb.h"
#include "material.pb.h"
#include "zv/color.h"
#include "zv/renderer.h"

namespace QL51 {

void ReadColorFromProto(const QlProtoBuf::Color& message, TColor32& color) { color = TColor32(message.argb()); }

void WriteColorToProto(const TColor32& color, QlProtoBuf::Color& message) { message.set_argb(color.value); }

void ReadColorFromProto(const QlProtoBuf::Color& message, TColor& color) { color.Init(TColor32(message.argb())); }

void WriteColorToProto(const TColor& color, QlProtoBuf::Color& message) { message.set_argb(TColor32(color).value); }

void ReadMaterialFromProto(const QlProtoBuf::Material& message, TMaterial& material) {
  ReadColorFromProto(message.diffuse(), material.diffuse);
  ReadColorFromProto(message.ambient(), material.ambient);
  ReadColorFromProto(message.specular(), material.specular);
  ReadColorFromProto(message.emittance(), material.emissive);
  material.power = message.power();
}

void WriteMaterialToProto(const TMaterial& material, QlProtoBuf::Material& message) {
  WriteColorToProto(material.diffuse, *message.mutable_diffuse());
  WriteColorToProto(material.emissive, *message.mutable_emittance());
  WriteColorToProto(material.ambient, *message.mutable_ambient());
  WriteColorToProto(material.specular, *message.mutable_specular());
  message.set_power(material.power);
}

}  // namespace QL51
