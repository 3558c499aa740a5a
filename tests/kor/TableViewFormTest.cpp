// The table viewer on SQLite, PostgreSQL and MariaDB, as a window drives it
// through the facade: pages of a 1,000-row table with a limit, a sort and
// filters whose values never become SQL, distinct sample values, edits
// posted inside a transaction, a post that the database refuses (told to
// the window, row by row), a row copied as an INSERT statement that runs
// back into an empty copy, filter profiles, and the profile of the table's
// values.
#include "TableViewTestSupport.h"

namespace {

using namespace tableviewtest;

TEST_P(TableViewFormTest, PagesWithALimitInTheOrderAsked)
{
    // A fixed order is needed before rows are compared by position, because SQL promises none
    // without ORDER BY.
    ASSERT_TRUE(facade.sortFieldByTableViewForm(service, QStringLiteral("id"), cstAscending));
    facade.updateUseLimitTableViewForm(service, true, 100);
    facade.updatePageTableViewForm(service, 3);
    EXPECT_EQ(facade.tableViewFormObtainPage(service), 3);
    // 1000 rows at 100 a page make 10 pages.
    EXPECT_EQ(facade.tableViewFormObtainPageCount(service), 10);
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service), 1000);
    ASSERT_EQ(facade.obtainNumberOfRows(dataset()), 100);
    // Page 3 skips (3 - 1) * 100 = 200 rows, so it runs from id 201 to id 300.
    EXPECT_EQ(cell("id", 0), "201");
    EXPECT_EQ(cell("id", 99), "300");

    facade.nextPageTableViewForm(service);
    EXPECT_EQ(cell("id", 0), "301");
    facade.lastPageTableViewForm(service);
    EXPECT_EQ(facade.tableViewFormObtainPage(service), 10);
    facade.nextPageTableViewForm(service); // stays on the last page
    // Page 10 ends with row 1000. A move past it would have shown an empty page or none.
    EXPECT_EQ(cell("id", 99), "1000");

    // A new order makes the old page number meaningless, so the viewer goes back to page 1.
    ASSERT_TRUE(facade.sortFieldByTableViewForm(service, QStringLiteral("id"), cstDescending));
    EXPECT_EQ(facade.tableViewFormObtainPage(service), 1);
    EXPECT_EQ(cell("id", 0), "1000");
    EXPECT_EQ(facade.obtainAppliedFieldSortTypeTableViewForm(service, QStringLiteral("id")), cstDescending);
    // The name is looked up among the table's fields and matches none, so it is refused instead of
    // being put in the ORDER BY.
    EXPECT_FALSE(facade.sortFieldByTableViewForm(service, QStringLiteral("id\"; DROP TABLE x; --"), cstAscending));

    // With the limit off, the 0 given as its size does not mean zero rows: the whole table is read
    // as one page, and there is nothing left to page through.
    facade.updateUseLimitTableViewForm(service, false, 0);
    EXPECT_EQ(facade.obtainNumberOfRows(dataset()), 1000);
    EXPECT_FALSE(facade.allowPaginationTableViewForm(service));
}

// A page that cannot be read (the table went away meanwhile) leaves the
// page on screen current: its number, and the next page after it once the
// table is back.
TEST_P(TableViewFormTest, APageThatCannotBeReadLeavesThePageOnScreenCurrent)
{
    ASSERT_TRUE(facade.sortFieldByTableViewForm(service, QStringLiteral("id"), cstAscending));
    facade.updateUseLimitTableViewForm(service, true, 100);
    facade.updatePageTableViewForm(service, 2);
    ASSERT_EQ(cell("id", 0), "101");
    // Renaming the table makes each read fail without losing its rows, so the same table can come
    // back later.
    const std::string away = table() + "_away";
    ASSERT_TRUE(run("ALTER TABLE " + table() + " RENAME TO " + away));
    // Every way of changing the page is tried, as each could move the page number before the read
    // has succeeded.
    const std::function<void()> moves[] = {
        [&] { facade.nextPageTableViewForm(service); },
        [&] { facade.previousPageTableViewForm(service); },
        [&] { facade.lastPageTableViewForm(service); },
        [&] { facade.updatePageTableViewForm(service, 7); },
    };
    for (const auto &move : moves) {
        // Errors are forgotten before each move so that the count of one belongs to this move
        // alone.
        forgetErrors();
        move();
        EXPECT_EQ(errors().size(), 1u) << "the failure is told";
        EXPECT_EQ(facade.tableViewFormObtainPage(service), 2);
        EXPECT_EQ(cell("id", 0), "101") << "the page on screen stays";
    }
    ASSERT_TRUE(run("ALTER TABLE " + away + " RENAME TO " + table()));
    // From page 2 the next is page 3. Had the failed jump to page 7 left its number behind, this
    // would ask for page 8.
    facade.nextPageTableViewForm(service);
    EXPECT_EQ(facade.tableViewFormObtainPage(service), 3);
    EXPECT_EQ(cell("id", 0), "201");
}

// The viewer's form object, as a window reads and writes it.
constexpr qint32 FormPage = 0, FormLimit = 1, FormUseLimit = 4, FormDataset = 8, FormAddToRecent = 27;

