#include "CMPrivateCloud.h"

#include "CCZelmora.h"
#include "Localization.h"
#include "ZelmoraRoutines_Strings.h"

TCMPrivateCloud::TCMPrivateCloud() { BindCloudPropertyIndexes(); }

void TCMPrivateCloud::fetchProperties()
{
    TCMCloud::fetchProperties();
    FName_Cache = GetName();
    FDisplayName_Cache = GetDisplayName();
    if (CoreFacade) {
        FCloudInstanceAvatarImagePath_Cache = CoreFacade->zwsObtainCloudInstanceAvatarImagePath(FCloudInstanceUUID_Cache);
        QString companyName;
        CoreFacade->zwsObtainCloudInstanceServerInfo(FCloudInstanceUUID_Cache, companyName, FServerName_Cache);
        FSignInExpired_Cache = CoreFacade->zelmoraSyncIsExpired(FCloudInstanceUUID_Cache);
    }
    addObjectInfoDict(4, &FHost_Cache);
    addObjectInfoDict(5, &FPort_Cache);
    AddSyncInfoRows();
}

QString TCMPrivateCloud::GetDisplayName() { return GetName(); }
qint32 TCMPrivateCloud::GetImageIndex() { return 352; }

bool TCMPrivateCloud::HasWarning() const
{
    return FUnderMaintenance_Cache || FSignInExpired_Cache || FLastSyncHasError_Cache;
}

qint32 TCMPrivateCloud::GetImageOverlayIndex() { return SyncOverlayIndex(HasWarning()); }

QString TCMPrivateCloud::GetImage64Str() { return QStringLiteral("ONPREM_SERVER_64"); }
QString TCMPrivateCloud::GetImage64OverlayStr() { return HasWarning() ? QStringLiteral("WARNING_OVERLAY_64") : QString(); }
QString TCMPrivateCloud::GetImagePaneStr() { return QStringLiteral("INFO_PANE_ONPREM_SERVER"); }

QString TCMPrivateCloud::GetObjectTypeString()
{
    const QString type = Localization::rsOnPremServer;
    if (FUnderMaintenance_Cache)
        return type + QStringLiteral(" (") + Localization::rsUnderMaintenance + QLatin1Char(')');
    if (FSignInExpired_Cache)
        return type + QStringLiteral(" (") + Localization::rsSignInExpired + QLatin1Char(')');
    return type;
}

qint32 TCMPrivateCloud::compareWith(TCMBase *AObject, TLvMainColumn)
{
    auto *other = dynamic_cast<TCMCloud *>(AObject);
    if (!other)
        return 0;
    if (dynamic_cast<TCMPublicCloud *>(other))
        return 1;
    return NaturalCompareStr(FDisplayName_Cache, other->FDisplayName_Cache);
}

void TCMPrivateCloud::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

bool TCMPrivateCloud::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (!objectPointer)
        return false;
    if (objectEnum == 5) {
        HandledString = QString::number(*static_cast<quint32 *>(objectPointer));
        return true;
    }
    return FormatCountInUnits(objectEnum, objectPointer, HandledString);
}

void TCMPrivateCloud::getImageIconInfo(StringObjectList &AInfo)
{
    AddObjectInfoLine(AInfo, FCloudInstanceAvatarImagePath_Cache, FServerName_Cache, FCCHandle);
}
