// The settings a user gives a workspace's own connection in the connection
// editor (timeouts, keep-alive, session limit, parameters, certificates,
// compression) are there again in the editor once the workspace was saved,
// closed and opened anew.
#include "ChartsDataSourceDesignForm.h"

#include "DataSourceDesignerFixture.h"

#include "AddDataSourceDialog.h"
#include "CCZelmora.h"
#include "Connection.h"
#include "DataSourceDesignActions.h"
#include "KorInterface.h"
#include "VirtualStringTree.h"
#include "WorkspaceActions.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace libkorInterface;

namespace {
namespace settingskept {

using designertest::waitUntil;

// One setting as the editor shows it: a box to tick, and the text typed
// into the field beside it (none for a box alone); the button that opens
// its page first, when it is not on the page before.
struct Setting {
    QCheckBox *TConnectionForm::*box;
    QLineEdit *TConnectionForm::*field;
    const char *typed;
    QPushButton *TConnectionForm::*opens = nullptr;
};

struct SystemCase {
    const char *name;
    TCCConnType type;
    std::vector<Setting> settings;
};

const std::vector<SystemCase> &systems()
{
    using F = TConnectionForm;
    static const std::vector<SystemCase> cases = {
        {"PostgreSQL",
         ccPGSQL,
         {{&F::ckUsePingInterval, &F::edPingInterval, "45"},
          {&F::ckSessionLimit, &F::edSessionLimit, "3"},
          {nullptr, &F::edConnectionParameters, "application_name=ws"},
          {nullptr, &F::edInitialQueries, "SET search_path TO shop"}}},
        {"SQL Server",
         ccMSSQL,
         {{&F::ckUsePingInterval, &F::edPingInterval, "30"},
          {&F::ckUseConnectionTimeout, &F::edConnectionTimeout, "15"},
          {&F::ckUseExecutionTimeout, &F::edExecutionTimeout, "60"},
          {&F::ckTrustServerCertificate, nullptr, nullptr},
          {nullptr, &F::edConnectionParameters, "App=ws"},
          {nullptr, &F::edInitialQueries, "SET NOCOUNT ON"}}},
        {"MariaDB",
         ccMARIADB,
         {{&F::ckUseReadTimeout, &F::edReadTimeout, "25"},
          {&F::ckUseWriteTimeout, &F::edWriteTimeout, "35"},
          {&F::ckCompression, nullptr, nullptr},
          {&F::ckSessionLimit, &F::edSessionLimit, "2"}}},
        {"MySQL",
         ccMYSQL,
         {{&F::ckUseConnectionTimeout, &F::edConnectionTimeout, "12"},
          {&F::ckCompatibilityMode, nullptr, nullptr, &F::btCompatibility},
          {&F::ckOverrideSQLMode, &F::edSQLMode, "ANSI_QUOTES"}}},
    };
    return cases;
}

class WorkspaceConnectionSettingsKeptTest : public datasourcetest::DataSourceDesignersTest {
protected:
    void SetUp() override
    {
        DataSourceDesignersTest::SetUp();
        if (HasFatalFailure())
            return;
        SetWorkspaceSaveFileChooser([this](QWidget *, const QString &, const QString &) { return savedPath; });
    }
    void TearDown() override
    {
        SetWorkspaceSaveFileChooser({});
        DataSourceDesignersTest::TearDown();
    }

    // Clicks the editor's tab that holds page, as the user does.
    static void showPage(TConnectionForm *editor, QWidget *page)
    {
        QTabWidget *pages = editor->Pages();
        const int index = pages->indexOf(page);
        ASSERT_GE(index, 0);
        QTabBar *bar = pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(pages->currentIndex(), index);
    }

