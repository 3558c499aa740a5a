// The connection editor's settings profiles over the real libkor: the tree
// of the Main Profile and the saved profiles, new, duplicate, rename,
// delete and active profile, the profile-name line, and saving a profile
// that is not the active one.
#include "CCCallback.h"
#include "../common/TreeClicks.h"
#include "CCZelmora.h"
#include "CMServer.h"
#include "CMServerSettings.h"
#include "CONotificationCenter.h"
#include "Connection.h"
#include "DarkThemeControls.h"
#include "DialogServices.h"
#include "KorAbi.h"
#include "MessageDialog.h"
#include "RuntimeLibrary.h"
#include "ZelmoraRoutines_LibKor.h"
#include "WDialogForm.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "ConnectionWindowFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace connections_ConnectionProfilesTest {

using namespace libkorInterface;

// The dialog hook hands these codes back as the answer to the switch question: 6 makes the saved
// profile the active one, 7 saves it and leaves the active profile alone.
constexpr int AnswerSwitch = 6;
constexpr int AnswerDontSwitch = 7;

// Each test starts from one saved SQLite connection, reached through its handle in saved, and
// usually opens it in editor. Dialogs never wait for a user: the hook logs their text in messages
// and returns answer, so a test sets answer before the step that raises the question.
class ConnectionProfilesTest : public ConnectionWindowTest {
protected:

    // A fatal failure in the base SetUp only leaves that function, so it is checked here before
    // anything is built on a half-made fixture. The connection is saved last, when the hook can
    // already answer a question raised on the way.
    void SetUp() override
    {
        ConnectionWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterCCCallbackTable();
        // The questions with buttons of their own are answered here.
        SetModalDialogHook([this](QDialog &dialog) {
            // A dialog of another class is logged as an empty text instead of being skipped, so
            // the size of messages still counts it.
            auto *question = dynamic_cast<TWDialogForm *>(&dialog);
            messages.append(question ? question->laMessage->text() : QString());
            return answer;
        });
        saved = SavedConnection(dir.filePath(QStringLiteral("main.db")));
    }
    void TearDown() override
    {
        // The editor goes while the hook is still in place, so a dialog raised as it closes would
        // still be answered. The hook captures this fixture and must be cleared before the fixture
        // dies.
        editor.reset();
        SetModalDialogHook({});
        ConnectionWindowTest::TearDown();
    }


