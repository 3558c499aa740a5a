// Edits of a MongoDB collection's documents in the designer's preview
// window, against the in-process stand-in: the edits wait in the window
// until they are applied, the pending count is the number of documents
// changed, every way out of the window asks first, Discard leaves the
// server as it was, and a write the server refuses keeps the edits pending.
#include "ChartsDataSourcePreviewDataForm.h"

#include "CCDataset.h"
#include "DataEditFrame.h"
#include "DialogServices.h"
#include "NotificationBar.h"
#include "StandInDatabase.h"
#include "TovelDBNavigator.h"
#include "ZelmoraGrid.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace libkorInterface;

namespace {

using designertest::waitUntil;

// The error boxes the core library asked for, in order.
QStringList &errorBoxes()
{
    static QStringList shown;
    return shown;
}

class CollectionPreviewEditsTest : public standin::ShopDatabaseTest {
protected:
    void SetUp() override
    {
        // The boxes the core library would show are kept instead.
        errorBoxes().clear();
        popError = [](void *, std::intptr_t, const char *text) { errorBoxes().append(QString::fromUtf8(text)); };
        ShopDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        orders = shopCollection("orders");
        ASSERT_NE(orders, nullptr);
        previousHook = SetModalDialogHook([this](QDialog &dialog) { return answer(dialog); });
    }
    void TearDown() override
    {
        SetModalDialogHook(previousHook);
        if (preview) {
            preview->hide();
            delete preview.data();
        }
        if (threads)
            threads->WaitThreadsTerminate();
        stopCore();
    }

    // The preview of the collection, as the designer opens it, with its
    // first page read; script runs inside the window's modal loop, which
    // ends when the window closes (or, should the script leave it open,
    // when the script is over).
    void runPreview(const std::function<void()> &script)
    {
        TVTItemNodeObjectEx node;
        node.Name = QStringLiteral("orders");
        node.CCObject = orders;
        node.CCSchema = database;
        node.ConnType = ccMONGODB;
        node.ItemType = itTable;
        preview = TBaseForm::Create<TChartsDataSourcePreviewDataForm>(nullptr);
        preview->PrepareShowLibKor(ccMONGODB, orders, database, node);
        QTimer::singleShot(0, preview, [this, script] {
            EXPECT_TRUE(waitUntil([&] { return dataset() && !preview->ThreadOpened(); }));
            if (dataset()) {
                dataset()->First();
                script();
            }
            leftOpen = preview && preview->isVisible();
            if (leftOpen)
                preview->hide();
        });
        preview->ShowModal();
    }

    TDataEditFrame *frame() const { return preview->Frame(); }
    TCCDataset *dataset() const { return preview ? frame()->CCDatasetForDisplay() : nullptr; }
    TZelmoraGrid *grid() const { return frame()->NGrid; }
    int gridCol(const char *name) const
    {
        for (int i = 0; i < grid()->ColumnCount(); ++i)
            if (grid()->Column(i)->FieldName == QLatin1String(name))
                return i + grid()->IndicatorOffset();
        ADD_FAILURE() << "no column " << name;
        return -1;
    }
    // Types a new value into the cell of the record (1-based) as the user
    // does: a click on the cell opens its editor, the text replaces what is
    // there, Enter ends the edit.
    void typeInto(int record, const char *field, const QString &text)
    {
        const QRect cell = grid()->CellRect(gridCol(field), grid()->TopRow() + record - 1);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_TRUE(waitUntil([&] { return grid()->EditorMode() && grid()->InplaceEditorW(); }, 20000))
            << "no editor on " << field;
        QWidget *editor = grid()->InplaceEditorW();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Keys typed one by one, each to where the focus is when it comes.
    static void typeKeys(const QString &text)
    {
        for (const QChar c : text) {
            QWidget *target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, c.toLatin1());
        }
    }
    // The customer the server holds for the order id.
    std::string storedCustomer(int id) const
    {
        const std::string key = "{ \"_id\" : " + std::to_string(id) + ",";
        for (const std::string &document : mongo.documentsJson("shop", "orders"))
            if (document.rfind(key, 0) == 0) {
                const std::size_t at = document.find("\"customer\" : \"");
                return at == std::string::npos ? std::string()
                                               : document.substr(at + 14, document.find('"', at + 14) - at - 14);
            }
        return {};
    }
    QString pendingText() const
    {
        return frame()->PanelPostAll->isHidden() ? QString() : frame()->FPostAllMsgLabel->text();
    }

