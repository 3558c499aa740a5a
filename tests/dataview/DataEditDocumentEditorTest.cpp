// The MongoDB document editor run by the data viewer over editable
// in-memory results and a collection of the loopback stand-in: saving writes the document, the host's post decides
// whether it stays, and the JSON view follows in place. The modal editor
// runs for real; a script steps it from inside its loop.
#include "DataEditFrameFixture.h"

#include "CCCallback.h"
#include "DialogServices.h"
#include "EEMemo.h"
#include "JsonViewText.h"
#include "ManipulateDocumentMONGODB.h"
#include "MongoStandIn.h"
#include "DatasetTreeView.h"
#include "TreeViewVirtualNestedListFrame.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Two string columns, so the cells passed to open() are read in pairs: "a1", "Ann", "a2", "Bo"
// make two documents.
const std::vector<KorFixtureColumn> Columns{{"_id", DatasetFieldTypeString, 24, 1},
                                            {"name", DatasetFieldTypeString, 40, 1}};

// Steps run one after another, each once the one before answered true.
void runScript(std::vector<std::function<bool()>> steps)
{
    // A script has to be started before the call that opens the editor, because that call runs the
    // editor's own event loop and the timer fires inside it. The timer, the steps and the position
    // live on the heap, since this function returns before the first step has run.
    auto *timer = new QTimer;
    auto shared = std::make_shared<std::vector<std::function<bool()>>>(std::move(steps));
    auto index = std::make_shared<std::size_t>(0);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // The timer is the connection's context too, so deleting it ends the connection and frees the
    // steps the lambda shares.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, shared, index, started] {
        // Steps that answer true follow one another within a single tick. One that answers false
        // is tried again on the next tick, 10 ms later, so a step can wait for a state simply by
        // answering false.
        while (*index < shared->size() && (*shared)[*index]())
            ++*index;
        // A step that does not come true is given up after ten seconds, without a failure of its
        // own. Tests therefore set a flag or check the result to learn whether their steps ran.
        if (*index >= shared->size() || started->elapsed() > 10000)
            timer->deleteLater();
    });
    timer->start(10);
}

} // namespace

// The viewer over an in-memory result, with the host's post replaced by an answer the test
// chooses. The helpers return steps for runScript and do not act at once, so a test can join them
// and add its own in between.
class DocumentEditorTest : public DataEditFrameTest {
protected:
    // Shows a new result and installs the counting post again, which matters to a test that
    // removed it in an earlier round. The count in posts is not reset here.
    void open(const std::vector<const char *> &cells)
    {
        root = resultSet(ccMONGODB, Columns, cells);
        frame->Refresh(root);
        frame->OnActionPostAll = [this] {
            ++posts;
            return postSucceeds;
        };
    }
    // Null while no editor is open; the steps and the tests read that as "closed".
    TManipulateDocumentMONGODBForm *editor() const { return frame->ManipulateDocumentForm(); }
    // The editor exists before it is ready. Steps that write text or press keys wait until
    // FPreparing has dropped as well.
    bool prepared() const { return editor() && !editor()->FPreparing; }
    // Writes text into the prepared editor and presses Save.
    std::vector<std::function<bool()>> save(const QByteArray &text)
    {
        // Two steps, a wait and an action. The text is captured by value because the steps run
        // after this function has returned. The second answers true whatever the save leads to, so
        // the result has to be checked by a later step or by the test.
        return {[this] { return prepared(); },
                [this, text] {
                    editor()->FEEMemo->SetText(text);
                    editor()->btSave->click();
                    return true;
                }};
    }
    // For an editor that is expected to stay open: it waits for a running save to end, then clears
    // FQuitConfirm so that Cancel closes without a question. With no editor the step keeps
    // answering false until the script's time limit.
    std::function<bool()> cancelWhenIdle()
    {
        return [this] {
            if (!editor() || editor()->FSavingDocument)
                return false;
            editor()->FQuitConfirm = false;
            editor()->btCancel->click();
            return true;
        };
    }
    // Builds the whole JSON text and its block positions from the displayed rows. It is the
    // reference for the view, which has to reach the same result by changing only one block.
    TJsonViewText rebuilt()
    {
        TCCDataset *dataset = frame->CCDatasetForDisplay();
        return BuildJsonViewText(dataset->RecordCount(), [dataset](int row) {
            return CoreFacade->obtainJsonStringFromDatasetRow_Ansi(dataset->CCHandle(), row);
        });
    }
    QByteArray jsonViewText() const
    {
        TEEMemo *memo = frame->JsonViewMemo();
        // The buffer is made exactly as long as the text. A QByteArray keeps one more byte behind
        // its size, so a closing zero would fit as well.
        QByteArray text(memo->GetTextLength(), '\0');
        memo->GetTextCopy(text.data());
        return text;
    }