    // With a handle the form edits that object and gets no project; with null it starts a new
    // connection in the local project. The form is returned only after its prepare event has come
    // or the wait has failed, which is recorded but does not stop the test.
    std::unique_ptr<TConnectionForm> Open(void *object, bool supportProfile = true)
    {
        auto form = std::make_unique<TConnectionForm>();
        form->SetSupportProfile(supportProfile);
        bool prepared = false;
        // The handler is set before preparing starts, so an event that comes at once is not
        // missed. It holds a reference to the local flag, which is why it is taken off again
        // before this function returns.
        form->AfterPrepareEvent = [&prepared](QObject *) { prepared = true; };
        form->PrepareShowLibKor(ccSQLITE, 0, object, object ? nullptr : localProject(), false);
        form->show();
        EXPECT_TRUE(WaitFor([&] { return prepared; }));
        form->AfterPrepareEvent = nullptr;
        return form;
    }
    // False means the form's result did not become 1 in time, for instance because the save was
    // refused.
    bool Save(TConnectionForm &form)
    {
        form.btOK->click();
        return WaitFor([&] { return form.result() == 1; });
    }
    // The form is destroyed on return and only the object's handle lives on, which the tests then
    // reopen. Profile support is off here, so the connection starts with its Main Profile alone.
    void *SavedConnection(const QString &file)
    {
        auto form = Open(nullptr, false);
        // Names stay taken in the kept local project: one per test.
        form->edConnectionName->setText(QStringLiteral("profiled-") + QFileInfo(dir.path()).fileName());
        form->edDatabaseFile->setText(file);
        // An ASSERT cannot be used in a function that returns a value, so a failed save is
        // recorded and the handle is returned all the same.
        EXPECT_TRUE(Save(*form));
        return form->GetContextObjectHandle();
    }
    // Nodes stand in tree order, and those hidden by the filter are listed too.
    QStringList NodeTexts() const
    {
        QStringList texts;
        for (int index = 0; index < editor->vtProfile->topLevelItemCount(); ++index)
            texts.append(editor->vtProfile->topLevelItem(index)->text(0));
        return texts;
    }
    // The match is on the whole text, in its exact case, among the top-level nodes; null when
    // there is none.
    QTreeWidgetItem *Node(const QString &text) const
    {
        const QList<QTreeWidgetItem *> found = editor->vtProfile->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    QString Current() const
    {
        return editor->vtProfile->currentItem() ? editor->vtProfile->currentItem()->text(0) : QString();
    }
    // Types a name into the node's in-place editor and presses Return.
    void Rename(QTreeWidgetItem *node, const QString &name)
    {
        QTreeWidget *tree = editor->vtProfile;
        const QModelIndex index = tree->model()->index(tree->indexOfTopLevelItem(node), 0);
        // A node just made by New already has its in-place editor open, so editing is started only
        // when there is none.
        if (!tree->indexWidget(index))
            tree->editItem(node, 0);
        auto *edit = qobject_cast<QLineEdit *>(tree->indexWidget(index));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        // Qt's standard item delegate commits a Return through a queued call, so the node's text
        // may change only once pending events have run.
        QApplication::processEvents();
    }
    // The saved connection's profiles, read through the program's wrappers.
    struct SavedProfiles {
        QStringList files; // main first, then each saved profile
        int active = -1;   // index into files
    };
    // Reads what was really stored, not what the editor shows. The handles are gathered under the
    // server's read access, and then each settings object is read under an access of its own.
    SavedProfiles ReadSaved()
    {
        SavedProfiles result;
        std::unique_ptr<TCMBase> base(CreateCMObjectForHandle(saved));
        auto *server = dynamic_cast<TCMServer *>(base.get());
        server->beginReadAccess();
        // The default settings go in first, which is what makes index 0 the Main Profile in files
        // and in active.
        QList<void *> handles{server->getDefaultServerSettings()};
        for (quint32 index = 0; index < server->getServerSettingProfileCount(); ++index)
            handles.append(server->getServerSettingProfileAtIndex(qint32(index)));
        void *active = server->getServerSettings();
        server->endAccess();
        for (void *handle : handles) {
            std::unique_ptr<TCMBase> settings(CreateCMObjectForHandle(handle));
            settings->beginReadAccess();
            result.files.append(static_cast<TCMServerSettings *>(settings.get())->DatabaseFile());
            settings->endAccess();
            // The file was appended just before, so its index is the size less one: with two
            // profiles and the second active, the size is 2 and active becomes 1. Without a match
            // active stays -1.
            if (handle == active)
                result.active = int(result.files.size()) - 1;
        }
        return result;
    }

    int answer = 1;
    QTemporaryDir dir;
    void *saved = nullptr;
    // Assigning a newly opened form destroys the previous one only after the new one is ready, so
    // two editors on the same connection exist for a moment.
    std::unique_ptr<TConnectionForm> editor;
};

TEST_F(ConnectionProfilesTest, PanelShownForAnExistingConnectionThatOffersProfiles)
{
    struct Case {
        bool supportProfile;
        bool existing;
        bool panel;
        bool button;
    };
    // The button follows profile support alone, while the panel also needs an existing connection:
    // a new one offers the button with the panel still closed.
    const Case cases[] = {
        {true, true, true, true},
        {true, false, false, true},
        {false, true, false, false},
    };
    for (const Case &c : cases) {
        editor = Open(c.existing ? saved : nullptr, c.supportProfile);
        EXPECT_EQ(editor->plLeft->isVisible(), c.panel) << c.supportProfile << c.existing;
        EXPECT_EQ(editor->btLeftPanel->isVisible(), c.button) << c.supportProfile << c.existing;
        EXPECT_EQ(editor->btLeftPanel->isChecked(), c.panel) << c.supportProfile << c.existing;
    }
    // The button shows and hides the panel at any time.
    editor = Open(saved);
    editor->btLeftPanel->click();
    EXPECT_FALSE(editor->plLeft->isVisible());
    editor->btLeftPanel->click();
    EXPECT_TRUE(editor->plLeft->isVisible());
}

TEST_F(ConnectionProfilesTest, TheMainProfileAloneCanBeNeitherRenamedNorDeleted)
{
    editor = Open(saved);
    EXPECT_EQ(NodeTexts(), QStringList{QStringLiteral("Main Profile")});
    EXPECT_EQ(Current(), QStringLiteral("Main Profile"));
    EXPECT_FALSE(editor->laProfileName->isVisibleTo(editor.get()));

    QTreeWidgetItem *main = Node(QStringLiteral("Main Profile"));
    // Preparing the menu for a node is what sets the actions' enabled states, so it must come
    // before they are checked.
    ASSERT_TRUE(editor->PrepareProfileMenu(main));
    EXPECT_FALSE(editor->acDeleteProfile->isEnabled());
    EXPECT_FALSE(editor->acRenameProfile->isEnabled());
    EXPECT_FALSE(editor->acSetActiveProfile->isEnabled()) << "it is the active one";
    EXPECT_TRUE(editor->acDuplicateProfile->isEnabled());

    // The key goes straight to the tree and the rename is called directly, past the disabled menu
    // actions, so the handlers themselves have to refuse the Main Profile. No index widget at the
    // end means no in-place editor was opened.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(editor->vtProfile, &del);
    editor->acRenameProfileExecute();
    EXPECT_EQ(NodeTexts(), QStringList{QStringLiteral("Main Profile")});
    EXPECT_EQ(editor->vtProfile->indexWidget(editor->vtProfile->currentIndex()), nullptr);
}

TEST_F(ConnectionProfilesTest, NewCopiesTheMainProfileAndDuplicateTheSelectedOne)
{
    editor = Open(saved);
    const QString mainFile = editor->edDatabaseFile->text();
    editor->acNewProfileExecute();
    EXPECT_EQ(Current(), QStringLiteral("Profile 1"));
    EXPECT_NE(editor->vtProfile->indexWidget(editor->vtProfile->currentIndex()), nullptr)
        << "a new node starts in rename mode";
    EXPECT_EQ(editor->edDatabaseFile->text(), mainFile);
    EXPECT_FALSE(editor->edConnectionName->isEnabled()) << "only the Main Profile names the connection";
    EXPECT_TRUE(editor->laProfileName->isVisibleTo(editor.get()));
    EXPECT_EQ(editor->laProfileName->text(), QStringLiteral("Profile Name:  Profile 1"));

    // The pages now write into the new profile only.
    editor->edDatabaseFile->setText(dir.filePath(QStringLiteral("other.db")));
    // The name p10 is given before p2 exists, so the order checked below cannot come from the
    // order of creation.
    Rename(Node(QStringLiteral("Profile 1")), QStringLiteral("p10"));
    // New copies the Main Profile even while another profile is selected.
    editor->acNewProfileExecute();
    EXPECT_EQ(editor->edDatabaseFile->text(), mainFile);
    Rename(editor->vtProfile->currentItem(), QStringLiteral("p2"));
    // Numbers in names sort by value: p2 stands before p10, where a plain text comparison would
    // put p10 first. The Main Profile stays on top.
    EXPECT_EQ(NodeTexts(), (QStringList{QStringLiteral("Main Profile"), QStringLiteral("p2"), QStringLiteral("p10")}));

    editor->vtProfile->setCurrentItem(Node(QStringLiteral("p10")));
    EXPECT_EQ(editor->edDatabaseFile->text(), dir.filePath(QStringLiteral("other.db")));
    // p10 holds other.db and the Main Profile main.db, so the file shown after this tells which of
    // them was copied.
    editor->acDuplicateProfileExecute();
    EXPECT_EQ(editor->edDatabaseFile->text(), dir.filePath(QStringLiteral("other.db")));
    EXPECT_EQ(NodeTexts().size(), 4);

    editor->vtProfile->setCurrentItem(Node(QStringLiteral("Main Profile")));
    EXPECT_EQ(editor->edDatabaseFile->text(), mainFile) << "the Main Profile kept its own values";
    EXPECT_TRUE(editor->edConnectionName->isEnabled());
}

TEST_F(ConnectionProfilesTest, ARefusedRenameKeepsTheNameTheCoreLibraryHolds)
{
    editor = Open(saved);
    editor->acNewProfileExecute();
    Rename(editor->vtProfile->currentItem(), QStringLiteral("office"));
    editor->acNewProfileExecute();
    QTreeWidgetItem *second = editor->vtProfile->currentItem();
    const QString before = second->text(0);
    // OFFICE differs from the taken name office only in case, and the second name is blank; both
    // must leave the node's text as it was.
    for (const QString &refused : {QStringLiteral("OFFICE"), QStringLiteral("   ")}) {
        Rename(second, refused);
        EXPECT_EQ(second->text(0), before) << refused.toStdString();
    }
    // Spaces round the name are cut off, and the renamed node moves to its sorted place: home ends
    // up before office although it was made later.
    Rename(second, QStringLiteral("  home "));
    EXPECT_EQ(NodeTexts(), (QStringList{QStringLiteral("Main Profile"), QStringLiteral("home"), QStringLiteral("office")}));
}

TEST_F(ConnectionProfilesTest, DeletingTheActiveProfileMakesTheMainProfileActive)
{
    editor = Open(saved);
    editor->acNewProfileExecute();
    Rename(editor->vtProfile->currentItem(), QStringLiteral("a"));
    editor->acNewProfileExecute();
    Rename(editor->vtProfile->currentItem(), QStringLiteral("b"));
    editor->acNewProfileExecute();
    Rename(editor->vtProfile->currentItem(), QStringLiteral("c"));

    // Double-clicking makes a profile active; its first click selects it.
    treeclicks::DoubleClickItem(Node(QStringLiteral("b")));
    EXPECT_EQ(Current(), QStringLiteral("b"));
    // The active profile and the selected node are separate states, so both are checked after each
    // step.
    EXPECT_TRUE(editor->IsActiveProfile(TConnectionForm::ProfileOfNode(Node(QStringLiteral("b")))));
    editor->vtProfile->setCurrentItem(Node(QStringLiteral("b")));
    EXPECT_EQ(editor->laProfileName->text(), QStringLiteral("Profile Name:  b (Active)"));

    // Not the active one: the node above is selected, the active one stays.
    editor->vtProfile->setCurrentItem(Node(QStringLiteral("c")));
    // With c selected and b active, b is both the node above and the active one. The next delete
    // therefore hits the active profile without a new selection.
    editor->acDeleteProfileExecute();
    EXPECT_EQ(NodeTexts(), (QStringList{QStringLiteral("Main Profile"), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(Current(), QStringLiteral("b"));
    EXPECT_TRUE(editor->IsActiveProfile(TConnectionForm::ProfileOfNode(Node(QStringLiteral("b")))));

    // The active one: the Main Profile becomes active and selected.
    editor->acDeleteProfileExecute();
    EXPECT_EQ(Current(), QStringLiteral("Main Profile"));
    EXPECT_TRUE(editor->IsActiveProfile(TConnectionForm::ProfileOfNode(Node(QStringLiteral("Main Profile")))));
    EXPECT_EQ(editor->laProfileName->text(), QStringLiteral("Profile Name:  Main Profile (Active)"));
}

TEST_F(ConnectionProfilesTest, TheFilterMatchesNodeTextsWithoutCase)
{
    editor = Open(saved);
    editor->acNewProfileExecute();
    Rename(editor->vtProfile->currentItem(), QStringLiteral("Remote"));
    struct Case {
        const char *filter;
        bool mainShown;
        bool remoteShown;
    };
    // "mot" stands in the middle of Remote, so any part of the text matches. "PROFILE" finds only
    // the Main Profile because the other node was renamed. Filtered nodes are hidden, not removed,
    // so Node still finds them.
    const Case cases[] = {{"", true, true}, {"main", true, false}, {"PROFILE", true, false}, {"mot", false, true}};
    for (const Case &c : cases) {
        editor->edProfileFilter->setText(QString::fromLatin1(c.filter));
        EXPECT_EQ(!Node(QStringLiteral("Main Profile"))->isHidden(), c.mainShown) << c.filter;
        EXPECT_EQ(!Node(QStringLiteral("Remote"))->isHidden(), c.remoteShown) << c.filter;
    }
}

// The filter's search picture is the one every search box shows: no
// command (its action is disabled, so a click runs nothing), and the edited
// picture once a filter text is typed.
TEST_F(ConnectionProfilesTest, TheFiltersSearchPictureIsNoCommandAndShowsTheTyping)
{
    editor = Open(saved);
    QAction *picture = editor->edProfileFilter->findChild<QAction *>(QStringLiteral("SearchBoxImage"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->isEnabled());
    // The icon is compared as pixels at one fixed size, since the picture changes on the same
    // action object.
    const QImage empty = picture->icon().pixmap(16).toImage();
    editor->edProfileFilter->setFocus();
    QTest::keyClicks(editor->edProfileFilter, QStringLiteral("ma"));
    EXPECT_NE(picture->icon().pixmap(16).toImage(), empty);
    EXPECT_FALSE(picture->isEnabled());
    editor->edProfileFilter->clear();
    EXPECT_EQ(picture->icon().pixmap(16).toImage(), empty);
}

TEST_F(ConnectionProfilesTest, SavingAProfileThatIsNotActiveAsksWhetherToSwitch)
{
    const QString other = dir.filePath(QStringLiteral("other.db"));
    struct Case {
        int answer;
        int activeAfter;
    };
    // The refusal comes first and leaves the Main Profile active, so the second round saves a
    // profile that is still not active and is asked again. activeAfter is an index into the saved
    // files: 0 the Main Profile, 1 the new one.
    for (const Case c : {Case{AnswerDontSwitch, 0}, Case{AnswerSwitch, 1}}) {
        editor = Open(saved);
        // The first round saves the new profile, so the second finds two nodes and adds none; the
        // count of two files below relies on this.
        if (editor->vtProfile->topLevelItemCount() == 1)
            editor->acNewProfileExecute();
        editor->vtProfile->setCurrentItem(editor->vtProfile->topLevelItem(1));
        editor->edDatabaseFile->setText(other);
        // Messages from the earlier round would otherwise be counted with this save's single
        // question.
        messages.clear();
        answer = c.answer;
        ASSERT_TRUE(Save(*editor));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], QStringLiteral("Do you want to switch the active profile to \"Profile 1\"?"));
        const SavedProfiles profiles = ReadSaved();
        ASSERT_EQ(profiles.files.size(), 2);
        EXPECT_EQ(profiles.files[1], other) << "the profile's values are saved either way";
        EXPECT_EQ(profiles.active, c.activeAfter) << c.answer;
    }
}

} // namespace connections_ConnectionProfilesTest
