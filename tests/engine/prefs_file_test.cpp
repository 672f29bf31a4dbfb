// The chunked preferences file: values in memory and their file, the chunk
// layout, and damaged files, which are read up to the damage and never
// written over.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "zv/encrypt.h"
#include "zv/file.h"
#include "zv/platform.h"
#include "zv/prefs_file.h"

using QL51::str;
using QL51::TPrefs;
using zvtest::ReadFile;

namespace {

// SetUp stores this same key as the "encryptionkey" setting, so files built by the helpers and
// files written by TPrefs can be read by each other. The helpers must keep to it unless a case
// wants a mismatch.
const char kChunkKey[] = "chunk-file-key";

// Low byte first, whatever the byte order of the machine: U16(1025) gives 01 04, and U32(0x400001)
// gives 01 00 40 00.
std::string U16(unsigned v) { return std::string{char(v & 0xFF), char(v >> 8 & 0xFF)}; }
std::string U32(unsigned v) { return U16(v & 0xFFFF) + U16(v >> 16); }

// Two passes: the call without a buffer returns the size the cipher text needs, and the second
// call fills a string of that size. Cipher text is longer than the plain text, for example 16
// bytes for the 8 of a group name in ChunkLayout.
std::string Encrypt(const std::string& plain, const char* key = kChunkKey) {
  QL51::TEncrypt cipher(key);
  std::string out(cipher.EncryptBinary(plain.data(), plain.size(), nullptr, 0, false), '\0');
  cipher.EncryptBinary(plain.data(), plain.size(), &out[0], out.size(), false);
  return out;
}

// The plain text is not known to be shorter until it is decrypted, so the buffer starts at cipher
// size and is then cut to the length the cipher reports. A failure is recorded with EXPECT because
// ASSERT cannot be used in a function that returns a value.
std::string Decrypt(const std::string& data) {
  QL51::TEncrypt cipher(kChunkKey);
  std::string out(data.size(), '\0');
  bool ok = false;
  cipher.DecryptBinary(data.data(), data.size(), &out[0], out.size(), false, ok);
  EXPECT_TRUE(ok);
  out.resize(cipher.GetLastSize());
  return out;
}

// The header is a four-letter tag and the payload size as stored, that is, after encryption. Tags
// starting with U stay plain; User(1) is "USER", 02 00 00 00, 01 00, ten bytes in all.
std::string Chunk(const std::string& tag, const std::string& plain, const char* key = kChunkKey) {
  const std::string payload = tag[0] == 'U' ? plain : Encrypt(plain, key);
  return tag + U32(payload.size()) + payload;
}
std::string Group(const std::string& text) { return Chunk("IKEY", text + std::string(1, '\0')); }
// Slots in the file are one higher than those passed to TPrefs: 0 holds the global values, which
// TPrefs addresses as -1, and 1 holds user 0.
std::string User(unsigned slot) { return Chunk("USER", U16(slot)); }
// The leading number is the key length with its closing zero, and so also the distance to the
// value. Value("a", "before") holds 02 00, "a" and a zero, then "before" and a zero: 11 bytes
// before encryption.
std::string Value(const std::string& key, const std::string& text) {
  return Chunk("KVPR", U16(key.size() + 1) + key + std::string(1, '\0') + text + std::string(1, '\0'));
}

struct ChunkView {
  std::string tag;
  std::string payload;  // plain
};

// Steps from header to header by 8 plus the stored size, so a file of two 24-byte chunks is read
// at 0 and 24 and ends at 48. A tail shorter than a header is ignored. Payloads are decrypted with
// kChunkKey, so this suits only files written under that key.
std::vector<ChunkView> Chunks(const std::string& file) {
  std::vector<ChunkView> chunks;
  for (size_t at = 0; at + 8 <= file.size();) {
    const std::string tag = file.substr(at, 4);
    unsigned size = 0;
    // Goes from the highest byte to the lowest. The cast to unsigned char keeps bytes above 127
    // from being sign-extended into the size.
    for (int i = 3; i >= 0; --i) size = size << 8 | static_cast<unsigned char>(file[at + 4 + i]);
    const std::string payload = file.substr(at + 8, size);
    chunks.push_back({tag, tag[0] == 'U' ? payload : Decrypt(payload)});
    at += 8 + size;
  }
  return chunks;
}

class PrefsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(mDir.file("user"));
    QL51::TFile::SetUserDataDirs(mDir.file("user").c_str(), "", "");
    QL51::TPlatform::SetConfig("encryptionkey", kChunkKey);
  }
  // Runs before the fixture's members are destroyed, so mDir still exists while the file system
  // shuts down.
  void TearDown() override { QL51::TFile::ShutDownFileSystem(); }

  std::string Path() const { return mDir.file("user/prefs.dat"); }
  void WriteFile(const std::string& bytes) const { zvtest::WriteFile(Path(), bytes); }
  std::vector<std::string> SetAside() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mDir.file("user"))) {
      const std::string name = entry.path().filename().string();
      // rfind with position 0 can match only at the start, which makes this a prefix test. The
      // names come back without their directory, so callers put "user/" in front.
      if (name.rfind("prefs.dat.damaged-", 0) == 0) names.push_back(name);
    }
    return names;
  }
  // Leaves only `bytes` in the file, and no copies set aside.
  void StartOver(const std::string& bytes) const {
    std::filesystem::remove(Path());
    // SetAside has returned its complete list before the first removal, so the directory is not
    // changed while it is being walked.
    for (const std::string& name : SetAside()) std::filesystem::remove(mDir.file("user/" + name));
    WriteFile(bytes);
  }

  zvtest::TempDir mDir;
};

