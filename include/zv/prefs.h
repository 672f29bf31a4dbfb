// The engine's preferences interface: integer, text and binary values stored
// by key, either for one of a numbered list of users (player profiles, 0 and
// up) or as global values (user -1), every value kept encrypted. The stores
// behind it differ in where the values live and in how user -2 is read.
#pragma once

#include "zv/str.h"

namespace QL51 {

class TPrefsBase {
 public:
  TPrefsBase() = default;
  TPrefsBase(const TPrefsBase&) = delete;
  TPrefsBase& operator=(const TPrefsBase&) = delete;
  virtual ~TPrefsBase();

  virtual int GetNumUsers() = 0;
  // Later users move down by one.
  virtual void DeleteUser(unsigned int user) = 0;
  virtual int GetInt(const str& key, int def, int user) = 0;
  // `save` asks for the store to be saved at once.
  virtual void SetInt(const str& key, int value, int user, bool save) = 0;
  virtual str GetStr(const str& key, str def, int user) = 0;
  virtual void SetStr(const str& key, str value, int user, bool save) = 0;
  // 0 when copied; the value's size when the buffer is null or too small;
  // -1 when the key or the user does not exist.
  virtual int GetBinary(const str& key, void* buffer, unsigned int size, int user) = 0;
  virtual void SetBinary(const str& key, const void* data, unsigned int size, int user,
                         bool save) = 0;
  virtual void SavePrefs() = 0;
};

}  // namespace QL51
