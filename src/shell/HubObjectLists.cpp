// The hub's object lists for the start screens, the sorting of the
// workspace list and the thumbnail cache.
#include "PlotforgeMainForm.h"

#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CMContext.h"
#include "CMFile.h"
#include "HubObjectKinds.h"
#include "ImageLoadFunctions.h"
#include "ZelmoraRoutines_Strings.h"

#include <QImage>
#include <QPainter>

#include <array>

using namespace libkorInterface;

namespace {

constexpr std::array<const char *, 7> WorkspaceColumnKeys = {
    "None", "Name", "Path", "CreatedDate", "ModifiedDate", "CreatedUser", "ModifiedUser",
};

// Locks a handle list for a block.
class LockedList {
public:
    explicit LockedList(TThreadList<void *> &list) : FList(list), FItems(list.LockList()) {}
    ~LockedList() { FList.UnlockList(); }
    LockedList(const LockedList &) = delete;
    LockedList &operator=(const LockedList &) = delete;
    const QList<void *> &items() const { return FItems; }

private:
    TThreadList<void *> &FList;
    QList<void *> &FItems;
};

const TCMFile *asFile(const TCMBase *object) { return dynamic_cast<const TCMFile *>(object); }

int groupRank(TCMBase *object) { return IsHubVirtualGroup(object) ? -1 : 0; }

// The second key of the columns that put groups first.
int compareWorkspaces(TWorkspaceColumn column, TCMBase *a, TCMBase *b)
{
    const TCMFile *fileA = asFile(a);
    const TCMFile *fileB = asFile(b);
    switch (column) {
    case workspacePath:
        return NaturalCompareStr(fileA ? fileA->FPath_Cache : QString(), fileB ? fileB->FPath_Cache : QString());
    case workspaceCreatedDate: return a->compareWith(b, loChartsCreateTime);
    case workspaceModifiedDate: return a->compareWith(b, loChartsUpdateTime);
    // The user columns sort by the names their cells show: a pending
    // workspace's modifier is the signed-in user, not the server's.
    case workspaceCreatedUser: return a->compareWith(b, loChartsCreatedUser);
    case workspaceModifiedUser: return a->compareWith(b, loChartsModifiedUser);
    default: return 0;
    }
}

} // namespace

TCMBaseListPtr TPlotforgeMainForm::ObtainWrapperList(void *handleList, const TCMBaseFilter &filter, qint32 limit)
{
    if (!handleList)
        return nullptr;
    LockedList locked(*static_cast<TThreadList<void *> *>(handleList));
    auto result = std::make_unique<TCMBaseList>();
    for (void *handle : locked.items()) {
        TCMBase *wrapper = WrapperOf(handle);
        if (!wrapper || (filter && !filter(wrapper)))
            continue;
        result->append(wrapper);
        if (limit >= 0 && result->size() >= limit)
            break;
    }
    return result;
}

TCMBaseListPtr TPlotforgeMainForm::getRecentList()
{
    return FCMContext ? ObtainWrapperList(&FCMContext->RecentList(), {}, 10) : nullptr;
}

TCMBaseListPtr TPlotforgeMainForm::getRecentChartsList(const TCMBaseFilter &filter)
{
    return FCMContext ? ObtainWrapperList(&FCMContext->RecentChartsList(), filter, -1) : nullptr;
}

TCMBaseListPtr TPlotforgeMainForm::getCloudList(const TCMBaseFilter &filter)
{
    TCMContext *context = CloudContext();
    return context ? ObtainWrapperList(&context->CloudList(), filter, -1) : nullptr;
}

TCMBaseListPtr TPlotforgeMainForm::getProjectList(TCMBase *key, const TCMBaseFilter &filter)
{
    auto *cloud = dynamic_cast<TCMCloud *>(key);
    return cloud ? ObtainWrapperList(&cloud->ChildList(), filter, -1) : nullptr;
}

TCMBaseListPtr TPlotforgeMainForm::getServerList(TCMBase *key, const TCMBaseFilter &filter)
{
    auto *project = dynamic_cast<TCMProject *>(key);
    return project ? ObtainWrapperList(&project->ChildList(), filter, -1) : nullptr;
}

TCMBaseListPtr TPlotforgeMainForm::getVirtualGroupAndWorkspaceList(TCMBase *key, const TCMBaseFilter &filter)
{
    auto *project = dynamic_cast<TCMProject *>(key);
    if (!project)
        return nullptr;
    // Without a filter only the workspaces outside every group belong to the
    // top level; a search filter alone decides, wherever the workspace lies.
    const TCMBaseFilter workspaceFilter =
        filter ? filter : TCMBaseFilter([](TCMBase *object) { return object->VirtualGroupHandle_Cache() == nullptr; });
    TCMBaseListPtr result = ObtainWrapperList(&project->ChartsWorkspaceList(), workspaceFilter, -1);
    TCMBaseListPtr groups = ObtainWrapperList(&project->ChartsWorkspaceVirtualGroupList(), filter, -1);
    result->append(*groups);
    return result;
}

