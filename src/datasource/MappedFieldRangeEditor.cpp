#include "MappedFieldRangeEditor.h"

#include "KorInterface.h"
#include "Localization.h"
#include "MappedFieldRules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Localization;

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
    range->addWidget(new QLabel(rsMFLowerBound + QLatin1Char(':'), this), 0, 0);
    range->addWidget(edLowerBound, 0, 1);
    range->addWidget(ckIncludeLowerBound, 1, 1);
    range->addWidget(new QLabel(rsMFUpperBound + QLatin1Char(':'), this), 2, 0);
    range->addWidget(edUpperBound, 2, 1);
    range->addWidget(ckIncludeUpperBound, 3, 1);
    range->addWidget(new QLabel(rsMFRangePreview, this), 4, 0);
    range->addWidget(laPreviewValue, 4, 1);
    range->setRowStretch(5, 1);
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

void TMappedFieldRangeEditor::SetRange(const QString &lower, const QString &upper, bool includeLower,
                                       bool includeUpper)
{
    const QSignalBlocker quiet1(edLowerBound), quiet2(edUpperBound), quiet3(ckIncludeLowerBound),
        quiet4(ckIncludeUpperBound);
    edLowerBound->setText(lower);
    edUpperBound->setText(upper);
    ckIncludeLowerBound->setChecked(includeLower);
    ckIncludeUpperBound->setChecked(includeUpper);
    UpdatePreview();
}

QString TMappedFieldRangeEditor::LowerBound() const { return edLowerBound->text(); }
QString TMappedFieldRangeEditor::UpperBound() const { return edUpperBound->text(); }
bool TMappedFieldRangeEditor::IncludeLowerBound() const { return ckIncludeLowerBound->isChecked(); }
bool TMappedFieldRangeEditor::IncludeUpperBound() const { return ckIncludeUpperBound->isChecked(); }

void TMappedFieldRangeEditor::UpdatePreview()
{
    const QString lower = LowerBound(), upper = UpperBound();
    QString text = TMappedFieldRules::SourceValuesText(libkorInterface::ChartsDataSourceCustomFieldMappingMethodRange,
                                                       {lower, upper}, IncludeLowerBound(), IncludeUpperBound());
    // A long range (dates and times) puts its upper part on a line of its own.
    if (FSplitPreview && !lower.isEmpty() && !upper.isEmpty()) {
        const qsizetype at = text.lastIndexOf(QLatin1Char(' '), text.size() - upper.size() - 2);
        if (at > 0)
            text[at] = QLatin1Char('\n');
    }
    laPreviewValue->setText(text);
}
