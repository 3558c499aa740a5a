// The project dialog and the members dialog against the loopback cloud,
// driven as a user drives them: a new project, two invitations, a change
// of rights and a removal; the members and activities the cloud recorded.
#include "CloudWindowFixture.h"
#include "CMCloud.h"
#include "CMProject.h"
#include "CONotificationCenter.h"
#include "DarkTheme.h"
#include "DialogServices.h"
#include "EEMemo.h"
#include "KorInterface.h"
#include "ImageLoadFunctions.h"
#include "MessageDialog.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"
#include "VTFilterFrame.h"
#include "DarkTheme.h"
#include "EEMemo.h"
#include "WindowlessPictures.h"
#include "ZelmoraOptions.h"
#include "ZelmoraSyncAddProjectMembers.h"
#include "ZelmoraSyncManageProject.h"
#include "ZelmoraSyncManageProjectMembers.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include "PanelButton.h"
#include "common/PictureStandsOut.h"
#include "common/ThemeRestore.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace libkorInterface;

namespace {

class ProjectDialogsTest : public CloudEditorWindowTest {
protected:
    void SetUp() override
    {
        CloudEditorWindowTest::SetUp();
        // Message boxes are answered at once with OK; their texts are kept.
        previousHook = SetModalDialogHook([this](QDialog &dialog) {
            QStringList texts;
            for (QLabel *label : dialog.findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    texts.append(label->text());
            boxes.append(texts.join(QLatin1Char('|')));
            return int(mrOk);
        });
        ASSERT_EQ(cloudObject->FUserUUID_Cache, QStringLiteral("u1"));
    }
    void TearDown() override
    {
        waitUntil([] { return false; }, 200); // lets queued steps run out
        SetModalDialogHook(previousHook);
        CloudEditorWindowTest::TearDown();
    }

    void *createProjectThroughTheDialog(const QString &typed)
    {
        auto *dialog = TBaseForm::Create<TZelmoraSyncManageProjectForm>(nullptr);
        dialog->SetCMCloud(cloudObject);
        dialog->PrepareShow();
        dialog->show();
        dialog->edProjectName->setText(typed);
        dialog->btOKClick();
        EXPECT_TRUE(waitUntil([&] { return dialog->ModalResult() == mrOk; }));
        EXPECT_EQ(dialog->edProjectName->text(), typed.trimmed());
        void *made = dialog->NewProjectCCHandle();
        dialog->Free();
        return made;
    }

    // The members dialog of project, shown, with its members loaded.
    TZelmoraSyncManageProjectMembersForm *openMembers(void *projectHandle)
    {
        auto *project = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(projectHandle, true));
        EXPECT_NE(project, nullptr);
        auto *dialog = TBaseForm::Create<TZelmoraSyncManageProjectMembersForm>(nullptr);
        dialog->SetCMProject(project);
        dialog->PrepareShow();
        EXPECT_EQ(dialog->windowTitle(), ReadNameInBracket(project) + QStringLiteral(" - Add Members"));
        EXPECT_FALSE(ReadNameInBracket(project).isEmpty());
        dialog->show();
        EXPECT_TRUE(waitUntil([&] { return dialog->btAddMembers->isEnabled(); }));
        // The members come by a fetch of their own, and a row added to the
        // shown list is shown by a request of its own after it; so is the
        // room of the loading line, hidden at the end, given to the rows: the
        // list stands as the user sees it once the first row follows the
        // count line.
        EXPECT_TRUE(waitUntil([&] {
            return dialog->FTotalMemberLabel->isVisible() && dialog->RowCount() > 0 &&
                   dialog->RowName(dialog->RowCount() - 1)->isVisible() &&
                   dialog->RowName(0)->parentWidget()->y() == dialog->FTotalMemberLabel->geometry().bottom() + 1;
        }));
        return dialog;
    }

    // A project of Bob's with Ann (the signed-in user) at rights and Cy
    // editing, as the client lists it after a sync; none when missing.
    void *sharedWithAnn(const QString &name, TCMCloudProjectRights rights)
    {
        const QString uuid = server.addProject(name, QStringLiteral("u2"));
        server.addMember(uuid, QStringLiteral("u1"), rights);
        server.addMember(uuid, QStringLiteral("u3"), CloudProjectRightsWrite);
        if (!facade.zelmoraSyncBigSync(cloud, true, false, false, nullptr))
            return nullptr;
        return projectNamed(name);
    }

    QStringList rowIDs(TZelmoraSyncManageProjectMembersForm *dialog)
    {
        QStringList ids;
        for (int i = 0; i < dialog->RowCount(); ++i)
            ids.append(dialog->RowUserID(i)->text());
        return ids;
    }

