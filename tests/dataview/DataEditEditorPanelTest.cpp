// The data viewer's editor panel over real libkor result sets: which pane
// shows, what each pane shows of a SQLite cell, the write-back of an edit
// through the multi-cell timer, a failed read, and the popup value editor
// behind the "..." buttons.
#include "DataEditFrameFixture.h"
#include "TreeClicks.h"
#include "DeadCommandJudge.h"

#include "DataEditEditorRules.h"
#include "DataEditImageView.h"
#include "DataEditWebView.h"
#include "ExEditor.h"
#include "MPHexEditor.h"
#include "TovelField.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QCalendarWidget>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTextDocument>
#include <QUrl>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QListWidget>
#include <QSplitter>
#include "ZelmoraControls.h"
#include "ZelmoraRoutines_Images.h"
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include "SearchBar2Frame.h"
#include "ThemeColors.h"
#include "ZelmoraComboBox.h"

namespace {

// A frame whose reads of the current cell can be made to fail.
class FailingReadFrame : public TDataEditFrame
{
public:
    using TDataEditFrame::TDataEditFrame;
    // Off at first, so a test can show the frame and read one cell normally. Once set, each later
    // read fails until it is cleared again.
    bool failReads = false;

protected:
    // A failed read sets the error text, returns false and leaves value untouched, so the caller
    // has nothing from this cell to show or to write back.
    bool ReadEditorValue(TDataEditCellValue &value, QString &error) override
    {
        if (failReads) {
            error = QStringLiteral("The value could not be read.");
            return false;
        }
        return TDataEditFrame::ReadEditorValue(value, error);
    }
};

// The image is filled because a QImage made from a size alone has undefined pixels. The buffer
// writes straight into bytes and has to be open for writing before save() encodes the PNG into it.
QByteArray pngOf(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The helpers are used in a fixed order: valuesTable() makes the database, show() puts its table
// into the frame, showFrame() lays the frame out, and goToCell() selects a cell and loads the
// editor panel from it. After an edit, waitTimer() lets the delayed write-back happen before a
// test reads the dataset.
class EditorPanelTest : public DataEditFrameTest {
protected:
    // A table of a text, a JSON text and a BLOB (a picture or bytes).
    std::string valuesTable(const QByteArray &blob)
    {
        const std::string path = database("CREATE TABLE cells(id INTEGER PRIMARY KEY, note TEXT, doc TEXT, data BLOB);");
        sqlite3 *db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO cells VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
        // The rows differ in id and note: row 1 has "plain text" and row 2 "second", so a test can
        // tell which record a text came from. Both rows hold the same JSON text and the same BLOB.
        for (int row = 1; row <= 2; ++row) {
            sqlite3_bind_int(insert, 1, row);
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the source need not
            // outlive the binding. The length -1 means the text ends at its terminating zero; the
            // BLOB below needs its size, since it may contain zeros.
            sqlite3_bind_text(insert, 2, row == 1 ? "plain text" : "second", -1, SQLITE_TRANSIENT);
            // The two leading blanks matter: one test expects the text pane to recognise JSON
            // behind them and to show the text with its blanks unchanged.
            sqlite3_bind_text(insert, 3, "  {\"a\":1,\"b\":[2,3]}", -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert, 4, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            // A statement that has been stepped must be reset before new values can be bound for
            // the next row. It is finalized before the connection closes, because sqlite3_close()
            // refuses to close while a statement is still open.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_close(db);
        return path;
    }
    // A child widget reports isVisible() only when its window is shown, so tests that check panes
    // call this first. Running the events lets the layout settle before sizes are measured or
    // positions clicked.
    void showFrame()
    {
        frame->resize(900, 600);
        frame->show();
        QCoreApplication::processEvents();
    }
    // The record view's editor of a field; nil when it has none.
    TDBControlLink *editorNamed(const char *name) const
    {
        for (TDBControlLink *editor : frame->FFormEditors)
            if (editor->FieldName == QLatin1String(name))
                return editor;
        return nullptr;
    }
    // Columns by name: a SQLite table's grid starts with its hidden ROWID.
    void goToCell(int record, const char *fieldName)
    {
        // The record and the column are set first and SetEditor() comes last, so that the panel
        // loads the cell finally selected. A field name the grid lacks leaves the column where it
        // was.
        frame->CCDatasetForDisplay()->GotoMyBookmark(record);
        for (int i = 0; i < frame->NGrid->ColumnCount(); ++i)
            if (frame->NGrid->Column(i)->FieldName == QLatin1String(fieldName))
                frame->NGrid->SetCol(i + frame->NGrid->IndicatorOffset());
        frame->SetEditor(false);
    }
    void waitTimer()
    {
        // The timer fires from the event loop, so events have to be processed while waiting. If it
        // is not running, this returns at once. After 20 seconds the loop gives up without
        // failing, and the test's own expectations then report the value that was not written.
        QElapsedTimer timer;
        timer.start();
        while (frame->UpdateSelectedCellsTimer()->isActive() && timer.elapsed() < 20000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }
    QByteArray memoText(TEEMemo *memo) { return memo->EEMemoText().toUtf8(); }
};

// Panes are chosen by number, and the same number is the tab's index on the strip: 2 is text, 3
// JSON, 4 hex, 5 image and 8 history. 255 stands for no pane and does not replace the remembered
// type.
TEST_F(EditorPanelTest, ChoosingAPane)
{
    show(sqliteTable(valuesTable("x"), "cells"));
    showFrame();
    frame->SetShowActiveEditor(3);
    EXPECT_TRUE(frame->IsShowingEditorJson());
    EXPECT_TRUE(frame->PanelEditor->isVisible());
    EXPECT_FALSE(frame->PanelEditorMemo->isVisible());
    EXPECT_EQ(frame->FTabControl->TabIndex(), 3);

    // No pane: the panel hides and the pane type stays for the next time.
    frame->SetShowActiveEditor(255);
    EXPECT_FALSE(frame->PanelEditor->isVisible());
    EXPECT_EQ(frame->ActiveEditorType(), 3);

    // A withdrawn tab is not shown; hiding every tab hides the strip.
    frame->SetShowEditorHex(false);
    frame->SetShowActiveEditor(4);
    EXPECT_FALSE(frame->PanelEditor->isVisible());
    frame->SetShowEditorMemo(false);
    frame->SetShowEditorJson(false);
    frame->SetShowEditorImage(false);
    frame->SetShowEditorWeb(false);
    EXPECT_FALSE(frame->PanelEditorTab->isVisibleTo(frame));
}

// The side panes are chosen on the flat underline strip: a click on a
// caption shows its pane, a click on the caption already active changes
// nothing, and the separators show only between two offered captions.
TEST_F(EditorPanelTest, ClickingACaptionOfTheTabStripShowsItsPane)
{
    show(sqliteTable(valuesTable("x"), "cells"));
    showFrame();
    // Starts on the text pane so that each click below has to change the pane.
    frame->SetShowActiveEditor(2);
    TUnderlineTabControl *strip = frame->FTabControl;
    ASSERT_TRUE(strip->isVisible());
    // Finds the caption by asking the strip, pixel by pixel, which tab is there, so the test does
    // not depend on caption widths or fonts. The click lands two pixels inside the first match, at
    // half height. A caption that is not on the strip gives false and no click.
    const auto clickTab = [strip](int tab) {
        for (int x = 0; x < strip->width(); ++x)
            if (strip->TabAt(x) == tab) {
                QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(x + 2, strip->height() / 2));
                return true;
            }
        return false;
    };

    ASSERT_TRUE(clickTab(3)) << "the JSON caption is on the strip";
    EXPECT_TRUE(frame->IsShowingEditorJson());
    EXPECT_FALSE(frame->PanelEditorMemo->isVisible());
    EXPECT_EQ(strip->TabIndex(), 3);
    EXPECT_EQ(frame->ActiveEditorType(), 3);

    ASSERT_TRUE(clickTab(4));
    EXPECT_TRUE(frame->PanelEditorHex->isVisible());
    EXPECT_FALSE(frame->IsShowingEditorJson());

    // Column statistics and history are not offered: no separator shows.
    EXPECT_FALSE(strip->GetTabVisible(1));
    EXPECT_FALSE(strip->GetTabVisible(7));
    // The width is taken before history is offered. Its caption, tab 8, and the separator before
    // it, tab 7, then need room, so the strip must grow, while separator 1 stays hidden because
    // history has nothing to do with it.
    const int narrow = strip->width();
    frame->SetShowHistory(true);
    EXPECT_TRUE(strip->GetTabVisible(7)) << "History offered: the separator before it shows";
    EXPECT_FALSE(strip->GetTabVisible(1));
    EXPECT_GT(strip->width(), narrow);
    ASSERT_TRUE(clickTab(8));
    EXPECT_TRUE(frame->IsShowingHistory());
    EXPECT_FALSE(frame->PanelEditorHex->isVisible());
}

TEST_F(EditorPanelTest, TheJsonViewChoosesNoPane)
{
    void *set = resultSet(ccMONGODB, {{"doc", DatasetFieldTypeString, 100, 1}}, {"{\"a\":1}"});
    // Supplies the row's JSON to the viewer; it is set before the result is shown and the JSON
    // view chosen.
    frame->ObtainRowJson = [](void *, int) { return QByteArray("{\"a\":1}"); };
    show(set);
    showFrame();
    frame->SetViewMode(vmJson);
    // The request is remembered even though nothing opens: the active type becomes 2 while the
    // panel stays hidden, because the JSON view has no pane beside it.
    frame->SetShowActiveEditor(2);
    EXPECT_FALSE(frame->PanelEditor->isVisible());
    EXPECT_EQ(frame->ActiveEditorType(), 2);
}

TEST(EditorPanelRules, HeightIsClampedAtBothEnds)
{
    struct Case {
        int height, parent, expected;
    };
    // With a parent of 500 and a minimum of 60, the largest height is 500 - 60 - 5 = 435. So 10
    // rises to 60, 480 drops to 435, and 200 and the limit 60 itself pass unchanged.
    for (const Case &c : {Case{10, 500, 60}, Case{480, 500, 435}, Case{200, 500, 200}, Case{60, 500, 60}})
        EXPECT_EQ(dataeditrules::ClampEditorHeight(c.height, c.parent, 60, 5), c.expected) << c.height;
}

TEST(EditorPanelRules, LexerChoice)
{
    const auto detectJson = [] { return CodeJSON; };
    const auto detectNothing = [] { return CodeNone; };
    // With the first argument false the lexer that was chosen, XML, stands, although the detector
    // would answer JSON. With it true, a true third argument gives MongoDB both for an indented
    // document and for an empty text, whatever the detector says. In the remaining cases the
    // detector's answer decides.
    EXPECT_EQ(dataeditrules::ChooseLexer(false, CodeXML, false, "{}", detectJson), CodeXML);
    EXPECT_EQ(dataeditrules::ChooseLexer(true, CodeNone, true, "   { \"a\": 1 }", detectNothing), CodeMONGODB);
    EXPECT_EQ(dataeditrules::ChooseLexer(true, CodeNone, true, "", detectJson), CodeMONGODB);
    EXPECT_EQ(dataeditrules::ChooseLexer(true, CodeNone, false, "{}", detectJson), CodeJSON);
    EXPECT_EQ(dataeditrules::ChooseLexer(true, CodeNone, false, "abc", detectNothing), CodeNone);
}

TEST(EditorPanelRules, PicturesAndBFileLocators)
{
    // The format is told from the first bytes of the data, not from a file name; four bytes are
    // enough for each of these. Data with no known start gives None, which is how a plain text in
    // a BLOB ends up without a picture.
    EXPECT_EQ(dataeditrules::PictureFormatOf(pngOf({2, 2})), dataeditrules::PictureFormat::Png);
    EXPECT_EQ(dataeditrules::PictureFormatOf(QByteArray("\xFF\xD8xx", 4)), dataeditrules::PictureFormat::Jpeg);
    EXPECT_EQ(dataeditrules::PictureFormatOf("BMxx"), dataeditrules::PictureFormat::Bitmap);
    EXPECT_EQ(dataeditrules::PictureFormatOf("GIF8"), dataeditrules::PictureFormat::Gif);
    EXPECT_EQ(dataeditrules::PictureFormatOf("hello"), dataeditrules::PictureFormat::None);
    // A picture exactly as large as the area is scaled, not shown at its size.
    EXPECT_FALSE(dataeditrules::ShowsAtActualSize(dataeditrules::FitRatio({100, 50}, {100, 50})));
    // A picture of 1 by 1 in an area of 100 by 50 would have to be enlarged to fill it, so it is
    // shown at its own size.
    EXPECT_TRUE(dataeditrules::ShowsAtActualSize(dataeditrules::FitRatio({100, 50}, {1, 1})));

    // The same two variables go through all three calls, so each call must also clear what the one
    // before left there. Without a comma the directory is empty and the name is the whole text
    // less its closing bracket. Without the [BFILE] mark both come back empty.
    QString directory, name;
    dataeditrules::ParseBFileLocator(QStringLiteral("[BFILE](DOC_DIR, scan.png)"), directory, name);
    EXPECT_EQ(directory, QStringLiteral("DOC_DIR"));
    EXPECT_EQ(name, QStringLiteral("scan.png"));
    dataeditrules::ParseBFileLocator(QStringLiteral("[BFILE]scan.png)"), directory, name);
    EXPECT_EQ(directory, QString());
    EXPECT_EQ(name, QStringLiteral("[BFILE]scan.png"));
    dataeditrules::ParseBFileLocator(QStringLiteral("(DOC_DIR, x)"), directory, name);
    EXPECT_TRUE(directory.isEmpty() && name.isEmpty());
}

TEST_F(EditorPanelTest, PanesShowTheValuesOfASqliteTable)
{
    const QByteArray png = pngOf({3, 2});
    show(sqliteTable(valuesTable(png), "cells"));
    showFrame();

    goToCell(1, "note");
    frame->SetShowActiveEditor(2);
    EXPECT_EQ(memoText(frame->FMeEditor), "plain text");

    goToCell(1, "doc");
    // The text pane is still open from the cell before, so moving to another cell must be enough
    // to reload it. The text appears exactly as stored, with its blanks.
    EXPECT_EQ(memoText(frame->FMeEditor), "  {\"a\":1,\"b\":[2,3]}");
    EXPECT_EQ(frame->FMeEditor->GetLanguage(), CodeJSON) << "a text that starts with blanks and { is JSON";
    frame->SetShowActiveEditor(3);
    // The stored text has no line break, so finding one shows that the JSON pane formats the value
    // instead of showing it as it is.
    const QByteArray beautified = memoText(frame->FJsonEditor);
    EXPECT_TRUE(beautified.contains('\n')) << beautified.constData();
    EXPECT_TRUE(beautified.contains("\"b\"")) << beautified.constData();

    goToCell(1, "data");
    frame->SetShowActiveEditor(5);
    EXPECT_TRUE(frame->PanelEditorImage->HasPicture());
    EXPECT_TRUE(frame->PanelEditorImage->IsActualSize()) << "a tiny picture in a large pane keeps its size";
    // The label gives the size of the stored bytes, not of the decoded pixels.
    EXPECT_TRUE(frame->PanelEditorImage->laImageSize->text().contains(QString::number(png.size())));

    frame->SetShowActiveEditor(4);
    EXPECT_EQ(frame->hexEditor->Data(), png);
    EXPECT_TRUE(frame->hexEditor->ReadOnlyView() == frame->CCDatasetForDisplay()->ReadOnly());
}

TEST_F(EditorPanelTest, BytesThatAreNoPictureLeaveTheImagePaneEmpty)
{
    // The length 4 is given because the first byte is zero: without it the array would be taken to
    // end there and be empty. The same bytes must leave the image pane without a picture and
    // appear complete in the hex pane.
    show(sqliteTable(valuesTable(QByteArray("\x00\x01\x02\xFF", 4)), "cells"));
    showFrame();
    goToCell(1, "data");
    frame->SetShowActiveEditor(5);
    EXPECT_FALSE(frame->PanelEditorImage->HasPicture());
    frame->SetShowActiveEditor(4);
    EXPECT_EQ(frame->hexEditor->Data(), QByteArray("\x00\x01\x02\xFF", 4));
}

TEST_F(EditorPanelTest, AnEditGoesIntoItsCellThroughTheTimer)
{
    const std::string path = valuesTable("x");
    TCCDataset *dataset = show(sqliteTable(path, "cells"));
    ASSERT_FALSE(dataset->ReadOnly());
    showFrame();
    goToCell(1, "note");
    frame->SetShowActiveEditor(2);
    // These three calls stand for typing: the new text, the modified mark, and the notice that 6
    // characters changed at position 0, which starts the timer. The value reaches the dataset when
    // the timer has run, not here.
    frame->FMeEditor->SetText(QByteArray("edited"));
    frame->FMeEditor->SetModified(true);
    frame->FMeEditor->OnTextModified(0, 6);
    EXPECT_TRUE(frame->UpdateSelectedCellsTimer()->isActive());
    // The selection moves on before the timer runs: the text still belongs
    // to the cell it was typed for, and the new cell keeps its value.
    goToCell(2, "note");
    waitTimer();
    // Read while record 2 is still current, so this also shows that writing to record 1 did not
    // move the dataset away from the record the user went to.
    EXPECT_EQ(dataset->FieldByName("note")->AsString(), QStringLiteral("second"));
    dataset->GotoMyBookmark(1);
    EXPECT_EQ(dataset->FieldByName("note")->AsString(), QStringLiteral("edited"));
}

TEST_F(EditorPanelTest, AReadErrorFollowedByAnEditWritesNothing)
{
    // The fixture's frame is replaced by one whose reads can fail. The member has to point to the
    // new one, because show() and the other helpers work on it.
    delete frame;
    auto *failing = new FailingReadFrame(nullptr, nullptr);
    frame = failing;
    TCCDataset *dataset = show(sqliteTable(valuesTable("x"), "cells"));
    showFrame();
    goToCell(1, "note");
    frame->SetShowActiveEditor(2);
    ASSERT_EQ(memoText(frame->FMeEditor), "plain text");

    // Set after the first cell was read successfully, so the pane holds a text that could wrongly
    // stay behind when the next read fails.
    failing->failReads = true;
    goToCell(2, "note");
    EXPECT_TRUE(frame->EditorReadFailed());
    EXPECT_TRUE(frame->FMeEditor->EEMemoText().isEmpty()) << "no stale text of the previous cell";
    EXPECT_TRUE(frame->FMeEditor->GetReadOnly());
    EXPECT_TRUE(frame->laEditorError->isVisibleTo(frame));

    // The pane is made writable by hand so that its read-only state cannot be what stops the edit.
    // Even with a modified text reported in full, the failed read must keep the write-back from
    // touching the cell, and no record may be left to post.
    frame->FMeEditor->SetReadOnly(false);
    frame->FMeEditor->SetText(QByteArray("typed"));
    frame->FMeEditor->SetModified(true);
    frame->FMeEditor->OnTextModified(0, 5);
    waitTimer();
    EXPECT_EQ(dataset->FieldByName("note")->AsString(), QStringLiteral("second"));
    EXPECT_EQ(frame->PostAllUnsavedRecords(), 0);
}

TEST_F(EditorPanelTest, TextPaneMenuCommands)
{
    show(sqliteTable(valuesTable("x"), "cells"));
    showFrame();
    goToCell(1, "note");
    frame->SetShowActiveEditor(2);
    // The commands build on each other: the copy fills the clipboard, the cut empties the pane,
    // the paste brings the same text back, and the undo takes back the paste alone, which leaves
    // the pane empty again.
    frame->acSelectAllMClick();
    frame->acCopyMClick();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("plain text"));
    frame->acCutMClick();
    EXPECT_TRUE(frame->FMeEditor->EEMemoText().isEmpty());
    frame->acPasteMClick();
    EXPECT_EQ(frame->FMeEditor->EEMemoText(), QStringLiteral("plain text"));
    frame->acUndoMClick();
    EXPECT_TRUE(frame->FMeEditor->EEMemoText().isEmpty());
    // Choosing a language by hand ends the automatic choice; otherwise the next detection could
    // replace it. The automatic entry turns detection on again.
    frame->acLexerXML->trigger();
    EXPECT_FALSE(frame->AutoLexer);
    EXPECT_EQ(frame->FMeEditor->GetLanguage(), CodeXML);
    EXPECT_TRUE(frame->acLexerXML->isChecked());
    frame->acLexerAuto->trigger();
    EXPECT_TRUE(frame->AutoLexer);
}

TEST_F(EditorPanelTest, PictureButtonsLoadSaveAndClear)
{
    const std::string path = valuesTable("not a picture");
    TCCDataset *dataset = show(sqliteTable(path, "cells"));
    showFrame();
    goToCell(1, "data");
    frame->SetShowActiveEditor(5);
    ASSERT_FALSE(frame->PanelEditorImage->HasPicture());

    // The dialogs are answered with a file of the test folder.
    QString answerFile;
    // Stands in for the user in modal dialogs. A file dialog is accepted with answerFile selected,
    // and another kind of dialog is rejected so that it cannot block the test. The variable is
    // captured by reference, so giving it a new name redirects the next dialog.
    const ModalDialogHook previous = SetModalDialogHook([&answerFile](QDialog &dialog) {
        auto *files = dynamic_cast<QFileDialog *>(&dialog);
        if (!files)
            return int(QDialog::Rejected);
        files->selectFile(answerFile);
        return int(QDialog::Accepted);
    });
    const QByteArray png = pngOf({5, 4});
    answerFile = folder.filePath(QStringLiteral("in.png"));
    {
        // The inner block closes the file before the load button reads it, so all bytes have been
        // written by then.
        QFile in(answerFile);
        ASSERT_TRUE(in.open(QIODevice::WriteOnly));
        in.write(png);
    }
    frame->btImageLoadClick();
    EXPECT_TRUE(frame->PanelEditorImage->HasPicture());
    // The hex pane reads the cell anew: the loaded bytes are in it.
    frame->SetShowActiveEditor(4);
    EXPECT_EQ(frame->hexEditor->Data(), png);
    frame->SetShowActiveEditor(5);

    answerFile = folder.filePath(QStringLiteral("out.png"));
    frame->btImageSaveClick();
    QFile out(answerFile);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // The saved file must match byte for byte, so the picture is written as stored and not encoded
    // again.
    EXPECT_EQ(out.readAll(), png);

    frame->btImageClearClick();
    EXPECT_FALSE(frame->PanelEditorImage->HasPicture());
    // Clearing makes the cell NULL, and the label then states a size of 0.
    EXPECT_TRUE(dataset->FieldByName("data")->IsNull());
    EXPECT_TRUE(frame->PanelEditorImage->laImageSize->text().contains(QStringLiteral(" : 0 ")));
    SetModalDialogHook(previous);
}

TEST(DataEditWebView, LoadsNothingFromOutsideAndFollowsNoLink)
{
    TDataEditWebView view;
    // The document has one link and one remote picture. The link's text must still be readable,
    // while both link-opening properties are off and requests for outside resources return an
    // invalid value. The file request below covers local paths as well as the network.
    view.ShowDocument("<p>Hi <a href=\"https://example.com/\">there</a><img src=\"https://example.com/x.png\"></p>");
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Hi there")));
    EXPECT_FALSE(view.openLinks());
    EXPECT_FALSE(view.openExternalLinks());
    EXPECT_FALSE(view.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("https://example.com/x.png"))).isValid());
    EXPECT_FALSE(view.loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("file:///etc/passwd"))).isValid());
}

