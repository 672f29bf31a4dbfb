/*
 * Holds back the GL calls of a display frame, hashes them with the GL state they start in, then
 * either shows a stored picture of the same calls or makes them. Begin saves the shared function
 * table in mReal and fills it with stubs that append calls to mOps and the bytes they point at to
 * mData. End, or Interrupt when a call cannot wait, puts the table back and runs Replay. Keep
 * reads the framebuffer into a texture and Show draws that texture back, relying on gStart to
 * return GL to the state the calls expect. There is one recorder and no locking, so all calls must
 * come from the thread that uses GL.
 */
#include "iphone/render/gl_frame_recorder.h"

#include <algorithm>
#include <cstring>

#include "iphone/render/unread_frame.h"

namespace QL51 {

namespace {

// Size of one component of a client array; types not listed, such as GL_FLOAT and GL_FIXED, count
// as 4. RecordDraw and Replay both measure arrays with it and must agree, or Replay would look for
// the next header in the wrong place.
size_t TypeBytes(GLenum type) {
  switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
      return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
      return 2;
    default:
      return 4;
  }
}

// Rounds up to a multiple of 4, so 5 becomes 8 and 8 stays 8. Each block in mData is padded this
// way because matrices, vertices and indices are handed to GL in place and must start aligned.
size_t Aligned(size_t n) { return (n + 3) & ~size_t(3); }

// Keep sizes its textures with this: 320 gives 512 and 512 stays 512. Zero or less gives 1.
int PowerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// 64 bits of a mix of the bytes, eight at a time.
uint64_t Mix(uint64_t h, const void* bytes, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  const uint64_t k = 0x9E3779B97F4A7C15ull;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    // Copied rather than read through a cast, since the bytes need not be aligned for a 64-bit
    // load.
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * k;
    h ^= h >> 29;
  }
  // The 0 to 7 bytes left over replace the first bytes of a word that starts as the size; with
  // none left the word is the size itself.
  uint64_t last = size;
  std::memcpy(&last, p + i, size - i);
  // The size goes in once more, in the top byte, because the tail can overwrite it above: three
  // zero bytes and five zero bytes both leave `last` at 0 on a little-endian machine and would
  // otherwise hash alike.
  h = (h ^ last ^ (uint64_t(size) << 56)) * k;
  return h ^ (h >> 31);
}

// The capabilities the kept picture's drawing turns off, and gives back.
const GLenum kCapabilities[] = {GL_SCISSOR_TEST, GL_BLEND,       GL_ALPHA_TEST, GL_DEPTH_TEST,
                                GL_CULL_FACE,    GL_LIGHTING,    GL_FOG,        GL_COLOR_LOGIC_OP,
                                GL_STENCIL_TEST, GL_TEXTURE_2D,  GL_DITHER,     GL_COLOR_MATERIAL};
// The order must match EArray (vertex, texture coordinate, colour, normal): SetArrayOn and Begin
// use an index in this table as an index into mArrayOn.
const GLenum kClientArrays[] = {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY};

// The GL state a frame starts in, read from GL: what the recorded calls
// rely on, and what showing a kept picture changes and gives back.
struct TStartState {
  GLboolean capabilities[sizeof kCapabilities / sizeof kCapabilities[0]];
  GLboolean clientArrays[4];
  GLint viewport[4], scissor[4];
  GLint texture, arrayBuffer, matrixMode, blend[2], alphaFunc, textureEnv;
  GLfloat alphaRef, color[4], projection[16], modelview[16];
  GLboolean colorMask[4], depthMask;

  void Read() {
    // The whole struct is hashed as bytes, so the padding after depthMask must have a fixed value
    // too, or equal states would hash differently.
    std::memset(this, 0, sizeof *this);
    for (size_t i = 0; i < sizeof kCapabilities / sizeof kCapabilities[0]; ++i) {
      capabilities[i] = glIsEnabled(kCapabilities[i]);
    }
    for (int i = 0; i < 4; ++i) clientArrays[i] = glIsEnabled(kClientArrays[i]);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    // A buffer bound before the frame matters as much as one bound during it: Begin copies this
    // into mArrayBuffer, and RecordDraw refuses to keep draws while it is not 0.
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glGetIntegerv(GL_BLEND_SRC, &blend[0]);
    glGetIntegerv(GL_BLEND_DST, &blend[1]);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
    glGetFloatv(GL_ALPHA_TEST_REF, &alphaRef);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &textureEnv);
    glGetFloatv(GL_CURRENT_COLOR, color);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  }
};

// Filled by Begin and left alone until the next one, so Show can restore from it at any time in
// the frame, from End as well as from Interrupt.
TStartState gStart;

// The table while a frame is recorded.
TGlFrameRecorder& R() { return TGlFrameRecorder::Instance(); }

}  // namespace

