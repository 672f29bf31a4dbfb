/*
 * Hands each call to the one THttpData it owns, which carries out the request. Init comes first
 * and drops any earlier request; AddArg and DoRequest follow, then GetStatus is polled, which also
 * moves the transfer on. Before Init, AddArg and DoRequest do nothing and GetStatus reports
 * failure.
 */
#include "zv/simple_http.h"

#include <cstring>
#include <string>

#include "core/http/http_data.h"

namespace QL51 {

namespace {

bool NeedsEscape(unsigned char c) {
  // Control characters too: a line break in a value would break the
  // request's lines.
  return c < 0x20 || c == 0x7F || std::strchr(" \"#$%&+,/:;<=>?@[\\]^`{|}", c) != nullptr;
}

}  // namespace

TSimpleHttp::TSimpleHttp() : mData(nullptr) {}

TSimpleHttp::~TSimpleHttp() { delete mData; }

void TSimpleHttp::Init(str url, bool isPost, str destinationFile) {
  delete mData;
  mData = new THttpData(url, isPost, destinationFile);
}

void TSimpleHttp::AddArg(str name, str value) {
  if (mData) mData->AddArg(name, value);
}

void TSimpleHttp::Post(const char* url, const char* headers, const char* data, unsigned long length) {
  Init(url ? url : "", true, str());
  // Replaces the default form header lines, even with none when `headers` is null.
  mData->SetPostPayload(headers ? headers : "", data, static_cast<int>(length));
  DoRequest(0);
}

void TSimpleHttp::DoRequest(int) {
  if (mData) mData->DoRequest();
}

int TSimpleHttp::GetStatus() { return mData ? mData->GetStatus() : kFailed; }

// The text belongs to the running request: another Init or DoRequest frees it.
const char* TSimpleHttp::GetContents() { return mData ? mData->GetContents() : nullptr; }

int TSimpleHttp::GetBytesReceived() { return mData ? mData->GetBytesReceived() : 0; }

str TSimpleHttp::HttpSafeString(str value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char* p = value.get_utf8(); *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (NeedsEscape(c)) {
      out += '%';
      // High half first: "/" is 0x2F, so it becomes "%2F".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return str(out.c_str(), out.size());
}

}  // namespace QL51
