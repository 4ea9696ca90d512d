/*
 * Fills one process-wide table of libcurl functions under a once flag, so later calls get the
 * first attempt's outcome, be it the table or the failure text, without a retry.
 */
#include "platform/remote_config/CurlLibrary.h"

#include <mutex>

#include "platform/core/SharedLibrary.h"

namespace engine {

const CurlLibrary* CurlLibrary::Load(std::string& problem) {
    static std::once_flag once;
    static CurlLibrary curl;
    static const CurlLibrary* loaded = nullptr;
    static std::string failure;
    std::call_once(once, [] {
        // Static because the pointers found in it are called long after this lambda returns.
        static SharedLibrary library("libcurl.so.4");
        // The chain stops at the first name not found, which can leave the table partly filled;
        // loaded then stays null.
        const bool found = library.Opened() && library.Find("curl_global_init", curl.global_init) &&
                           library.Find("curl_easy_init", curl.easy_init) && library.Find("curl_easy_setopt", curl.easy_setopt) &&
                           library.Find("curl_easy_perform", curl.easy_perform) &&
                           library.Find("curl_easy_cleanup", curl.easy_cleanup) &&
                           library.Find("curl_easy_strerror", curl.easy_strerror);
        if (!found) failure = "the HTTP client (libcurl) cannot be loaded: " + library.Problem();
        else if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) failure = "the HTTP client could not be set up";
        else loaded = &curl;
    });
    // No lock is needed to read these: call_once returns only once the setup has finished, also
    // for threads that waited on it.
    if (!loaded) problem = failure;
    return loaded;
}

}  // namespace engine
