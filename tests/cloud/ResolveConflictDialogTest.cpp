// The resolve-conflict dialog: which core call each choice makes, the
// upload question for an object the cloud no longer has, the keep-both
// name, and when the dialog closes. The core is a scripted stand-in that
// records the call; with no thread centre the dialog's work runs at once.
#include "CMFile.h"
#include "Localization.h"
#include "ResolveConflictDialog.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

using C = TResolveConflictCall;

// One row of the call table. The first field becomes the test's name suffix; handles is a count,
// since the choice depends on how many objects are selected and not on which.
struct CallCase {
    const char *name;
    bool existInCloud;
    TSolveConflictMethod method;
    int handles;
    TResolveConflictCall expected;
};

class ResolveCallTest : public ::testing::TestWithParam<CallCase> {};

TEST_P(ResolveCallTest, TheChoiceMakesItsCall)
{
    const CallCase &c = GetParam();
    EXPECT_EQ(ChooseResolveConflictCall(c.existInCloud, c.method, c.handles), c.expected);
}

// The plural call starts at two handles: a count of 0 still gives KeepLocal, while 3 gives
// KeepLocalMultiple. With existInCloud false, neither the method nor the count matters, so both
// such rows expect ReUpload. The names must stay unique and free of blanks, because gtest builds
// test names from them.
INSTANTIATE_TEST_SUITE_P(
    Choices, ResolveCallTest,
    ::testing::Values(CallCase{"KeepServerOne", true, scmKeepServer, 1, C::KeepServer},
                      CallCase{"KeepServerSeveral", true, scmKeepServer, 2, C::KeepServerMultiple},
                      CallCase{"KeepLocalNone", true, scmKeepLocal, 0, C::KeepLocal},
                      CallCase{"KeepLocalSeveral", true, scmKeepLocal, 3, C::KeepLocalMultiple},
                      CallCase{"KeepBothOne", true, scmKeepBoth, 1, C::KeepBoth},
                      CallCase{"GoneAnyMethodUploadsAgain", false, scmKeepServer, 1, C::ReUpload},
                      CallCase{"GoneSeveralUploadsAgain", false, scmKeepLocal, 2, C::ReUpload}),
    [](const ::testing::TestParamInfo<CallCase> &info) { return std::string(info.param.name); });

// Made-up handles that the core below only compares and never dereferences. The offset keeps
// handleOf(0) from being null; handleOf(1) is 0x1001.
void *handleOf(int n) { return reinterpret_cast<void *>(quintptr(0x1000 + n)); }

class ResolveConflictDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = ThreadCenter;
        ThreadCenter = nullptr; // the dialog's work runs at once
    }
    void TearDown() override
    {
        // The dialog is null when a test ends before open(). It goes before the fixture's members
        // do, because the core's lambdas hold this.
        if (dialog)
            dialog->Free();
        ThreadCenter = saved;
    }

    // Fills the cached fields directly, so no real object store is needed. The two sizes differ on
    // purpose: file 1 has 100 locally and 200 in the cloud. Using the same n again overwrites the
    // same object.
    TCMFile &file(int n, const QString &name, const QString &serverUser = QString(), bool exists = true)
    {
        TCMFile &made = files[n];
        made.FName_Cache = name;
        made.FCloudModifiedUser_Cache = serverUser;
        made.FCloudExistInServer_Cache = exists;
        made.FFileSize_Cache = 100 * n;
        made.FCloudFileSizeInByte_Cache = 200 * n;
        return made;
    }
    // Register objects with file() first, then call this once per test, as TearDown frees only the
    // last dialog. SetCore must precede PrepareShow: without a thread centre the fetching happens
    // inside that call.
    void open(const QList<void *> &handles)
    {
        dialog = TBaseForm::Create<TResolveConflictDialogForm>();
        TResolveConflictCore core;
        core.FetchObjectInfo = [this](void *) {
            ++fetches;
            if (onFetch)
                onFetch();
        };
        // Hands out pointers into files, which keeps ownership; map nodes do not move when more
        // files are added. An unknown handle yields null, the case of an object that cannot be
        // found.
        core.ObjectOf = [this](void *handle) -> TCMBase * {
            for (auto &[n, made] : files)
                if (handleOf(n) == handle)
                    return &made;
            return nullptr;
        };
        core.Resolve = [this](TResolveConflictCall call, void *handle, const QList<void *> &handles, const QString &name,
                              void *&newHandle) {
            made = call;
            madeFor = handle;
            madeForList = handles;
            madeName = name;
            // Set even when the answer will be false, so a test can tell whether the dialog
            // ignores the new handle of a failed call.
            newHandle = handleOf(99);
            if (onResolve)
                onResolve();
            return answer;
        };
        dialog->SetCore(core);
        dialog->PrepareShow(handles);
    }

    TZelmoraThreadCenter *saved = nullptr;
    TResolveConflictDialogForm *dialog = nullptr;
    std::map<int, TCMFile> files;
    int fetches = 0;
    bool answer = true;
    // Empty until Resolve runs. Comparing it with a call therefore also checks that a call was
    // made at all.
    std::optional<TResolveConflictCall> made;
    void *madeFor = nullptr;
    QList<void *> madeForList;
    QString madeName;
    // Run on the worker while it fetches or resolves.
    std::function<void()> onFetch, onResolve;
};

