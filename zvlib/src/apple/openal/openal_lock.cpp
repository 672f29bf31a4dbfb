#include "apple/openal/openal_lock.h"

#include "zv/sound_instance_data.h"

namespace QL51 {

// Made on first use and kept to process exit: voices may still be destroyed
// by static destructors.
TMutex& OpenAlLock() {
  static TMutex* lock = new TMutex();
  return *lock;
}

TMutex& StreamingBufferLock() {
  static TMutex* lock = new TMutex();
  return *lock;
}

unsigned char* StreamingBuffer() {
  static unsigned char buffer[TSoundInstanceData::kStreamingBufferBytes];
  return buffer;
}

}  // namespace QL51
