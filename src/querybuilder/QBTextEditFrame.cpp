/*
 * Shows a line edit that PrepareShow fills from the default text, HandleShow focuses and
 * ObtainText reads back.
 */
#include "QBTextEditFrame.h"

#include <QIntValidator>
#include <QLineEdit>

TQBTextEditFrame::TQBTextEditFrame(QWidget *AOwner) : TQBPopupFrame(AOwner)
{
    FedText = new QLineEdit(this);
    FedText->setObjectName(QStringLiteral("edText"));
    resize(300, 37);
}

void TQBTextEditFrame::SetNumbersOnly(bool AValue)
{
    // The range is checked while the user types; a text set by PrepareShow is not filtered.
    FedText->setValidator(AValue ? new QIntValidator(0, INT_MAX, FedText) : nullptr);
}

QString TQBTextEditFrame::ObtainText() const { return FedText->text(); }

void TQBTextEditFrame::PrepareShow()
{
    FedText->setText(FDefaultText);
    FedText->selectAll();
}

void TQBTextEditFrame::HandleShow(QObject *) { FedText->setFocus(); }

void TQBTextEditFrame::resizeEvent(QResizeEvent *event)
{
    TQBPopupFrame::resizeEvent(event);
    // The margin follows the screen: 8 pixels at 96 dpi become 12 at 144.
    const double scale = logicalDpiX() / 96.0;
    const int margin = qRound(8 * scale);
    FedText->setGeometry(margin, margin, width() - 2 * margin, height() - 2 * margin);
}
