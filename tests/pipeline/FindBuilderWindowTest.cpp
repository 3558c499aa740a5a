// The find builder over the real core library and the MongoDB stand-in: it
// serves MongoDB databases only, opens on a statement with its parts in the
// controls, refuses aggregate statements, and hands back the script that the
// core library writes from what the user changed.
#include "../common/CriteriaListKeys.h"
#include "CMBase.h"
#include "StringListTarget.h"
#include "EEMemo.h"
#include "FilterNestedListFrame.h"
#include "Localization.h"
#include "FindBuilderForm.h"
#include "ProjectionEditorFrame.h"
#include "ProjectionList.h"
#include "SortEditorFrame.h"
#include "SortList.h"
#include "StandInDatabase.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using namespace libkorInterface;

namespace {

using designertest::waitUntil;

// The core library's errors, from any thread, for a failure to tell.
std::mutex shownErrorsLock;
// Kept outside the fixture because the error handler captures nothing and can run on any thread.
// Hold shownErrorsLock for each access.
std::vector<std::string> shownErrors;

// A test calls open(), which builds a window, hooks up its script event and returns the status of
// the statement. The test then changes controls and reads the outcome from preview(), or presses
// OK and reads handedBack. Field and collection lists arrive later from the core, so tests wait
// for them with waitUntil.
class FindBuilderWindowTest : public standin::ShopDatabaseTest {
protected:
    FindBuilderWindowTest()
    {
        // The test framework constructs a fixture before it calls SetUp, so the handler is set by
        // the time the core is used there. A null text is stored as an empty one, since a
        // std::string cannot be built from null.
        popError = [](void *, std::intptr_t, const char *text) {
            const std::lock_guard lock(shownErrorsLock);
            shownErrors.emplace_back(text ? text : "");
        };
        // The list outlives each fixture, so it is emptied here to keep one test's errors out of
        // the next one's message.
        const std::lock_guard lock(shownErrorsLock);
        shownErrors.clear();
    }
    // What the window held when its fields did not come.
    std::string seen() const
    {
        // Needs an open window. Tests stream this into an assertion, which evaluates it only on
        // failure, so the text describes the window at that moment. The lock is taken only for the
        // walk over the errors.
        std::string text = "box \"" + window->cbCollectionView->currentText().toStdString() + "\", fields [" +
                           window->FFilterNestedListFrame->FilterNestedList()->FieldNameList().Names.join(u',').toStdString() +
                           "], finds " + std::to_string(mongo.commandCount("find")) + ", errors:";
        const std::lock_guard lock(shownErrorsLock);
        for (const std::string &error : shownErrors)
            text += " [" + error + "]";
        return text;
    }
    void TearDown() override
    {
        // The window is destroyed here and not left to the fixture's destructor, which would run
        // after the core had been stopped.
        window.reset();
        QApplication::processEvents();
        stopCore();
    }
    qint32 open(const QString &script)
    {
        // A second call replaces the window, so pointers and references into the earlier one end
        // here. The scripts in handedBack are not cleared and add up over a whole test.
        window = std::make_unique<TFindBuilderForm>();
        // Hooked up before the statement is loaded. Each script is appended, so comparing the
        // whole list with a single entry also shows that it was handed back just once.
        window->FLoadScriptEvent = [this](QObject *sender, const QString &script) {
            EXPECT_EQ(sender, nullptr);
            handedBack << script;
        };
        return window->prepareShow(database, script);
    }
    // The builder open on an empty find, shown and active, on one of its
    // pages; false when it did not open or the page does not show.
    bool openEmptyOn(QWidget *TFindBuilderForm::*page)
    {
        // The page is passed as a pointer to a member because the window that holds it does not
        // exist until this call has made it.
        if (open(QStringLiteral("db.orders.find()")) != FindBuilderAssignStatusSuccess)
            return false;
        window->show();
        QApplication::setActiveWindow(window.get());
        window->PageControl1->setCurrentWidget(window.get()->*page);
        return waitUntil([&] { return (window.get()->*page)->isVisible(); });
    }
    QString preview()
    {
        // Choosing the page that is already current signals no change. Going to the limit page
        // first makes the entry into the preview a real page change even if the preview was
        // showing.
        window->PageControl1->setCurrentWidget(window->tsLimit);
        window->PageControl1->setCurrentWidget(window->tsScriptPreview);
        return window->PreviewText();
    }

    std::unique_ptr<TFindBuilderForm> window;
    // In the order received, over all windows a test opens.
    QStringList handedBack;
};

} // namespace

