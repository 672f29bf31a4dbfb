// Skins and skeletons: each pair of a skin controller and a static mesh of
// its geometry becomes one skinned mesh with at most four influences per
// vertex; the subtree under a scene's root skeleton node (the lowest common
// ancestor of its controller instances' skeleton references) becomes the
// scene's skeleton. Controllers are read when a node first instances them,
// skeletons when a model is made.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/model/dae_model_parser.h"
#include "core/model/dae_text.h"
#include "core/model/mesh_impl.h"
#include "core/model/skeleton.h"
#include "core/model/skin_mesh.h"
#include "zv/tinyxml_loader.h"

namespace QL51 {

using dae::Attribute;
using dae::ChildText;
using dae::WithoutFirst;

namespace {

// The position of each influence's joint and weight index within a pair of
// "v", and the number of indices per pair.
struct TWeightLayout {
  const TDAEModelParser::ArrayAccessor<str>* jointNames = nullptr;
  const TDAEModelParser::ArrayAccessor<float>* weights = nullptr;
  uint32_t jointAt = 0;
  uint32_t weightAt = 0;
  // One more than the greatest offset among the inputs, so both positions above are below it.
  uint32_t k = 0;
};

}  // namespace

// The controller is parsed at its first instance and later instances reuse its meshes. Only the
// first controller with the id is considered. The result is true as soon as one skin could be
// appended, even if another of the same controller failed.
bool TDAEModelParser::FindSkin(std::vector<TMeshMaterialData>& out, const str& controllerId, const str& skeletonRoot) {
  auto appendCopies = [&]() {
    const auto found = mEntriesByController.find(controllerId);
    if (found == mEntriesByController.end() || found->second.empty()) return false;
    // Copied by value so that the cached entry keeps its empty skeleton name and can be placed
    // again under another scene's root.
    for (TMeshMaterialData entry : found->second) {
      entry.skeleton = skeletonRoot;
      out.push_back(entry);
    }
    return true;
  };
  if (appendCopies()) return true;
  for (const TiXmlElement* library = zvIterateChildrenElement(mRoot, "library_controllers", nullptr); library;
       library = zvIterateChildrenElement(mRoot, "library_controllers", library)) {
    for (const TiXmlElement* controller = zvIterateChildrenElement(library, "controller", nullptr); controller;
         controller = zvIterateChildrenElement(library, "controller", controller)) {
      if (Attribute(controller, "id") != controllerId) continue;
      const bool read = ParseController(controller);
      // The copies must be taken after the parse fills the table, and appendCopies stands first so
      // that it runs whatever the parse returned.
      return appendCopies() || read;
    }
  }
  return false;
}

// A geometry can have several static meshes, for example one per material, and each gets its own
// skin from the same "skin" element. A controller without that element gives false and no entries.
bool TDAEModelParser::ParseController(const TiXmlElement* controller) {
  const TiXmlElement* skin = controller->FirstChildElement("skin");
  if (!skin) return false;
  std::vector<TMeshMaterialData> statics;
  bool ok = FindMesh(statics, WithoutFirst(Attribute(skin, "source")));
  const str id = Attribute(controller, "id");
  for (const TMeshMaterialData& entry : statics) ok = ParseSkin(id, skin, entry) && ok;
  return ok;
}

// Works through sources, inputs, matrices and weights in that order and registers the skinned mesh
// only at the very end, so a refusal at any step leaves no half-made skin in the tables or in
// meshes.
bool TDAEModelParser::ParseSkin(const str& controllerId, const TiXmlElement* skin, const TMeshMaterialData& entry) {
  auto refuse = [&](const str& why) {
    dae::ReportRefused(mBaseName, str::getFormatted("skin of controller %s: %s; left out", controllerId, why));
    return false;
  };
  bool ok = true;
  for (const TiXmlElement* source = zvIterateChildrenElement(skin, "source", nullptr); source;
       source = zvIterateChildrenElement(skin, "source", source)) {
    // The sources go into mState first because the inputs below are resolved to sources by
    // reference.
    ok = ParseSource(source) && ok;
  }
  TMat4 bindShape;
  if (const TiXmlElement* matrix = skin->FirstChildElement("bind_shape_matrix")) {
    if (!dae::ScanMatrix(bindShape, matrix->GetText(), mUnitScale)) {
      dae::ReportCut(mBaseName, str::getFormatted("controller %s: its bind shape is not sixteen numbers; identity used",
                                                  controllerId));
    }
  }
  const TiXmlElement* vertexWeights = skin->FirstChildElement("vertex_weights");
  const TiXmlElement* joints = skin->FirstChildElement("joints");
  if (!vertexWeights || !joints) return refuse(!vertexWeights ? "it has no vertex_weights" : "it has no joints");

  // The weights' inputs, each at its own offset within a pair.
  TWeightLayout layout;
  for (const TiXmlElement* input = zvIterateChildrenElement(vertexWeights, "input", nullptr); input;
       input = zvIterateChildrenElement(vertexWeights, "input", input)) {
    int offset = 0;
    // A wrong offset would shift every pair, so the skin is refused rather than guessed at. The
    // upper bound keeps layout.k at 1025 or less.
    if (input->QueryIntAttribute("offset", &offset) != TIXML_SUCCESS || offset < 0 || offset > 1024) {
      return refuse("an input of its vertex_weights has no offset");
    }
    // Inputs of any semantic count here, since each takes up room in "v" even if its values are
    // not used. With JOINT at 0 and WEIGHT at 1, k is 2 and a vertex with three influences takes
    // six numbers.
    layout.k = std::max(layout.k, uint32_t(offset) + 1);
    const str semantic = Attribute(input, "semantic");
    if (semantic == "JOINT") {
      layout.jointNames = GetStringSourceFromInput(input);
      layout.jointAt = uint32_t(offset);
    } else if (semantic == "WEIGHT") {
      layout.weights = GetFloatSourceFromInput(input);
      layout.weightAt = uint32_t(offset);
    }
  }
  const TiXmlElement* vcountElement = vertexWeights->FirstChildElement("vcount");
  const TiXmlElement* vElement = vertexWeights->FirstChildElement("v");
  if (!vcountElement || !vElement) return refuse("its vertex_weights have no vcount or no v") && ok;
  int declared = 0;
  vertexWeights->QueryIntAttribute("count", &declared);
  // A missing or negative count becomes 0 here; cast directly, -1 would become a huge size.
  const size_t count = declared > 0 ? size_t(declared) : 0;
  std::vector<int> v;
  std::vector<int> vcount;
  dae::ScanInts(v, vElement->GetText());
  dae::ScanInts(vcount, vcountElement->GetText(), count);
  // A short vcount is not fatal: the loop below runs over the entries that were read, and the
  // remaining vertices keep default influences.
  if (vcount.size() < count) {
    dae::ReportCut(mBaseName, str::getFormatted("controller %s: its vcount holds %u of its %u vertices", controllerId,
                                                unsigned(vcount.size()), unsigned(count)));
  }

  // The joint numbers in "v" are checked against this list of names, and the inverse binds are
  // taken in the same order, so one slot number selects both a bone's name and its matrix.
  const ArrayAccessor<str>* boneNames = nullptr;
  const ArrayAccessor<float>* inverseBinds = nullptr;
  for (const TiXmlElement* input = zvIterateChildrenElement(joints, "input", nullptr); input;
       input = zvIterateChildrenElement(joints, "input", input)) {
    const str semantic = Attribute(input, "semantic");
    if (semantic == "JOINT") boneNames = GetStringSourceFromInput(input);
    if (semantic == "INV_BIND_MATRIX") inverseBinds = GetFloatSourceFromInput(input);
  }
  // No mesh is made without weights or inverse binds, but this alone does not turn the result
  // false.
  if (!layout.weights || !inverseBinds) return ok;
  if (!boneNames) return refuse("its joints have no JOINT source");
  // With at most 65535 joints the largest index is 65534, so the casts to uint16_t below lose
  // nothing.
  if (boneNames->count > 0xFFFFu) return refuse("it has more joints than 16-bit bone slots reach");

  // The static mesh supplies the vertex count and is handed to the skinned mesh, so an entry that
  // is not a TMeshImpl cannot be skinned.
  const boost::shared_ptr<TMeshImpl> unskinned = boost::dynamic_pointer_cast<TMeshImpl>(entry.mesh);
  if (!unskinned) return false;
  std::vector<TMat4> boneMatrices;
  // Read with scale 1 because the unit scale is applied to the bind poses below; scaling here as
  // well would apply it twice.
  if (!ReadMat4s(boneMatrices, *inverseBinds, 1.0f, str::getFormatted("inverse binds of controller %s", controllerId))) {
    return false;
  }
  // Each joint needs a matrix in its slot. Surplus matrices are accepted, since no joint number
  // can reach them.
  if (boneMatrices.size() < boneNames->count) {
    return refuse(str::getFormatted("it has %u inverse binds for %u joints", unsigned(boneMatrices.size()),
                                    unsigned(boneNames->count)));
  }
  for (TMat4& matrix : boneMatrices) {
    if (mUnitScale != 1.0f) {
      // The bind pose's translation is scaled, its rotation kept.
      TMat4 bindPose = matrix.Inverse();
      // Column 3 of the first three rows is the translation in this layout. With a unit scale of
      // 0.01, a bone at x = 100 in the document ends at x = 1.
      for (int r = 0; r < 3; ++r) bindPose.m[r][3] *= mUnitScale;
      matrix = bindPose.Inverse();
    }
    // In column-vector form the right-hand factor acts first: a vertex goes through the bind shape
    // and then into the bone's space.
    matrix = matrix * bindShape;
  }

  // Sized by the mesh's vertices, not by the document's positions, as one position can have become
  // several vertices. A vertex that gets no weights below keeps the default value.
  std::vector<TSkinMesh::TVertexSkinInfo> influences(unskinned->GetNumVerts());
  // Maps a position number of the document to the mesh vertices made from it. If position 5 became
  // vertices 7 and 12, both receive the influences that "v" lists for 5.
  const std::map<uint32_t, std::vector<uint32_t>>& fromPosition = mVertexListsByMesh[entry.mesh];
  std::vector<std::pair<float, uint16_t>> pairs;
  unsigned weightless = 0;
  // The place in "v" where the current vertex's pairs begin. It depends on the counts of all
  // earlier vertices, so none may be skipped without advancing it.
  size_t b = 0;
  for (size_t i = 0; i < vcount.size(); ++i) {
    const int n = vcount[i];
    // Guards both reads below, since jointAt and weightAt are less than k. The product is formed
    // in size_t so that a large n does not wrap in 32 bits. With b = 6, n = 2 and k = 2, v must
    // hold at least 10 numbers.
    if (n < 0 || b + size_t(n) * layout.k > v.size()) {
      return refuse(str::getFormatted("its v ends before the %d influences of vertex %u", n, unsigned(i)));
    }
    pairs.clear();
    for (int j = 0; j < n; ++j) {
      const int joint = v[b + size_t(j) * layout.k + layout.jointAt];
      const int weight = v[b + size_t(j) * layout.k + layout.weightAt];
      if (joint < 0 || uint32_t(joint) >= boneNames->count) {
        return refuse(str::getFormatted("vertex %u names joint %d of %u", unsigned(i), joint, unsigned(boneNames->count)));
      }
      if (weight < 0 || uint32_t(weight) >= layout.weights->count) {
        return refuse(str::getFormatted("vertex %u names weight %d of %u", unsigned(i), weight,
                                        unsigned(layout.weights->count)));
      }
      // A weight that is not a number weighs nothing, so that the pairs sort.
      const float value = (*layout.weights)(uint32_t(weight), 0);
      pairs.emplace_back(std::isnan(value) ? 0.0f : value, uint16_t(joint));
    }
    // Advanced before the continue statements below, so that a position without mesh vertices or
    // usable weights still moves past its own pairs.
    b += size_t(n) * layout.k;
    const auto made = fromPosition.find(uint32_t(i));
    if (made == fromPosition.end() || pairs.empty()) continue;
    // Descending by weight, with the higher joint number first among equals, so that the cut below
    // drops the weakest influences.
    std::sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) { return x > y; });
    const size_t m = std::min<size_t>(pairs.size(), TSkinMesh::kMaxInfluences);
    // Only the kept weights are summed, so they add up to 1 again after the division. Of 0.4, 0.3,
    // 0.15, 0.1 and 0.05 the first four stay, their sum is 0.95 and the first becomes about 0.421.
    float sum = 0;
    for (size_t s = 0; s < m; ++s) sum += pairs[s].first;
    // Written as a negated comparison so that a NaN sum, as from infinities of both signs, is
    // caught along with zero and negative ones. Dividing by any of these would give useless
    // weights.
    if (!(sum > 0) || !std::isfinite(sum)) {
      ++weightless;
      continue;
    }
    for (uint32_t vertex : made->second) {
      TSkinMesh::TVertexSkinInfo& info = influences[vertex];
      for (size_t s = 0; s < m; ++s) {
        info.mBoneSlots[s] = pairs[s].second;
        info.mWeights[s] = pairs[s].first / sum;
      }
    }
  }
  // Counted in the loop and reported once, so that a bad controller gives one line instead of one
  // per vertex.
  if (weightless) {
    dae::ReportCut(mBaseName, str::getFormatted("controller %s: %u vertices have weights that sum to no positive "
                                                "number; they keep their unposed place",
                                                controllerId, weightless));
  }

  std::vector<str> names;
  names.reserve(boneNames->count);
  // Pushed in slot order, so that names[s] and boneMatrices[s] describe the same bone.
  for (uint32_t t = 0; t < boneNames->count; ++t) names.push_back((*boneNames)(t, 0));
  const boost::shared_ptr<TMesh> skinned(new TSkinMesh(controllerId, unskinned, influences, boneMatrices, names));
  RegisterMesh(controllerId, skinned);
  // The static mesh's material symbol is carried over so that ParseMeshInstances can bind it for
  // the skin too. The skeleton name stays empty until FindSkin copies the entry.
  mEntriesByController[controllerId].push_back(TMeshMaterialData(skinned, entry.material));
  meshes.Add(skinned);
  return ok;
}

