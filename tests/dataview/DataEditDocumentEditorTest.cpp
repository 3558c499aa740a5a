// The MongoDB document editor run by the data viewer over editable
// in-memory results: saving writes the document, the host's post decides
// whether it stays, and the JSON view follows in place. The modal editor
// runs for real; a script steps it from inside its loop.
#include "DataEditFrameFixture.h"

#include "CCCallback.h"
#include "DialogServices.h"
#include "EEMemo.h"
#include "JsonViewText.h"
#include "ManipulateDocumentMONGODB.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const std::vector<KorFixtureColumn> Columns{{"_id", DatasetFieldTypeString, 24, 1},
                                            {"name", DatasetFieldTypeString, 40, 1}};

// Steps run one after another, each once the one before answered true.
void runScript(std::vector<std::function<bool()>> steps)
{
    auto *timer = new QTimer;
    auto shared = std::make_shared<std::vector<std::function<bool()>>>(std::move(steps));
    auto index = std::make_shared<std::size_t>(0);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, shared, index, started] {
        while (*index < shared->size() && (*shared)[*index]())
            ++*index;
        if (*index >= shared->size() || started->elapsed() > 10000)
            timer->deleteLater();
    });
    timer->start(10);
}

} // namespace

class DocumentEditorTest : public DataEditFrameTest {
protected:
    void open(const std::vector<const char *> &cells)
    {
        root = resultSet(ccMONGODB, Columns, cells);
        frame->Refresh(root);
        frame->OnActionPostAll = [this] {
            ++posts;
            return postSucceeds;
        };
    }
    TManipulateDocumentMONGODBForm *editor() const { return frame->ManipulateDocumentForm(); }
    bool prepared() const { return editor() && !editor()->FPreparing; }
    // Writes text into the prepared editor and presses Save.
    std::vector<std::function<bool()>> save(const QByteArray &text)
    {
        return {[this] { return prepared(); },
                [this, text] {
                    editor()->FEEMemo->SetText(text);
                    editor()->btSave->click();
                    return true;
                }};
    }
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
        QByteArray text(memo->GetTextLength(), '\0');
        memo->GetTextCopy(text.data());
        return text;
    }

    void *root = nullptr;
    int posts = 0;
    bool postSucceeds = true;
};

TEST_F(DocumentEditorTest, EditingADocumentReplacesItsBlockOfTheJsonViewInPlace)
{
    for (const int n : {1, 3}) {
        SCOPED_TRACE(n);
        open({"a1", "Ann", "a2", "Bo", "a3", "Cy"});
        frame->SetViewMode(vmJson);
        frame->CCDatasetForDisplay()->GotoMyBookmark(n);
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
        const qint64 header = 3 + 1 + 2 + (n > 1 ? 2 : 0);
        EXPECT_EQ(frame->JsonViewMemo()->GetCaret(), start + header);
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
    EXPECT_TRUE(jsonViewText().endsWith(ObtainJsonTextOfRow(2, CoreFacade->obtainJsonStringFromDatasetRow_Ansi(
                                                                 frame->CCDatasetForDisplay()->CCHandle(), 2))));
}

TEST_F(DocumentEditorTest, AFailedPostOfANewDocumentLeavesNoExtraRowAndKeepsTheEditorOpen)
{
    for (const bool hostAction : {true, false}) {
        SCOPED_TRACE(hostAction);
        open({"a1", "Ann", "a2", "Bo"});
        postSucceeds = false;
        if (!hostAction)
            frame->OnActionPostAll = nullptr;
        bool stayedOpen = false;
        auto steps = save(R"({"_id": "a9", "name": "Lost?"})");
        steps.push_back([this, &stayedOpen] {
            if (!editor() || editor()->FSavingDocument)
                return false;
            stayedOpen = editor()->isVisible() && editor()->DocumentText().contains("Lost?");
            return true;
        });
        steps.push_back(cancelWhenIdle());
        runScript(steps);
        frame->InsertDocument();

        EXPECT_TRUE(stayedOpen) << "the editor keeps the user's text";
        EXPECT_EQ(frame->CCDatasetForDisplay()->RecordCount(), 2);
        EXPECT_EQ(CoreFacade->obtainNumberOfRows(root), 2);
    }
}

TEST_F(DocumentEditorTest, AnInvalidDocumentIsReportedWithItsPositionAndNothingIsPosted)
{
    open({"a1", "Ann"});
    static QStringList shown;
    shown.clear();
    RegisterCCCallbackTable();
    const TDialogServices saved = DialogServices();
    TDialogServices services = saved;
    services.ShowErrorMessage = [](const QString &text) { shown << text; };
    SetDialogServices(services);
    runScript({save(R"({"_id": "a2",
  "name": })")[0],
               save(R"({"_id": "a2",
  "name": })")[1],
               cancelWhenIdle()});
    frame->InsertDocument();
    SetDialogServices(saved);

    EXPECT_EQ(posts, 0);
    EXPECT_EQ(frame->CCDatasetForDisplay()->RecordCount(), 1);
    ASSERT_FALSE(shown.isEmpty()) << "libkor tells what is wrong";
    EXPECT_TRUE(shown.join('\n').contains("line 2, column 11")) << shown.join('\n').toStdString();
}

TEST_F(DocumentEditorTest, EscapeInTheEditorClosesItAskingFirstWhenTheTextChanged)
{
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
        const ModalDialogHook previous = SetModalDialogHook([&](QDialog &) {
            ++asked;
            return c.answer;
        });
        bool stillOpen = false;
        bool finished = false;
        runScript({[this] { return prepared(); },
                   [this, &c] {
                       QWidget *typing = editor()->FEEMemo->EditingWindow();
                       if (c.type)
                           QTest::keyClick(typing, Qt::Key_X);
                       QTest::keyClick(typing, Qt::Key_Escape);
                       return true;
                   },
                   // A few ticks later, once the window had its chance to close.
                   [this, &stillOpen, ticks = 0]() mutable {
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
    open({});
    frame->EditDocument();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].texts.contains("There is no document to edit"));
    EXPECT_EQ(editor(), nullptr);
}
