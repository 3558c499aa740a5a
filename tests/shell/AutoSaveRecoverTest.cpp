// The recovery dialog over the real libkor and a folder of auto-saved
// workspace files: what it lists, how each way of closing ends, and that a
// failed recovery loses nothing.
#include "AutoSaveRecover.h"

#include "AutoSaveRecoverModel.h"
#include "CCZelmora.h"
#include "DarkThemeControls.h"
#include "KorAbi.h"
#include "KorNotifications.h"
#include "RuntimeLibrary.h"
#include "libkor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

const QByteArray Workspace = R"({"format": "Zelmora BI workspace", "formatVersion": 1, "objects": []})";

std::vector<QString> openedPaths;
std::vector<std::string> errors;
int cancels = 0;
decltype(kor::recoverFormCancel) realCancel = nullptr;

void countingCancel(void *context, void *formService)
{
    ++cancels;
    realCancel(context, formService);
}

[[noreturn]] void throwingRecover(void *, void *) { throw std::runtime_error("recovery failed"); }

void popError(void *, std::intptr_t, const char *text) { errors.emplace_back(text ? text : ""); }

// Reads the path that the follow-up info of a posted jump carries.
void dispatch(void *, void *, const char *, const char *notificationName, void *, void *ccUserInfo, void *)
{
    if (std::string(notificationName) != "JumpOpenFormForObject" || !ccUserInfo)
        return;
    void *followUp = *reinterpret_cast<void **>(static_cast<char *>(ccUserInfo) + 40);
    TCMObject info;
    info.FCCHandle = followUp;
    TCMAccessBracket access(info, TCMAccessBracket::Unsafe);
    openedPaths.push_back(info.readString(0, -1));
}

class AutoSaveRecoverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        ASSERT_TRUE(documents.isValid());
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        CoreFacade = &facade;
        facade.setDocumentsFolder(documents.path());
        center = kor::notificationCenterCreate(facade.FCCHandle, &dispatch);
        kor::notificationCenterAddObserver(center, this, this, "OnJumpOpenFormForObject", "JumpOpenFormForObject",
                                           nullptr, nullptr);
        kor::registerCallbacks(nullptr, &popError, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
        realCancel = kor::recoverFormCancel;
        kor::recoverFormCancel = &countingCancel;
        savedRecover = kor::recoverFormRecover;
        openedPaths.clear();
        errors.clear();
        cancels = 0;
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kor::recoverFormCancel = realCancel;
        kor::recoverFormRecover = savedRecover;
        kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
        kor::notificationCenterDestroy(center);
        CoreFacade = nullptr;
        kor::contextDestroy(facade.FCCHandle);
    }

    QString folder(const char *name) const { return documents.filePath(QStringLiteral("Zelmora Plotforge/") + name); }
    void autoSave(const QString &name, const QByteArray &content = Workspace)
    {
        ASSERT_TRUE(QDir().mkpath(folder("AutoSave")));
        QFile file(QDir(folder("AutoSave")).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QStringList waiting() const { return QDir(folder("AutoSave")).entryList(QDir::Files, QDir::Name); }
    QStringList recovered() const { return QDir(folder("Recovered")).entryList(QDir::Files, QDir::Name); }

    TAutoSaveRecoverForm *openDialog()
    {
        auto *dialog = TBaseForm::Create<TAutoSaveRecoverForm>(nullptr);
        dialog->PrepareShow();
        dialog->show();
        return dialog;
    }
    static bool coreChecked(QTreeWidgetItem *row)
    {
        TCMRecoverInfo *info = TAutoSaveRecoverForm::RowInfo(row);
        TCMAccessBracket access(*info, TCMAccessBracket::Read);
        return info->Checked();
    }

    QTemporaryDir documents;
    TCCZelmora facade;
    void *center = nullptr;
    decltype(kor::recoverFormRecover) savedRecover = nullptr;
};

TEST_F(AutoSaveRecoverTest, RecoveryIsRequiredWhileWorkspaceFilesWait)
{
    EXPECT_FALSE(facade.requireRecover());
    autoSave(QStringLiteral("notes.txt"), "not a workspace");
    EXPECT_FALSE(facade.requireRecover());
    autoSave(QStringLiteral("Sales.zbi"));
    EXPECT_TRUE(facade.requireRecover());
}

TEST_F(AutoSaveRecoverTest, ListsEveryItemAndWritesACheckBoxBackAtOnce)
{
    for (const char *name : {"Budget.zbi", "Sales.zbi", "Stock.zcharts"})
        autoSave(QString::fromLatin1(name));
    QPointer<TAutoSaveRecoverForm> dialog = openDialog();
    QTreeWidget *list = dialog->lvAutoSaves;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->columnCount(), 4);
    EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("Project Owner Zelmora ID"));
    const QStringList names = {QStringLiteral("Budget"), QStringLiteral("Sales"), QStringLiteral("Stock")};
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        EXPECT_EQ(row->text(0), names[i]);
        EXPECT_EQ(row->text(1), QStringLiteral("BI Workspace"));
        EXPECT_EQ(row->checkState(0), Qt::Checked);
        EXPECT_TRUE(coreChecked(row));
    }
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(coreChecked(list->topLevelItem(1)));
    EXPECT_TRUE(coreChecked(list->topLevelItem(0)));
    dialog->btCancel->click();
}