    // The handle under the displayed dataset, kept so that a test can count its rows apart from
    // what the viewer reports.
    void *root = nullptr;
    int posts = 0;
    bool postSucceeds = true;
};

TEST_F(DocumentEditorTest, EditingADocumentReplacesItsBlockOfTheJsonViewInPlace)
{
    // The first and the last of three documents: one block starts at offset 0 with nothing before
    // it, the other follows an earlier block.
    for (const int n : {1, 3}) {
        SCOPED_TRACE(n);
        open({"a1", "Ann", "a2", "Bo", "a3", "Cy"});
        frame->SetViewMode(vmJson);
        frame->CCDatasetForDisplay()->GotoMyBookmark(n);
        // Gives "a1" or "a3", the _id the current document already has, so the save replaces it.
        // The new name is longer than the old one, so the positions behind the block have to move
        // too.
        const QByteArray id = "a" + QByteArray::number(n);
        auto steps = save(R"({"_id": ")" + id + R"(", "name": "Changed name"})");
        runScript(steps);
        frame->EditDocument();

        EXPECT_EQ(editor(), nullptr) << "a successful save closes the editor";
        EXPECT_EQ(posts, 1);
        const TJsonViewText expected = rebuilt();
        EXPECT_EQ(jsonViewText(), expected.Text);
        EXPECT_EQ(frame->JsonViewDocumentPositionList(), expected.Positions);
        EXPECT_TRUE(jsonViewText().contains("Changed name"));
        // The caret stands after the document's "// n" line.
        const qint64 start = n == 1 ? 0 : expected.Positions[n - 2];
        // The caret's distance from the start of the block: 3 for "// ", 1 for the digit, 2 for
        // the line end, and 2 more for the line end that parts a later block from the one before.
        // That makes 6 for document 1, and 8 after Positions[1], the end of the second block, for
        // document 3. It holds for one-digit numbers only.
        const qint64 header = 3 + 1 + 2 + (n > 1 ? 2 : 0);
        EXPECT_EQ(frame->JsonViewMemo()->GetCaret(), start + header);
        // open() leaves the count alone, and each round expects exactly one post.
        posts = 0;
    }
}

TEST_F(DocumentEditorTest, InsertingAppendsTheNewDocumentsBlock)
{
    open({"a1", "Ann", "a2", "Bo"});
    frame->SetViewMode(vmJson);
    runScript(save(R"({"_id": "a9", "name": "New"})"));
    frame->InsertDocument();

    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(frame->CCDatasetForDisplay()->RecordCount(), 3);
    const TJsonViewText expected = rebuilt();
    EXPECT_EQ(jsonViewText(), expected.Text);
    EXPECT_EQ(frame->JsonViewDocumentPositionList(), expected.Positions);
    // Row indexes count from 0 here, so the third document is row 2. Its block has to be the end
    // of the text, with nothing left over behind it.
    EXPECT_TRUE(jsonViewText().endsWith(ObtainJsonTextOfRow(2, CoreFacade->obtainJsonStringFromDatasetRow_Ansi(
                                                                 frame->CCDatasetForDisplay()->CCHandle(), 2))));
}

TEST_F(DocumentEditorTest, AFailedPostOfANewDocumentLeavesNoExtraRowAndKeepsTheEditorOpen)
{
    // The first round has a host whose post answers false. The second has no host action at all,
    // so the callback is taken away after open() has installed it.
    for (const bool hostAction : {true, false}) {
        SCOPED_TRACE(hostAction);
        open({"a1", "Ann", "a2", "Bo"});
        postSucceeds = false;
        if (!hostAction)
            frame->OnActionPostAll = nullptr;
        bool stayedOpen = false;
        auto steps = save(R"({"_id": "a9", "name": "Lost?"})");
        // Looks at the editor only once the save has ended. If the editor had closed by mistake,
        // the step would never answer true and stayedOpen would keep its false.
        steps.push_back([this, &stayedOpen] {
            if (!editor() || editor()->FSavingDocument)
                return false;
            stayedOpen = editor()->isVisible() && editor()->DocumentText().contains("Lost?");
            return true;
        });
        // InsertDocument returns only when the editor is gone, so a script that leaves it open has
        // to close it in the end.
        steps.push_back(cancelWhenIdle());
        runScript(steps);
        frame->InsertDocument();

        EXPECT_TRUE(stayedOpen) << "the editor keeps the user's text";
        // The row added for the new document has to go from the displayed dataset and from the
        // result under it, hence two counts.
        EXPECT_EQ(frame->CCDatasetForDisplay()->RecordCount(), 2);
        EXPECT_EQ(CoreFacade->obtainNumberOfRows(root), 2);
    }
}

