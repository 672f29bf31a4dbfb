// Loading a generated scene-interchange document of about 9 MB (a skinned
// grid of 100,000 triangles with normals and texture coordinates on two
// joints, and 200 matrix keys) through the asset manager, which reads and
// parses it and makes its mesh, skinned mesh, model and animation, against
// reading the same file through the same file layer, parsing it with
// TinyXML, converting its numbers with strtof and building the same members
// in plain loops: the mesh's vertices (one per distinct combination of
// indices) and 16-bit indices, each vertex's influences, the bones' inverse
// binds, the skeleton and the animation's keys. Prints the ratio of the
// two.
#include <benchmark/benchmark.h>

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "zv/asset_manager.h"
#include "zv/container_file.h"
#include "zv/file.h"
#include "zv/vector_math.h"
#include "zv/vertex_set.h"

namespace {

// Times two ways of turning the same document into scene members, and refuses a comparison whose
// two sides differ in vertex or index count. One side loads through the asset manager held by
// gScene. The other reads the text, parses it and passes the root element to BuildScene, which
// looks up float arrays by id in Sources and fills a PlainScene. BuildScene works in order: the
// mesh first, since the skin needs its record of which vertices came from each position, then the
// skeleton and the keys. SameMesh runs both paths once and compares them.
const char* const kName = "bench/bench.dae";

struct Scene {
  Scene() { QL51::TFile::ScanFolderForResources(ZV_DAE_SAMPLES_DIR, "bench/"); }
  QL51::TAssetManager assets;
};

// Null here and handed to the shared main; it must point to a Scene before BM_LoadAsset or
// SameMesh uses it.
Scene* gScene = nullptr;

void BM_LoadAsset(benchmark::State& state) {
  int members = 0;
  for (auto _ : state) {
    const boost::shared_ptr<QL51::TAsset> asset = gScene->assets.LoadAsset(kName, false, false);
    const boost::shared_ptr<QL51::TContainerFile> file =
        asset ? asset->GetSharedCast<QL51::TContainerFile>() : boost::shared_ptr<QL51::TContainerFile>();
    members = file ? file->GetMeshes().Size() + file->GetModels().Size() + file->GetAnimations().Size() : 0;
  }
  // Only the last iteration's count is tested. Three lists must add up to four members, for
  // example two meshes, one model and one animation; a failed load counts as 0.
  if (members != 4) state.SkipWithError("the document's mesh, skin, model and animation were not made");
}
BENCHMARK(BM_LoadAsset)->Unit(benchmark::kMillisecond);

// What the reference builds from the document, as the engine builds its
// members: the mesh's vertices (one per distinct combination of position,
// normal and texture coordinate indices) and 16-bit indices, the skin's
// influences per vertex (at most four, heaviest first, summing to one) and
// its bones' inverse binds, the skeleton's bones and the animation's keys.
struct PlainScene {
  std::vector<QL51::TVert> verts;
  std::vector<uint16_t> indices;
  struct Influences {
    // 0xFFFF fills the joint slots that hold no influence. A vertex that gets no weights keeps
    // this default, with its whole weight of 1 on the first slot.
    uint16_t joints[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    float weights[4] = {1, 0, 0, 0};
  };
  std::vector<Influences> skin;
  std::vector<QL51::TMat4> inverseBinds;
  std::vector<std::pair<std::string, QL51::TMat4>> bones;
  std::vector<float> keyTimes;
  std::vector<QL51::TMat4> keys;
};

// The numbers of a text, converted with strtof (strtol for whole numbers).
void Floats(const char* text, std::vector<float>& out) {
  for (char* end = nullptr; text && *text; text = end) {
    const float value = std::strtof(text, &end);
    // No progress means that no number is left. For "1 2.5 " the loop appends 1 and 2.5, then
    // stops at the trailing space, where strtof leaves end at text. A null text appends nothing.
    if (end == text) break;
    out.push_back(value);
  }
}
void Ints(const char* text, std::vector<int>& out) {
  for (char* end = nullptr; text && *text; text = end) {
    const long value = std::strtol(text, &end, 10);
    if (end == text) break;
    out.push_back(int(value));
  }
}

// Passes null through, so lookups can be nested without a test at each level: one missing element
// makes the whole chain null.
const TiXmlElement* Child(const TiXmlElement* e, const char* name) { return e ? e->FirstChildElement(name) : nullptr; }
std::string Attribute(const TiXmlElement* e, const char* name) {
  const char* value = e ? e->Attribute(name) : nullptr;
  return value ? value : "";
}
// "#id" to "id".
std::string Target(const TiXmlElement* e, const char* name) {
  const std::string value = Attribute(e, name);
  return value.empty() || value[0] != '#' ? value : value.substr(1);
}

// Takes 16 floats row by row without transposing: m[7] lands in row 1, column 3. The caller must
// make sure that 16 are there.
QL51::TMat4 Matrix(const float* m) {
  QL51::TMat4 out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) out.m[r][c] = m[4 * r + c];
  }
  return out;
}