    // A way the user takes out of the window or away from its rows.
    struct Way {
        const char *name;
        std::function<void()> go;
    };

    // Order 3's customer typed over, then the way taken, its question
    // answered Cancel.
    void editThenAnswerCancel(const Way &way)
    {
        typeInto(3, "customer", QStringLiteral("Clara"));
        pressing = QStringLiteral("Cancel");
        way.go();
    }

    // The questions asked, and the button of each that the user presses.
    struct Question {
        QString title, text;
    };
    int answer(QDialog &dialog)
    {
        QString text;
        for (QLabel *label : dialog.findChildren<QLabel *>())
            if (!label->text().isEmpty())
                text += label->text() + QLatin1Char('\n');
        asked.push_back({dialog.windowTitle(), text});
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (!button->isHidden() && button->text().startsWith(pressing)) {
                button->click();
                return dialog.result();
            }
        ADD_FAILURE() << "no button " << pressing.toStdString() << " in " << text.toStdString();
        return int(QDialog::Rejected);
    }

    void *orders = nullptr;
    QPointer<TChartsDataSourcePreviewDataForm> preview;
    ModalDialogHook previousHook;
    std::vector<Question> asked;
    QString pressing = QStringLiteral("Cancel");
    bool leftOpen = false;
};

} // namespace

// Two documents changed wait in the window: the count says two, and the
// server has neither until Apply.
TEST_F(CollectionPreviewEditsTest, EditsOfTwoDocumentsWaitUntilAppliedAndAreCountedByDocument)
{
    runPreview([&] {
        typeInto(1, "customer", QStringLiteral("Anna"));
        typeInto(2, "customer", QStringLiteral("Bobby"));
        typeInto(2, "city", QStringLiteral("Molde"));
        EXPECT_EQ(mongo.commandCount("update"), 0) << "nothing reaches the server before Apply";
        EXPECT_TRUE(pendingText().startsWith(QStringLiteral("2 pending records"))) << pendingText().toStdString();
        frame()->FPostAllApplyButton->click();
        EXPECT_TRUE(waitUntil([&] { return storedCustomer(2) == "Bobby"; }));
        EXPECT_EQ(storedCustomer(1), "Anna");
        EXPECT_TRUE(waitUntil([&] {
            return !frame()->PostRunning() && pendingText().isEmpty() && !dataset()->GetCachedUpdateContentChanged();
        }));
        preview->close();
    });
    EXPECT_FALSE(leftOpen);
    EXPECT_TRUE(asked.empty()) << "nothing was pending when the window closed";
}

