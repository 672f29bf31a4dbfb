// Conversions between the engine's colour and material types and the model
// container's messages. Readers take every field through its getter, so an
// absent colour reads transparent black and an absent power 0; writers set
// every field, so a written colour or material is always complete.
#pragma once

namespace QlProtoBuf {
class Color;
class Material;
}  // namespace QlProtoBuf

namespace QL51 {

struct TColor;
struct TColor32;
struct TMaterial;

// The packed colour travels unchanged in argb.
void ReadColorFromProto(const QlProtoBuf::Color& message, TColor32& color);
void WriteColorToProto(const TColor32& color, QlProtoBuf::Color& message);

// A float colour is packed to 8 bits per channel on the way out (each
// channel times 255, truncated) and unpacked (channel / 255) on the way in.
void ReadColorFromProto(const QlProtoBuf::Color& message, TColor& color);
void WriteColorToProto(const TColor& color, QlProtoBuf::Color& message);

// Members and fields are paired by meaning: diffuse, ambient, specular,
// emissive (emittance) and the shininess (power).
void ReadMaterialFromProto(const QlProtoBuf::Material& message, TMaterial& material);
void WriteMaterialToProto(const TMaterial& material, QlProtoBuf::Material& message);

}  // namespace QL51
