/*
 * Turns the preference store into a run of chunks and back. A chunk is a four-byte tag, a
 * four-byte size with the low byte first, and a payload, which is encrypted except for user
 * numbers. Group and user chunks set where the key chunks after them go, so the order in the file
 * carries meaning. Reading stops at the first damage and keeps what came before it.
 */
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/prefs_file.h"

namespace QL51 {

namespace {

// The casts to unsigned char keep a byte of 0x80 or more from sign-extending over its neighbour.
// Bytes 05 01 give 261.
unsigned int Read16(const signed char* p) {
  return static_cast<unsigned char>(p[0]) | (static_cast<unsigned int>(static_cast<unsigned char>(p[1])) << 8);
}

unsigned int Read32(const unsigned char* p) {
  return p[0] | (static_cast<unsigned int>(p[1]) << 8) | (static_cast<unsigned int>(p[2]) << 16) |
         (static_cast<unsigned int>(p[3]) << 24);
}

void Damage(bool* damaged, const char* what) {
  zvWriteError((std::string("TPrefs: \"user:prefs.dat\": ") + what).c_str());
  if (damaged) *damaged = true;
}

str Lower(str text) { return text.downcase(); }

}  // namespace

void TPrefs::LoadPrefs() {
  // Set before any return below, because GetSlot and the other accessors use mCurGroup without a
  // null check.
  mCurGroup = &mGroups[Lower(mGroupText)];
  TFile file;
  if (!file.Open(mFileName, eFileModeRead)) {
    const str path = TFile::TranslateResource(mFileName, false);
    if (!path.empty() && access(path.get_utf8(), F_OK) == 0) {
      zvWriteError("TPrefs: \"user:prefs.dat\" exists but cannot be opened; starting empty");
      // Contents that were never read must not be replaced; the flag makes WritePrefs move the
      // file aside first.
      mKeepFile = true;
    }
    return;
  }
  char head[2] = {0, 0};
  const unsigned long got = file.Read(head, 2);
  if (got == 0) return;  // an empty file holds nothing to lose
  // The chunk form begins with an 'I', so these two characters tell the XML form apart from it.
  if (got == 2 && head[0] == '<' && head[1] == '>') {
    // Closed first, as the XML reader opens the same file by name and SavePrefs then replaces it.
    file.Close();
    if (LoadXMLPrefs()) {
      mCurGroup = &mGroups[Lower(mGroupText)];
      // Rewrites the file in chunk form, so the import is not needed again. With saving off, it is
      // repeated at each load.
      SavePrefs();
    } else {
      // Writing the empty store over it would discard what it holds.
      mKeepFile = true;
    }
    return;
  }

  // The two bytes just examined are the start of the first chunk's tag.
  file.Seek(0, eFileSeekStart);
  TBytes payload;
  char tag[4];
  bool damaged = false;
  if (!ReadChunk(file, payload, tag, &damaged) || tag[0] != 'I') {
    if (!damaged) Damage(&damaged, "the file does not begin with a group chunk");
    zvWriteError("TPrefs: nothing could be read from \"user:prefs.dat\"; starting empty");
    mKeepFile = true;
    return;
  }
  TSlots* receiving = &mGroups[Lower(ToStr(payload))];
  unsigned int slot = 0;
  while (!damaged && ReadChunk(file, payload, tag, &damaged)) {
    switch (tag[0]) {
      case 'K': {
        // The length counts the key's NUL. For "name" and "Bob" the payload is 05 00, then "name"
        // and its NUL, then the value from offset 7.
        const unsigned int keyLength = payload.size() >= 2 ? Read16(payload.data()) : 0;
        if (payload.size() < 2 || keyLength + 2 > payload.size()) {
          Damage(&damaged, "a key runs past the end of its chunk");
          break;
        }
        const signed char* key = payload.data() + 2;
        const size_t keyBytes = std::find(key, key + keyLength, 0) - key;
        if (receiving->size() <= slot) receiving->resize(slot + 1);
        (*receiving)[slot][str(reinterpret_cast<const char*>(key), keyBytes)] =
            TBytes(payload.begin() + 2 + keyLength, payload.end());
        break;
      }
      case 'U': {
        // A payload too short to hold a number gets one that is out of range, so the test below
        // refuses it as well.
        const unsigned int number = payload.size() >= 2 ? Read16(payload.data()) : kMaxSlot + 1;
        if (number > kMaxSlot) {
          Damage(&damaged, "a user chunk is out of range");
          break;
        }
        if (receiving->size() <= number) receiving->resize(number + 1);
        slot = number;
        break;
      }
      case 'I':
        // slot keeps its old number here; the writer puts a user chunk ahead of each slot's keys,
        // which sets it again.
        receiving = &mGroups[Lower(ToStr(payload))];
        break;
      default:
        Damage(&damaged, "a chunk has an unknown tag");
        break;
    }
  }
  if (damaged) {
    zvWriteError("TPrefs: \"user:prefs.dat\" is damaged; only the values before the damage are read");
    mKeepFile = true;
  }
  mCurGroup = &mGroups[Lower(mGroupText)];
}

bool TPrefs::ReadChunk(TFile& file, TBytes& payload, char tag[4], bool* damaged) {
  unsigned char head[8];
  const unsigned long got = file.Read(head, sizeof head);
  // Ending exactly between two chunks is the normal end, so damaged stays unset and the caller's
  // loop just stops.
  if (got == 0) return false;
  if (got < sizeof head) {
    Damage(damaged, "a chunk header is cut short");
    return false;
  }
  std::memcpy(tag, head, 4);
  const unsigned int size = Read32(head + 4);
  // Checked before the resize, so that a damaged size cannot ask for a huge buffer.
  if (size == 0 || size > kMaxChunkSize) {
    Damage(damaged, "a chunk size is out of range");
    return false;
  }
  payload.resize(size);
  if (file.Read(payload.data(), size) != size) {
    Damage(damaged, "a chunk is cut short");
    return false;
  }
  // A user chunk is written plain, so decrypting it would garble the number.
  if (tag[0] == 'U') return true;
  bool ok = false;
  mEncrypt.DecryptBinary(payload.data(), size, payload.data(), size, false, ok);
  if (!ok || mEncrypt.GetLastSize() <= 0) {
    Damage(damaged, "a chunk does not decrypt");
    return false;
  }
  // Decryption ran in place, and the plain data is shorter than the padded payload; the tail must
  // go or it would become part of the value.
  payload.resize(static_cast<size_t>(mEncrypt.GetLastSize()));
  return true;
}

void TPrefs::GetChunk(const TSlot& slot, TBytes& out) {
  for (const auto& entry : slot) {
    TBytes plain;
    const TBytes key = ToVec(entry.first);
    Append(plain, static_cast<unsigned short>(key.size()));
    Append(plain, key.data(), static_cast<unsigned int>(key.size()));
    Append(plain, entry.second.data(), static_cast<unsigned int>(entry.second.size()));
    AppendChunk(out, "KVPR", plain);
  }
}

void TPrefs::AppendChunk(TBytes& out, const char* tag, const TBytes& plain) {
  Append(out, tag, 4);
  // This must equal what AppendEncrypted adds, since ReadChunk relies on it to find the next
  // chunk: 0 to 7 plain bytes give 8, and 8 to 15 give 16.
  Append(out, static_cast<unsigned int>((plain.size() & ~size_t(7)) + 8));
  AppendEncrypted(out, plain);
}

void TPrefs::Append(TBytes& out, const void* data, unsigned int size) {
  if (size == 0) return;
  const signed char* bytes = static_cast<const signed char*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

void TPrefs::Append(TBytes& out, unsigned short value) {
  const unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
  Append(out, bytes, 2);
}

void TPrefs::Append(TBytes& out, unsigned int value) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                  static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  Append(out, bytes, 4);
}

void TPrefs::AppendEncrypted(TBytes& out, const TBytes& plain) {
  static const signed char kNone = 0;
  const void* data = plain.empty() ? &kNone : plain.data();
  const unsigned int size = static_cast<unsigned int>(plain.size());
  // With no buffer the call only reports the room needed; the second call fills that room at the
  // end of out.
  const unsigned int needed = mEncrypt.EncryptBinary(data, size, nullptr, 0, false);
  const size_t at = out.size();
  out.resize(at + needed);
  mEncrypt.EncryptBinary(data, size, out.data() + at, needed, false);
}

TPrefs::TBytes TPrefs::ToVec(const str& text) {
  TBytes bytes;
  Append(bytes, text.get_utf8(), static_cast<unsigned int>(text.bytes()));
  bytes.push_back(0);
  return bytes;
}

// Stops at the first NUL, so a binary value read as text is cut there. Without a NUL, the whole of
// it is taken.
str TPrefs::ToStr(const TBytes& bytes) {
  const auto end = std::find(bytes.begin(), bytes.end(), 0);
  return str(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned long>(end - bytes.begin()));
}

}  // namespace QL51
