/*
 * Shows two engine numbers as clickable labels and edits them through a popup. The OK handler
 * parses the text and StoreValue changes one number inside an engine modifier, without touching
 * the labels. Refresh is the only place that fills them, always from the engine, when the pane is
 * shown, the LIMIT element changes or the layer changes. A negative number means "not set" for
 * display, and -1 is what gets written to clear a value.
 */
#include "QBSQLLimitFrame.h"

#include "DarkTheme.h"
#include "Localization.h"
#include "QBFunctionObjects.h"
#include "QBPopupForm.h"
#include "QBTextEditFrame.h"
#include "ThemeColors.h"
#include "libwyseDLL.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

void setLabelColor(QLabel *label, quint32 color)
{
    // The colour is red-green-blue here.
    QPalette p = label->palette();
    // fromRgb ignores the alpha byte, so a value such as 0xA0A0A4 still gives an opaque colour.
    p.setColor(QPalette::WindowText, QColor::fromRgb(color));
    label->setPalette(p);
}

} // namespace

TQBSQLLimitFrame::TQBSQLLimitFrame(QWidget *AOwner, void *QBEngineHandle) : TQBBaseFrame(AOwner, QBEngineHandle)
{
    FlaOffset = new QLabel(Localization::rsOffset + QLatin1Char(':'), this);
    FlaOffsetValue = new QLabel(this);
    FlaOffsetValue->setObjectName(QStringLiteral("laOffsetValue"));
    FlaLimit = new QLabel(Localization::rsLimit + QLatin1Char(':'), this);
    FlaLimitValue = new QLabel(this);
    FlaLimitValue->setObjectName(QStringLiteral("laLimitValue"));
    for (QLabel *label : {FlaOffset, FlaOffsetValue, FlaLimit, FlaLimitValue})
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Only the values react to the mouse; the two captions get no event filter.
    for (QLabel *label : {FlaOffsetValue, FlaLimitValue}) {
        label->setCursor(Qt::PointingHandCursor);
        // Placeholders are shown in angle brackets, which automatic format detection could take
        // for markup and hide.
        label->setTextFormat(Qt::PlainText);
        label->installEventFilter(this);
    }
}

// Enter and leave switch the underline and still go on to the base class. A left-button release is
// consumed here after it has opened the editor.
bool TQBSQLLimitFrame::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    if (label && (label == FlaOffsetValue || label == FlaLimitValue)) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont f = label->font();
            f.setUnderline(event->type() == QEvent::Enter);
            label->setFont(f);
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            ValueLabelClick(label);
            return true;
        }
    }
    return TQBBaseFrame::eventFilter(watched, event);
}

void TQBSQLLimitFrame::PrepareShow()
{
    Refresh();
    if (AppDarkMode())
        SetControlColor(this, DarkEditColor);
}

void TQBSQLLimitFrame::HandleTopLevelQueryComponentElementModified(void *, void *ElementEnumSet)
{
    // Changes to other clauses leave these numbers as they are, so they cause no refresh.
    if (wyse::qb_elementSetContains(ElementEnumSet, QBClauseLIMIT))
        Refresh();
}

// Another layer can have other values, so this refreshes without testing an element set.
void TQBSQLLimitFrame::HandleTopLevelQueryComponentLayerChanged(void *) { Refresh(); }

// Zero counts as a set value: 0 is shown as "0", while -1 shows the grey placeholder. The size is
// adjusted last because it depends on the new text.
void TQBSQLLimitFrame::ShowValue(QLabel *Label, qint32 Value, const QString &Placeholder)
{
    if (Value < 0) {
        Label->setText(QLatin1Char('<') + Placeholder + QLatin1Char('>'));
        setLabelColor(Label, 0xA0A0A4);
    } else {
        Label->setText(QString::number(Value));
        setLabelColor(Label, AppDarkMode() ? 0xF0F0F0 : 0x424242);
    }
    Label->adjustSize();
}

void TQBSQLLimitFrame::Refresh()
{
    // These defaults stay in place when the engine has no LIMIT component, so both placeholders
    // appear.
    TQBSQLLimitInfo info{-1, -1};
    if (void *limit = wyse::qb_getLimitComponent(FQBEngineHandle))
        wyse::qb_getLimitInfo(limit, &info);
    ShowValue(FlaOffsetValue, info.offset, Localization::rsSpecifyToSkipNRecords);
    ShowValue(FlaLimitValue, info.limit, Localization::rsSpecifyToGetAtMostNRecords);
    // Positions are given for 96 dpi and scaled by hand, as no layout manages the labels. At 120
    // dpi the scale is 1.25, so 92 becomes 115 and 10 becomes 13 (12.5 rounded).
    const double scale = logicalDpiX() / 96.0;
    auto s = [scale](int value) { return qRound(value * scale); };
    FlaOffset->adjustSize();
    FlaLimit->adjustSize();
    FlaOffset->move(s(12), s(10));
    FlaOffsetValue->move(s(92), s(10));
    FlaLimit->move(s(12), s(28));
    FlaLimitValue->move(s(92), s(28));
}

void TQBSQLLimitFrame::ValueLabelClick(QLabel *Sender)
{
    if (Sender != FlaOffsetValue && Sender != FlaLimitValue)
        return;
    const QPoint point = Sender->mapToGlobal(QPoint(4, Sender->height()));
    // The label's own text tells whether a value is set: a placeholder in brackets fails to parse,
    // and the editor then opens empty.
    bool number = false;
    Sender->text().toInt(&number);
    auto *frame = new TQBTextEditFrame(nullptr);
    frame->SetDefaultText(number ? Sender->text() : QString());
    frame->SetNumbersOnly(true);
    auto *popup = TBaseForm::Create<TQBPopupForm>(Sender);
    popup->SetPopupFrame(frame);
    popup->SetShowBottomPanel(false);
    // The popup remembers which value it edits.
    popup->setProperty("EditsOffset", Sender == FlaOffsetValue);
    // The handler is attached before the popup is shown, and reads the edited side from the
    // property set above.
    popup->OnOKClick = [this](QObject *form) { EditValuePopupOKClick(qobject_cast<TQBPopupForm *>(form)); };
    if (AppDarkMode())
        ApplyDarkThemeToForm(popup);
    popup->PrepareShow();
    popup->Popup(point.x(), point.y());
}

void TQBSQLLimitFrame::EditValuePopupOKClick(TQBPopupForm *Popup)
{
    auto *frame = Popup ? qobject_cast<TQBTextEditFrame *>(Popup->PopupFrame()) : nullptr;
    if (!frame)
        return;
    bool ok = false;
    // Spaces around the number are dropped. Empty text, or a number too large for 32 bits, fails
    // to parse and so stores -1, which clears the value.
    const qint32 value = frame->ObtainText().trimmed().toInt(&ok);
    StoreValue(Popup->property("EditsOffset").toBool(), ok ? value : -1);
}

void TQBSQLLimitFrame::StoreValue(bool Offset, qint32 Value)
{
    // The record holds both numbers, so it is read first and only one is replaced: clearing the
    // offset of 20/10 writes -1/10. Without a component nothing is written and the modifier
    // returns false.
    QBRunModifier(
        [Offset, Value](void *limit) {
            if (!limit)
                return false;
            TQBSQLLimitInfo info{};
            wyse::qb_getLimitInfo(limit, &info);
            (Offset ? info.offset : info.limit) = Value;
            wyse::qb_setLimitInfo(limit, &info);
            return true;
        },
        [this](void *modifier) { wyse::qb_modifyLimitComponent(FQBEngineHandle, QBClauseLIMIT, this, modifier); });
}
