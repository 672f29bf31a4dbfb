// The engine's small HTTP client: one request at a time (an address, GET or
// POST, form arguments or a raw body, the body kept in memory or written to
// a virtual file), started and then polled once per frame; no callback
// reaches the caller. Polling alone moves the request on, so a caller may
// also wait for it in a loop. A request that receives nothing for 15 s of
// platform time fails; an answer of 400 or above is a failure, never
// content or a file. Main thread only.
#pragma once

#include "zv/str.h"

namespace QL51 {

class THttpData;

class TSimpleHttp {
 public:
  enum EStatus { kRunning = 0, kFinished = 1, kFailed = 2 };

  TSimpleHttp();
  virtual ~TSimpleHttp();
  TSimpleHttp(const TSimpleHttp&) = delete;
  TSimpleHttp& operator=(const TSimpleHttp&) = delete;

  // Drops the current request (ending its transfer) and prepares a new one;
  // nothing is sent. An empty `destinationFile` keeps the body in memory.
  void Init(str url, bool isPost, str destinationFile);
  // One form argument: the name as given, the value escaped.
  void AddArg(str name, str value);
  // A POST of `length` bytes at `data` (copied) with these header lines
  // ("name:value" each; null for none, so no Content-Type is sent), started
  // at once.
  void Post(const char* url, const char* headers, const char* data, unsigned long length);
  // Ends any transfer of the prepared request and starts it (again).
  void DoRequest(int);
  // 0 while running (or prepared and not started), 1 finished, 2 failed or
  // nothing prepared.
  int GetStatus();
  // The body received in memory once the status reads 1, else null. Not
  // NUL-terminated; valid until the next Init, DoRequest or destruction.
  const char* GetContents();
  // Body bytes received so far (written to the file, for a download).
  int GetBytesReceived();

  // The form encoding of one value: space, the characters
  // "#$%&+,/:;<=>?@[\]^`{|} and control characters become "%" and two
  // upper-case hexadecimal digits; everything else, UTF-8 included, stays.
  static str HttpSafeString(str value);

 private:
  THttpData* mData;
};

}  // namespace QL51