TEST_P(TableViewFormTest, TheFormObjectGivesTheFirstPagingAndFollowsThePages)
{
    // Untouched, the form object holds the viewer's own paging and page.
    void *form = facade.obtainFormServiceCMFormRef(service);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(readInt(form, FormPage), 1);
    EXPECT_EQ(readInt(form, FormLimit), 1000);
    EXPECT_EQ(readObject(form, FormDataset), dataset());
    // The window sets the paging through the facade here, and the form object must show the change
    // without being written itself.
    facade.updateUseLimitTableViewForm(service, true, 100);
    facade.updatePageTableViewForm(service, 3);
    EXPECT_EQ(readInt(form, FormPage), 3);
    EXPECT_EQ(readInt(form, FormLimit), 100);
    EXPECT_EQ(readObject(form, FormDataset), dataset());

    // A window that sets the paging before the first fetch gets it.
    struct Case {
        qint32 page, limit;
        bool useLimit;
        qint32 rows;
        qint32 expectedPage;
    };
    // In turn: the second 50 rows, then a limit of 50 that is switched off and so ignored, then
    // page 99 of a table with three pages of 400. The last page there holds 1000 - 2 * 400 = 200
    // rows.
    for (const Case c : {Case{2, 50, true, 50, 2}, Case{1, 50, false, 1000, 1}, Case{99, 400, true, 200, 3}}) {
        SCOPED_TRACE(testing::Message() << c.page << " " << c.limit << " " << c.useLimit);
        void *preview = facade.createFormService(FormTypeTableView);
        // The service is handed to the fixture right after it is made, before the assertions that
        // could leave the loop body early.
        services.push_back(preview);
        void *record = facade.obtainFormServiceCMFormRef(preview);
        writeBool(record, FormAddToRecent, false);
        writeInt(record, FormPage, c.page);
        writeInt(record, FormLimit, c.limit);
        writeBool(record, FormUseLimit, c.useLimit);
        // The paging is already in the form object when the table is prepared and first fetched;
        // that order is what this case checks.
        facade.prepareTableViewForm(preview, object);
        facade.openFormService(preview);
        ASSERT_TRUE(facade.fetchTableViewForm(preview, false)) << errorsText();
        void *rowsRead = facade.tableViewFormObtainDataset(preview);
        EXPECT_EQ(facade.obtainNumberOfRows(rowsRead), c.rows);
        EXPECT_EQ(facade.tableViewFormObtainPage(preview), c.expectedPage);
        EXPECT_EQ(readInt(record, FormPage), c.expectedPage) << "a page past the last is the last";
        // The form object must point to the dataset of this fetch, the same one that the facade
        // returns.
        EXPECT_EQ(readObject(record, FormDataset), rowsRead);
    }
}

