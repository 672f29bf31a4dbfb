// A display frame nobody will look at. A headless run that reads only some
// of its frames (hostkit::Screen::FrameRead) need not have the software
// renderer fill the pixels of all the others, which is most of the time of
// such a run. While an unread frame is drawn every GL call is made as ever,
// through the GL table (gl_api.h), but for the draws and clears that land on
// the display framebuffer: what the frame leaves in textures, buffers,
// render targets and GL state is what a drawn frame leaves.
// A frame whose display pixels are read back while it is drawn (the frame
// recorder keeping a picture of it) is drawn after all, from the moment
// that is known; the recorder says so before it makes the calls it kept.
#pragma once

#include <GLES/gl.h>

namespace QL51 {

class TUnreadFrame {
 public:
  // For the display frame being drawn, the display framebuffer bound.
  // Unread, the table's draws to the display are left out until the
  // frame ends (the object goes) or DrawFromHere.
  explicit TUnreadFrame(bool unread);
  ~TUnreadFrame();
  TUnreadFrame(const TUnreadFrame&) = delete;
  TUnreadFrame& operator=(const TUnreadFrame&) = delete;

  // The rest of the frame is drawn: its pixels are about to be read back.
  static void DrawFromHere();
  // Whether a draw to the framebuffer bound now is left out.
  static bool LeavesOut();
  // Draws to the display left out in the frame so far.
  static unsigned LeftOut();
};

}  // namespace QL51
