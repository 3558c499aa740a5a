// The SQL-editor flavour of the AI actions: which inputs a new request
// sends for the editor's selection, the commands of the result page, the
// Ask-AI drop-down, the exact Ctrl+I, the four ways an answer goes into the
// editor, and the inputs a run sends (with the conversion target).
#include "AIActionTestSupport.h"

#include "AIAssistantChatMessagePanel.h"
#include "AIAssistantChatSessionPanel.h"
#include "AIAssistantQueryPanelSQLEditor.h"
#include "ApplyEditorOptions.h"
#include "AskAIEditorHost.h"
#include "BaseForm.h"
#include "EEAutoCompleteMemo.h"
#include "EEMemo.h"
#include "Localization.h"
#include "VTFilterFrame.h"
#include "VirtualStringTree.h"
#include "ZelmoraControls.h"
#include "libolm.h"

#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace aiactiontest;
using namespace libkorInterface;

namespace {

constexpr TCMAIAssistantQueryInputTypeSet editorBit(qint32 AType) { return TCMAIAssistantQueryInputTypeSet(1u << AType); }
constexpr TCMAIAssistantQueryInputTypeSet Selected = editorBit(AIAssistantQueryInputTypeSelectedText);
constexpr TCMAIAssistantQueryInputTypeSet All = editorBit(AIAssistantQueryInputTypeAllText);
constexpr TCMAIAssistantQueryInputTypeSet Schema = editorBit(AIAssistantQueryInputTypeAttachSchemas);

struct DefaultsCase {
    const char *name;
    TCMAIAssistantQueryInputTypeSet before;
    qint64 selectionLength;
    TCMAIAssistantQueryInputTypeSet clicked;
    TCMAIAssistantQueryInputTypeSet after;
};

TEST(AIActionSQLEditorInputs, SelectedTextFollowsTheSelectionAndAllTextKeepsTheUsersClick)
{
    const DefaultsCase cases[] = {
        {"a selection sends it instead of the whole text", All | Schema, 12, 0, Selected | Schema},
        {"no selection sends the whole text", Selected, 0, 0, All},
        {"a clicked all-text stays on over a selection", All, 12, All, All | Selected},
        {"a clicked all-text stays off without a selection", Selected, 0, All, 0},
    };
    for (const DefaultsCase &c : cases)
        EXPECT_EQ(SQLEditorDefaultInputTypes(c.before, c.selectionLength, c.clicked), c.after) << c.name;
}

struct EditorButtonsCase {
    const char *name;
    TSQLEditorResultFacts facts;
    TSQLEditorResultButtons shown; // Compare, Save, Edit, Back, NewQuery, Apply, ApplyMenu, Continue
};

TEST(AIActionSQLEditorResult, CommandsFollowTheAnswerTheQueryAndTheForm)
{
    const EditorButtonsCase cases[] = {
        {"code from a saved action", {AIAssistantQueryTypeOptimizeSQL, true, false, false, false},
         {true, false, false, false, false, true, true, false}},
        {"fix SQL applies without a menu", {AIAssistantQueryTypeFixSQL, true, false, false, false},
         {true, false, false, false, false, true, false, false}},
        {"a text answer of a custom request typed here", {AIAssistantQueryTypeCustom, false, false, false, true},
         {false, true, false, true, false, false, false, true}},
        {"a custom action run from the menu", {AIAssistantQueryTypeCustom, false, false, false, false},
         {false, false, true, false, false, false, false, true}},
        {"a history result offers Back but not Edit", {AIAssistantQueryTypeCustom, true, false, true, false},
         {true, false, false, true, false, true, true, false}},
        {"a block picked in the chat goes back to the chat", {AIAssistantQueryTypeExplainSQL, true, true, false, false},
         {true, false, false, true, false, true, true, false}},
        {"a conversion can start a new query", {AIAssistantQueryTypeConvertSQL, true, false, false, false},
         {true, false, false, false, true, true, true, false}},
    };
    for (const EditorButtonsCase &c : cases) {
        const TSQLEditorResultButtons got = ObtainSQLEditorResultButtons(c.facts);
        const auto row = [](const TSQLEditorResultButtons &b) {
            return QList<bool>{b.Compare, b.Save, b.Edit, b.Back, b.NewQuery, b.Apply, b.ApplyMenu, b.Continue};
        };
        EXPECT_EQ(row(got), row(c.shown)) << c.name;
    }
}

TEST(AIActionSQLEditorMenu, BuiltInActionsAssistantInBracketsCheckedAndPinnedActionsSortedAfterASeparator)
{
    TCMAIAssistantConfig a, b;
    a.FUUID_Cache = QStringLiteral("u-a");
    a.FName_Cache = QStringLiteral("A");
    b.FUUID_Cache = QStringLiteral("u-b");
    b.FName_Cache = QStringLiteral("B");
    const QList<TAskAIQueryFacts> queries = {
        {QStringLiteral("Query 10"), AIAssistantQueryTypeCustom, true, nullptr},
        {QStringLiteral("Unpinned"), AIAssistantQueryTypeCustom, false, nullptr},
        {QStringLiteral("Optimize SQL"), AIAssistantQueryTypeOptimizeSQL, true, nullptr},
        {QStringLiteral("Query 2"), AIAssistantQueryTypeCustom, true, nullptr},
        {QStringLiteral("Fix SQL"), AIAssistantQueryTypeFixSQL, false, nullptr},
    };
    const QList<TAskAIMenuEntry> entries = BuildAskAIMenuEntries({&a, &b}, QStringLiteral("u-a"), queries);
    QStringList captions;
    for (const TAskAIMenuEntry &entry : entries)
        captions << entry.Caption + (entry.Checked ? QStringLiteral(" [x]") : QString());
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Ask AI"), QStringLiteral("Optimize SQL"),
                                     QStringLiteral("Change AI Assistant (A)"),
                                     QStringLiteral("A [x]"), QStringLiteral("B"), QStringLiteral("-"),
                                     QStringLiteral("Query 2"), QStringLiteral("Query 10")}));

    // Without configurations or pinned actions: neither the sub-menu nor a separator.
    const QList<TAskAIMenuEntry> bare = BuildAskAIMenuEntries({}, QString(), {queries.at(1)});
    ASSERT_EQ(bare.size(), 1);
    EXPECT_EQ(bare.first().EntryKind, TAskAIMenuEntry::AskAI);
}

// ---- The answer written into the editor -----------------------------------------------

class AIActionApplyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        LoadLibolm();
        RegisterLibolmCallbacks();
    }
    static void TearDownTestSuite() { UnloadLibolm(); }
    void SetUp() override
    {
        host.resize(400, 120);
        memo.InitEditor(&host);
        memo.EditingWindow()->setGeometry(host.rect());
        host.show();
    }
    QString text() { return memo.EEMemoText(); }
    void select(qint64 start, qint64 end)
    {
        memo.SetSelectionStart(0, start);
        memo.SetSelectionEnd(0, end);
    }
    QWidget host;
    TEEMemo memo;
};

struct ApplyCase {
    const char *name;
    const char *text;
    qint64 selectionStart, selectionEnd; // also the caret
    TAIAssistantQueryApplyType type;
    const char *answer;
    const char *expected;
    const char *selectedAfter;
};

