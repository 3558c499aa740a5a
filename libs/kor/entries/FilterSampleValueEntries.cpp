// The sample values of a field for the filter editors' value lists.
#include "KorEntryDecls.h"
#include "workspace/EntrySupport.h"
#include "workspace/FilterSampleValues.h"
#include "tableview/TableView.h"

using namespace korlib::workspace;
using namespace korlib::workspace::entry;

extern "C" void kor_obtainFilterSampleValueList(void *context, void *formService, void *object,
                                                const char *fieldName, void **values)
{
    if (!values)
        return;
    // A table viewer offers the distinct values of its own table.
    if (const auto view = korlib::tableview::of(context, formService)) {
        *values = stringVector(view->sampleValues(text(fieldName)));
        return;
    }
    const auto ws = workspace(context, formService);
    *values = ws ? stringVector(filterSampleValues(*ws, object, text(fieldName))) : nullptr;
}
