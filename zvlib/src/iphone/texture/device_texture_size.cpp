/*
 * Gives the GL context's texture size limit; a negative becomes 0, not a huge unsigned.
 */
#include "core/texture/device_texture_size.h"

#include "hostkit/gl_context.h"

namespace QL51 {

unsigned zvDeviceMaxTextureSize() {
  const int size = hostkit::GLContext::MaxTextureSize();
  return size > 0 ? unsigned(size) : 0;
}

}  // namespace QL51