TEST_F(AIActionApplyTest, EachApplyTypeGivesTheExpectedTextAndSelectsTheAnswer)
{
    const ApplyCase cases[] = {
        {"replace selected drops a semicolon the selection lacks", "SELECT 1;\r\nSELECT 2", 11, 19,
         aqatReplaceSelected, "SELECT 3;", "SELECT 1;\r\nSELECT 3", "SELECT 3"},
        {"replace selected takes a selection made backwards", "SELECT 1;\r\nSELECT 2", 19, 11,
         aqatReplaceSelected, "SELECT 3;", "SELECT 1;\r\nSELECT 3", "SELECT 3"},
        {"replace selected keeps the semicolon the selection has", "SELECT 1;\r\nSELECT 2;", 11, 20,
         aqatReplaceSelected, "SELECT 3;", "SELECT 1;\r\nSELECT 3;", "SELECT 3;"},
        {"replace selected with nothing selected replaces the whole text", "SELECT * FROM sales", 19, 19,
         aqatReplaceSelected, "SELECT region FROM sales;", "SELECT region FROM sales;", "SELECT region FROM sales;"},
        {"replace selected with only a caret inside replaces the whole text", "SELECT 1;\r\nSELECT 2;", 4, 4,
         aqatReplaceSelected, "SELECT 9;", "SELECT 9;", "SELECT 9;"},
        {"append starts a new line after a non-empty last line", "SELECT 1;", 0, 0, aqatAppend, "SELECT 2;",
         "SELECT 1;\r\nSELECT 2;", "SELECT 2;"},
        {"insert goes in at the caret", "SELECT 1;\r\n", 11, 11, aqatInsert, "SELECT 2;", "SELECT 1;\r\nSELECT 2;",
         "SELECT 2;"},
        {"replace all takes the whole text", "SELECT 1;\r\nSELECT 2;", 3, 3, aqatReplaceAll, "SELECT 9;", "SELECT 9;",
         "SELECT 9;"},
        {"unknown leaves the text", "SELECT 1;", 0, 9, aqatUnknown, "SELECT 9;", "SELECT 1;", "SELECT 1;"},
    };
    for (const ApplyCase &c : cases) {
        memo.SetText(QByteArray(c.text));
        select(c.selectionStart, c.selectionEnd);
        memo.GotoPosition(std::max(c.selectionStart, c.selectionEnd));
        select(c.selectionStart, c.selectionEnd);
        ApplySQLEditorResult(&memo, c.type, QString::fromUtf8(c.answer));
        EXPECT_EQ(text(), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(QString::fromUtf8(memo.GetSelectedText(0)), QString::fromUtf8(c.selectedAfter)) << c.name;
    }
}

TEST_F(AIActionApplyTest, TheApplyButtonReplacesTheSelectionOrWithoutOneTheWholeText)
{
    struct Case {
        qint64 start, end;
        TAIAssistantQueryApplyType type;
    };
    memo.SetText(QByteArray("SELECT * FROM sales"));
    for (const Case &c : {Case{7, 8, aqatReplaceSelected}, Case{8, 7, aqatReplaceSelected}, Case{19, 19, aqatReplaceAll},
                          Case{0, 0, aqatReplaceAll}}) {
        memo.GotoPosition(c.end);
        select(c.start, c.end);
        EXPECT_EQ(DefaultSQLEditorApplyType(&memo), c.type) << c.start << "-" << c.end;
    }
    TAIAssistantQueryPanel_SQLEditor panel;
    panel.SetResultApplyTypeDefault(DefaultSQLEditorApplyType(&memo));
    EXPECT_EQ(panel.btResultBottomApply->text(), QStringLiteral("Replace All"));
}

TEST_F(AIActionApplyTest, TheLineOfTheChangeBecomesTheFourthVisibleLine)
{
    QByteArray lines;
    for (int i = 0; i < 80; ++i)
        lines += "SELECT " + QByteArray::number(i) + ";\r\n";
    memo.SetText(lines);
    const qint64 start = memo.GetLineStartPos(40);
    select(start, memo.GetLineEndPos(40));
    ApplySQLEditorResult(&memo, aqatReplaceSelected, QStringLiteral("SELECT 'forty';"));
    EXPECT_EQ(memo.GetFirstVisibleLine(), 37);
}

// ---- Over the core library --------------------------------------------------------

class AIActionSQLEditorWindowTest : public AIActionWindowTest {
protected:
    void SetUp() override
    {
        AIActionWindowTest::SetUp();
        SyncAIAssistantQueryProject(localProject());
    }
    TCMAIAssistantQuery *builtIn(const QString &AName)
    {
        std::unique_ptr<QList<TCMAIAssistantQuery *>> queries(ObtainAIAssistantQueries(AIAssistantQueryUseCaseSQLEditor));
        for (TCMAIAssistantQuery *query : *queries)
            if (query->FName_Cache == AName)
                return query;
        return nullptr;
    }
    // The manager of the SQL editor, shown with its request form for AInfo;
    // nil when the form does not come up. The caller frees it.
    TAIAssistantQueryManagerForm *openRequestForm(TAIAssistantQueryUserInfo_SQLEditor &AInfo)
    {
        LoadLibolm();
        RegisterSQLEditorAIQueryFlavour();
        auto *manager = TBaseForm::Create<TAIAssistantQueryManagerForm>(nullptr);
        manager->SetUseCase(AIAssistantQueryUseCaseSQLEditor);
        manager->SetUserInfo(&AInfo);
        manager->PrepareShow();
        manager->ResetLastResult();
        manager->show();
        const auto form = [manager] { return qobject_cast<TAIAssistantQueryDesignForm_SQLEditor *>(manager->QueryDesign()); };
        if (!pumpUntil([&] { return form() && form()->PrepareShowDone(); })) {
            manager->Free();
            return nullptr;
        }
        return manager;
    }
    // The request form's chip of an input type, with nothing selected.
    TAIAssistantQueryAttachButton *chipOf(qint32 AInputType)
    {
        chipInfo.ConfigUUID = QStringLiteral("cfg-w");
        chipManager.reset(openRequestForm(chipInfo));
        if (!chipManager)
            return nullptr;
        return qobject_cast<TAIAssistantQueryDesignForm_SQLEditor *>(chipManager->QueryDesign())->AttachButtonOf(AInputType);
    }
    void TearDown() override
    {
        chipManager.reset();
        AIActionWindowTest::TearDown();
    }
    struct FreeForm {
        void operator()(TBaseForm *AForm) const { AForm->Free(); }
    };
    TAIAssistantQueryUserInfo_SQLEditor chipInfo;
    std::unique_ptr<TAIAssistantQueryManagerForm, FreeForm> chipManager;
    // The inputs by type, as texts ("<list>" for a list), the variants freed.
    QMap<qint32, QString> inputsOf(TAIAssistantQueryPanel_SQLEditor &APanel)
    {
        QMap<qint32, QString> texts;
        for (const auto &[type, variant] : APanel.ObtainInputDict()) {
            texts[type] = type == AIAssistantQueryInputTypeAttachSchemas ? QStringLiteral("<list>")
                                                                         : facade.variantAsString(variant);
            facade.variantDelete(variant);
        }
        return texts;
    }
};

TEST_F(AIActionSQLEditorWindowTest, ConversionSendsTheChosenTypeAndVersionWithoutATrailingBlank)
{
    TCMAIAssistantQuery *convert = builtIn(QStringLiteral("Convert SQL"));
    ASSERT_NE(convert, nullptr);
    TAIAssistantQueryUserInfo_SQLEditor info;
    info.ConfigUUID = QStringLiteral("cfg-w");
    info.SelectedText = QStringLiteral("SELECT 1");
    info.ServerConnType = ccPGSQL;
    TAIAssistantQueryPanel_SQLEditor panel;
    panel.SetQuery(convert);
    panel.SetUserInfo(&info);
    panel.SetState(aqsQuery);
    // The editor's own database type is chosen first.
    EXPECT_EQ(panel.cbQueryConvertSQLConnType->currentText(), QStringLiteral("PostgreSQL"));
    panel.cbQueryConvertSQLConnType->setCurrentIndex(panel.cbQueryConvertSQLConnType->findText(QStringLiteral("MySQL")));
    panel.edQueryConvertSQLServerVersion->setText(QStringLiteral("8.0"));
    QMap<qint32, QString> inputs = inputsOf(panel);
    EXPECT_EQ(inputs.value(AIAssistantQueryInputTypeServerVersion), QStringLiteral("MySQL 8.0"));
    EXPECT_EQ(inputs.value(AIAssistantQueryInputTypeSelectedText), QStringLiteral("SELECT 1"));
    panel.edQueryConvertSQLServerVersion->clear();
    EXPECT_EQ(inputsOf(panel).value(AIAssistantQueryInputTypeServerVersion), QStringLiteral("MySQL"));

    // Text that names no type leaves nothing chosen and Convert off.
    panel.cbQueryConvertSQLConnType->setEditText(QStringLiteral("Nonesuch"));
    EXPECT_FALSE(panel.btQueryConvertSQL->isEnabled());
    panel.cbQueryConvertSQLConnType->setCurrentIndex(0);
    EXPECT_TRUE(panel.btQueryConvertSQL->isEnabled());
}

TEST_F(AIActionSQLEditorWindowTest, InputsLeaveOutAMissingSchemaAndNameTheEditorsServer)
{
    TCMAIAssistantQuery *optimize = builtIn(QStringLiteral("Optimize SQL"));
    ASSERT_NE(optimize, nullptr);
    TAIAssistantQueryUserInfo_SQLEditor info;
    info.SelectedText = QStringLiteral("SELECT 2");
    TAIAssistantQueryPanel_SQLEditor panel;
    panel.SetQuery(optimize);
    panel.SetUserInfo(&info);
    QMap<qint32, QString> inputs = inputsOf(panel);
    EXPECT_FALSE(inputs.contains(AIAssistantQueryInputTypeAttachSchemas));
    EXPECT_TRUE(inputs.contains(AIAssistantQueryInputTypeServerVersion));
    EXPECT_EQ(inputs.value(AIAssistantQueryInputTypeServerVersion), QString());

    info.ServerConnType = ccPGSQL;
    info.ServerVersionStr = QStringLiteral("16.2");
    panel.SetUserInfo(&info);
    EXPECT_EQ(inputsOf(panel).value(AIAssistantQueryInputTypeServerVersion), QStringLiteral("PostgreSQL 16.2"));
}

TEST_F(AIActionSQLEditorWindowTest, TurningShowDiffAndWordWrapOffHoldsForTheNextPanel)
{
    TCMAIAssistantQuery *convert = builtIn(QStringLiteral("Convert SQL"));
    ASSERT_NE(convert, nullptr);
    {
        TAIAssistantQueryPanel_SQLEditor first;
        first.SetQuery(convert);
        first.PrepareShow(); // a conversion waits on its query page
        EXPECT_TRUE(first.Diff());
        EXPECT_TRUE(first.WordWrap());
        first.miEEMemoDiff->setChecked(false);
        first.miEEMemoDiffClick();
        first.miEEMemoWordWrap->setChecked(false);
        first.miEEMemoWordWrapClick();
    }
    TAIAssistantQueryPanel_SQLEditor next;
    next.SetQuery(convert);
    next.PrepareShow();
    EXPECT_FALSE(next.Diff());
    EXPECT_FALSE(next.WordWrap());
}

// A right-click in the comparison or the preview of an answer opens the
// result editors' own menu, and its Word Wrap and Show Diff act.
TEST_F(AIActionSQLEditorWindowTest, ARightClickInTheResultEditorsOffersShowDiffAndWordWrap)
{
    LoadLibolm();
    QTemporaryFile reply;
    ASSERT_TRUE(reply.open());
    reply.write("```sql\nSELECT 2\n```");
    reply.flush();
    server.setReplyFile(reply.fileName());
    TCMAIAssistantQuery *optimize = builtIn(QStringLiteral("Optimize SQL"));
    ASSERT_NE(optimize, nullptr);
    TAIAssistantQueryUserInfo_SQLEditor info;
    info.SelectedText = QStringLiteral("SELECT 1");
    info.FullText = QStringLiteral("SELECT 1");
    info.ConfigUUID = QStringLiteral("cfg-w");
    TAIAssistantQueryPanel_SQLEditor panel;
    panel.SetQuery(optimize);
    panel.SetUserInfo(&info);
    panel.resize(900, 600);
    panel.show();
    panel.PrepareShow();
    ASSERT_TRUE(pumpUntil([&] { return panel.eeResultCompareRight && panel.eeResultCompareRight->isVisible(); }))
        << int(panel.State()) << " " << panel.ResultCodeBlock().toStdString() << " " << server.requests().size();

    // Right-clicks the middle of the text under the mouse, as a user does,
    // and gives back the texts of the menu that opens.
    const auto menuAt = [&](TAIAssistantQueryEEMemo *editor, const QString &pick) {
        QStringList texts;
        QWidget *window = editor->EditingWindow();
        QWidget *target = window;
        QTimer::singleShot(200, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions())
                if (action->isVisible() && !action->isSeparator())
                    texts << action->text();
            for (QAction *action : menu->actions())
                if (action->text() == pick) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            menu->close();
        });
        // Through the window, as the system delivers it: the window finds the
        // part under the mouse and makes the context-menu event.
        QTest::mouseClick(target->window()->windowHandle(), Qt::RightButton, {},
                          target->mapTo(target->window(), target->rect().center()));
        pumpUntil([&] { return !texts.isEmpty() && !QApplication::activePopupWidget(); });
        return texts;
    };
    panel.resize(900, 600);
    ASSERT_TRUE(pumpUntil([&] { return panel.windowHandle() && panel.windowHandle()->height() == panel.height(); }))
        << panel.windowHandle()->height() << " " << panel.height();
    ASSERT_TRUE(panel.WordWrap());
    EXPECT_EQ(menuAt(panel.eeResultCompareRight, QStringLiteral("Word Wrap")),
              (QStringList{"Copy", "Select All", "Show Diff", "Word Wrap"}));
    EXPECT_FALSE(panel.WordWrap());
    EXPECT_FALSE(panel.eeResultCompareLeft->GetWordWrap());
    ASSERT_TRUE(panel.Diff());
    menuAt(panel.eeResultCompareLeft, QStringLiteral("Show Diff"));
    EXPECT_FALSE(panel.Diff());

    // The preview, with the comparison toggled off, has no Show Diff.
    QTest::mouseClick(panel.btResultBottomCompare, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return panel.eeResultPreview && panel.eeResultPreview->isVisible(); }));
    EXPECT_EQ(menuAt(panel.eeResultPreview, QStringLiteral("Word Wrap")), (QStringList{"Copy", "Select All", "Word Wrap"}));
    EXPECT_TRUE(panel.WordWrap());
}

