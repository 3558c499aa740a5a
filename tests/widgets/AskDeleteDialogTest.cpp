#include "AskDeleteDialog.h"

#include "CCZelmora.h"
#include "CMBase.h"
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "../common/LibkorTest.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace libkorInterface;

namespace {

// Builds the facts for one object. A null schema means that the object has none, which HasSchema
// records apart from the name; an empty string would count as a schema with an empty name.
TAskDeleteObjectFacts object(const char *name, TCCConnType conn, TCMObjectType type, const char *schema = nullptr,
                             qint32 provider = 0)
{
    TAskDeleteObjectFacts facts;
    facts.Name = QString::fromUtf8(name);
    facts.ConnType = conn;
    facts.ObjectType = type;
    facts.ServiceProvider = provider;
    facts.HasSchema = schema != nullptr;
    facts.SchemaName = QString::fromUtf8(schema ? schema : "");
    return facts;
}

// The dialog over stand-in objects whose facts the test gives, with the real
// core library answering the option lists on a thread-centre thread.
class AskDeleteDialogTest : public ztest::LibkorTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only returns from that function. This wrapper makes
        // the failure end this SetUp as well, before anything is built on a library that did not
        // load.
        ASSERT_NO_FATAL_FAILURE(ztest::LibkorTest::SetUp());
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        CoreFacade = &facade;
        threads = std::make_unique<TZelmoraThreadCenter>();
        ThreadCenter = threads.get();
        // at() throws for an object that has no entry, so facts must be registered before the
        // dialog asks for them.
        SetAskDeleteFactsSource([this](TCMBase *o) { return facts.at(o); });
    }
    void TearDown() override
    {
        // The source captures this fixture and is removed first.
        SetAskDeleteFactsSource({});
        // The centre waits for threads still on their way before it goes.
        threads.reset();
        ThreadCenter = nullptr;
        CoreFacade = nullptr;
        // The context goes only after the thread centre, because threads still finishing may be
        // using it.
        kor::contextDestroy(facade.FCCHandle);
        stand_ins.clear();
    }

    // A prepared dialog over the objects, once its lists have arrived.
    TAskDeleteDialogForm *prepare(const QList<TAskDeleteObjectFacts> &objects, TAskDeleteType kind = adtDeleteObject,
                                  bool safe = true)
    {
        QList<TCMBase *> list;
        for (const TAskDeleteObjectFacts &f : objects) {
            stand_ins.push_back(std::make_unique<TCMBase>());
            facts[stand_ins.back().get()] = f;
            list << stand_ins.back().get();
        }
        auto *dialog = TBaseForm::Create<TAskDeleteDialogForm>();
        // Kind, objects and safety option are all set before PrepareShow, which starts the work
        // that depends on them.
        dialog->SetAskDeleteType(kind);
        dialog->SetCMBaseList(list);
        dialog->SetUseSafeConfirm(safe);
        dialog->PrepareShow();
        QElapsedTimer wait;
        wait.start();
        // The lists arrive through the event loop, so it has to be run here and not just waited
        // for. After 5 seconds the dialog is returned as it is, and the test's own checks then
        // fail instead of hanging. For an empty list the title stays empty and the loop ends at
        // once. The caller frees the dialog.
        while (dialog->windowTitle().contains(QLatin1String("Preparing")) && wait.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return dialog;
    }

    // CoreFacade points at this member, so it has to last as long as the pointer is set.
    TCCZelmora facade;
    std::unique_ptr<TZelmoraThreadCenter> threads;
    std::map<TCMBase *, TAskDeleteObjectFacts> facts;
    std::vector<std::unique_ptr<TCMBase>> stand_ins;
};

// Joins the text and the stored value of each entry, as in "Disable=0", so that one comparison
// covers texts, values and their order.
QStringList items(const TComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i) + QLatin1Char('=') + box->itemData(i).toString();
    return texts;
}

