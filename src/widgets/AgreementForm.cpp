/*
 * Shows a notice that can be accepted only after a box is ticked, and paints that box itself so
 * its caption can wrap. The constructor builds the panels, and FormCreate adds the box and resets
 * the agreement type, so the type has to be set after that, then PrepareShow called, then Execute.
 * Ticking the box runs ckAgreeClick, which enables the OK panel; the panel's enabled state is the
 * one record of whether OK may close the form. Mouse clicks arrive through an event filter on the
 * two labels and keys through keyPressEvent, and both end in laOKClick or laCancelClick.
 */
#include "AgreementForm.h"

#include "DarkTheme.h"
#include "DialogServices.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ScaledFont.h"
#include "ThemeColors.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>

namespace {

constexpr TColor OKColor = 0xDAAD3A;
// Each byte is 0x10 below OKColor (0xDA becomes 0xCA), so a press shows as a slightly darker
// button.
constexpr TColor OKPressedColor = 0xCA9D2A;
constexpr TColor OKDisabledDarkColor = 0xB7A066;
constexpr TColor OKDisabledLightColor = 0xEADD8A;
constexpr TColor CancelFrameColor = 0x7D7D7D;

// Works on a copy of the control's own font, so family and style stay and the size alone changes.
void setFontSize(QWidget *control, int points)
{
    QFont font = control->font();
    font.setPointSize(points);
    control->setFont(font);
}

QWidget *makePanel(QWidget *parent, const char *name, const QRect &bounds, TColor color, int padding)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(bounds);
    // The padding shrinks contentsRect, into which the child is placed, so the panel's own colour
    // shows around the child as a border.
    panel->setContentsMargins(padding, padding, padding, padding);
    SetControlColor(panel, color);
    return panel;
}

// A centred label filling its button panel.
TLabel *makeButtonLabel(QWidget *panel, const char *name)
{
    auto *label = new TLabel(panel);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(panel->contentsRect());
    label->setCursor(Qt::PointingHandCursor);
    setFontSize(label, 9);
    return label;
}

} // namespace

// ---- TWordWrapCheckBox

TWordWrapCheckBox::TWordWrapCheckBox(QWidget *parent) : TCheckBox(parent) {}

// The flag changes painting and hit testing together; the repaint is needed because the caption
// may already be on screen in the other layout.
void TWordWrapCheckBox::SetWordWrap(bool AValue)
{
    FWordWrap = AValue;
    update();
}

// In wrap mode the whole control toggles the box, since the style's own hit area knows nothing of
// the lines painted by paintEvent.
bool TWordWrapCheckBox::hitButton(const QPoint &pos) const
{
    return FWordWrap ? rect().contains(pos) : TCheckBox::hitButton(pos);
}