TEST_F(AIActionSQLEditorWindowTest, AnAnswerContinuesAsAChatOfItsOwn)
{
    TCMAIAssistantQuery *explain = builtIn(QStringLiteral("Explain SQL"));
    ASSERT_NE(explain, nullptr);
    QList<void *> before;
    facade.aiAssistantObtainSessions(before);
    void *result = facade.aiAssistantExecuteQuery(
        nullptr, explain->FCCHandle, configHandle,
        {{AIAssistantQueryInputTypeSelectedText, facade.variantCreateString(QStringLiteral("SELECT 1"))}});
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(facade.aiAssistantContinueQuerySession(result));
    QList<void *> after;
    facade.aiAssistantObtainSessions(after);
    ASSERT_EQ(after.size(), before.size() + 1);
    void *made = nullptr;
    for (void *session : after)
        if (!before.contains(session))
            made = session;
    ASSERT_NE(made, nullptr);
    QList<void *> history;
    facade.aiAssistantFetchChatHistoryCached(made, history);
    EXPECT_EQ(history.size(), 2); // the request and the answer
    facade.aiAssistantFreeQueryResult(result);
    // A released result continues nothing.
    EXPECT_FALSE(facade.aiAssistantContinueQuerySession(result));
}

TEST_F(AIActionSQLEditorWindowTest, OnlyAnExactCtrlIOpensTheManagerWhileTheDropDownShows)
{
    if (!LibolmHandle())
        LoadLibolm();
    QWidget editorParent;
    TEEMemo memo;
    memo.InitEditor(&editorParent);
    TBaseForm *form = TBaseForm::Create<TBaseForm>(nullptr);
    auto *button = new QToolButton(form);
    auto *host = new TAskAIEditorHost(form, &memo);
    host->SetupAskAI(button);
    form->show();
    // Typed into the editor, as the user types them.
    QWidget *typed = memo.EditingWindow();
    ASSERT_NE(typed, nullptr);
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::ControlModifier | Qt::ShiftModifier, Qt::ControlModifier | Qt::AltModifier, Qt::KeyboardModifiers()})
        QTest::keyClick(typed, Qt::Key_I, modifiers);
    EXPECT_EQ(host->Manager(), nullptr) << "only an exact Ctrl+I asks";
    button->hide();
    QTest::keyClick(typed, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(host->Manager(), nullptr) << "not while the drop-down is hidden";
    button->show();
    QTest::keyClick(typed, Qt::Key_I, Qt::ControlModifier);
    ASSERT_NE(host->Manager(), nullptr);
    EXPECT_EQ(host->Manager()->UseCase(), AIAssistantQueryUseCaseSQLEditor);
    // The menu's own entry carries the shortcut.
    ASSERT_FALSE(host->Menu()->actions().isEmpty());
    EXPECT_EQ(host->Menu()->actions().first()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    host->Manager()->hide();
    form->Free();
}

TEST_F(AIActionSQLEditorWindowTest, TheRequestFormFollowsTheSelectionAndWarnsWithoutOne)
{
    TAIAssistantQueryUserInfo_SQLEditor info;
    info.ConfigUUID = QStringLiteral("cfg-w");
    info.SelectionLength = 8;
    info.SelectedText = QStringLiteral("SELECT 1");
    TAIAssistantQueryManagerForm *manager = openRequestForm(info);
    ASSERT_NE(manager, nullptr);
    const auto form = [&] { return qobject_cast<TAIAssistantQueryDesignForm_SQLEditor *>(manager->QueryDesign()); };
    TAIAssistantQueryAttachButton *selected = form()->AttachButtonOf(AIAssistantQueryInputTypeSelectedText);
    TAIAssistantQueryAttachButton *all = form()->AttachButtonOf(AIAssistantQueryInputTypeAllText);
    ASSERT_NE(selected, nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(selected->Checked());
    EXPECT_FALSE(all->Checked());
    EXPECT_TRUE(selected->Warning().isEmpty());

    // The user takes the whole text; the selection then goes away.
    all->SetChecked(true);
    TAIAssistantQueryUserInfo_SQLEditor none = info;
    none.SelectionLength = 0;
    none.SelectedText.clear();
    form()->SetUserInfo(&none);
    EXPECT_TRUE(all->Checked());
    EXPECT_FALSE(selected->Checked());
    selected->SetChecked(true);
    EXPECT_EQ(selected->Warning(), Localization::rsAIActionNoTextSelected);

    // No schema can go along on MongoDB or Redis.
    TAIAssistantQueryAttachButton *schema = form()->AttachButtonOf(AIAssistantQueryInputTypeAttachSchemas);
    ASSERT_NE(schema, nullptr);
    for (const auto &[connType, hidden] : {std::pair{ccMONGODB, true}, {ccREDIS, true}, {ccPGSQL, false}}) {
        TAIAssistantQueryUserInfo_SQLEditor on = none;
        on.ServerConnType = connType;
        form()->SetUserInfo(&on);
        EXPECT_EQ(schema->isHidden(), hidden) << connType;
    }
    form()->SetUserInfo(nullptr);
    manager->Free();
}

// The pointer over a chip shows its description in a balloon, with the
// warning on a line of its own; leaving the chip takes the balloon away.
TEST_F(AIActionSQLEditorWindowTest, AChipsBalloonCarriesItsWarningWhileThePointerIsOverIt)
{
    TAIAssistantQueryAttachButton *selected = chipOf(AIAssistantQueryInputTypeSelectedText);
    ASSERT_NE(selected, nullptr);
    // Wide enough for the chips to keep one row whatever their warnings,
    // so the chip stays under the pointer as it toggles.
    chipManager->resize(chipManager->width() + 300, chipManager->height());
    QApplication::processEvents();
    ASSERT_FALSE(selected->Checked());
    QTest::mouseClick(selected, Qt::LeftButton);
    ASSERT_TRUE(selected->Checked());
    const QString hint = QStringLiteral("Selected text in query editor will be sent to AI");

    QEnterEvent enter(QPointF(4, 4), selected->mapTo(selected->window(), QPointF(4, 4)), selected->mapToGlobal(QPointF(4, 4)));
    QApplication::sendEvent(selected, &enter);
    ASSERT_NE(selected->hiDescription->HintWindow(), nullptr) << "the balloon comes up";
    EXPECT_EQ(selected->hiDescription->Description, hint + QStringLiteral("\n* No text selected"));
    // Unchecking drops the warning; the balloon on screen says so at once.
    QTest::mouseClick(selected, Qt::LeftButton);
    EXPECT_FALSE(selected->Checked());
    EXPECT_EQ(selected->hiDescription->Description, hint);
    EXPECT_NE(selected->hiDescription->HintWindow(), nullptr);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(selected, &leave);
    EXPECT_EQ(selected->hiDescription->HintWindow(), nullptr) << "leaving the chip hides the balloon";
}

// A click that makes a chip wider can wrap the row of chips, so the chip
// leaves the pointer that has not moved, and the next click lands on
// another chip. Its balloon then never stays behind: it goes once the chip
// is no longer under the pointer, stands at the chip where it is now while
// it still is, and is gone when the pointer leaves the popover.
TEST_F(AIActionSQLEditorWindowTest, AChipsBalloonGoesWhenAClickWrapsTheChipAwayFromThePointer)
{
    TAIAssistantQueryAttachButton *selected = chipOf(AIAssistantQueryInputTypeSelectedText);
    ASSERT_NE(selected, nullptr);
    auto *form = qobject_cast<TAIAssistantQueryDesignForm_SQLEditor *>(chipManager->QueryDesign());
    QList<TAIAssistantQueryAttachButton *> chips;
    for (qint32 type : {AIAssistantQueryInputTypeSelectedText, AIAssistantQueryInputTypeAllText,
                        AIAssistantQueryInputTypeAttachSchemas, AIAssistantQueryInputTypeServerVersion})
        if (TAIAssistantQueryAttachButton *chip = form->AttachButtonOf(type); chip && chip->isVisible())
            chips << chip;
    const auto oneRow = [&] {
        for (TAIAssistantQueryAttachButton *chip : chips)
            if (chip->y() != chips.first()->y())
                return false;
        return true;
    };
    // As narrow as the popover goes with the chips on one row.
    int width = chipManager->width();
    for (int narrower = width; narrower >= chipManager->minimumWidth(); narrower -= 2) {
        chipManager->resize(narrower, chipManager->height());
        QApplication::processEvents();
        if (!oneRow())
            break;
        width = narrower;
    }
    chipManager->resize(width, chipManager->height());
    QApplication::processEvents();
    ASSERT_TRUE(oneRow());
    ASSERT_FALSE(selected->Checked());

    QWindow *window = chipManager->windowHandle();
    const QPoint global = selected->mapToGlobal(QPoint(selected->width() - 3, selected->height() / 2));
    QTest::mouseMove(selected, selected->mapFromGlobal(global));
    ASSERT_NE(selected->hiDescription->HintWindow(), nullptr) << "the pointer on the chip brings its balloon";
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(global));
    QApplication::processEvents();
    ASSERT_TRUE(selected->Checked());
    ASSERT_FALSE(oneRow()) << "the wider chip wraps the row";
    ASSERT_FALSE(QRect(selected->mapToGlobal(QPoint(0, 0)), selected->size()).contains(global));
    EXPECT_EQ(selected->hiDescription->HintWindow(), nullptr) << "the chip has left the pointer";

    // Again without moving: another chip is hit; then out of the popover.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(global));
    QApplication::processEvents();
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(global));
    QApplication::processEvents();
    QTest::mouseMove(chipManager.get(), QPoint(chipManager->width() + 40, chipManager->height() + 40));
    QApplication::processEvents();
    for (TAIAssistantQueryAttachButton *chip : chips)
        EXPECT_EQ(chip->hiDescription->HintWindow(), nullptr) << chip->Caption().toStdString();
}

