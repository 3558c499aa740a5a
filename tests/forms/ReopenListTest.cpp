// A tear-off window closed as the last window of the shut-down hands its
// designers and data windows to the core library's list of windows to
// reopen at the next start, and keeps that list only when every tab closed.
// The core library's list entries are stood in for by small functions.
#include "CCZelmora.h"
#include "CMBase.h"
#include "DataDockableBaseForm.h"
#include "DesignDockableBaseForm.h"
#include "DockTabHost.h"
#include "ZelmoraOptions.h"
#include "libkor.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcut>

#include <gtest/gtest.h>

namespace {

// One recorded call of fakeAddContinue. The defaulted equality compares the object by address and
// lets a whole list be checked at once, order included.
struct TContinue {
    QString Name;
    void *Object;
    std::int32_t FormType;
    std::int32_t FormLevel;
    bool operator==(const TContinue &) const = default;
};

// The fakes are free functions without state of their own, so they record here. SetUp clears all
// three, or one test would count the calls of the test before it.
QList<TContinue> added;
int saves = 0;
int removals = 0;

void fakeAddContinue(void *, const char *name, void *object, std::int32_t formType, std::int32_t formLevel)
{
    // A null name becomes a null QString, which compares equal to an empty one, so the expected
    // QString() matches both.
    added.append({QString::fromUtf8(name), object, formType, formLevel});
}
void fakeSaveContinues(void *) { ++saves; }
void fakeRemoveAllContinues(void *) { ++removals; }

// A designer whose answers to "may you close?" and "were you ever saved?" are plain flags that a
// test sets.
class Design : public TDesignDockableBaseForm
{
public:
    // The window owns its designed object, as a prepared designer does.
    Design(void *handle, bool neverSaved) : isNew(neverSaved)
    {
        auto *object = new TCMBase;
        // The expected entries name this handle as their object, so each design in a test is given
        // the address of a different int.
        object->FCCHandle = handle;
        // The window owns its dirty object: the empty one it made goes.
        delete DirtyObject();
        SetDirtyObject(object);
    }
    bool allowClose = true;
    bool isNew;
    bool GetIsNewDesignForm() override { return isNew; }

protected:
    // The base class is not called, so the flag alone decides, and its value counts at the moment
    // of closing, not of docking.
    void FormCloseQuery(bool &CanClose) override { CanClose = allowClose; }
};

class Data : public TDataDockableBaseForm
{
public:
    // The object is the fixture's own member and is not allocated for the window, so the window
    // must be gone before the fixture is destroyed.
    explicit Data(TCMBase *object) { SetContextObject(object); }
};

// A state of the shut-down and whether the window keeps a reopen list in it.
struct TShutDown {
    // Also the source of the test's name, so two cases must still differ once everything but
    // letters is removed.
    const char *what;
    qint32 startupOption;
    bool ownButton;
    bool mainWindowClosed;
    // With the tear-off window's own button, 1 makes two windows with a button, the number at
    // which a list is expected. 0 makes one and 2 makes three, and neither keeps a list.
    int otherButtons; // windows with their own button besides this one
    bool keepsList;
};

// Swaps the global facade, the list entries and the options for its own and puts them back
// afterwards, so each test starts from the same state.
class ReopenList : public ::testing::TestWithParam<TShutDown>
{
protected:
    void SetUp() override
    {
        facade.FCCHandle = &facade;
        previousFacade = CoreFacade;
        CoreFacade = &facade;
        // Has to be read before the three assignments below, since TearDown restores the entries
        // from this copy.
        saved = {kor::addContinue, kor::saveContinues, kor::removeAllContinues};
        kor::addContinue = &fakeAddContinue;
        kor::saveContinues = &fakeSaveContinues;
        kor::removeAllContinues = &fakeRemoveAllContinues;
        previousStartup = ZelmoraOptions.StartupOption;
        previousPending = CloseMainFormWithLastTaskBarForm();
        added.clear();
        saves = removals = 0;
        table.FCCHandle = &tableHandle;
        tearOff = TBaseForm::Create<TDockTabHostForm>();
    }
    void TearDown() override
    {
        // A window that was already deleted has cleared its QPointer and is skipped, so nothing is
        // freed twice.
        for (TBaseForm *window : others)
            if (window)
                window->Free();
        if (tearOff)
            tearOff->Free();
        // No event loop runs here, so pending deletions are carried out by hand while the fakes,
        // the facade and the table object still exist.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ZelmoraOptions.StartupOption = previousStartup;
        SetCloseMainFormWithLastTaskBarForm(previousPending);
        std::tie(kor::addContinue, kor::saveContinues, kor::removeAllContinues) = saved;
        CoreFacade = previousFacade;
    }

