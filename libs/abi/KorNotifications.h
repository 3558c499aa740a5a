// The routine through which libkor's notification centre delivers a
// notification to the program. One call per observation that matches a post,
// on the thread that posted.
#pragma once

extern "C" {

// observer, methodObject and uiUserInfo are the values given when the
// observation was added; methodName and notificationName are zero-terminated
// UTF-8; subject and ccUserInfo are the values given to the post.
using KorNotificationDispatchFn = void (*)(void *observer, void *methodObject,
                                           const char *methodName, const char *notificationName,
                                           void *subject, void *ccUserInfo, void *uiUserInfo);

} // extern "C"