// Where a click wraps the row and the chip stays under the pointer, its
// balloon points at the chip where it now stands.
TEST_F(AIActionSQLEditorWindowTest, AChipsBalloonFollowsTheChipThatMovedUnderThePointer)
{
    TAIAssistantQueryAttachButton *selected = chipOf(AIAssistantQueryInputTypeSelectedText);
    ASSERT_NE(selected, nullptr);
    QTest::mouseMove(selected, QPoint(4, selected->height() / 2));
    ASSERT_NE(selected->hiDescription->HintWindow(), nullptr);
    // The row moves by a few pixels, the chip still under the pointer.
    selected->move(selected->pos() + QPoint(2, 0));
    QApplication::processEvents();
    QWidget *balloon = selected->hiDescription->HintWindow();
    ASSERT_NE(balloon, nullptr);
    EXPECT_NEAR(balloon->geometry().center().x(), selected->mapToGlobal(selected->rect().center()).x(), 1);
}

// A balloon only explains: a click where it stands is for the control
// beneath it.
TEST_F(AIActionSQLEditorWindowTest, AClickWhereAChipsBalloonStandsIsNotTakenByTheBalloon)
{
    TAIAssistantQueryAttachButton *selected = chipOf(AIAssistantQueryInputTypeSelectedText);
    ASSERT_NE(selected, nullptr);
    QTest::mouseMove(selected);
    ASSERT_TRUE(pumpUntil([&] {
        QWidget *balloon = selected->hiDescription->HintWindow();
        return balloon && balloon->isVisible();
    }));
    QWidget *balloon = selected->hiDescription->HintWindow();
    QWidget *hit = QApplication::widgetAt(balloon->geometry().center());
    EXPECT_TRUE(!hit || hit->window() != balloon) << hit->metaObject()->className();
}

// A press on a chip belongs to the chip: moving away before letting go
// neither drags the popover nor toggles the chip.
TEST_F(AIActionSQLEditorWindowTest, LettingGoOutsideAChipNeitherDragsThePopoverNorTogglesTheChip)
{
    TAIAssistantQueryAttachButton *all = chipOf(AIAssistantQueryInputTypeAllText);
    ASSERT_NE(all, nullptr);
    const bool checked = all->Checked();
    const QPoint before = chipManager->pos();
    const QPoint inside = all->rect().center();
    const QPoint outside = inside + QPoint(all->width() + 30, 40);
    QTest::mousePress(all, Qt::LeftButton, {}, inside);
    QTest::mouseMove(all, outside);
    QTest::mouseRelease(all, Qt::LeftButton, {}, outside);
    EXPECT_EQ(chipManager->pos(), before);
    EXPECT_EQ(all->Checked(), checked);
    // Letting go on the chip still toggles it.
    QTest::mouseClick(all, Qt::LeftButton, {}, inside);
    EXPECT_EQ(all->Checked(), !checked);
}

// A request typed into the form and asked comes back with a code answer:
// the result page shows the request with its chips, then a line above the
// comparison, each in the colours of the theme; in the dark theme the
// request reads on the page's own colour and the buttons are dark.
TEST_F(AIActionSQLEditorWindowTest, TheResultPageDrawsItsChipsLineAndButtonsInTheThemesColours)
{
    QTemporaryFile reply;
    ASSERT_TRUE(reply.open());
    reply.write("```sql\nSELECT 2\n```");
    reply.flush();
    server.setReplyFile(reply.fileName());
    struct Case {
        TZelmoraTheme theme;
        QRgb chip, line, page;
    };
    const Case cases[] = {
        {themeWindows, 0xD0DBE8, ColorToQColor(clBtnShadow).rgb() & 0xFFFFFF, 0xF9F9F9},
        {themeDark, 0x505F72, 0x505050, 0x303030},
    };
    for (const Case &c : cases) {
        const bool dark = c.theme == themeDark;
        SCOPED_TRACE(dark ? "dark" : "light");
        ZelmoraOptions.ZelmoraTheme = c.theme;
        TAIAssistantQueryUserInfo_SQLEditor info;
        info.ConfigUUID = QStringLiteral("cfg-w");
        info.SelectionLength = 8;
        info.SelectedText = QStringLiteral("SELECT 1");
        info.FullText = QStringLiteral("SELECT 1");
        TAIAssistantQueryManagerForm *manager = openRequestForm(info);
        ASSERT_NE(manager, nullptr);
        auto *form = qobject_cast<TAIAssistantQueryDesignForm_SQLEditor *>(manager->QueryDesign());
        QTest::keyClicks(form->meRequest, QStringLiteral("Make it faster"));
        form->cbAIResponse->setCurrentIndex(form->cbAIResponse->findText(QStringLiteral("Code")));
        QTest::mouseClick(manager->btAskAI, Qt::LeftButton);
        TAIAssistantQueryPanel_SQLEditor *panel = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            panel = qobject_cast<TAIAssistantQueryPanel_SQLEditor *>(manager->QueryPanel());
            return panel && panel->State() == aqsResult && panel->plResultTopSeparator->isVisible();
        }));
        ASSERT_FALSE(panel->AttachmentChips().isEmpty());
        QCoreApplication::processEvents();
        const QImage shot = panel->grab().toImage();
        const auto pixel = [&](QWidget *control, QPoint at) { return shot.pixel(control->mapTo(panel, at)) & 0xFFFFFF; };
        for (QWidget *chip : panel->AttachmentChips()) {
            ASSERT_TRUE(chip->isVisible());
            // Face and border are one colour: the edge and a blank spot agree.
            EXPECT_EQ(pixel(chip, QPoint(2, chip->height() / 2)), c.chip);
            EXPECT_EQ(pixel(chip, QPoint(chip->width() / 2, 1)), c.chip);
        }
        QWidget *line = panel->plResultTopSeparator;
        EXPECT_EQ(line->height(), 1);
        EXPECT_EQ(pixel(line, QPoint(line->width() / 2, 0)), c.line);
        QLineEdit *request = panel->edResultTopRequest;
        ASSERT_TRUE(request->isVisible());
        EXPECT_EQ(pixel(request, QPoint(request->width() - 2, request->height() / 2)), c.page)
            << "the request is no box of its own";
        QWidget *close = panel->btResultBottomClose;
        const QColor face = QColor::fromRgb(pixel(close, QPoint(close->width() / 2, 3)));
        EXPECT_EQ(face.lightness() < 128, dark) << "the buttons have the theme's face";
        manager->hide();
        manager->Free();
    }
}

