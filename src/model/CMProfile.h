// Profiles: saved settings of one of the program's tools, kept by the core
// library as files. TCMProfile is the file of all of them (always local);
// twelve small classes differ only in their pictures and type texts, and
// TCMTableProfile, a table viewer's saved filters and sorts, can also live
// in a cloud project and fills the time columns of table lists.
//
// Reads and refreshes need a bracket held by the caller; the pictures, type
// texts, cells and comparisons read only the caches.
#pragma once

#include "CMFile.h"

class TCMProfile : public TCMFile {
public:
    // The local file properties bound; the cloud ones stay unbound, so a
    // plain profile always reads as a local file.
    TCMProfile();

    // Names, folder, size, path and times, then the standard information
    // keys. No cloud value is read.
    void fetchProperties() override;
    // The size and time lines of a saved file.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    bool GetCanRename() override { return true; }
    // A profile fills no list column.
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    void getObjectInfo(StringObjectList &AInfo) override;
};

// One kind of simple profile: a fixed picture, 64-pixel picture and type
// text, whatever the object's state.
struct TProfileLook {
    qint32 imageIndex;
    const char *image64;
    const QString *typeText; // an entry of the catalogue
};

class TCMSimpleProfile : public TCMProfile {
public:
    qint32 GetImageIndex() override { return Look().imageIndex; }
    QString GetImage64Str() override { return QString::fromLatin1(Look().image64); }
    QString GetObjectTypeString() override { return *Look().typeText; }

protected:
    virtual const TProfileLook &Look() const = 0;
};

extern const TProfileLook ImportProfileLook, ExportProfileLook, BackupProfileLook, DataPumpProfileLook,
    SchemaAnalysisProfileLook, PubSubProfileLook;

#define ZELMORA_SIMPLE_PROFILE(name, look)                                                                            \
    class name : public TCMSimpleProfile {                                                                           \
    protected:                                                                                                        \
        const TProfileLook &Look() const override { return look; }                                                   \
    };
ZELMORA_SIMPLE_PROFILE(TCMTableImportProfile, ImportProfileLook)
ZELMORA_SIMPLE_PROFILE(TCMTableExportProfile, ExportProfileLook)
ZELMORA_SIMPLE_PROFILE(TCMViewExportProfile, ExportProfileLook)
ZELMORA_SIMPLE_PROFILE(TCMMaterializedViewExportProfile, ExportProfileLook)
ZELMORA_SIMPLE_PROFILE(TCMSQLServerBackupProfile, BackupProfileLook)
ZELMORA_SIMPLE_PROFILE(TCMQueryExportProfile, ExportProfileLook)
ZELMORA_SIMPLE_PROFILE(TCMBackupProfile, BackupProfileLook)
ZELMORA_SIMPLE_PROFILE(TCMDataPumpExportProfile, DataPumpProfileLook)
ZELMORA_SIMPLE_PROFILE(TCMTableSchemaAnalysisProfile, SchemaAnalysisProfileLook)
ZELMORA_SIMPLE_PROFILE(TCMViewSchemaAnalysisProfile, SchemaAnalysisProfileLook)
ZELMORA_SIMPLE_PROFILE(TCMRedisPubSubProfile, PubSubProfileLook)
ZELMORA_SIMPLE_PROFILE(TCMAggrPipelineExportProfile, ExportProfileLook)
#undef ZELMORA_SIMPLE_PROFILE

// A table viewer's saved profile: the table it belongs to, its scopes, its
// modes and its filter and sort scripts. It may be a file of a cloud project.
class TCMTableProfile : public TCMProfile {
public:
    // The cloud file properties bound too.
    TCMTableProfile();

    enum : qint32 {
        TableNameProperty = 21,
        ScopesProperty = 22,
        QuickModeProperty = 23,
        NoLockModeProperty = 24,
        FilterSortTextModeProperty = 25,
        FiltersScriptProperty = 26,
        SortsScriptProperty = 27,
    };

    QString FTableName_Cache;
    QString FScopes_Cache;

    // ---- Properties (the caller holds a bracket)
    QString TableName() { return GetStringProp(TableNameProperty); }
    QString Scopes() { return GetStringProp(ScopesProperty); }
    bool QuickMode() { return GetBoolProp(QuickModeProperty); }
    bool NoLockMode() { return GetBoolProp(NoLockModeProperty); }
    bool FilterSortTextMode() { return GetBoolProp(FilterSortTextModeProperty); }
    QString FiltersScript() { return GetStringProp(FiltersScriptProperty); }
    QString SortsScript() { return GetStringProp(SortsScriptProperty); }

    // The profile's refresh, the table name and scopes (information key
    // 22), then the cloud facts and synchronisation state.
    void fetchProperties() override;
    qint32 GetImageIndex() override;
    QString GetImage64Str() override;
    // "Collection Profile" for a MongoDB connection, else "Table Profile",
    // with the synchronisation suffix of a cloud file.
    QString GetObjectTypeString() override;
    // The local modify and create times in the table lists' time columns.
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    // By the local times of those columns; 0 for anything else.
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
};
