// The update feed's answer to a check: any bytes give a release, whose
// package is a web address or none, or the reason they are none.
#include "FuzzTarget.h"

#include "UpdateFeed.h"

#include <string>

ZELMORA_FUZZ_TARGET(update_feed, 65536)
{
    const std::string body(reinterpret_cast<const char *>(data), size);
    std::int32_t major = -1, minor = -1, revision = -1;
    std::string message;
    patchy_internal::Release release;
    if (!patchy_internal::readRelease("https://updates.invalid/zelmora/feed", body, major, minor, revision, message,
                                      release)) {
        ZELMORA_FUZZ_CHECK(!message.empty(), "an answer that is no release gives no reason");
        return 0;
    }
    ZELMORA_FUZZ_CHECK(major >= 0 && minor >= 0 && revision >= 0, "a release has a version below zero");
    const std::string &package = release.packageAddress;
    ZELMORA_FUZZ_CHECK(package.empty() || package.rfind("https://", 0) == 0 || package.rfind("http://", 0) == 0,
                       "a release names a package that is no web address");
    return 0;
}
