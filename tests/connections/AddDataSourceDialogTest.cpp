// The add-data-source dialog over the real libkor and a workspace of the
// core library: how each caller finds it, the connections that other data
// sources use, the link-servers tree of the workspace's project with the
// connections a data source has already, OK handing over only the new ones,
// a SQLite connection made inside the workspace through the embedded editor,
// and the one-project rule of the tree of cloud projects.
#include "../common/EntrySwap.h"
#include "../common/NarrowSplitterProbe.h"
#include "../korimport/ParquetTestWriter.h"
#include "AddDataSourceDialog.h"
#include "CCCallback.h"
#include "CCZelmora.h"
#include "ChartsListConnections.h"
#include "CMChartsFileServer.h"
#include "CMCloud.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "CMContext.h"
#include "CONotificationCenter.h"
#include "DarkScrollingStyle.h"
#include "DialogServices.h"
#include "Connection.h"
#include "ComboBoxEditLink.h"
#include "ConnectionStatusDiagram.h"
#include "ImageLoadFunctions.h"
#include "ImportWizardFrame.h"
#include "KorAbi.h"
#include "MessageDialog.h"
#include "RuntimeLibrary.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "ConnectionWindowFixture.h"
#include "ManualReaderStandIn.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <functional>

namespace connections_AddDataSourceDialogTest {

using namespace libkorInterface;

// ---- The one-project rule (no library needed) ---------------------------------------------

TEST(LinkServersRule, OneCheckedConnectionLimitsTheTreeToItsProject)
{
    // The addresses of these eight ints stand in for core handles. The rule is checked by
    // comparing pointers, so the ints are never read and need no values. In the node list below,
    // the second number is the depth and the third is the index of the parent in the same list, -1
    // for a cloud.
    int objects[8];
    void *cloudA = &objects[0], *cloudB = &objects[1], *projectA1 = &objects[2], *projectA2 = &objects[3],
         *projectB1 = &objects[4], *serverA1 = &objects[5], *serverA2 = &objects[6], *serverB1 = &objects[7];
    // Tree order: each node after its parent.
    const QList<TLinkServersRuleNode> nodes = {
        {cloudA, 0, -1}, {projectA1, 1, 0}, {serverA1, 2, 1}, {projectA2, 1, 0}, {serverA2, 2, 3},
        {cloudB, 0, -1}, {projectB1, 1, 5}, {serverB1, 2, 6},
    };
    // One row of the table: the cloud and project of the checked connection (both null when
    // nothing is checked), the connections linked already, and the expected state of the eight
    // nodes in the order of the node list.
    struct Case {
        const char *name;
        void *cloud;
        void *project;
        QSet<void *> linked;
        QList<bool> disabled;
    };
    // With serverA1 checked, cloudA (index 0), projectA1 (1) and serverA1 (2) stay enabled and
    // indexes 3 to 7 are disabled, cloudB included. In the last case projectA2 is open, yet
    // serverA2 (4) is disabled because it is linked already, so the linked set wins over the open
    // project.
    const Case cases[] = {
        {"nothing checked", nullptr, nullptr, {}, {false, false, false, false, false, false, false, false}},
        {"checked in project A1", cloudA, projectA1, {}, {false, false, false, true, true, true, true, true}},
        {"checked in cloud B", cloudB, projectB1, {}, {true, true, true, true, true, false, false, false}},
        {"linked stay disabled", nullptr, nullptr, {serverA2}, {false, false, false, false, true, false, false, false}},
        {"linked in the open project", cloudA, projectA2, {serverA2},
         {false, true, true, false, true, true, true, true}},
    };
    // The whole list is compared, so a result with too few or too many states fails as well as a
    // wrong one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinkServersDisabledStates(nodes, c.cloud, c.project, c.linked), c.disabled);
    }
}

// ---- The dialog over libkor ---------------------------------------------------------------

class AddDataSourceDialogTest : public ProjectWindowTest {
protected:

    // The order matters: the dialog goes first because it works on the services, then the worker
    // threads end, then the services are closed, and the base fixture, whose facade is used up to
    // that point, comes last.
    void TearDown() override
    {
        // A test that frees its dialog itself sets the pointer to null or opens another one,
        // otherwise the dialog would be freed twice here.
        if (dialog)
            dialog->Free();
        // Events the closed dialog left in the queue are handled while its services are still
        // open.
        QApplication::processEvents();
        // The threads end before the services they work for are closed.
        ThreadCenter->WaitThreadsTerminate();
        // A second round, for what the threads queued for the main thread just before they ended.
        QApplication::processEvents();
        // Holds every service made by NewConnection and Workspace, in the order they were made.
        // Each is closed before it is deleted.
        for (void *service : services) {
            facade.closeFormService(service);
            facade.deleteFormService(service);
        }
        ProjectWindowTest::TearDown();
    }

