#include "NotificationRecorder.h"

#include "KorInterface.h"
#include "KorNotifications.h"

#include <algorithm>
#include <chrono>

void NotificationRecorder::dispatch(void *observer, void *, const char *, const char *name, void *subject,
                                    void *userInfo, void *)
{
    auto *recorder = static_cast<NotificationRecorder *>(observer);
    {
        std::lock_guard locker(recorder->m_lock);
        RecordedNotification recorded;
        recorded.name = name;
        recorded.subject = subject;
        recorded.userInfo = userInfo;
        // The notifications whose user information is a text, valid only
        // during the delivery.
        if ((recorded.name == "ZwsCloudInstanceInfoChanged" || recorded.name == "ZwsShowBrowserWithURLRequired" ||
             recorded.name == "ZwsUserAvatarsFetched") &&
            userInfo)
            recorded.userText = static_cast<const char *>(userInfo);
        if (recorded.name == "ZelmoraCloudActivityLogChanged" && userInfo) {
            const auto *change = static_cast<const KorCloudActivityLogChange *>(userInfo);
            recorded.changedProjectUUID = change->projectUUID ? change->projectUUID : "";
            recorded.changedProject = change->affectedProject != 0;
            recorded.changedMembers = change->affectedProjectMember != 0;
        }
        if (recorded.name == "JumpOpenFormForObject" && userInfo)
            recorded.jumpFollowUp = static_cast<const libkorInterface::STJumpRecord *>(userInfo)->followUpInfo;
        recorder->m_notifications.push_back(std::move(recorded));
    }
    recorder->m_arrived.notify_all();
}

std::optional<RecordedNotification> NotificationRecorder::waitFor(const std::string &name)
{
    std::unique_lock locker(m_lock);
    std::optional<RecordedNotification> found;
    m_arrived.wait_for(locker, std::chrono::seconds(10), [&] {
        for (; m_seen < m_notifications.size(); ++m_seen) {
            if (m_notifications[m_seen].name == name) {
                found = m_notifications[m_seen++];
                return true;
            }
        }
        return false;
    });
    return found;
}

int NotificationRecorder::countOf(const std::string &name)
{
    std::lock_guard locker(m_lock);
    return int(std::count_if(m_notifications.begin(), m_notifications.end(),
                             [&](const RecordedNotification &n) { return n.name == name; }));
}

void NotificationRecorder::clear()
{
    std::lock_guard locker(m_lock);
    m_notifications.clear();
    m_seen = 0;
}