TEST_F(EditorPanelTest, ExpandCollapseAndEscape)
{
    show(sqliteTable(valuesTable("x"), "cells"));
    showFrame();
    goToCell(1, "note");
    frame->SetShowActiveEditor(2);
    // The second part of the splitter is the editor panel, so this is its share of the whole
    // height. The tolerance of 0.03 leaves room for the splitter handle and for rounding to whole
    // pixels.
    const auto share = [this] { return double(frame->spEditor->sizes().at(1)) / frame->spEditor->height(); };
    EXPECT_NEAR(share(), 0.4, 0.03);
    // The tab strip keeps its height; the pane takes the rest of the panel.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->PanelEditorTab->height(), 32);
    // QRect::bottom() is the last row inside a rectangle, not the one after it. The pane therefore
    // ends at height - 1 and begins at the strip's bottom + 1, which means there is neither a gap
    // nor an overlap.
    EXPECT_EQ(frame->PanelEditorMemo->geometry().bottom(), frame->PanelEditor->height() - 1);
    EXPECT_EQ(frame->PanelEditorMemo->y(), frame->PanelEditorTab->geometry().bottom() + 1);
    EXPECT_EQ(frame->FEditorPaneExpandCollapseButton->toolTip(), QStringLiteral("Expand"));
    frame->ToggleEditorPanelExpanded();
    EXPECT_NEAR(share(), 0.8, 0.03);
    EXPECT_EQ(frame->FEditorPaneExpandCollapseButton->toolTip(), QStringLiteral("Collapse"));
    frame->ToggleEditorPanelExpanded();
    EXPECT_NEAR(share(), 0.4, 0.03);

    // Escape in the text pane hides the panel and hands the focus back to the grid.
    ASSERT_NE(frame->FMeEditor->EditingWindow(), nullptr);
    // The key goes to the memo's inner editing widget, which is where a real key press would
    // arrive. Hiding the panel must keep pane type 2 for the next opening and release the button
    // that shows the panel.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(frame->FMeEditor->EditingWindow(), &escape);
    EXPECT_FALSE(frame->PanelEditor->isVisible());
    EXPECT_EQ(frame->ActiveEditorType(), 2);
    EXPECT_FALSE(frame->btShowEditorPanel->isChecked());
}