    // A connection saved into the local project, as the connection editor
    // saves one.
    void *NewConnection(const char *name, TCCConnType type = ccSQLITE)
    {
        // The core library addresses the fields of an object by number; this is the field of a
        // connection's name.
        constexpr qint32 ServerName = 0;
        // Two kinds of editor are known here: a type other than ccSQLITE gets the PostgreSQL form,
        // and the server type chosen below follows the same test.
        void *editor = facade.createFormService(type == ccSQLITE ? FormTypeConnForm_SQLITE : FormTypeConnForm_PGSQL);
        facade.setFormServiceUsingHolder(editor, localProject());
        facade.openFormService(editor);
        // Registered as soon as it is open, so TearDown closes the editor even when a later step
        // fails. The editor stays open for the rest of the test.
        services.push_back(editor);
        facade.designFormPrepareNewObject(editor, localProject(), type == ccSQLITE ? Server_SQLITE : Server_PGSQL);
        facade.connFormCompleteWorkingCopy(editor);
        // The name goes into the editor's working copy, not into a stored object. The write access
        // has to end before the save that follows.
        void *working = facade.designFormGetDirtyObjectRef(editor);
        void *accessor = kor::beginReadWriteAccess(facade.FCCHandle, working);
        kor::objectWriteString(accessor, ServerName, name, -1);
        kor::endAccess(facade.FCCHandle, accessor);
        // Zero means saved. EXPECT is used instead of ASSERT because a method that returns a value
        // cannot contain a fatal assertion; on failure the test goes on with whatever handle comes
        // back.
        EXPECT_EQ(facade.connFormSave(editor, true), 0) << CoreErrors().join(QLatin1Char('\n')).toStdString();
        // After the save the context object is the stored connection. Tests compare this handle
        // with the ones a data source reports.
        void *server = facade.designFormGetContextObjectRef(editor);
        EXPECT_NE(server, nullptr);
        return server;
    }
    // A workspace of the local project; a saved one is no longer new.
    void *Workspace(bool saved)
    {
        void *service = facade.createFormService(FormTypeChartsWorkspace);
        facade.setFormServiceUsingHolder(service, localProject());
        facade.openFormService(service);
        services.push_back(service);
        // Without this branch the workspace has no file behind it and counts as new, which changes
        // what the dialog offers for linking.
        if (saved) {
            const QString file = documents.filePath(QStringLiteral("saved.zbi"));
            QFile out(file);
            // The smallest file that can be fetched here: the format's name and version and no
            // content. It is closed before the service reads it, so that nothing is left in the
            // write buffer.
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(R"({"format": "Zelmora BI workspace", "formatVersion": 1})");
            out.close();
            // The file and the project it belongs to are set first, then fetched. The fetch is
            // what ends the "new" state, as the check after it confirms.
            facade.designFormPrepareExternalFileSource(service, file, localProject());
            EXPECT_TRUE(facade.designFormFetch(service));
            EXPECT_FALSE(facade.designFormIsNew(service));
        }
        return service;
    }
    void *AddDataSource(void *service, const QString &name, const QList<void *> &servers)
    {
        // Both handles are filled by the call. The diagram is of no use to the tests and is
        // dropped; the data source stays null if the call does not set it.
        void *dataSource = nullptr;
        void *diagram = nullptr;
        EXPECT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, name, servers, dataSource, diagram));
        return dataSource;
    }
    // A data source "Inside" on a SQLite connection "inside" that it keeps
    // in the workspace.
    void InsideDataSource(void *service, void *&server, void *&dataSource)
    {
        // Field numbers: the name and the settings object belong to the connection, the database
        // file belongs to the settings object.
        constexpr qint32 ServerName = 0, ServerSettings = 10, SQLiteDatabaseFile = 22;
        server = nullptr;
        facade.chartsWorkspaceFormPrepareImportServer(service, ccSQLITE, 0, server);
        // A fatal assertion leaves only this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop their test as well.
        ASSERT_NE(server, nullptr);
        void *accessor = kor::beginReadWriteAccess(facade.FCCHandle, server);
        kor::objectWriteString(accessor, ServerName, "inside", -1);
        // The settings are an object of their own. Their handle is read through the connection's
        // access, which is ended before a second access is begun on the settings to write the file
        // path.
        void *settings = kor::objectReadObject(accessor, ServerSettings, -1);
        kor::endAccess(facade.FCCHandle, accessor);
        accessor = kor::beginReadWriteAccess(facade.FCCHandle, settings);
        kor::objectWriteString(accessor, SQLiteDatabaseFile,
                               documents.filePath(QStringLiteral("inside.db")).toUtf8().constData(), -1);
        kor::endAccess(facade.FCCHandle, accessor);
        void *diagram = nullptr;
        // From here on the prepared connection belongs to the data source, and the workspace keeps
        // it instead of the project.
        ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportServer(service, QStringLiteral("Inside"), server,
                                                                           dataSource, diagram));
    }
    // The connections come in the core library's own order, so tests can compare the result with
    // an ordered list such as {first, second}.
    QList<void *> SourceServers(void *service, void *dataSource)
    {
        QList<void *> servers;
        const quint32 count = facade.chartsWorkspaceFormObtainNumberOfSourceServers(service, dataSource);
        for (quint32 index = 0; index < count; ++index)
            servers << facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, qint32(index));
        return servers;
    }
    TChartsAddDataSourceConnectionForm *Open(void *service, void *dataSource, void *server,
                                             const QList<void *> *checked)
    {
        // The member is overwritten without freeing an earlier dialog. A test that opens several
        // has to free the previous one first.
        dialog = TBaseForm::Create<TChartsAddDataSourceConnectionForm>();
        // The dialog learns its job here, before it is shown: a null data source means a new one,
        // a given server means editing that connection.
        dialog->PrepareShow(service, nullptr, dataSource, server, checked);
        // Shown without a modal loop, so the test keeps control and drives the pages itself. A
        // finished dialog is then recognised by being hidden or by its ModalResult.
        dialog->show();
        // The main container is enabled once the preparation is over; clicks before that would hit
        // disabled controls.
        EXPECT_TRUE(WaitFor([this] { return dialog->plMainContainer->isEnabled(); }));
        return dialog;
    }
    QTreeWidgetItem *Node(QTreeWidget *tree, const QString &text)
    {
        // Searches all levels of the tree by the exact text of the first column. When several
        // nodes share a text the first one is returned, so tests give their connections different
        // names.
        const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // The node of a file format on the type page.
    QTreeWidgetItem *FormatNode(TCMImportType type)
    {
        // The formats are looked up by the import type stored with the node and not by their
        // captions, so a changed caption does not break the tests.
        for (int i = 0; i < dialog->vtImportFile->topLevelItemCount(); ++i)
            if (dialog->vtImportFile->topLevelItem(i)->data(0, Qt::UserRole).toInt() == type)
                return dialog->vtImportFile->topLevelItem(i);
        return nullptr;
    }
    // Runs a routine whenever a widget receives an event of a type.
    class TEventSpy : public QObject {
    public:
        TEventSpy(QWidget *AWidget, QEvent::Type AType, std::function<void()> AOnEvent)
            : FType(AType), FOnEvent(std::move(AOnEvent))
        {
            // The filter sees an event before the widget handles it, so the routine runs at the
            // very moment of the event. Qt drops the filter by itself when the spy is destroyed.
            AWidget->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject *, QEvent *AEvent) override
        {
            if (AEvent->type() == FType)
                FOnEvent();
            // False passes the event on, so watching a widget does not change how it behaves.
            return false;
        }

    private:
        QEvent::Type FType;
        std::function<void()> FOnEvent;
    };
    // Chooses CSV on the file page and goes on with a small CSV file: the
    // embedded wizard on its first page, its preparation ended.
    void OpenTheWizardOnACsv()
    {
        // Entry 1 of the type list is the page of file formats; entry 0 is the databases and entry
        // 2 the recent connections.
        dialog->vtType->setCurrentItem(dialog->vtType->topLevelItem(1));
        QTreeWidgetItem *csv = FormatNode(ImportTypeCSV);
        ASSERT_NE(csv, nullptr);
        dialog->vtImportFile->setCurrentItem(csv);
        const QString path = documents.filePath(QStringLiteral("sales.csv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("region,amount\nNorth,12\n");
        file.close();
        TImportWizardFrame *wizard = dialog->ImportWizardFrame();
        // Takes the place of the file question, which would otherwise wait for a user. The path is
        // captured by value because the wizard keeps the routine after this method has returned.
        wizard->FBrowseFiles = [path](const QStringList &, bool) { return QStringList{path}; };
        QTest::mouseClick(dialog->btNext, Qt::LeftButton);
        // Both conditions are needed: the page can show while the wizard still reads the file, and
        // a click made then would come too early.
        ASSERT_TRUE(WaitFor([&] { return !dialog->plImportFileEmbed->isHidden() && !wizard->IsBusy(); }))
            << CoreErrors().join(QLatin1Char('\n')).toStdString();
    }
    // Chooses the connection type on the type page and goes on.
    void NextOn(TCCConnType type, qint32 provider = 0)
    {
        // A row carries its connection type in UserRole + 1 and its provider in UserRole + 2. With
        // provider 0 only a top-level row is accepted, so NextOn(ccMYSQL) takes the MySQL row
        // itself, while NextOn(ccMYSQL, 1) takes a row of provider 1 at any depth.
        for (QTreeWidgetItemIterator it(dialog->vtServerTypes); *it; ++it)
            if ((*it)->data(0, Qt::UserRole + 1).toInt() == int(type) &&
                (*it)->data(0, Qt::UserRole + 2).toInt() == provider && (provider != 0 || !(*it)->parent())) {
                dialog->vtServerTypes->setCurrentItem(*it);
                break;
            }
        // Calls the handler directly instead of clicking. If no row matched, the page goes on with
        // the row that was current before.
        dialog->btNextClick();
    }

    // Services to close in TearDown. Whoever opens a service adds it here and does not close it.
    std::vector<void *> services;
    // The open dialog, or null. TearDown frees what it finds here.
    TChartsAddDataSourceConnectionForm *dialog = nullptr;
};

TEST_F(AddDataSourceDialogTest, EachCallerFindsItsCaptionAndFirstPage)
{
    void *service = Workspace(false);
    void *used = NewConnection("used");
    void *dataSource = AddDataSource(service, QStringLiteral("Sales"), {used});
    void *server = nullptr;
    // Builds the connection to be edited: prepared in the workspace, named "kept" through field 0,
    // then added to the data source next to the linked one, so the data source has one connection
    // of each sort.
    facade.chartsWorkspaceFormPrepareImportServer(service, ccSQLITE, 0, server);
    void *accessor = kor::beginReadWriteAccess(facade.FCCHandle, server);
    kor::objectWriteString(accessor, 0, "kept", -1);
    kor::endAccess(facade.FCCHandle, accessor);
    ASSERT_TRUE(facade.chartsWorkspaceFormAddImportServerToDataSource(service, dataSource, server));
    const QList<void *> checked{used};

    // The handles a caller passes to the dialog and what has to follow from them. Here typePage
    // says whether the dialog starts on the choice of a type or directly in the connection editor.
    struct Case {
        const char *caller;
        void *dataSource;
        void *server;
        const QList<void *> *checked;
        QString caption;
        bool namesShown;
        bool typePage;
    };
    const Case cases[] = {
        {"workspace window: new data source", nullptr, nullptr, nullptr, QStringLiteral("New Data Source"), true, true},
        {"designer: add connections", dataSource, nullptr, &checked, QStringLiteral("Add Connection"), false, true},
        {"designer: edit a connection", dataSource, server, nullptr, QStringLiteral("kept - Edit Connection (SQLite)"),
         false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caller);
        Open(service, c.dataSource, c.server, c.checked);
        EXPECT_EQ(dialog->windowTitle(), c.caption);
        EXPECT_FALSE(dialog->windowIcon().availableSizes().isEmpty()) << "the window carries an icon";
        // The connections and the picked one's facts share a narrow handle.
        const auto *links = dialog->findChild<QSplitter *>(QStringLiteral("Splitter1"));
        // Fatal because the handle is read from it on the next line.
        ASSERT_NE(links, nullptr);
        // Handle 0 of a QSplitter is always hidden, so the one between the first two panes has
        // index 1.
        EXPECT_EQ(narrowTargetOf(links->handle(1)), dialog->plObjectInformation);
        // isHidden asks for the control's own state. isVisible would also depend on all the
        // parents around it and could be false for a control that was never hidden itself.
        EXPECT_EQ(!dialog->edDataSourceName->isHidden(), c.namesShown);
        EXPECT_EQ(!dialog->plClient->isHidden(), c.typePage);
        // On the first page there is something to go on to and nothing to go back to, hence Next
        // without Back.
        if (c.typePage) {
            EXPECT_EQ(dialog->vtType->currentItem()->text(0), QStringLiteral("Database"));
            EXPECT_FALSE(dialog->plServerTypes->isHidden());
            EXPECT_FALSE(dialog->btNext->isHidden());
            EXPECT_TRUE(dialog->btBack->isHidden());
        } else {
            // An edited connection already lives in the workspace, so the choice between new and
            // linked is fixed and both buttons are disabled.
            EXPECT_TRUE(dialog->rbNewServer->isChecked());
            EXPECT_FALSE(dialog->rbNewServer->isEnabled());
            EXPECT_FALSE(dialog->rbLinkServer->isEnabled());
        }
        // Names are suggested only for a new data source. The suggestion is "Data Source 1"
        // although the workspace already holds "Sales": the number goes by what is taken under
        // that name and not by how many there are.
        if (!c.dataSource)
            EXPECT_EQ(dialog->edDataSourceName->text(), QStringLiteral("Data Source 1"));
        // Dameng is never a connection type of its own.
        for (int index = 0; index < dialog->vtServerTypes->topLevelItemCount(); ++index)
            EXPECT_NE(dialog->vtServerTypes->topLevelItem(index)->data(0, Qt::UserRole + 1).toInt(), int(ccDAMENG));
        // The next round opens another dialog on the same workspace, so this one and its threads
        // have to be finished first.
        dialog->Free();
        dialog = nullptr;
        ThreadCenter->WaitThreadsTerminate();
        QApplication::processEvents();
    }
}

TEST_F(AddDataSourceDialogTest, RecentConnectionsShowWhatTheDataSourceHasCheckedAndOKAddsOnlyNewOnes)
{
    void *service = Workspace(false);
    void *first = NewConnection("first");
    void *second = NewConnection("second");
    // Two data sources with one connection each: "first" belongs to the edited one, "second" is
    // known only because another data source uses it.
    void *dataSource = AddDataSource(service, QStringLiteral("Sales"), {first});
    AddDataSource(service, QStringLiteral("Costs"), {second});
    // Proves the starting point, so that the final comparison shows what OK added.
    ASSERT_EQ(SourceServers(service, dataSource), QList<void *>{first});
    const QList<void *> checked{first};
    Open(service, dataSource, nullptr, &checked);

    // The entry of the recent connections, which is hidden when no data source uses a connection.
    QTreeWidgetItem *recents = dialog->vtType->topLevelItem(2);
    ASSERT_FALSE(recents->isHidden());
    dialog->vtType->setCurrentItem(recents);
    EXPECT_FALSE(dialog->btOK->isHidden());
    QTreeWidgetItem *had = Node(dialog->vtUsedServers, QStringLiteral("first"));
    QTreeWidgetItem *other = Node(dialog->vtUsedServers, QStringLiteral("second"));
    ASSERT_TRUE(had && other);
    // What the data source has is shown checked but disabled: the user sees it and cannot take it
    // off here.
    EXPECT_EQ(had->checkState(0), Qt::Checked);
    EXPECT_FALSE(had->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(other->checkState(0), Qt::Unchecked);

    other->setCheckState(0, Qt::Checked);
    QList<void *> collected;
    // Two boxes are checked now, and only "second" may be collected. Handing over "first" as well
    // would link it a second time.
    dialog->CollectCheckedServers(collected, true);
    EXPECT_EQ(collected, QList<void *>{second});
    dialog->btOKClick();
    // Shown without a modal loop, it closes when the core library took the connections.
    ASSERT_TRUE(WaitFor([this] { return dialog->isHidden(); })) << CoreErrors().join('\n').toStdString();
    // The earlier connection keeps its place and the new one follows it.
    EXPECT_EQ(SourceServers(service, dataSource), (QList<void *>{first, second}));
}

// Editing the connection of an imported file names the file's kind and shows
// its picture, not those of the SQLite database the import wrote.
TEST_F(AddDataSourceDialogTest, EditingAnImportedFilesConnectionShowsTheFilesKindAndPicture)
{
    void *service = Workspace(false);
    const QString csv = documents.filePath(QStringLiteral("regions.csv"));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("region,amount\r\nNorth,12\r\n");
    file.close();
    void *session = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormPrepareImportFile(service, nullptr, session));
    void *accessor = facade.beginReadAccess(session);
    // The session holds the import service in field 1. The read access is needed just for this
    // handle and is ended before the import service is used.
    void *importService = kor::objectReadInterface(accessor, 1, -1);
    facade.endAccess(accessor);
    // The import is set up in the order the wizard would follow: the type, the source file, the
    // record delimiter, and last the field mappings, which need the file to be readable as rows.
    facade.importFormSetImportType(importService, ImportTypeCSV);
    void *source = nullptr;
    ASSERT_TRUE(facade.importFormInsertSourceWithTableMapping(importService, nullptr, csv, source));
    ASSERT_TRUE(facade.importFormPreparePossibleRecordDelimiter(importService));
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(importService));
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportFile(service, QStringLiteral("Regions"), session,
                                                                     dataSource, diagram))
        << CoreErrors().join(QLatin1Char('\n')).toStdString();
    void *server = facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0);
    // Makes sure the connection really is that of an imported file; for a plain SQLite connection
    // the rest of the test would prove nothing.
    ASSERT_EQ(ObtainObjectTypeOfHandle(server), ChartsFileServer);

    Open(service, dataSource, server, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("regions - Edit Connection (CSV file)"));
    // Loads the expected picture through the program's own image list at the dialog's size, so
    // that both sides of the comparison go through the same steps and can be compared pixel by
    // pixel.
    const auto picture = [this](int index) {
        QIcon icon;
        LoadImageFromImageList(il16x16, dialog, &icon, index, false);
        return icon.pixmap(16, 16).toImage();
    };
    const QImage shown = dialog->windowIcon().pixmap(16, 16).toImage();
    EXPECT_EQ(shown, picture(ObtainImportTypeImageIndex(ImportTypeCSV)));
    // Also guards the check above it: if both kinds had the same picture, that check alone could
    // not tell which one the dialog chose.
    EXPECT_NE(shown, picture(ObtainServerImageIndex(ccSQLITE, 0, true)));
}