// The recording stubs, one per entry of the GL table. Calls whose effect
// the recorder cannot keep (reads, buffers, framebuffers, lights given by
// arrays) interrupt the recording, then are made.
struct TRecordingTable {
  using O = TGlFrameRecorder;
  // The reference points into mOps and lasts only until the next call is added, so each stub fills
  // in its arguments at once.
  static O::TOp& Op(uint8_t op) { return R().Add(O::EOp(op)); }
  static void Enable(GLenum e) { Op(O::kEnable).e[0] = e; }
  static void Disable(GLenum e) { Op(O::kDisable).e[0] = e; }
  static void EnableClientState(GLenum e) {
    Op(O::kEnableClient).e[0] = e;
    SetArrayOn(e, true);
  }
  static void DisableClientState(GLenum e) {
    Op(O::kDisableClient).e[0] = e;
    SetArrayOn(e, false);
  }
  // Follows the switches while the real calls wait, since RecordDraw has to know which arrays a
  // draw reads. A value that is not in kClientArrays changes nothing here, though its call is
  // still recorded.
  static void SetArrayOn(GLenum e, bool on) {
    for (int i = 0; i < O::kArrayCount; ++i) {
      if (kClientArrays[i] == e) R().mArrayOn[i] = on;
    }
  }
  static void Color4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
    O::TOp& op = Op(O::kColor4ub);
    op.i[0] = r;
    op.i[1] = g;
    op.i[2] = b;
    op.i[3] = a;
  }
  static void ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    O::TOp& op = Op(O::kColorMask);
    op.i[0] = r;
    op.i[1] = g;
    op.i[2] = b;
    op.i[3] = a;
  }
  static void AlphaFunc(GLenum f, GLclampf ref) {
    O::TOp& op = Op(O::kAlphaFunc);
    op.e[0] = f;
    op.f[0] = ref;
  }
  static void BlendFunc(GLenum s, GLenum d) {
    O::TOp& op = Op(O::kBlendFunc);
    op.e[0] = s;
    op.e[1] = d;
  }
  static void Box(uint8_t which, GLint x, GLint y, GLsizei w, GLsizei h) {
    O::TOp& op = Op(which);
    op.i[0] = x;
    op.i[1] = y;
    op.i[2] = w;
    op.i[3] = h;
  }
  static void Scissor(GLint x, GLint y, GLsizei w, GLsizei h) { Box(O::kScissor, x, y, w, h); }
  static void Viewport(GLint x, GLint y, GLsizei w, GLsizei h) { Box(O::kViewport, x, y, w, h); }
  static void MatrixMode(GLenum e) { Op(O::kMatrixMode).e[0] = e; }
  // The sixteen floats are copied into mData, because the caller may reuse its matrix before the
  // calls are made.
  static void LoadMatrixf(const GLfloat* m) { R().Record(O::kLoadMatrix, m, 16 * sizeof(GLfloat)); }
  static void LoadIdentity() { Op(O::kLoadIdentity); }
  static void PushMatrix() { Op(O::kPushMatrix); }
  static void PopMatrix() { Op(O::kPopMatrix); }
  static void Orthof(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f) {
    O::TOp& op = Op(O::kOrtho);
    const GLfloat v[6] = {l, r, b, t, n, f};
    std::copy(v, v + 6, op.f);
  }
  static void BindTexture(GLenum target, GLuint name) {
    O::TOp& op = Op(O::kBindTexture);
    op.e[0] = target;
    op.i[0] = GLint(name);
    // With the generation in the call, the same texture name with new pixels gives a different
    // hash, so a picture made from the old pixels no longer matches.
    op.generation = R().Generation(name);
  }
  static void TexParameteri(GLenum target, GLenum name, GLint value) {
    O::TOp& op = Op(O::kTexParameter);
    op.e[0] = target;
    op.e[1] = name;
    op.i[0] = value;
  }
  static void BindBuffer(GLenum target, GLuint name) {
    O::TOp& op = Op(O::kBindBuffer);
    op.e[0] = target;
    op.i[0] = GLint(name);
    // Tracked apart from the recorded call because RecordDraw needs the binding now, while GL
    // itself has not been told yet.
    if (target == GL_ARRAY_BUFFER) R().mArrayBuffer = name;
  }
  static void GenBuffers(GLsizei n, GLuint* names) {
    // Interrupt has to come before GlApi() here and in the stubs like this one: it puts the real
    // functions back in the table. Without it the call below would land in this same stub again,
    // without end. It also makes the earlier calls first, so GL sees everything in order.
    TGlFrameRecorder::Interrupt();
    GlApi().GenBuffers(n, names);
  }
  static void DeleteBuffers(GLsizei n, const GLuint* names) {
    TGlFrameRecorder::Interrupt();
    GlApi().DeleteBuffers(n, names);
  }
  static void BufferData(GLenum t, GLsizeiptr size, const void* data, GLenum usage) {
    TGlFrameRecorder::Interrupt();
    GlApi().BufferData(t, size, data, usage);
  }
  static void BufferSubData(GLenum t, GLintptr at, GLsizeiptr size, const void* data) {
    TGlFrameRecorder::Interrupt();
    GlApi().BufferSubData(t, at, size, data);
  }
  // Adds nothing to mOps. GL reads client arrays when a draw is made, not when the pointer is set,
  // so RecordDraw copies the vertices at that moment, and the addresses themselves stay out of the
  // hash.
  static void Pointer(int which, GLint size, GLenum type, GLsizei stride, const void* pointer) {
    O::TArray& a = R().mArrays[which];
    a.size = size;
    a.type = type;
    a.stride = stride;
    a.pointer = pointer;
    a.set = true;
  }
  static void VertexPointer(GLint s, GLenum t, GLsizei st, const void* p) { Pointer(O::kVertex, s, t, st, p); }
  static void TexCoordPointer(GLint s, GLenum t, GLsizei st, const void* p) { Pointer(O::kTexCoord, s, t, st, p); }
  static void ColorPointer(GLint s, GLenum t, GLsizei st, const void* p) { Pointer(O::kColor, s, t, st, p); }
  // GL takes no size for normals, which have three components; the 3 lets RecordDraw measure them
  // like the other arrays.
  static void NormalPointer(GLenum t, GLsizei st, const void* p) { Pointer(O::kNormal, 3, t, st, p); }
  static void DrawArrays(GLenum mode, GLint first, GLsizei count) {
    R().RecordDraw(O::kDrawArrays, mode, first, count, 0, nullptr);
  }
  static void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    R().RecordDraw(O::kDrawElements, mode, 0, count, type, indices);
  }
  static void Clear(GLbitfield mask) { Op(O::kClear).i[0] = GLint(mask); }
  static void DepthMask(GLboolean on) { Op(O::kDepthMask).i[0] = on; }
  static void FrontFace(GLenum e) { Op(O::kFrontFace).e[0] = e; }
  static void ShadeModel(GLenum e) { Op(O::kShadeModel).e[0] = e; }
  static void Materialfv(GLenum face, GLenum name, const GLfloat* v) {
    TGlFrameRecorder::Interrupt();
    GlApi().Materialfv(face, name, v);
  }
  static void LightModelfv(GLenum name, const GLfloat* v) {
    TGlFrameRecorder::Interrupt();
    GlApi().LightModelfv(name, v);
  }
  static void Lightfv(GLenum light, GLenum name, const GLfloat* v) {
    TGlFrameRecorder::Interrupt();
    GlApi().Lightfv(light, name, v);
  }
  static void Lightf(GLenum light, GLenum name, GLfloat v) {
    O::TOp& op = Op(O::kLightf);
    op.e[0] = light;
    op.e[1] = name;
    op.f[0] = v;
  }
  static void ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* p) {
    // The pixels asked for are those of the calls still held back, so these must be drawn before
    // GL can answer.
    TGlFrameRecorder::Interrupt();
    GlApi().ReadPixels(x, y, w, h, f, t, p);
  }
  static void GetIntegerv(GLenum e, GLint* v) {
    // A value read back must reflect the state calls still waiting in mOps, not what GL held when
    // the frame began.
    TGlFrameRecorder::Interrupt();
    GlApi().GetIntegerv(e, v);
  }
  static void GetBooleanv(GLenum e, GLboolean* v) {
    TGlFrameRecorder::Interrupt();
    GlApi().GetBooleanv(e, v);
  }
  static void GetFloatv(GLenum e, GLfloat* v) {
    TGlFrameRecorder::Interrupt();
    GlApi().GetFloatv(e, v);
  }
  static void GenFramebuffersOES(GLsizei n, GLuint* names) {
    TGlFrameRecorder::Interrupt();
    GlApi().GenFramebuffersOES(n, names);
  }
  static void DeleteFramebuffersOES(GLsizei n, const GLuint* names) {
    TGlFrameRecorder::Interrupt();
    GlApi().DeleteFramebuffersOES(n, names);
  }
  static void BindFramebufferOES(GLenum t, GLuint name) {
    TGlFrameRecorder::Interrupt();
    GlApi().BindFramebufferOES(t, name);
  }
  static void FramebufferTexture2DOES(GLenum t, GLenum a, GLenum tt, GLuint name, GLint level) {
    TGlFrameRecorder::Interrupt();
    GlApi().FramebufferTexture2DOES(t, a, tt, name, level);
  }
  static GLenum CheckFramebufferStatusOES(GLenum t) {
    TGlFrameRecorder::Interrupt();
    return GlApi().CheckFramebufferStatusOES(t);
  }

  static TGlApi Make() {
    TGlApi api{};
    api.Enable = Enable;
    api.Disable = Disable;
    api.EnableClientState = EnableClientState;
    api.DisableClientState = DisableClientState;
    api.Color4ub = Color4ub;
    api.ColorMask = ColorMask;
    api.AlphaFunc = AlphaFunc;
    api.BlendFunc = BlendFunc;
    api.Scissor = Scissor;
    api.Viewport = Viewport;
    api.MatrixMode = MatrixMode;
    api.LoadMatrixf = LoadMatrixf;
    api.LoadIdentity = LoadIdentity;
    api.PushMatrix = PushMatrix;
    api.PopMatrix = PopMatrix;
    api.Orthof = Orthof;
    api.BindTexture = BindTexture;
    api.TexParameteri = TexParameteri;
    api.BindBuffer = BindBuffer;
    api.GenBuffers = GenBuffers;
    api.DeleteBuffers = DeleteBuffers;
    api.BufferData = BufferData;
    api.BufferSubData = BufferSubData;
    api.VertexPointer = VertexPointer;
    api.TexCoordPointer = TexCoordPointer;
    api.ColorPointer = ColorPointer;
    api.NormalPointer = NormalPointer;
    api.DrawArrays = DrawArrays;
    api.DrawElements = DrawElements;
    api.Clear = Clear;
    api.DepthMask = DepthMask;
    api.FrontFace = FrontFace;
    api.ShadeModel = ShadeModel;
    api.Materialfv = Materialfv;
    api.LightModelfv = LightModelfv;
    api.Lightfv = Lightfv;
    api.Lightf = Lightf;
    api.ReadPixels = ReadPixels;
    api.GetIntegerv = GetIntegerv;
    api.GetBooleanv = GetBooleanv;
    api.GetFloatv = GetFloatv;
    api.GenFramebuffersOES = GenFramebuffersOES;
    api.DeleteFramebuffersOES = DeleteFramebuffersOES;
    api.BindFramebufferOES = BindFramebufferOES;
    api.FramebufferTexture2DOES = FramebufferTexture2DOES;
    api.CheckFramebufferStatusOES = CheckFramebufferStatusOES;
    return api;
  }
};

