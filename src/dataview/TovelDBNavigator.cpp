/*
 * Shows a row of buttons that act on a dataset. The data link reports the dataset's changes to
 * ActiveChanged, DataChanged and EditingChanged, which decide what is enabled; BtnClick turns a
 * click into a dataset call between the BeforeAction and AfterAction callbacks and then refreshes
 * those states. The arrow keys move FFocusedButton and the space bar clicks it. The tables, the
 * button array and the visibility bits are all indexed by TTovelNavigateBtn, so they must keep the
 * same order.
 */
#include "TovelDBNavigator.h"

#include "DataSet.h"
#include "DataViewPictures.h"
#include "MessageDialog.h"
#include "Localization.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

// The text of a button whose picture is missing.
const char *const kGlyphs[NavigateBtnCount] = {"|◀", "◀", "▶", "▶|", "+", "⊕", "−", "✓", "✕", "↻", "■"};
// The names ShowBarPicture is given. A new button needs an entry at the same place in all three
// tables.
const char *const kPictures[NavigateBtnCount] = {"DBNAV_FIRST",  "DBNAV_PRIOR",  "DBNAV_NEXT",    "DBNAV_LAST",
                                                 "DBNAV_INSERT", "DBNAV_APPEND", "DBNAV_DELETE",  "DBNAV_POST",
                                                 "DBNAV_CANCEL", "DBNAV_REFRESH", "DBNAV_STOP"};
// Addresses rather than copies: the strings are read when DefaultHints runs, so the order in which
// static objects are set up does not matter, and later changes of the texts are seen.
const QString *const kDefaultHints[NavigateBtnCount] = {
    &Localization::rsNavFirstRecord,  &Localization::rsNavPreviousRecord, &Localization::rsNavNextRecord,
    &Localization::rsNavLastRecord,   &Localization::rsNavInsertRecord,   &Localization::rsNavAppendRecord,
    &Localization::rsDEDeleteRecordItem, &Localization::rsNavApplyUpdate, &Localization::rsNavCancelUpdate,
    &Localization::rsDERefresh,       &Localization::rsDEStop};

// Converts a size meant for 96 dpi to the widget's own, rounding down: 25 at 144 dpi gives 3600 /
// 96 = 37.
int scaled(const QWidget *widget, int n)
{
    return n * widget->logicalDpiY() / 96;
}

} // namespace

// Tells the navigator of every change of its dataset that can change a
// button's state.
class TTovelDBNavigator::TNavDataLink : public TDataLink {
public:
    explicit TNavDataLink(TTovelDBNavigator *navigator) : FNavigator(navigator) {}

protected:
    void ActiveChanged() override { FNavigator->ActiveChanged(); }
    void DataSetChanged() override { FNavigator->DataChanged(); }
    void EditingChanged() override { FNavigator->EditingChanged(); }

private:
    // The navigator owns the link, so this pointer holds for as long as the link lives.
    TTovelDBNavigator *FNavigator;
};

// --- Buttons -------------------------------------------------------------------------------

TTovelNavButton::TTovelNavButton(TTovelDBNavigator *navigator, TTovelNavigateBtn index)
    : TThemedSpeedButton(navigator), FNavigator(navigator), FIndex(index)
{
    // The bar holds the keyboard focus for all its buttons; FFocusedButton says which one it
    // stands on.
    setFocusPolicy(Qt::NoFocus);
}

void TTovelNavButton::SetAllowTimer(bool value)
{
    // A button held down repeats its click, first after 400 ms and then every 100 ms.
    setAutoRepeat(value);
    setAutoRepeatDelay(400);
    setAutoRepeatInterval(100);
}

void TTovelNavButton::mousePressEvent(QMouseEvent *event)
{
    // The navigator is told before the base class handles the press, so the focused button is
    // already the new one when the pressed state is painted.
    if (event->button() == Qt::LeftButton)
        FNavigator->ButtonPressed(FIndex);
    QToolButton::mousePressEvent(event);
}

void TTovelNavButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    // Since the button itself never has the focus, its focus frame is painted here, on the one
    // button the bar's focus stands on.
    if (!FNavigator->hasFocus() || FNavigator->FocusedButton() != FIndex)
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = QRect(0, 0, width(), height()).adjusted(3, 3, -3, -3);
    // The frame moves by one pixel while the button is down.
    if (isDown())
        option.rect.translate(1, 1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

// --- The bar -------------------------------------------------------------------------------

TTovelDBNavigator::TTovelDBNavigator(QWidget *parent)
    : QWidget(parent), FDataLink(std::make_unique<TNavDataLink>(this))
{
    setFocusPolicy(Qt::NoFocus);
    const QSize minimum = MinBtnSize();
    // Every index gets its button, hidden or not, so the other methods can use FButtons without
    // testing for null.
    for (int i = 0; i < NavigateBtnCount; ++i) {
        auto *button = new TTovelNavButton(this, TTovelNavigateBtn(i));
        button->setAutoRaise(FFlat);
        button->setText(QString::fromUtf8(kGlyphs[i]));
        button->setGeometry(i * minimum.width(), 0, minimum.width(), minimum.height());
        button->setVisible((FVisibleButtons & (1u << i)) != 0);
        FButtons[std::size_t(i)] = button;
        connect(button, &QToolButton::clicked, this, [this, i] { BtnClick(TTovelNavigateBtn(i)); });
    }
    // Insert stays hidden: append adds the rows.
    FButtons[nbInsert]->setVisible(false);
    FButtons[nbPrior]->SetAllowTimer(true);
    FButtons[nbNext]->SetAllowTimer(true);
    ApplyHints();
    resize(scaled(this, 261), scaled(this, 25));
    ActiveChanged();
}

TTovelDBNavigator::~TTovelDBNavigator()
{
    // Detached while the buttons still exist: QWidget's destructor deletes them only later, so a
    // last notification from the link still finds them.
    FDataLink->SetDataSet(nullptr);
}

void TTovelDBNavigator::SetDataSet(TDataSet *dataSet)
{
    FDataLink->SetDataSet(dataSet);
    ActiveChanged();
}

TDataSet *TTovelDBNavigator::DataSet() const { return FDataLink->DataSet(); }

QStringList TTovelDBNavigator::DefaultHints()
{
    QStringList hints;
    for (const QString *hint : kDefaultHints)
        hints << *hint;
    return hints;
}

void TTovelDBNavigator::SetHints(const QStringList &hints)
{
    // A list equal to the defaults is stored as empty, so that Hints goes on following the default
    // texts.
    FHints = hints == DefaultHints() ? QStringList() : hints;
    ApplyHints();
}

QStringList TTovelDBNavigator::Hints() const
{
    return FHints.isEmpty() ? DefaultHints() : FHints;
}

void TTovelDBNavigator::ApplyHints()
{
    for (int i = 0; i < NavigateBtnCount; ++i) {
        // A list that is too short, or an empty entry in it, leaves that button with its default
        // hint.
        const QString custom = i < FHints.size() ? FHints[i] : QString();
        FButtons[std::size_t(i)]->setToolTip(custom.isEmpty() ? DefaultHints()[i] : custom);
    }
}

void TTovelDBNavigator::SetVisibleButtons(TTovelButtonSet value)
{
    // The mask drops bits that stand for no button.
    FVisibleButtons = value & AllNavigateButtons;
    for (int i = 0; i < NavigateBtnCount; ++i)
        FButtons[std::size_t(i)]->setVisible((FVisibleButtons & (1u << i)) != 0);
    // AdjustedSize counts the buttons that are not hidden, so the visibility must be set before
    // this.
    const QSize size = AdjustedSize(width(), height());
    if (size != this->size())
        resize(size);
    // Needed even after the resize test: with the size unchanged no resize event comes, yet the
    // buttons must close up or make room.
    LayoutButtons();
    updateGeometry();
    update();
}

void TTovelDBNavigator::SetFlat(bool value)
{
    FFlat = value;
    for (TTovelNavButton *button : FButtons)
        button->setAutoRaise(value);
}

void TTovelDBNavigator::SetIsFormView(bool value)
{
    if (value == FIsFormView)
        return;
    FIsFormView = value;
    TTovelButtonSet visible = FVisibleButtons;
    // Only the four moving buttons follow the view: shown in the form view, hidden otherwise. The
    // other bits stay as they are, except Insert, which is cleared both ways.
    for (TTovelNavigateBtn button : {nbFirst, nbPrior, nbNext, nbLast}) {
        if (value)
            visible |= 1u << button;
        else
            visible &= ~(1u << button);
    }
    visible &= ~(1u << nbInsert);
    SetVisibleButtons(visible);
}

void TTovelDBNavigator::SetDarkTheme(bool value)
{
    if (value == FDarkTheme)
        return;
    FDarkTheme = value;
    SetupButtonsImage();
}

QSize TTovelDBNavigator::MinBtnSize() const
{
    return {scaled(this, 20), scaled(this, 18)};
}

int TTovelDBNavigator::VisibleCount() const
{
    int count = 0;
    // Asks isHidden and not isVisible, because isVisible is false for every button while the bar
    // itself is not shown. The result is at least 1, as callers divide by it.
    for (TTovelNavButton *button : FButtons)
        if (!button->isHidden())
            ++count;
    return std::max(count, 1);
}

QSize TTovelDBNavigator::AdjustedSize(int width, int height) const
{
    const int count = VisibleCount();
    const QSize minimum = MinBtnSize();
    // The size is first raised to the minimum for the visible buttons. After that, an unaligned
    // bar of 100 pixels with 3 buttons becomes 3 * 33 = 99, while an aligned one keeps its 100 and
    // leaves the odd pixel to LayoutButtons.
    width = std::max(width, count * minimum.width());
    height = std::max(height, minimum.height());
    // Every visible button gets the same share of the width, so a bar of
    // its own size keeps that size however often it is sized again.
    if (!FAligned)
        width = count * (width / count);
    return {width, height};
}

void TTovelDBNavigator::SetBounds(int left, int top, int width, int height)
{
    setGeometry(QRect(QPoint(left, top), AdjustedSize(width, height)));
    // A hidden bar gets its resize event only when shown.
    LayoutButtons();
}

QSize TTovelDBNavigator::sizeHint() const
{
    return AdjustedSize(VisibleCount() * scaled(this, 22), scaled(this, 22));
}

QSize TTovelDBNavigator::minimumSizeHint() const
{
    // Asking for nothing yields the smallest bar: the minimum button size times the visible count.
    return AdjustedSize(0, 0);
}

void TTovelDBNavigator::LayoutButtons()
{
    const int count = VisibleCount();
    FButtonWidth = width() / count;
    // What the equal shares leave over goes one pixel at a time to buttons
    // spread along the bar.
    const int remain = width() - count * FButtonWidth;
    // Starts at half the count so that the wider buttons do not bunch at one end. With 5 buttons
    // on 112 pixels the share is 22 and 2 remain; acc runs 2, 0, -2 (plus 5 is 3), 1, -1 (plus 5
    // is 4), 2, and the widths are 22, 23, 22, 23, 22.
    int acc = count / 2;
    int x = 0;
    for (TTovelNavButton *button : FButtons) {
        if (button->isHidden()) {
            // Hidden buttons are parked beyond the right edge and take no share of the width.
            button->setGeometry(width() + 1, 0, FButtonWidth, height());
            continue;
        }
        int space = 0;
        if (remain != 0) {
            acc -= remain;
            if (acc < 0) {
                acc += count;
                space = 1;
            }
        }
        button->setGeometry(x, 0, FButtonWidth + space, height());
        x += FButtonWidth + space;
    }
}

void TTovelDBNavigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutButtons();
}

