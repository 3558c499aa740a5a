/*
 * Edits the two bounds of a range with their inclusive flags and shows a live preview of the
 * result. Each bound starts as a text edit; for date and time types its "..." button swaps the
 * edit for pickers. Which of these widgets is hidden is the only record of that state, and
 * BoundText reads the bound from whichever is in use. SetSourceFieldType puts both bounds back to
 * text edits. User changes reach UpdatePreview through signals, while the methods that set values
 * block those signals and refresh once at the end.
 */
#include "MappedFieldRangeEditor.h"

#include "KorInterface.h"
#include "Localization.h"
#include "MappedFieldRules.h"
#include "DataSetFields.h"
#include "ZelmoraRoutines_Texts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Localization;
using namespace libkorInterface;

namespace {

// The same formats serve to show the pickers, to parse typed text and to write the bound, so a
// picked value reads back in the form it was shown.
const QString DateFormat = QStringLiteral("yyyy-MM-dd");
const QString TimeFormat = QStringLiteral("HH:mm:ss");

// The range tests here and in hasTime rely on the numbering of the field type constants: a new
// type placed between the two ends would count as a date or time type.
bool isDateOrTimeType(qint32 type)
{
    return type >= ChartsFieldTypeDate && type <= ChartsFieldTypeDateTimeWithTimeZone;
}
bool hasDate(qint32 type)
{
    return type == ChartsFieldTypeDate || type == ChartsFieldTypeDateTime ||
           type == ChartsFieldTypeDateTimeWithTimeZone;
}
bool hasTime(qint32 type) { return type >= ChartsFieldTypeTime && type <= ChartsFieldTypeDateTimeWithTimeZone; }

} // namespace