// rootName is both input and result: the first reference found is taken as it is, and each further
// one reduces it to the lowest common ancestor. References to two arms under one chest node thus
// give the chest.
bool TDAEModelParser::FindRootSkeletonNode(const TiXmlElement* node, str& rootName, const TiXmlElement* scene) {
  for (const TiXmlElement* instance = zvIterateChildrenElement(node, "instance_controller", nullptr); instance;
       instance = zvIterateChildrenElement(node, "instance_controller", instance)) {
    for (const TiXmlElement* skeleton = zvIterateChildrenElement(instance, "skeleton", nullptr); skeleton;
         skeleton = zvIterateChildrenElement(instance, "skeleton", skeleton)) {
      const char* text = skeleton->GetText();
      const str name = WithoutFirst(text ? str(text) : str());
      if (rootName.empty()) {
        rootName = name;
        continue;
      }
      str common;
      FindMutualAncestorBone(scene, name, rootName, common);
      // A reference that shares no named ancestor with the root so far leaves that root unchanged.
      if (!common.empty()) rootName = common;
    }
  }
  for (const TiXmlElement* child = zvIterateChildrenElement(node, "node", nullptr); child;
       child = zvIterateChildrenElement(node, "node", child)) {
    FindRootSkeletonNode(child, rootName, scene);
  }
  return true;
}

