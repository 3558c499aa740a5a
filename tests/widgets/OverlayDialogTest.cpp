/*
 * Drives an overlay panel laid over a form and checks where its box, texts, picture and button
 * land, how it looks and when it may close. The fixture shows an 800 by 600 form with the panel on
 * it; each test then passes an error flag, title, message, button caption and click action to
 * SetupControls and reads the child widgets back. Several tests call SetupControls twice on the
 * same panel, so a later set of contents has to undo the earlier one. Expected positions are
 * written as sums of margins and sizes, and anything that depends on text is measured with the
 * message label's own font.
 */
#include "OverlayDialog.h"

#include "BaseForm.h"
#include "DarkThemeControls.h"
#include "ZelmoraColorButton.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The panel is created on the window and is not deleted here, so it goes with the window member.
// The plain pointer must not be used past the fixture's life.
class OverlayDialogTest : public ::testing::Test {
protected:
    OverlayDialogTest()
    {
        window.resize(800, 600);
        window.show();
        dialog = new TOverlayDialogPanel(&window);
        // The window is shown first, then the panel is prepared and shown. SetupControls therefore
        // always works on a panel that is already up, and must lay it out again by itself.
        dialog->PrepareShowOnParent();
        dialog->show();
    }
    QString lines(int count) const
    {
        QStringList text;
        for (int i = 0; i < count; ++i)
            text << QStringLiteral("line %1").arg(i);
        return text.join(QLatin1Char('\n'));
    }
    // Measured from the label's font at the time of the call, so the expected growth holds
    // whichever font the machine supplies.
    int lineHeight() const { return QFontMetrics(dialog->MessageLabel()->font()).height(); }

    TBaseForm window;
    TOverlayDialogPanel *dialog = nullptr;
};

TEST_F(OverlayDialogTest, CoversTheParentWithACentredBoxThatFollowsResizing)
{
    dialog->SetupControls(true, QStringLiteral("Cannot connect"), QStringLiteral("The server is down."),
                          QStringLiteral("Retry"), {});
    EXPECT_EQ(dialog->geometry(), window.rect());
    EXPECT_EQ(dialog->Box()->size(), QSize(330, 140));
    // The box stands at (235, 230) in the 800 by 600 window.
    EXPECT_EQ(dialog->Box()->pos(), QPoint((800 - 330) / 2, (600 - 140) / 2));
    window.resize(1000, 701);
    EXPECT_EQ(dialog->geometry(), window.rect());
    // SetupControls is not called again, so the move to (335, 280) comes from the resize alone.
    // The odd height 701 gives 561 / 2, which integer division cuts to 280.
    EXPECT_EQ(dialog->Box()->pos(), QPoint((1000 - 330) / 2, (701 - 140) / 2));
}

TEST_F(OverlayDialogTest, TheErrorLookHasTheImageAndTheRedButton)
{
    dialog->SetupControls(true, QStringLiteral("Cannot connect"), QStringLiteral("The server is down."),
                          QStringLiteral("Retry"), {});
    // isVisibleTo asks whether the picture would show if the dialog does, so the answer does not
    // hang on the state of the window above it.
    EXPECT_TRUE(dialog->ErrorImage()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->ErrorImage()->size(), QSize(32, 32));
    EXPECT_EQ(dialog->TitleLabel()->x(), 15 + 32 + 5);
    EXPECT_EQ(dialog->Button()->BackgroundColor(), TOverlayDialogPanel::ErrorButtonColor);
    EXPECT_EQ(dialog->Button()->MouseDownColor(), TOverlayDialogPanel::ErrorButtonDownColor);
    EXPECT_TRUE(dialog->TitleLabel()->font().bold());
    // The button keeps 20 pixels from the right and bottom edges of the box: it starts at (235,
    // 95) and is 75 by 25.
    EXPECT_EQ(dialog->Button()->geometry(), QRect(330 - 20 - 75, 140 - 20 - 25, 75, 25));

    // The same panel is set up again, so the picture, the shifted title and the red colour of the
    // error look must all be taken back.
    dialog->SetupControls(false, QStringLiteral("Note"), QStringLiteral("Nothing to show."), QString(), {});
    EXPECT_FALSE(dialog->ErrorImage()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->TitleLabel()->x(), 20) << "a plain dialog starts its texts at 20";
    EXPECT_EQ(dialog->Button()->BackgroundColor(), TOverlayDialogPanel::ButtonColor);
    EXPECT_FALSE(dialog->Button()->isVisibleTo(dialog)) << "no caption, no button";
}

