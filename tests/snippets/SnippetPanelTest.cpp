// The snippet panel and the snippet editor window over the real core
// library: a snippet made with two placeholders is listed and inserted by
// double click with its placeholders (Tab moving between them); the list is
// filtered for the editor's database type, a search and a label, while the
// editor's auto-complete gets every snippet of its type; copies and moves
// report on stacked bars; rows, window and search show their pictures.
// (That the snippets and their placeholders outlive a restart is the core
// library's test.)
#include "ConnectionWindowFixture.h"
#include "TreeClicks.h"
#include "DeadCommandJudge.h"

#include "CCZelmoraFetchObjects.h"
#include "CMProject.h"
#include "CMSnippet.h"
#include "EEAutoCompleteMemo.h"
#include "EEMemoDragData.h"
#include "ImageCollections.h"
#include "SnippetConnTypes.h"
#include "SnippetDesignForm.h"
#include "SnippetManagerFrame.h"
#include "NotificationBar.h"
#include "SnippetResponseBars.h"
#include "SnippetPanelHooks.h"
#include "CONotificationCenter.h"
#include "DialogServices.h"
#include "ZelmoraComboBox.h"
#include "ZelmoraComboBoxPopup.h"
#include "VTFilterFrame.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "libolm.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using namespace libkorInterface;

// The number of the project's list into which addSnippet() inserts through the core library.
constexpr qint32 ProjectSnippets = 19;

// An editor that keeps what the panel hands to its snippet list.
class TRecordingMemo : public TEEAutoCompleteMemo
{
public:
    // Each call for the snippet list replaces what was kept, so Snippets holds the latest
    // hand-over. The words still go on to the real editor, which behaves as usual.
    void AddAutoCompleteKeywords(std::int32_t ListID, const QList<TEEAutoCompleteKeyword> &Keywords) override
    {
        if (ListID == CallerListID)
            Snippets = Keywords;
        TEEAutoCompleteMemo::AddAutoCompleteKeywords(ListID, Keywords);
    }
    QList<TEEAutoCompleteKeyword> Snippets;
};

// Puts a panel and a recording editor over the project that ProjectWindowTest opens. A test adds
// snippets to the core library, calls show() for an editor type and syncAndReload() to bring the
// panel up to date, then reads visibleNames(). The snippet window is reached through the design
// form hook.
class SnippetPanelTest : public ProjectWindowTest {
protected:
    void SetUp() override
    {
        LoadLibolm();
        ASSERT_EQ(LibolmLoadStatus(), 3);
        ProjectWindowTest::SetUp();
        // A failed ASSERT in the base class returns only from its own SetUp. Without this check
        // the lines below would use a facade that was not set up.
        if (HasFatalFailure())
            return;
        // The fetcher takes its handle from the facade, so it follows the base set-up, and it is
        // in place before the panel is created.
        fetcher.FCCHandle = facade.FCCHandle;
        CoreObjectFetcher = &fetcher;
        host = new QWidget;
        host->resize(600, 400);
        memo = new TRecordingMemo;
        memo->InitEditor(host);
        panel = new TSnippetManagerFrame(host);
        panel->SetSnippetMemo(memo);
    }
    void TearDown() override
    {
        // The hook captures locals of the finished test, so it goes first.
        TSnippetManagerFrame::SetDesignFormHook({});
        // The panel is a child of host and goes with it. A test that moves the panel to another
        // parent has to bring it back before that parent is freed.
        delete host;
        // A fetch started by the panel finishes before its fetcher goes.
        if (ThreadCenter)
            ThreadCenter->WaitThreadsTerminate();
        CoreObjectFetcher = nullptr;
        ProjectWindowTest::TearDown();
    }

    TCMProject *project() { return TSnippetManagerFrame::LocalProject(); }
    // What the program does when the core library reports the project's
    // snippets: the wrappers follow, then the host reloads the panel.
    void syncAndReload()
    {
        // The wrappers have to exist before the reload, because the panel's rows are built on them
        // and not on the core library's list directly.
        SyncObjectChildList(project(), gnSnippet);
        panel->ReloadSnippets();
    }
    void show(TCCConnType editorType)
    {
        panel->SetProject(project());
        panel->PrepareShow();
        panel->SetConnType(editorType);
    }
    // A snippet put straight into the project's list.
    void addSnippet(const std::string &name, TCCConnType type, bool preset = false, const std::string &label = {},
                    const std::string &comment = {}, const std::string &text = "SELECT 1")
    {
        // The access to the list ends before the new object is opened for writing. Each begin
        // needs its endAccess with the same pointer.
        void *list = facade.beginReadWriteAccess(localProject());
        void *made = kor::objectInsertNewObject(facade.FCCHandle, list, ProjectSnippets, Snippet, -1);
        facade.endAccess(list);
        void *accessor = facade.beginReadWriteAccess(made);
        // The numbers name the snippet's fields: 1 the name, 21 the preset flag, 22 the database
        // type, 23 the label, 24 the remarks and 25 the code.
        kor::objectWriteString(accessor, 1, name.c_str(), -1);
        kor::objectWriteBool(accessor, 21, preset ? 1 : 0, -1);
        kor::objectWriteInt(accessor, 22, qint32(type), -1);
        kor::objectWriteString(accessor, 23, label.c_str(), -1);
        kor::objectWriteString(accessor, 24, comment.c_str(), -1);
        kor::objectWriteString(accessor, 25, text.c_str(), -1);
        facade.endAccess(accessor);
    }
    // A handle without a TCMSnippet wrapper is passed over, so a name missing here can also mean
    // that syncAndReload() was not called.
    QStringList visibleNames()
    {
        QStringList names;
        for (void *handle : panel->VisibleSnippets())
            if (auto *snippet = dynamic_cast<TCMSnippet *>(ObtainCMBaseByHandle(handle, false)))
                names << snippet->FName_Cache;
        return names;
    }
    // A new snippet made in the editor window as a user makes it: name,
    // code, and a placeholder over each given range.
    void makeSnippetInWindow(const QString &name, const QByteArray &code, const QList<TEEPlaceholder> &ranges)
    {
        bool saved = false;
        // The hook runs inside OpenSnippetDesignForm(), before that returns, which is why the
        // lambda may use these locals by reference.
        TSnippetManagerFrame::SetDesignFormHook([&](TSnippetDesignForm *form) {
            // The window loads in the background and must not be touched earlier. A failed ASSERT
            // leaves only the lambda, and saved then stays false and fails the test at the end.
            ASSERT_TRUE(WaitFor([form] { return form->IsPrepared(); }));
            EXPECT_FALSE(form->Caption().startsWith(QStringLiteral("* ")));
            form->NameEdit()->setText(name);
            // setText() does not send textEdited, which Qt keeps for typing. Without this signal
            // the window would not take the new name as an edit.
            emit form->NameEdit()->textEdited(name);
            EXPECT_TRUE(form->Caption().startsWith(QStringLiteral("* ")));
            form->EEMemo_Code()->SetText(code);
            for (const TEEPlaceholder &range : ranges) {
                // The end is exclusive: the range {14, 6} selects from 14 to 20.
                form->EEMemo_Code()->SetSelectionStart(0, range.StartPos);
                form->EEMemo_Code()->SetSelectionEnd(0, range.StartPos + range.Length);
                form->AddPlaceholderOverSelection();
            }
            form->Save();
            // Saving finishes later, and the window then reports it with the modal result 1.
            saved = WaitFor([form] { return form->ModalResult() == 1; });
        });
        panel->OpenSnippetDesignForm(nullptr, false);
        EXPECT_TRUE(saved);
    }