// However low the view, each click of the expand/collapse button moves the
// panel, and its hint names what the next click does.
TEST_F(EditorPanelTest, TheExpandCollapseButtonMovesThePanelAtEveryHeight)
{
    show(sqliteTable(valuesTable("x"), "cells"));
    // Heights of every remainder: 0.4 of some is no whole pixel.
    for (int height : {600, 601, 602, 603, 604, 420}) {
        SCOPED_TRACE(height);
        frame->resize(900, height);
        frame->show();
        QCoreApplication::processEvents();
        goToCell(1, "note");
        frame->SetShowActiveEditor(2);
        QCoreApplication::processEvents();
        QToolButton *button = frame->FEditorPaneExpandCollapseButton;
        EXPECT_EQ(button->toolTip(), QStringLiteral("Expand")) << "the panel opens at its collapsed height";
        for (int click = 0; click < 4; ++click) {
            SCOPED_TRACE(click);
            const int before = frame->spEditor->sizes().at(1);
            // The expected direction is read from the hint before the click. The hint and the
            // movement are thus checked against each other, and a button that moves the panel one
            // way while announcing the other fails.
            const bool expanding = button->toolTip() == QStringLiteral("Expand");
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
            const int after = frame->spEditor->sizes().at(1);
            if (expanding)
                EXPECT_GT(after, before);
            else
                EXPECT_LT(after, before);
            EXPECT_EQ(button->toolTip(), expanding ? QStringLiteral("Collapse") : QStringLiteral("Expand"));
        }
        // Hides the panel so that the next height starts with a fresh opening at the collapsed
        // size, whatever state the last click left.
        frame->SetShowActiveEditor(255);
    }
}

