#include "CloudWaitingDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

TCloudWaitingDialog::TCloudWaitingDialog(const QString &title, const QString &text, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(text, this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

bool TCloudWaitingDialog::RunModal()
{
    FClosedByOutcome = false;
    exec();
    return !FClosedByOutcome;
}

void TCloudWaitingDialog::CloseByOutcome()
{
    FClosedByOutcome = true;
    done(QDialog::Accepted);
}
