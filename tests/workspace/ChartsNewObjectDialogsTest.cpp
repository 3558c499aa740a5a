// The new-chart and new-dashboard dialogs over the real core library: the
// data-source list (order, pending mark, preselection), adding succeeds and
// closes, a refused add keeps the dialog open with the name selected, and a
// dialog closed while the add runs is left alone.
#include "ChartsNewChart.h"
#include "ChartsNewDashboard.h"
#include "WorkspaceWindowFixture.h"
#include "ZelmoraRoutines_LibKor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

namespace {

// Opens a real workspace window, prepares a new-chart or new-dashboard dialog on the window's
// service handle, and confirms it as a user would. The add runs in the background, so the tests
// either run the dialog modally until it closes or wait for the threads themselves. Results are
// checked both on the dialog and in the core library's own counts and names. PrepareShow has to
// come before the confirmation, because it hands the dialog the service to work on.
class NewObjectDialogsTest : public WorkspaceWindowFixture {
protected:
    // A window showing the sample workspace (three data sources) or a new,
    // empty one.
    TChartsWorkspaceDesignForm *openWorkspace(bool sample)
    {
        TChartsWorkspaceDesignForm *window = keep(OpenWorkspaceStartupScreen(nullptr));
        window->OpenWorkspaceFile(QString(), nullptr, sample);
        // Opening goes on after the call returns; the handle and the workspace's contents are used
        // only once preparation has ended and the start screen has gone.
        EXPECT_TRUE(waitUntil([&] { return !window->PreparingWorkspace() && !window->IsStartScreenShown(); }));
        return window;
    }
    static QStringList entries(QComboBox *combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    // Shows the dialog modally, presses OK once it is up, and answers the
    // modal result; a second press stands for the user's retry.
    template <class TDialog>
    int showAndConfirm(TDialog *dialog)
    {
        // A zero timer fires only when an event loop runs, which here is the modal loop that
        // ShowModal starts, so OK is pressed with the dialog already up.
        QTimer::singleShot(0, dialog, [dialog] { dialog->btOKClick(); });
        // Ends a dialog that stays open after a refused add, so ShowModal returns mrCancel instead
        // of blocking. The dialog is the timer's context, so nothing fires after it is destroyed.
        QTimer::singleShot(2000, dialog, [dialog] { dialog->SetModalResult(mrCancel); });
        return dialog->ShowModal();
    }
};

TEST(NewChartEntryText, APendingDataSourceLosesItsClosingCharacterForTheMark)
{
    // The closing bracket is taken off and ", Pending)" is put on, which keeps the mark inside the
    // brackets.
    EXPECT_EQ(ChartsDataSourceEntryText(QStringLiteral("Sales (orders)"), true),
              QStringLiteral("Sales (orders, Pending)"));
    EXPECT_EQ(ChartsDataSourceEntryText(QStringLiteral("Sales (orders)"), false), QStringLiteral("Sales (orders)"));
}

TEST_F(NewObjectDialogsTest, TheDataSourceListIsSortedAfterAnEmptyEntryAndPreselects)
{
    TChartsWorkspaceDesignForm *window = openWorkspace(true);
    void *service = window->FormServiceHandle();
    std::unique_ptr<TChartsNewChartForm> dialog(TBaseForm::Create<TChartsNewChartForm>(window));
    dialog->PrepareShow(service, nullptr);
    const QStringList texts = entries(dialog->cbDataSource);
    // Three data sources and the empty entry.
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts.first(), QString());
    QStringList sorted = texts.mid(1);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(texts.mid(1), sorted);
    EXPECT_EQ(dialog->cbDataSource->currentIndex(), 0) << "no preselection: the empty entry";
    EXPECT_FALSE(dialog->edChartName->text().isEmpty()) << "a proposed name";

    // Index 2 is not what an ignored preselection would give, which is 0.
    void *second = dialog->cbDataSource->itemData(2).value<void *>();
    dialog->PrepareShow(service, second);
    EXPECT_EQ(dialog->cbDataSource->currentIndex(), 2);
    // The address of a local variable serves as a handle that cannot be in the list.
    int unknown = 0;
    dialog->PrepareShow(service, &unknown);
    EXPECT_EQ(dialog->cbDataSource->currentIndex(), 0) << "a data source not listed selects the empty entry";
}

TEST_F(NewObjectDialogsTest, AnEmptyWorkspaceOffersOnlyTheEmptyEntryAndAddsAChartWithoutDataSource)
{
    TChartsWorkspaceDesignForm *window = openWorkspace(false);
    std::unique_ptr<TChartsNewChartForm> dialog(TBaseForm::Create<TChartsNewChartForm>(window));
    dialog->PrepareShow(window->FormServiceHandle(), nullptr);
    EXPECT_EQ(entries(dialog->cbDataSource), QStringList{QString()});
    // mrOk shows that the dialog closed by itself; the fallback timer would have given mrCancel.
    EXPECT_EQ(showAndConfirm(dialog.get()), mrOk);
    EXPECT_NE(dialog->Chart(), nullptr);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfCharts(window->FormServiceHandle()), 1);
}

TEST_F(NewObjectDialogsTest, AddingClosesWithOkAndARefusedNameStaysSelected)
{
    TChartsWorkspaceDesignForm *window = openWorkspace(true);
    void *service = window->FormServiceHandle();
    {
        std::unique_ptr<TChartsNewDashboardForm> dialog(TBaseForm::Create<TChartsNewDashboardForm>(window));
        dialog->PrepareShow(service);
        const QString proposed = dialog->edDashboardName->text();
        EXPECT_FALSE(proposed.isEmpty());
        EXPECT_EQ(showAndConfirm(dialog.get()), mrOk);
        EXPECT_NE(dialog->Dashboard(), nullptr);
        // The proposed name was left untouched, so the new dashboard must carry exactly that name.
        EXPECT_EQ(ObtainObjectName(dialog->Dashboard(), true), proposed);
    }
    {
        // A name the workspace already has is refused by the core library.
        std::unique_ptr<TChartsNewChartForm> dialog(TBaseForm::Create<TChartsNewChartForm>(window));
        dialog->PrepareShow(service, nullptr);
        dialog->edChartName->setText(QStringLiteral("Revenue by Month"));
        // Clears any selection first, so text found selected afterwards was selected by the
        // refusal.
        dialog->edChartName->deselect();
        EXPECT_EQ(showAndConfirm(dialog.get()), mrCancel);
        EXPECT_EQ(dialog->Chart(), nullptr);
        EXPECT_EQ(dialog->edChartName->selectedText(), QStringLiteral("Revenue by Month"));
    }
}

TEST_F(NewObjectDialogsTest, ADialogFreedWhileTheAddRunsIsLeftAlone)
{
    TChartsWorkspaceDesignForm *window = openWorkspace(true);
    auto *dialog = TBaseForm::Create<TChartsNewDashboardForm>(window);
    dialog->PrepareShow(window->FormServiceHandle());
    // Called without a modal loop, so the dialog can be destroyed before the answer to the add is
    // handled.
    dialog->btOKClick();
    delete dialog;
    threads->WaitThreadsTerminate();
    // Once the threads have ended, this delivers what they queued for the main thread, when the
    // dialog no longer exists.
    QApplication::processEvents();
    // The count comes from the core library, since the dialog that would have held the new
    // dashboard is gone.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfDashboards(window->FormServiceHandle()), 2);
}

} // namespace
