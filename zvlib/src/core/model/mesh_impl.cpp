#include "core/model/mesh_impl.h"

#include <algorithm>
#include <utility>

#include "core/p3d/p3d_conversions.h"
#include "mesh.pb.h"
#include "zv/asset_manager.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"

namespace QL51 {

namespace {

// Adds the face normal of every triangle to the corners that came without a
// normal, then makes those sums unit length. The face normal is not
// normalised first, so larger faces weigh more; a strip's odd triangles are
// taken in swapped order so that every face keeps the first one's winding.
void CalculateVertexNormals(uint32_t count, TVert* verts, const std::vector<uint16_t>& indices,
                            TRenderer::EDrawType type) {
  if (type != TRenderer::kTriangleList && type != TRenderer::kTriangleStrip && type != TRenderer::kTriangleFan) {
    return;
  }
  std::vector<bool> given(count);
  bool allGiven = true;
  for (uint32_t i = 0; i < count; ++i) {
    given[i] = verts[i].mNormal != TVec3();
    allGiven = allGiven && given[i];
  }
  if (allGiven) return;
  const size_t step = type == TRenderer::kTriangleList ? 3 : 1;
  for (size_t k = 0; k + 2 < indices.size(); k += step) {
    size_t a = k, b = k + 1;
    const size_t c = k + 2;
    if (type == TRenderer::kTriangleStrip && k % 2 == 1) std::swap(a, b);
    if (type == TRenderer::kTriangleFan) a = 0;
    TVert& A = verts[indices[a]];
    TVert& B = verts[indices[b]];
    TVert& C = verts[indices[c]];
    const TVec3 face = CrossProduct(B.mPos - A.mPos, C.mPos - A.mPos);
    for (size_t corner : {a, b, c}) {
      if (!given[indices[corner]]) verts[indices[corner]].mNormal += face;
    }
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (!given[i]) verts[i].mNormal.Normalize();
  }
}

}  // namespace

TMeshImpl::TMeshImpl(const str& name, TVert* verts, uint32_t count, std::vector<uint16_t> indices,
                     TRenderer::EDrawType type)
    : TMesh(name), mDrawType(type), mVerts(verts), mIndices(std::move(indices)), mCount(count) {
  if (!IndicesFitVertices()) {
    mLoadState = kFailed;
    return;
  }
  mLoadState = kLoaded;
  CalculateVertexNormals(mCount, mVerts.get(), mIndices, mDrawType);
}

TMeshImpl::TMeshImpl(const str& name, TLitVert* verts, uint32_t count, std::vector<uint16_t> indices,
                     TRenderer::EDrawType type)
    : TMesh(name), mDrawType(type), mLitVerts(verts), mIndices(std::move(indices)), mCount(count) {
  mLoadState = IndicesFitVertices() ? kLoaded : kFailed;
}

TMeshImpl::~TMeshImpl() {}

bool TMeshImpl::IndicesFitVertices() const {
  const auto highest = std::max_element(mIndices.begin(), mIndices.end());
  if (highest == mIndices.end() || *highest < mCount) return true;
  zvWriteError(str::getFormatted("TMeshImpl : mesh %s refused: its index %d names a vertex beyond its %d vertices",
                                 GetName(), int(*highest), int(mCount)));
  return false;
}

boost::shared_ptr<TMeshImpl> TMeshImpl::Create(const str& containerName, const QlProtoBuf::Mesh& message) {
  const str name = message.meshname().c_str();
  const TRenderer::EDrawType type = P3dToQl(message.meshtype());
  std::vector<uint16_t> indices(message.indices().begin(), message.indices().end());
  const int count = message.vertices_size();
  if (count == 0) return boost::shared_ptr<TMeshImpl>();
  boost::shared_ptr<TMeshImpl> mesh;
  switch (message.vertextype()) {
    case QlProtoBuf::VERTEXTYPE_TVERT: {
      TVert* verts = new TVert[count];
      for (int i = 0; i < count; ++i) {
        const QlProtoBuf::Vertex& vertex = message.vertices(i);
        ReadVecFromProto(vertex.position(), verts[i].mPos);
        ReadVecFromProto(vertex.normal(), verts[i].mNormal);
        ReadVecFromProto(vertex.uvcoords(), verts[i].mUV);
      }
      mesh.reset(new TMeshImpl(name, verts, uint32_t(count), std::move(indices), type));
      break;
    }
    case QlProtoBuf::VERTEXTYPE_TLITVERT: {
      TLitVert* verts = new TLitVert[count];
      for (int i = 0; i < count; ++i) {
        const QlProtoBuf::Vertex& vertex = message.vertices(i);
        ReadVecFromProto(vertex.position(), verts[i].mPos);
        ReadColorFromProto(vertex.color(), verts[i].mColor);
        ReadVecFromProto(vertex.uvcoords(), verts[i].mUV);
      }
      mesh.reset(new TMeshImpl(name, verts, uint32_t(count), std::move(indices), type));
      break;
    }
    default:
      zvWriteDbg(str::getFormatted("TMeshImpl : Attempt to create a mesh with unknown vertex type %d",
                                   int(message.vertextype())));
      return mesh;
  }
  if (mesh->GetLoadState() != kLoaded) return boost::shared_ptr<TMeshImpl>();
  if (TAssetManager* manager = TAssetManager::GetInstance()) {
    manager->AddAsset(containerName + "<" + name + ">", mesh, false);
  }
  return mesh;
}

void TMeshImpl::DrawMesh(const TVertexSet& set, const std::vector<uint16_t>& indices, TRenderer::EDrawType type) {
  if (indices.empty()) return;
  TRenderer::GetInstance()->DrawIndexedVertices(type, set, indices.data(), unsigned(indices.size()));
}

void TMeshImpl::Draw() {
  if (GetLoadState() != kLoaded) return;
  if (mVerts) {
    DrawMesh(TVertexSet(mVerts.get(), mCount), mIndices, mDrawType);
  } else {
    DrawMesh(TVertexSet(mLitVerts.get(), mCount), mIndices, mDrawType);
  }
}

void TMeshImpl::CopyToP3dMesh(QlProtoBuf::Mesh& message) const {
  message.set_meshname(GetName().get_utf8());
  message.set_meshtype(QlToP3d(mDrawType));
  for (uint16_t index : mIndices) message.add_indices(index);
  for (uint32_t i = 0; i < mCount; ++i) {
    QlProtoBuf::Vertex* vertex = message.add_vertices();
    if (mVerts) {
      WriteVecToProto(mVerts[i].mPos, *vertex->mutable_position());
      WriteVecToProto(mVerts[i].mNormal, *vertex->mutable_normal());
      WriteVecToProto(mVerts[i].mUV, *vertex->mutable_uvcoords());
    } else {
      WriteVecToProto(mLitVerts[i].mPos, *vertex->mutable_position());
      WriteColorToProto(mLitVerts[i].mColor, *vertex->mutable_color());
      WriteVecToProto(mLitVerts[i].mUV, *vertex->mutable_uvcoords());
    }
  }
  message.set_vertextype(mVerts ? QlProtoBuf::VERTEXTYPE_TVERT : QlProtoBuf::VERTEXTYPE_TLITVERT);
}

}  // namespace QL51
