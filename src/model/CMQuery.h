// TCMQuery: a saved SQL query as a file of the object tree, local or in a
// cloud project. It fills the query list's group, time, size and user
// columns and sorts by them with the saved-file rules.
#pragma once

#include "CMFile.h"

class TCMQuery : public TCMFile {
public:
    // Every common file property bound.
    TCMQuery();

    enum : qint32 { IsExternalQueryProperty = 21 };

    // ---- Properties (the caller holds a bracket)
    // The query is a file outside the profile folders.
    bool IsExternalQuery() { return GetBoolProp(IsExternalQueryProperty); }
    void setIsExternalQuery(bool value) { SetBoolProp(IsExternalQueryProperty, value); }

    // The saved-file refresh.
    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    qint32 GetImageIndex() override;
    QString GetImage64Str() override;
    bool GetCanRename() override { return true; }
    // "Query", with the synchronisation suffix of a cloud file.
    QString GetObjectTypeString() override;
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    // Among queries, by the column (not the group); 0 otherwise.
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
    void getObjectInfo(StringObjectList &AInfo) override;

    static const TSavedFileColumns Columns;
};
