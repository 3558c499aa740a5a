/*
 * Shows a modal prompt for one or more credentials and hands the answers back through the caller's
 * records. RunAskPasswordDialog creates the form, sets both handles, calls PrepareShow and then
 * runs the modal loop. The layout goes from top to bottom with a running y: message, one panel per
 * credential, save box, remark, buttons, and finally the window height. Edits in a panel report
 * back through a callback that re-evaluates the OK button. Confirming copies the save choice and
 * the panels' values into the records before the form closes, while Cancel closes it without that
 * step.
 */
#include "AskPasswordDialogForm.h"

#include "AskPasswordHostKey.h"
#include "AskPasswordPanel.h"
#include "CodePage.h"
#include "DarkThemeControls.h"
#include "DialogServices.h"
#include "Localization.h"
#include "UITextsMore.h"
#include "libkor.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <memory>

using libkorInterface::STAskPasswordDialogGeneralInfo;
using libkorInterface::STAskPasswordDialogPasswordInfo;

namespace {

constexpr TColor AskPasswordDarkWindowColor = 3158064; // $303030

// A null text reads as empty, which lets the layout hide the label it was meant for.
QString decoded(const char *text) { return text ? DecodeFromCodePage(QByteArray(text), CodePageUTF8) : QString(); }

bool *savePasswordsOf(const STAskPasswordDialogGeneralInfo &general)
{
    // The record holds the address of the caller's flag as a number. Zero turns into a null
    // pointer, which means that no save choice is offered.
    return reinterpret_cast<bool *>(static_cast<std::uintptr_t>(general.savePasswords));
}

} // namespace

TAskPasswordDialogForm::TAskPasswordDialogForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    btOK = new TButton(this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new TButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    laDescription = new TLabel(this);
    laDescription->setObjectName(QStringLiteral("laDescription"));
    // Plain text keeps Qt from reading markup into a message that comes from outside the form. The
    // same holds for laRemark.
    laDescription->setTextFormat(Qt::PlainText);
    ckSavePassword = new TCheckBox(this);
    ckSavePassword->setObjectName(QStringLiteral("ckSavePassword"));
    laRemark = new TLabel(this);
    laRemark->setObjectName(QStringLiteral("laRemark"));
    laRemark->setTextFormat(Qt::PlainText);
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

TAskPasswordDialogForm::~TAskPasswordDialogForm() = default;

void TAskPasswordDialogForm::FormCreate()
{
    // Both handles are cleared here, so they must be set after this has run.
    FGeneralInfoHandle = nullptr;
    FPasswordInfoVectorHandle = nullptr;
    setFixedSize(ScaleValue(520), ScaleValue(520));
    SetLocalization();
}

// Escape is the Cancel button's key, also while the prompt runs in a plain
// modal loop rather than the form's own.
void TAskPasswordDialogForm::keyPressEvent(QKeyEvent *event)
{
    // The keypad modifier is masked out, so it does not stop Escape from cancelling. Escape with
    // Ctrl, Shift or Alt goes on to the base class.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        btCancel->click();
        return;
    }
    TBaseForm::keyPressEvent(event);
}

void TAskPasswordDialogForm::SetLocalization()
{
    setWindowTitle(QString());
    laDescription->clear();
    laRemark->clear();
    ckSavePassword->setText(Localization::rsConnEdSavePassword);
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
}

void TAskPasswordDialogForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    if (IsDarkThemeActive()) {
        setAutoFillBackground(true);
        QPalette colours = palette();
        // Set after the base class has applied its theme, so that this window colour is the one
        // that remains.
        colours.setColor(QPalette::Window, ColorToQColor(AskPasswordDarkWindowColor));
        setPalette(colours);
    }
}

void TAskPasswordDialogForm::PrepareShow()
{
    if (FGeneralInfoHandle && FPasswordInfoVectorHandle)
        LayoutControls();
}

