#include "iphone/render/unread_frame.h"

#include "hostkit/gl_context.h"
#include "iphone/render/gl_api.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"

namespace QL51 {

namespace {

struct TState {
  bool active = false;     // an unread frame is being drawn
  bool drawn = false;      // ...and is drawn from here on
  bool onDisplay = true;   // the display framebuffer is bound
  unsigned leftOut = 0;
  bool readBackSaid = false;
  TGlApi real{};
};

TState& State() {
  static TState state;
  return state;
}

bool LeaveOut() {
  TState& s = State();
  if (!s.active || s.drawn || !s.onDisplay) return false;
  ++s.leftOut;
  return true;
}

void Clear(GLbitfield mask) {
  if (!LeaveOut()) State().real.Clear(mask);
}

void DrawArrays(GLenum mode, GLint first, GLsizei count) {
  if (!LeaveOut()) State().real.DrawArrays(mode, first, count);
}

void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  if (!LeaveOut()) State().real.DrawElements(mode, count, type, indices);
}

void BindFramebufferOES(GLenum target, GLuint name) {
  TState& s = State();
  s.onDisplay = name == hostkit::GLContext::kDisplayFramebuffer;
  s.real.BindFramebufferOES(target, name);
}

void ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels) {
  TState& s = State();
  // What is read is not what a drawn frame would show: said once a run, so
  // that the frames such a run keeps are not taken for the game's.
  if (s.active && s.onDisplay && s.leftOut && !s.readBackSaid) {
    s.readBackSaid = true;
    zvWriteError("the display was read back in a frame whose drawing was left out");
  }
  s.real.ReadPixels(x, y, w, h, format, type, pixels);
}

}  // namespace

TUnreadFrame::TUnreadFrame(bool unread) {
  TState& s = State();
  if (!unread || s.active) return;
  TGlApi& api = GlApi();
  s.real = api;
  s.active = true;
  s.drawn = false;
  s.onDisplay = true;
  s.leftOut = 0;
  api.Clear = Clear;
  api.DrawArrays = DrawArrays;
  api.DrawElements = DrawElements;
  api.ReadPixels = ReadPixels;
  if (api.BindFramebufferOES) api.BindFramebufferOES = BindFramebufferOES;
}

TUnreadFrame::~TUnreadFrame() {
  TState& s = State();
  if (!s.active) return;
  // Only the entries of this frame go back: a test's counting wrappers
  // around them stay.
  TGlApi& api = GlApi();
  if (api.Clear == Clear) api.Clear = s.real.Clear;
  if (api.DrawArrays == DrawArrays) api.DrawArrays = s.real.DrawArrays;
  if (api.DrawElements == DrawElements) api.DrawElements = s.real.DrawElements;
  if (api.ReadPixels == ReadPixels) api.ReadPixels = s.real.ReadPixels;
  if (api.BindFramebufferOES == BindFramebufferOES) api.BindFramebufferOES = s.real.BindFramebufferOES;
  s.active = false;
}

void TUnreadFrame::DrawFromHere() { State().drawn = true; }

bool TUnreadFrame::LeavesOut() {
  const TState& s = State();
  return s.active && !s.drawn && s.onDisplay;
}

unsigned TUnreadFrame::LeftOut() { return State().leftOut; }

}  // namespace QL51