TGlFrameRecorder& TGlFrameRecorder::Instance() {
  static TGlFrameRecorder recorder;
  return recorder;
}

void TGlFrameRecorder::Begin(int width, int height) {
  // A second Begin before End is ignored, which also keeps mReal from being overwritten with the
  // stubs. An empty display is not recorded at all, and its calls go straight to GL.
  if (mMode != kIdle || width <= 0 || height <= 0) return;
  mWidth = width;
  mHeight = height;
  mOps.clear();
  mData.clear();
  mMarked = false;
  mMark = 0;
  // Read before the first call is held back: from then on GL itself lags behind what the program
  // has asked for.
  gStart.Read();
  for (int i = 0; i < kArrayCount; ++i) {
    // Pointers from earlier frames are dropped, for their memory may be gone. An array that is on
    // but not set again in this frame makes RecordDraw interrupt.
    mArrays[i] = TArray();
    mArrayOn[i] = gStart.clientArrays[i] != GL_FALSE;
  }
  mArrayBuffer = GLuint(gStart.arrayBuffer);
  mStartHash = StartStateHash();
  // Every caller holds the table by reference: its entries change, not it.
  TGlApi& api = GlApi();
  // The real table must be saved before the stubs go over it, as mReal is what Replay calls and
  // what StopRecording puts back.
  mReal = api;
  static const TGlApi recording = TRecordingTable::Make();
  api = recording;
  // Entries looked up on first use are the real ones meanwhile.
  mMode = kRecording;
  mRecordedThisFrame = true;
}

