// The file page's source tree as the mouse meets it: the file preview of a
// typed source keeps each column under its name; the "..." button of the row
// under the mouse, whose click changes the row's file; the warning column's
// pictures and hints.
#include "ImportWizardTestSupport.h"

#include "../korimport/ParquetTestWriter.h"
#include "ImportExcel.h"
#include "SourceTreeCountLink.h"
#include "../common/TreeClicks.h"

#include <QAction>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <QTreeWidget>
#include <sqlite3.h>

namespace {

using namespace importtest;
using namespace importwizardtest;

class ImportWizardSourceTreeTest : public ImportWizardFrameTest {
protected:
    QTreeWidget *tree() { return frame->vtSourceFile; }
    QTreeWidgetItem *row(const QString &text)
    {
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            if ((*it)->text(1) == text)
                return *it;
        return nullptr;
    }
    void click(QTreeWidgetItem *item, int column)
    {
        tree()->scrollToItem(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualRect(tree()->indexFromItem(item, column)).center());
        ASSERT_TRUE(waitIdle());
    }
    // Ticks every table the chooser lists and presses OK.
    void takeEveryTable()
    {
        frame->FChooseTables = [this](const QList<void *> &chosen, void *) {
            return answerTableChooser(chosen, [](const QString &) { return true; }, true);
        };
    }
    // Where each tab-separated cell of a preview line begins in the view.
    std::vector<int> cellStarts(QPlainTextEdit *memo, int line)
    {
        const QTextBlock block = memo->document()->findBlockByNumber(line);
        std::vector<int> starts;
        QTextCursor cursor(block);
        starts.push_back(memo->cursorRect(cursor).left());
        const QString text = block.text();
        for (qsizetype at = text.indexOf(QLatin1Char('\t')); at >= 0; at = text.indexOf(QLatin1Char('\t'), at + 1)) {
            cursor.setPosition(block.position() + int(at) + 1);
            starts.push_back(memo->cursorRect(cursor).left());
        }
        return starts;
    }
    // The cell's picture as painted: true when some pixel differs from the
    // row's background.
    bool paintsSomething(QTreeWidgetItem *item, int column)
    {
        const QRect cell = tree()->visualRect(tree()->indexFromItem(item, column));
        const QImage shot = tree()->viewport()->grab(cell).toImage();
        const QRgb background = shot.pixel(shot.width() - 1, shot.height() / 2);
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width() - 1; ++x)
                if (shot.pixel(x, y) != background)
                    return true;
        return false;
    }
    QString hintAt(QTreeWidgetItem *item, int column)
    {
        QToolTip::hideText();
        const QPoint at = tree()->visualRect(tree()->indexFromItem(item, column)).center();
        QHelpEvent help(QEvent::ToolTip, at, tree()->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(tree()->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

// The names head columns whose values are wider than a tab, and a name is
// wider than its values: the column starts stay one above the other.
TEST_F(ImportWizardSourceTreeTest, ATypedSourcesPreviewKeepsEachValueUnderItsColumnName)
{
    struct Case {
        const char *name;
        bool odbc;
    };
    const Case cases[] = {{"Parquet", false}, {"ODBC", true}};
    const QString odbcDriver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
    attach(true);
    ASSERT_TRUE(waitIdle());
    takeEveryTable();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidgetItem *shown = nullptr;
        if (!c.odbc) {
            using namespace parquettest;
            Column id{"id", Int64}, name{"customer_name_written_long", ByteArray}, amount{"amount", Int64};
            name.convertedType = 0;
            for (const auto &[number, text] :
                 std::vector<std::pair<std::int64_t, std::string>>{{-9223372036854775807LL, "Bo"}, {7, "Alice"}}) {
                id.values.push_back(int64Bytes(number));
                name.values.push_back(text);
                amount.values.push_back(int64Bytes(12));
            }
            frame->FBrowseSourceFileType = ImportTypeParquet;
            frame->AddImportSourceWithTableMappings(
                {writeSource(QStringLiteral("people.parquet"), QByteArray::fromStdString(write({id, name, amount}, Snappy)))});
            ASSERT_TRUE(waitIdle());
            shown = row(QStringLiteral("people.parquet"));
        } else {
            if (!QFileInfo::exists(odbcDriver)) {
                ADD_FAILURE() << "SQLite's ODBC driver is not installed (scripts/bootstrap installs it)";
                continue;
            }
            const QString database = documents.filePath(QStringLiteral("people.db"));
            sqlite3 *db = nullptr;
            ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &db), SQLITE_OK);
            sqlite3_exec(db,
                         "CREATE TABLE people(id INTEGER, customer_name_written_long TEXT, amount INTEGER);"
                         "INSERT INTO people VALUES(-9223372036854775807, 'Bo', 12), (7, 'Alice', 12);",
                         nullptr, nullptr, nullptr);
            sqlite3_close(db);
            const QString ini = documents.filePath(QStringLiteral("odbc.ini"));
            writeFile(ini, QStringLiteral("[people]\nDriver=%1\nDatabase=%2\n").arg(odbcDriver, database).toUtf8());
            qputenv("ODBCSYSINI", documents.path().toLocal8Bit());
            qputenv("ODBCINI", ini.toLocal8Bit());
            frame->FBrowseSourceFileType = ImportTypeODBC;
            frame->AddImportSourceWithTableMappings({QStringLiteral("DSN=people")});
            ASSERT_TRUE(waitIdle());
            shown = row(QStringLiteral("people"));
        }
        ASSERT_NE(shown, nullptr) << popupText();
        click(shown, 1);
        QPlainTextEdit *memo = frame->FFilePreviewMemo;
        ASSERT_TRUE(serveEventsUntil([&] { return memo->document()->blockCount() >= 3; }, 10000))
            << memo->toPlainText().toStdString();
        ASSERT_TRUE(memo->document()->findBlockByNumber(0).text().startsWith(QStringLiteral("id\t")))
            << memo->toPlainText().toStdString();
        const std::vector<int> header = cellStarts(memo, 0);
        ASSERT_EQ(header.size(), 3u);
        for (int line = 1; line <= 2; ++line) {
            SCOPED_TRACE(memo->document()->findBlockByNumber(line).text().toStdString());
            EXPECT_EQ(cellStarts(memo, line), header);
        }
        if (c.odbc) {
            qunsetenv("ODBCSYSINI");
            qunsetenv("ODBCINI");
        }
    }
}

// The "..." button shows on the file cell under the mouse only, and its
// click offers the open dialog at the row's file and puts the chosen file in
// the row's place.
TEST_F(ImportWizardSourceTreeTest, TheButtonOfTheRowUnderTheMouseChangesItsFile)
{
    attach(true);
    ASSERT_TRUE(waitIdle());
    const QString first = writeSource(QStringLiteral("first.csv"), "a,b\n1,2\n");
    const QString second = writeSource(QStringLiteral("second.csv"), "a,b\n3,4\n");
    const QString chosen = writeSource(QStringLiteral("chosen.csv"), "a,b\n5,6\n");
        frame->AddImportSourceWithTableMappings({first, second});
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    QStringList offered;
    frame->FBrowseFiles = [&](const QStringList &filters, bool multiple) {
        EXPECT_FALSE(multiple);
        offered = filters;
        return QStringList{chosen};
    };

    QTreeWidgetItem *top = tree()->topLevelItem(0);
    const QRect cell = tree()->visualRect(tree()->indexFromItem(top, 1));
    const QPoint button(cell.right() - cell.height() / 2, cell.center().y());
    QTest::mouseMove(tree()->viewport(), tree()->visualRect(tree()->indexFromItem(top, 2)).center());
    QCoreApplication::processEvents();
    const QImage away = tree()->viewport()->grab(cell).toImage();
    QTest::mouseMove(tree()->viewport(), button);
    QCoreApplication::processEvents();
    const QImage over = tree()->viewport()->grab(cell).toImage();
    EXPECT_NE(away, over) << "the button is drawn while the mouse is in the cell";
    const QRect square(cell.right() - cell.height() + 1, cell.top(), cell.height(), cell.height());
    const QImage squareAway = away.copy(square.translated(-cell.topLeft()));
    const QImage squareOver = over.copy(square.translated(-cell.topLeft()));
    EXPECT_NE(squareAway, squareOver) << "at the cell's right end";

    // A click on the name itself changes nothing.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(30, cell.height() / 2));
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(offered.isEmpty());

    QTest::mouseMove(tree()->viewport(), button);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, button);
    ASSERT_TRUE(waitIdle());
    EXPECT_FALSE(offered.isEmpty()) << "the open dialog was shown";
    std::vector<std::string> paths;
    for (void *source : sources())
        paths.push_back(QFileInfo(QString::fromStdString(readString(source, SourceProp::Path))).fileName().toStdString());
    EXPECT_EQ(paths, (std::vector<std::string>{"chosen.csv", "second.csv"}));
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_EQ(tree()->topLevelItem(0)->text(1).toStdString(), "chosen.csv");
}

