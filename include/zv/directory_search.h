// Lists the entries of one disk folder, once, in the order the file system
// gives them; "." and ".." are left out.
#pragma once

#include "zv/str.h"

namespace QL51 {

class TDirectorySearchData;

class TDirectorySearch {
 public:
  explicit TDirectorySearch(str folder);
  ~TDirectorySearch();
  TDirectorySearch(const TDirectorySearch&) = delete;
  TDirectorySearch& operator=(const TDirectorySearch&) = delete;

  void Reset(str folder);
  // The next entry's name. With a null `folderFlag` only files are listed;
  // otherwise it tells whether the entry is a folder.
  bool GetNextFile(str* name, bool* folderFlag);

 private:
  TDirectorySearchData* mData;
};

}  // namespace QL51