    TCCZelmoraFetchObjects fetcher;
    QWidget *host = nullptr;
    TRecordingMemo *memo = nullptr;
    TSnippetManagerFrame *panel = nullptr;
};

} // namespace

TEST_F(SnippetPanelTest, ASnippetMadeInTheWindowIsInsertedWithItsPlaceholdersAndTabMovesBetweenThem)
{
    show(ccPGSQL);
    const QByteArray code = "SELECT * FROM orders WHERE id = 0";
    makeSnippetInWindow(QStringLiteral("Order by id"), code, {{14, 6}, {32, 1}});
    // In this code "orders" begins at 14 and is 6 long, and the final 0 stands at 32.
    syncAndReload();
    ASSERT_EQ(visibleNames(), QStringList{QStringLiteral("Order by id")});

    memo->SetText(QByteArray("-- x\n"));
    // The text before is 5 bytes long, so the caret is at its end and the snippet's ranges move by
    // 5: 14 becomes 19 and 32 becomes 37.
    memo->SetCurrentPosition(5);
    panel->InsertSnippetOf(panel->List()->item(0));
    EXPECT_EQ(memo->GetTextPointer(), QByteArray("-- x\n") + code);
    QList<TEEPlaceholder> placeholders;
    memo->GetPlaceholders(placeholders);
    EXPECT_EQ(placeholders, (QList<TEEPlaceholder>{{19, 6}, {37, 1}}));
    // The first placeholder after the insertion point is selected ...
    EXPECT_EQ(memo->GetSelectionStart(0), 19);
    // 19 + 6 = 25: the whole word is selected, ready to be typed over.
    EXPECT_EQ(memo->GetSelectionEnd(0), 25);
    // ... and Tab goes on to the next.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // Sent to the inner editing window, since that is the widget that receives the keys.
    QApplication::sendEvent(memo->EditingWindow(), &tab);
    EXPECT_EQ(memo->GetSelectionStart(0), 37);
    EXPECT_EQ(memo->GetSelectionEnd(0), 38);
}

