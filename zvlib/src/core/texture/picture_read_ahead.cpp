#include "zv/picture_read_ahead.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <list>
#include <mutex>
#include <thread>

#include "core/texture/texture_options.h"
#include "zv/asset.h"
#include "zv/asset_manager.h"
#include "zv/image_codecs.h"
#include "zv/surface_texture.h"

namespace QL51 {

namespace {

enum class EState { kQueued, kDecoding, kDecoded, kFailed };

struct TPicture {
  std::string file;
  EState state = EState::kQueued;
  // Dropped while the helper was decoding it: the helper frees what it
  // decoded instead of keeping it.
  bool dropped = false;
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  int hasAlpha = 0;
  size_t bytes = 0;
};

// Everything the presenting thread and the helper share, under one lock.
// Never destroyed: the helper may still run while the process ends and its
// statics go.
struct TShared {
  std::mutex mutex;
  std::condition_variable queued;
  std::condition_variable decoded;
  // In the order they were asked for, which is the helper's order and the
  // order they are dropped in when too many bytes wait.
  std::list<TPicture> pictures;
  size_t heldBytes = 0;
  bool started = false;
};

TShared& Shared() {
  static TShared* shared = new TShared;
  return *shared;
}

std::list<TPicture>::iterator Find(TShared& s, const std::string& file) {
  for (auto it = s.pictures.begin(); it != s.pictures.end(); ++it) {
    if (it->file == file && !it->dropped) return it;
  }
  return s.pictures.end();
}

void Release(TShared& s, std::list<TPicture>::iterator it) {
  if (it->state == EState::kDecoded) s.heldBytes -= it->bytes;
  EzPngFreeImage(it->pixels);
  s.pictures.erase(it);
}

bool BudgetFull(const TShared& s) { return s.heldBytes >= TPictureReadAhead::kMostHeldBytes; }

// The next picture the helper decodes: the first asked for, while the
// decoded pictures waiting leave room in the budget.
std::list<TPicture>::iterator NextJob(TShared& s) {
  if (BudgetFull(s)) return s.pictures.end();
  for (auto it = s.pictures.begin(); it != s.pictures.end(); ++it) {
    if (it->state == EState::kQueued) return it;
  }
  return s.pictures.end();
}

// Room for a picture asked for now: decoded pictures nobody took, those
// asked for longest ago first, go while the budget is full.
void MakeRoom(TShared& s) {
  for (auto it = s.pictures.begin(); it != s.pictures.end() && BudgetFull(s);) {
    auto next = std::next(it);
    if (it->state == EState::kDecoded) Release(s, it);
    it = next;
  }
}

void DecodeLoop(TShared* s) {
  std::unique_lock<std::mutex> lock(s->mutex);
  for (;;) {
    auto job = s->pictures.end();
    s->queued.wait(lock, [s, &job] {
      job = NextJob(*s);
      return job != s->pictures.end();
    });
    job->state = EState::kDecoding;
    const std::string file = job->file;
    lock.unlock();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, hasAlpha = 0;
    unsigned long background = 0;
    const bool decoded = EzPngLoadImage(file.c_str(), &pixels, &width, &height, &background, &hasAlpha);
    lock.lock();
    // The entry stays in the list while it is decoded: only the helper
    // removes an entry in this state.
    if (job->dropped) {
      EzPngFreeImage(pixels);
      s->pictures.erase(job);
    } else if (decoded) {
      job->state = EState::kDecoded;
      job->pixels = pixels;
      job->width = width;
      job->height = height;
      job->hasAlpha = hasAlpha;
      job->bytes = size_t(width) * size_t(height) * 4;
      s->heldBytes += job->bytes;
    } else {
      job->state = EState::kFailed;
    }
    s->decoded.notify_all();
  }
}

}  // namespace

bool TPictureReadAhead::Start(const str& name) {
  const std::string text = name.get_utf8();
  std::string mask;
  if (text.empty() || zvOptionValue(text, "mask=", &mask)) return false;
  // A picture made already is not read again.
  if (TAssetManager* manager = TAssetManager::GetInstance()) {
    const boost::shared_ptr<TAsset> asset = manager->GetAsset(name);
    if (asset && asset->GetLoadState() == TAsset::kLoaded) return false;
  }
  const std::string base = text.substr(0, text.find('?'));
  const std::string file = TSurfaceTexture::Find(str(base.c_str())).get_utf8();
  if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) return false;
  TShared& s = Shared();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (Find(s, file) != s.pictures.end()) return true;
    MakeRoom(s);
    TPicture picture;
    picture.file = file;
    s.pictures.push_back(picture);
    if (!s.started) {
      s.started = true;
      std::thread(DecodeLoop, &s).detach();
    }
  }
  s.queued.notify_one();
  return true;
}

TPictureReadAhead::ETaken TPictureReadAhead::Take(const std::string& file, unsigned char** pixels, int* width,
                                                  int* height, int* hasAlpha) {
  TShared& s = Shared();
  std::unique_lock<std::mutex> lock(s.mutex);
  for (;;) {
    auto it = Find(s, file);
    if (it == s.pictures.end()) return ETaken::kNone;
    switch (it->state) {
      case EState::kQueued:
        // Not begun: the loader decodes it now rather than wait behind others.
        s.pictures.erase(it);
        return ETaken::kNone;
      case EState::kDecoding:
        // Looked up again once woken: a memory warning may have dropped it.
        s.decoded.wait(lock);
        continue;
      case EState::kFailed:
        s.pictures.erase(it);
        return ETaken::kFailed;
      case EState::kDecoded:
        *pixels = it->pixels;
        *width = it->width;
        *height = it->height;
        if (hasAlpha) *hasAlpha = it->hasAlpha;
        it->pixels = nullptr;
        Release(s, it);
        // Room for the helper's next picture.
        s.queued.notify_one();
        return ETaken::kPixels;
    }
  }
}

void TPictureReadAhead::DropAll() {
  TShared& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (auto it = s.pictures.begin(); it != s.pictures.end();) {
    auto next = std::next(it);
    if (it->state == EState::kDecoding) {
      it->dropped = true;
    } else {
      Release(s, it);
    }
    it = next;
  }
  s.decoded.notify_all();
}

size_t TPictureReadAhead::HeldBytes() {
  TShared& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.heldBytes;
}

void TPictureReadAhead::WaitForHelper() {
  TShared& s = Shared();
  std::unique_lock<std::mutex> lock(s.mutex);
  s.decoded.wait(lock, [&s] {
    for (const TPicture& picture : s.pictures) {
      if (picture.state == EState::kDecoding) return false;
    }
    return NextJob(s) == s.pictures.end();
  });
}

}  // namespace QL51
