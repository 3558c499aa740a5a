// Add To of the connection editor over the real libkor signed in to the
// loopback cloud stand-in: what it offers, the save-password remark, the
// project that really receives a new connection, and a cancelled new
// project.
#include "CMCloud.h"
#include "CMContext.h"
#include "CMProject.h"
#include "Connection.h"
#include "ZelmoraCipher.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraSyncManageProject.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "CloudStandIn.h"
#include "ConnectionWindowFixture.h"

#include <gtest/gtest.h>

namespace connections_ConnectionAddToTest {

using namespace libkorInterface;

const QString PublicCloudInstance = QStringLiteral("5c0e7a2e-8d1b-4f3a-9e61-2b7d0c4a9f10");
constexpr qint32 ContextClouds = 2;

class ConnectionAddToTest : public ProjectWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(registry.isValid());
        // The public cloud is the stand-in; the accounts file is read when
        // the context is made.
        QFile accounts(registry.filePath(QStringLiteral("CloudAccounts.json")));
        ASSERT_TRUE(accounts.open(QIODevice::WriteOnly));
        accounts.write("{\"publicCloudURL\": \"" + cloudServer.base().toUtf8() + "\"}");
        accounts.close();
        SetUserCipherKeyFile(registry.filePath(QLatin1String(UserKeyFileName)));
        cloudServer.addUser({"u1", "ann@example.com", "secret-pass-1", "Ann", "Lee", false, QString()});
        ProjectWindowTest::SetUp();
    }
    void TearDown() override
    {
        delete form.data();
        ProjectWindowTest::TearDown();
        SetUserCipherKey({});
    }

    // Signs ann in and makes the project "Finance" (or, when it is made
    // already, finds it after the synchronisation that follows a sign-in);
    // the wrappers follow.
    void SignIn(bool makeFinance = true)
    {
        void *product = facade.getZelmoraContext();
        void *reader = facade.beginReadAccess(product);
        cloudHandle = kor::objectReadObject(reader, ContextClouds, 0);
        facade.endAccess(reader);
        ASSERT_NE(cloudHandle, nullptr);
        facade.zelmoraSyncSignIn(cloudHandle, QStringLiteral("ann@example.com"), QStringLiteral("secret-pass-1"),
                                 nullptr);
        ASSERT_TRUE(WaitFor([&] { return facade.zelmoraSyncIsSignedIn(PublicCloudInstance); }));
        if (makeFinance)
            ASSERT_TRUE(facade.zelmoraSyncProjectAdd(cloudHandle, QStringLiteral("Finance"), financeHandle, nullptr));
        else
            ASSERT_TRUE(facade.zelmoraSyncBigSync(cloudHandle, true, false, true, nullptr));
        auto *context = dynamic_cast<TCMContext *>(ObtainCMBaseByHandle(product, true));
        ASSERT_NE(context, nullptr);
        SyncObjectChildList(context, gnCloud);
        cloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(cloudHandle, true));
        ASSERT_NE(cloud, nullptr);
        ASSERT_EQ(cloud->Status(), ssOpened);
        SyncObjectChildList(cloud, gnProject);
        if (!makeFinance) {
            financeHandle = nullptr;
            for (void *handle : cloud->ChildList().LockList())
                if (TCMBase *project = ObtainCMBaseByHandle(handle, true);
                    project && project->FName_Cache == QLatin1String("Finance"))
                    financeHandle = handle;
            cloud->ChildList().UnlockList();
            ASSERT_NE(financeHandle, nullptr);
        }
    }

    // The program ends and starts again on the same settings, while the
    // cloud runs on; ann signs in again.
    void Restart()
    {
        delete form.data();
        ProjectWindowTest::TearDown();
        ProjectWindowTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        SignIn(false);
    }

    TConnectionForm *Prepared(TCCConnType type, void *object = nullptr, void *parent = nullptr)
    {
        delete form.data();
        form = NewPreparedEditor(type, object, parent ? parent : localProject());
        return form;
    }

    // A new SQLite connection's editor with Finance chosen under Add To.
    TConnectionForm *PreparedForFinance()
    {
        TConnectionForm *editor = Prepared(ccSQLITE);
        editor->cbAddTo->setCurrentIndex(1);
        editor->cbAddToChange();
        return editor;
    }

    // Names the connection, gives it a new SQLite 3 file and saves it;
    // false when the save did not end well.
    bool SaveNewSQLite(TConnectionForm *editor, const QString &name)
    {
        FillNewSQLite(editor, name);
        bool saved = false;
        editor->AfterOKEvent = [&saved](QObject *) { saved = true; };
        editor->btOKClick();
        return WaitFor([&] { return saved; }, 15000);
    }

    void FillNewSQLite(TConnectionForm *editor, const QString &name)
    {
        editor->edConnectionName->setText(name);
        editor->edDatabaseFile->setText(files.filePath(name + QStringLiteral(".db")));
        editor->rbSQLite3->click();
    }

    static QStringList Entries(TZelmoraComboBox *box)
    {
        QStringList texts;
        for (int item = 0; item < box->count(); ++item)
            texts.append(box->itemText(item));
        return texts;
    }

    // The names of the connections a project holds in the core library.
    QStringList ConnectionsIn(void *project)
    {
        TCMBase *holder = ObtainCMBaseByHandle(project, true);
        SyncObjectChildList(holder, gnServer);
        QStringList names;
        for (void *handle : ObtainObjectChildList(holder, gnServer)->LockList())
            if (TCMBase *server = ObtainCMBaseByHandle(handle, true))
                names.append(server->FName_Cache);
        ObtainObjectChildList(holder, gnServer)->UnlockList();
        return names;
    }

    // The editor of Finance's first connection.
    TConnectionForm *EditorOfFinancesConnection()
    {
        TCMBase *holder = ObtainCMBaseByHandle(financeHandle, true);
        void *connection = ObtainObjectChildList(holder, gnServer)->LockList().value(0);
        ObtainObjectChildList(holder, gnServer)->UnlockList();
        return Prepared(ccSQLITE, connection, financeHandle);
    }

    CloudStandIn cloudServer;
    void *cloudHandle = nullptr;
    void *financeHandle = nullptr;
    TCMCloud *cloud = nullptr;
    QPointer<TConnectionForm> form;
    QTemporaryDir files;
};

