// Filter, sort and projection lists: temporary lists, relative dates and
// the SQL condition of a filter list.
#include "KorEntryDecls.h"

#include "KorInterface.h"
#include "filters/DynamicDates.h"
#include "filters/FilterClipboard.h"
#include "filters/FilterKinds.h"
#include "filters/FilterSql.h"
#include "filters/ValueTypeGuess.h"
#include "store/Context.h"
#include "store/KorText.h"
#include "variants/VariantStore.h"

#include <string>

namespace f = korlib::filters;
namespace v = korlib::variants;

extern "C" void *kor_createInstanceForLoadingExistingFilterSort(void *context, std::uint32_t objectType)
{
    if (!korlib::Context::find(context))
        return nullptr;
    return f::createInstance(objectType);
}

extern "C" void kor_freeFilterSortInstance(void *, void *instance) { f::releaseInstance(instance); }

extern "C" void kor_copyAsClipboardStringFromExistingFilterSort(void *context, void *existingInstance,
                                                               char **clipboardString)
{
    if (!clipboardString)
        return;
    *clipboardString = korlib::handOutText(korlib::Context::find(context) ? f::clipboardText(existingInstance)
                                                                          : std::string());
}

extern "C" ZBool kor_pasteClipboardStringToExistingFilterSort(void *context, const char *clipboardString,
                                                             void *existingInstance)
{
    if (!korlib::Context::find(context) || !clipboardString)
        return 0;
    return f::pasteClipboardText(clipboardString, existingInstance) ? 1 : 0;
}

extern "C" void kor_obtainFilterDynamicDateTimeDisplay(void *, std::uint32_t dynamicDateTime,
                                                       const char *dynamicDateTimeValue,
                                                       std::uint32_t dynamicDateTimeUnit, char **display)
{
    if (!display)
        return;
    *display = korlib::handOutText(f::dynamicDateTimeDisplay(
        dynamicDateTime, dynamicDateTimeValue ? dynamicDateTimeValue : "", dynamicDateTimeUnit));
}

extern "C" void kor_convertFeaturedDynamicDateTime(void *, std::uint32_t featuredDynamicDateTime,
                                                   std::uint32_t *dynamicDateTime, char **dynamicDateTimeValue,
                                                   std::uint32_t *dynamicDateTimeUnit)
{
    if (dynamicDateTimeValue)
        *dynamicDateTimeValue = nullptr;
    std::uint32_t kind = 0;
    std::uint32_t unit = 0;
    std::string amount;
    if (!f::convertFeatured(featuredDynamicDateTime, kind, amount, unit))
        return;
    if (dynamicDateTime)
        *dynamicDateTime = kind;
    if (dynamicDateTimeUnit)
        *dynamicDateTimeUnit = unit;
    if (dynamicDateTimeValue)
        *dynamicDateTimeValue = korlib::handOutText(amount);
}

extern "C" ZBool kor_filtersObtainWhereClause(void *context, void *filters, std::uint32_t connType, char **whereText,
                                              void **parameters, char **errorMessage)
{
    if (whereText)
        *whereText = nullptr;
    if (parameters)
        *parameters = nullptr;
    if (errorMessage)
        *errorMessage = nullptr;
    f::WhereClause clause;
    if (!korlib::Context::find(context)) {
        clause.ok = false;
        clause.error = "No context.";
    } else {
        clause = f::buildWhereClause(filters, connType, f::localNow());
    }
    if (!clause.ok) {
        if (errorMessage)
            *errorMessage = korlib::handOutText(clause.error);
        return 0;
    }
    if (whereText)
        *whereText = korlib::handOutText(clause.sql);
    if (parameters) {
        void *list = v::listCreate();
        for (const f::SqlParameter &parameter : clause.parameters) {
            void *map = v::mapCreate();
            if (std::holds_alternative<std::int64_t>(parameter)) {
                v::mapSet(map, "type", v::createString("integer"));
                v::mapSet(map, "value", v::createInt64(std::get<std::int64_t>(parameter)));
            } else if (std::holds_alternative<double>(parameter)) {
                v::mapSet(map, "type", v::createString("real"));
                v::mapSet(map, "value", v::createDouble(std::get<double>(parameter)));
            } else if (std::holds_alternative<std::string>(parameter)) {
                v::mapSet(map, "type", v::createString("text"));
                v::mapSet(map, "value", v::createString(std::get<std::string>(parameter)));
            } else {
                v::mapSet(map, "type", v::createString("null"));
            }
            v::listAdd(list, v::createWithMap(map), -1);
        }
        *parameters = list;
    }
    return 1;
}

extern "C" std::int32_t kor_guessFieldValueType(void *context, const char *value, std::uint32_t connType)
{
    if (!korlib::Context::find(context) || !value)
        return libkorInterface::fvtUndefined;
    return f::guessValueType(value, connType);
}
