// The close button of a data-source designer's tab while its query node
// editor holds typed text that was not saved: the user is asked first, and
// the text is kept, saved or dropped as answered.
#include "WorkspaceWindowDesignerFixture.h"

#include "CCZelmora.h"
#include "CoreCallbacksRegistration.h"
#include "DarkThemeControls.h"
#include "ChartsDataSourceDesignForm.h"
#include "ChartsWorkspaceDesignForm.h"
#include "DialogServices.h"
#include "NodeEditorHost.h"
#include "Popover.h"
#include "QueryNodeEditor.h"
#include "QueryNodeEditorMemo.h"
#include "OptionForm.h"
#include "WDialogForm.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"
#include "ZelmoraRkSmartTabs.h"
#include "libkor.h"
#include "libolm.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using designertest::waitUntil;

struct CloseCase {
    const char *name;
    int answer;
    bool tabCloses;
    bool saved; // the typed text became the node's query
};

class QueryNodeEditorKeyboardTest : public designertest::WorkspaceWindowEditorTest {
protected:
    void TearDown() override
    {
        SetModalDialogHook(previousHook);
        designertest::WorkspaceWindowEditorTest::TearDown();
    }
    int designerTab(TChartsDataSourceDesignForm *designer)
    {
        TWorkspaceDesignerTabs *tabs = workspace->DesignerTabs();
        for (int i = 0; i < tabs->TabCount(); ++i)
            if (designer && tabs->TabDesigner(i) == designer)
                return i;
        return -1;
    }
    // Opens "Monthly Sales" and its query node's editor, types ATyped at the
    // end of the query and leaves the keyboard in the editor.
    void openQueryWithTypedText(const QString &ATyped = QStringLiteral(" LIMIT 5"))
    {
        OpenedQueryNode opened;
        ASSERT_NO_FATAL_FAILURE(openMonthlySalesQueryNode(opened));
        monthly = opened.dataSource;
        designer = opened.designer;
        node = opened.node;
        host = opened.host;
        QPointer<TChartsDataSourceQueryForm> view = host->QueryView();
        stored = view->QueryText();

        QApplication::setActiveWindow(workspace);
        ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
        editor = view->FEEMemo->EditingWindow();
        ASSERT_NE(editor, nullptr);
        view->FEEMemo->setFocus();
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor; }));
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor, ATyped);
        ASSERT_EQ(view->QueryText(), stored + ATyped);
        ASSERT_TRUE(view->btApply->isVisible());
    }
    // A click on the close button of the designer's tab, shown under the mouse.
    void clickTabsCloseButton()
    {
        TZelmoraRkSmartTabs *bar = workspace->DesignerTabs()->TabBar();
        const int index = designerTab(designer);
        ASSERT_GT(index, 0);
        QTest::mouseMove(bar, bar->tabRect(index).topLeft() + QPoint(2, 2));
        QTest::mouseMove(bar, bar->tabRect(index).center());
        const QRect close = bar->CloseButtonRect(index);
        ASSERT_FALSE(close.isEmpty());
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, close.center());
    }
    static void closeTourHints()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *hint = qobject_cast<TPopover *>(top); hint && hint->isVisible())
                hint->close();
    }
    ModalDialogHook previousHook;
    void *monthly = nullptr;
    void *node = nullptr;
    QPointer<TChartsDataSourceDesignForm> designer;
    TNodeEditorHost *host = nullptr;
    QString stored;
    QPointer<QWidget> editor;
};

class QueryNodeEditorTabCloseTest : public QueryNodeEditorKeyboardTest,
                                    public ::testing::WithParamInterface<CloseCase> {};

