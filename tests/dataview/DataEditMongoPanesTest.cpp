// The editor panes over a MongoDB collection read from the loopback
// stand-in: binary values show their own bytes, key bounds cannot be typed
// over, and the document tree's nodes are edited through the panes.
#include "DataEditFrameFixture.h"
#include "MongoStandIn.h"

#include "DataEditImageView.h"
#include "ExEditor.h"
#include "ZelmoraInplaceEdit.h"
#include "DataEditWebView.h"
#include "MPHexEditor.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QCalendarWidget>
#include <QTimeEdit>

#include <functional>

namespace {

// Encodes a plain blue image as PNG in memory. The format has to be named because a buffer has no
// file name to take it from. Different sizes give different bytes, so the 3 by 2 picture of the
// fixture and the 5 by 4 one of the load test cannot be mistaken for each other.
QByteArray bluePngOf(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Sixteen bytes that differ from one another, so a reordered or shortened value shows up in a
// comparison. As subtype 04 they read as the UUID 01234567-89ab-cdef-fedc-ba9876543210.
const QByteArray UuidBytes = QByteArray::fromHex("0123456789abcdeffedcba9876543210");

// Loads three documents into a server of its own for each test, opens them as a dataset in the
// frame and drives the frame with real mouse and key events. Expected results are read from the
// panes, from the dataset and, for what was written, from the server itself. Helpers that take a
// record count from 1, in the order of the loaded documents.
class MongoPanesTest : public DataEditFrameTest {
protected:
    // The server must hold the documents before the collection is opened. The three records differ
    // on purpose: the first has binary values and key bounds, the second has null and plain
    // numbers in those same columns, and the third lacks the fields altogether. The inner calls
    // are wrapped because a failed ASSERT leaves only the function it stands in.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DataEditFrameTest::SetUp());
        ASSERT_NE(server.port(), 0);
        png = bluePngOf({3, 2});
        const std::string items = R"({"lab": {"items": [
          {"_id": 1, "name": "Ann", "pic": {"$binary": {"base64": ")" + png.toBase64().toStdString() +
                                  R"(", "subType": "00"}},
           "uid": {"$binary": {"base64": ")" + UuidBytes.toBase64().toStdString() +
                                  R"(", "subType": "04"}},
           "mk": {"$minKey": 1}, "xk": {"$maxKey": 1}, "when": {"$date": "2024-05-06T07:08:09.5Z"}},
          {"_id": 2, "name": "Bob", "pic": null, "uid": null, "mk": 5, "xk": 6,
           "when": {"$date": "2024-01-02T03:04:05Z"}},
          {"_id": 3, "name": "Cleo"}
        ]}})";
        ASSERT_TRUE(server.loadFixture(items));
        ASSERT_NO_FATAL_FAILURE(showItems());
        postThroughLibkor();
        frame->SetViewMode(vmGrid);
        frame->resize(1500, 600);
        frame->show();
        QCoreApplication::processEvents();
    }
    // The collection items as the server now holds it, shown in the frame.
    void showItems()
    {
        char *error = nullptr;
        void *handle = fixtures->openMongoCollection("127.0.0.1", server.port(), "lab", "items", &error);
        ASSERT_NE(handle, nullptr) << (error ? error : "");
        // The error text belongs to the caller and is given back through the library's own release
        // function, not with delete or free.
        kor::stringFree(error);
        made.push_back(handle);
        dataset = show(handle);
    }
    // Moves to the cell through the dataset and the grid's column, without a click, and leaves the
    // cell editor closed, so that keys sent later to a pane are not meant for a cell.
    void goToCell(int record, const char *name)
    {
        dataset->GotoMyBookmark(record);
        frame->NGrid->SetCol(gridCol(name));
        frame->SetEditor(false);
    }
    QByteArray memoText() const { return frame->FMeEditor->EEMemoText().toUtf8(); }
    // A click on the cell as the grid shows it; the second click on the
    // current cell opens its editor.
    void clickCell(int record, const char *name, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(frame->NGrid->viewport(), Qt::LeftButton, modifiers,
                          frame->NGrid->CellRect(gridCol(name), frame->NGrid->TitleOffset() + record - 1).center());
        QCoreApplication::processEvents();
    }
    // Gives the editor only while it is visible and the grid is in editing mode. An editor object
    // may exist without being open, and for that case the answer is null too.
    QWidget *cellEditor() const
    {
        QWidget *editor = frame->NGrid->InplaceEditor();
        return editor && editor->isVisible() && frame->NGrid->EditorMode() ? editor : nullptr;
    }
    // A click on a button of the post panel, and the post it starts to its end.
    void clickAndWaitForPost(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QElapsedTimer timer;
        timer.start();
        while (frame->PostRunning() && timer.elapsed() < 20000)
            QCoreApplication::processEvents();
        // One more round delivers what was queued while the post was ending, such as updates of
        // the panel.
        QCoreApplication::processEvents();
    }
    // Waits until the delayed write of typed text into the selected cells is no longer pending.
    // The timer can fire only while events are processed, and the short sleep keeps the loop from
    // taking a whole processor. With no timer running it returns at once.
    void waitTimer()
    {
        QElapsedTimer timer;
        timer.start();
        while (frame->UpdateSelectedCellsTimer()->isActive() && timer.elapsed() < 20000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }

    zelmora_test::MongoStandIn server;
    // The dataset the frame shows at present; set again whenever a test opens another collection
    // or reloads the documents.
    TCCDataset *dataset = nullptr;
    // The bytes stored in "pic" of record 1, kept so that tests can compare against exactly what
    // was loaded.
    QByteArray png;
};

} // namespace