void TWordWrapCheckBox::paintEvent(QPaintEvent *event)
{
    if (!FWordWrap) {
        TCheckBox::paintEvent(event);
        return;
    }
    // ApplyTheme writes this property on the box; before that it is unset and reads as false,
    // which selects the style-drawn branch.
    const bool dark = property("DarkTheme").toBool();
    QPainter painter(this);
    painter.setFont(font());
    int boxWidth = 16;
    if (dark) {
        // Without a picture for this state the box is left out, but the caption still starts at
        // the same place.
        const QImage picture = BoxPicture(checkState(), isEnabled(), ControlPixelsPerInch(this));
        if (!picture.isNull())
            painter.drawImage(QRect(-1, 1, 16, 16), picture);
        painter.setPen(ColorToQColor(isEnabled() ? DarkTextColor : DarkDisabledLabelColor));
    } else {
        QStyleOptionButton option;
        option.initFrom(this);
        // The style decides the size of the box; a style that reports no width or height gets 16
        // instead.
        const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        boxWidth = indicator.width() > 0 ? indicator.width() : 16;
        option.rect = QRect(0, 2, boxWidth, indicator.height() > 0 ? indicator.height() : 16);
        // initFrom copies general widget state such as enabled and focus, but not the check mark,
        // so it is added here.
        option.state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    }
    // The caption starts 4 pixels after the box and takes the remaining width: a control 672 wide
    // with a box of 16 gives x 20 and width 652.
    const QRect caption(boxWidth + 4, 0, width() - boxWidth - 4, height());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    painter.drawText(caption, flags, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame follows the wrapped text as measured, not the control, which can be
        // taller than its caption.
        focus.rect = painter.boundingRect(caption, flags, text()).adjusted(-1, 0, 1, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

// ---- TAgreementForm

TAgreementForm::TAgreementForm(QWidget *AOwner) : TBaseForm(AOwner, Qt::Dialog)
{
    setObjectName(QStringLiteral("AgreementForm"));
    // CustomizeWindowHint drops the default title-bar buttons, leaving the title and the close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Position = poScreenCenter;
    resize(720, 540);

    plMain = makePanel(this, "plMain", rect(), clWindow, 0);
    laTitle = new TLabel(plMain);
    laTitle->setObjectName(QStringLiteral("laTitle"));
    laTitle->move(24, 16);
    // The padding of 1 leaves a 670 by 368 text area inside the 672 by 370 panel, and the panel's
    // colour forms the one-pixel border.
    plTermsContainer = makePanel(plMain, "plTermsContainer", QRect(24, 40, 672, 370), clActiveBorder, 1);
    reTerms = new QTextEdit(plTermsContainer);
    reTerms->setObjectName(QStringLiteral("reTerms"));
    reTerms->setFrameShape(QFrame::NoFrame);
    reTerms->setReadOnly(true);
    reTerms->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reTerms->setGeometry(plTermsContainer->contentsRect());

    plOKContainer = makePanel(plMain, "plOKContainer", QRect(480, 500, 100, 25), OKColor, 0);
    plOKContainer->setFocusPolicy(Qt::TabFocus);
    laOK = makeButtonLabel(plOKContainer, "laOK");
    plCancelContainer = makePanel(plMain, "plCancelContainer", QRect(596, 500, 100, 25), CancelFrameColor, 1);
    plCancelContainer->setFocusPolicy(Qt::TabFocus);
    laCancel = makeButtonLabel(plCancelContainer, "laCancel");
    // The Cancel panel carries the frame colour, so its label needs a background of its own; only
    // the outer pixel then stays visible as a frame.
    SetControlColor(laCancel, clWindow);
    // The labels cover their panels' contents and so receive the mouse; the filter has to sit on
    // them rather than on the panels.
    for (QWidget *label : {static_cast<QWidget *>(laOK), static_cast<QWidget *>(laCancel)})
        label->installEventFilter(this);
}

void TAgreementForm::FormCreate()
{
    ckAgree = new TWordWrapCheckBox(plMain);
    ckAgree->setObjectName(QStringLiteral("ckAgree"));
    setTabOrder(plTermsContainer, ckAgree);
    // The clicked signal comes from the user's toggling, not from setChecked, so code that sets
    // the box must call ckAgreeClick itself, as PrepareShow does.
    connect(ckAgree, &QCheckBox::clicked, this, [this] { ckAgreeClick(); });
    FAgreementType = atUnknown;

    QFont termsFont = ZelmoraOptions.InterfaceFont;
    if (const std::optional<QFont> scaled = ObtainScaledFont(this, &ZelmoraOptions.InterfaceFont))
        termsFont = *scaled;
    // The terms are two points larger than the interface font, for example 11 for 9. A font sized
    // in pixels reports -1 here and keeps the size it already has.
    if (ZelmoraOptions.InterfaceFont.pointSize() > 0)
        termsFont.setPointSize(ZelmoraOptions.InterfaceFont.pointSize() + 2);
    reTerms->setFont(termsFont);
    setFontSize(laTitle, 14);
    setFontSize(laOK, 9);
    setFontSize(laCancel, 9);
    SetLocalization();
}

// Just the two buttons have fixed texts. Title, terms and box caption stay empty until PrepareShow
// fills them for the agreement type, and remain empty for atUnknown.
void TAgreementForm::SetLocalization()
{
    setWindowTitle(QString());
    laTitle->clear();
    reTerms->clear();
    ckAgree->setText(QString());
    laCancel->setText(Localization::rsCancel);
    laOK->setText(Localization::rsOK);
}

// Every language other than Simplified Chinese gets the English text.
QString TAgreementForm::AIAssistantNotice(TLanguageID ALanguage)
{
    if (ALanguage == langChineseSimplified)
        return QStringLiteral(
            "Zelmora 会将你的查询提交给 AI 提供商处理，并只将回复发回安装在你本地设备上的 Zelmora "
            "应用程序。我们致力于确保你的隐私和数据安全，因此 Zelmora "
            "不会保留或存储任何客户信息。若你使用我们的功能，将表示你承认并同意这种数据处理做法。");
    return QStringLiteral(
        "Zelmora submits your inquiries to the AI providers for processing, with responses sent exclusively back to "
        "the Zelmora application installed on your local device. We are committed to ensuring your privacy and data "
        "security, so Zelmora does not retain or store any customer information. By using our feature, you "
        "acknowledge and consent to this data handling practice.");
}

// Needs the box that FormCreate makes. Title and terms are placed from the top, buttons and box
// from the bottom, and the terms panel then takes the height left between them.
void TAgreementForm::PrepareShow()
{
    if (FAgreementType == atAIAssistant) {
        setWindowTitle(Localization::rsAIAssistantDisclaimer);
        laTitle->setText(Localization::rsAIAssistantDisclaimer);
        // The label must have its final size before it is centred, and its height also decides
        // where the terms begin.
        laTitle->adjustSize();
        laTitle->move((plMain->width() - laTitle->width()) / 2, 16);
        const int termsTop = laTitle->y() + laTitle->height() + 16;
        plTermsContainer->setGeometry(24, termsTop, plMain->width() - 48, plTermsContainer->height());
        reTerms->setPlainText(AIAssistantNotice(ZelmoraOptions.UILanguage));

        // On a 720 by 540 panel with buttons of 100 by 25, Cancel lands at 596, 499 and OK at 480,
        // 499.
        plCancelContainer->move(plMain->width() - plCancelContainer->width() - 24,
                                plMain->height() - plCancelContainer->height() - 16);
        plOKContainer->move(plCancelContainer->x() - plOKContainer->width() - 16, plCancelContainer->y());

        ckAgree->setText(Localization::rsAIAssistantAgreeDisclaimer);
        ckAgree->SetWordWrap(true);
        // The box is 40 high and ends 32 above the buttons: with the buttons at 499 it starts at
        // 427.
        ckAgree->setGeometry(plTermsContainer->x(), plOKContainer->y() - 40 - 32, plTermsContainer->width(), 40);
        // Ends the terms 16 above the box. With the box at 427 and termsTop at 57 the height is
        // 354.
        plTermsContainer->resize(plTermsContainer->width(), ckAgree->y() - 16 - termsTop);
        // No layout manager is at work, so the text has to be fitted again after its panel changes
        // size.
        reTerms->setGeometry(plTermsContainer->contentsRect());
    }
    // Clears a tick left from an earlier showing; setChecked does not emit clicked, hence the
    // direct call that disables OK and recolours it.
    ckAgree->setChecked(false);
    ckAgreeClick();
}

int TAgreementForm::Execute()
{
    // Anything but mrOk, including the close button's result, is folded into mrCancel, so callers
    // have two answers to handle.
    return ExecModalDialog(*this) == mrOk ? mrOk : mrCancel;
}

bool TAgreementForm::IsDark() const
{
    return CurrentTheme() == themeDark;
}

void TAgreementForm::ApplyTheme()
{
    // The base class goes first so that the colours set below are the ones that remain.
    TBaseForm::ApplyTheme();
    const bool dark = IsDark();
    SetControlColor(plMain, dark ? DarkPanelColor : clWindow);
    SetControlColor(plTermsContainer, dark ? DarkBorderColor : clActiveBorder);
    SetControlFontColor(laTitle, OKColor);
    SetControlColor(plCancelContainer, CancelFrameColor);
    SetControlColor(laCancel, dark ? DarkEditColor : clWindow);
    SetControlFontColor(laCancel, dark ? DarkTextColor : clWindowText);
    SetControlColor(plOKContainer, OKColor);
    SetControlFontColor(laOK, clWindow);
    // The box does not exist before FormCreate, so a theme applied earlier has to pass over it.
    if (ckAgree)
        ckAgree->setProperty("DarkTheme", dark);
}

void TAgreementForm::ckAgreeClick()
{
    const bool enabled = ckAgree->isChecked();
    plOKContainer->setEnabled(enabled);
    SetControlColor(plOKContainer, enabled ? OKColor : IsDark() ? OKDisabledDarkColor : OKDisabledLightColor);
}

// The mouse and the Enter key both come through here, so this one test keeps an unticked form from
// being accepted.
void TAgreementForm::laOKClick()
{
    if (plOKContainer->isEnabled())
        done(mrOk);
}

void TAgreementForm::laCancelClick()
{
    done(mrCancel);
}

bool TAgreementForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    const bool ok = AWatched == laOK;
    if (!ok && AWatched != laCancel)
        return TBaseForm::eventFilter(AWatched, AEvent);
    // The cast is made before the event type is known; the pointer may be used only in the two
    // mouse cases below.
    const auto *mouse = static_cast<QMouseEvent *>(AEvent);
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            break;
        if (ok)
            SetControlColor(plOKContainer, OKPressedColor);
        else
            SetControlColor(laCancel, IsDark() ? 0x202020 : 0xEEEEEE);
        return true;
    case QEvent::MouseButtonRelease: {
        if (mouse->button() != Qt::LeftButton)
            break;
        if (ok)
            SetControlColor(plOKContainer, OKColor);
        else
            SetControlColor(laCancel, IsDark() ? DarkEditColor : clWindow);
        // A press is taken back by releasing outside the label: on one 100 wide, a release at x
        // 120 restores the colour and does nothing more.
        if (static_cast<QWidget *>(AWatched)->rect().contains(mouse->position().toPoint()))
            ok ? laOKClick() : laCancelClick();
        return true;
    }
    default: break;
    }
    return TBaseForm::eventFilter(AWatched, AEvent);
}

void TAgreementForm::keyPressEvent(QKeyEvent *AEvent)
{
    // Enter on the numeric keypad arrives with KeypadModifier, so that counts as unmodified;
    // combinations with Ctrl, Alt or Shift go to the base class.
    if (AEvent->modifiers() == Qt::NoModifier || AEvent->modifiers() == Qt::KeypadModifier) {
        if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) {
            laOKClick();
            // Enter is consumed even while OK is disabled, so it does not go on to the base class.
            AEvent->accept();
            return;
        }
        if (AEvent->key() == Qt::Key_Escape) {
            laCancelClick();
            AEvent->accept();
            return;
        }
    }
    TBaseForm::keyPressEvent(AEvent);
}

void TAgreementForm::resizeEvent(QResizeEvent *AEvent)
{
    TBaseForm::resizeEvent(AEvent);
    // Only the main panel follows the window; its children keep their places until PrepareShow
    // runs again.
    plMain->setGeometry(rect());
}
