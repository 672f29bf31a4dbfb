#pragma once
// A named set of rectangular images cut from one texture, each with its own
// registration centre, as the layered animations draw them. The texture is
// fetched through the asset catalogue on the first draw and let go after ten
// seconds without one; an image can be replaced by a text laid out in its
// box. Read from a texture-group file (root "images" naming the texture,
// one "image" element per image) or filled by an animation reader.

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "razu5/application/swt_string.h"
#include "zv/color.h"
#include "zv/draw_spec.h"
#include "zv/text_graphic.h"
#include "zv/texture.h"

class swtTextureGroup {
 public:
  struct IMAGE {
    swtString name;
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    // The registration point, from the image's top-left corner.
    int32_t cx = 0;
    int32_t cy = 0;
    // Owned by the group; copies share the pointer.
    QL51::TTextGraphic* text = nullptr;
  };

  // Milliseconds without a draw after which the texture is let go.
  static const int32_t kIdleRelease = 9999;
  // The largest image coordinate or size a file may give.
  static const int32_t kMaxCoordinate = 16384;

  swtTextureGroup() = default;
  // Reads the file; a missing or damaged file leaves the group empty, with a
  // diagnostic line. An image whose rectangle is unusable is kept (so that
  // later images keep their index) with an empty rectangle, and reported.
  swtTextureGroup(const swtString& file, const swtString& name);
  virtual ~swtTextureGroup();
  swtTextureGroup(const swtTextureGroup&) = delete;
  swtTextureGroup& operator=(const swtTextureGroup&) = delete;

  void setName(const swtString& name) { mName = name; }
  const swtString& getName() const { return mName; }
  // Lets go of a texture already held, so the next draw fetches the new one.
  void setTexture(const swtString& name);
  const swtString& getTextureName() const { return mTextureName; }
  void addImage(const swtString& name, int x, int y, int w, int h, int cx, int cy);

  int textureCount() const { return int(mImages.size()); }
  // An index outside the images answers empty or 0.
  swtString textureName(int i) const;
  int textureWidth(int i) const;
  int textureHeight(int i) const;
  int textureCenterX(int i) const;
  int textureCenterY(int i) const;
  // The text an image was replaced with; empty for an image drawn as itself.
  swtString textureText(int i) const;

  void setColor(const QL51::TColor& colour) { mColor = colour; }
  const QL51::TColor& getColor() const { return mColor; }

  // Draws one image with the caller's record (its source rectangle, tint
  // and alpha are set here); alpha is 0 to 255. Nothing is drawn for an
  // index outside the images, an empty rectangle or a texture the
  // catalogue does not have (reported once per texture name).
  void renderTexture(int index, QL51::TDrawSpec& record, int alpha);
  // The image draws from now on as the text centred in its box; lines break
  // at blanks, and a word too long for the box makes the text smaller.
  void replaceTextureWithText(int index, const swtString& text, const swtString& font, int size,
                              const QL51::TColor& colour);

  // Ages the texture by the elapsed milliseconds and lets it go once it has
  // not been drawn for more than kIdleRelease.
  void updateTexture(int ms);
  void cleanTexture();

  bool holdsTexture() const { return bool(mTexture); }
  int32_t getIdleTime() const { return mIdleTime; }

 private:
  void readFile(const swtString& file);
  const IMAGE* image(int i) const;

  swtString mName;
  swtString mTextureName;
  boost::shared_ptr<QL51::TTexture> mTexture;
  std::vector<IMAGE> mImages;
  QL51::TColor mColor{1, 1, 1, 1};
  int32_t mIdleTime = 0;
};