TEST_F(AskDeleteDialogTest, AViewAndTenMariaDBTablesAreCountedAndOfferBothRows)
{
    // One PostgreSQL view and ten MariaDB tables make the 11 in the message. The view alone calls
    // for the cascade row and the tables for the foreign key row, so a mixed selection has to show
    // both.
    QList<TAskDeleteObjectFacts> objects{object("sales_view", ccPGSQL, View_PGSQL, "public")};
    for (int i = 0; i < 10; ++i)
        objects << object("t", ccMARIADB, Table_MARIADB, "shop");
    TAskDeleteDialogForm *dialog = prepare(objects, adtDeleteObject, false);
    EXPECT_EQ(dialog->laMessage->text(), QStringLiteral("Are you sure you want to delete the 11 selected items?"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Confirm Delete"));
    EXPECT_FALSE(dialog->cbDropCascade->isHidden());
    EXPECT_FALSE(dialog->cbFKeyChecks->isHidden());
    EXPECT_EQ(items(dialog->cbDropCascade), QStringList({"Disable=0", "Enable=1"}));
    EXPECT_EQ(items(dialog->cbFKeyChecks), QStringList({"Default=0", "Disable=1", "Enable=2"}))
        << "the core library's list replaces the box";
    EXPECT_TRUE(dialog->ckConfirm->isHidden());
    EXPECT_TRUE(dialog->btOK->isEnabled()) << "without the safety box OK works at once";
    EXPECT_EQ(dialog->DefaultActiveControl(), dialog->btCancel);
    EXPECT_FALSE(dialog->IsDropCascade());
    // Index 1 is "Enable=1" in the cascade box and "Disable=1" in the key box.
    dialog->cbDropCascade->setCurrentIndex(1);
    dialog->cbFKeyChecks->setCurrentIndex(1);
    EXPECT_TRUE(dialog->IsDropCascade());
    EXPECT_EQ(dialog->FKeyChecks(), ForeignKeyChecksTypeDisable);
    dialog->Free();
}

// One selection and what the dialog must show for it. cascadeRow and keyRow tell whether each
// option row is visible; confirm is the text of the OK button.
struct RowCase {
    const char *name;
    QList<TAskDeleteObjectFacts> objects;
    TAskDeleteType kind;
    bool cascadeRow, keyRow;
    const char *message, *title, *confirm;
};

TEST_F(AskDeleteDialogTest, RowsMessageAndTitlesFollowTheObjectsAndTheKind)
{
    // The cases are chosen in contrasts. The same PostgreSQL package has no cascade row with
    // provider 0 but has one with 14, and the same view loses its row when only its body is
    // deleted. "Performance_Schema" in mixed case shows that system schemas are recognised
    // whatever the case, and that one such table takes the rows away from the whole selection.
    const RowCase cases[] = {
        {"a table in the mysql schema offers no rows", {object("user", ccMYSQL, Table_MYSQL, "mysql")},
         adtDeleteObject, false, false, "Are you sure you want to delete \"user\"?", "Confirm Delete", "Delete"},
        {"a system schema wins over a normal table beside it",
         {object("a", ccMARIADB, Table_MARIADB, "shop"), object("b", ccMARIADB, Table_MARIADB, "Performance_Schema")},
         adtDeleteObject, false, false, "Are you sure you want to delete the 2 selected items?", "Confirm Delete",
         "Delete"},
        {"emptying a MariaDB table", {object("orders", ccMARIADB, Table_MARIADB, "shop")}, adtEmptyTable, false, true,
         "Are you sure you want to empty \"orders\"?", "Confirm Empty", "Empty"},
        {"truncating tables", {object("a", ccMYSQL, Table_MYSQL, "s"), object("b", ccMYSQL, Table_MYSQL, "s")},
         adtTruncateTable, false, true, "Are you sure you want to truncate the 2 selected tables?", "Confirm Truncate",
         "Truncate"},
        {"a PostgreSQL view cascades", {object("v", ccPGSQL, View_PGSQL, "public")}, adtDeleteObject, true, false,
         "Are you sure you want to delete \"v\"?", "Confirm Delete", "Delete"},
        {"a plain PostgreSQL package does not", {object("p", ccPGSQL, Package_PGSQL, "public")}, adtDeleteObject,
         false, false, "Are you sure you want to delete \"p\"?", "Confirm Delete", "Delete"},
        {"a Kingbase package does", {object("p", ccPGSQL, Package_PGSQL, "public", 14)}, adtDeleteObject, true, false,
         "Are you sure you want to delete \"p\"?", "Confirm Delete", "Delete"},
        {"a view's body offers no rows", {object("v", ccPGSQL, View_PGSQL, "public")}, adtDeleteObjectBody, false,
         false, "Are you sure you want to delete the body from \"v\"?", "Confirm Delete", "Delete"},
        {"purging one recycle-bin object names it", {object("BIN$1", ccORA, Table_MYSQL, "HR")},
         adtPurgeRecycleBinObject, false, false, "Are you sure you want to purge \"BIN$1\" from the recycle bin?",
         "Warning", "Delete"},
        {"purging the recycle bin", {object("x", ccORA, Unknown)}, adtPurgeRecycleBin, false, false,
         "Are you sure? This will remove all objects from the recycle bin", "Warning", "Delete"},
    };
    for (const RowCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The safety box is left on, as prepare() does by default; none of these checks depends on
        // it.
        TAskDeleteDialogForm *dialog = prepare(c.objects, c.kind);
        EXPECT_EQ(!dialog->cbDropCascade->isHidden(), c.cascadeRow);
        EXPECT_EQ(!dialog->laDropCascade->isHidden(), c.cascadeRow);
        EXPECT_EQ(!dialog->cbFKeyChecks->isHidden(), c.keyRow);
        EXPECT_EQ(dialog->laMessage->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(dialog->btOK->text(), QString::fromUtf8(c.confirm));
        dialog->Free();
    }
}

TEST_F(AskDeleteDialogTest, TheSafetyBoxGatesOKAndTakesTheFocus)
{
    // The default of prepare() turns the safety box on. The focus then starts on the box, not on
    // Cancel as it does without it.
    TAskDeleteDialogForm *dialog = prepare({object("orders", ccSQLITE, Unknown, "main")});
    EXPECT_FALSE(dialog->ckConfirm->isHidden());
    EXPECT_EQ(dialog->DefaultActiveControl(), dialog->ckConfirm);
    EXPECT_FALSE(dialog->btOK->isEnabled());
    dialog->ckConfirm->setChecked(true);
    EXPECT_TRUE(dialog->btOK->isEnabled());
    // Unticking has to lock OK again, so the box works as a gate and not as a one-time switch.
    dialog->ckConfirm->setChecked(false);
    EXPECT_FALSE(dialog->btOK->isEnabled());
    EXPECT_GE(dialog->ckConfirm->geometry().right(), dialog->laMessage->geometry().right())
        << "the box reaches the widest row";
    dialog->Free();
}

TEST_F(AskDeleteDialogTest, ARedshiftRoleTakesTheCoreLibrarysDropTypes)
{
    // The last argument is the service provider; 2 is what makes this PostgreSQL role a Redshift
    // one.
    TAskDeleteDialogForm *dialog = prepare({object("analyst", ccPGSQL, Role_PGSQL, nullptr, 2)});
    EXPECT_FALSE(dialog->cbDropCascade->isHidden());
    EXPECT_EQ(items(dialog->cbDropCascade), QStringList({"Cascade=0", "Restrict=1"}));
    // The values run the other way round from the usual list: there 1 means cascade, here 0 does.
    // IsDropCascade must therefore take into account which list is in the box and not just the
    // value.
    EXPECT_TRUE(dialog->IsDropCascade()) << "value 0 cascades";
    dialog->cbDropCascade->setCurrentIndex(1);
    EXPECT_FALSE(dialog->IsDropCascade());
    dialog->Free();
}

TEST_F(AskDeleteDialogTest, AConnectionInACloudCarriesTheCloudsWarning)
{
    TAskDeleteObjectFacts server = object("prod", ccPGSQL, Server_PGSQL);
    server.IsServer = true;
    server.CloudType = PublicCloud;
    TAskDeleteDialogForm *dialog = prepare({server});
    EXPECT_EQ(dialog->laMessage->text(),
              QStringLiteral("Are you sure you want to delete \"prod\"?\r\n(Warning: All queries and virtual groups "
                             "under this connection will be removed from Zelmora Cloud)"));
    dialog->Free();
    server.CloudType = PrivateCloud;
    dialog = prepare({server, server});
    EXPECT_EQ(dialog->laMessage->text(), QStringLiteral("Are you sure you want to delete the 2 selected items?"));
    dialog->Free();
}

TEST_F(AskDeleteDialogTest, AnEmptyListLeavesTheDialogUntouchedAndClosingEarlyIsSafe)
{
    // With nothing to delete, neither title nor message is set.
    TAskDeleteDialogForm *dialog = prepare({});
    EXPECT_EQ(dialog->windowTitle(), QString());
    EXPECT_EQ(dialog->laMessage->text(), QString());
    dialog->Free();

    // Freed while its lists are still on the way: the late steps find no window.
    stand_ins.push_back(std::make_unique<TCMBase>());
    // Done by hand because prepare() would wait for the lists, and the dialog has to be freed
    // before they come.
    facts[stand_ins.back().get()] = object("t", ccMARIADB, Table_MARIADB, "shop");
    auto *early = TBaseForm::Create<TAskDeleteDialogForm>();
    early->SetCMBaseList({stand_ins.back().get()});
    early->PrepareShow();
    early->Free();
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace
