#include "StartScreenSorting.h"

#include "CMCloud.h"
#include "CMProject.h"
#include "CMVirtualGroup.h"
#include "ZelmoraRoutines_Strings.h"

#include <QVariant>

QString StartScreenDisplayName(TCMBase *object)
{
    if (!object)
        return {};
    return object->FDisplayName_Cache.isEmpty() ? object->FName_Cache : object->FDisplayName_Cache;
}

int ProjectRoleRank(const QString &role)
{
    const QString lower = role.toLower();
    if (lower == QLatin1String("owner"))
        return 0;
    if (lower == QLatin1String("admin"))
        return 1;
    if (lower == QLatin1String("member"))
        return 2;
    if (lower == QLatin1String("guest"))
        return 3;
    return 4;
}

namespace {

int compareNames(TCMBase *left, TCMBase *right)
{
    return NaturalCompareStr(StartScreenDisplayName(left), StartScreenDisplayName(right));
}

// Owners compare only between two projects; any other pair is equal.
int compareOwners(TCMBase *left, TCMBase *right)
{
    auto *a = dynamic_cast<TCMProject *>(left);
    auto *b = dynamic_cast<TCMProject *>(right);
    if (!a || !b)
        return 0;
    const int result = CompareVariantValues(QVariant(a->FCloudOwnerFullName_Cache),
                                            QVariant(b->FCloudOwnerFullName_Cache));
    return result != 0 ? result : compareNames(left, right);
}

int compareRoles(TCMBase *left, TCMBase *right)
{
    auto *a = dynamic_cast<TCMProject *>(left);
    auto *b = dynamic_cast<TCMProject *>(right);
    if (!a || !b)
        return 0;
    const int result = ProjectRoleRank(a->FCloudProjectRole_Cache) - ProjectRoleRank(b->FCloudProjectRole_Cache);
    return result != 0 ? result : compareOwners(left, right);
}

} // namespace

TCMBaseCompareFunc ProjectListCompareFunc(int columnTag, TSortOrder order)
{
    int (*ascending)(TCMBase *, TCMBase *) = nullptr;
    switch (columnTag) {
    case ProjectColumnName: ascending = compareNames; break;
    case ProjectColumnOwner: ascending = compareOwners; break;
    case ProjectColumnRole: ascending = compareRoles; break;
    default: return {};
    }
    if (order == sortOrderDescending)
        return [ascending](TCMBase *a, TCMBase *b) { return -ascending(a, b); };
    return ascending;
}

bool IsVirtualGroupObject(TCMBase *object)
{
    return dynamic_cast<TCMVirtualGroup *>(object) != nullptr;
}

bool IsPrivateCloudObject(TCMBase *object)
{
    return dynamic_cast<TCMCloud *>(object) && !dynamic_cast<TCMPublicCloud *>(object);
}

QString CloudNavigationOverlay(TCMCloud *cloud)
{
    // The cloud's own overlay picture decides; the entry draws the larger
    // picture of the same mark.
    switch (cloud ? cloud->GetImageOverlayIndex() : -1) {
    case 508: return QStringLiteral("WARNING_24");
    case 127: return QStringLiteral("CONFLICT_24");
    case 372: return QStringLiteral("PENDING_24");
    default: return {};
    }
}

int DefaultObjectListCompare(TCMBase *left, TCMBase *right)
{
    const bool leftGroup = IsVirtualGroupObject(left);
    const bool rightGroup = IsVirtualGroupObject(right);
    if (leftGroup != rightGroup)
        return leftGroup ? -1 : 1;
    if (!dynamic_cast<TCMProject *>(left) && !dynamic_cast<TCMProject *>(right)) {
        const int result = left->compareWith(right, TLvMainColumn(0));
        if (result != 0)
            return result;
    }
    return NaturalCompareStr(left->FName_Cache, right->FName_Cache);
}

int CloudListCompare(TCMBase *left, TCMBase *right)
{
    const bool leftPublic = dynamic_cast<TCMPublicCloud *>(left) != nullptr;
    const bool rightPublic = dynamic_cast<TCMPublicCloud *>(right) != nullptr;
    if (leftPublic != rightPublic)
        return leftPublic ? -1 : 1;
    return compareNames(left, right);
}