// Escape on the grid, Escape on the window and the window's close each ask
// the pending-record question first; Cancel keeps the window and the edit,
// Discard closes it and leaves the server as it was, Apply writes and closes.
TEST_F(CollectionPreviewEditsTest, EveryWayOutAsksFirstAndDiscardLeavesTheServerAsItWas)
{
    const Way ways[] = {
        {"Escape on the grid", [this] { QTest::keyClick(grid(), Qt::Key_Escape); }},
        {"Escape on the window", [this] { QTest::keyClick(preview, Qt::Key_Escape); }},
        {"the window's close", [this] { preview->close(); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        asked.clear();
        runPreview([&] {
            editThenAnswerCancel(way);
            ASSERT_EQ(asked.size(), 1u) << "asked before leaving";
            EXPECT_EQ(asked[0].title, QStringLiteral("Pending Record"));
            EXPECT_TRUE(asked[0].text.contains(QStringLiteral("There is 1 pending record"))) << asked[0].text.toStdString();
            EXPECT_TRUE(preview->isVisible()) << "Cancel stays";
            EXPECT_FALSE(pendingText().isEmpty()) << "and keeps the edit";

            pressing = QStringLiteral("Discard");
            way.go();
            QApplication::processEvents();
        });
        EXPECT_FALSE(leftOpen) << "Discard closes";
        EXPECT_EQ(asked.size(), 2u);
        EXPECT_EQ(storedCustomer(3), "Cleo");
        EXPECT_EQ(mongo.commandCount("update"), 0);
        delete preview.data();
    }

    asked.clear();
    runPreview([&] {
        typeInto(3, "customer", QStringLiteral("Clara"));
        pressing = QStringLiteral("Apply Changes to 1 Record");
        preview->close();
        waitUntil([&] { return !preview || !preview->isVisible(); });
    });
    EXPECT_FALSE(leftOpen) << "Apply writes, then closes";
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(storedCustomer(3), "Clara");
}

// A write the server refuses leaves the edit pending in the window, with
// the bar's Apply and the navigator's post still there to try again.
TEST_F(CollectionPreviewEditsTest, ARefusedWriteKeepsTheEditPendingAndThePostButtonEnabled)
{
    mongo.refuseWrites("not authorized on shop to execute command update");
    runPreview([&] {
        typeInto(4, "customer", QStringLiteral("Dagny"));
        frame()->FPostAllApplyButton->click();
        EXPECT_TRUE(waitUntil([&] { return mongo.commandCount("update") > 0 && !dataset()->PostAllThreadActive; }));
        QApplication::processEvents();
        EXPECT_EQ(storedCustomer(4), "Dag");
        EXPECT_TRUE(pendingText().startsWith(QStringLiteral("1 pending record"))) << pendingText().toStdString();
        EXPECT_TRUE(dataset()->GetCachedUpdateContentChanged());
        EXPECT_TRUE(frame()->TovelDBNavigator1->Button(nbPost)->isEnabled()) << "the post button can try again";

        mongo.refuseWrites({});
        frame()->FPostAllApplyButton->click();
        EXPECT_TRUE(waitUntil([&] { return storedCustomer(4) == "Dagny" && !frame()->PostRunning(); }));
        preview->close();
    });
    EXPECT_FALSE(leftOpen);
}

// The server's refusal of a write is said in the bar above the rows, where
// it stays while the edit waits to be tried again, not in a box that has to
// be closed first; a write that then goes in takes the bar away.
TEST_F(CollectionPreviewEditsTest, ARefusedWriteIsSaidAboveTheRowsAndNotInABox)
{
    mongo.refuseWrites("not authorized on shop to execute command update");
    runPreview([&] {
        typeInto(4, "customer", QStringLiteral("Dagny"));
        frame()->FPostAllApplyButton->click();
        EXPECT_TRUE(waitUntil([&] { return mongo.commandCount("update") > 0 && !frame()->PostRunning(); }));
        QApplication::processEvents();
        EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join(u'\n').toStdString();
        TNotificationBar *bar = preview->FillResultBar();
        ASSERT_NE(bar, nullptr) << "the refusal is said in the window";
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(bar->Message().contains(QStringLiteral("not authorized on shop"))) << bar->Message().toStdString();
        EXPECT_TRUE(pendingText().startsWith(QStringLiteral("1 pending record"))) << pendingText().toStdString();

        mongo.refuseWrites({});
        frame()->FPostAllApplyButton->click();
        EXPECT_TRUE(waitUntil([&] { return storedCustomer(4) == "Dagny" && !frame()->PostRunning(); }));
        QApplication::processEvents();
        EXPECT_FALSE(bar->isVisible()) << "a write that went in takes the refusal away";
        preview->close();
    });
    EXPECT_FALSE(leftOpen);
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join(u'\n').toStdString();
}

// The navigator's Refresh reads the documents again; an edit still pending
// is first put to the user: Cancel keeps it and reads nothing, Discard drops
// it and reads the server's documents, Apply writes it and then reads.
TEST_F(CollectionPreviewEditsTest, RefreshAsksAboutAPendingEditBeforeReadingAgain)
{
    struct Case {
        const char *press;
        bool pendingAfter;
        const char *stored;
        const char *shown;
    };
    for (const Case &c : {Case{"Cancel", true, "Cleo", "Clara"}, Case{"Discard", false, "Cleo", "Cleo"},
                          Case{"Apply Changes to 1 Record", false, "Clara", "Clara"}}) {
        SCOPED_TRACE(c.press);
        asked.clear();
        runPreview([&] {
            typeInto(3, "customer", QStringLiteral("Clara"));
            ASSERT_FALSE(pendingText().isEmpty());
            pressing = QString::fromLatin1(c.press);
            const int finds = mongo.commandCount("find") + mongo.commandCount("aggregate");
            QTest::mouseClick(frame()->TovelDBNavigator1->Button(nbRefresh), Qt::LeftButton);
            EXPECT_TRUE(waitUntil([&] { return !preview->ThreadOpened() && !frame()->PostRunning(); }));
            QApplication::processEvents();
            ASSERT_EQ(asked.size(), 1u) << "asked before reading again";
            EXPECT_TRUE(asked[0].text.contains(QStringLiteral("There is 1 pending record"))) << asked[0].text.toStdString();
            EXPECT_EQ(storedCustomer(3), c.stored);
            EXPECT_EQ(mongo.commandCount("update") > 0, c.stored == std::string("Clara"));
            EXPECT_EQ(mongo.commandCount("find") + mongo.commandCount("aggregate") > finds, !c.pendingAfter)
                << "read again unless cancelled";
            EXPECT_EQ(pendingText().isEmpty(), !c.pendingAfter) << pendingText().toStdString();
            ASSERT_NE(dataset(), nullptr);
            dataset()->GotoMyBookmark(3);
            EXPECT_EQ(dataset()->FieldByName("customer")->AsString(), QString::fromLatin1(c.shown));
            pressing = QStringLiteral("Discard");
            preview->close();
        });
        delete preview.data();
    }
}

// A question answered Cancel ends what asked it: the edit kept pending and
// applied later on the bar is only written; the window neither closes nor
// reads its documents again for a question already answered.
TEST_F(CollectionPreviewEditsTest, AnEditAppliedAfterAQuestionWasCancelledIsOnlyWritten)
{
    const Way ways[] = {
        {"the window's close", [this] { preview->close(); }},
        {"Refresh", [this] { QTest::mouseClick(frame()->TovelDBNavigator1->Button(nbRefresh), Qt::LeftButton); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        asked.clear();
        runPreview([&] {
            editThenAnswerCancel(way);
            ASSERT_EQ(asked.size(), 1u);
            const int finds = mongo.commandCount("find") + mongo.commandCount("aggregate");
            QTest::mouseClick(frame()->FPostAllApplyButton, Qt::LeftButton);
            EXPECT_TRUE(waitUntil([&] {
                return storedCustomer(3) == "Clara" && !frame()->PostRunning() && !preview->ThreadOpened();
            }));
            QApplication::processEvents();
            EXPECT_TRUE(preview->isVisible()) << "the window stays open";
            EXPECT_FALSE(preview->ThreadOpened());
            EXPECT_EQ(mongo.commandCount("find") + mongo.commandCount("aggregate"), finds) << "nothing is read again";
            EXPECT_TRUE(pendingText().isEmpty()) << pendingText().toStdString();
            EXPECT_EQ(asked.size(), 1u) << "nothing more is asked";
            preview->close();
        });
        EXPECT_FALSE(leftOpen) << "the window's own close still closes it";
        delete preview.data();
    }
}

// Once the edits are taken back the navigator offers neither to apply nor
// to discard: from the bar's Discard, from the navigator's own, and from the
// bar's Discard after the server refused the write.
TEST_F(CollectionPreviewEditsTest, DiscardingTheEditsLeavesTheNavigatorNothingToApplyOrDiscard)
{
    struct Case {
        const char *name;
        bool refusedFirst;
        int by; // 0 the bar's Discard, 1 the navigator's, 2 Refresh's question
        TViewMode view;
    };
    for (const Case c : {Case{"the bar's Discard", false, 0, vmGrid}, Case{"the navigator's Discard", false, 1, vmGrid},
                         Case{"Discard after a refused write", true, 0, vmGrid},
                         Case{"Refresh answered Discard", false, 2, vmGrid},
                         Case{"the navigator's Discard in the tree", false, 1, vmTree},
                         Case{"the bar's Discard in the JSON view", false, 0, vmJson},
                         Case{"the navigator's Discard in the JSON view", false, 1, vmJson}}) {
        SCOPED_TRACE(c.name);
        mongo.refuseWrites(c.refusedFirst ? "not authorized on shop to execute command update" : "");
        runPreview([&] {
            TTovelDBNavigator *navigator = frame()->TovelDBNavigator1;
            typeInto(4, "customer", QStringLiteral("Dagny"));
            ASSERT_TRUE(navigator->Button(nbPost)->isEnabled());
            if (c.refusedFirst) {
                QTest::mouseClick(frame()->FPostAllApplyButton, Qt::LeftButton);
                ASSERT_TRUE(waitUntil([&] { return mongo.commandCount("update") > 0 && !frame()->PostRunning(); }));
                QApplication::processEvents();
                ASSERT_FALSE(pendingText().isEmpty());
            }
            frame()->SetViewMode(c.view);
            QApplication::processEvents();
            pressing = QStringLiteral("Discard");
            QWidget *button = c.by == 0   ? static_cast<QWidget *>(frame()->FPostAllCancelButton)
                              : c.by == 1 ? navigator->Button(nbCancel)
                                          : navigator->Button(nbRefresh);
            QTest::mouseClick(button, Qt::LeftButton);
            waitUntil([&] { return !preview->ThreadOpened(); });
            QApplication::processEvents();
            EXPECT_FALSE(dataset()->GetCachedUpdateContentChanged());
            EXPECT_TRUE(pendingText().isEmpty()) << pendingText().toStdString();
            EXPECT_FALSE(navigator->Button(nbPost)->isEnabled());
            EXPECT_FALSE(navigator->Button(nbCancel)->isEnabled());
            preview->close();
        });
        EXPECT_FALSE(leftOpen);
        EXPECT_EQ(storedCustomer(4), "Dag");
        delete preview.data();
    }
}

// Reading the documents again keeps the user's place: after the navigator's
// Refresh and after the bar's Apply the current cell is the one it was.
TEST_F(CollectionPreviewEditsTest, RefreshAndApplyKeepTheCurrentRecordAndColumn)
{
    const Way ways[] = {
        {"Refresh", [this] { QTest::mouseClick(frame()->TovelDBNavigator1->Button(nbRefresh), Qt::LeftButton); }},
        {"Apply",
         [this] {
             typeInto(4, "qty", QStringLiteral("9"));
             QTest::mouseClick(frame()->FPostAllApplyButton, Qt::LeftButton);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        runPreview([&] {
            const int record = std::string(way.name) == "Apply" ? 4 : 3;
            // The first column frozen, the cell further right.
            grid()->SetFixedCols(gridCol("_id") + 1);
            dataset()->GotoMyBookmark(record);
            grid()->SetCol(gridCol("qty"));
            way.go();
            EXPECT_TRUE(waitUntil([&] { return !preview->ThreadOpened() && !frame()->PostRunning(); }));
            QApplication::processEvents();
            ASSERT_NE(dataset(), nullptr);
            EXPECT_EQ(dataset()->RecNo(), record);
            EXPECT_EQ(grid()->Col(), gridCol("qty"));
            EXPECT_EQ(grid()->FixedCols(), gridCol("_id") + 1);
            pressing = QStringLiteral("Discard");
            preview->close();
        });
        delete preview.data();
    }
}

// A new document made with the navigator's "+" right after the window has
// read its documents waits like every other edit: the grid has the focus,
// so the first key typed is the new row's first character, Tab goes on to
// the next field, Enter ends the row, and nothing reaches the server
// before Apply.
TEST_F(CollectionPreviewEditsTest, ANewDocumentIsTypedIntoAndWaitsUntilApplied)
{
    runPreview([&] {
        grid()->SetCol(gridCol("_id"));
        QTest::mouseClick(frame()->TovelDBNavigator1->Button(nbAppend), Qt::LeftButton);
        ASSERT_EQ(dataset()->State(), dsInsert);
        typeKeys(QStringLiteral("9"));
        ASSERT_TRUE(grid()->EditorMode());
        QWidget *editor = grid()->InplaceEditorW();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->property("text").toString(), QStringLiteral("9")) << "the first key is kept";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(grid()->Col(), gridCol("customer")) << "Tab leaves the cell";
        typeKeys(QStringLiteral("Zed"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(mongo.commandCount("insert"), 0) << "nothing reaches the server before Apply";
        EXPECT_EQ(mongo.documentsJson("shop", "orders").size(), 8u);
        EXPECT_TRUE(pendingText().startsWith(QStringLiteral("1 pending record"))) << pendingText().toStdString();

        QTest::mouseClick(frame()->FPostAllApplyButton, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return mongo.documentsJson("shop", "orders").size() == 9u && !frame()->PostRunning(); }));
        const std::vector<std::string> documents = mongo.documentsJson("shop", "orders");
        ASSERT_EQ(documents.size(), 9u);
        EXPECT_NE(documents.back().find("\"customer\" : \"Zed\""), std::string::npos) << documents.back();
        preview->close();
    });
}

// Enter on the grid outside a cell's editor is the grid's key, never the
// window's: the bar's Apply stays unpressed and the edits wait, be it a new
// empty row or a changed cell.
TEST_F(CollectionPreviewEditsTest, EnterOnTheGridWritesNothing)
{
    const Way ways[] = {
        {"new row", [this] { QTest::mouseClick(frame()->TovelDBNavigator1->Button(nbAppend), Qt::LeftButton); }},
        {"changed cell", [this] { typeInto(2, "customer", QStringLiteral("Ann")); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        runPreview([&] {
            const int writes = mongo.commandCount("insert") + mongo.commandCount("update");
            const std::vector<std::string> stored = mongo.documentsJson("shop", "orders");
            way.go();
            ASSERT_FALSE(grid()->EditorMode());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::qWait(200);
            EXPECT_FALSE(frame()->PostRunning());
            EXPECT_EQ(mongo.commandCount("insert") + mongo.commandCount("update"), writes);
            EXPECT_EQ(mongo.documentsJson("shop", "orders"), stored);
            pressing = QStringLiteral("Discard");
            preview->close();
        });
        delete preview.data();
    }
}

// The bar's buttons go with the bar: after Apply or Discard the keys typed
// next reach the grid again, the first of them opening its cell's editor.
TEST_F(CollectionPreviewEditsTest, AfterApplyOrDiscardTheNextKeyGoesToTheGrid)
{
    const char *buttons[] = {"Apply", "Discard"};
    for (const char *button : buttons) {
        SCOPED_TRACE(button);
        runPreview([&] {
            typeInto(2, "customer", QStringLiteral("Ann"));
            ASSERT_TRUE(frame()->FPostAllApplyButton->isVisible());
            QTest::mouseClick(std::string(button) == "Apply" ? frame()->FPostAllApplyButton
                                                             : frame()->FPostAllCancelButton,
                              Qt::LeftButton);
            EXPECT_TRUE(waitUntil([&] { return !frame()->PostRunning() && !preview->ThreadOpened(); }));
            QApplication::processEvents();
            ASSERT_FALSE(frame()->FPostAllApplyButton->isVisible());
            typeKeys(QStringLiteral("Q"));
            ASSERT_TRUE(grid()->EditorMode()) << QApplication::focusWidget();
            EXPECT_EQ(grid()->InplaceEditorW()->property("text").toString(), QStringLiteral("Q"));
            pressing = QStringLiteral("Discard");
            preview->close();
        });
        delete preview.data();
    }
}