TEST_F(AddDataSourceDialogTest, WorkspaceWithoutUsedConnectionsOffersNoRecentConnections)
{
    void *service = Workspace(false);
    Open(service, nullptr, nullptr, nullptr);
    EXPECT_TRUE(dialog->vtType->topLevelItem(2)->isHidden());
}

// A format of the file page asks for the file; the chosen CSV opens an
// import session whose wizard shows it on its file page, Back returns to the
// formats with the session kept, and the wizard's OK imports the file into a
// new data source built on the file's connection.
TEST_F(AddDataSourceDialogTest, ACsvChosenOnTheFilePageIsImportedThroughTheEmbeddedWizardIntoANewDataSource)
{
    void *service = Workspace(false);
    Open(service, nullptr, nullptr, nullptr);
    dialog->vtType->setCurrentItem(dialog->vtType->topLevelItem(1));
    ASSERT_FALSE(dialog->plImportFile->isHidden());
    EXPECT_TRUE(dialog->btNext->isEnabled());
    QTreeWidgetItem *csv = FormatNode(ImportTypeCSV);
    ASSERT_NE(csv, nullptr);
    dialog->vtImportFile->setCurrentItem(csv);

    // The routine records the filters it was asked with and answers with one path, or with an
    // empty list while the answer is empty, which is how a cancelled question looks.
    QStringList offered;
    QString answer;
    dialog->ImportWizardFrame()->FBrowseFiles = [&](const QStringList &filters, bool) {
        offered = filters;
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    };
    dialog->btNextClick();
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_TRUE(offered.first().startsWith(QStringLiteral("CSV files"))) << offered.join(';').toStdString();
    EXPECT_TRUE(dialog->plImportFileEmbed->isHidden()) << "a cancelled file question changes nothing";
    // No session may be opened before a file is chosen, otherwise a cancelled question would leave
    // one behind in the workspace.
    EXPECT_EQ(dialog->ImportFileSessionHandle(), nullptr);

    answer = documents.filePath(QStringLiteral("sales.csv"));
    QFile file(answer);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("region,amount\nNorth,12\nSouth,7\n");
    file.close();
    dialog->btNextClick();
    TImportWizardFrame *wizard = dialog->ImportWizardFrame();
    // The file is listed by a worker, so the test waits for the row to appear and for the wizard
    // to be idle again.
    ASSERT_TRUE(WaitFor([&] { return wizard->vtSourceFile->topLevelItemCount() == 1 && !wizard->IsBusy(); }))
        << CoreErrors().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(dialog->plImportFileEmbed->isHidden());
    EXPECT_EQ(wizard->CurrentStep(), isFile);
    // Column 1 shows the file's name and column 2 the table made from it: "sales.csv" gives
    // "sales".
    EXPECT_EQ(wizard->vtSourceFile->topLevelItem(0)->text(1), QStringLiteral("sales.csv"));
    EXPECT_EQ(wizard->vtSourceFile->topLevelItem(0)->text(2), QStringLiteral("sales"));
    // Remembered to show later that Back and Next keep working on this same session.
    void *session = dialog->ImportFileSessionHandle();
    EXPECT_NE(session, nullptr);

    wizard->btPrev->click();
    EXPECT_TRUE(dialog->plImportFileEmbed->isHidden());
    EXPECT_FALSE(dialog->plImportFile->isHidden());
    EXPECT_EQ(dialog->ImportFileSessionHandle(), session) << "the session stays open for the next format";

    // Next on the format again goes back to the same session; the wizard's
    // last page then imports the file into a new data source.
    dialog->edDataSourceName->setText(QStringLiteral("Sales"));
    dialog->btNextClick();
    ASSERT_FALSE(dialog->plImportFileEmbed->isHidden());
    EXPECT_EQ(dialog->ImportFileSessionHandle(), session);
    // The number of pages is not fixed here; Next is pressed until OK shows. The limit of 6 keeps
    // a wizard that never reaches its last page from looping without end.
    for (int page = 0; page < 6 && !wizard->btOK->isVisible(); ++page) {
        wizard->btNext->click();
        ASSERT_TRUE(WaitFor([&] { return !wizard->IsBusy(); }));
    }
    ASSERT_TRUE(wizard->btOK->isVisible());
    wizard->btOK->click();
    ASSERT_TRUE(WaitFor([this] { return dialog->isHidden(); })) << CoreErrors().join(QLatin1Char('\n')).toStdString();
    // One data source and not two, although the wizard was entered twice.
    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, false), 1);
    void *dataSource = facade.chartsWorkspaceFormObtainDataSource(service, 0, false);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDataSourceName(service, dataSource), QStringLiteral("Sales"));
    void *server = facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0);
    EXPECT_EQ(ObtainObjectTypeOfHandle(server), ChartsFileServer);
    // The connection takes its name from the file, while the data source has the name typed in the
    // dialog.
    EXPECT_EQ(ObtainObjectName(server, false), QStringLiteral("sales"));
}

// Writes a Parquet file of Rows ids, walks the embedded wizard of a new
// data source "Long" to its OK and starts the import; the run is under way
// when it returns. Fatal failures end the calling test.
constexpr int LongParquetRows = 3000000;

// Returns early when an assertion fails, and the wizard is still unset if the file could not be
// written. Callers therefore check HasFatalFailure before they use it.
void StartLongParquetImport(TChartsAddDataSourceConnectionForm *dialog, const QString &path, TImportWizardFrame *&wizard)
{
    {
        using namespace parquettest;
        // The ids run from 0 to 2,999,999 without a repeat, which lets a test count distinct ids
        // afterwards. The enclosing block closes the file and releases the values before the
        // wizard reads it.
        Column id{"id", Int64, false, -1, false, {}};
        id.values.reserve(LongParquetRows);
        for (int r = 0; r < LongParquetRows; ++r)
            id.values.push_back(int64Bytes(r));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(write({id}, Uncompressed)));
    }
    dialog->vtType->setCurrentItem(dialog->vtType->topLevelItem(1));
    for (int i = 0; i < dialog->vtImportFile->topLevelItemCount(); ++i)
        if (dialog->vtImportFile->topLevelItem(i)->data(0, Qt::UserRole).toInt() == ImportTypeParquet)
            dialog->vtImportFile->setCurrentItem(dialog->vtImportFile->topLevelItem(i));
    // Assigned through the reference for the caller; the local copy below is what the waiting
    // routines use.
    wizard = dialog->ImportWizardFrame();
    TImportWizardFrame *frame = wizard;
    frame->FBrowseFiles = [path](const QStringList &, bool) { return QStringList{path}; };
    dialog->edDataSourceName->setText(QStringLiteral("Long"));
    dialog->btNextClick();
    ASSERT_TRUE(WaitFor([&] { return frame->vtSourceFile->topLevelItemCount() == 1 && !frame->IsBusy(); }))
        << CoreErrors().join(QLatin1Char('\n')).toStdString();
    for (int page = 0; page < 6 && !frame->btOK->isVisible(); ++page) {
        frame->btNext->click();
        ASSERT_TRUE(WaitFor([&] { return !frame->IsBusy(); }));
    }
    ASSERT_TRUE(frame->btOK->isVisible());
    frame->btOK->click();
    // Returns only while the run is active and can be stopped. The large number of rows is what
    // keeps it from ending before the caller's click on Stop.
    ASSERT_TRUE(WaitFor([&] { return frame->FThreadActive && frame->btStop->isVisible(); }));
}

