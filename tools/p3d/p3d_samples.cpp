#include "p3d_samples.h"

#include <cstdint>
#include <fstream>

#include "p3dfile.pb.h"

namespace zvtools {

namespace {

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
  vertex->mutable_uvcoords()->set_x(u);
  vertex->mutable_uvcoords()->set_y(v);
  return vertex;
}

void AddColoredVertex(QlProtoBuf::Mesh* mesh, float x, float y, float z, uint32_t argb) {
  AddVertex(mesh, x, y, z)->mutable_color()->set_argb(argb);
}

void AddIndices(QlProtoBuf::Mesh* mesh, std::initializer_list<uint32_t> indices) {
  for (uint32_t index : indices) mesh->add_indices(index);
}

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
  AddColoredVertex(painted, 0.5f, 0, 5, cyan);
  AddColoredVertex(painted, 1.5f, 1, 5, cyan);
  AddColoredVertex(painted, 1.5f, -1, 5, cyan);
  AddIndices(painted, {0, 1, 2, 3, 4, 5});

  return file;
}

QlProtoBuf::P3dFile Grid() {
  QlProtoBuf::P3dFile file;
  QlProtoBuf::Mesh* grid = AddMesh(file, "grid", QlProtoBuf::VERTEXTYPE_TLITVERT);
  const int columns = 40, rows = 50;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      QlProtoBuf::Vertex* vertex = grid->add_vertices();
      SetVec3(vertex->mutable_position(), -1 + 2.0f * c / (columns - 1), -1 + 2.0f * r / (rows - 1), 5);
      vertex->mutable_color()->set_argb(0xFF0000FFu);
    }
  }
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < columns; ++c) {
      const uint32_t a = uint32_t(r * columns + c), b = a + columns, d = a + 1, e = b + 1;
      AddIndices(grid, {a, b, e, a, e, d});
    }
  }
  return file;
}

QlProtoBuf::P3dFile Everything() {
  QlProtoBuf::P3dFile file;
  file.add_animations()->set_animname("walk");
  file.add_cameras()->set_cameraname("eye");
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
  QlProtoBuf::Model* rigid = file.add_models();
  rigid->set_modelname("rigid");
  rigid->add_meshdata()->set_meshname("box");
  QlProtoBuf::Model* skinned = file.add_models();
  skinned->set_modelname("skinned");
  skinned->add_meshdata()->set_meshname("skin");
  skinned->mutable_skeleton()->set_skeletonname("bones");
  return file;
}

// A file with the mesh "odd" whose meshtype field carries `value` on the
// wire, a value the schema has no name for.
std::string OddMeshType(uint8_t value) {
  QlProtoBuf::P3dFile file;
  QlProtoBuf::Mesh* odd = AddTriangle(file, "odd");
  odd->clear_meshtype();
  odd->mutable_unknown_fields()->append({char(0x28), char(value)});
  return file.SerializeAsString();
}

}  // namespace

std::vector<TP3dSample> P3dSamples() {
  std::vector<TP3dSample> samples;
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
  samples.push_back({"nameless_camera.p3d", nameless.SerializePartialAsString()});

  QlProtoBuf::P3dFile flat;
  QlProtoBuf::Mesh* mesh = AddTriangle(flat, "flat");
  mesh->mutable_vertices(1)->mutable_position()->clear_z();
  samples.push_back({"vec3_without_z.p3d", flat.SerializePartialAsString()});

  samples.push_back({"meshtype_0.p3d", OddMeshType(0)});
  samples.push_back({"meshtype_7.p3d", OddMeshType(7)});

  QlProtoBuf::P3dFile three;
  AddTriangle(three, "three")->set_vertextype(QlProtoBuf::VERTEXTYPE_3);
  AddTriangle(three, "fine");
  samples.push_back({"vertextype_3.p3d", three.SerializeAsString()});

  QlProtoBuf::P3dFile bad;
  AddTriangle(bad, "bad")->set_indices(2, 3);
  samples.push_back({"broken_index.p3d", bad.SerializeAsString()});
  return samples;
}

std::string LargeP3dFile(int meshes, int vertices, int indices) {
  QlProtoBuf::P3dFile file;
  for (int m = 0; m < meshes; ++m) {
    QlProtoBuf::Mesh* mesh = AddMesh(file, ("part" + std::to_string(m)).c_str(), QlProtoBuf::VERTEXTYPE_TVERT);
    for (int i = 0; i < vertices; ++i) {
      QlProtoBuf::Vertex* vertex = AddVertex(mesh, float(i % 100), float(i / 100), float(m), 0.01f * float(i % 100),
                                             0.01f * float(i / 100));
      SetVec3(vertex->mutable_normal(), 0, 0, -1);
    }
    for (int i = 0; i < indices; ++i) mesh->add_indices(uint32_t((i * 7) % vertices));
  }
  return file.SerializeAsString();
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace zvtools