TEST_P(QueryNodeEditorTabCloseTest, ClosingTheTabOverUnsavedQueryTextAsksFirst)
{
    const CloseCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openQueryWithTypedText());
    QPointer<TChartsDataSourceQueryForm> view = host->QueryView();

    QString asked;
    previousHook = SetModalDialogHook([&](QDialog &dialog) {
        auto *form = qobject_cast<TWDialogForm *>(&dialog);
        asked += (form ? form->laMessage->text() : dialog.windowTitle()) + QLatin1Char('|');
        return c.answer;
    });
    ASSERT_NO_FATAL_FAILURE(clickTabsCloseButton());

    ASSERT_EQ(asked.toStdString(), "Do you want to apply changes?|");
    if (c.tabCloses) {
        EXPECT_TRUE(waitUntil([&] { return designerTab(designer) < 0; }));
    } else {
        QTest::qWait(300);
        EXPECT_GT(designerTab(designer), 0);
        ASSERT_FALSE(view.isNull());
        EXPECT_EQ(view->QueryText(), stored + QStringLiteral(" LIMIT 5"));
    }
    void *holder = nullptr;
    QString name;
    QString sql;
    ASSERT_TRUE(facade.chartsWorkspaceFormObtainJoinTreeNodeInfo(service, monthly, node, holder, name, sql));
    EXPECT_EQ(sql, c.saved ? stored + QStringLiteral(" LIMIT 5") : stored);
}

// Whichever button answers the question, the keyboard is back in the
// program's window once it has gone: after Cancel in the editor, where
// Ctrl+W asks again; after Apply or Discard in the window the tab left.
TEST_P(QueryNodeEditorTabCloseTest, TheQuestionsButtonGivesTheKeyboardBackToTheWindow)
{
    const CloseCase &c = GetParam();
    // A comment opens no completion list: the keyboard stays in the window.
    ASSERT_NO_FATAL_FAILURE(openQueryWithTypedText(QStringLiteral(" -- 5")));
    // The test platform activates every window it shows: a tour hint's
    // arrow, shown again as the window comes back, would take the keyboard
    // that a desktop leaves with the window. The user closes the hint first.
    closeTourHints();
    int asked = 0;
    previousHook = SetModalDialogHook([&](QDialog &dialog) {
        ++asked;
        auto *form = qobject_cast<TWDialogForm *>(&dialog);
        if (!form)
            return int(mrCancel);
        QPushButton *button = c.answer == mrYes ? form->btYes : c.answer == mrNo ? form->btNo : form->btCancel;
        QTimer::singleShot(0, form, [form, button] {
            if (form->isVisible())
                QTest::mouseClick(button, Qt::LeftButton);
        });
        return dialog.exec();
    });
    ASSERT_NO_FATAL_FAILURE(clickTabsCloseButton());
    ASSERT_EQ(asked, 1);
    if (c.tabCloses)
        ASSERT_TRUE(waitUntil([&] { return designerTab(designer) < 0; }));
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == workspace; }))
        << "the keyboard is on no window of the program";
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->window(), workspace);
    if (c.tabCloses)
        return;
    EXPECT_EQ(focus, editor.data());
    QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return asked == 2; })) << "Ctrl+W does nothing";
}

INSTANTIATE_TEST_SUITE_P(Answers, QueryNodeEditorTabCloseTest,
                         ::testing::Values(CloseCase{"Cancel", mrCancel, false, false},
                                           CloseCase{"Discard", mrNo, true, false},
                                           CloseCase{"Apply", mrYes, true, true}),
                         [](const ::testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

} // namespace

namespace {

// A key pressed on the program's window as the desktop hands it over: to
// whichever control of the window has the keyboard, or to the window itself.
void pressOnWindow(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

// The question boxes of the program, answered by a click on the button that
// answer picks; each box's text is noted in asked.
ModalDialogHook clickingAnswer(QStringList &asked, std::function<QPushButton *(TWDialogForm &)> answer)
{
    return [&asked, answer](QDialog &dialog) {
        auto *form = qobject_cast<TWDialogForm *>(&dialog);
        asked << (form ? form->laMessage->text() : dialog.windowTitle());
        if (!form)
            return int(mrCancel);
        QPointer<QPushButton> button = answer(*form);
        QTimer::singleShot(0, form, [form, button] {
            if (form->isVisible() && button)
                QTest::mouseClick(button, Qt::LeftButton);
        });
        return dialog.exec();
    };
}

QPushButton *okOrCancel(TWDialogForm &form) { return form.btOK->isVisible() ? form.btOK : form.btCancel; }

// Clicks, once it shows, the button of the modal dialog that button picks.
void clickInModalDialog(std::function<QAbstractButton *(QWidget *)> button)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (QAbstractButton *target = button(modal)) {
            poll->deleteLater();
            QTest::mouseClick(target, Qt::LeftButton);
        }
    });
    poll->start(50);
}