// A long Parquet import in the embedded wizard can be stopped with the
// run's own Stop, which the dialog leaves usable while everything else
// waits; the stopped run adds no data source, and OK again imports the file
// once, whole.
TEST_F(AddDataSourceDialogTest, ALongParquetImportCanBeStoppedAndLeavesNothingHalfWritten)
{
    constexpr int Rows = LongParquetRows;
    const QString path = documents.filePath(QStringLiteral("long.parquet"));
    int questions = 0;
    // Answers each modal box with OK and counts it. Stop asks for confirmation, so without this
    // answer the run would go on.
    SetModalDialogHook([&](QDialog &) {
        ++questions;
        return mrOk;
    });
    void *service = Workspace(false);
    Open(service, nullptr, nullptr, nullptr);
    TImportWizardFrame *wizard = nullptr;
    StartLongParquetImport(dialog, path, wizard);
    // A fatal assertion in the helper ends only the helper, so the test has to stop itself here.
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(wizard->btStop->isEnabled()) << "the run's Stop is usable while it runs";
    EXPECT_TRUE(wizard->btPause->isEnabled());
    EXPECT_FALSE(wizard->plSteps->isEnabled()) << "the pages wait for the run";
    // Static so that the message routine below can use it without capturing anything. It is
    // cleared because it would keep its content if the test ran again in the same program.
    static QStringList informations;
    informations.clear();
    // Copies the services in use and replaces one entry, which leaves the other dialogs as they
    // are.
    TDialogServices dialogs = DialogServices();
    dialogs.ShowMessageWithIcon = [](const QString &text, int) { informations.append(text); };
    SetDialogServices(dialogs);
    // Cleared right before the click, so that the check after the stop sees only errors the stop
    // itself caused.
    CoreErrors().clear();
    QTest::mouseClick(wizard->btStop, Qt::LeftButton);
    // Stopping takes time: the thread has to end and the wizard has to offer OK again.
    ASSERT_TRUE(WaitFor([&] { return !wizard->FThreadActive && wizard->btOK->isEnabled(); }));
    EXPECT_GE(questions, 1) << "the stop was asked for";
    EXPECT_TRUE(CoreErrors().isEmpty()) << "a stop the user asked for is no failure: "
                                        << CoreErrors().join(QLatin1Char('\n')).toStdString();
    // The message may come after the wizard is ready again, so it gets a wait of its own.
    ASSERT_TRUE(WaitFor([] { return !informations.isEmpty(); }));
    EXPECT_TRUE(informations.first().contains(QStringLiteral("was stopped"))) << informations.first().toStdString();
    EXPECT_TRUE(informations.first().contains(QStringLiteral("None of its rows were kept")))
        << informations.first().toStdString();
    EXPECT_FALSE(dialog->isHidden()) << "a stopped import adds no data source";
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, false), 0);

    // The same session is imported again after the stop. The longer limit leaves time for all
    // three million rows.
    wizard->btOK->click();
    ASSERT_TRUE(WaitFor([this] { return dialog->isHidden(); }, 120000))
        << CoreErrors().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, false), 1);
    void *dataSource = facade.chartsWorkspaceFormObtainDataSource(service, 0, false);
    void *server = facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0);
    // To look at the rows themselves the test follows the connection to its settings object and
    // reads the path of the database the import wrote.
    constexpr qint32 ServerSettings = 10, SQLiteDatabaseFile = 22;
    void *accessor = kor::beginReadAccess(facade.FCCHandle, server);
    void *settings = kor::objectReadObject(accessor, ServerSettings, -1);
    kor::endAccess(facade.FCCHandle, accessor);
    char *database = nullptr;
    accessor = kor::beginReadAccess(facade.FCCHandle, settings);
    // The library allocates the text, and it has to be given back with stringFree once the
    // database is open.
    kor::objectReadString(accessor, SQLiteDatabaseFile, -1, &database);
    kor::endAccess(facade.FCCHandle, accessor);
    ASSERT_NE(database, nullptr);
    sqlite3 *db = nullptr;
    // Read-only, so that looking cannot change or create the file.
    ASSERT_EQ(sqlite3_open_v2(database, &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    kor::stringFree(database);
    sqlite3_stmt *count = nullptr;
    // Two counts tell two errors apart. If 1,000 rows of the stopped run had stayed, the first
    // would be 3,001,000 and the second still 3,000,000; if rows had been lost, both would be too
    // small.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*), COUNT(DISTINCT id) FROM long", -1, &count, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(count, 0), Rows) << "no row of the stopped run stays";
    EXPECT_EQ(sqlite3_column_int64(count, 1), Rows);
    // The statement is finalized first, since sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(count);
    sqlite3_close(db);
    // The routine refers to a local counter of this test and must not be called after it ends.
    SetModalDialogHook({});
}

// OK clicked the moment the wizard offers it after a Stop, before the
// stopped run has finished tidying up, runs the import again and succeeds:
// the wizard offers OK only once the dialog can take it.
TEST_F(AddDataSourceDialogTest, OKClickedTheMomentItIsOfferedAfterAStopImportsTheFile)
{
    const QString path = documents.filePath(QStringLiteral("long.parquet"));
    SetModalDialogHook([](QDialog &) { return mrOk; });
    void *service = Workspace(false);
    Open(service, nullptr, nullptr, nullptr);
    TImportWizardFrame *wizard = nullptr;
    StartLongParquetImport(dialog, path, wizard);
    if (HasFatalFailure())
        return;
    TDialogServices dialogs = DialogServices();
    // The message about the stopped run is swallowed, so nothing holds up the click that follows.
    dialogs.ShowMessageWithIcon = [](const QString &, int) {};
    SetDialogServices(dialogs);
    CoreErrors().clear();
    QTest::mouseClick(wizard->btStop, Qt::LeftButton);
    // All three conditions together describe the first moment a user could press OK. Nothing else
    // is waited for, because the time just after that moment is what the test is about.
    ASSERT_TRUE(WaitFor([&] { return !wizard->FThreadActive && wizard->btOK->isVisible() && wizard->btOK->isEnabled(); },
                        60000));
    EXPECT_TRUE(dialog->plTop->isEnabled()) << "OK is offered only once the stopped run has let go of the dialog";
    // A real mouse click, which a disabled button or a disabled parent would ignore.
    QTest::mouseClick(wizard->btOK, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([this] { return dialog->isHidden(); }, 120000))
        << CoreErrors().join(QLatin1Char('\n')).toStdString();
    // A second start that met remains of the first would be reported here, even if the import went
    // through in the end.
    EXPECT_TRUE(CoreErrors().isEmpty()) << CoreErrors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, false), 1);
    SetModalDialogHook({});
}

// The file question of a format offers that format's files and then every
// file, nothing of another format.
TEST_F(AddDataSourceDialogTest, TheFileQuestionOffersTheFormatsFilesThenAllFiles)
{
    void *service = Workspace(false);
    Open(service, nullptr, nullptr, nullptr);
    dialog->vtType->setCurrentItem(dialog->vtType->topLevelItem(1));
    struct Case {
        TCMImportType type;
        QStringList offered;
    };
    const Case cases[] = {
        {ImportTypeCSV, {QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*.*)")}},
        {ImportTypeExcel, {QStringLiteral("Excel files (*.xls *.xlsx)"), QStringLiteral("All files (*.*)")}},
        {ImportTypeJSON, {QStringLiteral("JSON files (*.json)"), QStringLiteral("All files (*.*)")}},
    };
    for (const Case &c : cases) {
        QTreeWidgetItem *format = FormatNode(c.type);
        ASSERT_NE(format, nullptr) << c.type;
        dialog->vtImportFile->setCurrentItem(format);
        QStringList offered;
        // Answers as a cancelled question, so the dialog stays on the page of formats and the next
        // case can choose another one.
        dialog->ImportWizardFrame()->FBrowseFiles = [&](const QStringList &filters, bool) {
            offered = filters;
            return QStringList();
        };
        QTest::mouseClick(dialog->btNext, Qt::LeftButton);
        // Compares the complete list in its order, so a filter of another format or "All files" in
        // first place fails.
        EXPECT_EQ(offered, c.offered) << c.type << ": " << offered.join(';').toStdString();
    }
}

// Escape on a later page goes back one page, as Back does, instead of
// closing the dialog and losing what was chosen.
TEST_F(AddDataSourceDialogTest, EscapeOnALaterPageGoesBackAPage)
{
    void *service = Workspace(false);
    Open(service, nullptr, nullptr, nullptr);
    // Sends the key where a user's key would go: to the focused control if it lies in the dialog,
    // otherwise to the dialog itself.
    const auto escape = [this] {
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused && dialog->isAncestorOf(focused) ? focused : static_cast<QWidget *>(dialog),
                        Qt::Key_Escape);
    };
    // The servers page, on the connections of the project.
    NextOn(ccSQLITE);
    ASSERT_TRUE(WaitFor([this] { return !dialog->plServers->isHidden() && !dialog->plLinkServers->isHidden(); }));
    // The key has to pass from a control inside the page up to the dialog; sent to the window
    // directly it would not show whether the tree swallows it.
    dialog->vtLinkServers->setFocus();
    escape();
    EXPECT_FALSE(dialog->plClient->isHidden()) << "back on the type page";
    EXPECT_TRUE(dialog->plServers->isHidden());
    // No result was set, so Escape did not count as Cancel.
    EXPECT_EQ(dialog->ModalResult(), mrNone);

    // The embedded editor of a new connection in the workspace.
    NextOn(ccSQLITE);
    ASSERT_TRUE(WaitFor([this] { return !dialog->plServers->isHidden(); }));
    dialog->rbNewServer->click();
    TConnectionForm *editor = dialog->ConnectionForm();
    // The editor is built after the click, so the test waits for its Back button, which tells that
    // it runs embedded.
    ASSERT_TRUE(WaitFor([&] { return editor && editor->isVisible() && !editor->btBack->isHidden(); }));
    editor->edConnectionName->setFocus();
    escape();
    EXPECT_FALSE(dialog->plClient->isHidden()) << "back on the type page";
    EXPECT_EQ(dialog->ModalResult(), mrNone);

    // The import wizard on its first page.
    ASSERT_NO_FATAL_FAILURE(OpenTheWizardOnACsv());
    TImportWizardFrame *wizard = dialog->ImportWizardFrame();
    wizard->vtSourceFile->setFocus();
    escape();
    EXPECT_TRUE(dialog->plImportFileEmbed->isHidden());
    EXPECT_FALSE(dialog->plClient->isHidden()) << "back on the type page";
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    EXPECT_NE(dialog->ImportFileSessionHandle(), nullptr) << "the session stays for the next format";
}

