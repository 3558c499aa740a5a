/*
 * Checks a waiting dialog's animated title, its modal result and its size, then the weight and
 * vertical placement of a label's text. The dialogs are made with TBaseForm::Create and released
 * with Free at the end of each test. Timer ticks are made by calling the handler directly, so no
 * test waits for the clock.
 */
#include "WaitingDialog.h"
#include "ZelmoraLabel.h"

#include "DarkThemeControls.h"

#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(WaitingDialog, TheTitleGrowsOneDotATimeAndStartsAgain)
{
    TWaitingDialogForm *dialog = TBaseForm::Create<TWaitingDialogForm>();
    dialog->ConnectingStr = QStringLiteral("Signing In");
    QStringList titles;
    // Four ticks make one full round: one, two and three dots, then the bare text again.
    for (int tick = 0; tick < 4; ++tick) {
        dialog->Timer1Timer();
        titles << dialog->windowTitle();
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Signing In."), QStringLiteral("Signing In.."),
                                   QStringLiteral("Signing In..."), QStringLiteral("Signing In")}));
    EXPECT_EQ(dialog->Timer1->interval(), 500);
    dialog->Free();
}

TEST(WaitingDialog, CancelEndsTheModalLoopWithCancelUnlessClosingIsBarred)
{
    TWaitingDialogForm *dialog = TBaseForm::Create<TWaitingDialogForm>();
    EXPECT_EQ(dialog->btCancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Connecting"));
    dialog->AllowClose = false;
    // ShowModal blocks, so the clicks are queued beforehand and run inside its loop. The first
    // click must leave the dialog open; the second, with AllowClose set again, ends the loop and
    // lets ShowModal return.
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->btCancel->click();
        EXPECT_TRUE(dialog->isVisible()) << "closing is barred";
        dialog->AllowClose = true;
        dialog->btCancel->click();
    });
    EXPECT_EQ(dialog->ShowModal(), int(mrCancel));
    dialog->Free();
}

TEST(WaitingDialog, TheSizeFollowsTheMessageAndTheButton)
{
    TWaitingDialogForm *dialog = TBaseForm::Create<TWaitingDialogForm>();
    dialog->UpdateContent(QStringLiteral("Waiting"));
    EXPECT_EQ(dialog->width(), 240);
    EXPECT_EQ(dialog->height(), 86);
    EXPECT_EQ(dialog->laConnectingTo->pos(), QPoint(16, 16));
    EXPECT_EQ(dialog->btCancel->x(), (240 - 75) / 2 + 0); // 82.5 rounds to the even 82
    dialog->UpdateContent(QString(60, QLatin1Char('W')));
    // The 32 are the 16 pixels left of the label, as checked above, and as many on its right.
    EXPECT_EQ(dialog->width(), dialog->laConnectingTo->width() + 32);
    EXPECT_GT(dialog->width(), 240);

    dialog->btCancel->hide();
    dialog->UpdateContent(QStringLiteral("Waiting"));
    EXPECT_EQ(dialog->height(), 60);
    const QWidget *label = dialog->laConnectingTo;
    // Twice the left edge plus the width equals the dialog's width when the label is centred
    // exactly. An odd remainder costs one: a label 51 wide at x 94 in 240 gives 239.
    EXPECT_LE(std::abs(label->x() * 2 + label->width() - dialog->width()), 1) << "centred across";
    EXPECT_LE(std::abs(label->y() * 2 + label->height() - 60), 1) << "centred down";
    dialog->Free();
}

TEST(ZelmoraLabel, SemiBoldIsWeight600OfTheSameFace)
{
    TZelmoraLabel label;
    QFont font(QStringLiteral("DejaVu Sans"), 11);
    label.setFont(font);
    label.setText(QStringLiteral("Rows"));
    EXPECT_EQ(label.PaintFont().weight(), font.weight());
    label.SetSemiBold(true);
    EXPECT_EQ(label.PaintFont().weight(), QFont::DemiBold);
    EXPECT_EQ(int(QFont::DemiBold), 600);
    EXPECT_EQ(label.PaintFont().family(), font.family());
    EXPECT_EQ(label.PaintFont().pointSize(), 11);

    // Drawn at the top of the client area, not centred down it.
    label.SetSemiBold(false);
    // Much taller than one line of 11 point text, so text centred down the label would leave ink
    // below row 30.
    label.resize(120, 60);
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    label.render(&image);
    // Stays -1 if nothing dark is painted. The check for at least 0 is needed because an empty
    // image would otherwise pass the upper bound.
    int lowestInk = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                lowestInk = y;
    EXPECT_GE(lowestInk, 0);
    EXPECT_LT(lowestInk, 30);
}

} // namespace