void TGlFrameRecorder::FrameEnded() {
  // A display frame without a recording counts as a break, so the next two recorded frames that
  // have to be drawn are kept at once.
  if (!mRecordedThisFrame) mKeptAtOnce = kKeptAtOnce;
  mRecordedThisFrame = false;
}

void TGlFrameRecorder::StopRecording() {
  // Acts only in kRecording and leaves mMode as it is, so callers change the mode after this call,
  // not before it; otherwise the stubs would stay in the table.
  if (mMode == kRecording) GlApi() = mReal;
}

void TGlFrameRecorder::MarkUnderlay() {
  if (mMode != kRecording) return;
  // Only positions are stored. Later calls append to mOps and mData, so the part before the mark
  // stays as it is and can be hashed by itself. If marked twice, the later mark counts.
  mMarked = true;
  mMark = mOps.size();
  mMarkData = mData.size();
}

TGlFrameRecorder::TOp& TGlFrameRecorder::Add(EOp op) {
  mOps.emplace_back();
  TOp& o = mOps.back();
  std::memset(&o, 0, sizeof o);
  o.op = op;
  return o;
}

void TGlFrameRecorder::Record(EOp kind, const void* extra, size_t bytes) {
  TOp& o = Add(kind);
  o.data = uint32_t(mData.size());
  const uint8_t* p = static_cast<const uint8_t*>(extra);
  mData.insert(mData.end(), p, p + bytes);
  // The bytes added by the padding are zero, so equal frames keep equal data and hash the same.
  mData.resize(Aligned(mData.size()));
}

uint32_t TGlFrameRecorder::Generation(GLuint name) const {
  const auto it = mGenerations.find(name);
  return it == mGenerations.end() ? 0 : it->second;
}