TEST_F(MongoPanesTest, BinaryValuesShowTheirOwnBytesInTheHexAndPicturePanes)
{
    struct Case {
        const char *field;
        QByteArray bytes;
        bool picture;
    };
    // The UUID is sixteen bytes that form no image, so the picture pane must show no picture for
    // it and still report its size.
    const Case cases[] = {{"pic", png, true}, {"uid", UuidBytes, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        goToCell(1, c.field);
        frame->SetShowActiveEditor(4);
        // Both sides are compared as hexadecimal text so that a failure prints readable bytes.
        EXPECT_EQ(frame->hexEditor->Data().toHex(), c.bytes.toHex());
        frame->SetShowActiveEditor(5);
        EXPECT_EQ(frame->PanelEditorImage->HasPicture(), c.picture);
        // Looks only for the byte count in the label, for example 16 for the UUID, and so does not
        // depend on the words around it.
        EXPECT_TRUE(frame->PanelEditorImage->laImageSize->text().contains(QString::number(c.bytes.size())))
            << frame->PanelEditorImage->laImageSize->text().toStdString();
    }
    // The web view of a UUID shows its text, not its bytes.
    goToCell(1, "uid");
    frame->SetShowActiveEditor(6);
    const QString field = dataset->FieldByName("uid")->AsString();
    // Without this check two empty texts would compare as equal below and the test would pass with
    // nothing shown.
    EXPECT_FALSE(field.isEmpty());
    EXPECT_EQ(frame->WebBrowser1->toPlainText().trimmed().toStdString(), field.trimmed().toStdString());
}

TEST_F(MongoPanesTest, KeyBoundsCannotBeTypedOverInTheTextPane)
{
    // Both bounds are in record 1, where "mk" holds the lowest key and "xk" the highest.
    for (const char *fieldName : {"mk", "xk"}) {
        SCOPED_TRACE(fieldName);
        goToCell(1, fieldName);
        frame->SetShowActiveEditor(2);
        // The text is taken before typing, so the test does not fix how a key bound is spelled in
        // the pane.
        const QByteArray before = memoText();
        QWidget *typing = frame->FMeEditor->EditingWindow();
        ASSERT_NE(typing, nullptr);
        QTest::mouseClick(typing, Qt::LeftButton);
        QTest::keyClick(typing, Qt::Key_End);
        QTest::keyClicks(typing, "ZZ");
        QCoreApplication::processEvents();
        EXPECT_EQ(memoText(), before);
        // An unchanged pane is not enough: a running timer would mean that text is still on its
        // way to the cell, and a modified record that it has already arrived.
        EXPECT_FALSE(frame->UpdateSelectedCellsTimer()->isActive());
        EXPECT_EQ(dataset->GetModifiedRecordCount(), 0);
    }
    // A number in the same column is a value like any other.
    goToCell(2, "mk");
    frame->SetShowActiveEditor(2);
    QTest::mouseClick(frame->FMeEditor->EditingWindow(), Qt::LeftButton);
    QTest::keyClick(frame->FMeEditor->EditingWindow(), Qt::Key_End);
    QTest::keyClicks(frame->FMeEditor->EditingWindow(), "7");
    EXPECT_EQ(memoText(), "57");
}

TEST_F(MongoPanesTest, AnEditedBinaryValueGoesBackWithItsSubtype)
{
    goToCell(1, "uid");
    frame->SetShowActiveEditor(4);
    QWidget *hex = frame->hexEditor;
    QTest::mouseClick(hex, Qt::LeftButton);
    hex->setFocus();
    // Home puts the caret on the first byte, and the two digits typed there overwrite it: 01
    // becomes ff while the other fifteen bytes keep their places.
    QTest::keyClick(hex, Qt::Key_Home);
    QTest::keyClicks(hex, "ff");
    QCoreApplication::processEvents();
    // The edit has to be counted as a change before saving, or the save would have nothing to send
    // and the checks below would examine the document as loaded.
    ASSERT_EQ(dataset->GetModifiedRecordCount(), 1);
    saveAndWait();
    const std::vector<std::string> stored = server.documentsJson("lab", "items");
    ASSERT_FALSE(stored.empty());
    // The picture has subtype 00, so a 04 in this document can only come from the edited value.
    EXPECT_NE(stored.front().find(R"("subType" : "04")"), std::string::npos) << stored.front();
    // This is the base64 of ff 23 45 67 and the bytes that follow. The loaded value began with 01
    // and would start with "ASNF" in place of "/yNF".
    EXPECT_NE(stored.front().find(R"("base64" : "/yNFZ4mrze/+3LqYdlQyEA==")"), std::string::npos) << stored.front();
    EXPECT_NE(stored.front().find(R"("pic" : { "$binary" : { "base64" : ")" + png.toBase64().toStdString()),
              std::string::npos)
        << "the unchanged picture stays as it was: " << stored.front();
}

namespace {

// Adds the document tree to the grid fixture: record 1 is shown as nodes, a node is picked by a
// click on its row, and the panes then work on that node instead of on a grid cell.
class MongoTreePanesTest : public MongoPanesTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MongoPanesTest::SetUp());
        // The menu is filled afresh each time it is about to open, so its actions fit the node
        // selected at that moment. They stay in the menu after it closes, and the paste test
        // relies on that to trigger one afterwards.
        QObject::connect(&cellMenu, &QMenu::aboutToShow, &cellMenu, [this] {
            cellMenu.clear();
            frame->ObtainCellActions(&cellMenu, false);
        });
        frame->SetCellPopupMenu(&cellMenu);
        // The record is chosen before the switch to the tree, so the tree is built from the first
        // document.
        dataset->GotoMyBookmark(1);
        frame->SetViewMode(vmTree);
        QCoreApplication::processEvents();
        list = frame->TreeViewFrame()->List();
        // node() goes through the root without a check of its own, so the root must exist before a
        // test body runs.
        ASSERT_NE(list->Root(), nullptr);
    }
    // Searches the direct children of the root only, so a key nested deeper is not found. A
    // missing key marks the test as failed and gives null, which pick() turns down. Tests look a
    // node up again after an edit rather than hold on to the pointer.
    TTreeViewVirtualNestedListDataNode *node(const char *key) const
    {
        for (int i = 0; i < list->Root()->ChildNodesCount(); ++i)
            if (list->Root()->Child(i)->Key() == QLatin1String(key))
                return list->Root()->Child(i);
        ADD_FAILURE() << "no node " << key;
        return nullptr;
    }
    // A click on the node's row, as the user picks it.
    void pick(TTreeViewVirtualNestedListDataNode *picked)
    {
        ASSERT_NE(picked, nullptr);
        TVirtualNestedListRow *row = list->ObtainDisplayRow(list->DataRowOf(picked));
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(frame->TreeViewFrame()->SelectedDataNode(), picked);
    }
    // Copies the bytes, so the result can still be compared after the node changes. A null value
    // and one of no bytes both come back as an empty array and cannot be told apart here.
    QByteArray rawOf(TTreeViewVirtualNestedListDataNode *of) const
    {
        const char *data = nullptr;
        qint64 size = 0;
        of->ObtainRawValue(data, size);
        return data && size > 0 ? QByteArray(data, size) : QByteArray();
    }
    // Appends to the pane's text, as the caret is moved with End first: "W" typed onto "Ann" gives
    // "AnnW". The click comes first to put the caret into the pane as a user would.
    void typeInTextPane(const char *text)
    {
        QWidget *typing = frame->FMeEditor->EditingWindow();
        QTest::mouseClick(typing, Qt::LeftButton);
        QTest::keyClick(typing, Qt::Key_End);
        QTest::keyClicks(typing, text);
        QCoreApplication::processEvents();
    }

    // Owned by the fixture; the frame is only given its address.
    QMenu cellMenu;
    // Taken from the frame in SetUp once the tree view is on; the frame owns the tree, not the
    // fixture.
    TTreeViewVirtualNestedList *list = nullptr;
};

} // namespace

