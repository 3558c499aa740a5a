// The handlers of the delimiter and format pages: each change tells libkor
// which setting the user changed; the field-name row drives the first data
// row until the user sets that one apart; the date and time settings show
// an example of what they read.
#include "ImportWizardFrame.h"

#include "CCZelmora.h"
#include "ImportWizardSaveRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace libkorInterface;
using namespace korimport;

void TImportWizardFrame::NotifyPropertyChanged(qint32 property)
{
    CoreFacade->importFormNotifyPropertyChanged(FCSFormHandle, TCMImportProperty(property));
}

void TImportWizardFrame::UpdateDateTimeExample()
{
    if (!CoreFacade || !FCSFormHandle)
        return;
    laDateTimeExampleResult->setText(CoreFacade->importFormObtainFormattedDateTimeExample(
        FCSFormHandle, TCMDateTimeOrder(cbDateTimeOrder->currentData().toInt()),
        TCMDateOrder(cbDateOrder->currentData().toInt()), edDateDelimiter->text(), ckYearDelimiter->isChecked(),
        edYearDelimiter->text(), edTimeDelimiter->text()));
}

void TImportWizardFrame::FieldNameRowBoxClicked(bool checked)
{
    if (!firstDataRowModified && !checked) {
        edFirstDataRow->setText(QStringLiteral("1"));
        beforeChangeFirstDataRowValue = edFirstDataRow->text();
    }
    if (!checked) {
        edFieldNameRow->setText(QStringLiteral("0"));
    } else if (!firstDataRowModified) {
        bool ok = false;
        const int first = edFirstDataRow->text().toInt(&ok);
        edFieldNameRow->setText(QString::number((ok ? first : 2) - 1));
        NotifyPropertyChanged(ImportProp::FieldNameRow);
    }
    edFieldNameRow->setEnabled(checked);
}

void TImportWizardFrame::FieldNameRowEdited()
{
    if (!firstDataRowModified) {
        bool ok = false;
        const int nameRow = edFieldNameRow->text().toInt(&ok);
        edFirstDataRow->setText(QString::number((ok ? nameRow : 1) + 1));
        beforeChangeFirstDataRowValue = edFirstDataRow->text();
        NotifyPropertyChanged(ImportProp::FieldNameRow);
        NotifyPropertyChanged(ImportProp::FirstDataRow);
        return;
    }
    NotifyPropertyChanged(ImportProp::FieldNameRow);
}

void TImportWizardFrame::SetupOptionHandlers()
{
    const auto notifyOn = [this](QLineEdit *edit, qint32 property, bool example = false) {
        connect(edit, &QLineEdit::textChanged, this, [this, property, example] {
            NotifyPropertyChanged(property);
            if (example)
                UpdateDateTimeExample();
        });
    };
    const auto notifyOnChoice = [this](QComboBox *combo, qint32 property, bool example = false) {
        connect(combo, &QComboBox::activated, this, [this, property, example] {
            NotifyPropertyChanged(property);
            if (example)
                UpdateDateTimeExample();
        });
    };
    // File page.
    notifyOnChoice(cbEncoding, ImportProp::Encoding);

    // Delimiter page.
    for (QRadioButton *separation : {rbDelimited, rbFixedWidth})
        connect(separation, &QRadioButton::clicked, this,
                [this] { NotifyPropertyChanged(ImportProp::FieldSeparationType); });
    connect(cbFieldDelimiter, &QComboBox::activated, this, [this] {
        {
            TCMAccessBracket bracket(*FCMImport, TCMAccessBracket::ReadWrite);
            FCMImport->writeInt(ImportProp::FieldDelimiter, cbFieldDelimiter->currentData().toInt(), -1);
        }
        NotifyPropertyChanged(ImportProp::FieldDelimiter);
        CoreFacade->importFormVerifyIsSupportProperty(
            FCSFormHandle, TCMImportWizardFormProperty(FormProp::IsSupportFieldDelimiterSymbol));
        edFieldDelimiter->setVisible(IsSupport(FormProp::IsSupportFieldDelimiterSymbol));
    });
    notifyOn(edFieldDelimiter, ImportProp::FieldDelimiterSymbol);
    notifyOn(edTextQualifier, ImportProp::TextQualifier);
    connect(ckIncludeTagAttributesAsTableField, &QCheckBox::clicked, this,
            [this] { NotifyPropertyChanged(ImportProp::IncludeTagAttributesAsTableField); });

    // Format page: the two row numbers go together until the first data row
    // is typed apart from the one set for it.
    connect(ckFieldNameRow, &QCheckBox::clicked, this, [this](bool checked) { FieldNameRowBoxClicked(checked); });
    connect(edFieldNameRow, &QLineEdit::textEdited, this, [this] { FieldNameRowEdited(); });
    notifyOn(edFirstDataRow, ImportProp::FirstDataRow);
    connect(edFirstDataRow, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text != beforeChangeFirstDataRowValue)
            firstDataRowModified = true;
    });
    notifyOn(edLastDataRow, ImportProp::LastDataRow);
    notifyOnChoice(cbDateOrder, ImportProp::DateOrder, true);
    notifyOn(edDateDelimiter, ImportProp::DateDelimiter, true);
    notifyOn(edYearDelimiter, ImportProp::YearDelimiter, true);
    connect(ckYearDelimiter, &QCheckBox::clicked, this, [this] {
        CoreFacade->importFormNotifyFieldPropertyChanged(
            FCSFormHandle, TCMImportFieldDataFormattingProperty(FieldFormattingProp::UseYearDelimiter));
        UpdateDateTimeExample();
    });
    notifyOn(edTimeDelimiter, ImportProp::TimeDelimiter, true);
    notifyOn(edDecimalSymbol, ImportProp::DecimalSymbol);
    notifyOnChoice(cbDateTimeOrder, ImportProp::DateTimeOrder, true);
    notifyOnChoice(cbBinaryDataEncoding, ImportProp::BinaryDataEncoding);
}
