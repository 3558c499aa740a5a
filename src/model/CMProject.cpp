#include "CMProject.h"

#include "CMFile.h"
#include "Localization.h"
#include "ZelmoraRoutines_Strings.h"

using namespace libkorInterface;

TCMProject::TCMProject()
{
    FNamePropertyIndex = 0;
    FDisplayNamePropertyIndex = 1;
    FChildrenPropertyIndex = 10;
}

TCMProject::~TCMProject() = default;

libkorInterface::TCCHolderStatus TCMProject::GetStatus() { return ssOpened; }

QString TCMProject::SharedOwnerText(const TCMBase *AObject)
{
    const auto *project = dynamic_cast<const TCMProject *>(AObject);
    if (!project || !project->FCloudProjectIsSharedByOthers_Cache || project->FCloudOwnerFullName_Cache.isEmpty())
        return QString();
    return QLatin1Char('(') + project->FCloudOwnerFullName_Cache + QLatin1Char(')');
}

void TCMProject::fetchProperties()
{
    TCMHolder::fetchProperties();
    FProjectType_Cache = ProjectType();
    if (IsCloudProject()) {
        FName_Cache = GetName();
        FDisplayName_Cache = GetDisplayName();
    } else {
        FName_Cache = Localization::rsMyConnections;
        FDisplayName_Cache = Localization::rsMyConnections;
    }
    FCloudOwnerUserID_Cache = CloudOwnerUserID();
    FCloudOwnerFullName_Cache = CloudOwnerFullName();
    FCloudOwnerUUID_Cache = CloudOwnerUUID();
    FCloudProjectUUID_Cache = CloudProjectUUID();
    FCloudProjectIsSharedByOthers_Cache = CloudProjectIsSharedByOthers();
    FCloudProjectRole_Cache = CloudProjectRole();
    FCloudProjectMembersCount_Cache = CloudProjectMembersCount();
    FCloudCreatedUnixTimestamp_Cache = CloudCreatedUnixTimestamp();
    FCloudModifiedUnixTimestamp_Cache = quint64(CloudModifiedUnixTimestamp());
    addObjectInfoDict(CloudOwnerUserIDProperty, &FCloudOwnerUserID_Cache);
    addObjectInfoDict(CloudCreatedUnixTimestampProperty, &FCloudCreatedUnixTimestamp_Cache);
    addObjectInfoDict(CloudProjectUUIDProperty, &FCloudProjectUUID_Cache);
}

qint32 TCMProject::GetImageIndex()
{
    if (!IsCloudProject())
        return 128;
    return FCloudProjectMembersCount_Cache < 2 ? 396 : 397;
}

QString TCMProject::GetImage64Str()
{
    if (!IsCloudProject())
        return QStringLiteral("CONNECTION_64");
    return FCloudProjectMembersCount_Cache < 2 ? QStringLiteral("PROJECT_64") : QStringLiteral("PROJECT_COLLABORATE_64");
}

QString TCMProject::GetImagePaneStr() { return IsCloudProject() ? QStringLiteral("INFO_PANE_PROJECT") : QString(); }

QString TCMProject::GetObjectTypeString() { return IsCloudProject() ? Localization::rsProject : QString(); }

void TCMProject::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }

bool TCMProject::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    if (!objectPointer)
        return false;
    if (objectEnum == CloudOwnerUserIDProperty) {
        HandledString = FCloudOwnerFullName_Cache + QStringLiteral(" (") + *static_cast<QString *>(objectPointer) +
                        QLatin1Char(')');
        return true;
    }
    if (objectEnum == CloudCreatedUnixTimestampProperty) {
        HandledString = CMFileTimeText(UnixTimeToLocalTime(*static_cast<qint64 *>(objectPointer)));
        return true;
    }
    return false;
}

qint32 TCMProject::compareWith(TCMBase *AObject, TLvMainColumn)
{
    auto *other = dynamic_cast<TCMProject *>(AObject);
    if (!other)
        return 0;
    if (FCloudProjectIsSharedByOthers_Cache != other->FCloudProjectIsSharedByOthers_Cache)
        return FCloudProjectIsSharedByOthers_Cache ? 1 : -1;
    const int byOwner = NaturalCompareStr(FCloudOwnerUserID_Cache, other->FCloudOwnerUserID_Cache);
    return byOwner != 0 ? byOwner : NaturalCompareStr(FDisplayName_Cache, other->FDisplayName_Cache);
}