// Typing a name that is no database type leaves no type chosen, so the box
// has no database picture to show; typing one that is chooses it again.
TEST_F(AIActionSQLEditorWindowTest, ATypedNameThatIsNoTypeLeavesNoTypeChosen)
{
    TCMAIAssistantQuery *convert = builtIn(QStringLiteral("Convert SQL"));
    ASSERT_NE(convert, nullptr);
    TAIAssistantQueryUserInfo_SQLEditor info;
    info.ConfigUUID = QStringLiteral("cfg-w");
    info.ServerConnType = ccPGSQL;
    TAIAssistantQueryPanel_SQLEditor panel;
    panel.SetQuery(convert);
    panel.SetUserInfo(&info);
    panel.show();
    panel.SetState(aqsQuery);
    QComboBox *type = panel.cbQueryConvertSQLConnType;
    ASSERT_EQ(type->itemText(type->currentIndex()), QStringLiteral("PostgreSQL"));
    QLineEdit *edit = type->lineEdit();
    edit->setFocus();

    struct Case {
        const char *typed;
        const char *chosen; // nullptr: no item
    };
    const Case cases[] = {{"Zzyzx", nullptr}, {"MySQL", "MySQL"}, {"mysql", nullptr}, {"PostgreSQL", "PostgreSQL"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QLatin1String(c.typed));
        QTest::keyClick(edit, Qt::Key_End);
        EXPECT_EQ(type->currentText(), c.chosen ? QLatin1String(c.chosen) : QLatin1String(c.typed))
            << "what was typed stays";
        EXPECT_EQ(type->currentIndex(), c.chosen ? type->findText(QLatin1String(c.chosen)) : -1);
        EXPECT_EQ(panel.btQueryConvertSQL->isEnabled(), c.chosen != nullptr);
    }
}

// The hover window's "Fix with AI" in an editor with Ask AI: the statement
// with the issue is selected and the Fix SQL action asks the assistant with
// the issue's message; a later Ask AI carries no error.
TEST_F(AIActionSQLEditorWindowTest, FixWithAIFromTheHoverWindowAsksWithTheIssueAndItsStatement)
{
    LoadLibolm();
    QWidget editorParent;
    TEEAutoCompleteMemo memo;
    memo.InitEditor(&editorParent);
    const QByteArray text = "SELECT 1;\nSELECT (2 FROM t";
    memo.SetText(text);
    TBaseForm *form = TBaseForm::Create<TBaseForm>(nullptr);
    auto *button = new QToolButton(form);
    auto *host = new TAskAIEditorHost(form, &memo);
    host->SetupAskAI(button);
    host->ChooseConfig(QStringLiteral("cfg-w"));
    form->show();
    ASSERT_TRUE(memo.EventsHandler) << "the host takes the editor's hover events";
    TEEEventFixWithAI fix{QStringLiteral("Missing \")\" for this \"(\""), 10, qint64(text.size()) - 10};
    EXPECT_FALSE(memo.EventsHandler(&memo, eeDDLClicked, nullptr)) << "other events stay the editor's";
    ASSERT_TRUE(memo.EventsHandler(&memo, eeFixWithAIClicked, &fix));
    EXPECT_EQ(memo.GetSelectedText(0), QByteArray("SELECT (2 FROM t"));
    ASSERT_TRUE(pumpUntil([&] { return !server.requests().isEmpty(); }));
    const QByteArray body = server.requests().last().body;
    EXPECT_TRUE(body.contains("Missing \\\")\\\" for this") || body.contains("Missing \")\" for this")) << body.constData();
    EXPECT_TRUE(body.contains("SELECT (2 FROM t")) << body.constData();
    EXPECT_EQ(host->ObtainSQLEditorUserInfo()->Error, fix.ErrorMessage);
    host->AskAI();
    EXPECT_TRUE(host->ObtainSQLEditorUserInfo()->Error.isEmpty());
    ASSERT_NE(host->Manager(), nullptr);
    host->Manager()->hide();
    form->Free();
}

// "Convert SQL" from the Ask-AI menu with nothing selected converts the whole
// text: the request carries the editor's SQL, not only the target server.
TEST_F(AIActionSQLEditorWindowTest, ConvertFromTheMenuWithoutASelectionSendsTheWholeText)
{
    LoadLibolm();
    QWidget editorParent;
    TEEMemo memo;
    memo.InitEditor(&editorParent);
    memo.SetText("SELECT name FROM pets WHERE legs = 4");
    TBaseForm *form = TBaseForm::Create<TBaseForm>(nullptr);
    auto *button = new QToolButton(form);
    auto *host = new TAskAIEditorHost(form, &memo);
    host->SetupAskAI(button);
    host->ChooseConfig(QStringLiteral("cfg-w"));
    form->show();
    ASSERT_EQ(memo.GetSelectionLength(memo.GetSelectionCount() - 1), 0);
    QAction *convert = nullptr;
    for (QAction *action : host->Menu()->actions())
        if (action->text() == QStringLiteral("Convert SQL"))
            convert = action;
    ASSERT_NE(convert, nullptr);
    convert->trigger();
    TAIAssistantQueryPanel_SQLEditor *panel = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (auto *manager : form->findChildren<TAIAssistantQueryManagerForm *>())
            if (auto *shown = qobject_cast<TAIAssistantQueryPanel_SQLEditor *>(manager->QueryPanel()))
                panel = shown;
        return panel && panel->btQueryConvertSQL->isVisible();
    }));
    const qsizetype before = server.requests().size();
    QTest::mouseClick(panel->btQueryConvertSQL, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return server.requests().size() > before; }));
    const QByteArray body = server.requests().last().body;
    EXPECT_TRUE(body.contains("SELECT name FROM pets WHERE legs = 4")) << body.constData();
    for (auto *manager : form->findChildren<TAIAssistantQueryManagerForm *>())
        manager->hide();
    form->Free();
}

} // namespace

namespace {

// Escape on the conversion page and on the result page presses the page's
// cancel button: the popover closes and the editor's window keeps its text.
TEST_F(AIActionSQLEditorWindowTest, EscapeOnTheConversionAndResultPagesPressesTheirCancelButton)
{
    LoadLibolm();
    struct Case {
        const char *action;
        bool conversion; // the conversion page, else the result of a run
    };
    for (const Case &c : {Case{"Convert SQL", true}, Case{"Explain SQL", false}}) {
        SCOPED_TRACE(c.action);
        QWidget editorParent;
        TEEMemo memo;
        memo.InitEditor(&editorParent);
        memo.SetText("SELECT name FROM pets");
        TBaseForm *form = TBaseForm::Create<TBaseForm>(nullptr);
        auto *button = new QToolButton(form);
        auto *host = new TAskAIEditorHost(form, &memo);
        host->SetupAskAI(button);
        host->ChooseConfig(QStringLiteral("cfg-w"));
        form->show();
        QAction *action = nullptr;
        for (QAction *entry : host->Menu()->actions())
            if (entry->text() == QString::fromLatin1(c.action))
                action = entry;
        ASSERT_NE(action, nullptr);
        action->trigger();
        TAIAssistantQueryManagerForm *manager = nullptr;
        TAIAssistantQueryPanel_SQLEditor *panel = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            for (auto *shown : form->findChildren<TAIAssistantQueryManagerForm *>())
                if (auto *sql = qobject_cast<TAIAssistantQueryPanel_SQLEditor *>(shown->QueryPanel())) {
                    manager = shown;
                    panel = sql;
                }
            return panel && (c.conversion ? panel->btQueryConvertSQL->isVisible()
                                          : panel->State() == aqsResult && panel->btResultBottomClose->isVisible());
        }));
        QWidget *target = c.conversion ? static_cast<QWidget *>(panel->edQueryConvertSQLServerVersion)
                                       : static_cast<QWidget *>(panel);
        manager->activateWindow();
        target->setFocus();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target, Qt::Key_Escape);
        EXPECT_TRUE(pumpUntil([&] { return !manager->isVisible(); }));
        EXPECT_EQ(memo.EEMemoText(), QStringLiteral("SELECT name FROM pets"));
        for (auto *shown : form->findChildren<TAIAssistantQueryManagerForm *>())
            shown->hide();
        form->Free();
    }
}

} // namespace