    // A project of Ann's with Bob and, for a list longer than the dialog,
    // extra invited people; its members dialog, shown and loaded.
    TZelmoraSyncManageProjectMembersForm *openTeam(int invited)
    {
        void *project = createProjectThroughTheDialog(QStringLiteral("Finance"));
        QList<STCloudProjectMemberAddEntry> entries{{QStringLiteral("bob@example.com"), CloudProjectRightsWrite}};
        for (int i = 1; i <= invited; ++i)
            entries.append({QStringLiteral("p%1@test.org").arg(i, 2, 10, QLatin1Char('0')), CloudProjectRightsRead});
        QList<STCloudProjectMemberInfo> added;
        EXPECT_TRUE(facade.zelmoraSyncProjectMemberAdd(project, entries, added, nullptr));
        TZelmoraSyncManageProjectMembersForm *dialog = openMembers(project);
        EXPECT_EQ(dialog->RowCount(), invited + 2);
        // Rows that came late are laid out by a request of their own: a
        // list of many rows scrolls once that has been handled.
        if (invited >= 10)
            EXPECT_TRUE(waitUntil([&] { return dialog->MemberFormView->verticalScrollBar()->maximum() > 0; }));
        return dialog;
    }

    // One notch of the mouse wheel where the pointer stands over widget: to
    // the control under the pointer, and on to its parents while they ignore
    // it, as a wheel message travels.
    static void wheel(QWidget *widget, QPoint at, int notches = -1)
    {
        const QPoint global = widget->mapToGlobal(at);
        QWidget *target = widget->childAt(at) ? widget->childAt(at) : widget;
        for (; target; target = target->isWindow() ? nullptr : target->parentWidget()) {
            QWheelEvent event(QPointF(target->mapFromGlobal(global)), QPointF(global), QPoint(),
                              QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            event.setAccepted(true);
            if (QApplication::sendEvent(target, &event) && event.isAccepted())
                return;
        }
    }
    static int scrolled(TZelmoraSyncManageProjectMembersForm *dialog)
    {
        return dialog->MemberFormView->verticalScrollBar()->value();
    }
    // The first row whose top stands in the visible part of the list.
    static int firstVisibleRow(TZelmoraSyncManageProjectMembersForm *dialog)
    {
        QWidget *viewport = dialog->MemberFormView->viewport();
        for (int i = 0; i < dialog->RowCount(); ++i)
            if (dialog->RowName(i)->mapTo(viewport, QPoint(0, 0)).y() >= 0)
                return i;
        return -1;
    }
    // The last row whose remove button is wholly in sight.
    static int lastVisibleRow(TZelmoraSyncManageProjectMembersForm *dialog)
    {
        QWidget *viewport = dialog->MemberFormView->viewport();
        int last = -1;
        for (int i = 0; i < dialog->RowCount(); ++i) {
            TPanelButton *button = dialog->RowRemove(i);
            if (button->mapTo(viewport, QPoint(0, button->height())).y() <= viewport->height())
                last = i;
        }
        return last;
    }

    ModalDialogHook previousHook;
    QStringList boxes;
};

TEST_F(ProjectDialogsTest, ABlankNameIsRefusedAndNothingIsSent)
{
    auto *dialog = TBaseForm::Create<TZelmoraSyncManageProjectForm>(nullptr);
    dialog->SetCMCloud(cloudObject);
    dialog->PrepareShow();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Project"));
    dialog->edProjectName->setText(QStringLiteral("   "));
    dialog->btOKClick();
    EXPECT_TRUE(dialog->edProjectName->text().isEmpty());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("Project name cannot be empty."))) << boxes[0].toStdString();
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    EXPECT_TRUE(server.projectNames().isEmpty());
    dialog->Free();
}

TEST_F(ProjectDialogsTest, TheProgressCaptionCyclesItsDots)
{
    auto *dialog = TBaseForm::Create<TZelmoraSyncManageProjectForm>(nullptr);
    dialog->PrepareShow();
    dialog->edProjectName->setText(QStringLiteral("Sales"));
    QStringList captions;
    for (int i = 0; i < 5; ++i) {
        dialog->ProgressTick();
        captions.append(dialog->windowTitle());
    }
    EXPECT_EQ(captions, QStringList({"Adding \"Sales\" to Zelmora Cloud", "Adding \"Sales\" to Zelmora Cloud.",
                                     "Adding \"Sales\" to Zelmora Cloud..", "Adding \"Sales\" to Zelmora Cloud...",
                                     "Adding \"Sales\" to Zelmora Cloud"}));
    dialog->Free();
}

TEST_F(ProjectDialogsTest, ANewProjectIsInvitedToChangedAndPrunedAndTheCloudRecordsIt)
{
    void *project = createProjectThroughTheDialog(QStringLiteral("  Finance  "));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(server.projectNames(), QStringList{QStringLiteral("Finance")});
    const QString uuid = server.projectUUID(QStringLiteral("Finance"));

    TZelmoraSyncManageProjectMembersForm *dialog = openMembers(project);
    EXPECT_TRUE(dialog->windowTitle().startsWith(QStringLiteral("Manage Members - Finance")))
        << dialog->windowTitle().toStdString();
    EXPECT_EQ(dialog->FTotalMemberLabel->text(), QStringLiteral("1 member"));
    EXPECT_TRUE(dialog->RowRemove(0)->isVisible()) << "the owner's row shows its remove button";
    EXPECT_FALSE(dialog->RowRemove(0)->isEnabled()) << "nobody removes the owner";
    EXPECT_EQ(dialog->CandidateCount(), 2) << "Bob and Cy are offered";

    // Invite two addresses: one with an account, one without.
    dialog->btAddMembersClick();
    ASSERT_TRUE(waitUntil([&] { return dialog->FEEMembersInfoBorder->isVisible(); }));
    EXPECT_EQ(dialog->btApply->text(), QStringLiteral("Add"));
    EXPECT_EQ(dialog->cbRights->currentText(), QStringLiteral("Can Edit"));
    dialog->cbRights->setCurrentIndex(dialog->cbRights->findText(QStringLiteral("Can View")));
    dialog->FEEMembersInfo->SetText(QByteArray("bob@example.com,\r\n dan@example.com"));
    dialog->btApplyClick();
    ASSERT_TRUE(waitUntil([&] { return dialog->RowCount() == 3; }));
    EXPECT_TRUE(boxes.last().contains(QStringLiteral("Added 2 member(s) to the project."))) << boxes.last().toStdString();
    EXPECT_EQ(rowIDs(dialog), QStringList({"ann@example.com", "bob@example.com", "dan@example.com"}));
    EXPECT_EQ(dialog->RowName(2)->text(), QStringLiteral("(Inviting unregistered user...)"));
    EXPECT_EQ(dialog->FTotalMemberLabel->text(), QStringLiteral("3 members"));
    EXPECT_EQ(dialog->RowRights(1)->currentText(), QStringLiteral("Can View"));
    ASSERT_TRUE(waitUntil([&] { return dialog->btAddMembers->isVisible(); })) << "the invite panel closes";

    // Bob can edit; Dan is removed; both go with one Apply.
    QComboBox *bobRights = dialog->RowRights(1);
    bobRights->setCurrentIndex(bobRights->findText(QStringLiteral("Can Edit")));
    dialog->cbRightsChange(bobRights);
    EXPECT_EQ(dialog->Mode(), fmEdit);
    EXPECT_EQ(dialog->btClose->text(), QStringLiteral("Cancel"));
    // The row's close button, clicked.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(8, 8), QPointF(8, 8), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(dialog->RowRemove(2), &release);
    EXPECT_TRUE(dialog->RowRemove(2)->Checked());
    EXPECT_FALSE(dialog->RowRemove(2)->isEnabled()) << "a marked member is marked once";
    // A member both re-ranked and marked for removal is only removed.
    dialog->RowRights(2)->setCurrentIndex(dialog->RowRights(2)->findText(QStringLiteral("Can Manage & Edit")));
    const QList<STCloudProjectMemberUpdateEntry> updates = dialog->GetMemberUpdateEntryList();
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0].userUUID, QStringLiteral("u2"));
    EXPECT_EQ(updates[0].rights, CloudProjectRightsWrite);
    EXPECT_EQ(dialog->GetRemoveUserUUIDList().size(), 1);
    dialog->btApplyClick();
    ASSERT_TRUE(waitUntil([&] { return dialog->RowCount() == 2 && dialog->Mode() == fmDefault; }));
    EXPECT_EQ(rowIDs(dialog), QStringList({"ann@example.com", "bob@example.com"}));
    EXPECT_EQ(dialog->RowRights(1)->currentText(), QStringLiteral("Can Edit"));
    dialog->Free();

    const QMap<QString, int> members = server.membersOf(uuid);
    EXPECT_EQ(members.size(), 2);
    EXPECT_EQ(members.value(QStringLiteral("u2")), int(CloudProjectRightsWrite));

    // What the log will show, newest first.
    QString json;
    bool noMore = false;
    ASSERT_TRUE(facade.zelmoraSyncActivityFetchProjectActivitiesOlder(project, -1, 50, json, noMore));
    EXPECT_TRUE(json.contains(QStringLiteral("member.removed")) && json.contains(QStringLiteral("member.rights")));
    EXPECT_LT(json.indexOf(QStringLiteral("member.removed")), json.indexOf(QStringLiteral("member.added")));
}

TEST_F(ProjectDialogsTest, CancelDropsThePendingEditsAndSendsNothing)
{
    void *project = createProjectThroughTheDialog(QStringLiteral("Finance"));
    QList<STCloudProjectMemberInfo> added;
    ASSERT_TRUE(facade.zelmoraSyncProjectMemberAdd(project, {{QStringLiteral("bob@example.com"), CloudProjectRightsRead}},
                                                   added, nullptr));
    TZelmoraSyncManageProjectMembersForm *dialog = openMembers(project);
    ASSERT_EQ(dialog->RowCount(), 2);
    const int requests = int(server.requests().size());
    dialog->RowRights(1)->setCurrentIndex(dialog->RowRights(1)->findText(QStringLiteral("Can Edit")));
    dialog->cbRightsChange(dialog->RowRights(1));
    // Space on the row's close button marks the member as a click does.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(dialog->RowRemove(1), &space);
    EXPECT_TRUE(dialog->RowRemove(1)->Checked());
    ASSERT_EQ(dialog->Mode(), fmEdit);
    dialog->btCloseClick(); // reads "Cancel" in this mode
    EXPECT_EQ(dialog->Mode(), fmDefault);
    EXPECT_EQ(dialog->btClose->text(), QStringLiteral("Close"));
    EXPECT_FALSE(dialog->RowRemove(1)->Checked());
    EXPECT_TRUE(dialog->RowName(1)->isEnabled());
    EXPECT_EQ(dialog->RowRights(1)->currentText(), QStringLiteral("Can View"));
    EXPECT_FALSE(dialog->btApply->isVisibleTo(dialog));
    EXPECT_EQ(int(server.requests().size()), requests);
    dialog->Free();
}

