// The wizard's sources over a real import service: new sources go after the
// selected one, workbooks open the sheet chooser, whose OK keeps the ticked
// sheets and whose Cancel removes the workbook again; the chooser's rules;
// the open dialog's filters; the field-type list; the profile prompts.
#include "ImportWizardTestSupport.h"

#include "ComboBoxEditLink.h"
#include "DarkThemeInputControls.h"
#include "ImportAccessSecurity.h"
#include "ImportExcel.h"
#include "ImportQry.h"
#include "OdbcSourceDialog.h"
#include "SourceTreeCountLink.h"

#include <QLineEdit>
#include <QListWidget>
#include <sqlite3.h>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

namespace {

using namespace importtest;
using namespace importwizardtest;

// Gives the tests a wizard frame over a live service, with helpers to build input files and script
// the sheet chooser. chooserCalls notes the sources passed at each opening, so a test can check
// both whether the chooser opened and for what. It is filled by the hook that answerChooser
// installs; a test that sets FChooseTables itself leaves it untouched.
class ImportWizardSourcesTest : public ImportWizardFrameTest {
protected:
    // Each sheet has a header row and one data row whose id is the sheet's own number, so the
    // content tells which sheet is shown: workbook("book.xlsx", 2) gives Sheet2 the rows id,name
    // and 2,x.
    QString workbook(const QString &name, int sheets)
    {
        std::vector<std::pair<std::string, SheetRows>> content;
        for (int i = 1; i <= sheets; ++i)
            content.push_back({"Sheet" + std::to_string(i), {{"id", "name"}, {std::to_string(i), "x"}}});
        const QString path = documents.filePath(name);
        // EXPECT and not ASSERT, because the helper returns a value and GoogleTest's fatal
        // assertions compile only in functions returning void.
        EXPECT_TRUE(writeTextWorkbook(path, content));
        return path;
    }
    // Lists the service's own order of sources, not the tree's, so tests can compare the two. Only
    // the file name is kept, which frees the expected lists from the path of the documents folder.
    std::vector<std::string> sourcePaths()
    {
        std::vector<std::string> paths;
        for (void *source : sources())
            paths.push_back(QFileInfo(QString::fromStdString(readString(source, SourceProp::Path))).fileName().toStdString());
        return paths;
    }
    // Names the tables as the source calls them, in the order of the mappings, and skips those
    // whose selected flag is off. A workbook's unticked sheet therefore still has a mapping but is
    // absent here.
    std::vector<std::string> selectedTables()
    {
        std::vector<std::string> names;
        for (void *mapping : mappings())
            if (readFlag(mapping, TableMappingProp::IsSelected))
                names.push_back(readString(mapping, TableMappingProp::SourceTableName));
        return names;
    }
    // Answers the chooser as a user would: ticks the named tables and
    // presses OK, or cancels.
    void answerChooser(std::vector<std::string> tick, bool ok)
    {
        // tick and ok are captured by value because the hook runs long after this helper has
        // returned. The call is recorded before it is answered, so a cancelled chooser counts in
        // chooserCalls as well.
        frame->FChooseTables = [this, tick, ok](const QList<void *> &chosenSources, void *) {
            chooserCalls.append(chosenSources);
            return answerTableChooser(
                chosenSources,
                [&tick](const QString &table) {
                    return std::find(tick.begin(), tick.end(), table.toStdString()) != tick.end();
                },
                ok);
        };
    }
    // A service of its own without a target, embedded as the add-data-source
    // dialog embeds it, for a new data source.
    void attachAsTheHostDoes()
    {
        void *own = facade.createFormService(FormTypeImport);
        facade.openFormService(own);
        services.push_back(own);
        // The null handle and ccUnknown say that there is no target connection; the last argument
        // asks for the embedded mode.
        frame->AttachFormService(own, nullptr, ccUnknown, true);
        host->show();
        // A failed ASSERT returns from this helper only, not from the test, which is why callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(waitIdle());
        frame->FIsNewFormInEmbbedMode = true;
    }
    // SQLite's ODBC driver, when installed.
    static QString sqliteOdbcDriver()
    {
        // The path is the one used by Debian-style x86-64 systems. Elsewhere the result is empty,
        // and the ODBC tests skip themselves on that.
        const QString driver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
        return QFileInfo::exists(driver) ? driver : QString();
    }
    // A SQLite database of two tables, fruit and veg; its path.
    QString fruitAndVegDatabase(const QString &name)
    {
        // Both tables stay empty, since the tests look only at table names. The name column of
        // fruit is needed by the query that the chooser test adds.
        const QString database = documents.filePath(name);
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open(database.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE fruit(id INTEGER, name TEXT); CREATE TABLE veg(id INTEGER);", nullptr, nullptr,
                     nullptr);
        // Closed before the path is handed out, so the ODBC driver opens a database that this
        // connection no longer holds.
        sqlite3_close(db);
        return database;
    }
    QList<QList<void *>> chooserCalls;
};

TEST_F(ImportWizardSourcesTest, ANewSourceGoesAfterTheSelectedOneAndAMultiAddOpensTheChooserForWorkbooksOnly)
{
    // These sources enter the service before the frame is attached, so the three rows checked
    // below also show that attaching lists what the service already holds.
    for (const char *name : {"a.csv", "b.csv", "c.csv"})
        addSource(writeSource(QString::fromLatin1(name), "x,y\n1,2\n"));
    attach(false);
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(frame->vtSourceFile->topLevelItemCount(), 3);
    // With b.csv at index 1 selected, the new file must land at index 2, ahead of c.csv, and not
    // at the end.
    frame->vtSourceFile->setCurrentItem(frame->vtSourceFile->topLevelItem(1));
    frame->AddImportSourceWithTableMappings({writeSource(QStringLiteral("new.csv"), "x\n1\n")});
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(sourcePaths(), (std::vector<std::string>{"a.csv", "b.csv", "new.csv", "c.csv"}));
    ASSERT_EQ(frame->vtSourceFile->topLevelItemCount(), 4);
    EXPECT_EQ(frame->vtSourceFile->topLevelItem(2)->text(1), QStringLiteral("new.csv"));
    // The added row becomes the current one, so a further add would go after new.csv. The next
    // step selects a.csv again for that reason.
    EXPECT_EQ(frame->vtSourceFile->currentItem(), frame->vtSourceFile->topLevelItem(2));

    answerChooser({"Sheet1"}, true);
    frame->vtSourceFile->setCurrentItem(frame->vtSourceFile->topLevelItem(0));
    // Both files go in after a.csv in the order given: d.csv takes index 1 and book.xlsx index 2,
    // pushing b.csv to 3. That is why the workbook is sources()[2] in the check on the chooser.
    frame->AddImportSourceWithTableMappings(
        {writeSource(QStringLiteral("d.csv"), "x\n1\n"), workbook(QStringLiteral("book.xlsx"), 2)});
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(sourcePaths(), (std::vector<std::string>{"a.csv", "d.csv", "book.xlsx", "b.csv", "new.csv", "c.csv"}));
    ASSERT_EQ(chooserCalls.size(), 1);
    EXPECT_EQ(chooserCalls.first(), QList<void *>{sources()[2]}) << "only the workbook needs its sheets chosen";
}

// As the add-data-source dialog drives it: a service of its own without a
// target, a CSV first, then a workbook chosen again replaces the CSV's row,
// and the import moves on to the data-mapping page as a workbook import.
TEST_F(ImportWizardSourcesTest, ANewTypeAndPathInTheHostReplaceTheSelectedSourceAndTheImportMovesOn)
{
    ASSERT_NO_FATAL_FAILURE(attachAsTheHostDoes());
    frame->UpdateImportType(ImportTypeCSV, writeSource(QStringLiteral("first.csv"), "a,b\n1,2\n"));
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(frame->vtSourceFile->topLevelItemCount(), 1);
    // The selected row is the one that the second UpdateImportType replaces, so the tree must
    // still have one row afterwards, not two.
    frame->vtSourceFile->setCurrentItem(frame->vtSourceFile->topLevelItem(0));
    // Answers without any dialog: it sets the selected flag on each table mapping of the import
    // and returns true, as an accepted chooser would. With both sheets of second.xlsx selected,
    // the workbook's row gets two children.
    frame->FChooseTables = [&](const QList<void *> &, void *) {
        for (void *mapping : list(frame->FCMImport->FCCHandle, ImportProp::TableMappings)) {
            // The flag can be written only through an accessor opened for writing, and each one is
            // ended before the next mapping is opened.
            void *accessor = facade.beginReadWriteAccess(mapping);
            kor::objectWriteBool(accessor, TableMappingProp::IsSelected, 1, -1);
            facade.endAccess(accessor);
        }
        return true;
    };
    frame->UpdateImportType(ImportTypeExcel, workbook(QStringLiteral("second.xlsx"), 2));
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(frame->vtSourceFile->topLevelItemCount(), 1);
    EXPECT_EQ(frame->vtSourceFile->topLevelItem(0)->text(1), QStringLiteral("second.xlsx"));
    EXPECT_EQ(frame->vtSourceFile->topLevelItem(0)->childCount(), 2);
    // The type belongs to the import as a whole, so replacing the CSV must switch it too; the rows
    // in the tree alone would not show that.
    EXPECT_EQ(readInt(frame->FCMImport->FCCHandle, ImportProp::ImportType), ImportTypeExcel);
    frame->NextStep();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
}

// As the add-data-source dialog drives it for "Edit File Connection
// Settings": the import of a file connection opens with the file's source
// and goes on to its data mapping, whose preview is read from the file.
TEST_F(ImportWizardSourcesTest, AFileConnectionsImportOpensWithItsSourceAndPreview)
{
    constexpr qint32 SessionFormService = 1;
    // Reads the form service out of a session under a short read access. The handle is used after
    // the access has ended, both to fill the import and to show it in the frame.
    const auto formServiceOf = [&](void *session) {
        void *accessor = facade.beginReadAccess(session);
        void *formService = kor::objectReadInterface(accessor, SessionFormService, -1);
        facade.endAccess(accessor);
        return formService;
    };
    const QString csv = writeSource(QStringLiteral("sales.csv"), "region,amount\nNorth,12\nSouth,7\n");
    // The first half makes a file connection without the wizard: prepare a session, insert the
    // CSV, then prepare the record delimiter, the table mappings and the field mappings, and add
    // the result as a data source. Each call is an ASSERT because the next one builds on its
    // outcome.
    void *workspace = newService();
    void *session = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormPrepareImportFile(workspace, nullptr, session)) << errorsText();
    void *first = formServiceOf(session);
    void *source = nullptr;
    ASSERT_TRUE(facade.importFormInsertSourceWithTableMapping(first, nullptr, csv, source)) << errorsText();
    ASSERT_TRUE(facade.importFormPreparePossibleRecordDelimiter(first)) << errorsText();
    ASSERT_TRUE(facade.importFormPrepareTableMappings(first)) << errorsText();
    ASSERT_TRUE(facade.importFormPrepareFieldMappings(first)) << errorsText();
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportFile(workspace, QStringLiteral("Sales"), session,
                                                                     dataSource, diagram))
        << errorsText();
    // The first prepare call got a null server and so began a new connection. Passing the server
    // of the data source just added makes the second call open that connection's import again, in
    // a session of its own.
    void *server = facade.chartsWorkspaceFormObtainSourceServer(workspace, dataSource, 0);
    void *again = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormPrepareImportFile(workspace, server, again)) << errorsText();

    // The path is empty on purpose: sales.csv must come from the reopened import and not from an
    // argument.
    frame->PrepareShow_EmbbedMode(formServiceOf(again), ImportTypeCSV, QString(), false);
    host->show();
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(frame->vtSourceFile->topLevelItemCount(), 1);
    EXPECT_EQ(frame->vtSourceFile->topLevelItem(0)->text(1), QStringLiteral("sales.csv"));
    // Bounded to four steps, so a wizard that is held on a page fails the check below instead of
    // looping for ever.
    for (int step = 0; step < 4 && frame->CurrentStep() != isDataMapping; ++step)
        next();
    EXPECT_EQ(frame->CurrentStep(), isDataMapping) << boxes.join('\n').toStdString();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    // The header row region,amount gives the field names and is not among the rows, so two rows
    // are expected from the three lines of the file.
    EXPECT_EQ(settingPreviewRows(), (std::vector<std::vector<std::string>>{{"North", "12"}, {"South", "7"}}));
    // This session was opened for editing and never added back, so it is cancelled on the
    // workspace that prepared it.
    facade.chartsWorkspaceFormCancelImportFile(workspace, again);
}

