/*
 * Shows a small popup with the controls that suit one kind of value and turns what they hold into
 * text. The constructor builds the controls for all kinds once, and SetExEditorType shows the ones
 * needed and sizes the window, so it has to run before Popup, which places the window by its size.
 * On OK, CurrentValue gathers the controls into a TExEditorValue, ExEditorResultText formats it,
 * and the text goes to the field; the optional edit boxes and the update callback follow only if
 * that succeeded. Enter and Escape are caught through an event filter on the child controls.
 */
#include "ExEditor.h"

#include "DataSet.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "ZelmoraComboBox.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Room for a 25 pixel button with margins of 8 above and below. It is both the panel's fixed
// height and a term in the window sizes of SetExEditorType, so the two stay equal.
constexpr int ButtonPanelHeight = 41;

QString fractionText(const TExEditorValue &value)
{
    // Digits handed in by the opener win over the precision. With no digits, a precision of 3
    // gives ".000", and a precision of 0 gives nothing, not even the point.
    if (!value.FractionalSeconds.isEmpty())
        return QLatin1Char('.') + value.FractionalSeconds;
    if (value.FSPrecision > 0)
        return QLatin1Char('.') + QString(value.FSPrecision, QLatin1Char('0'));
    return {};
}

} // namespace

QString ExEditorGeneralDateTimeText(const QDate &date, const QTime &time)
{
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    // An invalid time is treated like midnight: only the date is written.
    if (!time.isValid() || time == QTime(0, 0))
        return day;
    return day + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

QString ExEditorResultText(TExEditorType type, const TExEditorValue &value)
{
    // The date and the time of day are kept apart, so a date on or before
    // the day-count origin (1899-12-30) keeps the time the picker shows.
    const QTime time = value.Time.isValid() ? QTime(value.Time.hour(), value.Time.minute(), value.Time.second())
                                            : QTime(0, 0);
    // The general text leaves midnight out, but a field value needs its time part, so it is put
    // back here: 2024-05-01 at midnight becomes "2024-05-01 00:00:00". The time was rebuilt from
    // hours, minutes and seconds, so stray milliseconds cannot spoil the midnight test; fractions
    // come from fractionText alone.
    const QString dateTime = ExEditorGeneralDateTimeText(value.Date, time) +
                             (time == QTime(0, 0) ? QStringLiteral(" 00:00:00") : QString());
    switch (type) {
    case eeSet: return value.CheckedItems.join(QLatin1Char(','));
    case eeDate: return value.Date.toString(QStringLiteral("yyyy-MM-dd"));
    case eeTime: return time.toString(QStringLiteral("HH:mm:ss")) + fractionText(value);
    case eeDateTime:
    case eeTimestamp: return dateTime + fractionText(value);
    // With precision 3 and the zone "+02:00" the result reads "2024-05-01 08:30:00.000 +02:00".
    // Without a zone no trailing blank is left.
    case eeTimestampTZ: {
        QString text = dateTime + fractionText(value);
        if (!value.TimeZone.isEmpty())
            text += QLatin1Char(' ') + value.TimeZone;
        return text;
    }
    case eeBFile: break;
    }
    return {};
}

QPoint ExEditorPlacement(int posLeft, int posTop, const QSize &outerSize, const QRect &cellRect,
                         const QRect &workArea)
{
    int left = posLeft;
    int top = posTop;
    // QRect::bottom() is the last row inside the area, hence the + 1. Since posTop is the cell's
    // bottom edge, opening above must also step over the cell: with posTop 1000, an editor 300
    // high, a cell 20 high and a work area ending at 1040, the top becomes 1000 - 300 - 20 = 680.
    if (posTop + outerSize.height() > workArea.bottom() + 1)
        top = posTop - outerSize.height() - cellRect.height();
    // Comes after the flip, so an editor that fits neither below nor above is held at the top of
    // the work area and its upper part stays visible.
    if (top < workArea.top())
        top = workArea.top();
    // Lines up the right edges: with posLeft 1800, a cell 80 wide, an editor 300 wide and an area
    // ending at 1920, the left becomes 1800 + 80 - 300 = 1580.
    if (posLeft + outerSize.width() > workArea.right() + 1)
        left = posLeft + cellRect.width() - outerSize.width();
    if (left < workArea.left())
        left = workArea.left();
    return {left, top};
}

// Creates every control whatever the type, since the type can be set later. Captions are left to
// FormCreate.
TExEditorForm::TExEditorForm(QWidget *AOwner) : TPopupForm(AOwner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FPanelBFile = new QWidget(this);
    auto *bfile = new QGridLayout(FPanelBFile);
    bfile->setContentsMargins(8, 4, 8, 4);
    laDirectory = new QLabel(FPanelBFile);
    laFilePath = new QLabel(FPanelBFile);
    cbDirectory = new TZelmoraComboBox(FPanelBFile);
    cbDirectory->setEditable(true);
    edFilePath = new QLineEdit(FPanelBFile);
    bfile->addWidget(laDirectory, 0, 0);
    bfile->addWidget(cbDirectory, 0, 1);
    bfile->addWidget(laFilePath, 1, 0);
    bfile->addWidget(edFilePath, 1, 1);
    FPanelBFile->setFixedHeight(57);
    layout->addWidget(FPanelBFile);

    FCheckListBox = new QListWidget(this);
    FCheckListBox->setFrameShape(QFrame::NoFrame);
    // The only widget in the layout with a stretch factor, so the list takes the extra height when
    // the window of a set grows.
    layout->addWidget(FCheckListBox, 1);

    FMonthCalendar = new QCalendarWidget(this);
    FMonthCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(FMonthCalendar);
    FDateTimePicker = new QTimeEdit(this);
    FDateTimePicker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The same 4 pixels are added to the height in SetExEditorType for the types with both
    // calendar and time box.
    layout->addSpacing(4);
    layout->addWidget(FDateTimePicker);

    PanelButton = new QWidget(this);
    PanelButton->setFixedHeight(ButtonPanelHeight);
    auto *buttons = new QHBoxLayout(PanelButton);
    buttons->setContentsMargins(8, 8, 6, 8);
    buttons->addStretch();
    btOK = new QPushButton(PanelButton);
    btCancel = new QPushButton(PanelButton);
    btOK->setFixedSize(75, 25);
    btCancel->setFixedSize(75, 25);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    layout->addWidget(PanelButton);

    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
    // Must follow the creation of the controls, because it shows, hides and measures them.
    SetExEditorType(eeDateTime);
    // Done last, since findChildren only finds controls that exist by now. The search is
    // recursive, so the inner widgets of the calendar and the combo box are covered too.
    for (QWidget *control : findChildren<QWidget *>())
        control->installEventFilter(this);
}

void TExEditorForm::FormCreate()
{
    FMonthCalendar->setSelectedDate(QDate::currentDate());
    laDirectory->setText(Localization::rsExEdDirectory);
    laFilePath->setText(Localization::rsExEdFile);
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
}

void TExEditorForm::ApplyTheme()
{
    TPopupForm::ApplyTheme();
    const bool dark = IsDarkThemeActive();
    setStyleSheet(dark ? QStringLiteral("TExEditorForm{background:#282828;}") : QStringLiteral("TExEditorForm{background:white;}"));
    // The empty sheet takes the dark colour away again when the theme goes back to light.
    PanelButton->setStyleSheet(dark ? QStringLiteral("background:#404040;") : QString());
}

// Shows the controls of the type and fits the window to them. Calendar and time box are
// independent flags: eeDate has only the first, eeTime only the second, and the date-time and
// timestamp types have both.
void TExEditorForm::SetExEditorType(TExEditorType value)
{
    FExEditorType = value;
    const bool set = value == eeSet;
    const bool bfile = value == eeBFile;
    const bool calendar = value == eeDate || value == eeDateTime || value == eeTimestamp || value == eeTimestampTZ;
    const bool picker = value == eeTime || value == eeDateTime || value == eeTimestamp || value == eeTimestampTZ;
    FCheckListBox->setVisible(set);
    FPanelBFile->setVisible(bfile);
    FMonthCalendar->setVisible(calendar);
    FDateTimePicker->setVisible(picker);
    // Both margins together, taking the right one to be as wide as the left; the height uses the
    // same figure.
    const int frame = 2 * contentsMargins().left();
    // Hints are used rather than current sizes, because the layout has not yet been applied to
    // controls that were just shown.
    const QSize calendarSize = FMonthCalendar->minimumSizeHint();
    const QSize pickerSize = FDateTimePicker->sizeHint();
    QSize client;
    if (set)
        client = QSize(300, 200);
    else if (bfile)
        client = QSize(300, FPanelBFile->height() + ButtonPanelHeight);
    else if (value == eeDate)
        client = QSize(calendarSize.width(), calendarSize.height() + ButtonPanelHeight);
    else if (value == eeTime)
        client = QSize(std::max(pickerSize.width(), 186), pickerSize.height() + ButtonPanelHeight);
    else
        client = QSize(std::max(calendarSize.width(), pickerSize.width()),
                       calendarSize.height() + pickerSize.height() + 4 + ButtonPanelHeight);
    resize(client.width() + frame, client.height() + frame);
}

void TExEditorForm::SetSetItems(const QStringList &items, const QString &currentValue)
{
    // Splits on commas and trims each part, so "B, a" checks both items of a list a, b. On OK the
    // text is joined again from the list, in its order and spelling, giving "a,b"; a part that
    // names no item is lost.
    const QStringList current = currentValue.split(QLatin1Char(','), Qt::SkipEmptyParts);
    FCheckListBox->clear();
    for (const QString &item : items) {
        auto *row = new QListWidgetItem(item, FCheckListBox);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        bool checked = false;
        for (const QString &member : current)
            checked = checked || member.trimmed().compare(item, Qt::CaseInsensitive) == 0;
        row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TExEditorForm::SetDateTimeValue(const QDateTime &value)
{
    const QDateTime shown = value.isValid() ? value : QDateTime::currentDateTime();
    FMonthCalendar->setSelectedDate(shown.date().isValid() ? shown.date() : QDate::currentDate());
    FDateTimePicker->setTime(shown.time().isValid() ? shown.time() : QTime::currentTime());
}

// Reads all controls whatever the type; ExEditorResultText picks what the type needs. The
// fraction, precision and zone have no control and pass through as the opener set them.
TExEditorValue TExEditorForm::CurrentValue() const
{
    TExEditorValue value;
    value.Date = FMonthCalendar->selectedDate();
    value.Time = FDateTimePicker->time();
    for (int i = 0; i < FCheckListBox->count(); ++i)
        if (FCheckListBox->item(i)->checkState() == Qt::Checked)
            value.CheckedItems << FCheckListBox->item(i)->text();
    value.FractionalSeconds = FractionalSeconds;
    value.FSPrecision = FSPrecision;
    value.TimeZone = TimeZone;
    return value;
}

// An empty rectangle has no width or height, so an editor that flips puts its bottom edge exactly
// at PosTop.
void TExEditorForm::Popup(int PosLeft, int PosTop) { Popup(PosLeft, PosTop, QRect()); }

void TExEditorForm::Popup(int PosLeft, int PosTop, const QRect &ACellRect)
{
    // No screen is found for a point outside all of them, so the primary screen stands in. Should
    // there be none at all, a huge area keeps the placement from being limited at the right and
    // bottom.
    QScreen *screen = QGuiApplication::screenAt(QPoint(PosLeft, PosTop));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    move(ExEditorPlacement(PosLeft, PosTop, frameGeometry().size(), ACellRect, workArea));
    Show();
}

// Writes the value and closes. Any failure while writing returns early, before the edit boxes are
// touched and before close(), so nothing is half applied there.
void TExEditorForm::btOKClick()
{
    const TExEditorValue value = CurrentValue();
    if (EditField) {
        try {
            TDataSet *dataset = EditField->DataSet();
            // A dataset already editing or inserting is left in that state; any other is put into
            // edit mode before the field is written.
            if (dataset && dataset->State() != dsEdit && dataset->State() != dsInsert)
                dataset->Edit();
            if (FExEditorType == eeBFile) {
                if (OnExEditorApplyForBFile)
                    OnExEditorApplyForBFile(EditField, cbDirectory->currentText(), edFilePath->text());
            } else {
                EditField->SetAsString(ExEditorResultText(FExEditorType, value));
            }
        } catch (const EAbort &) {
            // An abort ends the attempt silently, with the editor still open.
            return;
        } catch (const std::exception &error) {
            // The editor stays open so the user can correct the value.
            ShowErrorMessage(QString::fromUtf8(error.what()));
            return;
        }
    }
    // Gets an SQL expression instead of a plain value, such as To_Date('2024-05-01 08:30:00',
    // 'YYYY-MM-DD HH24:MI:SS'), whatever the editor type.
    if (EditBox)
        EditBox->setText(QStringLiteral("To_Date('") + ExEditorGeneralDateTimeText(value.Date, value.Time) +
                         QStringLiteral("', 'YYYY-MM-DD HH24:MI:SS')"));
    if (EditBoxIsoTimeFormat)
        EditBoxIsoTimeFormat->setText(ExEditorGeneralDateTimeText(value.Date, value.Time));
    // Freed after this message, so the opener can still read the controls.
    const TUpdateProcedure update = UpdateProcedure;
    // Reached only after a successful OK. Cancel and Escape call close() directly, so they never
    // run UpdateProcedure.
    close();
    if (update)
        update(this);
}

void TExEditorForm::btCancelClick() { close(); }

void TExEditorForm::FormClose(TCloseAction &Action)
{
    Action = caFree;
    if (OnExEditorCloseProcedure)
        OnExEditorCloseProcedure(this);
}

bool TExEditorForm::EndKey(int key)
{
    // Reports the key as used even when the value was refused and the editor stays open, so the
    // focused control does not act on it as well.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        btOKClick();
        return true;
    }
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

// Covers keys that arrive at the form itself, which the event filter on the children does not see.
void TExEditorForm::keyPressEvent(QKeyEvent *event)
{
    if (!EndKey(event->key()))
        TPopupForm::keyPressEvent(event);
}

bool TExEditorForm::eventFilter(QObject *watched, QEvent *event)
{
    // A list dropped down from a box is a window of its own: its keys are its own.
    auto *control = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::KeyPress && control && control->window() == this &&
        EndKey(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return TPopupForm::eventFilter(watched, event);
}

// Differs from its base only in this flag, set after the base constructor has built the controls.
TExEditorCanResizeForm::TExEditorCanResizeForm(QWidget *AOwner) : TExEditorForm(AOwner) { FResizable = true; }
