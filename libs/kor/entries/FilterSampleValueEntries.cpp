// The sample values of a field for the filter editors' value lists.
#include "KorEntryDecls.h"
#include "workspace/EntrySupport.h"
#include "workspace/FilterSampleValues.h"

using namespace korlib::workspace;
using namespace korlib::workspace::entry;

extern "C" void kor_obtainFilterSampleValueList(void *context, void *formService, void *object,
                                                const char *fieldName, void **values)
{
    if (!values)
        return;
    const auto ws = workspace(context, formService);
    *values = ws ? stringVector(filterSampleValues(*ws, object, text(fieldName))) : nullptr;
}