void TAskPasswordDialogForm::PlaceMessage(TLabel *ALabel, int &y)
{
    const int left = ScaleValue(24);
    const int right = ScaleValue(24);
    // The label is first measured on one line and wrapped only if it does not fit. At 96 DPI in a
    // window 520 wide, up to 472 stays on one line; a wider text is wrapped at 472 and gets a
    // height of at least 32.
    ALabel->setWordWrap(false);
    ALabel->adjustSize();
    if (left + ALabel->width() > width() - right) {
        ALabel->setWordWrap(true);
        const int wrapWidth = width() - left - right;
        ALabel->resize(wrapWidth, std::max(ScaleValue(32), ALabel->heightForWidth(wrapWidth)));
    }
    ALabel->move(left, y);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. y then stands 32 scaled
    // units below the label, ready for the next item.
    y = ALabel->geometry().bottom() + 1 + ScaleValue(32);
}

void TAskPasswordDialogForm::LayoutControls()
{
    // Both handles must be set, as PrepareShow checks. Panels are added to the list without
    // emptying it first, so a form is laid out once.
    const auto &general = *static_cast<const STAskPasswordDialogGeneralInfo *>(FGeneralInfoHandle);
    const int L = ScaleValue(24);
    const int R = ScaleValue(24);
    const int G = ScaleValue(32);
    // B is the gap above the buttons. It starts at 48 and drops to 16 when the save box has a row
    // of its own or a remark is shown.
    int B = ScaleValue(48);
    int y = ScaleValue(24);

    setWindowTitle(decoded(general.dialogTitle));
    laDescription->setText(decoded(general.dialogTopMessage));
    laDescription->setVisible(!laDescription->text().isEmpty());
    // isHidden is asked rather than isVisible, because a child is not visible until its window is
    // shown, and the layout runs before that.
    if (!laDescription->isHidden())
        PlaceMessage(laDescription, y);

    // The vector functions are pointers that may be unset. The count is then 0 and no panel is
    // made.
    const std::int32_t count = kor::handleVectorCount ? kor::handleVectorCount(FPasswordInfoVectorHandle) : 0;
    for (std::int32_t index = 0; index < count && kor::handleVectorItem; ++index) {
        auto *panel = new TAskPasswordPanel(this);
        panel->setObjectName(QStringLiteral("request"));
        // The width has to be set before the panel's PrepareShow, which derives its value column
        // from it. The height of 0 is replaced there by the height of the rows.
        panel->setGeometry(L, y, width() - L - R, 0);
        panel->SetPasswordInfoHandle(
            static_cast<STAskPasswordDialogPasswordInfo *>(kor::handleVectorItem(FPasswordInfoVectorHandle, index)));
        panel->SetOnPasswordChanged([this](QObject *) { PasswordChanged(); });
        panel->SetAllowUsernameInput(general.allowUsernameInput != 0);
        panel->PrepareShow();
        FAskPasswordPanelList.append(panel);
        panel->move(L, y);
        y = panel->geometry().bottom() + 1 + G;
    }
    if (!FAskPasswordPanelList.isEmpty())
        if (QWidget *first = FAskPasswordPanelList.first()->ObtainDefaultActiveControl())
            first->setFocus();

    const bool *save = savePasswordsOf(general);
    ckSavePassword->setVisible(save != nullptr);
    if (save) {
        ckSavePassword->setChecked(*save);
        ckSavePassword->adjustSize();
        if (general.dialogType == libkorInterface::AskPasswordDialogTypeHostKey) {
            // The box keeps the server's key, not a password.
            ckSavePassword->setText(Localization::rsRememberHostKey);
            // y already lies one gap G below the last panel, so subtracting G puts the box
            // directly under it. At 96 DPI its left edge is 24 + 180 = 204, in line with the
            // panels' value column.
            ckSavePassword->move(L + ScaleValue(180), y - G);
        } else if (count <= 1) {
            // A key's pass phrase alone is what the box keeps then.
            const auto *only = count == 1 && kor::handleVectorItem
                                   ? static_cast<const STAskPasswordDialogPasswordInfo *>(
                                         kor::handleVectorItem(FPasswordInfoVectorHandle, 0))
                                   : nullptr;
            // Both password pointers must be null, not merely empty, because the panel shows a
            // password row as soon as either one is set.
            const bool passphraseOnly = only && only->passphraseTitle && *only->passphraseTitle &&
                                        !only->passwordTitle && !only->passwordValue;
            ckSavePassword->setText(passphraseOnly ? Localization::rsConnEdSavePassphrase
                                                   : Localization::rsConnEdSavePassword);
            ckSavePassword->move(L + ScaleValue(180), y - G);
        } else {
            // With several credentials the box belongs to all of them, so it stands at the left
            // margin and keeps the full gap above it.
            ckSavePassword->setText(Localization::rsSavePasswords);
            ckSavePassword->move(L, y);
            B = ScaleValue(16);
        }
        // The final text was set after adjustSize, so the box is widened here to the right margin.
        ckSavePassword->resize(width() - ckSavePassword->x() - R, ckSavePassword->sizeHint().height());
        y = ckSavePassword->geometry().bottom() + 1 + G;
    }

    laRemark->setText(decoded(general.dialogBottomMessage));
    laRemark->setVisible(!laRemark->text().isEmpty());
    if (!laRemark->isHidden()) {
        PlaceMessage(laRemark, y);
        B = ScaleValue(16);
    }

    const int buttonWidth = ScaleValue(75);
    const int buttonHeight = btOK->sizeHint().height();
    // Takes back the gap added after the last item and uses B instead. If that item ends at 200, y
    // is 232 and the buttons start at 248 with B = 48, or at 216 with B = 16.
    y = y - G + B;
    setFixedSize(width(), y + buttonHeight + ScaleValue(8));
    btCancel->setGeometry(width() - R - buttonWidth, y, buttonWidth, buttonHeight);
    btOK->setGeometry(btCancel->x() - ScaleValue(8) - buttonWidth, y, buttonWidth, buttonHeight);
    // Sets the first state of OK once all panels are in the list. Changes signalled while the
    // panels were being filled saw only part of it.
    btOK->setEnabled(ValidatePasswords());
}

