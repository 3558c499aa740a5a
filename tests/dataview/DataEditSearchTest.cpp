// The viewer's find bar over a real SQLite table: the search runs in the
// core library and its answer comes back as a notification, so each step
// waits for the bar's end-of-run event.
#include "DataEditFrameFixture.h"
#include "DeadCommandJudge.h"

#include "CONotificationCenter.h"
#include "SearchBar2Frame.h"
#include "SearchBar2HandlerForDataEdit.h"
#include "SearchEndCounter.h"
#include "ZelmoraComboBox.h"
#include "DatasetTreeView.h"
#include "TreeViewVirtualNestedListFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <atomic>

namespace {

const char *Animals = "DROP TABLE IF EXISTS animals;"
                      "CREATE TABLE animals (id INTEGER PRIMARY KEY, name TEXT, note TEXT);"
                      "INSERT INTO animals VALUES (1, 'cat', 'dog');"
                      "INSERT INTO animals VALUES (2, 'bird', 'Cat and mouse');"
                      "INSERT INTO animals VALUES (3, 'fish', 'fox');";

class DataEditSearchTest : public DataEditFrameTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DataEditFrameTest::SetUp());
        NotificationCenter = new TCONotificationCenter(facade.FCCHandle);
    }
    void TearDown() override
    {
        delete frame;
        frame = nullptr;
        delete NotificationCenter;
        NotificationCenter = nullptr;
        DataEditFrameTest::TearDown();
    }

    // The animals table, or the rows of a query over it when sql is given.
    TCCDataset *open(const char *sql = nullptr)
    {
        const std::string path = database(Animals);
        TCCDataset *dataset = show(sql ? sqliteQuery(path, sql) : sqliteTable(path, "animals"));
        handler = frame->GridSearchHandler();
        CountSearchBarEvents(handler, ends, {stSearchEnd, stReplaceEnd});
        frame->show();
        return dataset;
    }
    // Puts the current cell on record recNo, column of field name.
    void place(TCCDataset *dataset, int recNo, const char *field)
    {
        dataset->GotoMyBookmark(recNo);
        for (int i = 0; i < frame->NGrid->ColumnCount(); ++i)
            if (frame->NGrid->Column(i)->FieldName == QLatin1String(field))
                frame->NGrid->SetCol(i + frame->NGrid->IndicatorOffset());
    }
    // Runs one step and waits for its end.
    bool run(const std::function<void()> &step)
    {
        const int before = ends;
        step();
        QElapsedTimer timer;
        timer.start();
        while (ends == before && timer.elapsed() < 20000) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        return ends > before;
    }
    bool next(const QString &text)
    {
        frame->SearchBarFrame()->cbFind->setEditText(text);
        return run([this] { frame->FindNext(); });
    }
    QString current()
    {
        TColumn *column = frame->NGrid->Column(frame->NGrid->Col() - frame->NGrid->IndicatorOffset());
        return QStringLiteral("%1 %2").arg(column ? column->FieldName : QString()).arg(
            frame->CCDatasetForDisplay()->RecNo());
    }
    QString warning() const { return frame->SearchBarFrame()->laWarning->text(); }
    // A new frame for the next case of a table.
    void renewFrame()
    {
        delete frame;
        frame = new TDataEditFrame(nullptr, nullptr);
        frame->resize(900, 500);
    }
    static bool waitFor(const std::function<bool()> &condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < 5000)
            QTest::qWait(10);
        return condition();
    }
    // The bar shown over the active window, its find box holding the focus
    // as it does for the user who opened it.
    TSearchBar2Frame *openBarFocused()
    {
        QApplication::setActiveWindow(frame);
        frame->ShowFind();
        TSearchBar2Frame *bar = frame->SearchBarFrame();
        waitFor([bar] { return bar->cbFind->hasFocus(); });
        return bar;
    }

    // A key goes where the window system sends it: to an open list first,
    // else to the widget with the focus.
    static void typeRouted(Qt::Key key)
    {
        QWidget *popup = QApplication::activePopupWidget();
        QWidget *target = popup ? (popup->focusWidget() ? popup->focusWidget() : popup) : QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
    }
    // The rows the find box's dropped list offers; none while it is closed.
    static QStringList offeredRows(TZelmoraComboBox *box)
    {
        QStringList rows;
        auto *list = qobject_cast<QListView *>(box->view());
        if (!list || !list->isVisible())
            return rows;
        for (int i = 0; i < box->count(); ++i)
            if (!list->isRowHidden(i))
                rows << box->itemText(i);
        return rows;
    }

    // The document tree of a collection's result, and the find bar over it:
    // Replace All waits on the pending-changes bar, whose Apply and Discard
    // settle it.
    TCCDataset *openTree()
    {
        frame->show();
        QApplication::setActiveWindow(frame);
        const std::vector<KorFixtureColumn> documents{{"_id", DatasetFieldTypeString, 24, 1},
                                                      {"city", DatasetFieldTypeString, 10, 1}};
        TCCDataset *dataset = show(resultSet(ccMONGODB, documents, {"d1", "Oslo", "d2", "Bergen"}));
        dataset->GotoMyBookmark(1);
        frame->SetViewMode(vmTree);
        EXPECT_EQ(frame->ViewMode(), vmTree);
        return dataset;
    }
    // Oslo becomes Lima through the bar's replace row and its Replace All.
    TSearchBar2Frame *replaceAllInTree()
    {
        TSearchBar2Frame *bar = frame->SearchBarFrame();
        frame->ShowFind();
        QTest::mouseClick(bar->ckReplace, Qt::LeftButton);
        bar->cbFind->setEditText(QStringLiteral("Oslo"));
        waitFor([bar] { return bar->btFindNext->isEnabled(); });
        bar->btFindNext->click();
        bar->edReplace->setText(QStringLiteral("Lima"));
        EXPECT_TRUE(bar->btReplaceAll->isEnabled());
        bar->btReplaceAll->click();
        QTest::qWait(20);
        return bar;
    }
    QString treeCity() const
    {
        TTreeViewVirtualNestedListDataNode *root = frame->TreeViewFrame()->List()->Root();
        for (int i = 0; root && i < root->ChildNodesCount(); ++i)
            if (root->Child(i)->Key() == QLatin1String("city"))
                return root->Child(i)->Value();
        return QStringLiteral("<none>");
    }
    bool barOffered() const
    {
        return frame->PanelPostAll->isVisibleTo(frame) && frame->FPostAllApplyButton->isVisibleTo(frame);
    }

    TSearchBar2HandlerForDataEdit *handler = nullptr;
    int ends = 0;
};

} // namespace