// The pending-changes bar takes height from the area the panel shares with
// the views: the button still reaches 0.8 and 0.4 of what is left, the first
// click expands, and its hint follows the last click, whatever minimum
// height the panel's content keeps.
TEST_F(EditorPanelTest, TheExpandCollapseButtonReachesBothHeightsWhileChangesArePending)
{
    show(sqliteTable(valuesTable("x"), "cells"));
    // A host that keeps every change for the bar, as the collection viewer does.
    frame->AutoApplySingleChanges = false;
    for (int height : {600, 520}) {
        SCOPED_TRACE(height);
        frame->resize(900, height);
        frame->show();
        QCoreApplication::processEvents();
        goToCell(2, "note");
        frame->SetShowActiveEditor(2);
        QCoreApplication::processEvents();
        QWidget *text = frame->FMeEditor->EditingWindow();
        ASSERT_NE(text, nullptr);
        // The text is changed through real mouse and key events: a click for the focus, End, then
        // one letter. Once the timer has written it to the cell the record is unsaved, which
        // brings up the bar.
        QTest::mouseClick(text, Qt::LeftButton);
        QTest::keyClick(text, Qt::Key_End);
        QTest::keyClick(text, Qt::Key_Q);
        waitTimer();
        QCoreApplication::processEvents();
        ASSERT_TRUE(frame->PanelPostAll->isVisibleTo(frame)) << "the edit is pending";
        QToolButton *button = frame->FEditorPaneExpandCollapseButton;
        // Measured against the splitter's present height, which the bar has already reduced.
        const auto share = [this] { return double(frame->spEditor->sizes().at(1)) / frame->spEditor->height(); };
        EXPECT_EQ(button->toolTip(), QStringLiteral("Expand"));
        int collapsed = 0;
        for (int click = 0; click < 4; ++click) {
            SCOPED_TRACE(click);
            // The direction comes from the click's number here, not from the hint: the first and
            // third click must expand. The height before each expansion is kept, and the click
            // after it must return to that height within one pixel.
            const bool expanding = click % 2 == 0;
            if (expanding)
                collapsed = frame->spEditor->sizes().at(1);
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
            if (expanding)
                EXPECT_NEAR(share(), 0.8, 0.01);
            else // back where the expansion found it
                EXPECT_NEAR(frame->spEditor->sizes().at(1), collapsed, 1);
            EXPECT_EQ(button->toolTip(), expanding ? QStringLiteral("Collapse") : QStringLiteral("Expand"));
        }
        // Drops the edit, so the next height starts without pending changes and gets its bar from
        // its own edit.
        frame->FPostAllCancelButton->click();
        QCoreApplication::processEvents();
        frame->SetShowActiveEditor(255);
    }
}

