/*
 * Drives the workspace window as a user would through three steps on connections: a new PostgreSQL
 * data source whose password is typed for the session only, a search for that password in what was
 * stored, and a connection edit that is cancelled. The second step finds its data source by the
 * name the first one gave it, so it has to run later on the same workspace; both pass as skipped
 * without a test server. The third uses whichever data source comes first. Dialogs are answered by
 * handlers that have to be registered before the action that opens them.
 */
#include "RoadConnectionSteps.h"

#include "RoadDriver.h"
#include "../common/TreeClicks.h"

#include "AddDataSourceDialog.h"
#include "AskPasswordDialogForm.h"
#include "AskPasswordPanel.h"
#include "CCZelmora.h"
#include "CMObject.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsDataSourceDesignTypes.h"
#include "ChartsWorkspaceDesignForm.h"
#include "Connection.h"
#include "DarkThemeControls.h"
#include "DataSourceDesignActions.h"
#include "NotificationBar.h"
#include "WDialogForm.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace libkorInterface;

namespace road {

namespace {

// Typed into the dialog by one step and searched for by both password steps, so the name must not
// be used by another data source of the workspace.
const QString PasswordDataSource = QStringLiteral("Road orders");
const QString PasswordConnection = QStringLiteral("Road PostgreSQL");
// Where a PostgreSQL connection's settings keep the password and whether to
// keep it, as the core library numbers them.
constexpr qint32 PGSQLPassword = 22;
constexpr qint32 PGSQLSavePassword = 23;
// Read from the server object and yields the settings object; the two PGSQL numbers above are
// valid on that second object, not on the server.
constexpr qint32 ServerSettings = 10;

// The argument completes the variable's name: "HOST" reads ZELMORA_TEST_PG_HOST. An unset variable
// gives an empty string, and an empty HOST is how the steps know that there is no server.
QString testServer(const char *what) { return qEnvironmentVariable(QByteArray("ZELMORA_TEST_PG_") + what); }

QAction *workspaceAction(TChartsWorkspaceDesignForm *window, const char *name)
{
    return window->WorkspaceActions()->Action(QString::fromLatin1(name));
}

// Gives nullptr both when the active tab has no designer and when its designer is of another kind,
// so it can be polled while a tab is still opening.
TChartsDataSourceDesignForm *activeDataSourceDesigner(TChartsWorkspaceDesignForm *window)
{
    TWorkspaceDesignerTabs *tabs = window->DesignerTabs();
    IWorkspaceDesigner *designer = tabs->TabDesigner(tabs->ActiveTab());
    return designer ? qobject_cast<TChartsDataSourceDesignForm *>(designer->DesignerWidget()) : nullptr;
}

// The data source of that name, or nil.
void *dataSourceNamed(void *service, const QString &name)
{
    // The count is read afresh at each call because a caller polls this until a new data source
    // turns up.
    const qint32 count = CoreFacade->chartsWorkspaceFormObtainNumberOfDataSources(service, false);
    for (qint32 i = 0; i < count; ++i) {
        void *dataSource = CoreFacade->chartsWorkspaceFormObtainDataSource(service, i, false);
        if (CoreFacade->chartsWorkspaceFormObtainDataSourceName(service, dataSource) == name)
            return dataSource;
    }
    return nullptr;
}

// Keys pressed one by one, as a user types; a box that takes no input
// stays empty.
void typeInto(QWidget *box, const QString &text)
{
    // setText would fill even a disabled box; a key press sent to one is ignored, as a real one
    // would be. sendEvent returns once the key is handled, so the characters arrive in order.
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(box, &press);
    }
}

// Fills in the embedded editor of the add-data-source dialog for the test
// server, the password typed but not kept, tests it and saves it.
void fillSessionPasswordConnection(TChartsAddDataSourceConnectionForm *dialog)
{
    dialog->edDataSourceName->setText(PasswordDataSource);
    // Only a top-level item of type ccPGSQL whose second number is 0 is taken, and the first such
    // item ends the search. Without a match the current item stays as it was.
    for (QTreeWidgetItemIterator it(dialog->vtServerTypes); *it; ++it)
        if ((*it)->data(0, Qt::UserRole + 1).toInt() == int(ccPGSQL) && (*it)->data(0, Qt::UserRole + 2).toInt() == 0 &&
            !(*it)->parent()) {
            dialog->vtServerTypes->setCurrentItem(*it);
            break;
        }
    dialog->btNextClick();
    TConnectionForm *editor = nullptr;
    // The && keeps rbNewServer from being clicked before the first wait has succeeded; the comma
    // then starts the second wait after the click. The editor is fetched again on each poll,
    // because the form held before the click need not be the one shown after it.
    const bool ready = WaitUntil([&] { return dialog->ConnectionForm() && !dialog->plServers->isHidden(); }) &&
                       (dialog->rbNewServer->click(), WaitUntil([&] {
                            editor = dialog->ConnectionForm();
                            return editor && !dialog->plImportServer->isHidden() && editor->isVisible() &&
                                   editor->windowTitle() == editor->TitleCap();
                        }));
    if (!ready) {
        ROAD_CHECK(false, QStringLiteral("no PostgreSQL connection editor"));
        // Giving up has to close the dialog as well: it is modal, and the step that triggered it
        // gets control back only once it is gone.
        dialog->SetModalResult(mrCancel);
        return;
    }
    editor->edConnectionName->setText(PasswordConnection);
    editor->edHost->setText(testServer("HOST"));
    editor->edPort->setText(testServer("PORT"));
    editor->edInitialDatabase->setText(testServer("DATABASE"));
    editor->edUserName->setText(testServer("USER"));
    // click() toggles the box, so it is used only when the box is ticked. Unlike setting the state
    // directly, it takes the user's path.
    if (editor->ckSavePassword->isChecked())
        editor->ckSavePassword->click();
    // A password that is not kept is not typed into the editor: the test
    // of the connection asks for it, for this session only.
    ROAD_CHECK(!editor->edPassword->isEnabled() && editor->edPassword->text().isEmpty(),
               QStringLiteral("the password edit takes typing with \"Save password\" unticked"));
    // Registered before the click on btTestConnection, since the prompt comes up in the course of
    // that test.
    WhenModal<TAskPasswordDialogForm>([](TAskPasswordDialogForm *prompt) {
        const QList<TAskPasswordPanel *> panels = prompt->findChildren<TAskPasswordPanel *>();
        if (panels.isEmpty()) {
            ROAD_CHECK(false, QStringLiteral("the password prompt holds no password"));
            prompt->reject();
            return;
        }
        typeInto(panels.first()->edPasswordValue, testServer("PASSWORD"));
        if (auto *keep = prompt->findChild<QCheckBox *>(QStringLiteral("ckSavePassword")))
            ROAD_CHECK(!keep->isChecked(), QStringLiteral("the prompt offers to keep the password"));
        prompt->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
    });
    editor->btTestConnection->click();
    // Waits for either outcome, success or error, so that a refused connection is reported with
    // its own message by the check below instead of just running out of time.
    WaitUntil([editor] {
        const auto style = editor->NotificationBar()->GetStyle();
        return editor->btOK->isEnabled() && (style == nbsReady || style == nbsError);
    });
    Screenshot(dialog, QStringLiteral("build-session-password-tested"));
    ROAD_CHECK(editor->NotificationBar()->Title() == QStringLiteral("Connection Successful"),
               QStringLiteral("the test of the connection: ") + editor->NotificationBar()->Message());
    editor->btOK->click();
    if (!WaitUntil([dialog] { return dialog->isHidden(); })) {
        ROAD_CHECK(false, QStringLiteral("the dialog stayed open"));
        dialog->SetModalResult(mrCancel);
    }
}

// The settings of the data source's one connection, or nil.
void *connectionSettings(void *service, void *dataSource)
{
    // A null data source gives a null result, so the outcome of dataSourceNamed can be passed on
    // unchecked.
    void *server = dataSource ? CoreFacade->chartsWorkspaceFormObtainSourceServer(service, dataSource, 0) : nullptr;
    if (!server)
        return nullptr;
    TCMObject object;
    object.FCCHandle = server;
    // The bracket covers only the read in this function. Whoever uses the returned settings has to
    // open a bracket of their own on them, as SessionPasswordNotKept does.
    TCMAccessBracket bracket(object, TCMAccessBracket::Read);
    return object.GetObjectProp(ServerSettings);
}

} // namespace

