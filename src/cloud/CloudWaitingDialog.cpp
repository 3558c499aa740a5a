#include "CloudWaitingDialog.h"

#include "DarkThemeControls.h"
#include "Localization.h"

TCloudWaitingDialog::TCloudWaitingDialog(const QString &title, const QString &text, QWidget *parent)
    : TWaitingDialogForm(parent), FTitle(title), FText(text)
{
}

bool TCloudWaitingDialog::RunModal()
{
    FClosedByOutcome = false;
    AfterConstruction();
    ConnectingStr = TranslateText(FTitle);
    // The message is translated without its trailing dots.
    QString message = FText;
    QString dots;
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
    FClosedByOutcome = true;
    AllowClose = true;
    SetModalResult(mrOk);
}
