// Keeps the notifications that a libkor notification centre delivers to it
// (observer and dispatch routine of the centre), so that a test can wait for
// the next one of a name.
#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct RecordedNotification {
    std::string name;
    void *subject = nullptr;
    void *userInfo = nullptr;
    // The text of a notification whose user information is one.
    std::string userText;
    // The change record of "ZelmoraCloudActivityLogChanged", copied during
    // the delivery.
    std::string changedProjectUUID;
    bool changedProject = false;
    bool changedMembers = false;
    // The follow-up information of "JumpOpenFormForObject" (what to open).
    void *jumpFollowUp = nullptr;
};

// The error ticket a failure notification carries as its user information.
inline qint32 ticketOf(const RecordedNotification &failed)
{
    return qint32(reinterpret_cast<std::intptr_t>(failed.userInfo));
}

class NotificationRecorder {
public:
    // The centre's dispatch routine; observer is the recorder.
    static void dispatch(void *observer, void *, const char *, const char *name, void *subject, void *userInfo,
                         void *);

    // Waits up to ten seconds for the next notification of that name since
    // the last wait; nullopt when none came.
    std::optional<RecordedNotification> waitFor(const std::string &name);
    // How many of that name arrived so far.
    int countOf(const std::string &name);
    void clear();

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<RecordedNotification> m_notifications;
    std::size_t m_seen = 0;
};