TEST_F(MongoTreePanesTest, TypingInTheTextPaneEditsTheSelectedNodeUnlessItsValueIsFixed)
{
    pick(node("name"));
    frame->SetShowActiveEditor(2);
    EXPECT_EQ(memoText(), "Ann");
    typeInTextPane("W");
    EXPECT_EQ(node("name")->Value(), QStringLiteral("AnnW"));
    EXPECT_EQ(memoText(), "AnnW") << "the pane keeps what was typed";
    EXPECT_TRUE(node("name")->ValueModified);

    // The id of a stored document cannot change; typing over it does nothing.
    pick(node("_id"));
    EXPECT_EQ(memoText(), "1");
    typeInTextPane("9");
    EXPECT_EQ(memoText(), "1");
    EXPECT_EQ(node("_id")->Value(), QStringLiteral("1"));

    // A binary node shows its bytes and takes them back from the hex pane.
    pick(node("pic"));
    frame->SetShowActiveEditor(4);
    EXPECT_EQ(frame->hexEditor->Data().toHex(), png.toHex());
    frame->hexEditor->setFocus();
    QTest::keyClick(frame->hexEditor, Qt::Key_Home);
    QTest::keyClicks(frame->hexEditor, "00");
    // Two zeros typed at the start replace the first byte only, so the expected value is the old
    // picture with byte 0 cleared and the same length.
    QByteArray changed = png;
    changed[0] = 0;
    EXPECT_EQ(rawOf(node("pic")).toHex(), changed.toHex());
}

TEST_F(MongoTreePanesTest, ThePictureButtonsLoadAndClearTheSelectedNode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.png"));
    const QByteArray other = bluePngOf({5, 4});
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(other);
    }
    // Answers dialogs in place of a user. A file dialog gets the prepared path and is accepted;
    // another dialog has its label texts recorded as a question and is accepted too. The number of
    // questions therefore tells whether a warning appeared.
    SetModalDialogHook([this, path](QDialog &dialog) {
        if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
            files->selectFile(path);
            return int(QDialog::Accepted);
        }
        Question q;
        for (QLabel *label : dialog.findChildren<QLabel *>())
            q.texts << label->text();
        questions.push_back(q);
        return int(QDialog::Accepted);
    });
    frame->SetShowActiveEditor(5);
    TDataEditImageView *image = frame->PanelEditorImage;

    // Only a binary node takes a file.
    pick(node("name"));
    QTest::mouseClick(image->btImageLoad, Qt::LeftButton);
    // Exactly one question: the warning itself. A file dialog would not be counted here, which is
    // why the node's value is checked as well.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].texts.join(' ').contains(QStringLiteral("Only binary type is allowed")))
        << questions[0].texts.join(' ').toStdString();
    EXPECT_EQ(node("name")->Value(), QStringLiteral("Ann"));

    pick(node("pic"));
    QTest::mouseClick(image->btImageLoad, Qt::LeftButton);
    EXPECT_EQ(questions.size(), 1u) << "no warning for a binary node";
    // The new picture differs in size from the loaded one, so these bytes can only have come from
    // the file.
    EXPECT_EQ(rawOf(node("pic")).toHex(), other.toHex());
    EXPECT_TRUE(image->HasPicture());

    QTest::mouseClick(image->btImageClear, Qt::LeftButton);
    EXPECT_TRUE(rawOf(node("pic")).isEmpty());
    EXPECT_FALSE(image->HasPicture());
    EXPECT_EQ(image->laImageSize->text(), QStringLiteral("Size : 0 Bytes"));

    // Clearing is not limited to binary nodes: the text node that refused a file is emptied by the
    // same pane.
    pick(node("name"));
    QTest::mouseClick(image->btImageClear, Qt::LeftButton);
    EXPECT_TRUE(node("name")->Value().isEmpty());
}

