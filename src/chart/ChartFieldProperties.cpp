/*
 * Wraps the raw handle in a temporary object and copies two enum slots out of it before the read
 * bracket closes.
 */
#include "ChartFieldProperties.h"

#include "CMObject.h"

TChartFieldKind ReadChartFieldKind(void *field)
{
    TChartFieldKind kind;
    if (!field)
        return kind;
    TCMObject wrapper;
    wrapper.FCCHandle = field;
    TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
    kind.FieldType = quint32(wrapper.GetEnumProp(FieldTypeProperty));
    kind.AggregateType = quint32(wrapper.GetEnumProp(FieldAggregateTypeProperty));
    return kind;
}