TEST_F(PrefsFileTest, ValuesSurviveSavingAndLoading) {
  // Zeros in the middle and a negative byte show that binary values are kept by their length and
  // not as text.
  const char blob[] = {1, 0, -1, 0, 'x'};
  {
    TPrefs prefs(true);
    prefs.SetStr("name", "Dorov", -1, false);
    prefs.SetInt("level", -17, 0, false);
    prefs.SetStr("name", "Ann", 2, false);
    // Writing to slot 2 brings the count to 3 although slot 1 has nothing yet; the slot -1 values
    // are global and do not count as a user.
    EXPECT_EQ(prefs.GetNumUsers(), 3);
    prefs.SetBinary("blob", blob, sizeof blob, 1, false);
    prefs.SetStr("unsaved", "x", -1, false);
    prefs.SavePrefs();
    prefs.SetStr("after", "x", -1, false);  // destruction does not save
  }
  TPrefs prefs(false);
  EXPECT_EQ(prefs.GetNumUsers(), 3);
  EXPECT_EQ(prefs.GetStr("name", "", -1), str("Dorov"));
  EXPECT_EQ(prefs.GetInt("level", 0, 0), -17);
  EXPECT_EQ(prefs.GetStr("name", "", 2), str("Ann"));
  char got[sizeof blob];
  // GetBinary returns 0 once it has copied the value, the size needed if the buffer is absent or
  // too small, and -1 if there is no such value. Here a 4-byte buffer for 5 bytes gets 5 back.
  EXPECT_EQ(prefs.GetBinary("blob", nullptr, 0, 1), static_cast<int>(sizeof blob));
  EXPECT_EQ(prefs.GetBinary("blob", got, sizeof blob - 1, 1), static_cast<int>(sizeof blob));
  EXPECT_EQ(prefs.GetBinary("blob", got, sizeof got, 1), 0);
  EXPECT_EQ(std::memcmp(got, blob, sizeof blob), 0);
  EXPECT_EQ(prefs.GetStr("after", "none", -1), str("none"));
  EXPECT_EQ(prefs.GetBinary("blob", got, sizeof got, 3), -1);
  EXPECT_EQ(prefs.GetInt("missing", 5, 0), 5);
  EXPECT_EQ(prefs.GetStr("missing", "d", 7), str("d"));

  // Deleting user 0 keeps the global values and moves the later users down.
  prefs.DeleteUser(0);
  EXPECT_EQ(prefs.GetNumUsers(), 2);
  EXPECT_EQ(prefs.GetStr("name", "", -1), str("Dorov"));
  // The level went away with the old user 0. The blob moves from slot 1 to 0, and Ann from 2 to 1.
  EXPECT_EQ(prefs.GetInt("level", 0, 0), 0);
  EXPECT_EQ(prefs.GetBinary("blob", nullptr, 0, 0), static_cast<int>(sizeof blob));
  EXPECT_EQ(prefs.GetStr("name", "", 1), str("Ann"));
  // With two users left, slot 2 is past the end and the call changes nothing.
  prefs.DeleteUser(2);
  EXPECT_EQ(prefs.GetNumUsers(), 2);
}

TEST_F(PrefsFileTest, ChunkLayout) {
  {
    TPrefs prefs(true);
    prefs.SavePrefs();
  }
  std::string file = ReadFile(Path());
  // Even without values two group chunks are written, each with 8 header bytes and the 8 bytes of
  // "unknown" with its zero encrypted to 16.
  ASSERT_EQ(file.size(), 2u * (8 + 16));
  for (const ChunkView& chunk : Chunks(file)) {
    EXPECT_EQ(chunk.tag, "IKEY");
    EXPECT_EQ(chunk.payload, std::string("unknown", 8));
  }

  {
    TPrefs prefs(true);
    // The last argument true writes the file at once, so no SavePrefs is needed.
    prefs.SetStr("seven", "1234567", 0, true);
  }
  const std::vector<ChunkView> chunks = Chunks(ReadFile(Path()));
  ASSERT_EQ(chunks.size(), 5u);
  const char* tags[] = {"IKEY", "IKEY", "USER", "USER", "KVPR"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(chunks[i].tag, tags[i]) << i;
  EXPECT_EQ(chunks[2].payload, U16(0));
  EXPECT_EQ(chunks[3].payload, U16(1));
  // 6 counts "seven" and its zero; the whole text is 6 + 8 = 14 bytes. The literal is in two parts
  // because a zero escape directly followed by 1 and 2 would be read as one octal escape.
  EXPECT_EQ(chunks[4].payload, U16(6) + std::string("seven\0" "1234567\0", 14));
}

TEST_F(PrefsFileTest, ReadsOtherGroupsAndTagsByTheirFirstLetter) {
  // Values belong to the group and user chunk last seen before them, so "theirs" is in the other
  // group. The return to "unknown", in different case from the first chunk, leads to this
  // program's own values.
  WriteFile(Group("UNKNOWN") + Group("Other") + User(1) + Value("k", "theirs") + Group("unknown") + User(0) +
            Value("g", "global") + Chunk("UXYZ", U16(2)) + Chunk("KXYZ", U16(2) + std::string("k\0", 2) + "mine" + '\0'));
  {
    TPrefs prefs(true);
    EXPECT_EQ(prefs.GetStr("g", "", -1), str("global"));
    EXPECT_EQ(prefs.GetStr("k", "", 1), str("mine"));
    // File slot 1 is user 0, but it was given "k" only in the other group. User 0 still counts
    // below, since file slot 2 makes two users.
    EXPECT_EQ(prefs.GetStr("k", "none", 0), str("none"));
    EXPECT_EQ(prefs.GetNumUsers(), 2);
    prefs.SavePrefs();
  }
  // The other group is kept and written back as it was.
  const std::vector<ChunkView> chunks = Chunks(ReadFile(Path()));
  std::string groups;
  for (const ChunkView& chunk : chunks) {
    if (chunk.tag == "IKEY") groups += chunk.payload.c_str() + std::string("|");
  }
  // The other group's name comes back in lower case, between the opening group chunk and the
  // program's own group.
  EXPECT_EQ(groups, "unknown|other|unknown|");
  bool theirs = false;
  for (const ChunkView& chunk : chunks) theirs = theirs || chunk.payload.find("theirs") != std::string::npos;
  EXPECT_TRUE(theirs);
}

TEST_F(PrefsFileTest, DamagedFilesKeepWhatCameBeforeAndAreNeverWrittenOver) {
  const std::string good = Group("unknown") + Group("unknown") + User(0) + Value("a", "before");
  // Starts with a user chunk of its own, so a reader that carried on behind the damage would find
  // "b" among the global values. The check for "b" below relies on this.
  const std::string after = User(0) + Value("b", "after");
  std::string badCipher = Value("b", "after");
  badCipher.back() ^= 0x55;
  // The key length claims 40 bytes where only 2 follow it.
  const std::string longKey = Chunk("KVPR", U16(40) + "b" + std::string(1, '\0'));
  // keepsBefore is true where the intact chunks of `good` precede the damage. In the other cases
  // no value of "a" can be reached before reading stops.
  const struct {
    const char* name;
    std::string bytes;
    bool keepsBefore;
  } cases[] = {
      {"header cut short", good + after.substr(0, 5), true},
      {"payload cut short", good + after.substr(0, after.size() - 3), true},
      {"size zero", good + "KVPR" + U32(0), true},
      {"size above the limit", good + "KVPR" + U32(0x400001) + std::string(16, 'x'), true},
      {"does not decrypt", good + User(0) + badCipher, true},
      {"unknown tag", good + Chunk("XKEY", "x") + after, true},
      {"key past its chunk", good + longKey + after, true},
      {"user slot above 1024", good + User(1025) + Value("b", "after"), true},
      {"user chunk too small", good + Chunk("USER", "x") + after, true},
      {"no group first", User(0) + Value("a", "before"), false},
      {"another key", Group("unknown") + Chunk("KVPR", "whatever", "other key"), false},
      {"one byte", "I", false},
      {"garbage", std::string("\x13\x37garbage\xff\xfe", 11), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one path, and a copy left from the case before would upset the count of
    // exactly one below.
    StartOver(c.bytes);
    zvtest::DebugCapture capture;
    {
      TPrefs prefs(true);
      EXPECT_EQ(prefs.GetStr("a", "dflt", -1), str(c.keepsBefore ? "before" : "dflt"));
      EXPECT_EQ(prefs.GetStr("b", "dflt", -1), str("dflt"));
      // Loading alone must leave the damaged bytes in place; the save on the next line is the
      // first write.
      EXPECT_EQ(ReadFile(Path()), c.bytes);
      prefs.SetStr("new", "value", -1, true);
    }
    const std::string log = capture.Text();
    EXPECT_NE(log.find("ERROR: TPrefs"), std::string::npos) << log;
    const std::vector<std::string> aside = SetAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(mDir.file("user/" + aside[0])), c.bytes);
    TPrefs reread(false);
    EXPECT_EQ(reread.GetStr("new", "", -1), str("value"));
    // What was read before the damage is saved along with the new value, so it is in the new file
    // as well as in the copy set aside.
    EXPECT_EQ(reread.GetStr("a", "dflt", -1), str(c.keepsBefore ? "before" : "dflt"));
  }
}

// The older XML form: the preferences document, and its check number.
const char kLegacyDocument[] =
    "<install key=\"unknown\"><s name=\"Dorov\" level=\"7\"/><s name=\"Ann &amp; Bo\"/><s/></install>"
    "<install key=\"Other\"><s a=\"b\"/></install>";
// Belongs to the exact text of kLegacyDocument: a change to the document needs a new number here,
// or the import is refused as in the "check number differs" case.
const char kLegacyCheck[] = "1786281292";

std::string LegacyFile(const std::string& data1, const std::string& data2) {
  return "<>\n<data1 data=\"" + data1 + "\"/>\n<data2 data=\"" + data2 + "\"/>\n";
}

std::string EncryptedDocument() { return QL51::TEncrypt(kChunkKey).EncryptStr(kLegacyDocument).get_utf8(); }

// The first s element holds the global values and the later ones are users from 0 on. The empty
// third element still counts, which gives two users.
void ExpectLegacyValues(TPrefs& prefs) {
  EXPECT_EQ(prefs.GetStr("name", "", -1), str("Dorov"));
  EXPECT_EQ(prefs.GetInt("level", 0, -1), 7);
  EXPECT_EQ(prefs.GetStr("name", "", 0), str("Ann & Bo"));
  EXPECT_EQ(prefs.GetNumUsers(), 2);
}

TEST_F(PrefsFileTest, LegacyXmlIsImportedAndRewrittenAsChunks) {
  for (const bool encrypted : {true, false}) {
    SCOPED_TRACE(encrypted ? "encrypted" : "plain");
    QL51::TPlatform::SetConfig("encryptionkey", encrypted ? kChunkKey : "");
    WriteFile(encrypted ? LegacyFile(EncryptedDocument(), kLegacyCheck) : std::string("<>") + kLegacyDocument);
    {
      // Constructing the object is enough to turn the file into chunks; nothing here asks for a
      // save.
      TPrefs prefs(true);
      ExpectLegacyValues(prefs);
    }
    const std::string rewritten = ReadFile(Path());
    ASSERT_EQ(rewritten.substr(0, 4), "IKEY");
    // Chunks decrypts with kChunkKey, which is the configured key only in this pass.
    if (encrypted) {
      // The group that is not this program's own goes along unchanged.
      bool other = false;
      for (const ChunkView& chunk : Chunks(rewritten)) other = other || chunk.payload == std::string("other", 6);
      EXPECT_TRUE(other);
    }
    TPrefs reread(false);
    ExpectLegacyValues(reread);
  }
  EXPECT_TRUE(SetAside().empty());
}

TEST_F(PrefsFileTest, FailedLegacyImportNeverErasesTheFile) {
  std::string wrongCipher = EncryptedDocument();
  // Picks a letter that differs from the one present, so the text is sure to change but stays
  // within the base64 alphabet.
  wrongCipher[5] = wrongCipher[5] == 'A' ? 'B' : 'A';
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"check number differs", LegacyFile(EncryptedDocument(), "12345")},
      {"no data2", "<>\n<data1 data=\"" + EncryptedDocument() + "\"/>"},
      {"no data1", "<>\n<data2 data=\"" + std::string(kLegacyCheck) + "\"/>"},
      {"cipher text damaged", LegacyFile(wrongCipher, kLegacyCheck)},
      {"not base64", LegacyFile("!!!!", "0")},
      {"no values", LegacyFile(QL51::TEncrypt(kChunkKey).EncryptStr("<nothing/>").get_utf8(), "0")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartOver(c.bytes);
    zvtest::DebugCapture capture;
    {
      TPrefs prefs(true);
      // A legacy file is taken whole or not at all, unlike damaged chunks, whose earlier values
      // are kept.
      EXPECT_EQ(prefs.GetNumUsers(), 0);
      EXPECT_EQ(ReadFile(Path()), c.bytes);
      prefs.SetStr("k", "v", 0, true);
    }
    const std::string log = capture.Text();
    EXPECT_NE(log.find("ERROR: TPrefs"), std::string::npos) << log;
    const std::vector<std::string> aside = SetAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(mDir.file("user/" + aside[0])), c.bytes);
  }
}