// The cursor over a picture says what a click does; a pan shows the closed
// hand; leaving the picture gives the default back. However the box scrolls,
// the size label stays in its top-left corner.
TEST_F(EditorPanelTest, ThePicturesCursorsAndItsSizeLabelFollowTheMouse)
{
    RegisterCustomCursors();
    // WA_SetCursor tells a cursor of the widget's own from one inherited from its parent. All
    // bitmap cursors share one shape value, so for those the pixmaps' cache keys are compared as
    // well; the shape alone would take any custom cursor for any other.
    const auto is = [](const QWidget *widget, int custom) {
        const QCursor wanted = CustomCursor(custom);
        const QCursor shown = widget->cursor();
        return widget->testAttribute(Qt::WA_SetCursor) && shown.shape() == wanted.shape() &&
               (shown.shape() != Qt::BitmapCursor || shown.pixmap().cacheKey() == wanted.pixmap().cacheKey());
    };
    show(sqliteTable(valuesTable(pngOf({1500, 1100})), "cells"));
    showFrame();
    goToCell(1, "data");
    frame->SetShowActiveEditor(5);
    TDataEditImageView *view = frame->PanelEditorImage;
    ASSERT_TRUE(view->HasPicture());
    ASSERT_FALSE(view->IsActualSize()) << "a large picture is scaled to fit";
    QLabel *picture = view->RawImage;
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(picture, &enter);
    EXPECT_TRUE(is(picture, 1)) << "a click would show it larger";

    const QPoint middle = picture->rect().center();
    QTest::mouseClick(picture, Qt::LeftButton, {}, middle);
    ASSERT_TRUE(view->IsActualSize());
    EXPECT_TRUE(is(picture, 2)) << "a click would show it smaller";

    QTest::mousePress(picture, Qt::LeftButton, {}, middle);
    // During a move no button changes, so the event's button is NoButton, while the held left
    // button is given in the button state. That state makes this a pan. The pointer goes 30 pixels
    // left and 20 up from the press.
    QMouseEvent move(QEvent::MouseMove, QPointF(middle - QPoint(30, 20)), picture->mapToGlobal(QPointF(middle - QPoint(30, 20))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &move);
    EXPECT_TRUE(is(picture, 4)) << "panning";
    QTest::mouseRelease(picture, Qt::LeftButton, {}, middle - QPoint(30, 20));
    // The release ends a press that moved, so it must not switch the size back as a click at the
    // same place would.
    EXPECT_TRUE(view->IsActualSize()) << "a pan is no click";
    EXPECT_TRUE(is(picture, 2));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(picture, &leave);
    EXPECT_FALSE(picture->testAttribute(Qt::WA_SetCursor));

    QScrollBar *vertical = view->sbImageView->verticalScrollBar();
    QScrollBar *horizontal = view->sbImageView->horizontalScrollBar();
    const int before = vertical->value();
    QWidget *viewport = view->sbImageView->viewport();
    // A wheel step is 120 units and negative values turn towards the user, so -360 scrolls three
    // steps down.
    QWheelEvent wheel(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -360),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
    ASSERT_GT(vertical->value(), before) << "the wheel scrolls down";
    // The label's position is counted in the scrolled content, so it has to move along with the
    // scroll bars to keep its place on screen. At a vertical value of 60, for example, it must be
    // at y = 64.
    EXPECT_EQ(view->laImageSize->pos(), QPoint(horizontal->value() + 4, vertical->value() + 4));
}

// --- The record view ------------------------------------------------------------------------

TEST(RecordViewRules, ColourPrecedence)
{
    using dataeditrules::RecordEditorColor;
    struct Case {
        bool changed, focused, hit;
        RecordEditorColor expected;
    };
    // Each case drops the strongest condition of the one before, which proves the order: changed
    // beats focused, focused beats a search hit, and normal is left when none applies.
    for (const Case &c : {Case{true, true, true, RecordEditorColor::Changed},
                          Case{false, true, true, RecordEditorColor::Focused},
                          Case{false, false, true, RecordEditorColor::SearchHit},
                          Case{false, false, false, RecordEditorColor::Normal}})
        EXPECT_EQ(dataeditrules::RecordViewEditorColor(c.changed, c.focused, c.hit), c.expected);
}

TEST(RecordViewRules, TimestampParts)
{
    // A timestamp with a blank between date and time gives up its fraction and its zone. In the
    // form with a T neither part is found, although that text does end in a fraction.
    EXPECT_EQ(dataeditrules::ExtractFractionalSeconds(QStringLiteral("2024-01-31 10:11:12.123456 +01:00")),
              QStringLiteral("123456"));
    EXPECT_EQ(dataeditrules::ExtractTimeZone(QStringLiteral("2024-01-31 10:11:12.123456 +01:00")),
              QStringLiteral("+01:00"));
    EXPECT_TRUE(dataeditrules::ExtractFractionalSeconds(QStringLiteral("2024-01-31T10:11:12.5")).isEmpty());
    EXPECT_TRUE(dataeditrules::ExtractTimeZone(QStringLiteral("2024-01-31T10:11:12.5")).isEmpty());
}

TEST_F(EditorPanelTest, RecordViewFollowsFocusColoursChangesAndOpensTheTextPane)
{
    TCCDataset *dataset = show(sqliteTable(valuesTable("x"), "cells"));
    showFrame();
    frame->SetViewMode(vmForm);
    ASSERT_FALSE(frame->FFormEditors.empty());
    TDBControlLink *note = editorNamed("note");
    ASSERT_NE(note, nullptr);
    // A widget gets the keyboard focus only in an active window, so the window is activated first
    // and the events are run before hasFocus() is checked.
    frame->activateWindow();
    note->Widget()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(note->Widget()->hasFocus());
    // Entering the editor makes its field the grid's current column.
    EXPECT_EQ(frame->NGrid->Column(frame->NGrid->Col() - frame->NGrid->IndicatorOffset())->FieldName,
              QStringLiteral("note"));
    EXPECT_EQ(frame->FormEditorColor(note->FieldIndex), QColor(245, 250, 255));

    // A changed value takes the changed colour, which wins over focus.
    auto *edit = dynamic_cast<QPlainTextEdit *>(note->Widget());
    auto *line = dynamic_cast<QLineEdit *>(note->Widget());
    ASSERT_TRUE(edit || line);
    const QString before = note->EditText();
    if (edit)
        edit->setPlainText(QStringLiteral("changed"));
    else
        line->setText(QStringLiteral("changed"));
    frame->ChangeFormColor();
    EXPECT_NE(frame->FormEditorColor(note->FieldIndex), QColor(245, 250, 255));
    // The old text goes back before the keys are tried, because the text pane is expected to open
    // with "plain text" further down.
    if (edit)
        edit->setPlainText(before);
    else
        line->setText(before);

    // Ctrl+A selects the whole text, Ctrl+Alt+A does not; F2 opens the text pane.
    QKeyEvent ctrlAltA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    // Sent before the plain Ctrl+A, while nothing is selected yet; in the other order a selection
    // already there would hide a wrong reaction.
    QCoreApplication::sendEvent(note->Widget(), &ctrlAltA);
    EXPECT_FALSE(edit ? edit->textCursor().hasSelection() : line->hasSelectedText());
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::sendEvent(note->Widget(), &ctrlA);
    EXPECT_TRUE(edit ? edit->textCursor().hasSelection() : line->hasSelectedText());
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(note->Widget(), &f2);
    EXPECT_TRUE(frame->IsShowingEditorMemo());
    EXPECT_EQ(memoText(frame->FMeEditor), "plain text");
    // The caret stands behind the last character, so the user can go on typing at the end of the
    // text.
    EXPECT_EQ(frame->FMeEditor->GetCurrentPosition(), frame->FMeEditor->GetTextLength());
    Q_UNUSED(dataset);
}

// Rows the viewer only shows (a designer's preview) are read in the record
// view as in any other: a click puts the caret into a field's editor, which
// moves the grid to that field, Ctrl+A selects its text and F2 opens the
// text pane; typing changes nothing.
TEST_F(EditorPanelTest, TheRecordViewOfReadOnlyRowsTakesTheFocusButNoTyping)
{
    TCCDataset *dataset = show(sqliteTable(valuesTable("x"), "cells"));
    // Set before the record view is chosen, so its editors are built for rows that cannot change.
    dataset->SetReadOnly(true);
    showFrame();
    frame->SetViewMode(vmForm);
    TDBControlLink *note = editorNamed("note");
    ASSERT_NE(note, nullptr);
    auto *memo = dynamic_cast<QPlainTextEdit *>(note->Widget());
    auto *line = dynamic_cast<QLineEdit *>(note->Widget());
    ASSERT_TRUE(memo || line);
    frame->activateWindow();
    // A multi-line editor receives its mouse events on its viewport, so a click sent to the editor
    // itself would miss. Key presses go to the editor in both cases.
    QTest::mouseClick(memo ? memo->viewport() : note->Widget(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(note->Widget()->hasFocus());
    EXPECT_EQ(frame->NGrid->Column(frame->NGrid->Col() - frame->NGrid->IndicatorOffset())->FieldName,
              QStringLiteral("note"));

    QTest::keyClick(note->Widget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(memo ? memo->textCursor().hasSelection() : line->hasSelectedText());
    // The whole text is still selected from Ctrl+A, so in an editable field these letters would
    // replace all of it.
    QTest::keyClicks(note->Widget(), QStringLiteral("zz"));
    EXPECT_EQ(note->EditText(), QStringLiteral("plain text"));
    EXPECT_FALSE(frame->IsFormEditModified(note));

    QTest::keyClick(note->Widget(), Qt::Key_F2);
    EXPECT_TRUE(frame->IsShowingEditorMemo());
}

TEST_F(EditorPanelTest, RecordViewMarksSearchHitsOnlyWithHighlightAll)
{
    show(sqliteTable(valuesTable("x"), "cells"));
    showFrame();
    frame->SetViewMode(vmForm);
    TDBControlLink *note = editorNamed("note"), *doc = editorNamed("doc");
    ASSERT_TRUE(note && doc);
    // The doc field serves as the reference, since its text does not contain the searched word.
    // With the option off, note must have this colour too, although it matches.
    const QColor normal = frame->FormEditorColor(doc->FieldIndex);
    const QColor hit = ColorToQColor(frame->NGrid->FindHighlightColor);
    frame->ShowFind();
    frame->SearchBarFrame()->cbFind->setEditText(QStringLiteral("PLAIN"));
    // The find box runs its search a moment after typing.
    QElapsedTimer typed;
    typed.start();
    while (typed.elapsed() < 800)
        QCoreApplication::processEvents();
    struct Case {
        bool highlightAll;
        QColor noteColour;
    };
    for (const Case &c : {Case{false, normal}, Case{true, hit}}) {
        frame->SearchBarFrame()->miHighlightAll->setChecked(c.highlightAll);
        frame->ChangeFormColor();
        // Any letter case matches; an editor without the text stays as it was.
        EXPECT_EQ(frame->FormEditorColor(note->FieldIndex), c.noteColour) << c.highlightAll;
        EXPECT_EQ(frame->FormEditorColor(doc->FieldIndex), normal) << c.highlightAll;
    }
    // A closed search bar marks nothing.
    frame->SearchBarFrame()->btClose->click();
    // Checked against the frame, so the answer tells whether the bar itself is hidden and not
    // whether the window is on screen.
    ASSERT_FALSE(frame->SearchBarFrame()->isVisibleTo(frame));
    frame->ChangeFormColor();
    EXPECT_EQ(frame->FormEditorColor(note->FieldIndex), normal);
}

// Escape in the find box closes the bar, and the record view's hit marks go
// with it at once, not at the next focus change.
TEST_F(EditorPanelTest, ClosingTheSearchBarWithEscapeTakesTheRecordViewsHitMarksAway)
{
    show(sqliteTable(valuesTable("x"), "cells"));
    showFrame();
    frame->SetViewMode(vmForm);
    TDBControlLink *note = editorNamed("note");
    ASSERT_NE(note, nullptr);
    const QColor normal = frame->FormEditorColor(note->FieldIndex);
    frame->ShowFind();
    TSearchBar2Frame *bar = frame->SearchBarFrame();
    bar->miHighlightAll->setChecked(true);
    bar->cbFind->setEditText(QStringLiteral("plain"));
    frame->ChangeFormColor();
    ASSERT_EQ(frame->FormEditorColor(note->FieldIndex), ColorToQColor(frame->NGrid->FindHighlightColor));

    // There is no ChangeFormColor() between the key and the check below: closing the bar has to
    // recolour the editors by itself.
    QTest::keyClick(bar->cbFind->lineEdit(), Qt::Key_Escape);
    ASSERT_FALSE(bar->isVisibleTo(frame));
    EXPECT_EQ(frame->FormEditorColor(note->FieldIndex), normal);
}

TEST_F(EditorPanelTest, ForeignKeyLookupOpensOnlyWhenTheHostOffersItForTheColumn)
{
    struct Case {
        const char *name;
        bool lookup, hasForeignKey;
        int foreignColumn;
        bool opens;
    };
    // Two hooks decide: the lookup that opens the form and the test that says which column has a
    // foreign key. The lookup opens when both are set and the test accepts column 0; the other
    // three cases each take away one of these conditions.
    for (const Case &c : {Case{"with a lookup for the column", true, true, 0, true},
                          Case{"without the lookup", false, true, 0, false},
                          Case{"without the column test", true, false, 0, false},
                          Case{"for another column", true, true, 1, false}}) {
        SCOPED_TRACE(c.name);
        int openedAt = -1;
        // An empty function stands for a host that does not offer the lookup. When it is called,
        // it stores the vertical position it was given; -1 afterwards means that it was not
        // called.
        frame->PopForeignKeyForm = c.lookup ? std::function<void(int)>([&openedAt](int y) { openedAt = y; }) : nullptr;
        frame->HasForeignKey = c.hasForeignKey ? THasForeignKey([&c](int column) { return column == c.foreignColumn; })
                                               : nullptr;
        show(resultSet(ccPGSQL,
                       {{"owner", DatasetFieldTypeDefault, 20, 1}, {"stamp", DatasetFieldTypeDateTime, 0, 1}},
                       {"7", "2024-05-01 10:20:30"}));
        showFrame();
        frame->SetViewMode(vmForm);
        // The "..." button beside the foreign-key field works only with a lookup.
        std::vector<QToolButton *> buttons;
        for (QWidget *widget : frame->EditArray)
            if (auto *button = qobject_cast<QToolButton *>(widget))
                buttons.push_back(button);
        ASSERT_FALSE(frame->FFormEditors.empty());
        QWidget *owner = frame->FFormEditors.front()->Widget();
        if (c.hasForeignKey && c.foreignColumn == 0) {
            // One button belongs to owner and one to the date field stamp. The first is the
            // foreign key's, and it is there but disabled when the host has the column test
            // without a lookup.
            ASSERT_EQ(buttons.size(), 2u);
            EXPECT_EQ(buttons.front()->isEnabled(), c.lookup);
        }
        frame->FormViewForeignClick(0, owner);
        EXPECT_EQ(openedAt >= 0, c.opens);
        if (c.opens) {
            // The form opens at the lower edge of the field's editor: the point (0, height) of the
            // editor, converted to the coordinates of the record view's container.
            EXPECT_EQ(openedAt, owner->mapTo(frame->PanelFormViewContainer, QPoint(0, owner->height())).y());
        }
        frame->SetViewMode(vmGrid);
        // Takes the record view down so that the next case builds it anew with its own hooks.
        frame->DestroyPanelFormView();
    }
}

TEST_F(EditorPanelTest, DoubleClickOnADateOfTheRecordViewOpensItsPicker)
{
    void *set = resultSet(ccPGSQL, {{"stamp", DatasetFieldTypeDateTime, 0, 1}}, {"2024-05-01 10:20:30"});
    show(set);
    showFrame();
    frame->SetViewMode(vmForm);
    ASSERT_FALSE(frame->FFormEditors.empty());
    QWidget *stamp = frame->FFormEditors.front()->Widget();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), stamp->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    // The event is sent straight to the field's editor, and the picker's kind must follow from the
    // column's type.
    QCoreApplication::sendEvent(stamp, &dbl);
    ASSERT_NE(frame->ExEditor(), nullptr);
    EXPECT_EQ(frame->ExEditor()->ExEditorType(), eeDateTime);
    frame->ExEditor()->btCancelClick();
}

// --- The popup value editor -----------------------------------------------------------------

// The record view's "..." beside a date and time field opens the popup
// value editor; over data that cannot change there is no "..." to press.
TEST_F(EditorPanelTest, TheRecordViewOffersTheValueEditorOnlyForDataThatCanChange)
{
    const std::string path = database("CREATE TABLE visits(id INTEGER PRIMARY KEY, seen DATETIME);"
                                      "INSERT INTO visits VALUES (1, '2024-05-01 10:20:30');");
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "editable");
        TCCDataset *dataset = show(sqliteTable(path, "visits"));
        // Set before the record view is built, because that is when the buttons are made.
        dataset->SetReadOnly(readOnly);
        showFrame();
        frame->SetViewMode(vmForm);
        QList<QToolButton *> enabled;
        for (QWidget *widget : frame->EditArray)
            if (auto *button = qobject_cast<QToolButton *>(widget); button && button->isEnabled())
                enabled.append(button);
        // The id field contributes no enabled button, so the one expected for editable data
        // belongs to seen. For read-only data there must be none.
        ASSERT_EQ(enabled.size(), readOnly ? 0 : 1);
        if (!readOnly) {
            enabled.front()->click();
            ASSERT_NE(frame->ExEditor(), nullptr);
            EXPECT_EQ(frame->ExEditor()->ExEditorType(), eeDateTime);
            frame->ExEditor()->btCancelClick();
        }
        frame->SetViewMode(vmGrid);
        frame->DestroyPanelFormView();
    }
}

TEST(ExEditorOutput, TextWrittenForEachType)
{
    struct Case {
        TExEditorType type;
        QDate date;
        QTime time;
        QString fraction;
        int precision;
        QString zone;
        QString expected;
    };
    const QDate may1(2024, 5, 1);
    // The fraction follows two rules. Digits kept from the old value are written as they are, so
    // "25" at precision 3 stays .25 and is not padded. Without such digits the precision sets the
    // number of zeros, and precision 0 leaves out the point too. A zone follows after a blank.
    const Case cases[] = {
        {eeDateTime, may1, QTime(0, 0), {}, 0, {}, "2024-05-01 00:00:00"},                // midnight
        {eeDateTime, may1, QTime(0, 0), {}, 3, {}, "2024-05-01 00:00:00.000"},            // precision 3
        {eeDateTime, may1, QTime(0, 0), "25", 3, {}, "2024-05-01 00:00:00.25"},           // kept digits
        {eeTimestampTZ, may1, QTime(10, 20, 30), {}, 6, "+08:00", "2024-05-01 10:20:30.000000 +08:00"},
        {eeTimestamp, may1, QTime(0, 0), {}, 6, {}, "2024-05-01 00:00:00.000000"},
        {eeTime, may1, QTime(0, 0), {}, 0, {}, "00:00:00"},
        {eeDate, may1, QTime(13, 5), {}, 0, {}, "2024-05-01"},                            // no time
        {eeDateTime, QDate(1899, 12, 29), QTime(6, 0), {}, 0, {}, "1899-12-29 06:00:00"}, // before the origin
        {eeDateTime, QDate(1800, 1, 1), QTime(18, 30), {}, 0, {}, "1800-01-01 18:30:00"},
    };
    for (const Case &c : cases) {
        TExEditorValue value;
        value.Date = c.date;
        value.Time = c.time;
        value.FractionalSeconds = c.fraction;
        value.FSPrecision = c.precision;
        value.TimeZone = c.zone;
        EXPECT_EQ(ExEditorResultText(c.type, value), c.expected) << c.expected.toStdString();
    }
    TExEditorValue set;
    // A set is written as its checked items joined by commas without blanks; with nothing checked
    // the text is empty.
    set.CheckedItems = {QStringLiteral("b"), QStringLiteral("c")};
    EXPECT_EQ(ExEditorResultText(eeSet, set), QStringLiteral("b,c"));
    EXPECT_EQ(ExEditorResultText(eeSet, TExEditorValue{}), QString());
}

TEST(ExEditorOutput, PlacementBesideTheCellInsideTheWorkArea)
{
    const QRect work(0, 0, 1000, 800);
    const QRect cell(0, 0, 120, 20);
    const QSize editor(300, 250);
    // 300 + 250 = 550 fits into a work area 800 high, so the editor stays at the requested point.
    EXPECT_EQ(ExEditorPlacement(100, 300, editor, cell, work), QPoint(100, 300));
    // Near the bottom it opens above the cell.
    EXPECT_EQ(ExEditorPlacement(100, 700, editor, cell, work), QPoint(100, 700 - 250 - 20));
    // Near the right edge its right edge lines up with the cell's.
    EXPECT_EQ(ExEditorPlacement(900, 300, editor, cell, work), QPoint(900 + 120 - 300, 300));
    // Never above or left of the work area.
    EXPECT_EQ(ExEditorPlacement(-50, 790, QSize(300, 900), cell, work), QPoint(0, 0));
}

TEST_F(EditorPanelTest, EllipsisButtonsWriteThePickedValueIntoTheCell)
{
    void *set = resultSet(ccPGSQL,
                          {{"stamp", DatasetFieldTypeDateTime, 0, 1}, {"tags", DatasetFieldTypeSet, 20, 1}},
                          {"2024-05-01 10:20:30", "a"});
    TCCDataset *dataset = show(set);
    ASSERT_FALSE(dataset->ReadOnly());
    showFrame();

    goToCell(1, "stamp");
    frame->NGridEditButtonClick();
    TExEditorForm *editor = frame->ExEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->ExEditorType(), eeDateTime);
    EXPECT_EQ(editor->FMonthCalendar->selectedDate(), QDate(2024, 5, 1));
    EXPECT_EQ(editor->FDateTimePicker->time(), QTime(10, 20, 30));
    editor->FMonthCalendar->setSelectedDate(QDate(2023, 2, 3));
    editor->FDateTimePicker->setTime(QTime(4, 5, 6));
    editor->btOKClick();
    // The first 19 characters are the date and the time to the second; a fraction behind them does
    // not matter here.
    EXPECT_EQ(dataset->Fields(0)->AsString().left(19), QStringLiteral("2023-02-03 04:05:06"));

    auto *tags = dynamic_cast<TTovelWideStringField *>(dataset->Fields(1));
    ASSERT_NE(tags, nullptr);
    // The popup lists what the field's PickList holds, so it is filled before the editor opens.
    // The cell's value "a" must then appear as the checked first item.
    tags->PickList = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    goToCell(1, "tags");
    frame->NGridEditButtonClick();
    editor = frame->ExEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->ExEditorType(), eeSet);
    EXPECT_EQ(editor->FCheckListBox->item(0)->checkState(), Qt::Checked);
    editor->FCheckListBox->item(0)->setCheckState(Qt::Unchecked);
    editor->FCheckListBox->item(1)->setCheckState(Qt::Checked);
    editor->FCheckListBox->item(2)->setCheckState(Qt::Checked);
    editor->btOKClick();
    // The picked items are written in list order, and the unchecked "a" is gone from the value.
    EXPECT_EQ(dataset->Fields(1)->AsString(), QStringLiteral("b,c"));
}

