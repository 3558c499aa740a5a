// A libkor context whose public cloud is a loopback stand-in, with its own
// settings folder, the program's cipher registered (so that tokens can be
// kept) and a recorder of the cloud notifications.
#pragma once

#include "CloudStandIn.h"
#include "NotificationRecorder.h"
#include "common/KorFacadeTest.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

// The program's facade is this one while it lives: the wrappers and the
// windows ask the account's state through it.
struct FacadeInUse {
    explicit FacadeInUse(TCCZelmora *facade) { CoreFacade = facade; }
    ~FacadeInUse() { CoreFacade = nullptr; }
};

class CloudClientTest : public ztest::KorFacadeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Points the settings at folder (made if missing) with the public cloud
    // at url, and makes a context over it; the cloud handle is read back.
    void openClient(const QString &folder, const QString &url);
    void closeClient();
    // Waits up to ten seconds for the next notification of that name since
    // the last wait; nullopt when none came.
    std::optional<RecordedNotification> waitFor(const std::string &name) { return recorder.waitFor(name); }
    // Signs in with the stand-in's plain user and waits for the end.
    void signInPlainUser();
    // The accounts file of the current settings folder.
    QByteArray accountsFile() const;
    void *projectNamed(const QString &name);

    CloudStandIn server;
    QTemporaryDir folder;
    QString settings;
    QByteArray previousSettings;
    void *cloud = nullptr;
    void *center = nullptr;
    NotificationRecorder recorder;
};