bool SessionPasswordConnection(TChartsWorkspaceDesignForm *window)
{
    Report::Instance().Step(QStringLiteral("New Data Source on a PostgreSQL connection, its password not kept"));
    // A skipped step returns true, so a machine without the server does not fail the run.
    if (testServer("HOST").isEmpty()) {
        Report::Instance().Step(QStringLiteral("skipped: no PostgreSQL test server"));
        return true;
    }
    // The handler has to be in place before the trigger below, and the check after the trigger
    // catches an action that opened no dialog at all.
    WhenModal<TChartsAddDataSourceConnectionForm>([](TChartsAddDataSourceConnectionForm *dialog) {
        if (!WaitUntil([dialog] { return dialog->plMainContainer->isEnabled(); })) {
            ROAD_CHECK(false, QStringLiteral("the dialog stayed busy"));
            dialog->SetModalResult(mrCancel);
            return;
        }
        fillSessionPasswordConnection(dialog);
    });
    workspaceAction(window, "acNewDataSource")->trigger();
    ROAD_REQUIRE(ModalWasShown("TChartsAddDataSourceConnectionForm"), QStringLiteral("no add-data-source dialog"));
    void *service = window->FormServiceHandle();
    ROAD_REQUIRE(WaitUntil([&] { return dataSourceNamed(service, PasswordDataSource) != nullptr; }),
                 QStringLiteral("no data source on the PostgreSQL connection"));
    // Its designer opens, asking nothing: the password typed is at hand.
    const bool asksNothing = WaitUntil([window] {
        // A password prompt would be an active modal widget and keep this false until the wait
        // runs out. The picture is taken before the result is judged, so it shows the window that
        // was in the way.
        TChartsDataSourceDesignForm *form = activeDataSourceDesigner(window);
        return form && !form->IsPreparing() && !QApplication::activeModalWidget();
    });
    Screenshot(window, QStringLiteral("build-session-password-data-source"));
    QWidget *waiting = QApplication::activeModalWidget();
    ROAD_REQUIRE(asksNothing, waiting ? QStringLiteral("a window waits for an answer: ") + waiting->windowTitle()
                                      : QStringLiteral("the new data source did not open in its designer"));
    // Its tab closed again, as a user does when done: the saved workspace
    // then reopens without a designer that would ask for the password.
    TWorkspaceDesignerTabs *tabs = window->DesignerTabs();
    // Taken before the close, because the wait below compares against it: with 3 tabs open it
    // waits for 2.
    const int count = tabs->TabCount();
    tabs->CloseForm(tabs->ActiveTab());
    ROAD_REQUIRE(WaitUntil([&] { return tabs->TabCount() == count - 1; }),
                 QStringLiteral("the data source's tab did not close"));
    return true;
}