TEST_F(OverlayDialogTest, AnEmptyTitleMovesTheMessageUp)
{
    dialog->SetupControls(false, QString(), QStringLiteral("Only a message."), QString(), {});
    EXPECT_FALSE(dialog->TitleLabel()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->MessageLabel()->y(), 20 + 10);
    dialog->SetupControls(false, QStringLiteral("Title"), QStringLiteral("Message."), QString(), {});
    // The title's real height is used here, because it depends on the font; without a title the
    // message starts at a fixed 30.
    EXPECT_EQ(dialog->MessageLabel()->y(), 20 + dialog->TitleLabel()->height() + 5);
}

TEST_F(OverlayDialogTest, TheBoxGrowsALineForEveryMessageLinePastThree)
{
    dialog->SetupControls(false, QStringLiteral("T"), lines(3), QString(), {});
    EXPECT_EQ(dialog->Box()->height(), 140);
    dialog->SetupControls(false, QStringLiteral("T"), lines(5), QString(), {});
    // Five lines are two more than the three that fit the 140 pixel box, so it grows by two line
    // heights.
    EXPECT_EQ(dialog->Box()->height(), 140 + 2 * lineHeight());
    // No caption was given, so the button is hidden, yet its position is still kept up to date
    // with the box height.
    EXPECT_EQ(dialog->Button()->y(), dialog->Box()->height() - 20 - 25) << "the button follows the box";
}

TEST_F(OverlayDialogTest, ALongMessageWrapsInsideTheBoxAndGrowsIt)
{
    const QString longMessage = QStringLiteral("The database file \"/a/rather/long/path/to/the/sales.db\" does not "
                                               "exist, so the data source cannot read its tables now.");
    dialog->SetupControls(true, QString(), longMessage, QStringLiteral("Retry"), {});
    const QRect message = dialog->MessageLabel()->geometry();
    EXPECT_LE(message.right(), 330 - 20) << "the message stays inside the box";
    EXPECT_GT(message.height(), lineHeight()) << "it takes more than one line";
    // Only a lower bound: how many lines the text wraps into depends on the font.
    EXPECT_GE(dialog->Box()->height(), 140);
    EXPECT_FALSE(dialog->ErrorImage()->pixmap().isNull()) << "the error picture is loaded";
}

TEST_F(OverlayDialogTest, AClickRunsTheActionAndMakesTheDialogClosable)
{
    // ButtonClick runs the action before it returns, so the count can be read straight after it.
    int runs = 0;
    dialog->SetupControls(true, QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("Retry"), [&] { ++runs; });
    dialog->ButtonClick();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialog->CanClose());
}

} // namespace

namespace {

// Two host-key fingerprints, each wider than the box.
const QString ChangedKeyMessage = QStringLiteral(
    "The host key of the SSH server 127.0.0.1:25698 has changed: the known hosts hold "
    "SHA256:qMKCvrW4AYcJicftluijgWUhA+DKqnxuw2PnSLYsBLU, the server shows "
    "SHA256:jdL1ePKcUT3lIsT+CGrYKRqT4apxwa7Z2nFUM4OCbHs. Nothing was sent.");

} // namespace

// The error that stops a designer's reads is read whole, every word of it:
// a fingerprint wider than the box is broken where its line is full, not
// cut at the box's edge.
TEST_F(OverlayDialogTest, AWordWiderThanTheBoxIsBrokenNotCut)
{
    dialog->SetupControls(true, QString(), ChangedKeyMessage, QStringLiteral("Retry"), {});
    QLabel *label = dialog->MessageLabel();
    const QFontMetrics metrics(label->font());
    QString shown = label->text();
    // A piece between white space or zero-width spaces (U+200B) is a run the label cannot break,
    // so every such piece has to fit the label's width by itself.
    for (const QString &piece : shown.split(QRegularExpression(QStringLiteral("[\\s\\x{200B}]+")), Qt::SkipEmptyParts))
        EXPECT_LE(metrics.horizontalAdvance(piece), label->width()) << piece.toStdString();
    // QString::remove changes the string in place, so this has to follow the loop, which needs the
    // break marks. It works on a copy; the label keeps its text.
    EXPECT_EQ(shown.remove(QChar(0x200B)), ChangedKeyMessage) << "nothing of it is lost";
    EXPECT_LE(label->x() + label->width(), dialog->Box()->width());
    EXPECT_LE(label->y() + label->height(), dialog->Button()->y()) << "the lines above the button";
}
