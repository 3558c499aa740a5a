// The general-design flavour of the AI actions and the designer base: which
// commands the result page shows, which attachments the user can switch,
// the inputs a run sends, and a designer's hooked memos (a comment answer
// goes into every hooked memo, its versions can be stepped through, the
// buttons wait for a memo's own fill to close); the model-workspace
// designer base is such a designer too.
#include "AIActionTestSupport.h"

#include "AIAssistantQueryManager.h"
#include "AIAssistantQueryPanelGeneralDesign.h"
#include "BaseForm.h"
#include "DesignWithAIDockableBaseForm.h"
#include "Localization.h"
#include "ModelableDesignDockableBaseForm.h"
#include "WindowPlacement.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace aiactiontest;
using namespace libkorInterface;

namespace {

// Turns an input type's number into a set holding just that type, so that sets can be joined with
// the or operator. Type 3, for instance, gives 1u << 3 = 8. The number has to stay below the width
// of an unsigned int.
constexpr TCMAIAssistantQueryInputTypeSet bit(qint32 AType) { return TCMAIAssistantQueryInputTypeSet(1u << AType); }

// One row of the table: the facts about a result and the five command flags expected for them.
// Rows are filled by position, so reordering the members here or in the facts changes what the
// rows mean.
struct ButtonsCase {
    const char *name;
    TSQLEditorResultFacts facts; // QueryType, HasCode, CompareOrPreview, IsHistory, HasRequestForm
    bool compare, save, edit, back, apply;
};

TEST(AIActionGeneralDesignResult, CommandsFollowTheAnswerTheQueryTheHistoryAndTheForm)
{
    constexpr auto Custom = AIAssistantQueryTypeCustom;
    constexpr auto Comment = AIAssistantQueryTypeObjectCommentGeneration;
    // Read down the columns, Compare and Apply follow HasCode, and Save follows HasRequestForm.
    // Back needs a request form or a history result. Edit is left for a custom query that has
    // neither, as in the two pinned rows.
    const ButtonsCase cases[] = {
        {"code of a request typed here", {Custom, true, false, false, true}, true, true, false, true, true},
        {"text of a request typed here", {Custom, false, false, false, true}, false, true, false, true, false},
        {"code of a pinned action", {Custom, true, false, false, false}, true, false, true, false, true},
        {"text of a pinned action", {Custom, false, false, false, false}, false, false, true, false, false},
        {"a history result of a custom request", {Custom, true, false, true, false}, true, false, false, true, true},
        {"a history result with its form", {Custom, true, false, true, true}, true, true, false, true, true},
        {"a built-in query's code", {Comment, true, false, false, false}, true, false, false, false, true},
        {"a built-in query's history", {Comment, false, false, true, false}, false, false, false, true, false},
    };
    for (const ButtonsCase &c : cases) {
        const TSQLEditorResultButtons shown = ObtainGeneralDesignResultButtons(c.facts);
        EXPECT_EQ(shown.Compare, c.compare) << c.name;
        EXPECT_EQ(shown.Save, c.save) << c.name;
        EXPECT_EQ(shown.Edit, c.edit) << c.name;
        EXPECT_EQ(shown.Back, c.back) << c.name;
        EXPECT_EQ(shown.Apply, c.apply) << c.name;
        // A definition is applied one way only, and there is no chat here.
        EXPECT_FALSE(shown.ApplyMenu || shown.NewQuery || shown.Continue) << c.name;
    }
}

TEST(AIActionGeneralDesignForm, TheUserSwitchesOnlyTheSchemaWhereThereIsOne)
{
    // The last two rows use a connection whose schema switch is shown, so there it is the input
    // type alone that hides the switch.
    const struct {
        qint32 inputType;
        TCCConnType connType;
        bool visible;
    } cases[] = {
        {AIAssistantQueryInputTypeAttachSchemas, ccPGSQL, true},
        {AIAssistantQueryInputTypeAttachSchemas, ccSQLITE, true},
        {AIAssistantQueryInputTypeAttachSchemas, ccMONGODB, false},
        {AIAssistantQueryInputTypeAttachSchemas, ccREDIS, false},
        {AIAssistantQueryInputTypeServerVersion, ccPGSQL, false},
        {AIAssistantQueryInputTypeOriginalDDL, ccPGSQL, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GeneralDesignAttachVisible(c.inputType, c.connType), c.visible) << c.inputType << " " << c.connType;
    // A new query always sends the server version and the definition.
    const auto schema = bit(AIAssistantQueryInputTypeAttachSchemas);
    // Only the schema bit goes in, so the other two must have been added by the call. Comparing
    // the whole set also catches a bit too many.
    EXPECT_EQ(GeneralDesignDefaultInputTypes(schema),
              schema | bit(AIAssistantQueryInputTypeServerVersion) | bit(AIAssistantQueryInputTypeOriginalDDL));
}

// A designer with two memos, the first hooked through the set-up.
class MemoDesigner : public TDesignWithAIDockableBaseForm
{
public:
    // The widgets are children of the designer, so Qt deletes them with it and the plain pointers
    // below are valid only while it lives.
    MemoDesigner()
    {
        auto *column = new QVBoxLayout(this);
        button = new QToolButton(this);
        first = new QPlainTextEdit(this);
        second = new QPlainTextEdit(this);
        column->addWidget(button);
        column->addWidget(first);
        column->addWidget(second);
        resize(500, 400);
    }
    QToolButton *button;
    QPlainTextEdit *first;
    QPlainTextEdit *second;
};

// Gives each test a fresh, visible designer whose two memos are hooked in different ways, one by
// SetupAskAI and one by AddAskAIButtonToMemo. Checks made on both hooks therefore cover both ways.
class AIActionGeneralDesignWindowTest : public AIActionWindowTest {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the designer exists only while the
        // base's set-up is in force.
        AIActionWindowTest::SetUp();
        SyncAIAssistantQueryProject(localProject());
        DefaultAIAssistantConfig = &config;
        designer = TBaseForm::Create<MemoDesigner>();
        designer->SetupAskAI(designer->button, designer->first);
        designer->AddAskAIButtonToMemo(designer->second);
        designer->show();
    }
    void TearDown() override
    {
        // The designer is still null if the set-up stopped before creating it.
        if (designer)
            designer->Free();
        // Lets events left over from freeing the designer run before the base is torn down.
        QCoreApplication::processEvents();
        AIActionWindowTest::TearDown();
    }
    // Answers every chat with a code block holding AText.
    void answerWith(const QString &AText)
    {
        ASSERT_TRUE(reply.open());
        // Empties the file first, so that a shorter answer leaves no tail of a longer one behind
        // it.
        reply.resize(0);
        reply.write(("```\n" + AText + "\n```").toUtf8());
        // The server is given only the file's name, so the text has to leave the write buffer
        // before a chat can be answered from it.
        reply.flush();
        server.setReplyFile(reply.fileName());
    }
    // Flattens the inputs into a map from type to text that can be compared directly. A schema
    // list becomes a fixed mark, the new-object flag becomes "new" or "saved", and other values
    // are read as strings. The variants are used up on the way, so pass each set of inputs only
    // once.
    QMap<qint32, QString> inputsOf(const TAIAssistantQueryInputs &AInputs)
    {
        QMap<qint32, QString> texts;
        for (const auto &[type, variant] : AInputs) {
            texts[type] = type == AIAssistantQueryInputTypeAttachSchemas ? QStringLiteral("<list>")
                          : type == AIAssistantQueryInputTypeIsNewObject
                              ? (facade.variantAsBool(variant) ? QStringLiteral("new") : QStringLiteral("saved"))
                              : facade.variantAsString(variant);
            // Releases the variant once its text has been copied out; it must not be read after
            // this.
            facade.variantDelete(variant);
        }
        return texts;
    }

    // Moves the mouse onto the memo, which brings up its Fill with AI
    // button, and clicks that button.
    void hoverAndClickFill(QPlainTextEdit *AMemo)
    {
        // The event is built by hand with the same point in memo, designer and screen coordinates,
        // so the real mouse pointer plays no part.
        QEnterEvent enter(QPointF(5, 5), AMemo->mapTo(designer, QPointF(5, 5)), AMemo->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(AMemo, &enter);
        TAskAIMemoHookInfo *hook = designer->FindAskAIMemoHook(AMemo);
        // The hover itself must have brought the button up; without this check a click could go to
        // a hidden button.
        ASSERT_TRUE(hook && hook->FillWithAIButton->isVisible());
        QTest::mouseClick(hook->FillWithAIButton, Qt::LeftButton);
    }

    // Null until the set-up has created it; the tear-down relies on that.
    MemoDesigner *designer = nullptr;
    // The file is deleted together with this object, so it is a member and outlasts the helper
    // that writes it.
    QTemporaryFile reply;
};

TEST_F(AIActionGeneralDesignWindowTest, InputsLeaveOutAMissingSchemaAndAlwaysSayWhetherTheObjectIsNew)
{
    TAIAssistantQueryUserInfo_GeneralDesign info;
    info.OriginalDDL = QStringLiteral("CREATE TABLE t (a INT);");
    // All three types are asked for, so a missing schema entry comes from the empty info and not
    // from an unset bit.
    const auto asked = bit(AIAssistantQueryInputTypeAttachSchemas) | bit(AIAssistantQueryInputTypeServerVersion) |
                       bit(AIAssistantQueryInputTypeOriginalDDL);
    QMap<qint32, QString> inputs = inputsOf(ObtainGeneralDesignInputs(asked, info));
    EXPECT_FALSE(inputs.contains(AIAssistantQueryInputTypeAttachSchemas)) << "no schema, no entry";
    // The default "absent" tells a missing entry from an empty one: only an entry that is there
    // with an empty text compares equal to an empty string.
    EXPECT_EQ(inputs.value(AIAssistantQueryInputTypeServerVersion, QStringLiteral("absent")), QString())
        << "an unknown server sends an empty text";
    EXPECT_EQ(inputs.value(AIAssistantQueryInputTypeOriginalDDL), info.OriginalDDL);
    EXPECT_EQ(inputs.value(AIAssistantQueryInputTypeIsNewObject), QStringLiteral("saved"));

    // The info keeps its definition and now has a server version too, so their absence below is
    // due to the empty request and not to missing data.
    info.IsNewForm = true;
    info.ServerConnType = ccMYSQL;
    info.ServerVersionStr = QStringLiteral("8.0");
    inputs = inputsOf(ObtainGeneralDesignInputs(0, info));
    EXPECT_EQ(inputs.keys(), QList<qint32>{qint32(AIAssistantQueryInputTypeIsNewObject)})
        << "only the new-object flag when nothing is asked";
    EXPECT_EQ(inputs.value(AIAssistantQueryInputTypeIsNewObject), QStringLiteral("new"));
    // The version text is the server type's name and the version string joined by a space: ccMYSQL
    // and "8.0" give "MySQL 8.0".
    EXPECT_EQ(inputsOf(ObtainGeneralDesignInputs(asked, info)).value(AIAssistantQueryInputTypeServerVersion),
              QStringLiteral("MySQL 8.0"));
}

TEST_F(AIActionGeneralDesignWindowTest, ACommentAnswerGoesIntoEveryHookedMemo)
{
    // The two memos start with different texts, so each history below can be seen to hold its own
    // memo's old text.
    designer->first->setPlainText(QStringLiteral("first note"));
    designer->second->setPlainText(QStringLiteral("second note"));
    answerWith(QStringLiteral("Items on the shelf."));
    TAskAIMemoHookInfo *asked = designer->FindAskAIMemoHook(designer->second);
    TAskAIMemoHookInfo *other = designer->FindAskAIMemoHook(designer->first);
    ASSERT_NE(asked, nullptr);
    ASSERT_NE(other, nullptr);
    hoverAndClickFill(designer->second);
    // The answer arrives through the event loop, hence the wait. The first memo is checked right
    // after it without another wait, so it has to be filled by the time the second one is.
    ASSERT_TRUE(pumpUntil([&] { return designer->second->toPlainText() == QStringLiteral("Items on the shelf."); }));
    EXPECT_EQ(designer->first->toPlainText(), QStringLiteral("Items on the shelf."));
    // The text before the answer is kept as the first version, so a single answer makes two
    // versions and the counter reads "2 / 2".
    EXPECT_EQ(asked->VersionHistory, (QStringList{QStringLiteral("second note"), QStringLiteral("Items on the shelf.")}));
    EXPECT_EQ(other->VersionHistory, (QStringList{QStringLiteral("first note"), QStringLiteral("Items on the shelf.")}));
    for (TAskAIMemoHookInfo *hook : {asked, other}) {
        // The caption changes on both hooks, although only one of the buttons was clicked.
        EXPECT_EQ(hook->FillWithAIButton->text(), Localization::rsAIActionRegenerate);
        EXPECT_EQ(hook->Counter->text(), QStringLiteral("2 / 2"));
    }
    // The comment query's popover closed after writing; both buttons stay up.
    ASSERT_TRUE(pumpUntil([&] { return !asked->PendingShowAskAIOverlayAfterApply; }));
    // No second wait here: closing the popover of the asked memo has to clear the flag of the
    // other hook as well.
    EXPECT_FALSE(other->PendingShowAskAIOverlayAfterApply);
    for (TAskAIMemoHookInfo *hook : {asked, other}) {
        EXPECT_TRUE(hook->FillWithAIButton->isVisible());
        EXPECT_TRUE(hook->VersionNavigator->isVisible()) << "two versions can be stepped through";
    }
    EXPECT_TRUE(designer->second->isEnabled()) << "enabled again once the popover closed";
}

TEST_F(AIActionGeneralDesignWindowTest, VersionsAreSteppedThroughAndANewAnswerIsAppended)
{
    QPlainTextEdit *memo = designer->first;
    TAskAIMemoHookInfo *hook = designer->FindAskAIMemoHook(memo);
    ASSERT_NE(hook, nullptr);
    designer->NavigateVersion(memo, -1); // no history yet: nothing happens
    memo->setPlainText(QStringLiteral("before"));
    // With an empty history the old text is stored ahead of the new one, so this one call leaves
    // "before" at index 0 and "one" at index 1, the latter being current.
    designer->AddVersion(hook, memo->toPlainText(), QStringLiteral("one"));
    memo->setPlainText(QStringLiteral("one"));
    // Brings the arrows and the counter in line with the history. At index 1 of two versions there
    // is a step back but none forward.
    designer->UpdateVersionNavigator(hook);
    EXPECT_TRUE(hook->PrevArrow->isEnabled());
    EXPECT_FALSE(hook->NextArrow->isEnabled());

    // Goes from index 1 to 0 and writes the stored text into the memo. The counter starts at one,
    // so index 0 reads "1 / 2".
    designer->NavigateVersion(memo, -1);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("before"));
    EXPECT_EQ(hook->Counter->text(), QStringLiteral("1 / 2"));
    EXPECT_FALSE(hook->PrevArrow->isEnabled());
    designer->NavigateVersion(memo, -1); // past the first: nothing
    EXPECT_EQ(hook->CurrentVersionIndex, 0);

    // Applying while stepped back appends after the last version.
    designer->AddVersion(hook, memo->toPlainText(), QStringLiteral("two"));
    memo->setPlainText(QStringLiteral("two"));
    designer->UpdateVersionNavigator(hook);
    // The current index was 0 when "two" was added. "one" is kept all the same, and "before",
    // passed again as the old text, is not stored twice.
    EXPECT_EQ(hook->VersionHistory,
              (QStringList{QStringLiteral("before"), QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(hook->Counter->text(), QStringLiteral("3 / 3"));
    designer->NavigateVersion(memo, +1); // past the last: nothing
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("two"));
}

// Memos waiting to show their buttons after a comment answer keep waiting
// when the designer's own manager closes; they come up when a memo's own
// fill (a separate manager) closes.
TEST_F(AIActionGeneralDesignWindowTest, ClosingTheOwnManagerLeavesTheButtonsWaitingForAMemosOwnFill)
{
    // The key is delivered directly, so the manager has to be there as soon as this returns.
    QTest::keyClick(designer, Qt::Key_I, Qt::ControlModifier);
    TAIAssistantQueryManagerForm *own = designer->AIQueryManager();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->UseCase(), AIAssistantQueryUseCaseGeneralDesign);
    EXPECT_FALSE(designer->first->isEnabled()) << "the designer waits while its manager is open";
    // As a comment answer written while the own manager was open leaves them.
    for (QPlainTextEdit *memo : {designer->first, designer->second})
        designer->FindAskAIMemoHook(memo)->PendingShowAskAIOverlayAfterApply = true;
    QTest::mouseClick(own->btClose, Qt::LeftButton);
    // The memo being enabled again marks the end of the closing, so the flags below are read after
    // the close has done its work.
    ASSERT_TRUE(pumpUntil([&] { return designer->first->isEnabled(); }));
    for (QPlainTextEdit *memo : {designer->first, designer->second}) {
        TAskAIMemoHookInfo *hook = designer->FindAskAIMemoHook(memo);
        EXPECT_TRUE(hook->PendingShowAskAIOverlayAfterApply) << "still waiting after the own manager closed";
        EXPECT_FALSE(hook->FillWithAIButton->isVisible());
    }
    // The same manager comes back on the next Ask AI.
    designer->AskAI();
    // Closing keeps the form object, which is why the pointer taken earlier can still be compared
    // and used.
    EXPECT_EQ(designer->AIQueryManager(), own);
    // The first memo is disabled while this manager is open, so it has to be closed before that
    // memo is hovered and clicked.
    own->close();

    answerWith(QStringLiteral("Shelf items."));
    hoverAndClickFill(designer->first);
    ASSERT_TRUE(pumpUntil([&] { return designer->second->toPlainText() == QStringLiteral("Shelf items."); }));
    // Two waits, because the text is written before the popover closes, and it is the closing that
    // enables the memo and clears the flags.
    ASSERT_TRUE(pumpUntil([&] { return designer->first->isEnabled(); }));
    // Only the first memo ran a fill, yet both hooks must stop waiting.
    for (QPlainTextEdit *memo : {designer->first, designer->second}) {
        TAskAIMemoHookInfo *hook = designer->FindAskAIMemoHook(memo);
        EXPECT_FALSE(hook->PendingShowAskAIOverlayAfterApply);
        EXPECT_TRUE(hook->FillWithAIButton->isVisible()) << "shown when the memo's own fill closed";
    }
}

TEST_F(AIActionGeneralDesignWindowTest, ClosingAManagerEndsTheCreateMode)
{
    designer->AskAI();
    TAIAssistantQueryManagerForm *own = designer->AIQueryManager();
    ASSERT_NE(own, nullptr);
    // Set after the manager was opened, so the check below shows that closing ends the mode, not
    // opening.
    designer->SetForceAskAICreateMode(true);
    own->close();
    // No events are run in between, so close() itself has to reset the mode and enable the memo.
    EXPECT_FALSE(designer->ForceAskAICreateMode());
    EXPECT_TRUE(designer->first->isEnabled());
}

TEST_F(AIActionGeneralDesignWindowTest, TheDropDownHoldsAskAIAndTheAssistantButNoBuiltInQueries)
{
    QStringList captions;
    for (QAction *action : designer->AskAIMenu()->actions())
        captions << action->text();
    // The complete list is compared in order, so a built-in query added to the menu would fail
    // here.
    EXPECT_EQ(captions, (QStringList{Localization::rsAIActionAskAI,
                                     Localization::rsAIActionChangeAssistant + QStringLiteral(" (Loopback)")}));
    ZelmoraOptions.AIAssistantShow = false;
    // The option takes effect when the actions are set up, so the set-up is run again after the
    // change.
    designer->SetupAIQueryActions();
    EXPECT_TRUE(designer->AskAIMenu()->actions().isEmpty());
    // isHidden() reports the button's own state; isVisible() would also be false if just a parent
    // were hidden.
    EXPECT_TRUE(designer->button->isHidden());
}

TEST_F(AIActionGeneralDesignWindowTest, OnlyAnExactCtrlIOpensTheDesignersManager)
{
    // Sends the key straight to the designer, so keyboard focus and window activation do not
    // matter.
    const auto press = [&](Qt::KeyboardModifiers AModifiers) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_I, AModifiers);
        QCoreApplication::sendEvent(designer, &key);
    };
    press(Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::ControlModifier | Qt::AltModifier);
    // One check is enough for both presses, as a manager opened by either would still be returned
    // here.
    EXPECT_EQ(designer->AIQueryManager(), nullptr);
    designer->button->hide();
    press(Qt::ControlModifier);
    EXPECT_EQ(designer->AIQueryManager(), nullptr) << "not while the drop-down is hidden";
    designer->button->show();
    press(Qt::ControlModifier);
    ASSERT_NE(designer->AIQueryManager(), nullptr);
    designer->AIQueryManager()->close();
}

