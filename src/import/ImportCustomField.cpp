#include "ImportCustomField.h"

#include "CCZelmora.h"
#include "ImportModel.h"
#include "ImportWizardTexts.h"
#include "Localization.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace libkorInterface;
using namespace korimport;

namespace {

void fill(QComboBox *combo, const QList<QPair<QString, qint64>> &items)
{
    combo->clear();
    for (const auto &[text, value] : items)
        combo->addItem(text, QVariant::fromValue(value));
}

void choose(QComboBox *combo, qint64 value)
{
    const int at = combo->findData(QVariant::fromValue(value));
    if (at >= 0)
        combo->setCurrentIndex(at);
}

} // namespace

TImportCustomField::TImportCustomField(QWidget *AOwner) : TBaseForm(AOwner) {}

void TImportCustomField::FormCreate()
{
    using namespace Localization;
    setWindowTitle(rsIWCustomFieldFormat);
    setMinimumSize(GetScaledValue(600), GetScaledValue(500));
    auto *outer = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cbDateOrder = new QComboBox(this);
    cbDateTimeOrder = new QComboBox(this);
    edDateDelimiter = new QLineEdit(this);
    ckYearDelimiter = new QCheckBox(rsIWYearDelimiter, this);
    edYearDelimiter = new QLineEdit(this);
    edTimeDelimiter = new QLineEdit(this);
    edDecimalSymbol = new QLineEdit(this);
    cbBinaryDataEncoding = new QComboBox(this);
    form->addRow(rsIWDateOrder, cbDateOrder);
    form->addRow(rsIWDateTimeOrder, cbDateTimeOrder);
    form->addRow(rsIWDateDelimiter, edDateDelimiter);
    form->addRow(ckYearDelimiter, edYearDelimiter);
    form->addRow(rsIWTimeDelimiter, edTimeDelimiter);
    form->addRow(rsIWDecimalSymbol, edDecimalSymbol);
    form->addRow(rsIWBinaryDataEncoding, cbBinaryDataEncoding);
    outer->addLayout(form);
    outer->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOK = new QPushButton(rsOK, this);
    btOK->setDefault(true);
    btCancel = new QPushButton(rsCancel, this);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    outer->addLayout(buttons);
    connect(ckYearDelimiter, &QCheckBox::toggled, edYearDelimiter, &QWidget::setEnabled);
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void TImportCustomField::prepareShow()
{
    fill(cbDateOrder, FDateOrderList);
    fill(cbDateTimeOrder, FDateTimeOrderList);
    fill(cbBinaryDataEncoding, FBinaryDataEncodingList);
    TCMImportFieldMapping field;
    field.FCCHandle = FCMImportFieldMappingHandle;
    {
        TCMAccessBracket bracket(field, TCMAccessBracket::Read);
        FReplacedFormatting = field.readObject(FieldMappingProp::CustomFormatting, -1);
    }
    FCMImportFieldDataFormattingHandle = CoreFacade->importFormCreateDataFormatting(FImportFormHandle, FReplacedFormatting);
    TCMImportFieldDataFormatting formatting;
    formatting.FCCHandle = FCMImportFieldDataFormattingHandle;
    TCMAccessBracket bracket(formatting, TCMAccessBracket::Read);
    choose(cbDateOrder, formatting.readInt(FieldFormattingProp::DateOrder, -1));
    choose(cbDateTimeOrder, formatting.readInt(FieldFormattingProp::DateTimeOrder, -1));
    choose(cbBinaryDataEncoding, formatting.readInt(FieldFormattingProp::BinaryDataEncoding, -1));
    edDateDelimiter->setText(formatting.readString(FieldFormattingProp::DateDelimiter, -1));
    edYearDelimiter->setText(formatting.readString(FieldFormattingProp::YearDelimiter, -1));
    ckYearDelimiter->setChecked(formatting.readBool(FieldFormattingProp::UseYearDelimiter, -1));
    edYearDelimiter->setEnabled(ckYearDelimiter->isChecked());
    edTimeDelimiter->setText(formatting.readString(FieldFormattingProp::TimeDelimiter, -1));
    edDecimalSymbol->setText(formatting.readString(FieldFormattingProp::DecimalSymbol, -1));
}

void TImportCustomField::btOKClick()
{
    if (!FCMImportFieldDataFormattingHandle)
        return;
    {
        TCMImportFieldDataFormatting formatting;
        formatting.FCCHandle = FCMImportFieldDataFormattingHandle;
        TCMAccessBracket bracket(formatting, TCMAccessBracket::ReadWrite);
        formatting.writeInt(FieldFormattingProp::DateOrder, cbDateOrder->currentData().toInt(), -1);
        formatting.writeInt(FieldFormattingProp::DateTimeOrder, cbDateTimeOrder->currentData().toInt(), -1);
        formatting.writeInt(FieldFormattingProp::BinaryDataEncoding, cbBinaryDataEncoding->currentData().toInt(), -1);
        formatting.writeString(FieldFormattingProp::DateDelimiter, edDateDelimiter->text(), -1);
        formatting.writeString(FieldFormattingProp::YearDelimiter, edYearDelimiter->text(), -1);
        formatting.writeBool(FieldFormattingProp::UseYearDelimiter, ckYearDelimiter->isChecked(), -1);
        formatting.writeString(FieldFormattingProp::TimeDelimiter, edTimeDelimiter->text(), -1);
        formatting.writeString(FieldFormattingProp::DecimalSymbol, edDecimalSymbol->text(), -1);
    }
    {
        TCMImportFieldMapping field;
        field.FCCHandle = FCMImportFieldMappingHandle;
        TCMAccessBracket bracket(field, TCMAccessBracket::ReadWrite);
        field.writeObject(FieldMappingProp::CustomFormatting, FCMImportFieldDataFormattingHandle, -1);
    }
    // The field now holds the copy: the format it replaces goes.
    if (FReplacedFormatting)
        CoreFacade->importFormDeleteDataFormatting(FImportFormHandle, FReplacedFormatting);
    FReplacedFormatting = nullptr;
    FSaved = true;
    SetModalResult(mrOk);
}

void TImportCustomField::FormClose(TCloseAction &Action)
{
    Q_UNUSED(Action);
    if (!FSaved && FCMImportFieldDataFormattingHandle)
        CoreFacade->importFormDeleteDataFormatting(FImportFormHandle, FCMImportFieldDataFormattingHandle);
    if (!FSaved)
        FCMImportFieldDataFormattingHandle = nullptr;
}
