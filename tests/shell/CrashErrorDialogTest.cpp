// The crash report as the core library opens it: the report under its
// heading lines, Copy that puts it on the clipboard as shown, and Close.
#include "CrashErrorDialog.h"

#include "DarkThemeControls.h"
#include "ZelmoraRoutines_Texts.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The lines the report shows, one per line of its box.
QStringList shownLines(const TMemo *memo)
{
    QStringList lines;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

// Finds the report among the application's top-level windows by its type. Hidden instances are
// passed over, and the result is null when no visible one exists, so the caller has to check it.
TCrashErrorDialogForm *openReport()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<TCrashErrorDialogForm *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

TEST(CrashErrorDialog, TheReportShowsUnderItsHeadingAndCopyPutsItOnTheClipboardAsShown)
{
    const QStringList heading{QStringLiteral("Zelmora BI"), QStringLiteral("Version 3.0.8 (64-bit)"),
                              ObtainWindowsVersionText(), QString()};
    // An empty error still yields one empty line, so the box holds five lines: the four of the
    // heading and that one. With the second error it holds six, because the \r\n inside it counts
    // as a single line break.
    const struct {
        QString error;
        QStringList errorLines;
    } cases[] = {{QString(), {QString()}},
                 {QStringLiteral("Access violation\r\nat kor+0x2a"),
                  {QStringLiteral("Access violation"), QStringLiteral("at kor+0x2a")}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        QApplication::clipboard()->clear();
        QStringList shown;
        QString copied;
        bool copyFocused = false, closed = false;
        // Queued before the call that opens the dialog, because that call returns once the dialog
        // is closed; the lambda runs from the event loop in between. When it finds no dialog,
        // closed stays false.
        QTimer::singleShot(0, [&] {
            TCrashErrorDialogForm *dialog = openReport();
            if (!dialog)
                return;
            shown = shownLines(dialog->meError);
            // Read before the click on Copy, which could itself move the focus there.
            copyFocused = dialog->focusWidget() == dialog->btCopy;
            QTest::mouseClick(dialog->btCopy, Qt::LeftButton);
            copied = QApplication::clipboard()->text();
            QTest::mouseClick(dialog->btClose, Qt::LeftButton);
            closed = true;
        });
        ShowCrashErrorDialog(c.error);
        ASSERT_TRUE(closed) << "the dialog was shown and closed by its button";
        EXPECT_EQ(shown, heading + c.errorLines);
        EXPECT_TRUE(copyFocused);
        EXPECT_EQ(copied.split(QStringLiteral("\n")), heading + c.errorLines) << "copied as shown";
    }
}