TEST_F(MongoTreePanesTest, PasteOfTheCellMenuWritesTheClipboardIntoTheSelectedNode)
{
    QApplication::clipboard()->setText(QStringLiteral("PASTED"));
    pick(node("name"));
    TVirtualNestedListRow *row = list->ObtainDisplayRow(list->DataRowOf(node("name")));
    // The timer is set before the menu is asked for. Should opening the menu not return until it
    // is closed, this closes it from within its own event loop and the test can go on.
    QTimer::singleShot(300, &cellMenu, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    // The event carries the same point twice, within the row and on the screen, as a real right
    // click does; the menu is placed by the screen position.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 5), row->mapToGlobal(QPoint(20, 5)));
    QApplication::sendEvent(row, &click);
    QCoreApplication::processEvents();
    QAction *paste = nullptr;
    for (QAction *item : cellMenu.actions())
        if (item->text() == QStringLiteral("Paste"))
            paste = item;
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(paste->isEnabled());
    cellMenu.close();
    // Triggered after the menu is closed, so the test needs no position of the item on the screen.
    // The value must come from the clipboard text set at the start.
    paste->trigger();
    EXPECT_EQ(node("name")->Value(), QStringLiteral("PASTED"));
}

// The statements of Copy As are the shell's, for the collection the
// documents come from, each value in a spelling that keeps its kind.
TEST_F(MongoPanesTest, CopyAsStatementsGiveTheShellsStatementsOfTheCurrentDocument)
{
    // Makes the record current with a click, builds the cell menu anew and triggers the named item
    // under "Copy As". The clipboard is overwritten first, so an item that is absent or does
    // nothing gives "BEFORE" and not the statement of the case before. A missing submenu gives a
    // text that matches no statement.
    const auto copied = [this](int record, const char *caption) {
        QTest::mouseClick(frame->NGrid->viewport(), Qt::LeftButton, {},
                          frame->NGrid->CellRect(gridCol("name"), frame->NGrid->TitleOffset() + record - 1).center());
        EXPECT_EQ(dataset->RecNo(), record);
        QApplication::clipboard()->setText(QStringLiteral("BEFORE"));
        QMenu menu;
        frame->ObtainCellActions(&menu, false);
        QMenu *copyAs = nullptr;
        for (QAction *item : menu.actions())
            if (item->text() == QStringLiteral("Copy As"))
                copyAs = item->menu();
        if (!copyAs)
            return QString(QStringLiteral("<no Copy As>"));
        for (QAction *item : copyAs->actions())
            if (item->text() == QLatin1String(caption))
                item->trigger();
        return QApplication::clipboard()->text().trimmed();
    };
    struct Case {
        int record;
        const char *caption;
        QString statement;
    };
    // The fields of record 2 as both insert forms write them. The update cannot share this text,
    // because there "_id" moves into the filter and only the other fields go under $set.
    const QString second = QStringLiteral(R"("_id": 2, "name": "Bob", "pic": null, "uid": null, "mk": 5, "xk": 6, )"
                                          R"("when": ISODate("2024-01-02T03:04:05Z"))");
    // Record 2 covers null, plain numbers and a date without a fraction. Record 1 covers the kinds
    // with a constructor of their own: subtype 00 becomes BinData(0, ...), subtype 04 becomes
    // UUID(...), and the half second loaded as 09.5Z is written with three digits as 09.500Z.
    const Case cases[] = {
        {2, "Insert Statement", QStringLiteral(R"(db.getCollection("items").insertOne({ %1 });)").arg(second)},
        {2, "InsertMany Statement", QStringLiteral(R"(db.getCollection("items").insertMany([{ %1 }]);)").arg(second)},
        {2, "Update Statement",
         QStringLiteral(R"(db.getCollection("items").updateOne({ "_id": 2 }, { $set: { )"
                        R"("name": "Bob", "pic": null, "uid": null, "mk": 5, "xk": 6, )"
                        R"("when": ISODate("2024-01-02T03:04:05Z") } });)")},
        {1, "Insert Statement",
         QStringLiteral(R"(db.getCollection("items").insertOne({ "_id": 1, "name": "Ann", "pic": BinData(0, "%1"), )"
                        R"("uid": UUID("01234567-89ab-cdef-fedc-ba9876543210"), "mk": MinKey(), "xk": MaxKey(), )"
                        R"("when": ISODate("2024-05-06T07:08:09.500Z") });)")
             .arg(QString::fromLatin1(png.toBase64()))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(copied(c.record, c.caption).toStdString(), c.statement.toStdString());
    }
}

// Every kind the server keeps that JSON has no literal for is written in
// the shell's own spelling, so that a pasted statement stores that kind.
TEST_F(MongoPanesTest, CopyAsStatementsSpellEveryKindTheWayTheShellWritesIt)
{
    // The raw strings use ~ in their delimiters because some values contain a quote right after a
    // parenthesis or the reverse. Cases worth keeping: a slash in a pattern is escaped, one
    // already escaped is not escaped again, a symbol is written as a plain string, and a string
    // that merely looks like extended JSON stays a string.
    struct Case {
        const char *value; // extended JSON of the fixture
        const char *shell;
    } const cases[] = {
        {R"~({"$code": "function() { return \"x\"; }"})~", R"~(Code("function() { return \"x\"; }"))~"},
        {R"~({"$code": "f(a)", "$scope": {"a": 1}})~", R"~(Code("f(a)", {"a":1}))~"},
        {R"~({"$regularExpression": {"pattern": "^a/b", "options": "i"}})~", R"~(/^a\/b/i)~"},
        {R"~({"$regularExpression": {"pattern": "x\\/y", "options": ""}})~", R"~(/x\/y/)~"},
        {R"~({"$timestamp": {"t": 5, "i": 1}})~", "Timestamp(5, 1)"},
        {R"~({"$numberDecimal": "1.5"})~", R"~(NumberDecimal("1.5"))~"},
        {R"~({"$numberLong": "5000000000"})~", R"~(NumberLong("5000000000"))~"},
        {R"~({"$symbol": "sym"})~", R"~("sym")~"},
        {R"~({"$dbPointer": {"$ref": "c", "$id": {"$oid": "5f0000000000000000000001"}}})~",
         R"~(DBPointer("c", ObjectId("5f0000000000000000000001")))~"},
        {R"~({"$minKey": 1})~", "MinKey()"},
        {R"~("{\"$code\": \"a string, not code\"}")~", R"~("{\"$code\": \"a string, not code\"}")~"},
        {"7", "7"},
    };
    // Puts one document together per case, with the case's position plus one as its "_id". The
    // record number can then serve as the expected "_id" in the statement.
    std::string documents;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        documents += (i ? ", " : "") + std::string(R"({"_id": )") + std::to_string(i + 1) + R"(, "v": )" +
                     cases[i].value + "}";
    ASSERT_TRUE(server.loadFixture(R"({"lab": {"kinds": [)" + documents + "]}}"));
    char *error = nullptr;
    // Opened here directly because showItems() always opens the collection "items".
    void *handle = fixtures->openMongoCollection("127.0.0.1", server.port(), "lab", "kinds", &error);
    ASSERT_NE(handle, nullptr) << (error ? error : "");
    kor::stringFree(error);
    made.push_back(handle);
    dataset = show(handle);
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].value);
        const int record = int(i) + 1;
        QTest::mouseClick(frame->NGrid->viewport(), Qt::LeftButton, {},
                          frame->NGrid->CellRect(gridCol("v"), frame->NGrid->TitleOffset() + record - 1).center());
        // Makes sure the click reached the intended document before its statement is judged.
        ASSERT_EQ(dataset->RecNo(), record);
        QApplication::clipboard()->setText(QStringLiteral("BEFORE"));
        QMenu menu;
        frame->ObtainCellActions(&menu, false);
        QMenu *copyAs = nullptr;
        for (QAction *item : menu.actions())
            if (item->text() == QStringLiteral("Copy As"))
                copyAs = item->menu();
        ASSERT_NE(copyAs, nullptr);
        for (QAction *item : copyAs->actions())
            if (item->text() == QStringLiteral("Insert Statement"))
                item->trigger();
        EXPECT_EQ(QApplication::clipboard()->text().trimmed().toStdString(),
                  "db.getCollection(\"kinds\").insertOne({ \"_id\": " + std::to_string(record) + ", \"v\": " +
                      cases[i].shell + " });");
    }
}

