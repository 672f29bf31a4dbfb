#pragma once
// A sprite that shows an engine animated texture and plays its timelines.
// Everything a clip does, drawing and hit tests included, acts on its
// animated engine node; the plain node of the sprite part is never drawn.

#include <boost/shared_ptr.hpp>

#include "razu5/application/swt_string.h"
#include "razu5/display/swt_sprite.h"
#include "zv/animated_sprite.h"
#include "zv/animated_texture.h"

class swtClip : public swtSprite {
 public:
  explicit swtClip(const boost::shared_ptr<QL51::TAnimatedTexture>& texture);
  ~swtClip() override;

  boost::shared_ptr<QL51::TSprite> getReference() override;
  using swtSprite::setTexture;
  // An empty texture changes nothing.
  virtual void setTexture(const boost::shared_ptr<QL51::TAnimatedTexture>& texture);

  void play(swtString name);
  void stop();
  void setCurrentFrame(int frame);
  const swtString& getAnimationName() const { return mAnimationName; }

 private:
  boost::shared_ptr<QL51::TAnimatedSprite> mAnimatedNode;
  swtString mAnimationName;
};