// In the dark theme the wizard's list of source files shows a dark header
// over its dark rows, as painted.
TEST_F(AddDataSourceDialogTest, TheImportPagesFileListHasADarkHeaderInTheDarkTheme)
{
    // The theme is switched only while the dialog is made and put back before the first assertion
    // that could end the test, so the tests after it see the user's setting again.
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    ZelmoraOptions.ZelmoraTheme = themeDark;
    Open(Workspace(false), nullptr, nullptr, nullptr);
    ZelmoraOptions.ZelmoraTheme = savedTheme;
    ASSERT_NO_FATAL_FAILURE(OpenTheWizardOnACsv());
    QHeaderView *header = dialog->ImportWizardFrame()->vtSourceFile->header();
    ASSERT_TRUE(header->isVisible());
    const QImage painted = header->grab().toImage();
    // The middle of the header, taken as its background.
    const QPoint inside(painted.width() / 2, painted.height() / 2);
    EXPECT_LT(qGray(painted.pixel(inside)), 110) << "the header's ground";
    // Looks along the middle row of pixels, which crosses the captions, for the lightest one. A
    // dark header with dark text would pass the first check and fail here.
    int lightest = 0;
    for (int x = 0; x < painted.width(); ++x)
        lightest = std::max(lightest, qGray(painted.pixel(x, painted.height() / 2)));
    EXPECT_GT(lightest, 170) << "its captions light on it";
}

// In the dark theme the check boxes of the project's connections stand out
// from the dark tree, checked or not, as painted.
TEST_F(AddDataSourceDialogTest, TheLinkTreesCheckBoxesShowInTheDarkTheme)
{
    void *service = Workspace(true);
    NewConnection("first");
    NewConnection("second");
    // The program's style, as the dark theme has it.
    TDarkScrollingStyle::Install();
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    ZelmoraOptions.ZelmoraTheme = themeDark;
    Open(service, nullptr, nullptr, nullptr);
    ZelmoraOptions.ZelmoraTheme = savedTheme;
    NextOn(ccSQLITE);
    ASSERT_TRUE(WaitFor([this] { return !dialog->plLinkServers->isHidden(); }));
    QTreeWidget *tree = dialog->vtLinkServers;
    QTreeWidgetItem *first = Node(tree, QStringLiteral("first"));
    QTreeWidgetItem *second = Node(tree, QStringLiteral("second"));
    ASSERT_TRUE(first && second);
    // One box checked and one not, so that both drawings are looked at.
    second->setCheckState(0, Qt::Checked);
    // A selected or current row would be painted in the highlight colour and falsify the ground
    // measured below.
    tree->setCurrentItem(nullptr);
    tree->clearSelection();
    QApplication::processEvents();
    const QImage painted = tree->viewport()->grab().toImage();
    // The picture is in device pixels while the tree reports logical ones. At a ratio of 2, a row
    // at y 20 with a height of 18 is found from y 40 and is 36 pixels high.
    const qreal ratio = painted.devicePixelRatio();
    for (QTreeWidgetItem *item : {first, second}) {
        SCOPED_TRACE(item->text(0).toStdString());
        // The box sits at the row's start, left of the picture and text.
        const QRect row = tree->visualItemRect(item);
        const QRect box(QPoint(row.left(), row.top()) * ratio, QSize(row.height(), row.height()) * ratio);
        // Taken near the right end of the row, where neither text nor box is drawn.
        const int ground = qGray(painted.pixel((QPoint(row.right() - 2, row.center().y())) * ratio));
        // The greatest difference in grey between the ground and a pixel of the square at the
        // row's start. With a ground of 40, a frame of 150 gives 110 and passes; one of 100 gives
        // 60 and does not.
        int farthest = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                farthest = std::max(farthest, std::abs(qGray(painted.pixel(x, y)) - ground));
        EXPECT_LT(ground, 90) << "a dark tree";
        EXPECT_GT(farthest, 80) << "the box stands out from it";
    }
}

// OK on the embedded wizard's last page runs the import on the wizard's own
// progress page, which shows what the run is doing until the dialog closes.
TEST_F(AddDataSourceDialogTest, TheEmbeddedImportRunsOnTheWizardsProgressPage)
{
    void *service = Workspace(false);
    Open(service, nullptr, nullptr, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenTheWizardOnACsv());
    TImportWizardFrame *wizard = dialog->ImportWizardFrame();
    for (int page = 0; page < 6 && !wizard->btOK->isVisible(); ++page) {
        QTest::mouseClick(wizard->btNext, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return !wizard->IsBusy(); }));
    }
    ASSERT_TRUE(wizard->btOK->isVisible());
    // What the wizard shows once the run has started, that is when its Stop
    // button shows.
    struct Shown {
        // Copied at the moment the run starts, because a small file may be imported and the dialog
        // closed before the test could look.
        int page;
        QString info;
        bool counters;
    };
    QList<Shown> shown;
    // Installed before OK is clicked, otherwise the event could be over already.
    TEventSpy started(wizard->btStop, QEvent::Show, [&] {
        shown.append({wizard->ImportPageControl->currentIndex(), wizard->laInfo->text(),
                      wizard->edProgress[1]->isVisibleTo(wizard)});
    });
    QTest::mouseClick(wizard->btOK, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([this] { return dialog->isHidden(); })) << CoreErrors().join(QLatin1Char('\n')).toStdString();
    // Stays empty if the Stop button never showed, that is if the run happened without the
    // progress page. Fatal, since the first entry is read next.
    ASSERT_FALSE(shown.isEmpty()) << "the run showed no page of its own";
    EXPECT_EQ(shown.first().page, int(isProgress));
    EXPECT_EQ(shown.first().info,
              QStringLiteral("Data will be imported to the data source. Please wait until the import is done."));
    EXPECT_TRUE(shown.first().counters);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, false), 1);
}

// F1 on the embedded import wizard's pages opens the manual's chapter on
// the wizard, not the first chapter of the dialog around it.
TEST_F(AddDataSourceDialogTest, F1InTheEmbeddedImportWizardOpensTheWizardsChapter)
{
    TManualReaderStandIn reader;
    const int wizardPage = TPDFHelp::PageOfKeyword(QStringLiteral("ImportWizard"));
    // A page above 1 makes the test meaningful: help that simply opened the manual at its start
    // would otherwise pass.
    EXPECT_GT(wizardPage, 1) << "the manual has a chapter on the import wizard";

    Open(Workspace(false), nullptr, nullptr, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenTheWizardOnACsv());
    TImportWizardFrame *wizard = dialog->ImportWizardFrame();
    wizard->vtSourceFile->setFocus();
    QTest::keyClick(wizard->vtSourceFile, Qt::Key_F1);
    ASSERT_EQ(reader.Started.size(), 1);
    // The bar after the number belongs to the comparison: for page 4 the text "-p|4|" does not
    // match a reader started on page 42.
    EXPECT_TRUE(reader.Started[0].startsWith(QStringLiteral("-p|%1|").arg(wizardPage)))
        << reader.Started[0].toStdString();
}

// The user presses F1 straight after the wizard opened, without clicking
// into it: the key lands where "Next" left the focus, or on the window when
// nothing holds it. Either way the wizard's chapter opens, and after
// "< Back" the dialog's own page again.
TEST_F(AddDataSourceDialogTest, F1BeforeAnyClickInTheEmbeddedWizardStillOpensTheWizardsChapter)
{
    const int wizardPage = TPDFHelp::PageOfKeyword(QStringLiteral("ImportWizard"));
    const int dialogPage = TPDFHelp::PageOfKeyword(QStringLiteral("GettingStarted.html"));
    // If both keywords led to the same page, the test could not tell which chapter was opened.
    ASSERT_NE(wizardPage, dialogPage);
    // Called after the wizard has opened, so it gives the focus as it is then and not as it was
    // when the table was made.
    const auto focusLeftByNext = [this]() -> QWidget * {
        return dialog->focusWidget() ? dialog->focusWidget() : static_cast<QWidget *>(dialog);
    };
    const auto theWindow = [this]() -> QWidget * { return dialog; };
    const struct {
        const char *where;
        std::function<QWidget *()> target;
    } cases[] = {{"where Next left the focus", focusLeftByNext}, {"on the window", theWindow}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        TManualReaderStandIn reader;
        Open(Workspace(false), nullptr, nullptr, nullptr);
        dialog->btNext->setFocus();
        ASSERT_NO_FATAL_FAILURE(OpenTheWizardOnACsv());
        // No control is clicked or focused before this key, unlike in the test above.
        QTest::keyClick(c.target(), Qt::Key_F1);
        ASSERT_EQ(reader.Started.size(), 1);
        EXPECT_TRUE(reader.Started[0].startsWith(QStringLiteral("-p|%1|").arg(wizardPage)))
            << reader.Started[0].toStdString();

        TImportWizardFrame *wizard = dialog->ImportWizardFrame();
        QTest::mouseClick(wizard->btPrev, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([this] { return dialog->plImportFileEmbed->isHidden(); }));
        // With the wizard page hidden the same key has to follow the dialog's own topic again, so
        // the chapter is found anew at each press.
        QTest::keyClick(dialog, Qt::Key_F1);
        ASSERT_EQ(reader.Started.size(), 2);
        EXPECT_TRUE(reader.Started[1].startsWith(QStringLiteral("-p|%1|").arg(dialogPage)))
            << reader.Started[1].toStdString();
        dialog->Free();
        dialog = nullptr;
        QApplication::processEvents();
    }
}

