// TCMTable_REDIS: an entry that the object tree lists under a Redis
// database, kept by the core library as a file (a path, two times) that a
// saved data view profile may be attached to. It caches the key statistics
// of its database as the server reports them (keys, keys with an expiry,
// average time to live) and shows its folder and the two times in the
// object list. Unlike the other systems' tables it has no child lists, no
// comment and no modelling roles.
//
// Like every model object it reads the core library only inside a bracket
// its caller holds; the columns, sorting and icons read the caches alone.
#pragma once

#include "CMFile.h"

class TCMTable_REDIS : public TCMFile {
public:
    // Caches cleared; name 1, old name 0, display name 2, folder 3, path 8,
    // create time 5, modify time 6.
    TCMTable_REDIS();

    void *FProfile_Cache = nullptr;
    quint64 FKeys_Cache = 0;
    quint64 FExpires_Cache = 0;
    quint64 FAvgTTL_Cache = 0;
    void *Profile_Cache() const { return FProfile_Cache; }
    quint64 Keys_Cache() const { return FKeys_Cache; }
    quint64 Expires_Cache() const { return FExpires_Cache; }
    quint64 AvgTTL_Cache() const { return FAvgTTL_Cache; }

    // ---- Properties (the caller holds a bracket)
    void *Profile() { return GetObjectProp(9); }

    // With a profile attached the entry can be renamed and shows the
    // profile's picture; without one, a table's.
    bool GetCanRename() override;
    qint32 GetImageIndex() override;
    QString GetImage64Str() override;
    QString GetImagePaneStr() override;
    QString GetObjectTypeString() override;

    // Names and folder, path, profile, the key statistics and the two times;
    // then the path and time lines.
    void fetchProperties() override;
    // The two time lines: "yyyy-mm-dd hh:nn:ss", empty for no time.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    void getObjectInfo(StringObjectList &AInfo) override;
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    // The two time columns by their times (no time first); 0 otherwise.
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
};