// The set editor opens with the size the user gave it when it last closed;
// the date editor keeps its own.
TEST_F(EditorPanelTest, TheSetEditorReopensWithTheSizeItWasClosedWith)
{
    void *set = resultSet(ccPGSQL,
                          {{"stamp", DatasetFieldTypeDateTime, 0, 1}, {"tags", DatasetFieldTypeSet, 20, 1}},
                          {"2024-05-01 10:20:30", "a"});
    TCCDataset *dataset = show(set);
    showFrame();
    auto *tags = dynamic_cast<TTovelWideStringField *>(dataset->Fields(1));
    ASSERT_NE(tags, nullptr);
    tags->PickList = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    goToCell(1, "tags");
    frame->NGridEditButtonClick();
    TExEditorForm *editor = frame->ExEditor();
    ASSERT_NE(editor, nullptr);
    const QSize first = editor->size();
    // Adds uneven amounts to width and height, so the size can hardly be mistaken for one the
    // editor would choose itself.
    const QSize chosen = first + QSize(57, 43);
    editor->resize(chosen);
    QCoreApplication::processEvents();
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // The frame gives up the closed editor, so the pointer has to be fetched again after each
    // opening.
    ASSERT_EQ(frame->ExEditor(), nullptr) << "Escape closes the editor";

    frame->NGridEditButtonClick();
    editor = frame->ExEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->size(), chosen);
    editor->close();
    QCoreApplication::processEvents();

    goToCell(1, "stamp");
    frame->NGridEditButtonClick();
    editor = frame->ExEditor();
    ASSERT_NE(editor, nullptr);
    // The remembered size belongs to the set editor, so the date editor must not open with it.
    EXPECT_NE(editor->size(), chosen);
    editor->close();
}