bool TAskPasswordDialogForm::ValidatePasswords() const
{
    // One failing panel is enough to disable OK. Without panels the answer is true.
    for (const TAskPasswordPanel *panel : FAskPasswordPanelList)
        if (!panel->ValidatePasswords())
            return false;
    return true;
}

void TAskPasswordDialogForm::PasswordChanged() { btOK->setEnabled(ValidatePasswords()); }

void TAskPasswordDialogForm::ControlToObject()
{
    // A hidden box means that there is no flag to write to.
    if (FGeneralInfoHandle && !ckSavePassword->isHidden())
        if (bool *save = savePasswordsOf(*static_cast<const STAskPasswordDialogGeneralInfo *>(FGeneralInfoHandle)))
            *save = ckSavePassword->isChecked();
    for (TAskPasswordPanel *panel : std::as_const(FAskPasswordPanelList))
        panel->ControlToObject();
}

void TAskPasswordDialogForm::btOKClick()
{
    if (!btOK->isEnabled())
        return;
    // The values are written before done() ends the modal loop, so the caller finds them when
    // RunAskPasswordDialog returns true.
    ControlToObject();
    done(mrOk);
}

bool RunAskPasswordDialog(void *generalInfo, void *passwordInfos)
{
    // Missing handles give the same answer as Cancel.
    if (!generalInfo || !passwordInfos)
        return false;
    // The deleter calls Free instead of using delete, and it runs on every way out of the
    // function.
    const std::unique_ptr<TAskPasswordDialogForm, void (*)(TAskPasswordDialogForm *)> dialog(
        TBaseForm::Create<TAskPasswordDialogForm>(), [](TAskPasswordDialogForm *form) { form->Free(); });
    dialog->SetGeneralInfoHandle(generalInfo);
    dialog->SetPasswordInfoVectorHandle(passwordInfos);
    // Must come before the centring below, since the layout sets the window's final height.
    dialog->PrepareShow();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
    return ExecModalDialog(*dialog) == mrOk;
}