TEST_P(TableViewFormTest, FiltersBindTheirValuesAndSampleValuesAreDistinct)
{
    // Appending only adds the condition to the filter list; applyFilter then reads the table with
    // it.
    ASSERT_TRUE(facade.appendFilterTableViewForm(service, QStringLiteral("name"), FilterCriteriaEqual, fvtString,
                                                 QStringLiteral("O'Reilly"), foAnd, false));
    ASSERT_TRUE(facade.applyFilter(service)) << errorsText();
    EXPECT_TRUE(facade.isFieldAppliedFilterTableViewForm(service, QStringLiteral("name")));
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service), 1);
    EXPECT_EQ(cell("id", 0), "5");

    // A value written as SQL is only a value.
    ASSERT_TRUE(facade.removeFilterTableViewForm(service, QStringLiteral("name")));
    // Pasted into a statement, this text would make the condition true for every row and the total
    // would be 1000. Bound as a value it equals no name, so the total is 0.
    ASSERT_TRUE(facade.appendFilterTableViewForm(service, QStringLiteral("name"), FilterCriteriaEqual, fvtString,
                                                 QStringLiteral("x' OR '1'='1"), foAnd, false));
    ASSERT_TRUE(facade.applyFilter(service)) << errorsText();
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service), 0);
    // A field that the table does not have is refused when it is appended, before any SQL is run.
    EXPECT_FALSE(facade.appendFilterTableViewForm(service, QStringLiteral("no such field"), FilterCriteriaEqual,
                                                  fvtString, QStringLiteral("1"), foAnd, false));

    facade.clearFilter(service);
    EXPECT_FALSE(facade.isAppliedFilterTableViewForm(service));
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service), 1000);

    QStringList values;
    // The seven values stand for 1000 rows, each listed once and in ascending order.
    facade.obtainFilterSampleValueList(service, object, QStringLiteral("qty"), values);
    EXPECT_EQ(values, (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    // The same list is passed again. Its old contents are replaced, or the numbers would still be
    // in front of the names.
    facade.obtainFilterSampleValueList(service, object, QStringLiteral("name"), values);
    EXPECT_EQ(values, (QStringList{"O'Reilly", "row"})); // NULL left out
}

TEST_P(TableViewFormTest, AnEditPostedInATransactionCountsOnlyOnceCommitted)
{
    ASSERT_TRUE(facade.sortFieldByTableViewForm(service, QStringLiteral("id"), cstAscending));
    const int name = columnOf("name");
    // columnOf gives a negative number when there is no such column, and that must not reach the
    // cell calls.
    ASSERT_GE(name, 0);
    facade.beginTransactionTableViewForm(service);
    facade.updateCellTableViewForm(service, CodePageUTF8, name, 0, QStringLiteral("first"));
    facade.postAllTableViewForm(service, false);
    EXPECT_EQ(facade.tableViewFormObtainLastError(service), QString());
    // Once posted, the cell no longer counts as changed, even though the transaction is still
    // open.
    EXPECT_FALSE(facade.obtainDatasetIsChanged(dataset()));
    // The value is read from outside the viewer's transaction, so the old name is still seen until
    // the commit.
    EXPECT_EQ(valueInDatabase("name", 1), "row"); // not yet for anyone else
    facade.commitTableViewForm(service);
    EXPECT_EQ(valueInDatabase("name", 1), "first");

    // Rolled back, the edit is gone from the database and from the page.
    facade.beginTransactionTableViewForm(service);
    // Row index 1 is id 2 in this order. The NULL is posted first, so the rollback has to undo a
    // change that the database has already accepted.
    facade.setNullCellTableViewForm(service, name, 1);
    facade.postAllTableViewForm(service, false);
    facade.rollbackTableViewForm(service);
    EXPECT_EQ(valueInDatabase("name", 2), "row");
    // The page must be brought back too; otherwise it would go on showing a NULL that the table
    // does not hold.
    EXPECT_EQ(cell("name", 1), "row");
}

TEST_P(TableViewFormTest, APostTheDatabaseRefusesSaysWhyAndKeepsTheEdit)
{
    ASSERT_TRUE(facade.sortFieldByTableViewForm(service, QStringLiteral("id"), cstAscending));
    const int qty = columnOf("qty");
    ASSERT_GE(qty, 0);
    forgetErrors();
    // This test waits for that post, so it is observed from here on, before the edit that causes
    // it.
    kor::notificationCenterAddObserver(center, this, this, "On", "CSDatasetPosterError", nullptr, nullptr);
    // Row index 2 is id 3, and 0 is a value that a constraint on qty refuses.
    facade.updateCellTableViewForm(service, CodePageUTF8, qty, 2, QStringLiteral("0"));
    facade.postAllTableViewForm(service, false);
    const QString error = facade.tableViewFormObtainLastError(service);
    EXPECT_TRUE(error.contains(QStringLiteral("constraint"), Qt::CaseInsensitive)) << error.toStdString();
    // The refused row is told to the window that shows the rows, not in a box.
    EXPECT_TRUE(waitForPost("CSDatasetPosterError", dataset()));
    EXPECT_TRUE(errors().empty()) << errorsText();
    // The edit stays in the cell and stays marked as changed, so the user can correct it, while
    // the database still holds 4.
    EXPECT_TRUE(facade.obtainCellIsChanged(dataset(), qty, 2));
    EXPECT_EQ(cell("qty", 2), "0");
    EXPECT_EQ(valueInDatabase("qty", 3), "4");

    // Corrected, the same row goes in.
    facade.updateCellTableViewForm(service, CodePageUTF8, qty, 2, QStringLiteral("9"));
    // A refused post must not block the next one: the same cell is posted again and the last error
    // becomes empty.
    facade.postAllTableViewForm(service, false);
    EXPECT_EQ(facade.tableViewFormObtainLastError(service), QString());
    EXPECT_EQ(valueInDatabase("qty", 3), "9");
}

TEST_P(TableViewFormTest, ARowCopiedAsInsertRunsBackIntoAnEmptyCopy)
{
    // Filtering on the id leaves one row on the page, so index 0 below is certain to be id 5,
    // whose name holds a quote.
    ASSERT_TRUE(facade.appendFilterTableViewForm(service, QStringLiteral("id"), FilterCriteriaEqual, fvtNumber,
                                                 QStringLiteral("5"), foAnd, false));
    ASSERT_TRUE(facade.applyFilter(service));
    ASSERT_EQ(facade.obtainNumberOfRows(dataset()), 1);
    QString insert = facade.obtainInsertStatementAtIndex(dataset(), service, 0);
    ASSERT_FALSE(insert.isEmpty());
    // The table's own name, quoted and maybe under its schema, gives way to the copy's.
    const qsizetype values = insert.indexOf(QStringLiteral(" ("));
    // Everything between INSERT INTO and the first bracket is the table's name. It is replaced by
    // the copy's, while the columns and values stay as the viewer wrote them.
    insert.replace(QStringLiteral("INSERT INTO ").size(), values - QStringLiteral("INSERT INTO ").size(),
                   QString::fromStdString(copyTable()));
    ASSERT_TRUE(run(insert.toStdString())) << insert.toStdString();
    const std::string columns = "SELECT id, name, qty, pic FROM ";
    // The same columns are read from both tables, pic included, so binary data that was written
    // wrongly shows up as a difference.
    const sqldialect_test::Answer copied = query(columns + copyTable());
    const sqldialect_test::Answer original = query(columns + table() + " WHERE id = 5");
    ASSERT_TRUE(copied.ok) << copied.error;
    // The copy was empty before, so exactly one row must be there now.
    ASSERT_EQ(copied.rows.size(), 1u);
    EXPECT_EQ(copied.rows, original.rows);
}

TEST_P(TableViewFormTest, AFilterProfileIsSavedLoadedIntoAnotherFilterAndDeleted)
{
    constexpr qint32 ProductLineProfilePath = 3; // option
    const auto irish = QStringLiteral("Irish");
    ASSERT_TRUE(facade.appendFilterTableViewForm(service, QStringLiteral("name"), FilterCriteriaEqual, fvtString,
                                                 QStringLiteral("O'Reilly"), foAnd, false));
    ASSERT_TRUE(facade.applyFilter(service));

    // Without a folder for profiles nothing is saved, and the user is told.
    forgetErrors();
    // The flag true means save under a new name. Without a folder the profile is not saved, so its
    // name must not become the current one either.
    facade.saveFilterProfile(service, true, irish);
    EXPECT_FALSE(errors().empty());
    EXPECT_EQ(facade.tableViewFormObtainFilterProfile(service), QString());

    const QString folder = documents.filePath(QStringLiteral("profiles"));
    ASSERT_TRUE(facade.optionsSetStringProperty(facade.getOptions(), ProductLineProfilePath, folder));
    forgetErrors();
    facade.saveFilterProfile(service, true, irish);
    EXPECT_EQ(errorsText(), "");
    EXPECT_EQ(facade.tableViewFormObtainFilterProfile(service), irish);

    // The filter is taken away first, so the single row seen after loading can only come from the
    // profile.
    facade.clearFilter(service);
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service), 1000);
    facade.loadFilterProfile(service, irish);
    EXPECT_TRUE(facade.isFieldAppliedFilterTableViewForm(service, QStringLiteral("name")));
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service), 1);
    EXPECT_EQ(cell("id", 0), "5");

    // Saving without "save as" writes to the profile in use, whatever the name.
    ASSERT_TRUE(facade.removeFilterTableViewForm(service, QStringLiteral("name")));
    ASSERT_TRUE(facade.appendFilterTableViewForm(service, QStringLiteral("qty"), FilterCriteriaEqual, fvtNumber,
                                                 QStringLiteral("3"), foAnd, false));
    // The flag is false, so the filter on qty replaces what Irish held, and the name Other is
    // ignored.
    facade.saveFilterProfile(service, false, QStringLiteral("Other"));
    facade.clearFilter(service);
    facade.loadFilterProfile(service, irish);
    // The expected total is counted by the database itself, so the test does not depend on how the
    // rows were spread.
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service),
              qint64(query("SELECT id FROM " + table() + " WHERE qty = 3").rows.size()));
    int files = 0;
    // it.next() in the loop header moves the iterator on. The folder is searched with its
    // subfolders, so the count does not depend on where in it the file lies.
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++files;
    // One file shows that the second save wrote over the first and that no profile called Other
    // was made.
    EXPECT_EQ(files, 1);

    // A profile that filters on a field this table lacks is refused; the
    // filter in place stays.
    void *list = facade.tableViewFormObtainFilters(service);
    void *scope = kor::beginReadWriteAccess(facade.FCCHandle, list);
    // The condition is put straight into the filter list because appendFilterTableViewForm refuses
    // a field that the table lacks. This is how a profile with such a field can be made here.
    void *ghost = kor::objectInsertNewObject(facade.FCCHandle, scope, FiltersPropertyFilters, Filter, -1);
    // Access to the list is closed before access to the new condition is opened; each begin is
    // paired with its own end.
    kor::endAccess(facade.FCCHandle, scope);
    scope = kor::beginReadWriteAccess(facade.FCCHandle, ghost);
    kor::objectWriteString(scope, FilterPropertyFieldName, "ghost", -1);
    kor::endAccess(facade.FCCHandle, scope);
    facade.saveFilterProfile(service, true, QStringLiteral("Ghost"));
    // Closing drops the current profile, so the load that follows has to set the name again.
    facade.closeProfileTableViewForm(service);
    EXPECT_EQ(facade.tableViewFormObtainFilterProfile(service), QString());
    // Irish is loaded so that there is a good filter and a current name that the refused profile
    // could have damaged.
    facade.loadFilterProfile(service, irish);
    forgetErrors();
    facade.loadFilterProfile(service, QStringLiteral("Ghost"));
    // The message names the missing field, so the user can tell why the profile does not fit this
    // table.
    EXPECT_NE(errorsText().find("ghost"), std::string::npos) << errorsText();
    EXPECT_EQ(facade.tableViewFormObtainFilterProfile(service), irish);
    EXPECT_TRUE(facade.isFieldAppliedFilterTableViewForm(service, QStringLiteral("qty")));

    // The deleted profile is the one in use, so the viewer must forget its name as well. Loading
    // it afterwards is an error.
    facade.deleteFilterProfile(service, irish);
    EXPECT_EQ(facade.tableViewFormObtainFilterProfile(service), QString());
    forgetErrors();
    facade.loadFilterProfile(service, irish);
    EXPECT_FALSE(errors().empty());
}

