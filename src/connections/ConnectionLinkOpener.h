// Opens the new-connection window, its editor filled in, for a connection
// link that the user accepted outside any connection window (a link pasted
// into "Open with Zelmora URI" or handed over from another process). The
// core library has asked the user first; the connection is made only when
// the user saves it in the editor, in the local project.
#pragma once

#include <QObject>

class TConnectionLinkOpener : public QObject
{
    Q_OBJECT

public:
    // The one opener, observing "RequestOpenConnectionForm" from its first
    // use on. Main thread.
    static TConnectionLinkOpener *Install();

    Q_INVOKABLE void OnRequestOpenConnectionForm(QObject *observer, const QString &notificationName, void *subject,
                                                 void *ccUserInfo, void *uiUserInfo);

private:
    explicit TConnectionLinkOpener(QObject *AParent);
};