// A file added as a data source goes through the wizard as the host embeds
// it: a quote that swallows lines is told before the run, with its line.
TEST_F(ImportWizardSourcesTest, AFileAddedInTheHostWithAQuoteThatSwallowsLinesWarnsBeforeTheRun)
{
    struct Case {
        const char *file;
        const char *content;
        int warnedLine; // 0 for no warning
    };
    const Case cases[] = {
        {"stray.csv", "1,\"unterminated,3\n4,5,6\n\"x\"y,7,8", 1},
        {"open.csv", "id,note\n1,ok\n2,\"never closed\n3,x\n", 3},
        {"sound.csv", "id,note\n1,\"two\nlines\"\n", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // Each case attaches a fresh service, so the file of the previous case is not among its
        // sources.
        ASSERT_NO_FATAL_FAILURE(attachAsTheHostDoes());
        frame->UpdateImportType(ImportTypeCSV, writeSource(QString::fromLatin1(c.file), c.content));
        ASSERT_TRUE(waitIdle());
        // Boxes raised while the file was being added are dropped, so what is checked below comes
        // from the step to the next page.
        boxes.clear();
        next();
        EXPECT_EQ(frame->CurrentStep(), isDataMapping) << "the warning does not stop the import";
        const QString warning = QStringLiteral("Line %1 of \"%2\" opens a quoted field that no quote closes")
                                    .arg(c.warnedLine)
                                    .arg(QLatin1String(c.file));
        if (c.warnedLine)
            EXPECT_TRUE(boxes.join('\n').contains(warning)) << boxes.join('\n').toStdString();
        else
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    }
}

TEST_F(ImportWizardSourcesTest, AWorkbookKeepsTheTickedSheetsAndCancelRemovesIt)
{
    attach(true);
    ASSERT_TRUE(waitIdle());
    // Sheet2 is left out between two ticked sheets, so the second child being Sheet3 shows that
    // unticked sheets get no row, not even an unchecked one.
    answerChooser({"Sheet1", "Sheet3"}, true);
    frame->AddImportSourceWithTableMappings({workbook(QStringLiteral("three.xlsx"), 3)});
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(selectedTables(), (std::vector<std::string>{"Sheet1", "Sheet3"}));
    ASSERT_EQ(frame->vtSourceFile->topLevelItemCount(), 1);
    QTreeWidgetItem *book = frame->vtSourceFile->topLevelItem(0);
    ASSERT_EQ(book->childCount(), 2);
    EXPECT_EQ(book->child(1)->text(1), QStringLiteral("Sheet3"));

    // A sheet is named here too, but the answer is Cancel, which must win over any tick. The
    // earlier workbook has to survive: only the one just added goes.
    answerChooser({"Sheet1"}, false);
    frame->AddImportSourceWithTableMappings({workbook(QStringLiteral("other.xlsx"), 2)});
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(sourcePaths(), (std::vector<std::string>{"three.xlsx"})) << "the cancelled workbook is gone";
    EXPECT_EQ(frame->vtSourceFile->topLevelItemCount(), 1);
}

// The File page's preview follows the node the user clicks: its caption
// names the file or sheet shown, and a workbook's own node, which has no
// text of its own, asks for a sheet in the preview's place.
TEST_F(ImportWizardSourcesTest, TheFilePreviewNamesTheClickedNodeAndAWorkbookAsksForASheet)
{
    attach(true);
    ASSERT_TRUE(waitIdle());
    answerChooser({"Sheet1", "Sheet2"}, true);
    frame->AddImportSourceWithTableMappings(
        {writeSource(QStringLiteral("sales.csv"), "region,amount\nNorth,12\n"), workbook(QStringLiteral("book.xlsx"), 2)});
    ASSERT_TRUE(waitIdle());
    // Walks the whole tree, sheets included, and returns the first row whose name column matches,
    // or null, which the loop below turns into a failure that names the case.
    const auto node = [&](const QString &text) -> QTreeWidgetItem * {
        for (QTreeWidgetItemIterator it(frame->vtSourceFile); *it; ++it)
            if ((*it)->text(1) == text)
                return *it;
        return nullptr;
    };
    struct Case {
        const char *node;
        const char *caption;
        const char *hint; // nullptr: the preview's text is shown
        const char *previewed;
        const char *targetKind; // the row's last column
    };
    // The order matters: the workbook brings up the hint first, so the later cases also show that
    // it goes away again. Sheet2 is recognised by its id 2, which Sheet1 does not contain.
    // previewed is null for the workbook and is not read there, because the hint is checked
    // instead.
    const Case cases[] = {
        {"book.xlsx", "File Preview (book.xlsx):", "Select a sheet to preview.", nullptr, ""},
        {"Sheet2", "File Preview (Sheet2):", nullptr, "2", "New Table"},
        {"sales.csv", "File Preview (sales.csv):", nullptr, "North,12", "New Table"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.node);
        QTreeWidgetItem *item = node(QString::fromLatin1(c.node));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(3).toStdString(), c.targetKind);
        // A row under a collapsed parent has no rectangle on screen, so the parent is expanded and
        // the row scrolled into view before the click point is worked out.
        if (item->parent())
            item->parent()->setExpanded(true);
        frame->vtSourceFile->scrollToItem(item);
        // A real click on the viewport rather than setCurrentItem, so the test goes the way a
        // user's mouse does.
        QTest::mouseClick(frame->vtSourceFile->viewport(), Qt::LeftButton, {},
                          frame->vtSourceFile->visualItemRect(item).center());
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(frame->laFilePreview->text().toStdString(), c.caption);
        EXPECT_EQ(frame->plFilePreviewEmpty->isVisible(), c.hint != nullptr);
        if (c.hint)
            EXPECT_EQ(frame->laFilePreviewEmpty->text().toStdString(), c.hint);
        else
            EXPECT_TRUE(frame->FFilePreviewMemo->toPlainText().contains(QString::fromLatin1(c.previewed)))
                << frame->FFilePreviewMemo->toPlainText().toStdString();
    }
}