TMappedFieldRangeEditor::TMappedFieldRangeEditor(QWidget *parent) : QWidget(parent)
{
    auto *range = new QGridLayout(this);
    range->setContentsMargins(0, 0, 0, 0);
    edLowerBound = new QLineEdit(this);
    edUpperBound = new QLineEdit(this);
    ckIncludeLowerBound = new QCheckBox(rsMFInclusive, this);
    ckIncludeUpperBound = new QCheckBox(rsMFInclusive, this);
    laPreviewValue = new QLabel(this);
    laPreviewValue->setObjectName(QStringLiteral("laPreviewValue"));
    laPreviewValue->setWordWrap(true);
    // A bound's edit, its pickers (date above time) and its "..." button; a
    // hidden picker takes no room, so a lone time picker sits on top.
    const auto bound = [this](QLineEdit *edit, QPushButton *&browse, QDateEdit *&date, QTimeEdit *&time) {
        // The button and pickers are passed by reference, so the new widgets land in the members
        // of the bound in question. They start hidden; SetSourceFieldType and SwitchBoundToPickers
        // show them as needed.
        auto *cell = new QVBoxLayout;
        cell->setSpacing(2);
        date = new QDateEdit(this);
        date->setDisplayFormat(DateFormat);
        date->setCalendarPopup(true);
        time = new QTimeEdit(this);
        time->setDisplayFormat(TimeFormat);
        date->hide();
        time->hide();
        browse = new QPushButton(QStringLiteral("..."), this);
        // The button is as wide as its dots in the current font plus 16 for padding.
        browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
        browse->hide();
        auto *line = new QHBoxLayout;
        line->setSpacing(2);
        line->addWidget(edit, 1);
        line->addWidget(browse);
        line->addStretch(0);
        cell->addLayout(line);
        cell->addWidget(date);
        cell->addWidget(time);
        connect(date, &QDateEdit::dateChanged, this, [this] { UpdatePreview(); });
        connect(time, &QTimeEdit::timeChanged, this, [this] { UpdatePreview(); });
        return cell;
    };
    range->addWidget(new QLabel(rsMFLowerBound + QLatin1Char(':'), this), 0, 0, Qt::AlignTop);
    range->addLayout(bound(edLowerBound, btLowerBoundBrowse, dtLowerBoundDate, dtLowerBoundTime), 0, 1);
    range->addWidget(ckIncludeLowerBound, 1, 1);
    range->addWidget(new QLabel(rsMFUpperBound + QLatin1Char(':'), this), 2, 0, Qt::AlignTop);
    range->addLayout(bound(edUpperBound, btUpperBoundBrowse, dtUpperBoundDate, dtUpperBoundTime), 2, 1);
    range->addWidget(ckIncludeUpperBound, 3, 1);
    // The flag names the bound throughout this class: false is the lower, true the upper.
    connect(btLowerBoundBrowse, &QPushButton::clicked, this, [this] { SwitchBoundToPickers(false); });
    connect(btUpperBoundBrowse, &QPushButton::clicked, this, [this] { SwitchBoundToPickers(true); });
    // The preview takes the whole width below its caption, so that a range
    // reads on one line (two for dates with times) in the narrow popup too.
    range->addWidget(new QLabel(rsMFRangePreview, this), 4, 0, 1, 2);
    range->addWidget(laPreviewValue, 5, 0, 1, 2);
    // The empty row 6 takes the spare height, so the rows above stay together at the top.
    range->setRowStretch(6, 1);
    range->setColumnStretch(1, 1);
    for (QLineEdit *edit : {edLowerBound, edUpperBound})
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    for (QCheckBox *box : {ckIncludeLowerBound, ckIncludeUpperBound})
        connect(box, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
}

void TMappedFieldRangeEditor::SetSplitPreview(bool splitLines)
{
    FSplitPreview = splitLines;
    UpdatePreview();
}

// Only stores the widths; they take effect at the next SetSourceFieldType. A width of zero or less
// lets the edit size freely.
void TMappedFieldRangeEditor::SetBoundEditWidths(int withBrowse, int withoutBrowse)
{
    FEditWidthWithBrowse = withBrowse;
    FEditWidthWithoutBrowse = withoutBrowse;
}

// Brings both bounds back to their text edits, whatever was shown before. The edits keep their
// text, and a value chosen in the pickers is not copied into them.
void TMappedFieldRangeEditor::SetSourceFieldType(qint32 sourceFieldType)
{
    FSourceFieldType = sourceFieldType;
    const bool browsable = isDateOrTimeType(sourceFieldType);
    const int width = browsable ? FEditWidthWithBrowse : FEditWidthWithoutBrowse;
    for (const bool upper : {false, true}) {
        QLineEdit *edit = upper ? edUpperBound : edLowerBound;
        DatePicker(upper)->hide();
        TimePicker(upper)->hide();
        edit->show();
        if (width > 0) {
            edit->setFixedWidth(width);
        } else {
            // setFixedWidth sets both the minimum and the maximum, so both must be released to
            // undo it.
            edit->setMinimumWidth(0);
            edit->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        BrowseButton(upper)->setVisible(browsable);
    }
    UpdatePreview();
}

// Replaces one bound's edit with the pickers its type needs, starting them from the typed text
// where possible. There is no way back except SetSourceFieldType. Types without a date or time are
// left alone.
void TMappedFieldRangeEditor::SwitchBoundToPickers(bool upper)
{
    if (!isDateOrTimeType(FSourceFieldType))
        return;
    QLineEdit *edit = upper ? edUpperBound : edLowerBound;
    const QString text = edit->text().trimmed();
    QDate date = QDate::fromString(text, DateFormat);
    QTime time = QTime::fromString(text, TimeFormat);
    // "2024-03-05" is taken over as typed; text that does not parse, or an empty edit, starts at
    // today.
    if (FSourceFieldType == ChartsFieldTypeDate) {
        if (!date.isValid())
            date = QDate::currentDate();
    } else if (hasDate(FSourceFieldType)) {
        // Neither format above covers a date and a time together, so the combined text is split
        // and both values are replaced. The fraction and the milliseconds are dropped, as the
        // pickers show whole seconds.
        TDateTime day = 0, clock = 0;
        QString fraction;
        SplitDateTimeText(text, day, clock, fraction);
        int year = 0, month = 0, dayOfMonth = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
        DecodeDate(day, year, month, dayOfMonth);
        DecodeTime(clock, hour, minute, second, millisecond);
        date = QDate(year, month, dayOfMonth);
        time = QTime(hour, minute, second);
    } else if (!time.isValid()) {
        // A time without a valid typed value starts at the current time; its milliseconds are cut
        // off when the picker is set.
        time = QTime::currentTime();
    }
    const bool withDate = hasDate(FSourceFieldType), withTime = hasTime(FSourceFieldType);
    {
        // Without the blockers each setter would refresh the preview while the edit is still the
        // source of the bound. The braces end the blocking here, so later changes by the user do
        // reach the preview.
        const QSignalBlocker quiet1(DatePicker(upper)), quiet2(TimePicker(upper));
        if (withDate)
            DatePicker(upper)->setDate(date);
        if (withTime)
            TimePicker(upper)->setTime(QTime(time.hour(), time.minute(), time.second()));
    }
    // The pickers take the place of the edit and its button, no wider.
    const int room = edit->width() + BrowseButton(upper)->width() + 2;
    // The 2 is the spacing between edit and button: an edit of 192 and a button of 30 give 224. It
    // is a maximum, so a picker may be narrower.
    DatePicker(upper)->setMaximumWidth(room);
    TimePicker(upper)->setMaximumWidth(room);
    edit->hide();
    BrowseButton(upper)->hide();
    DatePicker(upper)->setVisible(withDate);
    TimePicker(upper)->setVisible(withTime);
    // Only a date with a time needs two pickers, one above the other, where a single line stood;
    // the signal lets the owner make room.
    if (withDate && withTime)
        emit BoundGrewALine();
    (withDate ? static_cast<QWidget *>(DatePicker(upper)) : TimePicker(upper))->setFocus();
    // Must follow the hiding and showing above, because BoundText decides by visibility what to
    // read.
    UpdatePreview();
}

// Writes the text edits only. A bound that shows pickers keeps reporting their value until
// SetSourceFieldType brings its edit back, which the add-rule form calls just before this.
void TMappedFieldRangeEditor::SetRange(const QString &lower, const QString &upper, bool includeLower,
                                       bool includeUpper)
{
    // Four setters would otherwise refresh the preview up to four times, with half of the range
    // still old.
    const QSignalBlocker quiet1(edLowerBound), quiet2(edUpperBound), quiet3(ckIncludeLowerBound),
        quiet4(ckIncludeUpperBound);
    edLowerBound->setText(lower);
    edUpperBound->setText(upper);
    ckIncludeLowerBound->setChecked(includeLower);
    ckIncludeUpperBound->setChecked(includeUpper);
    UpdatePreview();
}

// Text from the edit is returned exactly as typed, without trimming. isHidden is used since it
// also holds while the window is not on screen.
QString TMappedFieldRangeEditor::BoundText(bool upper) const
{
    QLineEdit *edit = upper ? edUpperBound : edLowerBound;
    if (!edit->isHidden())
        return edit->text();
    const bool withDate = !DatePicker(upper)->isHidden(), withTime = !TimePicker(upper)->isHidden();
    const QString date = DatePicker(upper)->date().toString(DateFormat);
    const QString time = TimePicker(upper)->time().toString(TimeFormat);
    // Both pickers give "2024-03-05 14:07:09"; a lone one gives just its own part.
    if (withDate && withTime)
        return date + QLatin1Char(' ') + time;
    return withDate ? date : time;
}

QString TMappedFieldRangeEditor::LowerBound() const { return BoundText(false); }
QString TMappedFieldRangeEditor::UpperBound() const { return BoundText(true); }
bool TMappedFieldRangeEditor::IncludeLowerBound() const { return ckIncludeLowerBound->isChecked(); }
bool TMappedFieldRangeEditor::IncludeUpperBound() const { return ckIncludeUpperBound->isChecked(); }

void TMappedFieldRangeEditor::UpdatePreview()
{
    const QString lower = LowerBound(), upper = UpperBound();
    QString text = TMappedFieldRules::SourceValuesText(libkorInterface::ChartsDataSourceCustomFieldMappingMethodRange,
                                                       {lower, upper}, IncludeLowerBound(), IncludeUpperBound());
    // A long range (dates and times) puts its upper part on a line of its own.
    if (FSplitPreview && !lower.isEmpty() && !upper.isEmpty()) {
        // The search runs leftwards from before the upper bound, so the space inside a date with
        // time is not picked. With a text of 50 characters that ends in an upper bound of 19 and
        // one closing character, the bound begins at 30 and the search at 29.
        const qsizetype at = text.lastIndexOf(QLatin1Char(' '), text.size() - upper.size() - 2);
        // No space found gives -1, and a break at 0 would leave an empty first line; in both cases
        // the text stays on one line.
        if (at > 0)
            text[at] = QLatin1Char('\n');
    }
    laPreviewValue->setText(text);
}
