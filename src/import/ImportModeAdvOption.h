// TImportModeAdvOptionForm: the advanced options of an import run (extended
// inserts and their maximum size, empty strings as NULL, foreign keys, going
// on after errors, what new tables receive, deleted records). The caller
// shows the rows the import supports, fills them, calls UpdateLayout, shows
// the dialog and reads the controls back after OK. Main thread.
#pragma once

#include "BaseForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TImportModeAdvOptionForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TImportModeAdvOptionForm(QWidget *AOwner = nullptr);

    // The maximum size needs extended inserts, its edit the size box.
    void ckUseExtendedInsertClick();
    void ckUseExtendedInsertMaxStatementSizeClick();
    // Hidden rows leave no gap: the rows below move up and the dialog
    // shrinks by their height.
    void UpdateLayout();

    QCheckBox *ckUseExtendedInsert = nullptr, *ckUseExtendedInsertMaxStatementSize = nullptr,
              *ckUseEmptyStrAsNull = nullptr, *ckIgnoreFKeyConstraint = nullptr, *ckContinueOnErr = nullptr,
              *ckIncludeUniqueIndexFKey = nullptr, *ckCreateAutoInc = nullptr, *ckImportDeletedRecord = nullptr;
    QLineEdit *edMaxStatementSize = nullptr;
    QLabel *laMaxStatementUnit = nullptr;
    QPushButton *btOk = nullptr, *btCancel = nullptr;

protected:
    void FormCreate() override;
};
