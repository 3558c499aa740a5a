// A table profile file of a schema's folder, as listing the schema's saved
// queries reads it: any text reads as a profile or is left out, and a text
// that reads again after a change of white space reads the same.
#include "FuzzTarget.h"

#include "savedfiles/SavedFiles.h"

#include <optional>
#include <string>

ZELMORA_FUZZ_TARGET(table_profile, 65536)
{
    namespace saved = korlib::savedfiles;
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::optional<saved::TableProfile> profile = saved::readTableProfile(text);
    // White space around the document changes nothing.
    const std::optional<saved::TableProfile> padded = saved::readTableProfile(" \r\n\t" + text + "\n ");
    ZELMORA_FUZZ_CHECK(profile.has_value() == padded.has_value(),
                       "white space around a profile changes whether it reads");
    if (profile && padded)
        ZELMORA_FUZZ_CHECK(profile->tableName == padded->tableName && profile->scopes == padded->scopes &&
                               profile->quickMode == padded->quickMode && profile->noLockMode == padded->noLockMode &&
                               profile->filterSortTextMode == padded->filterSortTextMode &&
                               profile->filtersScript == padded->filtersScript &&
                               profile->sortsScript == padded->sortsScript,
                           "white space around a profile changes what it reads");
    return 0;
}