TEST_P(TableViewFormTest, ProfilingTheTableGivesTheCountsTheDatabaseGives)
{
    // The profile covers the values read for this dataset, and the mode is asked for by dataset,
    // so the same one is passed at the end.
    ASSERT_TRUE(facade.startDataProfilingTableViewForm(service)) << errorsText();
    void *profiling = facade.obtainCSDataProfiling(service);
    ASSERT_NE(profiling, nullptr);
    EXPECT_TRUE(facade.obtainDataProfilingMode(service, dataset()));
    // The statistics of a column arrive as JSON text. The column is given by its position in the
    // dataset, hence columnOf.
    const QJsonObject qty =
        QJsonDocument::fromJson(facade.obtainDataProfilingColumnStatistics(profiling, columnOf("qty")).toUtf8()).object();
    QStringList expected;
    // Several values may occur equally often. The second sort key puts such ties in ascending
    // order of value, which is the order that the statistics must give too.
    for (const auto &row : query("SELECT qty, COUNT(*) AS n FROM " + table() + " GROUP BY qty ORDER BY n DESC, qty").rows)
        expected << QString::fromStdString(row[0].value_or("") + "=" + row[1].value_or(""));
    QStringList top;
    // Both sides are brought to the same form, such as 3=143 for a value and its count, so that
    // one comparison covers the values, the counts and the order.
    for (const QJsonValue &item : qty[QStringLiteral("top")].toArray())
        top << item[QStringLiteral("value")].toString() + "=" + QString::number(item[QStringLiteral("count")].toInteger());
    EXPECT_EQ(top, expected);
    EXPECT_EQ(qty[QStringLiteral("min")].toString(), QStringLiteral("1"));
    EXPECT_EQ(qty[QStringLiteral("max")].toString(), QStringLiteral("7"));
    const QJsonObject name =
        QJsonDocument::fromJson(facade.obtainDataProfilingColumnStatistics(profiling, columnOf("name")).toUtf8()).object();
    EXPECT_EQ(name[QStringLiteral("nulls")].toInteger(), 1);
    // The two names are O'Reilly and row. NULL is counted apart and is not a distinct value.
    EXPECT_EQ(name[QStringLiteral("distinct")].toInteger(), 2);
    facade.exitDataProfilingTableViewForm(service);
    EXPECT_FALSE(facade.obtainDataProfilingMode(service, dataset()));
}

TEST_P(TableViewFormTest, ARowWithAQuoteANullAndABlobCopiedAsInsertRunsBack)
{
    // The change is made behind the viewer's back. It shows up because applying the filter below
    // reads the table again.
    ASSERT_TRUE(run("UPDATE " + table() + " SET qty = NULL WHERE id = 5"));
    ASSERT_TRUE(facade.appendFilterTableViewForm(service, QStringLiteral("id"), FilterCriteriaEqual, fvtNumber,
                                                 QStringLiteral("5"), foAnd, false));
    ASSERT_TRUE(facade.applyFilter(service));
    ASSERT_EQ(facade.obtainNumberOfRows(dataset()), 1);
    // Without a NULL on the page the rest of the test would prove nothing, so this is checked
    // before the statement is made.
    ASSERT_TRUE(facade.obtainDataIsNull(dataset(), columnOf("qty"), 0));
    QString insert = facade.obtainInsertStatementAtIndex(dataset(), service, 0);
    const qsizetype values = insert.indexOf(QStringLiteral(" ("));
    // indexOf gives -1 when the text is not found, and the length worked out below would then be
    // negative.
    ASSERT_GT(values, 0) << insert.toStdString();
    insert.replace(QStringLiteral("INSERT INTO ").size(), values - QStringLiteral("INSERT INTO ").size(),
                   QString::fromStdString(copyTable()));
    ASSERT_TRUE(run(insert.toStdString())) << insert.toStdString();
    const std::string columns = "SELECT id, name, qty, pic FROM ";
    const sqldialect_test::Answer copied = query(columns + copyTable());
    ASSERT_TRUE(copied.ok) << copied.error;
    ASSERT_EQ(copied.rows.size(), 1u);
    EXPECT_EQ(copied.rows, query(columns + table() + " WHERE id = 5").rows);
    // Column 2 of the SELECT is qty. An empty optional is a real NULL, as opposed to an empty text
    // or the word NULL in quotes.
    EXPECT_EQ(copied.rows[0][2], std::nullopt);
}