// Answers through out, not through the result, which is true in each case: an empty out means that
// no common ancestor was found.
bool TDAEModelParser::FindMutualAncestorBone(const TiXmlElement* scene, const str& a, const str& b, str& out) {
  // Equal ids need no tree and are accepted even if no node of the scene has that id.
  if (a == b) {
    out = a;
    return true;
  }
  out = str();
  const TNodeTree& tree = NodeTreeOf(scene);
  const auto foundA = tree.placeById.find(a);
  const auto foundB = tree.placeById.find(b);
  if (foundA == tree.placeById.end() || foundB == tree.placeById.end()) return true;
  // The deeper place is first raised to the depth of the other, then both climb in step until they
  // meet. From depths 3 and 1, the first climbs two levels before the comparison starts. Levelling
  // cannot run past a top-level node, because it stops at the other's depth, which is at least 0.
  uint32_t x = foundA->second;
  uint32_t y = foundB->second;
  while (tree.depths[x] > tree.depths[y]) x = tree.parents[x];
  while (tree.depths[y] > tree.depths[x]) y = tree.parents[y];
  // Nodes under different top-level nodes have no common ancestor.
  while (x != y && x != TNodeTree::kTop) {
    x = tree.parents[x];
    y = tree.parents[y];
  }
  // An ancestor without an id also gives an empty name, which the caller treats as no ancestor.
  if (x != TNodeTree::kTop) out = tree.ids[x];
  return true;
}

