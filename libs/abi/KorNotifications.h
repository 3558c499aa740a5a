// The routine through which libkor's notification centre delivers a
// notification to the program. One call per observation that matches a post,
// on the thread that posted.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// observer, methodObject and uiUserInfo are the values given when the
// observation was added; methodName and notificationName are zero-terminated
// UTF-8; subject and ccUserInfo are the values given to the post.
using KorNotificationDispatchFn = void (*)(void *observer, void *methodObject,
                                           const char *methodName, const char *notificationName,
                                           void *subject, void *ccUserInfo, void *uiUserInfo);

} // extern "C"

extern "C" {

// The routines through which the cloud calls hand member records to the
// program, one call per record onto the list it gave; texts are UTF-8 and
// may be nil.
using KorCloudMemberCandidateAddFn = void (*)(void *list, const char *userUUID, const char *userID,
                                              const char *firstName, const char *lastName,
                                              const char *avatarImagePath);
using KorCloudMemberInfoAddFn = void (*)(void *list, const char *userUUID, std::int32_t rights, const char *userID,
                                         const char *firstName, const char *lastName, const char *avatarImagePath,
                                         unsigned char isRegistered, unsigned char isUserInfoFetched);

} // extern "C"

extern "C" {

// The user information of "ZelmoraCloudActivityLogChanged": what a change at
// the cloud touched. The texts are zero-terminated UTF-8, valid only while
// the post is delivered; the flags are 0 or 1. The layout is fixed: two
// pointers, then seven bytes.
struct KorCloudActivityLogChange {
    const char *objectUUID;
    const char *projectUUID;
    unsigned char affectedProject;
    unsigned char affectedProjectMember;
    unsigned char affectedServer;
    unsigned char affectedChartsWorkspace;
    unsigned char affectedModel;
    unsigned char affectedQuery;
    unsigned char affectedPipeline;
};
static_assert(sizeof(void *) != 8 || (offsetof(KorCloudActivityLogChange, affectedProject) == 16 &&
                                      offsetof(KorCloudActivityLogChange, affectedPipeline) == 22),
              "the change record's layout is fixed");

} // extern "C"