// --- Button states -------------------------------------------------------------------------

void TTovelDBNavigator::UpdateButtons() { ActiveChanged(); }

void TTovelDBNavigator::ActiveChanged()
{
    TDataSet *dataSet = DataSet();
    // An active dataset has its states worked out in DataChanged; without one, everything but Stop
    // is switched off.
    if (isEnabled() && dataSet && dataSet->Active()) {
        DataChanged();
        return;
    }
    for (TTovelNavButton *button : FButtons)
        button->setEnabled(false);
    FButtons[nbStop]->setEnabled(true);
}

void TTovelDBNavigator::DataChanged()
{
    TDataSet *dataSet = DataSet();
    const bool active = isEnabled() && dataSet && dataSet->Active();
    // ActiveChanged comes back here only when this same condition holds, so the two cannot call
    // each other without end.
    if (!active) {
        ActiveChanged();
        return;
    }
    // Bof and Eof each switch off their direction by themselves; otherwise the record number
    // decides, counting from 1. At record 5 of 5, down is false.
    const bool up = !dataSet->Bof() && dataSet->RecNo() > 1;
    const bool down = !dataSet->Eof() && dataSet->RecNo() < dataSet->RecordCount();
    FButtons[nbFirst]->setEnabled(up);
    FButtons[nbPrior]->setEnabled(up);
    FButtons[nbNext]->setEnabled(down);
    FButtons[nbLast]->setEnabled(down);
    // The buttons that do not move the record depend on the editing state and are set there.
    EditingChanged();
}