TEST_F(DocumentEditorTest, AnInvalidDocumentIsReportedWithItsPositionAndNothingIsPosted)
{
    open({"a1", "Ann"});
    // The replacement below captures nothing, so the list it fills has to be static. It is cleared
    // first because a static keeps its content when the test is repeated in one process.
    static QStringList shown;
    shown.clear();
    RegisterCCCallbackTable();
    const TDialogServices saved = DialogServices();
    TDialogServices services = saved;
    services.ShowErrorMessage = [](const QString &text) { shown << text; };
    SetDialogServices(services);
    // Both calls of save() build the same pair of steps; the wait is taken from one and the action
    // from the other, because a braced list cannot take a whole vector in.
    runScript({save(R"({"_id": "a2",
  "name": })")[0],
               save(R"({"_id": "a2",
  "name": })")[1],
               cancelWhenIdle()});
    frame->InsertDocument();
    // Put back before the checks, since a failing ASSERT leaves the function at once and later
    // tests would inherit the replaced dialogs.
    SetDialogServices(saved);

    EXPECT_EQ(posts, 0);
    EXPECT_EQ(frame->CCDatasetForDisplay()->RecordCount(), 1);
    ASSERT_FALSE(shown.isEmpty()) << "libkor tells what is wrong";
    // In the second line, two blanks, "name" in its quotes, the colon and a blank fill columns 1
    // to 10. The brace that stands where a value belongs is column 11.
    EXPECT_TRUE(shown.join('\n').contains("line 2, column 11")) << shown.join('\n').toStdString();
}

TEST_F(DocumentEditorTest, EscapeInTheEditorClosesItAskingFirstWhenTheTextChanged)
{
    // Each case says whether a key is typed first, what the question would be answered, how often
    // it must be asked and whether Escape closes the editor.
    struct Case {
        const char *how;
        bool type;
        int answer;
        int asked;
        bool closed;
    } const cases[] = {
        {"unchanged, closed at once", false, mrCancel, 0, true},
        {"changed, Cancel keeps it open", true, mrCancel, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        open({"a1", "Ann", "a2", "Bo"});
        int asked = 0;
        // Stands in for the modal question, counting it and giving the case's answer without
        // showing it. The editor itself does not pass through here, as the unchanged case expects
        // a count of 0.
        const ModalDialogHook previous = SetModalDialogHook([&](QDialog &) {
            ++asked;
            return c.answer;
        });
        bool stillOpen = false;
        // The steps write to variables of this round by reference, so the round has to wait for
        // this flag before it ends or the script would write to variables that are gone.
        bool finished = false;
        runScript({[this] { return prepared(); },
                   [this, &c] {
                       // Keys go to the inner window that takes the typing, as they would from a
                       // keyboard.
                       QWidget *typing = editor()->FEEMemo->EditingWindow();
                       if (c.type)
                           QTest::keyClick(typing, Qt::Key_X);
                       QTest::keyClick(typing, Qt::Key_Escape);
                       return true;
                   },
                   // A few ticks later, once the window had its chance to close.
                   [this, &stillOpen, ticks = 0]() mutable {
                       // The counter belongs to the lambda and keeps its value between ticks. The
                       // first four calls answer false and the fifth reads the state, so a close
                       // that takes effect a little later is still seen.
                       if (++ticks < 5)
                           return false;
                       stillOpen = editor() != nullptr;
                       return true;
                   },
                   // An editor left open is closed without a question.
                   [this, &finished] {
                       if (editor()) {
                           editor()->FQuitConfirm = false;
                           editor()->btCancel->click();
                       }
                       finished = true;
                       return true;
                   }});
        frame->EditDocument();
        // The script ends also when the editor closed at once.
        for (int i = 0; i < 200 && !finished; ++i)
            QTest::qWait(10);
        // In the case that closes at once, EditDocument returns while the script still counts its
        // ticks. The loop above gives it up to 200 waits of 10 ms, two seconds.
        ASSERT_TRUE(finished);
        SetModalDialogHook(previous);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(!stillOpen, c.closed);
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(posts, 0);
    }
}

TEST_F(DocumentEditorTest, EditingWithoutADocumentIsAnError)
{
    // No script is started: with no rows the call has to return by itself, leaving one recorded
    // message and no editor.
    open({});
    frame->EditDocument();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].texts.contains("There is no document to edit"));
    EXPECT_EQ(editor(), nullptr);
}

