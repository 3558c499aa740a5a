// TCMAIAssistantQuery: a saved AI query ("AI Action") of a project, with its
// request, pin, kind of query and of answer, the designers it applies to
// and the inputs it wants sent along. TCMAIAssistantQueryResult: one run of
// a query, whose properties are handles of what the run produced.
//
// The accessors work on the core object directly (the caller holds a
// bracket: read to get, read-write to set); only fetchProperties refreshes
// the caches, which the windows read while drawing and sorting.
#pragma once

#include "CMFile.h"
#include "KorInterface.h"

using TCMAIAssistantQueryUseCaseSet = quint8;     // bit n: use case n (0 to 7)
using TCMAIAssistantQueryInputTypeSet = quint16;  // bit n: input type n (0 to 15)

// The set conversions of the two list properties: a list read as a set
// keeps the values that fit the set's bits; a set is written in ascending
// order of the values up to the highest named one.
struct TCMAIAssistantQuerySets {
    static TCMAIAssistantQueryUseCaseSet UseCasesOf(const QList<qint32> &values);
    static TCMAIAssistantQueryInputTypeSet InputTypesOf(const QList<qint32> &values);
    static QList<qint32> ValuesOfUseCases(TCMAIAssistantQueryUseCaseSet set);
    static QList<qint32> ValuesOfInputTypes(TCMAIAssistantQueryInputTypeSet set);
    static bool HasInputType(TCMAIAssistantQueryInputTypeSet set, qint32 type)
    {
        return type >= 0 && type < 16 && (set & (1u << type)) != 0;
    }
};

class TCMAIAssistantQuery : public TCMFile {
public:
    enum : qint32 {
        RequestProperty = 9,
        PinnedProperty = 10,
        QueryTypeProperty = 11,
        ResultTypeProperty = 12,
        UseCasesProperty = 13,
        InputTypesProperty = 14,
        ExtraInfoProperty = 15,
    };

    // The local file facts bound (0 to 8); the cloud ones stay unbound.
    TCMAIAssistantQuery();

    QString Request() { return GetStringProp(RequestProperty); }
    void SetRequest(const QString &value) { SetStringProp(RequestProperty, value); }
    bool Pinned() { return GetBoolProp(PinnedProperty); }
    void SetPinned(bool value) { SetBoolProp(PinnedProperty, value); }
    libkorInterface::TCMAIAssistantQueryType GetQueryType();
    void SetQueryType(libkorInterface::TCMAIAssistantQueryType value);
    libkorInterface::TCMAIAssistantQueryResultType GetResultType();
    void SetResultType(libkorInterface::TCMAIAssistantQueryResultType value);
    TCMAIAssistantQueryUseCaseSet GetUseCases();
    void SetUseCases(TCMAIAssistantQueryUseCaseSet value);
    TCMAIAssistantQueryInputTypeSet GetInputTypes();
    void SetInputTypes(TCMAIAssistantQueryInputTypeSet value);
    void *GetExtraInfo() { return readVariantRef(ExtraInfoProperty); }
    void SetExtraInfo(void *value) { writeVariantRef(ExtraInfoProperty, value); }

    const QString &Request_Cache() const { return FRequest_Cache; }
    bool Pinned_Cache() const { return FPinned_Cache; }
    libkorInterface::TCMAIAssistantQueryType QueryType_Cache() const { return FQueryType_Cache; }
    libkorInterface::TCMAIAssistantQueryResultType ResultType_Cache() const { return FResultType_Cache; }
    TCMAIAssistantQueryUseCaseSet UseCases_Cache() const { return FUseCases_Cache; }
    TCMAIAssistantQueryInputTypeSet InputTypes_Cache() const { return FInputTypes_Cache; }
    void *ExtraInfo_Cache() const { return FExtraInfo_Cache; }

    // The name, the file facts, then the query's own properties.
    void fetchProperties() override;

private:
    QList<qint32> ReadInts(qint32 property);
    void WriteInts(qint32 property, const QList<qint32> &values);

    QString FRequest_Cache;
    bool FPinned_Cache = false;
    libkorInterface::TCMAIAssistantQueryType FQueryType_Cache = libkorInterface::AIAssistantQueryTypeUnknown;
    libkorInterface::TCMAIAssistantQueryResultType FResultType_Cache =
        libkorInterface::AIAssistantQueryResultTypeUnknown;
    TCMAIAssistantQueryUseCaseSet FUseCases_Cache = 0;
    TCMAIAssistantQueryInputTypeSet FInputTypes_Cache = 0;
    void *FExtraInfo_Cache = nullptr;
};

class TCMAIAssistantQueryResult : public TCMObject {
public:
    void *UsginObject() { return GetObjectProp(0); }
    void *Query() { return GetObjectProp(1); }
    void *QuerySession() { return GetObjectProp(2); }
    void *SourceDataset() { return GetObjectProp(3); }
    void *ResultDataset() { return GetObjectProp(4); }
};