// A filter script read into conditions and written back: what it reads is
// shown in the script the made filter gives; what it refuses makes no
// filter and tells the user where.
TEST_P(TableViewFormTest, AFilterScriptReadsOnlyConditionsOnTheTablesFields)
{
    struct Case {
        const char *script;
        const char *written; // nil: refused
    };
    // Field names may be bare, in square brackets, in backticks or in double quotes, and in any
    // letter case. They are written back in double quotes with the table's own spelling, and !=
    // becomes <>. Two NOTs cancel out, and conditions joined by AND or OR at the top are put in
    // brackets.
    const Case cases[] = {
        {"id = 5", R"("id" = 5)"},
        {"NAME = 'O''Reilly'", R"("name" = 'O''Reilly')"},
        {"[id] <> 3", R"("id" <> 3)"},
        {"`id` != -3.5", R"("id" <> -3.5)"},
        {"id >= 10 and id < 20 or name is null", R"(("id" >= 10 AND "id" < 20 OR "name" IS NULL))"},
        {"not (qty between 2 and 3)", R"(NOT ("qty" BETWEEN 2 AND 3))"},
        {"not not id = 1", R"("id" = 1)"},
        {"qty not in (1, 2)", R"("qty" NOT IN (1, 2))"},
        {"name in ('a,b', 'it''s', plain)", nullptr}, // a bare word is no value
        {"name in ('a,b', 'it''s', 'x')", R"("name" IN ('a,b', 'it''s', 'x'))"},
        {"name contains '%_'", R"("name" CONTAINS '%_')"},
        {"name not begins with 'O'", R"("name" NOT BEGINS WITH 'O')"},
        {"name ends with 'y' and pic is not null", R"(("name" ENDS WITH 'y' AND "pic" IS NOT NULL))"},
        {"qty is false", R"("qty" IS FALSE)"},
        {"qty is not true", nullptr}, // not the same as IS FALSE where there are NULLs
        // Refused: anything that is not a condition on a field of the table.
        {"", nullptr},
        {"id = 5; DROP TABLE x", nullptr},
        {"id = 5 -- the rest", nullptr},
        {"id = 5 /* note */", nullptr},
        {"name = 'x' OR '1' = '1'", nullptr},
        {"\"no such\" = 1", nullptr},
        {"sqlite_master = 1", nullptr},
        {"id = abs(1)", nullptr},
        {"id = (SELECT 1)", nullptr},
        {"name = \"id\"", nullptr},
        {"name = 'not closed", nullptr},
        {"\"name = 1", nullptr},
        {"id = 5)", nullptr},
        {"(id = 5", nullptr},
        {"id = 0x10", nullptr},
        {"id = 1e", nullptr},
        {"id between 1", nullptr},
        {"id in ()", nullptr},
        {"name contains 5", nullptr},
        {"and = 1", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        // Earlier errors must go first; otherwise one left by a refused script would hide that the
        // next refusal was silent.
        forgetErrors();
        void *filter = facade.createFilterFromFilterScriptTableViewForm(service, QString::fromUtf8(c.script));
        if (!c.written) {
            EXPECT_EQ(filter, nullptr);
            EXPECT_FALSE(errors().empty());
            // The expectation above does not stop the test, so a filter that was made by mistake
            // is still released here.
            facade.freeFilterSortInstance(filter);
            continue;
        }
        ASSERT_NE(filter, nullptr) << errorsText();
        // The made filter is compared by the script written from it, which shows both how it was
        // read and how it is written.
        EXPECT_EQ(facade.obtainFilterScriptTableViewForm(service, filter).toStdString(), c.written);
        // The filter belongs to the caller and is not part of the viewer's own list, so it is
        // freed here.
        facade.freeFilterSortInstance(filter);
    }

    // Brackets deeper than anyone types are refused, not followed.
    const QString deep = QString(40, QLatin1Char('(')) + QStringLiteral("id = 1") + QString(40, QLatin1Char(')'));
    forgetErrors();
    // Forty brackets are balanced and would mean the same as id = 1, so the refusal comes from the
    // depth alone.
    EXPECT_EQ(facade.createFilterFromFilterScriptTableViewForm(service, deep), nullptr);
    EXPECT_NE(errorsText().find("deeply"), std::string::npos) << errorsText();
    // The error says where the text went wrong.
    forgetErrors();
    EXPECT_EQ(facade.createFilterFromFilterScriptTableViewForm(service, QStringLiteral("id = 5; x")), nullptr);
    // Positions count from 1: in id = 5; x the semicolon is character 7, the first one that cannot
    // belong to the condition.
    EXPECT_NE(errorsText().find("character 7"), std::string::npos) << errorsText();
}

TEST_P(TableViewFormTest, TheFilterScriptFormFiltersTheTableWithBoundValues)
{
    // Only the lower bound of the range is given. The script shows the missing upper bound as an
    // empty text, and the OR does not appear because no other condition follows.
    ASSERT_TRUE(facade.appendFilterTableViewForm(service, QStringLiteral("qty"), FilterCriteriaBetween, fvtNumber,
                                                 QStringLiteral("2"), foOr, false));
    facade.restructureFilterToScriptTableViewForm(service);
    EXPECT_EQ(facade.tableViewFormObtainFilterScriptText(service), QStringLiteral(R"("qty" BETWEEN 2 AND '')"));

    // The script language is close enough to SQL that each script, run as
    // SQL, tells how many rows the filter must let through.
    const char *const scripts[] = {
        "name = 'O''Reilly' OR id = 6",
        "name IS NULL",
        "name = 'x'' OR ''1''=''1'",
        "name = 'row''); DROP TABLE x; --'",
        "id BETWEEN 10 AND 19 AND NOT qty IN (1, 2)",
        "id > 990 AND (name = 'row' OR name IS NULL)",
    };
    // Each text must be valid both as a script and as SQL on every system, as it is used unchanged
    // in both ways below. In the third, the doubled quotes make the whole x' OR '1'='1 one text
    // value.
    for (const char *script : scripts) {
        SCOPED_TRACE(script);
        facade.tableViewFormUpdateFilterScriptText(service, QString::fromUtf8(script));
        forgetErrors();
        // This call reads the script, replaces the filter and applies it, so the total can be
        // asked for straight afterwards.
        facade.restructureFilterFromScriptTableViewForm(service);
        EXPECT_EQ(errorsText(), "");
        const sqldialect_test::Answer expected = query("SELECT id FROM " + table() + " WHERE " + script);
        // If the database cannot run the text, there is no number to compare with, and the test
        // stops.
        ASSERT_TRUE(expected.ok) << expected.error;
        EXPECT_EQ(facade.tableViewFormObtainTotalRows(service), qint64(expected.rows.size()));
    }
    facade.tableViewFormUpdateFilterScriptText(service, QString());
    // An empty script is not an error here: it means no filter. The function that makes a single
    // filter from a script refuses an empty text instead.
    facade.restructureFilterFromScriptTableViewForm(service);
    EXPECT_FALSE(facade.isAppliedFilterTableViewForm(service));
    EXPECT_EQ(query("SELECT id FROM " + table()).rows.size(), 1000u); // the table is whole

    // The list now holds what the last script said; written back it reads the same.
    facade.tableViewFormUpdateFilterScriptText(service, QStringLiteral("name = 'O''Reilly' or id = 6"));
    facade.restructureFilterFromScriptTableViewForm(service);
    // The text is emptied first, so what is read next must have been written from the filter list
    // and not left over from the line above.
    facade.tableViewFormUpdateFilterScriptText(service, QString());
    facade.restructureFilterToScriptTableViewForm(service);
    EXPECT_EQ(facade.tableViewFormObtainFilterScriptText(service),
              QStringLiteral(R"("name" = 'O''Reilly' OR "id" = 6)"));
    // The same list written by the other function must give the same text, with no brackets around
    // the top level of the list.
    EXPECT_EQ(facade.obtainFilterScriptTableViewForm(service, facade.tableViewFormObtainFilters(service)),
              QStringLiteral(R"("name" = 'O''Reilly' OR "id" = 6)"));

    // A script that does not parse leaves the filter as it was, and says so.
    facade.tableViewFormUpdateFilterScriptText(service, QStringLiteral("name = 'O''Reilly' OR"));
    forgetErrors();
    facade.restructureFilterFromScriptTableViewForm(service);
    EXPECT_FALSE(errors().empty());
    // The two rows are id 5, whose name is O'Reilly, and id 6: the filter from before the broken
    // script.
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service), 2);
    EXPECT_TRUE(facade.isFieldAppliedFilterTableViewForm(service, QStringLiteral("id")));
}