namespace {

// A query editor with its Ask-AI drop-down, the focus in the editor.
struct EditorWindow {
    QWidget editorParent;
    TEEMemo memo;
    TBaseForm *form = nullptr;
    TAskAIEditorHost *host = nullptr;
    QToolButton *button = nullptr;
    EditorWindow()
    {
        memo.InitEditor(&editorParent);
        memo.SetText("SELECT name FROM pets");
        form = TBaseForm::Create<TBaseForm>(nullptr);
        auto *column = new QVBoxLayout(form);
        button = new QToolButton(form);
        column->addWidget(button);
        editorParent.setParent(form);
        column->addWidget(&editorParent);
        host = new TAskAIEditorHost(form, &memo);
        host->SetupAskAI(button);
        host->ChooseConfig(QStringLiteral("cfg-w"));
        form->resize(500, 400);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        memo.EditingWindow()->setFocus();
    }
    ~EditorWindow()
    {
        for (auto *shown : form->findChildren<TAIAssistantQueryManagerForm *>())
            shown->hide();
        editorParent.setParent(nullptr);
        form->Free();
    }
    // Opens the drop-down with a click on the button's arrow and clicks the entry.
    void choose(const char *AAction)
    {
        bool clicked = false;
        QTimer::singleShot(100, form, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            for (QAction *entry : menu ? menu->actions() : QList<QAction *>())
                if (entry->text() == QString::fromLatin1(AAction)) {
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
                    clicked = true;
                    return;
                }
            if (menu)
                menu->close();
        });
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() - 4, button->height() / 2));
        EXPECT_TRUE(clicked) << "no menu entry " << AAction;
    }
    TAIAssistantQueryManagerForm *manager()
    {
        for (auto *shown : form->findChildren<TAIAssistantQueryManagerForm *>())
            if (shown->QueryPanel())
                return shown;
        return nullptr;
    }
    // A click on the button itself, the window brought forward first.
    void clickAskAI()
    {
        form->activateWindow();
        QApplication::setActiveWindow(form);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    }
    // The window's own popover once it shows a request form ready for typing.
    TAIAssistantQueryManagerForm *requestShown()
    {
        TAIAssistantQueryManagerForm *own = host->Manager();
        auto *design = own ? qobject_cast<TAIAssistantQueryDesignForm *>(own->QueryDesign()) : nullptr;
        return own && own->isVisible() && own->Page() == aqmpDesign && design && design->PrepareShowDone() &&
                       !design->Saving() && design->isVisible()
                   ? own
                   : nullptr;
    }
    QString selected() const
    {
        TCMAIAssistantQuery *query = host->Manager() ? host->Manager()->SelectedQuery() : nullptr;
        return query ? query->FName_Cache : QStringLiteral("Untitled");
    }
};

// Counts the Escape presses that reach a widget.
class EscapeCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Escape)
            ++count;
        return false;
    }
};

// An action chosen from the drop-down takes the keyboard into its popover,
// and Escape on its loading page presses Stop, which ends the run and
// closes the popover, also when the user has clicked back into the editor
// meanwhile: the editor beneath never sees the key.
TEST_F(AIActionSQLEditorWindowTest, EscapeOnTheLoadingPageOfAnActionFromTheDropDownStopsItInThePopover)
{
    LoadLibolm();
    for (const bool backInEditor : {false, true}) {
        SCOPED_TRACE(backInEditor ? "the focus back in the editor" : "the focus in the popover");
        EditorWindow window;
        EscapeCounter reached;
        window.memo.EditingWindow()->installEventFilter(&reached);
        server.setSlow(true);
        const qsizetype asked = server.requests().size();
        window.choose("Explain SQL");
        TAIAssistantQueryManagerForm *manager = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            manager = window.manager();
            return manager && manager->isVisible() && manager->QueryPanel()->State() == aqsLoading &&
                   server.requests().size() > asked;
        }));
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(manager->isAncestorOf(focus)) << "the focus is on " << focus->metaObject()->className();
        if (backInEditor) {
            // As a click into the editor does.
            window.form->activateWindow();
            QApplication::setActiveWindow(window.form);
            window.memo.EditingWindow()->setFocus(Qt::MouseFocusReason);
            focus = QApplication::focusWidget();
            ASSERT_TRUE(focus && window.form->isAncestorOf(focus));
            focus->installEventFilter(&reached);
        }
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_TRUE(pumpUntil([&] { return !manager->isVisible(); }));
        EXPECT_EQ(reached.count, 0);
        EXPECT_EQ(window.memo.EEMemoText(), QStringLiteral("SELECT name FROM pets"));
        window.memo.EditingWindow()->removeEventFilter(&reached);
    }
}

// After the request form was closed with Close, Convert SQL from the
// drop-down opens its page with the keyboard in the server-type box: what
// is typed goes there, also when the window system leaves the keyboard with
// the editor's window; the editor keeps its text, and it is disabled while
// the popover is open. Once the popover has closed, a click into the editor
// types into the editor again.
TEST_F(AIActionSQLEditorWindowTest, KeysTypedOnTheConversionPageNeverReachTheEditorBeneath)
{
    LoadLibolm();
    EditorWindow window;
    const QString text = window.memo.EEMemoText();
    QTest::mouseClick(window.button, Qt::LeftButton, Qt::NoModifier, QPoint(4, window.button->height() / 2));
    TAIAssistantQueryManagerForm *request = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        request = window.host->Manager();
        return request && request->isVisible() && request->QueryDesign();
    }));
    QTest::mouseClick(request->btClose, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !request->isVisible(); }));

    window.choose("Convert SQL");
    TAIAssistantQueryManagerForm *manager = nullptr;
    TAIAssistantQueryPanel_SQLEditor *panel = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        manager = window.manager();
        panel = manager ? qobject_cast<TAIAssistantQueryPanel_SQLEditor *>(manager->QueryPanel()) : nullptr;
        return panel && panel->cbQueryConvertSQLConnType->isVisible();
    }));
    QComboBox *serverType = panel->cbQueryConvertSQLConnType;
    QWidget *pageFocus = manager->focusWidget();
    EXPECT_TRUE(pageFocus && (pageFocus == serverType || serverType->isAncestorOf(pageFocus)))
        << (pageFocus ? pageFocus->metaObject()->className() : "no focus");
    for (const bool keyboardLeftBeneath : {false, true}) {
        SCOPED_TRACE(keyboardLeftBeneath ? "the keyboard left with the editor's window" : "the popover active");
        if (keyboardLeftBeneath) {
            window.form->activateWindow();
            QApplication::setActiveWindow(window.form);
            window.memo.EditingWindow()->setFocus(Qt::ActiveWindowFocusReason);
        } else {
            manager->activateWindow();
            QApplication::setActiveWindow(manager);
        }
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("mysql"));
        EXPECT_EQ(window.memo.EEMemoText(), text);
        EXPECT_EQ(serverType->currentText(), QStringLiteral("mysql"));
    }

    EXPECT_FALSE(window.memo.EditingWindow()->isEnabled());
    QPointer<TAIAssistantQueryManagerForm> open(manager);
    QTest::mouseClick(panel->CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !open || !open->isVisible(); }));
    QTest::mouseClick(window.memo.EditingWindow(), Qt::LeftButton);
    window.memo.EditingWindow()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(window.memo.EditingWindow(), QStringLiteral("zz"));
    EXPECT_TRUE(window.memo.EEMemoText().contains(QStringLiteral("zz"))) << window.memo.EEMemoText().toStdString();
}

// The answer of Explain SQL shows as a chat of its own that shows the
// answer alone: the prompt the action sent stays out of sight.
TEST_F(AIActionSQLEditorWindowTest, TheAnswerPageShowsTheAnswerWithoutTheRequest)
{
    LoadLibolm();
    EditorWindow window;
    window.choose("Explain SQL");
    TAIAssistantQueryPanel_SQLEditor *panel = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        TAIAssistantQueryManagerForm *manager = window.manager();
        panel = manager ? qobject_cast<TAIAssistantQueryPanel_SQLEditor *>(manager->QueryPanel()) : nullptr;
        return panel && panel->State() == aqsResult && panel->FQuerySessionPanel &&
               !panel->FQuerySessionPanel->MessagePanels().isEmpty();
    }));
    QApplication::processEvents();
    QList<TCMAIAssistantChatMessageType> shown;
    for (TAIAssistantChatMessagePanel *message : panel->FQuerySessionPanel->MessagePanels())
        if (message->isVisible())
            shown << message->MessageType();
    EXPECT_EQ(shown, QList<TCMAIAssistantChatMessageType>{AIAssistantChatMessageTypeResponse});
}

