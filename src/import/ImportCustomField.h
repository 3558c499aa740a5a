// TImportCustomField: the date, time and number format of one field whose
// values are written differently from the rest of the source. libkor
// describes what the field's kind of value needs as a property panel over a
// working copy of the field's format; OK gives the copy to the field (and
// lets go of the format it replaces), any other close deletes the copy, so
// the field keeps exactly one format or none. Main thread.
#pragma once

#include "BaseForm.h"

class QPushButton;
class TControlFrame;

class TImportCustomField : public TBaseForm
{
    Q_OBJECT

public:
    explicit TImportCustomField(QWidget *AOwner = nullptr);

    // Set by the caller before prepareShow.
    void *FImportFormHandle = nullptr;
    // libkor's panel for custom field formats (the wizard form's property).
    void *FCustomFieldFormatPropertyScrollBox = nullptr;
    void *FCMImportFieldMappingHandle = nullptr;
    void *FCMImportTableMappingHandle = nullptr;

    // Makes the working copy of the field's format (or a new one from the
    // import's formats) and has libkor describe the panel over it.
    void prepareShow();
    // Gives the copy, with every edit made in the panel, to the field.
    void btOKClick();
    // The user confirmed; the caller's only result.
    bool FSaved = false;
    void *FCMImportFieldDataFormattingHandle = nullptr;

    TControlFrame *FControlFrame = nullptr;
    QWidget *plClient = nullptr;
    QPushButton *btOK = nullptr, *btCancel = nullptr;

protected:
    void FormCreate() override;
    // Every close, OK or not: a copy the field did not take is deleted.
    void FormClose(TCloseAction &Action) override;

private:
    // The format the field had when the dialog opened.
    void *FReplacedFormatting = nullptr;
};