TEST_F(PrefsFileTest, WritesThatCouldNotBeReadBackAreRefused) {
  TPrefs prefs(true);
  prefs.SetStr("k", "v", 1023, false);
  // User 1023 is file slot 1024, the highest that can be read back. Slots 1024 and -2 are ignored
  // without changing the count.
  EXPECT_EQ(prefs.GetNumUsers(), 1024);
  prefs.SetStr("k", "v", 1024, false);
  prefs.SetStr("k", "v", -2, false);
  EXPECT_EQ(prefs.GetNumUsers(), 1024);
  // The value alone fills 0x400000 bytes, and the length field and key come on top, so its chunk
  // would exceed the size limit. It is turned down when set, not when written, and the other
  // values can still be saved.
  std::string big(0x400000, 'b');
  prefs.SetBinary("big", big.data(), static_cast<unsigned int>(big.size()), -1, false);
  EXPECT_EQ(prefs.GetBinary("big", nullptr, 0, -1), -1);
  ASSERT_TRUE(prefs.WritePrefs());
  TPrefs reread(false);
  EXPECT_EQ(reread.GetNumUsers(), 1024);
  EXPECT_EQ(reread.GetStr("k", "", 1023), str("v"));
}

TEST_F(PrefsFileTest, FailedWriteKeepsTheOldFileAndSaysSo) {
  {
    TPrefs prefs(true);
    prefs.SetStr("k", "old", -1, true);
  }
  const std::string old = ReadFile(Path());
  // New contents go to this name first, so a directory there makes the write fail before prefs.dat
  // is touched.
  std::filesystem::create_directory(Path() + ".new");  // in the way of the new file
  zvtest::DebugCapture capture;
  {
    TPrefs prefs(true);
    prefs.SetStr("k", "new", -1, false);
    EXPECT_FALSE(prefs.WritePrefs());
    // A failed write loses nothing in memory, so the caller can try again.
    EXPECT_EQ(prefs.GetStr("k", "", -1), str("new"));
  }
  EXPECT_NE(capture.Text().find("not saved"), std::string::npos);
  EXPECT_EQ(ReadFile(Path()), old);
}

TEST_F(PrefsFileTest, MissingOrEmptyFileStartsEmptyAndEmptyKeyIsReported) {
  {
    TPrefs prefs(true);
    EXPECT_EQ(prefs.GetNumUsers(), 0);
    // Loading does not create the file; that takes a save.
    EXPECT_FALSE(std::filesystem::exists(Path()));
  }
  WriteFile("");
  {
    TPrefs prefs(true);
    EXPECT_EQ(prefs.GetNumUsers(), 0);
    prefs.SetStr("k", "v", 0, true);
  }
  // An empty file counts as a fresh start and not as damage, so the save made no copy of it.
  EXPECT_TRUE(SetAside().empty());
  QL51::TPlatform::SetConfig("encryptionkey", "");
  // Must exist before the object below, since the missing key is reported during construction.
  zvtest::DebugCapture capture;
  { TPrefs prefs(false); }
  EXPECT_NE(capture.Text().find("ERROR: No encryption key set before TPrefs construction!"), std::string::npos);
}

}  // namespace