// Copies all that a draw reads into mData, so that it can be made later and compared by content.
// In the call, e[0] is the mode, i[0] the count, i[1] the number of vertices copied and i[2] the
// offset of the indices.
void TGlFrameRecorder::RecordDraw(EOp kind, GLenum mode, GLint first, GLsizei count, GLenum indexType,
                                  const void* indices) {
  // Vertices in a buffer object, or arrays set before the frame, are not
  // kept: the frame is drawn as it comes.
  bool keepable = mArrayBuffer == 0 && count >= 0;
  for (int a = 0; keepable && a < kArrayCount; ++a) keepable = !mArrayOn[a] || mArrays[a].set;
  if (kind == kDrawElements) {
    // Wider index types would not fit the 16-bit copy made below.
    keepable = keepable && indices && (indexType == GL_UNSIGNED_SHORT || indexType == GL_UNSIGNED_BYTE);
  }
  if (!keepable) {
    Interrupt();
    if (kind == kDrawArrays) {
      GlApi().DrawArrays(mode, first, count);
    } else {
      GlApi().DrawElements(mode, count, indexType, indices);
    }
    return;
  }
  // The vertices the draw reads: [low, high].
  GLint low = first, high = first + count - 1;
  std::vector<uint16_t> rebased;
  if (kind == kDrawElements) {
    rebased.resize(size_t(count));
    for (GLsizei i = 0; i < count; ++i) {
      // Byte indices are widened to 16 bits, so Replay needs only one index type.
      rebased[size_t(i)] = indexType == GL_UNSIGNED_SHORT ? static_cast<const uint16_t*>(indices)[i]
                                                          : static_cast<const uint8_t*>(indices)[i];
    }
    low = count ? *std::min_element(rebased.begin(), rebased.end()) : 0;
    high = count ? *std::max_element(rebased.begin(), rebased.end()) : -1;
    // Only the vertices from low to high are copied, so the indices must count from low: 100, 102,
    // 101 become 0, 2, 1 with three vertices kept.
    for (uint16_t& index : rebased) index = uint16_t(index - low);
  }
  TOp& op = Add(kind);
  op.e[0] = mode;
  op.i[0] = count;
  op.data = uint32_t(mData.size());
  // A draw of nothing draws nothing: kept without arrays.
  if (high < low) return;
  const size_t vertices = size_t(high - low + 1);
  op.i[1] = GLint(vertices);
  for (int a = 0; a < kArrayCount; ++a) {
    if (!mArrayOn[a]) continue;
    mOps.back().arrays |= uint8_t(1u << a);
    const TArray& array = mArrays[a];
    // Bytes of one vertex in this array; a stride of 0 means the vertices are packed one after
    // another, so it is replaced by this size.
    const size_t element = size_t(array.size) * TypeBytes(array.type);
    const size_t stride = array.stride ? size_t(array.stride) : element;
    // The last vertex is read without the gap after it, which may lie beyond the caller's memory.
    // Three vertices of two floats at stride 16 take 2 * 16 + 8 = 40 bytes.
    const size_t bytes = (vertices - 1) * stride + element;
    // The offset points just past the header about to be written: with 64 bytes in mData and a
    // header of 16, the vertices start at 80. An offset is kept, not an address, because mData
    // moves as it grows.
    TDrawArray header{array.size, array.type, GLsizei(stride), uint32_t(mData.size() + sizeof(TDrawArray))};
    const uint8_t* h = reinterpret_cast<const uint8_t*>(&header);
    mData.insert(mData.end(), h, h + sizeof header);
    const uint8_t* from = static_cast<const uint8_t*>(array.pointer) + size_t(low) * stride;
    mData.insert(mData.end(), from, from + bytes);
    mData.resize(Aligned(mData.size()));
  }
  if (kind == kDrawElements) {
    mOps.back().i[2] = GLint(mData.size());
    const uint8_t* r = reinterpret_cast<const uint8_t*>(rebased.data());
    mData.insert(mData.end(), r, r + rebased.size() * sizeof(uint16_t));
    mData.resize(Aligned(mData.size()));
  }
}

