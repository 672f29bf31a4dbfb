/*
 * Copies vectors, matrices, colours, materials and primitive kinds between engine values and
 * container messages. The matrix functions rest on the Vec4 pair and the material functions on the
 * colour functions, so a change to those reaches them too. No function keeps state or reports a
 * failure.
 */
#include "core/p3d/p3d_conversions.h"

#include "color.pb.h"
#include "mat.pb.h"
#include "material.pb.h"
#include "mesh.pb.h"
#include "vec.pb.h"
#include "zv/color.h"
#include "zv/renderer.h"
#include "zv/vector_math.h"

namespace QL51 {

void ReadVecFromProto(const QlProtoBuf::Vec2& message, TVec2& vector) { vector = TVec2(message.x(), message.y()); }

void ReadVecFromProto(const QlProtoBuf::Vec3& message, TVec3& vector) {
  vector = TVec3(message.x(), message.y(), message.z());
}

void ReadVecFromProto(const QlProtoBuf::Vec4& message, TVec4& vector) {
  vector = TVec4(message.x(), message.y(), message.z(), message.w());
}

void WriteVecToProto(const TVec2& vector, QlProtoBuf::Vec2& message) {
  message.set_x(vector.x);
  message.set_y(vector.y);
}

void WriteVecToProto(const TVec3& vector, QlProtoBuf::Vec3& message) {
  message.set_x(vector.x);
  message.set_y(vector.y);
  message.set_z(vector.z);
}

void WriteVecToProto(const TVec4& vector, QlProtoBuf::Vec4& message) {
  message.set_x(vector.x);
  message.set_y(vector.y);
  message.set_z(vector.z);
  message.set_w(vector.w);
}

void ReadMatFromProto(const QlProtoBuf::Mat4& message, TMat4& matrix) {
  // The getter of an absent row returns a default instance, so each pointer can be followed
  // without a test.
  const QlProtoBuf::Vec4* rows[4] = {&message.row0(), &message.row1(), &message.row2(), &message.row3()};
  // Index k names the row on both sides: an engine translation by (5, 6, 7) is read from x, y and
  // z of row3 and lands in matrix row 3.
  for (int k = 0; k < 4; ++k) {
    TVec4 row;
    ReadVecFromProto(*rows[k], row);
    matrix.SetRow(k, row);
  }
}

void WriteMatToProto(const TMat4& matrix, QlProtoBuf::Mat4& message) {
  // Asking for a mutable row creates it, so all four are present in the message even when they
  // hold only zeros.
  QlProtoBuf::Vec4* rows[4] = {message.mutable_row0(), message.mutable_row1(), message.mutable_row2(),
                               message.mutable_row3()};
  for (int k = 0; k < 4; ++k) WriteVecToProto(matrix.Row(k), *rows[k]);
}

// The five named pairs mirror those of P3dToQl, so these draw types survive a round trip, while
// whatever falls to the default comes back as kTriangleFan. A new pair has to be added to both
// switches.
QlProtoBuf::Mesh_MeshType QlToP3d(TRenderer::EDrawType type) {
  switch (type) {
    case TRenderer::kPoints:
      return QlProtoBuf::Mesh_MeshType_MESHTYPE_POINTS;
    case TRenderer::kLines:
      return QlProtoBuf::Mesh_MeshType_MESHTYPE_LINES;
    case TRenderer::kLineStrip:
      return QlProtoBuf::Mesh_MeshType_MESHTYPE_LINESTRIP;
    case TRenderer::kTriangleList:
      return QlProtoBuf::Mesh_MeshType_MESHTYPE_TRIANGLES;
    case TRenderer::kTriangleStrip:
      return QlProtoBuf::Mesh_MeshType_MESHTYPE_TRIANGLESTRIP;
    default:
      return QlProtoBuf::Mesh_MeshType_MESHTYPE_TRIANGLEFAN;
  }
}

TRenderer::EDrawType P3dToQl(QlProtoBuf::Mesh_MeshType type) {
  switch (type) {
    case QlProtoBuf::Mesh_MeshType_MESHTYPE_TRIANGLES:
      return TRenderer::kTriangleList;
    case QlProtoBuf::Mesh_MeshType_MESHTYPE_TRIANGLESTRIP:
      return TRenderer::kTriangleStrip;
    case QlProtoBuf::Mesh_MeshType_MESHTYPE_LINES:
      return TRenderer::kLines;
    case QlProtoBuf::Mesh_MeshType_MESHTYPE_LINESTRIP:
      return TRenderer::kLineStrip;
    case QlProtoBuf::Mesh_MeshType_MESHTYPE_POINTS:
      return TRenderer::kPoints;
    default:
      return TRenderer::kTriangleFan;
  }
}

void ReadColorFromProto(const QlProtoBuf::Color& message, TColor32& color) { color = TColor32(message.argb()); }

void WriteColorToProto(const TColor32& color, QlProtoBuf::Color& message) { message.set_argb(color.value); }

void ReadColorFromProto(const QlProtoBuf::Color& message, TColor& color) { color.Init(TColor32(message.argb())); }

// Packing loses precision: 0.5 x 255 = 127.5 is cut to 127, which reads back as 127 / 255, about
// 0.498. A colour that was written and read again may therefore differ a little from the first
// one.
void WriteColorToProto(const TColor& color, QlProtoBuf::Color& message) { message.set_argb(TColor32(color).value); }

// All five members are assigned whatever the message holds, so a material that is used again keeps
// none of their earlier values.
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
