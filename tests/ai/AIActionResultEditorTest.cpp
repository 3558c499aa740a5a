// The AI action result editor hands Tab and Shift+Tab on to the window after
// it has had them, so the focus leaves the editor; Ctrl+Tab stays in it.
#include "AIAssistantQueryWidgets.h"
#include "EEMemo.h"
#include "libolm.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Loads the editor library once for the suite, then sends key presses to an editor placed between
// two line edits and reads which widget holds the focus afterwards.
class AIActionResultEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        LoadLibolm();
        RegisterLibolmCallbacks();
    }
    static void TearDownTestSuite() { UnloadLibolm(); }
};

// Sends only the press, straight to the target whether or not it has focus; the event rounds then
// let any focus change queued by the handler take effect before the caller checks.
void press(QWidget *target, int key, Qt::KeyboardModifiers mods)
{
    QKeyEvent down(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(target, &down);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

TEST_F(AIActionResultEditorTest, TabLeavesTheEditorAndCtrlTabDoesNot)
{
    QDialog window;
    auto *column = new QVBoxLayout(&window);
    // Qt's default tab order follows creation order, so this field must be made before the
    // editor's host and the other one after it.
    auto *before = new QLineEdit(&window);
    column->addWidget(before);
    auto *host = new QWidget(&window);
    column->addWidget(host);
    TAIAssistantQueryEEMemo memo;
    memo.InitEditor(host);
    QWidget *editor = memo.EditingWindow();
    ASSERT_NE(editor, nullptr);
    auto *after = new QLineEdit(&window);
    column->addWidget(after);
    window.show();
    editor->setFocus();
    QCoreApplication::processEvents();

    press(editor, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(QApplication::focusWidget(), after);
    // Refocusing makes the next press start from the editor, wherever the previous one left the
    // focus.
    editor->setFocus();
    press(editor, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), after) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << " editor " << editor->metaObject()->className();
    editor->setFocus();
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier.
    press(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << (QApplication::focusWidget() == after ? " after" : "");
}

} // namespace
