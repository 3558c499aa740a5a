/*
 * Lays out and reads back the rows of one credential request. The constructor creates every label
 * and edit hidden; LayoutControls then fills and shows those that the request calls for, and from
 * there on the hidden state tells the other methods which rows are in use. The owner sets the
 * request, the callback and the user name option before PrepareShow, and gives the panel its
 * width. Typing in a secret edit runs the callback, after which the owner can ask
 * ValidatePasswords. ControlToObject ends the exchange by copying the shown edits into the
 * request's buffers and emptying them.
 */
#include "AskPasswordPanel.h"

#include "BaseForm.h"
#include "CodePage.h"
#include "DarkScrollingStyle.h"
#include "DarkTheme.h"
#include "DarkThemeInputControls.h"
#include "Localization.h"
#include "ZelmoraRoutines_Controls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

#include <cstring>

using libkorInterface::AskPasswordValueCapacity;

namespace {

// Where the value column starts and how far one row is below the last.
constexpr int ValueLeft = 180;
constexpr int RowHeight = 26;
constexpr TColor PromptPanelDarkColor = 3158064; // $303030

QString decodedText(const char *text) { return text ? DecodeFromCodePage(QByteArray(text), CodePageUTF8) : QString(); }

// Null and "" both count as absent. The password and plain input rows test the bare pointers
// instead, so an empty title still opens those.
bool present(const char *text) { return text && *text; }

QString titled(const char *title) { return decodedText(title) + QLatin1Char(':'); }

// The prompt's secret edits show "*" for each character, whatever the
// platform's own mask character is.
class TStarPasswordStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Only the mask character is changed; every other hint goes to the base style.
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle *starPasswordStyle()
{
    // One style for every prompt, living as long as the application, so that
    // no edit outlives the style it paints with.
    static QPointer<QStyle> style;
    // The QPointer turns null when the application object destroys its child style, so a later
    // call builds a new one rather than using a dead pointer.
    if (!style) {
        // Built over the same painting as every other edit of the program.
        QStyle *base = dynamic_cast<TDarkScrollingStyle *>(QApplication::style())
                           ? static_cast<QStyle *>(new TDarkScrollingStyle)
                           : QStyleFactory::create(QApplication::style()->name());
        // The proxy takes ownership of the base style, so base needs no owner of its own.
        style = new TStarPasswordStyle(base);
        // QWidget::setStyle does not take ownership, so the application object is made the owner
        // here.
        style->setParent(qApp);
    }
    return style;
}

} // namespace

void WriteUtf8ToBuffer(const QString &text, char *buffer, std::size_t capacity)
{
    if (!buffer || capacity == 0)
        return;
    const QByteArray bytes = text.toUtf8();
    // One byte is kept for the closing zero. Take "aé", three bytes with é as C3 A9, and a
    // capacity of 3: length starts at 2, byte 2 is the continuation A9, so it backs up to 1, where
    // C3 starts a character. The buffer gets "a" and the zero.
    std::size_t length = std::min<std::size_t>(std::size_t(bytes.size()), capacity - 1);
    // Back up to the start of a character: never end inside a sequence.
    if (length < std::size_t(bytes.size()))
        while (length > 0 && (static_cast<unsigned char>(bytes[qsizetype(length)]) & 0xC0) == 0x80)
            --length;
    std::memcpy(buffer, bytes.constData(), length);
    buffer[length] = '\0';
}

