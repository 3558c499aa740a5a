// What the tests of workspace windows over the real core library share: a
// wait that keeps the event loop turning, and libkor loaded once per suite
// with a context whose documents folder is a fresh one, the program's
// thread and notification centres, the errors the core library shows, and
// the windows a test made, closed when it ends.
#pragma once

#include "../common/DesignerSampleFixture.h"

#include "ChartsWorkspaceDesignForm.h"

#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "KorInterface.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using designertest::waitUntil;

// While it lives, presses the OK button of every modal dialog that comes
// up, as a user who reads the message and goes on.
class ModalOkPresser {
public:
    ModalOkPresser()
    {
        FTimer.setInterval(20);
        QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            for (QAbstractButton *button : modal->findChildren<QAbstractButton *>())
                if (button->isVisible() && button->text().remove(QLatin1Char('&')) == QLatin1String("OK")) {
                    ++Pressed;
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
        });
        FTimer.start();
    }
    int Pressed = 0;

private:
    QTimer FTimer;
};

class WorkspaceWindowFixture : public designertest::SampleWorkspaceTest {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        {
            std::lock_guard locker(errorsLock);
            shownErrors.clear();
        }
        ASSERT_NO_FATAL_FAILURE(startCore({.popError = captureError}));
    }
    void TearDown() override
    {
        for (QPointer<TChartsWorkspaceDesignForm> &window : made)
            delete window.data();
        made.clear();
        stopCore();
        kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
    }

    // The window is closed when the test ends.
    TChartsWorkspaceDesignForm *keep(TChartsWorkspaceDesignForm *window)
    {
        made.emplace_back(window);
        return window;
    }
    // A window over a new, empty workspace, once it is ready; nil when it
    // did not get ready.
    TChartsWorkspaceDesignForm *openNewWorkspace()
    {
        TChartsWorkspaceDesignForm *window = keep(OpenWorkspaceStartupScreen(nullptr));
        window->OpenWorkspaceFile(QString(), nullptr, false);
        const bool ready =
            waitUntil([window] { return !window->PreparingWorkspace() && !window->IsStartScreenShown(); });
        EXPECT_TRUE(ready);
        return ready ? window : nullptr;
    }
    // How many errors the core library has shown in this test.
    static std::size_t errorCount()
    {
        std::lock_guard locker(errorsLock);
        return shownErrors.size();
    }

    std::vector<QPointer<TChartsWorkspaceDesignForm>> made;

private:
    static void captureError(void *, std::intptr_t, const char *text)
    {
        std::lock_guard locker(errorsLock);
        shownErrors.emplace_back(text ? text : "");
    }
    static inline std::mutex errorsLock;
    static inline std::vector<std::string> shownErrors;
};