bool SessionPasswordNotKept(TChartsWorkspaceDesignForm *window)
{
    Report::Instance().Step(QStringLiteral("the password not kept is stored nowhere"));
    const QString password = testServer("PASSWORD");
    // An empty password is skipped as well: contains() finds an empty text in each file, so the
    // search below would report them all.
    if (testServer("HOST").isEmpty() || password.isEmpty()) {
        Report::Instance().Step(QStringLiteral("skipped: no PostgreSQL test server"));
        return true;
    }
    void *service = window->FormServiceHandle();
    void *settings = connectionSettings(service, dataSourceNamed(service, PasswordDataSource));
    ROAD_REQUIRE(settings, QStringLiteral("the PostgreSQL connection is gone"));
    TCMObject object;
    object.FCCHandle = settings;
    {
        // The inner braces end the read access before the walk through the files begins.
        TCMAccessBracket bracket(object, TCMAccessBracket::Read);
        ROAD_CHECK(object.GetStringProp(PGSQLPassword).isEmpty(), QStringLiteral("a password came back"));
        ROAD_CHECK(!object.GetBoolProp(PGSQLSavePassword), QStringLiteral("the connection says it keeps its password"));
    }
    // Neither the workspace file nor anything under the user's folders.
    const QByteArray secret = password.toUtf8();
    // QDir::Hidden is needed because settings are often kept in dot files and dot folders, which
    // the iterator would otherwise leave out. The password is looked for as its UTF-8 bytes.
    for (QDirIterator it(qEnvironmentVariable("ZELMORA_ROAD_DIR"), QDir::Files | QDir::Hidden,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile file(path);
        ROAD_CHECK(!(file.open(QIODevice::ReadOnly) && file.readAll().contains(secret)),
                   QStringLiteral("the password is in ") + path);
    }
    return true;
}

bool CancelledConnectionEdit(TChartsWorkspaceDesignForm *window)
{
    Report::Instance().Step(QStringLiteral("Edit Connection, Close & Edit, Cancel: the connection opens again"));
    void *service = window->FormServiceHandle();
    // The count is asked first so that index 0 is never requested from an empty workspace.
    void *dataSource = CoreFacade->chartsWorkspaceFormObtainNumberOfDataSources(service, false) > 0
                           ? CoreFacade->chartsWorkspaceFormObtainDataSource(service, 0, false)
                           : nullptr;
    ROAD_REQUIRE(dataSource, QStringLiteral("no data source"));
    // A double click on the data source in the object list opens its designer.
    window->DesignerTabs()->SetActiveTab(0);
    TWorkspaceObjectListFrame *list = window->ObjectListFrame();
    list->SelectObjectByHandle(dataSource);
    emit list->OpenRequested();
    TChartsDataSourceDesignForm *form = nullptr;
    TSourceTreeNode *connection = nullptr;
    ROAD_REQUIRE(WaitUntil([&] {
                     form = activeDataSourceDesigner(window);
                     // While the form is still preparing, its section counts as missing, so the
                     // wait goes on until the tree is filled. The lambda writes to form and
                     // connection outside it, and the rest of the step works with what the last
                     // poll found.
                     TSourceTreeNode *section = form && !form->IsPreparing() ? form->WorkspaceSectionNode() : nullptr;
                     connection = section && section->childCount() > 0
                                      ? static_cast<TSourceTreeNode *>(section->child(0))
                                      : nullptr;
                     return connection != nullptr;
                 }),
                 QStringLiteral("the data source's connection is not in its source tree"));
    const auto opened = [&] {
        // IsLive comes first because the tree may delete the node while the connection is closed
        // and opened; only then may the pointer be followed. A node still animating does not count
        // as open yet.
        return TSourceTreeNode::IsLive(connection) && connection->Data.FetchedChild && !form->IsNodeAnimating(connection);
    };
    form->SourceTree()->setCurrentItem(connection);
    if (!opened())
        form->SourceTreeDoubleClicked(connection);
    ROAD_REQUIRE(WaitUntil(opened), QStringLiteral("the connection did not open"));

    // The connection is in use: the question to close it first, then the
    // editor, cancelled.
    WhenModal<TWDialogForm>([](TWDialogForm *question) { question->btOK->click(); });
    // Both handlers are set up before the action is triggered: the question is answered first,
    // then this one cancels the editor with its own button, as a user would. SetModalResult is
    // only the way out when no editor appears.
    WhenModal<TChartsAddDataSourceConnectionForm>([](TChartsAddDataSourceConnectionForm *dialog) {
        TConnectionForm *editor = nullptr;
        if (!WaitUntil([&] {
                editor = dialog->ConnectionForm();
                return editor && editor->isVisible() && editor->windowTitle() == editor->TitleCap();
            })) {
            ROAD_CHECK(false, QStringLiteral("no connection editor"));
            dialog->SetModalResult(mrCancel);
            return;
        }
        Screenshot(dialog, QStringLiteral("reopen-connection-edit"));
        editor->btCancel->click();
    });
    treeclicks::RightClickItem(form->SourceTree(), connection);
    form->Actions()->Action(QStringLiteral("acEditConnection"))->trigger();
    ROAD_CHECK(ModalWasShown("TWDialogForm"), QStringLiteral("no question before the edit"));
    ROAD_CHECK(ModalWasShown("TChartsAddDataSourceConnectionForm"), QStringLiteral("no connection editor"));
    // The point of the step: closing the connection for the edit must be undone when the edit is
    // cancelled. It is asked of the same node as before, so a node that was deleted fails here
    // too.
    ROAD_CHECK(WaitUntil(opened), QStringLiteral("the connection stayed closed after the cancelled edit"));
    Screenshot(window, QStringLiteral("reopen-connection-open-again"));
    return true;
}

} // namespace road