TEST_F(ProjectDialogsTest, BadInvitationsAreRefusedBeforeAnythingIsSent)
{
    void *project = createProjectThroughTheDialog(QStringLiteral("Finance"));
    TZelmoraSyncManageProjectMembersForm *dialog = openMembers(project);
    dialog->btAddMembersClick();
    ASSERT_TRUE(waitUntil([&] { return dialog->FEEMembersInfoBorder->isVisible(); }));
    const int requests = int(server.requests().size());
    QByteArray twentyOne;
    for (int i = 1; i <= 21; ++i)
        twentyOne += "p" + QByteArray::number(i) + "@example.com ";
    const struct {
        QByteArray text;
        const char *warning;
    } cases[] = {
        {"\"x y\" bob@example.com", "You must enter a valid email address."},
        {"bob@example.com,", "You must enter a valid email address."},
        {twentyOne, "Only 20 project members can be added at once."},
    };
    for (const auto &c : cases) {
        boxes.clear();
        dialog->FEEMembersInfo->SetText(c.text);
        dialog->btApplyClick();
        ASSERT_EQ(boxes.size(), 1) << c.text.toStdString();
        EXPECT_TRUE(boxes[0].contains(QLatin1String(c.warning))) << boxes[0].toStdString();
    }
    // An empty editor sends nothing and says nothing.
    boxes.clear();
    dialog->FEEMembersInfo->SetText(QByteArray());
    dialog->btApplyClick();
    EXPECT_TRUE(boxes.isEmpty());
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(int(server.requests().size()), requests);
    EXPECT_EQ(dialog->Mode(), fmAdd);
    dialog->Free();
}

TEST_F(ProjectDialogsTest, TheAddMembersDialogOffersOnlyPeopleWhoAreNoMembers)
{
    void *project = createProjectThroughTheDialog(QStringLiteral("Finance"));
    auto *dialog = TBaseForm::Create<TZelmoraSyncAddProjectMembersForm>(nullptr);
    dialog->SetCMProject(dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(project, true)));
    dialog->SetFilterUserUUIDList({QStringLiteral("u1"), QStringLiteral("u3")});
    dialog->PrepareShow();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Finance - Add Members"));
    EXPECT_FALSE(dialog->btAdd->isEnabled()) << "nothing to add while loading";
    dialog->show();
    ASSERT_TRUE(waitUntil([&] { return dialog->btAdd->isEnabled(); }));
    EXPECT_EQ(dialog->CandidateCount(), 1) << "Cy is a member already";
    EXPECT_EQ(dialog->laSelected->text(), QStringLiteral("0 of 1 selected"));
    EXPECT_EQ(dialog->SelectedRights(), CloudProjectRightsWrite);

    // Select All also takes rows the filter hides.
    dialog->vtCandidate->beTextFilter->setText(QStringLiteral("zz"));
    dialog->SetAllChecked(true);
    EXPECT_EQ(dialog->laSelected->text(), QStringLiteral("1 of 1 selected"));
    const QList<STCloudProjectMemberCandidateInfo> chosen = dialog->SelectedCandidateInfoList();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].userID, QStringLiteral("bob@example.com"));

    dialog->CandidatesFetched(false, {});
    EXPECT_EQ(dialog->laCandidateLoading->text(), QStringLiteral("Failed to fetch user list."));
    dialog->Free();
}

// Escape is Close's key: in edit mode it discards the edits, with the invite
// panel open it closes the panel, and only otherwise the dialog.
TEST_F(ProjectDialogsTest, EscapeDiscardsTheEditsOrClosesThePanelBeforeItClosesTheDialog)
{
    TZelmoraSyncManageProjectMembersForm *dialog = openTeam(0);
    const int requests = int(server.requests().size());
    QComboBox *bobRights = dialog->RowRights(1);
    ASSERT_EQ(bobRights->currentText(), QStringLiteral("Can Edit"));
    bobRights->setFocus();
    QTest::keyClick(bobRights, Qt::Key_Down);
    ASSERT_EQ(bobRights->currentText(), QStringLiteral("Can View"));
    ASSERT_EQ(dialog->Mode(), fmEdit);
    QTest::keyClick(bobRights, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible() && dialog->ModalResult() == mrNone) << "the dialog stays open";
    EXPECT_EQ(dialog->Mode(), fmDefault);
    EXPECT_EQ(dialog->RowRights(1)->currentText(), QStringLiteral("Can Edit"));
    EXPECT_EQ(dialog->btClose->text(), QStringLiteral("Close"));

    QTest::mouseClick(dialog->btAddMembers, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->FEEMembersInfoBorder->isVisible(); }));
    dialog->cbRights->setFocus();
    QTest::keyClick(dialog->cbRights, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return dialog->btAddMembers->isVisible(); })) << "the panel closes";
    EXPECT_TRUE(dialog->isVisible() && dialog->ModalResult() == mrNone) << "the dialog stays open";
    EXPECT_EQ(dialog->Mode(), fmDefault);
    EXPECT_EQ(int(server.requests().size()), requests) << "nothing is sent";

    QTest::keyClick(dialog->btAddMembers, Qt::Key_Escape);
    EXPECT_EQ(dialog->ModalResult(), mrCancel) << "now Escape closes the dialog";
    dialog->Free();
}