TAskPasswordPanel::TAskPasswordPanel(QWidget *AOwner) : QFrame(AOwner)
{
    setFrameShape(QFrame::NoFrame);
    auto label = [this](const char *name) {
        auto *made = new TLabel(this);
        made->setObjectName(QString::fromLatin1(name));
        made->setTextFormat(Qt::PlainText);
        // Controls start hidden and are shown only by the layout. An explicit hide also keeps them
        // from appearing together with the panel.
        made->hide();
        return made;
    };
    auto edit = [this](const char *name, bool secret) {
        auto *made = new TButtonedEdit(this);
        made->setObjectName(QString::fromLatin1(name));
        made->hide();
        if (secret) {
            made->setEchoMode(QLineEdit::Password);
            made->setStyle(starPasswordStyle());
            // Only secret edits report changes. The confirmation is one of them, so typing in
            // either new-password field has OK checked again.
            connect(made, &QLineEdit::textChanged, this, [this] { PasswordValueChange(); });
            // The reveal setup needs the form's image list, so it is done only when the panel's
            // direct parent is a TBaseForm.
            if (auto *form = qobject_cast<TBaseForm *>(parentWidget()))
                SetupPasswordRevealEdit(made, form->DefaultImageList16x16());
        }
        return made;
    };
    // Qt's default tab order follows the order of creation, so the edits are created in the order
    // of the rows.
    laHostTitle = label("laHostTitle");
    laHostValue = label("laHostValue");
    laUsernameTitle = label("laUsernameTitle");
    laUsernameValue = label("laUsernameValue");
    edUsernameValue = edit("username", false);
    laPasswordTitle = label("laPasswordTitle");
    edPasswordValue = edit("password", true);
    laKeyTitle = label("laKeyTitle");
    laKeyValue = label("laKeyValue");
    edKeyValue = edit("key", false);
    laPassphraseTitle = label("laPassphraseTitle");
    edPassphraseValue = edit("passphrase", true);
    laNewPasswordTitle = label("laNewPasswordTitle");
    edNewPasswordValue = edit("newPassword", true);
    laConfirmPasswordTitle = label("laConfirmPasswordTitle");
    edConfirmPasswordValue = edit("confirmPassword", true);
    laNormalInputTitle = label("laNormalInputTitle");
    edNormalInputValue = edit("normalInput", false);
}

int TAskPasswordPanel::Scaled(int AValue) const
{
    // Asks the top-level window for the scale. Outside a TBaseForm the value is used unscaled.
    const auto *form = qobject_cast<const TBaseForm *>(window());
    return form ? form->ScaleValue(AValue) : AValue;
}

void TAskPasswordPanel::PrepareShow()
{
    if (FPasswordInfoHandle)
        LayoutControls();
}

void TAskPasswordPanel::LayoutControls()
{
    const auto &info = *FPasswordInfoHandle;
    const int valueLeft = Scaled(ValueLeft);
    // A panel narrower than the value column gets a width of 0 instead of a negative one. In the
    // prompt at 96 DPI the panel is 472 wide, which leaves 292 for values.
    const int valueWidth = std::max(0, width() - valueLeft);
    int y = Scaled(4);
    // The helpers below capture y by reference, so each places its control on the current row
    // until nextRow moves on.
    auto placeTitle = [&](TLabel *title, const QString &text) {
        title->setText(text);
        title->adjustSize();
        title->move(0, y);
        title->show();
    };
    // A value label too wide for the panel is cut in the middle and shows
    // its whole text as a hint.
    auto placeValueLabel = [&](TLabel *value, const QString &text) {
        const QFontMetrics metrics(value->font());
        const bool cut = metrics.horizontalAdvance(text) > valueWidth;
        value->setText(cut ? metrics.elidedText(text, Qt::ElideMiddle, valueWidth) : text);
        value->setToolTip(cut ? text : QString());
        value->adjustSize();
        value->move(valueLeft, y);
        value->show();
    };
    auto placeEdit = [&](TButtonedEdit *edit, const QString &text) {
        edit->setText(text);
        // An edit begins 4 units above the y of its title. The starting y of 4 makes room for this
        // in the first row.
        edit->setGeometry(valueLeft, y - Scaled(4), valueWidth, edit->sizeHint().height());
        edit->show();
    };
    // Called only inside the rows that are shown, so absent rows leave no gap.
    auto nextRow = [&] { y += Scaled(RowHeight); };

    if (present(info.hostTitle)) {
        placeTitle(laHostTitle, titled(info.hostTitle));
        placeValueLabel(laHostValue, decodedText(info.hostValue));
        nextRow();
    }
    if (present(info.usernameTitle)) {
        placeTitle(laUsernameTitle, titled(info.usernameTitle));
        // The same value goes into an edit or a label. Only the edit is read back in
        // ControlToObject, so a user name shown as a label leaves its buffer as it was.
        if (FAllowUsernameInput)
            placeEdit(edUsernameValue, decodedText(info.usernameValue));
        else
            placeValueLabel(laUsernameValue, decodedText(info.usernameValue));
        nextRow();
    }
    // A password row shows for a title given as an empty text too.
    if (info.passwordTitle || info.passwordValue) {
        if (info.passwordTitle)
            placeTitle(laPasswordTitle, titled(info.passwordTitle));
        // The edit depends on the value buffer and not on the title: without a buffer there would
        // be nowhere to write what is typed.
        if (info.passwordValue)
            placeEdit(edPasswordValue, decodedText(info.passwordValue));
        nextRow();
    }
    if (present(info.keyTitle)) {
        placeTitle(laKeyTitle, titled(info.keyTitle));
        // The key field follows the user name option too; there is no separate switch for it.
        if (FAllowUsernameInput)
            placeEdit(edKeyValue, decodedText(info.keyValue));
        else
            placeValueLabel(laKeyValue, decodedText(info.keyValue));
        nextRow();
    }
    if (present(info.passphraseTitle)) {
        placeTitle(laPassphraseTitle, titled(info.passphraseTitle));
        placeEdit(edPassphraseValue, decodedText(info.passphraseValue));
        nextRow();
    }
    if (present(info.newPasswordTitle)) {
        placeTitle(laNewPasswordTitle, titled(info.newPasswordTitle));
        placeEdit(edNewPasswordValue, decodedText(info.newPasswordValue));
        nextRow();
        placeTitle(laConfirmPasswordTitle, Localization::rsConnEdConfirmPassword + QLatin1Char(':'));
        // The confirmation starts empty even when the new password is prefilled, so
        // ValidatePasswords stays false until it has been typed.
        placeEdit(edConfirmPasswordValue, QString());
        nextRow();
    }
    if (info.normalInputTitle || info.normalInputValue) {
        if (info.normalInputTitle)
            placeTitle(laNormalInputTitle, titled(info.normalInputTitle));
        if (info.normalInputValue)
            placeEdit(edNormalInputValue, decodedText(info.normalInputValue));
        nextRow();
    }
    // The rows decide the height, which the owner uses to place whatever comes next. Three rows at
    // 96 DPI give 4 + 3 * 26 = 82.
    resize(width(), y);
    if (const auto *form = qobject_cast<const TBaseForm *>(window()); form && form->IsDarkThemeActive()) {
        ApplyDarkThemeToControl(this);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, ColorToQColor(PromptPanelDarkColor));
        setPalette(colours);
    }
}

