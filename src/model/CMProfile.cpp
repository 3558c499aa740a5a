#include "CMProfile.h"

#include "Localization.h"
#include "ZelmoraRoutines_Strings.h"

using namespace libkorInterface;

const TProfileLook ImportProfileLook{227, "IMPORT_64", &Localization::rsImportProfile};
const TProfileLook ExportProfileLook{172, "EXPORT_64", &Localization::rsExportProfile};
const TProfileLook BackupProfileLook{37, "BACKUP_PROFILE_64", &Localization::rsBackupProfile};
const TProfileLook DataPumpProfileLook{145, "DATA_PUMP_PROFILE_64", &Localization::rsExportProfile};
const TProfileLook SchemaAnalysisProfileLook{418, "SCHEMAANALYSIS_PROFILE_64", &Localization::rsSchemaAnalysisProfile};
const TProfileLook PubSubProfileLook{399, "PUBSUB_64", &Localization::rsPubSub};

// ---- TCMProfile

TCMProfile::TCMProfile() { BindLocalFileSet(); }

void TCMProfile::fetchProperties()
{
    RefreshFileNames();
    RefreshLocalFileFacts();
    RegisterSavedFileInfoKeys();
}

bool TCMProfile::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    return FormatSavedFileInfo(objectEnum, objectPointer, HandledString);
}

QString TCMProfile::getDetailViewValue(TLvMainColumn) { return {}; }

void TCMProfile::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

// ---- TCMTableProfile

namespace {

// The table lists' time columns a table profile fills.
TSavedFileColumn tableProfileColumn(TLvMainColumn column)
{
    switch (column) {
    case loTableUpdateTimeMYSQL:
    case loTableUpdateTimeMARIADB:
    case loTableModifyDateMSSQL: return TSavedFileColumn::ModifyTime;
    case loTableCreateTimeMYSQL:
    case loTableCreateTimeMARIADB:
    case loTableCreateDateMSSQL: return TSavedFileColumn::CreateTime;
    default: return TSavedFileColumn::None;
    }
}

// A profile's local time as the lists compare it: the null time first.
QVariant localTimeValue(const QDateTime &time) { return time.isValid() ? QVariant(time.toMSecsSinceEpoch()) : QVariant(qint64(0)); }

} // namespace

TCMTableProfile::TCMTableProfile()
{
    BindFullFileSet();
}

void TCMTableProfile::fetchProperties()
{
    TCMProfile::fetchProperties();
    FTableName_Cache = TableName();
    FScopes_Cache = Scopes();
    addObjectInfoDict(22, &FScopes_Cache);
    RefreshCloudFileFacts();
}

qint32 TCMTableProfile::GetImageIndex() { return SavedFileImageIndex({160, 470, 469, 468}); }

QString TCMTableProfile::GetImage64Str() { return QStringLiteral("DATA_PROFILE_64"); }

QString TCMTableProfile::GetObjectTypeString()
{
    return SavedFileTypeText(GetConnType() == ccMONGODB ? Localization::rsCollectionProfile
                                                        : Localization::rsTableProfile);
}

QString TCMTableProfile::getDetailViewValue(TLvMainColumn ALvMainColumn)
{
    switch (tableProfileColumn(ALvMainColumn)) {
    case TSavedFileColumn::ModifyTime: return CMFileTimeText(FModifyTime_Cache);
    case TSavedFileColumn::CreateTime: return CMFileTimeText(FCreateTime_Cache);
    default: return {};
    }
}

qint32 TCMTableProfile::compareWith(TCMBase *AObject, TLvMainColumn ASortColumn)
{
    auto *other = dynamic_cast<TCMTableProfile *>(AObject);
    if (!other)
        return 0;
    switch (tableProfileColumn(ASortColumn)) {
    case TSavedFileColumn::ModifyTime:
        return CompareVariantValues(localTimeValue(FModifyTime_Cache), localTimeValue(other->FModifyTime_Cache));
    case TSavedFileColumn::CreateTime:
        return CompareVariantValues(localTimeValue(FCreateTime_Cache), localTimeValue(other->FCreateTime_Cache));
    default: return 0;
    }
}