// Marking a row, Apply, and the focus moving while the dialog works leave
// the list where the user scrolled it.
TEST_F(ProjectDialogsTest, TheListStaysWhereTheUserScrolledItWhenARowIsMarkedAndAfterApply)
{
    TZelmoraSyncManageProjectMembersForm *dialog = openTeam(20);
    QWidget *viewport = dialog->MemberFormView->viewport();
    for (int i = 0; i < 6; ++i)
        wheel(viewport, QPoint(100, 100));
    const int kept = scrolled(dialog);
    ASSERT_GT(kept, 0);
    ASSERT_LT(kept, dialog->MemberFormView->verticalScrollBar()->maximum());
    // The row at the foot of the view: its neighbour below is half hidden.
    const int row = lastVisibleRow(dialog);
    ASSERT_LT(row, dialog->RowCount() - 1);
    const QString marked = dialog->RowUserID(row)->text();

    QTest::mouseClick(dialog->RowRemove(row), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    ASSERT_TRUE(dialog->RowRemove(row)->Checked());
    EXPECT_EQ(scrolled(dialog), kept) << "marking moved the list";
    QComboBox *rights = dialog->RowRights(firstVisibleRow(dialog) + 1);
    rights->setFocus();
    QTest::keyClick(rights, Qt::Key_Up);
    ASSERT_EQ(dialog->Mode(), fmEdit);
    EXPECT_EQ(scrolled(dialog), kept);

    // Enter is Apply's key.
    QTest::keyClick(rights, Qt::Key_Return);
    EXPECT_EQ(scrolled(dialog), kept) << "the dialog's work moved the list";
    ASSERT_TRUE(waitUntil([&] { return dialog->Mode() == fmDefault && dialog->RowCount() == 21; }));
    EXPECT_FALSE(rowIDs(dialog).contains(marked));
    EXPECT_EQ(scrolled(dialog), kept) << "the update moved the list";
    dialog->Free();
}

// The wheel scrolls the list 40 pixels a notch; while a rights box has the
// focus it changes nothing, until a click on the list takes the focus back.
TEST_F(ProjectDialogsTest, TheWheelScrollsTheListByFortyAndLeavesAFocusedRightsBoxAlone)
{
    TZelmoraSyncManageProjectMembersForm *dialog = openTeam(20);
    QWidget *viewport = dialog->MemberFormView->viewport();
    wheel(viewport, QPoint(100, 100));
    EXPECT_EQ(scrolled(dialog), 40);
    wheel(dialog->RowName(firstVisibleRow(dialog)), QPoint(5, 5));
    EXPECT_EQ(scrolled(dialog), 80);
    wheel(viewport, QPoint(100, 100), 1);
    EXPECT_EQ(scrolled(dialog), 40);

    const int row = firstVisibleRow(dialog) + 1;
    QComboBox *rights = dialog->RowRights(row);
    const QString value = rights->currentText();
    QTest::mouseClick(rights, Qt::LeftButton);
    if (QWidget *popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }));
    ASSERT_TRUE(rights->hasFocus());
    wheel(rights, QPoint(10, 5));
    wheel(dialog->RowName(row + 1), QPoint(5, 5));
    wheel(viewport, QPoint(100, 100));
    EXPECT_EQ(scrolled(dialog), 40) << "the list scrolled while a rights box had the focus";
    EXPECT_EQ(rights->currentText(), value);

    QTest::mouseClick(dialog->RowName(row + 1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return !rights->hasFocus(); })) << "a click on the list leaves the rights box";
    wheel(viewport, QPoint(100, 100));
    EXPECT_EQ(scrolled(dialog), 80);
    // Over the buttons the wheel does nothing, nor over the invite rights.
    wheel(dialog->cbRights, QPoint(10, 5));
    wheel(dialog->btClose, QPoint(10, 5));
    EXPECT_EQ(scrolled(dialog), 80);
    EXPECT_EQ(dialog->cbRights->currentText(), QStringLiteral("Can Edit"));
    dialog->Free();
}

