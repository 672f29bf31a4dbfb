// Conversions between the engine's vectors, matrices, colours, materials
// and draw types and the model container's messages. Readers take every
// field through its getter, so an absent colour reads transparent black, an
// absent row or vector zeros and an absent power 0; writers set every
// field, so a written value is always complete.
#pragma once

#include "zv/renderer.h"

namespace QlProtoBuf {
class Color;
class Mat4;
class Material;
class Vec2;
class Vec3;
class Vec4;
enum Mesh_MeshType : int;
}  // namespace QlProtoBuf

namespace QL51 {

struct TColor;
struct TColor32;
struct TMat4;
struct TMaterial;
struct TVec2;
struct TVec3;
struct TVec4;

// Component by component: x, y, z, w.
void ReadVecFromProto(const QlProtoBuf::Vec2& message, TVec2& vector);
void ReadVecFromProto(const QlProtoBuf::Vec3& message, TVec3& vector);
void ReadVecFromProto(const QlProtoBuf::Vec4& message, TVec4& vector);
void WriteVecToProto(const TVec2& vector, QlProtoBuf::Vec2& message);
void WriteVecToProto(const TVec3& vector, QlProtoBuf::Vec3& message);
void WriteVecToProto(const TVec4& vector, QlProtoBuf::Vec4& message);

// Row k of the matrix is row k of the message: nothing is transposed, so an
// engine matrix's translation travels in row3.
void ReadMatFromProto(const QlProtoBuf::Mat4& message, TMat4& matrix);
void WriteMatToProto(const TMat4& matrix, QlProtoBuf::Mat4& message);

// Primitive kinds. A draw type without a kind of its own is written as a
// fan, and a kind without a draw type reads as a fan.
QlProtoBuf::Mesh_MeshType QlToP3d(TRenderer::EDrawType type);
TRenderer::EDrawType P3dToQl(QlProtoBuf::Mesh_MeshType type);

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
