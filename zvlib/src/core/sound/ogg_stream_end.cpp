#include "core/sound/ogg_stream_end.h"

#include <ogg/ogg.h>

#include <cstring>
#include <vector>

#include "zv/file.h"

namespace QL51 {

bool zvOggBytesEndTheStream(const unsigned char* bytes, size_t size) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  bool closes = false;
  size_t taken = 0;
  char* buffer = size > 0 ? ogg_sync_buffer(&sync, long(size)) : nullptr;
  if (buffer) {
    std::memcpy(buffer, bytes, size);
    ogg_sync_wrote(&sync, long(size));
    // Pages are checked by their checksums; bytes that are no page (the
    // middle of one, where the bytes begin) are skipped.
    ogg_page page;
    for (long n; (n = ogg_sync_pageseek(&sync, &page)) != 0;) {
      taken += size_t(n > 0 ? n : -n);
      if (n > 0) closes = ogg_page_eos(&page) != 0;
    }
  }
  ogg_sync_clear(&sync);
  // Bytes left over are a page cut short.
  return closes && taken == size;
}

bool zvOggFileEndsTheStream(TFile* file) {
  file->Seek(0, eFileSeekEnd);
  const long size = file->Tell();
  const long start = size > long(kOggTailBytes) ? size - long(kOggTailBytes) : 0;
  file->Seek(start, eFileSeekStart);
  std::vector<unsigned char> tail(size_t(size > start ? size - start : 0));
  const unsigned long read = tail.empty() ? 0 : file->Read(tail.data(), static_cast<unsigned long>(tail.size()));
  file->Seek(0, eFileSeekStart);
  return zvOggBytesEndTheStream(tail.data(), size_t(read));
}

}  // namespace QL51