// The embedded wizard names its source on a line of its own: the button
// chooses it again (an address in a prompt, a file in the open dialog of the
// extension's type), a path typed there and confirmed with Enter replaces
// the source too, and the button reads ">" only for an address.
TEST_F(ImportWizardSourceTreeTest, TheSingleSourceLineOfTheEmbeddedWizardReplacesTheSource)
{
    attach(true);
    ASSERT_TRUE(waitIdle());
    const QString first = writeSource(QStringLiteral("first.csv"), "a,b\n1,2\n");
    const QString chosen = writeSource(QStringLiteral("chosen.csv"), "a,b\n5,6\n");
    const QString typed = writeSource(QStringLiteral("xhttp.txt"), "a\tb\n7\t8\n");
    frame->AddImportSourceWithTableMappings({first});
    ASSERT_TRUE(waitIdle());
    const auto sourcePaths = [this] {
        std::vector<std::string> paths;
        for (void *source : sources())
            paths.push_back(
                QFileInfo(QString::fromStdString(readString(source, SourceProp::Path))).fileName().toStdString());
        return paths;
    };
    QLineEdit *line = frame->edImportFromSingle;
    ASSERT_TRUE(line->isVisibleTo(frame)) << "the embedded file page names its source";
    EXPECT_TRUE(frame->laImportFrom->isVisibleTo(frame));
    EXPECT_EQ(line->text(), first);
    EXPECT_EQ(frame->btImportFromBrowseSingle->text(), QStringLiteral("..."));

    QStringList offered;
    frame->FBrowseFiles = [&](const QStringList &filters, bool) {
        offered = filters;
        return QStringList{chosen};
    };
    QTest::mouseClick(frame->btImportFromBrowseSingle, Qt::LeftButton);
    ASSERT_TRUE(waitIdle());
    ASSERT_FALSE(offered.isEmpty()) << "the open dialog was shown";
    EXPECT_TRUE(offered.first().contains(QStringLiteral("*.csv"), Qt::CaseInsensitive))
        << "the dialog offers the file's own type first: " << offered.first().toStdString();
    EXPECT_EQ(sourcePaths(), (std::vector<std::string>{"chosen.csv"}));
    EXPECT_EQ(line->text(), chosen);

    // Cancelled: nothing changes.
    frame->FBrowseFiles = [](const QStringList &, bool) { return QStringList{}; };
    QTest::mouseDClick(line, Qt::LeftButton);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(sourcePaths(), (std::vector<std::string>{"chosen.csv"}));

    line->setFocus();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(line, QStringLiteral("HTTPS://example.org/a.csv"));
    EXPECT_EQ(frame->btImportFromBrowseSingle->text(), QStringLiteral(">")) << "an address in any letter case";
    QString asked;
    frame->FInputName = [&](const QString &title, const QString &, QString &value) {
        asked = title + QLatin1Char('|') + value;
        return 0;
    };
    QTest::mouseClick(frame->btImportFromBrowseSingle, Qt::LeftButton);
    EXPECT_EQ(asked, QStringLiteral("Edit URL|HTTPS://example.org/a.csv")) << "an address is edited in a prompt";

    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(line, typed);
    EXPECT_EQ(frame->btImportFromBrowseSingle->text(), QStringLiteral("...")) << "a path with http in it is a file";
    QTest::keyClick(line, Qt::Key_Return);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(sourcePaths(), (std::vector<std::string>{"xhttp.txt"}));
    EXPECT_EQ(tree()->topLevelItemCount(), 1);
}

