// The geometry phase: every primitive element of the first geometry library
// becomes engine meshes. A document vertex carries one index per input; the
// engine's mesh one index into one vertex array, so every distinct
// combination of (position, normal or colour, texture coordinate) indices
// becomes one engine vertex. A primitive with more distinct vertices than
// 16-bit indices reach is split, at whole triangles or segments, into
// several meshes.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>

#include "core/model/dae_model_parser.h"
#include "core/model/dae_text.h"
#include "core/model/mesh_impl.h"
#include "zv/asset_manager.h"
#include "zv/tinyxml_loader.h"

namespace QL51 {

using dae::Attribute;
using dae::ChildText;
using dae::WithoutFirst;

namespace {

const int kAbsent = std::numeric_limits<int>::min();
const size_t kMaxVertices = 65536;

bool IsStripKind(TRenderer::EDrawType type) {
  return type == TRenderer::kTriangleStrip || type == TRenderer::kTriangleFan || type == TRenderer::kLineStrip;
}

const char* KindName(TRenderer::EDrawType type) {
  switch (type) {
    case TRenderer::kTriangleList: return "triangles";
    case TRenderer::kTriangleFan: return "trifans";
    case TRenderer::kTriangleStrip: return "tristrips";
    case TRenderer::kLines: return "lines";
    default: return "linestrip";
  }
}

}  // namespace

// The indices of one engine vertex: position, the normal (plain vertices)
// or colour (coloured ones), and texture coordinate; kAbsent for an input the
// primitive lacks.
struct TDAEModelParser::TVertexKey {
  int position;
  int second;
  int texcoord;
  bool operator<(const TVertexKey& o) const {
    if (position != o.position) return position < o.position;
    if (second != o.second) return second < o.second;
    return texcoord < o.texcoord;
  }
};

// One primitive element as read: its inputs, k indices per vertex and the
// index runs (one for lists, one per "p" for strips and fans).
struct TDAEModelParser::TPrimitive {
  str material;
  TRenderer::EDrawType type = TRenderer::kTriangleList;
  TInput position{nullptr, 0};
  TInput normal{nullptr, 0};
  TInput color{nullptr, 0};
  TInput texcoord{nullptr, 0};
  uint32_t k = 1;
  std::vector<std::vector<int>> runs;
};

bool TDAEModelParser::ReadAllMeshes() {
  const TiXmlElement* library = mRoot->FirstChildElement("library_geometries");
  if (!library) return true;
  bool ok = true;
  for (const TiXmlElement* geometry = zvIterateChildrenElement(library, "geometry", nullptr); geometry;
       geometry = zvIterateChildrenElement(library, "geometry", geometry)) {
    ok = ParseGeometry(geometry) && ok;
  }
  return ok;
}

bool TDAEModelParser::ParseGeometry(const TiXmlElement* geometry) {
  const str id = Attribute(geometry, "id");
  bool ok = true;
  for (const TiXmlElement* mesh = zvIterateChildrenElement(geometry, "mesh", nullptr); mesh;
       mesh = zvIterateChildrenElement(geometry, "mesh", mesh)) {
    ok = ParseMesh(id, mesh) && ok;
  }
  return ok;
}

bool TDAEModelParser::ParseMesh(const str& id, const TiXmlElement* mesh) {
  bool ok = true;
  for (const TiXmlElement* source = zvIterateChildrenElement(mesh, "source", nullptr); source;
       source = zvIterateChildrenElement(mesh, "source", source)) {
    ok = ParseSource(source) && ok;
  }
  const ArrayAccessor<float>* positions = ParseMeshVertices(mesh);
  static const std::pair<const char*, TRenderer::EDrawType> kKinds[] = {
      {"triangles", TRenderer::kTriangleList}, {"trifans", TRenderer::kTriangleFan},
      {"tristrips", TRenderer::kTriangleStrip}, {"lines", TRenderer::kLines},
      {"linestrip", TRenderer::kLineStrip}};
  for (const auto& kind : kKinds) {
    for (const TiXmlElement* element = zvIterateChildrenElement(mesh, kind.first, nullptr); element;
         element = zvIterateChildrenElement(mesh, kind.first, element)) {
      ok = ParseMeshTypeElement(id, positions, element, kind.second) && ok;
    }
  }
  return ok;
}

const TDAEModelParser::ArrayAccessor<float>* TDAEModelParser::ParseMeshVertices(const TiXmlElement* mesh) {
  const ArrayAccessor<float>* found = nullptr;
  for (const TiXmlElement* vertices = zvIterateChildrenElement(mesh, "vertices", nullptr); vertices;
       vertices = zvIterateChildrenElement(mesh, "vertices", vertices)) {
    for (const TiXmlElement* input = zvIterateChildrenElement(vertices, "input", nullptr); input;
         input = zvIterateChildrenElement(vertices, "input", input)) {
      if (Attribute(input, "semantic") == "POSITION") found = GetFloatSourceFromInput(input);
    }
  }
  return found;
}

bool TDAEModelParser::ParseMeshTypeElement(const str& id, const ArrayAccessor<float>* positions,
                                           const TiXmlElement* element, TRenderer::EDrawType type) {
  const str where = str::getFormatted("%s of geometry %s", KindName(type), id);
  TPrimitive primitive;
  primitive.material = Attribute(element, "material");
  primitive.type = type;
  // Of the texture-coordinate sets the lowest present is used.
  std::map<int, TInput> texcoords;
  bool hasInput = false;
  bool hasVertex = false;
  uint32_t largestOffset = 0;
  for (const TiXmlElement* input = zvIterateChildrenElement(element, "input", nullptr); input;
       input = zvIterateChildrenElement(element, "input", input)) {
    const str semantic = Attribute(input, "semantic");
    int offset = 0;
    if (input->QueryIntAttribute("offset", &offset) != TIXML_SUCCESS || offset < 0 || offset > 1024) {
      dae::ReportRefused(mBaseName, str::getFormatted("%s: its input %s has no offset; left out", where, semantic));
      return false;
    }
    hasInput = true;
    largestOffset = std::max(largestOffset, uint32_t(offset));
    int set = 0;
    input->QueryIntAttribute("set", &set);
    if (semantic == "VERTEX") {
      hasVertex = true;
      primitive.position = TInput(positions, offset);
    } else if (semantic == "TEXCOORD") {
      texcoords[set] = TInput(GetFloatSourceFromInput(input), offset);
    } else if ((semantic == "NORMAL" || semantic == "COLOR") && set <= 0) {
      (semantic == "NORMAL" ? primitive.normal : primitive.color) = TInput(GetFloatSourceFromInput(input), offset);
    }
  }
  if (!hasInput || !hasVertex || !positions) {
    dae::ReportRefused(mBaseName, str::getFormatted("%s: %s; left out", where,
                                                    !hasInput    ? "it has no inputs"
                                                    : !hasVertex ? "it has no VERTEX input"
                                                                 : "its vertices have no positions"));
    return false;
  }
  for (const auto& set : texcoords) {
    if (set.second.first) {
      primitive.texcoord = set.second;
      break;
    }
  }
  // Every input has its own offset; inputs may share one.
  primitive.k = largestOffset + 1;
  const uint32_t k = primitive.k;

  if (IsStripKind(type)) {
    // Every "p" is one whole strip, fan or line strip.
    const size_t least = type == TRenderer::kLineStrip ? 2 : 3;
    for (const TiXmlElement* p = zvIterateChildrenElement(element, "p", nullptr); p;
         p = zvIterateChildrenElement(element, "p", p)) {
      std::vector<int> run;
      dae::ScanInts(run, p->GetText());
      run.resize(run.size() / k * k);
      if (run.size() / k >= least) primitive.runs.push_back(std::move(run));
    }
  } else {
    int count = 0;
    element->QueryIntAttribute("count", &count);
    if (count <= 0) {
      dae::ReportRefused(mBaseName, str::getFormatted("%s: its count is missing or not above 0; left out", where));
      return false;
    }
    const uint32_t corners = type == TRenderer::kLines ? 2 : 3;
    const uint64_t expected = count > 0 ? uint64_t(count) * corners * k : 0;
    std::vector<int> run;
    const TiXmlElement* p = element->FirstChildElement("p");
    if (expected && p) dae::ScanInts(run, p->GetText(), size_t(expected));
    if (run.size() < expected) {
      const size_t whole = run.size() / (corners * k);
      dae::ReportCut(mBaseName, str::getFormatted("%s: its count asks for %u indices and it holds %u; %u read", where,
                                                  unsigned(expected), unsigned(run.size()),
                                                  unsigned(whole * corners * k)));
      run.resize(whole * corners * k);
    }
    if (!run.empty()) primitive.runs.push_back(std::move(run));
  }
  if (primitive.runs.empty()) {
    dae::ReportRefused(mBaseName, str::getFormatted("%s: it has no whole primitive; left out", where));
    return false;
  }

  // Every index must name an element of its source.
  const TInput* used[] = {&primitive.position, &primitive.normal, &primitive.color, &primitive.texcoord};
  for (const std::vector<int>& run : primitive.runs) {
    for (size_t v = 0; v < run.size(); v += k) {
      for (const TInput* input : used) {
        if (!input->first) continue;
        const int index = run[v + input->second];
        if (index < 0 || uint32_t(index) >= input->first->count) {
          dae::ReportRefused(mBaseName, str::getFormatted("%s: its index %d names no element of a source of %u; left out",
                                                          where, index, unsigned(input->first->count)));
          return false;
        }
      }
    }
  }
  return AddMesh(id, primitive);
}

bool TDAEModelParser::AddMesh(const str& id, const TPrimitive& given) {
  TPrimitive primitive = given;
  // Normals win over colours: such a primitive is plain.
  if (primitive.normal.first && primitive.color.first) primitive.color = TInput(nullptr, 0);
  return primitive.color.first ? AddMeshPieces<TLitVert>(id, primitive) : AddMeshPieces<TVert>(id, primitive);
}

namespace {

// Value (i, c) of a source, 0 for a missing source or component.
float Component(const TDAEModelParser::ArrayAccessor<float>* source, int i, uint32_t c) {
  return source && c < source->NumComponents() ? (*source)(uint32_t(i), c) : 0.0f;
}

void BuildVertex(TVert& vert, const TDAEModelParser::TInput& normal, const TDAEModelParser::TInput& texcoord,
                 const int* corner) {
  const auto* n = normal.first;
  const int ni = n ? corner[normal.second] : 0;
  vert.mNormal = TVec3(Component(n, ni, 0), Component(n, ni, 1), Component(n, ni, 2));
  if (const auto* t = texcoord.first) {
    const int ti = corner[texcoord.second];
    vert.mUV = TVec2(Component(t, ti, 0), 1.0f - Component(t, ti, 1));
  } else {
    vert.mUV = TVec2(0, 0);
  }
}

void BuildVertex(TLitVert& vert, const TDAEModelParser::TInput& color, const TDAEModelParser::TInput& texcoord,
                 const int* corner) {
  const auto* c = color.first;
  const int ci = corner[color.second];
  // Without a fourth component a colour is opaque.
  const float alpha = c->NumComponents() > 3 ? Component(c, ci, 3) : 1.0f;
  vert.mColor = TColor32(TColor(Component(c, ci, 0), Component(c, ci, 1), Component(c, ci, 2), alpha));
  if (const auto* t = texcoord.first) {
    const int ti = corner[texcoord.second];
    vert.mUV = TVec2(Component(t, ti, 0), Component(t, ti, 1));
  } else {
    vert.mUV = TVec2(0, 0);
  }
}

// The corners of the triangles (or segments) of one strip, fan or line
// strip, each triangle wound as the strip draws it.
void AppendAsList(std::vector<const int*>& corners, const std::vector<int>& run, uint32_t k,
                  TRenderer::EDrawType type) {
  const size_t n = run.size() / k;
  auto at = [&](size_t v) { return run.data() + v * k; };
  for (size_t i = 0; i + (type == TRenderer::kLineStrip ? 1 : 2) < n; ++i) {
    if (type == TRenderer::kLineStrip) {
      corners.insert(corners.end(), {at(i), at(i + 1)});
    } else if (type == TRenderer::kTriangleFan) {
      corners.insert(corners.end(), {at(0), at(i + 1), at(i + 2)});
    } else if (i % 2 == 0) {
      corners.insert(corners.end(), {at(i), at(i + 1), at(i + 2)});
    } else {
      corners.insert(corners.end(), {at(i + 1), at(i), at(i + 2)});
    }
  }
}

}  // namespace

template <class Vert>
bool TDAEModelParser::AddMeshPieces(const str& id, const TPrimitive& primitive) {
  const bool lit = primitive.color.first != nullptr;
  const TInput& second = lit ? primitive.color : primitive.normal;
  const uint32_t k = primitive.k;
  auto keyOf = [&](const int* corner) {
    return TVertexKey{corner[primitive.position.second], second.first ? corner[second.second] : kAbsent,
                      primitive.texcoord.first ? corner[primitive.texcoord.second] : kAbsent};
  };

  // The corners in drawing order, cut into groups that must stay in one
  // mesh: a single strip or fan is one group; lists are cut at each
  // triangle or segment.
  TRenderer::EDrawType type = primitive.type;
  std::vector<const int*> corners;
  size_t group = type == TRenderer::kLines ? 2 : 3;
  if (IsStripKind(type) && primitive.runs.size() == 1) {
    std::map<TVertexKey, bool> distinct;
    const std::vector<int>& run = primitive.runs[0];
    for (size_t v = 0; v < run.size() && distinct.size() <= kMaxVertices; v += k) distinct[keyOf(&run[v])];
    if (distinct.size() <= kMaxVertices) {
      for (size_t v = 0; v < run.size(); v += k) corners.push_back(&run[v]);
      group = corners.size();
    }
  }
  if (corners.empty()) {
    if (IsStripKind(type)) {
      // Several strips, or one too large for a mesh, are drawn as a list.
      for (const std::vector<int>& run : primitive.runs) AppendAsList(corners, run, k, type);
      type = type == TRenderer::kLineStrip ? TRenderer::kLines : TRenderer::kTriangleList;
      group = type == TRenderer::kLines ? 2 : 3;
    } else {
      for (size_t v = 0; v < primitive.runs[0].size(); v += k) corners.push_back(&primitive.runs[0][v]);
    }
  }
  if (corners.empty()) {
    dae::ReportRefused(mBaseName, str::getFormatted("%s of geometry %s: it has no whole primitive; left out",
                                                    KindName(primitive.type), id));
    return false;
  }

  std::map<TVertexKey, uint16_t> numbers;
  std::vector<Vert> verts;
  std::vector<uint16_t> indices;
  std::map<uint32_t, std::vector<uint32_t>> fromPosition;
  const auto* positions = primitive.position.first;
  const float scale = mUnitScale;
  auto finishPiece = [&]() {
    Vert* array = new Vert[verts.size()];
    std::copy(verts.begin(), verts.end(), array);
    auto mesh = boost::shared_ptr<TMeshImpl>(new TMeshImpl(id, array, uint32_t(verts.size()), std::move(indices), type));
    const boost::shared_ptr<TMesh> asMesh = mesh;
    mVertexListsByMesh[asMesh] = std::move(fromPosition);
    RegisterMesh(id, asMesh);
    mEntriesByGeometry[id].push_back(TMeshMaterialData(asMesh, primitive.material));
    meshes.Add(asMesh);
    numbers.clear();
    verts.clear();
    indices.clear();
    fromPosition.clear();
  };
  for (size_t start = 0; start < corners.size(); start += group) {
    const size_t end = std::min(corners.size(), start + group);
    // Only a group that might not fit is counted first.
    if (verts.size() + (end - start) > kMaxVertices) {
      size_t fresh = 0;
      for (size_t c = start; c < end; ++c) fresh += numbers.count(keyOf(corners[c])) ? 0 : 1;
      if (verts.size() + fresh > kMaxVertices) finishPiece();
    }
    for (size_t c = start; c < end; ++c) {
      const int* corner = corners[c];
      const TVertexKey key = keyOf(corner);
      auto found = numbers.find(key);
      if (found == numbers.end()) {
        const uint16_t number = uint16_t(verts.size());
        found = numbers.emplace(key, number).first;
        fromPosition[uint32_t(key.position)].push_back(number);
        Vert vert;
        vert.mPos = TVec3(Component(positions, key.position, 0) * scale, Component(positions, key.position, 1) * scale,
                          Component(positions, key.position, 2) * scale);
        BuildVertex(vert, second, primitive.texcoord, corner);
        verts.push_back(vert);
      }
      indices.push_back(found->second);
    }
  }
  if (!verts.empty()) finishPiece();
  return true;
}

// Each further mesh of an id is registered under the id with "_" added once
// more, passing over names already taken. The tries go on from the id's last
// one, so that many meshes of one id are not each tried against every name
// before them; beyond kMaxUnderscores the count is written as a number, so
// that no name grows with the number of meshes.
void TDAEModelParser::RegisterMesh(const str& id, const boost::shared_ptr<TMesh>& mesh) {
  TAssetManager* manager = TAssetManager::GetInstance();
  if (!manager) return;
  const size_t kMaxUnderscores = 32;
  size_t& tried = mRegistrationTries[id];
  str name;
  for (;; ++tried) {
    name = tried <= kMaxUnderscores ? id + str(std::string(tried, '_').c_str())
                                    : id + str::getFormatted("_%u", unsigned(tried));
    if (!manager->GetAsset(name)) break;
  }
  ++tried;
  manager->AddAsset(name, mesh, false);
}

bool TDAEModelParser::FindMesh(std::vector<TMeshMaterialData>& out, const str& geometryId) const {
  const auto found = mEntriesByGeometry.find(geometryId);
  if (found == mEntriesByGeometry.end() || found->second.empty()) return false;
  out.insert(out.end(), found->second.begin(), found->second.end());
  return true;
}

}  // namespace QL51