void TGlFrameRecorder::Replay(size_t from, size_t to, bool draws) const {
  // Goes through the saved table, not GlApi(), so the calls made here reach GL whatever the shared
  // table holds.
  const TGlApi& gl = mReal;
  for (size_t n = from; n < to; ++n) {
    const TOp& op = mOps[n];
    switch (op.op) {
      case kEnable:
        gl.Enable(op.e[0]);
        break;
      case kDisable:
        gl.Disable(op.e[0]);
        break;
      case kEnableClient:
        gl.EnableClientState(op.e[0]);
        break;
      case kDisableClient:
        gl.DisableClientState(op.e[0]);
        break;
      case kColor4ub:
        gl.Color4ub(GLubyte(op.i[0]), GLubyte(op.i[1]), GLubyte(op.i[2]), GLubyte(op.i[3]));
        break;
      case kColorMask:
        gl.ColorMask(GLboolean(op.i[0]), GLboolean(op.i[1]), GLboolean(op.i[2]), GLboolean(op.i[3]));
        break;
      case kAlphaFunc:
        gl.AlphaFunc(op.e[0], op.f[0]);
        break;
      case kBlendFunc:
        gl.BlendFunc(op.e[0], op.e[1]);
        break;
      case kScissor:
        gl.Scissor(op.i[0], op.i[1], op.i[2], op.i[3]);
        break;
      case kViewport:
        gl.Viewport(op.i[0], op.i[1], op.i[2], op.i[3]);
        break;
      case kMatrixMode:
        gl.MatrixMode(op.e[0]);
        break;
      case kLoadMatrix:
        gl.LoadMatrixf(reinterpret_cast<const GLfloat*>(&mData[op.data]));
        break;
      case kLoadIdentity:
        gl.LoadIdentity();
        break;
      case kPushMatrix:
        gl.PushMatrix();
        break;
      case kPopMatrix:
        gl.PopMatrix();
        break;
      case kOrtho:
        gl.Orthof(op.f[0], op.f[1], op.f[2], op.f[3], op.f[4], op.f[5]);
        break;
      case kBindTexture:
        gl.BindTexture(op.e[0], GLuint(op.i[0]));
        break;
      case kTexParameter:
        gl.TexParameteri(op.e[0], op.e[1], op.i[0]);
        break;
      case kBindBuffer:
        gl.BindBuffer(op.e[0], GLuint(op.i[0]));
        break;
      case kClear:
        if (draws) gl.Clear(GLbitfield(op.i[0]));
        break;
      case kDepthMask:
        gl.DepthMask(GLboolean(op.i[0]));
        break;
      case kFrontFace:
        gl.FrontFace(op.e[0]);
        break;
      case kShadeModel:
        gl.ShadeModel(op.e[0]);
        break;
      case kLightf:
        gl.Lightf(op.e[0], op.e[1], op.f[0]);
        break;
      case kDrawArrays:
      case kDrawElements: {
        // A draw without arrays, such as one with a count of 0, has no header to read, and its
        // i[1] of 0 would wrap in the size computed below.
        if (!draws || !op.arrays) break;
        // The arrays' headers and bytes lie one after the other.
        size_t at = op.data;
        for (int a = 0; a < kArrayCount; ++a) {
          if (!(op.arrays & (1u << a))) continue;
          TDrawArray header;
          std::memcpy(&header, &mData[at], sizeof header);
          const void* pointer = &mData[header.offset];
          if (a == kVertex) gl.VertexPointer(header.size, header.type, header.stride, pointer);
          if (a == kTexCoord) gl.TexCoordPointer(header.size, header.type, header.stride, pointer);
          if (a == kColor) gl.ColorPointer(header.size, header.type, header.stride, pointer);
          if (a == kNormal) gl.NormalPointer(header.type, header.stride, pointer);
          const size_t element = size_t(header.size) * TypeBytes(header.type);
          // Repeats the size and padding used by RecordDraw to reach the next array's header; a
          // change to the layout there has to be made here too.
          at = Aligned(header.offset + (size_t(op.i[1]) - 1) * size_t(header.stride) + element);
        }
        if (op.op == kDrawArrays) {
          // The first vertex is 0 whatever the program passed, since the copy begins at the first
          // vertex the draw reads.
          gl.DrawArrays(op.e[0], 0, op.i[0]);
        } else {
          gl.DrawElements(op.e[0], op.i[0], GL_UNSIGNED_SHORT, &mData[size_t(op.i[2])]);
        }
        break;
      }
    }
  }
}

uint64_t TGlFrameRecorder::StartStateHash() const {
  uint64_t h = Mix(0x5EED, &gStart, sizeof gStart);
  // The texture bound at the start is used by draws that come before any recorded BindTexture, so
  // its generation has to count as well as its name.
  const uint32_t generation = Generation(GLuint(gStart.texture));
  return Mix(h, &generation, sizeof generation);
}

bool TGlFrameRecorder::StartStateDrawable() const {
  // Depth and stencil a kept picture does not hold: a frame that tests
  // them is drawn as it comes.
  for (size_t i = 0; i < sizeof kCapabilities / sizeof kCapabilities[0]; ++i) {
    if ((kCapabilities[i] == GL_DEPTH_TEST || kCapabilities[i] == GL_STENCIL_TEST) && gStart.capabilities[i]) {
      return false;
    }
  }
  // Looks at all calls recorded so far, even those past the underlay mark, so one depth clear
  // anywhere rules out pictures for the frame.
  for (const TOp& op : mOps) {
    if (op.op == kEnable && (op.e[0] == GL_DEPTH_TEST || op.e[0] == GL_STENCIL_TEST)) return false;
    if (op.op == kClear && (op.i[0] & (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT))) return false;
  }
  return true;
}

uint64_t TGlFrameRecorder::HashUpTo(size_t ops, size_t data) const {
  // Starts from the hash of the start state, since the same calls made from another state can give
  // other pixels.
  uint64_t h = Mix(mStartHash, mOps.data(), ops * sizeof(TOp));
  return Mix(h, mData.data(), data);
}