    // The state of the shut-down as the case gives it.
    void shutDown(const TShutDown &state)
    {
        ZelmoraOptions.StartupOption = state.startupOption;
        tearOff->SetTaskBarButton(state.ownButton);
        for (int i = 0; i < state.otherButtons; ++i) {
            TBaseForm *other = TBaseForm::Create<TBaseForm>();
            other->SetTaskBarButton(true);
            others << other;
        }
        SetCloseMainFormWithLastTaskBarForm(state.mainWindowClosed);
    }

    // Docks a new form as the next tab, so docking order is tab order. The returned pointer
    // dangles once a closed tab is deleted; a test that looks at such a tab later holds it in a
    // QPointer.
    template <class TForm, class... TArgs> TForm *dock(TArgs... args)
    {
        auto *form = TBaseForm::Create<TForm>(args...);
        tearOff->DockForm(form);
        return form;
    }

    TCCZelmora facade;
    TCCZelmora *previousFacade = nullptr;
    // make_tuple yields values rather than references, so this keeps the old entries even after
    // the globals are overwritten.
    decltype(std::make_tuple(kor::addContinue, kor::saveContinues, kor::removeAllContinues)) saved;
    qint32 previousStartup = 0;
    bool previousPending = true;
    // Only the addresses matter: they differ, so an entry in the list can be traced to the window
    // it came from.
    int chartHandle = 0, dashboardHandle = 0, tableHandle = 0, draftHandle = 0;
    TCMBase table;
    QPointer<TDockTabHostForm> tearOff;
    QList<QPointer<TBaseForm>> others;
};

TEST_P(ReopenList, IsKeptOnlyWhenTheTearOffWindowIsTheLastWindowOfTheShutDown)
{
    const TShutDown state = GetParam();
    dock<Design>(static_cast<void *>(&chartHandle), false);
    dock<Data>(&table);
    shutDown(state);
    tearOff->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(tearOff.isNull() || !tearOff->isVisible()) << "every tab agreed, so the window goes";
    // Where one condition fails, the list must not be touched at all: no entry, no save and no
    // removal either.
    if (!state.keepsList) {
        EXPECT_TRUE(added.isEmpty());
        EXPECT_EQ(saves + removals, 0);
        return;
    }
    // Entries come in tab order. The design enters with the design form type, the data window with
    // the unknown type, and both with level 1.
    const QList<TContinue> expected{
        {QString(), &chartHandle, libkorInterface::FormTypeDesignForm, 1},
        {QString(), &tableHandle, libkorInterface::FormTypeUnknown, 1},
    };
    EXPECT_EQ(added, expected);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(removals, 0);
}

// The first case meets every condition, and each later case changes exactly one value of it, so a
// failure points to a single condition.
INSTANTIATE_TEST_SUITE_P(
    Conditions, ReopenList,
    ::testing::Values(TShutDown{"all hold", 1, true, true, 1, true},
                      TShutDown{"start with the main window only", 0, true, true, 1, false},
                      TShutDown{"open specific tabs at start", 2, true, true, 1, false},
                      TShutDown{"no task-bar button of its own", 1, false, true, 1, false},
                      TShutDown{"the main window is still open", 1, true, false, 1, false},
                      TShutDown{"another window with a button remains", 1, true, true, 2, false},
                      TShutDown{"the only window with a button", 1, true, true, 0, false}),
    [](const auto &info) {
        QString name = QString::fromLatin1(info.param.what);
        // GoogleTest does not accept spaces or punctuation in test names: "no task-bar button of
        // its own" becomes "notaskbarbuttonofitsown".
        name.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
        return name.toStdString();
    });

// For tests run by TEST_F, which have no parameter: GetParam() must not be called in them, so
// SetUp supplies the state in which all conditions hold.
class ReopenListAtShutDown : public ReopenList
{
protected:
    void SetUp() override
    {
        ReopenList::SetUp();
        shutDown({"all hold", 1, true, true, 1, true});
    }
};

TEST_F(ReopenListAtShutDown, SkipsANeverSavedDesignButStillClosesIt)
{
    // The draft is docked first, so the single expected entry also shows that skipping it does not
    // end the building of the list.
    dock<Design>(static_cast<void *>(&draftHandle), true);
    dock<Design>(static_cast<void *>(&dashboardHandle), false);
    tearOff->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QList<TContinue> expected{{QString(), &dashboardHandle, libkorInterface::FormTypeDesignForm, 1}};
    EXPECT_EQ(added, expected);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(tearOff.isNull() || !tearOff->isVisible());
}

TEST_F(ReopenListAtShutDown, ACancelledCloseRemovesTheWholeListAndKeepsTheWindowOpen)
{
    Design *first = dock<Design>(static_cast<void *>(&chartHandle), false);
    Design *refusing = dock<Design>(static_cast<void *>(&dashboardHandle), false);
    // This tab is asked first and agrees, so it may be deleted during the close; the QPointer then
    // reads null instead of dangling.
    QPointer<Data> last = dock<Data>(&table);
    refusing->allowClose = false;
    // Shown first, so that the later check for a visible window can tell a cancelled close from a
    // completed one.
    tearOff->show();
    tearOff->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // All three tabs are listed, although the close then goes table, dashboard and stops there,
    // never reaching the chart.
    EXPECT_EQ(added.size(), 3) << "the list was built before the tabs were asked";
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(removals, 1) << "no partial list stays behind";
    ASSERT_FALSE(tearOff.isNull());
    EXPECT_TRUE(tearOff->isVisible());
    // The walk runs from the last tab and stops at the one that refused.
    TZelmoraRkSmartTabs *strip = tearOff->DockTabStrip();
    ASSERT_EQ(strip->TabCount(), 2);
    EXPECT_EQ(strip->TabObject(0), first);
    EXPECT_EQ(strip->TabObject(1), refusing);
    EXPECT_TRUE(last.isNull() || !last->isVisible());
}

TEST_F(ReopenListAtShutDown, CtrlShiftWClosesTheWindowAndSoKeepsTheList)
{
    dock<Design>(static_cast<void *>(&chartHandle), false);
    dock<Design>(static_cast<void *>(&dashboardHandle), false);
    tearOff->show();
    QShortcut *closeAll = nullptr;
    for (QShortcut *shortcut : tearOff->findChildren<QShortcut *>())
        if (shortcut->key() == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W))
            closeAll = shortcut;
    ASSERT_NE(closeAll, nullptr);
    // The signal is emitted directly, so the test needs neither keyboard focus nor an active
    // window.
    emit closeAll->activated();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(added.size(), 2);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(tearOff.isNull() || !tearOff->isVisible());
}