// How a row is drawn: the line above every row after the first, the user
// ID in grey, the rights box 10 pixels before the remove button at the
// right edge, the owner's remove button drawn disabled; the project's
// picture as the window icon.
TEST_F(ProjectDialogsTest, ARowShowsItsSeparatorGreyIDAndButtonsWhereTheyBelong)
{
    TZelmoraSyncManageProjectMembersForm *dialog = openTeam(0);
    QWidget *bobRow = dialog->RowName(1)->parentWidget();
    const QImage bob = bobRow->grab().toImage();
    EXPECT_EQ(QColor(bob.pixel(bob.width() / 2, 10)), QColor(0xEC, 0xEC, 0xEC)) << "the separator line";
    EXPECT_EQ(QColor(bob.pixel(bob.width() / 2, 5)), QColor(Qt::white));

    const QImage id = dialog->RowUserID(1)->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < id.height(); ++y)
        for (int x = 0; x < id.width(); ++x)
            darkest = qMin(darkest, qGray(id.pixel(x, y)));
    EXPECT_LT(darkest, 200) << "the ID is drawn";
    EXPECT_GT(darkest, 70) << "the ID is grey, not black";

    QComboBox *rights = dialog->RowRights(1);
    TPanelButton *remove = dialog->RowRemove(1);
    EXPECT_EQ(remove->geometry().right(), bobRow->width() - 1);
    EXPECT_EQ(remove->geometry().left() - rights->geometry().right() - 1, 10);
    EXPECT_EQ(dialog->RowName(1)->geometry().left(), 36 + 15);

    TPanelButton *ownerRemove = dialog->RowRemove(0);
    ASSERT_TRUE(ownerRemove->isVisible());
    EXPECT_FALSE(ownerRemove->isEnabled());
    // Shown but disabled: it draws no picture, only the row's white.
    const QImage button = ownerRemove->grab().toImage();
    bool drawn = false;
    for (int y = 0; y < button.height(); ++y)
        for (int x = 0; x < button.width(); ++x)
            drawn = drawn || QColor(button.pixel(x, y)) != QColor(Qt::white);
    EXPECT_FALSE(drawn) << "the owner's disabled remove button draws something";

    EXPECT_FALSE(dialog->windowIcon().pixmap(16).isNull());
    const int projectImage = dialog->CMProject()->ImageIndex();
    EXPECT_EQ(dialog->windowIcon().pixmap(16).toImage(),
              ImageListIcon16(dialog, projectImage == -1 ? 396 : projectImage).pixmap(16).toImage());
    dialog->Free();
}

// In the dark theme the list, its rows and the invite editor are dark, the
// texts light, the user IDs and separators in their greys.
TEST_F(ProjectDialogsTest, TheDarkThemePaintsTheListItsRowsAndTheInviteEditorDark)
{
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    ZelmoraOptions.ZelmoraTheme = themeDark;
    TZelmoraSyncManageProjectMembersForm *dialog = openTeam(0);
    const QImage list = dialog->MemberFormView->viewport()->grab().toImage();
    EXPECT_EQ(QColor(list.pixel(list.width() / 2, list.height() - 5)), QColor(0x30, 0x30, 0x30)) << "the empty list";
    QWidget *bobRow = dialog->RowName(1)->parentWidget();
    const QImage bob = bobRow->grab().toImage();
    EXPECT_EQ(QColor(bob.pixel(bob.width() / 2, 10)), QColor(0x50, 0x50, 0x50)) << "the separator line";
    EXPECT_EQ(QColor(bob.pixel(bob.width() / 2, 5)), QColor(0x30, 0x30, 0x30));
    for (QLabel *label : {dialog->FTotalMemberLabel, dialog->FOwnerLabel, dialog->RowName(0), dialog->RowName(1)})
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0xF0, 0xF0, 0xF0)) << label->text().toStdString();
    EXPECT_EQ(dialog->RowUserID(1)->palette().color(QPalette::WindowText), QColor(0xB0, 0xB0, 0xB0));

    QTest::mouseClick(dialog->btAddMembers, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->FEEMembersInfoBorder->isVisible(); }));
    const QImage editor = dialog->FEEMembersInfo->grab().toImage();
    ZelmoraOptions.ZelmoraTheme = savedTheme;
    const TColor back = ZelmoraOptions.EditorBackgroundColorDark;
    EXPECT_EQ(QColor(editor.pixel(editor.width() / 2, editor.height() / 2)),
              QColor(int(back & 0xFF), int((back >> 8) & 0xFF), int((back >> 16) & 0xFF)));
    dialog->Free();
}

// While an invitation is sent the invite editor stays dark, its text
// dimmed but still there; once sent it is as it was.
TEST_F(ProjectDialogsTest, TheInviteEditorStaysDarkWhileAnInvitationIsSent)
{
    const TThemeRestore back;
    ZelmoraOptions.ZelmoraTheme = themeDark;
    SetAppDarkMode(true);
    TZelmoraSyncManageProjectMembersForm *dialog = openTeam(0);
    QTest::mouseClick(dialog->btAddMembers, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->FEEMembersInfoBorder->isVisible(); }));
    QWidget *typing = dialog->FEEMembersInfo->EditingWindow();
    ASSERT_NE(typing, nullptr);
    QTest::mouseClick(typing, Qt::LeftButton);
    QTest::keyClicks(typing, QStringLiteral("new1@test.org"));
    const QColor dark = ColorToQColor(ZelmoraOptions.EditorBackgroundColorDark);
    // The darkest and the lightest grey of the editor's picture.
    const auto greys = [&] {
        const QImage shown = dialog->FEEMembersInfo->grab().toImage();
        int darkest = 255, lightest = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                darkest = qMin(darkest, qGray(shown.pixel(x, y)));
                lightest = qMax(lightest, qGray(shown.pixel(x, y)));
            }
        return std::pair{darkest, lightest};
    };
    const int enabledLightest = greys().second;
    QTest::mouseClick(dialog->btApply, Qt::LeftButton);
    ASSERT_FALSE(dialog->FEEMembersInfo->isEnabled()) << "sending";
    const QImage sending = dialog->FEEMembersInfo->grab().toImage();
    EXPECT_EQ(QColor(sending.pixel(sending.width() - 4, sending.height() - 4)), dark) << "the ground stays dark";
    const auto [sendingDarkest, sendingLightest] = greys();
    EXPECT_LT(sendingLightest, enabledLightest) << "the text is dimmed";
    EXPECT_GE(sendingLightest - sendingDarkest, 40) << "and still seen";
    ASSERT_TRUE(waitUntil([&] { return dialog->btClose->isEnabled(); }));
    dialog->Free();
}