TEST_F(ResolveConflictDialogTest, AnObjectTheCloudNoLongerHasOffersOnlyUploadNow)
{
    file(1, QStringLiteral("Sales"), QString(), false);
    open({handleOf(1)});

    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(dialog->windowTitle(), Localization::rsRCResolveConflict + QStringLiteral(": Sales"));
    EXPECT_TRUE(dialog->laDescription->text().contains(QStringLiteral("does not exist in server anymore")));
    // isHidden() is used because the dialog is never shown here: isVisible() would be false for
    // every child, hidden on purpose or not.
    for (QWidget *hidden : std::initializer_list<QWidget *>{dialog->rbKeepLocal, dialog->rbKeepServer,
                                                           dialog->rbKeepBoth, dialog->edNewName,
                                                           dialog->laKeepServerInfo})
        EXPECT_TRUE(hidden->isHidden());
    EXPECT_FALSE(dialog->laKeepLocalInfo->isHidden());
    EXPECT_EQ(dialog->btResolveNow->text(), Localization::rsRCUploadNow);
    // Must hold before going on, since click() on a disabled button does nothing.
    ASSERT_TRUE(dialog->btResolveNow->isEnabled());

    dialog->btResolveNow->click(); // no radio button is checked
    EXPECT_EQ(made, C::ReUpload);
    EXPECT_EQ(madeFor, handleOf(1));
    EXPECT_EQ(dialog->ModalResult(), mrOk);
}

TEST_F(ResolveConflictDialogTest, KeepBothNeedsANameAndAFailureKeepsTheDialogOpen)
{
    file(1, QStringLiteral("Sales"), QStringLiteral("Bob Ray"));
    open({handleOf(1)});
    EXPECT_FALSE(dialog->btResolveNow->isEnabled()); // nothing chosen yet

    dialog->rbKeepBoth->click();
    EXPECT_TRUE(dialog->edNewName->isEnabled());
    EXPECT_TRUE(dialog->btResolveNow->isEnabled()); // the object's own name stands there
    dialog->edNewName->clear();
    EXPECT_FALSE(dialog->btResolveNow->isEnabled());
    dialog->edNewName->setText(QStringLiteral(" "));
    EXPECT_TRUE(dialog->btResolveNow->isEnabled()); // blanks are the user's choice

    dialog->edNewName->setText(QStringLiteral("Sales (mine)"));
    answer = false;
    dialog->btResolveNow->click();
    EXPECT_EQ(made, C::KeepBoth);
    EXPECT_EQ(madeName, QStringLiteral("Sales (mine)"));
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    // The core did hand back handleOf(99) with its refusal; the dialog must not pass it on.
    EXPECT_EQ(dialog->NewObjectHandle(), nullptr);
    EXPECT_TRUE(dialog->btResolveNow->isEnabled()); // the user can try again

    answer = true;
    dialog->btResolveNow->click();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    EXPECT_EQ(dialog->NewObjectHandle(), handleOf(99));
}

TEST_F(ResolveConflictDialogTest, SeveralObjectsCloseWithOkOnlyWhenTheCallSucceeded)
{
    // The users are deliberately out of alphabetical order. The expected text names Ann Lee and
    // Bob Ray and counts Cy Ng as the one other; taking them in handle order would name Cy Ng
    // first.
    file(1, QStringLiteral("A"), QStringLiteral("Cy Ng"));
    file(2, QStringLiteral("B"), QStringLiteral("Ann Lee"));
    file(3, QStringLiteral("C"), QStringLiteral("Bob Ray"));
    open({handleOf(1), handleOf(2), handleOf(3)});

    EXPECT_EQ(fetches, 3);
    EXPECT_TRUE(dialog->windowTitle().endsWith(QStringLiteral("3 selected items")));
    EXPECT_TRUE(dialog->rbKeepBoth->isHidden());
    EXPECT_TRUE(dialog->laKeepServerInfo->text().contains(QStringLiteral("Ann Lee, Bob Ray and 1 others")));
    EXPECT_EQ(dialog->laKeepLocal->text(), QStringLiteral("Replace 3 files on the server with my version."));

    dialog->rbKeepServer->click();
    answer = false;
    dialog->btResolveNow->click();
    EXPECT_EQ(made, C::KeepServerMultiple);
    EXPECT_EQ(madeForList.size(), 3);
    EXPECT_EQ(dialog->ModalResult(), mrNone);

    answer = true;
    dialog->btResolveNow->click();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
}