// Keyed by the element's address, so the parsed document must stay in place and unchanged while
// the reader is used. The returned reference survives later insertions into the map.
const TDAEModelParser::TNodeTree& TDAEModelParser::NodeTreeOf(const TiXmlElement* scene) {
  const auto made = mNodeTreesByScene.find(scene);
  if (made != mNodeTreesByScene.end()) return made->second;
  TNodeTree& tree = mNodeTreesByScene[scene];
  for (const TiXmlElement* node = zvIterateChildrenElement(scene, "node", nullptr); node;
       node = zvIterateChildrenElement(scene, "node", node)) {
    tree.Add(node, TNodeTree::kTop);
  }
  return tree;
}

// Appends the node and then its subtree, so a parent's place is lower than its children's and its
// depth is known when theirs is computed. The vectors run in parallel: one push to each per node.
void TDAEModelParser::TNodeTree::Add(const TiXmlElement* node, uint32_t parent) {
  const uint32_t place = uint32_t(ids.size());
  parents.push_back(parent);
  depths.push_back(parent == kTop ? 0 : depths[parent] + 1);
  ids.push_back(Attribute(node, "id"));
  // emplace leaves an existing key alone, which is what keeps the first node of a repeated id.
  placeById.emplace(ids.back(), place);
  for (const TiXmlElement* child = zvIterateChildrenElement(node, "node", nullptr); child;
       child = zvIterateChildrenElement(node, "node", child)) {
    Add(child, place);
  }
}