// Typing into a cell: the pane on show follows each keystroke, and the text
// goes into every selected cell.
TEST_F(MongoPanesTest, TypingInACellRefreshesThePaneAndFillsTheSelectedCells)
{
    frame->SetShowActiveEditor(2);
    // The first click only makes the cell current and the pane show its value; the second opens
    // the editor.
    clickCell(2, "name");
    EXPECT_EQ(memoText(), "Bob");
    clickCell(2, "name");
    QWidget *editor = cellEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, "xy");
    // Checked before Return, so the pane must have taken the text from the open editor and not
    // from a finished edit.
    EXPECT_EQ(memoText(), "Bobxy") << "the pane shows the typed text at once";
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the first edit's pending write run out before another block is selected.
    waitTimer();

    // A block of three names, typed over from its last cell.
    clickCell(1, "name");
    clickCell(3, "name", Qt::ShiftModifier);
    // Elements 1 and 3 hold the first and last record of the block, so 1 and 3 here mean that all
    // three names are selected.
    ASSERT_EQ(frame->NGrid->SelectedCellsCoordinate[1], 1);
    ASSERT_EQ(frame->NGrid->SelectedCellsCoordinate[3], 3);
    // The keys go to the grid itself, with no editor open. The grid opens one on the first key,
    // and the typed text replaces the old name instead of being added to it.
    QTest::keyClicks(frame->NGrid, "Z");
    editor = cellEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(frame->NGrid->SelectedCellsCoordinate[1], 1) << "typing keeps the block";
    EXPECT_TRUE(frame->UpdateSelectedCellsTimer()->isActive());
    waitTimer();
    QTest::keyClick(editor, Qt::Key_Return);
    waitTimer();
    // Ann, Bob and Cleo must each have become Z, though the editor was open on one cell only.
    for (int record = 1; record <= 3; ++record) {
        SCOPED_TRACE(record);
        dataset->GotoMyBookmark(record);
        EXPECT_EQ(dataset->FieldByName("name")->AsString(), QStringLiteral("Z"));
    }
}

