// The find builder over the real core library and the MongoDB stand-in: it
// serves MongoDB databases only, opens on a statement with its parts in the
// controls, refuses aggregate statements, and hands back the script that the
// core library writes from what the user changed.
#include "EEMemo.h"
#include "FindBuilderForm.h"
#include "ProjectionEditorFrame.h"
#include "SortEditorFrame.h"
#include "SortList.h"
#include "StandInDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace libkorInterface;

namespace {

using designertest::waitUntil;

class FindBuilderWindowTest : public standin::ShopDatabaseTest {
protected:
    void TearDown() override
    {
        window.reset();
        QApplication::processEvents();
        stopCore();
    }
    qint32 open(const QString &script)
    {
        window = std::make_unique<TFindBuilderForm>();
        window->FLoadScriptEvent = [this](QObject *sender, const QString &script) {
            EXPECT_EQ(sender, nullptr);
            handedBack << script;
        };
        return window->prepareShow(database, script);
    }
    QString preview()
    {
        window->PageControl1->setCurrentWidget(window->tsLimit);
        window->PageControl1->setCurrentWidget(window->tsScriptPreview);
        return window->PreviewText();
    }

    std::unique_ptr<TFindBuilderForm> window;
    QStringList handedBack;
};

} // namespace

TEST_F(FindBuilderWindowTest, OnlyAMongoDatabaseGetsAService)
{
    ztest::KorTreeAccess tree{facade};
    void *project = tree.readObject(facade.getZelmoraContext(), 3);
    for (void *holder : {static_cast<void *>(nullptr), project}) {
        TFindBuilderForm form;
        EXPECT_EQ(form.prepareShow(holder, QStringLiteral("db.orders.find()")), 0);
        EXPECT_EQ(form.FormServiceHandle(), nullptr);
    }
}

TEST_F(FindBuilderWindowTest, OpensOnAStatementAndOKHandsBackTheRegeneratedScript)
{
    ASSERT_EQ(open(QStringLiteral("db.orders.find({status: \"A\"}).sort({qty: -1}).limit(5)")),
              FindBuilderAssignStatusSuccess);
    EXPECT_EQ(window->cbCollectionView->currentText(), QStringLiteral("orders"));
    EXPECT_EQ(window->edLimit->text(), QStringLiteral("5"));
    EXPECT_EQ(window->edOffset->text(), QString());
    TSortNestedList *sorts = window->FSortNestedListFrame->SortNestedList();
    ASSERT_EQ(sorts->RootNode()->ChildNodesCount(), 1);
    const auto *sort = static_cast<TSortNestedListDataNode *>(sorts->RootNode()->GetChildNodeAtIndex(0));
    EXPECT_EQ(sort->FieldName, QStringLiteral("qty"));
    EXPECT_EQ(sort->SortType(), cstDescending);
    EXPECT_TRUE(window->FProjectionNestedListFrame->IsEmpty());
    // The database's collections arrive in the list without touching the text.
    EXPECT_TRUE(waitUntil([&] { return window->cbCollectionView->findText(QStringLiteral("orders")) >= 0; }));
    EXPECT_EQ(window->cbCollectionView->currentText(), QStringLiteral("orders"));

    window->btOK->click();
    EXPECT_EQ(handedBack, QStringList{QStringLiteral(
                              "db.getCollection(\"orders\").find({ \"status\" : \"A\" }).sort({ \"qty\" : -1 }).limit(5)")});
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(FindBuilderWindowTest, CancelHandsNothingBack)
{
    ASSERT_EQ(open(QStringLiteral("db.orders.find()")), FindBuilderAssignStatusSuccess);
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
    const Case cases[] = {
        {"", FindBuilderAssignStatusSuccess},
        {"db.orders.aggregate([{$match: {a: 1}}])", FindBuilderAssignStatusAggregateDetected},
        {"db.orders.find({a: function() { return 1; }})", FindBuilderAssignStatusFail},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(open(QString::fromUtf8(c.script)), c.status) << c.script;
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
    EXPECT_EQ(preview(), QStringLiteral("db.getCollection(\"orders\").find().skip(3)"));

    struct Case {
        const char *limit;
        const char *skip;
        const char *script;
    };
    const Case cases[] = {
        {"7", "abc", "db.getCollection(\"orders\").find().limit(7)"},
        {"", " 2 ", "db.getCollection(\"orders\").find().skip(2)"},
        {"1.5", "", "db.getCollection(\"orders\").find()"},
        {"0", "0", "db.getCollection(\"orders\").find().limit(0).skip(0)"},
    };
    for (const Case &c : cases) {
        window->edLimit->setText(QString::fromUtf8(c.limit));
        window->edOffset->setText(QString::fromUtf8(c.skip));
        EXPECT_EQ(preview(), QString::fromUtf8(c.script)) << c.limit << " / " << c.skip;
    }

    // With the preview showing, a new collection name refreshes it at once;
    // the name goes out as a JSON string whatever it holds.
    window->cbCollectionView->setEditText(QStringLiteral("a\"b"));
    EXPECT_EQ(window->PreviewText(), QStringLiteral("db.getCollection(\"a\\\"b\").find().limit(0).skip(0)"));
}

TEST_F(FindBuilderWindowTest, ThePreviewAppliesTheListEditorsFirst)
{
    ASSERT_EQ(open(QStringLiteral("db.orders.find({}, {name: 1, _id: 0}).sort({qty: -1, score: {$meta: \"textScore\"}})")),
              FindBuilderAssignStatusSuccess);
    TProjectionNestedListFrame *projection = window->FProjectionNestedListFrame;
    EXPECT_TRUE(projection->rbInclude()->isChecked());
    EXPECT_TRUE(projection->cbExcludeUnderScoreID()->isChecked());

    // A field added to the sort, still pending in the editor.
    TFilterStringList fields;
    fields.AddObject(QStringLiteral("since"), 0);
    window->FSortNestedListFrame->SetFieldList(fields, true, nullptr);
    window->FSortNestedListFrame->SortNestedList()->AddNewSortNode(-1);
    ASSERT_TRUE(window->FSortNestedListFrame->PendingChanges());

    // The $meta key the sort list cannot hold is kept, after the list's own.
    EXPECT_EQ(preview(), QStringLiteral("db.getCollection(\"orders\").find({}, { \"name\" : 1, \"_id\" : 0 })"
                                        ".sort({ \"qty\" : -1, \"since\" : 1, \"score\" : { \"$meta\" : \"textScore\" } })"));
    EXPECT_FALSE(window->FSortNestedListFrame->PendingChanges());

    // Hiding the fields named in place of showing them.
    projection->rbExclude()->click();
    window->btOK->click();
    EXPECT_EQ(handedBack, QStringList{QStringLiteral(
                              "db.getCollection(\"orders\").find({}, { \"name\" : 0 })"
                              ".sort({ \"qty\" : -1, \"since\" : 1, \"score\" : { \"$meta\" : \"textScore\" } })")});
}
