/*
 * Answers questions about the cloud accounts listed under the context, such as how many are signed
 * in and which one comes first. Each walk goes through forEachCloud, which holds the list's lock
 * while it passes on the wrapper found for each handle. The answers rest on the wrappers' status
 * and cached flags, so they are as current as the last update of those.
 */
#include "CMContext.h"

using namespace libkorInterface;

TCMContext::TCMContext() = default;
TCMContext::~TCMContext() = default;

void TCMContext::fetchProperties() { FLocalProjectHandle_Cache = LocalProject(); }

libkorInterface::TCCHolderStatus TCMContext::GetStatus() { return ssOpened; }

namespace {

// Runs visit on each registered cloud of the list, in list order, under the
// list's lock; visit answers false to stop.
template <class Visit> void forEachCloud(TThreadList<void *> &list, Visit visit)
{
    const QList<void *> &handles = list.LockList();
    // The destructor unlocks on every way out, including the early return when visit answers
    // false.
    struct Unlock {
        TThreadList<void *> &list;
        ~Unlock() { list.UnlockList(); }
    } unlock{list};
    for (void *handle : handles) {
        if (auto *cloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(handle, false))) {
            if (!visit(cloud))
                return;
        }
    }
}

bool needsAttention(const TCMCloud *cloud)
{
    return !cloud->FUsageExceedHistoryRead_Cache || cloud->FUnderMaintenance_Cache;
}

} // namespace

qint32 TCMContext::getCloudLoggedInCount()
{
    qint32 count = 0;
    forEachCloud(FCloudList, [&](TCMCloud *cloud) {
        count += cloud->GetStatus() == ssOpened;
        return true;
    });
    return count;
}

qint32 TCMContext::getCloudBadgeNumber()
{
    qint32 count = 0;
    forEachCloud(FCloudList, [&](TCMCloud *cloud) {
        count += needsAttention(cloud);
        return true;
    });
    return count;
}

void *TCMContext::getCloudHandleDefault()
{
    void *attention = nullptr;
    void *signedIn = nullptr;
    forEachCloud(FCloudList, [&](TCMCloud *cloud) {
        // Attention ends the walk, while a signed-in cloud is only remembered. With a signed-in
        // first cloud and an unread notice on the second, the second is returned.
        if (needsAttention(cloud)) {
            attention = cloud->FCCHandle;
            return false;
        }
        if (!signedIn && cloud->GetStatus() == ssOpened)
            signedIn = cloud->FCCHandle;
        return true;
    });
    return attention ? attention : signedIn;
}

void TCMContext::setPublicCloudStatus(TCCHolderStatus AStatus)
{
    forEachCloud(FCloudList, [&](TCMCloud *cloud) {
        if (dynamic_cast<TCMPublicCloud *>(cloud))
            cloud->setStatus(AStatus);
        return true;
    });
}