    // A new data source "Inside" over a new connection of the system, its
    // settings given through the editor's controls.
    void makeConnection(const SystemCase &system)
    {
        auto *dialog = TBaseForm::Create<TChartsAddDataSourceConnectionForm>();
        dialog->PrepareShow(service, nullptr, nullptr, nullptr, nullptr);
        dialog->show();
        ASSERT_TRUE(waitUntil([&] { return dialog->plMainContainer->isEnabled(); }));
        dialog->edDataSourceName->setText(QStringLiteral("Inside"));
        for (QTreeWidgetItemIterator it(dialog->vtServerTypes); *it; ++it)
            if ((*it)->data(0, Qt::UserRole + 1).toInt() == int(system.type) &&
                (*it)->data(0, Qt::UserRole + 2).toInt() == 0 && !(*it)->parent()) {
                dialog->vtServerTypes->setCurrentItem(*it);
                break;
            }
        dialog->btNextClick();
        ASSERT_TRUE(waitUntil([&] { return dialog->ConnectionForm() && !dialog->plServers->isHidden(); }));
        dialog->rbNewServer->click();
        TConnectionForm *editor = dialog->ConnectionForm();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(waitUntil([editor] { return editor->isVisible() && editor->windowTitle() == editor->TitleCap(); }));
        editor->edConnectionName->clear();
        QTest::keyClicks(editor->edConnectionName, QStringLiteral("inside"));
        editor->edHost->clear();
        QTest::keyClicks(editor->edHost, QStringLiteral("db.example"));
        ASSERT_NO_FATAL_FAILURE(showPage(editor, editor->tsAdvanced));
        for (const Setting &setting : system.settings) {
            if (setting.opens)
                QTest::mouseClick(editor->*setting.opens, Qt::LeftButton);
            if (setting.box) {
                QCheckBox *box = editor->*setting.box;
                ASSERT_TRUE(box->isVisible()) << system.name << " " << box->objectName().toStdString();
                // On its box: a wide row's middle may lie past its text.
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                ASSERT_TRUE(box->isChecked()) << system.name << " " << box->objectName().toStdString();
            }
            if (setting.field) {
                QLineEdit *field = editor->*setting.field;
                ASSERT_TRUE(field->isVisible() && field->isEnabled())
                    << system.name << " " << field->objectName().toStdString();
                field->selectAll();
                QTest::keyClicks(field, QString::fromLatin1(setting.typed));
            }
        }
        QTest::mouseClick(editor->btOK, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return dialog->ModalResult() == mrOk; })) << system.name;
        dialog->Free();
        threads->WaitThreadsTerminate();
        QApplication::processEvents();
    }

    // The workspace saved with Ctrl+S's command as savedPath, closed and
    // opened again from that file.
    void saveAndReopen(const char *what)
    {
        workspace->WorkspaceActions()->Action(QStringLiteral("acSave"))->trigger();
        ASSERT_TRUE(waitUntil([&] {
            return QFileInfo::exists(savedPath) && !workspace->windowTitle().startsWith(QStringLiteral("Saving"));
        })) << what;
        threads->WaitThreadsTerminate();

        closeWorkspace();
        workspace = OpenWorkspaceStartupScreen(nullptr);
        workspace->OpenWorkspaceFile(savedPath, nullptr, false);
        ASSERT_TRUE(waitUntil([&] { return !workspace->PreparingWorkspace() && !workspace->IsStartScreenShown(); }));
        service = workspace->FormServiceHandle();
    }
    // A designer of "Inside" with its one connection of its own listed;
    // that connection's node, nil when there is none.
    QTreeWidgetItem *insideConnection()
    {
        void *dataSource = dataSourceNamed(QStringLiteral("Inside"));
        EXPECT_NE(dataSource, nullptr);
        if (!dataSource)
            return nullptr;
        auto *form = new TChartsDataSourceDesignForm();
        forms.append(form);
        form->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
        EXPECT_TRUE(waitUntil([&] { return !form->IsPreparing() && form->WorkspaceSectionNode(); }));
        if (!form->WorkspaceSectionNode() || form->WorkspaceSectionNode()->childCount() != 1) {
            ADD_FAILURE() << "the data source lists no connection of its own";
            return nullptr;
        }
        return form->WorkspaceSectionNode()->child(0);
    }