TEST_F(AddDataSourceDialogTest, SavedWorkspaceLinksConnectionsOfItsOwnProjectOnly)
{
    void *service = Workspace(true);
    void *first = NewConnection("first");
    void *second = NewConnection("second");
    // A connection of another type in the same project, which the SQLite tree has to leave out.
    void *other = NewConnection("other", ccPGSQL);
    ASSERT_NE(other, nullptr);
    void *dataSource = AddDataSource(service, QStringLiteral("Sales"), {first});
    const QList<void *> checked{first};
    Open(service, dataSource, nullptr, &checked);
    NextOn(ccSQLITE);
    ASSERT_TRUE(WaitFor([this] { return !dialog->plServers->isHidden(); }));

    EXPECT_FALSE(dialog->ShowFullCloudConnectionsTree());
    // The node of the workspace's own project, which is shown instead of the tree of all clouds
    // because the workspace is saved there.
    QTreeWidgetItem *mine = dialog->MyConnectionsNode();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->text(0), QStringLiteral("My Connections"));
    // Only SQLite connections are offered.
    for (int index = 0; index < mine->childCount(); ++index)
        EXPECT_NE(mine->child(index)->data(0, Qt::UserRole + 3).value<quintptr>(), reinterpret_cast<quintptr>(other));
    // With connections there to link, the dialog starts on linking and not on making a new one.
    EXPECT_TRUE(dialog->rbLinkServer->isChecked());
    EXPECT_FALSE(dialog->plLinkServers->isHidden());
    QTreeWidgetItem *had = Node(dialog->vtLinkServers, QStringLiteral("first"));
    QTreeWidgetItem *added = Node(dialog->vtLinkServers, QStringLiteral("second"));
    ASSERT_TRUE(had && added);
    EXPECT_EQ(had->checkState(0), Qt::Checked);
    EXPECT_FALSE(had->flags() & Qt::ItemIsEnabled);

    added->setCheckState(0, Qt::Checked);
    // The owner tree shows no project warning.
    EXPECT_TRUE(dialog->plNotificationBar->isHidden());
    dialog->btOKClick();
    // Shown without a modal loop, it closes when the core library took the connections.
    ASSERT_TRUE(WaitFor([this] { return dialog->isHidden(); })) << CoreErrors().join('\n').toStdString();
    EXPECT_EQ(SourceServers(service, dataSource), (QList<void *>{first, second}));
}

// With the program's public cloud known (its accounts file read when the
// context is made), whether its account is signed in is up to the test.
class AddDataSourceDialogCloudTest : public AddDataSourceDialogTest {
protected:
    // The accounts file has to exist before the base SetUp runs, because the context made there
    // reads it once.
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test's body, so no test runs
        // without the file.
        ASSERT_TRUE(registry.isValid());
        QFile accounts(registry.filePath(QStringLiteral("CloudAccounts.json")));
        ASSERT_TRUE(accounts.open(QIODevice::WriteOnly));
        accounts.write(R"({"publicCloudURL": "http://127.0.0.1:9"})");
        accounts.close();
        AddDataSourceDialogTest::SetUp();
    }
    void TearDown() override
    {
        // Taken back before the base fixture closes everything, so the next tests do not find an
        // account signed in.
        SetCloudAccountService({});
        AddDataSourceDialogTest::TearDown();
    }
};

// On the page of the projects' connections "Manage Cloud Connections..."
// can be pressed only while a cloud of the program is signed in.
TEST_F(AddDataSourceDialogCloudTest, ManageCloudConnectionsCanBePressedOnlyWhileACloudIsSignedIn)
{
    void *service = Workspace(true);
    void *first = NewConnection("first");
    void *dataSource = AddDataSource(service, QStringLiteral("Sales"), {first});
    // The program's clouds, as the hub lists them.
    auto *context = dynamic_cast<TCMContext *>(ObtainCMBaseByHandle(CoreFacade->getZelmoraContext(), true));
    ASSERT_NE(context, nullptr);
    // Fills the context's list of clouds, without which the dialog would find no cloud whose
    // account it could ask about.
    SyncObjectChildList(context, gnCloud);
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        // The account answers the same for each cloud. It is set before the dialog opens, as the
        // button's state is looked at only on a dialog made afterwards.
        SetCloudAccountService({[signedIn](const QString &) { return signedIn; }, {}});
        if (dialog)
            dialog->Free();
        Open(service, dataSource, nullptr, nullptr);
        NextOn(ccSQLITE);
        ASSERT_TRUE(WaitFor([this] { return !dialog->plServers->isHidden(); }));
        ASSERT_TRUE(dialog->rbLinkServer->isChecked());
        EXPECT_TRUE(dialog->btManageCloudConnections->isVisible());
        // The button is visible either way; signing in changes only whether it can be pressed.
        EXPECT_EQ(dialog->btManageCloudConnections->isEnabled(), signedIn);
    }
}

TEST_F(AddDataSourceDialogTest, NewSQLiteConnectionInTheWorkspaceBecomesANewDataSource)
{
    const QString file = documents.filePath(QStringLiteral("inside.db"));
    void *service = Workspace(false);
    Open(service, nullptr, nullptr, nullptr);
    dialog->edDataSourceName->setText(QStringLiteral("Inside"));
    NextOn(ccSQLITE);
    ASSERT_TRUE(WaitFor([this] { return dialog->ConnectionForm() && !dialog->plServers->isHidden(); }));
    // The project's sample database could be linked; a connection of the
    // workspace's own is made instead.
    EXPECT_TRUE(dialog->rbLinkServer->isChecked());
    dialog->rbNewServer->click();
    ASSERT_TRUE(WaitFor([this] { return dialog->ConnectionForm() && !dialog->plImportServer->isHidden(); }))
        << CoreErrors().join(QLatin1Char('\n')).toStdString() << " form " << (dialog->ConnectionForm() != nullptr)
        << " servers " << !dialog->plServers->isHidden() << " link " << !dialog->plLinkServers->isHidden()
        << " full " << dialog->ShowFullCloudConnectionsTree() << " new " << facade.designFormIsNew(service)
        << " empty " << dialog->IsLinkServerListEmpty();
    // The embedded editor brings its own Back, OK and Cancel, so the dialog's row of buttons gives
    // way to it.
    EXPECT_TRUE(dialog->plBottom->isHidden());
    TConnectionForm *editor = dialog->ConnectionForm();
    // The editor counts as loaded when its title matches the caption it builds from its
    // connection. Text typed earlier could be overwritten by the loading.
    ASSERT_TRUE(WaitFor([editor] { return editor->isVisible() && editor->windowTitle() == editor->TitleCap(); }));
    EXPECT_FALSE(editor->btBack->isHidden());
    // The connection is kept in the workspace, so there is no place to choose for saving it.
    EXPECT_FALSE(editor->edSettingSavePath->isEnabled());
    editor->edConnectionName->setText(QStringLiteral("inside"));
    editor->rbSQLite3->click();
    editor->edDatabaseFile->setText(file);
    editor->btOK->click();
    // The result is set once the worker has added the data source, not directly by the click.
    ASSERT_TRUE(WaitFor([this] { return dialog->ModalResult() == mrOk; })) << messages.join('\n').toStdString();

    ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, false), 1);
    void *dataSource = facade.chartsWorkspaceFormObtainDataSource(service, 0, false);
    EXPECT_EQ(dialog->DataSourceHandle(), dataSource);
    EXPECT_EQ(facade.chartsWorkspaceFormObtainDataSourceName(service, dataSource), QStringLiteral("Inside"));
    const QList<void *> servers = SourceServers(service, dataSource);
    ASSERT_EQ(servers.size(), 1);
    // The connection belongs to the workspace and was not saved into the project on the way.
    EXPECT_EQ(facade.chartsWorkspaceFormObtainSourceServerOwnership(service, dataSource, servers.first()),
              ChartsDataSourceServerOwnershipWorkspace);
    // The file did not exist before; it is there after OK.
    EXPECT_TRUE(QFile::exists(file));
}

// A connection made inside the workspace for a hosted or compatible system
// gets the rows of that system, as it does from the connection manager, and
// MongoDB's rows have the room of the status diagram in this low dialog.
TEST_F(AddDataSourceDialogTest, TheEmbeddedEditorLaysOutTheChosenSystemsOwnRows)
{
    // The provider numbers stored with the rows of the type page, by which NextOn tells a hosted
    // system from its base system.
    constexpr qint32 RDS = 1, GaussDBDistributed = 10;
    struct Case {
        const char *name;
        TCCConnType type;
        qint32 provider;
        QString hostCaption;
        bool hostShown, membersShown, statusShown;
    };
    // RDS differs from MySQL only in the caption of the host row. The distributed system has a
    // list of members instead of one host, and an empty caption means it is not compared.
    const Case cases[] = {
        {"MySQL", ccMYSQL, 0, QStringLiteral("Host:"), true, false, true},
        {"Amazon RDS for MySQL", ccMYSQL, RDS, QStringLiteral("Endpoint:"), true, false, true},
        {"GaussDB Distributed", ccPGSQL, GaussDBDistributed, QString(), false, true, true},
        {"MongoDB", ccMONGODB, 0, QString(), true, false, false},
    };
    void *service = Workspace(false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Open(service, nullptr, nullptr, nullptr);
        NextOn(c.type, c.provider);
        ASSERT_TRUE(WaitFor([this] { return dialog->ConnectionForm() && !dialog->plServers->isHidden(); }));
        // Clicks near the left edge because a radio button reacts only on its circle and text; on
        // a wide button the middle can lie beyond both.
        if (!dialog->rbNewServer->isChecked())
            QTest::mouseClick(dialog->rbNewServer, Qt::LeftButton, {}, QPoint(6, dialog->rbNewServer->height() / 2));
        TConnectionForm *editor = dialog->ConnectionForm();
        ASSERT_TRUE(WaitFor([editor] { return editor->isVisible() && editor->windowTitle() == editor->TitleCap(); }));
        EXPECT_EQ(editor->IsRowVisible(editor->edHost), c.hostShown);
        if (!c.hostCaption.isEmpty())
            EXPECT_EQ(editor->laHost->text(), c.hostCaption);
        EXPECT_EQ(editor->IsRowVisible(editor->lvMemberList), c.membersShown);
        EXPECT_EQ(editor->PanelConnStatus->isVisible(), c.statusShown);
        dialog->Free();
        dialog = nullptr;
        QApplication::processEvents();
        ThreadCenter->WaitThreadsTerminate();
        QApplication::processEvents();
    }
}