TEST_F(ConnectionAddToTest, WithoutASignedInCloudNoProjectIsOfferedAndNoPasswordRemarkShown)
{
    for (TCCConnType type : {ccMYSQL, ccODBC}) {
        TConnectionForm *editor = Prepared(type);
        EXPECT_FALSE(editor->IsRowVisible(editor->cbAddTo)) << type;
        EXPECT_FALSE(editor->cbAddTo->isEnabled()) << type;
        EXPECT_FALSE(editor->IsRowVisible(editor->laSavePasswordRemark)) << type;
        EXPECT_EQ(editor->AddToParent(), nullptr) << type;
    }
}

TEST_F(ConnectionAddToTest, TheChosenCloudProjectReceivesTheNewConnectionAndShowsTheRemark)
{
    SignIn();
    ASSERT_FALSE(HasFatalFailure());
    TConnectionForm *editor = Prepared(ccSQLITE);
    ASSERT_TRUE(editor->IsRowVisible(editor->cbAddTo));
    EXPECT_EQ(editor->laAddTo->text(), QStringLiteral("Add To:"));
    const QStringList entries = Entries(editor->cbAddTo);
    ASSERT_EQ(entries.size(), 3) << entries.join(u'|').toStdString();
    EXPECT_EQ(entries[1], QStringLiteral("Finance"));
    EXPECT_EQ(entries[2], QStringLiteral("New Project..."));
    EXPECT_EQ(editor->cbAddTo->ItemObject(0), cloud);
    EXPECT_EQ(editor->cbAddTo->ItemObject(2), nullptr);
    // Nothing chosen yet: no cloud, no remark.
    EXPECT_FALSE(editor->IsRowVisible(editor->laSavePasswordRemark));

    editor->cbAddTo->setCurrentIndex(1);
    editor->cbAddToChange();
    ASSERT_TRUE(editor->IsRowVisible(editor->laSavePasswordRemark));
    EXPECT_EQ(editor->laSavePasswordRemark->text(), QStringLiteral("* All passwords will not be saved to Zelmora Cloud."));
    EXPECT_EQ(editor->AddToParent(), financeHandle);

    ASSERT_TRUE(SaveNewSQLite(editor, QStringLiteral("ledger"))) << CoreErrors().join(u'\n').toStdString();
    EXPECT_EQ(ConnectionsIn(financeHandle), QStringList{QStringLiteral("ledger")});
    EXPECT_FALSE(ConnectionsIn(localProject()).contains(QStringLiteral("ledger")));
}