TEST_F(DataEditSearchTest, ANewTextMatchesTheCurrentCellFirstThenMovesOnAndWraps)
{
    // Editable rows put each hit into the cell editor; read-only rows (the
    // previews) have no editor and must move on all the same.
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "editable");
        TCCDataset *dataset = open();
        dataset->SetReadOnly(readOnly);
        place(dataset, 1, "name");
        frame->ShowFind();
        ASSERT_TRUE(frame->SearchBarFrame()->isVisible());
        const char *expected[] = {"name 1", "note 2", "name 1"};
        for (const char *at : expected) {
            ASSERT_TRUE(next(QStringLiteral("cat")));
            EXPECT_EQ(current(), QLatin1String(at));
            EXPECT_TRUE(warning().isEmpty());
        }
        // Match Case leaves "Cat and mouse" out: the only hit is found again.
        frame->SearchBarFrame()->miMatchCase->setChecked(true);
        ASSERT_TRUE(next(QStringLiteral("cat")));
        EXPECT_EQ(current(), QLatin1String("name 1"));
        renewFrame();
    }
}

TEST_F(DataEditSearchTest, AFailedSearchKeepsTheRecordAndSaysSo)
{
    TCCDataset *dataset = open();
    place(dataset, 3, "note");
    frame->ShowFind();
    const int row = frame->NGrid->Row();
    ASSERT_TRUE(next(QStringLiteral("zebra")));
    EXPECT_EQ(current(), QLatin1String("note 3"));
    EXPECT_EQ(frame->NGrid->Row(), row);
    EXPECT_EQ(warning(), QStringLiteral("Phrase not found"));
    EXPECT_TRUE(frame->CanClose());
}

