#include "CMAIAssistantQuery.h"

using namespace libkorInterface;

namespace {

// The highest value written back: only named values are kept.
constexpr qint32 LastUseCase = 7;
constexpr qint32 LastInputType = qint32(AIAssistantQueryInputTypeIsNewObject);

template <class Set> Set setOf(const QList<qint32> &values, qint32 bits)
{
    Set set = 0;
    for (qint32 value : values)
        if (value >= 0 && value < bits)
            set = Set(set | (1u << value));
    return set;
}

template <class Set> QList<qint32> valuesOf(Set set, qint32 last)
{
    QList<qint32> values;
    for (qint32 value = 0; value <= last; ++value)
        if (set & (1u << value))
            values.append(value);
    return values;
}

} // namespace

TCMAIAssistantQueryUseCaseSet TCMAIAssistantQuerySets::UseCasesOf(const QList<qint32> &values)
{
    return setOf<TCMAIAssistantQueryUseCaseSet>(values, 8);
}

TCMAIAssistantQueryInputTypeSet TCMAIAssistantQuerySets::InputTypesOf(const QList<qint32> &values)
{
    return setOf<TCMAIAssistantQueryInputTypeSet>(values, 16);
}

QList<qint32> TCMAIAssistantQuerySets::ValuesOfUseCases(TCMAIAssistantQueryUseCaseSet set)
{
    return valuesOf(set, LastUseCase);
}

QList<qint32> TCMAIAssistantQuerySets::ValuesOfInputTypes(TCMAIAssistantQueryInputTypeSet set)
{
    return valuesOf(set, LastInputType);
}

TCMAIAssistantQuery::TCMAIAssistantQuery() { BindLocalFileSet(); }

TCMAIAssistantQueryType TCMAIAssistantQuery::GetQueryType()
{
    return TCMAIAssistantQueryType(GetIntProp(QueryTypeProperty));
}

void TCMAIAssistantQuery::SetQueryType(TCMAIAssistantQueryType value) { SetIntProp(QueryTypeProperty, qint32(value)); }

TCMAIAssistantQueryResultType TCMAIAssistantQuery::GetResultType()
{
    return TCMAIAssistantQueryResultType(GetIntProp(ResultTypeProperty));
}

void TCMAIAssistantQuery::SetResultType(TCMAIAssistantQueryResultType value)
{
    SetIntProp(ResultTypeProperty, qint32(value));
}

QList<qint32> TCMAIAssistantQuery::ReadInts(qint32 property)
{
    QList<qint32> values;
    const qint32 count = readListCount(property);
    for (qint32 i = 0; i < count; ++i)
        values.append(readInt(property, i));
    return values;
}

void TCMAIAssistantQuery::WriteInts(qint32 property, const QList<qint32> &values)
{
    removeAllInts(property);
    for (qint32 value : values)
        insertInt(property, value, -1);
}

TCMAIAssistantQueryUseCaseSet TCMAIAssistantQuery::GetUseCases()
{
    return TCMAIAssistantQuerySets::UseCasesOf(ReadInts(UseCasesProperty));
}

void TCMAIAssistantQuery::SetUseCases(TCMAIAssistantQueryUseCaseSet value)
{
    WriteInts(UseCasesProperty, TCMAIAssistantQuerySets::ValuesOfUseCases(value));
}

TCMAIAssistantQueryInputTypeSet TCMAIAssistantQuery::GetInputTypes()
{
    return TCMAIAssistantQuerySets::InputTypesOf(ReadInts(InputTypesProperty));
}

void TCMAIAssistantQuery::SetInputTypes(TCMAIAssistantQueryInputTypeSet value)
{
    WriteInts(InputTypesProperty, TCMAIAssistantQuerySets::ValuesOfInputTypes(value));
}

void TCMAIAssistantQuery::fetchProperties()
{
    TCMBase::fetchProperties();
    FName_Cache = Name();
    RefreshLocalFileFacts();
    FRequest_Cache = Request();
    FPinned_Cache = Pinned();
    FQueryType_Cache = GetQueryType();
    FResultType_Cache = GetResultType();
    FUseCases_Cache = GetUseCases();
    FInputTypes_Cache = GetInputTypes();
    FExtraInfo_Cache = GetExtraInfo();
}
