// The least a program on hostkit does before its first frame shows: start
// the video system, open the OpenGL ES context, size the display buffer to
// a full-screen view, clear and present one frame. The start-up benchmark
// measures the game against it.
//
// With arguments it is the floor under a screen's first frames instead:
//   --audio                 also opens the audio device with a context;
//   --pictures WxH[,WxH...] also makes a texture storage for each picture
//                           (power-of-two sides, as the engine makes them),
//                           fills the picture's rectangle and draws every
//                           picture over the screen on each frame;
//   --frames N              presents N frames (1 without it).
// No file is read, no picture decoded, no script run: what is left of a
// program's start-up beyond this floor is its own work.
#include <AL/alc.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hostkit/gl_context.h"
#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "hostkit/view.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  GLuint name = 0;
};

int PowerOfTwoAtLeast(int n) {
  int p = 2;
  while (p < n) p *= 2;
  return p;
}

bool ReadPictures(const char* text, std::vector<Picture>* out) {
  for (const char* p = text; *p;) {
    Picture picture;
    char* end = nullptr;
    picture.width = int(std::strtol(p, &end, 10));
    if (*end != 'x') return false;
    picture.height = int(std::strtol(end + 1, &end, 10));
    if (picture.width < 1 || picture.height < 1 || picture.width > 4096 || picture.height > 4096) return false;
    if (*end != ',' && *end != '\0') return false;
    out->push_back(picture);
    p = *end ? end + 1 : end;
  }
  return true;
}

void MakeStorage(Picture* picture) {
  glGenTextures(1, &picture->name);
  glBindTexture(GL_TEXTURE_2D, picture->name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, PowerOfTwoAtLeast(picture->width), PowerOfTwoAtLeast(picture->height), 0,
               GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
  const std::vector<unsigned> pixels(size_t(picture->width) * picture->height, 0xC03E5C76u);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture->width, picture->height, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                  pixels.data());
}

// Each picture from the screen's corner, blended, as far as the screen goes.
void DrawPictures(const std::vector<Picture>& pictures, int width, int height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrthof(0, GLfloat(width), GLfloat(height), 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  for (const Picture& picture : pictures) {
    glBindTexture(GL_TEXTURE_2D, picture.name);
    const GLfloat w = GLfloat(std::min(picture.width, width)), h = GLfloat(std::min(picture.height, height));
    const GLfloat u = w / GLfloat(PowerOfTwoAtLeast(picture.width)), v = h / GLfloat(PowerOfTwoAtLeast(picture.height));
    const GLfloat corners[] = {0, 0, w, 0, 0, h, w, h};
    const GLfloat coordinates[] = {0, 0, u, 0, 0, v, u, v};
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool audio = false;
  int frames = 1;
  std::vector<Picture> pictures;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--audio") {
      audio = true;
    } else if (arg == "--pictures" && i + 1 < argc && ReadPictures(argv[i + 1], &pictures)) {
      ++i;
    } else if (arg == "--frames" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
      frames = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "ERROR: present_one_frame [--audio] [--pictures WxH,...] [--frames N]: cannot use %s\n",
                   arg.c_str());
      return 2;
    }
  }
  hostkit::Settings::Load();
  hostkit::Screen& screen = hostkit::Screen::Main();
  if (!screen.StartVideo()) return 1;
  std::unique_ptr<hostkit::GLContext> context = hostkit::GLContext::Create(1);
  if (!context || !hostkit::GLContext::SetCurrent(context.get())) return 1;
  hostkit::View view(screen.Bounds());
  int width = 0;
  int height = 0;
  if (!context->RenderbufferStorageFromDrawable(view, &width, &height)) return 1;
  ALCdevice* device = audio ? alcOpenDevice(nullptr) : nullptr;
  ALCcontext* mixer = device ? alcCreateContext(device, nullptr) : nullptr;
  if (audio && !mixer) {
    std::fprintf(stderr, "ERROR: present_one_frame: no audio device\n");
    return 1;
  }
  if (mixer) alcMakeContextCurrent(mixer);
  for (Picture& picture : pictures) MakeStorage(&picture);
  for (int frame = 0; frame < frames; ++frame) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!pictures.empty()) {
      DrawPictures(pictures, width, height);
      // A floor that drew nothing stands for nothing.
      GLubyte pixel[4] = {0, 0, 0, 0};
      glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
      if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0) {
        std::fprintf(stderr, "ERROR: present_one_frame: the pictures were not drawn\n");
        return 1;
      }
    }
    context->PresentRenderbuffer();
  }
  for (Picture& picture : pictures) glDeleteTextures(1, &picture.name);
  if (mixer) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(mixer);
  }
  if (device) alcCloseDevice(device);
  hostkit::GLContext::SetCurrent(nullptr);
  context.reset();
  screen.Close();
  return 0;
}