// An address anywhere in a piece passes; the piece is sent as typed and the
// cloud decides. A failed add leaves the panel open and the rows locked.
TEST_F(ProjectDialogsTest, APieceHoldingAnAddressIsSentAsTypedAndAFailedAddKeepsTheRowsLocked)
{
    TZelmoraSyncManageProjectMembersForm *dialog = openTeam(0);
    QTest::mouseClick(dialog->btAddMembers, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->FEEMembersInfoBorder->isVisible(); }));
    dialog->FEEMembersInfo->SetText(QByteArray("\"Q x@test.org\" a1@test.org;a2@test.org"));
    const int requests = int(server.requests().size());
    QTest::mouseClick(dialog->btApply, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !boxes.isEmpty(); }));
    EXPECT_FALSE(boxes[0].contains(QStringLiteral("valid email"))) << boxes[0].toStdString();
    bool sentAsTyped = false;
    const QList<StandInRequest> sent = server.requests();
    for (qsizetype i = requests; i < sent.size(); ++i)
        sentAsTyped = sentAsTyped || (sent[i].body.contains("Q x@test.org") && sent[i].body.contains("a1@test.org;a2@test.org"));
    EXPECT_TRUE(sentAsTyped);
    ASSERT_TRUE(waitUntil([&] { return dialog->btAddMembers->isVisible(); }));

    QTest::mouseClick(dialog->btAddMembers, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->FEEMembersInfoBorder->isVisible(); }));
    ASSERT_FALSE(dialog->RowRights(1)->isEnabled());
    server.expireTokens();
    boxes.clear();
    dialog->FEEMembersInfo->SetText(QByteArray("new1@test.org"));
    QTest::mouseClick(dialog->btApply, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->btClose->isEnabled(); }));
    EXPECT_EQ(dialog->Mode(), fmAdd) << "the panel stays open";
    EXPECT_TRUE(dialog->FEEMembersInfoBorder->isVisible());
    EXPECT_FALSE(dialog->RowRights(1)->isEnabled()) << "the rows stay locked while the panel is open";
    EXPECT_FALSE(dialog->RowRemove(1)->isEnabled());
    dialog->Free();
}

// A member who manages another's project lowers her own rights: from then
// on she may neither invite nor remove others, only quit, and the invite
// panel stays shut.
TEST_F(ProjectDialogsTest, LoweringOnesOwnRightsTakesAwayInvitingAndRemovingOthers)
{
    void *project = sharedWithAnn(QStringLiteral("Audit"), CloudProjectRightsManage);
    ASSERT_NE(project, nullptr);
    const QString audit = server.projectUUID(QStringLiteral("Audit"));
    TZelmoraSyncManageProjectMembersForm *dialog = openMembers(project);
    ASSERT_EQ(rowIDs(dialog), (QStringList{QStringLiteral("bob@example.com"), QStringLiteral("ann@example.com"),
                                           QStringLiteral("cy@example.com")}));
    ASSERT_TRUE(dialog->RowRemove(2)->isEnabled()) << "a manager may remove Cy";

    QComboBox *own = dialog->RowRights(1);
    ASSERT_EQ(own->currentText(), QStringLiteral("Can Manage & Edit"));
    QTest::keyClick(own, Qt::Key_Down);
    ASSERT_EQ(boxes.size(), 1) << "the change is confirmed first";
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("Are you sure to change your rights?"))) << boxes[0].toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return server.membersOf(audit).value(QStringLiteral("u1")) == CloudProjectRightsWrite &&
               dialog->btClose->isEnabled() && !dialog->RowRights(2)->isEnabled();
    }));
    EXPECT_EQ(own->currentText(), QStringLiteral("Can Edit"));
    EXPECT_FALSE(dialog->btAddMembers->isEnabled()) << "who may not modify the members cannot invite";
    EXPECT_FALSE(dialog->RowRemove(2)->isEnabled());
    EXPECT_TRUE(dialog->RowRemove(1)->isEnabled()) << "quitting stays open";

    QTest::mouseClick(dialog->btAddMembers, Qt::LeftButton);
    waitUntil([] { return false; }, 300); // the panel would have opened by now
    EXPECT_EQ(dialog->Mode(), fmDefault);
    EXPECT_FALSE(dialog->FEEMembersInfoBorder->isVisible());
    EXPECT_FALSE(dialog->RowRemove(2)->isEnabled());
    dialog->Free();
}