TEST_P(TableViewFormTest, TheSortScriptFormOrdersTheTableByQuotedFields)
{
    // Sorting by a second field adds to the order instead of replacing it. qty stays the leading
    // key and id decides among equal values.
    ASSERT_TRUE(facade.sortFieldByTableViewForm(service, QStringLiteral("qty"), cstDescending));
    ASSERT_TRUE(facade.sortFieldByTableViewForm(service, QStringLiteral("id"), cstAscending));
    facade.restructureSortToScriptTableViewForm(service);
    EXPECT_EQ(facade.tableViewFormObtainSortScriptText(service), QStringLiteral(R"("qty" DESC, "id" ASC)"));

    // Read back, in another order: a field is matched whatever its letter case.
    facade.tableViewFormUpdateSortScriptText(service, QStringLiteral("QTY, \"id\" desc"));
    // Any error left from before would make the check for an empty text below fail for the wrong
    // reason.
    forgetErrors();
    facade.restructureSortFromScriptTableViewForm(service);
    EXPECT_EQ(errorsText(), "");
    // A field without a direction is read as ascending, so the script above equals this ORDER BY.
    const sqldialect_test::Answer expected = query("SELECT id FROM " + table() + " ORDER BY qty ASC, id DESC");
    // The next line reads the first row, so an empty answer must stop the test here.
    ASSERT_TRUE(expected.ok && !expected.rows.empty()) << expected.error;
    EXPECT_EQ(cell("id", 0), expected.rows[0][0].value_or("<null>"));
    EXPECT_EQ(facade.obtainAppliedFieldSortTypeTableViewForm(service, QStringLiteral("id")), cstDescending);

    // Anything but fields and directions is refused, with the order as it was.
    for (const char *bad : {"id DESC; DROP TABLE x", "nosuch ASC", "id, id", "id DESC qty", "id ASC,"}) {
        // The refused texts are, in turn: a second statement, an unknown field, the same field
        // twice, a missing comma, and a comma with nothing after it.
        SCOPED_TRACE(bad);
        facade.tableViewFormUpdateSortScriptText(service, QString::fromUtf8(bad));
        forgetErrors();
        facade.restructureSortFromScriptTableViewForm(service);
        EXPECT_FALSE(errors().empty());
        // qty was set to ascending by the last script that was accepted, so this shows that no
        // part of a refused script took effect.
        EXPECT_EQ(facade.obtainAppliedFieldSortTypeTableViewForm(service, QStringLiteral("qty")), cstAscending);
    }
    EXPECT_EQ(query("SELECT id FROM " + table()).rows.size(), 1000u);

    // An empty script takes the order away.
    facade.tableViewFormUpdateSortScriptText(service, QString());
    facade.restructureSortFromScriptTableViewForm(service);
    EXPECT_FALSE(facade.isAppliedSortTableViewForm(service));
}

