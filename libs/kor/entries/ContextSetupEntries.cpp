// Setting a context up with the program's command line, and loading its
// content.
#include "KorEntryDecls.h"

#include "store/Context.h"

#include <string>
#include <vector>

namespace {

// The items of a string vector handed in by the program, in order; the
// vector stays the program's.
std::vector<std::string> readStringVector(void *vector)
{
    std::vector<std::string> items;
    const std::int32_t count = kor_stringVectorCount(vector);
    items.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const char *item = kor_stringVectorItem(vector, i);
        items.emplace_back(item ? item : "");
    }
    return items;
}

} // namespace

extern "C" ZBool kor_contextSetup(void *context, ZBool isBackgroundCommand, ZBool isFirstInstance,
                                  void *parameters)
{
    korlib::Context *found = korlib::Context::find(context);
    if (!found)
        return 0;
    found->setUp(isBackgroundCommand != 0, isFirstInstance != 0, readStringVector(parameters));
    return 1;
}

extern "C" void kor_contextFetch(void *context, ZBool isBackgroundCommand)
{
    if (korlib::Context *found = korlib::Context::find(context))
        found->markContentLoaded(isBackgroundCommand != 0);
}
