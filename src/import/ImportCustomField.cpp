/*
 * Edits one field's format on a working copy, so that the field itself changes only on OK.
 * prepareShow notes the format the field has now, has libkor make the copy, points the import at
 * the field and shows libkor's panel over the copy in a control frame. From there FSaved decides
 * who owns the copy: btOKClick hands it to the field and deletes the noted format, while FormClose
 * deletes the copy if OK never got that far. The caller's handles must be set before prepareShow.
 */
#include "ImportCustomField.h"

#include "CCZelmora.h"
#include "ImportModel.h"
#include "ImportWizardTexts.h"
#include "Localization.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ControlFrame.h"

using namespace libkorInterface;
using namespace korimport;

TImportCustomField::TImportCustomField(QWidget *AOwner) : TBaseForm(AOwner) {}

// Builds the fixed frame only: an empty client area that takes the spare height, a separator line
// and the button row. The control frame goes into plClient later, in prepareShow.
void TImportCustomField::FormCreate()
{
    using namespace Localization;
    setWindowTitle(rsIWCustomFieldFormat);
    resize(GetScaledValue(600), GetScaledValue(500));
    setMinimumSize(GetScaledValue(600), GetScaledValue(500));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    plClient = new QWidget(this);
    plClient->setObjectName(QStringLiteral("plClient"));
    auto *client = new QVBoxLayout(plClient);
    client->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(plClient, 1);
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFixedHeight(1);
    outer->addWidget(separator);
    auto *bottom = new QWidget(this);
    bottom->setFixedHeight(GetScaledValue(42));
    auto *buttons = new QHBoxLayout(bottom);
    buttons->addStretch();
    btOK = new QPushButton(rsOK, bottom);
    btOK->setDefault(true);
    btCancel = new QPushButton(rsCancel, bottom);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    outer->addWidget(bottom);
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

// Must run before the dialog is shown, once for each dialog, since each call adds another control
// frame to plClient. If no copy can be made, the frame stays empty.
void TImportCustomField::prepareShow()
{
    TCMImportFieldMapping field;
    field.FCCHandle = FCMImportFieldMappingHandle;
    {
        TCMAccessBracket bracket(field, TCMAccessBracket::Read);
        // Null here means the field has no format of its own yet, and btOKClick then has nothing
        // to delete.
        FReplacedFormatting = field.readObject(FieldMappingProp::CustomFormatting, -1);
    }
    FCMImportFieldDataFormattingHandle = CoreFacade->importFormCreateDataFormatting(FImportFormHandle, FReplacedFormatting);
    if (FCMImportFieldDataFormattingHandle) {
        // libkor describes what this field's kind of value needs, before the
        // panel shows it, so that it never shows the previous field's.
        TCMImportWizardForm form;
        form.FCCHandle = CoreFacade->obtainFormServiceCMFormRef(FImportFormHandle);
        TCMImport import;
        {
            TCMAccessBracket bracket(form, TCMAccessBracket::Read);
            import.FCCHandle = form.ImportHandle();
        }
        // The import must know the current field before the refresh below, which builds its
        // description for that field.
        if (import.FCCHandle) {
            TCMAccessBracket bracket(import, TCMAccessBracket::ReadWrite);
            import.writeObject(ImportProp::CurrentCustomFormatField, FCMImportFieldMappingHandle, -1);
        }
        CoreFacade->importFormRefreshCustomFieldFormatPropertiesForFieldMapping(
            FImportFormHandle, FCMImportTableMappingHandle, FCMImportFieldDataFormattingHandle);
    }
    FControlFrame = new TControlFrame(plClient);
    plClient->layout()->addWidget(FControlFrame);
    FControlFrame->setParentFormID(FormID());
    if (FCustomFieldFormatPropertyScrollBox && FCMImportFieldDataFormattingHandle)
        FControlFrame->prepareShow(FCustomFieldFormatPropertyScrollBox);
}

void TImportCustomField::btOKClick()
{
    // Without a copy there is nothing to hand over, and writing the null handle would clear the
    // field's format.
    if (!FCMImportFieldDataFormattingHandle)
        return;
    // An edit still waiting for its pause reaches the copy first.
    if (FControlFrame)
        FControlFrame->postPendingChanges();
    {
        TCMImportFieldMapping field;
        field.FCCHandle = FCMImportFieldMappingHandle;
        TCMAccessBracket bracket(field, TCMAccessBracket::ReadWrite);
        // The new format is written before the old one is deleted, so the field never refers to a
        // deleted format.
        field.writeObject(FieldMappingProp::CustomFormatting, FCMImportFieldDataFormattingHandle, -1);
    }
    // The field now holds the copy: the format it replaces goes.
    if (FReplacedFormatting)
        CoreFacade->importFormDeleteDataFormatting(FImportFormHandle, FReplacedFormatting);
    FReplacedFormatting = nullptr;
    // Set before the dialog closes, because FormClose reads it and would otherwise delete the
    // format the field has just taken.
    FSaved = true;
    SetModalResult(mrOk);
}

void TImportCustomField::FormClose(TCloseAction &Action)
{
    Q_UNUSED(Action);
    if (!FSaved && FCMImportFieldDataFormattingHandle)
        CoreFacade->importFormDeleteDataFormatting(FImportFormHandle, FCMImportFieldDataFormattingHandle);
    // The deleted handle is cleared, so a repeated close cannot delete it twice and the caller
    // cannot read it.
    if (!FSaved)
        FCMImportFieldDataFormattingHandle = nullptr;
}
