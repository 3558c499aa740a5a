// TImportCustomField: the date, time and number format of one field whose
// values are written differently from the rest of the source. The dialog
// edits a working copy of the field's format; OK gives the copy to the
// field (and lets go of the format it replaces), any other close deletes
// the copy, so the field keeps exactly one format or none. Main thread.
#pragma once

#include "BaseForm.h"

#include <QList>
#include <QPair>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TImportCustomField : public TBaseForm
{
    Q_OBJECT

public:
    explicit TImportCustomField(QWidget *AOwner = nullptr);

    // Set by the caller before prepareShow.
    void *FImportFormHandle = nullptr;
    void *FCMImportFieldMappingHandle = nullptr;
    // The choices of each list: its texts with their values.
    QList<QPair<QString, qint64>> FDateOrderList, FDateTimeOrderList, FBinaryDataEncodingList;

    // Makes the working copy of the field's format (or a new one from the
    // import's formats) and shows its values.
    void prepareShow();
    // Stores the values into the copy and gives it to the field.
    void btOKClick();
    // The user confirmed; the caller's only result.
    bool FSaved = false;
    void *FCMImportFieldDataFormattingHandle = nullptr;

    QComboBox *cbDateOrder = nullptr, *cbDateTimeOrder = nullptr, *cbBinaryDataEncoding = nullptr;
    QLineEdit *edDateDelimiter = nullptr, *edYearDelimiter = nullptr, *edTimeDelimiter = nullptr,
              *edDecimalSymbol = nullptr;
    QCheckBox *ckYearDelimiter = nullptr;
    QPushButton *btOK = nullptr, *btCancel = nullptr;

protected:
    void FormCreate() override;
    // Every close, OK or not: a copy the field did not take is deleted.
    void FormClose(TCloseAction &Action) override;

private:
    // The format the field had when the dialog opened.
    void *FReplacedFormatting = nullptr;
};