// A designer of the model-workspace base with a tool button and a memo.
class ModelableMemoDesigner : public TModelableDesignDockableBaseForm
{
public:
    ModelableMemoDesigner()
    {
        auto *column = new QVBoxLayout(this);
        button = new QToolButton(this);
        memo = new QPlainTextEdit(this);
        column->addWidget(button);
        column->addWidget(memo);
        resize(500, 400);
    }
    // A fixed title, so the test can compare the window title exactly with and without the
    // modified mark.
    void BuildTitleCaption() override { FTitleCap = QStringLiteral("Orders"); }
    // Puts the designer into the modified state by clearing FCanClose, then refreshes the title,
    // which turns "Orders" into "* Orders".
    void SetModified()
    {
        BuildTitleCaption();
        FCanClose = false;
        UpdateCaption();
    }
    QToolButton *button;
    QPlainTextEdit *memo;
};

TEST_F(AIActionGeneralDesignWindowTest, AModelWorkspaceDesignerAsksAIAndLeavesItsModifiedMarkToTheModel)
{
    // Created next to the fixture's designer and unknown to the tear-down, so the test frees it
    // itself at the end.
    auto *modelable = TBaseForm::Create<ModelableMemoDesigner>();
    modelable->SetupAskAI(modelable->button, modelable->memo);
    modelable->show();
    QStringList captions;
    for (QAction *action : modelable->AskAIMenu()->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{Localization::rsAIActionAskAI,
                                     Localization::rsAIActionChangeAssistant + QStringLiteral(" (Loopback)")}));
    EXPECT_NE(modelable->FindAskAIMemoHook(modelable->memo), nullptr) << "the memo gets its Fill with AI button";

    modelable->SetModified();
    EXPECT_EQ(modelable->windowTitle(), QStringLiteral("* Orders"));
    // Only the addresses of these two ints are used, as non-null pointers in place of a workspace
    // and a model.
    int workspaceStandIn = 0;
    int modelStandIn = 0;
    modelable->PrepareModelWorkspaceForm(&workspaceStandIn, &modelStandIn, Snippet);
    EXPECT_TRUE(modelable->UnderModelWorkspaceDesignForm());
    EXPECT_TRUE(LoadFormPlacement(QStringLiteral("Software\\Placed\\Pos"), modelable, true));
    // FCanClose is still false here, so the mark disappears because the form is now under a model
    // and not because it was saved.
    modelable->UpdateCaption();
    EXPECT_EQ(modelable->windowTitle(), QStringLiteral("Orders"));

    // Ctrl+I still opens the designer's own manager under the model.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_I, Qt::ControlModifier);
    QCoreApplication::sendEvent(modelable, &key);
    ASSERT_NE(modelable->AIQueryManager(), nullptr);
    EXPECT_FALSE(modelable->memo->isEnabled()) << "the designer waits while its manager is open";
    modelable->AIQueryManager()->close();
    EXPECT_TRUE(modelable->memo->isEnabled());
    modelable->Free();
}

} // namespace
