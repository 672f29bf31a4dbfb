// The least a program on hostkit does before its first frame shows: start
// the video system, open the OpenGL ES context, size the display buffer to
// a full-screen view, clear and present one frame. The start-up benchmark
// measures the game against it.
#include <GLES/gl.h>

#include <cstdio>

#include "hostkit/gl_context.h"
#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "hostkit/view.h"

int main() {
  hostkit::Settings::Load();
  hostkit::Screen& screen = hostkit::Screen::Main();
  if (!screen.StartVideo()) return 1;
  std::unique_ptr<hostkit::GLContext> context = hostkit::GLContext::Create(1);
  if (!context || !hostkit::GLContext::SetCurrent(context.get())) return 1;
  hostkit::View view(screen.Bounds());
  int width = 0;
  int height = 0;
  if (!context->RenderbufferStorageFromDrawable(view, &width, &height)) return 1;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  context->PresentRenderbuffer();
  hostkit::GLContext::SetCurrent(nullptr);
  context.reset();
  screen.Close();
  return 0;
}