// A dockable designer that is no design window of its own (a workspace's
// designer) enters with the object its source names, as a design window.
TEST_F(ReopenListAtShutDown, ADesignerKnownByItsDesignedObjectEntersAsADesignWindow)
{
    TDockableBaseForm *designer = dock<TDockableBaseForm>();
    dock<TDockableBaseForm>(); // a dockable form the source does not know
    // The source is asked during the close. For the second form it returns null, and that form
    // leaves no entry.
    SetDesignedObjectSource([designer, this](TDockableBaseForm *form) -> void * {
        return form == designer ? static_cast<void *>(&chartHandle) : nullptr;
    });
    tearOff->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The source is set outside the fixture and its lambda holds this and designer, so it must be
    // cleared before both are gone.
    SetDesignedObjectSource({});

    const QList<TContinue> expected{{QString(), &chartHandle, libkorInterface::FormTypeDesignForm, 1}};
    EXPECT_EQ(added, expected);
    EXPECT_EQ(saves, 1);
}

// A new tear-off window has its own task-bar button, so that it can be the
// last window of the shut-down.
TEST(TearOffWindow, HasItsOwnTaskBarButton)
{
    TDockTabHostForm *window = CreateTearOffWindow();
    EXPECT_TRUE(window->TaskBarButton());
    EXPECT_TRUE(TaskBarButtonForms().contains(window));
    // Converted while the window still exists; after Free the pointer serves only as an address to
    // look up and is not followed.
    QWidget *gone = window;
    window->Free();
    EXPECT_FALSE(TaskBarButtonForms().contains(gone));
}

// All conditions hold here, but without a tab there is nothing to reopen, so not even an empty
// list is saved.
TEST_F(ReopenListAtShutDown, AnEmptiedWindowBuildsNoList)
{
    tearOff->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(added.isEmpty());
    EXPECT_EQ(saves + removals, 0);
}

} // namespace