// Saving a query the core library refuses shows its error box; after OK the
// keyboard is back in the editor the user typed in, though the button that
// was clicked was disabled meanwhile: typing goes on, and Ctrl+W asks once.
TEST_F(QueryNodeEditorKeyboardTest, TheSaveQueryErrorBoxLeavesTheKeyboardInTheEditor)
{
    ASSERT_NO_FATAL_FAILURE(openQueryWithTypedText(QStringLiteral(" 5")));
    QPointer<TChartsDataSourceQueryForm> view = host->QueryView();
    closeTourHints();
    // The core library's error routine, as the program registers it, shows
    // the box itself, not the suite's stand-in answer.
    RegisterCoreCallbacks();
    const zplatform::MessageDialogHook boxHook = zplatform::SetMessageDialogHook({});
    QStringList asked;
    previousHook = SetModalDialogHook(clickingAnswer(asked, okOrCancel));
    QTest::mouseClick(view->btApply, Qt::LeftButton);
    const bool refused = waitUntil([&] { return !asked.isEmpty() && view->btApply->isEnabled(); });
    zplatform::SetMessageDialogHook(boxHook);
    ASSERT_TRUE(refused);
    ASSERT_TRUE(asked.constFirst().startsWith(QStringLiteral("The query cannot be used"))) << asked.join('|').toStdString();

    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == workspace; }));
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor.data(); }))
        << "the keyboard is on " << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "no control");
    pressOnWindow(workspace, Qt::Key_Q);
    EXPECT_EQ(view->QueryText().toStdString(), (stored + QStringLiteral(" 5q")).toStdString());
    asked.clear();
    pressOnWindow(workspace, Qt::Key_W, Qt::ControlModifier);
    QTest::qWait(300);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Do you want to apply changes?")});
}

struct DialogCase {
    const char *name;
    const char *action;  // the window's command that asks
    bool fileDialog;     // else the Options dialog
    bool ok;             // the Options dialog's OK, else its Cancel
};

class ModalDialogKeyboardTest : public QueryNodeEditorKeyboardTest,
                                public ::testing::WithParamInterface<DialogCase> {};

// The Options dialog and the file dialogs hand the keyboard back to the
// window and the editor they were asked over, however they are left.
TEST_P(ModalDialogKeyboardTest, ClosingTheDialogGivesTheKeyboardBackToTheEditor)
{
    const DialogCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openQueryWithTypedText(QStringLiteral(" -- 5")));
    QPointer<TChartsDataSourceQueryForm> view = host->QueryView();
    closeTourHints();
    bool shown = false;
    clickInModalDialog([&](QWidget *modal) -> QAbstractButton * {
        if (auto *options = qobject_cast<TOptionForm *>(modal); options && !c.fileDialog) {
            shown = true;
            return c.ok ? options->btOK : options->btCancel;
        }
        if (auto *files = qobject_cast<QFileDialog *>(modal); files && c.fileDialog) {
            shown = true;
            const auto *buttons = files->findChild<QDialogButtonBox *>();
            return buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        }
        return nullptr;
    });
    // An answer the Options dialog gives after OK (a restart notice) is
    // answered by the suite's box hook.
    workspace->WorkspaceActions()->Action(QString::fromLatin1(c.action))->trigger();
    ASSERT_TRUE(waitUntil([&] { return shown && !QApplication::activeModalWidget(); }));

    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == workspace; }))
        << "the keyboard is on no window of the program";
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor.data(); }));
    pressOnWindow(workspace, Qt::Key_Q);
    EXPECT_EQ(view->QueryText().toStdString(), (stored + QStringLiteral(" -- 5q")).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ModalDialogKeyboardTest,
                         ::testing::Values(DialogCase{"OptionsCancel", "acOptions", false, false},
                                           DialogCase{"OptionsOK", "acOptions", false, true},
                                           DialogCase{"OpenWorkspaceCancel", "acOpenLocalWorkspace", true, false},
                                           DialogCase{"SaveAsCancel", "acSaveToFile", true, false}),
                         [](const ::testing::TestParamInfo<DialogCase> &info) { return std::string(info.param.name); });

