// A stand-in for libcurl with the seventeen functions the program binds,
// doing nothing but counting the global initialisations and clean-ups; the
// variable CURLTEST_GLOBAL_INIT_RESULT sets the initialisation's answer. Built
// twice: whole, and without curl_share_cleanup (CURL_TEST_GAP).
#include "ZAbi.h"

#include <curl/curl.h>

#include <cstdlib>

namespace {
long globalInitCalls = 0;
long lastGlobalInitFlags = -1;
long globalCleanupCalls = 0;
} // namespace

// What the tests read.
ZABI_EXPORT long curltest_global_init_calls() { return globalInitCalls; }
ZABI_EXPORT long curltest_last_global_init_flags() { return lastGlobalInitFlags; }
ZABI_EXPORT long curltest_global_cleanup_calls() { return globalCleanupCalls; }

ZABI_EXPORT CURL *curl_easy_init(void) { return nullptr; }
ZABI_EXPORT CURLcode curl_easy_setopt(CURL *, CURLoption, ...) { return CURLE_FAILED_INIT; }
ZABI_EXPORT CURLcode curl_easy_perform(CURL *) { return CURLE_FAILED_INIT; }
ZABI_EXPORT void curl_easy_cleanup(CURL *) {}
ZABI_EXPORT void curl_easy_reset(CURL *) {}
ZABI_EXPORT const char *curl_easy_strerror(CURLcode) { return "test"; }
ZABI_EXPORT CURLcode curl_easy_getinfo(CURL *, CURLINFO, ...) { return CURLE_FAILED_INIT; }
ZABI_EXPORT CURLFORMcode curl_formadd(struct curl_httppost **, struct curl_httppost **, ...) { return CURLFORMcode(1); }
ZABI_EXPORT int curl_formget(struct curl_httppost *, void *, curl_formget_callback) { return 1; }
ZABI_EXPORT void curl_formfree(struct curl_httppost *) {}
ZABI_EXPORT struct curl_slist *curl_slist_append(struct curl_slist *, const char *) { return nullptr; }
ZABI_EXPORT void curl_slist_free_all(struct curl_slist *) {}
ZABI_EXPORT CURLcode curl_global_init(long flags)
{
    ++globalInitCalls;
    lastGlobalInitFlags = flags;
    // The answer is steered from outside, since the library is loaded and
    // initialised in one step.
    const char *result = std::getenv("CURLTEST_GLOBAL_INIT_RESULT");
    return result ? CURLcode(std::atoi(result)) : CURLE_OK;
}
ZABI_EXPORT void curl_global_cleanup(void) { ++globalCleanupCalls; }
ZABI_EXPORT CURLSH *curl_share_init(void) { return nullptr; }
ZABI_EXPORT CURLSHcode curl_share_setopt(CURLSH *, CURLSHoption, ...) { return CURLSHE_NOT_BUILT_IN; }
#ifndef CURL_TEST_GAP
ZABI_EXPORT CURLSHcode curl_share_cleanup(CURLSH *) { return CURLSHE_OK; }
#endif
