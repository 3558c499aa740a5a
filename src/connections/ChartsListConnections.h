// TChartsListConnectionsForm: the small modal window "Import Connection
// Settings from Project", which lists the saved connections of one
// connection type and service provider so that the user picks the one
// whose settings the editor copies. With only the local project to show,
// the list is a plain list of its connections (groups are not shown).
#pragma once

#include "BaseForm.h"
#include "KorInterface.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TChartsListConnectionsForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TChartsListConnectionsForm(QWidget *AOwner = nullptr);

    void PrepareShow(libkorInterface::TCCConnType ConnType, qint32 ServiceProvider);
    // The chosen connection's handle; nil when no connection is selected.
    void *ObtainSelectedConnection() const;

    QTreeWidget *vtConnections = nullptr;
    QLineEdit *beTextFilter = nullptr;
    QLabel *laEmpty = nullptr;
    QPushButton *btOK = nullptr, *btCancel = nullptr;

protected:
    void FormCreate() override;

private:
    void SetLocalization();
    void FillConnectionsTree(libkorInterface::TCCConnType AConnType, qint32 AServiceProvider);
    void vtConnectionsVTreeChange();
    void ApplyTextFilter();
    // The first selected row, or nil.
    QTreeWidgetItem *SelectedNode() const;
};

// Shows the picker over AOwner and answers the chosen connection, or nil.
void *PickConnectionToImportFrom(QWidget *AOwner, libkorInterface::TCCConnType AConnType, qint32 AServiceProvider);
