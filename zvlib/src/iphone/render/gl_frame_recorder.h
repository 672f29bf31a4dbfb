// Keeps the picture of what a frame drew, so that the next frames that draw
// exactly the same show it instead of drawing it all again: a dialog over a
// paused floor (the goal summary over the level) draws the floor's hundreds
// of thousands of pixels every frame for nothing.
//
// While a frame is recorded, every call through the GL table (gl_api.h) is
// kept instead of made, with the vertices, colours and indices its draws
// read, and the pictures' generations (a texture's pixels and parameters
// change its generation). The frame's calls, from the GL state the frame
// starts in, fully decide its pixels: the recorded part starts with a fill
// of the whole screen. At the end of the frame the calls are compared with
// those of the pictures kept (a hash of all of them):
//  - the same as the whole frame kept: its picture is drawn, copied texel
//    for texel, and the calls that set state are made, none that draws;
//  - the same up to the underlay mark as the underlay kept (what lies under
//    the top dialog): its picture, the state of those calls, then the rest
//    of the frame's calls;
//  - else every call is made as recorded. A picture is kept (copied from
//    the frame) once its calls were the same two frames running, or at
//    once in the first two frames recorded that start something new: after
//    frames that recorded nothing (a dialog just opened over a kept screen),
//    after a frame drawn as it came before its underlay was done, or after
//    a frame shown from its kept picture (a still that changed). Two, as a
//    picture's first frame also sets its filters. A dialog that opens still
//    is then shown from its picture from its second or third frame on
//    instead of its third or fourth; one that goes on changing costs two
//    copies of the frame.
// GL used otherwise while a frame is recorded (a texture made, filled,
// read or deleted; a state read back) first makes the calls recorded so
// far, and the rest of the frame is drawn as it comes: past the underlay
// mark, the underlay is shown from its kept picture or kept as above, the
// rest of the frame not.
#pragma once

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "iphone/render/gl_api.h"

namespace QL51 {

class TGlFrameRecorder {
 public:
  // How the frames recorded were drawn, since the start.
  struct TCounts {
    unsigned whole = 0;      // the whole frame from its kept picture
    unsigned underlay = 0;   // the underlay from its kept picture
    unsigned drawn = 0;      // every call made
    unsigned interrupted = 0;
    unsigned kept = 0;       // pictures kept, each a copy of the frame
  };

  static TGlFrameRecorder& Instance();

  // Records the display frame's calls from here on. The display's
  // framebuffer is `width` x `height` pixels and bound, and what follows
  // starts with a fill of all of it.
  void Begin(int width, int height);
  // What was recorded so far lies under the top dialog.
  void MarkUnderlay();
  // Draws the frame recorded, as said above.
  void End();
  bool Recording() const { return mMode == kRecording; }
  // The display's frame ended, recorded or not.
  void FrameEnded();

  // Before GL is used other than through the table while a frame may be
  // recorded: the calls recorded so far are made, and the rest of the frame
  // is drawn as it comes.
  static void Interrupt();
  // The texture's pixels or parameters changed, or its name was given back
  // to GL: no frame kept before drew what it shows now.
  static void TextureChanged(GLuint name);
  // Deletes the pictures kept (a memory warning); a GL context is current.
  void DeleteKept();
  // Forgets the pictures kept without deleting them: their GL context is
  // gone.
  void Forget();

  const TCounts& Counts() const { return mCounts; }

  // Recording stubs reach the recorder through these.
  struct TArray {
    GLint size = 0;
    GLenum type = 0;
    GLsizei stride = 0;
    const void* pointer = nullptr;
    bool set = false;
  };
  enum EArray { kVertex, kTexCoord, kColor, kNormal, kArrayCount };

 private:
  enum EMode { kIdle, kRecording, kDirect };
  enum EOp : uint8_t {
    kEnable, kDisable, kEnableClient, kDisableClient, kColor4ub, kColorMask, kAlphaFunc, kBlendFunc,
    kScissor, kViewport, kMatrixMode, kLoadMatrix, kLoadIdentity, kPushMatrix, kPopMatrix, kOrtho,
    kBindTexture, kTexParameter, kBindBuffer, kDrawArrays, kDrawElements, kClear, kDepthMask, kFrontFace,
    kShadeModel, kLightf
  };
  // One call: its arguments, and for a draw where its arrays and indices
  // lie in the data kept. Zeroed whole, so that it hashes as its bytes.
  struct TOp {
    EOp op;
    uint8_t arrays;  // bit i: array i read by the draw
    uint16_t pad;
    GLenum e[3];
    GLint i[4];
    GLfloat f[6];
    uint32_t data;  // offset of the draw's arrays and indices, or a matrix, in mData
    uint32_t generation;
  };
  struct TDrawArray {
    GLint size;
    GLenum type;
    GLsizei stride;
    uint32_t offset;
  };
  // A picture kept: a texture of the display's size and the hash of the
  // calls that drew it.
  struct TKept {
    GLuint texture = 0;
    int width = 0, height = 0, storageWidth = 0, storageHeight = 0;
    uint64_t hash = 0;
    bool valid = false;
  };

  TGlFrameRecorder() = default;

  friend struct TRecordingTable;
  TOp& Add(EOp op);
  void RecordDraw(EOp op, GLenum mode, GLint first, GLsizei count, GLenum indexType, const void* indices);
  void Record(EOp op, const void* extra, size_t bytes);
  // Makes the calls [from, to) on GL; `draws` false leaves out those that
  // change pixels (draws and clears).
  void Replay(size_t from, size_t to, bool draws) const;
  void StopRecording();
  // The hash of the start state, the first `ops` calls and the first
  // `data` bytes they keep.
  uint64_t HashUpTo(size_t ops, size_t data) const;
  uint64_t StartStateHash() const;
  bool StartStateDrawable() const;
  void Keep(TKept& kept, uint64_t hash);
  // The calls up to the underlay mark: shown from the underlay kept when
  // `underlay` is its hash (true), else made, and kept when the frame is
  // to be kept at once or the frame before had the same underlay.
  bool ShowOrDrawUnderlay(uint64_t underlay, bool keepAtOnce);
  // Draws the picture over the display, then puts GL's state back as the
  // frame found it.
  void Show(const TKept& kept);
  void RestoreStartState() const;
  uint32_t Generation(GLuint name) const;

  EMode mMode = kIdle;
  int mWidth = 0, mHeight = 0;
  TGlApi mReal{};
  std::vector<TOp> mOps;
  std::vector<uint8_t> mData;
  size_t mMark = 0, mMarkData = 0;
  bool mMarked = false;
  TArray mArrays[kArrayCount];
  bool mArrayOn[kArrayCount] = {};
  GLuint mArrayBuffer = 0;
  // The GL state the frame started in, as the state cache sent it.
  uint64_t mStartHash = 0;
  TKept mWhole, mUnderlay;
  uint64_t mLastWhole = 0, mLastUnderlay = 0;
  // Whether this display frame is recorded; how many of the next frames
  // drawn from their calls have their pictures kept at once.
  bool mRecordedThisFrame = false;
  static constexpr int kKeptAtOnce = 2;
  int mKeptAtOnce = kKeptAtOnce;
  // The underlay's hash of a frame interrupted past its mark, else 0.
  uint64_t mInterruptedUnderlay = 0;
  std::unordered_map<GLuint, uint32_t> mGenerations;
  // The frame's pixels on their way to a kept picture.
  std::vector<uint8_t> mPixels;
  TCounts mCounts;
};

}  // namespace QL51