// Every source's float array, by the source's id, with its stride.
struct Sources {
  struct Source {
    std::vector<float> values;
    size_t stride = 1;
  };
  std::map<std::string, Source> byId;
  void Read(const TiXmlElement* parent) {
    for (const TiXmlElement* source = Child(parent, "source"); source;
         source = source->NextSiblingElement("source")) {
      const TiXmlElement* array = Child(source, "float_array");
      // A source without a float_array gets no entry, so Find returns null for its id.
      if (!array) continue;
      Source& s = byId[Attribute(source, "id")];
      Floats(array->GetText(), s.values);
      const TiXmlElement* accessor = Child(Child(source, "technique_common"), "accessor");
      int stride = 1;
      if (accessor) accessor->QueryIntAttribute("stride", &stride);
      // At least 1, because BuildScene divides by the stride to count positions.
      s.stride = size_t(std::max(stride, 1));
    }
  }
  // The pointer leads into the map's own node, so it stays valid while this Sources lives, even if
  // more sources are read.
  const Source* Find(const std::string& id) const {
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : &found->second;
  }
};

// Builds the scene's members; false when the document does not hold them.
bool BuildScene(const TiXmlElement* root, PlainScene& scene) {
  Sources sources;
  const TiXmlElement* mesh = Child(Child(Child(root, "library_geometries"), "geometry"), "mesh");
  sources.Read(mesh);
  const TiXmlElement* triangles = Child(mesh, "triangles");
  if (!triangles) return false;
  // The inputs' sources and offsets; VERTEX reaches the positions through
  // the vertices element.
  const Sources::Source* position = nullptr;
  const Sources::Source* normal = nullptr;
  const Sources::Source* texcoord = nullptr;
  int positionAt = 0, normalAt = 0, texcoordAt = 0, k = 1;
  for (const TiXmlElement* input = Child(triangles, "input"); input; input = input->NextSiblingElement("input")) {
    int offset = 0;
    input->QueryIntAttribute("offset", &offset);
    // k becomes the number of integers per corner: one more than the largest offset, not the
    // number of inputs, as inputs may share an offset. Offsets 0, 1 and 2 give k = 3.
    k = std::max(k, offset + 1);
    const std::string semantic = Attribute(input, "semantic");
    if (semantic == "VERTEX") {
      position = sources.Find(Target(Child(Child(mesh, "vertices"), "input"), "source"));
      positionAt = offset;
    } else if (semantic == "NORMAL") {
      normal = sources.Find(Target(input, "source"));
      normalAt = offset;
    } else if (semantic == "TEXCOORD") {
      texcoord = sources.Find(Target(input, "source"));
      texcoordAt = offset;
    }
  }
  if (!position || !normal || !texcoord) return false;
  std::vector<int> corners;
  Ints(Child(triangles, "p")->GetText(), corners);
  // Each distinct (position, normal, texture coordinate) once.
  std::unordered_map<uint64_t, uint16_t> numbers;
  // For each position, the numbers of the vertices made from it. One position can yield several
  // vertices when its normal or texture coordinate differs, and the skin, stored per position,
  // must reach them all.
  std::vector<std::vector<uint16_t>> fromPosition(position->values.size() / position->stride);
  // Integers left over after the last full corner are ignored: with k = 3, eight integers make two
  // corners.
  for (size_t c = 0; c + size_t(k) <= corners.size(); c += size_t(k)) {
    const int p = corners[c + size_t(positionAt)], n = corners[c + size_t(normalAt)];
    const int t = corners[c + size_t(texcoordAt)];
    // The sign is tested before the cast, as a negative int would turn into a huge size_t. A
    // texture coordinate needs both its floats: with stride 2 and 10 values, t = 4 reads floats 8
    // and 9 and passes, while t = 5 fails the build.
    if (p < 0 || size_t(p) >= fromPosition.size() || n < 0 || size_t(n) * 3 + 2 >= normal->values.size() || t < 0 ||
        size_t(t) * texcoord->stride + 1 >= texcoord->values.size()) {
      return false;
    }
    // Packs the three indices into one number, with 21 bits each for n and t. Keys stay distinct
    // while n and t are below 2,097,152; p = 1, n = 2, t = 3 gives 4398050705411.
    const uint64_t key = uint64_t(p) << 42 | uint64_t(n) << 21 | uint64_t(t);
    auto found = numbers.find(key);
    if (found == numbers.end()) {
      // A 16-bit index reaches 65535 at most, so the 65,537th distinct vertex fails the build
      // instead of wrapping round to 0.
      if (scene.verts.size() >= 65536) return false;
      // The number is taken before the vertex is appended, so it equals the slot that the vertex
      // is about to fill.
      found = numbers.emplace(key, uint16_t(scene.verts.size())).first;
      fromPosition[size_t(p)].push_back(found->second);
      const float* pv = &position->values[size_t(p) * position->stride];
      const float* nv = &normal->values[size_t(n) * normal->stride];
      const float* tv = &texcoord->values[size_t(t) * texcoord->stride];
      // The second texture coordinate is flipped: 0.25 in the document is stored as 0.75.
      scene.verts.push_back(QL51::TVert{QL51::TVec3(pv[0], pv[1], pv[2]), QL51::TVec3(nv[0], nv[1], nv[2]),
                                        QL51::TVec2(tv[0], 1.0f - tv[1])});
    }
    // Runs for repeated corners too, so there is one index per corner, in document order.
    scene.indices.push_back(found->second);
  }

  // The skin: each position's pairs of joint and weight.
  const TiXmlElement* skin = Child(Child(Child(root, "library_controllers"), "controller"), "skin");
  Sources skinSources;
  skinSources.Read(skin);
  const TiXmlElement* weights = Child(skin, "vertex_weights");
  const Sources::Source* weightValues = nullptr;
  int jointAt = 0, weightAt = 0, pair = 1;
  for (const TiXmlElement* input = Child(weights, "input"); input; input = input->NextSiblingElement("input")) {
    int offset = 0;
    input->QueryIntAttribute("offset", &offset);
    pair = std::max(pair, offset + 1);
    if (Attribute(input, "semantic") == "JOINT") jointAt = offset;
    if (Attribute(input, "semantic") == "WEIGHT") {
      weightValues = skinSources.Find(Target(input, "source"));
      weightAt = offset;
    }
  }
  const TiXmlElement* joints = Child(skin, "joints");
  const Sources::Source* binds = nullptr;
  for (const TiXmlElement* input = Child(joints, "input"); input; input = input->NextSiblingElement("input")) {
    if (Attribute(input, "semantic") == "INV_BIND_MATRIX") binds = skinSources.Find(Target(input, "source"));
  }
  if (!weightValues || !binds) return false;
  for (size_t b = 0; b + 16 <= binds->values.size(); b += 16) scene.inverseBinds.push_back(Matrix(&binds->values[b]));
  std::vector<int> vcount, v;
  Ints(Child(weights, "vcount")->GetText(), vcount);
  Ints(Child(weights, "v")->GetText(), v);
  // Must follow the mesh, as it sizes the skin to the finished vertex list.
  scene.skin.assign(scene.verts.size(), PlainScene::Influences());
  std::vector<std::pair<float, uint16_t>> pairs;
  // Runs on through v across all positions. With two integers per pair and counts 2 and 1, the
  // first position uses v[0] to v[3] and the second starts at v[4].
  size_t at = 0;
  for (size_t i = 0; i < vcount.size() && i < fromPosition.size(); ++i) {
    pairs.clear();
    for (int j = 0; j < vcount[i]; ++j, at += size_t(pair)) {
      if (at + size_t(pair) > v.size()) return false;
      const int weight = v[at + size_t(weightAt)];
      if (weight < 0 || size_t(weight) >= weightValues->values.size()) return false;
      pairs.emplace_back(weightValues->values[size_t(weight)], uint16_t(v[at + size_t(jointAt)]));
    }
    // Heaviest first; equal weights put the higher joint number first, so the order does not
    // depend on the document's.
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a > b; });
    const size_t kept = std::min<size_t>(pairs.size(), 4);
    float sum = 0;
    // Dropping pairs beyond the fourth loses weight, so the kept ones are divided by their own
    // sum: 0.4, 0.3, 0.2, 0.05 and 0.05 keep 0.95, and the first becomes about 0.421.
    for (size_t s = 0; s < kept; ++s) sum += pairs[s].first;
    // Avoids dividing by zero and leaves these vertices their defaults. The position's pairs are
    // already consumed, so the next one still starts at the right place.
    if (!(sum > 0)) continue;
    for (uint16_t vertex : fromPosition[i]) {
      PlainScene::Influences& influences = scene.skin[vertex];
      for (size_t s = 0; s < kept; ++s) {
        influences.joints[s] = pairs[s].second;
        influences.weights[s] = pairs[s].first / sum;
      }
    }
  }

  // The skeleton: the scene's nodes with their matrices.
  std::vector<const TiXmlElement*> nodes;
  for (const TiXmlElement* node = Child(Child(Child(root, "library_visual_scenes"), "visual_scene"), "node"); node;
       node = node->NextSiblingElement("node")) {
    nodes.push_back(node);
  }
  // The list doubles as a queue: children are appended while it is walked, so each parent's bone
  // comes before its children's. The walk goes by index because appending may move the storage and
  // invalidate iterators.
  for (size_t n = 0; n < nodes.size(); ++n) {
    // Skips a node that places the skinned mesh, together with its children, since they are never
    // queued.
    if (Child(nodes[n], "instance_controller")) continue;
    std::vector<float> numbers16;
    if (const TiXmlElement* matrix = Child(nodes[n], "matrix")) Floats(matrix->GetText(), numbers16);
    // A matrix that is missing or does not have exactly 16 numbers gives a default-constructed
    // TMat4; the bone itself is still added.
    scene.bones.emplace_back(Attribute(nodes[n], "id"), numbers16.size() == 16 ? Matrix(numbers16.data()) : QL51::TMat4());
    for (const TiXmlElement* child = Child(nodes[n], "node"); child; child = child->NextSiblingElement("node")) {
      nodes.push_back(child);
    }
  }

  // The animation's keys.
  const TiXmlElement* animation = Child(Child(root, "library_animations"), "animation");
  Sources keySources;
  keySources.Read(animation);
  const TiXmlElement* sampler = Child(animation, "sampler");
  for (const TiXmlElement* input = Child(sampler, "input"); input; input = input->NextSiblingElement("input")) {
    const Sources::Source* source = keySources.Find(Target(input, "source"));
    // Holds for every sampler input, whatever its semantic: each must name a source that has a
    // float array.
    if (!source) return false;
    if (Attribute(input, "semantic") == "INPUT") scene.keyTimes = source->values;
    if (Attribute(input, "semantic") == "OUTPUT") {
      for (size_t m = 0; m + 16 <= source->values.size(); m += 16) scene.keys.push_back(Matrix(&source->values[m]));
    }
  }
  // Success needs a vertex, two bones, and exactly one matrix for each key time, with at least one
  // key.
  return !scene.verts.empty() && scene.bones.size() >= 2 && scene.keys.size() == scene.keyTimes.size() &&
         !scene.keys.empty();
}