void TTovelDBNavigator::EditingChanged()
{
    TDataSet *dataSet = DataSet();
    const bool active = isEnabled() && dataSet && dataSet->Active();
    if (!active) {
        ActiveChanged();
        return;
    }
    const bool canModify = dataSet->CanModify();
    // The callback can report an insertion that the dataset's own state does not show. A dataset
    // that cannot be modified never counts as inserting.
    const bool inserting =
        canModify && (dataSet->State() == dsInsert || (OnGetDatasetIsInserting && OnGetDatasetIsInserting()));
    const bool editing = dataSet->State() == dsEdit || dataSet->State() == dsInsert;
    FButtons[nbInsert]->setEnabled(canModify && !inserting);
    FButtons[nbAppend]->setEnabled(canModify && !inserting);
    // Deleting in an empty dataset only raises an error.
    FButtons[nbDelete]->setEnabled(canModify && !inserting && !dataSet->IsEmpty());
    // Cached changes count as well, so Post and Cancel stay enabled after the record itself has
    // left the edit state.
    const bool pending = canModify && (editing || dataSet->CachedUpdateContentChanged());
    FButtons[nbPost]->setEnabled(pending);
    FButtons[nbCancel]->setEnabled(pending);
    FButtons[nbRefresh]->setEnabled(!inserting);
    FButtons[nbStop]->setEnabled(!FButtons[nbRefresh]->isEnabled() && !inserting);
}

void TTovelDBNavigator::EnableStopRefreshBtnsOnly()
{
    // This state is set by hand, as in the next two methods, and lasts only until the dataset's
    // next notification or UpdateButtons works the buttons out anew. EnableBtnsAll goes back to
    // the worked-out state at once.
    SetupButtonsImage();
    for (int i = 0; i < NavigateBtnCount; ++i)
        if (i != nbInsert)
            FButtons[std::size_t(i)]->setEnabled(i == nbStop || i == nbRefresh);
}

void TTovelDBNavigator::DisableBtnsExceptStopBtn()
{
    SetupButtonsImage();
    for (int i = 0; i < NavigateBtnCount; ++i)
        if (i != nbInsert)
            FButtons[std::size_t(i)]->setEnabled(i == nbStop);
}

void TTovelDBNavigator::DisableBtnsAll()
{
    SetupButtonsImage();
    for (int i = 0; i < NavigateBtnCount; ++i)
        if (i != nbInsert)
            FButtons[std::size_t(i)]->setEnabled(false);
}

void TTovelDBNavigator::EnableBtnsAll()
{
    // Enables no more than the dataset's state allows, since DataChanged decides.
    SetupButtonsImage();
    DataChanged();
}

void TTovelDBNavigator::SetupButtonsImage(bool dark)
{
    // Unlike SetDarkTheme, this loads the pictures again even when the theme is the same.
    FDarkTheme = dark;
    SetupButtonsImage();
}

void TTovelDBNavigator::SetupButtonsImage()
{
    for (int i = 0; i < NavigateBtnCount; ++i)
        ShowBarPicture(FButtons[std::size_t(i)], QString::fromLatin1(kPictures[i]), FDarkTheme);
}

void TTovelDBNavigator::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The button states depend on whether the bar is enabled, so they are worked out again when
    // that changes.
    if (event->type() == QEvent::EnabledChange)
        ActiveChanged();
}

// --- Clicks and keys -------------------------------------------------------------------------