// Over a collection read from the loopback stand-in: once the editor's
// document is posted, the viewer shows it as the server holds it, as the
// same collection read again shows it: a field the document lacks is no
// field (not null), and its numbers and Booleans keep their kinds.
class DocumentEditorOverServerTest : public DataEditFrameTest {
protected:
    // Both documents have all five fields, so a document saved with fewer can show whether a
    // missing field stays missing or turns into null.
    static constexpr const char *Things = R"({"k": {"things": [
  {"_id": 1, "name": "one", "n": 1, "flag": true, "code": "c1"},
  {"_id": 2, "name": "two", "n": 2, "flag": false, "code": "c2"}
]}})";

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DataEditFrameTest::SetUp());
        // The server must be listening and hold its data before the collection is read. Posting
        // through libkor is set up after the dataset is shown, and the tests that show another
        // collection call it again for that one.
        ASSERT_NE(server.port(), 0);
        ASSERT_TRUE(server.loadFixture(Things));
        dataset = show(collection());
        postThroughLibkor();
        frame->resize(900, 500);
    }
    // Each call reads the server anew, which serves both to fill the viewer and to get a fresh
    // result to compare with. A failed read records a failure and returns null, so a test that
    // goes on with the handle checks it first.
    void *collection()
    {
        char *error = nullptr;
        void *handle = fixtures->openMongoCollection("127.0.0.1", server.port(), "k", "things", &error);
        EXPECT_NE(handle, nullptr) << (error ? error : "");
        // Called on success too, when error is still null.
        kor::stringFree(error);
        if (handle)
            made.push_back(handle);
        return handle;
    }
    TManipulateDocumentMONGODBForm *editor() const { return frame->ManipulateDocumentForm(); }
    // The cell menu's entry, chosen as the user does; the script types the
    // document into the prepared editor and presses its Save button.
    void saveThroughTheMenu(const QString &entry, const QByteArray &text)
    {
        // A failing ASSERT leaves only this function, so the caller wraps the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        QMenu menu;
        frame->ObtainCellActions(&menu, false);
        QAction *chosen = nullptr;
        for (QAction *action : menu.actions())
            if (action->text() == entry)
                chosen = action;
        ASSERT_NE(chosen, nullptr) << entry.toStdString();
        ASSERT_TRUE(chosen->isEnabled());
        runScript({[this] { return editor() && !editor()->FPreparing; },
                   [this, text] {
                       editor()->FEEMemo->SetText(text);
                       editor()->btSave->click();
                       return true;
                   }});
        chosen->trigger();
        // The trigger may return before the editor is gone, so its closing is awaited for up to
        // 500 times 10 ms, five seconds.
        for (int i = 0; i < 500 && editor(); ++i)
            QTest::qWait(10);
        ASSERT_EQ(editor(), nullptr) << "the save closes the editor";
    }
    // Reads the rows straight from a handle, so the viewer's result and a fresh read can be turned
    // into text in the same way and compared.
    static TJsonViewText jsonOf(void *handle)
    {
        return BuildJsonViewText(CoreFacade->obtainNumberOfRows(handle), [handle](int row) {
            return CoreFacade->obtainJsonStringFromDatasetRow_Ansi(handle, row);
        });
    }
    QByteArray jsonViewText() const
    {
        TEEMemo *memo = frame->JsonViewMemo();
        QByteArray text(memo->GetTextLength(), '\0');
        memo->GetTextCopy(text.data());
        return text;
    }
    // Paints the grid into a recorder and returns the strings drawn, so the check is on what the
    // user sees and not on the data behind it.
    QStringList paintedGrid() const
    {
        TextRecorder drawn(frame->NGrid->size());
        frame->NGrid->render(&drawn);
        return drawn.strings();
    }

    zelmora_test::MongoStandIn server;
    TCCDataset *dataset = nullptr;
};