TEST_F(DataEditSearchTest, HiddenColumnsAreNotSearched)
{
    TCCDataset *dataset = open();
    for (int i = 0; i < frame->NGrid->ColumnCount(); ++i)
        if (frame->NGrid->Column(i)->FieldName == QLatin1String("note"))
            frame->NGrid->Column(i)->Visible = false;
    place(dataset, 1, "id");
    frame->ShowFind();
    ASSERT_TRUE(next(QStringLiteral("fox")));
    EXPECT_EQ(warning(), QStringLiteral("Phrase not found"));
    ASSERT_TRUE(next(QStringLiteral("fish")));
    EXPECT_EQ(current(), QLatin1String("name 3"));
}

TEST_F(DataEditSearchTest, ColumnsShownUnderLabelsAreFoundByTypingAndTheNextButton)
{
    // The grid knows a column by the label the result gives it, which need
    // not be the name of the column it comes from.
    struct Case {
        const char *find;
        bool findField;
        const char *hiddenLabel;
        const char *expected;
        bool found;
    };
    const Case cases[] = {
        {"ird", false, nullptr, "label 2", true},
        {"mouse", false, nullptr, "remark 2", true},
        {"mouse", false, "remark", "id 1", false},
        {"rema", true, nullptr, "remark 1", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.find);
        TCCDataset *dataset = open("SELECT id, name AS label, note AS remark FROM animals");
        if (c.hiddenLabel)
            for (int i = 0; i < frame->NGrid->ColumnCount(); ++i)
                if (frame->NGrid->Column(i)->FieldName == QLatin1String(c.hiddenLabel))
                    frame->NGrid->Column(i)->Visible = false;
        place(dataset, 1, "id");
        TSearchBar2Frame *bar = openBarFocused();
        ASSERT_TRUE(bar->cbFind->hasFocus());
        // Without the search as you type, only the button searches.
        bar->miIncrementalSearch->trigger();
        if (c.findField)
            bar->miFindColumn->trigger();
        QTest::keyClicks(bar->cbFind, QString::fromLatin1(c.find));
        // The buttons follow the text once the box's change timer has run.
        ASSERT_TRUE(waitFor([bar] { return bar->btFindNext->isEnabled(); }));
        ASSERT_TRUE(run([bar] { QTest::mouseClick(bar->btFindNext, Qt::LeftButton); }));
        EXPECT_EQ(current(), QLatin1String(c.expected));
        EXPECT_EQ(warning().isEmpty(), c.found) << warning().toStdString();
        renewFrame();
    }
}

// The bar's options menu, opened by its button as the user opens it over
// a search with two matches: each entry it offers, run by the dead-command
// judge, changes the search's answer or what the grid shows of it. The
// find-mode entries, a choice of two where choosing the one in force does
// nothing, and the search as you type, which acts on what is typed next,
// are shown by the tests named.
TEST_F(DataEditSearchTest, EveryEntryOfTheOptionsMenuChangesTheSearchOrWhatItShows)
{
    TCCDataset *dataset = open();
    TSearchBar2Frame *bar = openBarFocused();
    QTest::keyClicks(bar->cbFind, QStringLiteral("cat"));
    ASSERT_TRUE(waitFor([bar] { return bar->btFindNext->isEnabled(); }));
    const auto openMenu = [&] {
        place(dataset, 2, "note");
        QTest::mouseClick(bar->btFindSetting, Qt::LeftButton);
        QApplication::processEvents();
        if (bar->PopupOptions->isVisible())
            bar->PopupOptions->close();
    };
    openMenu();
    const deadcommands::CommandFindings findings = deadcommands::judgeCommands(
        bar->PopupOptions, {},
        {.RunCommands = true,
         .RunUnnamedEntries = true,
         .CoveredElsewhere = {{QStringLiteral("Find Data"),
                               QStringLiteral("DataSearchTest.TheWalkGoesOnInTheRowThenRecordByRecordAndWrapsBothWays")},
                              {QStringLiteral("Find Field"),
                               QStringLiteral("FieldSearchTest.TheBoxListsTheFieldsAndKeepsNoHistory")},
                              {QStringLiteral("Incremental Search"),
                               QStringLiteral("DataEditSearchTest.ColumnsShownUnderLabelsAreFoundByTypingAndTheNextButton")}},
         .Seams =
             [this] {
                 const QImage picture = frame->grab().toImage();
                 return current() + QLatin1Char(' ') +
                        QString::fromLatin1(QCryptographicHash::hash(
                                                QByteArrayView(reinterpret_cast<const char *>(picture.constBits()),
                                                               picture.sizeInBytes()),
                                                QCryptographicHash::Sha1)
                                                .toHex());
             },
         .Restore = openMenu});
    EXPECT_TRUE(findings.Dead.isEmpty()) << findings.Dead.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(findings.NotRun.isEmpty()) << findings.NotRun.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(findings.Acting.size(), 2) << findings.Acting.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(findings.CoveredElsewhere.size(), 3);
}

