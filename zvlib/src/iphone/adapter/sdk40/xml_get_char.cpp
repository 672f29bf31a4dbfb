// The parser's code-point sources: a file by virtual name and a byte block.
#include <algorithm>

#include "zv/file.h"
#include "zv/xml_node.h"

namespace QL51 {

TGetChar::TGetChar() { ClearPushBack(); }

TGetChar::~TGetChar() = default;

// -1 marks a free place, so pushing back the end of the input has no effect on later reads.
void TGetChar::ClearPushBack() { mPushBack[0] = mPushBack[1] = -1; }

// The last one pushed is read first. There are two places, and a third push drops the oldest.
void TGetChar::PushBack(int codepoint) {
  mPushBack[1] = mPushBack[0];
  mPushBack[0] = codepoint;
}

// Takes pushed-back code points first, then decodes one UTF-8 sequence: C3 A9 gives (3 << 6) |
// 0x29 = 0xE9.
int TGetChar::GetCodepoint() {
  if (mPushBack[0] != -1) {
    const int c = mPushBack[0];
    mPushBack[0] = mPushBack[1];
    mPushBack[1] = -1;
    return c;
  }
  const int lead = DoGetChar();
  if (lead < 0) return -1;
  if (lead < 0xC0) return lead & 0x7F;
  int more;
  int value;
  if (lead < 0xE0) {
    more = 1;
    value = lead & 0x1F;
  } else if (lead < 0xF0) {
    more = 2;
    value = lead & 0x0F;
  } else {
    more = 3;
    value = lead & 0x07;
  }
  for (int k = 0; k < more; ++k) {
    const int next = DoGetChar();
    // A sequence cut off by the end of the input ends the input.
    if (next < 0) return -1;
    value = (value << 6) | (next & 0x3F);
  }
  return value;
}

TGetCharFile::TGetCharFile(str name) : mFile(zv_open(name, eFileModeRead)) {}

TGetCharFile::~TGetCharFile() { zv_close(mFile); }

void TGetCharFile::Rewind() {
  // Without this, code points pushed back earlier would be read ahead of the first byte.
  ClearPushBack();
  zv_seek(mFile, 0, eFileSeekStart);
}

int TGetCharFile::DoGetChar() { return mFile ? zv_getc(mFile) : -1; }

// mBytes points into the member mText, not the argument, so mText has to be initialised first. A
// length outside the text is brought into range.
TGetCharString::TGetCharString(const str& text, int length)
    : mText(text),
      mBytes(reinterpret_cast<const unsigned char*>(mText.get_utf8())),
      mLength(static_cast<unsigned long>(std::clamp(length, 0, mText.bytes()))),
      mPosition(0) {}

// The block is not copied and must outlive the reader; a null one reads as empty.
TGetCharString::TGetCharString(const char* bytes, unsigned long length)
    : mBytes(reinterpret_cast<const unsigned char*>(bytes)), mLength(bytes ? length : 0), mPosition(0) {}

void TGetCharString::Rewind() {
  ClearPushBack();
  mPosition = 0;
}

int TGetCharString::DoGetChar() { return mPosition < mLength ? mBytes[mPosition++] : -1; }

}  // namespace QL51
