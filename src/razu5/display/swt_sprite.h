#pragma once
// A display object that shows one texture through an engine sprite. A
// texture given by name is looked up in the application's asset catalogue,
// then by the engine; a sprite whose texture came by name holds no texture
// while hidden and takes it again by name when shown.

#include <boost/shared_ptr.hpp>

#include "razu5/display/swt_display_object_container.h"
#include "zv/geometry.h"
#include "zv/str.h"
#include "zv/texture.h"

class swtSprite : public swtDisplayObjectContainer {
 public:
  explicit swtSprite(const QL51::str& name);
  explicit swtSprite(boost::shared_ptr<QL51::TTexture> texture);
  ~swtSprite() override = default;

  // The tint of the engine node's record.
  void setColor(float r, float g, float b, float a) override;
  void render() override;
  boost::shared_ptr<QL51::TSprite> getReference() override;
  void setVisible(bool visible) override;
  void setDepth(int depth) override;

  // A name neither the catalogue nor the engine knows keeps the current
  // texture and size; an empty name only forgets the name.
  virtual void setTexture(const QL51::str& name);
  // An empty handle changes nothing but the name and the handle flag.
  virtual void setTexture(const boost::shared_ptr<QL51::TTexture>& texture);
  // The engine's hit test under the parent node's record.
  virtual bool hitTest(const QL51::TPoint& point, int unused, int childLevels);

  const QL51::str& getTextureName() const { return mTextureName; }

 private:
  void createNode();

  boost::shared_ptr<QL51::TSprite> mNode;
  QL51::str mTextureName;
  bool mTextureIsHandle = false;
};