void TGlFrameRecorder::Interrupt() {
  TGlFrameRecorder& r = Instance();
  if (r.mMode != kRecording) return;
  r.StopRecording();
  // Set before any call is made, so that a further Interrupt in the same frame returns at once.
  r.mMode = kDirect;
  r.mInterruptedUnderlay = 0;
  // Past the underlay mark (a dialog filling its pictures as it opens) the
  // underlay is drawn, kept and shown as at the end of a frame.
  size_t drawnFrom = 0;
  if (r.mMarked && r.StartStateDrawable()) {
    const uint64_t underlay = r.HashUpTo(r.mMark, r.mMarkData);
    const bool opening = r.mKeptAtOnce > 0;
    // ShowOrDrawUnderlay stands first in the test because it must run in either case. One of the
    // immediate keeps is used up only when the underlay had to be drawn.
    if (!r.ShowOrDrawUnderlay(underlay, opening) && opening) --r.mKeptAtOnce;
    r.mInterruptedUnderlay = underlay;
    drawnFrom = r.mMark;
  }
  // Makes what is left: the calls after the mark if the underlay is already on the display, or all
  // of them otherwise.
  r.Replay(drawnFrom, r.mOps.size(), true);
  ++r.mCounts.interrupted;
}

bool TGlFrameRecorder::ShowOrDrawUnderlay(uint64_t underlay, bool keepAtOnce) {
  // Unmarked, the underlay is no calls (mMark is 0) and nothing is kept.
  if (mMarked && mUnderlay.valid && underlay == mUnderlay.hash) {
    Show(mUnderlay);
    // Show has put GL back to the start state, so the state calls up to the mark are still needed:
    // the calls after it count on the matrices, texture and switches they leave.
    Replay(0, mMark, false);
    ++mCounts.underlay;
    return true;
  }
  // A picture is read back from the frame: an unread frame is drawn after all.
  if (mMarked && (keepAtOnce || underlay == mLastUnderlay)) TUnreadFrame::DrawFromHere();
  Replay(0, mMark, true);
  // Must happen before any call past the mark is made, or the dialog would end up in the picture
  // of what lies under it.
  if (mMarked && (keepAtOnce || underlay == mLastUnderlay)) Keep(mUnderlay, underlay);
  return false;
}

void TGlFrameRecorder::TextureChanged(GLuint name) {
  // Kept pictures are not touched; calls recorded from now on carry the new number and stop
  // matching them. Name 0 is no texture of the program's and is not counted.
  if (name) ++Instance().mGenerations[name];
}

void TGlFrameRecorder::End() {
  if (mMode == kIdle) return;
  if (mMode == kDirect) {
    mMode = kIdle;
    // There is no hash for a frame that was only partly recorded, so the next frame cannot count
    // as a repeat of it.
    mLastWhole = 0;
    mLastUnderlay = mInterruptedUnderlay;
    // A frame that filled pictures before its underlay was done starts
    // something new; past the mark it has had its underlay kept as above.
    if (!mInterruptedUnderlay) mKeptAtOnce = kKeptAtOnce;
    return;
  }
  StopRecording();
  mMode = kIdle;
  const size_t count = mOps.size();
  const size_t split = mMarked ? mMark : 0;
  if (!StartStateDrawable()) {
    Replay(0, count, true);
    // Zero stands for no hash, so the next frame is not taken for the second of two equal ones.
    mLastWhole = mLastUnderlay = 0;
    ++mCounts.drawn;
    return;
  }
  const uint64_t whole = HashUpTo(count, mData.size());
  const uint64_t underlay = mMarked ? HashUpTo(split, mMarkData) : 0;
  if (mWhole.valid && whole == mWhole.hash) {
    // The frame kept: its picture, and the state its calls leave.
    Show(mWhole);
    // The state calls run even though the picture is complete, so that GL ends the frame as if
    // everything had been drawn.
    Replay(0, count, false);
    ++mCounts.whole;
    mKeptAtOnce = kKeptAtOnce;
  } else {
    const bool opening = mKeptAtOnce > 0;
    // Starting from 2, a picture that keeps changing is kept in its first and second frame and not
    // in the third, where the count is 0; from then on a frame is kept only when it equals the one
    // before. A frame shown from its picture sets the count back to 2.
    if (opening) --mKeptAtOnce;
    if (opening || whole == mLastWhole) TUnreadFrame::DrawFromHere();
    if (!ShowOrDrawUnderlay(underlay, opening)) ++mCounts.drawn;
    // Follows both outcomes above: split is where the underlay ended, or 0 without a mark, in
    // which case this draws the whole frame.
    Replay(split, count, true);
    if (opening || whole == mLastWhole) Keep(mWhole, whole);
  }
  mLastWhole = whole;
  mLastUnderlay = underlay;
}