void BM_ParseAndBuild(benchmark::State& state) {
  size_t vertices = 0;
  for (auto _ : state) {
    // File, text, document and scene are all local to the iteration, so opening, reading and
    // freeing them are timed along with the parse.
    QL51::TFile file;
    if (!file.Open(kName, QL51::eFileModeRead)) break;
    std::string text(file.Size(), '\0');
    if (file.Read(&text[0], text.size()) != text.size()) break;
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    PlainScene scene;
    vertices = document.RootElement() && BuildScene(document.RootElement(), scene) ? scene.verts.size() : 0;
    benchmark::DoNotOptimize(scene.skin.data());
  }
  if (vertices == 0) state.SkipWithError("the document's scene was not built");
}
BENCHMARK(BM_ParseAndBuild)->Unit(benchmark::kMillisecond);

// Both sides build a mesh of as many vertices and indices.
bool SameMesh(Scene& scene) {
  unsigned verts = 0, indices = 0;
  {
    const boost::shared_ptr<QL51::TAsset> asset = scene.assets.LoadAsset(kName, false, false);
    const boost::shared_ptr<QL51::TContainerFile> file =
        asset ? asset->GetSharedCast<QL51::TContainerFile>() : boost::shared_ptr<QL51::TContainerFile>();
    if (!file) return false;
    for (auto it = file->GetMeshes().GetIter(); it.HasNext();) {
      const boost::shared_ptr<QL51::TMesh>& mesh = it.GetNext();
      // The mesh with the most vertices stands for the engine's side; on a tie the first one found
      // stays. With no mesh the count remains 0, which cannot match, as BuildScene succeeds only
      // with vertices.
      if (mesh->GetNumVerts() > verts) {
        verts = mesh->GetNumVerts();
        indices = mesh->GetNumIndices();
      }
    }
  }
  QL51::TFile file;
  if (!file.Open(kName, QL51::eFileModeRead)) return false;
  std::string text(file.Size(), '\0');
  if (file.Read(&text[0], text.size()) != text.size()) return false;
  TiXmlDocument document;
  document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  PlainScene plain;
  if (!document.RootElement() || !BuildScene(document.RootElement(), plain)) return false;
  // Printed before the comparison, so the counts are visible when they differ too.
  std::printf("the mesh: %u vertices, %u indices; the plain loops: %zu vertices, %zu indices\n", verts, indices,
              plain.verts.size(), plain.indices.size());
  return verts == plain.verts.size() && indices == plain.indices.size();
}

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv, gScene, SameMesh, "the two sides did not build the same mesh",
      {{"LoadAsset / TinyXML parse, strtof and the members built (no target)", "BM_LoadAsset", "BM_ParseAndBuild"}});
}
