#pragma once
// CurlLibrary: the libcurl functions that the remote configuration's fetches call. The
// library is opened by the first fetch, on the fetch's thread, instead of with the
// program: with its TLS, Kerberos, LDAP and other libraries it would otherwise be loaded
// and linked before the first frame. Desktop only (the browser fetches by itself).

#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;

    // The functions, loaded and curl set up on the first call (from any thread; once), or
    // null with `problem` set when the library is missing or does not start.
    static const CurlLibrary* Load(std::string& problem);
};

}  // namespace engine