// out must be null on entry, because the search goes on only while it is. If no node has the name,
// out stays null and the result can still be true, so callers must look at the pointer.
bool TDAEModelParser::FindSkeleton(boost::shared_ptr<TSkeleton>& out, const str& rootName) {
  const auto cached = mSkeletonsByRootName.find(rootName);
  if (cached != mSkeletonsByRootName.end()) {
    out = cached->second;
    return bool(out);
  }
  bool ok = true;
  for (const TiXmlElement* library = zvIterateChildrenElement(mRoot, "library_visual_scenes", nullptr);
       library && !out; library = zvIterateChildrenElement(mRoot, "library_visual_scenes", library)) {
    for (const TiXmlElement* scene = zvIterateChildrenElement(library, "visual_scene", nullptr); scene && !out;
         scene = zvIterateChildrenElement(library, "visual_scene", scene)) {
      ok = CreateSkeletonFromNode(out, rootName, scene) && ok;
    }
  }
  return ok;
}

// Starts at the scene element itself and searches depth first, so the first match in document
// order becomes the root and ends the search.
bool TDAEModelParser::CreateSkeletonFromNode(boost::shared_ptr<TSkeleton>& out, const str& rootName,
                                             const TiXmlElement* element) {
  if (Attribute(element, "id") == rootName) return CreateSkeletonFromRootNode(out, element, rootName);
  bool ok = true;
  for (const TiXmlElement* child = zvIterateChildrenElement(element, "node", nullptr); child && !out;
       child = zvIterateChildrenElement(element, "node", child)) {
    ok = CreateSkeletonFromNode(out, rootName, child) && ok;
  }
  return ok;
}

bool TDAEModelParser::CreateSkeletonFromRootNode(boost::shared_ptr<TSkeleton>& out, const TiXmlElement* node,
                                                 const str& rootName) {
  std::vector<TBone> bones;
  const bool ok = AddSkeletonBoneFromNode(bones, node, TBone::kNoParent);
  if (bones.empty()) return ok;
  out.reset(new TSkeleton(bones.front().GetName(), bones));
  // Stored under the node id that was searched for, the same key FindSkeleton looks up, and only
  // once a skeleton exists, so cached pointers are not null.
  mSkeletonsByRootName[rootName] = out;
  return ok;
}

// Bones are appended parent first, so a parent index refers to an earlier element of the vector.
// The root is given TBone::kNoParent.
bool TDAEModelParser::AddSkeletonBoneFromNode(std::vector<TBone>& bones, const TiXmlElement* node, uint32_t parent) {
  TMat4 bind;
  if (const TiXmlElement* matrix = node->FirstChildElement("matrix")) {
    if (!dae::ScanMatrix(bind, matrix->GetText(), mUnitScale)) {
      dae::ReportCut(mBaseName, str::getFormatted("node %s: its matrix is not sixteen numbers; identity used",
                                                  Attribute(node, "id")));
    }
  }
  const str id = Attribute(node, "id");
  // Returns before the children are visited, so a node without an id is left out together with its
  // whole subtree.
  if (id.empty()) return true;
  const str sid = Attribute(node, "sid");
  // A node without a sid still becomes a bone under the placeholder name, which keeps the parent
  // chain of its children unbroken and its id available for placing meshes.
  bones.push_back(TBone(sid.empty() ? str("NOT_A_BONE") : sid, id, parent, bind));
  // Taken before the recursion, since the children append to the same vector and the last element
  // is then no longer this node.
  const uint32_t index = uint32_t(bones.size() - 1);
  bool ok = true;
  for (const TiXmlElement* child = zvIterateChildrenElement(node, "node", nullptr); child;
       child = zvIterateChildrenElement(node, "node", child)) {
    ok = AddSkeletonBoneFromNode(bones, child, index) && ok;
  }
  return ok;
}

}  // namespace QL51