TEST_F(DataEditSearchTest, NextOnTheOnlyMatchFindsItAgain)
{
    // Typed with the search as you type, the text is found at once; Next
    // (the button or Enter) then comes round to the same cell, which is no
    // failure.
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "editable");
        TCCDataset *dataset = open();
        dataset->SetReadOnly(readOnly);
        place(dataset, 1, "id");
        TSearchBar2Frame *bar = openBarFocused();
        ASSERT_TRUE(bar->cbFind->hasFocus());
        ASSERT_TRUE(bar->miIncrementalSearch->isChecked());
        ASSERT_TRUE(run([bar] { QTest::keyClicks(bar->cbFind, QStringLiteral("ox")); }));
        EXPECT_EQ(current(), QLatin1String("note 3"));
        ASSERT_TRUE(run([bar] { QTest::mouseClick(bar->btFindNext, Qt::LeftButton); }));
        EXPECT_EQ(current(), QLatin1String("note 3"));
        EXPECT_TRUE(warning().isEmpty()) << warning().toStdString();
        bar->cbFind->setFocus();
        ASSERT_TRUE(run([bar] { QTest::keyClick(bar->cbFind, Qt::Key_Return); }));
        EXPECT_EQ(current(), QLatin1String("note 3"));
        EXPECT_TRUE(warning().isEmpty()) << warning().toStdString();
        ASSERT_TRUE(run([bar] { QTest::mouseClick(bar->btFindPrev, Qt::LeftButton); }));
        EXPECT_EQ(current(), QLatin1String("note 3"));
        EXPECT_TRUE(warning().isEmpty()) << warning().toStdString();
        renewFrame();
    }
}

// Rows that cannot be edited (the previews) keep the focus in the find box:
// a text typed after one that found nothing searches again, and each Enter
// goes on to the next hit, round past the last.
TEST_F(DataEditSearchTest, InAReadOnlyGridEachEnterInTheFindBoxFindsTheNextHit)
{
    TCCDataset *dataset = open();
    dataset->SetReadOnly(true);
    place(dataset, 1, "id");
    TSearchBar2Frame *bar = openBarFocused();
    ASSERT_TRUE(run([bar] { QTest::keyClicks(bar->cbFind, QStringLiteral("zebra")); }));
    EXPECT_EQ(warning(), QStringLiteral("Phrase not found"));
    ASSERT_TRUE(run([bar] {
        bar->cbFind->lineEdit()->selectAll();
        QTest::keyClicks(bar->cbFind, QStringLiteral("cat"));
    }));
    EXPECT_EQ(current(), QLatin1String("name 1"));
    for (const char *at : {"note 2", "name 1", "note 2"}) {
        SCOPED_TRACE(at);
        ASSERT_TRUE(run([] { typeRouted(Qt::Key_Return); }));
        EXPECT_EQ(current(), QLatin1String(at));
        EXPECT_TRUE(warning().isEmpty()) << warning().toStdString();
    }
}

TEST_F(DataEditSearchTest, AFieldNameThatMatchesNoFieldCanBeTypedWholeAndIsNotFound)
{
    TCCDataset *dataset = open();
    place(dataset, 1, "note");
    TSearchBar2Frame *bar = openBarFocused();
    ASSERT_TRUE(bar->cbFind->hasFocus());
    bar->miIncrementalSearch->trigger();
    bar->miFindColumn->trigger();
    ASSERT_TRUE(bar->miFindColumn->isChecked());
    // The user clicks back into the box, which the mode change replaced.
    bar->cbFind->setFocus();
    ASSERT_TRUE(waitFor([bar] { return bar->cbFind->hasFocus(); }));
    for (Qt::Key key : {Qt::Key_Z, Qt::Key_Z, Qt::Key_Z})
        typeRouted(key);
    EXPECT_EQ(bar->cbFind->currentText(), QStringLiteral("zzz"));
    ASSERT_TRUE(run([&] { typeRouted(Qt::Key_Return); }));
    EXPECT_EQ(warning(), QStringLiteral("Phrase not found"));
    EXPECT_EQ(current(), QLatin1String("note 1"));
}