TEST_F(ConnectionAddToTest, TheNewProjectEntryIsNoParentAndACancelledDialogChoosesTheFirstEntry)
{
    SignIn();
    ASSERT_FALSE(HasFatalFailure());
    TConnectionForm *editor = Prepared(ccMYSQL);
    const int last = editor->cbAddTo->count() - 1;
    bool asked = false;
    QTimer::singleShot(0, editor, [&asked] {
        auto *dialog = qobject_cast<TZelmoraSyncManageProjectForm *>(QApplication::activeModalWidget());
        asked = dialog != nullptr;
        if (dialog)
            dialog->btCancel->click();
    });
    editor->cbAddTo->setCurrentIndex(last);
    EXPECT_TRUE(asked);
    EXPECT_EQ(editor->cbAddTo->currentIndex(), 0);
    EXPECT_EQ(editor->NewProjectHandle(), nullptr);

    // Held on the new-project entry (as while its dialog is open), OK
    // names no parent.
    {
        const QSignalBlocker quiet(editor->cbAddTo);
        editor->cbAddTo->setCurrentIndex(last);
    }
    EXPECT_EQ(editor->AddToParent(), nullptr);
}

TEST_F(ConnectionAddToTest, AnEditedConnectionIsNotOfferedAnotherProject)
{
    SignIn();
    ASSERT_FALSE(HasFatalFailure());
    TConnectionForm *editor = Prepared(ccSQLITE);
    editor->cbAddTo->setCurrentIndex(1);
    ASSERT_TRUE(SaveNewSQLite(editor, QStringLiteral("kept")));
    void *connection = facade.designFormGetContextObjectRef(editor->CSFormHandle());
    ASSERT_NE(connection, nullptr);

    Prepared(ccSQLITE, connection, financeHandle);
    EXPECT_FALSE(form->IsRowVisible(form->cbAddTo));
    EXPECT_EQ(form->AddToParent(), nullptr);
    // Its cloud keeps no passwords, which the remark says.
    ASSERT_TRUE(form->IsRowVisible(form->laSavePasswordRemark));
    EXPECT_EQ(form->laSavePasswordRemark->text(), QStringLiteral("* All passwords will not be saved to Zelmora Cloud."));
}

// What is saved into a cloud project is kept by the cloud: the next session
// finds it there with its settings, under the same name.
TEST_F(ConnectionAddToTest, AConnectionSavedIntoACloudProjectIsThereInTheNextSession)
{
    SignIn();
    ASSERT_FALSE(HasFatalFailure());
    TConnectionForm *editor = PreparedForFinance();
    ASSERT_TRUE(SaveNewSQLite(editor, QStringLiteral("ledger"))) << CoreErrors().join(u'\n').toStdString();
    const QString financeUUID = cloudServer.projectUUID(QStringLiteral("Finance"));
    EXPECT_EQ(cloudServer.connectionNames(financeUUID), QStringList{QStringLiteral("ledger")});

    Restart();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(ConnectionsIn(financeHandle), QStringList{QStringLiteral("ledger")});
    EXPECT_FALSE(ConnectionsIn(localProject()).contains(QStringLiteral("ledger")));
    EditorOfFinancesConnection();
    EXPECT_EQ(form->edConnectionName->text(), QStringLiteral("ledger"));
    EXPECT_EQ(form->edDatabaseFile->text(), files.filePath(QStringLiteral("ledger.db")));
    // A further synchronisation makes no second copy.
    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloudHandle, true, false, false, nullptr));
    EXPECT_EQ(ConnectionsIn(financeHandle), QStringList{QStringLiteral("ledger")});
}

