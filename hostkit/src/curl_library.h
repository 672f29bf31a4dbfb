// libcurl, loaded when the first transfer needs it rather than linked into
// the program: with its thirty-odd libraries (TLS, name lookup, compression,
// authentication) mapped and linked at the start, the start of every
// program on hostkit paid for them, and every library loaded after them
// (the GL driver and its code generator among them) looked each of its
// symbols up through them, though the start loads nothing from the network.
// The entry points keep libcurl's own types (its header is used as ever).
#pragma once

#include <curl/curl.h>

namespace hostkit {

struct CurlLibrary {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_pause) easy_pause;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_wakeup) multi_wakeup;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;

  // The library loaded and initialised (curl_global_init) by the first
  // call; null, with a warning line saying why, when it cannot be.
  static const CurlLibrary* Get();
};

}  // namespace hostkit