void TAskPasswordPanel::ControlToObject()
{
    if (!FPasswordInfoHandle)
        return;
    auto &info = *FPasswordInfoHandle;
    // The request's value pointers are const for the reader; the rows the
    // prompt writes point to the core library's writable buffers.
    auto write = [](TButtonedEdit *edit, const char *target) {
        // A hidden edit was not part of the layout, so its buffer is left untouched rather than
        // overwritten with an empty text.
        if (!edit->isHidden() && target)
            WriteUtf8ToBuffer(edit->text(), const_cast<char *>(target), AskPasswordValueCapacity);
    };
    write(edUsernameValue, info.usernameValue);
    write(edPasswordValue, info.passwordValue);
    write(edKeyValue, info.keyValue);
    write(edPassphraseValue, info.passphraseValue);
    write(edNewPasswordValue, info.newPasswordValue);
    write(edNormalInputValue, info.normalInputValue);
    for (TButtonedEdit *edit : {edUsernameValue, edPasswordValue, edKeyValue, edPassphraseValue, edNewPasswordValue,
                                edConfirmPasswordValue, edNormalInputValue}) {
        // Without the blocker, each cleared secret edit would run the callback and have the owner
        // check half-emptied fields.
        const QSignalBlocker quiet(edit);
        edit->clear();
    }
}

QWidget *TAskPasswordPanel::ObtainDefaultActiveControl() const
{
    // The order is that of the rows. User name and key edits are left out, so a panel with only
    // those returns null and takes no focus from the prompt.
    for (TButtonedEdit *edit : {edPasswordValue, edPassphraseValue, edNewPasswordValue, edNormalInputValue})
        if (!edit->isHidden())
            return edit;
    return nullptr;
}

bool TAskPasswordPanel::ValidatePasswords() const
{
    // The two fields are shown together, so a hidden one means that this request asks for no new
    // password.
    if (edNewPasswordValue->isHidden() || edConfirmPasswordValue->isHidden())
        return true;
    const QString typed = edNewPasswordValue->text();
    // Two empty fields are equal as well, hence the separate test for empty. The comparison is
    // exact, including case and spaces.
    return !typed.isEmpty() && typed == edConfirmPasswordValue->text();
}

void TAskPasswordPanel::PasswordValueChange()
{
    // This also runs while the layout puts prefilled text into secret edits, so the callback must
    // cope with a panel that is not yet finished.
    if (FOnPasswordChanged)
        FOnPasswordChanged(this);
}