void TGlFrameRecorder::Keep(TKept& kept, uint64_t hash) {
  // The underlay is kept in the middle of a frame, and the calls after it may draw with the
  // texture bound now, so the binding is put back at the end.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  // A 320 x 480 display gets a 512 x 512 texture, of which only the corner at 0, 0 is filled; Show
  // leaves out the rest.
  const int sw = PowerOfTwoAtLeast(mWidth), sh = PowerOfTwoAtLeast(mHeight);
  // A texture of the right size is used again, and new storage is made only when the display's
  // size asks for it.
  if (kept.texture && (kept.storageWidth != sw || kept.storageHeight != sh)) {
    glDeleteTextures(1, &kept.texture);
    kept.texture = 0;
  }
  if (!kept.texture) {
    glGenTextures(1, &kept.texture);
    glBindTexture(GL_TEXTURE_2D, kept.texture);
    // Texel for pixel: the picture is drawn where it was taken.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, sw, sh, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    kept.storageWidth = sw;
    kept.storageHeight = sh;
  } else {
    glBindTexture(GL_TEXTURE_2D, kept.texture);
  }
  // Read back and filled in the display's own channel order, both copies
  // of bytes: a copy from the framebuffer to the texture inside GL would
  // draw it through a pipeline of its own, made the first time.
  mPixels.resize(size_t(mWidth) * size_t(mHeight) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // The rows come bottom first and go into the texture in that order, so texture row 0 is the
  // bottom of the display and Show needs no flip.
  glReadPixels(0, 0, mWidth, mHeight, GL_BGRA_EXT, GL_UNSIGNED_BYTE, mPixels.data());
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, mWidth, mHeight, GL_BGRA_EXT, GL_UNSIGNED_BYTE, mPixels.data());
  glBindTexture(GL_TEXTURE_2D, GLuint(bound));
  kept.width = mWidth;
  kept.height = mHeight;
  kept.hash = hash;
  // An invalid picture is never matched, so after a failure the frames go on being drawn from
  // their calls.
  kept.valid = glGetError() == GL_NO_ERROR;
  ++mCounts.kept;
}

void TGlFrameRecorder::Show(const TKept& kept) {
  // Static: GL may keep the arrays' addresses until they are set again.
  static GLfloat corners[8], texels[8];
  // The share of the texture that holds the picture: 320 of 512 gives u = 0.625 and 480 of 512
  // gives v = 0.9375.
  const GLfloat u = GLfloat(kept.width) / GLfloat(kept.storageWidth);
  const GLfloat v = GLfloat(kept.height) / GLfloat(kept.storageHeight);
  const GLfloat c[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  const GLfloat t[8] = {0, 0, u, 0, 0, v, u, v};
  std::copy(c, c + 8, corners);
  std::copy(t, t + 8, texels);
  // With a buffer bound, GL would take the addresses of corners and texels as offsets into it.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glViewport(0, 0, kept.width, kept.height);
  // Blending, tests, fog or lighting left on by the program would change the copied pixels or drop
  // some of them. Texturing is switched off here too and back on below.
  for (GLenum capability : kCapabilities) glDisable(capability);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glMatrixMode(GL_PROJECTION);
  // With both matrices at identity, the corners from -1 to 1 cover exactly the viewport.
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, kept.texture);
  // Takes the texel as it is; in other modes the current colour could tint the picture.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, corners);
  glTexCoordPointer(2, GL_FLOAT, 0, texels);
  // Only the draw depends on this. The state is set and restored either way, so the calls that
  // follow find GL the same.
  if (!TUnreadFrame::LeavesOut()) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  RestoreStartState();
}

// Puts back what Show changes, from the values Begin read. State that Show does not touch, such as
// the scissor box or the blend function, is not set again; anything new that Show changes must be
// added here.
void TGlFrameRecorder::RestoreStartState() const {
  const TStartState& s = gStart;
  for (size_t i = 0; i < sizeof kCapabilities / sizeof kCapabilities[0]; ++i) {
    (s.capabilities[i] ? glEnable : glDisable)(kCapabilities[i]);
  }
  for (int i = 0; i < 4; ++i) (s.clientArrays[i] ? glEnableClientState : glDisableClientState)(kClientArrays[i]);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, s.textureEnv);
  glBindTexture(GL_TEXTURE_2D, GLuint(s.texture));
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(s.arrayBuffer));
  glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
  glColorMask(s.colorMask[0], s.colorMask[1], s.colorMask[2], s.colorMask[3]);
  glMatrixMode(GL_PROJECTION);
  // Show replaces the top matrices without pushing, so loading the saved ones is enough and the
  // stacks keep their depth.
  glLoadMatrixf(s.projection);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(s.modelview);
  // Comes last, since the two loads above need modes of their own.
  glMatrixMode(GLenum(s.matrixMode));
}

void TGlFrameRecorder::DeleteKept() {
  for (TKept* kept : {&mWhole, &mUnderlay}) {
    if (kept->texture) glDeleteTextures(1, &kept->texture);
    *kept = TKept();
  }
  // The last hashes go as well, so a frame equal to the one before the deletion does not count as
  // its repeat.
  mLastWhole = mLastUnderlay = 0;
}

void TGlFrameRecorder::Forget() {
  // Calls still held back are dropped, not made, but the real table must return, or later calls
  // would go on being recorded with no End to make them.
  if (mMode == kRecording) StopRecording();
  mMode = kIdle;
  mWhole = TKept();
  mUnderlay = TKept();
  mLastWhole = mLastUnderlay = 0;
  // Counting may start from 0 again because the pictures and hashes made with the old numbers were
  // cleared just above.
  mGenerations.clear();
}

}  // namespace QL51