TEST_P(TableViewFormTest, ClearingTheHistoryForgetsSortsFiltersAndScripts)
{
    ASSERT_TRUE(facade.sortFieldByTableViewForm(service, QStringLiteral("id"), cstDescending));
    ASSERT_TRUE(facade.appendFilterTableViewForm(service, QStringLiteral("qty"), FilterCriteriaEqual, fvtNumber,
                                                 QStringLiteral("3"), foAnd, false));
    ASSERT_TRUE(facade.applyFilter(service));
    // Both script texts are filled from the current filter and order, so that there is something
    // to forget in each.
    facade.restructureFilterToScriptTableViewForm(service);
    facade.restructureSortToScriptTableViewForm(service);
    // If the filter let every row through, the total of 1000 after clearing would say nothing.
    ASSERT_LT(facade.tableViewFormObtainTotalRows(service), 1000);

    facade.clearAllHistoryTableViewForm(service);
    EXPECT_FALSE(facade.isAppliedFilterTableViewForm(service));
    EXPECT_FALSE(facade.isAppliedSortTableViewForm(service));
    EXPECT_EQ(facade.tableViewFormObtainFilterScriptText(service), QString());
    EXPECT_EQ(facade.tableViewFormObtainSortScriptText(service), QString());
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service), 1000);
    // The filter list is empty too, so applying it again lets every row through.
    ASSERT_TRUE(facade.applyFilter(service));
    // This tells a filter that is merely switched off from one that is gone: a condition left in
    // the list would take effect again here.
    EXPECT_EQ(facade.tableViewFormObtainTotalRows(service), 1000);
}

TEST_P(TableViewFormTest, WhatTheViewerCannotDoHereIsToldAndKeptAsTheLastError)
{
    // Each entry is a request that this viewer does not carry out. They are kept as functions so
    // that the same checks can run after each of them.
    const std::function<void()> requests[] = {
        [&] { facade.prepareForeignTableViewForm(service); },
        [&] { facade.openQueryEditorTableViewForm(service); },
        [&] { facade.openQueryEditorTableViewForm(service, QStringLiteral("SELECT 1")); },
        [&] { EXPECT_EQ(facade.obtainFormServiceForTableViewFormColumn(service, 0), nullptr); },
        [&] { facade.updateRawModeTableViewForm(service, true); },
        [&] { facade.applyAIResultTableViewForm(service, nullptr); },
    };
    for (const auto &request : requests) {
        forgetErrors();
        request();
        // One request tells the user once. The same failure is also kept as the last error, which
        // the next line asks for.
        EXPECT_EQ(errors().size(), 1u);
        EXPECT_FALSE(facade.tableViewFormObtainLastError(service).isEmpty());
        // Since a fetch that succeeds clears the last error, the next request has to set its own
        // to pass.
        ASSERT_TRUE(facade.fetchTableViewForm(service, false)); // clears the last error
    }
    // The page is untouched.
    EXPECT_EQ(facade.obtainNumberOfRows(dataset()), 1000);
}