TEST_F(DocumentEditorOverServerTest, APostedDocumentShowsAsTheServerHoldsItInEveryView)
{
    // The cases build on each other: server and viewer are not reset, so the two documents grow to
    // four before documents 1 and 2 are edited. Changing the order or a record number changes what
    // the later cases work on.
    struct Case {
        const char *name;
        TViewMode view;
        int record; // the current record when the entry is chosen
        const char *entry;
        const char *text;
    } const cases[] = {
        {"a new document in the grid", vmGrid, 1, "Add Document...", R"({"_id": 3, "name": "three", "n": 12})"},
        {"a new document in the JSON view", vmJson, 1, "Add Document...",
         R"({"_id": 4, "name": "four", "n": 2.5, "flag": false})"},
        {"an edited document in the JSON view", vmJson, 1, "Edit Document...",
         R"({"_id": 1, "name": "uno", "n": 1, "flag": true, "code": "c1"})"},
        {"an edited document that loses fields", vmGrid, 2, "Edit Document...", R"({"_id": 2, "n": 7})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frame->SetViewMode(c.view);
        frame->CCDatasetForDisplay()->GotoMyBookmark(c.record);
        ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(c.entry, c.text));

        void *viewer = frame->CCDatasetForDisplay()->CCHandle();
        const TJsonViewText shown = jsonOf(viewer);
        // A second read of the server is the reference. Comparing whole texts also catches a field
        // that came back as null or a number that changed its kind.
        const TJsonViewText reread = jsonOf(collection());
        EXPECT_EQ(shown.Text.toStdString(), reread.Text.toStdString()) << "the dataset holds what the server holds";
        // The dataset was checked first, so a difference here lies in the JSON view's own text,
        // which was either changed in place or built by this switch.
        frame->SetViewMode(vmJson);
        EXPECT_EQ(jsonViewText().toStdString(), reread.Text.toStdString());
        EXPECT_FALSE(jsonViewText().contains("null"));
        frame->SetViewMode(vmGrid);
        EXPECT_FALSE(paintedGrid().contains(QStringLiteral("(NULL)"))) << paintedGrid().join('|').toStdString();
    }
}

