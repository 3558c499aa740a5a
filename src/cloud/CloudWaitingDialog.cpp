/*
 * Runs a modal wait that either the user or an outcome handler can end, and reports which of them
 * did. RunModal blocks in ShowModal; a CloseByOutcome call made meanwhile leaves its mark in
 * FClosedByOutcome, which is read once the loop returns. An address set beforehand creates an
 * extra row, which FormShow places after the base class has done its own part.
 */
#include "CloudWaitingDialog.h"

#include "DarkThemeControls.h"
#include "Localization.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

TCloudWaitingDialog::TCloudWaitingDialog(const QString &title, const QString &text, QWidget *parent)
    : TWaitingDialogForm(parent), FTitle(title), FText(text)
{
}

bool TCloudWaitingDialog::RunModal()
{
    // Cleared on each run, as a mark left by an earlier ending would make a later cancel look like
    // an outcome.
    FClosedByOutcome = false;
    AfterConstruction();
    ConnectingStr = TranslateText(FTitle);
    // The message is translated without its trailing dots.
    QString message = FText;
    QString dots;
    // "Waiting..." is looked up as "Waiting" and gets its three dots back afterwards.
    while (message.endsWith(QLatin1Char('.'))) {
        message.chop(1);
        dots += QLatin1Char('.');
    }
    laConnectingTo->setText(TranslateText(message) + dots);
    ShowModal();
    return !FClosedByOutcome;
}

void TCloudWaitingDialog::CloseByOutcome()
{
    // Must precede the modal result, so that RunModal finds it set when ShowModal returns.
    FClosedByOutcome = true;
    AllowClose = true;
    SetModalResult(mrOk);
}

void TCloudWaitingDialog::SetAddress(const QString &url)
{
    if (url.isEmpty())
        return;
    // The row is made once; later addresses only replace its text.
    if (!edAddress) {
        edAddress = new QLineEdit(this);
        edAddress->setObjectName(QStringLiteral("edAddress"));
        edAddress->setReadOnly(true);
        btCopyAddress = new TButton(this);
        btCopyAddress->setObjectName(QStringLiteral("btCopyAddress"));
        btCopyAddress->setAutoDefault(false);
        connect(btCopyAddress, &QPushButton::clicked, this,
                [this] { QApplication::clipboard()->setText(edAddress->text()); });
    }
    edAddress->setText(url);
    edAddress->setCursorPosition(0);
    edAddress->setToolTip(url);
}

void TCloudWaitingDialog::FormShow()
{
    TWaitingDialogForm::FormShow();
    if (!edAddress)
        return;
    // The address row between the message and Cancel, wide enough to read
    // the start of a long address; the whole of it is copied.
    btCopyAddress->setText(Localization::rsCopy);
    btCopyAddress->adjustSize();
    const int buttonWidth = std::max(75, btCopyAddress->width());
    const int width = std::max(this->width(), 520);
    int y = laConnectingTo->y() + laConnectingTo->height() + 10;
    const int rowHeight = std::max(edAddress->sizeHint().height(), 25);
    // At width 520 with a 75 wide button the edit spans 16 to 421 and the button 429 to 504.
    edAddress->setGeometry(16, y, width - 32 - buttonWidth - 8, rowHeight);
    btCopyAddress->setGeometry(width - 16 - buttonWidth, y, buttonWidth, rowHeight);
    y += rowHeight + 12;
    btCancel->move((width - btCancel->width()) / 2, y);
    // Taken before the resize, which keeps the top left corner and would shift the dialog off its
    // centre.
    const QPoint centre = geometry().center();
    setFixedSize(width, y + btCancel->height() + 16);
    move(centre - QPoint(width / 2, this->height() / 2));
    edAddress->show();
    btCopyAddress->show();
}