TEST_F(ResolveConflictDialogTest, AHandleWithoutAnObjectShowsItsNumberAndOffersNothing)
{
    // With no handle at all, the title shows the number 0 in brackets where an object's name would
    // follow a colon.
    open({});
    EXPECT_EQ(dialog->windowTitle(), Localization::rsRCResolveConflict + QStringLiteral(" - (0)"));
    EXPECT_FALSE(dialog->rbKeepLocal->isChecked());
    EXPECT_FALSE(dialog->btResolveNow->isEnabled());
}

// In the dark theme the dialog stands on the dark form grey and writes both
// sides' facts in plain grey.
TEST_F(ResolveConflictDialogTest, TheDarkThemePaintsTheFormAndTheFactsInItsGreys)
{
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    ZelmoraOptions.ZelmoraTheme = themeDark;
    file(1, QStringLiteral("Sales"), QStringLiteral("Bob Ray"));
    open({handleOf(1)});
    // Restored before the checks, so a failing one cannot leave the dark theme on for later tests.
    // The colours must therefore be settled by the time open() returns.
    ZelmoraOptions.ZelmoraTheme = savedTheme;

    const QImage shot = dialog->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(4, 4)), QColor(48, 48, 48)); // a corner with nothing on it
    for (QLabel *info : {dialog->laKeepLocalInfo, dialog->laKeepServerInfo})
        EXPECT_EQ(info->palette().color(QPalette::WindowText), QColor(128, 128, 128));
}

// The user presses Escape where the keyboard focus is.
void pressEscape(QWidget *window)
{
    // Falls back to the window itself when nothing has the focus or the focus is in another
    // window.
    QWidget *focused = QApplication::focusWidget();
    QTest::keyClick(focused && focused->window() == window ? focused : window, Qt::Key_Escape);
}

// While the dialog fetches or resolves on its worker every control is
// disabled: Escape must neither close it as "Resolve Later" nor let the work
// land behind the user's back. Once the user can choose, Escape cancels.
TEST_F(ResolveConflictDialogTest, EscapeWaitsWhileTheDialogIsBusyAndCancelsOnceItIsNot)
{
    std::unique_ptr<TZelmoraThreadCenter> center;
    if (!saved)
        center = std::make_unique<TZelmoraThreadCenter>();
    // Undoes the null from SetUp so that the work really runs on a worker. It has to happen before
    // open(), which starts the fetch.
    ThreadCenter = saved ? saved : center.get();
    file(1, QStringLiteral("Sales"), QStringLiteral("Bob Ray"));
    // Each pair starts at zero: the worker releases "held" to say it has arrived, then waits at
    // "gate" until the test lets it go. The worker's 10 seconds outlast the test's 5, and the
    // limits keep a failure from hanging the run.
    QSemaphore fetchHeld, fetchGate, resolveHeld, resolveGate;
    onFetch = [&] {
        fetchHeld.release();
        fetchGate.tryAcquire(1, 10000);
    };
    onResolve = [&] {
        resolveHeld.release();
        resolveGate.tryAcquire(1, 10000);
    };
    open({handleOf(1)});

    bool openWhilePreparing = false, openWhileResolving = false;
    // Queued beforehand because ShowModal blocks; its event loop runs this script. Results go into
    // flags that are checked after the dialog has closed.
    QTimer::singleShot(0, dialog, [&] {
        fetchHeld.tryAcquire(1, 5000);
        pressEscape(dialog);
        openWhilePreparing = dialog->isVisible() && dialog->ModalResult() == mrNone;
        fetchGate.release();
        // Waits while processing events, so the end of the fetch can reach the dialog and enable
        // its controls.
        QTest::qWaitFor([&] { return dialog->rbKeepServer->isEnabled(); }, 5000);
        QTest::mouseClick(dialog->rbKeepServer, Qt::LeftButton);
        QTest::mouseClick(dialog->btResolveNow, Qt::LeftButton);
        resolveHeld.tryAcquire(1, 5000);
        QTest::qWait(20);
        pressEscape(dialog);
        openWhileResolving = dialog->isVisible() && dialog->ModalResult() == mrNone;
        resolveGate.release();
    });
    const int result = dialog->ShowModal();
    // The worker's callbacks use this test's local semaphores, so it must have finished before
    // they go out of scope.
    if (ThreadCenter)
        ThreadCenter->WaitThreadsTerminate();
    ThreadCenter = nullptr;

    EXPECT_TRUE(openWhilePreparing);
    EXPECT_TRUE(openWhileResolving);
    EXPECT_EQ(made, C::KeepServer);
    // An Escape that got through would have ended the dialog with mrCancel instead.
    EXPECT_EQ(result, mrOk);

    // Choosing again: now Escape is Resolve Later and nothing is called.
    made.reset();
    QTimer::singleShot(0, dialog, [&] { pressEscape(dialog); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_FALSE(made.has_value());
}

} // namespace
