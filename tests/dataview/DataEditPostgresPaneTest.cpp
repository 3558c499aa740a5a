// The data viewer over a table of the PostgreSQL test server, opened the way
// the source tree's preview opens it: a table-view form service of libkor
// hands its page to the viewer. Its panes show a text, a JSON value, a BYTEA
// picture and BYTEA bytes; its edits reach the table through the service's
// post only when the user applies them.
#include "../common/KorFacadeTest.h"
#include "AskPasswordDialogForm.h"
#include "AskPasswordPanel.h"
#include "CCCallback.h"
#include "DialogServices.h"
#include "CCDataset.h"
#include "DataEditFrame.h"
#include "DataEditImageView.h"
#include "EEMemo.h"
#include "MPHexEditor.h"
#include "CONotificationCenter.h"
#include "SearchBar2Frame.h"
#include "SearchBar2HandlerForDataEdit.h"
#include "ServerRows.h"
#include "ZelmoraComboBox.h"
#include "ServerTestSupport.h"
#include "StringListTarget.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"
#include "libolm.h"

#include <QBuffer>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QThread>
#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <unistd.h>

#include <optional>

using namespace libkorInterface;

namespace {

// Each test works on a schema of its own holding a one-row table named cells. A test opens a form
// service, hands the service's dataset to a frame and moves through the grid. Whatever is left
// open is released in TearDown, so a test that closes its frame or service early must also null
// the member.
class PostgresPaneTest : public ztest::KorFacadeTest {
protected:
    static void SetUpTestSuite()
    {
        ztest::KorFacadeTest::SetUpTestSuite();
        LoadLibolm();
    }

    void SetUp() override
    {
        ZELMORA_REQUIRE_SERVER("PG", server);
        // The process id keeps runs that share one server apart, and the drop below clears what an
        // earlier process with the same id may have left.
        schemaName = "panes_" + std::to_string(getpid());
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The picture is encoded in memory, and the same bytes are inserted into pic and later
        // compared with what the hex pane shows.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        std::string error;
        run({"DROP SCHEMA IF EXISTS " + schemaName + " CASCADE"}, error);
        ASSERT_TRUE(run({"CREATE SCHEMA " + schemaName,
                         "CREATE TABLE " + schemaName + ".cells (id INTEGER PRIMARY KEY, note TEXT, doc JSONB, "
                         "pic BYTEA, raw BYTEA)",
                         "INSERT INTO " + schemaName + ".cells VALUES (1, 'plain text', '{\"a\": 1, \"b\": [2, 3]}', "
                         "decode('" + png.toHex().toStdString() + "', 'hex'), decode('0001ff27', 'hex'))"},
                        error))
            << error;
        // Set only after the whole script has succeeded, because TearDown runs even when an
        // assertion above ends SetUp early.
        made = true;
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        CoreFacade = &facade;
    }

    void TearDown() override
    {
        // The frame shows a dataset obtained from the service, so it goes first, then the service,
        // and the context they both rest on last.
        delete frame;
        if (service)
            facade.closeFormService(service);
        if (facade.FCCHandle) {
            // The wrappers are freed while the context still exists, and the global pointer is
            // cleared before the context is destroyed.
            FreeAllCMBaseWrappers();
            CoreFacade = nullptr;
            kor::contextDestroy(facade.FCCHandle);
        }
        std::string ignored;
        if (made)
            run({"DROP SCHEMA IF EXISTS " + schemaName + " CASCADE"}, ignored);
    }

    bool run(const std::vector<std::string> &script, std::string &error)
    {
        return wysetest::runOnServer(true, server, script, error);
    }

    // Walks from a new connection through catalog and schema down to the table, and gives null
    // when the catalog or the schema isn't listed. The connection stays in the member so that a
    // test can change its settings afterwards.
    void *testTable()
    {
        connection = newConnection(ccPGSQL, "panes",
                                   {18, 19, 21, 22, 26, server.host, server.port, server.user, server.password,
                                    server.database});
        void *catalog = listed(connection, MiscCatalog, server.database);
        void *schema = catalog ? listed(catalog, MiscSchema, schemaName) : nullptr;
        return schema ? listed(schema, MiscTable, "cells") : nullptr;
    }

