// An HTTP request client over libcurl: one prepared request (GET, or POST
// with form arguments), run without blocking and polled for its status, its
// body kept in memory or written to a virtual file. Requests time out after
// 15 seconds. The online services' client replaces it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "zv/str.h"

namespace QL51 {

class TSimpleHttp {
 public:
  enum EStatus { kRunning = 0, kFinished = 1, kFailed = 2, kIdle = 3 };

  TSimpleHttp();
  ~TSimpleHttp();
  TSimpleHttp(const TSimpleHttp&) = delete;
  TSimpleHttp& operator=(const TSimpleHttp&) = delete;

  // Replaces any prepared request. An empty `file` keeps the body in memory.
  void Init(str url, bool post, str file);
  // One form argument, escaped, in call order.
  void AddArg(str key, str value);
  // Abandons a running request of this object and starts the prepared one.
  void DoRequest(int);
  // 0 while running, 1 when finished with a success status, other values on
  // failure (or with nothing started).
  int GetStatus();

  const std::string& GetBody() const { return mBody; }
  long GetHttpCode() const { return mHttpCode; }

 private:
  void Abandon();

  str mUrl;
  bool mPost;
  str mFile;
  std::vector<std::pair<std::string, std::string>> mArgs;
  std::string mForm;
  std::string mBody;
  long mHttpCode;
  int mStatus;
  void* mEasy;
  void* mMulti;
};

}  // namespace QL51