// A workbook's row says how many of its sheets are chosen; a click on that
// count, and only on it, opens the chooser again, whose choice the rows follow.
TEST_F(ImportWizardSourcesTest, AWorkbooksSheetCountOpensTheChooserAgain)
{
    attach(true);
    ASSERT_TRUE(waitIdle());
    answerChooser({"Sheet1", "Sheet3"}, true);
    frame->AddImportSourceWithTableMappings({workbook(QStringLiteral("three.xlsx"), 3)});
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(frame->vtSourceFile->topLevelItemCount(), 1);
    // Looks the row up again on each call, so it still works if the rows are rebuilt after a new
    // choice.
    const auto link = [&] { return frame->vtSourceFile->topLevelItem(0)->data(1, TSourceTreeCountLink::LinkRole).toString(); };
    EXPECT_EQ(link().toStdString(), "(2/3)");
    // The count is data in the cell, not a widget, so there is nothing to click by name. Its
    // rectangle is asked of FSourceCountLink, with an option holding the cell's rectangle, the
    // font and the view, because the place of the text depends on them.
    const auto linkRect = [&] {
        const QModelIndex index = frame->vtSourceFile->model()->index(0, 1);
        QStyleOptionViewItem option;
        option.rect = frame->vtSourceFile->visualRect(index);
        option.font = frame->vtSourceFile->font();
        option.widget = frame->vtSourceFile;
        return frame->FSourceCountLink->LinkRect(option, index);
    };
    const QRect rect = linkRect();
    ASSERT_FALSE(rect.isEmpty());

    // The scripted answer changes before the first click, so a chooser opened by mistake would
    // show in the number of calls and in the selected tables too.
    answerChooser({"Sheet2"}, true);
    QTest::mouseClick(frame->vtSourceFile->viewport(), Qt::LeftButton, {},
                      frame->vtSourceFile->visualItemRect(frame->vtSourceFile->topLevelItem(0)).topLeft() + QPoint(30, 4));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(chooserCalls.size(), 1) << "a click on the name opens nothing";

    QTest::mouseClick(frame->vtSourceFile->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(chooserCalls.size(), 2);
    // The second choice replaces the first and is not added to it: Sheet1 and Sheet3 are dropped,
    // and the count goes from (2/3) to (1/3).
    EXPECT_EQ(selectedTables(), (std::vector<std::string>{"Sheet2"}));
    ASSERT_EQ(frame->vtSourceFile->topLevelItemCount(), 1);
    QTreeWidgetItem *book = frame->vtSourceFile->topLevelItem(0);
    ASSERT_EQ(book->childCount(), 1);
    EXPECT_EQ(book->child(0)->text(1).toStdString(), "Sheet2");
    EXPECT_EQ(link().toStdString(), "(1/3)");
}

TEST_F(ImportWizardSourcesTest, TheChooserTakesALoneSheetAndRefusesADuplicateQueryNameInItsWorkbookOnly)
{
    attach(true);
    ASSERT_TRUE(waitIdle());
    void *lone = addSource(workbook(QStringLiteral("lone.xlsx"), 1));
    auto *chooser = TBaseForm::Create<TImportExcel>(frame);
    // The form is driven by hand here, so the service, the import and the sources must be set
    // before prepareShow, which builds the sheet tree from them.
    chooser->FImportFormHandle = service;
    chooser->FCMImport = frame->FCMImport.get();
    chooser->FExcelSourceHandles = {lone};
    chooser->prepareShow();
    ASSERT_EQ(chooser->vtSheets->topLevelItem(0)->childCount(), 1);
    // Nothing was ticked by the test: a workbook with one sheet leaves no choice, so the sheet
    // starts checked and OK is enabled at once.
    EXPECT_EQ(chooser->vtSheets->topLevelItem(0)->child(0)->checkState(0), Qt::Checked);
    EXPECT_TRUE(chooser->btOK->isEnabled());
    EXPECT_TRUE(chooser->vtSheets->topLevelItem(0)->text(0).endsWith(QStringLiteral("lone.xlsx (1/1)")));
    chooser->Free();

    const QStringList sheets{QStringLiteral("Sheet1"), QStringLiteral("Sheet2")};
    // The last argument is the name the query has now, empty for a new query. Sheet2 is therefore
    // taken for a new query but free for the query that already bears it.
    EXPECT_TRUE(TImportExcel::NameTaken(sheets, QStringLiteral("Sheet2"), QString()));
    EXPECT_FALSE(TImportExcel::NameTaken(sheets, QStringLiteral("Sheet2"), QStringLiteral("Sheet2")))
        << "a query keeps its own name";
    EXPECT_FALSE(TImportExcel::NameTaken({QStringLiteral("Other")}, QStringLiteral("Sheet2"), QString()))
        << "another workbook's sheet names do not count";
}

// An ODBC source (SQLite's driver through a data source of a private
// odbc.ini) lists its tables in the chooser, and a query added there
// becomes a table of its own.
TEST_F(ImportWizardSourcesTest, AnOdbcSourceListsItsTablesAndTakesAQuery)
{
    const QString driver = sqliteOdbcDriver();
    if (driver.isEmpty())
        GTEST_SKIP() << "SQLite's ODBC driver is not installed (scripts/bootstrap installs it)";
    const QString database = fruitAndVegDatabase(QStringLiteral("shop.db"));
    const QString ini = documents.filePath(QStringLiteral("odbc.ini"));
    // The section name is what DSN=shop refers to further down, and Driver takes the path of the
    // library itself, so the driver need not be registered on the machine.
    writeFile(ini, QStringLiteral("[shop]\nDriver=%1\nDatabase=%2\n").arg(driver, database).toUtf8());
    // unixODBC looks in the folder named by ODBCSYSINI and in the file named by ODBCINI, so the
    // test does not depend on the user's own data sources. The variables hold for the whole
    // process and are unset once the import is idle, so later tests do not see them.
    qputenv("ODBCSYSINI", documents.path().toLocal8Bit());
    qputenv("ODBCINI", ini.toLocal8Bit());
    attach(true);
    ASSERT_TRUE(waitIdle());

    QStringList listed;
    // Uses the real form instead of answerChooser, because a query has to be added between opening
    // the chooser and pressing OK.
    frame->FChooseTables = [&](const QList<void *> &chosenSources, void *) {
        auto *chooser = TBaseForm::Create<TImportExcel>(frame);
        chooser->FImportFormHandle = service;
        chooser->FCMImport = frame->FCMImport.get();
        chooser->FExcelSourceHandles = chosenSources;
        chooser->prepareShow();
        QTreeWidgetItem *source = chooser->vtSheets->topLevelItem(0);
        // Taken before the query is added, so the list holds only what the source itself offers:
        // fruit and veg.
        for (int i = 0; i < source->childCount(); ++i)
            listed.append(source->child(i)->text(0));
        EXPECT_FALSE(chooser->plQuery->isHidden()) << "an ODBC source takes queries";
        // Stands in for the query dialog: it fills in the name and the text, and returns true as
        // an accepted dialog would.
        chooser->FEditQuery = [](const QString &, const QString &, QString &name, QString &query) {
            name = QStringLiteral("named");
            query = QStringLiteral("SELECT name FROM fruit");
            return true;
        };
        chooser->btAddQryClick();
        // The query's table does not have to be there when the click returns, so events are served
        // for up to ten seconds until fruit, veg and named make three rows.
        EXPECT_TRUE(serveEventsUntil([&] { return source->childCount() == 0 || chooser->vtSheets->topLevelItem(0)->childCount() == 3; }, 10000));
        // Fetched again because the list may have been rebuilt while waiting, which would leave
        // the earlier pointer stale.
        source = chooser->vtSheets->topLevelItem(0);
        for (int i = 0; i < source->childCount(); ++i)
            source->child(i)->setCheckState(0, source->child(i)->text(0) == QStringLiteral("veg") ? Qt::Unchecked : Qt::Checked);
        chooser->btOKClick();
        // Read before Free, after which the form must not be touched. The value is the hook's
        // answer to the frame: true if the choice was saved.
        const bool saved = chooser->FSaved;
        chooser->Free();
        return saved;
    };
    // A connection string has no file extension to tell its type by, so the type is set before the
    // source is added.
    frame->FBrowseSourceFileType = ImportTypeODBC;
    frame->AddImportSourceWithTableMappings({QStringLiteral("DSN=shop")});
    ASSERT_TRUE(waitIdle());
    qunsetenv("ODBCSYSINI");
    qunsetenv("ODBCINI");
    EXPECT_EQ(listed, (QStringList{QStringLiteral("fruit"), QStringLiteral("veg")})) << popupText();
    EXPECT_EQ(selectedTables(), (std::vector<std::string>{"fruit", "named"}));
    ASSERT_EQ(frame->vtSourceFile->topLevelItemCount(), 1);
    EXPECT_EQ(frame->vtSourceFile->topLevelItem(0)->childCount(), 2);
}

// An ODBC source chosen in the host: the file page's table list lists the
// source's tables, ticked as chosen, as the tree beside it does.
TEST_F(ImportWizardSourcesTest, AnOdbcSourceChosenInTheHostListsItsTablesOnTheFilePage)
{
    const QString driver = sqliteOdbcDriver();
    if (driver.isEmpty())
        GTEST_SKIP() << "SQLite's ODBC driver is not installed (scripts/bootstrap installs it)";
    const QString database = fruitAndVegDatabase(QStringLiteral("listed.db"));
    ASSERT_NO_FATAL_FAILURE(attachAsTheHostDoes());
    answerChooser({"fruit"}, true);
    // Names the driver and the database directly, so no odbc.ini or environment variable is needed
    // here.
    frame->UpdateImportType(ImportTypeODBC, QStringLiteral("Driver=%1;Database=%2").arg(driver, database));
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(chooserCalls.size(), 1) << popupText();
    ASSERT_EQ(frame->vtSourceFile->topLevelItemCount(), 1);
    EXPECT_EQ(frame->vtSourceFile->topLevelItem(0)->childCount(), 1);
    // isVisibleTo asks whether the list would show if the frame did, so the answer does not depend
    // on the state of the window around it.
    ASSERT_TRUE(frame->clTables->isVisibleTo(frame));
    QStringList ticked, unticked;
    // The tree has a row for the chosen table only, while this list keeps both tables and marks
    // the choice by check state; the two groups are gathered apart to check each.
    for (int i = 0; i < frame->clTables->count(); ++i)
        (frame->clTables->item(i)->checkState() == Qt::Checked ? ticked : unticked)
            .append(frame->clTables->item(i)->text());
    EXPECT_EQ(ticked, QStringList{QStringLiteral("fruit")});
    EXPECT_EQ(unticked, QStringList{QStringLiteral("veg")});
}

TEST(OdbcSourceDialogRules, TheChoiceBecomesAConnectionStringWithValuesBracedWhereNeeded)
{
    struct Case {
        bool driver;
        const char *name, *attributes, *user, *password, *expected;
    };
    // A value is put in braces if it holds a semicolon or a brace or begins with a space, and a
    // closing brace inside is doubled: p;w}d becomes {p;w}}d}. A space within a name, as in
    // PostgreSQL Unicode, needs none. Attributes are trimmed and go between the source and the
    // user, and empty parts are left out. Without a name the result is empty, whatever else is
    // filled in.
    const Case cases[] = {
        {false, "shop", "", "", "", "DSN=shop"},
        {true, "PostgreSQL Unicode", " Server=db;Port=5432 ", "ann", "p;w}d",
         "Driver=PostgreSQL Unicode;Server=db;Port=5432;UID=ann;PWD={p;w}}d}"},
        {false, " spaced", "", "", " x", "DSN={ spaced};PWD={ x}"},
        {false, "", "Database=a", "u", "p", ""}, // nothing chosen
    };
    for (const Case &c : cases)
        EXPECT_EQ(TOdbcSourceDialog::ComposeConnectionString(c.driver, QString::fromLatin1(c.name),
                                                             QString::fromLatin1(c.attributes),
                                                             QString::fromLatin1(c.user), QString::fromLatin1(c.password)),
                  QString::fromLatin1(c.expected));
}

TEST(ImportExcelRules, OKNeedsACheckedTableInEverySource)
{
    struct Case {
        QList<QList<bool>> checks;
        bool allowed;
    };
    // The outer list has an entry for each source and the inner one a flag for each table. No
    // sources at all must be refused, which a plain test that every source has a tick would let
    // through.
    const Case cases[] = {
        {{}, false},
        {{{true, false}}, true},
        {{{false, false}}, false},
        {{{true}, {false, false}}, false}, // the second workbook has nothing ticked
        {{{true}, {false, true}}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TImportExcel::OKAllowed(c.checks), c.allowed);
}

TEST(ImportWizardHostRules, TheOpenDialogOffersTheTypesOwnFilterFirst)
{
    // Each entry pairs a filter, written as label|patterns, with the import type it serves; -1
    // marks a line that belongs to no type.
    const QList<QPair<QString, qint32>> lines{{QStringLiteral("All files (*.*)|*.*"), -1},
                                              {QStringLiteral("dBase files (*.dbf)|*.dbf"), 0},
                                              {QStringLiteral("CSV files (*.csv)|*.csv"), 2},
                                              {QStringLiteral("Excel files (*.xls;*.xlsx)|*.xls;*.xlsx"), 3}};
    // The type's own line comes first and the general one second; the lines of other types are
    // dropped.
    EXPECT_EQ(TImportWizardFrame::OpenDialogFilters(lines, ImportTypeCSV),
              (QStringList{QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*.*)")}));
    // dBase has a line of its own; the untagged line is never a type's.
    EXPECT_EQ(TImportWizardFrame::OpenDialogFilters(lines, ImportTypeDBase),
              (QStringList{QStringLiteral("dBase files (*.dbf)"), QStringLiteral("All files (*.*)")}));
    // The semicolons between patterns turn into spaces, the form in which Qt's file dialog takes
    // several patterns.
    EXPECT_EQ(TImportWizardFrame::OpenDialogFilters(lines, ImportTypeExcel).first(),
              QStringLiteral("Excel files (*.xls *.xlsx)"));
    EXPECT_EQ(TImportWizardFrame::OpenDialogFilters(lines, ImportTypeJSON).size(), 4) << "no line: all in order";
}

TEST(ImportWizardHostRules, EmbeddedUsesTheChartsFieldTypesAndOtherTargetsTheirOwn)
{
    struct Case {
        bool embedded;
        TCCConnType connType;
        int list;
    };
    // Embedding outranks the connection type: ccPGSQL gives 628 when embedded and 634 when not.
    // ODBC, Redis and an unknown connection share 632, so that list also serves as the fallback.
    const Case cases[] = {{true, ccPGSQL, 628}, {true, ccUnknown, 628}, {false, ccPGSQL, 634},
                          {false, ccSQLITE, 635}, {false, ccODBC, 632}, {false, ccREDIS, 632},
                          {false, ccUnknown, 632}, {false, ccMARIADB, 629}};
    for (const Case &c : cases)
        EXPECT_EQ(int(TImportWizardFrame::FieldTypeListFor(c.embedded, c.connType)), c.list)
            << c.embedded << " " << int(c.connType);
}

TEST_F(ImportWizardSourcesTest, SavingWithoutAProfileAsksForANameAndAFailedSaveAsksAgain)
{
    addSource(writeSource(QStringLiteral("a.csv"), "x\n1\n"));
    attach(false);
    ASSERT_TRUE(waitIdle());
    QStringList asked;
    // Notes the title and the value offered before overwriting the value, so the second entry
    // shows what the wizard put back into the prompt. Returning 1 accepts and 2 cancels; without
    // the cancel, each failed save would ask once more.
    frame->FInputName = [&asked](const QString &title, const QString &, QString &value) {
        asked.append(title + QLatin1Char('|') + value);
        value = QStringLiteral("nightly");
        // The second question is cancelled.
        return asked.size() == 1 ? 1 : 2;
    };
    // The options name no profiles folder here, so the save fails.
    frame->SaveProfile(false, QString());
    ASSERT_TRUE(waitIdle());
    // The second question follows the failed save and may come only after further events, hence
    // the wait with a limit of five seconds.
    ASSERT_TRUE(serveEventsUntil([&] { return asked.size() == 2; }, 5000));
    EXPECT_EQ(asked.at(0), QStringLiteral("Save Profile As|"));
    EXPECT_EQ(asked.at(1), QStringLiteral("Save Profile As|nightly")) << "asked again with the name given";
    // The name typed must not become the current profile, because nothing was saved under it.
    EXPECT_TRUE(frame->FProfileName.isEmpty());
}

TEST(ImportAccessSecurityRules, TheUntouchedMaskKeepsThePasswordAndAnythingTypedReplacesIt)
{
    struct Case {
        const char *text;
        bool edited, replaced;
    };
    // The text alone cannot decide, since the mask could also be typed as a password; the first
    // two cases differ only in the edited flag. The stored password is kept only if the box is
    // untouched and shows the mask, so an untouched empty box still counts as replaced.
    const Case cases[] = {
        {"********", false, false}, // shown for a stored password, left alone
        {"********", true, true},   // typed: a password of eight asterisks
        {"", true, true},           // cleared: the stored password goes
        {"", false, true},          // none stored, none given
        {"new", true, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TImportAccessSecurityForm::PasswordReplaced(QString::fromLatin1(c.text), c.edited), c.replaced)
            << c.text << " " << c.edited;
}

TEST_F(ImportWizardSourcesTest, TheSecurityDialogShowsNoStoredPasswordAndKeepsTheFileOnCancel)
{
    attach(false);
    ASSERT_TRUE(waitIdle());
    auto *dialog = TBaseForm::Create<TImportAccessSecurityForm>(frame);
    {
        // The write and LoadFrom both need the import open, and the inner braces end that access
        // before the dialog is used on its own.
        TCMAccessBracket bracket(*frame->FCMImport, TCMAccessBracket::ReadWrite);
        frame->FCMImport->writeString(ImportProp::AccessSystemDBFile, QStringLiteral("/data/system.mdw"), -1);
        dialog->LoadFrom(*frame->FCMImport);
    }
    EXPECT_EQ(dialog->edSystemDBFile->text(), QStringLiteral("/data/system.mdw"));
    EXPECT_TRUE(dialog->edDBPassword->text().isEmpty());
    // An empty path is what a cancelled file dialog returns, and it must not overwrite the path
    // already in the box.
    dialog->FChooseFile = [](const QString &) { return QString(); };
    dialog->btFileNameClick();
    EXPECT_EQ(dialog->edSystemDBFile->text(), QStringLiteral("/data/system.mdw"));
    dialog->Free();
}

TEST(ImportQryFormTest, OKNeedsANameAndAQueryButBlanksCount)
{
    // A refused OK reports through a message box, which would wait for a user; the hook answers 1
    // in its place. The former hook is kept and put back at the end, since it is shared by the
    // whole process.
    zplatform::MessageDialogHook saved = zplatform::SetMessageDialogHook([](zplatform::MessageType, const QString &, unsigned) { return 1; });
    struct Case {
        const char *name, *query;
        bool accepted;
    };
    // Only an empty box is refused. A single blank passes for both name and query, so the check
    // must not trim its input.
    const Case cases[] = {{"", "select 1", false}, {"q", "", false}, {" ", " ", true}, {"q", "select 1", true}};
    for (const Case &c : cases) {
        // A new dialog for each case, so an mrOk from one case cannot pass for the result of the
        // next.
        auto *dialog = TBaseForm::Create<TImportQryForm>();
        dialog->edTableName->setText(QString::fromLatin1(c.name));
        dialog->meQry->setPlainText(QString::fromLatin1(c.query));
        dialog->btOkClick();
        EXPECT_EQ(dialog->ModalResult() == mrOk, c.accepted) << c.name << "/" << c.query;
        dialog->Free();
    }
    zplatform::SetMessageDialogHook(saved);
}

} // namespace