// Retry on the error page starts the run again on the loading page, which
// has its own height, not the error page's.
TEST_F(AIActionSQLEditorWindowTest, RetryShowsTheLoadingPageAtItsOwnHeight)
{
    LoadLibolm();
    EditorWindow window;
    server.failNext();
    window.choose("Explain SQL");
    TAIAssistantQueryManagerForm *manager = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        manager = window.manager();
        return manager && manager->isVisible() && manager->QueryPanel()->State() == aqsError;
    }));
    TAIAssistantQueryPanel *panel = manager->QueryPanel();
    QApplication::processEvents();
    const int errorHeight = manager->contentsRect().height();
    EXPECT_EQ(errorHeight, panel->plError->height());
    server.setSlow(true);
    QPushButton *retry = panel->plError->btErrorRetry;
    QTest::mouseClick(retry, Qt::LeftButton, Qt::NoModifier, retry->rect().center());
    ASSERT_EQ(panel->State(), aqsLoading);
    QApplication::processEvents();
    EXPECT_LT(panel->plLoading->height(), errorHeight);
    EXPECT_EQ(manager->contentsRect().height(), panel->plLoading->height());
    EXPECT_EQ(panel->height(), panel->plLoading->height());
    EXPECT_TRUE(panel->plLoading->isVisible());
    panel->StopExecution();
    ASSERT_TRUE(pumpUntil([panel] { return panel->State() != aqsLoading; }));
}

// The editor on a tab of its own: another tab takes the popover away with
// the editor, and coming back brings it again. Ask AI then still shows the
// form of each entry the user clicks, never the form the popover last
// showed; both when the popover was left open and when it was closed.
// The editor's window in the first of two tabs; the second is another page.
struct TabbedEditorWindow {
    QTabWidget tabs;
    EditorWindow window;
    TabbedEditorWindow()
    {
        tabs.addTab(window.form, QStringLiteral("Sales Orders"));
        tabs.addTab(new QWidget, QStringLiteral("Workspace"));
        tabs.resize(700, 500);
        tabs.show();
        tabs.activateWindow();
    }
    // A click in the window brings it forward, as the window manager does.
    void bringForward()
    {
        tabs.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&tabs));
    }
    void clickTab(int AIndex)
    {
        bringForward();
        QTabBar *bar = tabs.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(AIndex).center());
        QApplication::processEvents();
    }
};

TEST_F(AIActionSQLEditorWindowTest, AfterAnotherTabTookThePopoverAwayAskAIShowsTheClickedEntrysForm)
{
    LoadLibolm();
    TabbedEditorWindow tabbed;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabbed.tabs));
    EditorWindow &window = tabbed.window;
    const auto clickTab = [&](int AIndex) { tabbed.clickTab(AIndex); };
    const auto askAI = [&] {
        tabbed.bringForward();
        QTest::mouseClick(window.button, Qt::LeftButton, Qt::NoModifier, QPoint(6, window.button->height() / 2));
    };
    TAIAssistantQueryManagerForm *manager = nullptr;
    const auto form = [&] { return manager ? qobject_cast<TAIAssistantQueryDesignForm *>(manager->QueryDesign()) : nullptr; };
    const auto settled = [&] { return form() && form()->PrepareShowDone() && !form()->Saving() && form()->isVisible(); };
    const auto selected = [&] {
        TCMAIAssistantQuery *query = manager->SelectedQuery();
        return query ? query->FName_Cache : QStringLiteral("Untitled");
    };
    askAI();
    ASSERT_TRUE(pumpUntil([&] {
        const auto shown = window.form->findChildren<TAIAssistantQueryManagerForm *>();
        manager = shown.isEmpty() ? nullptr : shown.first();
        return manager && manager->isVisible() && settled();
    }));
    for (const char *name : {"r03", "r05"}) {
        form()->meRequest->setPlainText(QStringLiteral("request ") + QString::fromLatin1(name));
        names = {QString::fromLatin1(name)};
        manager->btSaveClick();
        ASSERT_TRUE(pumpUntil([&] { return settled() && selected() == QString::fromLatin1(name); }));
        manager->btNewClick();
        ASSERT_TRUE(pumpUntil([&] { return settled() && selected() == QStringLiteral("Untitled"); }));
    }
    const auto clickRow = [&](const QString &AName) {
        TVirtualStringTree *tree = manager->vtQuery->VTree;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == AName) {
                const QRect rect = tree->visualItemRect(tree->topLevelItem(i));
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  QPoint(rect.left() + 12, rect.center().y()));
                return;
            }
        ADD_FAILURE() << "no entry " << AName.toStdString();
    };
    clickRow(QStringLiteral("r05"));
    ASSERT_TRUE(pumpUntil([&] { return settled() && selected() == QStringLiteral("r05"); }));

    for (const bool closedFirst : {false, true}) {
        SCOPED_TRACE(closedFirst ? "closed before the tab switch" : "left open over the tab switch");
        if (closedFirst) {
            QTest::mouseClick(manager->btClose, Qt::LeftButton);
            ASSERT_TRUE(pumpUntil([&] { return !manager->isVisible(); }));
        }
        clickTab(1);
        EXPECT_TRUE(pumpUntil([&] { return !manager->isVisible(); }));
        clickTab(0);
        QApplication::processEvents();
        askAI();
        ASSERT_TRUE(pumpUntil([&] { return manager->isVisible() && settled(); }));
        for (const char *name : {"r03", "r05", "Untitled", "r03"}) {
            const QString entry = QString::fromLatin1(name);
            clickRow(entry);
            EXPECT_TRUE(pumpUntil([&] { return settled() && selected() == entry; })) << name;
            const QString request = entry == QStringLiteral("Untitled") ? QString() : QStringLiteral("request ") + entry;
            EXPECT_EQ(form()->meRequest->toPlainText(), request) << name;
        }
    }
}

// The popover closed by Escape or by its Close button hands the keyboard
// back to the editor, in a window that is active again: the next Ctrl+I
// typed there opens the popover once more, shown over the greyed window.
TEST_F(AIActionSQLEditorWindowTest, AClosedPopoverGivesTheKeyboardBackToTheEditor)
{
    LoadLibolm();
    EditorWindow window;
    QWidget *editor = window.memo.EditingWindow();
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == editor; }));
    TAIAssistantQueryManagerForm *manager = nullptr;
    const auto opened = [&] {
        const auto shown = window.form->findChildren<TAIAssistantQueryManagerForm *>();
        manager = shown.isEmpty() ? nullptr : shown.first();
        const auto *form = manager ? qobject_cast<TAIAssistantQueryDesignForm *>(manager->QueryDesign()) : nullptr;
        return manager && manager->isVisible() && form && form->PrepareShowDone() && form->isVisible() &&
               !window.button->isEnabled();
    };
    QTest::keyClick(editor, Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil(opened));
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Close");
        if (byEscape)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : manager, Qt::Key_Escape);
        else
            QTest::mouseClick(manager->btClose, Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return !manager->isVisible(); }));
        EXPECT_TRUE(pumpUntil([&] {
            return QApplication::activeWindow() == window.form && QApplication::focusWidget() == editor;
        }));
        EXPECT_TRUE(window.button->isEnabled());
        QWidget *typed = QApplication::focusWidget();
        ASSERT_NE(typed, nullptr) << "the keyboard is on no window of the program";
        QTest::keyClick(typed, Qt::Key_I, Qt::ControlModifier);
        ASSERT_TRUE(pumpUntil(opened)) << "the window is greyed under a popover that does not show";
    }
}

// With the keyboard on no window of the program (a closed box may leave it
// so where no window manager runs), Ctrl+I typed in the editor shows the
// popover over the window it greys at once and gives it the keyboard,
// instead of holding it hidden until a click.
TEST_F(AIActionSQLEditorWindowTest, CtrlIWithNoWindowActiveShowsThePopoverOverTheGreyedWindow)
{
    LoadLibolm();
    EditorWindow window;
    QWidget *editor = window.memo.EditingWindow();
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == editor; }));
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QTest::keyClick(editor, Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil([&] { return !window.button->isEnabled(); })) << "Ctrl+I did not open the popover";
    TAIAssistantQueryManagerForm *manager = window.host->Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return manager->isVisible(); }))
        << "the window is greyed under a popover that does not show";
    EXPECT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == manager; }));
}

// Greyed under its popover, an editor of the dark theme keeps its dark
// background (its text dimmed but readable), and has its colours back once
// the popover has closed.
TEST_F(AIActionSQLEditorWindowTest, AGreyedEditorKeepsTheDarkThemesBackground)
{
    LoadLibolm();
    ZelmoraOptions.ZelmoraTheme = themeDark;
    EditorWindow window;
    ApplyEditorColorsToMemo(&window.memo);
    QWidget *editor = window.memo.EditingWindow();
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == editor; }));
    const QRgb background = ColorToQColor(ZelmoraOptions.EditorBackgroundColorDark).rgb() & 0xFFFFFF;
    ASSERT_LT(QColor(background).lightness(), 128);
    // A blank spot below the one line of text, and whether any pixel of that
    // line stands out from the background.
    const auto look = [&](bool &textShows) {
        QCoreApplication::processEvents();
        const QImage shot = editor->grab().toImage();
        textShows = false;
        const int lineHeight = qMax(8, editor->fontMetrics().height());
        for (int y = 0; y < lineHeight && !textShows; ++y)
            for (int x = editor->width() / 8; x < editor->width() / 2 && !textShows; ++x) {
                const QColor pixel(shot.pixel(x, y));
                textShows = qAbs(pixel.lightness() - QColor(background).lightness()) > 40;
            }
        return shot.pixel(editor->width() * 2 / 3, editor->height() / 2) & 0xFFFFFF;
    };
    bool textShows = false;
    ASSERT_EQ(look(textShows), background);
    QTest::keyClick(editor, Qt::Key_I, Qt::ControlModifier);
    TAIAssistantQueryManagerForm *manager = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        manager = window.host->Manager();
        return manager && manager->isVisible() && !editor->isEnabled();
    }));
    EXPECT_EQ(look(textShows), background) << "the greyed editor turned light";
    EXPECT_TRUE(textShows) << "the greyed editor's text is gone";
    QTest::mouseClick(manager->btClose, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !manager->isVisible() && editor->isEnabled(); }));
    EXPECT_EQ(look(textShows), background);
    EXPECT_TRUE(textShows);
}

