// A preferences store kept whole in memory and written as one file,
// "user:prefs.dat", of tagged chunks encrypted under the application key.
// User -1 holds the global values, 0 and up the users; there is no current
// user. A file in the older XML form is read once and rewritten as chunks.
#pragma once

#include <map>
#include <vector>

#include "zv/encrypt.h"
#include "zv/prefs.h"
#include "zv/str.h"

namespace QL51 {

class TFile;

class TPrefs : public TPrefsBase {
 public:
  typedef std::vector<signed char> TBytes;
  // Slot 0 holds the global values, slot n + 1 those of user n.
  typedef std::map<str, TBytes> TSlot;
  typedef std::vector<TSlot> TSlots;

  // Slots above this are not read back from a file, so none is written.
  static const unsigned int kMaxSlot = 1024;
  static const unsigned int kMaxChunkSize = 0x400000;

  explicit TPrefs(bool saving);
  ~TPrefs() override;

  int GetNumUsers() override;
  void DeleteUser(unsigned int user) override;
  int GetInt(const str& key, int def, int user) override;
  void SetInt(const str& key, int value, int user, bool save) override;
  str GetStr(const str& key, str def, int user) override;
  void SetStr(const str& key, str value, int user, bool save) override;
  int GetBinary(const str& key, void* buffer, unsigned int size, int user) override;
  void SetBinary(const str& key, const void* data, unsigned int size, int user,
                 bool save) override;
  void SavePrefs() override;

  // Writes the file when saving is enabled; false, after a diagnostic line,
  // when it was not written.
  bool WritePrefs();

  void LoadPrefs();
  // False when nothing could be imported.
  bool LoadXMLPrefs();
  // One chunk: its 4-character tag and its plain payload. False at the end
  // of the file, and on a chunk that is short or does not decrypt (then
  // *damaged is set).
  bool ReadChunk(TFile& file, TBytes& payload, char tag[4], bool* damaged = nullptr);
  void GetChunk(const TSlot& slot, TBytes& out);
  static void Append(TBytes& out, const void* data, unsigned int size);
  static void Append(TBytes& out, unsigned short value);
  static void Append(TBytes& out, unsigned int value);
  void AppendEncrypted(TBytes& out, const TBytes& plain);
  static TBytes ToVec(const str& text);
  static str ToStr(const TBytes& bytes);

 private:
  TSlot* GetSlot(int user);
  TSlot* MakeSlot(int user);
  void AppendChunk(TBytes& out, const char* tag, const TBytes& plain);

  TEncrypt mEncrypt;
  std::map<str, TSlots> mGroups;
  TSlots* mCurGroup;
  str mKey;
  str mFileName;
  str mGroupText;
  bool mSaving;
  // The file on disk holds what could not be read: it is moved aside, not
  // overwritten, before the first write.
  bool mKeepFile;
};

}  // namespace QL51