    // What Edit Connection shows of each setting of the system.
    struct Shown {
        bool boxTicked = false;
        QString text;
    };
    std::vector<Shown> shownOnEdit(const SystemCase &system)
    {
        std::vector<Shown> shown;
        QTreeWidgetItem *connection = insideConnection();
        if (!connection)
            return shown;
        connection->treeWidget()->setCurrentItem(connection);
        QTimer watcher;
        watcher.setInterval(20);
        QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
            auto *edit = qobject_cast<TChartsAddDataSourceConnectionForm *>(QApplication::activeModalWidget());
            TConnectionForm *editor = edit ? edit->ConnectionForm() : nullptr;
            if (!editor || !editor->isVisible() || editor->windowTitle() != editor->TitleCap())
                return;
            watcher.stop();
            for (const Setting &setting : system.settings)
                shown.push_back({setting.box && (editor->*setting.box)->isChecked(),
                                 setting.field ? (editor->*setting.field)->text() : QString()});
            QTest::mouseClick(editor->btCancel, Qt::LeftButton);
        });
        watcher.start();
        forms.last()->Actions()->Action("acEditConnection")->trigger();
        watcher.stop();
        return shown;
    }

    QString savedPath;
};

// For each system: the settings typed in the editor, the workspace saved
// with Ctrl+S's command, closed and opened again, and Edit Connection shows
// every one of them.
TEST_F(WorkspaceConnectionSettingsKeptTest, EverySettingTypedIsShownAgainAfterSaveCloseAndReopen)
{
    for (const SystemCase &system : systems()) {
        if (!workspace)
            ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
        ASSERT_NO_FATAL_FAILURE(makeConnection(system));
        savedPath = documents.filePath(QString::number(int(system.type)) + QStringLiteral(".zbi"));
        ASSERT_NO_FATAL_FAILURE(saveAndReopen(system.name));

        const std::vector<Shown> shown = shownOnEdit(system);
        ASSERT_EQ(shown.size(), system.settings.size()) << system.name << ": Edit Connection showed no editor";
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Setting &setting = system.settings[i];
            if (setting.box) {
                EXPECT_TRUE(shown[i].boxTicked) << system.name << " setting " << i;
            }
            if (setting.field) {
                EXPECT_EQ(shown[i].text, QString::fromLatin1(setting.typed)) << system.name << " setting " << i;
            }
        }
        for (QPointer<TChartsDataSourceDesignForm> &form : forms)
            delete form.data();
        forms.clear();
        closeWorkspace();
    }
}

// A connection of the workspace's own on its one, default profile reads as
// its name alone in the source tree, before the workspace is saved and
// after it was opened again: the grey "- profile" text is for another
// profile made active.
TEST_F(WorkspaceConnectionSettingsKeptTest, AConnectionOnItsDefaultProfileShowsNoProfileAfterSaveAndReopen)
{
    ASSERT_NO_FATAL_FAILURE(makeConnection({"PostgreSQL", ccPGSQL, {}}));
    const auto shown = [](QTreeWidgetItem *node) {
        return node ? node->text(0) + QLatin1Char('|') + node->data(0, SecondaryTextRole).toString() : QString();
    };
    EXPECT_EQ(shown(insideConnection()), QStringLiteral("inside|"));
    for (QPointer<TChartsDataSourceDesignForm> &form : forms)
        delete form.data();
    forms.clear();
    savedPath = documents.filePath(QStringLiteral("profile.zbi"));
    ASSERT_NO_FATAL_FAILURE(saveAndReopen("PostgreSQL"));
    EXPECT_EQ(shown(insideConnection()), QStringLiteral("inside|"));
}

} // namespace settingskept
} // namespace