// Text typed into a cell waits a moment before it goes into the selected
// cells; the edit it was typed for may end before that moment. Whichever way
// it ends, the typed text does not come back afterwards: Escape and Discard
// keep the documents as they were, Apply leaves nothing pending once written,
// and a block typed over is written whole by the same Apply.
TEST_F(MongoPanesTest, TypedTextDoesNotOutliveTheEditItWasTypedFor)
{
    // How the typing starts: in an editor opened by a second click, over
    // the one current cell, or over a block of cells.
    enum class Start { Editor, OneCell, Block };
    struct Case {
        const char *name;
        Start start;
        // Ends the edit while the editor is still open. It is run right after the typing, before
        // anything waits for the timer, except in the case that pauses on purpose.
        std::function<void(QWidget *editor)> end;
        const char *shown;  // the names of records 1 to 3 afterwards
        const char *stored; // and those the server holds
    };
    const auto press = [this](QAbstractButton *button) { clickAndWaitForPost(button); };
    const Case cases[] = {
        {"Escape", Start::Editor, [](QWidget *editor) { QTest::keyClick(editor, Qt::Key_Escape); }, "Ann Bob Cleo",
         "Ann Bob Cleo"},
        {"a pause, then Escape", Start::Editor,
         [&](QWidget *editor) {
             waitTimer();
             QTest::keyClick(editor, Qt::Key_Escape);
         },
         "Ann Bob Cleo", "Ann Bob Cleo"},
        {"one cell typed over, Escape", Start::OneCell,
         [](QWidget *editor) { QTest::keyClick(editor, Qt::Key_Escape); }, "Ann Bob Cleo", "Ann Bob Cleo"},
        {"Enter, then Discard", Start::Editor,
         [&](QWidget *editor) {
             QTest::keyClick(editor, Qt::Key_Return);
             press(frame->FPostAllCancelButton);
         },
         "Ann Bob Cleo", "Ann Bob Cleo"},
        {"Enter, then Apply", Start::Editor,
         [&](QWidget *editor) {
             QTest::keyClick(editor, Qt::Key_Return);
             press(frame->FPostAllApplyButton);
         },
         "Ann BobZ Cleo", "Ann BobZ Cleo"},
        {"a block, Enter, then Apply", Start::Block,
         [&](QWidget *editor) {
             QTest::keyClick(editor, Qt::Key_Return);
             press(frame->FPostAllApplyButton);
         },
         "Z Z Z", "Z Z Z"},
    };
    const auto names = [](const QStringList &list) { return list.join(u' ').toStdString(); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The documents are loaded and opened again for each case, because the cases that apply
        // have changed what the server holds.
        ASSERT_TRUE(server.loadFixture(R"({"lab": {"items": [{"_id": 1, "name": "Ann"}, {"_id": 2, "name": "Bob"},
                                          {"_id": 3, "name": "Cleo"}]}})"));
        ASSERT_NO_FATAL_FAILURE(showItems());
        frame->SetViewMode(vmGrid);
        QCoreApplication::processEvents();
        if (c.start == Start::Block) {
            clickCell(1, "name");
            clickCell(3, "name", Qt::ShiftModifier);
            QTest::keyClicks(frame->NGrid, "Z");
        } else if (c.start == Start::OneCell) {
            clickCell(2, "name");
            QTest::keyClicks(frame->NGrid, "Z");
        } else {
            clickCell(2, "name");
            clickCell(2, "name");
            ASSERT_NE(cellEditor(), nullptr);
            QTest::keyClick(cellEditor(), Qt::Key_End);
            QTest::keyClicks(cellEditor(), "Z");
        }
        QWidget *editor = cellEditor();
        ASSERT_NE(editor, nullptr);
        // The point of these cases is to end the edit while the delayed write is pending, so that
        // must be true here. For one cell typed over, no such condition is set.
        if (c.start != Start::OneCell)
            ASSERT_TRUE(frame->UpdateSelectedCellsTimer()->isActive()) << "the typed text is still on its way";
        c.end(editor);
        // Gives a write that is still pending the time to arrive. Without this wait, text that
        // comes back late would be missed by the checks below.
        waitTimer();
        QCoreApplication::processEvents();

        QStringList shown;
        for (int record = 1; record <= 3; ++record) {
            dataset->GotoMyBookmark(record);
            shown << dataset->FieldByName("name")->AsString();
        }
        EXPECT_EQ(names(shown), c.shown);
        QStringList stored;
        for (const std::string &document : server.documentsJson("lab", "items")) {
            const std::size_t at = document.find(R"("name" : ")");
            // The opening text, from the quote of "name" to the quote before the value, is 10
            // characters long. The value starts at at + 10 and runs to the next quote, so for Bob
            // the length comes out as 3. This holds for names without quotes inside, as in these
            // documents.
            stored << QString::fromStdString(document.substr(at + 10, document.find('"', at + 10) - at - 10));
        }
        EXPECT_EQ(names(stored), c.stored);
        // Equal names do not prove that the edit is over: an open edit, a cached change or a
        // visible post panel would each let the text be written later.
        EXPECT_EQ(dataset->State(), dsBrowse) << "no edit is open again";
        EXPECT_FALSE(dataset->GetCachedUpdateContentChanged()) << "nothing is pending";
        EXPECT_TRUE(frame->PanelPostAll->isHidden()) << frame->FPostAllMsgLabel->text().toStdString();
    }
}

