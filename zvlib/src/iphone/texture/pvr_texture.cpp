/*
 * Loads a PVR file, with alpha from a second one if asked, either into a new GL texture or into
 * heap pixels for a slow texture. LoadFromFile drives it: ReadPvr gives the bytes and a view into
 * them, PvrMergeAlpha may change those bytes, and then PvrLevelToPixels or Upload reads them, so
 * the byte vector has to outlive all these steps. The GPU path needs a current GL context and
 * leaves texture 0 bound.
 */
#include "iphone/texture/pvr_texture.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>
#include <vector>

#include "iphone/render/gl_frame_recorder.h"
#include "iphone/texture/pvr_file.h"
#include "iphone/texture/pvrtc_decoder.h"
#include "iphone/texture/texture_gl.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/platform.h"
#include "zv/texture.h"

namespace QL51 {

namespace {

// What the GL upload calls need to know of a format; a type of 0 marks a compressed one, which
// Upload tests.
struct TGlFormat {
  unsigned format;
  unsigned type;
};

TGlFormat GlFormatOf(uint8_t format, bool alphaMask) {
  switch (format) {
    case kPvrRgba4444:
      return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case kPvrRgba5551:
      return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    case kPvrRgba8888:
      return {GL_RGBA, GL_UNSIGNED_BYTE};
    case kPvrRgb565:
      return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case kPvrtc2:
      return {unsigned(alphaMask ? GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG : GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG), 0};
    // Only kPvrtc4 is left for this case, since ParsePvr refuses codes outside the table.
    default:
      return {unsigned(alphaMask ? GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG : GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG), 0};
  }
}

bool GlHasPvrtc() {
  // Asked once and kept for the run, so the first call must come while a GL context is current; a
  // null string would be remembered as no support.
  static const bool has = [] {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_IMG_texture_compression_pvrtc") != nullptr;
  }();
  return has;
}

// Reads and checks one file; damage is reported with the file's name.
bool ReadPvr(const str& name, std::vector<unsigned char>* bytes, TPvrFile* file) {
  if (!GetPvrDataFromFile(name, bytes)) return false;
  str why;
  switch (ParsePvr(*bytes, file, &why)) {
    case kPvrParsed:
      return true;
    case kPvrDamaged:
      zvWriteError(str::getFormatted("ERROR: Damaged PVR texture %s: %s", name, why));
      return false;
    default:
      return false;
  }
}

// Uploads every level the data holds; GL's name, or 0 after an error (the
// name is deleted again then).
unsigned Upload(const TPvrFile& file, const TGlFormat& gl) {
  zvUnbindTextureForUpload();
  GLuint name = 0;
  glGenTextures(1, &name);
  TGlFrameRecorder::TextureChanged(name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Rows of small 16-bit levels are not 4-byte aligned.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool compressed = gl.type == 0;
  const bool twoBits = file.format == kPvrtc2;
  unsigned width = file.textureWidth;
  unsigned height = file.textureHeight;
  std::vector<TColor32> decoded;
  int level = 0;
  // The mipmaps lie one after another from the largest. An 8x8 texture in 4444 takes 128 + 32 + 8
  // + 2 = 170 bytes, so offset moves through 0, 128, 160 and 168, and the loop ends after the 1x1
  // level. ParsePvr made sure that level 0 fits.
  for (size_t offset = 0; offset < file.dataSize; ++level) {
    const size_t size = PvrLevelSize(file.format, width, height);
    if (size > file.dataSize - offset) break;  // a partial level is not uploaded
    const unsigned char* data = file.data + offset;
    if (!compressed) {
      // OpenGL ES 1.1 wants the internal format equal to the pixel format, hence gl.format twice.
      glTexImage2D(GL_TEXTURE_2D, level, gl.format, width, height, 0, gl.format, gl.type, data);
    } else if (GlHasPvrtc()) {
      glCompressedTexImage2D(GL_TEXTURE_2D, level, gl.format, width, height, 0, GLsizei(size), data);
    } else {
      decoded.resize(size_t(width) * height);
      PvrtcDecode(data, size, width, height, twoBits, decoded.data());
      // The decoder packs alpha, red, green, blue from the high byte down, which a little-endian
      // device stores as blue, green, red, alpha; hence GL_BGRA_EXT.
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, decoded.data());
    }
    // One failed level gives up the whole texture, and this way out also has to restore the unpack
    // alignment to GL's default.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
      zvWriteDbg(str::getFormatted("OpenGL ES error occured loading texture level: %d. glError: 0x%04X", level,
                                   unsigned(error)));
      glBindTexture(GL_TEXTURE_2D, 0);
      glDeleteTextures(1, &name);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      return 0;
    }
    offset += size;
    if (width == 1 && height == 1) break;
    // A side that reaches 1 stays there while the other goes on halving: 8x2, 4x1, 2x1, 1x1.
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  return name;
}

}  // namespace

TPVRTexture::TPVRTexture(unsigned glName, unsigned textureWidth, unsigned textureHeight, unsigned imageWidth,
                         unsigned imageHeight, unsigned glFormat, unsigned glType, bool alphaMask, bool hasAlpha,
                         TColor32* pixels)
    : mGlName(glName),
      mImageWidth(imageWidth),
      mImageHeight(imageHeight),
      mTextureWidth(textureWidth),
      mTextureHeight(textureHeight),
      mGlFormat(glFormat),
      mGlType(glType),
      mAlphaMask(alphaMask),
      mHasAlpha(hasAlpha),
      mPixels(pixels) {}

TPVRTexture* TPVRTexture::LoadFromFile(const str& colour, const str& alpha, bool slow) {
  std::vector<unsigned char> bytes;
  TPvrFile file;
  if (!ReadPvr(colour, &bytes, &file)) return nullptr;
  const unsigned maxSize = TTexture::GetMaxTextureSize();
  // The size limit matters only for a GPU texture; with "autoslow" on, a texture that is too large
  // goes to main memory instead of failing.
  if (!slow && (file.textureWidth > maxSize || file.textureHeight > maxSize)) {
    if (!TPlatform::IsEnabled("autoslow")) return nullptr;
    slow = true;
  }
  // For a 565 or PVRTC colour file the alpha file is not even opened, and the load goes on without
  // it.
  if (!alpha.empty() && file.format >= kPvrRgba4444 && file.format <= kPvrRgba8888) {
    // These bytes can go at the end of the block, as the merge has by then put their values into
    // the colour bytes.
    std::vector<unsigned char> alphaBytes;
    TPvrFile alphaFile;
    if (!ReadPvr(alpha, &alphaBytes, &alphaFile) || !PvrMergeAlpha(file, alphaFile)) return nullptr;
  }
  const TGlFormat gl = GlFormatOf(file.format, file.alphaMask);
  const bool hasAlpha = PvrHasAlpha(file.format, file.alphaMask);
  if (slow) {
    // Slow storage is read as 32-bit pixels whatever the file held.
    std::vector<TColor32> pixels;
    if (!PvrLevelToPixels(file, &pixels)) return nullptr;
    // A vector cannot hand over its buffer, so the pixels are copied into an array that can
    // outlive this call.
    TColor32* owned = new TColor32[pixels.size()];
    std::memcpy(owned, pixels.data(), pixels.size() * sizeof(TColor32));
    return new TPVRTexture(0, file.textureWidth, file.textureHeight, file.imageWidth, file.imageHeight, gl.format,
                           gl.type, file.alphaMask, hasAlpha, owned);
  }
  const unsigned name = Upload(file, gl);
  // glGenTextures does not give out 0, so 0 can stand for a failed upload.
  if (!name) return nullptr;
  return new TPVRTexture(name, file.textureWidth, file.textureHeight, file.imageWidth, file.imageHeight, gl.format,
                         gl.type, file.alphaMask, hasAlpha, nullptr);
}

}  // namespace QL51