// The warning column shows a picture and says why for mappings of one file
// into one table; a sound row shows none.
TEST_F(ImportWizardSourceTreeTest, TheWarningColumnMarksDuplicatedMappingsAndSaysWhy)
{
    attach(true);
    ASSERT_TRUE(waitIdle());
    const QString sound = writeSource(QStringLiteral("sound.csv"), "a,b\n1,2\n");
    const QString twice = writeSource(QStringLiteral("twice.csv"), "a,b\n1,2\n");
    frame->AddImportSourceWithTableMappings({sound, twice, twice});
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(tree()->topLevelItemCount(), 3) << popupText();

    const QString duplicate =
        QStringLiteral("Duplicate mapping: The same source file path is repeatedly specified for the same target table");
    struct Case {
        int row;
        bool marked;
        const QString hint;
    };
    const Case cases[] = {{0, false, QString()}, {1, true, duplicate}, {2, true, duplicate}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        QTreeWidgetItem *item = tree()->topLevelItem(c.row);
        EXPECT_EQ(paintsSomething(item, 0), c.marked);
        EXPECT_EQ(hintAt(item, 0).toStdString(), c.hint.toStdString());
    }
}

// Edit in the row's menu, and a double click on the file, change a file's
// row through the open dialog and open the table chooser at a sheet's row.
TEST_F(ImportWizardSourceTreeTest, EditInTheMenuOrADoubleClickOnTheFileChangesTheFileOrTheSheetsOfAWorkbook)
{
    attach(true);
    ASSERT_TRUE(waitIdle());
    const QString csv = writeSource(QStringLiteral("plain.csv"), "a,b\n1,2\n");
    const QString book = documents.filePath(QStringLiteral("book.xlsx"));
    ASSERT_TRUE(writeTextWorkbook(book, {{"Sheet1", {{"id"}, {"1"}}}, {"Sheet2", {{"id"}, {"2"}}}}));
    takeEveryTable();
    frame->AddImportSourceWithTableMappings({csv, book});
    ASSERT_TRUE(waitIdle());
    ASSERT_NE(row(QStringLiteral("Sheet2")), nullptr);

    int dialogs = 0;
    frame->FBrowseFiles = [&](const QStringList &, bool) {
        ++dialogs;
        return QStringList{csv}; // the same file: nothing to change
    };
    QList<void *> chooserAt;
    frame->FChooseTables = [&](const QList<void *> &, void *mapping) {
        chooserAt.append(mapping);
        return false;
    };
    struct Case {
        const char *row;
        bool menu; // else a double click on the file
        int dialogs;
        bool chooser;
    };
    const Case cases[] = {
        {"plain.csv", true, 1, false},
        {"plain.csv", false, 1, false},
        {"Sheet2", true, 0, true},
        {"Sheet2", false, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.row) + (c.menu ? " by the menu" : " by a double click"));
        dialogs = 0;
        chooserAt.clear();
        QTreeWidgetItem *item = row(QString::fromLatin1(c.row));
        ASSERT_NE(item, nullptr);
        if (c.menu) {
            treeclicks::RightClickItem(tree(), item);
            ASSERT_TRUE(frame->miChangeFile->isVisible());
            EXPECT_EQ(frame->miChangeFile->text().toStdString(), "Edit");
            frame->miChangeFile->trigger();
        } else {
            tree()->scrollToItem(item);
            const QPoint at = tree()->visualRect(tree()->indexFromItem(item, 1)).topLeft() + QPoint(40, 4);
            QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, at);
        }
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(dialogs, c.dialogs);
        ASSERT_EQ(chooserAt.size(), c.chooser ? 1 : 0);
        if (c.chooser) {
            void *sheet2 = nullptr;
            for (void *mapping : mappings())
                if (readString(mapping, TableMappingProp::SourceTableName) == "Sheet2")
                    sheet2 = mapping;
            EXPECT_EQ(chooserAt.first(), sheet2) << "the chooser opens at the sheet";
        }
    }
}

} // namespace