TEST_F(MongoPanesTest, CtrlDeleteInACellBeingEditedDeletesTheRecord)
{
    clickCell(2, "name");
    clickCell(2, "name");
    QWidget *editor = cellEditor();
    ASSERT_NE(editor, nullptr);
    // With the caret in front of "Bob", an editor that took the key as deleting a word would have
    // a word to delete, so the two meanings of the key can be told apart.
    QTest::keyClick(editor, Qt::Key_Home);
    // Set before the key is sent, since the confirmation is asked while the key is being handled.
    answer = 1;
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier);
    // One document goes at once, once the user confirms it.
    QElapsedTimer timer;
    timer.start();
    // Asks the server itself and not the grid, as the deletion is sent without the Apply button.
    // Events must keep running for it to finish.
    while (server.documentsJson("lab", "items").size() != 2 && timer.elapsed() < 20000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    const std::vector<std::string> left = server.documentsJson("lab", "items");
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1].find(R"("name" : "Bob")"), std::string::npos) << left[1];
    // Cleo moves into the place of the deleted record, so her name is the one a misdirected delete
    // would damage.
    EXPECT_NE(left[1].find(R"("name" : "Cleo")"), std::string::npos) << "no word of another text is deleted";
}

TEST_F(MongoPanesTest, TheEllipsisOfADateOpensThePickerWithItsMilliseconds)
{
    struct Case {
        int record;
        QDate date;
        QTime time;
        QString fraction;
        int precision;
    };
    // The half second of record 1 is expected as "500", filled up to three digits. Record 2 has no
    // fraction and gives an empty text, while the precision stays 3.
    const Case cases[] = {{1, QDate(2024, 5, 6), QTime(7, 8, 9), QStringLiteral("500"), 3},
                          {2, QDate(2024, 1, 2), QTime(3, 4, 5), QString(), 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        clickCell(c.record, "when");
        clickCell(c.record, "when");
        // The cast gives null for an editor of another class, so the check after it also covers
        // the kind of editor.
        auto *editor = qobject_cast<TZelmoraInplaceEdit *>(frame->NGrid->InplaceEditor());
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->EditStyle(), esEllipsis);
        // The button is part of the editor and has no widget of its own, so the click is aimed at
        // the centre of its rectangle in the editor's coordinates.
        QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, editor->ButtonRect().center());
        TExEditorForm *picker = frame->ExEditor();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->ExEditorType(), eeDateTime);
        EXPECT_EQ(picker->FMonthCalendar->selectedDate(), c.date);
        EXPECT_EQ(picker->FDateTimePicker->time(), c.time);
        EXPECT_EQ(picker->FractionalSeconds, c.fraction);
        EXPECT_EQ(picker->FSPrecision, c.precision);
        picker->close();
        // Ends the cell's edit as well as the picker, so the next case begins with two plain
        // clicks again.
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    // A name has no picker.
    clickCell(1, "name");
    clickCell(1, "name");
    auto *editor = qobject_cast<TZelmoraInplaceEdit *>(frame->NGrid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(editor->EditStyle(), esEllipsis);
}

