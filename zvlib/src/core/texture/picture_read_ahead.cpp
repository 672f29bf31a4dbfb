#include "zv/picture_read_ahead.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <list>
#include <mutex>
#include <thread>

#include "core/image/png_rows.h"
#include "core/texture/texture_data.h"
#include "core/texture/texture_options.h"
#include "zv/asset.h"
#include "zv/asset_manager.h"
#include "zv/diagnostic.h"
#include "zv/image_codecs.h"
#include "zv/surface_texture.h"

namespace QL51 {

namespace {

enum class EState {
  // Asked for; the helper has not begun it.
  kQueued,
  // The helper reads its header or decodes it.
  kDecoding,
  // Its header read, the helper waits for room in the budget to decode it.
  kSized,
  kDecoded,
  // Its file could not be read (the line written).
  kFailed,
  // Left to the loader: refused from its header, or larger than the budget.
  kRefused,
};

struct TPicture {
  std::string file;
  EState state = EState::kQueued;
  // The largest side the loader takes for the name it was asked by.
  unsigned largestSide = 0;
  // Dropped while the helper was on it (decoding or waiting for room):
  // the helper lets it go instead of keeping it.
  bool dropped = false;
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  int hasAlpha = 0;
  // Its decoded bytes, counted in heldBytes from the start of its decoding.
  size_t bytes = 0;
};

// Everything the presenting thread and the helper share, under one lock.
// Never destroyed: the helper may still run while the process ends and its
// statics go.
struct TShared {
  std::mutex mutex;
  // The helper waits on it for a picture to begin and for room.
  std::condition_variable queued;
  // The loader waits on it for the picture the helper is on.
  std::condition_variable decoded;
  // In the order they were asked for, which is the helper's order and the
  // order they are dropped in when too many bytes wait.
  std::list<TPicture> pictures;
  size_t heldBytes = 0;
  bool started = false;
};

std::atomic<bool (*)()> gWaitInterrupt{nullptr};

// How often a waiting loader asks the wait interrupt when nobody wakes it
// (WakeWaiters).
constexpr std::chrono::milliseconds kWaitSlice(10);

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

// Lets go of a picture nobody took: one the helper is on is only marked,
// and the helper lets it go.
void LetGo(TShared& s, std::list<TPicture>::iterator it) {
  if (it->state == EState::kDecoding || it->state == EState::kSized) {
    it->dropped = true;
  } else {
    Release(s, it);
  }
}

bool BudgetFull(const TShared& s) { return s.heldBytes >= TPictureReadAhead::kMostHeldBytes; }

bool Fits(const TShared& s, size_t bytes) { return s.heldBytes + bytes <= TPictureReadAhead::kMostHeldBytes; }

std::list<TPicture>::iterator FirstQueued(TShared& s) {
  for (auto it = s.pictures.begin(); it != s.pictures.end(); ++it) {
    if (it->state == EState::kQueued) return it;
  }
  return s.pictures.end();
}

// Whether the helper has nothing it can do now: nothing it is on, and
// nothing asked for that it could begin.
bool HelperIdle(TShared& s) {
  for (const TPicture& picture : s.pictures) {
    if (picture.state == EState::kDecoding) return false;
    if (picture.state == EState::kSized) return !picture.dropped && !Fits(s, picture.bytes);
  }
  return FirstQueued(s) == s.pictures.end();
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

// The whole picture into memory from its opened reader, as the loader's
// own decoding gives it. Null with `failed` set when the file cannot be
// decoded (its line written), null alone when the loader should read it
// (no memory for it, or a file that changed under the helper).
unsigned char* Decode(TPngRowReader& reader, const std::string& file, size_t bytes, int* hasAlpha, bool* failed) {
  *failed = false;
  if (reader.InRows()) {
    // EzPngFreeImage releases what malloc gives.
    unsigned char* pixels = static_cast<unsigned char*>(std::malloc(bytes));
    if (!pixels) return nullptr;
    if (reader.ReadRows(reader.Height(), pixels)) {
      *hasAlpha = reader.HasAlpha() ? 1 : 0;
      return pixels;
    }
    std::free(pixels);
    *failed = true;
    return nullptr;
  }
  // An interlaced picture is decoded whole, as the loader decodes it.
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  unsigned long background = 0;
  if (!EzPngLoadImage(file.c_str(), &pixels, &width, &height, &background, hasAlpha)) {
    *failed = true;
    return nullptr;
  }
  if (width == reader.Width() && height == reader.Height()) return pixels;
  EzPngFreeImage(pixels);
  return nullptr;
}

void DecodeLoop(TShared* s) {
  std::unique_lock<std::mutex> lock(s->mutex);
  for (;;) {
    s->queued.wait(lock, [s] { return FirstQueued(*s) != s->pictures.end(); });
    // The entry stays in the list while the helper is on it: only the
    // helper removes an entry in the states it is on.
    const auto job = FirstQueued(*s);
    job->state = EState::kDecoding;
    const std::string file = job->file;
    const unsigned largestSide = job->largestSide;
    lock.unlock();
    TPngRowReader reader;
    const bool opened = reader.Open(file.c_str());
    const size_t bytes = size_t(reader.Width()) * size_t(reader.Height()) * 4;
    lock.lock();
    const auto finish = [s, job](EState state) {
      if (job->dropped) {
        s->pictures.erase(job);
      } else {
        job->state = state;
      }
      s->decoded.notify_all();
    };
    if (!opened) {
      finish(EState::kFailed);
      continue;
    }
    if (unsigned(reader.Width()) > largestSide || unsigned(reader.Height()) > largestSide ||
        bytes > TPictureReadAhead::kMostHeldBytes) {
      finish(EState::kRefused);
      continue;
    }
    job->bytes = bytes;
    job->state = EState::kSized;
    // A loader waiting for it takes it from its file instead.
    s->decoded.notify_all();
    s->queued.wait(lock, [s, job, bytes] { return job->dropped || Fits(*s, bytes); });
    if (job->dropped) {
      finish(EState::kRefused);
      continue;
    }
    job->state = EState::kDecoding;
    s->heldBytes += bytes;
    lock.unlock();
    int hasAlpha = 0;
    bool failed = false;
    unsigned char* pixels = Decode(reader, file, bytes, &hasAlpha, &failed);
    lock.lock();
    if (job->dropped || !pixels) {
      EzPngFreeImage(pixels);
      s->heldBytes -= bytes;
      finish(failed ? EState::kFailed : EState::kRefused);
      continue;
    }
    job->pixels = pixels;
    job->width = reader.Width();
    job->height = reader.Height();
    job->hasAlpha = hasAlpha;
    finish(EState::kDecoded);
  }
}

// Whether the loader's wait should give up: the program is ending.
bool WaitGivesUp() {
  bool (*giveUp)() = gWaitInterrupt.load();
  return giveUp && giveUp();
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
  // Asked here, on the presenting thread, which the device's size needs.
  const unsigned largestSide = TTextureData::LargestSide(TTextureData::SlowByName(text));
  TShared& s = Shared();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (Find(s, file) != s.pictures.end()) return true;
    MakeRoom(s);
    TPicture picture;
    picture.file = file;
    picture.largestSide = largestSide;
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
      case EState::kRefused:
        // Not begun, or the loader's to refuse or to read in bands: the
        // loader decodes it now rather than wait behind others.
        s.pictures.erase(it);
        return ETaken::kNone;
      case EState::kSized:
        it->dropped = true;
        s.queued.notify_one();
        return ETaken::kNone;
      case EState::kDecoding:
        if (WaitGivesUp()) {
          it->dropped = true;
          zvWriteWarning(str::getFormatted("the picture \"%s\" is not loaded: the program is ending", file.c_str()));
          return ETaken::kFailed;
        }
        // Looked up again once woken: it may have been dropped meanwhile.
        if (gWaitInterrupt.load()) {
          s.decoded.wait_for(lock, kWaitSlice);
        } else {
          s.decoded.wait(lock);
        }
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

void TPictureReadAhead::Drop(const str& name) {
  const std::string text = name.get_utf8();
  const std::string file = TSurfaceTexture::Find(str(text.substr(0, text.find('?')).c_str())).get_utf8();
  if (file.empty()) return;
  TShared& s = Shared();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto it = Find(s, file);
    if (it != s.pictures.end()) LetGo(s, it);
  }
  s.queued.notify_one();
  s.decoded.notify_all();
}

void TPictureReadAhead::DropAll() {
  TShared& s = Shared();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.pictures.begin(); it != s.pictures.end();) {
      auto next = std::next(it);
      if (!it->dropped) LetGo(s, it);
      it = next;
    }
  }
  s.queued.notify_one();
  s.decoded.notify_all();
}

void TPictureReadAhead::SetWaitInterrupt(bool (*giveUp)()) { gWaitInterrupt.store(giveUp); }

void TPictureReadAhead::WakeWaiters() {
  TShared& s = Shared();
  // Under the lock: a loader between its look at the interrupt and its
  // wait would miss a bare notify.
  std::lock_guard<std::mutex> lock(s.mutex);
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
  s.decoded.wait(lock, [&s] { return HelperIdle(s); });
}

}  // namespace QL51