// How the dialog is closed, and what is left afterwards.
struct CloseCase {
    const char *name;
    void (*close)(TAutoSaveRecoverForm &);
    int cancels;
    QStringList waiting;
    QStringList recovered;
};

class AutoSaveRecoverCloseTest : public AutoSaveRecoverTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AutoSaveRecoverCloseTest, EachWayOfClosingEndsAsTheUserChose)
{
    const CloseCase &c = GetParam();
    autoSave(QStringLiteral("Budget.zbi"));
    autoSave(QStringLiteral("Sales.zbi"));
    QPointer<TAutoSaveRecoverForm> dialog = openDialog();
    // The user keeps Sales out of the recovery.
    dialog->lvAutoSaves->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    c.close(*dialog);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(cancels, c.cancels);
    EXPECT_EQ(waiting(), c.waiting);
    EXPECT_EQ(recovered(), c.recovered);
    EXPECT_TRUE(errors.empty());
    if (c.recovered.isEmpty())
        EXPECT_TRUE(openedPaths.empty());
    else
        EXPECT_EQ(openedPaths, std::vector<QString>{QDir(folder("Recovered")).filePath(QStringLiteral("Budget.zbi"))});
}

INSTANTIATE_TEST_SUITE_P(
    Closing, AutoSaveRecoverCloseTest,
    ::testing::Values(CloseCase{"Ok", [](TAutoSaveRecoverForm &d) { d.btOk->click(); }, 0,
                                {QStringLiteral("Sales.zbi")}, {QStringLiteral("Budget.zbi")}},
                      // Cancel discards the work once; the close that follows
                      // does not discard it again.
                      CloseCase{"CancelButton", [](TAutoSaveRecoverForm &d) { d.btCancel->click(); }, 1, {}, {}},
                      CloseCase{"CloseBox", [](TAutoSaveRecoverForm &d) { d.close(); }, 1, {}, {}}),
    [](const ::testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

TEST_F(AutoSaveRecoverTest, FailedRecoveryKeepsTheAutoSavedWork)
{
    autoSave(QStringLiteral("Broken.zbi"), "{ this is not");
    autoSave(QStringLiteral("Sales.zbi"));
    QPointer<TAutoSaveRecoverForm> dialog = openDialog();
    dialog->btOk->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(waiting(), QStringList{QStringLiteral("Broken.zbi")});
    EXPECT_EQ(recovered(), QStringList{QStringLiteral("Sales.zbi")});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("Broken.zbi"), std::string::npos);
    // Offered again at the next start.
    EXPECT_TRUE(facade.requireRecover());
}

TEST_F(AutoSaveRecoverTest, RecoveryThatRaisesStillClosesAndDiscardsNothing)
{
    autoSave(QStringLiteral("Sales.zbi"));
    kor::recoverFormRecover = &throwingRecover;
    QPointer<TAutoSaveRecoverForm> dialog = openDialog();
    dialog->btOk->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(waiting(), QStringList{QStringLiteral("Sales.zbi")});
}

} // namespace