TEST_F(DataEditSearchTest, TypingAFieldNameGoesOnInTheBoxWhileTheMatchingFieldsAreDroppedDown)
{
    // The first letter drops the matching fields down; the letters after it
    // still reach the box, and the list follows them. Enter goes to the
    // field typed, or to the one stepped to in the list.
    struct Case {
        const char *how;
        std::vector<Qt::Key> keys;
        const char *text;
        QStringList offered;
        const char *current;
    };
    const Case cases[] = {
        {"one letter", {Qt::Key_N}, "n", {"name", "note"}, "id 1"},
        {"two letters, completed", {Qt::Key_N, Qt::Key_O}, "note", {"note"}, "id 1"},
        {"three letters", {Qt::Key_N, Qt::Key_A, Qt::Key_M}, "name", {"name"}, "id 1"},
        {"completion taken back", {Qt::Key_N, Qt::Key_O, Qt::Key_Backspace, Qt::Key_Backspace}, "n", {"name", "note"},
         "id 1"},
        {"completed, then Enter", {Qt::Key_N, Qt::Key_O, Qt::Key_T, Qt::Key_Return}, "note", {}, "note 1"},
        {"stepped down the list, then Enter", {Qt::Key_N, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "note", {},
         "note 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        TCCDataset *dataset = open();
        place(dataset, 1, "id");
        TSearchBar2Frame *bar = openBarFocused();
        bar->miIncrementalSearch->trigger();
        bar->miFindColumn->trigger();
        ASSERT_TRUE(bar->miFindColumn->isChecked());
        bar->cbFind->setFocus();
        ASSERT_TRUE(waitFor([bar] { return bar->cbFind->hasFocus(); }));
        for (Qt::Key key : c.keys)
            typeRouted(key);
        EXPECT_EQ(bar->cbFind->currentText(), QLatin1String(c.text));
        EXPECT_EQ(offeredRows(bar->cbFind), c.offered);
        EXPECT_TRUE(waitFor([&] { return current() == QLatin1String(c.current); })) << current().toStdString();
        bar->cbFind->hidePopup();
        renewFrame();
    }
}

TEST_F(DataEditSearchTest, TextTypedJustBeforeTheBarClosesDoesNotOpenItAgain)
{
    TCCDataset *dataset = open();
    place(dataset, 1, "name");
    TSearchBar2Frame *bar = frame->SearchBarFrame();
    ASSERT_TRUE(bar->miIncrementalSearch->isChecked());
    const struct {
        const char *how;
        std::function<void()> close;
    } closings[] = {{"Esc", [bar] { QTest::keyClick(bar->cbFind->lineEdit(), Qt::Key_Escape); }},
                    {"the close button", [bar] { bar->btCloseClick(); }}};
    for (const auto &closing : closings) {
        SCOPED_TRACE(closing.how);
        frame->ShowFind();
        ASSERT_TRUE(bar->isVisible());
        // The search follows a pause in typing; the bar closes first.
        QTest::keyClicks(bar->cbFind->lineEdit(), QStringLiteral("fi"));
        closing.close();
        ASSERT_TRUE(bar->isHidden());
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 500) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        EXPECT_TRUE(bar->isHidden());
        EXPECT_EQ(current(), QLatin1String("name 1")) << "no search ran";
        bar->cbFind->setEditText(QString());
    }
    // Typed into an open bar, the same pause searches as before.
    frame->ShowFind();
    EXPECT_TRUE(run([bar] { QTest::keyClicks(bar->cbFind->lineEdit(), QStringLiteral("fox")); }));
    EXPECT_EQ(current(), QLatin1String("note 3"));
}

TEST_F(DataEditSearchTest, AnAnswerOutsideTheRowsIsNotFound)
{
    TCCDataset *dataset = open();
    place(dataset, 2, "name");
    TSearchDatasetResult result;
    result.currentColumnName = "name";
    result.currentRowIndex = 99;
    result.selectStartInByte = 0;
    result.selectLengthInByte = 3;
    handler->SearchDataCompleted(result);
    EXPECT_EQ(current(), QLatin1String("name 2"));
    EXPECT_EQ(warning(), QStringLiteral("Phrase not found"));
}

TEST_F(DataEditSearchTest, ACompletionAfterTheFrameIsGoneDoesNothing)
{
    TCCDataset *dataset = open();
    place(dataset, 1, "name");
    frame->SearchBarFrame()->cbFind->setEditText(QStringLiteral("fox"));
    const int before = ends;
    frame->FindNext();
    delete frame;
    frame = nullptr;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    // The late completion reports no end of a search.
    EXPECT_EQ(ends, before);
}

TEST_F(DataEditSearchTest, ReplaceAllWithoutAMatchFreesTheBarAtOnce)
{
    TCCDataset *dataset = open();
    ASSERT_FALSE(dataset->ReadOnly());
    place(dataset, 1, "name");
    frame->ShowReplace();
    ASSERT_TRUE(handler->ShowingReplace());
    frame->SearchBarFrame()->cbFind->setEditText(QStringLiteral("zebra"));
    frame->SearchBarFrame()->edReplace->setText(QStringLiteral("horse"));
    ASSERT_TRUE(run([this] { handler->Replace(true); }));
    EXPECT_TRUE(frame->SearchBarFrame()->isEnabled());
    EXPECT_TRUE(frame->SearchBarFrame()->cbFind->isEnabled());
    EXPECT_EQ(warning(), QStringLiteral("Phrase not found"));
    EXPECT_FALSE(handler->ReplaceAllMode());
    EXPECT_FALSE(dataset->DisablePostAll());
    EXPECT_FALSE(dataset->GetCachedUpdateContentChanged());
}

TEST_F(DataEditSearchTest, ReplaceAllCountsAndWaitsThenCancelDiscards)
{
    TCCDataset *dataset = open();
    place(dataset, 1, "name");
    frame->ShowReplace();
    frame->SearchBarFrame()->cbFind->setEditText(QStringLiteral("cat"));
    frame->SearchBarFrame()->edReplace->setText(QStringLiteral("lynx"));
    ASSERT_TRUE(run([this] { handler->Replace(true); }));
    EXPECT_EQ(frame->SearchBarFrame()->laMessage->text(), QStringLiteral("Matched 2, Replaced 2"));
    EXPECT_TRUE(handler->ReplaceAllMode());
    EXPECT_TRUE(dataset->DisablePostAll());
    EXPECT_TRUE(dataset->GetCachedUpdateContentChanged());
    dataset->GotoMyBookmark(2);
    EXPECT_EQ(dataset->FieldByName("note")->AsString(), QStringLiteral("lynx and mouse"));

    handler->Cancel(true);
    EXPECT_FALSE(handler->ReplaceAllMode());
    EXPECT_FALSE(dataset->DisablePostAll());
    EXPECT_FALSE(dataset->GetCachedUpdateContentChanged());
    dataset->GotoMyBookmark(1);
    EXPECT_EQ(dataset->FieldByName("name")->AsString(), QStringLiteral("cat"));
}

TEST_F(DataEditSearchTest, TheRowIdentityIsNeitherSearchedNorChanged)
{
    const std::string path = database("DROP TABLE IF EXISTS pets; CREATE TABLE pets (name TEXT);"
                                      "INSERT INTO pets VALUES ('ann'), ('bo'), ('cy');");
    TCCDataset *dataset = show(sqliteTable(path, "pets"));
    handler = frame->GridSearchHandler();
    CountSearchBarEvents(handler, ends, {stSearchEnd, stReplaceEnd});
    frame->show();
    bool hasRowId = false;
    for (int i = 0; i < frame->NGrid->ColumnCount(); ++i)
        if (frame->NGrid->Column(i)->FieldName == QLatin1String("ROWID")) {
            frame->NGrid->Column(i)->Visible = false;
            hasRowId = true;
        }
    ASSERT_TRUE(hasRowId) << "a plain SQLite table carries its row identity";
    place(dataset, 1, "name");
    frame->ShowReplace();
    ASSERT_TRUE(next(QStringLiteral("2")));
    EXPECT_EQ(warning(), QStringLiteral("Phrase not found"));
    frame->SearchBarFrame()->edReplace->setText(QStringLiteral("9"));
    ASSERT_TRUE(run([this] { handler->Replace(true); }));
    // Nothing waits to be written: the identity of a row is never changed.
    EXPECT_FALSE(dataset->GetCachedUpdateContentChanged());
    dataset->GotoMyBookmark(2);
    EXPECT_EQ(dataset->FieldByName("ROWID")->AsString(), QStringLiteral("2"));
}


TEST_F(DataEditSearchTest, ReplaceAllInTheTreeWaitsOnTheBarAndDiscardPutsItBack)
{
    TCCDataset *dataset = openTree();
    TSearchBar2Frame *bar = replaceAllInTree();
    EXPECT_EQ(bar->laMessage->text(), QStringLiteral("Matched 1, Replaced 1"));
    EXPECT_EQ(treeCity(), QStringLiteral("Lima"));
    ASSERT_TRUE(barOffered()) << "nothing in the tree view offers Apply or Discard";
    EXPECT_TRUE(frame->FPostAllMsgLabel->text().startsWith(QStringLiteral("1 pending record")))
        << frame->FPostAllMsgLabel->text().toStdString();

    frame->FPostAllCancelButton->click();
    EXPECT_FALSE(frame->SearchBar2Handler()->ReplaceAllMode());
    EXPECT_EQ(treeCity(), QStringLiteral("Oslo"));
    EXPECT_FALSE(frame->TreeViewFrame()->Modified());
    EXPECT_FALSE(bar->laMessage->isVisibleTo(bar) && bar->laMessage->text().startsWith(QStringLiteral("Matched")));
    EXPECT_FALSE(frame->PanelPostAll->isVisibleTo(frame));
    // Nothing reached the row either.
    frame->SetViewMode(vmGrid);
    dataset->GotoMyBookmark(1);
    EXPECT_EQ(dataset->FieldByName("city")->AsString(), QStringLiteral("Oslo"));
    EXPECT_FALSE(dataset->GetCachedUpdateContentChanged());
}

TEST_F(DataEditSearchTest, ApplyOnTheBarPostsTheTreesReplaceAll)
{
    TCCDataset *dataset = openTree();
    // The host's post is asked for; the row it posts holds the replacement.
    std::atomic<bool> posted{false};
    frame->OnActionPostAll = [&posted] {
        posted = true;
        return true;
    };
    TSearchBar2Frame *bar = replaceAllInTree();
    ASSERT_TRUE(barOffered());
    std::optional<Outcome> outcome;
    frame->NGrid->CUAfterDatasetDoneEvent = [&](bool success, bool used) { outcome = Outcome{success, used}; };
    frame->FPostAllApplyButton->click();
    DataEditFrameTest::waitFor(outcome);
    ASSERT_TRUE(outcome && outcome->success);
    EXPECT_TRUE(posted);
    EXPECT_FALSE(frame->SearchBar2Handler()->ReplaceAllMode());
    EXPECT_FALSE(bar->laMessage->isVisibleTo(bar) && bar->laMessage->text().startsWith(QStringLiteral("Matched")));
    EXPECT_EQ(treeCity(), QStringLiteral("Lima"));
    EXPECT_FALSE(frame->PanelPostAll->isVisibleTo(frame));
    dataset->GotoMyBookmark(1);
    EXPECT_EQ(dataset->FieldByName("city")->AsString(), QStringLiteral("Lima"));
}

// The count belongs to the tree's replace-all: the JSON view's search does
// not bring it back, and the replacement itself is kept with the row.
TEST_F(DataEditSearchTest, TheReplaceCountStaysInTheTreeView)
{
    openTree();
    TSearchBar2Frame *bar = replaceAllInTree();
    ASSERT_EQ(bar->laMessage->text(), QStringLiteral("Matched 1, Replaced 1"));
    frame->SetViewMode(vmJson);
    ASSERT_EQ(frame->ViewMode(), vmJson);
    bar->cbFind->setEditText(QStringLiteral("Bergen"));
    QTest::keyClick(bar->cbFind->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(bar->laMessage->isVisibleTo(bar) && bar->laMessage->text().startsWith(QStringLiteral("Matched")))
        << bar->laMessage->text().toStdString();
    // Back in the grid the frame shows the rows reopened: the dataset shown
    // before is gone.
    frame->SetViewMode(vmGrid);
    TCCDataset *dataset = frame->CCDatasetForDisplay();
    ASSERT_NE(dataset, nullptr);
    dataset->GotoMyBookmark(1);
    EXPECT_EQ(dataset->FieldByName("city")->AsString(), QStringLiteral("Lima"));
}

// In the record view a hit brings its record into the editors, and an
// editor counts as changed only when the user changed it.
TEST_F(DataEditSearchTest, AHitInTheRecordViewShowsItsRecordUnchanged)
{
    struct Case {
        const char *find;
        int record;
        const char *name;
    };
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "editable");
        TCCDataset *dataset = open();
        dataset->SetReadOnly(readOnly);
        place(dataset, 1, "note");
        frame->SetViewMode(vmForm);
        ASSERT_EQ(frame->ViewMode(), vmForm);
        TSearchBar2Frame *bar = openBarFocused();
        ASSERT_TRUE(bar->cbFind->hasFocus());
        for (const Case &c : {Case{"ox", 3, "fish"}, Case{"mou", 2, "bird"}}) {
            SCOPED_TRACE(c.find);
            bar->cbFind->lineEdit()->clear();
            // Typing searches already; Enter looks again and finds the only hit.
            ASSERT_TRUE(run([&] { QTest::keyClicks(bar->cbFind, QString::fromLatin1(c.find)); }));
            ASSERT_TRUE(run([&] { QTest::keyClick(bar->cbFind, Qt::Key_Return); }));
            EXPECT_EQ(dataset->RecNo(), c.record);
            QStringList shown, stored, changed;
            for (TDBControlLink *editor : frame->FFormEditors) {
                shown << editor->EditText();
                stored << dataset->Fields(editor->FieldIndex)->AsString();
                if (frame->IsFormEditModified(editor))
                    changed << editor->EditText();
            }
            EXPECT_EQ(shown, stored) << "every editor holds the hit's record";
            EXPECT_TRUE(shown.contains(QString::fromLatin1(c.name))) << shown.join(',').toStdString();
            EXPECT_TRUE(changed.isEmpty()) << changed.join(',').toStdString();
            EXPECT_FALSE(frame->HasPendingChanges());
        }
        renewFrame();
    }
}