// Several cells of plain text pasted into a block of one cell go into it
// whole.
TEST_F(MongoPanesTest, TextOfSeveralCellsPastedIntoABlockOfOneCellGoesIntoItWhole)
{
    clickCell(2, "name");
    // Clicking the same cell with Shift makes a block of that single cell. The three checks below
    // confirm that first and last record are both 2.
    clickCell(2, "name", Qt::ShiftModifier);
    ASSERT_EQ(frame->NGrid->SelectedCellsCoordinate[0], gridCol("name"));
    ASSERT_EQ(frame->NGrid->SelectedCellsCoordinate[1], 2);
    ASSERT_EQ(frame->NGrid->SelectedCellsCoordinate[3], 2);
    // Read as a table, this text is two rows of two cells. Pasted that way it would put A into
    // record 2 and C into record 3.
    QApplication::clipboard()->setText(QStringLiteral("A\tB\nC\tD"));
    QTest::keyClick(frame->NGrid, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    dataset->GotoMyBookmark(2);
    EXPECT_EQ(dataset->FieldByName("name")->AsString(), QStringLiteral("A\tB\nC\tD"));
    dataset->GotoMyBookmark(3);
    // The record below must be untouched, which shows that the second line was not spread
    // downwards.
    EXPECT_EQ(dataset->FieldByName("name")->AsString(), QStringLiteral("Cleo"));
}

// Code, a regular expression, a timestamp and a decimal each show a text of
// their own in the grid; typed over in the cell's editor, the value reaches
// the server as the same kind. A text that spells no value of the kind is
// refused by name, and what was typed stays in the cell to be mended.
TEST_F(MongoPanesTest, ACellTypedOverKeepsTheKindOfItsValue)
{
    struct Case {
        const char *field;
        TCMDatasetValueType kind;
        const char *shown;   // the cell's text as read
        const char *typed;   // typed over it
        const char *held;    // what the server then holds for the field
        const char *refused; // a text that is no value of the kind; none for code
        const char *why;     // what the refusal says
    };
    const Case cases[] = {
        {"fn", DatasetValueTypeCode, "function() { return 1; }", "function() { return 2; }",
         R"("fn" : { "$code" : "function() { return 2; }" })", nullptr, nullptr},
        {"re", DatasetValueTypeRegex, "/^a/i", "/^b/m",
         R"("re" : { "$regularExpression" : { "pattern" : "^b", "options" : "m" } })", "^b",
         "is not a regular expression"},
        {"ts", DatasetValueTypeTimestamp, "Timestamp(5, 1)", "Timestamp(6, 2)",
         R"("ts" : { "$timestamp" : { "t" : 6, "i" : 2 } })", "6, 2", "is not a timestamp"},
        {"dec", DatasetValueTypeDecimal128, "1.5", "2.25", R"("dec" : { "$numberDecimal" : "2.25" })", "two",
         "is not a decimal number"},
    };
    ASSERT_TRUE(server.loadFixture(R"({"lab": {"items": [{"_id": 1, "name": "Ann",
        "fn": {"$code": "function() { return 1; }"},
        "re": {"$regularExpression": {"pattern": "^a", "options": "i"}},
        "ts": {"$timestamp": {"t": 5, "i": 1}},
        "dec": {"$numberDecimal": "1.5"}}]}})"));
    ASSERT_NO_FATAL_FAILURE(showItems());
    std::string report;
    // Posts through the library directly and keeps its message lines, which the test needs to see
    // why a value was refused. The report is replaced on each post, so it describes only the
    // latest one; a result other than zero counts as not posted.
    frame->OnActionPostAll = [this, &report] {
        char *lines = nullptr;
        const bool posted = fixtures->postResultSet(frame->CCDatasetForDisplay()->CCHandle(), &lines) == 0;
        report = lines ? lines : "";
        kor::stringFree(lines);
        return posted;
    };
    frame->SetViewMode(vmGrid);
    QCoreApplication::processEvents();
    const auto press = [this](QAbstractButton *button) { clickAndWaitForPost(button); };
    // Home and then Shift+End select the text, so typing replaces it; this works because the
    // values here are single lines. Return ends the edit, and the wait lets the delayed write
    // finish before anything is posted. A failed ASSERT leaves only this lambda, so its callers
    // wrap the call.
    const auto typeOver = [this](const char *field, const char *text) {
        clickCell(1, field);
        clickCell(1, field);
        QWidget *editor = cellEditor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(editor, QString::fromUtf8(text));
        QTest::keyClick(editor, Qt::Key_Return);
        waitTimer();
    };
    const auto held = [this] {
        const std::vector<std::string> documents = server.documentsJson("lab", "items");
        return documents.empty() ? std::string() : documents.front();
    };
    // Finds the position of a field by name, since the library reads value kinds by index. It
    // gives -1 for an unknown name, which each case rules out before using the result.
    const auto column = [this](const char *name) {
        void *handle = frame->CCDatasetForDisplay()->CCHandle();
        for (int c = 0; c < CoreFacade->obtainNumberOfColumns(handle); ++c)
            if (CoreFacade->obtainFieldNameAtIndex(handle, c) == QLatin1String(name))
                return c;
        return -1;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        void *handle = frame->CCDatasetForDisplay()->CCHandle();
        ASSERT_GE(column(c.field), 0);
        dataset->GotoMyBookmark(1);
        EXPECT_EQ(dataset->FieldByName(c.field)->AsString().toStdString(), c.shown) << "as read";
        // Rows count from 0 here while bookmarks count from 1, so row 0 is record 1. The kinds are
        // compared as integers so that a failure prints numbers.
        EXPECT_EQ(int(CoreFacade->obtainValueTypeAtIndex(handle, column(c.field), 0)), int(c.kind)) << "as read";

        ASSERT_NO_FATAL_FAILURE(typeOver(c.field, c.typed));
        press(frame->FPostAllApplyButton);
        EXPECT_EQ(report, "");
        EXPECT_NE(held().find(c.held), std::string::npos) << held();
        dataset->GotoMyBookmark(1);
        // Checked again after the post, because a value turned into a plain string could still
        // show the same text.
        EXPECT_EQ(int(CoreFacade->obtainValueTypeAtIndex(handle, column(c.field), 0)), int(c.kind)) << "as posted";

        // Code has no refused text in the table, so its case ends here.
        if (!c.refused)
            continue;
        ASSERT_NO_FATAL_FAILURE(typeOver(c.field, c.refused));
        press(frame->FPostAllApplyButton);
        EXPECT_NE(report.find(std::string("\"") + c.field + "\" " + c.why), std::string::npos) << report;
        // What the server must still hold is the value posted a moment ago, such as /^b/m, and not
        // the one first loaded.
        EXPECT_NE(held().find(c.held), std::string::npos) << "the server keeps its value: " << held();
        dataset->GotoMyBookmark(1);
        EXPECT_EQ(dataset->FieldByName(c.field)->AsString().toStdString(), c.refused) << "the typed text stays";
        EXPECT_TRUE(dataset->GetCachedUpdateContentChanged()) << "and waits to be mended";
        // Drops the refused text. The cases share one document, and left pending it would be sent
        // along with the next field's value and spoil that post.
        press(frame->FPostAllCancelButton);
    }
}
