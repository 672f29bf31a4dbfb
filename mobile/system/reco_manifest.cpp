/*
 * Turns the text of a manifest into a list of entries and two optional versions, and tells whether
 * the text was complete. LoadManifest reads the file in one piece and hands it to ParseManifest,
 * which cuts it at newlines; ReadLine then sorts the lines into comments, tags and entries, and
 * ReadEntry adds an entry only after its path and its digest have passed. A bad entry is dropped
 * and reading goes on, so the result rests on the size limit and the end marker, not on the
 * entries. Both loading methods clear first, so one object can be used again.
 */
#include "system/reco_manifest.h"

#include <cstring>
#include <string>

#include "zv/diagnostic.h"
#include "zv/downloaded_content.h"
#include "zv/file.h"

using QL51::str;

namespace {

// The end marker includes its closing brace, while the two tags stop before the blank because a
// version follows them. Lines are matched by their beginning only, so whatever comes after the
// marker on its line is ignored.
const char kEndMarker[] = "{reco-end-of-manifest}";
const char kMinAppVersion[] = "{reco-app-min-version";
const char kContentVersionTag[] = "{reco-content-version-tag";

bool StartsWith(const char* text, size_t length, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return length >= n && std::memcmp(text, prefix, n) == 0;
}

// The version after the line's first blank; 0.0.0 when there is none.
tVersion<3> VersionAfterBlank(const char* line, size_t length) {
  const void* blank = std::memchr(line, ' ', length);
  if (!blank) return tVersion<3>();
  // For "{reco-app-min-version 1.2.0}" this hands on "1.2.0}", and the version reader stops at the
  // brace. The copy supplies the terminating zero that a line inside the larger text does not
  // have.
  const char* from = static_cast<const char*>(blank) + 1;
  return tVersion<3>(std::string(from, line + length).c_str());
}

// A decimal integer at the start of the field (an optional sign, then
// digits up to the first non-digit), clamped to 32 bits; 0 without digits.
int32_t ReadPriority(const char* field, size_t length) {
  size_t at = 0;
  bool negative = false;
  if (at < length && (field[at] == '-' || field[at] == '+')) negative = field[at++] == '-';
  int64_t value = 0;
  for (; at < length && field[at] >= '0' && field[at] <= '9'; ++at) {
    // Digits no longer count once the value has passed INT32_MAX, which keeps it well within 64
    // bits: "99999999999" stays at 9999999999 after ten digits and is returned as 2147483647.
    if (value <= INT32_MAX) value = value * 10 + (field[at] - '0');
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

void TRecoManifest::Clear() {
  mEntries.Clear();
  mHasMinAppVersion = false;
  mHasContentVersionTag = false;
  mMinAppVersion = tVersion<3>();
  mContentVersionTag = tVersion<3>();
  // Without this a marker seen in an earlier manifest would make a later, cut-off one count as
  // complete.
  mEndSeen = false;
}

bool TRecoManifest::LoadManifest(const str& path) {
  Clear();
  QL51::TFile file;
  if (!file.Open(path, QL51::eFileModeRead)) return false;
  const unsigned long size = file.Size();
  if (size >= kMaxBytes) {
    QL51::zvWriteWarning(str::getFormatted("the manifest %s holds %lu bytes, more than it may; it is refused",
                                           path.get_utf8(), size));
    return false;
  }
  std::string text(size, '\0');
  // Cut to the count actually read, so that a short read leaves no filler zeros to be parsed. An
  // empty file skips the read and then fails for want of the end marker.
  text.resize(size ? file.Read(&text[0], size) : 0);
  return ParseManifest(text.data(), text.size());
}

bool TRecoManifest::ParseManifest(const char* text, size_t size) {
  Clear();
  if (size >= kMaxBytes) return false;
  const char* at = text;
  const char* const end = text + size;
  while (at < end) {
    const void* newline = std::memchr(at, '\n', static_cast<size_t>(end - at));
    // A last line without a newline runs to the end of the text and is read like the others.
    const char* lineEnd = newline ? static_cast<const char*>(newline) : end;
    ReadLine(at, static_cast<size_t>(lineEnd - at));
    at = lineEnd + 1;
  }
  return mEndSeen;
}

void TRecoManifest::ReadLine(const char* line, size_t length) {
  if (length == 0) return;
  if (line[0] == '-') return;
  if (line[0] == '{') {
    if (StartsWith(line, length, kEndMarker)) {
      // The marker does not stop the reading: entries on later lines are still added.
      mEndSeen = true;
    } else if (StartsWith(line, length, kMinAppVersion)) {
      mMinAppVersion = VersionAfterBlank(line, length);
      mHasMinAppVersion = true;
    } else if (StartsWith(line, length, kContentVersionTag)) {
      mContentVersionTag = VersionAfterBlank(line, length);
      mHasContentVersionTag = true;
    }
    return;
  }
  ReadEntry(line, length);
}

void TRecoManifest::ReadEntry(const char* line, size_t length) {
  // Up to three fields; empty ones do not exist.
  const char* field[3] = {nullptr, nullptr, nullptr};
  size_t fieldLength[3] = {0, 0, 0};
  int count = 0;
  size_t at = 0;
  while (at < length && count < 3) {
    while (at < length && line[at] == ',') ++at;
    if (at == length) break;
    const size_t start = at;
    while (at < length && line[at] != ',') ++at;
    field[count] = line + start;
    fieldLength[count] = at - start;
    ++count;
  }
  // Lines with fewer than two fields are dropped without a warning, among them one that holds
  // nothing but a carriage return.
  if (count < 2) return;

  const char* reason = nullptr;
  if (!IsAcceptablePath(field[0], fieldLength[0], &reason)) {
    QL51::zvWriteWarning(str::getFormatted("the manifest entry \"%s\" is refused: %s",
                                           std::string(field[0], fieldLength[0]).c_str(), reason));
    return;
  }
  TRecoManifestEntry entry;
  // The digest field is read only as far as it goes.
  char digest[TMd5Checksum::kTextLength + 1] = {};
  // A shorter field is not copied, since that would read past it into the text that follows. Of a
  // longer one only the first characters count, so a carriage return after the digest does not
  // matter.
  if (fieldLength[1] >= size_t(TMd5Checksum::kTextLength)) std::memcpy(digest, field[1], TMd5Checksum::kTextLength);
  if (!entry.mChecksum.LoadFromBuffer(digest)) {
    QL51::zvWriteWarning(
        str::getFormatted("the manifest entry \"%s\" is refused: its digest is not 32 hexadecimal digits",
                          std::string(field[0], fieldLength[0]).c_str()));
    return;
  }
  entry.mLocalPath = str(field[0], fieldLength[0]);
  entry.mPriority = count > 2 ? ReadPriority(field[2], fieldLength[2]) : 0;
  mEntries.Add(std::move(entry));
}

bool TRecoManifest::IsAcceptablePath(const char* path, size_t length, const char** reason) {
  if (length == 0) {
    *reason = "the path is empty";
    return false;
  }
  if (path[0] == '/') {
    *reason = "the path is absolute";
    return false;
  }
  for (size_t i = 0; i < length; ++i) {
    const char c = path[i];
    const char next = i + 1 < length ? path[i + 1] : '\0';
    if (c == '\0') {
      *reason = "the path holds a zero byte";
      return false;
    }
    // Two dots side by side are refused anywhere, not just as a whole segment, so "a..b.png" fails
    // as well.
    if (c == '.' && next == '.') {
      *reason = "the path holds \"..\"";
      return false;
    }
    if (c == '\\') {
      *reason = "the path holds a backslash";
      return false;
    }
    // Catches "a//b" at its first slash and "a/" at its last character; a leading slash was dealt
    // with before the loop.
    if (c == '/' && (next == '/' || i + 1 == length)) {
      *reason = "the path has an empty segment";
      return false;
    }
  }
  if (const char* refused = QL51::RefusedContentName(path, length)) {
    *reason = refused;
    return false;
  }
  return true;
}