// Closing the bar with its close button after Replace All (two rows) asks first;
// "Apply" writes the replacements, then the host's own completion handler
// runs once and is back in place, and the bar is closed.
TEST_F(DataEditSearchTest, TheCloseButtonAfterReplaceAllAppliesThenClosesTheBar)
{
    TCCDataset *dataset = open();
    postThroughLibkor();
    place(dataset, 1, "name");
    frame->ShowReplace();
    TSearchBar2Frame *bar = frame->SearchBarFrame();
    bar->cbFind->setEditText(QStringLiteral("cat"));
    bar->edReplace->setText(QStringLiteral("lynx"));
    ASSERT_TRUE(waitFor([bar] { return bar->btReplaceAll->isEnabled(); }));
    ASSERT_TRUE(run([bar] { QTest::mouseClick(bar->btReplaceAll, Qt::LeftButton); }));
    ASSERT_TRUE(handler->ReplaceAllMode()) << bar->laMessage->text().toStdString();

    std::vector<Outcome> hostCalls;
    std::optional<Outcome> outcome;
    frame->NGrid->CUAfterDatasetDoneEvent = [&](bool success, bool used) {
        hostCalls.push_back({success, used});
        outcome = Outcome{success, used};
    };
    answer = zplatform::mrYes;
    QTest::mouseClick(bar->btClose, Qt::LeftButton);
    DataEditFrameTest::waitFor(outcome);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].texts.contains(QStringLiteral("Apply Changes to 2 Records")))
        << questions[0].texts.join('|').toStdString();
    ASSERT_EQ(hostCalls.size(), 1u);
    EXPECT_TRUE(hostCalls[0].success);
    EXPECT_FALSE(bar->isVisibleTo(frame));
    EXPECT_FALSE(handler->ReplaceAllMode());
    EXPECT_FALSE(dataset->GetCachedUpdateContentChanged());

    // The host's handler is the grid's again: the next save reaches it.
    outcome.reset();
    frame->NGrid->CUAfterDatasetDone(true, false);
    EXPECT_EQ(hostCalls.size(), 2u);

    // The table itself holds the replacement.
    EXPECT_EQ(query(folder.filePath("data.db").toStdString(), "SELECT name FROM animals WHERE id = 1"), "lynx");
}