// Taken away by another tab and shown again on the way back, the popover
// closes with the first Escape the user types, although the keyboard is
// still with the window beneath until a click.
TEST_F(AIActionSQLEditorWindowTest, AfterATabSwitchBackTheFirstEscapeClosesThePopover)
{
    LoadLibolm();
    TabbedEditorWindow tabbed;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabbed.tabs));
    EditorWindow &window = tabbed.window;
    const auto clickTab = [&](int AIndex) { tabbed.clickTab(AIndex); };
    QTest::mouseClick(window.button, Qt::LeftButton, Qt::NoModifier, QPoint(6, window.button->height() / 2));
    TAIAssistantQueryManagerForm *manager = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        const auto shown = window.form->findChildren<TAIAssistantQueryManagerForm *>();
        manager = shown.isEmpty() ? nullptr : shown.first();
        const auto *form = manager ? qobject_cast<TAIAssistantQueryDesignForm *>(manager->QueryDesign()) : nullptr;
        return manager && manager->isVisible() && form && form->PrepareShowDone() && form->isVisible();
    }));
    clickTab(1);
    ASSERT_TRUE(pumpUntil([&] { return !manager->isVisible(); }));
    clickTab(0);
    ASSERT_TRUE(pumpUntil([&] { return manager->isVisible(); }));
    QWidget *typed = QApplication::focusWidget() ? QApplication::focusWidget() : &tabbed.tabs;
    QTest::keyClick(typed, Qt::Key_Escape);
    EXPECT_TRUE(pumpUntil([&] { return !manager->isVisible(); }));
    EXPECT_TRUE(manager->Closed());
    EXPECT_TRUE(window.button->isEnabled());
}

// The window's own popover opened with its Ask AI button, and a request
// asked from its form that waits for the slow server's answer.
class AIActionOwnPopoverTest : public AIActionSQLEditorWindowTest {
protected:
    TAIAssistantQueryManagerForm *openRequest(EditorWindow &AWindow)
    {
        AWindow.clickAskAI();
        TAIAssistantQueryManagerForm *manager = nullptr;
        return pumpUntil([&] { return (manager = AWindow.requestShown()) != nullptr; }) ? manager : nullptr;
    }
    TAIAssistantQueryManagerForm *askAndWait(EditorWindow &AWindow)
    {
        TAIAssistantQueryManagerForm *manager = openRequest(AWindow);
        if (!manager)
            return nullptr;
        QTest::keyClicks(manager->QueryDesign()->meRequest, QStringLiteral("count the pets"));
        server.setSlow(true);
        const qsizetype asked = server.requests().size();
        QTest::mouseClick(manager->btAskAI, Qt::LeftButton);
        return pumpUntil([&] { return manager->nbLoading->isVisible() && server.requests().size() > asked; }) ? manager
                                                                                                               : nullptr;
    }
};

// While a request asked from the popover's form waits for its answer, the
// window beneath is disabled: neither its Ask AI button nor Ctrl+I there
// opens the popover again, and the run ends with its answer. Closing the
// popover gives the window back.
TEST_F(AIActionOwnPopoverTest, WhileARequestWaitsTheWindowsAskAIButtonAndCtrlILeaveItRunning)
{
    LoadLibolm();
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Ctrl+I in the window" : "the window's Ask AI button");
        EditorWindow window;
        TAIAssistantQueryManagerForm *manager = askAndWait(window);
        ASSERT_NE(manager, nullptr);
        EXPECT_FALSE(window.button->isEnabled());
        EXPECT_FALSE(window.memo.EditingWindow()->isEnabled());

        // The user goes back to the window beneath.
        window.form->activateWindow();
        QApplication::setActiveWindow(window.form);
        if (byKey) {
            QTest::mouseClick(window.memo.EditingWindow(), Qt::LeftButton);
            QWidget *focus = window.form->focusWidget() ? window.form->focusWidget() : window.form;
            QTest::keyClick(focus, Qt::Key_I, Qt::ControlModifier);
        } else {
            QTest::mouseClick(window.button, Qt::LeftButton, Qt::NoModifier, QPoint(6, window.button->height() / 2));
        }
        auto *panel = qobject_cast<TAIAssistantQueryPanel_SQLEditor *>(manager->QueryPanel());
        ASSERT_TRUE(pumpUntil([&] {
            panel = qobject_cast<TAIAssistantQueryPanel_SQLEditor *>(manager->QueryPanel());
            return manager->Page() == aqmpResult && panel && panel->State() == aqsResult &&
                   panel->btResultBottomClose->isVisible();
        })) << "the run was dropped";
        server.setSlow(false);
        EXPECT_TRUE(manager->nbLoading->isHidden());

        QTest::mouseClick(panel->btResultBottomClose, Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return !manager->isVisible(); }));
        EXPECT_TRUE(window.button->isEnabled());
        EXPECT_TRUE(window.memo.EditingWindow()->isEnabled());
        EXPECT_EQ(window.memo.EEMemoText(), QStringLiteral("SELECT name FROM pets"));
    }
}

// A new opening of the popover while a request asked from its form waits
// drops that run: the loading bar goes, the request form and the buttons
// are usable again, and Close closes the popover.
TEST_F(AIActionOwnPopoverTest, ANewOpeningDropsTheWaitingRequestAndGivesTheFormBack)
{
    LoadLibolm();
    EditorWindow window;
    TAIAssistantQueryManagerForm *manager = askAndWait(window);
    ASSERT_NE(manager, nullptr);

    window.host->AskAI();
    ASSERT_TRUE(pumpUntil([&] { return window.requestShown() == manager; }));
    server.setSlow(false);
    EXPECT_TRUE(manager->nbLoading->isHidden());
    for (QWidget *control : std::initializer_list<QWidget *>{manager->btAskAI, manager->btClose, manager->vtQuery->VTree,
                                                             manager->QueryDesign()->meRequest})
        EXPECT_TRUE(control->isEnabled()) << control->metaObject()->className();
    QTest::mouseClick(manager->btClose, Qt::LeftButton);
    EXPECT_TRUE(pumpUntil([&] { return !manager->isVisible(); }));
    EXPECT_TRUE(window.button->isEnabled());
}

// Each plain opening starts on the first entry, "Untitled", whichever entry
// was chosen before; an opening through a pinned action of the drop-down is
// on that action's entry.
TEST_F(AIActionOwnPopoverTest, APlainOpeningSelectsTheFirstEntryAndAPinnedActionItsOwn)
{
    LoadLibolm();
    EditorWindow window;
    TAIAssistantQueryManagerForm *manager = openRequest(window);
    ASSERT_NE(manager, nullptr);
    QTest::keyClicks(manager->QueryDesign()->meRequest, QStringLiteral("request two"));
    names = {QStringLiteral("Bravo")};
    QTest::mouseClick(manager->btSave, Qt::LeftButton, Qt::NoModifier, QPoint(6, manager->btSave->height() / 2));
    ASSERT_TRUE(pumpUntil([&] { return window.requestShown() && window.selected() == QStringLiteral("Bravo"); }));
    manager->miQueryPin->trigger();
    ASSERT_TRUE(pumpUntil([&] { return manager->SelectedQuery()->Pinned_Cache() && manager->vtQuery->VTree->isEnabled(); }));

    for (int opening = 0; opening < 2; ++opening) {
        QTest::mouseClick(manager->btClose, Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return !manager->isVisible(); }));
        window.clickAskAI();
        ASSERT_TRUE(pumpUntil([&] { return window.requestShown() != nullptr; }));
        EXPECT_EQ(window.selected(), QStringLiteral("Untitled")) << "opening " << opening;
        EXPECT_EQ(manager->QueryDesign()->meRequest->toPlainText(), QString()) << "opening " << opening;
        // The next opening follows a choice made in this one.
        TVirtualStringTree *tree = manager->vtQuery->VTree;
        const QList<QTreeWidgetItem *> found = tree->findItems(QStringLiteral("Bravo"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTreeWidgetItem *bravo = found.first();
        const QRect row = tree->visualItemRect(bravo);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(row.left() + 12, row.center().y()));
        ASSERT_TRUE(pumpUntil([&] { return window.requestShown() && window.selected() == QStringLiteral("Bravo"); }));
    }

    QTest::mouseClick(manager->btClose, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !manager->isVisible(); }));
    // A click in the window brings it forward, as the window manager does.
    window.form->activateWindow();
    QApplication::setActiveWindow(window.form);
    window.choose("Bravo");
    EXPECT_TRUE(pumpUntil([&] { return manager->isVisible() && window.selected() == QStringLiteral("Bravo"); }));
}

} // namespace
