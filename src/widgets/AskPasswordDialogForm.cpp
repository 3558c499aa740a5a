#include "AskPasswordDialogForm.h"

#include "CodePage.h"
#include "DialogServices.h"
#include "libkor.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>
#include <utility>

using libkorInterface::STAskPasswordDialogGeneralInfo;
using libkorInterface::STAskPasswordDialogPasswordInfo;

namespace {

QString decoded(const char *text)
{
    return text ? DecodeFromCodePage(QByteArray(text), CodePageUTF8) : QString();
}

bool named(const char *title) { return title && *title; }

QLabel *messageLabel(QWidget *parent, const char *text)
{
    auto *label = new QLabel(decoded(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// One row of a panel for an input the request names; nil when it names none.
QLineEdit *addInput(QFormLayout *rows, QWidget *panel, const char *title, const char *value, const char *name,
                    bool hidden, bool editable)
{
    if (!named(title))
        return nullptr;
    auto *edit = new QLineEdit(decoded(value), panel);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(!editable);
    if (hidden)
        edit->setEchoMode(QLineEdit::Password);
    rows->addRow(decoded(title), edit);
    return edit;
}

QString typed(const QLineEdit *edit) { return edit ? edit->text() : QString(); }

} // namespace

TAskPasswordDialogForm::TAskPasswordDialogForm(QWidget *parent) : QDialog(parent) {}

void TAskPasswordDialogForm::PrepareShow()
{
    const auto *general = static_cast<const STAskPasswordDialogGeneralInfo *>(FGeneralInfoHandle);
    auto *layout = new QVBoxLayout(this);
    if (general) {
        setWindowTitle(decoded(general->dialogTitle));
        if (named(general->dialogTopMessage))
            layout->addWidget(messageLabel(this, general->dialogTopMessage));
    }

    // The requests sit in one of the library's handle vectors.
    const std::int32_t count = FPasswordInfoVectorHandle && kor::handleVectorCount && kor::handleVectorItem
                                   ? kor::handleVectorCount(FPasswordInfoVectorHandle)
                                   : 0;
    const bool usernameEditable = general && general->allowUsernameInput;
    for (std::int32_t index = 0; index < count; ++index) {
        auto *request =
            static_cast<STAskPasswordDialogPasswordInfo *>(kor::handleVectorItem(FPasswordInfoVectorHandle, index));
        if (!request)
            continue;
        auto *panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("request"));
        panel->setFrameShape(QFrame::StyledPanel);
        auto *rows = new QFormLayout(panel);
        if (named(request->hostTitle)) {
            auto *host = new QLabel(decoded(request->hostValue), panel);
            host->setTextFormat(Qt::PlainText);
            rows->addRow(decoded(request->hostTitle), host);
        }
        TPasswordPanel inputs;
        inputs.Request = request;
        inputs.Username = addInput(rows, panel, request->usernameTitle, request->usernameValue, "username", false,
                                   usernameEditable);
        inputs.Password =
            addInput(rows, panel, request->passwordTitle, request->passwordValue, "password", true, true);
        inputs.Key = addInput(rows, panel, request->keyTitle, request->keyValue, "key", false, true);
        inputs.Passphrase =
            addInput(rows, panel, request->passphraseTitle, request->passphraseValue, "passphrase", true, true);
        inputs.NewPassword =
            addInput(rows, panel, request->newPasswordTitle, request->newPasswordValue, "newPassword", true, true);
        inputs.NormalInput =
            addInput(rows, panel, request->normalInputTitle, request->normalInputValue, "normalInput", false, true);
        layout->addWidget(panel);
        FPanels.append(inputs);
    }

    if (general && named(general->dialogBottomMessage))
        layout->addWidget(messageLabel(this, general->dialogBottomMessage));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TAskPasswordDialogForm::accept()
{
    StoreValues();
    QDialog::accept();
}

// The answers stay with the dialog: libkor offers no entry yet through which
// a typed value could be copied into its request.
void TAskPasswordDialogForm::StoreValues()
{
    FAnswers.clear();
    for (const TPasswordPanel &panel : std::as_const(FPanels)) {
        TPasswordAnswer answer;
        answer.Request = panel.Request;
        answer.Username = typed(panel.Username);
        answer.Password = typed(panel.Password);
        answer.Key = typed(panel.Key);
        answer.Passphrase = typed(panel.Passphrase);
        answer.NewPassword = typed(panel.NewPassword);
        answer.NormalInput = typed(panel.NormalInput);
        FAnswers.append(answer);
    }
}

bool RunAskPasswordDialog(void *generalInfo, void *passwordInfos)
{
    const auto dialog = std::make_unique<TAskPasswordDialogForm>();
    dialog->FGeneralInfoHandle = generalInfo;
    dialog->FPasswordInfoVectorHandle = passwordInfos;
    dialog->PrepareShow();
    dialog->adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
    return ExecModalDialog(*dialog) == QDialog::Accepted;
}
