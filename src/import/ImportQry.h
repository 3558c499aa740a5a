// TImportQryForm: the dialog in which the user names a query over an import
// source and types it. The caller fills the controls, shows the dialog and
// reads them back after OK; OK is taken only with a name and a query.
// TImportConditionQryForm: the dialog of a WHERE condition that filters the
// rows read from one source table; no validation. Main thread.
#pragma once

#include "BaseForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TImportQryForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TImportQryForm(QWidget *AOwner = nullptr);

    void btOkClick();

    QLabel *laSourceFile = nullptr, *laTableName = nullptr, *laQuery = nullptr;
    QComboBox *cbSourceFile = nullptr;
    QLineEdit *edTableName = nullptr;
    QPlainTextEdit *meQry = nullptr;
    QPushButton *btOk = nullptr, *btCancel = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
};

class TImportConditionQryForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TImportConditionQryForm(QWidget *AOwner = nullptr);

    QLabel *laWhereCondition = nullptr;
    QPlainTextEdit *meConditionQry = nullptr;
    QPushButton *btOk = nullptr, *btCancel = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
};