TEST_F(EditorPanelTest, EllipsisOfAnSqliteDateTimeColumnWritesThePickedValue)
{
    const std::string path = database("CREATE TABLE visits(id INTEGER PRIMARY KEY, seen DATETIME);"
                                      "INSERT INTO visits VALUES (1, '2024-05-01 10:20:30');");
    TCCDataset *dataset = show(sqliteTable(path, "visits"));
    ASSERT_FALSE(dataset->ReadOnly());
    showFrame();
    frame->SetGridButton();
    goToCell(1, "seen");
    TColumn *seen = frame->NGrid->Column(frame->NGrid->Col() - frame->NGrid->IndicatorOffset());
    ASSERT_EQ(seen->FieldName, QStringLiteral("seen"));
    EXPECT_EQ(frame->NGrid->ColumnButtonStyle(seen), cbsEllipsis);
    frame->NGridEditButtonClick();
    TExEditorForm *editor = frame->ExEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->FMonthCalendar->selectedDate(), QDate(2024, 5, 1));
    editor->FMonthCalendar->setSelectedDate(QDate(2025, 12, 24));
    // Midnight is chosen on purpose as the time: it must be written out as 00:00:00 and not be
    // dropped from the value.
    editor->FDateTimePicker->setTime(QTime(0, 0));
    editor->btOKClick();
    EXPECT_EQ(seen->Field->AsString().left(19), QStringLiteral("2025-12-24 00:00:00"));
}

TEST_F(EditorPanelTest, OpeningTheValueEditorLeavesTheRowsWhereTheyAre)
{
    // The recursive query fills 80 rows, far more than the frame shows at once. Record 9 lies
    // within the first screen, since more than 12 lines are required to be visible, and record 40
    // lies further down.
    const std::string path = database("CREATE TABLE visits(id INTEGER PRIMARY KEY, seen DATETIME);"
                                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80)"
                                      " INSERT INTO visits SELECT i, '2024-05-01 10:20:30' FROM n;");
    TCCDataset *dataset = show(sqliteTable(path, "visits"));
    ASSERT_FALSE(dataset->ReadOnly());
    showFrame();
    ASSERT_GT(frame->NGrid->VisibleRowCount(), 12);
    for (const int record : {9, 40}) {
        SCOPED_TRACE(record);
        goToCell(record, "seen");
        QCoreApplication::processEvents();
        // Row() is the line in the grid, not the record number. Both are compared, because the
        // rows could scroll while the record stays the same.
        const int row = frame->NGrid->Row();
        frame->NGridEditButtonClick();
        ASSERT_NE(frame->ExEditor(), nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(frame->NGrid->Row(), row) << "the current row stays on its line";
        EXPECT_EQ(dataset->RecNo(), record);
        frame->ExEditor()->btCancelClick();
        QCoreApplication::processEvents();
        EXPECT_EQ(frame->NGrid->Row(), row);
    }
}

TEST_F(EditorPanelTest, CancelWritesNothing)
{
    void *set = resultSet(ccPGSQL, {{"stamp", DatasetFieldTypeDateTime, 0, 1}}, {"2024-05-01 10:20:30"});
    TCCDataset *dataset = show(set);
    showFrame();
    goToCell(1, "stamp");
    frame->NGridEditButtonClick();
    ASSERT_NE(frame->ExEditor(), nullptr);
    // Another date is picked first, so there is a change that Cancel has to throw away.
    frame->ExEditor()->FMonthCalendar->setSelectedDate(QDate(2020, 1, 1));
    frame->ExEditor()->btCancelClick();
    EXPECT_EQ(dataset->Fields(0)->AsString().left(10), QStringLiteral("2024-05-01"));
}