// In the dark theme a member who may only view sees her own remove button
// (to quit) stand out on the list, while the disabled ones draw nothing but
// the list's colour, and the disabled Add Members keeps a caption that can
// be read.
TEST_F(ProjectDialogsTest, InTheDarkThemeOnlyTheUsableRemoveButtonIsSeenAndDisabledCaptionsStayReadable)
{
    const TThemeRestore back;
    ZelmoraOptions.ZelmoraTheme = themeDark;
    void *project = sharedWithAnn(QStringLiteral("Census"), CloudProjectRightsRead);
    ASSERT_NE(project, nullptr);
    auto *dialog = TBaseForm::Create<TZelmoraSyncManageProjectMembersForm>(nullptr);
    dialog->SetCMProject(dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(project, true)));
    dialog->PrepareShow();
    dialog->show();
    ASSERT_TRUE(waitUntil([&] { return dialog->RowCount() == 3 && dialog->RowName(2)->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return dialog->btClose->isEnabled() && !dialog->FLoadingLabel->isVisible(); }));

    ASSERT_TRUE(dialog->RowRemove(1)->isEnabled()) << "her own row: quitting";
    const int enabled = PictureStandsOut(dialog->RowRemove(1)->grab().toImage());
    for (const int row : {0, 2}) {
        ASSERT_FALSE(dialog->RowRemove(row)->isEnabled()) << row;
        EXPECT_EQ(PictureStandsOut(dialog->RowRemove(row)->grab().toImage()), 0) << "row " << row;
    }
    EXPECT_GT(enabled, 100) << "the enabled button stands out on the dark list";

    ASSERT_FALSE(dialog->btAddMembers->isEnabled());
    // Away from the button's edges, the caption against the face: the
    // colour most of each row shows.
    const QImage add = dialog->btAddMembers->grab().toImage();
    int caption = 0;
    for (int y = 4; y < add.height() - 4; ++y) {
        QHash<int, int> greys;
        for (int x = 4; x < add.width() - 4; ++x)
            ++greys[qGray(add.pixel(x, y))];
        const int face = std::max_element(greys.cbegin(), greys.cend()).key();
        for (int x = 4; x < add.width() - 4; ++x)
            caption = qMax(caption, qAbs(qGray(add.pixel(x, y)) - face));
    }
    EXPECT_GE(caption, 20) << "the caption can be read";
    dialog->Free();
}

// The dialog as it looks: the project's picture on the window, the loading
// text on the list's colour, the list framed by the active-border colour,
// no row drawn selected after a click, and the dark theme's grey on the
// list and its filter box.
TEST_F(ProjectDialogsTest, TheAddMembersDialogShowsAFramedListWithoutSelection)
{
    void *project = createProjectThroughTheDialog(QStringLiteral("Finance"));
    auto *cmProject = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(project, true));
    ASSERT_NE(cmProject, nullptr);
    const TThemeRestore back;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ZelmoraOptions.ZelmoraTheme = dark ? themeDark : themeWindows;
        SetAppDarkMode(dark);
        auto *dialog = TBaseForm::Create<TZelmoraSyncAddProjectMembersForm>(nullptr);
        dialog->SetCMProject(cmProject);
        dialog->SetFilterUserUUIDList({QStringLiteral("u1")});
        dialog->PrepareShow();
        dialog->show();
        QTreeWidget *tree = dialog->vtCandidate->VTree;
        const QColor list = tree->palette().color(QPalette::Base);
        if (dark)
            EXPECT_EQ(list, QColor(48, 48, 48));
        QIcon picture;
        TImageLoadFunctions::LoadImageFromImageList(il16x16, dialog, &picture, cmProject->GetImageIndex(), false);
        EXPECT_EQ(dialog->windowIcon().pixmap(16).toImage(), picture.pixmap(16).toImage()) << "the project's picture";
        const QImage loading = dialog->laCandidateLoading->grab().toImage();
        EXPECT_EQ(loading.pixelColor(2, 2), list) << "the loading text stands on the list's colour";

        ASSERT_TRUE(waitUntil([&] { return dialog->btAdd->isEnabled(); }));
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        const QImage frame = dialog->laCandidateLoading->parentWidget()->grab().toImage(); // the list's panel
        const int middle = frame.height() / 3;
        EXPECT_EQ(frame.pixelColor(0, middle).rgb(), ColorToQColor(clActiveBorder).rgb()) << "the panel's colour frames the list";
        EXPECT_EQ(frame.pixelColor(1, middle), list) << "no second frame inside";
        if (dark)
            EXPECT_EQ(dialog->vtCandidate->beTextFilter->grab().toImage().pixelColor(6, 6), list);

        const QRect row = tree->visualItemRect(tree->topLevelItem(1));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 20, row.center().y()));
        ASSERT_EQ(dialog->laSelected->text(), QStringLiteral("1 of 2 selected"));
        const QImage rows = tree->viewport()->grab().toImage();
        EXPECT_EQ(rows.pixelColor(row.right() - 4, row.top() + 4), list) << "the clicked row is not drawn selected";
        EXPECT_EQ(rows.pixelColor(row.right() - 4, row.center().y()), list);
        dialog->Free();
    }
}

} // namespace