TEST_F(AddDataSourceDialogTest, CancelInTheEmbeddedEditorClosesTheDialog)
{
    void *service = Workspace(false);
    Open(service, nullptr, nullptr, nullptr);
    NextOn(ccSQLITE);
    ASSERT_TRUE(WaitFor([this] { return dialog->ConnectionForm() && !dialog->plServers->isHidden(); }));
    dialog->rbNewServer->click();
    TConnectionForm *editor = dialog->ConnectionForm();
    // Waits until the editor holds its connection, so that Cancel has something to give up.
    ASSERT_TRUE(WaitFor([editor] { return editor->isVisible() && editor->ServerHandle() != nullptr; }));
    editor->btCancel->click();
    EXPECT_TRUE(WaitFor([this] { return dialog->ModalResult() == mrCancel; }));
}

// Import Settings in the embedded editor copies the settings of the
// connection picked from the project into the editor, which shows them and
// saves them into the workspace's connection.
TEST_F(AddDataSourceDialogTest, ImportSettingsFillsTheEmbeddedEditorFromThePickedConnection)
{
    const QString file = documents.filePath(QStringLiteral("sales.db"));
    {
        // Creates an empty file, which SQLite takes as an empty database. The block closes it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    void *sales = NewConnection("sales");
    {
        constexpr qint32 ServerSettings = 10, SQLiteDatabaseFile = 22;
        void *accessor = kor::beginReadWriteAccess(facade.FCCHandle, sales);
        void *settings = kor::objectReadObject(accessor, ServerSettings, -1);
        kor::endAccess(facade.FCCHandle, accessor);
        accessor = kor::beginReadWriteAccess(facade.FCCHandle, settings);
        kor::objectWriteString(accessor, SQLiteDatabaseFile, file.toUtf8().constData(), -1);
        kor::endAccess(facade.FCCHandle, accessor);
    }
    void *service = Workspace(false);
    Open(service, nullptr, nullptr, nullptr);
    // Replaces the dialog's question for a connection with the fixture's picker, which opens over
    // the dialog and is worked by the timer below.
    dialog->OnPickConnection = [this](TCCConnType type, qint32 provider) {
        return PickConnectionToImportFrom(dialog, type, provider);
    };
    dialog->edDataSourceName->setText(QStringLiteral("Sales"));
    NextOn(ccSQLITE);
    ASSERT_TRUE(WaitFor([this] { return dialog->ConnectionForm() && !dialog->plServers->isHidden(); }));
    dialog->rbNewServer->click();
    TConnectionForm *editor = dialog->ConnectionForm();
    ASSERT_TRUE(WaitFor([editor] { return editor->isVisible() && editor->windowTitle() == editor->TitleCap(); }));
    ASSERT_TRUE(editor->btLoadSettings->isVisible());
    EXPECT_TRUE(editor->edConnectionName->text().isEmpty());

    // The user picks "sales" in the picker and presses OK.
    bool picked = false;
    // The picker runs its own modal loop inside the click that opens it, so the test cannot go on
    // until it closes. A timer still fires in that loop and plays the user there.
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto *picker = dynamic_cast<TChartsListConnectionsForm *>(QApplication::activeModalWidget());
        // The picker is not up yet, or another window is on top: try again in 20 milliseconds.
        if (!picker)
            return;
        timer.stop();
        const QList<QTreeWidgetItem *> rows =
            picker->vtConnections->findItems(QStringLiteral("sales"), Qt::MatchExactly | Qt::MatchRecursive);
        if (!rows.isEmpty()) {
            QTreeWidget *tree = picker->vtConnections;
            tree->scrollToItem(rows.first());
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(rows.first()).center());
            // Stays false when the row is not found or OK is disabled, which ends the test after
            // the picker has closed.
            picked = picker->btOK->isEnabled();
            QTest::mouseClick(picker->btOK, Qt::LeftButton);
        }
        // If OK did not close the picker, it is cancelled here; otherwise its loop would run on
        // and the test would hang.
        if (picker->ModalResult() == mrNone)
            picker->SetModalResult(mrCancel);
    });
    timer.start();
    // With a menu on the button a click would open the menu and wait there, so its action is
    // triggered instead.
    if (editor->btLoadSettings->menu())
        editor->acLoadSettings->trigger();
    else
        QTest::mouseClick(editor->btLoadSettings, Qt::LeftButton);
    ASSERT_TRUE(picked);

    // The copied values arrive after the picker has closed. The title is part of the condition
    // because it has to follow the new name.
    EXPECT_TRUE(WaitFor([&] {
        return editor->edConnectionName->text() == QStringLiteral("sales") && editor->edDatabaseFile->text() == file &&
               editor->windowTitle() == editor->TitleCap();
    })) << editor->edConnectionName->text().toStdString() << " / " << editor->edDatabaseFile->text().toStdString()
        << CoreErrors().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(editor->edSettingSavePath->isEnabled());

    // OK keeps what was copied in the workspace's own connection.
    editor->btOK->click();
    ASSERT_TRUE(WaitFor([this] { return dialog->ModalResult() == mrOk; }))
        << messages.join('\n').toStdString() << CoreErrors().join(QLatin1Char('\n')).toStdString();
    void *dataSource = facade.chartsWorkspaceFormObtainDataSource(service, 0, false);
    const QList<void *> servers = SourceServers(service, dataSource);
    ASSERT_EQ(servers.size(), 1);
    constexpr qint32 ServerName = 0;
    char *name = nullptr;
    void *accessor = kor::beginReadAccess(facade.FCCHandle, servers.first());
    kor::objectReadString(accessor, ServerName, -1, &name);
    kor::endAccess(facade.FCCHandle, accessor);
    // Read from the core library and not from the editor, to show that OK stored the copied name.
    EXPECT_STREQ(name, "sales");
    kor::stringFree(name);
}