// The load, save and clear buttons show the program's pictures, not
// characters the interface font may not have.
TEST(DataEditImageView, TheButtonsShowPicturesAndNoText)
{
    TDataEditImageView view;
    view.show();
    for (QToolButton *button : {view.btImageLoad, view.btImageSave, view.btImageClear}) {
        EXPECT_TRUE(button->text().isEmpty()) << button->text().toStdString();
        ASSERT_FALSE(button->icon().isNull()) << button->toolTip().toStdString();
        // An icon can be set and still have nothing to draw, for example when its picture file is
        // missing, so a real pixmap is requested.
        EXPECT_FALSE(button->icon().pixmap(QSize(16, 16)).isNull()) << button->toolTip().toStdString();
    }
}

TEST(DataEditImageView, PanningNeedsAPressedButton)
{
    TDataEditImageView view;
    view.resize(200, 150);
    view.show();
    ASSERT_TRUE(view.LoadFMSImage(pngOf({600, 400})));
    // At its actual size the picture of 600 by 400 is larger than the view of 200 by 150, so there
    // is room to scroll and a wrong pan would show in the scroll bar.
    view.acActualSizeMClick();
    QCoreApplication::processEvents();
    const int before = view.sbImageView->horizontalScrollBar()->value();
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), QPointF(-1, -1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view.RawImage, &move);
    EXPECT_EQ(view.sbImageView->horizontalScrollBar()->value(), before);
    EXPECT_FALSE(view.Panning());
}

// A right click opens a pane's menu as the user opens it; every entry it
// offers there, run by the dead-command judge, acts on the pane's text,
// the clipboard, the highlighting or the picture.
TEST_F(EditorPanelTest, EveryEntryOfAPanesRightClickMenuActsOnThePane)
{
    // The picture is much larger than the pane, so Actual Size and Scale to Fit lead to different
    // states and each can be seen to act.
    show(sqliteTable(valuesTable(pngOf({3000, 2000})), "cells"));
    showFrame();
    // The menu event goes to the control under the mouse, as the window
    // system sends it; the menu it opens is closed again.
    bool menuShown = false;
    // The event goes to the child under the point, if there is one, with the point converted to
    // that child's coordinates. The menu may open later, so visible top-level menus are looked for
    // over up to two seconds. The result is kept in menuShown for the check below.
    const auto rightClick = [&menuShown](QWidget *area) {
        const QPoint at(5, 5);
        QWidget *under = area->childAt(at) ? area->childAt(at) : area;
        treeclicks::SendRightClick(under, under->mapFrom(area, at));
        QMenu *shown = nullptr;
        QElapsedTimer clock;
        clock.start();
        while (!shown && clock.elapsed() < 2000) {
            QApplication::processEvents();
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *menu = qobject_cast<QMenu *>(widget); menu && menu->isVisible())
                    shown = menu;
        }
        menuShown = shown != nullptr;
        if (shown)
            shown->close();
    };
    const struct {
        const char *Field;
        int Pane;
        QStringList Acting;
    } cases[] = {
        {"note", 2, {"Undo", "Cut", "Copy", "Paste", "Select All", "Auto Detect", "JSON", "HTML", "XML", "CSS", "Text"}},
        {"doc", 3, {"Copy", "Select All", "Beautify"}},
        {"data", 5, {"Actual Size", "Scale to Fit"}},
    };
    for (const auto &c : cases) {
        goToCell(1, c.Field);
        frame->SetShowActiveEditor(c.Pane);
        QMenu *menu = nullptr;
        std::function<void()> open;
        std::function<QString()> state;
        if (c.Pane == 5) {
            TDataEditImageView *view = frame->PanelEditorImage;
            ASSERT_TRUE(view->HasPicture()) << c.Field;
            menu = view->PopupImageView;
            open = [&, view] { rightClick(view->sbImageView->viewport()); };
            // The picture's state is whether it is shown at actual size, the one thing its two
            // entries change.
            state = [view] { return QString::number(view->IsActualSize()); };
        } else {
            TEEMemo *memo = c.Pane == 2 ? frame->FMeEditor : frame->FJsonEditor;
            menu = frame->PopupRightClick;
            // Something to undo, part of the text selected, another text
            // on the clipboard: what each entry acts on.
            open = [&, memo] {
                // The insertion gives Undo something to take back, the selection of the first four
                // characters serves Cut and Copy, and the clipboard holds a text found nowhere in
                // the cell, so a copy and a paste both leave a trace. A read-only pane is not
                // changed.
                if (!memo->GetReadOnly())
                    memo->InsertText(0, QByteArrayLiteral("x"));
                memo->SetSelectionStart(0, 1);
                memo->SetSelectionEnd(0, 4);
                QApplication::clipboard()->setText(QStringLiteral("pasted"));
                rightClick(memo->EditingWindow());
            };
            // Puts everything a text entry can change into one string: the text, the selection,
            // the lexer and the automatic choice. The clipboard is not part of it.
            state = [this, memo] {
                return QStringLiteral("%1|%2-%3|%4 %5")
                    .arg(memo->EEMemoText())
                    .arg(memo->GetSelectionStart(0))
                    .arg(memo->GetSelectionEnd(0))
                    .arg(int(frame->Lexer()))
                    .arg(frame->AutoLexer);
            };
        }
        // Run once here to see that the right click brings the menu up. The same function is then
        // handed to the judge as Restore, together with state, so entries find text, selection and
        // clipboard prepared.
        open();
        EXPECT_TRUE(menuShown) << c.Field << ": a right click opens the menu";
        const deadcommands::CommandFindings findings =
            deadcommands::judgeCommands(menu, {}, {.RunCommands = true, .RunUnnamedEntries = true, .Seams = state, .Restore = open});
        EXPECT_TRUE(findings.Dead.isEmpty()) << c.Field << ":\n" << findings.Dead.join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(findings.NotRun.isEmpty()) << c.Field << ":\n" << findings.NotRun.join(QStringLiteral("\n")).toStdString();
        // The caption is searched with its quotation marks, so "Copy" does not match a longer
        // caption that merely contains it.
        for (const QString &caption : c.Acting)
            EXPECT_TRUE(std::any_of(findings.Acting.cbegin(), findings.Acting.cend(),
                                    [&](const QString &acted) { return acted.contains(QLatin1Char('"') + caption + QLatin1Char('"')); }))
                << c.Field << ": " << caption.toStdString() << " in\n" << findings.Acting.join(QStringLiteral("\n")).toStdString();
    }
}

// The text pane's and the JSON pane's menus as drawn: a line parts Select
// All from the pane's own entry (Language in the text pane, Beautify in the
// JSON pane).
TEST_F(EditorPanelTest, APanesMenuDrawsALineBeforeItsOwnEntry)
{
    show(sqliteTable(valuesTable(pngOf({30, 20})), "cells"));
    showFrame();
    const struct {
        const char *Field;
        int Pane;
        QStringList Drawn;
    } cases[] = {
        {"note", 2, {"Undo", "-", "Cut", "Copy", "Paste", "-", "Select All", "-", "Language"}},
        {"doc", 3, {"Undo", "-", "Cut", "Copy", "Paste", "-", "Select All", "-", "Beautify"}},
    };
    for (const auto &c : cases) {
        goToCell(1, c.Field);
        frame->SetShowActiveEditor(c.Pane);
        TEEMemo *memo = c.Pane == 2 ? frame->FMeEditor : frame->FJsonEditor;
        QWidget *area = memo->EditingWindow();
        QWidget *under = area->childAt(QPoint(5, 5)) ? area->childAt(QPoint(5, 5)) : area;
        treeclicks::SendRightClick(under, under->mapFrom(area, QPoint(5, 5)));
        QMenu *menu = frame->PopupRightClick;
        QElapsedTimer clock;
        clock.start();
        // The menu has to be visible before it is measured, since its entries get their places
        // when it is laid out for showing.
        while (!menu->isVisible() && clock.elapsed() < 2000)
            QApplication::processEvents();
        ASSERT_TRUE(menu->isVisible()) << c.Field;
        QStringList drawn;
        // An entry or separator that takes no height is not drawn and is left out. The list
        // therefore shows what the user sees, not everything the menu contains, and separators are
        // compared by their place.
        for (QAction *action : menu->actions())
            if (menu->actionGeometry(action).height() > 0)
                drawn << (action->isSeparator() ? QStringLiteral("-") : action->text());
        menu->close();
        EXPECT_EQ(drawn.join(QLatin1Char('|')).toStdString(), c.Drawn.join(QLatin1Char('|')).toStdString()) << c.Field;
    }
}

} // namespace
