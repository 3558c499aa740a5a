/*
 * Shows a calendar, a time picker or both in a popup and hands the choice to OnApply as text. The
 * constructor creates just the widgets the kind needs; later methods tell the kinds apart by which
 * widget pointer is null. SetValue loads the widgets, Value reads them back, Text formats the
 * result and Apply delivers it.
 */
#include "RangeDateTimeEditor.h"

#include "Localization.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>
#include <QVBoxLayout>

TRangeDateTimeEditor::TRangeDateTimeEditor(TKind kind, QWidget *owner)
    : QFrame(owner, Qt::Popup), FKind(kind)
{
    // Closing by any route schedules the popup's deletion, so each use needs a new object and no
    // pointer to it may be kept past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 4, 4, 4);
    if (kind != Time) {
        FCalendar = new QCalendarWidget(this);
        FCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        rows->addWidget(FCalendar);
        // A double-clicked day is the choice.
        connect(FCalendar, &QCalendarWidget::activated, this, [this] { Apply(); });
    }
    auto *bottom = new QHBoxLayout;
    if (kind != Date) {
        FTimePicker = new QTimeEdit(this);
        FTimePicker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        bottom->addWidget(FTimePicker, 1);
    } else {
        bottom->addStretch(1);
    }
    FOKButton = new QPushButton(Localization::rsRangeOK, this);
    FOKButton->setDefault(true);
    bottom->addWidget(FOKButton);
    rows->addLayout(bottom);
    connect(FOKButton, &QPushButton::clicked, this, [this] { Apply(); });
    SetValue(QDateTime::currentDateTime());
}

void TRangeDateTimeEditor::SetValue(const QDateTime &value)
{
    if (FCalendar)
        FCalendar->setSelectedDate(value.date());
    if (FTimePicker)
        FTimePicker->setTime(value.time());
}

QDateTime TRangeDateTimeEditor::Value() const
{
    // The part without a widget is filled in: a Time popup takes today's date, a Date popup
    // midnight.
    return QDateTime(FCalendar ? FCalendar->selectedDate() : QDate::currentDate(),
                     FTimePicker ? FTimePicker->time() : QTime(0, 0));
}

QString TRangeDateTimeEditor::Text() const
{
    const QDateTime value = Value();
    switch (FKind) {
    case Date:
        return value.date().toString(QStringLiteral("yyyy-MM-dd"));
    case Time:
        return value.time().toString(QStringLiteral("HH:mm:ss"));
    case DateTime:
        break;
    }
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void TRangeDateTimeEditor::Popup(const QPoint &globalTopLeft)
{
    adjustSize();
    QPoint at = globalTopLeft;
    if (const QScreen *screen = QGuiApplication::screenAt(globalTopLeft)) {
        const QRect area = screen->availableGeometry();
        // The inner qMax keeps the upper bound from falling below the lower one when the popup is
        // wider than the screen; the left edge then wins. With an area of 0 to 1919 and a width of
        // 300, a popup asked for at 1800 opens at 1619.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - width())));
        at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() - height())));
    }
    move(at);
    show();
    if (FCalendar)
        FCalendar->setFocus();
    else if (FTimePicker)
        FTimePicker->setFocus();
}

void TRangeDateTimeEditor::Apply()
{
    const QString text = Text();
    // Text and handler are copied before close() puts the popup up for deletion, so the handler
    // needs no member of it.
    const auto apply = OnApply;
    close();
    if (apply)
        apply(text);
}
