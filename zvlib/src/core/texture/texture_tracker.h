// Measures texture thrash: texture memory modelled as a "virtual VRAM" of
// the configured capacity ("virtualvram"), and the bytes that would have to
// be uploaded each frame if only that much existed. The renderer starts
// frames on it, the draw cache reports every texture it draws with, and the
// statistics overlay reads the thrash. It never loads or unloads anything.
// The tracker in use is the null tracker, whose thrash is always 0.
#pragma once

#include <list>
#include <map>

#include <boost/shared_ptr.hpp>
#include <boost/smart_ptr/owner_less.hpp>
#include <boost/weak_ptr.hpp>

namespace QL51 {
class TTexture;
}

class TTextureTracker {
 public:
  struct TexSizePair {
    boost::weak_ptr<QL51::TTexture> texture;
    int size;
  };

  // The process-wide tracker: a null tracker, made on the first call.
  static TTextureTracker* GetInstance();

  TTextureTracker() = default;
  virtual ~TTextureTracker();
  TTextureTracker(const TTextureTracker&) = delete;
  TTextureTracker& operator=(const TTextureTracker&) = delete;

  // Reads the capacity; a changed capacity empties the model. The frame's
  // thrash starts at 0.
  virtual void StartFrame();
  // A texture drawn with: brought to the back of the use list, counted as
  // thrash when it was not in it, the least recently used evicted while
  // the model is over capacity.
  virtual void StartDrawing(boost::shared_ptr<QL51::TTexture> texture);
  virtual int GetFrameThrash() { return mFrameThrash; }
  // Empties the model; capacity and thrash stay.
  virtual void Release();

  // The texture whose memory a draw uses: a surface texture itself, the
  // surface texture behind a proxy; null for others.
  static boost::shared_ptr<QL51::TTexture> GetBackingTexture(boost::shared_ptr<QL51::TTexture> texture);
  // Bytes of a surface texture's storage (4 per pixel of its power-of-two
  // size); 0 for anything else.
  static int GetTextureSize(boost::shared_ptr<QL51::TTexture> texture);

  int GetUsedBytes() const { return mUsed; }

 private:
  typedef std::list<TexSizePair> TUseList;
  std::list<TexSizePair> mUseList;
  std::map<boost::weak_ptr<QL51::TTexture>, TUseList::iterator, boost::owner_less<boost::weak_ptr<QL51::TTexture>>>
      mIndex;
  int mUsed = 0;
  int mCapacity = 0;
  int mFrameThrash = 0;
};

class TNullTextureTracker : public TTextureTracker {
 public:
  void StartFrame() override {}
  void StartDrawing(boost::shared_ptr<QL51::TTexture>) override {}
  int GetFrameThrash() override { return 0; }
  void Release() override {}
};