// Editing a connection of the workspace hands the editor a working copy of
// it; Cancel gives the copy back, so that the connection is as it was and
// the workspace closes without holding a copy nobody confirmed.
TEST_F(AddDataSourceDialogTest, ACancelledEditOfAWorkspaceConnectionGivesItsCopyBack)
{
    void *service = Workspace(false);
    void *server = nullptr;
    void *dataSource = nullptr;
    ASSERT_NO_FATAL_FAILURE(InsideDataSource(service, server, dataSource));

    // Open is not used here, because this test needs the modal loop that ShowModal runs until a
    // result is set.
    dialog = TBaseForm::Create<TChartsAddDataSourceConnectionForm>();
    dialog->PrepareShow(service, nullptr, dataSource, server, nullptr);
    bool cancelled = false;
    // Queued now and run as soon as the modal loop handles events. The steps have to be set up
    // before ShowModal, which does not return until they are done.
    QTimer::singleShot(0, dialog, [&] {
        TConnectionForm *editor = nullptr;
        cancelled = WaitFor([&] {
            editor = dialog->ConnectionForm();
            return editor && editor->isVisible() && editor->windowTitle() == editor->TitleCap();
        });
        if (editor) {
            // An unsaved change, so that a copy written back by mistake would show in the name
            // checked at the end.
            editor->edConnectionName->setText(QStringLiteral("renamed"));
            editor->btCancel->click();
        }
        // Ends the modal loop even if the editor never got ready, so the test fails instead of
        // hanging.
        if (!cancelled)
            dialog->SetModalResult(mrCancel);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    ASSERT_TRUE(cancelled);

    CoreErrors().clear();
    bool needSave = false;
    bool canClose = false;
    // Asks whether the workspace could close. A working copy still held by it would show up as a
    // refusal or an error.
    facade.chartsWorkspaceFormPrepareClose(service, needSave, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_TRUE(CoreErrors().isEmpty()) << CoreErrors().join(QLatin1Char('\n')).toStdString();
    constexpr qint32 ServerName = 0;
    char *name = nullptr;
    void *accessor = kor::beginReadAccess(facade.FCCHandle, server);
    kor::objectReadString(accessor, ServerName, -1, &name);
    kor::endAccess(facade.FCCHandle, accessor);
    EXPECT_STREQ(name, "inside");
    kor::stringFree(name);
}

TEST_F(AddDataSourceDialogTest, AnotherConnectionTypeDropsTheConnectionPreparedBefore)
{
    void *service = Workspace(false);
    Open(service, nullptr, nullptr, nullptr);
    NextOn(ccSQLITE);
    ASSERT_TRUE(WaitFor([this] { return dialog->ConnectionForm() != nullptr; }));
    TConnectionForm *first = dialog->ConnectionForm();
    ASSERT_TRUE(WaitFor([first] { return first->ServerHandle() != nullptr; }));
    // Kept to ask for this very connection after the dialog has moved on to another type.
    void *prepared = first->ServerHandle();
    first->btBack->click();
    EXPECT_FALSE(dialog->plClient->isHidden());
    // Same type again: the same editor.
    NextOn(ccSQLITE);
    // Going back alone does not throw the editor away; choosing a different type does.
    EXPECT_EQ(dialog->ConnectionForm(), first);
    dialog->btBackClick();
    NextOn(ccPGSQL);
    ASSERT_NE(dialog->ConnectionForm(), nullptr);
    TConnectionForm *second = dialog->ConnectionForm();
    ASSERT_TRUE(WaitFor([second] { return second->ConnType() == ccPGSQL; }));
    // The first connection is cancelled by a worker, so the test lets it finish before asking the
    // core library about it.
    ThreadCenter->WaitThreadsTerminate();
    QApplication::processEvents();
    // The first connection was cancelled in the core library: it can no
    // longer become a data source.
    void *made = nullptr;
    void *diagram = nullptr;
    EXPECT_FALSE(facade.chartsWorkspaceFormAddDataSourceWithImportServer(service, QStringLiteral("Gone"), prepared,
                                                                        made, diagram));
}

} // namespace connections_AddDataSourceDialogTest

namespace connections_AddDataSourceDialogTest {

TEST_F(AddDataSourceDialogTest, TheOwnProjectShowsItsFoldersAndARefreshKeepsWhatTheUserOpenedAndChecked)
{
    void *service = Workspace(true);
    void *first = NewConnection("first");
    void *second = NewConnection("second");
    void *folder = facade.addVirtualGroup(localProject(), VirtualGroupServer);
    ASSERT_NE(folder, nullptr);
    // One connection in the folder and one directly under the project, so that both places are
    // checked in the tree.
    ASSERT_TRUE(facade.addObjectToVirtualGroup(first, folder));
    Open(service, nullptr, nullptr, nullptr);
    NextOn(ccSQLITE);
    ASSERT_TRUE(WaitFor([this] { return !dialog->plServers->isHidden(); }));

    QTreeWidgetItem *mine = dialog->MyConnectionsNode();
    ASSERT_NE(mine, nullptr);
    QTreeWidgetItem *folderNode = Node(dialog->vtLinkServers, QStringLiteral("New Group"));
    QTreeWidgetItem *firstNode = Node(dialog->vtLinkServers, QStringLiteral("first"));
    QTreeWidgetItem *secondNode = Node(dialog->vtLinkServers, QStringLiteral("second"));
    ASSERT_TRUE(folderNode && firstNode && secondNode);
    EXPECT_EQ(folderNode->parent(), mine);
    EXPECT_EQ(firstNode->parent(), folderNode);
    EXPECT_EQ(secondNode->parent(), mine);
    // Folders come first, and a folder has no check box.
    EXPECT_EQ(mine->indexOfChild(folderNode), 0);
    EXPECT_FALSE(folderNode->flags() & Qt::ItemIsUserCheckable);

    // Collapsed and checked by the user, against the state the tree had when it was built, so a
    // rebuilt tree would show the difference.
    folderNode->setExpanded(false);
    secondNode->setCheckState(0, Qt::Checked);
    dialog->acLinkServersRefreshExecute();
    // The refresh reads the lists on a worker, then brings the tree in step.
    QApplication::processEvents();
    ThreadCenter->WaitThreadsTerminate();
    QApplication::processEvents();
    // Comparing pointers shows that the refresh kept the nodes themselves, not only nodes of the
    // same name; opened and checked states live in the nodes.
    EXPECT_EQ(Node(dialog->vtLinkServers, QStringLiteral("New Group")), folderNode);
    EXPECT_FALSE(folderNode->isExpanded());
    EXPECT_TRUE(mine->isExpanded());
    EXPECT_EQ(Node(dialog->vtLinkServers, QStringLiteral("second")), secondNode);
    EXPECT_EQ(secondNode->checkState(0), Qt::Checked);
    QList<void *> collected;
    dialog->CollectCheckedServers(collected, true);
    EXPECT_EQ(collected, QList<void *>{second});
}

// The core library's own name of a database brand, told apart from the
// program's names.
void brandOfCore(void *, std::uint32_t connType, std::int32_t, char **name)
{
    *name = strdup(connType == ccSQLITE ? "SQLite as the core library names it" : "");
}

// The information pane names a chosen connection's type as the core library
// names its brand.
TEST_F(AddDataSourceDialogTest, TheInformationPaneNamesTheConnectionTypeAsTheCoreLibraryNamesItsBrand)
{
    // Replaces the library's entry by brandOfCore, whose text for SQLite occurs nowhere in the
    // program. The pane can show it only by asking that entry.
    EntrySwap brands(kor::databaseBrandNameFromEnum, &brandOfCore);
    void *service = Workspace(true);
    NewConnection("first");
    Open(service, nullptr, nullptr, nullptr);
    NextOn(ccSQLITE);
    ASSERT_TRUE(WaitFor([this] { return !dialog->plServers->isHidden(); }));
    QTreeWidgetItem *node = Node(dialog->vtLinkServers, QStringLiteral("first"));
    ASSERT_NE(node, nullptr);
    dialog->vtLinkServers->scrollToItem(node);
    const QRect row = dialog->vtLinkServers->visualItemRect(node);
    // Clicks close to the right end of the row, which selects it without touching the check box at
    // its start.
    QTest::mouseClick(dialog->vtLinkServers->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 4, row.center().y()));
    ASSERT_EQ(dialog->vtLinkServers->currentItem(), node);
    EXPECT_EQ(dialog->laConnectionTypeValue->text(), QStringLiteral("SQLite as the core library names it"));
    EXPECT_EQ(dialog->laConnectionNameValue->text(), QStringLiteral("first"));
}

// A connection that a data source keeps in the workspace is offered beside
// the project's, in a saved workspace and in a new one, and linking it
// gives the new data source a connection of its own to the same database.
TEST_F(AddDataSourceDialogTest, TheWorkspacesOwnConnectionsAreOfferedBesideTheProjects)
{
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "saved workspace" : "new workspace");
        void *service = Workspace(saved);
        void *server = nullptr;
        void *inside = nullptr;
        ASSERT_NO_FATAL_FAILURE(InsideDataSource(service, server, inside));

        Open(service, nullptr, nullptr, nullptr);
        dialog->edDataSourceName->setText(QStringLiteral("Again"));
        NextOn(ccSQLITE);
        ASSERT_TRUE(WaitFor([this] { return !dialog->plServers->isHidden(); }));
        EXPECT_TRUE(dialog->rbLinkServer->isChecked());
        // The lists are read on a worker: the tree fills when they come.
        QTreeWidgetItem *offered = nullptr;
        // The node is searched anew at each try, since it does not exist until the lists have
        // arrived.
        EXPECT_TRUE(WaitFor([this, &offered] {
            offered = Node(dialog->vtLinkServers, QStringLiteral("inside"));
            return offered != nullptr;
        }));
        ASSERT_NE(offered, nullptr);
        ASSERT_NE(offered->parent(), nullptr);
        EXPECT_EQ(offered->parent()->text(0), QStringLiteral("Connections of this Workspace"));
        EXPECT_TRUE(offered->flags() & Qt::ItemIsEnabled);
        offered->setCheckState(0, Qt::Checked);
        dialog->btOKClick();
        ASSERT_TRUE(WaitFor([this] { return dialog->isHidden(); })) << CoreErrors().join('\n').toStdString();
        dialog->Free();
        dialog = nullptr;

        ASSERT_EQ(facade.chartsWorkspaceFormObtainNumberOfDataSources(service, false), 2);
        // The data source made by the dialog comes after "Inside", so it has index 1.
        void *again = facade.chartsWorkspaceFormObtainDataSource(service, 1, false);
        const QList<void *> servers = SourceServers(service, again);
        ASSERT_EQ(servers.size(), 1);
        // Linking a connection kept in the workspace copies it: the new data source gets another
        // handle, so the two do not share one connection.
        EXPECT_NE(servers.first(), server);
        EXPECT_EQ(facade.chartsWorkspaceFormObtainSourceServerOwnership(service, again, servers.first()),
                  ChartsDataSourceServerOwnershipWorkspace);
    }
}

// The wrapper a file connection had is left at its address after it is
// gone; the workspace's own connection made at that address later is a
// SQLite connection all the same, and is offered.
TEST_F(AddDataSourceDialogTest, AWorkspaceConnectionAtAGoneFileConnectionsAddressIsOffered)
{
    void *service = Workspace(true);
    void *server = nullptr;
    void *inside = nullptr;
    ASSERT_NO_FATAL_FAILURE(InsideDataSource(service, server, inside));
    const auto type = TCMObjectType(kor::objectGetType(server));
    // The class registered for this type is swapped for the file class just long enough to make
    // one wrapper, and put back before the dialog opens. The wrapper of the wrong class then stays
    // behind at the connection's address.
    const TCMBaseClass own = ObtainCMClassOfObjectType(type);
    RegisterCMClassOfObjectType(type, CMClassOf<TCMChartsFileServer>());
    TCMBase *left = ObtainCMBaseByHandle(server, true);
    RegisterCMClassOfObjectType(type, own);
    // Confirms that the stale wrapper is in place; without it the dialog would have nothing to be
    // misled by.
    ASSERT_NE(dynamic_cast<TCMChartsFileServer *>(left), nullptr);

    Open(service, nullptr, nullptr, nullptr);
    NextOn(ccSQLITE);
    ASSERT_TRUE(WaitFor([this] { return !dialog->plServers->isHidden(); }));
    EXPECT_TRUE(dialog->rbLinkServer->isChecked());
    // Found only if the dialog goes by the type of the connection itself and not by the class of
    // the wrapper it meets.
    QTreeWidgetItem *offered = Node(dialog->vtLinkServers, QStringLiteral("inside"));
    ASSERT_NE(offered, nullptr);
    ASSERT_NE(offered->parent(), nullptr);
    EXPECT_EQ(offered->parent()->text(0), QStringLiteral("Connections of this Workspace"));
}

// New Data Source offers the database systems as the connection manager
// does, Dameng left out; a system without a client library here is offered
// and fails with a message when connected.
TEST_F(AddDataSourceDialogTest, NewDataSourceOffersTheSystemsOfTheConnectionManagerButDameng)
{
    void *service = Workspace(false);
    Open(service, nullptr, nullptr, nullptr);
    // Collects the types of the top-level rows. Hosted systems below them are not part of this
    // comparison.
    QList<int> offered;
    for (int index = 0; index < dialog->vtServerTypes->topLevelItemCount(); ++index)
        offered << dialog->vtServerTypes->topLevelItem(index)->data(0, Qt::UserRole + 1).toInt();
    for (const TCCConnType type : {ccMYSQL, ccPGSQL, ccORA, ccSQLITE, ccMSSQL, ccMARIADB, ccMONGODB, ccSNOWFLAKE})
        EXPECT_TRUE(offered.contains(int(type))) << type;
    EXPECT_FALSE(offered.contains(int(ccDAMENG)));
}

} // namespace connections_AddDataSourceDialogTest