// A cloud project's connection edited and saved again is kept by the cloud
// as it is now: the next session finds the change, and a single copy.
TEST_F(ConnectionAddToTest, AnEditedCloudConnectionIsFoundAsEditedInTheNextSession)
{
    SignIn();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SaveNewSQLite(PreparedForFinance(), QStringLiteral("ledger"))) << CoreErrors().join(u'\n').toStdString();
    void *ledger = facade.designFormGetContextObjectRef(form->CSFormHandle());
    TConnectionForm *editor = Prepared(ccSQLITE, ledger, financeHandle);
    const QString moved = files.filePath(QStringLiteral("books.db"));
    editor->edDatabaseFile->setText(moved);
    bool saved = false;
    editor->AfterOKEvent = [&saved](QObject *) { saved = true; };
    QTest::mouseClick(editor->btOK, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return saved; }, 15000)) << CoreErrors().join(u'\n').toStdString();
    const QString financeUUID = cloudServer.projectUUID(QStringLiteral("Finance"));
    EXPECT_EQ(cloudServer.connectionNames(financeUUID), QStringList{QStringLiteral("ledger")});

    Restart();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(ConnectionsIn(financeHandle), QStringList{QStringLiteral("ledger")});
    EditorOfFinancesConnection();
    EXPECT_EQ(form->edDatabaseFile->text(), moved);
}

// What another computer changes in the cloud reaches this one with the
// next synchronisation: a new revision replaces the connection, a deletion
// takes it away.
TEST_F(ConnectionAddToTest, ASynchronisationBringsInWhatAnotherComputerChanged)
{
    SignIn();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SaveNewSQLite(PreparedForFinance(), QStringLiteral("ledger"))) << CoreErrors().join(u'\n').toStdString();
    delete form.data();
    const QString financeUUID = cloudServer.projectUUID(QStringLiteral("Finance"));
    QByteArray changed = cloudServer.connectionContent(financeUUID, QStringLiteral("ledger"));
    ASSERT_TRUE(changed.contains("ledger.db"));
    changed.replace("ledger.db", "books.db");
    cloudServer.changeConnection(financeUUID, QStringLiteral("ledger"), changed);

    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloudHandle, true, false, false, nullptr));
    ASSERT_EQ(ConnectionsIn(financeHandle), QStringList{QStringLiteral("ledger")});
    EditorOfFinancesConnection();
    EXPECT_EQ(form->edDatabaseFile->text(), files.filePath(QStringLiteral("books.db")));
    delete form.data();

    cloudServer.removeConnection(financeUUID, QStringLiteral("ledger"));
    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloudHandle, true, false, false, nullptr));
    EXPECT_TRUE(ConnectionsIn(financeHandle).isEmpty());
}

// A save the cloud refuses (ann may only read the project now) says so,
// leaves the editor open with what was entered and saves nothing anywhere;
// OK again, once she may write, saves it.
TEST_F(ConnectionAddToTest, ASaveTheCloudRefusesSaysSoAndKeepsTheConnectionInTheEditor)
{
    SignIn();
    ASSERT_FALSE(HasFatalFailure());
    TConnectionForm *editor = PreparedForFinance();
    const QString financeUUID = cloudServer.projectUUID(QStringLiteral("Finance"));
    cloudServer.addMember(financeUUID, QStringLiteral("u1"), 1);
    FillNewSQLite(editor, QStringLiteral("ledger"));
    QTest::mouseClick(editor->btOK, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !CoreErrors().isEmpty(); }));
    EXPECT_TRUE(CoreErrors().join(u'\n').contains(
        QStringLiteral("The connection \"ledger\" could not be saved into the cloud project \"Finance\"")))
        << CoreErrors().join(u'\n').toStdString();
    ASSERT_TRUE(WaitFor([&] { return editor->btOK->isEnabled(); }));
    EXPECT_TRUE(form);
    EXPECT_EQ(editor->edConnectionName->text(), QStringLiteral("ledger"));
    EXPECT_TRUE(ConnectionsIn(financeHandle).isEmpty());
    EXPECT_TRUE(cloudServer.connectionNames(financeUUID).isEmpty());

    cloudServer.addMember(financeUUID, QStringLiteral("u1"), 4);
    CoreErrors().clear();
    bool saved = false;
    editor->AfterOKEvent = [&saved](QObject *) { saved = true; };
    QTest::mouseClick(editor->btOK, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return saved; }, 15000)) << CoreErrors().join(u'\n').toStdString();
    EXPECT_EQ(ConnectionsIn(financeHandle), QStringList{QStringLiteral("ledger")});
    EXPECT_EQ(cloudServer.connectionNames(financeUUID), QStringList{QStringLiteral("ledger")});
}