// A document edited in the editor and posted reads back into the viewer as
// a fresh read of the server gives it: each kind the server keeps stays a
// cell of its kind (a binary its bytes, a key bound its kind, code its
// text), not a document spelled in extended JSON.
TEST_F(DocumentEditorOverServerTest, AnEditedDocumentKeepsTheKindsOfItsMembers)
{
    // One field for each kind, all put into a single document. The 64-bit value 5000000000 is
    // above 2147483647, so it cannot pass as a 32-bit integer, and the binaries differ in their
    // subtype.
    struct Kind {
        const char *field;
        const char *value; // extended JSON of the fixture
    } const kinds[] = {
        {"bin", R"({"$binary": {"base64": "AAECAwQFBgcICQoLDA0ODw==", "subType": "00"}})"},
        {"uid", R"({"$binary": {"base64": "AAAAAAAAAAAAAAAAAAAAAA==", "subType": "04"}})"},
        {"md5", R"({"$binary": {"base64": "AAECAwQFBgcICQoLDA0ODw==", "subType": "05"}})"},
        {"when", R"({"$date": {"$numberLong": "1700000000000"}})"},
        {"lo", R"({"$minKey": 1})"},
        {"hi", R"({"$maxKey": 1})"},
        {"fn", R"({"$code": "function() { return 1; }"})"},
        {"re", R"({"$regularExpression": {"pattern": "^a", "options": "i"}})"},
        {"ts", R"({"$timestamp": {"t": 5, "i": 1}})"},
        {"dec", R"({"$numberDecimal": "1.5"})"},
        {"big", R"({"$numberLong": "5000000000"})"},
        {"oid", R"({"$oid": "5f0000000000000000000001"})"},
    };
    // Left without its closing brace: the loop appends the kinds, and the loadFixture call closes
    // the document and the collection around it.
    std::string document = R"({"_id": 1, "name": "name1")";
    for (const Kind &kind : kinds)
        document += std::string(", \"") + kind.field + "\": " + kind.value;
    ASSERT_TRUE(server.loadFixture(std::string(R"({"k": {"things": [)") + document + "}]}}"));
    dataset = show(collection());
    postThroughLibkor();
    frame->SetViewMode(vmGrid);
    frame->show();
    ASSERT_EQ(dataset->RecordCount(), 1);
    dataset->GotoMyBookmark(1);

    // The user changes only the name in the text the editor shows.
    QMenu menu;
    frame->ObtainCellActions(&menu, false);
    QAction *edit = nullptr;
    for (QAction *action : menu.actions())
        if (action->text() == QStringLiteral("Edit Document..."))
            edit = action;
    ASSERT_NE(edit, nullptr);
    runScript({[this] { return editor() && !editor()->FPreparing; },
               [this] {
                   // The edit starts from the editor's own text, so the other members go through
                   // its spelling and back. With its quotes, "name1" matches the value and not the
                   // key "name".
                   QByteArray text = editor()->FEEMemo->EEMemoText().toUtf8();
                   text.replace("\"name1\"", "\"edit1\"");
                   editor()->FEEMemo->SetText(text);
                   editor()->btSave->click();
                   return true;
               }});
    edit->trigger();
    for (int i = 0; i < 500 && editor(); ++i)
        QTest::qWait(10);
    ASSERT_EQ(editor(), nullptr) << "the save closes the editor";
    // Without this check a save that did nothing would pass, since the comparisons below would set
    // two reads of the unedited document side by side.
    ASSERT_NE(server.documentsJson("k", "things").front().find("edit1"), std::string::npos);

    void *viewer = frame->CCDatasetForDisplay()->CCHandle();
    void *fresh = collection();
    ASSERT_NE(fresh, nullptr);
    // Columns are found by name because the edited result and the fresh one need not have them in
    // the same order. A missing name gives -1, which the callers check before they use the index.
    const auto columnOf = [](void *handle, const char *name) {
        for (int c = 0; c < CoreFacade->obtainNumberOfColumns(handle); ++c)
            if (CoreFacade->obtainFieldNameAtIndex(handle, c) == QLatin1String(name))
                return c;
        return -1;
    };
    // The value type and the displayed text are both compared: a binary turned into a document
    // could differ in the one, a value read wrongly in the other.
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.field);
        const int shown = columnOf(viewer, kind.field), read = columnOf(fresh, kind.field);
        ASSERT_GE(shown, 0);
        ASSERT_GE(read, 0);
        EXPECT_EQ(int(CoreFacade->obtainValueTypeAtIndex(viewer, shown, 0)),
                  int(CoreFacade->obtainValueTypeAtIndex(fresh, read, 0)));
        EXPECT_EQ(CoreFacade->obtainDisplayData(viewer, shown, 0).toStdString(),
                  CoreFacade->obtainDisplayData(fresh, read, 0).toStdString());
    }
    // The tree view names a binary by its size, as after a fresh read.
    frame->SetViewMode(vmTree);
    TTreeViewVirtualNestedListDataNode *root = frame->TreeViewFrame()->List()->Root();
    ASSERT_NE(root, nullptr);
    QString uid;
    for (int i = 0; i < root->ChildNodesCount(); ++i)
        if (root->Child(i)->Key() == QLatin1String("uid"))
            uid = root->Child(i)->ValueTypeString() + ' ' + root->Child(i)->Value();
    // The base64 text of uid has 24 characters, two of them padding: 24 / 4 * 3 - 2 = 16 bytes.
    EXPECT_EQ(uid.toStdString(), "Binary (16 bytes)");

    // A changed member of a kind spelled as its extended JSON reaches the
    // server as that kind, not as a string.
    frame->SetViewMode(vmGrid);
    frame->CCDatasetForDisplay()->GotoMyBookmark(1);
    // The second edit needs a script of its own, as the first one ended with its last step.
    // "return 1;" stands only in the code member, so nothing else changes.
    runScript({[this] { return editor() && !editor()->FPreparing; },
               [this] {
                   QByteArray text = editor()->FEEMemo->EEMemoText().toUtf8();
                   text.replace("return 1;", "return 2;");
                   editor()->FEEMemo->SetText(text);
                   editor()->btSave->click();
                   return true;
               }});
    QMenu again;
    frame->ObtainCellActions(&again, false);
    for (QAction *action : again.actions())
        if (action->text() == QStringLiteral("Edit Document..."))
            action->trigger();
    for (int i = 0; i < 500 && editor(); ++i)
        QTest::qWait(10);
    ASSERT_EQ(editor(), nullptr);
    const std::string held = server.documentsJson("k", "things").front();
    // The server spells code as a nested document. Had it arrived as a string, the text after "fn"
    // would begin with a quote and the search would fail.
    EXPECT_NE(held.find(R"("fn" : { "$code" : "function() { return 2; }" })"), std::string::npos) << held;
}

// A string whose text reads like JSON (even like the extended JSON of one
// of the server's kinds) is a string: the tree shows it as one, and an
// edit of another member through the editor leaves it a string on the
// server.
TEST_F(DocumentEditorOverServerTest, AStringThatReadsLikeJsonStaysAString)
{
    // Extended JSON of three kinds, a plain object, an array, and one text with blanks in front,
    // which a test of the first character alone would treat differently.
    const char *const texts[] = {
        R"({"$code": "x"})",
        R"({"$date": "2024-01-01T00:00:00Z"})",
        R"({"$binary": {"base64": "AAE=", "subType": "00"}})",
        R"({"a": 1})",
        R"([1, 2])",
        R"(  {"$code": "y"})",
    };
    const auto quoted = [](std::string text) {
        // Puts a backslash before each quote. Stepping on by 2 passes both the backslash and the
        // quote it moved; a smaller step would find the same quote again without end. So {"a": 1}
        // becomes "{\"a\": 1}" inside its outer quotes. The texts hold no backslashes, so quotes
        // are all that needs escaping.
        for (std::size_t at = 0; (at = text.find('"', at)) != std::string::npos; at += 2)
            text.insert(at, 1, '\\');
        return '"' + text + '"';
    };
    const auto field = [](std::size_t i) { return "s" + std::to_string(i); };
    std::string document = R"({"_id": 1, "name": "name1")";
    for (std::size_t i = 0; i < std::size(texts); ++i)
        document += ", \"" + field(i) + "\": " + quoted(texts[i]);
    ASSERT_TRUE(server.loadFixture(std::string(R"({"k": {"things": [)") + document + "}]}}"));
    dataset = show(collection());
    postThroughLibkor();
    frame->show();
    ASSERT_EQ(dataset->RecordCount(), 1);

    // Run before and after the edit with the same expectations. An ASSERT inside leaves only the
    // lambda, so the calls are wrapped to stop the test too.
    const auto checkTree = [&](const char *when) {
        SCOPED_TRACE(when);
        frame->SetViewMode(vmTree);
        TTreeViewVirtualNestedListDataNode *root = frame->TreeViewFrame()->List()->Root();
        ASSERT_NE(root, nullptr);
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            SCOPED_TRACE(texts[i]);
            TTreeViewVirtualNestedListDataNode *node = nullptr;
            for (int n = 0; n < root->ChildNodesCount(); ++n)
                if (root->Child(n)->Key() == QString::fromStdString(field(i)))
                    node = root->Child(n);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->ValueTypeString().toStdString(), "String");
            EXPECT_EQ(node->Value().toStdString(), texts[i]);
        }
    };
    ASSERT_NO_FATAL_FAILURE(checkTree("as read"));

    // The user changes only the name in the text the editor shows.
    frame->SetViewMode(vmGrid);
    dataset->GotoMyBookmark(1);
    QMenu menu;
    frame->ObtainCellActions(&menu, false);
    QAction *edit = nullptr;
    for (QAction *action : menu.actions())
        if (action->text() == QStringLiteral("Edit Document..."))
            edit = action;
    ASSERT_NE(edit, nullptr);
    runScript({[this] { return editor() && !editor()->FPreparing; },
               [this] {
                   // The strings pass through the editor with their quotes escaped and have to
                   // come back as strings. Only the name is touched, as "name1" occurs in none of
                   // them.
                   QByteArray text = editor()->FEEMemo->EEMemoText().toUtf8();
                   text.replace("\"name1\"", "\"edit1\"");
                   editor()->FEEMemo->SetText(text);
                   editor()->btSave->click();
                   return true;
               }});
    edit->trigger();
    for (int i = 0; i < 500 && editor(); ++i)
        QTest::qWait(10);
    ASSERT_EQ(editor(), nullptr) << "the save closes the editor";

    const std::string held = server.documentsJson("k", "things").front();
    // The name has to have changed first, or the checks below would only find the strings as they
    // were loaded.
    ASSERT_NE(held.find("\"edit1\""), std::string::npos) << held;
    // Looks for the member with its escaped value, for instance "s3" : "{\"a\": 1}". A member that
    // had become an object would have a brace there instead of the quote.
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_NE(held.find('"' + field(i) + "\" : " + quoted(texts[i])), std::string::npos) << held;
    ASSERT_NO_FATAL_FAILURE(checkTree("after the edit"));
}

// An empty collection takes its first document: the navigator's Append
// button opens the document editor (there is no row to start from), and
// the saved document reaches the server and the grid.
TEST_F(DocumentEditorOverServerTest, AppendOnAnEmptyCollectionOpensTheDocumentEditor)
{
    ASSERT_TRUE(server.loadFixture(R"({"k": {"things": []}})"));
    // The handle is needed even though the collection is empty: no rows is a valid result, null is
    // a failed read.
    void *handle = collection();
    ASSERT_NE(handle, nullptr);
    dataset = show(handle);
    postThroughLibkor();
    frame->SetViewMode(vmGrid);
    frame->show();
    ASSERT_EQ(dataset->RecordCount(), 0);
    QWidget *append = frame->TovelDBNavigator1->Button(nbAppend);
    ASSERT_TRUE(append->isEnabled()) << "an empty collection takes documents";

    bool opened = false;
    // Wait and action are one step here, so that opened is set only when an editor really came and
    // was ready.
    runScript({[this, &opened] {
                   if (!editor() || editor()->FPreparing)
                       return false;
                   opened = true;
                   editor()->FEEMemo->SetText(R"({"_id": 1, "name": "first"})");
                   editor()->btSave->click();
                   return true;
               }});
    QTest::mouseClick(append, Qt::LeftButton);
    // The click may return before the editor exists, so an absent editor does not yet mean it has
    // closed. The loop goes on until it was seen open and is gone again, for five seconds at most.
    for (int i = 0; i < 500 && (editor() || !opened); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(opened) << "the document editor came instead of a row";
    EXPECT_EQ(editor(), nullptr);
    ASSERT_EQ(frame->CCDatasetForDisplay()->RecordCount(), 1);
    // The comparison covers the whole collection, so an extra empty document from a row added
    // beside the editor would fail too.
    EXPECT_EQ(server.documentsJson("k", "things"), std::vector<std::string>{R"({ "_id" : 1, "name" : "first" })"});
}

// An empty collection's tree view takes a first value: Tab opens a new
// field of a new document, and what is typed there becomes that document,
// pending until the bar applies it.
TEST_F(DocumentEditorOverServerTest, TheTreeOfAnEmptyCollectionTakesItsFirstDocument)
{
    ASSERT_TRUE(server.loadFixture(R"({"k": {"things": []}})"));
    void *handle = collection();
    ASSERT_NE(handle, nullptr);
    dataset = show(handle);
    postThroughLibkor();
    // Every change waits for the bar, as in the collection viewer.
    frame->AutoApplySingleChanges = false;
    frame->show();
    frame->SetViewMode(vmTree);
    // Lets the tree take the new view's state before the keys arrive.
    QCoreApplication::processEvents();
    ASSERT_EQ(dataset->RecordCount(), 0);
    auto *list = frame->TreeViewFrame()->List();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_NE(list->EditingRowInfo(), nullptr) << "a new field waits for its name";
    // The focused widget is asked for again before each key, because Tab moves from the box for
    // the name to the one for the value and an earlier pointer would send the text to the wrong
    // place.
    QTest::keyClicks(QApplication::focusWidget(), "name");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "first");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // In the grid the typed document must show up as a row, which the record count below confirms.
    frame->SetViewMode(vmGrid);
    QCoreApplication::processEvents();
    ASSERT_EQ(frame->CCDatasetForDisplay()->RecordCount(), 1);
    ASSERT_TRUE(frame->PanelPostAll->isVisibleTo(frame)) << "the new document is pending";
    // The row exists only in the viewer so far; a document found here would mean the change did
    // not wait for the bar.
    EXPECT_TRUE(server.documentsJson("k", "things").empty());
    QTest::mouseClick(frame->FPostAllApplyButton, Qt::LeftButton);
    // Applying may end after the click has returned, so the server is asked again for up to three
    // seconds.
    for (int i = 0; i < 300 && server.documentsJson("k", "things").empty(); ++i)
        QTest::qWait(10);
    const std::vector<std::string> held = server.documentsJson("k", "things");
    ASSERT_EQ(held.size(), 1u);
    // Only the typed member is searched for. No _id was typed, so the document's full text is not
    // fixed by this test.
    EXPECT_NE(held.front().find(R"("name" : "first")"), std::string::npos) << held.front();
}

// The editor shows the document as one plain block: no fold markers, no
// wrapped lines, whatever the editor options say.
TEST_F(DocumentEditorTest, TheEditorFoldsNothingAndWrapsNothing)
{
    // The options are global, so a copy is kept and put back before the checks. Both are switched
    // on to make sure that a false below comes from the editor and not from the options.
    const TZelmoraOptions saved = ZelmoraOptions;
    ZelmoraOptions.EditorUseCodeFolding = true;
    ZelmoraOptions.EditorUseWordWrap = true;
    open({"a1", "Ann"});
    QMenu menu;
    frame->ObtainCellActions(&menu, false);
    QAction *edit = nullptr;
    for (QAction *action : menu.actions())
        if (action->text() == "Edit Document...")
            edit = action;
    ASSERT_NE(edit, nullptr);
    // Both start as true, so the test fails if the script never gets to read them.
    bool folding = true, wrapping = true;
    runScript({[this] { return prepared(); },
               [this, &folding, &wrapping] {
                   // Read while the editor is open, since it no longer exists once the script has
                   // cancelled it.
                   folding = editor()->FEEMemo->GetUseFolding();
                   wrapping = editor()->FEEMemo->GetWordWrap();
                   return true;
               },
               cancelWhenIdle()});
    edit->trigger();
    ZelmoraOptions = saved;
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(folding);
    EXPECT_FALSE(wrapping);
}