bool TTovelDBNavigator::BtnClick(TTovelNavigateBtn button)
{
    TDataSet *dataSet = DataSet();
    try {
        // With an active dataset the button's action runs between the callbacks. Without one,
        // Refresh and Stop still reach BeforeAction and AfterAction, provided BeforeAction is set;
        // in the remaining cases only OnClick is called.
        if (dataSet && dataSet->Active()) {
            if (BeforeAction)
                BeforeAction(this, button);
            switch (button) {
            case nbFirst: dataSet->First(); break;
            case nbPrior: dataSet->Prior(); break;
            case nbNext: dataSet->Next(); break;
            case nbLast: dataSet->Last(); break;
            case nbAppend: dataSet->Append(); break;
            case nbDelete:
                // With FConfirmDelete off the question is skipped. An answer of Cancel leaves the
                // record alone, but AfterAction and OnClick still run.
                if (!FConfirmDelete ||
                    zplatform::MessageDlg(Localization::rsDeleteRecord, zplatform::MessageType::Confirmation,
                                          zplatform::ButtonOK | zplatform::ButtonCancel) != zplatform::mrCancel)
                    dataSet->Delete();
                break;
            case nbPost: dataSet->PostAll(); break;
            case nbCancel: dataSet->CancelAll(); break;
            case nbRefresh: dataSet->Refresh(); break;
            // These two do nothing to the dataset here; only the callbacks see them.
            case nbInsert:
            case nbStop: break;
            }
            if (AfterAction)
                AfterAction(this, button);
            if (OnClick)
                OnClick(this, button);
        } else if ((button == nbRefresh || button == nbStop) && BeforeAction) {
            BeforeAction(this, button);
            EditingChanged();
            if (AfterAction)
                AfterAction(this, button);
        } else if (OnClick) {
            OnClick(this, button);
        }
    } catch (const EAbort &) {
        // EAbort ends the action without a message, so BeforeAction can throw it to stop a click
        // before the dataset is touched.
        UpdateButtons();
        return false;
    } catch (const std::exception &error) {
        // The states are refreshed first, so that the buttons are right by the time the error is
        // handled.
        UpdateButtons();
        ApplicationHandleException(error);
        return false;
    }
    UpdateButtons();
    return true;
}

void TTovelDBNavigator::ButtonPressed(TTovelNavigateBtn button)
{
    const TTovelNavigateBtn old = FFocusedButton;
    FFocusedButton = button;
    // Taking the focus repaints the new button through focusInEvent. If the bar already has it, no
    // such event comes, and both the old and the new button are repainted by hand. In the
    // remaining case no frame shows, and only the index changes.
    if (TabStop() && !hasFocus()) {
        setFocus(Qt::MouseFocusReason);
    } else if (hasFocus()) {
        FButtons[old]->update();
        FButtons[button]->update();
    }
}

void TTovelDBNavigator::keyPressEvent(QKeyEvent *event)
{
    const TTovelNavigateBtn old = FFocusedButton;
    switch (event->key()) {
    case Qt::Key_Space:
        // The key is used up even when the button is disabled.
        if (FButtons[FFocusedButton]->isEnabled())
            FButtons[FFocusedButton]->click();
        return;
    case Qt::Key_Left: {
        TTovelNavigateBtn next = nbFirst;
        for (int i = int(FFocusedButton) - 1; i >= 0; --i) {
            if (!FButtons[std::size_t(i)]->isHidden()) {
                next = TTovelNavigateBtn(i);
                break;
            }
        }
        FFocusedButton = next;
        break;
    }
    case Qt::Key_Right:
        // Hidden buttons are passed over; with none visible further right the focus stays where it
        // is.
        for (int i = int(FFocusedButton) + 1; i < NavigateBtnCount; ++i) {
            if (!FButtons[std::size_t(i)]->isHidden()) {
                FFocusedButton = TTovelNavigateBtn(i);
                break;
            }
        }
        break;
    default:
        // Other keys go to the base class, which leaves them to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    // The old button has to lose its frame and the new one to gain it; without a move nothing is
    // repainted.
    if (old != FFocusedButton) {
        FButtons[old]->update();
        FButtons[FFocusedButton]->update();
    }
}

void TTovelDBNavigator::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Only this button shows the frame, so it alone needs painting when the focus comes or goes.
    FButtons[FFocusedButton]->update();
}

void TTovelDBNavigator::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    FButtons[FFocusedButton]->update();
}