// A cloud project's connection renamed or deleted here is renamed or
// deleted in the cloud, and no secret of it ever goes there.
TEST_F(ConnectionAddToTest, TheCloudFollowsARenameAndADeleteAndHoldsNoSecret)
{
    SignIn();
    ASSERT_FALSE(HasFatalFailure());
    TConnectionForm *editor = PreparedForFinance();
    editor->ckSQLiteEncrypted->setChecked(true);
    editor->edEncryptedPassword->setText(QStringLiteral("hush-7731"));
    editor->edEncryptedPasswordConfirm->setText(QStringLiteral("hush-7731"));
    editor->ckEncryptedSavePassword->setChecked(true);
    ASSERT_TRUE(SaveNewSQLite(editor, QStringLiteral("ledger"))) << CoreErrors().join(u'\n').toStdString();
    void *ledger = facade.designFormGetContextObjectRef(editor->CSFormHandle());
    const QString financeUUID = cloudServer.projectUUID(QStringLiteral("Finance"));
    const QByteArray kept = cloudServer.connectionContent(financeUUID, QStringLiteral("ledger"));
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_FALSE(kept.contains("\"encrypted\"")) << kept.toStdString();

    ASSERT_TRUE(facade.renameObject(ledger, QStringLiteral("books")));
    EXPECT_EQ(cloudServer.connectionNames(financeUUID), QStringList{QStringLiteral("books")});
    delete form.data();
    ASSERT_TRUE(facade.deleteObject(ledger, false, TCMForeignKeyChecksType(0)));
    EXPECT_TRUE(cloudServer.connectionNames(financeUUID).isEmpty());
    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloudHandle, true, false, false, nullptr));
    EXPECT_TRUE(ConnectionsIn(financeHandle).isEmpty());
}

TEST_F(ConnectionAddToTest, TheRemarkTakesARowOfItsOwnBelowEveryShownRow)
{
    SignIn();
    ASSERT_FALSE(HasFatalFailure());
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    ZelmoraOptions.ZelmoraTheme = themeDark;
    TConnectionForm *editor = Prepared(ccREDIS);
    ZelmoraOptions.ZelmoraTheme = savedTheme;
    // Embedded as the new-connection chooser holds it, and shown first:
    // the rows are laid out, then the remark joins them.
    QWidget host;
    auto *grid = new QGridLayout(&host);
    editor->setParent(&host, Qt::Widget);
    grid->addWidget(editor, 0, 0);
    host.resize(900, 700);
    host.show();
    editor->show();
    QApplication::processEvents();
    editor->cbAddTo->setCurrentIndex(1);
    editor->cbAddToChange();
    ASSERT_TRUE(editor->IsRowVisible(editor->laSavePasswordRemark));
    QApplication::processEvents();
    auto *form = qobject_cast<QFormLayout *>(editor->tsGeneral->layout());
    ASSERT_NE(form, nullptr);
    const QRect remark = editor->laSavePasswordRemark->geometry();
    int shown = 0;
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem *item = form->itemAt(row, QFormLayout::FieldRole);
        if (!item || !item->widget() || !form->isRowVisible(row) || item->widget() == editor->laSavePasswordRemark)
            continue;
        ++shown;
        const QRect field = item->widget()->geometry();
        EXPECT_GT(field.height(), 0) << item->widget()->objectName().toStdString();
        EXPECT_LE(field.bottom(), remark.top()) << item->widget()->objectName().toStdString();
    }
    // Name, Add To, type, host, port and authentication.
    EXPECT_EQ(shown, 6);
}

} // namespace connections_ConnectionAddToTest

