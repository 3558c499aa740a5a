// TOdbcSourceDialog: the choice of an ODBC source for the import wizard, in
// place of an OLE DB data link: a data source or a driver of the unixODBC
// driver manager (listed by libkor), further attributes, the user and the
// password. The answer is a connection string; libkor keeps its password
// apart and encrypted. Main thread.
#pragma once

#include "BaseForm.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TButtonedEdit;

class TOdbcSourceDialog : public TBaseForm
{
    Q_OBJECT

public:
    explicit TOdbcSourceDialog(QWidget *AOwner = nullptr);

    // Fills the lists from the driver manager.
    void LoadSources();
    // The connection string of the choice; empty without a choice.
    QString ConnectionString() const;
    // DSN=name or Driver=name, then the attributes, UID and PWD; values
    // that need it are braced by ODBC's rule.
    static QString ComposeConnectionString(bool driver, const QString &name, const QString &attributes,
                                           const QString &user, const QString &password);

    QRadioButton *rbDataSource = nullptr, *rbDriver = nullptr;
    QListWidget *lbDataSources = nullptr, *lbDrivers = nullptr;
    QLineEdit *edAttributes = nullptr, *edUser = nullptr;
    TButtonedEdit *edPassword = nullptr;
    QPushButton *btOk = nullptr, *btCancel = nullptr;

protected:
    void FormCreate() override;

private:
    void UpdateButtons();
};