qint32 TPlotforgeMainForm::getWorkspaceCount(TCMBase *key)
{
    auto *project = dynamic_cast<TCMProject *>(key);
    if (!project)
        return 0;
    LockedList locked(project->ChartsWorkspaceList());
    return qint32(locked.items().size());
}

TCMBaseListPtr TPlotforgeMainForm::getWorkspaceList(TCMBase *key, const TCMBaseFilter &filter)
{
    if (!IsHubVirtualGroup(key))
        return nullptr;
    auto *project = dynamic_cast<TCMProject *>(WrapperOf(key->CCProject()));
    if (!project)
        return nullptr;
    void *group = key->FCCHandle;
    return ObtainWrapperList(&project->ChartsWorkspaceList(),
                             [group, &filter](TCMBase *object) {
                                 return object->VirtualGroupHandle_Cache() == group && (!filter || filter(object));
                             },
                             -1);
}

TCMBaseCompareFunc TPlotforgeMainForm::getWorkspaceColumnCompareFunc(TWorkspaceColumn workspaceColumn,
                                                                     bool isDescending)
{
    const int sign = isDescending ? -1 : 1;
    switch (workspaceColumn) {
    case workspaceName:
        return [sign](TCMBase *a, TCMBase *b) {
            return sign * NaturalCompareStr(a->FDisplayName_Cache, b->FDisplayName_Cache);
        };
    case workspacePath:
    case workspaceCreatedDate:
    case workspaceModifiedDate:
    case workspaceCreatedUser:
    case workspaceModifiedUser:
        return [sign, workspaceColumn](TCMBase *a, TCMBase *b) {
            int result = groupRank(a) - groupRank(b);
            if (result == 0 && IsHubChartsWorkspace(a) && IsHubChartsWorkspace(b))
                result = compareWorkspaces(workspaceColumn, a, b);
            return sign * result;
        };
    default: return {};
    }
}

QString TPlotforgeMainForm::getWorkspaceColumnKey(TWorkspaceColumn workspaceColumn)
{
    if (workspaceColumn >= WorkspaceColumnKeys.size())
        return QString();
    return QString::fromLatin1(WorkspaceColumnKeys[workspaceColumn]);
}

TWorkspaceColumn TPlotforgeMainForm::getWorkspaceColumn(const QString &workspaceColumnKey)
{
    for (std::size_t i = 0; i < WorkspaceColumnKeys.size(); ++i)
        if (workspaceColumnKey == QLatin1String(WorkspaceColumnKeys[i]))
            return TWorkspaceColumn(i);
    return workspaceNone;
}

const QPixmap *TPlotforgeMainForm::getSnapshot(TCMBase *base, qint32 width, qint32 height)
{
    const bool isGroup = IsHubVirtualGroup(base);
    if (!isGroup && !IsHubChartsWorkspace(base))
        return nullptr;
    TSnapshotItemList &items = FSnapshotDict[base];
    for (const TSnapshotItem &item : items)
        if (item.width == width && item.height == height)
            return item.bitmap.get();

    QImage picture(qMax(width, 1), qMax(height, 1), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QImage source;
    bool loaded = false;
    if (!isGroup && CoreFacade) {
        const QString path = CoreFacade->obtainSnapshotPath(base->FCCHandle, FileSnapshotTypeThumbnail);
        loaded = !path.isEmpty() && source.load(path);
    }
    if (!loaded) {
        source = QImage(picture.size(), QImage::Format_ARGB32_Premultiplied);
        source.fill(Qt::transparent);
        LoadImageFromResourceName(this, &source,
                                  isGroup ? QStringLiteral("ZELMORA_CLOUD_VIRTUAL_GROUP200")
                                          : QStringLiteral("CHARTS_DEFAULT_IMAGE_WORKSPACE"),
                                  true, false);
    }
    if (!source.isNull()) {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(picture.rect(), source);
    }
    items.push_back(TSnapshotItem{width, height, std::make_unique<QPixmap>(QPixmap::fromImage(picture))});
    return items.back().bitmap.get();
}

void TPlotforgeMainForm::ClearSnapshotsOf(TCMBase *object)
{
    const auto found = FSnapshotDict.find(object);
    if (found != FSnapshotDict.end())
        found->second.clear();
}

void TPlotforgeMainForm::ClearAllSnapshots()
{
    for (auto &entry : FSnapshotDict)
        entry.second.clear();
}

void TPlotforgeMainForm::fetchProject(TCMCloud *cloud)
{
    if (!cloud)
        return;
    void *handle = cloud->FCCHandle;
    StartHubThread([handle] {
        if (CoreObjectFetcher)
            CoreObjectFetcher->fetchCloudChildren(handle);
    });
}

void TPlotforgeMainForm::fetchWorkspace(TCMProject *project)
{
    if (!project)
        return;
    void *handle = project->FCCHandle;
    StartHubThread([handle] {
        if (CoreObjectFetcher)
            CoreObjectFetcher->fetchChartWorkspaces(handle);
    });
}
