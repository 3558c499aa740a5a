// The query builder's modal dialog: its buttons with and without Cancel, and
// the keys it previews before the hosted editor's controls.
#include "QBDialogForm.h"
#include "QBMemoEditFrame.h"
#include "WyseTestSupport.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Drives a real dialog window with a memo editor inside it by synthetic key events, then reads
// back visibility, geometry and a count of OK clicks. The constructor sets the frame, the Cancel
// choice and the click handler before PrepareShow and show, and focuses the memo last, once the
// window is on screen. Tests that need no hosted editor create the form directly and delete it
// themselves.
struct Dialog {
    explicit Dialog(bool allowCancel)
    {
        form = TBaseForm::Create<TQBDialogForm>(nullptr);
        memo = new TQBMemoEditFrame(nullptr);
        memo->resize(480, 320);
        form->SetDialogFrame(memo);
        form->SetAllowCancel(allowCancel);
        // The handler captures this, so a Dialog must stay where it was constructed; a copy would
        // still count into the first object.
        form->OnOKClick = [this](QObject *) { ++okClicks; };
        form->PrepareShow();
        form->show();
        QApplication::processEvents();
        memo->Memo()->setFocus();
    }
    // The QPointer is null if the form has already been destroyed, and deleting null does nothing.
    ~Dialog() { delete form.data(); }
    QPointer<TQBDialogForm> form;
    TQBMemoEditFrame *memo = nullptr;
    int okClicks = 0;
};

TEST(QBDialogForm, WithoutCancelTheButtonIsHiddenOkMovesRightAndEscapeDoesNothing)
{
    Dialog d(false);
    EXPECT_FALSE(d.form->btCancel()->isVisible());
    // QRect::right() is x + width - 1, hence the + 1 before comparing with the panel's width less
    // a margin of 6.
    EXPECT_EQ(d.form->btOK()->geometry().right() + 1, d.form->PanelBottom()->width() - 6);
    QTest::keyClick(d.memo->Memo(), Qt::Key_Escape);
    EXPECT_TRUE(d.form && d.form->isVisible());
    EXPECT_EQ(d.okClicks, 0);
}

TEST(QBDialogForm, EnterInTheEditorBreaksTheLineAndCtrlEnterConfirms)
{
    Dialog d(true);
    EXPECT_TRUE(d.form->btCancel()->isVisible());
    QTest::keyClicks(d.memo->Memo(), QStringLiteral("SELECT 1"));
    QTest::keyClick(d.memo->Memo(), Qt::Key_Return);
    EXPECT_EQ(d.okClicks, 0) << "the editor takes Enter";
    EXPECT_TRUE(d.memo->Memo()->toPlainText().contains(QLatin1Char('\n')));
    QTest::keyClick(d.memo->Memo(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(d.okClicks, 1);
}

// The query builder's dialogs carry its icon.
TEST(QBDialogForm, TheDialogCarriesTheQueryBuildersIcon)
{
    QPointer<TQBDialogForm> dialog = TBaseForm::Create<TQBDialogForm>(nullptr);
    EXPECT_FALSE(dialog->windowIcon().availableSizes().isEmpty());
    delete dialog.data();
}

TEST(QBDialogForm, WithoutAFrameTheDialogIsAsHighAsItsButtonBar)
{
    QPointer<TQBDialogForm> form = TBaseForm::Create<TQBDialogForm>(nullptr);
    form->SetDialogFrame(nullptr);
    EXPECT_EQ(form->width(), form->ScaleValue(300));
    EXPECT_EQ(form->height(), form->PanelBottom()->height());
    delete form.data();
}

} // namespace
