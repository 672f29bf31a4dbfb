// A node of the 2D scene tree: it may show one texture and owns an ordered
// list of children, each placed by its own draw record relative to its
// parent, so that moving, fading or mirroring a node does so to its whole
// subtree. Children are kept sorted by ascending layer; negative layers
// draw under the parent's own texture, the rest over it. Main thread only.
#pragma once

#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "zv/class_identity.h"
#include "zv/draw_spec.h"
#include "zv/geometry.h"
#include "zv/str.h"

namespace QL51 {

class TTexture;
class TSprite;
class TWindowStyle;

TSprite* TSpriteDynamicCreate();

class TSprite : public boost::enable_shared_from_this<TSprite> {
  ZV_ROOT_CLASS_IDENTITY(TSprite)

 public:
  typedef boost::shared_ptr<TSprite> TSpritePtr;

  explicit TSprite(int layer);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  // Depth -1 draws the whole subtree, 0 only this sprite's own texture.
  virtual void Draw(const TDrawSpec& parent, int depth);
  // False when the sprite is not a child of this one.
  virtual bool RemoveChild(const TSpritePtr& child);
  // The bounds in the parent record's space, whether visible or not; empty
  // as (10000000, 10000000, -10000000, -10000000).
  virtual TRect GetRect(const TDrawSpec& parent, int depth);
  // The third argument is unused by the engine's sprites.
  virtual bool HitTest(const TPoint& point, const TDrawSpec& parent, int unused, int depth);
  virtual void SetTexture(boost::shared_ptr<TTexture> texture);
  // Set-up from a style table: name, layer, image, visible, alpha, flags,
  // tint, then either "matrix" or "x", "y", "scale", "rotate" and
  // "geometry" (width x height + offsets, placing the centre).
  virtual void Init(TWindowStyle& style);
  virtual void PostChildrenInit(TWindowStyle& style);
  virtual void ResortSprites();
  virtual void DrawSprite(const TDrawSpec& spec);

  static TSpritePtr Create(int layer, boost::shared_ptr<TTexture> texture = boost::shared_ptr<TTexture>());
  // A new, unowned sprite of the class the id names; null for an id that
  // names no sprite class.
  static TSprite* CreateFromId(TClassId id);

  void SetVisible(bool visible) { mVisible = visible; }
  bool IsVisible() const { return mVisible; }
  int GetLayer() const { return mLayer; }
  void SetLayer(int layer, bool noResort = false);
  void AddChild(const TSpritePtr& child, bool noSort = false);
  void RemoveChildren();
  // This sprite or the first of its subtree (depth levels down; negative:
  // all) with exactly this name.
  TSpritePtr GetChildSprite(const str& name, int depth);
  const std::vector<TSpritePtr>& GetChildren() const { return mChildren; }
  TSprite* GetParent() const { return mParent; }
  const boost::shared_ptr<TTexture>& GetTexture() const { return mTexture; }
  const str& GetName() const { return mName; }
  void SetName(const str& name) { mName = name; }
  // The record that places this sprite in its parent; its holder may set
  // the transform, tint, alpha and flags directly between draws.
  TDrawSpec& GetDrawSpec() { return mDrawSpec; }
  const TDrawSpec& GetDrawSpec() const { return mDrawSpec; }

  // Live sprites; also kept in the configuration as "current_sprite_count".
  static int GetLiveCount();

 protected:
  TSprite* mParent = nullptr;
  bool mVisible = true;
  int mLayer;
  boost::shared_ptr<TTexture> mTexture;
  TDrawSpec mDrawSpec;
  str mName;
  std::vector<TSpritePtr> mChildren;
};

}  // namespace QL51