TEST_P(TableViewFormTest, TheTreeViewerReadsInBatchesAndKeepsItsReadMarks)
{
    // Copying ids 1 to 500 as 1001 to 1500 brings the table to 1500 rows, more than one batch of
    // the tree viewer, which reads 1000 at a time.
    ASSERT_TRUE(run("INSERT INTO " + table() + " (id, name, qty) SELECT id + 1000, name, qty FROM " + table() +
                    " WHERE id <= 500"));
    void *tree = facade.createFormService(FormTypeTableTreeView_REDIS);
    ASSERT_NE(tree, nullptr);
    facade.openFormService(tree);
    services.push_back(tree);
    facade.prepareTableTreeViewForm(tree, object);
    facade.fetchTableTreeViewForm(tree);
    void *rowsRead = facade.tableTreeViewFormObtainDataset(tree);
    ASSERT_NE(rowsRead, nullptr) << errorsText();
    EXPECT_EQ(facade.obtainNumberOfRows(rowsRead), 1000);
    // 500 rows are still unread, so the viewer must say that there is more.
    EXPECT_TRUE(facade.canFetchMoreDataTableTreeViewForm(tree));

    void *root = facade.obtainRootNodeFromTreeDataset(rowsRead);
    // Each row is a child of the root, so the number of children equals the number of rows read.
    ASSERT_EQ(facade.obtainChildNodesCountFromTreeDatasetNode(rowsRead, root), 1000);
    void *first = facade.obtainChildNodeFromTreeDatasetNode(rowsRead, root, 0);
    EXPECT_TRUE(facade.fetchNodeDataTableTreeViewForm(tree, first));
    EXPECT_TRUE(facade.obtainTreeDatasetNodeIsNewlyFetched(tree, first));
    EXPECT_TRUE(facade.obtainTreeDatasetNodeIsUnread(tree, first));
    // Only the first row is marked as read. The mark must survive the next batch, while the others
    // stay unread.
    facade.setTreeDatasetNodeIsUnread(tree, first, false);
    EXPECT_FALSE(facade.obtainTreeDatasetNodeIsUnread(tree, first));
    EXPECT_TRUE(facade.obtainTreeDatasetNodeIsUnread(tree, root)); // other rows are unread

    // One batch more: the rows read before are no longer new and keep their marks.
    facade.fetchIncompleteNodesTableTreeViewForm(tree);
    // The dataset is asked for again because another batch gives a new tree; pointers from the old
    // one, such as first, no longer belong to it.
    rowsRead = facade.tableTreeViewFormObtainDataset(tree);
    EXPECT_EQ(facade.obtainNumberOfRows(rowsRead), 1500);
    EXPECT_FALSE(facade.canFetchMoreDataTableTreeViewForm(tree));
    // The old node is refused instead of being looked up in the new tree, so a window must get its
    // nodes again after each batch.
    EXPECT_FALSE(facade.fetchNodeDataTableTreeViewForm(tree, first)); // a node of the tree before
    root = facade.obtainRootNodeFromTreeDataset(rowsRead);
    first = facade.obtainChildNodeFromTreeDatasetNode(rowsRead, root, 0);
    // The first batch filled indexes 0 to 999, so index 1200 can only have come with the second
    // one.
    void *late = facade.obtainChildNodeFromTreeDatasetNode(rowsRead, root, 1200);
    EXPECT_FALSE(facade.obtainTreeDatasetNodeIsNewlyFetched(tree, first));
    // The mark was set on a node of the old tree and is found on the new node for the same row, so
    // it is carried over from batch to batch.
    EXPECT_FALSE(facade.obtainTreeDatasetNodeIsUnread(tree, first));
    EXPECT_TRUE(facade.obtainTreeDatasetNodeIsNewlyFetched(tree, late));
    EXPECT_TRUE(facade.obtainTreeDatasetNodeIsUnread(tree, late));

    // An edit made on the tree's rows is posted; one the database refuses is kept.
    const int qty = columnOf("qty") - (facade.obtainNumberOfColumns(dataset()) - facade.obtainNumberOfColumns(rowsRead));
    // columnOf counts in the table viewer's dataset. The line above takes off the difference in
    // the number of columns, which is right as long as the extra ones stand before qty.
    ASSERT_GE(qty, 0);
    // The id is read from the row itself, as no order was asked for and the first row need not be
    // id 1.
    const std::string id = facade.obtainStringData(rowsRead, 0, 0).toStdString();
    facade.updateCellInDataset(rowsRead, object, qty, 0, QStringLiteral("0"));
    forgetErrors();
    // The result tells whether everything was posted. The refused value stays in the cell as a
    // change, as in the table viewer.
    EXPECT_FALSE(facade.postAllTableTreeViewForm(tree));
    EXPECT_FALSE(errors().empty());
    EXPECT_TRUE(facade.obtainCellIsChanged(rowsRead, qty, 0));
    // Cancelling drops the refused edit, so the next post carries only the good value.
    facade.cancelAllTableTreeViewForm(tree);
    EXPECT_FALSE(facade.obtainDatasetIsChanged(rowsRead));
    facade.updateCellInDataset(rowsRead, object, qty, 0, QStringLiteral("6"));
    EXPECT_TRUE(facade.postAllTableTreeViewForm(tree)) << errorsText();
    EXPECT_EQ(valueInDatabase("qty", std::stoi(id)), "6");

    // Everything has been read already, so this must leave the viewer at the end without adding
    // rows twice.
    facade.fetchAllDataTableTreeViewForm(tree);
    EXPECT_FALSE(facade.canFetchMoreDataTableTreeViewForm(tree));
    // A refresh reads the rows again and must bring back all 1500, not just the first batch.
    facade.refreshTableTreeViewForm(tree, false);
    EXPECT_EQ(facade.obtainNumberOfRows(facade.tableTreeViewFormObtainDataset(tree)), 1500);
}

TEST_P(TableViewFormTest, FieldNamesTypesAndPendingRecords)
{
    EXPECT_EQ(facade.obtainFieldNameAtIndex(dataset(), columnOf("name")), QStringLiteral("name"));
    // An index past the last column gives an empty name and not a failure.
    EXPECT_EQ(facade.obtainFieldNameAtIndex(dataset(), 99), QString());
    const int qty = columnOf("qty");
    facade.updateCellTableViewForm(service, CodePageUTF8, qty, 0, QStringLiteral("2"));
    facade.updateCellTableViewForm(service, CodePageUTF8, qty, 1, QStringLiteral("2"));
    facade.addRowTableViewForm(service);
    // Two edited rows and one added row wait to be posted. The untouched rows are not pending, so
    // asking for the unchanged status gives 0 and not the rest of the page.
    EXPECT_EQ(facade.obtainNumberOfPendingRecordsWithStatus(dataset(), drsUpdate), 2);
    EXPECT_EQ(facade.obtainNumberOfPendingRecordsWithStatus(dataset(), drsInsert), 1);
    EXPECT_EQ(facade.obtainNumberOfPendingRecordsWithStatus(dataset(), drsUnchange), 0);
    facade.cancelAllTableViewForm(service);
    EXPECT_EQ(facade.obtainNumberOfPendingRecordsWithStatus(dataset(), drsUpdate), 0);

    // The table's fields give their declared types; other objects nothing.
    const qint32 tableFields = system().connType == ccPGSQL ? 16 : system().connType == ccMARIADB ? 4 : 5;
    void *name = named(list(object, tableFields), "name");
    // The field is looked up by name in a list whose number differs between the systems, so a
    // wrong number stops the test here.
    ASSERT_NE(name, nullptr);
    // The type text must include the declared length of the name column, which is 40.
    EXPECT_TRUE(facade.obtainFormattedFieldTypeString(name).contains(QStringLiteral("40")))
        << facade.obtainFormattedFieldTypeString(name).toStdString();
    EXPECT_EQ(facade.obtainFormattedFieldTypeString(object), QString());

    // The pointer and the size start with values that are not empty, so the test can see that the
    // call resets both even though it fails. The pointer is only compared, not followed.
    const char *bytes = reinterpret_cast<const char *>(1);
    qint64 size = 7;
    forgetErrors();
    facade.fetchAndObtainBFile(dataset(), service, 0, 0, bytes, size);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(errors().empty());
}

// The tests run against all three systems; the generated names tell which one a failure belongs
// to.
INSTANTIATE_TEST_SUITE_P(Systems, TableViewFormTest, ::testing::Values(&Sqlite, &Postgres, &MariaDb),
                         [](const auto &info) { return std::string(info.param->name); });

} // namespace
