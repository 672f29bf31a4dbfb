/*
 * Unused textures wait in one newest-first list beside a running byte total, and both must change
 * together. Keep and Take pass ownership of a texture name in and out, and GL is called only to
 * delete. Delete settles the GL side and the total but leaves the list entry, so its callers erase
 * or clear entries themselves.
 */
#include "iphone/texture/spare_storages.h"

#include <GLES/gl.h>

#include <list>

#include "hostkit/gl_context.h"
#include "iphone/render/gl_frame_recorder.h"
#include "zv/iphone_display.h"

namespace QL51 {

namespace {

struct TSpare {
  unsigned name;
  unsigned width;
  unsigned height;
  size_t Bytes() const { return size_t(width) * height * 4; }
};

// Newest first.
std::list<TSpare>& Spares() {
  static std::list<TSpare> spares;
  return spares;
}

size_t gKeptBytes = 0;

void Delete(const TSpare& spare) {
  GLuint name = spare.name;
  TGlFrameRecorder::Interrupt();
  TGlFrameRecorder::TextureChanged(name);
  glDeleteTextures(1, &name);
  gKeptBytes -= spare.Bytes();
}

}  // namespace

bool TSpareStorages::Keep(unsigned name, unsigned width, unsigned height) {
  const TSpare spare{name, width, height};
  if (name == 0 || spare.Bytes() > kBudgetBytes) return false;
  std::list<TSpare>& spares = Spares();
  // The loop always ends, because the new texture alone fits the budget. Two 1024 x 1024 textures
  // of 4 MiB fill the 8 MiB exactly; a third pushes out the oldest.
  while (!spares.empty() && gKeptBytes + spare.Bytes() > kBudgetBytes) {
    Delete(spares.back());
    spares.pop_back();
  }
  spares.push_front(spare);
  gKeptBytes += spare.Bytes();
  return true;
}

unsigned TSpareStorages::Take(unsigned width, unsigned height) {
  std::list<TSpare>& spares = Spares();
  for (auto it = spares.begin(); it != spares.end(); ++it) {
    if (it->width != width || it->height != height) continue;
    const unsigned name = it->name;
    gKeptBytes -= it->Bytes();
    spares.erase(it);
    return name;
  }
  return 0;
}

bool TSpareStorages::DeleteOneOfAtLeast(size_t least, size_t most) {
  std::list<TSpare>& spares = Spares();
  auto smallest = spares.end();
  for (auto it = spares.begin(); it != spares.end(); ++it) {
    const size_t bytes = it->Bytes();
    // The strict comparison keeps the first of equal sizes, which is the most recently kept one.
    if (bytes >= least && bytes <= most && (smallest == spares.end() || bytes < smallest->Bytes())) smallest = it;
  }
  if (smallest == spares.end()) return false;
  // Delete reads the entry through a reference, so the erase has to follow it.
  Delete(*smallest);
  spares.erase(smallest);
  return true;
}

void TSpareStorages::DeleteAll() {
  std::list<TSpare>& spares = Spares();
  if (spares.empty()) return;
  TIPhoneDisplay::MakeGLContextCurrent();
  // Without a context (the process ending) GL has nothing left to delete.
  if (hostkit::GLContext::Current()) {
    for (const TSpare& spare : spares) Delete(spare);
  }
  spares.clear();
  // Without a context no Delete has lowered the total, so it is zeroed here.
  gKeptBytes = 0;
  TIPhoneDisplay::ReleaseCurrentGLContext();
}

void TSpareStorages::Forget() {
  Spares().clear();
  gKeptBytes = 0;
}

size_t TSpareStorages::KeptBytes() { return gKeptBytes; }

}  // namespace QL51
