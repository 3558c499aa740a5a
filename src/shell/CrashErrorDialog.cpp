#include "CrashErrorDialog.h"

#include "DialogServices.h"
#include "Localization.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

void ShowCrashErrorDialog(const QString &report)
{
    QDialog dialog;
    dialog.setWindowTitle(QApplication::applicationDisplayName());
    auto *layout = new QVBoxLayout(&dialog);

    auto *text = new QPlainTextEdit(report, &dialog);
    text->setObjectName(QStringLiteral("report"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(text);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QPushButton *copy = buttons->addButton(Localization::rsCopyToClipboard, QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("copy"));
    QObject::connect(copy, &QPushButton::clicked, &dialog, [report] {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(report);
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    dialog.resize(640, 400);
    ExecModalDialog(dialog);
}