TEST_F(FindBuilderWindowTest, OnlyAMongoDatabaseGetsAService)
{
    ztest::KorTreeAccess tree{facade};
    void *project = tree.readObject(facade.getZelmoraContext(), 3);
    // Neither a null handle nor a project is a database, so prepareShow answers 0 and the form is
    // left without a service. A statement that is refused on a real database is different: there
    // the service exists.
    for (void *holder : {static_cast<void *>(nullptr), project}) {
        TFindBuilderForm form;
        EXPECT_EQ(form.prepareShow(holder, QStringLiteral("db.orders.find()")), 0);
        EXPECT_EQ(form.FormServiceHandle(), nullptr);
    }
}

TEST_F(FindBuilderWindowTest, OpensOnAStatementAndOKHandsBackTheRegeneratedScript)
{
    // The statement has a filter, a sort and a limit but no skip and no projection, so the offset
    // box and the projection editor must come up empty.
    ASSERT_EQ(open(QStringLiteral("db.orders.find({status: \"A\"}).sort({qty: -1}).limit(5)")),
              FindBuilderAssignStatusSuccess);
    EXPECT_EQ(window->cbCollectionView->currentText(), QStringLiteral("orders"));
    EXPECT_EQ(window->edLimit->text(), QStringLiteral("5"));
    EXPECT_EQ(window->edOffset->text(), QString());
    TSortNestedList *sorts = window->FSortNestedListFrame->SortNestedList();
    // Fatal, because the line below takes child 0 and uses it without a check.
    ASSERT_EQ(sorts->RootNode()->ChildNodesCount(), 1);
    const auto *sort = static_cast<TSortNestedListDataNode *>(sorts->RootNode()->GetChildNodeAtIndex(0));
    EXPECT_EQ(sort->FieldName, QStringLiteral("qty"));
    EXPECT_EQ(sort->SortType(), cstDescending);
    EXPECT_TRUE(window->FProjectionNestedListFrame->IsEmpty());
    // The database's collections arrive in the list without touching the text.
    EXPECT_TRUE(waitUntil([&] { return window->cbCollectionView->findText(QStringLiteral("orders")) >= 0; }));
    EXPECT_EQ(window->cbCollectionView->currentText(), QStringLiteral("orders"));

    // Nothing was edited, yet the script is written anew: the collection goes through
    // getCollection, and keys and strings get double quotes. The filter, sort and limit keep their
    // values.
    window->btOK->click();
    EXPECT_EQ(handedBack, QStringList{QStringLiteral(
                              "db.getCollection(\"orders\").find({ \"status\" : \"A\" }).sort({ \"qty\" : -1 }).limit(5)")});
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

// The empty filter's hint points at a "+" that is there, on screen, beside it.
TEST_F(FindBuilderWindowTest, TheEmptyFiltersHintStandsBesideAVisiblePlus)
{
    ASSERT_EQ(open(QStringLiteral("db.orders.find()")), FindBuilderAssignStatusSuccess);
    // Positions and sizes are compared below, so the window needs a definite size, has to be shown
    // and must have handled its layout events first.
    window->resize(900, 600);
    window->show();
    window->PageControl1->setCurrentWidget(window->tsFilter);
    QApplication::processEvents();
    QLabel *hint = nullptr;
    // The hint is found by its text among the visible labels, so a hidden label with the same text
    // does not count.
    for (QLabel *label : window->FFilterNestedListFrame->findChildren<QLabel *>())
        if (label->isVisible() && label->text() == Localization::rsFilterEmptyHint)
            hint = label;
    ASSERT_NE(hint, nullptr) << "no hint on screen";
    QLabel *plus = nullptr;
    // The search starts at the hint's own parent because geometry() is relative to a widget's
    // parent, and the comparison of edges below is meant for two labels side by side.
    for (QLabel *label : hint->parentWidget()->findChildren<QLabel *>())
        if (label->isVisible() && label->property("Hint").toString() == Localization::rsFilterAdd)
            plus = label;
    ASSERT_NE(plus, nullptr) << "no add control beside the hint";
    // A label can be visible and still show nothing. The pixmap and the width rule out an empty or
    // squeezed one.
    EXPECT_FALSE(plus->pixmap().isNull());
    EXPECT_GT(plus->width(), 4);
    EXPECT_LT(plus->geometry().right(), hint->geometry().left());
    // The label's corner is mapped into the frame's coordinates, so the check covers the whole
    // rectangle even if there are widgets in between.
    EXPECT_TRUE(window->FFilterNestedListFrame->rect().contains(
        QRect(plus->mapTo(window->FFilterNestedListFrame, QPoint()), plus->size())));
}

TEST_F(FindBuilderWindowTest, CancelHandsNothingBack)
{
    ASSERT_EQ(open(QStringLiteral("db.orders.find()")), FindBuilderAssignStatusSuccess);
    // Gives the window a change to throw away, so that Cancel is tested on more than an untouched
    // statement.
    window->edLimit->setText(QStringLiteral("3"));
    window->btCancel->click();
    EXPECT_TRUE(handedBack.isEmpty());
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(FindBuilderWindowTest, StatementsTheBuilderCannotTakeAnswerTheirStatus)
{
    struct Case {
        const char *script;
        qint32 status;
    };
    // An empty statement is accepted, an aggregate has a status of its own, and a function as a
    // value is a plain failure.
    const Case cases[] = {
        {"", FindBuilderAssignStatusSuccess},
        {"db.orders.aggregate([{$match: {a: 1}}])", FindBuilderAssignStatusAggregateDetected},
        {"db.orders.find({a: function() { return 1; }})", FindBuilderAssignStatusFail},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(open(QString::fromUtf8(c.script)), c.status) << c.script;
        // Even a refused statement leaves the window with its service, unlike a holder that is not
        // a MongoDB database.
        EXPECT_NE(window->FormServiceHandle(), nullptr);
    }
    // An empty statement opens on an empty model.
    ASSERT_EQ(open(QString()), FindBuilderAssignStatusSuccess);
    EXPECT_EQ(window->cbCollectionView->currentText(), QString());
    EXPECT_EQ(window->edLimit->text(), QString());
    EXPECT_EQ(window->edOffset->text(), QString());
}

TEST_F(FindBuilderWindowTest, LimitSkipAndCollectionEditsReachThePreview)
{
    ASSERT_EQ(open(QStringLiteral("db.orders.find().skip(3)")), FindBuilderAssignStatusSuccess);
    EXPECT_EQ(window->edLimit->text(), QString());
    EXPECT_EQ(window->edOffset->text(), QStringLiteral("3"));
    // Read before any edit, so the cases below start from a preview known to carry the skip of the
    // statement.
    EXPECT_EQ(preview(), QStringLiteral("db.getCollection(\"orders\").find().skip(3)"));

    struct Case {
        const char *limit;
        const char *skip;
        const char *script;
    };
    // Only whole numbers are written. "abc" and "1.5" leave their part out, " 2 " loses its spaces
    // and becomes skip(2), and 0 is a value like others, so limit(0) and skip(0) appear.
    const Case cases[] = {
        {"7", "abc", "db.getCollection(\"orders\").find().limit(7)"},
        {"", " 2 ", "db.getCollection(\"orders\").find().skip(2)"},
        {"1.5", "", "db.getCollection(\"orders\").find()"},
        {"0", "0", "db.getCollection(\"orders\").find().limit(0).skip(0)"},
    };
    // Each case sets both boxes, so nothing is left from the one before. The last leaves 0 in
    // both, which is why the script after the loop still has limit(0).skip(0).
    for (const Case &c : cases) {
        window->edLimit->setText(QString::fromUtf8(c.limit));
        window->edOffset->setText(QString::fromUtf8(c.skip));
        EXPECT_EQ(preview(), QString::fromUtf8(c.script)) << c.limit << " / " << c.skip;
    }

    // With the preview showing, a new collection name refreshes it at once;
    // the name goes out as a JSON string whatever it holds.
    window->cbCollectionView->setEditText(QStringLiteral("a\"b"));
    // Reads the text directly, as preview() would change pages and so hide a missing refresh. The
    // quote in the name a"b comes out escaped by a backslash.
    EXPECT_EQ(window->PreviewText(), QStringLiteral("db.getCollection(\"a\\\"b\").find().limit(0).skip(0)"));
}

TEST_F(FindBuilderWindowTest, ThePreviewAppliesTheListEditorsFirst)
{
    // The projection includes name and leaves out _id, which is Include with the _id box ticked.
    // The sort mixes a plain key with a $meta key that the list has no row for.
    ASSERT_EQ(open(QStringLiteral("db.orders.find({}, {name: 1, _id: 0}).sort({qty: -1, score: {$meta: \"textScore\"}})")),
              FindBuilderAssignStatusSuccess);
    TProjectionNestedListFrame *projection = window->FProjectionNestedListFrame;
    EXPECT_TRUE(projection->rbInclude()->isChecked());
    EXPECT_TRUE(projection->cbExcludeUnderScoreID()->isChecked());

    // A field added to the sort, still pending in the editor.
    TFilterStringList fields;
    // The editor is given since as its one field name, and the row added next takes it, as the
    // preview shows with since at 1.
    fields.AddObject(QStringLiteral("since"), 0);
    window->FSortNestedListFrame->SetFieldList(fields, true, nullptr);
    window->FSortNestedListFrame->SortNestedList()->AddNewSortNode(-1);
    // Without this the preview could pass on a change that had already been applied.
    ASSERT_TRUE(window->FSortNestedListFrame->PendingChanges());

    // The $meta key the sort list cannot hold is kept, after the list's own.
    EXPECT_EQ(preview(), QStringLiteral("db.getCollection(\"orders\").find({}, { \"name\" : 1, \"_id\" : 0 })"
                                        ".sort({ \"qty\" : -1, \"since\" : 1, \"score\" : { \"$meta\" : \"textScore\" } })"));
    // The preview does more than read the editor: it applies the change, so nothing is pending
    // afterwards.
    EXPECT_FALSE(window->FSortNestedListFrame->PendingChanges());

    // Hiding the fields named in place of showing them.
    projection->rbExclude()->click();
    // No call to preview() comes between the click and OK, so OK has to pick up the new mode. The
    // name turns from 1 to 0, and the _id entry is gone from the script.
    window->btOK->click();
    EXPECT_EQ(handedBack, QStringList{QStringLiteral(
                              "db.getCollection(\"orders\").find({}, { \"name\" : 0 })"
                              ".sort({ \"qty\" : -1, \"since\" : 1, \"score\" : { \"$meta\" : \"textScore\" } })")});
}

namespace {

// Counts only the rows directly under the root, so conditions inside a group are not found. An
// index past the end answers null, which the caller must check. The row belongs to the list in the
// window.
const TFilterNestedListDataNode *filterRow(TFindBuilderForm &window, int index)
{
    TFilterNestedList *list = window.FFilterNestedListFrame->FilterNestedList();
    return index < list->FilterRootNode()->ChildNodesCount() ? list->FilterRootNode()->ChildAt(index) : nullptr;
}

} // namespace

TEST_F(FindBuilderWindowTest, TheFilterOpensAsConditionsAndEditsReachTheScript)
{
    // The two bounds on qty are read as one condition, Between with the values 2 and 9, so the
    // filter has two rows and not three.
    ASSERT_EQ(open(QStringLiteral("db.orders.find({status: \"A\", qty: {$gte: 2, $lte: 9}}).limit(5)")),
              FindBuilderAssignStatusSuccess);
    EXPECT_EQ(window->PageControl1->currentWidget(), window->tsFilter);
    // This window is not shown, so isVisible() would be false for each of its widgets.
    // isVisibleTo() asks whether the label would appear if the window did.
    EXPECT_FALSE(window->laKeptFilter->isVisibleTo(window.get()));
    const TFilterNestedListDataNode *status = filterRow(*window, 0);
    const TFilterNestedListDataNode *qty = filterRow(*window, 1);
    ASSERT_TRUE(status && qty);
    EXPECT_EQ(status->FieldName, QStringLiteral("status"));
    EXPECT_EQ(status->FilterCriteria, FilterCriteriaEqual);
    EXPECT_EQ(status->Value1, QStringLiteral("A"));
    EXPECT_EQ(qty->FilterCriteria, FilterCriteriaBetween);
    EXPECT_EQ(qty->FilterValueType, fvtNumber);
    EXPECT_EQ(std::pair(qty->Value1, qty->Value2), std::pair(QStringLiteral("2"), QStringLiteral("9")));
    // The criteria arrive from the core library and name the rows.
    EXPECT_TRUE(waitUntil([&] { return filterRow(*window, 1)->FilterCriteriaString == QStringLiteral("Is Between"); }));

    // A condition added in the editor, still pending there, is in the preview.
    TFilterItem added(QStringLiteral("city"), DatasetFieldTypeDefault, FilterCriteriaBeginsWith, QStringLiteral("O.s"),
                      fvtString);
    // Begins With is written as a regular expression anchored at the start, with the dot escaped
    // so that it matches only a dot. O.s becomes ^O\.s, and the backslash is doubled once more
    // inside the JSON string.
    window->FFilterNestedListFrame->AddFilterItem(&added);
    EXPECT_EQ(preview(), QStringLiteral("db.getCollection(\"orders\").find({ \"status\" : \"A\", \"qty\" : { \"$gte\" : 2, "
                                        "\"$lte\" : 9 }, \"city\" : { \"$regex\" : \"^O\\\\.s\" } }).limit(5)"));
}

TEST_F(FindBuilderWindowTest, ATypeTestIsWrittenByTheNameTheScriptReadsBack)
{
    ASSERT_EQ(open(QStringLiteral("db.orders.find()")), FindBuilderAssignStatusSuccess);
    // The editor holds the display names of the types, and the script needs MongoDB's own: String
    // becomes string and 32-bit Integer becomes int. The negated test is wrapped in $not.
    TFilterItem text(QStringLiteral("kind"), DatasetFieldTypeDefault, FilterCriteriaTypeIsNot, QStringLiteral("String"),
                     fvtString);
    TFilterItem whole(QStringLiteral("qty"), DatasetFieldTypeDefault, FilterCriteriaTypeIs,
                      QStringLiteral("32-bit Integer"), fvtString);
    window->FFilterNestedListFrame->AddFilterItem(&text);
    window->FFilterNestedListFrame->AddFilterItem(&whole);
    window->btOK->click();
    EXPECT_EQ(handedBack, QStringList{QStringLiteral("db.getCollection(\"orders\").find({ \"kind\" : { \"$not\" : { "
                                                     "\"$type\" : \"string\" } }, \"qty\" : { \"$type\" : \"int\" } })")});
}

TEST_F(FindBuilderWindowTest, AFilterTheEditorCannotShowIsKeptAsText)
{
    // The value compared with is itself a document, which the rows cannot express.
    ASSERT_EQ(open(QStringLiteral("db.orders.find({note: {gift: true}})")), FindBuilderAssignStatusSuccess);
    EXPECT_TRUE(window->laKeptFilter->isVisibleTo(window.get()));
    EXPECT_TRUE(window->laKeptFilter->text().contains(QStringLiteral("{ \"note\" : { \"gift\" : true } }")));
    // The editor is empty and disabled, so an empty filter must not be taken from it and written
    // over the kept text.
    EXPECT_FALSE(window->FFilterNestedListFrame->isEnabled());
    EXPECT_TRUE(window->FFilterNestedListFrame->IsEmpty());
    // The other parts can still be edited. The new limit is written while the kept filter passes
    // through whole.
    window->edLimit->setText(QStringLiteral("2"));
    window->btOK->click();
    EXPECT_EQ(handedBack,
              QStringList{QStringLiteral("db.getCollection(\"orders\").find({ \"note\" : { \"gift\" : true } }).limit(2)")});
}

TEST_F(FindBuilderWindowTest, AFilterNoDocumentCanSayKeepsTheWindowOpen)
{
    // A relative date, a type no document field has, a number that is
    // none.
    struct Case {
        qint32 criteria;
        const char *value;
        TCMFilterValueType valueType;
    };
    // The values fail for different reasons: the first criterion has no fixed value, Text is not a
    // type name a document field has, and "many" is given as a number but cannot be read as one.
    const Case cases[] = {
        {FilterCriteriaDynamicDateTime, "", fvtString},
        {FilterCriteriaTypeIs, "Text", fvtString},
        {FilterCriteriaGreaterThan, "many", fvtNumber},
    };
    for (const Case &c : cases) {
        // Each case gets a window of its own, but handedBack is shared, so a script let through by
        // one case would fail the later ones too.
        ASSERT_EQ(open(QStringLiteral("db.orders.find()")), FindBuilderAssignStatusSuccess);
        TFilterItem item(QStringLiteral("since"), DatasetFieldTypeDefault, c.criteria, QString::fromUtf8(c.value),
                         c.valueType);
        window->FFilterNestedListFrame->AddFilterItem(&item);
        window->btOK->click();
        EXPECT_TRUE(handedBack.isEmpty()) << c.criteria;
        // The window is not shown in this test, so the dialog's result stands in for its still
        // being open.
        EXPECT_NE(window->result(), QDialog::Accepted) << c.criteria;
    }
}

TEST_F(FindBuilderWindowTest, TheCollectionsFieldsReachAllThreeEditors)
{
    ASSERT_EQ(open(QStringLiteral("db.orders.find()")), FindBuilderAssignStatusSuccess);
    // A reference into the window's own list, so each poll below sees its current names. It must
    // not be used after another call to open().
    TFilterStringList &filterFields = window->FFilterNestedListFrame->FilterNestedList()->FieldNameList();
    // The fields arrive in the background. A nested field is waited for by its dotted path, and
    // once it is there the other names are expected without further waiting.
    ASSERT_TRUE(waitUntil([&] { return filterFields.Names.contains(QStringLiteral("note.gift")); })) << seen();
    for (const char *field : {"_id", "customer", "city", "qty", "price", "status", "note"})
        EXPECT_TRUE(filterFields.Names.contains(QString::fromUtf8(field))) << field;
    EXPECT_TRUE(window->FSortNestedListFrame->SortNestedList()->FieldList().Names.contains(QStringLiteral("note.gift")));
    EXPECT_TRUE(
        window->FProjectionNestedListFrame->ProjectionNestedList()->FieldList().Names.contains(QStringLiteral("qty")));

    // Another collection replaces the lists with its own fields.
    window->cbCollectionView->setEditText(QStringLiteral("customers"));
    // The field since marks the arrival of the customers list, and qty belongs to orders. Finding
    // the first without the second shows that the names were replaced and not added to.
    ASSERT_TRUE(waitUntil([&] { return filterFields.Names.contains(QStringLiteral("since")); })) << seen();
    EXPECT_FALSE(filterFields.Names.contains(QStringLiteral("qty")));
}

// A wrapper left behind by an object freed at the same address can hold
// another database's name; the fields still come from the window's own
// database, and a lookup that names another database under this one fails
// rather than answering for a database that holds no such collection.
TEST_F(FindBuilderWindowTest, TheFieldsComeFromTheWindowsOwnDatabaseWhateverItsCachedNameSays)
{
    TCMBase *wrapper = ObtainCMBaseByHandle(database, true);
    ASSERT_NE(wrapper, nullptr);
    // Set before the window opens, so the stale name is already there when the window asks for
    // fields.
    wrapper->FName_Cache = QStringLiteral("admin");
    ASSERT_EQ(open(QStringLiteral("db.orders.find()")), FindBuilderAssignStatusSuccess);
    TFilterStringList &filterFields = window->FFilterNestedListFrame->FilterNestedList()->FieldNameList();
    ASSERT_TRUE(waitUntil([&] { return filterFields.Names.contains(QStringLiteral("note.gift")); })) << seen();
    // The find command as the server received it must name shop, the real database of the handle,
    // and not admin from the cached name.
    EXPECT_NE(mongo.lastCommand("find").find("\"$db\" : \"shop\""), std::string::npos) << mongo.lastCommand("find");

    // Taken just before the lookup. An unchanged count afterwards shows that the mismatch was
    // refused without a query to the server.
    const int findsBefore = mongo.commandCount("find");
    STMiscTableFieldParams params;
    InitMiscTableFieldParams(params);
    // The handle belongs to shop while the parameters ask for admin, so the two contradict each
    // other. The lookup must fail and leave the list empty.
    params.schemaName = "admin";
    params.tableName = "orders";
    StringObjectList fields;
    EXPECT_FALSE(facade.obtainMiscListForEnumGroup(database, MiscTableField, &params, true, true, &fields));
    EXPECT_EQ(fields.Count(), 0);
    EXPECT_EQ(mongo.commandCount("find"), findsBefore);
}

// A name typed key by key starts a fetch per key; the fields of a name the
// box held before come back last here, and are not the lists' any more.
TEST_F(FindBuilderWindowTest, FieldsOfANameTypedOverAreDroppedWhenTheyComeLate)
{
    ASSERT_EQ(open(QString()), FindBuilderAssignStatusSuccess);
    TFilterStringList &filterFields = window->FFilterNestedListFrame->FilterNestedList()->FieldNameList();
    // The window opened on an empty statement, so the next rise in this count is the fetch for the
    // name typed below.
    const int findsBefore = mongo.commandCount("find");
    // The delay is set before orders is typed and lifted only after its find has been counted. The
    // answer for orders is therefore held back while the one for customers is not.
    mongo.setReplyDelay(std::chrono::milliseconds(800));
    window->cbCollectionView->setEditText(QStringLiteral("orders"));
    // The slow answer is on its way before the name changes.
    ASSERT_TRUE(waitUntil([&] { return mongo.commandCount("find") > findsBefore; }));
    mongo.setReplyDelay(std::chrono::milliseconds(0));
    window->cbCollectionView->setEditText(QStringLiteral("customers"));
    ASSERT_TRUE(waitUntil([&] { return filterFields.Names.contains(QStringLiteral("since")); })) << seen();
    // The clock starts once the customers fields are in, which is after the orders request went
    // out. Waiting more than 1200 ms from there outlasts the 800 ms delay, so the late answer has
    // had its chance to do harm.
    QElapsedTimer late;
    late.start();
    ASSERT_TRUE(waitUntil([&] { return late.elapsed() > 1200; }));
    // Handles whatever is still queued, so a late list could not slip in after the checks.
    QApplication::processEvents();
    EXPECT_TRUE(filterFields.Names.contains(QStringLiteral("since")));
    // The name qty would come from the late orders answer. Its absence from the filter and sort
    // lists, with since still present, shows that the answer was dropped.
    EXPECT_FALSE(filterFields.Names.contains(QStringLiteral("qty")));
    EXPECT_FALSE(window->FSortNestedListFrame->SortNestedList()->FieldList().Names.contains(QStringLiteral("qty")));
}

// Each key the builder passes on reaches the filter, projection and sort
// lists, typed after a click on the list's row. The builder passes on no
// Ctrl+C or Ctrl+V: those stay with the focused control.
TEST_F(FindBuilderWindowTest, TheListEditorsAnswerEveryKeyTypedIntoTheirRows)
{
    ASSERT_EQ(open(QStringLiteral("db.orders.find()")), FindBuilderAssignStatusSuccess);
    window->show();
    QApplication::setActiveWindow(window.get());
    // A case can hold several keys. One with Ctrl+C anywhere among them is left out whole, since
    // its later keys may build on the copy.
    QList<criteriakeys::KeyCase> cases;
    for (const criteriakeys::KeyCase &c : criteriakeys::SharedCases())
        if (!c.Keys.contains(criteriakeys::Key{Qt::Key_C, Qt::ControlModifier}))
            cases << c;
    // Built only after open(), because the pages and lists in it belong to the window just made.
    const struct {
        const char *what;
        QWidget *page;
        criteriakeys::ListUnderTest list;
    } pages[] = {
        {"filter", window->tsFilter, criteriakeys::FilterListUnderTest(window->FFilterNestedListFrame->FilterNestedList())},
        {"projection", window->tsProjection,
         criteriakeys::FieldListUnderTest(window->FProjectionNestedListFrame->ProjectionNestedList())},
        {"sort", window->tsSort, criteriakeys::FieldListUnderTest(window->FSortNestedListFrame->SortNestedList())},
    };
    for (const auto &page : pages) {
        // The checks run in a shared helper, so the trace is what tells which of the three pages a
        // failure belongs to.
        SCOPED_TRACE(page.what);
        window->PageControl1->setCurrentWidget(page.page);
        // The list has to be on screen before it can be clicked and typed into.
        ASSERT_TRUE(waitUntil([&] { return page.list.List->isVisible(); }));
        criteriakeys::ExpectKeysAct(page.list, cases);
    }
}

// The filter's keys act on a group as on its conditions: Ctrl+Up and
// Ctrl+Down move a condition into and out of a group, a condition moved
// into a disabled group is disabled with it, Space switches a group with
// all it holds and Delete on its row removes it whole.
TEST_F(FindBuilderWindowTest, TheFilterKeysActOnGroups)
{
    ASSERT_TRUE(openEmptyOn(&TFindBuilderForm::tsFilter));
    TFilterNestedList *list = window->FFilterNestedListFrame->FilterNestedList();
    // The group cases rely on this mode, so a different one stops the test here and does not show
    // up as a row of key failures.
    ASSERT_EQ(list->FilterMode, fmNormalFilter);
    QList<criteriakeys::GroupKeyCase> cases = criteriakeys::SharedGroupCases();
    // In the expected texts parentheses enclose a group and an exclamation mark follows a disabled
    // row. Starting from c1 (c2 c3) c4, Ctrl+Up on c2 gives c1 c2 (c3) c4, and Ctrl+Up on c4 gives
    // c1 (c2 c3 c4). With the group disabled, c4 ends up disabled inside it.
    cases << criteriakeys::GroupKeyCase{"Ctrl+Up on a group's first condition takes it out of the group", {"c2"},
                                        {{Qt::Key_Up, Qt::ControlModifier}}, "c1 c2 (c3) c4", "c2"}
          << criteriakeys::GroupKeyCase{"Ctrl+Down on a group's last condition takes it out of the group", {"c3"},
                                        {{Qt::Key_Down, Qt::ControlModifier}}, "c1 (c2) c3 c4", "c3"}
          << criteriakeys::GroupKeyCase{"Ctrl+Up below a group puts the condition at the group's end", {"c4"},
                                        {{Qt::Key_Up, Qt::ControlModifier}}, "c1 (c2 c3 c4)", "c4"}
          << criteriakeys::GroupKeyCase{"Ctrl+Up into a disabled group disables the condition", {"c4"},
                                        {{Qt::Key_Up, Qt::ControlModifier}}, "c1 (c2! c3! c4!)!", "c4", true};
    criteriakeys::ExpectGroupKeysAct(list, cases);
}

// Delete removes the selected projection whatever else is held with it.
TEST_F(FindBuilderWindowTest, DeleteWithCtrlAndShiftRemovesTheSelectedProjection)
{
    ASSERT_TRUE(openEmptyOn(&TFindBuilderForm::tsProjection));
    TProjectionNestedList *list = window->FProjectionNestedListFrame->ProjectionNestedList();
    // Only the row between a and c goes, so the two modifiers neither block the key nor widen what
    // it removes.
    criteriakeys::ExpectKeysAct(criteriakeys::FieldListUnderTest(list),
                                {{"Ctrl+Shift+Delete removes the selected item", 1,
                                  {{Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier}}, "a c", {}}});
}

// An empty projection or sort list shows only its add row: Space and
// Delete typed after a click on that row change nothing and leave nothing
// to apply.
TEST_F(FindBuilderWindowTest, SpaceAndDeleteOnAnEmptyListChangeNothing)
{
    ASSERT_EQ(open(QStringLiteral("db.orders.find()")), FindBuilderAssignStatusSuccess);
    window->show();
    QApplication::setActiveWindow(window.get());
    // Both lists are used through their common base class. The pending state is asked of each
    // frame, so it is wrapped in a function to fit one table.
    const struct {
        const char *what;
        QWidget *page;
        TFieldNestedList *list;
        std::function<bool()> pending;
    } pages[] = {
        {"projection", window->tsProjection, window->FProjectionNestedListFrame->ProjectionNestedList(),
         [&] { return window->FProjectionNestedListFrame->PendingChanges(); }},
        {"sort", window->tsSort, window->FSortNestedListFrame->SortNestedList(),
         [&] { return window->FSortNestedListFrame->PendingChanges(); }},
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.what);
        window->PageControl1->setCurrentWidget(page.page);
        ASSERT_TRUE(waitUntil([&] { return page.list->isVisible(); }));
        // The add row is displayed but is no node of the list, hence no nodes and one display row.
        ASSERT_EQ(page.list->RootNode()->ChildNodesCount(), 0);
        ASSERT_EQ(page.list->DisplayRows().size(), 1) << "the add row";
        TNestedListRow *addRow = page.list->DisplayRows().first();
        const std::optional<QPoint> spot = criteriakeys::BareSpotOf(addRow);
        // The spot is optional, so it is checked before the click uses its value.
        ASSERT_TRUE(spot.has_value());
        QTest::mouseClick(addRow, Qt::LeftButton, Qt::NoModifier, *spot);
        // The keys go to whichever widget has the focus. Without this check they could miss the
        // list, and a list left unchanged would prove nothing.
        ASSERT_TRUE(page.list->hasFocus());
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Delete})
            criteriakeys::TypeIntoFocus({key, Qt::NoModifier});
        QApplication::processEvents();
        EXPECT_EQ(page.list->RootNode()->ChildNodesCount(), 0);
        EXPECT_EQ(page.list->DisplayRows().size(), 1);
        // The list's own change flag and the frame's pending state are both checked, so neither
        // may be set by a key that had nothing to act on.
        EXPECT_FALSE(page.list->NestedListChanged());
        EXPECT_FALSE(page.pending());
    }
}

