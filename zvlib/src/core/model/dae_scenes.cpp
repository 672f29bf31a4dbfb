// Visual scenes and models: the node trees of the visual scenes say which
// meshes (static through geometry instances, skinned through controller
// instances) each node places and with which material; the scene the
// document's "scene" element instantiates becomes one skinned model. Node
// transforms are not applied to the meshes: an entry records its node's id,
// and the model's skeleton places the mesh by it where the node is a bone.
#include "core/model/dae_model_parser.h"
#include "core/model/dae_text.h"
#include "core/model/skeleton.h"
#include "core/model/skinned_model.h"
#include "zv/tinyxml_loader.h"

namespace QL51 {

using dae::Attribute;
using dae::ChildText;
using dae::WithoutFirst;

// Runs in two passes: every visual scene of every library is parsed into mEntriesByVisualScene
// before any "scene" element is resolved against it, so the order of these elements in the
// document does not matter. The result is false when some part failed, but the remaining parts are
// still processed.
bool TDAEModelParser::ReadAllModels() {
  bool ok = true;
  for (const TiXmlElement* library = zvIterateChildrenElement(mRoot, "library_visual_scenes", nullptr); library;
       library = zvIterateChildrenElement(mRoot, "library_visual_scenes", library)) {
    for (const TiXmlElement* scene = zvIterateChildrenElement(library, "visual_scene", nullptr); scene;
         scene = zvIterateChildrenElement(library, "visual_scene", scene)) {
      // The call stands left of the && so that a failed scene does not keep the following ones
      // from being parsed.
      ok = ParseVisualScene(scene) && ok;
    }
  }
  for (const TiXmlElement* scene = zvIterateChildrenElement(mRoot, "scene", nullptr); scene;
       scene = zvIterateChildrenElement(mRoot, "scene", scene)) {
    const TiXmlElement* instance = scene->FirstChildElement("instance_visual_scene");
    if (!instance) continue;
    const str id = WithoutFirst(Attribute(instance, "url"));
    // Looked up with find, so an unknown id adds no empty list. A scene that places no mesh makes
    // no model and does not count as a failure.
    const auto entries = mEntriesByVisualScene.find(id);
    if (entries != mEntriesByVisualScene.end() && !entries->second.empty()) ok = MakeModel(id) && ok;
  }
  return ok;
}

// The top-level nodes are walked twice because any later controller instance can still move the
// skeleton root up to a common ancestor. ParseNode copies the root name into each skinned entry,
// so the name must be final before the first mesh is placed.
bool TDAEModelParser::ParseVisualScene(const TiXmlElement* scene) {
  str rootName;
  bool ok = true;
  for (const TiXmlElement* node = zvIterateChildrenElement(scene, "node", nullptr); node;
       node = zvIterateChildrenElement(scene, "node", node)) {
    ok = FindRootSkeletonNode(node, rootName, scene) && ok;
  }
  const str id = Attribute(scene, "id");
  for (const TiXmlElement* node = zvIterateChildrenElement(scene, "node", nullptr); node;
       node = zvIterateChildrenElement(scene, "node", node)) {
    ok = ParseNode(node, id, rootName) && ok;
  }
  return ok;
}

bool TDAEModelParser::ParseNode(const TiXmlElement* node, const str& sceneId, const str& rootName) {
  const str nodeId = Attribute(node, "id");
  // The reference stays valid through the recursion below, as inserting into a std::map moves no
  // existing element. Entries are appended, parents before children.
  std::vector<TMeshMaterialData>& entries = mEntriesByVisualScene[sceneId];
  for (const TiXmlElement* instance = zvIterateChildrenElement(node, "instance_controller", nullptr); instance;
       instance = zvIterateChildrenElement(node, "instance_controller", instance)) {
    ParseMeshInstances(nodeId, instance, rootName, entries);
  }
  for (const TiXmlElement* instance = zvIterateChildrenElement(node, "instance_geometry", nullptr); instance;
       instance = zvIterateChildrenElement(node, "instance_geometry", instance)) {
    ParseMeshInstances(nodeId, instance, str(), entries);
  }
  bool ok = true;
  for (const TiXmlElement* child = zvIterateChildrenElement(node, "node", nullptr); child;
       child = zvIterateChildrenElement(node, "node", child)) {
    ok = ParseNode(child, sceneId, rootName) && ok;
  }
  return ok;
}

// An empty root name selects the static lookup, any other the skin lookup, which also stamps that
// root on the entries it appends.
bool TDAEModelParser::ParseMeshInstances(const str& nodeId, const TiXmlElement* instance, const str& rootName,
                                         std::vector<TMeshMaterialData>& entries) {
  const str target = WithoutFirst(Attribute(instance, "url"));
  // Only entries from this place on belong to the instance; earlier ones already have their node
  // and material.
  const size_t before = entries.size();
  if (rootName.empty()) {
    FindMesh(entries, target);
  } else {
    FindSkin(entries, target, rootName);
  }
  const TiXmlElement* bind = instance->FirstChildElement("bind_material");
  const TiXmlElement* common = bind ? bind->FirstChildElement("technique_common") : nullptr;
  for (size_t e = before; e < entries.size(); ++e) {
    TMeshMaterialData& entry = entries[e];
    entry.node = nodeId;
    for (const TiXmlElement* material = zvIterateChildrenElement(common, "instance_material", nullptr); material;
         material = zvIterateChildrenElement(common, "instance_material", material)) {
      // The first matching symbol wins, and the break matters because entry.material now holds the
      // target: with "a" bound to "#b" and "b" bound to "#c", going on would turn a into c. An
      // entry without a match keeps its symbol, which MakeModel then looks up as a material name.
      if (Attribute(material, "symbol") == entry.material) {
        entry.material = WithoutFirst(Attribute(material, "target"));
        break;
      }
    }
  }
  return true;
}

// Static entries are kept whatever the skeleton is; the first skinned entry decides which skeleton
// the model uses.
bool TDAEModelParser::MakeModel(const str& sceneId) {
  TZvLinkList<TModel::TModelMeshData> list;
  str skeletonName;
  bool ok = true;
  for (const TMeshMaterialData& entry : mEntriesByVisualScene[sceneId]) {
    if (!entry.mesh) continue;
    // A model has one skeleton: meshes bound to another are left out.
    if (!skeletonName.empty() && !entry.skeleton.empty() && entry.skeleton != skeletonName) continue;
    if (!entry.skeleton.empty()) skeletonName = entry.skeleton;
    TModel::TModelMeshData data(entry.mesh);
    ok = FindMaterial(data.mEffect, entry.material) && ok;
    data.mBoneNodeId = entry.node;
    list.Add(data);
  }
  boost::shared_ptr<TSkeleton> skeleton;
  // A model of static meshes alone skips the search and is made with a null skeleton.
  if (!skeletonName.empty()) ok = FindSkeleton(skeleton, skeletonName) && ok;
  models.Add(boost::shared_ptr<TModel>(new TSkinnedModel(sceneId, skeleton, list, TMat4::IDENTITY)));
  return ok;
}

}  // namespace QL51