// Escape in the editor asks before its typed text is dropped; Cancel leaves
// the keyboard in the editor of the workspace window, also after the Options
// dialog was left just before.
TEST_F(QueryNodeEditorKeyboardTest, CancelOnTheDiscardQuestionKeepsTheKeyboardInTheEditor)
{
    ASSERT_NO_FATAL_FAILURE(openQueryWithTypedText(QStringLiteral(" -- 5")));
    QPointer<TChartsDataSourceQueryForm> view = host->QueryView();
    closeTourHints();
    clickInModalDialog([](QWidget *modal) -> QAbstractButton * {
        auto *options = qobject_cast<TOptionForm *>(modal);
        return options ? options->btCancel : nullptr;
    });
    workspace->WorkspaceActions()->Action(QStringLiteral("acOptions"))->trigger();
    ASSERT_TRUE(waitUntil([] { return !QApplication::activeModalWidget(); }));

    QStringList asked;
    previousHook = SetModalDialogHook(clickingAnswer(asked, [](TWDialogForm &form) { return form.btCancel; }));
    pressOnWindow(workspace, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !asked.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Are you sure to discard the changes?")});
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == workspace; }))
        << "the keyboard went to " << (QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->windowTitle()) : "no window");
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == editor.data(); }));
    pressOnWindow(workspace, Qt::Key_Q);
    EXPECT_EQ(view->QueryText().toStdString(), (stored + QStringLiteral(" -- 5q")).toStdString());
}

} // namespace

namespace {

struct QuitCase {
    const char *name;
    int answer;          // to "Do you want to apply changes?"
    bool windowCloses;
    const char *asked;   // every question, in order
};

class QueryNodeEditorQuitTest : public QueryNodeEditorKeyboardTest, public ::testing::WithParamInterface<QuitCase> {};

// Ctrl+Q while the query editor holds typed text: the program asks about
// that text before anything closes. Cancel keeps the window and the text;
// Discard closes; Apply saves the query first, which changes the workspace,
// so the workspace's own save question follows (answered Don't Save here).
TEST_P(QueryNodeEditorQuitTest, QuittingOverUnsavedQueryTextAsksFirst)
{
    const QuitCase &c = GetParam();
    // A comment opens no completion list: the keys go to the window.
    ASSERT_NO_FATAL_FAILURE(openQueryWithTypedText(QStringLiteral(" -- 5")));
    QPointer<TChartsDataSourceQueryForm> view = host->QueryView();
    closeTourHints();
    QStringList asked;
    previousHook = SetModalDialogHook([&](QDialog &dialog) {
        auto *form = qobject_cast<TWDialogForm *>(&dialog);
        asked << (form ? form->laMessage->text() : dialog.windowTitle());
        return asked.size() == 1 ? c.answer : int(mrNo);
    });
    pressOnWindow(workspace, Qt::Key_Q, Qt::ControlModifier);

    if (c.windowCloses) {
        EXPECT_TRUE(waitUntil([&] { return workspace.isNull() || !workspace->isVisible(); }, 10000))
            << asked.join('|').toStdString();
    } else {
        QTest::qWait(500);
        ASSERT_FALSE(workspace.isNull());
        EXPECT_TRUE(workspace->isVisible());
        ASSERT_FALSE(view.isNull());
        EXPECT_EQ(view->QueryText(), stored + QStringLiteral(" -- 5"));
    }
    EXPECT_EQ(asked.join('|').toStdString(), c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QueryNodeEditorQuitTest,
    ::testing::Values(QuitCase{"Cancel", mrCancel, false, "Do you want to apply changes?"},
                      QuitCase{"Discard", mrNo, true, "Do you want to apply changes?"},
                      QuitCase{"Apply", mrYes, true,
                               "Do you want to apply changes?|Do you want to save your changes to the Workspace?"}),
    [](const ::testing::TestParamInfo<QuitCase> &info) { return std::string(info.param.name); });

} // namespace
