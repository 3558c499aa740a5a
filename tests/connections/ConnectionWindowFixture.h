// What the tests of the connection windows share: a wait that keeps the
// event loop turning, and the real libkor, loaded once per suite, with a
// facade, a thread center and a notification center over a fresh context
// for each test and every message box captured in `messages`.
#pragma once

#include "CCCallback.h"
#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "Connection.h"
#include "DialogServices.h"
#include "KorAbi.h"
#include "MessageDialog.h"
#include "RuntimeLibrary.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Turns the event loop until the condition holds; false when it did not
// within the time given.
template <class Condition> bool WaitFor(Condition condition, int milliseconds = 8000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A new editor of the connection object (nil: a new connection of the type)
// under parent, once its preparation has ended; the caller owns it.
inline TConnectionForm *NewPreparedEditor(libkorInterface::TCCConnType type, void *object, void *parent,
                                          qint32 provider = 0)
{
    auto *editor = new TConnectionForm;
    bool prepared = false;
    editor->AfterPrepareEvent = [&prepared](QObject *) { prepared = true; };
    editor->PrepareShowLibKor(type, provider, object, parent, false);
    EXPECT_TRUE(WaitFor([&] { return prepared; }));
    editor->AfterPrepareEvent = nullptr;
    return editor;
}

class ConnectionWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        CoreFacade = &facade;
        ThreadCenter = new TZelmoraThreadCenter;
        NotificationCenter = new TCONotificationCenter(facade.FCCHandle);
        zplatform::SetMessageDialogHook([this](zplatform::MessageType, const QString &text, unsigned) {
            messages.append(text);
            return 1;
        });
    }
    // A window the test made is gone before this runs.
    void TearDown() override
    {
        QApplication::processEvents();
        zplatform::SetMessageDialogHook({});
        ThreadCenter->WaitThreadsTerminate();
        delete NotificationCenter;
        NotificationCenter = nullptr;
        delete ThreadCenter;
        ThreadCenter = nullptr;
        CoreFacade = nullptr;
        kor::contextDestroy(facade.FCCHandle);
    }

    // The local project of the fresh context.
    void *localProject()
    {
        void *product = kor::getZelmoraContext(facade.FCCHandle);
        void *accessor = kor::beginReadAccess(facade.FCCHandle, product);
        void *local = kor::objectReadObject(accessor, 3, -1);
        kor::endAccess(facade.FCCHandle, accessor);
        return local;
    }

    TCCZelmora facade;
    QStringList messages;
};

// What the core library reported through its error callback.
inline QStringList &CoreErrors()
{
    static QStringList errors;
    return errors;
}

// The questions the core library asked through its warning dialog; each is
// answered with the first button (Yes).
inline QStringList &CoreQuestions()
{
    static QStringList questions;
    return questions;
}

// A window test whose settings and documents are in folders of its own,
// with the program's callbacks registered and the core library's errors
// collected in CoreErrors().
class ProjectWindowTest : public ConnectionWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(registry.isValid());
        // The settings folder is read when the context is made.
        qputenv("ZELMORA_SETTINGS_DIR", registry.path().toLocal8Bit());
        ConnectionWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        RegisterCCCallbackTable();
        TDialogServices dialogs;
        dialogs.ShowErrorMessage = [](const QString &text) { CoreErrors().append(text); };
        dialogs.ShowDialogWithButtons = [](const QString &, const QString &message, const QString &, const QString &,
                                           bool, bool, int) {
            CoreQuestions().append(message);
            return 6;
        };
        SetDialogServices(dialogs);
        CoreErrors().clear();
        CoreQuestions().clear();
    }
    // A window or service the test made is gone before this runs.
    void TearDown() override
    {
        SetDialogServices({});
        ConnectionWindowTest::TearDown();
        qunsetenv("ZELMORA_SETTINGS_DIR");
    }

    QTemporaryDir registry;
    QTemporaryDir documents;
};
