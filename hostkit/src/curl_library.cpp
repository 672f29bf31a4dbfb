/*
 * Loads libcurl at run time and fills a table with the entry points hostkit uses. Get() does this
 * on its first call and hands out the same table from then on. The library is not unloaded after a
 * successful load, so the pointers stay valid until the process ends.
 */
#include "curl_library.h"

#include <dlfcn.h>

#include <string>
#include <type_traits>

#include "log.h"

namespace hostkit {

namespace {

// libcurl's ABI name: the one the program was built against.
const char kLibrary[] = "libcurl.so.4";

const CurlLibrary* Load() {
  // Its own libraries stay out of the program's global scope.
  void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    LogWarning(std::string("URL loading: ") + kLibrary + " cannot be loaded: " + (why ? why : "unknown error"));
    return nullptr;
  }
  static CurlLibrary curl;
  bool complete = true;
  // Casts each symbol to its entry's own type. A miss does not end the search, so every missing
  // name gets its own warning line.
  auto find = [&](auto& entry, const char* name) {
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(handle, name));
    if (!entry) {
      LogWarning(std::string("URL loading: ") + kLibrary + " has no " + name);
      complete = false;
    }
  };
  find(curl.global_init, "curl_global_init");
  find(curl.easy_init, "curl_easy_init");
  find(curl.easy_setopt, "curl_easy_setopt");
  find(curl.easy_getinfo, "curl_easy_getinfo");
  find(curl.easy_cleanup, "curl_easy_cleanup");
  find(curl.easy_pause, "curl_easy_pause");
  find(curl.easy_strerror, "curl_easy_strerror");
  find(curl.multi_init, "curl_multi_init");
  find(curl.multi_add_handle, "curl_multi_add_handle");
  find(curl.multi_remove_handle, "curl_multi_remove_handle");
  find(curl.multi_perform, "curl_multi_perform");
  find(curl.multi_info_read, "curl_multi_info_read");
  find(curl.multi_poll, "curl_multi_poll");
  find(curl.multi_wakeup, "curl_multi_wakeup");
  find(curl.multi_cleanup, "curl_multi_cleanup");
  find(curl.slist_append, "curl_slist_append");
  find(curl.slist_free_all, "curl_slist_free_all");
  // The order matters: global_init may be null when the table is incomplete, and is then not
  // called.
  if (!complete || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  return &curl;
}

}  // namespace

// The static makes the load run once, even with several threads calling. A failure is remembered
// as well: later calls return null without trying again.
const CurlLibrary* CurlLibrary::Get() {
  static const CurlLibrary* const loaded = Load();
  return loaded;
}

}  // namespace hostkit