    // Moves within the current record only. The grid counts its indicator columns in SetCol, hence
    // the offset added to the column index. A field name that matches no column leaves the
    // position as it was.
    void goToCell(const char *fieldName)
    {
        for (int i = 0; i < frame->NGrid->ColumnCount(); ++i)
            if (frame->NGrid->Column(i)->FieldName == QLatin1String(fieldName))
                frame->NGrid->SetCol(i + frame->NGrid->IndicatorOffset());
        frame->SetEditor(false);
    }

    // The rows of sql on the test server, rows joined by "|", cells by ",".
    std::string rows(const std::string &sql)
    {
        // A separate connection, so the result shows what has reached the server and not what the
        // viewer still holds as pending.
        PGconn *connection = wysetest::pgConnect(server);
        wysetest::Rows got;
        std::string error;
        EXPECT_TRUE(wysetest::pgRows(connection, sql, got, error)) << error;
        PQfinish(connection);
        std::string out;
        for (const auto &row : got) {
            // The separator is put before a row once something has been written: two rows give
            // "2,p2,q2|3,p3,q3".
            out += out.empty() ? "" : "|";
            for (std::size_t i = 0; i < row.size(); ++i)
                out += (i ? "," : "") + row[i];
        }
        return out;
    }
    // The table's page in a viewer whose host posts through the form service.
    void openEditable()
    {
        // The thread center is a global shared by the tests, made by the first one that needs it
        // and left in place for the others.
        if (!ThreadCenter)
            ThreadCenter = new TZelmoraThreadCenter;
        void *table = testTable();
        ASSERT_NE(table, nullptr);
        service = facade.createFormService(FormTypeTableView);
        facade.openFormService(service);
        facade.prepareTableViewForm(service, table);
        ASSERT_TRUE(facade.fetchTableViewForm(service, false));
        frame = new TDataEditFrame(nullptr, nullptr);
        frame->resize(900, 600);
        frame->SetCCDataset(facade.tableViewFormObtainDataset(service));
        ASSERT_NE(frame->CCDatasetForDisplay(), nullptr);
        frame->CCDatasetForDisplay()->CMHolder = &holder;
        // A post counts as successful only if the service reports no error and the dataset has no
        // changes left, so edits that remain unposted also make it a failure.
        frame->OnActionPostAll = [this] {
            facade.postAllTableViewForm(service, false);
            return facade.tableViewFormObtainLastError(service).isEmpty() &&
                   !facade.obtainDatasetIsChanged(frame->CCDatasetForDisplay()->CCHandle());
        };
        // With these three hidden, extra stands next to note. A two-column block pasted at note
        // therefore fills note and extra instead of running into doc.
        for (const char *name : {"doc", "pic", "raw"})
            for (int i = 0; i < frame->NGrid->ColumnCount(); ++i)
                if (frame->NGrid->Column(i)->FieldName == QLatin1String(name))
                    frame->NGrid->Column(i)->Visible = false;
    }
    // Records count from 1. While the ids run from 1 to 5, record 5 is the row with id 5.
    void at(int record, const char *fieldName)
    {
        frame->CCDatasetForDisplay()->GotoMyBookmark(record);
        goToCell(fieldName);
    }
    // Runs events until the post ends (or, for one that never does, twenty
    // seconds pass: room for a loaded machine).
    std::optional<bool> post(const std::function<void()> &start)
    {
        // Stays empty until the grid reports the end of the post, so callers check has_value first
        // to tell a timeout from a failed post.
        std::optional<bool> outcome;
        // Connected before start runs, so that an end reported during the click itself is not
        // missed.
        frame->NGrid->CUAfterDatasetDoneEvent = [&](bool success, bool) { outcome = success; };
        start();
        QElapsedTimer timer;
        timer.start();
        while (!outcome && timer.elapsed() < 20000) {
            // Events have to be run here, since sleeping alone would hold up whatever is queued
            // for this thread.
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        return outcome;
    }

    kordrivers_test::TestServer server;
    // Only its address is used, as the dataset's holder.
    int holder = 0;
    std::string schemaName;
    bool made = false;
    QByteArray png;
    // Being a member, the folder is removed after TearDown has destroyed the context that was
    // given its path.
    QTemporaryDir documents;
    void *service = nullptr;
    void *connection = nullptr;
    TDataEditFrame *frame = nullptr;
};

// Reads only. The number given to SetShowActiveEditor picks the pane: 2 is the text, 3 the JSON, 4
// the hex editor and 5 the picture.
TEST_F(PostgresPaneTest, PanesShowTheCellsOfAPostgresTable)
{
    void *table = testTable();
    ASSERT_NE(table, nullptr);
    service = facade.createFormService(FormTypeTableView);
    ASSERT_NE(service, nullptr);
    facade.openFormService(service);
    facade.prepareTableViewForm(service, table);
    ASSERT_TRUE(facade.fetchTableViewForm(service, false));
    void *page = facade.tableViewFormObtainDataset(service);
    ASSERT_NE(page, nullptr);

    frame = new TDataEditFrame(nullptr, nullptr);
    frame->resize(900, 600);
    frame->show();
    frame->SetCCDataset(page);
    ASSERT_NE(frame->CCDatasetForDisplay(), nullptr);
    QCoreApplication::processEvents();

    goToCell("note");
    frame->SetShowActiveEditor(2);
    EXPECT_EQ(frame->FMeEditor->EEMemoText(), QStringLiteral("plain text"));

    goToCell("doc");
    frame->SetShowActiveEditor(3);
    const QString json = frame->FJsonEditor->EEMemoText();
    // The server returns a JSONB value on a single line, so a line break shows that the pane has
    // laid it out.
    EXPECT_TRUE(json.contains(QLatin1Char('\n')) && json.contains(QStringLiteral("\"b\""))) << json.toStdString();

    goToCell("pic");
    frame->SetShowActiveEditor(5);
    EXPECT_TRUE(frame->PanelEditorImage->HasPicture());
    frame->SetShowActiveEditor(4);
    EXPECT_EQ(frame->hexEditor->Data(), png);

    goToCell("raw");
    // The hex pane is still the active one, so moving to another cell must be enough to refill it.
    // The length is given because the data starts with a zero byte, at which a plain literal would
    // end.
    EXPECT_EQ(frame->hexEditor->Data(), QByteArray("\x00\x01\xff\x27", 4));
    frame->SetShowActiveEditor(5);
    // Four bytes that form no picture must also clear the one shown for pic.
    EXPECT_FALSE(frame->PanelEditorImage->HasPicture());
}

// Pasting a block, setting a cell to NULL and deleting a row stay pending
// until Apply writes exactly them; Discard writes nothing; a failing post
// says so and keeps the edits.
TEST_F(PostgresPaneTest, PasteNullAndDeleteReachTheTableOnlyWhenApplied)
{
    std::string error;
    ASSERT_TRUE(run({"ALTER TABLE " + schemaName + ".cells ADD COLUMN extra TEXT",
                     "INSERT INTO " + schemaName + ".cells (id, note, extra) VALUES (2, 'n2', 'x2'), (3, 'n3', 'x3'), "
                     "(4, 'n4', 'x4'), (5, 'n5', 'x5')"},
                    error))
        << error;
    // Ordered by id, because PostgreSQL promises no row order without it and an update may move a
    // row.
    const std::string table = "SELECT id, note, extra FROM " + schemaName + ".cells ORDER BY id";
    const std::string before = rows(table);
    const bool savedAutoApply = ZelmoraOptions.AutoApplyChanges;
    // With automatic applying on, the edits would not wait for the buttons. The option is global,
    // so the old value is put back at the end.
    ZelmoraOptions.AutoApplyChanges = false;

    enum Ending { Apply, Discard, FailingApply };
    struct Case {
        const char *name;
        Ending ending;
        // Discard comes first because it leaves the table unchanged, so the apply case starts from
        // the same rows.
        std::string after;
    } const cases[] = {
        {"discard", Discard, before},
        {"apply", Apply, "2,p2,q2|3,p3,q3|4,p4,q4|5,NULL,x5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openEditable();
        at(2, "note");
        // Tabs part the cells and line breaks the rows: pasted at record 2, p2 goes to its note
        // and q2 to its extra, and the next two lines fill records 3 and 4.
        QGuiApplication::clipboard()->setText("p2\tq2\np3\tq3\np4\tq4");
        frame->Paste();
        // The pasted block stays selected; the user's next click clears it.
        frame->NGrid->ClearSelection();
        at(5, "note");
        frame->SetNull();
        at(1, "note");
        frame->DeleteRecords();
        EXPECT_FALSE(frame->PanelPostAll->isHidden());
        // The paste updates records 2, 3 and 4 and the NULL updates record 5, which makes four
        // updates; the deleted record 1 is the fifth.
        EXPECT_EQ(frame->FPostAllMsgLabel->text(), "5 pending records (Update: 4, Delete: 1)");
        EXPECT_EQ(rows(table), before) << "nothing is written before the user decides";
        if (c.ending == Discard) {
            frame->FPostAllCancelButton->click();
            EXPECT_TRUE(frame->PanelPostAll->isHidden());
        } else {
            // The result of an apply arrives through an event, so it is waited for, while a
            // discard is checked right after the click.
            const std::optional<bool> outcome = post([this] { frame->FPostAllApplyButton->click(); });
            ASSERT_TRUE(outcome.has_value());
            EXPECT_TRUE(*outcome);
        }
        EXPECT_EQ(rows(table), c.after);
        delete frame;
        // Nulled so that TearDown does not release it a second time; the next case opens its own.
        frame = nullptr;
        facade.closeFormService(service);
        service = nullptr;
    }

    // Two rows with one key: the post fails, says so and keeps the edits.
    openEditable();
    // The apply case deleted id 1, so record 1 is now id 2. Pasting 3 over it collides with the
    // row that already has that key.
    at(1, "id");
    QGuiApplication::clipboard()->setText("3");
    frame->Paste();
    const std::optional<bool> outcome = post([this] { frame->FPostAllApplyButton->click(); });
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(*outcome);
    EXPECT_TRUE(frame->CCDatasetForDisplay()->GetCachedUpdateContentChanged());
    // The table must still hold exactly what the apply case left.
    EXPECT_EQ(rows(table), cases[1].after);
    ZelmoraOptions.AutoApplyChanges = savedAutoApply;
}

TEST_F(PostgresPaneTest, ReplaceAllReachesTheTableOnlyWhenAppliedAndExactlyInTheMatchingCells)
{
    std::string error;
    // The update runs before the insert and so touches row 1 only. "red" then occurs in three
    // cells: the extra of row 1, the note of row 2 and, with a capital, the extra of row 3.
    ASSERT_TRUE(run({"ALTER TABLE " + schemaName + ".cells ADD COLUMN extra TEXT",
                     "UPDATE " + schemaName + ".cells SET extra = 'red car'",
                     "INSERT INTO " + schemaName + ".cells (id, note, extra) VALUES (2, 'red hat', 'blue'), "
                     "(3, 'green', 'Red sky')"},
                    error))
        << error;
    const std::string table = "SELECT id, note, extra FROM " + schemaName + ".cells ORDER BY id";
    const std::string before = rows(table);
    // Built on this test's context, so it is deleted at the end of the test, before TearDown
    // destroys that context.
    NotificationCenter = new TCONotificationCenter(facade.FCCHandle);

    // Cancelling comes first and must leave the rows as they were, so the second pass finds the
    // same three matches.
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "apply" : "cancel");
        openEditable();
        TSearchBar2HandlerForDataEdit *handler = frame->GridSearchHandler();
        int ends = 0;
        // The frame has its own handler on this event. It is kept and called from the counting
        // one, so the frame still reacts as usual.
        const TSearchBarEvent frameEvent = handler->OnSearchBarEvent;
        handler->OnSearchBarEvent = [&](TSearchBarEventType type) {
            if (type == stReplaceEnd)
                ++ends;
            frameEvent(type);
        };
        frame->show();
        at(1, "note");
        frame->ShowReplace();
        ASSERT_TRUE(handler->ShowingReplace());
        frame->SearchBarFrame()->cbFind->setEditText(QStringLiteral("red"));
        frame->SearchBarFrame()->edReplace->setText(QStringLiteral("pink"));
        handler->Replace(true);
        QElapsedTimer timer;
        timer.start();
        while (ends == 0 && timer.elapsed() < 20000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        // Exactly one end is expected; none means the wait ran out.
        ASSERT_EQ(ends, 1);
        // Letters match without case; the replaced cells wait for the user.
        EXPECT_EQ(frame->SearchBarFrame()->laMessage->text(), QStringLiteral("Matched 3, Replaced 3"));
        EXPECT_TRUE(frame->PanelPostAll->isVisibleTo(frame));
        EXPECT_EQ(rows(table), before);
        if (apply) {
            const std::optional<bool> outcome = post([this] { frame->FPostAllApplyButton->click(); });
            ASSERT_TRUE(outcome.has_value());
            EXPECT_TRUE(*outcome);
            // "Red sky" becomes "pink sky": the match ignores case, and the replacement goes in as
            // typed. Cells without the word, such as "plain text", stay the same.
            EXPECT_EQ(rows(table), "1,plain text,pink car|2,pink hat,blue|3,green,pink sky");
        } else {
            frame->FPostAllCancelButton->click();
            EXPECT_FALSE(handler->ReplaceAllMode());
            EXPECT_FALSE(frame->CCDatasetForDisplay()->GetCachedUpdateContentChanged());
            EXPECT_EQ(rows(table), before);
        }
        // Holds for both endings: neither may leave posting switched off in the dataset.
        EXPECT_FALSE(frame->CCDatasetForDisplay()->DisablePostAll());
        delete frame;
        frame = nullptr;
        facade.closeFormService(service);
        service = nullptr;
    }
    delete NotificationCenter;
    NotificationCenter = nullptr;
}

} // namespace

// A connection that keeps no password: the page fetch of the source tree's
// preview, run on a worker as the preview window runs it, brings up the
// password prompt through the program's callback and connects with what
// was typed.
TEST_F(PostgresPaneTest, APreviewOfAConnectionKeepingNoPasswordAsksForIt)
{
    if (!ThreadCenter)
        ThreadCenter = new TZelmoraThreadCenter;
    void *table = testTable(); // listed while the password was still kept
    ASSERT_NE(table, nullptr);
    constexpr qint32 ServerSettings = 10;
    void *settings = readObject(connection, ServerSettings);
    writeString(settings, 22, "");
    writeBool(settings, 23, false);
    // A password reset closes the connection, and what served its account
    // earlier in the run goes with it.
    ASSERT_TRUE(facade.closeConnection(connection));

    RegisterCCCallbackTable();
    // The dialog services and the hook are global, so both are saved here and put back as soon as
    // the wait is over.
    const TDialogServices saved = DialogServices();
    TDialogServices services = saved;
    services.RunAskPasswordDialog = &RunAskPasswordDialog;
    SetDialogServices(services);
    int asked = 0;
    const std::string typed = server.password;
    // Plays the user: it fills in the password and clicks OK. A dialog without exactly one
    // password panel is rejected, so the fetch ends instead of waiting for input that never comes.
    const ModalDialogHook savedHook = SetModalDialogHook([&](QDialog &dialog) {
        ++asked;
        const QList<TAskPasswordPanel *> panels = dialog.findChildren<TAskPasswordPanel *>();
        if (panels.size() != 1)
            return int(QDialog::Rejected);
        panels[0]->edPasswordValue->setText(QString::fromStdString(typed));
        dialog.findChild<QPushButton *>(QStringLiteral("btOK"))->click();
        return dialog.result();
    });

    service = facade.createFormService(FormTypeTableView);
    facade.openFormService(service);
    frame = new TDataEditFrame(nullptr, nullptr);
    std::optional<bool> fetched;
    bool done = false;
    void *form = service;
    // Preparing and fetching both run on the worker. form and table are captured by value, while
    // fetched and done are locals that the wait below keeps alive.
    frame->QueryThreadForDataset(
        [&, form, table] {
            facade.prepareTableViewForm(form, table);
            fetched = facade.fetchTableViewForm(form, false);
        },
        nullptr, [&](bool) { done = true; });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 15000) {
        // The prompt is a widget and can only run on this thread, so the worker gets its answer
        // only while events are handled here.
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    // Restored before the assertions, since a fatal one leaves the test at once.
    SetModalDialogHook(savedHook);
    SetDialogServices(saved);

    ASSERT_TRUE(done);
    EXPECT_EQ(asked, 1) << "the prompt comes up once";
    // Compared as an optional, so a fetch that never ran fails just like one that returned false.
    EXPECT_EQ(fetched, std::optional<bool>(true)) << facade.tableViewFormObtainLastError(service).toStdString();
    void *page = facade.tableViewFormObtainDataset(service);
    ASSERT_NE(page, nullptr);
    frame->SetCCDataset(page);
    EXPECT_EQ(frame->CCDatasetForDisplay()->RecordCount(), 1);
}