// The window as a user works it: the code typed, its last two characters
// selected with Shift+Left, the placeholder button and Save clicked.
TEST_F(SnippetPanelTest, APlaceholderMadeWithTheKeysAndTheButtonIsSavedWithTheSnippet)
{
    show(ccSQLITE);
    bool saved = false;
    TSnippetManagerFrame::SetDesignFormHook([&](TSnippetDesignForm *form) {
        ASSERT_TRUE(WaitFor([form] { return form->IsPrepared(); }));
        form->show();
        form->activateWindow();
        // Typed keys and focus need an active window, so the test stops here if it cannot get one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        QTest::keyClicks(form->NameEdit(), QStringLiteral("Top orders"));
        QWidget *code = form->EEMemo_Code()->EditingWindow();
        code->setFocus();
        QTest::keyClicks(code, QStringLiteral("SELECT * FROM orders LIMIT 10"));
        // The code is 29 characters long, so two steps to the left select from 27 to 29, the "10".
        QTest::keyClick(code, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(code, Qt::Key_Left, Qt::ShiftModifier);
        auto *add = form->findChild<QToolButton *>(QStringLiteral("btAddPlaceholder"));
        ASSERT_NE(add, nullptr);
        QTest::mouseClick(add, Qt::LeftButton);
        QList<TEEPlaceholder> set;
        form->EEMemo_Code()->GetPlaceholders(set);
        // Checked before saving, so a failure shows whether the button or the saving lost the
        // placeholder.
        ASSERT_EQ(set, (QList<TEEPlaceholder>{{27, 2}}));
        QTest::mouseClick(form->SaveButton(), Qt::LeftButton);
        saved = WaitFor([form] { return form->ModalResult() == 1; });
    });
    panel->OpenSnippetDesignForm(nullptr, false);
    ASSERT_TRUE(saved);
    syncAndReload();
    ASSERT_EQ(panel->List()->count(), 1);
    // With an empty editor nothing shifts the range, and it must come back as {27, 2}.
    memo->SetText(QByteArray());
    panel->InsertSnippetOf(panel->List()->item(0));
    QList<TEEPlaceholder> placeholders;
    memo->GetPlaceholders(placeholders);
    EXPECT_EQ(placeholders, (QList<TEEPlaceholder>{{27, 2}}));
}

TEST_F(SnippetPanelTest, TheListShowsTheSnippetsThatFitTheEditorsDatabaseType)
{
    addSnippet("general", ccUnknown);
    addSnippet("mysql", ccMYSQL);
    addSnippet("mariadb", ccMARIADB);
    addSnippet("postgres", ccPGSQL);
    addSnippet("mongo", ccMONGODB);
    addSnippet("redis", ccREDIS);
    addSnippet("preset mysql", ccMYSQL, true);
    struct Case {
        TCCConnType editor;
        QStringList shown;
    };
    // "general" fits the SQL editors but not MongoDB or Redis, and a MySQL editor takes MariaDB
    // snippets too. The names are expected in sorted order, not in the order they were added.
    const QList<Case> cases = {
        {ccMYSQL, {"general", "mariadb", "mysql", "preset mysql"}},
        {ccPGSQL, {"general", "postgres"}},
        {ccMONGODB, {"mongo"}},
        {ccREDIS, {"redis"}},
    };
    show(ccMYSQL);
    for (const Case &c : cases) {
        panel->SetConnType(c.editor);
        // The reload after each change of type shows that the filter holds for a newly built list.
        syncAndReload();
        EXPECT_EQ(visibleNames(), c.shown) << int(c.editor);
    }
    // Presets hidden; other types shown.
    panel->SetConnType(ccMYSQL);
    panel->ToggleShowPresetSnippets();
    EXPECT_EQ(visibleNames(), (QStringList{"general", "mariadb", "mysql"}));
    // A panel made later starts with the choice.
    EXPECT_FALSE(TSnippetManagerFrame().ShowPresetSnippets());
    // The choice outlives a panel, so it is turned back on here. Otherwise the panels of later
    // tests would start with their presets hidden.
    panel->ToggleShowPresetSnippets();
    EXPECT_TRUE(TSnippetManagerFrame().ShowPresetSnippets());
    panel->ToggleShowDiffConnTypeSnippets();
    // With presets and other types shown, all seven snippets added above appear.
    EXPECT_EQ(visibleNames().size(), 7);
    panel->ToggleShowDiffConnTypeSnippets();
}

TEST_F(SnippetPanelTest, SearchLooksAtNameAndRemarksAndTheLabelFilterKeepsItsChoice)
{
    addSnippet("Totals", ccPGSQL, false, "Reports", "Sum by ORDER date", "SELECT sum(x) FROM t");
    // This one has the searched word only in its code, which the search must not look at. "Totals"
    // has it in its remarks, in capitals, and is found.
    addSnippet("Users", ccPGSQL, false, "Admin", "", "SELECT * FROM orders");
    addSnippet("Top 10", ccPGSQL, false, "Reports");
    addSnippet("Top 2", ccPGSQL, false, "Reports");
    show(ccPGSQL);
    syncAndReload();
    // Natural order: 2 before 10.
    EXPECT_EQ(visibleNames(), (QStringList{"Top 2", "Top 10", "Totals", "Users"}));
    panel->TextFilter()->setText(QStringLiteral("order"));
    EXPECT_EQ(visibleNames(), QStringList{"Totals"});
    // Escape empties the search.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(panel->TextFilter(), &escape);
    EXPECT_TRUE(panel->TextFilter()->text().isEmpty());
    EXPECT_EQ(visibleNames().size(), 4);
    // The labels come from the snippets, so one can be chosen only after a reload has filled the
    // box.
    panel->Labels()->setCurrentText(QStringLiteral("Reports"));
    EXPECT_EQ(visibleNames(), (QStringList{"Top 2", "Top 10", "Totals"}));
    // A reload fills the labels again, and the chosen one has to survive that.
    syncAndReload();
    EXPECT_EQ(panel->Labels()->currentText(), QStringLiteral("Reports"));
}

TEST_F(SnippetPanelTest, APresetOpensReadOnlyAndItsMenuOffersNoDelete)
{
    addSnippet("Preset", ccPGSQL, true);
    show(ccPGSQL);
    syncAndReload();
    QListWidgetItem *item = panel->List()->item(0);
    panel->List()->setCurrentItem(item);
    // Sets which entries the menu shows for this row without opening it, so no popup has to be
    // handled.
    panel->PreparePopupFor(item);
    QStringList shown;
    for (QAction *action : panel->PopupMenu()->actions())
        if (action->isVisible() && !action->isSeparator())
            shown << action->text();
    EXPECT_FALSE(shown.contains(QStringLiteral("Delete Snippet")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Edit Snippet...")));

    bool checked = false;
    TSnippetManagerFrame::SetDesignFormHook([&](TSnippetDesignForm *form) {
        ASSERT_TRUE(WaitFor([form] { return form->IsPrepared(); }));
        EXPECT_EQ(form->Caption(), QStringLiteral("Edit Snippet (Read Only)"));
        // With nothing to save, the Save button is gone and Cancel becomes a plain "OK".
        EXPECT_TRUE(form->SaveButton()->isHidden());
        EXPECT_EQ(form->CancelButton()->text(), QStringLiteral("OK"));
        checked = true;
    });
    panel->OpenSnippetDesignForm(panel->SnippetOf(item)->FCCHandle, false);
    // Set at the end of the hook, so it also reveals a hook that never ran or that an ASSERT left
    // early.
    EXPECT_TRUE(checked);
}

TEST_F(SnippetPanelTest, TheWindowOffersTheDatabaseTypesThatFitTheEditor)
{
    struct Case {
        TCCConnType editor;
        bool filter;
        QStringList types;
    };
    // With the filter on, the window follows the same rule as the panel, and MongoDB and Redis
    // offer only themselves. With it off, all eleven types are offered whatever the editor is.
    const QList<Case> cases = {
        {ccMYSQL, true, {"General", "MySQL", "MariaDB"}},
        {ccMONGODB, true, {"MongoDB"}},
        {ccREDIS, true, {"Redis"}},
        {ccMYSQL, false,
         {"General", "MySQL", "PostgreSQL", "SQL Server", "Oracle", "SQLite", "MariaDB", "MongoDB", "Redis",
          "Snowflake", "Dameng"}},
    };
    panel->SetProject(project());
    for (const Case &c : cases) {
        TSnippetDesignForm *form = TBaseForm::Create<TSnippetDesignForm>();
        form->SetConnType(c.editor);
        form->SetFilterConnType(c.filter);
        // No snippet handle means a new snippet, which will belong to the given project.
        form->PrepareShowLibKor(nullptr, localProject(), false);
        ASSERT_TRUE(WaitFor([form] { return form->IsPrepared(); }));
        QStringList types;
        for (int i = 0; i < form->DatabaseTypeCombo()->count(); ++i)
            types << form->DatabaseTypeCombo()->itemText(i);
        EXPECT_EQ(types, c.types) << int(c.editor);
        // Closing a window without edits asks nothing.
        EXPECT_TRUE(form->CanCloseWithoutAsking());
        form->Free();
    }
    // A MariaDB snippet fits a MySQL editor in the window and in the panel alike.
    EXPECT_TRUE(SnippetConnTypeFits(ccMYSQL, ccMARIADB));
}

TEST_F(SnippetPanelTest, ADropNamesItsSnippetOnlyThroughALiveHandle)
{
    addSnippet("Dropped", ccPGSQL, false, {}, {}, "SELECT 1");
    show(ccPGSQL);
    syncAndReload();
    TCMSnippet *snippet = panel->SnippetOf(panel->List()->item(0));
    ASSERT_NE(snippet, nullptr);
    // The handle has to come back unchanged from the block that a drag carries.
    EXPECT_EQ(FirstDraggedObject(DraggedObjectBlock(snippet->FCCHandle)), snippet->FCCHandle);
    int stale = 0;
    // A value that names no live snippet inserts nothing more than the text:
    // a stale value, a live object that is no snippet, none at all.
    ASSERT_TRUE(EEMemoInsertDroppedSnippet);
    // The first value is the address of a plain int, so the function has to find out that it is no
    // live object without reading it as one.
    for (void *named : {static_cast<void *>(&stale), localProject(), static_cast<void *>(nullptr)}) {
        // The drop itself has already put the text in, so what the function may add is the
        // placeholders. Text that appears twice would show up in the last check.
        memo->SetText(QByteArray("SELECT 1"));
        EEMemoInsertDroppedSnippet(memo, named, 0);
        QList<TEEPlaceholder> placeholders;
        memo->GetPlaceholders(placeholders);
        EXPECT_TRUE(placeholders.isEmpty());
        EXPECT_EQ(memo->GetTextPointer(), QByteArray("SELECT 1"));
    }
}

TEST_F(SnippetPanelTest, AutoCompleteGetsEverySnippetOfTheEditorsTypeWhateverTheListShows)
{
    addSnippet("general", ccUnknown, false, "Misc", "", "SELECT 0");
    addSnippet("preset", ccPGSQL, true, "Flow Control");
    addSnippet("mine", ccPGSQL, false, "Reports", "Sum by order", "SELECT sum(x) FROM t");
    addSnippet("mongo", ccMONGODB, false, "Reports", "order");
    show(ccPGSQL);
    // Presets off, a search text and a label narrow the list to one row, and none of the three may
    // reach what auto-complete gets.
    panel->ToggleShowPresetSnippets();
    panel->TextFilter()->setText(QStringLiteral("order"));
    syncAndReload();
    // Chosen after the first reload, which puts "Reports" among the labels.
    panel->Labels()->setCurrentText(QStringLiteral("Reports"));
    syncAndReload();
    EXPECT_EQ(visibleNames(), QStringList{"mine"});
    QStringList offered;
    for (const TEEAutoCompleteKeyword &word : memo->Snippets) {
        EXPECT_EQ(word.WordType, 18);
        offered << QString::fromUtf8(word.Name);
    }
    // Only the MongoDB snippet is missing, because of its type. The order is by name, which puts
    // "mine" at index 1 below.
    EXPECT_EQ(offered, (QStringList{"general", "mine", "preset"}));
    ASSERT_EQ(memo->Snippets.size(), 3);
    const TEEAutoCompleteKeyword &mine = memo->Snippets[1];
    EXPECT_EQ(mine.InsertString, QByteArray("SELECT sum(x) FROM t"));
    EXPECT_EQ(mine.SubInfo, QByteArray("Reports"));
    EXPECT_EQ(mine.Comment, QByteArray("Sum by order"));
    // Puts the lasting preset choice back for the tests that follow.
    panel->ToggleShowPresetSnippets();
}

TEST_F(SnippetPanelTest, CopiesAndMovesStackTheirBarsNewestAtTheBottomAndReportFailures)
{
    // Without this the panel has no bars to report on.
    InstallSnippetResponseBars();
    addSnippet("Mine", ccPGSQL);
    show(ccPGSQL);
    syncAndReload();
    QListWidgetItem *item = panel->List()->item(0);
    panel->List()->setCurrentItem(item);
    // No cloud is signed in: neither is offered, and the project chooser
    // stays hidden.
    EXPECT_TRUE(panel->Projects()->isHidden());
    panel->PreparePopupFor(item);
    EXPECT_FALSE(panel->CopySnippetToMenu()->menuAction()->isVisible());
    EXPECT_FALSE(panel->MoveSnippetToMenu()->menuAction()->isVisible());
    // A place that is no project starts nothing.
    panel->CopyMoveSnippetToProject(panel->SnippetOf(item)->FCCHandle, false);
    EXPECT_TRUE(panel->ResponseBars().isEmpty());

    // Into its own project: the core library refuses both.
    panel->CopyMoveSnippetToProject(localProject(), true);
    panel->CopyMoveSnippetToProject(localProject(), false);
    // The bars are listed oldest first: the move, then the copy.
    const QList<QWidget *> bars = panel->ResponseBars();
    ASSERT_EQ(bars.size(), 2);
    auto *older = qobject_cast<TNotificationBar *>(bars[0]);
    auto *newer = qobject_cast<TNotificationBar *>(bars[1]);
    ASSERT_TRUE(older && newer);
    EXPECT_TRUE(older->Message().startsWith(QStringLiteral("Moving snippet \"Mine\" to project \"")));
    // Both requests are answered later. Each bar then changes from its progress text to the
    // failure and takes the error style.
    ASSERT_TRUE(WaitFor([&] { return older->GetStyle() == nbsError && newer->GetStyle() == nbsError; }));
    EXPECT_TRUE(older->Message().startsWith(QStringLiteral("Failed to move snippet \"Mine\" to project \"")));
    EXPECT_TRUE(newer->Message().startsWith(QStringLiteral("Failed to copy snippet \"Mine\" to project \"")));
    // The newer bar ends at the list's lower edge and the older one sits directly on top of it,
    // with no gap.
    const int bottom = panel->List()->height();
    EXPECT_EQ(newer->y() + newer->height(), bottom);
    EXPECT_EQ(older->y() + older->height(), newer->y());
    EXPECT_EQ(older->AutoHideInterval(), 5000);

    // The older one hides; the newer keeps its place at the bottom.
    older->AutoHideTick();
    EXPECT_EQ(panel->ResponseBars(), QList<QWidget *>{newer});
    EXPECT_EQ(newer->y() + newer->height(), bottom);
    // The snippet stays where it was.
    syncAndReload();
    EXPECT_EQ(visibleNames(), QStringList{"Mine"});
}

TEST_F(SnippetPanelTest, ACloudSaveConflictIsSettledByTheUserAndThenClosesTheWindow)
{
    addSnippet("Shared", ccPGSQL);
    show(ccPGSQL);
    syncAndReload();
    void *snippet = panel->SnippetOf(panel->List()->item(0))->FCCHandle;
    void *settled = nullptr;
    // Takes the place of asking the user, and records which snippet the window wants settled.
    SnippetPanelHooks().ResolveConflict = [&](QWidget *, void *handle) { settled = handle; };
    bool closed = false;
    TSnippetManagerFrame::SetDesignFormHook([&](TSnippetDesignForm *form) {
        ASSERT_TRUE(WaitFor([form] { return form->IsPrepared(); }));
        form->NameEdit()->setText(QStringLiteral("Shared 2"));
        emit form->NameEdit()->textEdited(QStringLiteral("Shared 2"));
        // The window has to hold an unsaved edit first, or the later check that it closes without
        // asking would prove nothing.
        ASSERT_FALSE(form->CanCloseWithoutAsking());
        // The notification is addressed to the core's form object, not to the Qt window, so that
        // object has to be fetched from the form service.
        void *formObject = CoreFacade->obtainFormServiceCMFormRef(form->FormService());
        ASSERT_NE(formObject, nullptr);
        NotificationCenter->postNotification(QStringLiteral("ZelmoraCloudSaveFileConflict"), formObject, nullptr);
        closed = WaitFor([form] { return form->ModalResult() == 1; });
        // Once the conflict is settled the edit no longer counts as unsaved, although Save was not
        // pressed.
        EXPECT_TRUE(form->CanCloseWithoutAsking());
    });
    panel->OpenSnippetDesignForm(snippet, false);
    // TearDown does not clear this hook, and it refers to a local of this test.
    SnippetPanelHooks().ResolveConflict = nullptr;
    EXPECT_TRUE(closed);
    EXPECT_EQ(settled, snippet);
}

TEST_F(SnippetPanelTest, ASnippetFromSelectedTextOpensUnmodifiedAndClosingItSavesNothing)
{
    show(ccPGSQL);
    syncAndReload();
    bool checked = false;
    TSnippetManagerFrame::SetDesignFormHook([&](TSnippetDesignForm *form) {
        ASSERT_TRUE(WaitFor([form] { return form->IsPrepared(); }));
        EXPECT_EQ(form->EEMemo_Code()->GetTextPointer(), QByteArray("SELECT 42 FROM t"));
        // No "* " in front: the text is there from the start but does not count as an edit.
        EXPECT_EQ(form->Caption(), QStringLiteral("New Snippet"));
        EXPECT_TRUE(form->CanCloseWithoutAsking());
        checked = true;
    });
    panel->NewSnippetFromString(QStringLiteral("SELECT 42 FROM t"));
    EXPECT_TRUE(checked);
    syncAndReload();
    // Opening the window must not have put a snippet into the project.
    EXPECT_TRUE(visibleNames().isEmpty());
}

TEST_F(SnippetPanelTest, DeletingAsksFirstAndTheReloadRemovesExactlyThatRow)
{
    addSnippet("Alpha", ccPGSQL);
    addSnippet("Beta", ccPGSQL);
    addSnippet("Gamma", ccPGSQL);
    show(ccPGSQL);
    syncAndReload();
    // The item pointers are kept to see later that the reload kept these rows and did not build
    // new ones with the same names.
    QListWidgetItem *alpha = panel->List()->item(0);
    QListWidgetItem *gamma = panel->List()->item(2);
    panel->List()->setCurrentRow(1);
    QString asked;
    // Cancelled: nothing goes.
    SetModalDialogHook([&](QDialog &dialog) {
        // The question is taken from the dialog's last label. The check for an empty list comes
        // first, because last() needs an element.
        asked = dialog.findChildren<QLabel *>().isEmpty() ? QString() : dialog.findChildren<QLabel *>().last()->text();
        return 0;
    });
    panel->DeleteSelectedSnippet();
    // Deleting may go on in a worker thread. Waiting for it first makes sure that a deletion
    // started in spite of the cancel is seen.
    if (ThreadCenter)
        ThreadCenter->WaitThreadsTerminate();
    syncAndReload();
    EXPECT_EQ(visibleNames(), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_TRUE(asked.contains(QStringLiteral("\"Beta\"")));

    // 1 confirms the question, where the 0 above cancelled it.
    SetModalDialogHook([](QDialog &) { return 1; });
    // Selects "Beta" again, so that the test does not depend on the selection surviving the
    // reload.
    panel->List()->setCurrentRow(1);
    panel->DeleteSelectedSnippet();
    SetModalDialogHook({});
    if (ThreadCenter)
        ThreadCenter->WaitThreadsTerminate();
    syncAndReload();
    EXPECT_EQ(visibleNames(), (QStringList{"Alpha", "Gamma"}));
    // The rows of the others are the same rows.
    EXPECT_EQ(panel->List()->item(0), alpha);
    // Gamma moves up from row 2 to row 1 but is still the same item.
    EXPECT_EQ(panel->List()->item(1), gamma);
}

namespace {

// The colour at a point of a 32x32 picture as drawn, and whether it is near
// an expected one (smoothing changes edges by a few steps).
bool near(QRgb drawn, QRgb expected)
{
    // Each channel is compared by itself: for an expected 0x75, which is 117, anything from 109 to
    // 125 passes.
    return qAbs(qRed(drawn) - qRed(expected)) <= 8 && qAbs(qGreen(drawn) - qGreen(expected)) <= 8 &&
           qAbs(qBlue(drawn) - qBlue(expected)) <= 8;
}

// QImage counts pictures of different formats as unequal, so both sides of a comparison are
// brought to the same one.
QImage collectionPicture(const QString &name)
{
    return ImageCollection32x32()
        ->GetSourceImage(ImageCollection32x32()->IndexOf(name), 32, 32)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The head band of a snippet picture carries its type's colour; the status
// mark's disc (clear of its sign) its status colour.
constexpr QPoint HeadBand(16, 5);
constexpr QPoint StatusMark(5, 27);

} // namespace

TEST_F(SnippetPanelTest, RowsShowTheirTypesPictureAndACloudSnippetItsStatusMark)
{
    addSnippet("Mine", ccMYSQL);
    addSnippet("Preset", ccUnknown, true);
    show(ccMYSQL);
    syncAndReload();
    ASSERT_EQ(visibleNames(), (QStringList{"Mine", "Preset"}));
    TCMSnippet *mine = panel->SnippetOf(panel->List()->item(0));
    // Written straight into the wrapper, since no cloud is signed in. No reload follows before the
    // drawing, so the values stay as set.
    mine->FIsCloudObject_Cache = true;
    mine->FCloudSyncStatus_Cache = CloudSyncStatusPending;
    panel->resize(300, 400);
    panel->List()->resize(300, 300);
    // Lays the rows out now, so that the picture and the row rectangles below belong to the same
    // state.
    panel->List()->doItemsLayout();
    const QImage drawn = panel->List()->viewport()->grab().toImage();
    // The picture starts 8 pixels in from the row's corner. The head band is thus read at (24, 13)
    // in the row and the status mark at (13, 35).
    const QPoint mineIcon = panel->List()->visualItemRect(panel->List()->item(0)).topLeft() + QPoint(8, 8);
    const QPoint presetIcon = panel->List()->visualItemRect(panel->List()->item(1)).topLeft() + QPoint(8, 8);
    EXPECT_TRUE(near(drawn.pixel(mineIcon + HeadBand), qRgb(0x00, 0x75, 0x8F))) << "the MySQL picture";
    EXPECT_TRUE(near(drawn.pixel(presetIcon + HeadBand), qRgb(0x6B, 0x7A, 0x8F))) << "the General picture";
    EXPECT_TRUE(near(drawn.pixel(mineIcon + StatusMark), qRgb(0xE8, 0xA3, 0x17))) << "the pending mark";
    EXPECT_FALSE(near(drawn.pixel(presetIcon + StatusMark), qRgb(0xE8, 0xA3, 0x17))) << "a preset has no mark";
    // A row is tall enough for its picture and its margins.
    EXPECT_GE(panel->List()->visualItemRect(panel->List()->item(0)).height(), 48);
}

TEST_F(SnippetPanelTest, TheWindowsPictureFollowsTheTypeAndAPresetShowsThePresetPicture)
{
    panel->SetProject(project());
    TSnippetDesignForm *form = TBaseForm::Create<TSnippetDesignForm>();
    form->SetConnType(ccMYSQL);
    // With the filter on, a MySQL editor would not offer PostgreSQL, which is chosen below.
    form->SetFilterConnType(false);
    form->PrepareShowLibKor(nullptr, localProject(), false);
    ASSERT_TRUE(WaitFor([form] { return form->IsPrepared(); }));
    // Reads the picture anew at each call, so it can be used before and after the type changes.
    const auto shown = [form] {
        return form->TypeIcon()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    EXPECT_EQ(shown(), collectionPicture(SnippetPictureName(ccMYSQL, false)));
    form->DatabaseTypeCombo()->setCurrentIndex(form->DatabaseTypeCombo()->findText(QStringLiteral("PostgreSQL")));
    // A user's own snippet has the picture ending in "_User", and the preset opened below the one
    // without it.
    EXPECT_EQ(shown(), collectionPicture(QStringLiteral("OV_32_Snippet_PostgreSQL_User")));
    form->Free();

    addSnippet("Preset", ccPGSQL, true);
    show(ccPGSQL);
    syncAndReload();
    bool checked = false;
    TSnippetManagerFrame::SetDesignFormHook([&](TSnippetDesignForm *opened) {
        ASSERT_TRUE(WaitFor([opened] { return opened->IsPrepared(); }));
        EXPECT_EQ(opened->TypeIcon()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  collectionPicture(QStringLiteral("OV_32_Snippet_PostgreSQL")));
        checked = true;
    });
    panel->OpenSnippetDesignForm(panel->SnippetOf(panel->List()->item(0))->FCCHandle, false);
    EXPECT_TRUE(checked);
}

TEST_F(SnippetPanelTest, TheWindowsCaptionBarShowsNoIconNotEvenTheProgramsOwn)
{
    const QIcon savedIcon = QApplication::windowIcon();
    QPixmap program(32, 32);
    program.fill(Qt::red);
    // Qt gives a window without an icon of its own that of the application. The red picture makes
    // sure there is one to inherit, or the test would pass for want of it.
    QApplication::setWindowIcon(QIcon(program));
    show(ccSQLITE);
    bool checked = false;
    TSnippetManagerFrame::SetDesignFormHook([&](TSnippetDesignForm *form) {
        ASSERT_TRUE(WaitFor([form] { return form->IsPrepared(); }));
        form->show();
        // The native window exists only once the form has been shown.
        ASSERT_NE(form->windowHandle(), nullptr);
        // The widget and its native window each carry an icon, and both must come out empty at the
        // usual sizes.
        for (const QIcon &icon : {form->windowIcon(), form->windowHandle()->icon()})
            for (int size : {16, 32, 48})
                EXPECT_TRUE(icon.pixmap(size, size).isNull()) << size;
        form->hide();
        checked = true;
    });
    QTest::mouseClick(panel->NewSnippetButton(), Qt::LeftButton);
    // The icon belongs to the whole application, so it is put back before the final check.
    QApplication::setWindowIcon(savedIcon);
    EXPECT_TRUE(checked);
}

TEST_F(SnippetPanelTest, TheProjectDropDownShowsTheConnectionsPictureOnTheLocalProjectsRow)
{
    TBaseForm *window = TBaseForm::Create<TBaseForm>();
    window->resize(600, 400);
    // The drop-down is opened in a real, visible window, so the panel moves into one for this
    // test.
    panel->setParent(window);
    window->show();
    show(ccSQLITE);
    // A second project to choose, as a signed-in cloud brings one: the
    // chooser then shows.
    TZelmoraComboBox *projects = panel->Projects();
    ASSERT_EQ(projects->count(), 1);
    // The same project stands in for the second one, as only the first row's picture is looked at.
    projects->AddItem(QStringLiteral("Sales"), project());
    projects->setVisible(true);
    projects->setFocus();
    QTest::keyClick(projects, Qt::Key_F4);
    TZelmoraComboBoxPopup *popup = projects->CustomPopup();
    ASSERT_TRUE(popup && WaitFor([popup] { return popup->IsOpen(); }));
    QTreeWidgetItem *first = popup->Frame()->VTree->topLevelItem(0);
    ASSERT_NE(first, nullptr);
    // The connections picture, the local project's everywhere it is shown.
    constexpr int ConnectionsPicture = 128;
    const QImage expected = ImageCollection16x16()
                                ->GetSourceImage(ConnectionsPicture, 16, 16)
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Guards the comparison: if the picture were missing, two empty images would agree.
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(first->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
    // Closes the popup through its own edit, before the panel leaves the window.
    QTest::keyClick(popup->Satellite()->Edit, Qt::Key_Escape);
    // Must come before the window is freed, which would take the panel with it. TearDown then
    // deletes it through host.
    panel->setParent(host);
    window->Free();
}

TEST_F(SnippetPanelTest, TheSearchPictureIsMarkedWhileTheSearchHoldsText)
{
    // Makes the expected image by the same way as the button's icon, so size and scaling are alike
    // on both sides.
    const auto picture = [](const char *name) {
        const int index = ImageCollection16x16()->IndexOf(QLatin1String(name));
        return CollectionIcon(ImageCollection16x16(), index).pixmap(16, 16).toImage();
    };
    const auto shown = [this] { return panel->SearchBarImage()->icon().pixmap(16, 16).toImage(); };
    EXPECT_FALSE(panel->SearchBarImage()->isVisible()) << "no picture until the host gives both";
    panel->SetSearchBarOrigImageIndex(ImageCollection16x16()->IndexOf(QStringLiteral("TB_Search")));
    // One picture alone is not enough, as the button could then not show both states.
    EXPECT_FALSE(panel->SearchBarImage()->isVisible());
    panel->SetSearchBarEditedImageIndex(ImageCollection16x16()->IndexOf(QStringLiteral("TB_Search_Edited")));
    ASSERT_TRUE(panel->SearchBarImage()->isVisible());
    EXPECT_EQ(shown(), picture("TB_Search"));
    panel->TextFilter()->setText(QStringLiteral("sel"));
    EXPECT_EQ(shown(), picture("TB_Search_Edited"));
    // Makes sure the two names lead to different pictures, without which the check above would say
    // little.
    EXPECT_NE(shown(), picture("TB_Search"));
    panel->TextFilter()->clear();
    EXPECT_EQ(shown(), picture("TB_Search"));
}

TEST_F(SnippetPanelTest, TheSearchsClearButtonShowsItsPictureWhileThereIsTextAndEmptiesTheSearch)
{
    const TImageCollection *images = ImageCollection16x16();
    EXPECT_EQ(panel->SearchBarClose(), nullptr) << "the edit's own clear button until the host gives pictures";
    panel->SetSearchBarCloseImages(images->IndexOf(QStringLiteral("TB_Search_Close")),
                                   images->IndexOf(QStringLiteral("TB_Search_Close_Pressed")));
    QAction *close = panel->SearchBarClose();
    ASSERT_NE(close, nullptr);
    // Qt's own clear button has to go, or the edit would show two of them.
    EXPECT_FALSE(panel->TextFilter()->isClearButtonEnabled());
    EXPECT_FALSE(close->isVisible());
    panel->TextFilter()->setText(QStringLiteral("sel"));
    ASSERT_TRUE(close->isVisible());
    const QImage expected = images->GetSourceImage(images->IndexOf(QStringLiteral("TB_Search_Close")), 16, 16);
    EXPECT_EQ(close->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
              expected.convertToFormat(QImage::Format_ARGB32));
    // The pressed picture is kept in the icon's Active mode, so it must differ from the normal
    // one.
    EXPECT_NE(close->icon().pixmap(QSize(16, 16), QIcon::Active).toImage().convertToFormat(QImage::Format_ARGB32),
              expected.convertToFormat(QImage::Format_ARGB32))
        << "pressed shows its own picture";
    // Runs the action as a click would. With the text gone the button hides itself again.
    close->trigger();
    EXPECT_TRUE(panel->TextFilter()->text().isEmpty());
    EXPECT_FALSE(close->isVisible());
}

// Counts the core's announcements that a project's snippets were listed
// again (the program's hub then brings the lists up to date).
class SnippetListings : public QObject {
    Q_OBJECT
public:
    // Found by its name through Qt's meta-object system when the notification arrives, so the name
    // and the parameters must match what addObserver() is told.
    Q_INVOKABLE void OnProjectObjectListFetched(QObject *, const QString &, void *, void *info, void *)
    {
        // info carries the object type as a number inside the pointer and is not an address.
        // Listings of other types are not counted.
        if (TCMObjectType(reinterpret_cast<quintptr>(info)) == Snippet)
            ++Count;
    }
    int Count = 0;
};

// A right click on a snippet opens the list's menu as the user opens it;
// each entry it offers there, run by the dead-command judge, opens the
// snippet's window, asks before deleting it, settles its conflict, changes
// which snippets the list shows, or has the core list them again.
TEST_F(SnippetPanelTest, EveryEntryOfASnippetsRightClickMenuActs)
{
    addSnippet("Alpha", ccPGSQL);
    addSnippet("Beta", ccMYSQL);
    // Beta is of another type and Gamma is a preset, so the two entries that show or hide such
    // snippets have something to change.
    addSnippet("Gamma", ccPGSQL, true);
    show(ccPGSQL);
    syncAndReload();
    host->show();
    SnippetListings listings;
    // The centre holds a pointer to a local object, so the observer has to be removed by this
    // number before the test ends.
    const qint32 observer = NotificationCenter->addObserver(&listings, &listings, QStringLiteral("OnProjectObjectListFetched"),
                                                            QStringLiteral("ProjectObjectListFetched"), nullptr, nullptr);
    int windows = 0, settled = 0;
    TSnippetManagerFrame::SetDesignFormHook([&](TSnippetDesignForm *) { ++windows; });
    SnippetPanelHooks().ResolveConflict = [&](QWidget *, void *) { ++settled; };
    QListWidget *list = panel->List();
    // Brings the list to the same state before each entry: reloaded, Alpha found by name, current
    // and in conflict. The row is searched each time, since the entries change which rows there
    // are.
    const auto open = [&] {
        syncAndReload();
        QListWidgetItem *item = nullptr;
        for (int i = 0; i < list->count(); ++i)
            if (TCMSnippet *snippet = panel->SnippetOf(list->item(i)); snippet && snippet->FName_Cache == "Alpha")
                item = list->item(i);
        ASSERT_NE(item, nullptr);
        // Its cloud copy differs from the one here.
        TCMSnippet *snippet = panel->SnippetOf(item);
        // Set after the reload, and only here, so that "Resolve Conflict" is among the entries
        // offered.
        snippet->FIsCloudObject_Cache = true;
        snippet->FCloudSyncStatus_Cache = CloudSyncStatusConflict;
        list->setCurrentItem(item);
        treeclicks::SendRightClick(list->viewport(), list->visualItemRect(item).center());
        // The entries keep the state that the right click gave them, so the menu can be closed
        // before they are run.
        if (panel->PopupMenu()->isVisible())
            panel->PopupMenu()->close();
    };
    open();
    const deadcommands::CommandFindings findings = deadcommands::judgeCommands(
        panel->PopupMenu(), {},
        {.RunCommands = true,
         .RunUnnamedEntries = true,
         .Seams =
             [&] {
                 // Waits for work an entry has started, so that its effect is in the text below
                 // and is not credited to the next entry.
                 if (ThreadCenter)
                     ThreadCenter->WaitThreadsTerminate();
                 QStringList shown = visibleNames();
                 // One text holds everything an entry may change here: windows opened, conflicts
                 // settled, lists fetched and the rows shown. An entry that leaves it as it was
                 // shows no effect.
                 return QStringLiteral("%1 windows, %2 settled, %3 listings, %4")
                     .arg(windows)
                     .arg(settled)
                     .arg(listings.Count)
                     .arg(shown.join(QLatin1Char(',')));
             },
         .Restore = open});
    NotificationCenter->removeObserver(observer);
    SnippetPanelHooks().ResolveConflict = nullptr;
    EXPECT_TRUE(findings.Dead.isEmpty()) << findings.Dead.join(QStringLiteral("\n")).toStdString();
    // An entry that could not be run would otherwise go unnoticed, as it is not among the dead
    // ones.
    EXPECT_TRUE(findings.NotRun.isEmpty()) << findings.NotRun.join(QStringLiteral("\n")).toStdString();
    // The captions are looked for with their quotes, so a longer caption that merely contains one
    // of them does not count.
    for (const char *caption : {"Resolve Conflict", "Edit Snippet...", "New Snippet...", "Delete Snippet",
                                "Duplicate Snippet...", "Show Snippets For Other Database Type", "Show Preset Snippets",
                                "Refresh"})
        EXPECT_TRUE(std::any_of(findings.Acting.cbegin(), findings.Acting.cend(),
                                [&](const QString &acted) { return acted.contains(QLatin1Char('"') + QLatin1String(caption) + QLatin1Char('"')); }))
            << caption << " in\n" << findings.Acting.join(QStringLiteral("\n")).toStdString();
}

#include "SnippetPanelTest.moc"