TEST_F(FindBuilderWindowTest, TheFocusedListEditorTakesItsKeysButNotLeftAndRight)
{
    // Three sort keys give rows 0, 1 and 2, enough to tell a step of one from a jump to the end.
    ASSERT_EQ(open(QStringLiteral("db.orders.find().sort({qty: -1, city: 1, price: 1})")), FindBuilderAssignStatusSuccess);
    window->PageControl1->setCurrentWidget(window->tsSort);
    window->show();
    QApplication::setActiveWindow(window.get());
    TSortNestedList *sorts = window->FSortNestedListFrame->SortNestedList();
    sorts->setFocus();
    // Focus can take a moment to arrive after the window is activated, and the keys below count on
    // the sort view being the active one.
    ASSERT_TRUE(waitUntil([&] { return window->FSortNestedListFrame->SortViewActive(); }));
    // The expected rows are counted from a selection on row 0.
    sorts->SelectRow(sorts->DisplayRows().first());

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QList<int> selected;
    };
    // The cases run on from one another, so their order matters. Down moves from row 0 to 1, Right
    // and Left leave it there, End goes to 2, Home goes back to 0, and Ctrl+A selects all three.
    const Case cases[] = {
        {Qt::Key_Down, Qt::NoModifier, {1}},
        {Qt::Key_Right, Qt::NoModifier, {1}},
        {Qt::Key_Left, Qt::NoModifier, {1}},
        {Qt::Key_End, Qt::NoModifier, {2}},
        {Qt::Key_Home, Qt::NoModifier, {0}},
        {Qt::Key_A, Qt::ControlModifier, {0, 1, 2}},
    };
    for (const Case &c : cases) {
        QTest::keyClick(sorts, c.key, c.modifiers);
        QList<int> selected = sorts->SelectedRowIndexes();
        // Sorted so that the comparison does not depend on the order in which the list reports its
        // selected rows.
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, c.selected) << c.key;
    }
}
